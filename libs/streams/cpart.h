#pragma once
// cab::cpart: a window onto an inner stream. Only the inner positions from
// fr to to may be read or written, and positions are told relative to fr.
// Construction does not move the inner stream; while the inner stream stands
// outside [fr, to] reads and writes answer -1 until the window is sought.
#include "streams/credir.h"

namespace cab {

class cpart : public credir {
public:
    using credir::print;
    using credir::read;
    using credir::seek;
    using credir::tell;
    using credir::write;

    cpart() noexcept = default;
    cpart(cbase* in, int fr, int to) noexcept : credir(in), fr_(fr), to_(to) {}
    ~cpart() override;

    // n is cut to to - p (p the inner position); 0 at the upper bound.
    int read(void* buf, int n) noexcept override;
    int write(const void* data, int n) noexcept override;
    // Text goes through this window's write, so it is cut to the window too.
    int wtext(const char* text, int n, int mode) noexcept override;
    // whence 0: fr + offset, 1: inner position + offset, 2: to + offset,
    // other: the offset itself. A target outside the window fails without
    // moving the inner stream. The position relative to fr, or failvalue().
    int seek(int offset, int whence) noexcept override;
    int tell() noexcept override;
    // "ab.part{ %s, fr %d, to %d }"
    char* print(char* buf, const char* opt) noexcept override;

    // -1, or fr - 1 when fr is negative.
    int failvalue() const noexcept { return fr_ >= 0 ? -1 : fr_ - 1; }
    int fr() const noexcept { return fr_; }
    int to() const noexcept { return to_; }

private:
    bool cut(int* n) noexcept;
    int fr_ = 0;
    int to_ = 0;
};

}  // namespace cab
