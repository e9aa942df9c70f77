#pragma once
// The landing of a key search over the positions of an index (internal to
// the record dictionary): a bisection that stops at the first equal entry
// it meets, then short walks that the search mode asks for.
namespace crecol::keyord {

// What a bisection over n positions leaves: the equal entry met (f, or -1);
// every entry below lo lies below the key and every entry from hi on above
// it.
struct bisected_t {
    int f, lo, hi;
};

// entrycmp(q) compares the key with the entry at position q; positive means
// the key lies above it. near(lo, hi) sees the range left before each step.
template <class Cmp, class Near>
bisected_t bisect(int n, Cmp&& entrycmp, Near&& near) noexcept {
    int lo = 0, hi = n;
    while (lo < hi) {
        near(lo, hi);
        const int mid = lo + (hi - lo) / 2;
        const int c = entrycmp(mid);
        if (c > 0)
            lo = mid + 1;
        else if (c < 0)
            hi = mid;
        else
            return {mid, lo, hi};
    }
    return {-1, lo, hi};
}

template <class Cmp>
bisected_t bisect(int n, Cmp&& entrycmp) noexcept {
    return bisect(n, entrycmp, [](int, int) {});
}

// The landing for mode 0 lt, 1 le, 2 eq, 3 ge, 4 gt, 5 ne after the
// bisection b: a position, or -1 (possibly n for ge and gt: nothing).
// s (highest position known below the key) and l (lowest known above it)
// follow every comparison, and the walks never compare positions they
// already know.
template <class Cmp>
int walk(int n, int mode, const bisected_t& b, Cmp&& entrycmp) noexcept {
    int s = b.lo - 1, l = b.hi;
    auto keycmp = [&](int q) {
        const int c = entrycmp(q);
        if (c > 0 && q > s) s = q;
        if (c < 0 && q < l) l = q;
        return c;
    };
    const int f = b.f;
    int q;
    if (f >= 0) {
        switch (mode) {
        case 0:  // lt: below the first equal entry
            q = f - 1;
            while (q >= 0 && q > s && keycmp(q) == 0) --q;
            return q;
        case 1:  // le: the last equal entry
            q = f + 1;
            while (q < n && q < l && keycmp(q) == 0) ++q;
            return q - 1;
        case 2:
        case 3:  // eq, ge: the first equal entry
            q = f - 1;
            while (q >= 0 && q > s && keycmp(q) == 0) --q;
            return q + 1;
        case 4:  // gt: just after the last equal entry
            q = f + 1;
            while (q < n && q < l && keycmp(q) == 0) ++q;
            return q;
        default:  // ne: the equal entry met
            return f;
        }
    }
    if (mode == 0 || mode == 1) {
        q = s + 1;
        while (q < n && q < l && keycmp(q) > 0) ++q;
        return q - 1;
    }
    if (mode == 3 || mode == 4) {
        q = l - 1;
        while (q >= 0 && q > s && keycmp(q) < 0) --q;
        return q + 1;
    }
    return -1;
}

template <class Cmp>
int landing(int n, int mode, Cmp&& entrycmp) noexcept {
    return walk(n, mode, bisect(n, entrycmp), entrycmp);
}

}  // namespace crecol::keyord
