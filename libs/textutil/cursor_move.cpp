// Cursor movement and the cursor's number readers.
#include <cstring>

#include "textutil/cursor.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace {
// Stands in for a missing text so that the scanning functions can still return a readable pointer;
// it is shared, so it must stay a lone terminator.
char kEmpty[1] = {'\0'};
inline char* at(char** cursor) noexcept { return (cursor && *cursor) ? *cursor : kEmpty; }
}  // namespace

char* scaninit(char** start, char** match, const char** key, char** cursor, const char* text) noexcept {
    char* t = text ? const_cast<char*>(text) : kEmpty;
    if (start) *start = t;
    if (match) *match = nullptr;
    if (key) *key = nullptr;
    if (cursor) *cursor = t;
    return t;
}

char* putpos(char** out, char* pos) noexcept {
    if (out) *out = pos;
    return pos;
}

// Returns 1 only when the position really changed; a null cursor counts as not moved.
int setcursor(char** cursor, const char* pos) noexcept {
    if (!cursor || *cursor == pos) return 0;
    *cursor = const_cast<char*>(pos);
    return 1;
}

char* scanskip(char** cursor, const char* set) noexcept {
    if (!cursor || !*cursor) return kEmpty;
    if (!set) set = " \t";
    char* p = *cursor;
    while (chinset(*p, set)) ++p;
    return *cursor = p;
}

char* scanblanks(char** cursor) noexcept { return scanskip(cursor, " \t"); }

char* scanstep(char** cursor) noexcept {
    if (!cursor || !*cursor) return kEmpty;
    // Stops at the terminator, so repeated steps can't run past the text.
    if (**cursor) ++*cursor;
    return *cursor;
}

char* scanback(const char* start, char** cursor) noexcept {
    if (!cursor || !*cursor) return kEmpty;
    // Without start there is no known lower bound, so the cursor stays where it is.
    if (start && *cursor > start) --*cursor;
    return *cursor;
}

char* scanseek(const char* start, char** cursor, int offset, int whence) noexcept {
    if (!cursor || !*cursor || !start) return at(cursor);
    long len = static_cast<long>(std::strlen(start));
    long base;
    switch (whence) {
    case 0: base = 0; break;
    case 1: base = *cursor - start; break;
    case 2: base = len; break;
    default: return *cursor;
    }
    // The offset counts from the chosen base and the target is then held within the text: for
    // "hello", whence 2 with offset -2 lands on index 3, and with offset 4 it stays at 5.
    long to = base + offset;
    if (to < 0) to = 0;
    if (to > len) to = len;
    return *cursor = const_cast<char*>(start) + to;
}

int strnonempty(const char* text) noexcept { return (text && *text) ? 1 : 0; }

std::int32_t scanint(char** cursor, int radix) noexcept {
    if (!cursor || !*cursor) return 0;
    char* p = *cursor;
    // Skips to the first sign or digit, so "ab-12" reaches strint as "-12"; with neither present,
    // p stops on the terminator.
    p += std::strcspn(p, "-+0123456789");
    *cursor = p;
    return strint(p, cursor, radix);
}

double strtodnum(char** cursor) noexcept {
    if (!cursor || !*cursor) return 0.0;
    char* p = *cursor;
    p += std::strcspn(p, "-+0123456789");
    *cursor = p;
    return strto_sd(p, cursor);
}
