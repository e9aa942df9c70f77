#pragma once
// parts (global state parts): steps of the global state shared by its source
// files.
#include <cstddef>

#include "streams/cas.h"

// Stores the 86 query verbs with their navigator titles; -1 at the first
// pair the store refuses, else 0 (querytitles.cpp).
int fillquerytitles(cas::cbase& store) noexcept;

// folder, "/" and name into dst, cut to size (at most size-1 characters,
// always terminated). Answers dst.
char* joinpath(char* dst, int size, const char* folder, const char* name) noexcept;
template <std::size_t N>
inline char* joinpath(char (&dst)[N], const char* folder, const char* name) noexcept {
    return joinpath(dst, static_cast<int>(N), folder, name);
}
