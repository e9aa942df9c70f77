// Sum, difference, product, scaled quotient, remainder and power of tagged
// values, by the pair of kinds.
#include <cmath>
#include <cstdint>

#include "values/cdm.h"
#include "values/kv.h"
#include "values/kvops.h"
#include "values/stbuf.h"
#include "values/wrapint.h"

namespace ckv {

namespace {

// Computes six operations on two tagged values of any kinds and writes the result to r, with ER
// where a pair has no meaning for the operation. The public functions pass an operation code and a
// scale to arith, which tests the kind pairs in a fixed order: NA, two SN, other numbers, NU,
// pointers and dates, texts, memory blocks, NN pairs. The first match ends the call. The "to"
// forms name x as both target and left operand, so each helper finishes reading its operands
// before it sets r.
enum op_t { ADD, SUB, MUL, DIV, MOD, POW };

// A real truncated toward zero, low 32 bits kept.
inline std::int32_t truncsn(double d) noexcept { return conv::trunc64low(d); }

// Applies the zero rule to a computed real before it is stored. arith applies the same rule to SR
// operands before they reach realpair.
kv_t& setreal(kv_t& r, double d) noexcept { return r.setsr_sd(zerorule(d)); }

// Moves p by n bytes in unsigned address arithmetic, which wraps instead of overflowing. Going
// through intptr_t extends the sign of n, so n = -4 with back false lowers the address by 4.
kv_t& movepd(kv_t& r, vpd_t p, std::int32_t n, bool back) noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    const auto d = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(n));
    return r.setpd_pd(reinterpret_cast<vpd_t>(back ? a - d : a + d));
}

// The date helpers return zero when they have no usable result; out is then ignored and r becomes
// ER.
kv_t& movedate(kv_t& r, std::int32_t date, std::int32_t n, bool back) noexcept {
    int out = 0;
    const int ok = back ? cdm::cda::subchk(&out, date, n) : cdm::cda::addchk(&out, date, n);
    return ok ? r.setda_sl(out) : r.seter();
}

// Text times or divided by a count (either operand may be the text).
kv_t& sttimes(kv_t& r, const vst_t& t, std::int32_t n, op_t op) noexcept {
    // The new text is built in a local while t is still intact, since t may be the payload of r
    // itself. takest then receives text and return code together.
    vst_t out{};
    const int rc = op == MUL ? stmul(&out, &t, n) : stdiv(&out, &t, n);
    return r.takest(out, rc);
}
// Text stretched or shrunk by a real; NaN and infinite factors give ER.
kv_t& streal(kv_t& r, const vst_t& t, double a, op_t op) noexcept {
    if (!std::isfinite(a)) return r.seter();
    vst_t out{};
    const int rc = op == MUL ? stmulr(&out, &t, a) : stdivr(&out, &t, a);
    return r.takest(out, rc);
}

// Two reals (either may have come from an SN); ints tells which were SN, so
// that remainder and power know their result kinds.
kv_t& realpair(kv_t& r, double x, double y, bool xint, bool yint, op_t op, int scale) noexcept {
    switch (op) {
    case ADD: return setreal(r, x + y);
    case SUB: return setreal(r, x - y);
    case MUL: return setreal(r, x * y);
    // The test also catches -0.0. The scale is applied in double, before the division: 1.5 / 0.5
    // with scale 100 gives 150 / 0.5 = 300.
    case DIV:
        if (y == 0.0) return r.seter();
        return setreal(r, x * scale / y);
    case MOD: {
        // SN with the sign of x; a divisor that truncates to 0 gives ER.
        const std::int32_t a = xint ? static_cast<std::int32_t>(x) : truncsn(x);
        // For SN operands the cast back is exact, as a double holds any 32-bit integer. SR -7.5 by
        // SN 2 gives a = -7, b = 2 and the result -1; a divisor of 0.9 becomes 0 and ends in ER.
        const std::int32_t b = yint ? static_cast<std::int32_t>(y) : truncsn(y);
        if (b == 0) return r.seter();
        return r.setsn_sl(wrem(a, b));
    }
    // The kind of x alone decides the kind of the result. SN 2 to the power SR 0.5 is about 1.41
    // and is stored as SN 1, while SR 2.0 to the power SN 3 stays the real 8.0.
    case POW: {
        const double p = cdm::csr::pow(x, y);
        if (xint) return r.setsn_sl(truncsn(p));
        return setreal(r, p);
    }
    }
    return r.seter();
}

