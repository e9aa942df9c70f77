/*
 * Formats text printf-style and loads string resources into a CString. The variadic forms pass
 * their arguments to the va_list forms, and all formatting ends in AppendFormatV.
 */
#include <cstdio>

#include "mfc/base/cstring.h"
#include "mfc/base/resources.h"

// The old text is gone before the arguments are read, so none of them may point into this string.
void CString::FormatV(const char* fmt, va_list args) {
    s_.clear();
    AppendFormatV(fmt, args);
}

void CString::AppendFormatV(const char* fmt, va_list args) {
    if (!fmt) return;
    char small[256];
    va_list copy;
    // A va_list can be walked only once; the copy serves the measuring pass and args stays fresh
    // for a second one.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // n leaves out the terminator, so 255 characters fit and 256 do not.
    if (static_cast<std::size_t>(n) < sizeof small) {
        s_.append(small, n);
        return;
    }
    std::size_t at = s_.size();
    // The extra byte takes vsnprintf's terminator and is dropped again below. With 5 characters
    // present and n = 300, the size goes to 306, then 305.
    s_.resize(at + n + 1);
    std::vsnprintf(s_.data() + at, n + 1, fmt, args);
    s_.resize(at + n);
}

void CString::Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    AppendFormatV(fmt, ap);
    va_end(ap);
}

BOOL CString::LoadString(UINT id) {
    const char* text = mx::find_string(id);
    if (!text) {
        s_.clear();
        return FALSE;
    }
    s_ = text;
    return TRUE;
}
