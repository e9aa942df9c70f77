#pragma once
// gsortkeys: the sort of gsortcore (streams/gsortcore.h) over an array of
// entries that carry a whole-number key, ascending, for callers that sort
// extracted keys and must get exactly the order gsort gives: the order
// gsortcore gives with the comparison "key below, equal, above" (ties
// included: the same exchanges in the same sequence), faster: the pivot's key is held aside, and where both
// cursors still have a window of entries before the run of equal keys, the window's entries are classified
// without branches and the pairs the cursors would exchange one by one are exchanged together. A window that
// holds a key equal to the pivot's is left to the cursors, which gather such keys into the run.
#include <cstdint>
#include <utility>

// E has a member `key` of a whole-number type.
template <class E>
struct gsortkeys {
    static constexpr int kWindow = 64;

    static void sort(E* e, std::int64_t lo, std::int64_t hi) noexcept {
        while (hi - lo >= 2) {
            std::int64_t el = lo + (hi - lo) / 2, er = el;  // the equal run
            partition(e, lo, hi, &el, &er);
            // Nested call on the smaller part, loop on the larger.
            if (el - lo < hi - (er + 1)) {
                sort(e, lo, el);
                lo = er + 1;
            } else {
                sort(e, er + 1, hi);
                hi = el;
            }
        }
    }

private:
    static void rot(E* e, std::int64_t x, std::int64_t y, std::int64_t z) noexcept {
        const E t = e[x];
        e[x] = e[y];
        e[y] = e[z];
        e[z] = t;
    }

    // Both windows in one pass: the entries above the pivot on the left and
    // below it on the right, up to the first entry of each window that has
    // the pivot's key (which the cursors gather into the run themselves),
    // exchanged pair by pair as the cursors would. The entries it went over;
    // 0, with nothing changed, when a cursor stands on the pivot's key.
    static int window(E* e, decltype(E::key) pk, std::int64_t* i, std::int64_t* j) noexcept {
        unsigned char offl[kWindow], offr[kWindow];
        std::uint64_t eql = 0, eqr = 0;
        int nl = 0, nr = 0;
        const E* left = e + *i;
        const E* right = e + *j;
        for (int t = 0; t < kWindow; ++t) {
            const auto a = left[t].key, b = right[-t].key;
            offl[nl] = static_cast<unsigned char>(t);
            nl += a > pk;
            offr[nr] = static_cast<unsigned char>(t);
            nr += b < pk;
            eql |= static_cast<std::uint64_t>(a == pk) << t;
            eqr |= static_cast<std::uint64_t>(b == pk) << t;
        }
        // The windows end before their first entry of the pivot's key.
        const int ql = eql ? __builtin_ctzll(eql) : kWindow;
        const int qr = eqr ? __builtin_ctzll(eqr) : kWindow;
        if (ql == 0 || qr == 0) return 0;
        while (nl > 0 && offl[nl - 1] >= ql) --nl;
        while (nr > 0 && offr[nr - 1] >= qr) --nr;
        const int m = nl < nr ? nl : nr;
        for (int t = 0; t < m; ++t) std::swap(e[*i + offl[t]], e[*j - offr[t]]);
        // Where the cursors stand after the m-th exchange: on the next entry
        // of the wrong side, or at the window's end.
        *i = m < nl ? *i + offl[m] : *i + ql;
        *j = m < nr ? *j - offr[m] : *j - qr;
        return ql + qr;
    }

    static void partition(E* e, std::int64_t lo, std::int64_t hi, std::int64_t* elp,
                          std::int64_t* erp) noexcept {
        std::int64_t el = *elp, er = *erp;
        const auto pk = e[el].key;
        std::int64_t i = lo, j = hi - 1;
        // Windows cut short by the pivot's key do little for their cost: when
        // they pass a quarter of the full ones (and a few), the cursors work
        // on their own for the rest of the partition (keys that repeat a lot).
        std::int64_t full = 0, short_ = 0;
        for (;;) {
            if (short_ <= full / 4 + 4 && el - i >= kWindow && j - er >= kWindow) {
                const int went = window(e, pk, &i, &j);
                if (went == 2 * kWindow)
                    ++full;
                else
                    ++short_;
                if (went > 0) continue;
            }
            while (i < el) {
                const auto k = e[i].key;
                if (k < pk) {
                    ++i;
                } else if (k == pk) {
                    if (i != el - 1) std::swap(e[i], e[el - 1]);
                    --el;
                } else {
                    break;
                }
            }
            while (j > er) {
                const auto k = e[j].key;
                if (k > pk) {
                    --j;
                } else if (k == pk) {
                    if (j != er + 1) std::swap(e[j], e[er + 1]);
                    ++er;
                } else {
                    break;
                }
            }
            if (i < el && j > er) {
                std::swap(e[i], e[j]);
                ++i;
                --j;
            } else if (i < el) {
                // The large entry goes past the run: the run shifts left.
                if (i == el - 1)
                    std::swap(e[i], e[er]);
                else
                    rot(e, i, el - 1, er);
                --el;
                --er;
            } else if (j > er) {
                // The small entry goes before the run: the run shifts right.
                if (j == er + 1)
                    std::swap(e[j], e[el]);
                else
                    rot(e, j, er + 1, el);
                ++el;
                ++er;
            } else {
                break;
            }
        }
        *elp = el;
        *erp = er;
    }
};
