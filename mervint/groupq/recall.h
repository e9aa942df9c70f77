#pragma once
// recall (recalled option values): the value of a recalled option taken
// whole or not at all. The group dialogs read each option of a recalled
// command into a buffer of a fixed size; a value that does not fit is
// skipped with one debug-log line instead of being cut, since a cut list
// of codes or flags would pick other entities than the command named; a
// recalled list is then split into its words.
#include <cstring>
#include <string>
#include <vector>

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

// The words of a recalled list s separated by sep, at most most of them
// (the rest passed over); "" gives none, an empty word stays a word.
inline std::vector<std::string> splitlist(const char* s, char sep, int most) {
    std::vector<std::string> words;
    for (const char* p = s; *p && static_cast<int>(words.size()) < most;) {
        const char* end = std::strchr(p, sep);
        words.emplace_back(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        p = end ? end + 1 : p + words.back().size();
    }
    return words;
}

}  // namespace groupq
