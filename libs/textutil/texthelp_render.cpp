// Printable renderings of bytes: hexdump, strescapec, strprint.
#include <climits>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/texthelp.h"

namespace {

// Renders bytes as readable text in three styles that share one pattern: reject a size without
// room for a terminator, write "null" for a null source, then append items while they fit in size
// - 1 and terminate. The unsized forms pass INT_MAX, so there the caller must provide the room.
constexpr char kHex[] = "0123456789ABCDEF";

// Writes "null" (cut to the room) and returns buf.
char* write_null(char* buf, int size) noexcept { return strncpyz(buf, "null", size); }

// The escape of one byte for strescapec into out (at most 4 characters);
// returns its length.
int escape_byte(unsigned char c, char* out) noexcept {
    static const char kLetters[] = "abtnvfr";  // 7..13, with 11 = v, 12 = f
    // The backslash and the quotes are in this range and stay unescaped, so the rendering can't
    // always be turned back into the original bytes.
    if (c >= 32 && c <= 126) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c >= 7 && c <= 13) {
        out[0] = '\\';
        // A newline, 10, takes index 3, the 'n'.
        out[1] = kLetters[c - 7];
        return 2;
    }
    out[0] = '\\';
    out[1] = 'x';
    out[2] = kHex[c >> 4];
    out[3] = kHex[c & 15];
    return 4;
}

}  // namespace

char* hexdump(char* buf, int size, const void* bytes, int n) noexcept {
    if (size <= 0) return buf;
    if (!bytes) return write_null(buf, size);
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        int need = i ? 3 : 2;
        // With size 6 two bytes fill "AB CD", five characters; a third would need 8, so the loop
        // ends.
        if (at + need > size - 1) break;  // whole items only
        if (i) buf[at++] = ' ';
        buf[at++] = kHex[p[i] >> 4];
        buf[at++] = kHex[p[i] & 15];
    }
    buf[at] = '\0';
    return buf;
}

char* hexdump(char* buf, const void* bytes, int n) noexcept { return hexdump(buf, INT_MAX, bytes, n); }

char* strescapec(char* buf, int size, const char* text, int n) noexcept {
    if (size <= 0) return buf;
    if (!text) return write_null(buf, size);
    // A given n runs past zero bytes, which appear as \x00; only a negative n stops at the
    // terminator.
    std::size_t len = n < 0 ? std::strlen(text) : static_cast<std::size_t>(n);
    int at = 0;
    // Holds the longest escape, "\xHH", without a terminator; k carries the length.
    char item[4];
    for (std::size_t i = 0; i < len; ++i) {
        int k = escape_byte(static_cast<unsigned char>(text[i]), item);
        // The first item that does not fit ends the output, even if a later, shorter one would
        // fit.
        if (at + k > size - 1) break;
        std::memcpy(buf + at, item, static_cast<std::size_t>(k));
        at += k;
    }
    buf[at] = '\0';
    return buf;
}

char* strescapec(char* buf, const char* text, int n) noexcept { return strescapec(buf, INT_MAX, text, n); }

char* strprint(char* buf, int size, const void* bytes, int n) noexcept {
    if (size <= 0) return buf;
    if (!bytes) return write_null(buf, size);
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    int at = 0;
    for (int i = 0; i < n && at < size - 1; ++i)
        buf[at++] = tu::isprint(p[i]) ? static_cast<char>(p[i]) : '_';
    buf[at] = '\0';
    return buf;
}

char* strprint(char* buf, const void* bytes, int n) noexcept { return strprint(buf, INT_MAX, bytes, n); }
