// Key searches on integer indexes: the direct integer reads, the kept key
// order and the key copy must land exactly where the descriptors' own
// operations land, also after the records or the schema change.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "recol/dataict.h"
#include "recol/schemaload.h"
#include "textutil/strwarn.h"

namespace {

using crecol::cdataict;
using crecol::colel_t;
using crecol::cschema;
using crecol::keyarg;

// Record r (a si, b si, c sl, pos si, big sL, nm string l8) with one index
// line, over a dictionary with room for 200 records.
struct dict {
    alignas(8) char sarea[20000];
    cschema s;
    std::vector<char> darea;
    cdataict* d = nullptr;
    dict(const std::string& ndxline, int fast) {
        EXPECT_GT(s.layout(sarea, sizeof sarea, 0, 10, 2, 12, 4, 12, 600, 0), 0);
        const std::string line = "|r|a si|b si|c sl|pos si|big sL|nm string l8|" + ndxline;
        crecol::parseline(s, line.c_str(), "ld1");
        EXPECT_EQ(s.nndx(), 1) << ndxline;
        darea.assign(100000, 0);
        d = new cdataict(&s, darea.data(), static_cast<int>(darea.size()));
        EXPECT_EQ(d->sizerec("r 200"), 0);
        d->setfastpaths(fast);
    }
    ~dict() { delete d; }
    dict(const dict&) = delete;
    dict& operator=(const dict&) = delete;

    void add(int a, int b, int c, const std::string& nm) {
        const colel_t cols[5] = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}};
        const std::string at = std::to_string(a), bt = std::to_string(b), ct = std::to_string(c);
        const char* texts[5] = {at.c_str(), bt.c_str(), ct.c_str(), at.c_str(), nm.c_str()};
        ASSERT_EQ(d->addrec(cols, texts, 5), 0);
    }
};

// Everything a search leaves behind.
struct outcome {
    int rc, here, pivot, llo, lhi, dir, loc;
    bool operator==(const outcome&) const = default;
};

std::string show(const outcome& o) {
    return std::to_string(o.rc) + " here " + std::to_string(o.here) + " pivot " + std::to_string(o.pivot) +
           " llo " + std::to_string(o.llo) + " lhi " + std::to_string(o.lhi) + " dir " +
           std::to_string(o.dir) + " loc " + std::to_string(o.loc);
}

outcome after(cdataict* d, int rc) {
    return {rc,           d->gethere(0), d->getpivot(0),         d->getllo(0),
            d->getlhi(0), d->getdir(0),  d->getlocsi(0, nullptr)};
}

// The key arguments of value k for the index's kinds: 'i' an integer,
// 's' a text, 'r' a real, '-' left out.
std::vector<keyarg> args(const std::string& kinds, int k) {
    static std::deque<std::string> texts;  // kept alive (and in place) for the text arguments
    std::vector<keyarg> v;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int x = k + static_cast<int>(i);
        if (kinds[i] == 'i')
            v.emplace_back(x);
        else if (kinds[i] == 'r')
            v.emplace_back(x + 0.5);
        else if (kinds[i] == 's') {
            texts.push_back("n" + std::to_string(x));
            v.emplace_back(texts.back().c_str());
        }
    }
    return v;
}

