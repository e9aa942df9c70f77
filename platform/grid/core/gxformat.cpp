// Number formats.
#include "grid/core/gxformat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grid/core/gxsort.h"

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

namespace {

// Digits of a fixed text grouped by thousands: "-1234567.50" -> "-1,234,567.50".
std::string grouped(const std::string& fixed) {
    std::size_t start = fixed[0] == '-' ? 1 : 0;
    std::size_t point = fixed.find('.');
    if (point == std::string::npos) point = fixed.size();
    std::string out = fixed.substr(0, start);
    for (std::size_t i = start; i < point; ++i) {
        out += fixed[i];
        const std::size_t left = point - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + fixed.substr(point);
}

// A number with so many decimals as a spreadsheet shows it: the value is
// first taken to the fifteen significant digits a double holds, and that
// decimal is rounded half away from zero, so 12.5 shows "13" and 1.005 with
// two decimals "1.01" (the binary value just below the half would give "12"
// and "1.00"); digits past the fifteenth show as zeros.
std::string fixed_text(double d, int places) {
    if (!std::isfinite(d)) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        return std::string(buf, r.ptr);
    }
    char sci[40];
    auto r = std::to_chars(sci, sci + sizeof sci, std::fabs(d), std::chars_format::scientific, 14);
    if (r.ec != std::errc() || r.ptr == sci + sizeof sci) return std::string();
    *r.ptr = '\0';
    // "d.dddddddddddddde+XX": fifteen digits and the power of the first.
    std::string digits(1, sci[0]);
    digits.append(sci + 2, 14);
    const int power = std::atoi(sci + 17);
    // The digits of the value times 10^places, as a whole number.
    const int keep = power + 1 + places;
    std::string whole;
    if (keep >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else if (keep >= 0) {
        whole = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            int at = static_cast<int>(whole.size()) - 1;
            while (at >= 0 && whole[static_cast<std::size_t>(at)] == '9')
                whole[static_cast<std::size_t>(at--)] = '0';
            if (at >= 0)
                ++whole[static_cast<std::size_t>(at)];
            else
                whole.insert(whole.begin(), '1');
        }
    }
    if (whole.size() < static_cast<std::size_t>(places) + 1)
        whole.insert(0, static_cast<std::size_t>(places) + 1 - whole.size(), '0');
    if (places > 0) whole.insert(whole.size() - static_cast<std::size_t>(places), ".");
    // No "-0" for a value that rounds to zero.
    if (d < 0 && whole.find_first_not_of("0.") != std::string::npos) whole.insert(0, "-");
    return whole;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A date format's text of an OLE day number.
CString date_text(UINT fmt, double serial) {
    long long days = static_cast<long long>(std::floor(serial));
    long long secs = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
    }
    int y, m, d;
    GXSerialDate(days, &y, &m, &d);
    const int h = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60),
              sec = static_cast<int>(secs % 60);
    char buf[64];
    switch (fmt) {
    case 8: std::snprintf(buf, sizeof buf, "%02d-%s-%02d", d, kMonths[m - 1], y % 100); break;
    case 9: std::snprintf(buf, sizeof buf, "%02d-%s", d, kMonths[m - 1]); break;
    case 10: std::snprintf(buf, sizeof buf, "%s-%02d", kMonths[m - 1], y % 100); break;
    case 11: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", m, d, y % 100); break;
    case 13: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, sec); break;
    case 16: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y); break;
    case 17:
        std::snprintf(buf, sizeof buf, "%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, mi, h < 12 ? "AM" : "PM");
        break;
    default: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", m, d, y, h, mi); break;
    }
    return CString(buf);
}

bool is_date_format(UINT fmt) { return (fmt >= 8 && fmt <= 11) || fmt == 13 || (fmt >= 16 && fmt <= 18); }

}  // namespace

CString GXFormatValue(const CGXStyle& style, const CString& value) {
    const UINT fmt = style.GetFormat();
    if (fmt == GX_FMT_HIDDEN) return CString();
    // A leading apostrophe marks a text: shown without it.
    if (value.GetLength() > 0 && value.GetAt(0) == '\'') return value.Mid(1);
    if (fmt == GX_FMT_TEXT) return value;
    double d = 0;
    if (is_date_format(fmt)) {
        if (GXParseNumber(value.GetString(), &d) || GXParseDateTime(value.GetString(), &d)) {
            if (d > -657435.0 && d < 2958466.0) return date_text(fmt, d);
        }
        return value;
    }
    const bool number = GXParseNumber(value.GetString(), &d);
    // Places above 15 add nothing a double can carry.
    int places = static_cast<int>(style.GetPlaces() > 15 ? 15 : style.GetPlaces());
    switch (fmt) {
    case GX_FMT_FIXED:
    case GX_FMT_FLOAT:
    case GX_FMT_GEN: break;
    case GX_FMT_DOLLARS:
    case GX_FMT_COMMA:
    case GX_FMT_PERCENT: {
        if (!number) return value;
        if (fmt == GX_FMT_PERCENT) return CString(fixed_text(d * 100, places) + "%");
        std::string t = grouped(fixed_text(d, places));
        if (fmt == GX_FMT_DOLLARS) t = t[0] == '-' ? "-$" + t.substr(1) : "$" + t;
        return CString(t);
    }
    case GX_FMT_HEX: {
        if (!number || std::fabs(d) >= 9.2e18) return value;
        const long long v = static_cast<long long>(std::trunc(d));
        char buf[32];
        if (v < 0)
            std::snprintf(buf, sizeof buf, "-%llX", static_cast<unsigned long long>(-v));
        else
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
        return CString(buf);
    }
    case GX_FMT_LOGIC:
        if (!number) return value;
        return CString(d != 0 ? "TRUE" : "FALSE");
    default:
        // As stored (0 and 19-27).
        if (!number || value.Find('-') < 0) return value;
        return without_minus_of_zero(value);
    }
    if (!number) return value;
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