// Integer pair with an integer result for every operation. The wrapping helpers stand in for the
// plain operators, whose signed overflow would be undefined in C++.
kv_t& snpair(kv_t& r, std::int32_t x, std::int32_t y, op_t op, int scale) noexcept {
    switch (op) {
    case ADD: return r.setsn_sl(wadd(x, y));
    case SUB: return r.setsn_sl(wsub(x, y));
    case MUL: return r.setsn_sl(wmul(x, y));
    case DIV:
        if (y == 0) return r.seter();
        // Multiplying first keeps the digits that the scale asks for: 1 / 3 with scale 100 is 100
        // / 3 = 33, while dividing first would give 0. The product is a 32-bit one and wraps for
        // large x.
        return r.setsn_sl(wdiv(wmul(x, scale), y));
    case MOD:
        if (y == 0) return r.seter();
        return r.setsn_sl(wrem(x, y));
    // The power is computed in double and then cut to an integer, so 2 to the power -1 is 0.5 and
    // becomes 0.
    case POW: return r.setsn_sl(truncsn(cdm::csr::pow(static_cast<double>(x), static_cast<double>(y))));
    }
    return r.seter();
}

// Treats the 64-bit first and the 32-bit second member as two separate calculations. Both results
// wait in a and b, because x may refer to the payload of r and must not change halfway.
kv_t& nnpair(kv_t& r, const vnn_t& x, const vnn_t& y, op_t op, int scale) noexcept {
    std::int64_t a;
    std::int32_t b;
    switch (op) {
    case ADD:
        a = wadd64(x.first, y.first);
        b = wadd(x.second, y.second);
        break;
    case SUB:
        a = wsub64(x.first, y.first);
        b = wsub(x.second, y.second);
        break;
    case MUL:
        a = wmul64(x.first, y.first);
        b = wmul(x.second, y.second);
        break;
    case DIV:
        // One zero member in the divisor makes the whole result ER, even if the other member could
        // be divided.
        if (y.first == 0 || y.second == 0) return r.seter();
        // As in snpair, the scale comes before the division: (10, 7) / (4, 2) with scale 100 gives
        // 1000 / 4 = 250 and 700 / 2 = 350.
        a = wdiv(wmul64(x.first, scale), y.first);
        b = wdiv(wmul(x.second, scale), y.second);
        break;
    case MOD:
        if (y.first == 0 || y.second == 0) return r.seter();
        a = wrem(x.first, y.first);
        b = wrem(x.second, y.second);
        break;
    // Power ends here: NN pairs have none.
    default: return r.seter();
    }
    return r.setnn_sLsl(a, b);
}

