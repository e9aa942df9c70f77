// What a downloaded report may not do: touch files outside the client's
// folders, leave the temporary folder by its names, run without end or
// nest sections without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dlogfile.h"
#include "expr/pathguard.h"
#include "repextest.h"

namespace {

namespace fs = std::filesystem;
using repextest::folders;
using repextest::show;

// A program writes "x" into the path in the variable p (or, with a kit
// call of its own, does that to p); whether the run wrote there.
TEST(Mends, ProgramsTouchOnlyTheClientsFolders) {
    // The table holds one attempt per row. For "~" rows the rest of the path hangs straight off
    // the test root, so "~x" is <root>/x, beside tmp, text and reps rather than in them.
    const struct {
        const char* path;  // inside the test folder; "~" the folder itself
        const char* call;
        // Compared as a prefix of the shown value, so "pd" stands for a handle whose exact text
        // varies, while "pd:null" and "sn:-1" are the two forms of refusal.
        const char* result;
        bool allowed;
    } cases[] = {
        {"tmp/ok.txt", "fopenab(p, \"w\")", "pd", true},
        {"text/ok.txt", "fopenab(p, \"a+\")", "pd", true},
        {"reps/ok.txt", "fopenab(p, \"wb\")", "pd", true},
        {"tmp/../x", "fopenab(p, \"w\")", "pd:null", false},
        {"~x", "fopenab(p, \"w\")", "pd:null", false},
        {"tmp/link/x", "fopenab(p, \"w\")", "pd:null", false},
        {"tmp/dangling", "fopenab(p, \"w\")", "pd:null", false},
        {"tmp/lf", "fopenab(p, \"r+\")", "pd:null", false},
        {"tmp/ok.txt", "fopenab(p, \"w+x\")", "pd:null", false},
        {"~outside/f", "unlink(p)", "sn:-1", false},
        {"~outside/f", "fexist(p)", "sn:-1", false},
        {"~outside/f", "copyfile(\"tmp/copy\", p)", "sn:-1", false},
    };
    for (const auto& c : cases) {
        // Each row gets new folders, so a file written by one row cannot satisfy or spoil the
        // next.
        folders f;
        const std::string root = f.dir.path();
        fs::create_directories(root + "/outside");
        f.dir.write("outside/f", "keep");
        // Three links lie inside the permitted tmp but lead out of it: to a folder, to a file that
        // does not exist yet, and to an existing file. A check of the path's spelling alone would
        // accept all of them.
        fs::create_directory_symlink(root + "/outside", root + "/tmp/link");
        fs::create_symlink(root + "/outside/new", root + "/tmp/dangling");
        fs::create_symlink(root + "/outside/f", root + "/tmp/lf");
        const std::string path = c.path[0] == '~' ? root + "/" + (c.path + 1) : root + "/" + c.path;
        // The write and close run even after a refused call, so h may hold null or -1 there, and
        // the run must still finish with 0.
        f.report("r", std::string("gvar h; r = ") + c.call + "; h = r; fwriteab(h, \"x\", 1); fcloseab(h);");
        mxtest::DlogFile log;
        auto ex = std::make_unique<crepex::csectex>();
        ex->setctxstr("p", path.c_str());
        // No row expects -9, so a program that never assigned r would show up in the comparison
        // below.
        ex->setctxnum("r", -9);
        EXPECT_EQ(ex->runtext("o", "r", "s", 0), 0) << c.path << " " << ex->errtext();
        const std::string got = show(ex->ctxvalue("r"));
        EXPECT_EQ(got.substr(0, std::string(c.result).size()), c.result) << c.path << " " << c.call;
        // The content decides here: outside/f exists in the refused rows too, but holds "keep" and
        // not "x".
        EXPECT_EQ(fs::exists(path) && mxtest::TempDir::read(path) == "x", c.allowed) << c.path;
        // Catches the unlink, the copy onto the file and the "r+" open through tmp/lf, each of
        // which would remove or change it.
        EXPECT_EQ(mxtest::TempDir::read(root + "/outside/f"), "keep") << c.path;
        // The places where an escaped write would land: <root>/x for "tmp/../x" and "~x",
        // outside/x through the folder link, and outside/new through the dangling one.
        EXPECT_FALSE(fs::exists(root + "/x") || fs::exists(root + "/outside/x") ||
                     fs::exists(root + "/outside/new"))
            << c.path;
        // The "w+x" row uses the same path that the first row may write, so its mode is what gets
        // refused and no path message is expected.
        if (!c.allowed && std::string(c.call).find("w+x") == std::string::npos) {
            EXPECT_NE(log.text().find(": refused path "), std::string::npos) << c.path;
        }
    }
}

// The guard lasts for the run only, and a nested run keeps it.
TEST(Mends, GuardOnlyDuringTheRun) {
    folders f;
    f.report("r", "0;");
    auto ex = std::make_unique<crepex::csectex>();
    ASSERT_EQ(ex->runtext("o", "r", "s", 0), 0);
    // This path is in none of the client's folders, so the answer 1 shows that no guard is left
    // once runtext has returned.
    EXPECT_EQ(cev::pathallowed("/anywhere", 1), 1);
}

TEST(Mends, NamesThatWouldLeaveTheTemporaryFolder) {
    folders f;
    // Placed one level above tmp, so "../r" would find a complete report there. The refusal must
    // therefore come from the name, not from a missing file.
    f.dir.write("r.rpt", "[init]\n0;\n[work]\n0;\n[fini]\n0;\n");
    f.report("ok", "0;");
    repextest::gridhost h(3, 3);
    const std::string longname(200, 'a');
    for (const char* name : {"../r", "..", "a/b", "a\\b", "", "a\tb", longname.c_str()}) {
        auto ex = std::make_unique<crepex::csectex>();
        EXPECT_EQ(ex->runtext("o", name, "s", 0), -1) << name;
        // Compared straight after the first refusal, before the calls below can add messages of
        // their own.
        EXPECT_STREQ(ex->errtext(), "No data provided to execute report") << name;
        EXPECT_EQ(ex->runtext("o", "ok", name, 0), -1) << name;
        EXPECT_EQ(ex->runaws(&h.grid, name, "ok"), -1) << name;
        EXPECT_EQ(ex->runaws(&h.grid, "s", name), -1) << name;
    }
    auto ex = std::make_unique<crepex::csectex>();
    // The control case: the same report and section names succeed here, so the failures above came
    // from the bad name alone. The next line shows that a null first argument is refused as well.
    EXPECT_EQ(ex->runtext("o", "ok", "s", 0), 0);
    EXPECT_EQ(ex->runtext(nullptr, "ok", "s", 0), -1);
}

TEST(Mends, EndlessProgramsStopAtTheStepBudget) {
    // Four ways to run on: a plain loop, two kit calls that iterate by themselves, and a nested
    // section. In the last one the outer loop makes just 10 passes, so stopping has to end the
    // calling program too, not merely the section.
    const char* works[] = {
        "gvar i; while (1) i++;",
        "ariter(0, 0, 2000000000, 1, 0);",
        "frto(0, 2000000000, 1, 0, 0);",
        "gvar i; for (i = 0; i < 10; i++) executesect(\"loop\");",
    };
    // The budget is static and applies to every executor, so the end of the test must set it back.
    // The checks in between are EXPECTs, which do not return early, so that line is reached.
    crepex::csectex::setstepbudget(5000);
    for (const char* work : works) {
        folders f;
        f.dir.write("tmp/r.rpt", std::string("[init]\n0;\n[work]\n") + work +
                                     "\n[loop]\ngvar j; while (1) j++;\n[fini]\nn = 1;\n");
        auto ex = std::make_unique<crepex::csectex>();
        ex->setctxnum("n", 0);
        EXPECT_EQ(ex->runtext("o", "r", "s", 0), -1) << work;
        EXPECT_STREQ(ex->errtext(), "Report stopped: too many steps") << work;
        // A new run has a fresh budget.
        f.report("r", "0;");
        // The same executor is used again after its stopped run, so neither the spent steps nor
        // the stop may carry over.
        EXPECT_EQ(ex->runtext("o", "r", "s", 0), 0) << work;
    }
    crepex::csectex::setstepbudget(0);
}

TEST(Mends, SelfRecursiveSectionsEndAtTheirDepth) {
    folders f;
    // Each entry to "more" adds 1 to d before calling itself. The deepest copy returns first,
    // finds z still 0, saves its x in w and sets z to 1, so outer copies leave w alone but go on
    // overwriting x.
    f.dir.write("tmp/r.rpt",
                "[init]\n0;\n[work]\nexecutesect(\"more\");\n"
                "[more]\nd = d + 1; x = executesect(\"more\"); w = z ? w : x; z = 1;\n[fini]\n0;\n");
    auto ex = std::make_unique<crepex::csectex>();
    ex->setctxnum("d", 0);
    for (const char* v : {"x", "w", "z"}) ex->setctxnum(v, 0);
    // Reaching the depth limit gives the calling program an error value; it does not fail the run.
    EXPECT_EQ(ex->runtext("o", "r", "s", 0), 0) << ex->errtext();
    EXPECT_EQ(show(ex->ctxvalue("d")), "sn:32");
    EXPECT_EQ(show(ex->ctxvalue("w")), "er") << "the deepest call";
    EXPECT_EQ(show(ex->ctxvalue("x")), "sn:0") << "the outermost call";
}

// The error text keeps its newest messages whole.
TEST(Mends, ErrorTextDropsItsOldestMessages) {
    auto ex = std::make_unique<crepex::csectex>();
    const std::string big(9000, 'a');
    ex->adderror(("1" + big).c_str());
    ex->adderror(("2" + big).c_str());
    ex->adderror(("3" + big).c_str());
    // Each message has 9,001 characters and the joint between two is four characters long: quote,
    // backslash, n, quote. Two messages need 18,006 and fit; three would need 27,011, so the first
    // is dropped whole.
    EXPECT_EQ(std::string(ex->errtext()), "2" + big + "\"\\n\"3" + big);
    ex->adderror(std::string(30000, 'b').c_str());
    // A message longer than the whole buffer pushes out everything older and is itself cut,
    // leaving one byte for the terminator.
    EXPECT_EQ(std::string(ex->errtext()), std::string(crepex::csectex::kErrText - 1, 'b'));
}

}  // namespace

