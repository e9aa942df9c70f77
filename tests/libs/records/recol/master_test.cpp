#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "linesink.h"
#include "tempdir.h"
#include "recol/master.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"

namespace {

using crecol::cmaster;

std::string join(const std::vector<std::string>& v, const char* eol) {
    std::string s;
    for (const auto& l : v) s += l + eol;
    return s;
}

const std::vector<std::string> kExample = {
    "server header line",
    "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2",
    "!!schema |unit|code si|name string l20|*byname name",
    "!!datasize 2",
    "!!specline |code|name",
    "!!dataline |7|Tonnes",
    "!!dataline |3|Kilograms",
};

TEST(Master, ExampleInLfAndCrlf) {
    mxtest::TempDir dir;
    for (const char* eol : {"\n", "\r\n"}) {
        cmaster m;
        m.reset(dir.write("unit.dt", join(kExample, eol)).c_str());
        ASSERT_EQ(m.load(), 0) << (eol[0] == '\r' ? "CRLF" : "LF");
        EXPECT_EQ(m.isloaded(), 1);
        EXPECT_EQ(m.datasize(), 2);
        EXPECT_EQ(m.findcol("name"), 1);
        EXPECT_EQ(m.findndx("byname"), 0);
        EXPECT_EQ(m.colsize(1), 20);
        EXPECT_EQ(m.getstr(1), nullptr);  // no row made current yet
        EXPECT_EQ(m.openndx(0), 0);
        ASSERT_EQ(m.first(0), 0);
        EXPECT_STREQ(m.getstr(1), "Kilograms");
        EXPECT_EQ(m.getsi(0), 3);
        ASSERT_EQ(m.next(0), 0);
        EXPECT_STREQ(m.getstr(1), "Tonnes");  // no "\r" kept at the line's end
        EXPECT_EQ(m.next(0), -1);
        EXPECT_STREQ(m.getstr(1), "Tonnes");  // a failed move keeps the row
        EXPECT_EQ(m.find(0, "Tonnes"), 0);
        EXPECT_EQ(m.getsi(0), 7);
        EXPECT_EQ(m.getsl(0), 7);
        EXPECT_EQ(m.getsL(0), 7);
        EXPECT_EQ(m.getss(0), 7);
        EXPECT_EQ(m.find(0, "Grams"), -1);
        EXPECT_EQ(m.findle(0, "Lbs"), 0);
        EXPECT_STREQ(m.getstr(1), "Kilograms");
        EXPECT_EQ(m.findge(0, "Lbs", 0), 0);  // extra arguments are ignored
        EXPECT_STREQ(m.getstr(1), "Tonnes");
        mxtest::LineSink out;
        EXPECT_EQ(m.locvis(&out), 0);
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_EQ(out.lines[0], "[7|Tonnes]");
        EXPECT_EQ(m.closendx(0), 0);
        EXPECT_EQ(m.closendx(0), -1);  // never harmful on a closed index
    }
}

TEST(Master, IndexWithIndexColumnAndEqualKeys) {
    mxtest::TempDir dir;
    cmaster m(dir.write("t.dt",
                        "!!schemasize nrec 1 ndx 2 ncol 3 nseg 2 nssp 300 ntyp 3\n"
                        "!!schema ;t;grp si;nm string l8;pos si;*byname nm;#bygrp ^pos grp\n"
                        "!!datasize 5\n!!specline ;grp;nm\n"
                        "!!dataline ;2;b\n!!dataline ;1;e\n!!dataline ;2;a\n!!dataline ;3;c\n"
                        "!!dataline ;1;d\n")
                  .c_str());
    ASSERT_EQ(m.load(), 0);
    // The first index orders the records themselves.
    std::vector<std::string> names;
    for (int r = m.first(0); r == 0; r = m.next(0)) names.push_back(m.getstr(1));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The second keeps its order in the column pos; compare keys only,
    // equal keys need not keep their order.
    std::vector<int> grp;
    for (int r = m.first(1); r == 0; r = m.next(1)) grp.push_back(m.getsi(0));
    EXPECT_EQ(grp, (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(m.find(1, 2), 0);
    EXPECT_EQ(m.getsi(0), 2);
    EXPECT_EQ(m.findge(1, 4), -1);
    EXPECT_EQ(m.findle(1, 2), 0);
    EXPECT_EQ(m.getsi(0), 2);
}

struct bad_case {
    const char* what;
    std::string text;
};

TEST(Master, RefusedFiles) {
    const std::string head = "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n";
    const std::string schema = "!!schema |unit|code si|name string l20|*byname name\n";
    const std::vector<bad_case> cases = {
        {"dataline before specline", head + schema + "!!datasize 2\n!!dataline |7|Tonnes\n"},
        {"schema before schemasize", schema + head + "!!datasize 2\n"},
        {"specline before datasize", head + schema + "!!specline |code|name\n"},
        {"header with an option", head + "!!schema |unit packed|code si|*byname code\n!!datasize 2\n"},
        {"unknown spec column", head + schema + "!!datasize 2\n!!specline |code|nope\n"},
        {"no rows announced", head + schema + "!!datasize 0\n"},
        {"no datasize at all", head + schema},
        // Mended limits: the file comes from outside.
        {"schema tables over 20000 bytes", "!!schemasize nrec 1 ncol 2 nssp 19900\n"},
        {"key over 300 bytes",
         "!!schemasize nrec 1 ndx 1 ncol 1 nseg 1 nssp 200 ntyp 1\n!!schema |u|nm string l400|*k nm\n"
         "!!datasize 1\n"},
        {"record over 20000 bytes",
         "!!schemasize nrec 1 ncol 1 nssp 200 ntyp 1\n!!schema |u|nm string l30000|x\n!!datasize 1\n"},
        {"rows over 2^31-1 bytes", head + schema + "!!datasize 200000000\n"},
        {"text column of no width",
         head + "!!schema |unit|code si|name string l]20|*byname name\n!!datasize 2\n!!specline |code|name\n"
                "!!dataline |7|Tonnes\n!!dataline |3|Kilograms\n"},
        {"second datasize", head + schema + "!!datasize 2\n!!datasize 3\n"},
        {"schemasize after the rows", head + schema + "!!datasize 2\n" + head},
        {"line over 19999 characters", head + schema + "!!datasize 2\n!!specline |code|name\n!!dataline |7|" +
                                           std::string(20000, 'x') + "\n"},
    };
    mxtest::TempDir dir;
    for (const auto& c : cases) {
        cmaster m(dir.write("bad.dt", c.text).c_str());
        EXPECT_EQ(m.load(), -1) << c.what;
        EXPECT_EQ(m.isloaded(), 0) << c.what;
    }
    // Over 200 spec columns: refused, not read past the spec table.
    std::string many =
        "!!schemasize nrec 1 ncol 2 nssp 200 ntyp 1\n!!schema |u|a si|b si|x\n!!datasize 1\n"
        "!!specline ";
    for (int i = 0; i < 201; ++i) many += "|a";
    cmaster m(dir.write("many.dt", many + "\n").c_str());
    EXPECT_EQ(m.load(), -1);
}

TEST(Master, ShortAndSurplusLines) {
    mxtest::TempDir dir;
    std::string text =
        "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
        "!!schema |unit|code si|name string l20|*bycode code\n!!datasize 10\n!!specline |code|name\n"
        "!!dataline |99\n";  // fewer fields than the spec line: no row
    for (int i = 0; i < 12; ++i) text += "!!dataline |" + std::to_string(i) + "|n" + std::to_string(i) + "\n";
    cmaster m(dir.write("u.dt", text).c_str());
    ASSERT_EQ(m.load(), 0);
    EXPECT_EQ(m.datasize(), 10);
    EXPECT_EQ(m.dict()->maxrec(0), 10);  // 10 announced, 12 given: the first 10
    EXPECT_EQ(m.find(0, 99), -1);
    EXPECT_EQ(m.find(0, 9), 0);
    EXPECT_EQ(m.find(0, 10), -1);
    // A trailing separator gives one more, empty field.
    cmaster t(dir.write("t.dt",
                        "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
                        "!!schema |unit|code si|name string l20|*bycode code\n!!datasize 1\n"
                        "!!specline |code|name\n!!dataline |5|\n")
                  .c_str());
    ASSERT_EQ(t.load(), 0);
    ASSERT_EQ(t.first(0), 0);
    EXPECT_STREQ(t.getstr(1), "");
    EXPECT_EQ(t.getsi(0), 5);
}

// The announced row count is outside input: the rows' area gets room only
// for as many rows as the file has lines for, not for the count.
TEST(Master, RoomForTheRowsTheFileHolds) {
    mxtest::TempDir dir;
    const std::string text =
        "!!schemasize nrec 1 ndx 1 ncol 1 nseg 1 nssp 200 ntyp 1\n"
        "!!schema |unit|code si|*bycode code\n!!datasize 400000000\n!!specline |code\n"
        "!!dataline |3\n!!dataline |1\n!!dataline |2\n";
    cmaster m(dir.write("big.dt", text).c_str());
    ASSERT_EQ(m.load(), 0);
    EXPECT_EQ(m.datasize(), 400000000);
    EXPECT_GE(m.dict()->maxrec(0), 3);
    EXPECT_LE(m.dict()->maxrec(0), static_cast<int>(text.size()) / 10 + 1);
    std::vector<int> codes;
    for (int r = m.first(0); r == 0; r = m.next(0)) codes.push_back(m.getsi(0));
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3}));
}

