#pragma once
// cosfile (company set file): the reader of a start set, the file of
// company codes the chart dialog's company list is filled from. Window-free:
// the dialog uses it, and its fuzz program links it alone.
//
// A set is text lines, one code each. A line ends at LF; its text ends at
// its first zero byte and is trimmed of blanks, tabs, CRs and LFs at both
// ends. A line whose text is then empty or ";" (the set's separator) is
// skipped; so is a line longer than kline - 1 bytes, whole (its tail never
// reads as a code of its own). The text is handed over as it stands: what
// it means as a code is the caller's business.
//
// The reader allocates nothing beyond its stack and the stdio file; it
// never reads or writes out of bounds whatever the file holds.
#include <cstdio>

namespace cosfile {

inline constexpr int kline = 2000;  // bytes of a line with its end

// Called for each code in file order (code: at most kline - 1 characters,
// not empty, no zero byte); a non-zero answer stops the read.
using eachfn = int (*)(void* ctx, const char* code);

// Reads the set at path: the number of codes handed to each (up to and
// including one that stopped the read), -1 when the file cannot be opened.
int read(const char* path, eachfn each, void* ctx) noexcept;

// The same from an open file, from where it stands to its end (the file
// stays open); -1 for a null file.
int read(std::FILE* f, eachfn each, void* ctx) noexcept;

// The same over a text in memory (size bytes; size < 0: up to its zero
// byte): for tests and the fuzz program. -1 for a null text.
int readtext(const char* text, long long size, eachfn each, void* ctx) noexcept;

}  // namespace cosfile
