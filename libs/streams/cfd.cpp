// cab::cfd: the stream over a stdio FILE.
#include "streams/cfd.h"

#include <climits>
#include <cstring>

#include "streams/abspec.h"
#include "streams/linefast.h"
#include "streams/oflags.h"
#include "textutil/dlog.h"

namespace cab {

// Maps the stream calls onto stdio calls on fp_, while clw_ records whether the FILE may be closed
// here. open translates its flags to a mode and goes through fopen; openspec lets abspecfd fill in
// both fields. fastline takes bytes straight from stdio's own buffer and moves its read pointer,
// so line reads and read can be mixed on one FILE.
cfd::~cfd() {
    // Close what this stream opened itself; a borrowed FILE stays open.
    if (fp_ && clwordcloses(clw_, false)) close();
}

int cfd::read(void* buf, int n) noexcept {
    if (!fp_ || n < 0 || (!buf && n)) return -1;
    // fread has no negative result: end of file and a read error both show up as a short count,
    // possibly 0.
    return static_cast<int>(std::fread(buf, 1, static_cast<std::size_t>(n), fp_));
}

int cfd::write(const void* data, int n) noexcept {
    if (!fp_ || n < 0 || (!data && n)) return -1;
    return static_cast<int>(std::fwrite(data, 1, static_cast<std::size_t>(n), fp_));
}

int cfd::seek(int offset, int whence) noexcept {
    if (!fp_ || whence < 0 || whence > 2) return -1;
    // Taken before the move, so that a target past INT_MAX can be undone below.
    long old = std::ftell(fp_);
    if (std::fseek(fp_, offset, whence) != 0) return -1;
    long pos = std::ftell(fp_);
    if (pos < 0 || pos > INT_MAX) {
        // Never report a wrapped position: go back and fail.
        if (old >= 0) std::fseek(fp_, old, SEEK_SET);
        return -1;
    }
    return static_cast<int>(pos);
}

int cfd::tell() noexcept {
    if (!fp_) return -1;
    long pos = std::ftell(fp_);
    return (pos < 0 || pos > INT_MAX) ? -1 : static_cast<int>(pos);
}

int cfd::flush() noexcept { return fp_ ? (std::fflush(fp_) == 0 ? 0 : -1) : -1; }

int cfd::isopen() noexcept { return fp_ ? 1 : 0; }

int cfd::fopen(const char* path, const char* mode) noexcept {
    fp_ = hostfopen(path, mode);
    // Set even when the open failed; the destructor tests fp_ before it looks at the word.
    clw_ = clword('f', -1);
    return fp_ ? 0 : -1;
}

int cfd::open(const char* path, int flags) noexcept {
    int so = -1, sw = -1;
    const char* mode = flagsmode(flags, &so, &sw);
    if (!*mode) return -1;  // flags of no row: nothing is tried
    if (fopen(path, mode) != 0) return -1;
    // sw still at -1 means the flags ask for no starting position. The result of this seek does
    // not change the answer of open.
    if (sw != -1) seek(so, sw);
    return 0;
}

int cfd::openspec(const char* spec) noexcept {
    abspecfd(&fp_, &clw_, nullptr, spec);
    return fp_ ? 0 : -1;
}

int cfd::close() noexcept { return abspecfdclose(&fp_, clw_, nullptr); }

char* cfd::print(char* buf, const char*) noexcept {
    char name[tu::kStreamNameSize];
    std::strcpy(buf, "ab.fd ");
    // The prefix is six characters long, so the name overwrites its terminator.
    std::strcpy(buf + 6, streamname(name, fp_));
    return buf;
}

// Reads up to and including a line feed, to size - 1 stored bytes, or to end of file; a negative
// size sets no limit, so buf must then hold the whole line. strip keeps line-end characters out of
// buf, and *zero is set, never cleared, when a 0 byte is met.
int cfd::fastline(char* buf, int size, bool strip, bool* zero) noexcept {
    if (!fp_) return -1;
    int stored = 0;
    bool consumed = false, lastfail = false, done = false;
#ifdef __GLIBC__
    // A FILE whose user does the locking (__fsetlocking) is not locked
    // here either, as stdio's own calls do.
    const bool lock = (fp_->_flags & _IO_USER_LOCK) == 0;
#else
    const bool lock = true;
#endif
    // One lock covers the whole line, because the loop uses getc_unlocked and the buffer pointers
    // directly.
    if (lock) flockfile(fp_);
    while (!done && (size < 0 || stored < size - 1)) {
#ifdef __GLIBC__
        // Scan what stdio already holds without a call per byte.
        const char* p = fp_->_IO_read_ptr;
        const char* end = fp_->_IO_read_end;
        if (p && p < end) {
            // Storing the stop position back makes stdio treat the scanned bytes as read, so the
            // next call continues right after them.
            fp_->_IO_read_ptr = const_cast<char*>(linescan(p, end, buf, size, &stored, strip, &done, zero));
            consumed = true;
            continue;
        }
#endif
        // Reached with stdio's buffer empty: this call refills it and delivers one byte, after
        // which the loop can scan again.
        int c = getc_unlocked(fp_);
        if (c == EOF) {
            lastfail = true;
            break;
        }
        consumed = true;
        if (c == 0 && zero) *zero = true;
        if (!(strip && (c == '\r' || c == '\n'))) buf[stored++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (lock) funlockfile(fp_);
    buf[stored] = 0;
    // consumed is kept apart from stored because a stripped blank line stores nothing: it answers
    // 0, and only end of file before any byte answers -1.
    return (!consumed && lastfail) ? -1 : stored;
}

// The cast is unchecked: s must really be a cfd.
int linefastaccess::fd(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept {
    return static_cast<cfd*>(s)->fastline(buf, size, strip, zero);
}

}  // namespace cab
