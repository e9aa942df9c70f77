/*
 * Passes stream calls unchanged to an inner stream and returns its answers. With no inner stream,
 * the calls that move data, position or open state answer -1, while flush and isopen answer 0.
 */
#include "streams/credir.h"

#include <cstring>

namespace cab {

credir::~credir() = default;

cbase* credir::inner() noexcept { return in_; }
int credir::read(void* buf, int n) noexcept { return in_ ? in_->read(buf, n) : -1; }
int credir::write(const void* data, int n) noexcept { return in_ ? in_->write(data, n) : -1; }
int credir::wtext(const char* text, int n, int mode) noexcept { return in_ ? in_->wtext(text, n, mode) : -1; }
int credir::seek(int offset, int whence) noexcept { return in_ ? in_->seek(offset, whence) : -1; }
int credir::tell() noexcept { return in_ ? in_->tell() : -1; }
int credir::flush() noexcept { return in_ ? in_->flush() : 0; }
int credir::isopen() noexcept { return in_ ? in_->isopen() : 0; }
int credir::fopen(const char* path, const char* mode) noexcept { return in_ ? in_->fopen(path, mode) : -1; }
int credir::open(const char* path, int flags) noexcept { return in_ ? in_->open(path, flags) : -1; }
int credir::openspec(const char* spec) noexcept { return in_ ? in_->openspec(spec) : -1; }
int credir::close() noexcept { return in_ ? in_->close() : -1; }

// The inner text starts one byte in, so buf needs room for the caret as well. Nested redirections
// each add one: two layers over nothing print "^^null".
char* credir::print(char* buf, const char* opt) noexcept {
    if (!buf) return buf;
    buf[0] = '^';
    if (in_)
        in_->print(buf + 1, opt ? opt : "");
    else
        std::strcpy(buf + 1, "null");
    return buf;
}

// Unlike credir::print this adds no caret, and work must not be null.
char* innerprint(char* work, cbase* in, const char* opt) noexcept {
    work[0] = 0;
    if (in)
        in->print(work, opt ? opt : "");
    else
        std::strcpy(work, "null");
    return work;
}

}  // namespace cab
