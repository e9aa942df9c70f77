#pragma once
// The compiled program: a block of 16-bit code units that the assembler
// fills and the stack machine runs.
#include <cstdint>

#include "expr/units.h"

namespace cev {

class cprog {
public:
    unit_t* code = nullptr;  // first unit (not owned)
    std::int32_t size = 0;   // units in the buffer
    std::int32_t count = 0;  // units in use; the assembler appends here

    cprog() noexcept = default;
    cprog(unit_t* c, std::int32_t sz, std::int32_t n) noexcept : code(c), size(sz), count(n) {}
    // A copy shares the code buffer.
    cprog(const cprog&) noexcept = default;
    cprog& operator=(const cprog&) noexcept = default;
    virtual ~cprog() = default;

    void set(unit_t* c, std::int32_t sz, std::int32_t n) noexcept {
        code = c;
        size = sz;
        count = n;
    }
    // Position from an offset: whence 0 counts from the start, 2 back from
    // the end of the buffer (size - offset). Stored through out when given.
    unit_t* seek(unit_t** out, std::int32_t offset, int whence) noexcept;
    unit_t* at(std::int32_t offset, int whence) noexcept { return seek(nullptr, offset, whence); }
    static int nopos(unit_t** out) noexcept {
        if (out) *out = nullptr;
        return 0;
    }
    // "%s:%d/%d": "@" or "null", count, size. buf holds 40 bytes.
    char* vis(char* buf) const noexcept;

private:
    unit_t* lastpos_ = nullptr;
};

// A program whose N units lie inside the object; count starts at 0.
template <int N>
class tprog : public cprog {
public:
    tprog() noexcept : cprog(buf_, N, 0) {}
    tprog(const tprog&) = delete;
    tprog& operator=(const tprog&) = delete;

private:
    unit_t buf_[N] = {};
};

}  // namespace cev
