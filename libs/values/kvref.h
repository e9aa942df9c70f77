#pragma once
// References through tagged values: a PD whose address is a kv_t, or an NP
// whose number is a C type code and whose pointer is a host variable.
//
// NP number: the code in the low byte (kRef* below); array codes 16-18 carry
// the array's capacity in characters above it: code | (capacity << 8). A
// capacity of 0 means unknown and is only for references made by host code
// that guarantees room for any text assigned (expressions must get
// references with a capacity). Other codes must have nothing above the low
// byte.
#include <cstdint>

#include "values/kv.h"

namespace ckv {

enum refcode_t : std::int32_t {
    kRefSc = 1,  // signed char
    kRefSs = 2,  // short
    kRefSi = 3,  // int
    kRefSl = 4,  // std::int32_t (a 32-bit "long")
    kRefSL = 5,  // std::int64_t (also a C++ long)
    kRefUc = 6,
    kRefUs = 7,
    kRefUi = 8,
    kRefUl = 9,    // std::uint32_t
    kRefUL = 10,   // std::uint64_t
    kRefSf = 11,   // float
    kRefSd = 12,   // double
    kRefSq = 13,   // long double (converted by value)
    kRefPd = 14,   // void*
    kRefPc = 15,   // void (*)()
    kRefA1 = 16,   // char array
    kRefA2 = 17,   // char16_t array
    kRefA4 = 18,   // std::int32_t array
    kRefP1 = 19,   // const char* variable
    kRefP2 = 20,   // const char16_t* variable
    kRefP4 = 21,   // const std::int32_t* variable
    kRefRaw = 22,  // raw memory
};

// The NP number of an array reference with its capacity in characters.
constexpr std::int32_t refarray(std::int32_t code, std::int32_t capacity) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(code) |
                                     (static_cast<std::uint32_t>(capacity) << 8));
}

// Reads the referenced place into the result: 0, or -1 with the result ER.
// The result is only touched when it is well formed.
int rtov(kv_t& result, const kv_t& ref) noexcept;
// Assigns the source to the referenced place and sets the result (the value
// of the assignment); 0, or -1 with the result ER and the place untouched.
int asgn(kv_t& result, const kv_t& ref, const kv_t& source) noexcept;
// Other pieces' names.
inline int deref(kv_t& result, const kv_t& ref) noexcept { return rtov(result, ref); }
inline int store(kv_t& result, const kv_t& ref, const kv_t& source) noexcept {
    return asgn(result, ref, source);
}

}  // namespace ckv
