#pragma once
// The C-type descriptors: one generic descriptor, ttyctype, for
// every scalar C type a record can hold, instantiated once per type.
// (ttyctype is the design's ttymod__ty__ctype: C++ reserves names with a
// double underscore.)
//
// A cell is a raw value of the cell type in the caller's memory (read and
// written bytewise, so it need not be aligned). Instances (name = code):
//   sc ss si sl sL   signed 1/2/4/4/8 bytes, ct 8
//   uc us ui ul uL   unsigned 1/2/4/4/8 bytes, ct 1
//   sf sd sq         float, double, double ("sq" behaves as "sd"), ct 9
//   pd pc hwnd       unsigned 32-bit numbers, ct 1
//   uniq             unsigned 32-bit number, ct 3
// "pd", "pc", "hwnd" and "uniq" behave exactly as "ui", except that "pd"
// widens as signed: its 32 bits read as "sL", "uL" or a real are a signed
// 32-bit number (0xFFFFFFFF gives -1).
//
// Conversions (the thirteen number groups; the "pd"/"pc" groups store
// nothing on every scalar descriptor):
//   integer -> integer: modular, two's complement (C++20 static_cast);
//   integer -> real: the exact value rounded to the real type ("sq" through
//                    double);
//   real -> integer: truncation toward zero into an intermediate, then its
//                    low bytes: a signed 32-bit intermediate for sc ss si sl
//                    uc us, a signed 64-bit one for ui ul sL uL. A value out
//                    of the intermediate's range saturates to its limits and
//                    NaN gives 0 (defined, never trapping);
//   real -> real: float to double exact, double to float rounded.
// Tagged values: set forms take SN (the 32-bit number, integer rule) or SR
// (the double, real rule), anything else (or null) -1 with the cell
// untouched; get forms give SN with the low 32 bits (integers) or SR (reals),
// -1 for a null out.
// Text: scan/setstr/msetstr through numscan, print/getstr/format/mgetstr
// through numprint with the module's precision (getstr: 0).
// incr/decr wrap through unsigned arithmetic; reals add or subtract 1.0.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "types/numtext.h"
#include "types/ty.h"

namespace ctymod {

// The thirteen number groups that convert: X(tag, C type of the value).
// clang-format off
#define MX_TY_CONVGROUPS(X)                                                                           \
    X(sc, signed char)                                                                                \
    X(ss, short)                                                                                      \
    X(si, int)                                                                                        \
    X(sl, std::int32_t)                                                                               \
    X(sL, std::int64_t)                                                                               \
    X(uc, unsigned char)                                                                              \
    X(us, unsigned short)                                                                             \
    X(ui, unsigned int)                                                                               \
    X(ul, std::uint32_t)                                                                              \
    X(uL, std::uint64_t)                                                                              \
    X(sf, float)                                                                                      \
    X(sd, double)                                                                                     \
    X(sq, long double)
// clang-format on

namespace tyconv {

// Truncates d toward zero into I, saturating at I's limits; NaN gives 0.
template <class I>
constexpr I truncsat(double d) noexcept {
    if (d != d) return 0;
    // 2^(bits-1) as a double, exact.
    constexpr double lim = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
    if (d >= lim) return std::numeric_limits<I>::max();
    if (d < -lim) return std::numeric_limits<I>::min();
    return static_cast<I>(d);
}

// The intermediate of a real-to-integer conversion into To.
template <class To>
using realinter = std::conditional_t<(sizeof(To) >= 8 || (sizeof(To) == 4 && std::is_unsigned_v<To>)),
                                     std::int64_t, std::int32_t>;

// Converts a value of From into To by the rules above.
template <class To, class From>
constexpr To conv(From v) noexcept {
    if constexpr (std::is_floating_point_v<From>) {
        const double d = static_cast<double>(v);  // a long double by value
        if constexpr (std::is_same_v<To, long double>)
            return static_cast<long double>(d);
        else if constexpr (std::is_floating_point_v<To>)
            return static_cast<To>(d);
        else
            return static_cast<To>(truncsat<realinter<To>>(d));
    } else if constexpr (std::is_same_v<To, long double>) {
        return static_cast<long double>(static_cast<double>(v));
    } else {
        return static_cast<To>(v);
    }
}

template <class T>
inline T load(const void* e) noexcept {
    T v;
    std::memcpy(&v, e, sizeof v);
    return v;
}
template <class T>
inline void store(void* e, T v) noexcept {
    std::memcpy(e, &v, sizeof v);
}

}  // namespace tyconv

// T: the cell's C type; Code: the type code (also the registry name);
// Ct: the category; SignedWiden: the cell's bits widen as a signed 32-bit
// number (the data-pointer type).
template <class T, std::int32_t Code, int Ct, bool SignedWiden = false>
class ttyctype : public cty {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, long double> && !std::is_same_v<T, bool>);
    static constexpr bool kReal = std::is_floating_point_v<T>;
    // The value the cell stands for when it is converted.
    using V = std::conditional_t<SignedWiden, std::int32_t, T>;