TEST(Master, NothingLoaded) {
    cmaster m;
    EXPECT_EQ(m.load(), -1);  // empty path
    EXPECT_EQ(m.isloaded(), 0);
    EXPECT_EQ(m.colsize(0), -1);
    EXPECT_EQ(m.ndxsize(0), -1);
    EXPECT_EQ(m.colname(0), nullptr);
    EXPECT_EQ(m.findcol("x"), -1);
    EXPECT_EQ(m.openndx(0), -1);
    EXPECT_EQ(m.first(0), -1);
    EXPECT_EQ(m.find(0, "x"), -1);
    EXPECT_EQ(m.getstr(0), nullptr);
    EXPECT_EQ(m.getsc(0), '?');
    EXPECT_EQ(m.getsi(0), -1);
    EXPECT_EQ(m.getsL(0), -1);
    EXPECT_EQ(m.locvis(nullptr), -1);
    m.reset("/nonexistent/x.dt");
    EXPECT_EQ(m.load(), -1);
    EXPECT_STREQ(m.getpath(), "/nonexistent/x.dt");
}

TEST(Master, TypedGettersWithoutRowAndLogLines) {
    mxtest::TempDir dir;
    const std::string log = dir.file("d.log");
    dlogctl("+t(oN)w%s", log.c_str());
    cmaster m;
    EXPECT_EQ(m.load(), -1);  // empty path: no log line
    m.reset(dir.write("unit.dt", join(kExample, "\n")).c_str());
    ASSERT_EQ(m.load(), 0);
    tu::dlog_reset();
    const std::string got = mxtest::TempDir::read(log);
    EXPECT_EQ(got.rfind("OPEN [" + std::string(m.getpath()) + "]= ", 0), 0u) << got;
    EXPECT_NE(got.find("\nCLOSE ["), std::string::npos) << got;
    EXPECT_EQ(m.getsi(0), -1);  // no current row
    EXPECT_EQ(m.getsc(0), '?');
    mxtest::LineSink out;
    EXPECT_EQ(m.locvis(&out), 0);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], "");
}

