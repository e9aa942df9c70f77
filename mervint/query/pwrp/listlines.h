#pragma once
// listlines (list file lines): the lines of an indicator list or a
// user-defined expression file, read through the scrambling stream (cfenc)
// of a file opened for binary reading. Each line is cut at its first
// carriage return, line feed or form feed and trimmed on the right of
// blanks, line feeds, tabs and form feeds. A file that cannot be opened
// reads as no lines (ok() 0).
#include <cstring>
#include <vector>

#include "expr/cfenc.h"
#include "streams/cfd.h"

namespace pwrp {

class listlines {
public:
    static constexpr int klinesize = 20000;  // a line, its terminator included

    explicit listlines(const char* path) noexcept : enc_(&file_) {
        ok_ = path && *path && file_.fopen(path, "rb") == 0;
        if (ok_) {
            block_.swap(spare());
            if (block_.size() < kblocksize) block_.resize(kblocksize);
        }
    }
    ~listlines() {
        file_.close();
        // The block goes back for the thread's next reader: a block of this
        // size costs the allocator more to find than the lines it holds.
        if (spare().size() < block_.size()) spare().swap(block_);
    }
    listlines(const listlines&) = delete;
    listlines& operator=(const listlines&) = delete;
    int ok() const noexcept { return ok_ ? 1 : 0; }
    // The next line into buf (size bytes), or null at the end. As the
    // stream's readline: a line ends after its line feed or after size-1
    // bytes (the rest is the next line). The stream is decoded a block at
    // a time, not a byte at a time.
    char* next(char* buf, int size) noexcept {
        if (!ok_ || !buf || size < 2) return nullptr;
        int stored = 0;
        bool consumed = false;
        while (stored < size - 1) {
            if (at_ == len_ && !fill()) break;
            consumed = true;
            const char* from = block_.data() + at_;
            int n = len_ - at_;
            if (n > size - 1 - stored) n = size - 1 - stored;
            const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(n));
            if (lf) n = static_cast<int>(static_cast<const char*>(lf) - from) + 1;
            std::memcpy(buf + stored, from, static_cast<std::size_t>(n));
            stored += n;
            at_ += n;
            if (lf) break;
        }
        buf[stored] = 0;
        if (!consumed) return nullptr;
        clean(buf);
        return buf;
    }
    // Cut at the first line end, trimmed on the right.
    static void clean(char* buf) noexcept {
        buf[std::strcspn(buf, "\r\n\f")] = 0;
        std::size_t n = std::strlen(buf);
        while (n > 0 && std::strchr(" \n\t\f", buf[n - 1])) --n;
        buf[n] = 0;
    }

private:
    bool fill() noexcept {
        const int n = enc_.read(block_.data(), static_cast<int>(block_.size()));
        at_ = 0;
        len_ = n > 0 ? n : 0;
        return len_ > 0;
    }
    cab::cfd file_;
    cfenc enc_;
    bool ok_ = false;
    static constexpr std::size_t kblocksize = 65536;
    static std::vector<char>& spare() noexcept {
        static thread_local std::vector<char> kept;
        return kept;
    }
    std::vector<char> block_;  // only for a file that opened
    int at_ = 0, len_ = 0;
};

}  // namespace pwrp
