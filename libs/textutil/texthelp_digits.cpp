// Decimal digit counts of integers, the minus sign included.
#include "textutil/texthelp.h"

// Finds the digit count by comparing with powers of ten, at most five comparisons and no division.
// The narrower types widen to 64 bits and end up here, signed ones through int64digits, which adds
// one for the minus sign. Zero has one digit.
int uint64digits(std::uint64_t v) noexcept {
    if (v < 10000000000ULL) {
        if (v < 100000ULL) {
            if (v < 100ULL) return v < 10ULL ? 1 : 2;
            if (v < 1000ULL) return 3;
            return v < 10000ULL ? 4 : 5;
        }
        if (v < 10000000ULL) return v < 1000000ULL ? 6 : 7;
        if (v < 100000000ULL) return 8;
        return v < 1000000000ULL ? 9 : 10;
    }
    if (v < 1000000000000000ULL) {
        if (v < 1000000000000ULL) return v < 100000000000ULL ? 11 : 12;
        if (v < 10000000000000ULL) return 13;
        return v < 100000000000000ULL ? 14 : 15;
    }
    if (v < 100000000000000000ULL) return v < 10000000000000000ULL ? 16 : 17;
    if (v < 1000000000000000000ULL) return 18;
    return v < 10000000000000000000ULL ? 19 : 20;
}

int uintdigits(std::uint32_t v) noexcept { return uint64digits(v); }
int ushortdigits(std::uint16_t v) noexcept { return uint64digits(v); }

// The magnitude is taken in unsigned arithmetic so the most negative value
// has no overflow.
int int64digits(std::int64_t v) noexcept {
    // For -128 the unsigned subtraction gives 128, three digits, and the sign makes 4.
    return v < 0 ? 1 + uint64digits(0 - static_cast<std::uint64_t>(v))
                 : uint64digits(static_cast<std::uint64_t>(v));
}
// Widening keeps the value, so -2147483648 gives 11.
int intdigits(std::int32_t v) noexcept { return int64digits(v); }
int shortdigits(std::int16_t v) noexcept { return int64digits(v); }
