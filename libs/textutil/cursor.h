#pragma once
// The text cursor: functions over a cursor (the address of a text pointer,
// moved forward as text is read) and the small cursor object cparse with
// which command texts ("verb -option{value} ...") are read.
//
// A cursor never moves past the text's terminator. Where a set may be null,
// the default set is blank and tab (" \t").
//
// Every function that copies a field into a caller's buffer takes the
// buffer's size (terminator included) and copies at most size-1 characters,
// always terminated, like strncpyz; the cursor still moves past the whole
// field. An array overload deduces the size.
#include <cstddef>
#include <cstdint>

// Sets *start and *cursor to the text (null: ""), clears *match and *key;
// any out pointer may be null. Returns the cursor position.
char* scaninit(char** start, char** match, const char** key, char** cursor, const char* text) noexcept;
// Stores pos through out when out is given; returns pos.
char* putpos(char** out, char* pos) noexcept;

// When the text at the cursor begins with kw: stores kw through key (may be
// null), moves the cursor behind it, returns 1; else 0. An empty keyword
// matches only at the end of the text; a null keyword never matches.
int scankey(char** cursor, const char** key, const char* kw) noexcept;
int scankeyci(char** cursor, const char** key, const char* kw) noexcept;
// Tries the keywords in list order; the first match wins, so a keyword
// listed before its own prefix is found whole. The list may end with a null
// keyword, which ends the search (any number of keywords).
namespace tu {
int scankeyv(char** cursor, const char** key, const char* const* kws, int n, bool ci) noexcept;
}
template <class... K>
inline int scankeys(char** cursor, const char** key, const char* k1, K... rest) noexcept {
    const char* kws[] = {k1, static_cast<const char*>(rest)...};
    return tu::scankeyv(cursor, key, kws, static_cast<int>(sizeof...(K)) + 1, false);
}
template <class... K>
inline int scankeysci(char** cursor, const char** key, const char* k1, K... rest) noexcept {
    const char* kws[] = {k1, static_cast<const char*>(rest)...};
    return tu::scankeyv(cursor, key, kws, static_cast<int>(sizeof...(K)) + 1, true);
}

// Sets the cursor; 1 when it moved, else 0.
int setcursor(char** cursor, const char* pos) noexcept;
// Moves over the characters of the set; returns the new position.
char* scanskip(char** cursor, const char* set = nullptr) noexcept;
// Moves over blanks and tabs.
char* scanblanks(char** cursor) noexcept;
// One character on unless at the terminator.
char* scanstep(char** cursor) noexcept;
// One character back unless at start.
char* scanback(const char* start, char** cursor) noexcept;
// Cursor to offset from the start (whence 0), the cursor (1) or the end (2),
// clipped to the text; another whence leaves the cursor.
char* scanseek(const char* start, char** cursor, int offset, int whence) noexcept;
// 1 when the text has at least one character.
int strnonempty(const char* text) noexcept;

// Moves to the next character of "-+0123456789" (or the end) and reads an
// integer of the radix there (strint), moving the cursor behind it.
std::int32_t scanint(char** cursor, int radix = 10) noexcept;
// The same for a double (strto_sd).
double strtodnum(char** cursor) noexcept;

// A field: after blanks and tabs, the text between ( ), [ ], { }, "" or ''
// (tried in that order, taken only when the closer occurs later; no
// nesting), else the text up to the next repeat of the first character,
// else the rest of the text with its first character. "" at the end.
char* scanfield(char* dst, int size, char** cursor) noexcept;
// The same without copying: *pos and *len (either may be null) receive where
// the field's characters start and how many there are. Returns the start.
const char* scanfieldpos(const char** pos, int* len, char** cursor) noexcept;
// After blanks and tabs, one printf conversion: up to and including the
// first of "coduxXfsp" (or to the end).
char* scanconv(char* dst, int size, char** cursor) noexcept;
// Skips set characters, copies the run of characters not in the set (dst
// may be null).
char* scanword(char* dst, int size, char** cursor, const char* set = nullptr) noexcept;
// Skips characters not in the set, copies the run of set characters (dst may
// be null).
char* scanrun(char* dst, int size, char** cursor, const char* set = nullptr) noexcept;
// A bracketed or quoted field (as scanfield, when closed later), else the
// next blank-delimited word.
char* scanarg(char* dst, int size, char** cursor) noexcept;
// After blanks and tabs, a text quoted by its first character with its
// escapes resolved (strunescape).
char* scanquoted(char* dst, int size, char** cursor) noexcept;

