#include "streams/cende.h"

#include "textutil/clocale.h"

namespace cab {

cende::~cende() = default;

namespace {
// Position arithmetic of the layer wraps like the 32-bit counter it is.
int addpos(int pos, int n) noexcept {
    return static_cast<int>(static_cast<unsigned>(pos) + static_cast<unsigned>(n));
}
}  // namespace

// A short or failed block ends the transfer: going on would put later blocks
// at fixed offsets of the caller's buffer (or of the inner stream) and leave
// a hole of stale bytes between them.
int cende::write(const void* data, int n) noexcept {
    const unsigned char* src = static_cast<const unsigned char*>(data);
    if (n <= kBlock) {
        if (n < 0) n = 0;
        encblock(work_, src, n, fpos_);
        int r = rawwrite(work_, n);
        if (r > 0) fpos_ = addpos(fpos_, r);
        return r;
    }
    int total = 0;
    for (int done = 0; done < n;) {
        int piece = n - done < kBlock ? n - done : kBlock;
        encblock(work_, src + done, piece, fpos_);
        int r = rawwrite(work_, piece);
        if (r < 0) return done == 0 ? -1 : total;
        fpos_ = addpos(fpos_, r);
        total += r;
        done += piece;
        if (r < piece) break;
    }
    return total;
}

int cende::read(void* buf, int n) noexcept {
    unsigned char* dst = static_cast<unsigned char*>(buf);
    if (n <= kBlock) {
        if (n < 0) n = 0;
        int r = rawread(work_, n);
        if (r > 0) {
            decblock(dst, work_, r, fpos_);
            fpos_ = addpos(fpos_, r);
        }
        return r;
    }
    int total = 0;
    for (int done = 0; done < n;) {
        int piece = n - done < kBlock ? n - done : kBlock;
        int r = rawread(work_, piece);
        if (r < 0) return done == 0 ? -1 : total;
        decblock(dst + done, work_, r, fpos_);
        fpos_ = addpos(fpos_, r);
        total += r;
        done += piece;
        if (r < piece) break;
    }
    return total;
}

// The base algorithm over this layer's write: a line written with putline
// through a scrambling layer is scrambled and advances fpos like any write.
int cende::wtext(const char* text, int n, int mode) noexcept { return cbase::wtext(text, n, mode); }

int cende::seek(int offset, int whence) noexcept {
    fpos_ = whence == 1 ? addpos(fpos_, offset) : offset;
    return fpos_;
}
int cende::tell() noexcept { return fpos_; }
int cende::fopen(const char*, const char*) noexcept {
    fpos_ = 0;
    return 0;
}
int cende::open(const char*, int) noexcept {
    fpos_ = 0;
    return 0;
}
int cende::openspec(const char*) noexcept {
    fpos_ = 0;
    return 0;
}
int cende::close() noexcept {
    fpos_ = 0;
    return 0;
}

char* cende::print(char* buf, const char* opt) noexcept {
    char work[kPrintWork];
    innerprint(work, in_, opt);
    tu::snprintf_c(buf, kPrintWork + 64, "ab.ende{ ab %s, fpos %d }", work, fpos_);
    return buf;
}

int cende::rawread(void* buf, int n) noexcept { return in_ ? in_->read(buf, n) : -1; }
int cende::rawwrite(const void* data, int n) noexcept { return in_ ? in_->write(data, n) : -1; }
unsigned char cende::encbyte(unsigned char b, int) noexcept { return b; }
unsigned char cende::decbyte(unsigned char b, int) noexcept { return b; }

int cende::encblock(unsigned char* out, const unsigned char* in, int n, int pos) noexcept {
    for (int i = 0; i < n; ++i) out[i] = encbyte(in[i], addpos(pos, i));
    return n;
}
int cende::decblock(unsigned char* out, const unsigned char* in, int n, int pos) noexcept {
    for (int i = 0; i < n; ++i) out[i] = decbyte(in[i], addpos(pos, i));
    return n;
}

}  // namespace cab