// What a key search leaves for the caller to see: its answer, the current
// row (by its qty, unique), and where next and prev then go.
std::vector<int> findseen(cmaster& m, int ndx, int mode, int k) {
    std::vector<int> v;
    v.push_back(m.findmode(ndx, mode, k));
    v.push_back(m.getsi(1));
    v.push_back(m.next(ndx));
    v.push_back(m.getsi(1));
    v.push_back(m.findmode(ndx, mode, k));
    v.push_back(m.prev(ndx));
    v.push_back(m.getsi(1));
    v.push_back(m.prev(ndx));
    v.push_back(m.getsi(0));
    return v;
}

// Key searches on a loaded master's integer indexes (the rows its own) leave
// exactly what the same searches leave on a master whose dictionary was
// handed on (every landing of the key copy checked against the rows) and,
// while the indexes are in key order, on one searching through the
// descriptors: eq, ge, le, lt, gt, ne; hits, misses, keys before the first
// and after the last, equal keys; after rows changed through getstr's
// address, in key order and out of it, and with an index position that
// names no row.
TEST(Master, IntegerSearchesAsWithEveryLandingChecked) {
    mxtest::TempDir dir;
    std::string text =
        "!!schemasize nrec 1 ndx 2 ncol 4 nseg 2 nssp 300 ntyp 3\n"
        "!!schema ;t;code si;qty si;nm string l8;pos si;*byqty qty;#bycode ^pos code\n"
        "!!datasize 40\n!!specline ;code;qty;nm\n";
    for (int i = 0; i < 40; ++i)  // codes 0-30 in steps of 3, most of them repeated
        text += "!!dataline ;" + std::to_string((i * 7) % 11 * 3) + ";" + std::to_string((i * 13) % 40) +
                ";r" + std::to_string(i) + "\n";
    const std::string path = dir.write("codes.dt", text);
    // Rows changed through the address getstr gives, after the searches
    // made the key copies: the row found by key on index ndx gets v in col.
    struct change_t {
        const char* what;
        int ndx, key, col;
        std::int32_t v;
        bool inorder;  // the indexes stay in key order
    } const changes[] = {
        {"unchanged", 0, 0, -1, 0, true},
        {"the first code 12 becomes 11", 1, 12, 0, 11, true},
        {"a qty written with its own value", 0, 7, 1, 7, true},
        {"the first code 27 becomes 1", 1, 27, 0, 1, false},
        {"a code 0 becomes 30", 1, 0, 0, 30, false},
        {"an index position names row 5", 1, 18, 3, 5, false},
        {"an index position past the rows", 1, 18, 3, 9999, false},
        {"an index position below the rows", 1, 6, 3, -3, false},
    };
    for (const change_t& c : changes) {
        SCOPED_TRACE(c.what);
        cmaster own(path.c_str()), open(path.c_str()), plain(path.c_str());
        for (cmaster* m : {&own, &open, &plain}) ASSERT_EQ(m->load(), 0);
        ASSERT_NE(open.dict(), nullptr);  // handed on: checks every landing
        plain.dict()->setfastpaths(0);
        auto compare = [&](bool inorder) {
            for (int round = 0; round < 2; ++round)  // the key copies are made in the first
                for (int ndx = 0; ndx < 2; ++ndx)
                    for (int k = -2; k <= 42; ++k)
                        for (int mode = 0; mode <= 6; ++mode) {
                            const std::vector<int> so = findseen(own, ndx, mode, k),
                                                   sc = findseen(open, ndx, mode, k);
                            ASSERT_EQ(so, sc) << "index " << ndx << " key " << k << " mode " << mode;
                            if (inorder) {
                                ASSERT_EQ(so, findseen(plain, ndx, mode, k))
                                    << "index " << ndx << " key " << k << " mode " << mode;
                            }
                        }
        };
        compare(true);
        if (c.col >= 0) {
            const int rc = own.find(c.ndx, c.key);
            ASSERT_EQ(rc, 0);
            for (cmaster* m : {&own, &open, &plain}) {
                if (m != &own) {
                    ASSERT_EQ(m->find(c.ndx, c.key), rc);
                }
                ASSERT_EQ(m->getsi(1), own.getsi(1));
                char* at = m->getstr(c.col);
                ASSERT_NE(at, nullptr);
                std::memcpy(at, &c.v, sizeof c.v);
            }
        }
        compare(c.inorder);
    }
}