template <std::size_t N>
inline char* scanfield(char (&dst)[N], char** cursor) noexcept {
    return scanfield(dst, static_cast<int>(N), cursor);
}
template <std::size_t N>
inline char* scanconv(char (&dst)[N], char** cursor) noexcept {
    return scanconv(dst, static_cast<int>(N), cursor);
}
template <std::size_t N>
inline char* scanword(char (&dst)[N], char** cursor, const char* set = nullptr) noexcept {
    return scanword(dst, static_cast<int>(N), cursor, set);
}
template <std::size_t N>
inline char* scanrun(char (&dst)[N], char** cursor, const char* set = nullptr) noexcept {
    return scanrun(dst, static_cast<int>(N), cursor, set);
}
template <std::size_t N>
inline char* scanarg(char (&dst)[N], char** cursor) noexcept {
    return scanarg(dst, static_cast<int>(N), cursor);
}
template <std::size_t N>
inline char* scanquoted(char (&dst)[N], char** cursor) noexcept {
    return scanquoted(dst, static_cast<int>(N), cursor);
}

// The cursor object over one caller-owned text: the start, a match field
// (cleared by set), the last keyword matched by key, and the cursor.
//
// The reading loop of option readers:
//   p.set(text);
//   while (p.skip(" \t"), p.more()) {
//       if (p.key("-name")) p.field(buf);
//       else if ...
//       else p.step();
//   }
class cparse {
public:
    cparse() noexcept = default;
    ~cparse() = default;

    char* set(const char* text) noexcept { return scaninit(&start_, &match_, &key_, &cur_, text); }
    int more() const noexcept { return strnonempty(cur_); }
    char* skip(const char* set = nullptr) noexcept { return scanskip(&cur_, set); }
    char* step() noexcept { return scanstep(&cur_); }
    int key(const char* kw) noexcept { return scankey(&cur_, &key_, kw); }
    char* field(char* dst, int size) noexcept { return scanfield(dst, size, &cur_); }
    template <std::size_t N>
    char* field(char (&dst)[N]) noexcept {
        return scanfield(dst, static_cast<int>(N), &cur_);
    }
    // The field at the cursor taken whole, without copying.
    const char* fieldspan(const char** start, int* len) noexcept { return scanfieldpos(start, len, &cur_); }
    // key, then field when the key matched; 1 when it did, else 0 (dst
    // untouched).
    int keyfield(const char* kw, char* dst, int size) noexcept {
        if (!key(kw)) return 0;
        field(dst, size);
        return 1;
    }
    template <std::size_t N>
    int keyfield(const char* kw, char (&dst)[N]) noexcept {
        return keyfield(kw, dst, static_cast<int>(N));
    }
    // The very pointer passed to the last successful key; null after set.
    const char* lastkey() const noexcept { return key_; }
    std::int32_t getint(int radix = 10) noexcept { return scanint(&cur_, radix); }
    char* pos(char** out = nullptr) noexcept { return putpos(out, cur_); }
    char* start() const noexcept { return start_; }

private:
    // Safe even before set: an empty text.
    char* start_ = const_cast<char*>("");
    char* match_ = nullptr;
    const char* key_ = nullptr;
    char* cur_ = const_cast<char*>("");
};
