#pragma once
// showqueryerr (numbered query messages): the errors of a user building a
// query, named by a number and one argument text. The text comes from a
// fixed table (codes 1 to 40, and 99 whose text is the argument itself),
// every "%s" of it replaced by the argument as it stands (never read as a
// format; a null argument is ""), and is shown as "%s [%d]" (text, blank,
// code in brackets) in an OK box with the error icon and no help. A code
// without a row (0, 41-98, negatives, above 99), and code 24 with an
// argument that is not three "|"-separated parts, form no text at all: the
// box is empty, without the bracketed number. Texts are held in
// 20000-character buffers; a longer result is cut.

// The shown text into buf (cut to size-1 characters, always terminated):
// its length, 0 when nothing is formed.
int queryerrtext(char* buf, int size, int code, const char* argument) noexcept;
template <int N>
int queryerrtext(char (&buf)[N], int code, const char* argument) noexcept {
    return queryerrtext(buf, N, code, argument);
}

// Shows the message unless quiet: the box's result; with quiet nothing is
// shown and the result is the shown text's length.
int showqueryerr(int code, int quiet, const char* argument);
// The two-argument form of other callers: (code, 0, text).
inline int showqueryerr(int code, const char* text) { return showqueryerr(code, 0, text); }
