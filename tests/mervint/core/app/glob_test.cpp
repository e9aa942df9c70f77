// The global state: initial values and other names, set-up and end with
// their log lines, the query titles, the small services, and the file
// services against their public references (the bzip2 tool, md5sum).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "apptest.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"
#include "win32/clock.h"
#include "win32/module.h"

namespace {

// The object takes at least 8,080,000 bytes and could overflow a thread's stack as a local, so
// tests hold it on the heap.
std::unique_ptr<cglob> fresh() { return std::make_unique<cglob>(); }

// Returns only the command's standard output. A command that fails or cannot start gives an empty
// or short string and no error, so the caller checks the result, as the checksum test does with
// its length of 32.
std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// "/a/b" gives "/a", without a separator at the end. Without a slash find_last_of returns npos and
// the whole text comes back.
std::string folderof(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

TEST(Glob, InitialValuesAndOtherNames) {
    auto g = fresh();
    EXPECT_EQ(g->quietnoout, 1);
    EXPECT_EQ(g->obscount, -1);
    EXPECT_EQ(g->minrate, 5000);
    EXPECT_EQ(g->qtabsel, -1);
    EXPECT_EQ(g->qtabidle, 1);
    EXPECT_EQ(g->aggmark, 'N');
    EXPECT_STREQ(g->progfile, "progfile");
    EXPECT_STREQ(g->pendstat, "pendstat");
    EXPECT_STREQ(g->favreps, "favreps.dat");
    EXPECT_EQ(g->catquery, 1);
    EXPECT_EQ(g->catreport, 2);
    EXPECT_EQ(g->catplanner, 3);
    EXPECT_EQ(g->catoutput, 4);
    EXPECT_EQ(g->catworksheet, 5);
    EXPECT_EQ(g->planmode, 0);
    EXPECT_EQ(g->querysent, 0);
    EXPECT_EQ(g->webtask(), nullptr);
    EXPECT_EQ(g->foldermap.count(), 0);
    EXPECT_EQ(g->querytitles.count(), 0);
    EXPECT_EQ(g->unitmast.isloaded(), 0);

    // Addresses are compared, not values: both names must be the same storage, so that a write
    // through one is seen through the other. A copy with an equal value would fail.
    EXPECT_EQ(&g->querycategory, &g->catquery);
    EXPECT_EQ(&g->ribboncategory.output, &g->catoutput);
    EXPECT_EQ(&g->ribboncategory.planner, &g->catplanner);
    EXPECT_EQ(&g->ribbontabchosen, &g->nocatswitch);
    EXPECT_EQ(&g->ribbonsuppress, &g->nocatswitch);
    EXPECT_EQ(&g->accesspoint, &g->apn);
    EXPECT_EQ(&g->dbschema, &g->vocabschema);
    EXPECT_EQ(&g->curcompiler, &g->currentcc);
    EXPECT_EQ(&g->vocabpath, &g->vocabini);

    // The big buffers live inside the object.
    EXPECT_GE(sizeof(cglob), 8000000u + 80000u);
    EXPECT_EQ(cglob::exchangecount(), 2);
    EXPECT_EQ(cglob::exchanges[0].number, 0);
    EXPECT_STREQ(cglob::exchanges[0].name, "BSE");
    EXPECT_EQ(cglob::exchanges[1].number, 1);
    EXPECT_STREQ(cglob::exchanges[1].name, "NSE");
}

// Switches the current folder for a test.
struct chdirto {
    char old[4096];
    // The current folder belongs to the whole process, so the change lasts only as long as this
    // object. The check is an EXPECT because the ASSERT macros return, which a constructor does
    // not allow them to do.
    explicit chdirto(const char* to) {
        // An empty old means the folder could not be read; the destructor then leaves the current
        // folder alone.
        if (!getcwd(old, sizeof old)) old[0] = '\0';
        EXPECT_EQ(chdir(to), 0);
    }
    ~chdirto() {
        if (*old) {
            EXPECT_EQ(chdir(old), 0);
        }
    }
};

TEST(Glob, InitSetsTheFoldersLogsAndFillsTheTitles) {
    mxtest::TempDir dir;
    auto g = fresh();
    {
        apptest::logfile log;
        chdirto cd(dir.path().c_str());
        EXPECT_EQ(g->init(), 0);
        EXPECT_EQ(g->fini(), 0);
        const std::string exe = folderof(win32::module_path());
        EXPECT_EQ(log.text(),
                  "> cglob::init()\n"
                  ": StartUpDir= " +
                      exe +
                      "\n"
                      ": WorkingDir= " +
                      dir.path() +
                      "\n"
                      "< cglob::init()\n"
                      ": cglob::fini(0)\n");
        EXPECT_EQ(g->startupdir, exe);
        EXPECT_EQ(g->workdir, dir.path());
    }
    {
        chdirto cd("/");
        g->init();
        EXPECT_STREQ(g->workdir, "") << "the root loses its separator";
    }

    // init has already run twice on this object, with a fini between, so the count also shows that
    // a repeated fill adds nothing.
    EXPECT_EQ(g->querytitles.count(), 86);
    g->init();
    EXPECT_EQ(g->querytitles.count(), 86) << "a second init fills the same pairs";
    char title[200];
    const char* pairs[][2] = {
        {"SelectCompanies", "Select Company by Name"},
        {"QueryOnAddressByDistcode", "Address"},
        {"QueryOnDroppedAuditorPartners", "Select Company by Associates"},
        {"QueryOnINDASStatements", "Annual Financial Statements - Ind AS"},
        {"CallTranscripts", "Call Transcripts"},
        {"SelectSets", "Aggregates Sheet"},
        {"qAggStocks", "Aggregate Stock Indicators"},
        {"QueryOnCSInterimStatements", "Financial Statements - Combined"},
    };
    for (const auto& p : pairs) {
        // A negative result means an unknown verb. ASSERT stops the test there, since title would
        // still hold the text of the pair before.
        ASSERT_GE(g->querytitles.getst(p[0], title, sizeof title), 0) << p[0];
        EXPECT_STREQ(title, p[1]);
    }
    EXPECT_LT(g->querytitles.getst("QueryOnDebtSecurityPrices", title, sizeof title), 0);
    EXPECT_LT(g->querytitles.getst("selectcompanies", title, sizeof title), 0) << "verbs compare exactly";

    std::set<std::string> titles;
    g->querytitles.walk(
        0, -1,
        [](void* user, cas::cbase*, int phase, int, const char*, int, const char* data, int dlen) -> void* {
            if (phase == 1 && data)
                static_cast<std::set<std::string>*>(user)->insert(std::string(data, dlen));
            return user;
        },
        &titles);
    // 86 verbs lead to 52 distinct titles, so some titles serve several verbs and a title alone
    // does not identify its verb.
    EXPECT_EQ(titles.size(), 52u);
}

std::int64_t g_usec = 0;
std::int64_t fixedclock() { return g_usec; }

TEST(Glob, UniqueTemporaryNames) {
    mxtest::TempDir dir;
    auto g = fresh();
    strncpyz(g->tmpdir, dir.path().c_str());
    g_usec = 1234567000;  // tick 1234567
    // The clock counts microseconds and stands still: 1234567000 / 1000 is tick 1234567, padded to
    // eight digits as 01234567. A null prefix adds nothing, and a null extension leaves out the
    // dot, while an empty one keeps it.
    win32::set_monotonic_source(fixedclock);
    char name[1024];
    EXPECT_EQ(std::string(g->uniquetmpname(name, nullptr, nullptr)), dir.path() + "/01234567");
    EXPECT_EQ(std::string(g->uniquetmpname(name, "q", "txt")), dir.path() + "/q01234567.txt");
    dir.write("q01234567.txt", "taken");
    dir.write("q01234568.txt", "taken");
    // The clock does not move, so the number itself is counted on from the tick, past the taken
    // 01234567 and 01234568.
    EXPECT_EQ(std::string(g->uniquetmpname(name, "q", "txt")), dir.path() + "/q01234569.txt");
    EXPECT_EQ(std::string(g->uniquetmpname(name, "", "")), dir.path() + "/01234567.");
    char tiny[10];
    g->uniquetmpname(tiny, "q", "txt");
    // tiny holds nine characters and the terminator, so the name is cut. The comparison needs a
    // temporary path of at least seven characters; with a shorter one, digits would fall within
    // the nine.
    EXPECT_EQ(std::string(tiny), (dir.path() + "/q").substr(0, 9));
    // The source is shared by the whole process; left in place, it would keep the clock still for
    // later tests.
    win32::set_monotonic_source(nullptr);
}

TEST(Glob, RecognisesBzip2Files) {
    mxtest::TempDir dir;
    // The first two bytes decide, with exact case: "BZ" alone is enough, "B" is too short and "bz"
    // does not match. A result of 1 therefore does not promise that the rest can be decompressed.
    const struct {
        const char* bytes;
        int is;
    } cases[] = {{"BZh91AY&SY", 1}, {"BZ", 1}, {"B", 0}, {"", 0}, {"xBZh", 0}, {"bz", 0}};
    for (const auto& c : cases) EXPECT_EQ(cglob::isbzip2(dir.write("f", c.bytes).c_str()), c.is) << c.bytes;
    EXPECT_EQ(cglob::isbzip2(dir.file("missing").c_str()), 0);
    EXPECT_EQ(cglob::isbzip2(dir.path().c_str()), 0) << "a folder";
}

struct Bunzip : ::testing::Test {
    mxtest::TempDir dir;
    std::string data;
    void SetUp() override {
        // The numbers step by 7919 modulo 100003, so neighbouring lines differ (i = 13 gives
        // 102947 - 100003 = 2944) and the text compresses far less than a run of equal bytes.
        // About 16,000 lines are needed, which keeps i * 7919 well inside an int.
        for (int i = 0; data.size() < 300000; ++i)
            data += "line " + std::to_string(i * 7919 % 100003) + " of text\n";
    }
    // The caps are process-wide, and TearDown runs even after an ASSERT has ended the test early,
    // so changed limits do not reach the next test.
    void TearDown() override { win32::unzip_reset_caps(); }
    // Compressed by the bzip2 tool.
    std::string compressed(const std::string& name, const std::string& bytes) {
        std::string path = dir.write(name, bytes);
        // The tool replaces the file by one with .bz2 added and removes the original; -f
        // overwrites a .bz2 left from an earlier call.
        EXPECT_EQ(std::system(("bzip2 -f " + path).c_str()), 0);
        return path + ".bz2";
    }
};

TEST_F(Bunzip, MatchesTheBzip2Tool) {
    std::string bz = compressed("data", data);
    ASSERT_EQ(cglob::isbzip2(bz.c_str()), 1);
    std::string out = dir.file("out");
    EXPECT_EQ(cglob::bunzipfile(out.c_str(), bz.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), data);

    // Two streams one after the other, as the tool reads them.
    std::string two = dir.write("two.bz2", mxtest::TempDir::read(compressed("a", "first\n")) +
                                               mxtest::TempDir::read(compressed("b", "second\n")));
    // out still holds the longer text of the first part, so it must be truncated. A decoder that
    // stopped at the end of the first stream would give just "first\n".
    EXPECT_EQ(cglob::bunzipfile(out.c_str(), two.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), "first\nsecond\n");
    EXPECT_EQ(mxtest::TempDir::read(out), run("bzip2 -dc " + two));
}

TEST_F(Bunzip, FailuresLeaveNoOutput) {
    std::string whole = mxtest::TempDir::read(compressed("data", data));
    std::string out = dir.file("out");
    const struct {
        const char* name;
        std::string input;  // "": missing
    } cases[] = {
        {"missing input", ""},
        {"not bzip2", dir.write("plain", "just text")},
        {"cut short", dir.write("short.bz2", whole.substr(0, whole.size() / 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An old output exists before each call, so its absence afterwards shows that a failure
        // leaves nothing that could be taken for a result. For a missing input the fate of the old
        // file is left open. The halved file still begins with "BZ", so only decoding reveals the
        // damage.
        dir.write("out", "stale");
        std::string in = c.input.empty() ? dir.file("none.bz2") : c.input;
        EXPECT_EQ(cglob::bunzipfile(out.c_str(), in.c_str()), -1);
        if (!c.input.empty()) {
            EXPECT_NE(access(out.c_str(), F_OK), 0) << "the partial output is deleted";
        }
    }
    EXPECT_EQ(cglob::bunzipfile(dir.file("no/such/folder/out").c_str(), compressed("x", data).c_str()), -1);
}

TEST_F(Bunzip, TheDecompressionCapsHold) {
    std::string out = dir.file("out");
    // 3 MiB of zeros compress to a few dozen bytes: far above 1000:1.
    std::string zeros = compressed("zeros", std::string(3 << 20, '\0'));
    EXPECT_EQ(cglob::bunzipfile(out.c_str(), zeros.c_str()), -1);
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    // Starting from the current caps changes the ratio alone. The same input then succeeds, which
    // shows that the ratio was what refused it.
    win32::unzip_caps caps = win32::unzip_current_caps();
    caps.ratio = 1000000;
    win32::unzip_set_caps(caps);
    EXPECT_EQ(cglob::bunzipfile(out.c_str(), zeros.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(out).size(), 3u << 20);

    // The output cap.
    std::string text = compressed("data", data);
    // The ratio is still 1000000, so this limit is what refuses the text: just over 300,000 bytes
    // against 100,000. out exists from the successful call before and must be gone afterwards.
    caps.member_bytes = 100000;
    win32::unzip_set_caps(caps);
    EXPECT_EQ(cglob::bunzipfile(out.c_str(), text.c_str()), -1);
    EXPECT_NE(access(out.c_str(), F_OK), 0);
}

TEST(Glob, ReadTextFileReadsEveryByte) {
    mxtest::TempDir dir;
    // In a signed char the byte 0xFF equals EOF, so a reader comparing chars would stop there; a
    // zero byte would end a C string. The literals are split after \xFF because a hex escape takes
    // in all hex digits that follow, here the c and d or the f.
    const struct {
        std::string bytes;
        int result;
    } cases[] = {
        {std::string("ab\xFF"
                     "cd\xFF",
                     6),
         0},
        {std::string("\xFF"
                     "first",
                     6),
         0},
        {std::string("x\0y", 3), 0},
        {std::string(10000, 'z'), 0},
        {"", -1},
    };
    for (const auto& c : cases) {
        std::FILE* f = std::fopen(dir.write("t", c.bytes).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // The old text must go even when nothing is read: an empty file returns -1 and leaves the
        // string empty.
        CString text("old");
        EXPECT_EQ(cglob::readtextfile(f, text), c.result);
        EXPECT_EQ(text.str(), c.bytes);
        // At its end now: nothing more.
        EXPECT_EQ(freadall(f, text), -1);
        EXPECT_TRUE(text.IsEmpty());
        std::fclose(f);
    }
    CString text;
    EXPECT_EQ(cglob::readtextfile(nullptr, text), -1);
}

TEST(Glob, ChecksumLinesAgreeWithMd5sum) {
    mxtest::TempDir dir;
    std::string path = dir.write("program", std::string("some \xFF bytes\n", 13));
    // md5sum prints 32 lower-case hex digits before the file name. Without the tool, run returns
    // an empty string and the ASSERT below ends the test before the logs are compared.
    std::string sum = run("md5sum " + path).substr(0, 32);
    ASSERT_EQ(sum.size(), 32u);
    apptest::logfile log;
    cglob::logmd5(path.c_str());
    cglob::logmd5(dir.file("missing").c_str());
    EXPECT_EQ(log.text(), ": CRYPTOGRAPHIC INFORMATION[" + path + "]: " + sum + "\n" +
                              ": COULD NOT ACCESS [" + dir.file("missing") +
                              "] TO COMPUTE CRYPTOGRAPHIC INFORMATION\n");
}

TEST(Glob, VocabularyErrorsAreCollected) {
    auto g = fresh();
    apptest::logfile log;
    // The marker and whatever stands before it are dropped from the logged line, and the rest is
    // also collected, joined by line feeds with none at the end. The length 5 cuts the last line
    // to "abc##" before the search, so it counts as an ordinary line.
    g->dlog.wline("plain line");
    g->dlog.wline("##VOCAB_ERROR##unknown word [zz]");
    g->dlog.wline("compile: ##VOCAB_ERROR##second");
    g->dlog.wline("abc##VOCAB_ERROR##later", 5);
    EXPECT_STREQ(g->dlog.collected(), "unknown word [zz]\nsecond");
    EXPECT_EQ(log.text(), ": plain line\n: unknown word [zz]\n: second\n: abc##\n");
    g->dlog.clear();
    EXPECT_STREQ(g->dlog.collected(), "");
    // A line is taken up to 19,999 characters, the collection up to its
    // 19,999 as well.
    const std::string huge = "##VOCAB_ERROR##" + std::string(30000, 'e');
    g->dlog.wline(huge.c_str());
    EXPECT_EQ(std::string(g->dlog.collected()), std::string(19999 - 15, 'e'));
    g->dlog.wline(huge.c_str());
    // The marker takes 15 of a line's 19,999 characters and leaves 19,984. With a line feed and 14
    // more the collection is full at 19,999, so the third line adds nothing.
    EXPECT_EQ(std::string(g->dlog.collected()), std::string(19999 - 15, 'e') + "\n" + std::string(14, 'e'));
    g->dlog.wline("##VOCAB_ERROR##more");
    EXPECT_EQ(std::string(g->dlog.collected()).size(), 19999u);
}

TEST(Glob, OptionValues) {
    auto g = fresh();
    // Options are matched by their first letters and outside braces: one nested in another's
    // braces is passed over, and the first match wins. "-cmdkeys{6}" matches "-cmdkey" as well,
    // and since no brace follows directly, the value is the remaining "s{6}". On -1 the buffer is
    // not written.
    const struct {
        const char* cmd;
        const char* opt;
        int result;
        const char* value;  // the buffer afterwards
    } cases[] = {
        {"Query -cmdkey{123} -x{a b}", "-cmdkey", 0, "123"},
        {"Query -x{a b} -cmdkey{9} -cmdkey{7}", "-cmdkey", 0, "9"},
        {"Query\t-l{-cmdkey{4}}\t-cmdkey{5}", "-cmdkey", 0, "5"},
        {"Query -cmdkeys{6}", "-cmdkey", 0, "s{6}"},
        {"Query -other{1}", "-cmdkey", -1, "untouched"},
        {"", "-cmdkey", -1, "untouched"},
        {"Query -cmdkey{1}", "", -1, "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        char out[50] = "untouched";
        EXPECT_EQ(g->getoptvalue(out, 0, c.cmd, c.opt), c.result);
        EXPECT_STREQ(out, c.value);
    }
    char small[4] = "";
    EXPECT_EQ(g->getoptvalue(small, 0, "-k{abcdef}", "-k"), 0);
    EXPECT_STREQ(small, "abc");
}

TEST(Glob, TabMovesTheFocusOutOfTheGrid) {
    auto g = fresh();
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                             nullptr, 0));
    CEdit edit;
    CGXGridWnd grid;
    CButton button;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 20), &top, 1));
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 30, 300, 200), &top, 2));
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 210, 80, 240), &top, 3));
    grid.Initialize();
    ::SetFocus(top.m_hWnd);  // activates the window
    ASSERT_TRUE(mxtest::run_until([&] { return ::GetFocus() != nullptr; }));
    ::SetFocus(grid.m_hWnd);
    mxtest::pump();

    // The result 1 means the key was used up, 0 that it is left to the grid. The focus is read
    // after pumping, so the check also holds if it moves through a posted message.
    EXPECT_EQ(g->onkeytab(&top, &grid, WM_KEYDOWN, VK_TAB, 0, 0), 1);
    mxtest::pump();
    EXPECT_EQ(::GetFocus(), button.m_hWnd);
    // The focus is on the button by now, where one step back would be the grid. Reaching the edit
    // shows that the step starts from the grid passed in, not from the current focus.
    EXPECT_EQ(g->onkeytab(&top, &grid, WM_KEYDOWN, VK_TAB, 1, 0), 1);
    mxtest::pump();
    EXPECT_EQ(::GetFocus(), edit.m_hWnd) << "Shift goes backwards";

    const struct {
        CWnd* dialog;
        CWnd* grid;
        UINT msg;
        UINT key;
        int ctrl;
        int result;
    } cases[] = {
        {&top, &grid, WM_KEYUP, VK_TAB, 0, 0},      {&top, &grid, WM_KEYDOWN, VK_DELETE, 1, 1},
        {&top, &grid, WM_KEYDOWN, VK_DELETE, 0, 0}, {&top, &grid, WM_KEYDOWN, 'A', 1, 0},
        {nullptr, &grid, WM_KEYDOWN, VK_TAB, 0, 0}, {&top, nullptr, WM_KEYDOWN, VK_TAB, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(g->onkeytab(c.dialog, c.grid, c.msg, c.key, 0, c.ctrl), c.result);

    // A grid that is the only tab stop keeps the key.
    edit.ModifyStyle(WS_TABSTOP, 0);
    button.ModifyStyle(WS_TABSTOP, 0);
    EXPECT_EQ(g->onkeytab(&top, &grid, WM_KEYDOWN, VK_TAB, 0, 0), 0);
    grid.DestroyWindow();
    top.DestroyWindow();
}

TEST(Glob, TickerLinesGoToTheServerLink) {
    auto g = fresh();
    {
        // The fake stands in for the server link while it lives. The block ends it, so the later
        // calls meet the null service.
        apptest::fakeserver server;
        g->tickermsg("Planner ON", 1, "#505CD3", "");
        g->tickermsg("Planner ON", 0, "#505CD3", "");
        EXPECT_EQ(server.ticker,
                  (std::vector<std::string>{"Planner ON|1|#505CD3|", "Planner ON|0|#505CD3|"}));
    }
    apptest::logfile log;
    g->tickermsg("nowhere", -1, "GREEN", "");
    g->tickermsg("nowhere", -1, "GREEN", "");
    EXPECT_EQ(log.text(), ": pending: tickermsg\n") << "the null service says so once";
}

TEST(Glob, WorkObjectTakesTheTemporaryFolder) {
    auto g = fresh();
    strncpyz(g->tmpdir, "/some/tmp");
    // The folder is taken from tmpdir when the object is made, so tmpdir has to be set first.
    EXPECT_EQ(g->makeworkobj(), 0);
    ASSERT_NE(g->workobj(), nullptr);
    EXPECT_STREQ(g->workobj()->folder, "/some/tmp");
    EXPECT_EQ(g->freeworkobj(), 0);
    EXPECT_EQ(g->workobj(), nullptr);
    EXPECT_EQ(g->makeworkobj(), 0);  // freed with the object
}

}  // namespace
