/*
 * Checks a dictionary's records and indexes: where key searches land, how positions move, and what
 * a refused call leaves behind. The fixture builds one record type with two indexes over the same
 * key, and the tests add records, call mkndx to put the indexes in order and then search or step
 * through them. Search results are compared with a fixed table and with standard lower and upper
 * bounds on a sorted copy of the keys. The last tests use the base class without record storage,
 * for its default answers and its shared column module.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recol/dataict.h"
#include "recol/schemaload.h"

namespace {

using crecol::cdata;
using crecol::cdataict;
using crecol::cschema;

// A schema with record r (k si, pos si, nm string l8) and the indexes
// byk (records ordered themselves) and byp (^pos), over a dictionary with
// room for `dim` records.
struct dictfix {
    // The schema is laid out in this area and the records go into darea; the dictionary works on
    // both, so they must outlive it.
    alignas(8) char sarea[20000];
    std::vector<char> darea;
    cschema s;
    cdataict* d = nullptr;
    explicit dictfix(int dim, const char* ndxlines = "*byk k|#byp ^pos k") {
        EXPECT_GT(s.layout(sarea, sizeof sarea, 0, 8, 3, 8, 4, 8, 400, 0), 0);
        std::string line = std::string("|r|k si|pos si|nm string l8|") + ndxlines;
        crecol::parseline(s, line.c_str(), "ld1");
        EXPECT_EQ(s.nrec(), 1);
        darea.assign(100000, 0);
        d = new cdataict(&s, darea.data(), static_cast<int>(darea.size()));
        // Sets the room for records; add relies on it, and a dictionary filled to dim refuses the
        // next record.
        EXPECT_EQ(d->sizerec(("r " + std::to_string(dim)).c_str()), 0);
    }
    ~dictfix() { delete d; }
    void add(int k, const char* nm = "") {
        // Column 1, pos, is left out: it serves the ^pos index, so that index is usable after
        // mkndx and not straight after an add.
        const crecol::colel_t cols[2] = {{0, 0}, {2, 0}};
        const std::string kt = std::to_string(k);
        const char* texts[2] = {kt.c_str(), nm};
        ASSERT_EQ(d->addrec(cols, texts, 2), 0);
    }
    // Packs k as the index's single integer segment and searches with it. The result is 0 for a
    // landing and -1 for none; on a landing the found record becomes current, which is what cur
    // then reads.
    int key(int ndx, int mode, int k) {
        char key[16] = {};
        int len = 0;
        s.packkeyv(ndx, key, &len, k);
        return d->findkey(ndx, nullptr, nullptr, nullptr, -1, key, mode);
    }
    int cur() { return d->fldgetsi(0); }
};

// The landing position by the lower/upper-bound rules, -1 for none.
int oracle(const std::vector<int>& sorted, int mode, int k) {
    // lb counts the keys below k and ub those up to and including k, so the run equal to k is [lb,
    // ub). For 10 20 20 20 30 and k 20, lb is 1 and ub is 4: mode 0 gives 0, mode 1 gives 3, modes
    // 2 and 3 give 1, and mode 4 gives 4.
    const int lb = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), k) - sorted.begin());
    const int ub = static_cast<int>(std::upper_bound(sorted.begin(), sorted.end(), k) - sorted.begin());
    const int n = static_cast<int>(sorted.size());
    int p = -1;
    switch (mode) {
    case 0: p = lb - 1; break;
    case 1: p = ub - 1; break;
    case 2: p = lb < ub ? lb : -1; break;
    case 3: p = lb; break;
    case 4: p = ub; break;
    }
    // A bound may fall outside the keys: k 35 gives lb 5 with five keys, and k 5 in mode 0 gives
    // -1. Both mean no landing.
    return p >= 0 && p < n ? p : -1;
}

TEST(Dictionary, LandingOnRepeatedKeys) {
    struct c_t {
        int mode, key, here;  // here -1: the search fails
    };
    // Positions refer to the ordered keys 10 20 20 20 30. Mode 2 takes the first of the equal
    // entries while mode 5 may stop inside the run, here at 2. Mode 6 fails even for a key that
    // exists.
    const c_t cases[] = {
        {0, 20, 0}, {1, 20, 3}, {2, 20, 1},  {3, 20, 1},  {4, 20, 4},  {5, 20, 2},
        {3, 25, 4}, {4, 25, 4}, {0, 25, 3},  {1, 25, 3},  {2, 25, -1}, {5, 25, -1},
        {0, 5, -1}, {1, 5, -1}, {3, 35, -1}, {4, 35, -1}, {3, 5, 0},   {6, 20, -1},
    };
    // Index 0 orders the records themselves and index 1 goes through pos; both must land on the
    // same positions.
    for (int ndx = 0; ndx < 2; ++ndx) {
        dictfix f(10);
        for (int k : {20, 30, 10, 20, 20}) f.add(k);
        ASSERT_EQ(f.d->mkndx(0), 0);
        for (const c_t& c : cases) {
            // Gives each case the same current record, so that a failed search can be shown to
            // leave it in place.
            f.d->seekrec(0, 0, 0);
            const int before = f.d->getlocsi(0, nullptr);
            const int r = f.key(ndx, c.mode, c.key);
            SCOPED_TRACE("ndx " + std::to_string(ndx) + " mode " + std::to_string(c.mode) + " key " +
                         std::to_string(c.key));
            if (c.here < 0) {
                // A miss resets the cursor to the whole index: position 0, forward, with the range
                // 0 to 5 for five entries.
                EXPECT_EQ(r, -1);
                EXPECT_EQ(f.d->gethere(ndx), 0);
                EXPECT_EQ(f.d->getpivot(ndx), 0);
                EXPECT_EQ(f.d->getllo(ndx), 0);
                EXPECT_EQ(f.d->getlhi(ndx), 5);
                EXPECT_EQ(f.d->getdir(ndx), '+');
                EXPECT_EQ(f.d->getlocsi(0, nullptr), before);  // current record unchanged
            } else {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(f.d->gethere(ndx), c.here);
                const int keys[5] = {10, 20, 20, 20, 30};
                EXPECT_EQ(f.cur(), keys[c.here]);
                const char dir = c.mode < 2 ? '-' : (c.mode == 5 ? '.' : '+');
                EXPECT_EQ(f.d->getdir(ndx), dir);
                // The range [llo, lhi) counts steps in the search direction and spans the five
                // entries. Forward from 1 it is -1 to 4, reaching positions 0 to 4; backward from
                // 3 it is also -1 to 4, where step -1 is position 4 and step 3 is position 0.
                EXPECT_EQ(f.d->getllo(ndx), dir == '-' ? c.here - 5 + 1 : -c.here);
                EXPECT_EQ(f.d->getlhi(ndx), dir == '-' ? c.here + 1 : 5 - c.here);
            }
        }
        // After a failed search the cursor stands at 0: +1 fetches position 1.
        EXPECT_EQ(f.key(ndx, 2, 25), -1);
        // The last argument 1 makes the offset relative to the cursor.
        EXPECT_EQ(f.d->seekndx(ndx, 1, 1), 0);
        EXPECT_EQ(f.cur(), 20);
    }
}

TEST(Dictionary, LandingMatchesBoundsOnRandomKeys) {
    // The fixed seed makes the rounds repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        const int n = static_cast<int>(rng() % 40);
        dictfix f(64);
        std::vector<int> keys;
        for (int i = 0; i < n; ++i) {
            // Keys are even numbers from 0 to 22, so up to 39 records repeat many of them, while
            // odd search keys fall into gaps and -1 and 25 lie beyond both ends.
            keys.push_back(static_cast<int>(rng() % 12) * 2);
            f.add(keys.back());
        }
        f.d->mkndx(0);
        std::sort(keys.begin(), keys.end());
        for (int ndx = 0; ndx < 2; ++ndx) {
            // The index order is the key order.
            for (int p = 0; p < n; ++p) {
                ASSERT_EQ(f.d->seekndx(ndx, p, 0), 0);
                EXPECT_EQ(f.cur(), keys[p]);
            }
            for (int k = -1; k <= 25; ++k)
                for (int mode = 0; mode < 5; ++mode) {
                    // Mode 5 is kept out of this loop because it may land on any entry of an equal
                    // run, so the bounds give no single answer for it.
                    const int want = oracle(keys, mode, k);
                    const int r = f.key(ndx, mode, k);
                    ASSERT_EQ(r, want < 0 ? -1 : 0) << "mode " << mode << " key " << k;
                    if (want >= 0) {
                        EXPECT_EQ(f.d->gethere(ndx), want) << "mode " << mode << " key " << k;
                    }
                }
            if (n == 0) {
                // On an empty index mode 5 has one possible answer, a miss.
                EXPECT_EQ(f.key(ndx, 5, 0), -1);
            }
        }
    }
}

TEST(Dictionary, DescendingSegmentsAndIndexes) {
    struct c_t {
        const char* lines;
        std::vector<int> order;
    };
    // Direction can be marked on the index and on the segment, and two descending marks cancel
    // out. The expected order lists the keys as a walk through the index meets them.
    const c_t cases[] = {
        {"*up k", {1, 2, 3}},     {"*-dn k", {3, 2, 1}},     // a descending index reverses its segments
        {"*mix <k", {3, 2, 1}},                              // a descending segment of an ascending index
        {"*>mix2 -k", {3, 2, 1}}, {"*<both <k", {1, 2, 3}},  // both: ascending again
    };
    for (const c_t& c : cases) {
        dictfix f(5, c.lines);
        for (int k : {2, 3, 1}) f.add(k);
        f.d->mkndx(0);
        std::vector<int> got;
        // seekndx fetches the first entry and nextndx the following ones, until a nonzero result
        // ends the walk.
        for (int r = f.d->seekndx(0, 0, 0); r == 0; r = f.d->nextndx(0)) got.push_back(f.cur());
        EXPECT_EQ(got, c.order) << c.lines;
    }
}

TEST(Dictionary, PositionsAndRecords) {
    dictfix f(3);
    f.add(1, "a");
    f.add(2, "b");
    f.add(3, "c");
    // Full: -1 and no current record.
    EXPECT_EQ(f.d->addrec(0), -1);
    // The refused add also drops the current record, so a caller has to seek again before using
    // the fields.
    EXPECT_EQ(f.d->recaddr(0), nullptr);
    EXPECT_EQ(f.d->maxrec(0), 3);
    EXPECT_EQ(f.d->dimrec(0), 3);
    // seekrec past the end: -1, loc set anyway.
    EXPECT_EQ(f.d->seekrec(0, 5, 0), -1);
    EXPECT_EQ(f.d->getlocsi(0, nullptr), 5);
    EXPECT_EQ(f.d->recaddr(0), nullptr);
    EXPECT_EQ(f.d->nextrec(0), -1);
    // Fetch forms.
    char* ptr = nullptr;
    char buf[64];
    int len = 0;
    // With no buffer the pointer is set to the record in place; with one, as in the next call, the
    // record is copied and the pointer is set to the copy.
    EXPECT_EQ(f.d->seekrec(0, &ptr, nullptr, &len, -1, 1, 0), 0);
    EXPECT_EQ(len, f.s.recsize(0));
    EXPECT_EQ(ptr, f.d->recaddr(0));
    EXPECT_EQ(f.d->seekrec(0, &ptr, buf, nullptr, -1, 0, 0), 0);
    EXPECT_EQ(ptr, buf);
    EXPECT_EQ(std::memcmp(buf, f.d->recaddr(0), static_cast<std::size_t>(len)), 0);
    EXPECT_EQ(f.d->seekrec(0, 0, 7), -1);  // unknown whence: target -1
    // seekndx past the end keeps the current record.
    f.d->mkndx(0);
    EXPECT_EQ(f.d->seekndx(0, 1, 0), 0);
    EXPECT_EQ(f.cur(), 2);
    // Counted from the end, offset 0 is position 3, one past the last entry. The seek fails and
    // keeps the current record, but the cursor does move to 3, unlike after a failed key search.
    EXPECT_EQ(f.d->seekndx(0, 0, 2), -1);
    EXPECT_EQ(f.cur(), 2);
    EXPECT_EQ(f.d->gethere(0), 3);
    // delrec of position 0.
    EXPECT_EQ(f.d->seekrec(0, 0, 0), 0);
    // The records behind the deleted one move down: key 2 is now record 0 and key 3 record 1.
    EXPECT_EQ(f.d->delrec(0), 0);
    EXPECT_EQ(f.d->maxrec(0), 2);
    EXPECT_EQ(f.d->seekrec(0, 0, 0), 0);
    EXPECT_EQ(f.cur(), 2);
    EXPECT_EQ(f.d->seekrec(0, 1, 0), 0);
    EXPECT_EQ(f.cur(), 3);
    // A copy of the current record; without one nothing is added.
    EXPECT_EQ(f.d->addrec(0), 0);
    // There is room again, so the current record, key 3, is copied to the end and the copy becomes
    // current.
    EXPECT_EQ(f.d->maxrec(0), 3);
    EXPECT_EQ(f.cur(), 3);
    EXPECT_EQ(f.d->delrec(0), 0);
    f.d->noloc(0);
    EXPECT_EQ(f.d->addrec(0), -1);
    EXPECT_EQ(f.d->maxrec(0), 2);
    EXPECT_EQ(f.d->putrec(0, buf, 0), -1);
    // Open counts.
    EXPECT_EQ(f.d->openrec(0, "r"), 0);
    EXPECT_EQ(f.d->openrec(0, "r"), 0);
    // Opens are counted: after two opens the first close answers -1, the second 0, and a close
    // with nothing open is -1 again.
    EXPECT_EQ(f.d->closerec(0), -1);
    EXPECT_EQ(f.d->closerec(0), 0);
    EXPECT_EQ(f.d->closerec(0), -1);
    // A successful open answers the index number, here 1; the fixture has indexes 0 and 1, so 2
    // and -1 are refused.
    EXPECT_EQ(f.d->openndx(1, "r"), 1);
    EXPECT_EQ(f.d->closendx(1), 0);
    EXPECT_EQ(f.d->openndx(2, "r"), -1);
    EXPECT_EQ(f.d->openndx(-1, "r"), -1);
    EXPECT_EQ(f.d->closendx(9), -1);
    // Position types.
    long long L = 0;
    // The position calls take integers of different widths and signedness, and must agree on the
    // same record position.
    EXPECT_EQ(f.d->setloc(0, 1ull), 0);
    EXPECT_EQ(f.d->getloc(0, &L), 1);
    EXPECT_EQ(L, 1);
    EXPECT_EQ(f.d->isloc(0, 2u), 0);
    EXPECT_EQ(f.d->isloc(0, -1LL), 0);
    EXPECT_EQ(f.d->isloc(0, 1L), 1);
    char tag[32];
    EXPECT_STREQ(f.d->tag(tag), "recol.dataict");
}

TEST(Dictionary, SizerecNamesAndAreaBound) {
    alignas(8) char sarea[4000];
    cschema s;
    s.layout(sarea, sizeof sarea, 0, 4, 3, 4, 2, 2, 200, 0);
    crecol::parseline(s, "|cos|a si|b si", "ld1");
    crecol::parseline(s, "|other|c sd|d si", "ld1");
    std::vector<char> area(2000);
    cdataict d(&s, area.data(), static_cast<int>(area.size()));
    // The string is read as pairs of name and count. The unknown name ends the reading without an
    // error, so cos keeps its 100 while other gets no room.
    EXPECT_EQ(d.sizerec("cos 100 xyz 5 other 7"), 0);
    EXPECT_EQ(d.dimrec(0), 100);
    EXPECT_EQ(d.dimrec(1), 0);  // the pairs end at xyz
    // 3 x 24 + 2 x 20 + 100 x 8 + 50 x 16 > 2000: refused.
    EXPECT_EQ(d.sizerec("cos 100 other 80"), -1);
    // With 80 of the second type the records alone need 100 x 8 + 80 x 16 = 2080 bytes, over the
    // area's 2000. After the refusal there are no records and none can be added.
    EXPECT_EQ(d.maxrec(0), 0);
    EXPECT_EQ(d.addrec(0, area.data(), 0), -1);
}

TEST(Dictionary, Names) {
    EXPECT_STREQ(cdataict::findcode(0), "C_XX");
    EXPECT_STREQ(cdataict::findcode(6), "C_NE");
    // The sums add a search mode to the start of a group: mode 2 over 8 is Y_EQ and mode 4 over 15
    // is X_GT. A code past the groups, such as 21, gives "?".
    EXPECT_STREQ(cdataict::findcode(2 + 8), "Y_EQ");
    EXPECT_STREQ(cdataict::findcode(4 + 15), "X_GT");
    EXPECT_STREQ(cdataict::findcode(21), "?");
}

TEST(RecordData, BaseAnswers) {
    alignas(8) char sarea[2000];
    cschema s;
    s.layout(sarea, sizeof sarea, 0, 4, 1, 4, 1, 1, 200, 0);
    crecol::parseline(s, "|r|a si|b sd|*x a", "ld1");
    cdata d(&s);
    // These start values show that a failing position getter leaves the caller's variable
    // untouched.
    int out = 77;
    long long L = 5;
    unsigned long long U = 5;
    EXPECT_EQ(d.islocsi(0, 0), 0);
    EXPECT_EQ(d.getlocsi(0, &out), -1);
    EXPECT_EQ(out, 77);
    EXPECT_EQ(d.getlocsL(0, &L), -1);
    EXPECT_EQ(L, 5);
    // The unsigned getters report no position as all ones, the unsigned form of -1.
    EXPECT_EQ(d.getlocuL(0, &U), ~0ull);
    EXPECT_EQ(d.getlocui(0, nullptr), ~0u);
    EXPECT_EQ(d.recaddr(0), nullptr);
    EXPECT_EQ(d.maxrec(0), 0);
    EXPECT_EQ(d.addrec(0, sarea, 0), -1);
    EXPECT_EQ(d.openndx(0, "r"), -1);
    // Sizing succeeds here although no record can be stored or reached afterwards.
    EXPECT_EQ(d.sizerec("r 1"), 0);
    EXPECT_EQ(d.seekrec(0, 0, 0), -1);
    char tag[16];
    // The fill shows where the tag ends: ten characters and the terminator, with the twelfth byte
    // still 'x'.
    std::memset(tag, 'x', sizeof tag);
    EXPECT_EQ(d.tag(tag), tag);
    EXPECT_EQ(std::memcmp(tag, "recol.data\0x", 12), 0);
    const char* line = "|1";
    const crecol::colel_t cols[2] = {{0, 0}, {1, 0}};
    EXPECT_EQ(d.addrec(cols, 2, line, "ld1"), -1);  // one word for two columns
}

TEST(RecordData, SharedColumnModule) {
    alignas(8) char sarea[2000];
    cschema s;
    s.layout(sarea, sizeof sarea, 0, 4, 1, 4, 1, 1, 200, 0);
    crecol::parseline(s, "|r|a si c20.2|b si l7:K|c si", "ld1");
    cdata d(&s);
    // -1 hands out the module as the last load left it (right, 4, 2 and no
    // letters before any load in the process).
    ctymod::cmod* m0 = d.colmod(-1);
    // There is one module, loaded afresh by each call, so a pointer kept from an earlier call
    // shows the settings of the latest column. After colmod(1) below, m0 reads width 7 and no
    // longer 20.
    ctymod::cmod* m1 = d.colmod(0);
    EXPECT_EQ(m1, m0);
    EXPECT_EQ(m1->geta(), 1);
    EXPECT_EQ(m1->getw(), 20);
    EXPECT_EQ(m1->getp(), 2);
    EXPECT_EQ(d.colmod(1), m0);
    EXPECT_EQ(m0->geta(), 0);
    EXPECT_EQ(m0->getw(), 7);
    // Letters are kept as bits counted from A, so K, the eleventh, sets bit 10.
    EXPECT_EQ(m0->getmask(), 1 << 10);
    // Signed fields: all of bits 28-31 give -1, bit 27 a negative width.
    cschema::coldesc_t* c = s.colat(2);
    // Writes the packed word straight into the column's entry, with the sign bits of the precision
    // and width set and 2 in the low bits, which geta returns.
    c->awpm.awp = 0xF0000000u | (1u << 27) | 2u;
    EXPECT_EQ(d.colmod(2)->getp(), -1);
    EXPECT_LT(d.colmod(2)->getw(), 0);
    EXPECT_EQ(d.colmod(2)->geta(), 2);
}

}  // namespace
