#pragma once
// strwarn (string warnings): the one switch for GCC's false warnings inside
// std::string. GCC 12 in an optimised build reports -Wrestrict ("accessing
// 9223372036854775810 or more bytes ... may overlap") and -Wstringop-overflow
// ("specified bound between 9223372036854775810 and ... exceeds maximum
// object size") in char_traits::copy for plain string code: a short literal
// assigned to a string, or a literal put before a string ("k" + s); and
// -Warray-bounds ("forming offset [32, ...] is out of the bounds [0, 32]")
// for a long literal put before one. The sizes it names are impossible; the
// code is correct, and rewriting it only moves the report.
// MX_STRING_WARNINGS_OFF before such a statement and MX_STRING_WARNINGS_ON
// after it silence these three warnings for that statement only, and only
// under GCC; every other warning stays on.
// Nothing else is changed.

#if defined(__GNUC__) && !defined(__clang__)
#define MX_STRING_WARNINGS_OFF                                                      \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"") \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")                   \
            _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")
#define MX_STRING_WARNINGS_ON _Pragma("GCC diagnostic pop")
#else
#define MX_STRING_WARNINGS_OFF
#define MX_STRING_WARNINGS_ON
#endif