    static V value(const void* e) noexcept { return static_cast<V>(tyconv::load<T>(e)); }
    static int precof(const cmod* m) noexcept { return m ? m->getp() : 0; }

public:
    explicit ttyctype(const char* name) noexcept : cty(name) {}
    ~ttyctype() override = default;

    int code() const noexcept override { return Code; }
    int size() const noexcept override { return static_cast<int>(sizeof(T)); }
    int isnumber() const noexcept override { return 1; }
    int isrealno() const noexcept override { return kReal ? 1 : 0; }
    int issigned() const noexcept override { return std::is_signed_v<T> ? 1 : 0; }

    int clear(const cmod*, void* e) const noexcept override {
        tyconv::store<T>(e, T{});
        return 0;
    }
    int incr(const cmod*, void* e) const noexcept override { return step(e, 1); }
    int decr(const cmod*, void* e) const noexcept override { return step(e, -1); }
    int memalign(const cmod*) const noexcept override { return static_cast<int>(alignof(T)); }
    int memsize(const cmod*) const noexcept override { return static_cast<int>(sizeof(T)); }
    int copy(const cmod*, void* dst, const void* src) const noexcept override {
        tyconv::store<T>(dst, tyconv::load<T>(src));
        return 0;
    }
    int swap(const cmod*, void* a, void* b) const noexcept override {
        const T x = tyconv::load<T>(a);
        tyconv::store<T>(a, tyconv::load<T>(b));
        tyconv::store<T>(b, x);
        return 0;
    }
    int rot3(const cmod*, void* a, void* b, void* c) const noexcept override {
        const T x = tyconv::load<T>(a);
        tyconv::store<T>(a, tyconv::load<T>(b));
        tyconv::store<T>(b, tyconv::load<T>(c));
        tyconv::store<T>(c, x);
        return 0;
    }
    // Signed or unsigned by the cell type; reals: NaN compares equal to
    // everything and +0.0 equals -0.0.
    int compare(const cmod*, const void* a, const void* b) const noexcept override {
        const T x = tyconv::load<T>(a), y = tyconv::load<T>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    int scan(const cmod* m, void* e, const char* text, char** end) const noexcept override {
        return numscan(e, issigned(), isrealno(), static_cast<int>(sizeof(T)), precof(m), 1, text, end);
    }
    int print(const cmod* m, char* text, int size, const void* e) const noexcept override {
        return numprint(text, size, e, issigned(), isrealno(), static_cast<int>(sizeof(T)), precof(m), 1);
    }
    int init(const cmod* m, void* e) const noexcept override { return clear(m, e); }
    int fini(const cmod*, void*) const noexcept override { return 0; }

// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_TY_CTYPE_GROUP(tag, P)                                                                          \
    int mset##tag(const cmod*, void* e, P v) const noexcept override { return set##tag(e, v); }            \
    int mget##tag(const cmod*, P* out, const void* e) const noexcept override { return get##tag(out, e); } \
    int set##tag(void* e, P v) const noexcept override {                                                   \
        tyconv::store<T>(e, tyconv::conv<T>(v));                                                           \
        return 0;                                                                                          \
    }                                                                                                      \
    int get##tag(P* out, const void* e) const noexcept override {                                          \
        if (out) *out = tyconv::conv<P>(value(e));                                                         \
        return 0;                                                                                          \
    }
    MX_TY_CONVGROUPS(MX_TY_CTYPE_GROUP)