// Runs every mode and key through findkeyargs and findkey on both
// dictionaries (twice over, so that the key copy is made and used) and
// expects the same outcome.
void compare(dict& fast, dict& plain, const std::string& kinds, const char* what) {
    for (int round = 0; round < 2; ++round)
        for (int k = -2; k <= 14; ++k)
            for (int mode = 0; mode <= 6; ++mode) {
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                const std::vector<keyarg> a = args(kinds, k);
                MX_STRING_WARNINGS_ON
                const int na = static_cast<int>(a.size());
                fast.d->seekrec(0, 3, 0);
                plain.d->seekrec(0, 3, 0);
                const outcome of =
                    after(fast.d, fast.d->findkeyargs(0, nullptr, nullptr, nullptr, -1, a.data(), na, mode));
                const outcome op = after(
                    plain.d, plain.d->findkeyargs(0, nullptr, nullptr, nullptr, -1, a.data(), na, mode));
                ASSERT_EQ(of, op) << what << " args, key " << k << " mode " << mode << ": " << show(of)
                                  << " / " << show(op);
                alignas(8) char key[cdataict::kMaxKey] = {};
                int len = 0;
                fast.s.packkeya(0, key, &len, a.data(), na);
                const outcome kf =
                    after(fast.d, fast.d->findkey(0, nullptr, nullptr, nullptr, -1, key, mode));
                const outcome kp =
                    after(plain.d, plain.d->findkey(0, nullptr, nullptr, nullptr, -1, key, mode));
                ASSERT_EQ(kf, kp) << what << " key, key " << k << " mode " << mode << ": " << show(kf)
                                  << " / " << show(kp);
                ASSERT_EQ(kf, of) << what << " key " << k << " mode " << mode;
            }
}

// The record at index position p, and its column a.
int ndxrec(dict& x, int p) {
    EXPECT_EQ(x.d->seekndx(0, p, 0), 0);
    return x.d->getlocsi(0, nullptr);
}
std::int32_t cola(dict& x, int rn) {
    std::int32_t v = 0;
    std::memcpy(&v, x.d->recat(0, rn) + x.s.colbase(0), sizeof v);
    return v;
}

// Moves the first record of the middle run of equal a values just below the
// run (through its address) and the last just above it (through the typed
// setter), in the direction a takes along the index: the index stays in
// key order.
void reorderkeep(dict& x) {
    const int n = 40;
    const int dir = cola(x, ndxrec(x, n - 1)) > cola(x, ndxrec(x, 0)) ? 1 : -1;
    const std::int32_t m = cola(x, ndxrec(x, n / 2));
    int first = -1, last = -1;
    for (int p = 0; p < n; ++p)
        if (cola(x, ndxrec(x, p)) == m) {
            if (first < 0) first = p;
            last = p;
        }
    ASSERT_LT(first, last);
    const std::int32_t below = m - dir;
    std::memcpy(x.d->recat(0, ndxrec(x, first)) + x.s.colbase(0), &below, sizeof below);
    const int rn = ndxrec(x, last);
    x.d->seekrec(0, rn, 0);
    x.d->fldsetsi(0, m + dir);
}

// Moves the schema's tables to a copy of its area (to), entries unchanged.
void movetables(dict& x, std::vector<char>& to) {
    to.assign(x.sarea, x.sarea + sizeof x.sarea);
    for (crecol::tabdesc_t* t : {&x.s.typ, &x.s.rec, &x.s.col, &x.s.ndx, &x.s.seg, &x.s.ssp, &x.s.bsp})
        if (t->base) t->base = to.data() + (static_cast<char*>(t->base) - x.sarea);
}

