#pragma once
// wrapint: the integer arithmetic of the tagged values, which wraps. The
// 32-bit (SN) and 64-bit (the first word of NN) integers of the values wrap
// modulo 2^32 and 2^64 on every sum, difference, product and negation;
// C++ leaves signed overflow undefined, so each one is computed unsigned
// and converted back. Division and remainder take a non-zero divisor (the
// caller answers ER for zero) and are guarded for the one quotient that
// overflows; shifts take any count. Every function is defined for every
// input. Users: the value operations (kvops.h) and the stack machine's fast
// paths (expr/machine/cex_fast.h), so that both compute the same thing.
#include <cstdint>
#include <type_traits>

namespace ckv {

// a + b, a - b, a * b and -a, wrapping at 32 bits.
inline constexpr std::int32_t wadd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline constexpr std::int32_t wsub(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline constexpr std::int32_t wmul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline constexpr std::int32_t wneg(std::int32_t a) noexcept {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

// The same at 64 bits.
inline constexpr std::int64_t wadd64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline constexpr std::int64_t wsub64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline constexpr std::int64_t wmul64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
inline constexpr std::int64_t wneg64(std::int64_t a) noexcept {
    return static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(a));
}

// Quotient (toward zero) and remainder (sign of a) by a non-zero divisor,
// 32 or 64 bits. The smallest integer divided by -1 overflows (and traps on
// x86): the quotient wraps to itself and the remainder is 0.
template <class T>
inline constexpr T wdiv(T a, T b) noexcept {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>);
    using U = std::make_unsigned_t<T>;
    if (b == -1) return static_cast<T>(U{0} - static_cast<U>(a));
    return a / b;
}
template <class T>
inline constexpr T wrem(T a, T b) noexcept {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>);
    return b == -1 ? T{0} : a % b;
}

// a shifted by n places: towards the high bits for n >= 0 (zeros in),
// arithmetically towards the low bits for n < 0 (copies of the sign in);
// only |n| modulo 32 counts, so any count is defined.
inline constexpr std::int32_t wshift(std::int32_t a, std::int64_t n) noexcept {
    const std::uint64_t m = n < 0 ? 0ull - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const unsigned c = static_cast<unsigned>(m & 31u);
    if (n >= 0) return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << c);
    return a >> c;  // arithmetic: C++20 defines >> of a negative value
}

}  // namespace ckv
