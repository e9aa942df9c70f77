// Fixed-decimal amount descriptors.
#include "types/tyamt.h"

#include <cstring>

#include "textutil/clocale.h"
#include "values/wrapint.h"

namespace ctymod {

namespace {

// The operations below reach the element only through this load and the store after it, so its
// stored form is decided in these two places.
std::int32_t ld(const void* e) noexcept { return tyconv::load<std::int32_t>(e); }
void st(void* e, std::int32_t v) noexcept { tyconv::store<std::int32_t>(e, v); }
// The low 32 bits of an unsigned result, as the stored int.
std::int32_t low32(std::uint32_t u) noexcept { return static_cast<std::int32_t>(u); }

}  // namespace

// K counts the digits read and written while Scale multiplies and divides, so Scale must equal
// 10^K. With K 2 and Scale 1000, "1.23" would be stored as 1023.
#define MX_AMT template <std::int32_t Code, int K, std::int32_t Scale>
#define MX_AMT_T LTamt<Code, K, Scale>

MX_AMT int MX_AMT_T::clear(const cmod*, void* e) const noexcept {
    st(e, 0);
    return 0;
}
// One unit of 10^-k up or down, wrapping as a 32-bit int.
MX_AMT int MX_AMT_T::incr(const cmod*, void* e) const noexcept {
    // The step is the last decimal, not a whole unit: in amt2 a stored 199 (1.99) becomes 200
    // (2.00).
    st(e, ckv::wadd(ld(e), 1));
    return 0;
}
MX_AMT int MX_AMT_T::decr(const cmod*, void* e) const noexcept {
    st(e, ckv::wsub(ld(e), 1));
    return 0;
}
MX_AMT int MX_AMT_T::copy(const cmod*, void* dst, const void* src) const noexcept {
    st(dst, ld(src));
    return 0;
}
MX_AMT int MX_AMT_T::swap(const cmod*, void* a, void* b) const noexcept {
    const std::int32_t x = ld(a);
    st(a, ld(b));
    st(b, x);
    return 0;
}
// Rotates to the left: cells holding 1, 2, 3 end as 2, 3, 1. The old a is saved first because its
// cell is overwritten before c receives it.
MX_AMT int MX_AMT_T::rot3(const cmod*, void* a, void* b, void* c) const noexcept {
    const std::int32_t x = ld(a);
    st(a, ld(b));
    st(b, ld(c));
    st(c, x);
    return 0;
}
MX_AMT int MX_AMT_T::compare(const cmod*, const void* a, const void* b) const noexcept {
    // Both counts have the same scale, so their order is the order of the amounts. They are
    // compared rather than subtracted, since the difference of two distant values can overflow.
    const std::int32_t x = ld(a), y = ld(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// In amt2 "-12.345" gives w = 12 and f = 34, so v = 1234 is stored as -1234 and the end is at the
// '5'.
MX_AMT int MX_AMT_T::readamt(std::int32_t* e, const char* text, char** end) noexcept {
    const char* s = text ? text : "";
    while (*s == ' ' || *s == '\t') ++s;
    // The sign is held apart from the digits because "-0.05" has whole part 0, which could not
    // carry it; in amt2 it becomes 5 and then -5.
    bool neg = false;
    if (*s == '-') {
        neg = true;
        ++s;
    } else if (*s == '+') {
        ++s;
    }
    // Unsigned arithmetic: a digit string too long for 32 bits wraps instead
    // of overflowing a signed int.
    std::uint32_t w = 0;
    while (*s >= '0' && *s <= '9') w = w * 10u + static_cast<std::uint32_t>(*s++ - '0');
    std::uint32_t f = 0;
    if constexpr (K > 0) {
        if (*s == '.') {
            // The point is consumed even when no digit follows: "12." in amt2 gives 1200 with the
            // end past the point. For K = 0 this branch does not exist and the end stays at the
            // point.
            ++s;
            int n = 0;
            while (n < K && *s >= '0' && *s <= '9') {
                f = f * 10u + static_cast<std::uint32_t>(*s++ - '0');
                ++n;
            }
            // Brings a short fraction up to K digits: "12.5" in amt2 has f = 5, which becomes 50,
            // giving 1250 and not 1205.
            for (; n < K; ++n) f *= 10u;
        }
    }
    std::uint32_t v = w * static_cast<std::uint32_t>(Scale) + f;
    if (neg) v = 0u - v;
    if (e) *e = low32(v);
    if (end) *end = const_cast<char*>(s);
    return 0;
}

MX_AMT int MX_AMT_T::writeamt(char* text, int size, std::int32_t v) noexcept {
    if (!text || size <= 0) return 0;
    int n;
    if constexpr (K == 0) {
        n = tu::snprintf_c(text, static_cast<std::size_t>(size), "%d", static_cast<int>(v));
    } else {
        // The magnitude in unsigned arithmetic: -2147483648 has no positive
        // int of the same size.
        const std::uint32_t mag = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
        const std::uint32_t sc = static_cast<std::uint32_t>(Scale);
        // The zero padding keeps the fraction K digits wide, and the sign comes from the format
        // because the whole part may be 0: -5 in amt2 has magnitude 5, parts 0 and 5, and prints
        // as "-0.05".
        n = tu::snprintf_c(text, static_cast<std::size_t>(size), v < 0 ? "-%u.%0*u" : "%u.%0*u", mag / sc, K,
                           mag % sc);
    }
    if (n < 0) {
        text[0] = '\0';
        return 0;
    }
    // n is the length the full text needs, not what was stored: "12.34" into a size of 4 has n =
    // 5, stores "12." and answers 3.
    return n < size ? n : size - 1;
}

MX_AMT int MX_AMT_T::scan(const cmod*, void* e, const char* text, char** end) const noexcept {
    // Reading into a local lets e be null when only the end is wanted. A text without digits still
    // stores 0, so callers that must tell it from a real zero have to look at the end.
    std::int32_t v = 0;
    readamt(&v, text, end);
    if (e) st(e, v);
    return 0;
}
MX_AMT int MX_AMT_T::print(const cmod*, char* text, int size, const void* e) const noexcept {
    return writeamt(text, size, ld(e));
}
MX_AMT int MX_AMT_T::msetstr(const cmod*, void* e, const char* text) const noexcept {
    // scan ignores its module, so null can be passed; the end is dropped too, and unread trailing
    // text goes unreported.
    return scan(nullptr, e, text, nullptr);
}
MX_AMT int MX_AMT_T::setstr(void* e, const char* text) const noexcept {
    return scan(nullptr, e, text, nullptr);
}
MX_AMT int MX_AMT_T::mgetstr(const cmod*, char* out, int size, const void* e) const noexcept {
    // The length is discarded here: the string getters answer 0, unlike print.
    writeamt(out, size, ld(e));
    return 0;
}
MX_AMT int MX_AMT_T::getstr(char* out, int size, const void* e) const noexcept {
    writeamt(out, size, ld(e));
    return 0;
}

namespace {

// Value of a C type into the amount's stored int.
template <std::int32_t Scale, class P>
std::int32_t scalein(P v) noexcept {
    // In amt2 the real 1.239 becomes 123, and the integer 5 becomes 500. In amt6 the integer 3000
    // needs 3000000000, which wraps to -1294967296.
    if constexpr (std::is_floating_point_v<P>) {
        // Multiplied in double precision and truncated toward zero; out of
        // range saturates, NaN gives 0.
        return tyconv::truncsat<std::int32_t>(static_cast<double>(v) * static_cast<double>(Scale));
    } else {
        // Sign- or zero-extended, low 32 bits, times 10^k wrapping.
        return low32(static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(Scale));
    }
}

template <std::int32_t Scale, class P>
P scaleout(std::int32_t v) noexcept {
    // A stored 1234 in amt2 leaves as 12.34 for a real type but as 12 for an integer type, and
    // -199 leaves as -1.
    if constexpr (std::is_floating_point_v<P>) {
        const double d =
            Scale == 1 ? static_cast<double>(v) : static_cast<double>(v) / static_cast<double>(Scale);
        return tyconv::conv<P>(d);
    } else {
        return tyconv::conv<P>(v / Scale);  // truncated toward zero
    }
}

}  // namespace

// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_AMT_GROUP_DEF(tag, P)                                                                        \
    MX_AMT int MX_AMT_T::mset##tag(const cmod*, void* e, P v) const noexcept { return set##tag(e, v); } \
    MX_AMT int MX_AMT_T::mget##tag(const cmod*, P* out, const void* e) const noexcept {                 \
        return get##tag(out, e);                                                                        \
    }                                                                                                   \
    MX_AMT int MX_AMT_T::set##tag(void* e, P v) const noexcept {                                        \
        st(e, scalein<Scale>(v));                                                                       \
        return 0;                                                                                       \
    }                                                                                                   \
    MX_AMT int MX_AMT_T::get##tag(P* out, const void* e) const noexcept {                               \
        if (out) *out = scaleout<Scale, P>(ld(e));                                                      \
        return 0;                                                                                       \
    }