namespace {

// Calls that would grow the grid past 1,048,576 rows, 16,384 columns or
// 4,194,304 cells answer -1 and change nothing.
TEST(Mends, GridGrowsWithinItsLimits) {
    // The limits apply together: 1,048,576 rows are permitted by themselves, but with 5 columns
    // they make 5,242,880 cells, so setheight(1048576, 5) is refused. setcolcount(2000) gives 3 x
    // 2000 = 6,000 cells and passes.
    const struct {
        const char* call;
        const char* want;
        const char* size;  // rows x columns afterwards
    } cases[] = {
        {"setrowcount(1048577)", "sn:-1", "3x5"},
        {"setcolcount(16385)", "sn:-1", "3x5"},
        {"setheight(1048576, 5)", "sn:-1", "3x5"},
        {"setwidth(16385, 5)", "sn:-1", "3x5"},
        {"setwidth(838861, 5)", "sn:-1", "3x5"},
        {"divtext(1048576, 1, 2, \"a\\nb\")", "sn:-1", "3x5"},
        {"setrowheight(20, 20, 20, 20)", "sn:0", "4x5"},
        {"setheight(-1, 30)", "sn:-1", "3x5"},
        {"setheight(4, 30, -2)", "sn:0", "4x5"},
        {"setcolcount(2000)", "sn:0", "3x2000"},
        {"setrowcount(1)", "sn:0", "1x5"},
    };
    for (const auto& c : cases) {
        repextest::gridhost h(3, 5);
        // Declared after the host, so it is destroyed first and the old target grid is back before
        // the window goes away.
        repextest::onrunner on(&h.grid);
        EXPECT_EQ(on.run(c.call), c.want) << c.call;
        EXPECT_EQ(std::to_string(h.grid.GetRowCount()) + "x" + std::to_string(h.grid.GetColCount()), c.size)
            << c.call;
    }
}

}  // namespace
