#pragma once
// Language tables of the word splitter's modes sh (shell words) and ex
// (expression tokens), and the two built-in language texts. A language
// text is a run of sections "<letter>D content D" separated by blanks:
// w white set, q quote table (8-character entries "Q<open><close>E<edge
// before><edge after>C<class>"), e escape class (escape character, '*' =
// every escape), c comment pairs, d operators, k keywords (first content
// character = item separator; operator and keyword items begin with their
// class letter). cwords lays them out with the option words "langc" and
// "langev" (see words.h).

namespace tu {

// The C-like language and the expression language.
const char* langc_text() noexcept;
const char* langev_text() noexcept;

// Work area of the word and token readers: longer words are cut here (and
// marked not bare) while reading goes on to their real end.
constexpr int kWordWork = 20000;

}  // namespace tu
