#pragma once
// cab::cmb: a stream over a memory block of fixed size that the caller owns
// (never freed here); cab::cst: the same over a text.
//
// The position is brought into [0, size] when bytes move; the block never
// grows (writing at the end writes nothing and answers 0). seek answers the
// new position unclamped; a whence other than 0, 1, 2 sets it to -1.
// open(address, size) re-targets the stream and keeps the position; fopen
// and openspec do that over a text with its length.
#include "streams/cbase.h"

namespace cab {

class cmb : public cbase {
public:
    CAB_FRONTENDS

    cmb(void* block = nullptr, int size = 0, int pos = 0) noexcept
        : base_(static_cast<char*>(block)), size_(block && size > 0 ? size : 0), pos_(pos) {}
    ~cmb() override;

    int read(void* buf, int n) noexcept override;
    int write(const void* data, int n) noexcept override;
    int seek(int offset, int whence) noexcept override;
    int tell() noexcept override;
    int flush() noexcept override;
    int isopen() noexcept override;
    // The text as the block, its length as the size; the position stays.
    int fopen(const char* text, const char* mode) noexcept override;
    // The address as the block and flags as its size; the position stays.
    int open(const char* address, int size) noexcept override;
    int openspec(const char* text) noexcept override;
    int close() noexcept override;
    // "ab.mb{ %s:%ld%c%ld=%ld, base %lX, vtbl %lX }"
    char* print(char* buf, const char* opt) noexcept override;

    char* block() const noexcept { return base_; }
    int size() const noexcept { return size_; }
    // The next byte or -1, as cmb::read of one byte gives it, without a
    // virtual call (for callers that know the object is a cmb or cst).
    int nextbyte() noexcept {
        clamp();
        if (pos_ >= size_) return -1;
        return static_cast<unsigned char>(base_[pos_++]);
    }

protected:
    void clamp() noexcept {
        if (pos_ < 0) pos_ = 0;
        if (pos_ > size_) pos_ = size_;
    }
    char* base_;
    int size_;
    int pos_;
};

class cst : public cmb {
public:
    using cmb::print;

    cst(const char* text, int pos) noexcept;
    explicit cst(const char* text = nullptr) noexcept : cst(text, 0) {}
    cst(void* block, int size, int pos) noexcept : cmb(block, size, pos) {}
    ~cst() override;

    // "ab.st{ %s %.*s|%.*s%s }": the cmb self-print, the text up to the
    // position (at most 20 characters), a bar, the rest of the first 20
    // characters, and "..." when the text is longer than 20.
    char* print(char* buf, const char* opt) noexcept override;
};

}  // namespace cab
