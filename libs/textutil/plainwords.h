#pragma once
// tu::plainwords: the quick cut of a plain line. A line of at most
// kPlainLine characters without the quote ("'", '"'), escape ("\") and
// comment ("/") characters of the shell-word splitter's C language ("mode
// sh langc", words.h) splits at its white space (blank, tab, CR, LF, FF)
// alone, into the words that splitter gives it; this cut finds them
// without the splitter's general reading. Its word count and word text
// stay far below the limits the command readers give their splitters
// ("word 2000 wosp 20000"). Nothing is allocated and nothing fails but the
// test for a plain line.
#include <cstddef>

namespace tu {

// The longest plain line, in characters.
constexpr std::size_t kPlainLine = 1000;

// Copies line into buf (kPlainLine + 1 bytes) with its white space turned
// into terminators, and puts the starts of its first max words into words.
// Answers the number of words (0 for an empty or blank line), or -1, with
// buf and words in no particular state, for a line that is not plain.
int plainwords(const char* line, char* buf, const char** words, int max) noexcept;

}  // namespace tu
