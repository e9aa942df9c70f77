// The row/column-file kit over a small sheet pair written by the test: the
// column information, lookups by field name, the sort and its write-back,
// and the path guard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "expr/pathguard.h"
#include "fields/ffvf.h"
#include "kitrun.h"
#include "kits/kitrcs.h"
#include "rcs/wrcs.h"
#include "tempdir.h"
#include "win32/pathwithin.h"

namespace {

using kittest::show;

// Ten rows, five columns; FR 2, KR 2, FC 1, COLINFO "1" (when given):
// row 1 the type information, row 3 (COLINFO + FR) the names, rows 4-9 the
// data: SALES (column 1), PROFIT (2), REGION (4).
void writesheet(const std::string& base, bool withcolinfo = true) {
    // A sheet is the pair base.f and base.v. The ASSERTs here leave this helper but not its
    // caller, so a test goes on after a failed write and fails again on the values it reads.
    chfvkv::cffvf f((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs w(&f);
    ASSERT_EQ(w.load(), 0);
    w.sethead(0, 0);  // the cells below are counted from the corner
    w.setst(1, 0, "x");
    // The text opens with its own delimiters, here ; between the fields and = inside one; row 3
    // uses | instead.
    w.setst(1, 1, ";=fieldname=SALES;pk=1;datatype=4");
    w.setst(1, 2, ";=fieldname=PROFIT;datatype=5");
    // An integer where the other columns have text, here and in row 3, leaves column 3 without
    // name or type: coltype and getfname must give er for it.
    w.setsi(1, 3, 7);
    // pk without a value does not make a key column, as getkeycols gives just 1. With no datatype
    // either, coltype of column 4 is er.
    w.setst(1, 4, ";=pk;fieldname=REGION");
    w.setst(3, 1, "|=fieldname=SALES|unitname=Rs");
    w.setst(3, 2, "|=fieldname=PROFIT");
    w.setsi(3, 3, 7);
    w.setst(3, 4, "|=fieldname=REGION");
    // Rows 6 and 7 agree in SALES (2) and PROFIT (30) but differ in region (N, S). The isnextof
    // rows rest on this: 0 for SALES|PROFIT, -1 for SALES|REGION. The two rows with SALES 1 let a
    // second sort key show its effect.
    const int sales[] = {3, 1, 2, 2, 5, 1};
    const int profit[] = {10, 20, 30, 30, 50, 60};
    const char* region[] = {"N", "S", "N", "S", "E", "S"};
    for (int i = 0; i < 6; ++i) {
        w.setsi(4 + i, 1, sales[i]);
        w.setsi(4 + i, 2, profit[i]);
        w.setst(4 + i, 4, region[i]);
    }
    // FR and KR add up to 4, the first data row.
    w.setfr(2);
    w.setkr(2);
    w.setfc(1);
    if (withcolinfo) w.setcolinfo("1");
    ASSERT_EQ(w.save(0), 0);
}

// dir must stay declared before base, whose initializer calls it.
struct sheet {
    mxtest::TempDir dir;
    std::string base = dir.file("sheet");
    explicit sheet(bool withcolinfo = true) { writesheet(base, withcolinfo); }
    // The program with h the open sheet; closes it afterwards.
    std::string run(const std::string& body) {
        kittest::runner r;
        const std::string got = show(r.run("gvar h, g; h = openrcs(\"" + base + "\"); " + body));
        // The first program leaves the sheet open. Opening the same base again yields the handle
        // already open, so this second program can close it without sharing variables with the
        // first. The result is already copied into got by then.
        kittest::runner c;
        c.run("closercs(openrcs(\"" + base + "\"))");
        return got;
    }
};

struct rcsrow {
    const char* body;
    const char* want;
};

class RcsRun : public ::testing::TestWithParam<rcsrow> {};

TEST_P(RcsRun, Result) {
    // Each row gets newly written files, so a row that sorts cannot change what the next one
    // reads.
    sheet s;
    EXPECT_EQ(s.run(GetParam().body), GetParam().want) << GetParam().body;
}

// The body runs with h open. rcsns 10 and rcsne 5 read as 10 * 10 + 5 = 105. In the row with the
// missing path, typeof(g) is 3 and 3 * 10 + 10 / 10 = 31, which shows that the failed open left h
// usable.
INSTANTIATE_TEST_SUITE_P(
    Kit, RcsRun,
    ::testing::Values(
        rcsrow{"typeof(h)", "sn:6"}, rcsrow{"rcsns(h) * 10 + rcsne(h)", "sn:105"},
        rcsrow{"getkeycols(h)", "st:1"}, rcsrow{"coltype(h, 1)", "sn:4"}, rcsrow{"coltype(h, 2)", "sn:5"},
        rcsrow{"coltype(h, 3)", "er"}, rcsrow{"coltype(h, 4)", "er"}, rcsrow{"coltype(h, 5)", "er"},
        rcsrow{"coltype(h, \"1\")", "er"}, rcsrow{"getfname(h, 1)", "st:SALES"},
        rcsrow{"getfname(h, 4)", "st:REGION"}, rcsrow{"getfname(h, 3)", "er"},
        rcsrow{"get(h, 1, \"UNITNAME\")", "st:Rs"}, rcsrow{"get(h, 1, \"fieldName\")", "st:SALES"},
        rcsrow{"get(h, 1, \"missing\")", "er"}, rcsrow{"get(h, 1, \"unit\")", "sn:0"},
        rcsrow{"get(h, 1, \"Header\")", "sn:0"}, rcsrow{"getexg(h, 1)", "sn:5"},
        rcsrow{"getunit(h, 1)", "sn:0"}, rcsrow{"getfheader(h, 1)", "sn:0"},
        rcsrow{"getcolof(h, \"SALES|PROFIT\")", "sn:1"}, rcsrow{"getcolof(h, \"region\")", "sn:4"},
        rcsrow{"getcolof(h, \"NOPE\")", "er"}, rcsrow{"getcolof(h, \"\")", "er"},
        rcsrow{"isnextof(h, 6, \"SALES|PROFIT\")", "sn:0"},
        rcsrow{"isnextof(h, 6, \"SALES|REGION\")", "sn:-1"}, rcsrow{"isnextof(h, 4, \"SALES\")", "sn:-1"},
        rcsrow{"isnextof(h, 9, \"SALES\")", "sn:-1"}, rcsrow{"isnextof(h, 6, \"NOPE\")", "sn:-1"},
        rcsrow{"isnextof(h, 6, \"\")", "er"}, rcsrow{"getvalue(h, 4, \"PROFIT|SALES\", \"fb\")", "sn:10"},
        rcsrow{"getvalue(h, 10, \"SALES\", \"fb\")", "st:fb"},
        rcsrow{"getvalue(h, 4, \"NOPE\", \"fb\")", "st:fb"}, rcsrow{"getvalue(h, 4, 5, \"fb\")", "er"},
        rcsrow{"getrcsvalue(h, 4, 1)", "sn:3"}, rcsrow{"getrcsvalue(h, 40, 1)", "sn:0"},
        rcsrow{"getrcsvalue(h, 4, 9)", "sn:0"}, rcsrow{"getrcsvalue(h, 4, 1, 9, 9)", "sn:3"},
        rcsrow{"sortrcs(h, 0, \"NOPE\")", "er"}, rcsrow{"sortrcs(h, 0, \"\")", "er"},
        rcsrow{"sortrcs(h, 0, \"SALES desc|PROFIT\")", "sn:0"}, rcsrow{"test(h)", "sn:0"},
        rcsrow{"g = openrcs(\""
               "/nonexistent/x"
               "\"); typeof(g) * 10 + rcsns(h) / 10",
               "sn:31"},
        rcsrow{"rcsns(nullpd)", "er"}, rcsrow{"rcsne(5)", "er"}, rcsrow{"getkeycols(nullpd)", "er"},
        rcsrow{"closercs(nullpd)", "er"}, rcsrow{"getcolof(arcreate(2), \"SALES\")", "er"}));

// Without COLINFO no name is found: getvalue answers with its fallback, while getcolof and sortrcs
// give er.
TEST(Rcs, EmptyColinfo) {
    sheet s(false);
    EXPECT_EQ(s.run("getkeycols(h)"), "st:");
    EXPECT_EQ(s.run("getcolof(h, \"SALES\")"), "er");
    EXPECT_EQ(s.run("getvalue(h, 4, \"SALES\", \"fb\")"), "st:fb");
    EXPECT_EQ(s.run("sortrcs(h, 0, \"SALES\")"), "er");
}

TEST(Rcs, OpenTwiceAndMissingHalf) {
    sheet s;
    EXPECT_EQ(s.run("g = openrcs(\"" + s.base + "\"); h == g"), "sn:1");
    // The sheet was closed once although it had been opened several times. If it were still open,
    // openrcs could hand it out again without its .v file; er shows that the files are read anew.
    ASSERT_EQ(::unlink((s.base + ".v").c_str()), 0);
    kittest::runner r;
    EXPECT_EQ(show(r.run("openrcs(\"" + s.base + "\")")), "er");
    EXPECT_EQ(mxkits::rcsopen(), nullptr);
}

// The sheet's SALES and PROFIT data columns after a reread, as one text.
std::string columns(const std::string& base) {
    // Reading the files through a new cwrcs checks what was written to disk, not what the kit
    // holds in memory.
    chfvkv::cffvf f((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs w(&f);
    if (w.load() != 0) return "no load";
    std::string out;
    for (int r = 4; r < w.nrows(); ++r) {
        ckv::kv_t a, b;
        w.getcell(&a, r, 1);
        w.getcell(&b, r, 2);
        out += std::to_string(a.payload.sn) + "/" + std::to_string(b.payload.sn) + " ";
    }
    w.save(0);
    return out;
}

TEST(Rcs, SortAndWriteBack) {
    // A trailing - means descending. In the first case 1/60 stands before 1/20, so the mark after
    // SALES takes in PROFIT too. An unknown name is passed over as long as another one is found.
    // With 1 as second argument the key is a column number: 2 is PROFIT.
    const struct {
        const char* call;
        const char* want;
    } cases[] = {
        {"sortrcs(h, 0, \"SALES -|PROFIT\")", "5/50 3/10 2/30 2/30 1/60 1/20 "},
        {"sortrcs(h, 0, \"NOPE|SALES|PROFIT\")", "1/20 1/60 2/30 2/30 3/10 5/50 "},
        {"sortrcs(h, 1, \"2 -\")", "1/60 5/50 2/30 2/30 1/20 3/10 "},
    };
    for (const auto& c : cases) {
        sheet s;
        kittest::runner r;
        // The + puts both return values into one result, so 0 stands for a sort and a close that
        // both gave 0. The close has to come before columns() reads the files.
        EXPECT_EQ(show(r.run("gvar h; h = openrcs(\"" + s.base + "\"); " + c.call + " + closercs(h)")),
                  "sn:0")
            << c.call;
        EXPECT_EQ(columns(s.base), c.want) << c.call;
    }
}

struct within {
    std::string root;
};
// The context is the pointer handed to setpathguard, here a within with the permitted root. A
// result of 0 refuses the path.
int guard(void* context, const char* path, int) {
    return win32::path_within(path, static_cast<within*>(context)->root.c_str());
}

TEST(Rcs, PathGuard) {
    mxtest::TempDir dir;
    const std::string inside = dir.file("in"), outside = dir.file("out");
    ASSERT_EQ(::mkdir(inside.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    writesheet(inside + "/s");
    // The outside sheet is complete and readable, so a 3 for it comes from the guard and not from
    // a missing file.
    writesheet(outside + "/s");
    ASSERT_EQ(::symlink(outside.c_str(), (inside + "/link").c_str()), 0);
    within w{inside};
    // The guard keeps a pointer to the local w, so it must be taken out before this test returns.
    // From here on the checks are EXPECTs, which do not leave the function early.
    cev::setpathguard(guard, &w);
    // typeof gives 6 for an open sheet and 3 for an error. The last three paths begin with the
    // permitted root but lead out of it: by .., through the link, and by .. after a directory that
    // does not exist.
    const struct {
        std::string path;
        const char* want;
    } cases[] = {
        {inside + "/s", "sn:6"},
        {outside + "/s", "sn:3"},
        {inside + "/../out/s", "sn:3"},
        {inside + "/link/s", "sn:3"},
        {inside + "/new/../../out/s", "sn:3"},
    };
    for (const auto& c : cases) {
        kittest::runner r;
        EXPECT_EQ(show(r.run("typeof(openrcs(\"" + c.path + "\"))")), c.want) << c.path;
    }
    kittest::runner r;
    // Closes the sheet that the first case left open.
    r.run("closercs(openrcs(\"" + inside + "/s\"))");
    cev::setpathguard(nullptr, nullptr);
    EXPECT_EQ(win32::path_within(inside.c_str(), inside.c_str()), 1);
    EXPECT_EQ(win32::path_within((inside + "/x/./y").c_str(), inside.c_str()), 1);
    // This path has the root as a text prefix but names a sibling, so comparing characters alone
    // would wrongly let it in.
    EXPECT_EQ(win32::path_within((inside + "x").c_str(), inside.c_str()), 0);
    EXPECT_EQ(win32::path_within("", inside.c_str()), 0);
}

}  // namespace
