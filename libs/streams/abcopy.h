#pragma once
// Copying the rest of one stream into another.
#include "streams/cbase.h"

// Reads the source in pieces and writes each to the destination until the
// source gives 0 or less. Answers the number of bytes written; a failed or
// short write ends the copy with -1 (what was written stays written).
int abcopy(cab::cbase* dst, cab::cbase* src) noexcept;
// -1 when either stream is null, else abcopy.
int abcopyok(cab::cbase* dst, cab::cbase* src) noexcept;

// The same with the total stored through an out-value (which may be null).
template <cab::countint T>
T abcopy(T* total, cab::cbase* dst, cab::cbase* src) noexcept {
    T r = static_cast<T>(abcopy(dst, src));
    if (total) *total = r;
    return r;
}
template <cab::countint T>
T abcopyok(T* total, cab::cbase* dst, cab::cbase* src) noexcept {
    T r = static_cast<T>(abcopyok(dst, src));
    if (total) *total = r;
    return r;
}
