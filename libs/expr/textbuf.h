/*
 * Appends text and formatted output to a buffer that the caller owns and must keep alive. len_
 * marks where the next append goes, and put, putc and printf share it. Once it reaches size_-1,
 * further appends do nothing. A null buffer gets size 0, which turns them all into no-ops.
 */
#pragma once
// A bounded text builder over a caller's buffer: appends cut at size-1
// characters, always terminated.
#include <cstdarg>
#include <cstring>

#include "textutil/clocale.h"

namespace cev {

class textbuf {
public:
    textbuf(char* buf, int size) noexcept : buf_(buf), size_(buf ? size : 0) {
        if (size_ > 0) buf_[0] = '\0';
    }
    void put(const char* s, int n = -1) noexcept {
        if (!s || size_ <= 0) return;
        if (n < 0) n = static_cast<int>(std::strlen(s));
        const int room = size_ - 1 - len_;
        if (n > room) n = room;
        if (n <= 0) return;
        std::memcpy(buf_ + len_, s, static_cast<std::size_t>(n));
        len_ += n;
        buf_[len_] = '\0';
    }
    void putc(char c) noexcept { put(&c, 1); }
    void printf(const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3))) {
        if (size_ <= 0 || len_ >= size_ - 1) return;
        va_list ap;
        va_start(ap, fmt);
        const int n = tu::vsnprintf_c(buf_ + len_, static_cast<std::size_t>(size_ - len_), fmt, ap);
        va_end(ap);
        // n may exceed the room left: with size_ 8 and len_ 5, n = 6 counts as 2.
        if (n > 0) len_ += n < size_ - 1 - len_ ? n : size_ - 1 - len_;
    }
    int length() const noexcept { return len_; }
    char* text() const noexcept { return buf_; }

private:
    char* buf_;
    int size_;
    int len_ = 0;
};

}  // namespace cev