kv_t& arith(kv_t& r, const kv_t& x, const kv_t& y, op_t op, int scale) noexcept {
    const int kx = x.kind, ky = y.kind;
    // NA wins over every other kind, ER included, so this test must stay first.
    if (kx == KV_KNA || ky == KV_KNA) return r.setna();
    // Fast path: the commonest pairs.
    if (kx == KV_KSN && ky == KV_KSN) return snpair(r, x.payload.sn, y.payload.sn, op, scale);
    const bool xn = kx == KV_KSN || kx == KV_KSR;
    const bool yn = ky == KV_KSN || ky == KV_KSR;
    // A kind that is not a number yields 0.0 here, a mere placeholder; later uses of xr, yr, xc
    // and yc are guarded by xn or yn.
    const double xr = kx == KV_KSR ? zerorule(x.payload.sr) : (kx == KV_KSN ? x.payload.sn : 0.0);
    const double yr = ky == KV_KSR ? zerorule(y.payload.sr) : (ky == KV_KSN ? y.payload.sn : 0.0);
    // At least one operand is SR here, since two SN have already left through snpair.
    if (xn && yn) return realpair(r, xr, yr, kx == KV_KSN, ky == KV_KSN, op, scale);

    // A number as a count: SN as it is, SR truncated.
    const std::int32_t xc = kx == KV_KSN ? x.payload.sn : truncsn(xr);
    // Counts drop the fraction, so a pointer or date plus 2.9 moves by 2, and plus -2.9 by -2.
    const std::int32_t yc = ky == KV_KSN ? y.payload.sn : truncsn(yr);

    if (kx == KV_KNU && ky == KV_KNU) return r.setnu();
    // NU on the left counts as zero and the result takes the kind of the number: NU - SN 5 is SN
    // -5, NU * SR 2.5 is SR 0.0. Remainder and power give ER.
    if (kx == KV_KNU && yn) {
        const bool sn = ky == KV_KSN;
        switch (op) {
        case ADD: return sn ? r.setsn_sl(y.payload.sn) : setreal(r, yr);
        case SUB: return sn ? r.setsn_sl(wneg(y.payload.sn)) : setreal(r, -yr);
        case MUL: return sn ? r.setsn_si(0) : r.setsr_sd(0.0);
        case DIV:
            // yr holds the divisor for SN as well as SR, so one test covers both kinds.
            if (yr == 0.0) return r.seter();
            return sn ? r.setsn_si(0) : r.setsr_sd(0.0);
        default: return r.seter();
        }
    }
    // NU on the right leaves the number as it is for a sum or difference. A quotient falls to ER,
    // in line with division by zero, and so do remainder and power.
    if (xn && ky == KV_KNU) {
        const bool sn = kx == KV_KSN;
        switch (op) {
        case ADD:
        case SUB: return sn ? r.setsn_sl(x.payload.sn) : setreal(r, xr);
        case MUL: return sn ? r.setsn_si(0) : r.setsr_sd(0.0);
        default: return r.seter();
        }
    }
    // Pointer and number: the pointer moves (back for a difference).
    if (op == ADD || op == SUB) {
        if (kx == KV_KPD && yn) return movepd(r, x.payload.pd, yc, op == SUB);
        // The operand order makes no difference to the direction: 5 - p gives p moved back by 5,
        // just as p - 5 does.
        if (xn && ky == KV_KPD) return movepd(r, y.payload.pd, xc, op == SUB);
        if (kx == KV_KDA && yn) return movedate(r, x.payload.da, yc, op == SUB);
        if (xn && ky == KV_KDA) return movedate(r, y.payload.da, xc, op == SUB);
    }
    // The distance in bytes, of which the low 32 bits are kept as a signed number: 0x1000 - 0x1010
    // gives -16. Unsigned addresses allow pointers into unrelated blocks.
    if (op == SUB && kx == KV_KPD && ky == KV_KPD) {
        const auto d =
            reinterpret_cast<std::uintptr_t>(x.payload.pd) - reinterpret_cast<std::uintptr_t>(y.payload.pd);
        return r.setsn_sl(static_cast<std::int32_t>(static_cast<std::uint32_t>(d)));
    }
    // Two dates have only a difference; their sum runs through to ER at the end.
    if (op == SUB && kx == KV_KDA && ky == KV_KDA)
        return r.setsn_sl(cdm::cda::days(x.payload.da, y.payload.da));
    if (kx == KV_KST && ky == KV_KST && op == ADD) {
        const vst_t& a = x.payload.st;
        const vst_t& b = y.payload.st;
        // r may be x or y here: setst2x builds the joined text before it resets the target.
        return r.setst2x(0, 1, a.chars, 0, a.length, a.width, 1, b.chars, 0, b.length, b.width);
    }
    if ((op == MUL || op == DIV) && ((kx == KV_KST && yn) || (xn && ky == KV_KST))) {
        const vst_t& t = kx == KV_KST ? x.payload.st : y.payload.st;
        const int nk = kx == KV_KST ? ky : kx;
        // The kind of the number picks the path, not its value: SN 2 is a repeat count, SR 2.0
        // goes to streal although it is whole.
        if (nk == KV_KSN) return sttimes(r, t, kx == KV_KST ? y.payload.sn : x.payload.sn, op);
        return streal(r, t, kx == KV_KST ? yr : xr, op);
    }
    if (kx == KV_KMB && ky == KV_KMB && op == ADD) {
        const vmb_t& a = x.payload.mb;
        const vmb_t& b = y.payload.mb;
        // Blocks are joined only at equal element width; no widening is tried.
        if (a.width != b.width) return r.seter();
        vmb_t out{};
        const int rc =
            mbjoin(&out, a.width, 1, a.bytes, 0, a.length, a.width, 1, b.bytes, 0, b.length, b.width);
        return r.takemb(out, rc);
    }
    if (kx == KV_KNN && ky == KV_KNN) return nnpair(r, x.payload.nn, y.payload.nn, op, scale);
    return r.seter();
}

}  // namespace

