#pragma once
// chfwords (chart builder words): the small text steps of the stock chart
// builder. Words are views into the caller's text (nothing is copied or
// allocated); a text piece is appended only when it fits whole.
#include <cstdint>
#include <string_view>

namespace chfdb {

// Splits text at delim into at most max views; answers the number of
// pieces in the whole text (which may exceed max). keepempty: empty pieces
// are words (an empty text still has none); else they are dropped.
int split(std::string_view text, char delim, std::string_view* out, int max, bool keepempty) noexcept;

// 1 when word is a whole decimal integer (an optional "-", then 1 to 9
// digits) with its value in *value; else 0.
int wholeint(std::string_view word, std::int32_t* value) noexcept;

// The integer at the start of text as the C library's atoi reads it, the
// value saturated at the 32-bit limits; 0 when none.
std::int32_t leadint(std::string_view text) noexcept;

// Appends printf-formatted text at the end of buf (size bytes): 0, or -1
// with buf unchanged when the whole text does not fit.
int append(char* buf, int size, const char* fmt, ...) noexcept __attribute__((format(printf, 3, 4)));

// Copies the view into dst, cut to size-1 characters, terminated.
void copy(char* dst, int size, std::string_view src) noexcept;
template <int N>
void copy(char (&dst)[N], std::string_view src) noexcept {
    copy(dst, N, src);
}

}  // namespace chfdb
