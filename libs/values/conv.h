#pragma once
// Conversions of the tagged values between C types, defined for every input.
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "values/kvtypes.h"

namespace ckv::conv {

// A double truncated toward zero to 64 bits; NaN, infinities and values of
// magnitude 2^63 or more give INT64_MIN (what x86 gives; never relied on).
inline std::int64_t trunc64(double x) noexcept {
    if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

// A double truncated toward zero through 64 bits, keeping the low 32 bits.
inline std::int32_t trunc64low(double x) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(trunc64(x)));
}

// A double truncated toward zero to 32 bits; outside the int32 range (and
// NaN) INT32_MIN.
inline std::int32_t trunc32(double x) noexcept {
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

template <class T>
inline constexpr bool is_ptr = std::is_pointer_v<T>;

// One C value as a 32-bit word: integers extended by their own sign (or
// zero), 64-bit integers keep their low 32 bits, reals truncated toward zero
// through 64 bits, pointers keep their low 32 bits.
template <class T>
inline std::int32_t word(T v) noexcept {
    if constexpr (std::is_floating_point_v<T>)
        return trunc64low(static_cast<double>(v));
    else if constexpr (is_ptr<T>)
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(v));
    else
        return static_cast<std::int32_t>(v);
}

// A C value as a data pointer: pointers as they are, anything else its
// 32-bit word extended by sign to pointer width.
template <class T>
inline void* pointer(T v) noexcept {
    if constexpr (is_ptr<T>)
        return reinterpret_cast<void*>(v);
    else
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(word(v)));
}
template <class T>
inline vpc_t codepointer(T v) noexcept {
    return reinterpret_cast<vpc_t>(pointer(v));
}

// A C value as the double of an SR setter: 64-bit integers by their low 32
// bits (signed or unsigned as their type), other integers exactly, pointers
// as unsigned addresses.
template <class T>
inline double realset(T v) noexcept {
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(v);
    else if constexpr (is_ptr<T>)
        return static_cast<double>(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v)));
    else if constexpr (sizeof(T) == 8 && std::is_signed_v<T>)
        return static_cast<std::int32_t>(v);
    else if constexpr (sizeof(T) == 8)
        return static_cast<std::uint32_t>(v);
    else
        return static_cast<double>(v);
}

// A C value as the double of a filler or real constructor: integers whole
// (unsigned as unsigned), reals unchanged, pointers as a signed 32-bit number.
template <class T>
inline double realwhole(T v) noexcept {
    if constexpr (is_ptr<T>)
        return static_cast<double>(word(v));
    else
        return static_cast<double>(v);
}

}  // namespace ckv::conv
