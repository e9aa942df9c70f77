#pragma once
// Named-argument matchers for functions that take optional arguments as a
// keyword text followed by its values in a C variable argument list. The
// receiver holds a cursor (a va_list*) and offers it to one test after the
// other: a test that matches takes its values from the cursor (each read as
// its promoted type, then converted to the destination's type); a test that
// does not match leaves the destinations and the cursor untouched.
//
// Keyword equality is whole-word: argeq compares case-sensitively, argieq
// ignoring ASCII letter case. Results: 1 for a match, else 0.
#include <cstdarg>

using argfn_t = int (*)();

// 1 for a null or empty word.
int argempty(const char* word) noexcept;
int argeq(const char* word, const char* keyword) noexcept;
int argieq(const char* word, const char* keyword) noexcept;
// 1 when text begins with prefix; *rest (when rest is given) receives text
// advanced by the prefix's length whether or not it matched.
int argpfx(const char* text, const char* prefix, const char** rest) noexcept;
int argipfx(const char* text, const char* prefix, const char** rest) noexcept;

// The thirteen value types, in order.
// clang-format off
#define MX_ARG_TYPES(X)                                                                  \
    X(char) X(short) X(int) X(long) X(unsigned char) X(unsigned short) X(unsigned int) \
    X(unsigned long) X(float) X(double) X(long double) X(void*) X(argfn_t)
// clang-format on
// clang-format off
#define MX_ARG_TYPES2(X, T1)                                                               \
    X(T1, char) X(T1, short) X(T1, int) X(T1, long) X(T1, unsigned char)                   \
    X(T1, unsigned short) X(T1, unsigned int) X(T1, unsigned long) X(T1, float)            \
    X(T1, double) X(T1, long double) X(T1, void*) X(T1, argfn_t)
// clang-format on

// MX_ARG_DECL1 and MX_ARG_DECL2 make the overloads of argeq and argieq for each type of
// MX_ARG_TYPES and each pair of them (defined in argmatch.cpp).
#define MX_ARG_DECL1(T)                                                           \
    int argeq(const char* word, const char* keyword, T* a, va_list* ap) noexcept; \
    int argieq(const char* word, const char* keyword, T* a, va_list* ap) noexcept;
#define MX_ARG_DECL2(T1, T2)                                                              \
    int argeq(const char* word, const char* keyword, T1* a, T2* b, va_list* ap) noexcept; \
    int argieq(const char* word, const char* keyword, T1* a, T2* b, va_list* ap) noexcept;
#define MX_ARG_DECL2ROW(T1) MX_ARG_TYPES2(MX_ARG_DECL2, T1)
MX_ARG_TYPES(MX_ARG_DECL1)
MX_ARG_TYPES(MX_ARG_DECL2ROW)
#undef MX_ARG_DECL1
#undef MX_ARG_DECL2
#undef MX_ARG_DECL2ROW
