// Writing bytes with backslash escapes (strescape, escapetext).
#include "textutil/escapes.h"

#include <cstring>

namespace {

// The escape of one byte into e (at most 4 characters); returns its length.
int escape_of(unsigned char b, unsigned char next, bool has_next, char open, char close, char* e) noexcept {
    static const char kHex[] = "0123456789ABCDEF";
    switch (b) {
    case 0:
        // "\0" followed by an octal digit would read back as one longer octal
        // escape; the full form keeps such data intact on a round trip.
        if (has_next && next >= '0' && next <= '7') {
            std::memcpy(e, "\\000", 4);
            return 4;
        }
        e[0] = '\\';
        e[1] = '0';
        return 2;
    case 7:
        e[0] = '\\';
        e[1] = 'a';
        return 2;
    case 8:
        e[0] = '\\';
        e[1] = 'b';
        return 2;
    case 9:
        e[0] = '\\';
        e[1] = 't';
        return 2;
    case 10:
        e[0] = '\\';
        e[1] = 'n';
        return 2;
    case 11:
        e[0] = '\\';
        e[1] = 'v';
        return 2;
    case 12:
        e[0] = '\\';
        e[1] = 'f';
        return 2;
    case 13:
        e[0] = '\\';
        e[1] = 'r';
        return 2;
    default: break;
    }
    char c = static_cast<char>(b);
    if (c == '"' || c == '\\' || (open && (c == open || c == close))) {
        e[0] = '\\';
        e[1] = c;
        return 2;
    }
    if (b < 32 || b >= 127) {
        e[0] = '\\';
        e[1] = 'x';
        e[2] = kHex[b >> 4];
        e[3] = kHex[b & 15];
        return 4;
    }
    e[0] = c;
    return 1;
}

}  // namespace

char* strescape(char* out, int* size, const char* bytes, int len, const char* quotes) noexcept {
    if (!bytes) {
        bytes = "";
        len = 0;
    }
    if (len < 0) len = static_cast<int>(std::strlen(bytes));
    long cap = size ? *size : 4L * len + 3;
    if (!out || cap <= 0) {
        if (size) *size = 0;
        return out;
    }
    char open = (quotes && quotes[0]) ? quotes[0] : '\0';
    char close = open ? (quotes[1] ? quotes[1] : open) : '\0';

    long pos = 0;
    // The quotes are written as a pair or not at all; the closing one and the
    // terminator always keep their room.
    if (open && cap < 3) {
        out[0] = '\0';
        if (size) *size = 1;
        return out;
    }
    if (open) out[pos++] = open;
    long reserve = (open ? 1 : 0) + 1;

    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    for (int i = 0; i < len; ++i) {
        char e[4];
        int n = escape_of(in[i], i + 1 < len ? in[i + 1] : 0, i + 1 < len, open, close, e);
        if (pos + n + reserve > cap) break;
        std::memcpy(out + pos, e, static_cast<std::size_t>(n));
        pos += n;
    }
    if (open) out[pos++] = close;
    out[pos++] = '\0';
    if (size) *size = static_cast<int>(pos);
    return out;
}

char* escapetext(char* out, const char* text, const char* quotes) noexcept {
    return strescape(out, nullptr, text, -1, quotes);
}
