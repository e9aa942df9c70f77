#pragma once
// condsplit (condition splitter): takes an expression of the expression
// language apart without compiling it. splitcond breaks a condition into its
// operands (the pieces between logical operators and comparisons, and between
// top-level commas) and keeps those that name something; splitclauses breaks
// a list into its comma-separated clauses; hascond tells whether an
// expression holds a logical or comparison operator. Pieces are copied from
// the source text as written (blanks between the tokens of one piece stay).
//
// The tokens come from the splitter (textutil/words.h) in mode ex with the
// expression language: at most 20000 tokens and 200000 bytes of token
// text. A text beyond those tables yields no pieces and -1; nothing is read
// or written past a table or an output buffer.
#include <vector>

class cwords;

namespace mxkits {

// A run of tokens [start, end) of the source.
struct condseg {
    int start = 0;
    int end = 0;
};

inline constexpr int kcondmaxsegs = 20000;
inline constexpr int kcondmaxtext = 20000;  // hascond's copy of the text

// The operands of a condition, each ended by a NUL, in out; *count receives
// how many were copied. Kept are the pieces holding an identifier other
// than "nul" (any case). 0, or -1 when out is too small (the pieces that
// fitted stay, *count says how many) or the text exceeds the tables. An
// empty text gives no pieces and 0.
int splitcond(int* count, char* out, int size, const char* text) noexcept;
// Every comma-separated clause of a list, as splitcond without the
// identifier test.
int splitclauses(int* count, char* out, int size, const char* text) noexcept;
// 1 when the text, without one pair of parentheses that encloses all of
// it, holds one of the fifteen logical and comparison operators as an
// operator token ("and" "or" "not" "==" "<=>" "<=" ">=" "<" ">" "!=" "&&"
// "||" "!" "&" "|", case matters); else 0 (also for a text over 20000
// characters).
int hascond(const char* text) noexcept;
// Copies the text without one pair of parentheses that encloses all of it,
// else the whole text, bounded by size (always terminated). Answers 0.
int stripparens(char* out, int size, const char* text) noexcept;

// One refinement pass over segs with the tokens of toks: splits each
// segment at depth 0 at the words of the leading-delimiter list text
// ("|:,|" is the comma alone), dropping the operator. comma: a "(" at depth
// 0 that does not follow an identifier is passed over (it does not protect
// the commas inside it). cond: an operator does not split when an operator
// beginning with "?" or ":" follows it in its segment. The pieces replace
// the segments from the first one split to the end; 0, or -1 when the list
// would hold more than 20000 segments (segs unchanged).
int condpass(std::vector<condseg>& segs, const cwords& toks, const char* list, bool comma,
             bool cond) noexcept;

}  // namespace mxkits
