#pragma once
// Backslash escapes: reading an optionally quoted text with escapes into a
// buffer, writing bytes with escapes, and the names of the 256 character
// codes ("NUL", "SOH", ... "DEL", "NUL'" ... "DEL'").
//
// A quote pair is an optional text of one or two characters: the first opens
// a quoted text, the second closes it (one character serves for both).

namespace tu {

// Worst-case output of strescape for n input bytes (every byte a four-
// character escape, both quotes and the terminator): the default capacity.
constexpr int escaped_capacity(int n) noexcept { return 4 * n + 3; }

// Room for any chrnamebr text ("[DEL']" and the terminator).
constexpr int kChrNameBrSize = 8;

}  // namespace tu

// Decodes text into buf. *size is the capacity on entry (-1, or a null size,
// means the text's length + 1) and receives the number of bytes stored,
// terminator included (0 when nothing could be stored). Only capacity-1
// decoded bytes are stored, but the input is still consumed up to its end or
// the closing quote; *end (may be null) receives the position behind the
// closing quote, or the end of the text. A null text counts as "". Decoded
// bytes may include zero bytes: the size tells the length.
//   \a \b \f \n \r \t \v, \\, \^c (c & 31), \ooo (1-3 octal digits, kept to
//   8 bits), \xHH / \XHH (1-2 hex digits; "\x" alone gives 'x'), any other
//   \c gives c, a trailing \ gives a backslash.
char* strunescape(char* buf, int* size, const char* text, const char** end = nullptr,
                  const char* quotes = nullptr) noexcept;

// strunescape with the capacity strlen(text) + 1 (the decoded text never
// needs more) and no end pointer.
char* unescapetext(char* buf, const char* text, const char* quotes = nullptr) noexcept;

// Encodes len bytes (len < 0: strlen(bytes)) with backslash escapes between
// the quote characters, if any. *size is the capacity on entry (a null size
// means escaped_capacity(len)) and receives the bytes written, terminator
// included. An escape is written whole or not at all; room is always kept for
// the closing quote and the terminator, and writing stops at the first byte
// whose escape no longer fits. A capacity <= 0 writes nothing.
//   0 -> \0 (\000 when an octal digit follows), 7..13 -> \a \b \t \n \v \f \r,
//   " -> \", \ -> \\, a quote character -> backslash and the character,
//   other control bytes and bytes >= 128 -> \xHH (upper case).
char* strescape(char* out, int* size, const char* bytes, int len, const char* quotes = nullptr) noexcept;

// strescape of the whole text with the default capacity: out must hold
// escaped_capacity(strlen(text)) bytes.
char* escapetext(char* out, const char* text, const char* quotes = nullptr) noexcept;

// The name of a code 0..255 (static text); -1 is "EOF", anything else "???".
const char* chrname(int code) noexcept;

// Writes a name longer than one character between the bracket characters
// (null brackets: "[]"), a one-character name as it is. buf needs
// tu::kChrNameBrSize bytes.
char* chrnamebr(char* buf, int code, const char* brackets = nullptr) noexcept;

// The code whose whole name begins text, or -1. Codes 128..255 are tried
// first, then 0..127, each ascending, so "DEL" gives 'D' and "A'x" gives 193.
// *code (may be null) receives the result; *end (may be null) moves behind the
// name, or stays at text when nothing matched.
int chrnamescan(int* code, const char* text, const char** end = nullptr) noexcept;

// Position of c in "0123456789ABCDEF0123456789abcdef": 0-15 for digits and
// A-F, 26-31 for a-f; -1 otherwise. The value of the digit is pos & 15.
int hexdigitpos(int c) noexcept;
