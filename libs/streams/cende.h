#pragma once
// cab::cende: an encode/decode layer over an inner stream. Every byte read
// or written passes through a per-byte hook together with its logical
// position fpos, in blocks of at most 512 bytes through one work buffer.
// Here the hooks leave bytes unchanged; a scrambling subclass overrides
// encbyte and decbyte only, so that decbyte(encbyte(b, p), p) == b.
//
// seek and tell work on fpos alone (the inner stream is not moved); fopen,
// open, openspec and close set fpos to 0 and leave the inner stream alone.
#include "streams/credir.h"

namespace cab {

class cende : public credir {
public:
    using credir::close;
    using credir::fopen;
    using credir::open;
    using credir::openspec;
    using credir::print;
    using credir::read;
    using credir::seek;
    using credir::tell;
    using credir::write;

    static constexpr int kBlock = 512;

    explicit cende(cbase* in = nullptr, int start = 0) noexcept : credir(in), fpos_(start) {}
    ~cende() override;

    // Blocks of at most 512 bytes. A transfer stops after the first block
    // that moved fewer bytes than asked: the total so far, or -1 when the
    // first block failed.
    int read(void* buf, int n) noexcept override;
    int write(const void* data, int n) noexcept override;
    // Text (and the line feed for mode 'l') goes through write, encoded.
    int wtext(const char* text, int n, int mode) noexcept override;
    // whence 1 adds the offset, any other whence sets fpos; the new fpos.
    int seek(int offset, int whence) noexcept override;
    int tell() noexcept override;
    int fopen(const char* path, const char* mode) noexcept override;
    int open(const char* path, int flags) noexcept override;
    int openspec(const char* spec) noexcept override;
    int close() noexcept override;
    // "ab.ende{ ab %s, fpos %d }"
    char* print(char* buf, const char* opt) noexcept override;

    // ---- the hooks (in this order) ----
    // The inner stream's read / write; -1 without one.
    virtual int rawread(void* buf, int n) noexcept;
    virtual int rawwrite(const void* data, int n) noexcept;
    // One byte at its logical position: the byte to store / the plain byte.
    virtual unsigned char encbyte(unsigned char b, int pos) noexcept;
    virtual unsigned char decbyte(unsigned char b, int pos) noexcept;
    // out[i] = encbyte / decbyte (in[i], pos + i) for i below n; n.
    virtual int encblock(unsigned char* out, const unsigned char* in, int n, int pos) noexcept;
    virtual int decblock(unsigned char* out, const unsigned char* in, int n, int pos) noexcept;

    int fpos() const noexcept { return fpos_; }

protected:
    int fpos_;
    unsigned char work_[kBlock];
};

}  // namespace cab
