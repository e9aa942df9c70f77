// Reading backslash escapes (strunescape, unescapetext, hexdigitpos).
#include "textutil/escapes.h"

#include <cstring>

// Turns text with backslash escapes into plain bytes in one forward pass. strunescape settles the
// capacity and the quotes, then copies ordinary characters itself and hands what follows a
// backslash to escape, which moves the shared read position on. hexdigitpos supplies the digits of
// \x escapes, and unescapetext is a shorthand that drops the resulting size.
int hexdigitpos(int c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 26;
    return -1;
}

namespace {

int octal(char c) noexcept { return (c >= '0' && c <= '7') ? c - '0' : -1; }

// Decodes the escape that follows a backslash at *pp and moves *pp behind
// it. Never reads past the terminator: a backslash at the very end, and "\^"
// or "\x" at the end, give the backslash, '^' and 'x'.
unsigned char escape(const char** pp) noexcept {
    const char* p = *pp;
    char c = *p;
    if (c == '\0') return '\\';
    ++p;
    unsigned char out;
    switch (c) {
    case 'a': out = 7; break;
    case 'b': out = 8; break;
    case 'f': out = 12; break;
    case 'n': out = 10; break;
    case 'r': out = 13; break;
    case 't': out = 9; break;
    case 'v': out = 11; break;
    case '^':
        if (*p == '\0') {
            out = '^';
        } else {
            out = static_cast<unsigned char>(*p & 31);
            ++p;
        }
        break;
    case 'x':
    case 'X': {
        int h = hexdigitpos(static_cast<unsigned char>(*p));
        if (h < 0) {
            // p stays on the character that is no hex digit, so "\xg" decodes to 'x' and then 'g'.
            out = static_cast<unsigned char>(c);
            break;
        }
        // The low four bits make both letter cases equal: 'a' is at 26 and 26 & 15 = 10. So "\x4a"
        // gives 4 * 16 + 10 = 74, 'J'.
        unsigned v = static_cast<unsigned>(h & 15);
        ++p;
        h = hexdigitpos(static_cast<unsigned char>(*p));
        if (h >= 0) {
            v = v * 16 + static_cast<unsigned>(h & 15);
            ++p;
        }
        out = static_cast<unsigned char>(v);
        break;
    }
    default:
        if (octal(c) >= 0) {
            unsigned v = static_cast<unsigned>(octal(c));
            // The first digit is already consumed, so at most two more are taken: "\1012" gives
            // 65, 'A', and then a plain '2'.
            for (int i = 1; i < 3 && octal(*p) >= 0; ++i, ++p) v = v * 8 + static_cast<unsigned>(octal(*p));
            out = static_cast<unsigned char>(v & 255);
        } else {
            out = static_cast<unsigned char>(c);
        }
        break;
    }
    *pp = p;
    return out;
}

}  // namespace

char* strunescape(char* buf, int* size, const char* text, const char** end, const char* quotes) noexcept {
    if (!text) text = "";
    long cap = (!size || *size == -1) ? static_cast<long>(std::strlen(text)) + 1 : *size;
    // With capacity 0 nothing is stored, but the scan still runs, so *end is set and *size becomes
    // 0.
    if (!buf || cap < 0) cap = 0;

    const char* p = text;
    bool quoted = false;
    char close = '\0';
    if (quotes && quotes[0] && *p == quotes[0]) {
        quoted = true;
        close = quotes[1] ? quotes[1] : quotes[0];
        ++p;
    }

    long stored = 0;
    while (*p) {
        // This test sees unescaped characters only; a closing quote behind a backslash is consumed
        // by escape and stays data.
        if (quoted && *p == close) {
            ++p;
            break;
        }
        unsigned char b;
        if (*p == '\\') {
            ++p;
            b = escape(&p);
        } else {
            b = static_cast<unsigned char>(*p++);
        }
        // Past the capacity the input is still consumed, nothing stored.
        if (stored < cap - 1) buf[stored++] = static_cast<char>(b);
    }
    // The loop stops storing at cap - 1, so the terminator has its place even when cap is 1.
    if (cap > 0) buf[stored++] = '\0';
    if (size) *size = static_cast<int>(stored);
    if (end) *end = p;
    return buf;
}

char* unescapetext(char* buf, const char* text, const char* quotes) noexcept {
    int size = -1;
    return strunescape(buf, &size, text, nullptr, quotes);
}
