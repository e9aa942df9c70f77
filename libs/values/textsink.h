#pragma once
// A bounded text writer for the value texts: it never writes past the
// caller's size and remembers whether the text had to be cut.
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "textutil/clocale.h"

namespace ckv::detail {

// The size the unsized writers pass: they trust their caller's buffer.
inline constexpr int kUnbounded = 0x3FFFFFFF;

class tsink {
public:
    tsink(char* buf, int size) noexcept : b_(buf), cap_(buf && size > 0 ? std::size_t(size) : 0) {
        if (cap_) b_[0] = '\0';
    }
    std::size_t len() const noexcept { return len_; }
    bool cut() const noexcept { return cut_; }
    char last() const noexcept { return len_ ? b_[len_ - 1] : '\0'; }
    // Removes the last character (not after a cut: the end is gone).
    void drop() noexcept {
        if (len_ && !cut_) b_[--len_] = '\0';
    }
    void put(char c) noexcept {
        if (len_ + 1 < cap_) {
            b_[len_++] = c;
            b_[len_] = '\0';
        } else {
            cut_ = true;
        }
    }
    void put(const char* s, std::size_t n) noexcept {
        const std::size_t room = cap_ > len_ + 1 ? cap_ - len_ - 1 : 0;
        if (n > room) {
            n = room;
            cut_ = true;
        }
        if (n) std::memcpy(b_ + len_, s, n);
        len_ += n;
        if (cap_) b_[len_] = '\0';
    }
    void put(const char* s) noexcept {
        if (s) put(s, std::strlen(s));
    }
    void printf(const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3))) {
        const std::size_t room = cap_ > len_ ? cap_ - len_ : 0;
        va_list ap;
        va_start(ap, fmt);
        const int n = room ? tu::vsnprintf_c(b_ + len_, room, fmt, ap) : 1;
        va_end(ap);
        if (n < 0) {
            cut_ = true;
            if (cap_) b_[len_] = '\0';
        } else if (std::size_t(n) >= room) {
            cut_ = true;
            if (cap_) len_ = cap_ - 1;
        } else {
            len_ += std::size_t(n);
        }
    }
    // The text, cut texts ending with "..." (when there is room for it).
    char* text() noexcept {
        if (cut_ && cap_ >= 4) std::memcpy(b_ + cap_ - 4, "...", 4);
        return b_;
    }
    // A word is whole or nothing: 0, or -1 with the empty text.
    int word() noexcept {
        if (!cut_) return cap_ ? 0 : -1;
        if (cap_) b_[0] = '\0';
        return -1;
    }

private:
    char* b_;
    std::size_t cap_;
    std::size_t len_ = 0;
    bool cut_ = false;
};

}  // namespace ckv::detail

namespace ckv::cdm {
// The show text of a payload of a kind, appended to the sink.
void showsink(ckv::detail::tsink& s, int kind, const void* payload, const char* opts) noexcept;
}  // namespace ckv::cdm