TEST(DictionaryFastPath, SameLandingsAsThroughTheDescriptors) {
    struct c_t {
        const char* ndxline;
        const char* kinds;
    } const cases[] = {
        {"*byab a b", "ii"},         // records in key order, two integer segments
        {"#byp ^pos a", "i"},        // integer index column, one segment
        {"#byp ^pos a", "r"},        // a real argument takes the packed path
        {"#byp ^pos a", ""},         // no argument: the segment stays zero
        {"#bydn ^pos <a c", "ii"},   // a descending segment, "sl" beside "si"
        {"#-down ^pos a", "i"},      // a descending index
        {"*bya a", "iii"},           // arguments past the segments are ignored
        {"*mix a nm", "is"},         // a text segment: not all integers
        {"#wide ^pos big a", "ii"},  // a 64-bit segment: through its descriptor
        {"*bynm nm", "s"},
    };
    for (const c_t& c : cases) {
        SCOPED_TRACE(c.ndxline);
        dict fast(c.ndxline, 1), plain(c.ndxline, 0);
        // Keys 0-12 with repeats and gaps, added out of order.
        for (dict* x : {&fast, &plain}) {
            for (int i = 0; i < 40; ++i) {
                const int a = (i * 7) % 13 / 2 * 2;
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                x->add(a, i % 3, (i * 5) % 4, "n" + std::to_string(a));
                MX_STRING_WARNINGS_ON
            }
            ASSERT_EQ(x->d->mkndx(0), 0);
        }
        compare(fast, plain, c.kinds, "fresh");

        // Records changed behind the dictionary, one through its address and
        // one through a typed setter, with the index still in key order: the
        // kept key copy no longer holds them, and the searches still land
        // where the records say.
        for (dict* x : {&fast, &plain}) reorderkeep(*x);
        compare(fast, plain, c.kinds, "changed");

        // The schema changes under the kept order: the first segment turns.
        for (dict* x : {&fast, &plain}) {
            cschema::segdesc_t* g = x->s.segat(x->s.ndxfrseg(0));
            ASSERT_NE(g, nullptr);
            g->asc = !g->asc;
        }
        compare(fast, plain, c.kinds, "turned");

        // The fast dictionary's tables move to another area; then the first
        // segment turns back in both: the searches follow the entries where
        // they now lie.
        std::vector<char> moved;
        movetables(fast, moved);
        compare(fast, plain, c.kinds, "moved");
        for (dict* x : {&fast, &plain}) x->s.segat(x->s.ndxfrseg(0))->asc ^= 1;
        compare(fast, plain, c.kinds, "turned back");

        // Records added and the index rebuilt: a new copy.
        for (dict* x : {&fast, &plain}) {
            x->add(3, 1, 1, "n3");
            ASSERT_EQ(x->d->mkndx(0), 0);
        }
        compare(fast, plain, c.kinds, "rebuilt");
    }
}

// The order of the index built with the direct comparisons is the one the
// descriptors give, ties included: few keys, and (190 records) keys that
// leave long stretches without the pivot's.
TEST(DictionaryFastPath, SameIndexOrder) {
    for (const int n : {60, 190})
        for (const char* line :
             {"*byab a b", "#byp ^pos a", "#bydn ^pos <a c", "#-down ^pos a", "*bynm nm", "*-bynmb nm b"}) {
            dict fast(line, 1), plain(line, 0);
            for (dict* x : {&fast, &plain}) {
                for (int i = 0; i < n; ++i) {
                    const int a = n == 60 ? (i * 11) % 17 : (i * 37) % 151;
                    // Names that share heads, end early or fill the field.
                    const std::string nm =
                        i % 3 == 0 ? "x" : (i % 3 == 1 ? "nm" + std::to_string(a % 9) : "abcdefg");
                    x->add(a, i % 4, i % 5, nm);
                }
                ASSERT_EQ(x->d->mkndx(0), 0);
            }
            for (int p = 0; p < n; ++p) {
                ASSERT_EQ(fast.d->seekndx(0, p, 0), 0);
                ASSERT_EQ(plain.d->seekndx(0, p, 0), 0);
                EXPECT_EQ(fast.d->getlocsi(0, nullptr), plain.d->getlocsi(0, nullptr)) << line << " at " << p;
            }
        }
}

// An index column that names no record of the type compares equal to every
// key; the key copy cannot hold that and the searches still land as the
// records say.
TEST(DictionaryFastPath, IndexColumnOutsideTheRecords) {
    dict fast("#byp ^pos a", 1), plain("#byp ^pos a", 0);
    for (dict* x : {&fast, &plain}) {
        for (int i = 0; i < 20; ++i) x->add(i, 0, 0, "x");
        ASSERT_EQ(x->d->mkndx(0), 0);
        x->d->seekrec(0, 4, 0);
        x->d->fldsetsi(3, 0, 999);  // position 4 of the index names no record
    }
    compare(fast, plain, "i", "outside");
}

