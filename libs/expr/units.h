#pragma once
// Code units of compiled programs and the unaligned operand readers and
// writers. A program is a run of 16-bit units; operands of 32 and 64 bits
// (and addresses, which take 64 bits) lie in consecutive units in native
// byte order. Units are only 2-byte aligned, so every wider operand is
// moved with memcpy, never through a cast.
#include <cstdint>
#include <cstring>

namespace cev {

using unit_t = std::int16_t;

inline std::int32_t rd32(const unit_t* p) noexcept {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline std::int64_t rd64(const unit_t* p) noexcept {
    std::int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline float rdf(const unit_t* p) noexcept {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
inline double rdd(const unit_t* p) noexcept {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void* rdptr(const unit_t* p) noexcept {
    void* v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void wr32(unit_t* p, std::int32_t v) noexcept { std::memcpy(p, &v, 4); }
inline void wr64(unit_t* p, std::int64_t v) noexcept { std::memcpy(p, &v, 8); }
inline void wrf(unit_t* p, float v) noexcept { std::memcpy(p, &v, 4); }
inline void wrd(unit_t* p, double v) noexcept { std::memcpy(p, &v, 8); }
inline void wrptr(unit_t* p, const void* v) noexcept { std::memcpy(p, &v, sizeof v); }

// Units that an address operand (data address, code address, kit entry)
// takes: a whole 64-bit pointer.
inline constexpr int kAddrUnits = static_cast<int>(sizeof(void*) / 2);

}  // namespace cev
