#pragma once
// chartwords (chart command words): the word tables of the chart commands. A
// command word (a mouse button, a gradient direction, a legend place...) is
// looked up ignoring case in a table of entries compared in order; a word of
// no entry gives the command's fallback.
#include <cstddef>

#include "textutil/strings.h"

namespace chartwords {

struct word {
    const char* text;
    int value;
};

// The value of the first entry whose text equals w ignoring case (null w
// reads as ""), else fallback.
template <std::size_t N>
int lookup(const word (&table)[N], const char* w, int fallback) noexcept {
    for (const word& e : table)
        if (strieq(w ? w : "", e.text)) return e.value;
    return fallback;
}

}  // namespace chartwords
