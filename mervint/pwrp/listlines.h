#pragma once
// listlines (list file lines): the lines of an indicator list or a
// user-defined expression file, decoded through the scrambling table
// (cfenc) from a file opened for binary reading. Each line is cut at its
// first carriage return, line feed or form feed and trimmed on the right of
// blanks, line feeds, tabs and form feeds. A file that cannot be opened
// reads as no lines (ok() 0).
#include <cstdio>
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
            if (block_.size() < kblocksize + kfilebuffer) block_.resize(kblocksize + kfilebuffer);
            // The file's buffer is the block's tail rather than one of its
            // own: the first large allocation after many small blocks were
            // freed costs the allocator a sweep over all of them. (Reads of
            // a whole block go past the buffer.)
            std::setvbuf(file_.file(), block_.data() + kblocksize, _IOFBF, kfilebuffer);
        }
    }
    ~listlines() {
        // Closed before the block (and the buffer in it) goes.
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
    // bytes (the rest is the next line). The file is read a block at a
    // time and each line decoded as it is copied out: the table keeps the
    // line feed (and every byte below 32) as it is, so lines are found in
    // the stored bytes.
    char* next(char* buf, int size) noexcept {
        if (!ok_ || !buf || size < 2) return nullptr;
        const unsigned char* table = enc_.table();
        int stored = 0;
        bool consumed = false;
        while (stored < size - 1) {
            if (at_ == len_ && !fill()) break;
            consumed = true;
            const unsigned char* from = reinterpret_cast<const unsigned char*>(block_.data()) + at_;
            int n = len_ - at_;
            if (n > size - 1 - stored) n = size - 1 - stored;
            const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(n));
            if (lf) n = static_cast<int>(static_cast<const unsigned char*>(lf) - from) + 1;
            decode(buf + stored, from, n, table);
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
        // Nothing before the cut is a NUL: the cut is the length.
        std::size_t n = std::strcspn(buf, "\r\n\f");
        while (n > 0 && (buf[n - 1] == ' ' || buf[n - 1] == '\n' || buf[n - 1] == '\t' || buf[n - 1] == '\f'))
            --n;
        buf[n] = 0;
    }

private:
    // The next block of the file as stored (scrambled).
    bool fill() noexcept {
        const int n = file_.read(block_.data(), static_cast<int>(kblocksize));
        at_ = 0;
        len_ = n > 0 ? n : 0;
        return len_ > 0;
    }
    // n stored bytes at in, decoded through the table into out.
    static void decode(char* out, const unsigned char* in, int n, const unsigned char* table) noexcept {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            unsigned char b[8];
            for (int k = 0; k < 8; ++k) b[k] = table[in[i + k]];
            std::memcpy(out + i, b, sizeof b);
        }
        for (; i < n; ++i) out[i] = static_cast<char>(table[in[i]]);
    }
    cab::cfd file_;
    cfenc enc_;  // its table decodes the lines
    bool ok_ = false;
    static constexpr std::size_t kblocksize = 65536;
    static constexpr std::size_t kfilebuffer = 4096;
    static std::vector<char>& spare() noexcept {
        static thread_local std::vector<char> kept;
        return kept;
    }
    std::vector<char> block_;  // only for a file that opened
    int at_ = 0, len_ = 0;
};

}  // namespace pwrp