kv_t& detail::addall(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, ADD, 1); }
kv_t& sub(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, SUB, 1); }
kv_t& detail::mulall(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, MUL, 1); }
// The scale has an effect only in quotients; the other operations pass 1 and ignore it.
kv_t& divscale(kv_t& r, const kv_t& x, const kv_t& y, int scale) noexcept {
    return arith(r, x, y, DIV, scale);
}
kv_t& div(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, DIV, 1); }
// Scaling inside the quotient saves digits for SN operands: 1 by 3 gives 33 here, but 0 through
// div.
kv_t& div100(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, DIV, 100); }
kv_t& div10000(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, DIV, 10000); }
kv_t& mod(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, MOD, 1); }
kv_t& pow(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return arith(r, x, y, POW, 1); }

// Target and left operand are the same object in these forms, and y may be that object too.
kv_t& addto(kv_t& x, const kv_t& y) noexcept { return ckv::add(x, x, y); }
kv_t& subto(kv_t& x, const kv_t& y) noexcept { return ckv::sub(x, x, y); }
kv_t& multo(kv_t& x, const kv_t& y) noexcept { return ckv::mul(x, x, y); }
kv_t& divto(kv_t& x, const kv_t& y) noexcept { return ckv::div(x, x, y); }
kv_t& div100to(kv_t& x, const kv_t& y) noexcept { return ckv::div100(x, x, y); }
kv_t& div10000to(kv_t& x, const kv_t& y) noexcept { return ckv::div10000(x, x, y); }
kv_t& modto(kv_t& x, const kv_t& y) noexcept { return ckv::mod(x, x, y); }
kv_t& powto(kv_t& x, const kv_t& y) noexcept { return ckv::pow(x, x, y); }

// Member forms: a new value starts as NA.
// Defines kv_t::add, sub, mul, div, mod, band, bor, bxor, shl, shr and addto, subto, multo, divto,
// modto, bandto, borto, bxorto, shlto, shrto (declared in kv.h).
#define MX_KV_BINARY(name)                          \
    kv_t kv_t::name(const kv_t& y) const noexcept { \
        kv_t r;                                     \
        ckv::name(r, *this, y);                     \
        return r;                                   \
    }                                               \
    kv_t& kv_t::name##to(const kv_t& y) noexcept { return ckv::name(*this, *this, y); }
// The ckv:: prefix in the macro is needed: inside a member, the bare name would find the member
// itself instead of the free function.
MX_KV_BINARY(add)
MX_KV_BINARY(sub)
MX_KV_BINARY(mul)
MX_KV_BINARY(div)
MX_KV_BINARY(mod)
MX_KV_BINARY(band)
MX_KV_BINARY(bor)
MX_KV_BINARY(bxor)
MX_KV_BINARY(shl)
MX_KV_BINARY(shr)
#undef MX_KV_BINARY

}  // namespace ckv
