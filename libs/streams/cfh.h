#pragma once
// cab::cfh: the stream over an operating-system file handle.
//
// The constructor's handle with close word 0 is borrowed: close and the
// destructor only forget it. A handle this stream opened (close letter 'f',
// or 'h' from an open spec) is closed by close and by the
// destructor. The standard handles 0-2 are never closed.
//
// On a regular file the stream keeps a private read-ahead buffer; callers
// see what unbuffered reads would give: tell and seek report the logical
// position, and a write, a seek, close, or handle() first drops the buffer
// and moves the descriptor back to the logical position. Classes that work
// on the descriptor directly take it from handle().
// Positions are 32-bit: a seek or tell past 2^31-1 answers -1.
#include <cstdint>
#include <memory>

#include "streams/cbase.h"

namespace cab {

class cfh : public cbase {
public:
    CAB_FRONTENDS

    explicit cfh(int handle = -1, int closeword = 0, std::int32_t pid = 0) noexcept
        : fh_(handle), clw_(closeword), pid_(pid) {}
    ~cfh() override;

    int read(void* buf, int n) noexcept override;
    int write(const void* data, int n) noexcept override;
    int seek(int offset, int whence) noexcept override;
    int tell() noexcept override;
    int flush() noexcept override;
    int isopen() noexcept override;
    int fopen(const char* path, const char* mode) noexcept override;
    int open(const char* path, int flags) noexcept override;
    int openspec(const char* spec) noexcept override;
    int close() noexcept override;
    // "abfh{ fd %d, clchmod %c:%o, pid %ld }"; buf: 64 bytes.
    char* print(char* buf, const char* opt) noexcept override;

    // The raw descriptor, positioned at the logical position (-1 when closed).
    int handle() noexcept;
    int closeword() const noexcept { return clw_; }
    std::int32_t pid() const noexcept { return pid_; }

protected:
    friend struct linefastaccess;
    int fastline(char* buf, int size, bool strip, bool* zero) noexcept;
    // Drops the read-ahead and moves the descriptor to the logical position.
    void dropahead() noexcept;
    bool canbuffer() noexcept;
    int refill() noexcept;

    int fh_;
    int clw_;
    std::int32_t pid_;

private:
    static constexpr int kAhead = 65536;
    std::unique_ptr<char[]> ahead_;
    int apos_ = 0;
    int alen_ = 0;
    int abuf_ = -1;  // -1 not decided, 0 no read-ahead, 1 read-ahead
};

}  // namespace cab
