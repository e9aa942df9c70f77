/*
 * Runs the callback sorts gsort, gsort1r, gsort4r, gsortu1, gsortu2 and gsortu64 and the
 * plain-array sort asort on small known inputs and compares the results with std::sort or with
 * written-out answers. The callback sorts see positions only, so the test callbacks receive their
 * array through the user pointer and do the comparing and moving themselves. Probe adds call
 * counts to that array, which lets a test check how the sort worked as well as what it gave.
 * gsortdepth is read straight after a sort, before another one runs.
 */
#include "streams/gsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// An instrumented array: counts calls and records calls with equal positions.
struct Probe {
    std::vector<int> v;
    int calls = 0;
    int samepos = 0;
};

// Orders two positions by the values stored there: -1, 1, or 0 for equal values. Equal positions
// are counted but still answered, so the sort runs on and the test fails later on samepos.
int cmpcb(void* u, int a, int b, int) {
    auto* p = static_cast<Probe*>(u);
    ++p->calls;
    if (a == b) ++p->samepos;
    return p->v[a] < p->v[b] ? -1 : p->v[a] > p->v[b] ? 1 : 0;
}
int xchcb(void* u, int a, int b, int) {
    auto* p = static_cast<Probe*>(u);
    ++p->calls;
    if (a == b) ++p->samepos;
    std::swap(p->v[a], p->v[b]);
    return 0;
}
// Moves three elements round in one call: x takes y's value, y takes z's, and z takes the old x,
// which is kept in t. Values 1, 2, 3 at x, y, z become 2, 3, 1.
int rotcb(void* u, int x, int y, int z, int) {
    auto* p = static_cast<Probe*>(u);
    ++p->calls;
    if (x == y || y == z || x == z) ++p->samepos;
    int t = p->v[x];
    p->v[x] = p->v[y];
    p->v[y] = p->v[z];
    p->v[z] = t;
    return 0;
}

// Gives six inputs of length n. The generator is seeded from n, so a failing length gets the same
// numbers on each run.
std::vector<std::vector<int>> tables(int n) {
    std::mt19937 rng(12345 + n);
    std::vector<int> random(n), sorted(n), reversed(n), equal(n, 7), organ(n), few(n);
    for (int i = 0; i < n; ++i) {
        random[i] = static_cast<int>(rng() % 1000);
        sorted[i] = i;
        reversed[i] = n - i;
        // Rises, then falls: for n = 5 the values are 0, 1, 3, 2, 1.
        organ[i] = i < n / 2 ? i : n - i;
        // Only 0, 1 and 2 occur, so longer tables are full of duplicates.
        few[i] = static_cast<int>(rng() % 3);
    }
    return {random, sorted, reversed, equal, organ, few};
}

}  // namespace

TEST(Sort, MatchesStdSortOnTables) {
    for (int n : {0, 1, 2, 3, 5, 16, 100, 1000, 2049}) {
        for (bool withrot : {true, false}) {
            for (const std::vector<int>& t : tables(n)) {
                Probe p{t};
                std::vector<int> want = t;
                std::sort(want.begin(), want.end());
                // The rotation callback is optional: with null in its place the sort must reach
                // the same order through exchanges.
                ASSERT_EQ(gsort(&p, 0, n, 1, cmpcb, xchcb, withrot ? rotcb : nullptr), 0);
                EXPECT_EQ(p.v, want) << "n=" << n;
                EXPECT_EQ(p.samepos, 0);
                if (n < 2) {
                    EXPECT_EQ(p.calls, 0);
                }
                if (n >= 2) {
                    // The depth may grow only with the logarithm of n, also on sorted and
                    // all-equal input. For n = 1000 the limit is about 10.97, so a depth of 11
                    // fails.
                    EXPECT_LE(gsortdepth(), std::log2(n) + 1) << "n=" << n;
                }
            }
        }
    }
}

// A comparison that contradicts itself gives some order of the same
// elements, in bounded time: nothing lost, no endless partition. Here each
// element is a byte of a text and compares as the text that starts there,
// so the exchanges change the keys under the sort (as a key read past its
// own record does); "aa" alone once looped for ever.
int suffixcmp(void* u, int a, int b, int) {
    const auto* t = static_cast<std::vector<char>*>(u);
    return std::strcmp(t->data() + a, t->data() + b);
}
int suffixxch(void* u, int a, int b, int) {
    auto* t = static_cast<std::vector<char>*>(u);
    std::swap((*t)[a], (*t)[b]);
    return 0;
}
int suffixrot(void* u, int x, int y, int z, int) {
    auto* t = static_cast<std::vector<char>*>(u);
    const char keep = (*t)[x];
    (*t)[x] = (*t)[y];
    (*t)[y] = (*t)[z];
    (*t)[z] = keep;
    return 0;
}

