#pragma once
// cab::credir: a stream that forwards every operation to an inner stream.
// It is the base of the window (cpart), the encode layer (cende) and the
// bzip2 streams (cz). The inner stream is never owned, closed or destroyed.
// Without an inner stream every operation answers -1, except flush and
// isopen, which answer 0.
#include "streams/cbase.h"

namespace cab {

class credir : public cbase {
public:
    CAB_FRONTENDS

    credir() noexcept = default;
    explicit credir(cbase* in) noexcept : in_(in) {}
    ~credir() override;

    cbase* inner() noexcept override;
    int read(void* buf, int n) noexcept override;
    int write(const void* data, int n) noexcept override;
    int wtext(const char* text, int n, int mode) noexcept override;
    int seek(int offset, int whence) noexcept override;
    int tell() noexcept override;
    int flush() noexcept override;
    int isopen() noexcept override;
    int fopen(const char* path, const char* mode) noexcept override;
    int open(const char* path, int flags) noexcept override;
    int openspec(const char* spec) noexcept override;
    int close() noexcept override;
    // "^" and the inner stream's self-print (same option text), or "^null".
    char* print(char* buf, const char* opt) noexcept override;

    void setinner(cbase* in) noexcept { in_ = in; }

protected:
    cbase* in_ = nullptr;
};

// Writes the inner stream's self-print, or "null", into a work area of
// kPrintWork bytes (for the classes that format around it).
constexpr int kPrintWork = 20000;
char* innerprint(char* work, cbase* in, const char* opt) noexcept;

}  // namespace cab
