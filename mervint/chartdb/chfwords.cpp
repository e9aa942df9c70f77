// The builder's word steps: splitting, integers, whole-piece appending.
#include "chartdb/chfwords.h"

#include <cstdarg>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/clocale.h"

namespace chfdb {

// Walks from delimiter to delimiter; the text after the last one is a piece too. "a||b" split at
// "|" has 3 pieces with keepempty and 2 without, and "a|" has 2 and 1.
int split(std::string_view text, char delim, std::string_view* out, int max, bool keepempty) noexcept {
    if (text.empty()) return 0;
    int n = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(delim, from);
        const std::string_view word =
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (keepempty || !word.empty()) {
            // Pieces beyond max are counted but not stored, which lets callers detect too many;
            // they must not read out past max.
            if (out && n < max) out[n] = word;
            ++n;
        }
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return n;
}

int wholeint(std::string_view word, std::int32_t* value) noexcept {
    bool negative = false;
    if (!word.empty() && word.front() == '-') {
        negative = true;
        word.remove_prefix(1);
    }
    // Nine digits reach 999999999 at most, which fits 32 bits, so the loop needs no overflow
    // check. A lone "-" is refused here as empty.
    if (word.empty() || word.size() > 9) return 0;
    std::int32_t v = 0;
    for (char c : word) {
        if (!tu::isdigit(static_cast<unsigned char>(c))) return 0;
        v = v * 10 + (c - '0');
    }
    if (value) *value = negative ? -v : v;
    return 1;
}

std::int32_t leadint(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && tu::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so the 64-bit value can't overflow however long the number is.
        // "2147483648" gives 2147483647, while "-2147483648" comes out exact.
        if (v > INT32_MAX) {
            v = negative ? std::int64_t(INT32_MAX) + 1 : INT32_MAX;
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -v : v);
}

int append(char* buf, int size, const char* fmt, ...) noexcept {
    if (!buf || size <= 0) return -1;
    const std::size_t used = std::strlen(buf);
    if (used >= static_cast<std::size_t>(size)) return -1;
    va_list ap;
    va_start(ap, fmt);
    const int n = tu::vsnprintf_c(buf + used, static_cast<std::size_t>(size) - used, fmt, ap);
    va_end(ap);
    // n is the length the whole text needs without its terminator, so n equal to the room left is
    // already too long: with 3 bytes left "ab" fits and "abc" does not. The old end is then
    // restored.
    if (n < 0 || static_cast<std::size_t>(n) >= static_cast<std::size_t>(size) - used) {
        buf[used] = 0;
        return -1;
    }
    return 0;
}

void copy(char* dst, int size, std::string_view src) noexcept {
    if (!dst || size <= 0) return;
    const std::size_t n =
        src.size() < static_cast<std::size_t>(size - 1) ? src.size() : static_cast<std::size_t>(size - 1);
    // An empty view may have a null data pointer, so memcpy is skipped for it.
    if (n) std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

}  // namespace chfdb
