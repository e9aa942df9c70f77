// The report executor: its three sections, the worksheet and text roads,
// the context variables, the error text and the debug-log lines of a
// section that does not compile.
#include <gtest/gtest.h>

#include <string>

#include "core/svc/svcviewer.h"
#include "dlogfile.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "repextest.h"

namespace {

using repextest::folders;
using repextest::gridhost;
using repextest::show;

// A sheet pair <tmp>/<name>.f/.v with its context text.
void writesheet(const folders& f, const std::string& name, const char* wsinfo) {
    // Both files share one base name in the tmp folder, and a worksheet run finds the pair again
    // by that name alone, such as "s".
    const std::string base = f.tmp(name);
    chfvkv::cffvf fv((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs w(&fv);
    // ASSERT_EQ returns from the enclosing function, so this helper has to stay void.
    ASSERT_EQ(w.load(), 0);
    w.setsi(2, 2, 7);
    w.setfr(1);
    w.setfc(1);
    w.setwsinfo(wsinfo);
    ASSERT_EQ(w.save(0), 0);
}

TEST(Executor, SectionsRunInOrderAndAFailingInitSkipsWork) {
    // The second init text does not compile: the run answers -1 and work is skipped, so w keeps
    // its seeded -9, yet fini still runs and sets n to 1.
    const struct {
        const char* init;
        int result;
        const char* work;
        const char* fini;
    } cases[] = {
        {"i = 1;", 0, "sn:1", "sn:1"},
        {"i = (;", -1, "sn:-9", "sn:1"},
    };
    for (const auto& c : cases) {
        folders f;
        // The helper takes the work text first, then init, then fini, which is not the order in
        // which they run.
        f.report("r", "w = 1;", c.init, "n = 1;");
        auto ex = std::make_unique<crepex::csectex>();
        // The sections assign these names without a gvar of their own, so the context supplies
        // them. The value -9 tells a section that never ran from one that set 1.
        for (const char* v : {"i", "w", "n"}) ex->setctxnum(v, -9);
        EXPECT_EQ(ex->runtext("out.txt", "r", "s", 0), c.result) << c.init;
        EXPECT_EQ(show(ex->ctxvalue("w")), c.work) << c.init;
        EXPECT_EQ(show(ex->ctxvalue("n")), c.fini) << c.init;
        EXPECT_STREQ(ex->errtext(), "") << "section failures reach the debug log only";
    }
}

TEST(Executor, SectionHeadsMatchWithoutCase) {
    folders f;
    // Init sets i to 2 and work adds 1, so the 3 below needs both heads found and init run first.
    // With [Init] missed, the seeded 0 would give 1.
    f.dir.write("tmp/r.rpt", "[Init]\ni = 2;\n[WORK]\nw = i + 1;\n[fini]\n0;\n");
    auto ex = std::make_unique<crepex::csectex>();
    ex->setctxnum("i", 0);
    ex->setctxnum("w", 0);
    EXPECT_EQ(ex->runtext("o", "r", "s", 0), 0) << ex->errtext();
    EXPECT_EQ(show(ex->ctxvalue("w")), "sn:3");
}

TEST(Executor, OnlyACompiledReportIsRefusedSilently) {
    folders f;
    // There is a .ccr file but no .rpt. The run answers -1 with an empty error text, unlike a
    // report with no file at all, which leaves a message.
    f.dir.write("tmp/r.ccr", "binary");
    auto ex = std::make_unique<crepex::csectex>();
    EXPECT_EQ(ex->runtext("o", "r", "s", 0), -1);
    EXPECT_STREQ(ex->errtext(), "");
}

// A failed worksheet run shows the whole error text over 10 x 10 cells; a
// second failure keeps the first message before the separator.
TEST(Executor, MissingReportsShowInTheWorksheet) {
    folders f;
    // The grid starts with more rows and fewer columns than 10 x 10, so both counts have to
    // change.
    gridhost h(30, 4);
    auto ex = std::make_unique<crepex::csectex>();
    EXPECT_EQ(ex->runaws(&h.grid, "s", "x"), -1);
    EXPECT_EQ(h.grid.GetRowCount(), 10u);
    EXPECT_EQ(h.grid.GetColCount(), 10u);
    CGXRange r;
    ASSERT_TRUE(h.grid.GetCoveredCellsRowCol(9, 9, r));
    // The four edges are packed into one number: top 1, left 1, bottom 9 and right 9 give 1 + 10 +
    // 900 + 9000 = 9911.
    EXPECT_EQ(r.top + r.left * 10 + r.bottom * 100 + r.right * 1000, 1u + 10 + 900 + 9000);
    EXPECT_STREQ(h.grid.GetValueRowCol(1, 1), "Report file 'x' does not exists");
    EXPECT_EQ(ex->runaws(&h.grid, "s", "y"), -1);
    // The separator is the four characters quote, backslash, n, quote, not a line feed.
    EXPECT_STREQ(h.grid.GetValueRowCol(1, 1),
                 "Report file 'x' does not exists\"\\n\"Report file 'y' does not exists");
    EXPECT_EQ(ex->runaws(nullptr, "s", "y"), -1);
    // The messages themselves use single quotes, so the last double quote ends the last separator
    // and the rest is the newest message.
    EXPECT_EQ(std::string(ex->errtext()).substr(std::string(ex->errtext()).rfind('"') + 1),
              "No data provided to execute report");
}

TEST(Executor, ContextTexts) {
    // The first character of a text is its entry separator, here ; or /, and | parts kind, name
    // and value. A num entry needs exactly one value, read up to the first character that is no
    // digit, so " -42x" gives -42. A str entry keeps further bars, as in A|B.
    const struct {
        const char* text;
        const char* name;
        const char* want;
    } cases[] = {
        {";num|top|5;str|title|A|B", "top", "sn:5"},
        {";num|top|5;str|title|A|B", "title", "st:A|B"},
        {"/num|n| -42x/", "n", "sn:-42"},
        {"/NUM|n|abc", "n", "sn:0"},
        {";num|n", "n", "sn:77"},
        {";num|n|1|2", "n", "sn:77"},
        {";str|t", "t", "st:"},
        {";Str|t|x", "t", "st:x"},
        {";other|n|5", "n", "sn:77"},
        {"", "n", "sn:77"},
    };
    for (const auto& c : cases) {
        auto ex = std::make_unique<crepex::csectex>();
        // A result of 77 means that the entry was ignored; setcontext still answers 0 for it.
        ex->setctxnum("n", 77);
        EXPECT_EQ(ex->setcontext(c.text), 0);
        EXPECT_EQ(show(ex->ctxvalue(c.name)), c.want) << c.text;
    }
}

// The standard variables of a worksheet run: the used range of the grid
// and the sheet's path; the sheet's own context text from its store.
TEST(Executor, WorksheetVariables) {
    // Cells (2,3) and (5,1) give row 5 and column 3: the largest row and the largest column, taken
    // from different cells.
    const struct {
        ROWCOL r1, c1, r2, c2;  // cells given a value (0: none)
        const char* row;
        const char* col;
    } cases[] = {{0, 0, 0, 0, "sn:0", "sn:0"}, {2, 3, 5, 1, "sn:5", "sn:3"}};
    for (const auto& c : cases) {
        folders f;
        writesheet(f, "s", ";num|top|5;str|title|A|B");
        // With top 5 from the sheet's context, v is 5 * 100 + 3 + 50000 = 50503 on the filled grid
        // and 50000 on the empty one.
        f.report("r", "v = awsheadrow * 100 + awsheadcol + top * 10000; t = title; p = rcspath;");
        gridhost h(8, 4);
        if (c.r1) h.grid.SetValueRange(CGXRange(c.r1, c.c1), "a");
        if (c.r2) h.grid.SetValueRange(CGXRange(c.r2, c.c2), "b");
        auto ex = std::make_unique<crepex::csectex>();
        for (const char* v : {"v", "t", "p"}) ex->setctxnum(v, 0);
        ASSERT_EQ(ex->runaws(&h.grid, "s", "r"), 0) << ex->errtext();
        EXPECT_EQ(show(ex->ctxvalue("awsheadrow")), c.row);
        EXPECT_EQ(show(ex->ctxvalue("awsheadcol")), c.col);
        EXPECT_EQ(show(ex->ctxvalue("t")), "st:A|B");
        EXPECT_EQ(show(ex->ctxvalue("p")), "st:" + std::string(glob.tmpdir) + "\\s");
        // Position 3 lies just after "sn:", so this is the leading digit of v, which comes from
        // top.
        EXPECT_EQ(show(ex->ctxvalue("v")).substr(3, 1), "5");
        // The run must not leave the grid's update lock on.
        EXPECT_FALSE(h.grid.IsLockUpdate());
    }
}

TEST(Executor, TextRunVariablesAndModes) {
    // Here mode 1 appends and both 0 and 2 replace.
    const struct {
        int mode;
        const char* want;
    } cases[] = {{1, "st:a+"}, {0, "st:w"}, {2, "st:w"}};
    for (const auto& c : cases) {
        folders f;
        f.report("r", "0;");
        auto ex = std::make_unique<crepex::csectex>();
        ASSERT_EQ(ex->runtext("out.txt", "r", "s", c.mode), 0);
        EXPECT_EQ(show(ex->ctxvalue("fopenmode")), c.want);
        EXPECT_EQ(show(ex->ctxvalue("dumpfname")), "st:out.txt");
        // A text run has no grid, so the row is -1 and not the 0 of an empty grid.
        EXPECT_EQ(show(ex->ctxvalue("awsheadrow")), "sn:-1");
        EXPECT_EQ(show(ex->ctxvalue("sdatarow")), "sn:0");
        EXPECT_EQ(show(ex->ctxvalue("rcsheaderrows")), "st:");
    }
}

// Through the viewer service, as the output actions call it: their mode 0
// appends to the text file, 1 replaces it.
TEST(Executor, TextRoadOfTheOutputActions) {
    folders f;
    f.report("r", "gvar h; h = fopenab(outpath, fopenmode); fwriteab(h, \"new\", 3); fcloseab(h);");
    const std::string out = f.dir.file("text/out.txt");
    crepex::csectex* one = svc::viewer().newsectex();
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one, crepex::csectex::one());
    one->setctxstr("outpath", out.c_str());
    f.dir.write("text/out.txt", "old");
    // The service's modes are the reverse of csectex::runtext: 0 appends here, so "old" becomes
    // "oldnew". The outpath set on one reaches the report because the service runs that same
    // executor.
    EXPECT_EQ(svc::viewer().runtext("out.txt", "r", "s", 0), 0) << one->errtext();
    EXPECT_EQ(mxtest::TempDir::read(out), "oldnew");
    EXPECT_EQ(svc::viewer().runtext("out.txt", "r", "s", 1), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), "new");
    svc::viewer().deletesectex(one);
}

// The worksheet view reaches the executor through the viewer service too.
TEST(Executor, WorksheetRoadOfTheViewerService) {
    folders f;
    f.report("r", "setvalue(2, 2, \"filled\");");
    gridhost h(3, 3);
    EXPECT_EQ(svc::viewer().runaws(&h.grid, "s", "r"), 0);
    EXPECT_STREQ(h.grid.GetValueRowCol(2, 2), "filled");
    // The test holds no executor of its own, so one() fetches the shared one for deletion.
    svc::viewer().deletesectex(crepex::csectex::one());
}

TEST(Executor, DebugLinesOfACompileFailure) {
    folders f;
    f.report("r", "gvar a;\na = (1 +;\n", "0;");
    // The log is set up before the run so that it catches the lines of that run.
    mxtest::DlogFile log;
    auto ex = std::make_unique<crepex::csectex>();
    EXPECT_NE(ex->runtext("o", "r", "s", 0), 0);
    const std::string t = log.text();
    // Each line is searched on its own, so their order is not checked. The spelling "complie" has
    // to match the log, and errbuff shows the source line that failed.
    for (const char* line : {"> execab\n", ": dimprog 20000 maxprog 0\n", ": complie rc ", ": varpool vis ",
                             ": Compile failed\n", ": errbuff a = (1 +;\n",
                             "< execab():", ": Section [work] could not be compiled/executed\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
}

TEST(Executor, NamesAndSectionsByName) {
    folders f;
    f.dir.write("tmp/r.rpt",
                "[init]\nn = 0;\n[work]\nw = executesect(\"more\") * 10 + executesect(\"nosuch\");\n"
                "[more]\nn = n + 1;\n[fini]\n0;\n");
    auto ex = std::make_unique<crepex::csectex>();
    // The seeds differ from the results: init resets n to 0 and one run of [more] makes it 1.
    ex->setctxnum("n", 5);
    ex->setctxnum("w", 5);
    ASSERT_EQ(ex->runtext("o", "r", "s", 0), 0);
    EXPECT_EQ(show(ex->ctxvalue("n")), "sn:1");
    // The unknown section yields an error value, which carries through the addition and makes all
    // of w an error.
    EXPECT_EQ(show(ex->ctxvalue("w")), "er");
    const int slot = ex->setctxstr("title", "x");
    // Setting a known name again reuses its slot and replaces the value.
    ASSERT_EQ(ex->setctxstr("title", "y"), slot);
    EXPECT_EQ(show(ex->ctxvalue("title")), "st:y");
}

}  // namespace
