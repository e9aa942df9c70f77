#pragma once
// tclines (technical chart lines): the text lines of a file or a buffer, for
// the chart dialog's window-free readers (start sets, indicator lists). A
// line ends at LF; one longer than the buffer's size - 1 bytes is dropped
// whole, so its tail never reads as a line of its own. Each line goes to the
// handler in the buffer, zero-terminated, its LF removed and nothing else
// changed (a zero byte inside ends it as a C text); the last line may lack
// its LF.
//
// Nothing is allocated beyond the caller's buffer and the stdio file; no
// input makes it read or write out of bounds.
#include <cstddef>
#include <cstdio>

namespace tclines {

// Called for each line; a non-zero answer stops the reading.
using linefn = int (*)(void* ctx, char* line);

// The lines from where the file stands to its end (the file stays open).
void read(std::FILE* f, char* buf, int size, linefn fn, void* ctx) noexcept;

// The lines of n bytes of text.
void readtext(const char* text, std::size_t n, char* buf, int size, linefn fn, void* ctx) noexcept;

}  // namespace tclines