// Records changed behind the dictionary out of key order: the index is
// broken until it is rebuilt. A search then lands where the search over the
// records lands, or (over the key copy) misses, or lands on an entry that
// stands to the key as its mode asks; whether the key copy was made before
// the change or from the broken records.
TEST(DictionaryFastPath, BrokenOrderLandsWhereTheRecordsAgree) {
    int own = 0;  // landings of the copy that differ from the records' search
    struct c_t {
        const char* line;
        bool copyfirst;  // the key copy is made before the change
    } const cases[] = {{"#byp ^pos a", true},  {"#-down ^pos a", true},  {"*bya a", true},
                       {"#byp ^pos a", false}, {"#-down ^pos a", false}, {"*bya a", false}};
    for (const auto& [line, copyfirst] : cases) {
        SCOPED_TRACE(std::string(line) + (copyfirst ? ", copy first" : ", copy after"));
        dict fast(line, 1), plain(line, 0);
        for (dict* x : {&fast, &plain}) {
            for (int i = 0; i < 40; ++i) x->add((i * 7) % 13 / 2 * 2, 0, 0, "x");
            ASSERT_EQ(x->d->mkndx(0), 0);
        }
        const int sign = cola(fast, ndxrec(fast, 39)) > cola(fast, ndxrec(fast, 0)) ? 1 : -1;
        auto search = [](dict& x, int k, int mode) {
            const keyarg a(k);
            x.d->seekrec(0, 3, 0);
            return after(x.d, x.d->findkeyargs(0, nullptr, nullptr, nullptr, -1, &a, 1, mode));
        };
        for (int i = 0; copyfirst && i < 50; ++i)  // the key copy is made
            search(fast, i % 13, 2);
        for (dict* x : {&fast, &plain}) {
            const std::int32_t v = 5;
            std::memcpy(x->d->recat(0, 7) + x->s.colbase(0), &v, sizeof v);
            x->d->seekrec(0, 20, 0);
            x->d->fldsetsi(0, 11);
        }
        for (int i = 0; !copyfirst && i < 50; ++i)  // made from the records out of key order
            search(fast, i % 13, 2);
        for (int k = -2; k <= 14; ++k)
            for (int mode = 0; mode <= 5; ++mode) {
                const outcome of = search(fast, k, mode), op = search(plain, k, mode);
                if (of == op) continue;
                ++own;
                if (of.rc != 0) continue;
                const std::int32_t e = cola(fast, of.loc);
                const int rel = sign * (e - k);  // where the entry stands to the key along the index
                const bool ok = mode == 0   ? rel < 0
                                : mode == 1 ? rel <= 0
                                : mode == 3 ? rel >= 0
                                : mode == 4 ? rel > 0
                                            : rel == 0;
                EXPECT_TRUE(ok) << "key " << k << " mode " << mode << " entry " << e;
            }
    }
    EXPECT_GT(own, 0);  // the copy was searched after the changes
}

