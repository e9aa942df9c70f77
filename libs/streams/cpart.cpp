#include "streams/cpart.h"

#include "textutil/clocale.h"

namespace cab {

cpart::~cpart() = default;

// Cuts *n to the room left at the inner position; false outside the window.
bool cpart::cut(int* n) noexcept {
    if (!in_) return false;
    int p = in_->tell();
    if (p < fr_ || p > to_) return false;
    long long room = static_cast<long long>(to_) - p;
    if (*n > room) *n = static_cast<int>(room);
    return true;
}

int cpart::read(void* buf, int n) noexcept {
    if (!cut(&n)) return -1;
    if (n <= 0) return n;
    return in_->read(buf, n);
}

int cpart::write(const void* data, int n) noexcept {
    if (!cut(&n)) return -1;
    if (n <= 0) return n;
    return in_->write(data, n);
}

// The base algorithm (text, then "\n" for mode 'l') over this window's own
// write, so that a text never lands outside the window.
int cpart::wtext(const char* text, int n, int mode) noexcept { return cbase::wtext(text, n, mode); }

int cpart::seek(int offset, int whence) noexcept {
    if (!in_) return failvalue();
    long long target;
    switch (whence) {
    case 0: target = static_cast<long long>(fr_) + offset; break;
    case 1: {
        int p = in_->tell();
        if (p < 0) return failvalue();
        target = static_cast<long long>(p) + offset;
        break;
    }
    case 2: target = static_cast<long long>(to_) + offset; break;
    default: target = offset; break;
    }
    if (target < fr_ || target > to_) return failvalue();
    int r = in_->seek(static_cast<int>(target), 0);
    if (r < fr_ || r > to_) return failvalue();
    return r - fr_;
}

int cpart::tell() noexcept {
    if (!in_) return failvalue();
    int p = in_->tell();
    if (p < fr_ || p > to_) return failvalue();
    return p - fr_;
}

char* cpart::print(char* buf, const char* opt) noexcept {
    char work[kPrintWork];
    innerprint(work, in_, opt);
    tu::snprintf_c(buf, kPrintWork + 64, "ab.part{ %s, fr %d, to %d }", work, fr_, to_);
    return buf;
}

}  // namespace cab
