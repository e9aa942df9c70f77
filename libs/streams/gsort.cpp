// The generic sort and its entry points.
#include "streams/gsort.h"

#include "streams/gsortcore.h"

#include <cstring>
#include <utility>
#include <type_traits>

namespace {

// Kept per thread so that sorts on different threads do not mix their figures. run and asort zero
// it before checking arguments, so a refused or trivial call leaves 0.
thread_local int t_maxdepth = 0;

// Supplies the index-based operations gsortcore asks for by turning each index into a caller's
// position before calling back.
template <class P>
struct ctx {
    using U = std::make_unsigned_t<P>;
    void* user;
    P first;
    P size;
    typename gsortfn<P>::compare cmp;
    typename gsortfn<P>::exchange xch;
    typename gsortfn<P>::rotate rot;

    void reached(int depth) const noexcept {
        if (depth > t_maxdepth) t_maxdepth = depth;
    }
    // The sum is formed in the unsigned type, where overflow wraps instead of being undefined.
    // With first 100 and size 12, index 3 gives 136.
    P at(std::int64_t i) const noexcept {
        return static_cast<P>(static_cast<U>(first) + static_cast<U>(i) * static_cast<U>(size));
    }
    int compare(std::int64_t i, std::int64_t j) const noexcept { return cmp(user, at(i), at(j), size); }
    void exchange(std::int64_t i, std::int64_t j) const noexcept { xch(user, at(i), at(j), size); }
    void rotate(std::int64_t x, std::int64_t y, std::int64_t z) const noexcept {
        if (rot) {
            rot(user, at(x), at(y), at(z), size);
        } else {
            // With A B C at x, y, z the first exchange gives B A C and the second B C A; the other
            // order would give C A B.
            exchange(x, y);
            exchange(y, z);
        }
    }
};

template <class P>
int bytecmp(void* user, P a, P b, P size) {
    const auto* base = static_cast<const unsigned char*>(user);
    for (P k = 0; k < size; ++k) {
        // Both bytes are promoted to int before subtracting, so 0x80 sorts after 0x7f and the
        // result stays within -255 to 255.
        int d = base[a + k] - base[b + k];
        if (d) return d;
    }
    return 0;
}

template <class P>
int bytexch(void* user, P a, P b, P size) {
    auto* base = static_cast<unsigned char*>(user);
    for (P k = 0; k < size; ++k) {
        unsigned char t = base[a + k];
        base[a + k] = base[b + k];
        base[b + k] = t;
    }
    return 0;
}

template <class P>
int run(void* user, P first, std::int64_t count, P size, typename gsortfn<P>::compare c,
        typename gsortfn<P>::exchange x, typename gsortfn<P>::rotate r) noexcept {
    t_maxdepth = 0;
    if (user) {
        // The defaults use user as a base address, so they need it non-null. A null rotate stays
        // null and is handled in ctx::rotate.
        if (!c) c = bytecmp<P>;
        if (!x) x = bytexch<P>;
    }
    // Without user data there is nothing to fall back on: call nothing.
    if (!c || !x) return -1;
    // Tested after the callbacks, so a missing one answers -1 even with nothing to sort. A
    // negative count also ends here.
    if (count < 2) return 0;
    ctx<P> k{user, first, size, c, x, r};
    gsortcore<ctx<P>>{k}.sort(0, count, 1);
    return 0;
}

template <class P>
std::int64_t rangecount(P first, P end, P size) noexcept {
    // Stops a zero size before the division and a reversed range before the unsigned subtraction
    // would make it huge.
    if (size <= 0 || end <= first) return 0;
    using U = std::make_unsigned_t<P>;
    // The unsigned difference holds spans too wide for signed P, such as -2000000000 to 2000000000
    // in int. Division rounds down: 0 to 25 with size 10 gives 2 elements.
    return static_cast<std::int64_t>((static_cast<U>(end) - static_cast<U>(first)) / static_cast<U>(size));
}

}  // namespace

