#pragma once
// recall (recalled option values): the value of a recalled option taken
// whole or not at all. The group dialogs read each option of a recalled
// command into a buffer of a fixed size; a value that does not fit is
// skipped with one debug-log line instead of being cut, since a cut list
// of codes or flags would pick other entities than the command named.
#include <cstring>

#include "textutil/cursor.h"
#include "textutil/dlog.h"

namespace groupq {

// The braced field at the cursor into dst (at most size-1 characters): 0;
// -1 when it is longer (dst "", the cursor past the field either way).
inline int recallfield(cparse& p, char* dst, int size, const char* option) noexcept {
    if (!dst || size <= 0) return -1;
    dst[0] = 0;
    const char* at = nullptr;
    int len = 0;
    p.fieldspan(&at, &len);
    if (!at || len < 0) return 0;
    if (len >= size) {
        dlog("%s: a recalled value of %d characters skipped (room for %d)", option, len, size - 1);
        return -1;
    }
    std::memcpy(dst, at, static_cast<std::size_t>(len));
    dst[len] = 0;
    return 0;
}
template <std::size_t N>
int recallfield(cparse& p, char (&dst)[N], const char* option) noexcept {
    return recallfield(p, dst, static_cast<int>(N), option);
}

}  // namespace groupq
