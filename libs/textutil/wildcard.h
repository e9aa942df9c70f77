#pragma once
// Wildcard matching and the search-as-you-type test of list filters.
//
// Patterns: '*' matches any run of characters (a run of stars counts as
// one), '?' any one character, "\c" the character c (a '\' at the very end
// of the pattern matches a backslash), "[...]" one character of a set of
// members, ranges "a-z" (a '-' that is not first and stands between two
// members) and "\"-escaped characters; there is no negation, and a '[' with
// no closing ']' is an ordinary character. With ignore-case a character
// matches a set when its upper- or lower-case form is a member, and an
// ordinary character when the upper-case forms are equal (ASCII folding).
//
// Matching takes time linear in text length times pattern length, whatever
// the pattern (no exponential backtracking on patterns such as "*a*a*a*b").
// A null text or pattern counts as empty.

// 0 when the whole text matches the pattern, else -1.
int wildmatch(const char* text, const char* pattern, int icase = 0) noexcept;
// 1 when the whole text matches the pattern, else 0.
int wildeq(const char* text, const char* pattern, int icase = 0) noexcept;

// 1 when the text passes a list filter, else 0 (0 for a null text or
// filter). In order:
//   1. the text has at least `minlen` characters (negative: 2) and holds the
//      filter as a substring (ignoring case when asked);
//   2. the text holds one of "[]*?\\" and matches "*filter*", or matches it
//      with every filter character that is no letter, digit, '_', blank,
//      '*' or '?' turned into '?';
//   3. the text matches the filter as a pattern.
int strmatch(const char* text, const char* filter, int icase = 1, int minlen = -1) noexcept;
