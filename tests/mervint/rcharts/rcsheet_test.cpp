// The sheet pair's number readers against the plain read they shortcut for
// the sheet file pair (the cell's value built, its kind checked, then
// get_sd), and the one-pass readers (reals, maybetexts) against the readers
// of one cell: every kind of record, damaged records, the edges of the
// table and random sheets.
#include "rcharts/rcsheet.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "fields/fvrec.h"
#include "rchartfix.h"
#include "tempdir.h"
#include "values/kv.h"
#include "win32/files.h"

namespace {

int plainreal(cwrcs& w, int row, int col, double* out) {
    if (!rcsheet::inside(w, row, col)) return -1;
    ckv::kv_t v;
    if (w.getcell(&v, row, col) != 0) return -1;
    if (!v.issn() && !v.issr() && !v.isda()) return -1;
    double d = 0;
    if (v.get_sd(&d) != 0 || !std::isfinite(d)) return -1;
    if (out) *out = d;
    return 0;
}

int plaininteger(cwrcs& w, int row, int col, int* out) {
    double d = 0;
    if (plainreal(w, row, col, &d) != 0) return -1;
    d = std::trunc(d);
    if (!(d > -2147483648.0 && d < 2147483648.0)) return -1;
    if (out) *out = static_cast<int>(d);
    return 0;
}

void samepass(cwrcs& w);

// Both readers, at every cell of the table and one past each edge.
void sameeverywhere(cwrcs& w) {
    for (int r = -1; r <= w.nrows(); ++r)
        for (int c = -1; c <= w.ncols(); ++c) {
            double a = -7.5, b = -7.5;
            const int ra = rcsheet::real(w, r, c, &a);
            ASSERT_EQ(ra, plainreal(w, r, c, &b)) << r << ":" << c;
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << r << ":" << c;
            ASSERT_EQ(rcsheet::real(w, r, c, nullptr), ra) << r << ":" << c;
            int i = -3, j = -3;
            ASSERT_EQ(rcsheet::integer(w, r, c, &i), plaininteger(w, r, c, &j)) << r << ":" << c;
            ASSERT_EQ(i, j) << r << ":" << c;
            // toint makes of the number what integer makes of the cell.
            if (ra == 0) {
                int k = -3, want = -3;
                const bool t = rcsheet::toint(a, &k);
                ASSERT_EQ(t, plaininteger(w, r, c, &want) == 0) << r << ":" << c;
                if (t) {
                    ASSERT_EQ(k, want) << r << ":" << c;
                }
            }
        }
    samepass(w);
}

// The one-pass readers over the whole table and one past each edge: reals
// of every column at once (in order, and a few columns out of order and
// twice), as real reads each cell; maybetexts false only where text fails.
void samepass(cwrcs& w) {
    const int first = -1, last = w.nrows();
    const int rows = last - first + 1;
    std::vector<int> every;
    for (int c = -1; c <= w.ncols(); ++c) every.push_back(c);
    const std::vector<int> some = {w.ncols() - 1, 0, -5, w.ncols() - 1, 1};
    for (const std::vector<int>* cols : {static_cast<const std::vector<int>*>(&every), &some}) {
        const int n = static_cast<int>(cols->size());
        std::vector<double> v(static_cast<std::size_t>(rows) * n, -7.5);
        std::unique_ptr<bool[]> ok(new bool[static_cast<std::size_t>(rows) * n]);
        rcsheet::reals(w, first, last, cols->data(), n, v.data(), ok.get());
        for (int r = first; r <= last; ++r)
            for (int j = 0; j < n; ++j) {
                const std::size_t at = static_cast<std::size_t>(r - first) * n + j;
                double b = -7.5;
                const int rb = rcsheet::real(w, r, (*cols)[j], &b);
                ASSERT_EQ(ok[at], rb == 0) << r << ":" << (*cols)[j];
                ASSERT_EQ(std::memcmp(&v[at], &b, sizeof b), 0) << r << ":" << (*cols)[j];
            }
    }
    for (int c = -1; c <= w.ncols(); ++c) {
        std::unique_ptr<bool[]> maybe(new bool[static_cast<std::size_t>(rows)]);
        rcsheet::maybetexts(w, first, last, c, maybe.get());
        for (int r = first; r <= last; ++r) {
            char buf[64];
            if (rcsheet::text(w, r, c, buf) == 0) {
                ASSERT_TRUE(maybe[r - first]) << r << ":" << c;
            }
            // The file pair tells exactly: a text cell is one whose value
            // is a text.
            ckv::kv_t val;
            const bool istext = rcsheet::inside(w, r, c) && w.getcell(&val, r, c) == 0 && val.isst();
            auto* store = w.store();
            if (store && typeid(*store) == typeid(chfvkv::cffvf) && !istext) {
                chfvkv::rec_t rec{};
                const bool tagged = rcsheet::inside(w, r, c) &&
                                    store->getrecs(&rec, w.cellndx(r, c), 1) == 0 && rec.typ == 'S';
                ASSERT_EQ(maybe[r - first], tagged) << r << ":" << c;
            }
        }
    }
}

void putraw(chfvkv::cffvf& f, int index, std::int32_t typ, const void* val, int n) {
    chfvkv::rec_t r{};
    r.typ = typ;
    std::memcpy(r.val, val, static_cast<std::size_t>(n));
    ASSERT_EQ(f.putrecs(index, 1, &r), 0);
}

TEST(SheetNumbers, EveryKindOfCell) {
    mxtest::TempDir dir;
    chfvkv::cffvf f(dir.file("s.f").c_str(), dir.file("s.v").c_str());
    cwrcs w(&f);
    ASSERT_EQ(w.load(), 0);
    const double inf = std::numeric_limits<double>::infinity();
    const double reals[] = {0.0,
                            -0.0,
                            1.5,
                            -2.75,
                            2147483647.9,
                            -2147483648.5,
                            2147483648.0,
                            -2147483649.0,
                            1e300,
                            -1e300,
                            inf,
                            -inf,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::denorm_min(),
                            20000101.0};
    int col = 0;
    for (double d : reals) ASSERT_EQ(w.setsd(0, col++, d), 0);
    col = 0;
    for (int v : {0, 1, -1, 20240229, INT32_MAX, INT32_MIN}) {
        ASSERT_EQ(w.setsi(1, col, v), 0);
        ASSERT_EQ(w.setda(2, col++, v), 0);
    }
    ASSERT_EQ(w.setst(3, 0, "12.5"), 0);
    ASSERT_EQ(w.setst(3, 1, "x"), 0);
    ASSERT_EQ(w.setna(3, 2), 0);
    ASSERT_EQ(w.setcellk(3, 3, '~'), 0);
    ASSERT_EQ(w.setcellk(3, 4, 'E'), 0);
    int here = 0;
    ASSERT_EQ(w.setcellk(3, 5, 'A', static_cast<void*>(&here)), 0);
    ASSERT_EQ(w.setsi(5, 14, 9), 0);  // row 4 and the rest of row 5 stay as grown
    sameeverywhere(w);
    // Damaged records: an unknown tag, no tag, a text with no length or
    // one pointing past the texts.
    const std::int32_t words[4] = {0, 0, 0, 0};
    const std::int32_t far[4] = {1 << 30, 0, 0, 0};
    const std::int32_t bad[4] = {0, 0, 0, 0};
    putraw(f, w.cellndx(4, 0), 'Q', words, 16);
    putraw(f, w.cellndx(4, 1), 0, words, 16);
    putraw(f, w.cellndx(4, 2), 'S', bad, 16);
    putraw(f, w.cellndx(4, 3), 'S', far, 16);
    putraw(f, w.cellndx(4, 4), 'N', far, 16);
    sameeverywhere(w);
    ASSERT_EQ(f.flush(), 0);
    sameeverywhere(w);
}

TEST(SheetNumbers, RandomSheetsAndAClosedStore) {
    mxtest::TempDir dir;
    chfvkv::cffvf f(dir.file("r.f").c_str(), dir.file("r.v").c_str());
    cwrcs w(&f);
    ASSERT_EQ(w.load(), 0);
    std::mt19937 gen(4242);
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 400; ++k) {
            const int r = static_cast<int>(gen() % 60), c = static_cast<int>(gen() % 12);
            switch (gen() % 5) {
            case 0: w.setsi(r, c, static_cast<int>(gen())); break;
            case 1: w.setsd(r, c, static_cast<double>(static_cast<std::int32_t>(gen())) / 3); break;
            case 2: w.setda(r, c, 19000101 + static_cast<int>(gen() % 2000000)); break;
            case 3: w.setst(r, c, "t"); break;
            default: w.setna(r, c); break;
            }
        }
        sameeverywhere(w);
        if (round % 2) {
            ASSERT_EQ(f.flush(), 0);
        }
    }
    // A table without a store, and a store that is closed.
    cwrcs none(nullptr);
    sameeverywhere(none);
    const int rows = w.nrows(), cols = w.ncols();
    ASSERT_EQ(f.close(nullptr), 0);
    ASSERT_GT(rows, 0);
    for (int c = 0; c < cols; ++c) {
        double a = 1, b = 1;
        ASSERT_EQ(rcsheet::real(w, 0, c, &a), plainreal(w, 0, c, &b));
        ASSERT_EQ(a, b);
    }
}