#undef MX_TY_CTYPE_GROUP

    int msetstr(const cmod* m, void* e, const char* text) const noexcept override {
        return scan(m, e, text, nullptr);
    }
    int mgetstr(const cmod* m, char* out, int size, const void* e) const noexcept override {
        return format(m, out, size, e);
    }
    int setstr(void* e, const char* text) const noexcept override {
        return numscan(e, issigned(), isrealno(), static_cast<int>(sizeof(T)), 0, 1, text, nullptr);
    }
    int getstr(char* out, int size, const void* e) const noexcept override {
        return numprint(out, size, e, issigned(), isrealno(), static_cast<int>(sizeof(T)), 0, 1);
    }

    int msetkv(const cmod*, void* e, const ckv::kv_t* v) const noexcept override { return setkv(e, v); }
    int mgetkv(const cmod*, ckv::kv_t* out, const void* e) const noexcept override { return getkv(out, e); }
    int setkv(void* e, const ckv::kv_t* v) const noexcept override {
        if (!v) return -1;
        if (v->kind == KV_KSN)
            tyconv::store<T>(e, tyconv::conv<T>(static_cast<std::int32_t>(v->payload.sn)));
        else if (v->kind == KV_KSR)
            tyconv::store<T>(e, tyconv::conv<T>(v->payload.sr));
        else
            return -1;
        return 0;
    }
    int getkv(ckv::kv_t* out, const void* e) const noexcept override {
        if (!out) return -1;
        if constexpr (kReal)
            out->setsr2_sd(static_cast<double>(tyconv::load<T>(e)));
        else
            out->setsn2_sl(static_cast<std::int32_t>(tyconv::load<T>(e)));
        return 0;
    }

    int ct(const cmod*) const noexcept override { return Ct; }

    using cty::format;
    using cty::getstr;
    using cty::print;

private:
    static int step(void* e, int dir) noexcept {
        const T x = tyconv::load<T>(e);
        if constexpr (kReal) {
            tyconv::store<T>(e, dir > 0 ? static_cast<T>(x + T(1)) : static_cast<T>(x - T(1)));
        } else {
            // Wraps modulo 2^bits: the arithmetic runs unsigned.
            using U = std::make_unsigned_t<T>;
            const U u =
                dir > 0 ? static_cast<U>(static_cast<U>(x) + 1u) : static_cast<U>(static_cast<U>(x) - 1u);
            tyconv::store<T>(e, static_cast<T>(u));
        }
        return 0;
    }
};

// The seventeen scalar descriptor classes. Each instance is built with its
// registry name (normally its code: ctysi("si")).
using ctysc = ttyctype<signed char, tycode("sc"), 8>;
using ctyss = ttyctype<short, tycode("ss"), 8>;
using ctysi = ttyctype<int, tycode("si"), 8>;
using ctysl = ttyctype<std::int32_t, tycode("sl"), 8>;
using ctysL = ttyctype<std::int64_t, tycode("sL"), 8>;
using ctyuc = ttyctype<unsigned char, tycode("uc"), 1>;
using ctyus = ttyctype<unsigned short, tycode("us"), 1>;
using ctyui = ttyctype<unsigned int, tycode("ui"), 1>;
using ctyul = ttyctype<std::uint32_t, tycode("ul"), 1>;
using ctyuL = ttyctype<std::uint64_t, tycode("uL"), 1>;
using ctysf = ttyctype<float, tycode("sf"), 9>;
using ctysd = ttyctype<double, tycode("sd"), 9>;
using ctysq = ttyctype<double, tycode("sq"), 9>;
using ctypd = ttyctype<std::uint32_t, tycode("pd"), 1, true>;
using ctypc = ttyctype<std::uint32_t, tycode("pc"), 1>;
using ctyhwnd = ttyctype<std::uint32_t, tycode("hwnd"), 1>;
using ctyuniq = ttyctype<std::uint32_t, tycode("uniq"), 3>;

extern template class ttyctype<signed char, tycode("sc"), 8>;
extern template class ttyctype<short, tycode("ss"), 8>;
extern template class ttyctype<int, tycode("si"), 8>;
extern template class ttyctype<std::int32_t, tycode("sl"), 8>;
extern template class ttyctype<std::int64_t, tycode("sL"), 8>;
extern template class ttyctype<unsigned char, tycode("uc"), 1>;
extern template class ttyctype<unsigned short, tycode("us"), 1>;
extern template class ttyctype<unsigned int, tycode("ui"), 1>;
extern template class ttyctype<std::uint32_t, tycode("ul"), 1>;
extern template class ttyctype<std::uint64_t, tycode("uL"), 1>;
extern template class ttyctype<float, tycode("sf"), 9>;
extern template class ttyctype<double, tycode("sd"), 9>;
extern template class ttyctype<double, tycode("sq"), 9>;
extern template class ttyctype<std::uint32_t, tycode("pd"), 1, true>;
extern template class ttyctype<std::uint32_t, tycode("pc"), 1>;
extern template class ttyctype<std::uint32_t, tycode("hwnd"), 1>;
extern template class ttyctype<std::uint32_t, tycode("uniq"), 3>;

}  // namespace ctymod