// Each row loads as the dictionary's record from a text line ("ld1") builds
// it, byte for byte: plain, blank, signed, radix-prefixed, overflowing,
// quoted, long and empty fields, surplus fields, rows too short for the
// spec line (none), another delimiter, and a second spec line after rows
// of the first; and so does the file cut at every byte of its last rows.
TEST(Master, RowsAsRecordsFromTextLines) {
    mxtest::TempDir dir;
    const std::string head =
        "!!schemasize nrec 1 ndx 0 ncol 5 nseg 0 nssp 300 ntyp 5\n"
        "!!schema |t|code si|qty:2 si (4) ~|nm string l12 [none]|day jymd|price amt2|\n"
        "!!datasize 60\n";
    const std::vector<std::string> lines = {
        "!!specline |code|qty:1|nm|day|price",
        "!!dataline |7|2|Tonnes|20240229|12.34",
        "!!dataline | 12|\t-3|  blank led|20230230|-0.5",
        "!!dataline |+5|0x1F|\"quo\\\"ted\"|bad|1e3",
        "!!dataline |99999999999|-2147483649|a text longer than its field|0|7",
        "!!dataline |||||",
        "!!dataline |1|2|three|20200101|5|surplus|fields",
        "!!dataline |1|2|short",
        "!!dataline",
        "!!dataline |",
        "!!dataline ;8;9;semi|colon;20211231;3.5",
        "!!specline |nm|code",
        "!!dataline |second|31",
        "!!dataline |0012|0b101",
        "!!dataline |last|-0",
    };
    const std::string body = join(lines, "\n");
    const std::size_t lastrows = body.size() - (lines.end()[-1].size() + lines.end()[-2].size() + 3);
    for (std::size_t cut = lastrows; cut <= body.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string text = body.substr(0, cut);
        cmaster m(dir.write("rows.dt", head + text).c_str());
        ASSERT_EQ(m.load(), 0);
        crecol::cdataict* d = m.dict();
        ASSERT_NE(d, nullptr);
        const int loaded = d->maxrec(0);
        // The same lines again, through the dictionary's own text path.
        crecol::colel_t spec[cmaster::kMaxSpec + 1];
        int nspec = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t eol = text.find('\n', at);
            if (eol == std::string::npos) eol = text.size();
            std::string line = text.substr(at, eol - at);
            at = eol + 1;
            const char* payload = line.c_str() + 10;
            if (*payload) ++payload;
            if (line.rfind("!!specline", 0) == 0)
                ASSERT_TRUE(d->schema->colelstext(spec, &nspec, cmaster::kMaxSpec + 1, payload, "ld1"));
            else if (line.rfind("!!dataline", 0) == 0)
                d->addrec(spec, nspec, payload, "ld1");
        }
        ASSERT_EQ(d->maxrec(0), 2 * loaded);
        const int es = d->schema->recsize(0);
        for (int r = 0; r < loaded; ++r) {
            ASSERT_EQ(d->seekrec(0, r, 0), 0);
            const std::string got(static_cast<const char*>(d->recaddr(0)), static_cast<std::size_t>(es));
            ASSERT_EQ(d->seekrec(0, loaded + r, 0), 0);
            const std::string want(static_cast<const char*>(d->recaddr(0)), static_cast<std::size_t>(es));
            EXPECT_EQ(got, want) << "row " << r;
        }
        EXPECT_GE(loaded, 8);
    }
}

