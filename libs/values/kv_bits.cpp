// Bitwise and shift operators, negation, complement and absolute value of
// tagged values.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "values/kv.h"
#include "values/kvops.h"
#include "values/stbuf.h"
#include "values/wrapint.h"

namespace ckv {

namespace {

enum bitop_t { AND, OR, XOR };

inline bool isnum(const kv_t& v) noexcept { return v.kind == KV_KSN || v.kind == KV_KSR; }
// SN as it is, SR truncated toward zero (low 32 bits kept).
inline std::int32_t word(const kv_t& v) noexcept {
    return v.kind == KV_KSN ? v.payload.sn : conv::trunc64low(v.payload.sr);
}

kv_t& bits(kv_t& r, const kv_t& x, const kv_t& y, bitop_t op) noexcept {
    if (x.kind == KV_KNA || y.kind == KV_KNA) return r.setna();
    if (x.kind == KV_KER || y.kind == KV_KER) return r.seter();
    if (x.kind == KV_KNU || y.kind == KV_KNU) return r.setnu();
    if (!isnum(x) || !isnum(y)) return r.seter();
    const std::int32_t a = word(x), b = word(y);
    return r.setsn_sl(op == AND ? (a & b) : op == OR ? (a | b) : (a ^ b));
}

// An owned copy of count characters of the text from character `from`.
kv_t& stpart(kv_t& r, const vst_t& t, std::int64_t from, std::int64_t count) noexcept {
    const char* p = static_cast<const char*>(t.chars);
    vst_t out{};
    const int rc = stcopy(&out, p ? p + from * t.width : nullptr, static_cast<int>(count), t.width);
    return r.takest(out, rc);
}

// left: the direction of shl with a positive count.
kv_t& shift(kv_t& r, const kv_t& x, const kv_t& y, bool left) noexcept {
    if (x.kind == KV_KNA || y.kind == KV_KNA) return r.setna();
    if (x.kind == KV_KER || y.kind == KV_KER) return r.seter();
    if (x.kind == KV_KNU || y.kind == KV_KNU) return r.setnu();
    if (!isnum(y)) return r.seter();
    const std::int64_t n = word(y);
    // e > 0 shifts towards the high bits (or multiplies), e < 0 the other way.
    const std::int64_t e = left ? n : -n;
    switch (x.kind) {
    case KV_KSN: return r.setsn_sl(wshift(x.payload.sn, e));
    case KV_KSR:
        // ldexp is exact like a product with a power of two, and defined
        // for counts beyond 64 (no table to run off). No zero rule here.
        return r.setsr_sd(
            std::ldexp(x.payload.sr, static_cast<int>(std::clamp<std::int64_t>(e, -4096, 4096))));
    case KV_KST: {
        const vst_t t = x.payload.st;
        const std::int64_t len = t.chars && t.length > 0 ? t.length : 0;
        const std::int64_t k = e < 0 ? -e : e;
        if (k == 0) return stpart(r, t, 0, len);
        if (k >= len) return stpart(r, t, 0, 0);
        // shl by n > 0 (shr by n < 0) drops the first k characters; the
        // other direction drops the last k characters.
        if (e > 0) return stpart(r, t, k, len - k);
        return stpart(r, t, 0, len - k);
    }
    default: return r.seter();
    }
}

}  // namespace

kv_t& band(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return bits(r, x, y, AND); }
kv_t& bor(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return bits(r, x, y, OR); }
kv_t& bxor(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return bits(r, x, y, XOR); }
kv_t& shl(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return shift(r, x, y, true); }
kv_t& shr(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return shift(r, x, y, false); }
kv_t& bandto(kv_t& x, const kv_t& y) noexcept { return ckv::band(x, x, y); }
kv_t& borto(kv_t& x, const kv_t& y) noexcept { return ckv::bor(x, x, y); }
kv_t& bxorto(kv_t& x, const kv_t& y) noexcept { return ckv::bxor(x, x, y); }
kv_t& shlto(kv_t& x, const kv_t& y) noexcept { return ckv::shl(x, x, y); }
kv_t& shrto(kv_t& x, const kv_t& y) noexcept { return ckv::shr(x, x, y); }

kv_t& neg(kv_t& r, const kv_t& x) noexcept {
    switch (x.kind) {
    case KV_KNA: return r.setna();
    case KV_KNU: return r.setnu();
    case KV_KSN: return r.setsn_sl(wneg(x.payload.sn));
    case KV_KSR: return r.setsr_sd(zerorule(-zerorule(x.payload.sr)));
    case KV_KNN: {
        const vnn_t v = x.payload.nn;
        return r.setnn_sLsl(wneg64(v.first), wneg(v.second));
    }
    default: return r.seter();
    }
}

kv_t& inv(kv_t& r, const kv_t& x) noexcept {
    switch (x.kind) {
    case KV_KNA: return r.setna();
    case KV_KNU: return r.setnu();
    case KV_KSN: return r.setsn_sl(~x.payload.sn);
    case KV_KSR: return r.setsn_sl(~conv::trunc64low(zerorule(x.payload.sr)));
    case KV_KNN: {
        const vnn_t v = x.payload.nn;
        return r.setnn_sLsl(~v.first, ~v.second);
    }
    default: return r.seter();
    }
}

kv_t negv(const kv_t& x) noexcept {
    kv_t r;
    ckv::neg(r, x);
    return r;
}
kv_t invv(const kv_t& x) noexcept {
    kv_t r;
    ckv::inv(r, x);
    return r;
}
kv_t kv_t::neg() const noexcept { return negv(*this); }
kv_t kv_t::inv() const noexcept { return invv(*this); }

kv_t& abs(kv_t& r, const kv_t& s) noexcept {
    switch (s.kind) {
    case KV_KNA: return r.setna();
    case KV_KNU: return r.setnu();
    case KV_KSN: {
        // INT32_MIN stays INT32_MIN (the negation wraps).
        const std::int32_t v = s.payload.sn;
        return r.setsn_sl(v < 0 ? wneg(v) : v);
    }
    case KV_KSR: {
        const double d = s.payload.sr;
        return r.setsr_sd(d < 0 ? -d : d);  // -0.0 stays -0.0
    }
    default: return r.seter();
    }
}

kv_t abs(const kv_t& s) noexcept {
    kv_t r;
    ckv::abs(r, s);
    return r;
}
kv_t kv_t::abs() const noexcept { return ckv::abs(*this); }

}  // namespace ckv