// Defines gsort1r gsort1 gsort2r gsort2 gsortr gsort gsort4r gsort4 gsortu1r gsortu1 gsortu2r
// gsortu2 gsort64r gsort64 gsortu64r gsortu64 (declared in gsort.h).
#define MX_GSORT_FORMS(RANGE, COUNT, P, C, X, R)                                  \
    int RANGE(void* u, P first, P end, P size, C c, X x, R r) noexcept {          \
        return run<P>(u, first, rangecount<P>(first, end, size), size, c, x, r);  \
    }                                                                             \
    int COUNT(void* u, P first, P count, P size, C c, X x, R r) noexcept {        \
        return run<P>(u, first, static_cast<std::int64_t>(count), size, c, x, r); \
    }

MX_GSORT_FORMS(gsort1r, gsort1, int, gsortcmp, gsortxch, gsortrot)
MX_GSORT_FORMS(gsort2r, gsort2, int, gsortcmp, gsortxch, gsortrot)
MX_GSORT_FORMS(gsortr, gsort, int, gsortcmp, gsortxch, gsortrot)
MX_GSORT_FORMS(gsort4r, gsort4, int, gsortcmp, gsortxch, gsortrot)
MX_GSORT_FORMS(gsortu1r, gsortu1, std::uint32_t, gsortucmp, gsortuxch, gsorturot)
MX_GSORT_FORMS(gsortu2r, gsortu2, std::uint32_t, gsortucmp, gsortuxch, gsorturot)
MX_GSORT_FORMS(gsort64r, gsort64, std::int64_t, gsort64cmp, gsort64xch, gsort64rot)
MX_GSORT_FORMS(gsortu64r, gsortu64, std::uint64_t, gsortu64cmp, gsortu64xch, gsortu64rot)

int gsortdepth() noexcept { return t_maxdepth; }

namespace {

// A plain array: the elements are moved here directly, only the compare is
// the caller's.
struct arr {
    void* user;
    unsigned char* base;
    std::int64_t size;
    asortcmp cmp;

    void reached(int depth) const noexcept {
        if (depth > t_maxdepth) t_maxdepth = depth;
    }
    unsigned char* at(std::int64_t i) const noexcept { return base + i * size; }
    int compare(std::int64_t i, std::int64_t j) const noexcept { return cmp(user, at(i), at(j)); }
    void exchange(std::int64_t i, std::int64_t j) const noexcept {
        unsigned char *p = at(i), *q = at(j);
        // Elements of 4 or 8 bytes move as one word, through memcpy because base need not be
        // aligned for it. Both values are loaded before either is stored.
        if (size == 4) {
            std::uint32_t t, v;
            std::memcpy(&t, p, 4);
            std::memcpy(&v, q, 4);
            std::memcpy(p, &v, 4);
            std::memcpy(q, &t, 4);
        } else if (size == 8) {
            std::uint64_t t, v;
            std::memcpy(&t, p, 8);
            std::memcpy(&v, q, 8);
            std::memcpy(p, &v, 8);
            std::memcpy(q, &t, 8);
        } else {
            for (std::int64_t b = 0; b < size; ++b) std::swap(p[b], q[b]);
        }
    }
    void rotate(std::int64_t x, std::int64_t y, std::int64_t z) const noexcept {
        unsigned char *px = at(x), *py = at(y), *pz = at(z);
        if (size == 4) {
            std::uint32_t a, b, c;
            std::memcpy(&a, px, 4);
            std::memcpy(&b, py, 4);
            std::memcpy(&c, pz, 4);
            std::memcpy(px, &b, 4);
            std::memcpy(py, &c, 4);
            std::memcpy(pz, &a, 4);
            return;
        }
        // Each byte column is rotated on its own, so one spare byte serves any size; 8-byte
        // elements come this way too.
        for (std::int64_t b = 0; b < size; ++b) {
            unsigned char t = px[b];
            px[b] = py[b];
            py[b] = pz[b];
            pz[b] = t;
        }
    }
};

}  // namespace

int asort(void* user, void* base, std::int64_t count, std::int64_t size, asortcmp compare) noexcept {
    t_maxdepth = 0;
    // A size below 1 is refused whatever the count. A null base matters only from two elements up,
    // hence its test after the count.
    if (!compare || size <= 0) return -1;
    if (count < 2) return 0;
    if (!base) return -1;
    arr a{user, static_cast<unsigned char*>(base), size, compare};
    gsortcore<arr>{a}.sort(0, count, 1);
    return 0;
}