// A sheet pair written with a few cells (one text), closed.
void writepair(const std::string& f, const std::string& v, double first) {
    rctest::Sheet s;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 6; ++c) s.num(r, c, first + r * 10 + c);
    s.text(2, 1, "DT START");
    s.write(f, v);
}

// A held pair is unchanged while its files are as hold found them and
// reading it changes nothing; every kind of change (this program's own
// write, whatever the clock says, a file replaced, grown or given another
// time) makes it changed. A pair never held is never taken as unchanged.
TEST(SheetPair, HeldPairSeesEveryChange) {
    mxtest::TempDir dir;
    const std::string f = dir.file("h.f"), v = dir.file("h.v");
    writepair(f, v, 0);
    writepair(dir.file("o.f"), dir.file("o.v"), 500);
    {
        rcsheet::pair p(f.c_str(), v.c_str());
        EXPECT_FALSE(p.unchanged());
        EXPECT_EQ(p.hold(), -1);  // not open
        ASSERT_EQ(p.open(), 0);
        EXPECT_FALSE(p.unchanged());
        ASSERT_EQ(p.hold(), 0);
        EXPECT_TRUE(p.unchanged());
        double d = 0;
        ASSERT_EQ(rcsheet::real(p.sheet(), 39, 5, &d), 0);
        EXPECT_EQ(d, 395);
        char t[16];
        ASSERT_EQ(rcsheet::text(p.sheet(), 2, 1, t), 0);
        EXPECT_STREQ(t, "DT START");
        EXPECT_TRUE(p.unchanged());
    }
    const struct {
        const char* name;
        void (*change)(const std::string& f, const std::string& v, mxtest::TempDir& dir);
    } changes[] = {
        {"a cell written here",
         [](const std::string& f, const std::string& v, mxtest::TempDir&) {
             chfvkv::cffvf pair(f.c_str(), v.c_str());
             cwrcs w(&pair);
             ASSERT_EQ(w.load(), 0);
             w.sethead(0, 0);
             w.setsd(5, 5, -1);
             ASSERT_EQ(w.save(0), 0);
         }},
        {"another file written here (a change this program made, whatever the clock says)",
         [](const std::string&, const std::string&, mxtest::TempDir& dir) {
             std::FILE* other = win32::fopen(dir.file("other.txt").c_str(), "wb");
             ASSERT_NE(other, nullptr);
             std::fclose(other);
         }},
        {"the fixed part replaced",
         [](const std::string& f, const std::string&, mxtest::TempDir& dir) {
             ASSERT_EQ(std::rename(dir.file("o.f").c_str(), f.c_str()), 0);
         }},
        {"the text part replaced",
         [](const std::string&, const std::string& v, mxtest::TempDir& dir) {
             ASSERT_EQ(std::rename(dir.file("o.v").c_str(), v.c_str()), 0);
         }},
        {"the fixed part grown",
         [](const std::string& f, const std::string&, mxtest::TempDir&) {
             struct ::stat st {};
             ASSERT_EQ(::stat(f.c_str(), &st), 0);
             ASSERT_EQ(::truncate(f.c_str(), st.st_size + 24), 0);
         }},
        {"the text part given another time",
         [](const std::string&, const std::string& v, mxtest::TempDir&) {
             const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, v.c_str(), times, 0), 0);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        writepair(f, v, 0);
        writepair(dir.file("o.f"), dir.file("o.v"), 500);
        rcsheet::pair p(f.c_str(), v.c_str());
        ASSERT_EQ(p.open(), 0);
        ASSERT_EQ(p.hold(), 0);
        ASSERT_TRUE(p.unchanged());
        c.change(f, v, dir);
        EXPECT_FALSE(p.unchanged());
    }
}

}  // namespace
