#pragma once
// indlist (indicator list): the reader of the template record file that
// names the indicators an indicator chart offers. Window-free: the chart
// dialog uses it, and its fuzz program links it alone.
//
// A list is text lines. A line beginning with ":" is the type line and is
// skipped; every other line loses its first character (the record mark)
// and is split at "|" (at most 20 words, 2000 bytes of word space): word 0
// the indicator's code, word 1 its name, word 2 its key. A record whose
// code has 3 or 4 characters, or begins with "sep" (any case), is a
// heading or a separator and is skipped; so is an empty line. A line longer
// than kline - 1 characters is skipped whole (its tail never reads as a
// record of its own).
//
// The reader allocates nothing beyond its stack and the stdio file; it
// never reads or writes out of bounds whatever the file holds. A zero byte
// or a CR ends a line's text; the line itself ends at LF.
namespace indlist {

inline constexpr int kline = 20000;  // bytes of a line with its end
inline constexpr int kname = 200;    // a name: at most 199 characters
inline constexpr int kkey = 20;      // a key: at most 19 characters

// One record, its words trimmed of blanks and tabs and cut to their sizes.
struct record {
    char code[kname];
    char name[kname];
    char key[kkey];
};

// Called for each record in file order; a non-zero answer stops the read.
using eachfn = int (*)(void* ctx, const record& r);

// Reads the list at path: the number of records handed to each (up to and
// including one that stopped the read), -1 when the file cannot be opened.
int read(const char* path, eachfn each, void* ctx) noexcept;

// The same over a text in memory (size bytes; size < 0: up to its zero
// byte): for tests and the fuzz program. -1 for a null text.
int readtext(const char* text, long long size, eachfn each, void* ctx) noexcept;

// One line (without its end) as a record: 1 with r filled, 0 when the line
// is the type line, a heading, a separator or empty.
int parseline(const char* line, record& r) noexcept;

}  // namespace indlist
