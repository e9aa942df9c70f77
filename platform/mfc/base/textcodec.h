#pragma once
// The one rule for turning the program's byte texts into Unicode: bytes are
// read as UTF-8, and any byte that is not part of a valid sequence is taken
// as Windows-1252. Text coming back from the user interface is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace mx {

// The bytes as valid UTF-8 under the rule above.
std::string bytes_to_utf8(std::string_view bytes);
// The largest length <= max that does not cut a UTF-8 sequence of s (of
// length len) in two.
std::size_t utf8_cut(const char* s, std::size_t len, std::size_t max) noexcept;

}  // namespace mx