// Tries every text of 2 to 6 letters over a, b and c, 3 to the power n of them for each length.
TEST(Sort, KeysMovedByTheSortStillEnd) {
    for (int n = 2; n <= 6; ++n) {
        int total = 1;
        for (int i = 0; i < n; ++i) total *= 3;
        for (int c = 0; c < total; ++c) {
            // The extra zero byte ends each strcmp. It lies outside the sorted range 0 to n, so it
            // has to stay in place.
            std::vector<char> t(static_cast<std::size_t>(n) + 1, '\0');
            // The base-3 digits of c choose the letters, lowest digit first: n = 2 and c = 5 give
            // "cb".
            for (int i = 0, x = c; i < n; ++i, x /= 3)
                t[static_cast<std::size_t>(i)] = static_cast<char>('a' + x % 3);
            std::string want(t.data());
            ASSERT_EQ(gsort(&t, 0, n, 1, suffixcmp, suffixxch, suffixrot), 0) << want;
            std::string got(t.data());
            // The order left by gsort is not checked; sorting both texts leaves just the letters
            // and their counts to compare.
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
        }
    }
}

TEST(Sort, AllEqualEndsAfterOnePartition) {
    Probe p{std::vector<int>(1000, 3)};
    gsort(&p, 0, 1000, 1, cmpcb, xchcb, rotcb);
    EXPECT_EQ(gsortdepth(), 1);
}

TEST(Sort, RangeFormsAndOffsets) {
    // Positions 10, 12, 14, ... with size 2: the callbacks see those positions.
    Probe p{std::vector<int>(30, 0)};
    std::vector<int> vals = {5, 3, 9, 1, 7};
    for (int i = 0; i < 5; ++i) p.v[10 + 2 * i] = vals[i];
    // The end position is exclusive. Position 20 holds 0, which would come out first if it took
    // part.
    EXPECT_EQ(gsort1r(&p, 10, 20, 2, cmpcb, xchcb, rotcb), 0);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(p.v[10 + 2 * i]);
    EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(gsort4r(&p, 20, 10, 2, cmpcb, xchcb, rotcb), 0);  // empty range
}

TEST(Sort, ByteDefaultsAndNullCallbacks) {
    // User data is the array; positions are byte offsets; no callbacks.
    unsigned char a[] = {0x30, 0x01, 0x20, 0xFF, 0x20, 0x00, 0x10, 0x80};
    // Four records of two bytes. The two that start with 0x20 are ordered by their second byte,
    // and 0x00 comes before 0xFF because bytes compare as unsigned.
    EXPECT_EQ(gsort(a, 0, 4, 2, nullptr, nullptr, nullptr), 0);
    const unsigned char want[] = {0x10, 0x80, 0x20, 0x00, 0x20, 0xFF, 0x30, 0x01};
    EXPECT_EQ(std::memcmp(a, want, sizeof a), 0);
    unsigned char u[] = {9, 8, 7};
    EXPECT_EQ(gsortu64(u, 0, 3, 1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(u[0], 7);
    EXPECT_EQ(gsortu1(u, 0, 3, 1, nullptr, nullptr, nullptr), 0);
    // No user data and no callbacks: nothing to call.
    EXPECT_EQ(gsort(nullptr, 0, 4, 1, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(gsortu2(nullptr, 0, 4, 1, nullptr, nullptr, nullptr), -1);
}

TEST(Sort, PlainArrays) {
    for (const std::vector<int>& t : tables(2000)) {
        std::vector<int> v = t, want = t;
        std::sort(want.begin(), want.end());
        auto cmp = [](void*, const void* a, const void* b) {
            int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
            return x < y ? -1 : x > y;
        };
        EXPECT_EQ(asort(nullptr, v.data(), static_cast<std::int64_t>(v.size()), sizeof(int), cmp), 0);
        EXPECT_EQ(v, want);
    }
    struct Rec {
        // Three bytes without a closing zero, so the checks below build their strings with an
        // explicit length.
        char key[3];
    } recs[] = {{{'c', 'a', 'x'}}, {{'a', 'b', 'y'}}, {{'b', 'c', 'z'}}};
    auto rc = [](void*, const void* a, const void* b) {
        return static_cast<const Rec*>(a)->key[0] - static_cast<const Rec*>(b)->key[0];
    };
    EXPECT_EQ(asort(nullptr, recs, 3, sizeof(Rec), rc), 0);
    EXPECT_EQ(std::string(recs[0].key, 3), "aby");
    EXPECT_EQ(std::string(recs[2].key, 3), "cax");
    EXPECT_EQ(asort(nullptr, recs, 3, sizeof(Rec), nullptr), -1);
}
