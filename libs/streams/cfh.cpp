// cab::cfh: the stream over a file handle.
#include "streams/cfh.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "streams/abspec.h"
#include "streams/linefast.h"
#include "streams/oflags.h"
#include "textutil/clocale.h"

namespace cab {

// Reads and writes a descriptor while keeping two positions: the kernel's offset and the logical
// one, which lies alen_ - apos_ bytes earlier. read and fastline consume the read-ahead and refill
// it; whatever else depends on the kernel offset calls dropahead first or subtracts the unread
// bytes. canbuffer decides once per opened handle whether to read ahead, and abuf_ = -1 makes it
// decide anew.
cfh::~cfh() {
    // Close what this stream opened itself; a borrowed handle stays open.
    if (fh_ >= 0 && clwordcloses(clw_, true)) close();
}

// Steps the descriptor back over the unread bytes: after a refill of 65536 with 100 consumed, it
// moves back 65436. With nothing unread there is no system call.
void cfh::dropahead() noexcept {
    int left = alen_ - apos_;
    if (left > 0 && fh_ >= 0) ::lseek(fh_, -static_cast<off_t>(left), SEEK_CUR);
    apos_ = alen_ = 0;
}

// Only regular files qualify, because dropahead must be able to seek back over unread bytes, which
// a pipe cannot do. If the buffer cannot be allocated, the stream goes on unbuffered. Needs an
// open fh_.
bool cfh::canbuffer() noexcept {
    if (abuf_ < 0) {
        struct stat st;
        abuf_ = (::fstat(fh_, &st) == 0 && S_ISREG(st.st_mode)) ? 1 : 0;
        if (abuf_ && !ahead_) {
            ahead_.reset(new (std::nothrow) char[kAhead]);
            if (!ahead_) abuf_ = 0;
        }
    }
    return abuf_ == 1;
}

// Call it only when the buffer is used up, since leftover bytes are discarded. Returns 0 at end of
// file and a negative value on error, with the buffer left empty in both cases.
int cfh::refill() noexcept {
    apos_ = alen_ = 0;
    ssize_t r;
    do {
        r = ::read(fh_, ahead_.get(), kAhead);
    } while (r < 0 && errno == EINTR);
    if (r > 0) alen_ = static_cast<int>(r);
    return static_cast<int>(r);
}

int cfh::read(void* buf, int n) noexcept {
    if (fh_ < 0 || n < 0 || (!buf && n)) return -1;
    char* out = static_cast<char*>(buf);
    int got = 0;
    int have = alen_ - apos_;
    if (have > 0) {
        got = have < n ? have : n;
        std::memcpy(out, ahead_.get() + apos_, static_cast<std::size_t>(got));
        apos_ += got;
        if (got == n) return n;
    }
    int want = n - got;
    if (want == 0) return got;
    // The buffer is empty by now, so reading directly keeps the byte order. Requests of 32768
    // bytes or more skip the extra copy.
    if (!canbuffer() || want >= kAhead / 2) {
        ssize_t r = ::read(fh_, out + got, static_cast<std::size_t>(want));
        // Bytes already copied from the buffer are reported rather than lost behind an error.
        if (r < 0) return got ? got : -1;
        return got + static_cast<int>(r);
    }
    int r = refill();
    if (r < 0) return got ? got : -1;
    int k = r < want ? r : want;
    std::memcpy(out + got, ahead_.get(), static_cast<std::size_t>(k));
    // The rest stays for later reads: wanting 100 of 65536 leaves 65436 unread.
    apos_ = k;
    return got + k;
}

int cfh::write(const void* data, int n) noexcept {
    if (fh_ < 0 || n < 0 || (!data && n)) return -1;
    // Without this the data would land at the kernel's offset, beyond the logical position.
    dropahead();
    ssize_t w = ::write(fh_, data, static_cast<std::size_t>(n));
    return w < 0 ? -1 : static_cast<int>(w);
}

int cfh::seek(int offset, int whence) noexcept {
    if (fh_ < 0 || whence < 0 || whence > 2) return -1;
    if (offset == 0 && whence == SEEK_CUR) {
        // The logical position, without dropping the read-ahead.
        off_t cur = ::lseek(fh_, 0, SEEK_CUR);
        if (cur < 0) return -1;
        // With the kernel at 65536 and 65436 bytes unread, the answer is 100.
        cur -= alen_ - apos_;
        return cur > INT_MAX ? -1 : static_cast<int>(cur);
    }
    // Must come before the move: with whence 1 the offset counts from the logical position, not
    // from the end of the read-ahead.
    dropahead();
    off_t old = ::lseek(fh_, 0, SEEK_CUR);
    off_t pos = ::lseek(fh_, offset, whence);
    if (pos < 0) return -1;
    if (pos > INT_MAX) {
        // Never report a wrapped position: go back and fail.
        if (old >= 0) ::lseek(fh_, old, SEEK_SET);
        return -1;
    }
    return static_cast<int>(pos);
}

int cfh::tell() noexcept {
    if (fh_ < 0) return -1;
    return seek(0, 1);
}

// Writes go straight to the descriptor, so there is nothing to push out.
int cfh::flush() noexcept { return fh_ >= 0 ? 0 : -1; }

int cfh::isopen() noexcept { return fh_ >= 0 ? 1 : 0; }

int cfh::fopen(const char* path, const char* mode) noexcept {
    int so = -1, sw = -1;
    int flags = modeflags(mode, &so, &sw);
    open(path, flags);
    if (isopen() && sw != -1) seek(so, sw);
    // Only the open decides the result; a failed starting seek is not reported.
    return isopen() ? 0 : -1;
}

int cfh::open(const char* path, int flags) noexcept {
    // Cleared without a seek, so that bytes read from a former handle are not served as content of
    // the new one.
    apos_ = alen_ = 0;
    abuf_ = -1;
    fh_ = hostopen(path, flags, 0666);
    clw_ = clword('f', -1);
    pid_ = 0;
    return fh_ >= 0 ? 0 : -1;
}

int cfh::openspec(const char* spec) noexcept {
    apos_ = alen_ = 0;
    abuf_ = -1;
    abspecfh(&fh_, &clw_, &pid_, nullptr, spec);
    return fh_ >= 0 ? 0 : -1;
}

int cfh::close() noexcept {
    // Comes first, while the descriptor is still there to seek on; a borrowed handle is thus left
    // at the logical position.
    dropahead();
    abuf_ = -1;
    return abspecfhclose(&fh_, clw_, 0, nullptr);
}

int cfh::handle() noexcept {
    // The buffer is empty afterwards, so later reads here continue from wherever the caller leaves
    // the descriptor.
    dropahead();
    return fh_;
}

char* cfh::print(char* buf, const char*) noexcept {
    std::sprintf(buf, "abfh{ fd %d, clchmod %c:%o, pid %d }", fh_, clwordletter(clw_),
                 static_cast<unsigned>(clwordperm(clw_)), static_cast<int>(pid_));
    return buf;
}

int cfh::fastline(char* buf, int size, bool strip, bool* zero) noexcept {
    if (fh_ < 0) return -1;
    // A distinct answer, not a failure: nothing has been read, and the caller has to fetch the
    // line another way.
    if (!canbuffer()) return kNoFastPath;
    int stored = 0;
    bool consumed = false, lastfail = false;
    for (;;) {
        if (size >= 0 && stored >= size - 1) break;
        // End of file and a read error both end the line here; bytes gathered before that are
        // still returned.
        if (apos_ == alen_ && refill() <= 0) {
            lastfail = true;
            break;
        }
        const char* s = ahead_.get() + apos_;
        int avail = alen_ - apos_;
        if (!strip) {
            // One byte is reserved for the terminator: size 10 with 4 stored leaves room for 5.
            int room = size < 0 ? INT_MAX : size - 1 - stored;
            int lim = avail < room ? avail : room;
            const void* nl = std::memchr(s, '\n', static_cast<std::size_t>(lim));
            // The line feed itself is taken along. Without one, the whole stretch is copied and
            // the loop refills or stops at the size limit.
            int take = nl ? static_cast<int>(static_cast<const char*>(nl) - s) + 1 : lim;
            std::memcpy(buf + stored, s, static_cast<std::size_t>(take));
            if (zero && std::memchr(s, 0, static_cast<std::size_t>(take))) *zero = true;
            stored += take;
            apos_ += take;
            consumed = true;
            if (nl) break;
        } else {
            bool done = false;
            const char* q = linescan(s, s + avail, buf, size, &stored, true, &done, zero);
            // Judged by the scan position, as stripped characters are consumed without raising
            // stored.
            if (q > s) consumed = true;
            apos_ += static_cast<int>(q - s);
            if (done) break;
        }
    }
    buf[stored] = 0;
    // A blank line with strip answers 0, while -1 means that input ended before any byte.
    return (!consumed && lastfail) ? -1 : stored;
}

// Valid only for an s that really is a cfh, as the cast is unchecked.
int linefastaccess::fh(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept {
    return static_cast<cfh*>(s)->fastline(buf, size, strip, zero);
}

}  // namespace cab