MX_TY_CONVGROUPS(MX_AMT_GROUP_DEF)
#undef MX_AMT_GROUP_DEF

MX_AMT int MX_AMT_T::setkv(void* e, const ckv::kv_t* v) const noexcept {
    // A null value or a kind other than the two accepted below answers -1 and leaves the element
    // unchanged.
    if (!v) return -1;
    if (v->kind == KV_KSN)
        st(e, scalein<Scale>(static_cast<std::int32_t>(v->payload.sn)));
    else if (v->kind == KV_KSR)
        st(e, scalein<Scale>(v->payload.sr));
    else
        return -1;
    return 0;
}

MX_AMT int MX_AMT_T::getkv(ckv::kv_t* out, const void* e) const noexcept {
    if (!out) return -1;
    // The amount goes out as a real for each k, amt0 included.
    out->setsr2_sd(scaleout<Scale, double>(ld(e)));
    return 0;
}

#undef MX_AMT
#undef MX_AMT_T

// The member bodies exist only in this source, so a further amount needs a line here as well as
// its alias and extern declaration in the header; without this line its users fail to link.
template class LTamt<tycode("amt0"), 0, 1>;
template class LTamt<tycode("amt1"), 1, 10>;
template class LTamt<tycode("amt2"), 2, 100>;
template class LTamt<tycode("amt3"), 3, 1000>;
template class LTamt<tycode("amt4"), 4, 10000>;
template class LTamt<tycode("amt5"), 5, 100000>;
template class LTamt<tycode("amt6"), 6, 1000000>;

}  // namespace ctymod
