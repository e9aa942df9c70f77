#pragma once
// Kinds, flags and payload records of the tagged value.
#include <cstdint>

// Kind numbers, without gaps from KV_KX0 to KV_KX2.
inline constexpr std::int32_t SN_MIN = INT32_MIN;
inline constexpr std::int32_t SN_MAX = INT32_MAX;
inline constexpr std::int32_t KV_KNA = 1;   // not available
inline constexpr std::int32_t KV_KNU = 2;   // null
inline constexpr std::int32_t KV_KER = 3;   // error
inline constexpr std::int32_t KV_KSN = 4;   // 32-bit integer
inline constexpr std::int32_t KV_KSR = 5;   // double
inline constexpr std::int32_t KV_KPD = 6;   // data pointer
inline constexpr std::int32_t KV_KPC = 7;   // code pointer
inline constexpr std::int32_t KV_KDA = 8;   // date number ymd
inline constexpr std::int32_t KV_KST = 9;   // text
inline constexpr std::int32_t KV_KMB = 10;  // memory block
inline constexpr std::int32_t KV_KNN = 11;  // number pair
inline constexpr std::int32_t KV_KNP = 12;  // number with pointer
inline constexpr std::int32_t KV_KX0 = KV_KNA;
inline constexpr std::int32_t KV_KX2 = KV_KNP;

namespace ckv {

// The payload of an ST or MB value is a counted block when this flag is set.
inline constexpr std::int32_t KV_FOWNED = 0x1000;

using vpd_t = void*;       // data pointer
using vpc_t = void (*)();  // code pointer

// C types by tag; sl/ul are 32 bits, sL/uL 64 bits, sq has the double's format.
using sc_t = signed char;
using ss_t = short;
using si_t = int;
using sl_t = std::int32_t;
using sL_t = std::int64_t;
using uc_t = unsigned char;
using us_t = unsigned short;
using ui_t = unsigned int;
using ul_t = std::uint32_t;
using uL_t = std::uint64_t;
using sf_t = float;
using sd_t = double;
using sq_t = long double;
using pd_t = vpd_t;
using pc_t = vpc_t;

// A text: `length` characters of `width` bytes (1, 2 or 4), followed by a
// zero character when built by the values.
struct vst_t {
    const void* chars;
    std::int32_t length;
    std::int32_t width;
};

// A memory block: `length` elements of `width` bytes, no terminator.
struct vmb_t {
    const void* bytes;
    std::int32_t length;
    std::int32_t width;
};

// A number pair; `spare` is the payload's last word (copied with the pair).
struct vnn_t {
    std::int64_t first;
    std::int32_t second;
    std::int32_t spare;
};

// A number with a pointer (a C type code and a variable's address in the
// reference form).
struct vnp_t {
    std::int32_t number;
    void* pointer;
};

// The payload: one member per kind that has data (16 bytes).
union payload_t {
    std::int32_t sn;
    double sr;
    vpd_t pd;
    vpc_t pc;
    std::int32_t da;
    vst_t st;
    vmb_t mb;
    vnn_t nn;
    vnp_t np;
    unsigned char raw[16];
};
static_assert(sizeof(payload_t) == 16);

}  // namespace ckv
