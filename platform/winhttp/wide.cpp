/*
 * Converts between byte texts and UTF-16 by way of single code points. Each direction checks its
 * arguments, works out the source length, builds the whole result in a string of its own and hands
 * that to answer, which alone deals with the caller's buffer. A size query therefore does the same
 * work as the real conversion and gives the same count. Malformed input does not fail a call:
 * stray bytes are read as Windows-1252 and lone surrogates are replaced.
 */
#include "winhttp/wide.h"

#include <string>

#include "win32/lasterror.h"

namespace {

// Windows-1252's characters for 0x80-0x9F (the rest is Latin-1); the five
// unassigned bytes stand for the same control code points.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t cp1252(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b; }

// One code point from UTF-8 at s[i..n); a byte that does not start a valid,
// shortest-form sequence counts alone as Windows-1252.
char32_t next_code_point(const unsigned char* s, std::size_t n, std::size_t* i) {
    // The lead byte sets the length. C0 and C1 could only start overlong forms and F5 upwards
    // would pass U+10FFFF, so these get 0, as continuation bytes do.
    unsigned char b = s[*i];
    int len = b < 0x80                   ? 1
              : (b >= 0xC2 && b <= 0xDF) ? 2
              : (b >= 0xE0 && b <= 0xEF) ? 3
              : (b >= 0xF0 && b <= 0xF4) ? 4
                                         : 0;
    if (len == 1) {
        ++*i;
        return b;
    }
    // A sequence cut off by the end of the text fails this test, so no byte past n is read.
    if (len > 1 && *i + static_cast<std::size_t>(len) <= n) {
        // The mask keeps the lead byte's payload: 0x0F for three bytes. E2 82 AC goes 0x2, 0x82,
        // 0x20AC.
        char32_t cp = b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len && ok; ++k) {
            unsigned char c = s[*i + static_cast<std::size_t>(k)];
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses overlong forms and surrogates. Two-byte forms need no such test, as C2 already
        // starts at 0x80.
        if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
        if (ok) {
            *i += static_cast<std::size_t>(len);
            return cp;
        }
    }
    // Only the one byte is used up, so the bytes after it get their own chance to start a
    // sequence.
    ++*i;
    return cp1252(b);
}

void put_utf8(char32_t cp, std::string* out) {
    if (cp < 0x80) {
        *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out += static_cast<char>(0xC0 | (cp >> 6));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out += static_cast<char>(0xE0 | (cp >> 12));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (cp >> 18));
        *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Size 0 asks for the count. A buffer that is too small is left untouched, since the test comes
// before the copy.
template <class T>
int answer(const std::basic_string<T>& s, T* dst, int dst_size) {
    if (s.size() > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int need = static_cast<int>(s.size());
    if (dst_size == 0) return need;
    if (need > dst_size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int k = 0; k < need; ++k) dst[k] = s[static_cast<std::size_t>(k)];
    return need;
}

}  // namespace

int MultiByteToWideChar(UINT, DWORD, LPCSTR src, int src_len, LPWSTR dst, int dst_size) {
    if (!src || src_len == 0 || src_len < -1 || dst_size < 0 || (dst_size > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is counted and converted like any other character; with an explicit
    // length none is added.
    std::size_t n = src_len < 0 ? std::char_traits<char>::length(src) + 1 : static_cast<std::size_t>(src_len);
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    std::u16string out;
    for (std::size_t i = 0; i < n;) {
        char32_t cp = next_code_point(s, n, &i);
        // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper ten bits give D83D and
        // lower ten DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return answer(out, dst, dst_size);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR src, int src_len, LPSTR dst, int dst_size, LPCSTR,
                        LPBOOL used_default) {
    if (!src || src_len == 0 || src_len < -1 || dst_size < 0 || (dst_size > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t n =
        src_len < 0 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<std::size_t>(src_len);
    // Cleared up front, because the loop only ever sets it to TRUE.
    if (used_default) *used_default = FALSE;
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = src[i];
        // The check of i + 1 against n keeps a high surrogate at the end from reading past the
        // text; it then counts as unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            // Skips the low half, which the pair has already used.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
            if (used_default) *used_default = TRUE;
        }
        put_utf8(c, &out);
    }
    return answer(out, dst, dst_size);
}
