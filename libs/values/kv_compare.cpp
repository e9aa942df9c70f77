// The one order of tagged values and the comparison operators built on it.
#include <cstdint>

#include "values/kv.h"
#include "values/kvops.h"

namespace ckv {

namespace {

enum { LT, EQ, GT, NA };

int reals(double x, double y) noexcept {
    const double d = x - y;
    if (d > -1e-7 && d < 1e-7) return EQ;
    if (x < y) return LT;
    if (x > y) return GT;
    return EQ;  // unordered (a NaN)
}

template <class T>
int order(T x, T y) noexcept {
    return x < y ? LT : (y < x ? GT : EQ);
}

// One character of a text at index i, read in the domain in which the pair
// of widths compares (see stcompare). Zero maps to zero in every domain.
inline std::int64_t stchar(const void* p, int width, int other, std::int64_t i) noexcept {
    switch (width) {
    case 1: {
        const auto c = static_cast<signed char>(static_cast<const unsigned char*>(p)[i]);
        // Against a 2-byte text: sign-extended to 16 bits, then unsigned.
        if (other == 2) return static_cast<std::uint16_t>(static_cast<std::int16_t>(c));
        return c;
    }
    case 2: return static_cast<const std::uint16_t*>(p)[i];
    default: return static_cast<const std::int32_t*>(p)[i];
    }
}

// Character by character up to the first difference or the terminator; the
// length fields are not used. 1-byte characters are signed 8-bit, 2-byte
// unsigned 16-bit, 4-byte signed 32-bit; mixed widths widen as stchar says.
int stcompare(const vst_t& a, const vst_t& b) noexcept {
    if (a.chars == b.chars) return EQ;
    auto okw = [](int w) { return w == 1 || w == 2 || w == 4; };
    if (!okw(a.width) || !okw(b.width)) return NA;
    static const std::int32_t kEmpty = 0;
    // A null text reads as the empty text.
    const void* pa = a.chars ? a.chars : &kEmpty;
    const void* pb = b.chars ? b.chars : &kEmpty;
    for (std::int64_t i = 0;; ++i) {
        const std::int64_t ca = stchar(pa, a.width, b.width, i);
        const std::int64_t cb = stchar(pb, b.width, a.width, i);
        if (ca != cb) return ca < cb ? LT : GT;
        if (ca == 0) return EQ;
    }
}

int order4(const kv_t& x, const kv_t& y) noexcept {
    const int kx = x.kind, ky = y.kind;
    if (kx != ky) {
        if (kx == KV_KSN && ky == KV_KSR) return reals(x.payload.sn, zerorule(y.payload.sr));
        if (kx == KV_KSR && ky == KV_KSN) return reals(zerorule(x.payload.sr), y.payload.sn);
        return NA;
    }
    switch (kx) {
    case KV_KNA:
    case KV_KNU:
    case KV_KER: return EQ;
    case KV_KSN:
    case KV_KDA: return order(x.payload.sn, y.payload.sn);
    case KV_KSR: return reals(zerorule(x.payload.sr), zerorule(y.payload.sr));
    case KV_KPD:
        return order(reinterpret_cast<std::uintptr_t>(x.payload.pd),
                     reinterpret_cast<std::uintptr_t>(y.payload.pd));
    case KV_KPC:
        return order(reinterpret_cast<std::uintptr_t>(x.payload.pc),
                     reinterpret_cast<std::uintptr_t>(y.payload.pc));
    case KV_KST: return stcompare(x.payload.st, y.payload.st);
    case KV_KNN: {
        const int o = order(x.payload.nn.first, y.payload.nn.first);
        return o != EQ ? o : order(x.payload.nn.second, y.payload.nn.second);
    }
    case KV_KNP: {
        const int o = order(x.payload.np.number, y.payload.np.number);
        return o != EQ ? o
                       : order(reinterpret_cast<std::uintptr_t>(x.payload.np.pointer),
                               reinterpret_cast<std::uintptr_t>(y.payload.np.pointer));
    }
    default: return NA;  // MB never compares; unknown kinds
    }
}

}  // namespace

int detail::compareall(const kv_t& x, const kv_t& y, int lt, int eq, int gt, int na) noexcept {
    switch (order4(x, y)) {
    case LT: return lt;
    case EQ: return eq;
    case GT: return gt;
    default: return na;
    }
}

kv_t& cmp(kv_t& r, const kv_t& x, const kv_t& y) noexcept {
    const int c = compare(x, y, -1, 0, 1, 2);
    return c == 2 ? r.seter() : r.setsn_si(c);
}
kv_t& cmpto(kv_t& x, const kv_t& y) noexcept { return cmp(x, x, y); }

kv_t& setlt(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return r.setsn_si(compare(x, y, 1, 0, 0, 0)); }
kv_t& setle(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return r.setsn_si(compare(x, y, 1, 1, 0, 0)); }
kv_t& setcmp(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return r.setsn_si(compare(x, y, 0, 1, 0, 0)); }
kv_t& setge(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return r.setsn_si(compare(x, y, 0, 1, 1, 0)); }
kv_t& setgt(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return r.setsn_si(compare(x, y, 0, 0, 1, 0)); }
kv_t& setne(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return r.setsn_si(compare(x, y, 1, 0, 1, 1)); }

int islt(const kv_t& x, const kv_t& y) noexcept { return compare(x, y, 1, 0, 0, 0); }
int isle(const kv_t& x, const kv_t& y) noexcept { return compare(x, y, 1, 1, 0, 0); }
int iseq(const kv_t& x, const kv_t& y) noexcept { return compare(x, y, 0, 1, 0, 0); }
int isge(const kv_t& x, const kv_t& y) noexcept { return compare(x, y, 0, 1, 1, 0); }
int isgt(const kv_t& x, const kv_t& y) noexcept { return compare(x, y, 0, 0, 1, 0); }
int isne(const kv_t& x, const kv_t& y) noexcept { return compare(x, y, 1, 0, 1, 1); }

int kv_t::islt(const kv_t& y) const noexcept { return ckv::islt(*this, y); }
int kv_t::isle(const kv_t& y) const noexcept { return ckv::isle(*this, y); }
int kv_t::iseq(const kv_t& y) const noexcept { return ckv::iseq(*this, y); }
int kv_t::isge(const kv_t& y) const noexcept { return ckv::isge(*this, y); }
int kv_t::isgt(const kv_t& y) const noexcept { return ckv::isgt(*this, y); }
int kv_t::isne(const kv_t& y) const noexcept { return ckv::isne(*this, y); }

}  // namespace ckv
