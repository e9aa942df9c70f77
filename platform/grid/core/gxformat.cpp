// Number formats.
#include "grid/core/gxformat.h"

#include <charconv>
#include <cmath>
#include <cstring>

bool GXParseNumber(const char* text, double* out) noexcept {
    if (!text) return false;
    const char* s = text;
    while (*s == ' ' || *s == '\t') ++s;
    if (*s == '+') ++s;
    const char* end = s + std::strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (s == end) return false;
    double d = 0;
    auto r = std::from_chars(s, end, d);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

namespace {

// A number shown as zero has no sign: "-0", "-0.00" and "-0.0e+00" lose
// their minus (the digits before any exponent are all zero).
CString without_minus_of_zero(CString text) {
    int i = 0;
    while (text.GetAt(i) == ' ' || text.GetAt(i) == '\t') ++i;
    if (text.GetAt(i) != '-') return text;
    for (int j = i + 1; j < text.GetLength(); ++j) {
        char c = text.GetAt(j);
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return text;
    }
    text.Delete(i);
    return text;
}

}  // namespace

CString GXFormatValue(const CGXStyle& style, const CString& value) {
    const UINT fmt = style.GetFormat();
    if (fmt == 12) return CString();  // Hidden
    if (fmt == GX_FMT_TEXT) return value;
    double d = 0;
    if (fmt != GX_FMT_FIXED && fmt != GX_FMT_FLOAT && fmt != GX_FMT_GEN) {
        // The formats not drawn yet show a number as stored.
        if (value.Find('-') < 0 || !GXParseNumber(value.GetString(), &d)) return value;
        return without_minus_of_zero(value);
    }
    if (!GXParseNumber(value.GetString(), &d)) return value;
    // Places above 15 add nothing a double can carry.
    int places = static_cast<int>(style.GetPlaces() > 15 ? 15 : style.GetPlaces());
    char buf[400];
    std::to_chars_result r{};
    if (fmt == GX_FMT_FIXED)
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, places);
    else if (fmt == GX_FMT_FLOAT)
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, places);
    else
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, places ? places : 15);
    if (r.ec != std::errc()) return value;
    // No "-0" for a zero or a value that rounds to zero.
    return without_minus_of_zero(CString(buf, static_cast<int>(r.ptr - buf)));
}
