#pragma once
// Operations over tagged values: copy, comparison, truth, arithmetic,
// bitwise and shift operators, and texts of runs of values.
//
// The zero rule: wherever values are compared, tested for truth or computed
// with, a double strictly between -1e-7 and 1e-7 counts as 0.0.
//
// Result-value forms may be given x or y as the result; every result is set
// through the value's setters, so what the result owned is released first.
//
// add, mul and compare are inline for a pair of numbers (SN or SR) and a
// result that owns nothing, the pairs that expressions meet most; every
// other case goes to the full operator out of line, with the same result.
#include <cstdint>

#include "values/kv.h"
#include "values/wrapint.h"

namespace ckv {

// The zero rule on one double (NaN stays NaN).
inline double zerorule(double d) noexcept { return (d > -1e-7 && d < 1e-7) ? 0.0 : d; }

namespace detail {
// True for SN and SR.
inline bool isnum(std::int32_t k) noexcept { return static_cast<std::uint32_t>(k - KV_KSN) <= 1u; }
// A number of a pair that computes in reals: SN exactly, SR by the zero rule.
inline double numreal(const kv_t& v) noexcept {
    return v.kind == KV_KSN ? static_cast<double>(v.payload.sn) : zerorule(v.payload.sr);
}
// True when the inline forms handle the pair: two numbers, and a result
// whose setters have nothing to release.
inline bool numpair(const kv_t& r, const kv_t& x, const kv_t& y) noexcept {
    return isnum(x.kind) && isnum(y.kind) && !(r.flags & KV_FOWNED);
}
// The full operators, for every pair (kv_arith.cpp, kv_compare.cpp).
kv_t& addall(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& mulall(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
int compareall(const kv_t& x, const kv_t& y, int lt, int eq, int gt, int na) noexcept;
}  // namespace detail

// ---- copy ---------------------------------------------------------------------
// The target takes the source's kind: owned texts and blocks are shared
// (one more holder), borrowed ones linked, NN keeps its spare word; ER or a
// kind outside 1-12 gives ER. A target that is the source is left alone.
kv_t& copy(kv_t& target, const kv_t& source) noexcept;

// ---- comparison ---------------------------------------------------------------
// lt, eq or gt by the order of the pair, na when the pair cannot be compared
// (different kinds other than SN/SR, MB, unknown kinds, or NA/NU/ER against
// anything but their own kind).
// Two numbers compare as reals (SN exactly, SR by the zero rule) and are
// equal when they differ by less than 1e-7; a NaN is equal to everything.
inline int compare(const kv_t& x, const kv_t& y, int lt, int eq, int gt, int na) noexcept {
    if (!detail::isnum(x.kind) || !detail::isnum(y.kind)) return detail::compareall(x, y, lt, eq, gt, na);
    // Two SN differ by a whole number, exactly as doubles: the test below
    // orders them as integers.
    const double a = detail::numreal(x), b = detail::numreal(y);
    const double d = a - b;
    if (d > -1e-7 && d < 1e-7) return eq;
    return a < b ? lt : (a > b ? gt : eq);
}
inline int compare6(const kv_t& x, const kv_t& y, int lt, int eq, int gt, int na) noexcept {
    return compare(x, y, lt, eq, gt, na);
}
// SN -1/0/1, or ER for an incomparable pair.
kv_t& cmp(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& cmpto(kv_t& x, const kv_t& y) noexcept;
// SN 1 or 0; an incomparable pair gives 0 (setne: 1).
kv_t& setlt(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& setle(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& setcmp(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& setge(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& setgt(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& setne(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
int islt(const kv_t& x, const kv_t& y) noexcept;
int isle(const kv_t& x, const kv_t& y) noexcept;
int iseq(const kv_t& x, const kv_t& y) noexcept;
int isge(const kv_t& x, const kv_t& y) noexcept;
int isgt(const kv_t& x, const kv_t& y) noexcept;
int isne(const kv_t& x, const kv_t& y) noexcept;
// Other pieces' names.
inline kv_t& lt(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return setlt(r, x, y); }
inline kv_t& le(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return setle(r, x, y); }
inline kv_t& eq(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return setcmp(r, x, y); }
inline kv_t& ge(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return setge(r, x, y); }
inline kv_t& gt(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return setgt(r, x, y); }
inline kv_t& ne(kv_t& r, const kv_t& x, const kv_t& y) noexcept { return setne(r, x, y); }
inline int cmpcodes(const kv_t& x, const kv_t& y, int lt, int eq, int gt, int na) noexcept {
    return compare(x, y, lt, eq, gt, na);
}
inline int differs(const kv_t& x, const kv_t& y) noexcept { return isne(x, y); }

// ---- truth ----------------------------------------------------------------------
// 1 for every value that kv_t::istrue calls false, NA, NU and ER included.
int isfalse(const kv_t& x) noexcept;
kv_t& settrue(kv_t& result, const kv_t& x) noexcept;
kv_t& setnot(kv_t& result, const kv_t& x) noexcept;
inline kv_t& truth(kv_t& r, const kv_t& x) noexcept { return settrue(r, x); }
inline kv_t& lnot(kv_t& r, const kv_t& x) noexcept { return setnot(r, x); }

// ---- arithmetic ---------------------------------------------------------------------
// NA wins, then the pair of kinds decides; meaningless pairs and division by
// zero give ER. 32-bit integers wrap; the smallest integer divided by -1
// gives itself and its remainder by -1 is 0.
// Two SN give SN, an SN/SR mix or two SR give SR (zero rule on the operands
// and on the result).
inline kv_t& add(kv_t& result, const kv_t& x, const kv_t& y) noexcept {
    if (!detail::numpair(result, x, y)) return detail::addall(result, x, y);
    if (x.kind == KV_KSN && y.kind == KV_KSN) return result.setsn_sl(wadd(x.payload.sn, y.payload.sn));
    return result.setsr_sd(zerorule(detail::numreal(x) + detail::numreal(y)));
}
kv_t& sub(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
inline kv_t& mul(kv_t& result, const kv_t& x, const kv_t& y) noexcept {
    if (!detail::numpair(result, x, y)) return detail::mulall(result, x, y);
    if (x.kind == KV_KSN && y.kind == KV_KSN) return result.setsn_sl(wmul(x.payload.sn, y.payload.sn));
    return result.setsr_sd(zerorule(detail::numreal(x) * detail::numreal(y)));
}
// (x * scale) / y; the scale is 1, 100 or 10000.
kv_t& divscale(kv_t& result, const kv_t& x, const kv_t& y, int scale) noexcept;
kv_t& div(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& div100(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& div10000(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& mod(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& pow(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& addto(kv_t& x, const kv_t& y) noexcept;
kv_t& subto(kv_t& x, const kv_t& y) noexcept;
kv_t& multo(kv_t& x, const kv_t& y) noexcept;
kv_t& divto(kv_t& x, const kv_t& y) noexcept;
kv_t& div100to(kv_t& x, const kv_t& y) noexcept;
kv_t& div10000to(kv_t& x, const kv_t& y) noexcept;
kv_t& modto(kv_t& x, const kv_t& y) noexcept;
kv_t& powto(kv_t& x, const kv_t& y) noexcept;

// ---- bitwise, shifts, unary -------------------------------------------------------------
kv_t& band(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& bor(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& bxor(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
// SN: the count modulo 32, a negative count shifts the other way
// (arithmetically to the right). SR: times or divided by 2^n. ST: shl by
// n > 0 (shr by n < 0) drops the first |n| characters; the other direction
// drops the last |n| characters; |n| >= length gives an empty text.
kv_t& shl(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& shr(kv_t& result, const kv_t& x, const kv_t& y) noexcept;
kv_t& bandto(kv_t& x, const kv_t& y) noexcept;
kv_t& borto(kv_t& x, const kv_t& y) noexcept;
kv_t& bxorto(kv_t& x, const kv_t& y) noexcept;
kv_t& shlto(kv_t& x, const kv_t& y) noexcept;
kv_t& shrto(kv_t& x, const kv_t& y) noexcept;
kv_t& neg(kv_t& result, const kv_t& x) noexcept;
kv_t negv(const kv_t& x) noexcept;
// Bitwise complement (SR truncated first).
kv_t& inv(kv_t& result, const kv_t& x) noexcept;
kv_t invv(const kv_t& x) noexcept;
inline kv_t& bnot(kv_t& r, const kv_t& x) noexcept { return inv(r, x); }
// NA, NU as they are; SN and SR their absolute value (only values below 0
// are negated: -0.0 stays, INT32_MIN stays); other kinds ER.
kv_t& abs(kv_t& result, const kv_t& source) noexcept;
kv_t abs(const kv_t& source) noexcept;

// ---- texts of runs of values ---------------------------------------------------------------
// Items from .. to-1 (arrtextr: to-1 first), each by kv_t::vist with the
// template, between prefix and suffix and joined by the separator; `none`
// when items is null or from >= to. The sized forms cut the text and end
// it with "...". Return out.
char* arrtext(char* out, int size, const kv_t* items, int from, int to, const char* prefix, const char* sep,
              const char* suffix, const char* none, const char* tmpl) noexcept;
char* arrtext(char* out, const kv_t* items, int from, int to, const char* prefix, const char* sep,
              const char* suffix, const char* none, const char* tmpl) noexcept;
char* arrtextr(char* out, int size, const kv_t* items, int from, int to, const char* prefix, const char* sep,
               const char* suffix, const char* none, const char* tmpl) noexcept;
char* arrtextr(char* out, const kv_t* items, int from, int to, const char* prefix, const char* sep,
               const char* suffix, const char* none, const char* tmpl) noexcept;
// Styles " ", " -", " --", "{}", "{,}", "{, }"; any other is " " with "-".
char* arrvis(char* out, int size, const kv_t* items, int from, int to, const char* style,
             const char* tmpl) noexcept;
char* arrvis(char* out, const kv_t* items, int from, int to, const char* style, const char* tmpl) noexcept;
char* arrvisr(char* out, int size, const kv_t* items, int from, int to, const char* style,
              const char* tmpl) noexcept;
char* arrvisr(char* out, const kv_t* items, int from, int to, const char* style, const char* tmpl) noexcept;
inline char* visrun(char* out, int size, const kv_t* items, int from, int to, const char* style,
                    const char* tmpl) noexcept {
    return arrvis(out, size, items, from, to, style, tmpl);
}

}  // namespace ckv