// readstr answers what getstr answers, walking either index both ways, and
// null where getstr is null (no row, a bad column, nothing loaded); a file
// cut short, its last line half written and fewer rows than announced,
// loads the rows it holds and walks them the same way.
TEST(Master, ReadstrAsGetstr) {
    mxtest::TempDir dir;
    const std::string head =
        "!!schemasize nrec 1 ndx 2 ncol 3 nseg 2 nssp 300 ntyp 3\n"
        "!!schema |t|code si|nm string l12|pos si|*byname nm|#bycode ^pos code\n!!datasize 30\n"
        "!!specline |code|nm\n";
    std::string rows, ten;
    for (int i = 0; i < 30; ++i) {
        rows += "!!dataline |" + std::to_string((i * 7) % 30) + "|n" + std::to_string(i) + "\n";
        if (i == 9) ten = rows;
    }
    struct file_t {
        const char* what;
        std::string text;
        int rows;
    } const files[] = {
        {"whole", head + rows, 30},
        {"cut in its last line", head + rows.substr(0, rows.size() - 6), 30},
        {"ten rows of thirty", head + ten, 10},
    };
    for (const file_t& f : files) {
        SCOPED_TRACE(f.what);
        cmaster m(dir.write("cut.dt", f.text).c_str());
        ASSERT_EQ(m.load(), 0);
        EXPECT_EQ(m.readstr(1), nullptr);  // no row made current yet
        int seen = 0;
        for (int ndx = 0; ndx < 2; ++ndx) {
            for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx), ++seen) {
                ASSERT_NE(m.readstr(1), nullptr);
                EXPECT_EQ(m.readstr(1), m.getstr(1));
                EXPECT_EQ(m.readstr(0), m.getstr(0));
            }
            for (int rc = m.endndx(ndx); rc == 0; rc = m.prev(ndx)) EXPECT_EQ(m.readstr(1), m.getstr(1));
            EXPECT_EQ(m.readstr(1), m.getstr(1));  // a failed move keeps the row
        }
        EXPECT_GE(seen, 2 * (f.rows - 1));
        EXPECT_LE(seen, 2 * f.rows);
        EXPECT_EQ(m.readstr(-1), nullptr);
        EXPECT_EQ(m.readstr(3), nullptr);
    }
    cmaster none;
    EXPECT_EQ(none.readstr(0), nullptr);
}

}  // namespace