// A sealed dictionary reads the records to check a landing of the key copy
// only beside a record whose address was reported; its landings are those
// of an unsealed one as long as every change behind it was reported.
TEST(DictionaryFastPath, SealedChecksOnlyReportedRecords) {
    struct c_t {
        const char* line;
        const char* kinds;
    } const cases[] = {{"#byp ^pos a", "i"}, {"*bya a", "i"}, {"#byab ^pos a b", "ii"}};
    for (const auto& [line, kinds] : cases) {
        SCOPED_TRACE(line);
        dict sealed(line, 1), open(line, 1);
        for (dict* x : {&sealed, &open}) {
            for (int i = 0; i < 40; ++i) x->add((i * 7) % 13 / 2 * 2, 0, 0, "x");
            ASSERT_EQ(x->d->mkndx(0), 0);
        }
        ASSERT_EQ(sealed.d->seal(), 0);
        EXPECT_EQ(sealed.d->sealed(), 1);
        EXPECT_EQ(open.d->sealed(), 0);
        compare(sealed, open, kinds, "sealed");
        // Changes reported with their addresses (through the record and
        // through an element inside it): searched as in the open one,
        // whose every landing is checked.
        for (dict* x : {&sealed, &open}) {
            const std::int32_t v = 5;
            char* r7 = x->d->recat(0, 7);
            std::memcpy(r7 + x->s.colbase(0), &v, sizeof v);
            x->d->exposeaddr(r7);
            x->d->seekrec(0, 20, 0);
            char* e = x->d->fldgetstr(0);
            x->d->exposeaddr(e);
            const std::int32_t w = 11;
            std::memcpy(e, &w, sizeof w);
        }
        EXPECT_EQ(sealed.d->sealed(), 1);
        compare(sealed, open, kinds, "reported");
        for (int k = -2; k <= 14; ++k)
            for (int mode = 0; mode <= 5; ++mode) {
                const keyarg a[2] = {keyarg(k), keyarg(k + 1)};
                const int na = kinds[1] ? 2 : 1;
                const outcome os =
                    after(sealed.d, sealed.d->findkeyargs(0, nullptr, nullptr, nullptr, -1, a, na, mode));
                const outcome oo =
                    after(open.d, open.d->findkeyargs(0, nullptr, nullptr, nullptr, -1, a, na, mode));
                ASSERT_EQ(os, oo) << "key " << k << " mode " << mode << ": " << show(os) << " / " << show(oo);
            }
    }
}

// Sealing follows the layout: an address outside every record array, or a
// new layout, unseals; a change left unreported is not looked for (what the
// seal promises), a reported one is.
TEST(DictionaryFastPath, SealLifetime) {
    dict x("#byp ^pos a", 1);
    for (int i = 0; i < 40; ++i) x.add(i, 0, 0, "x");
    ASSERT_EQ(x.d->mkndx(0), 0);
    EXPECT_EQ(x.d->sealed(), 0);
    EXPECT_EQ(x.d->seal(), 0);
    x.d->exposeaddr(nullptr);  // nothing handed on
    EXPECT_EQ(x.d->sealed(), 1);
    x.d->exposeaddr(x.d->area());  // the record table itself
    EXPECT_EQ(x.d->sealed(), 0);
    EXPECT_EQ(x.d->seal(), 0);
    auto find = [&](int k) {
        const keyarg a(k);
        return after(x.d, x.d->findkeyargs(0, nullptr, nullptr, nullptr, -1, &a, 1, 2));
    };
    for (int i = 0; i < 50; ++i)  // the key copy is made
        find(i % 40);
    // Record 10 (key 10, index position 10) takes key 99 unreported: the
    // copy still finds it under 10; reported, the search follows the record.
    const std::int32_t v = 99;
    std::memcpy(x.d->recat(0, 10) + x.s.colbase(0), &v, sizeof v);
    EXPECT_EQ(find(10).rc, 0);
    EXPECT_EQ(find(10).loc, 10);
    x.d->exposeaddr(x.d->recat(0, 10) + 3);
    EXPECT_EQ(find(10).rc, -1);
    // The schema turns the index round: a seal promises it does not, and
    // the kept order stays; a new seal (or none) looks at it again.
    cschema::segdesc_t* g = x.s.segat(x.s.ndxfrseg(0));
    ASSERT_NE(g, nullptr);
    const outcome before = find(5);
    EXPECT_EQ(before.rc, 0);
    g->asc = !g->asc;
    EXPECT_EQ(find(5), before);
    EXPECT_EQ(x.d->seal(), 0);
    EXPECT_EQ(find(5).rc, -1);  // an ascending run searched as descending
    g->asc = !g->asc;
    x.d->unseal();
    EXPECT_EQ(find(5), before);
    EXPECT_EQ(x.d->sizerec("r 200"), 0);
    EXPECT_EQ(x.d->sealed(), 0);
    cdataict bare(&x.s, x.darea.data(), static_cast<int>(x.darea.size()));
    EXPECT_EQ(bare.seal(), -1);  // nothing laid out
}

}  // namespace
