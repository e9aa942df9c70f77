#pragma once
// cab::cfd: the stream over a stdio FILE.
//
// Constructed over no file with close word 1 (letter '-'), opened by fopen,
// open or openspec. close and the destructor close the FILE only when this
// stream opened it itself (close letter 'f'); a FILE handed to the
// constructor with a close word whose letter is not 'f' is only forgotten,
// and stdin, stdout and stderr are never closed.
// Positions are 32-bit: a seek or tell past 2^31-1 answers -1.
#include <cstdio>

#include "streams/cbase.h"

namespace cab {

class cfd : public cbase {
public:
    CAB_FRONTENDS

    explicit cfd(std::FILE* f = nullptr, int closeword = 1) noexcept : fp_(f), clw_(closeword) {}
    ~cfd() override;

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
    // "ab.fd %s" with streamname; buf: 32 bytes.
    char* print(char* buf, const char* opt) noexcept override;

    std::FILE* file() const noexcept { return fp_; }
    int closeword() const noexcept { return clw_; }

protected:
    friend struct linefastaccess;
    int fastline(char* buf, int size, bool strip, bool* zero) noexcept;

    std::FILE* fp_;
    int clw_;
};

}  // namespace cab
