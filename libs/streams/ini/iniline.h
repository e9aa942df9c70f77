#pragma once
// The line functions of ini-style texts: the boundaries of a plain line and
// of a section head ("[name] rest"), the anchor letters that choose which
// part of a head line is the section's head part and where its data begins,
// and a visible form of a text for listings.
//
// Blanks are ' ' and '\t'; line ends are '\r' and '\n'. A boundary is an
// offset into the line.
#include <cstddef>

// Boundaries of any line into b (room for 6): 0 the start; 1 after the
// leading blanks; 2 just after the last character that is not a blank or a
// line end (equal to 1 when there is none); 3 after the blanks that follow;
// 4 after the line ends that follow; then -1. *count (may be null) gets 5.
// len < 0: the text's own length. Always 1.
int iniparseline(int* b, int* count, const char* line, int len) noexcept;

// Boundaries of a section head into b (room for 12): 0 the start; 1 the
// "["; 2 just after it; 3 the name's first character; 4 just after the
// name's last non-blank character; 5 the first "]" after the "["; 6 just
// after it; 7 after the blanks that follow; 8 just after the last character
// of the line that is not a blank or a line end (equal to 7 when there is
// none); 9 after the blanks that follow; 10 after the line ends that follow;
// then -1, and *count (may be null) gets 11. 1 when the line is a head
// (optional blanks, "[", a name that is not empty, "]", anything), else 0
// with nothing written.
int iniparsehead(int* b, int* count, const char* line, int len) noexcept;

// The section anchor ('A'..'D', default 'D') from the text's first
// character and the data anchor ('A'..'C', default 'B') from its second,
// upper-cased. Either out-pointer and the text may be null. 0.
int inianchors(int* sanchor, int* danchor, const char* text) noexcept;

// From a line's position and a head's eleven boundaries: the head part's
// start and end, the data start and the line end (each out-pointer may be
// null). Head part from b[S1] to b[S2] with S1 = 0/1/2/3 and S2 = 10/6/5/4
// for section anchors A/B/C/D; data from b[D] with D = 6/7/10 for data
// anchors A/B/C; anchors out of range count as 'D' and 'C'. The head part's
// end is clipped to the data start. 0.
int iniseeks(int* headstart, int* headend, int* datastart, int* lineend, int pos, int sanchor, int danchor,
             const int* b) noexcept;

// Copies the text (null: "") into dst with each blank written as "_", each
// carriage return as "<" and each line feed as "="; at most size-1
// characters, always terminated (size <= 0 writes nothing). Returns dst.
char* inivisible(char* dst, int size, const char* text) noexcept;
template <std::size_t N>
inline char* inivisible(char (&dst)[N], const char* text) noexcept {
    return inivisible(dst, static_cast<int>(N), text);
}
