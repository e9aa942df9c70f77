// Word readers: quoted words and delimited texts.
#include <cstring>

#include "textutil/texthelp.h"

namespace {

// Copies n characters cut to the room, always terminated.
void put(char* dst, int size, const char* s, std::size_t n) noexcept {
    // Without room for even the terminator nothing is written; the test also keeps size - 1 from
    // becoming a huge unsigned value.
    if (size <= 0) return;
    std::size_t room = static_cast<std::size_t>(size) - 1;
    if (n > room) n = room;
    std::memmove(dst, s, n);
    dst[n] = '\0';
}

}  // namespace

char* scanquotedword(char* dst, int size, const char* text, const char** end, const char* set) noexcept {
    if (!set) set = " \t";
    const char* p = text;
    while (chinset(*p, set)) ++p;
    // A quoted word runs to the next quote of the same kind, set characters included: "a b" c
    // gives a b, with *end at the blank behind the quote. Without a closing quote the opening one
    // is an ordinary character, so 'tis so gives 'tis.
    if (*p == '"' || *p == '\'') {
        if (const char* close = std::strchr(p + 1, *p)) {
            put(dst, size, p + 1, static_cast<std::size_t>(close - p - 1));
            if (end) *end = close + 1;
            return dst;
        }
    }
    const char* q = p;
    while (chnotinset(*q, set)) ++q;
    put(dst, size, p, static_cast<std::size_t>(q - p));
    if (end) *end = q;
    return dst;
}

char* strdelimited(char* dst, int size, const char* text, const char** end) noexcept {
    if (!*text) {
        put(dst, size, text, 0);
        if (end) *end = text;
        return dst;
    }
    const char* start = text + 1;
    // The first character is also the closing mark: /ab/c gives ab with *end at c, while /abc
    // gives abc with *end at the terminator. *end does not depend on how much fitted into dst.
    const char* close = std::strchr(start, *text);
    if (close) {
        put(dst, size, start, static_cast<std::size_t>(close - start));
        if (end) *end = close + 1;
    } else {
        std::size_t n = std::strlen(start);
        put(dst, size, start, n);
        if (end) *end = start + n;
    }
    return dst;
}

char* strdelimitedskip(char* dst, int size, const char* text, const char* set, const char** end) noexcept {
    while (chinset(*text, set)) ++text;
    return strdelimited(dst, size, text, end);
}
