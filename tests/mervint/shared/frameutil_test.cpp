// The shared functions of the main window: token replacement, dates,
// proxy lookup, resource extraction and the small text helpers. This
// program links the GUI-free target alone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "envvar.h"
#include "expr/pathguard.h"
#include "shared/frameutil.h"
#include "mfc/base/resfind.h"
#include "mfc/base/resources.h"
#include "settings/cwini.h"
#include "tempdir.h"
#include "textutil/dlog.h"

extern const mx::resource_set res_common;

namespace {

// The debug log into a file of the test's folder for one test.
struct LogFile {
    // The folder has to be declared before the path, whose initialiser uses it. At the end the
    // destructor body resets the log first, while the folder still exists.
    mxtest::TempDir dir;
    std::string path = dir.file("debug.log");
    LogFile() {
        tu::dlog_reset();
        dlogctl("+w%s", path.c_str());
    }
    ~LogFile() { tu::dlog_reset(); }
    std::string text() const { return mxtest::TempDir::read(path); }
};

// The bytes of an "OTHT" resource.
std::string resourcebytes(const char* name) {
    HRSRC r = FindResourceA(nullptr, name, "OTHT");
    if (!r) return "";
    const void* p = LockResource(LoadResource(nullptr, r));
    return p ? std::string(static_cast<const char*>(p), SizeofResource(nullptr, r)) : std::string();
}

}  // namespace

// The memory map of the running process names each mapped library, so Qt would show up here even
// if another library had pulled it in.
TEST(FrameShared, LinksWithoutQt) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) EXPECT_EQ(line.find("libQt"), std::string::npos) << line;
}

// Rescanning inserted text would never end for "a" to "aa"; going on behind it turns each of the
// three letters into two, six in all.
TEST(ReplaceTokens, Table) {
    struct Case {
        const char* src;
        std::vector<const char*> pairs;
        const char* want;
    } cases[] = {
        {"dd-mm-dd", {"dd", "R3"}, "R3-mm-R3"},
        // The scan resumes after the inserted text.
        {"aaa", {"a", "aa"}, "aaaaaa"},
        {"abab", {"ab", "b"}, "bb"},
        // Each pair sees the result of the ones before.
        {"x", {"x", "y", "y", "z"}, "z"},
        // An empty from text is skipped instead of matching for ever.
        {"abc", {"", "Q", "b", "B"}, "aBc"},
        // A null to text ends the pairs.
        {"abc", {"a", nullptr, "b", "B"}, "abc"},
        {"abc", {"zz", "y"}, "abc"},
    };
    for (const Case& c : cases) {
        // "unchanged" would remain if nothing were written; a source without a match must still be
        // copied, as the last row checks.
        char out[64] = "unchanged";
        std::vector<const char*> list = c.pairs;
        // The two added nulls form an end pair, and the count passed includes it.
        list.resize(list.size() + 2, nullptr);
        replacetokenlist(out, sizeof out, c.src, list.data(), static_cast<int>(list.size() / 2));
        EXPECT_STREQ(out, c.want) << c.src;
    }
    char out[16] = "kept";
    // The variadic form ends at a null char pointer. The cast is needed because a bare 0 could be
    // passed as an int.
    replacetokens(out, sizeof out, "ab", "ab", "", static_cast<const char*>(nullptr));
    EXPECT_STREQ(out, "kept");  // an empty result leaves the destination
    // Both 1s become x, giving "x234567890x23456789", and 16 bytes hold its first 15 characters.
    replacetokens(out, sizeof out, "1234567890123456789", "1", "x", static_cast<const char*>(nullptr));
    EXPECT_STREQ(out, "x234567890x2345");  // cut to the destination's size
}

// 1999 letters growing twelvefold would make 23988 characters. The destination is 100 bytes larger
// than the work text, so it is the work text that sets the limit, and the result ends one short of
// its size.
TEST(ReplaceTokens, ResultStaysWithinItsWorkText) {
    std::string src(1999, 'a');
    static char out[kreplacetext + 100];
    // The fill leaves no zero byte in the buffer, so strlen finds only a terminator that the
    // function wrote.
    std::memset(out, 'z', sizeof out);
    replacetokens(out, sizeof out, src.c_str(), "a", "bcdefghijklm", static_cast<const char*>(nullptr));
    EXPECT_EQ(std::strlen(out), static_cast<std::size_t>(kreplacetext - 1));
    EXPECT_EQ(std::string(out, 12), "bcdefghijklm");
}

// A null pattern gives the plain number. Letters count in either case, and even a single m or d is
// padded: "m/d" gives 03/05. R codes and % codes may stand in the pattern directly; R4, R5 and R6
// give 23, 3 and 5 without padding.
TEST(FormatDate, Table) {
    struct Case {
        const char* pattern;
        int date;
        const char* want;
    } cases[] = {
        {nullptr, 20230331, "20230331"},
        {"dd mmm yyyy", 20230331, "31 Mar 2023"},
        {"R3 %b %Y", 20230331, "31 Mar 2023"},
        {"yyyy-mm-dd", 20230305, "2023-03-05"},
        {"yy", 20230305, "23"},
        {"dddd", 20230331, "Friday 31"},
        {"ddd", 20230331, "Fri 31"},
        {"mmmm", 20230331, "Mar 03"},
        {"Mmm yyyy", 20231205, "Dec 2023"},
        {"DD/mm/y", 20230305, "05/03/23"},
        {"m/d", 20230305, "03/05"},
        {"dd.dd", 20230305, "05.05"},
        {"R4-R5-R6", 20230305, "23-3-5"},
        {"R1R2R3", 19991231, "991231"},
    };
    for (const Case& c : cases) {
        char out[64] = {};
        EXPECT_STREQ(formatdate(out, c.pattern, c.date), c.want) << (c.pattern ? c.pattern : "null");
    }
    // A pattern longer than the work texts is cut, never overrun.
    std::string longpattern(600, '-');
    // The year comes after 600 dashes, beyond the cut, so the result is dashes alone.
    longpattern += "yyyy";
    char out[1000] = {};
    formatdate(out, longpattern.c_str(), 20230331);
    EXPECT_EQ(std::string(out), std::string(kdatework - 1, '-'));
}

TEST(FormatOutputDate, SettingAndRegionalPicture) {
    // This is the client's own item, not one in a private list, so its setting is put back at the
    // end for the tests that follow.
    cwini* item = winifind("Output_sheet", "DateFormat");
    ASSERT_NE(item, nullptr);
    // The text has to be copied, because the calls below overwrite the variable it is read from.
    const std::string saved = static_cast<const char*>(item->variable());
    struct Case {
        const char* locale;
        const char* setting;
        const char* want;
    } cases[] = {
        {"C", "Regional Default", "31/03/2023"},
        {"C", "REGIONAL DEFAULT", "31/03/2023"},
        {"de_DE.UTF-8", "Regional default", "31.03.2023"},
        {"de_DE.UTF-8", "dd mmm yyyy", "31 Mar 2023"},
        {"C", "yyyy/mm/dd", "2023/03/31"},
        {"C", "Regional Default", "31/03/2023"},
    };
    for (const Case& c : cases) {
        mxtest::EnvVar lc("LC_ALL", c.locale);
        // Without this reset, a row that changes only the locale could still be given the picture
        // of the row before.
        formatoutputdate_reset();  // the locale is read when the setting is taken up
        ASSERT_EQ(winisettext("Output_sheet", "DateFormat", c.setting), 0);
        char out[64] = {};
        EXPECT_STREQ(formatoutputdate(out, 20230331), c.want) << c.locale << " " << c.setting;
    }
    // A changed setting takes effect at the next call, without the hook.
    char out[64] = {};
    winisettext("Output_sheet", "DateFormat", "Mmm yy");
    EXPECT_STREQ(formatoutputdate(out, 20230331), "Mar 23");
    winisettext("Output_sheet", "DateFormat", "dd-mm-yyyy");
    EXPECT_STREQ(formatoutputdate(out, 20230331), "31-03-2023");
    winisettext("Output_sheet", "DateFormat", saved.c_str());
}

// The day comes first, and the two-digit year 99 is read as 1999. Dates from 1 January 1753 to 31
// December 2740 are accepted, both ends included. Blanks may follow the date, but other text may
// not.
TEST(ParseDate, Table) {
    struct Case {
        const char* text;
        int rc;
        int want;
    } cases[] = {
        {"31/3/2023", 0, 20230331},
        {"31-03-2023", 0, 20230331},
        {"31.03.2023", 0, 20230331},
        {"20230331", 0, 20230331},
        {"31Mar2023", 0, 20230331},
        {"31 March 2023", 0, 20230331},
        {"5/6/99", 0, 19990605},
        {"31/3/2023  \t\n", 0, 20230331},
        {"31/04/2023", -1, 7},
        {"31/12/1752", -1, 7},
        {"01/01/2741", -1, 7},
        {"01/01/1753", 0, 17530101},
        {"31/12/2740", 0, 27401231},
        {"31/3/2023 x", -1, 7},
        {"", -1, 7},
    };
    for (const Case& c : cases) {
        // On failure the date must stay as it was, which the 7 shows.
        std::int32_t date = 7;
        EXPECT_EQ(parsedate(&date, c.text), c.rc) << c.text;
        EXPECT_EQ(date, c.want) << c.text;
    }
}

// The script is asked about the maker's address: the one the deployment
// sets, else a placeholder under ".invalid".
TEST(ProxyLookup, ScriptsAnswerForTheMakersAddress) {
    mxtest::TempDir dir;
    const std::string pac =
        dir.write("proxy.pac",
                  "function FindProxyForURL(url, host) {\n"
                  "  if (dnsDomainIs(host, '.invalid')) return 'DIRECT';\n"
                  "  return 'PROXY proxy-for-' + host + ':3128; PROXY spare.lan:8080; DIRECT';\n"
                  "}\n");
    // No address has been set yet at this point, so the placeholder is in force and the script
    // answers DIRECT. That counts as success with an empty proxy text.
    EXPECT_NE(std::strstr(makeraddress(), ".invalid"), nullptr);
    char proxy[64] = "untouched";
    EXPECT_EQ(getproxyforurl(proxy, sizeof proxy, pac.c_str()), 0);
    EXPECT_STREQ(proxy, "");
    setmakeraddress("https://ap.example.com:8443/");
    EXPECT_STREQ(makeraddress(), "https://ap.example.com:8443/");
    EXPECT_EQ(getproxyforurl(proxy, sizeof proxy, pac.c_str()), 0);
    // The script is given the host without its port. In the result the word PROXY and the blanks
    // are gone, the entries are joined by a semicolon, and the closing DIRECT is left out.
    EXPECT_STREQ(proxy, "proxy-for-ap.example.com:3128;spare.lan:8080");
    // A null destination of size 0 is accepted, so a caller can ask just whether the script runs.
    EXPECT_EQ(getproxyforurl(nullptr, 0, pac.c_str()), 0);
    char small[8] = "";
    EXPECT_EQ(getproxyforurl(small, sizeof small, pac.c_str()), 0);
    EXPECT_STREQ(small, "proxy-f");
    // A script that cannot be read or run: -1, the destination untouched.
    std::strcpy(proxy, "untouched");
    EXPECT_EQ(getproxyforurl(proxy, sizeof proxy, dir.file("missing.pac").c_str()), -1);
    EXPECT_EQ(getproxyforurl(proxy, sizeof proxy,
                             dir.write("bad.pac", "function FindProxyForURL(u, h) { throw 1; }").c_str()),
              -1);
    EXPECT_STREQ(proxy, "untouched");
    // Null brings the placeholder back; the address outlives this test, so later ones would
    // otherwise see it.
    setmakeraddress(nullptr);
    EXPECT_NE(std::strstr(makeraddress(), ".invalid"), nullptr);
}

// Resource lookups search the registered sets, so res_common is added before each test and the
// sets are reset after it.
class Resources : public ::testing::Test {
protected:
    void SetUp() override { mx::add_resource_set(&res_common); }
    void TearDown() override { mx::reset_resource_sets(); }
    mxtest::TempDir dir;
};

TEST_F(Resources, ExtractWritesTheExactBytes) {
    const std::string want = resourcebytes("CACERT");
    const std::string path = dir.file("cacert.crt");
    LogFile log;
    // The bundle may be absent where the program was built; extraction must then fail with -1.
    if (want.empty()) {
        EXPECT_EQ(extractresource(path.c_str(), "cacert"), -1);
        return;
    }
    dir.write("cacert.crt", "an older, longer file that must be replaced entirely............");
    // The lower-case name finds the same resource as "CACERT" above.
    EXPECT_EQ(extractresource(path.c_str(), "cacert"), 0);
    EXPECT_EQ(mxtest::TempDir::read(path), want);
    const std::string text = log.text();
    EXPECT_NE(text.find("res-extract(" + path + " cacert)"), std::string::npos) << text;
    EXPECT_NE(text.find("res-extract: 0"), std::string::npos) << text;
}

TEST_F(Resources, UnknownOrMissingWritesNothing) {
    LogFile log;
    const std::string path = dir.file("mxnotify");
    EXPECT_EQ(extractresource(path.c_str(), "mxnotify"), -1);
    // A null name must fail like an unknown one, and the log shows it as "null".
    EXPECT_EQ(extractresource(path.c_str(), nullptr), -1);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    const std::string text = log.text();
    for (const char* line : {"Resource Size Null", "HRES Null", "res-extract: -1", " null)"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // A folder that does not exist cannot be written.
    EXPECT_EQ(extractresource(dir.file("no/such/cacert.crt").c_str(), "cacert"),
              resourcebytes("CACERT").empty() ? -1 : -1);
    // The log is read again here because the text taken above predates this failure.
    EXPECT_NE(log.text().find("Cannot write to"), std::string::npos);
}

// Two child processes replace the same file 40 times each while the parent keeps looking at its
// size. A writer that filled the file in place would be caught with a size between 0 and the full
// one.
TEST_F(Resources, TwoWritersNeverLeaveAPartialFile) {
    const std::string want = resourcebytes("CACERT");
    if (want.empty()) GTEST_SKIP() << "the build machine has no CA bundle";
    const std::string path = dir.file("cacert.crt");
    std::vector<pid_t> kids;
    for (int k = 0; k < 2; ++k) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int bad = 0;
            for (int i = 0; i < 40; ++i) bad += extractresource(path.c_str(), "cacert") != 0;
            // _exit leaves the child without running destructors, so it does not remove the folder
            // it shares with the parent, nor go on with the test program. The count is at most 40
            // and so fits in an exit status.
            _exit(bad);
        }
        kids.push_back(pid);
    }
    int partial = 0;
    for (int i = 0; i < 400; ++i) {
        // Opening at the end makes tellg return the size. A file that is not there yet is not
        // counted as partial.
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        if (f && static_cast<std::size_t>(f.tellg()) != want.size()) ++partial;
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ends with 0 only if all of its 40 extractions succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(mxtest::TempDir::read(path), want);
    // No temporary file is left behind.
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.path().c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.emplace_back(e->d_name);
        closedir(d);
    }
    EXPECT_EQ(names, std::vector<std::string>{"cacert.crt"});
}

// The date is the number before the "_", and a first line with no "_" or with two leaves the date
// alone. Text that is not a number, as in "abc_def", gives 0. In the last row 8 digits, the "_"
// and 10 more digits make up the 19 characters that count.
TEST(ReadDbDate, Table) {
    mxtest::TempDir dir;
    struct Case {
        const char* content;
        int want;
    } cases[] = {
        {"20230331_101500\n", 20230331},
        {"20230331_x\r\n", 20230331},
        {"20230331\n", 7},
        {"2023_03_31\n", 7},
        {"\n", 7},
        {"abc_def\n", 0},
        // Only the first 19 characters count: the second "_" lies beyond.
        {"20230331_1234567890_1\n", 20230331},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("statusinfo.txt", c.content);
        std::int32_t date = 7;
        // The date comes back both as the result and through the pointer, so after an unusable
        // line the result is the old 7.
        EXPECT_EQ(readdbdate(&date, path.c_str()), c.want) << c.content;
        EXPECT_EQ(date, c.want) << c.content;
    }
    std::int32_t date = 7;
    EXPECT_EQ(readdatestamp(dir.file("missing").c_str(), &date), 7);
}

// The text is split from the left by the widths and cut at the first field that is all zeros: 12,
// 13, 00 leaves "1213", and a leading 00 leaves nothing. A text shorter than its field, such as
// "0", is kept.
TEST(TextHelpers, CutZeroFields) {
    struct Case {
        const char* text;
        std::vector<int> widths;
        const char* want;
    } cases[] = {
        {"121300", {2, 2, 2}, "1213"},
        {"120000", {2, 2, 2}, "12"},
        {"001213", {2, 2, 2}, ""},
        {"0", {2, 2, 2}, "0"},
        {"121314", {2, 2, 2}, "121314"},
        // A width of 0 ends the list instead of looping for ever.
        {"1200", {2, 0, 2}, "1200"},
        {"1200", {-1}, "1200"},
    };
    for (const Case& c : cases) {
        char text[32];
        // The function cuts in place, so it needs a writable copy of the literal.
        std::strcpy(text, c.text);
        EXPECT_STREQ(cutzerofields(text, c.widths.data(), static_cast<int>(c.widths.size())), c.want)
            << c.text;
    }
}

// A letter after anything that is not a letter becomes a capital, so the apostrophe and the digit
// start a new word too; the other letters become small. The result points at the terminator.
TEST(TextHelpers, CaseAndSlashes) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"o'neil and SONS", "O'Neil And Sons"},
        {"ab1cd", "Ab1Cd"},
        {"x", "X"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        char* end = propercase(text);
        EXPECT_STREQ(text, c.want);
        EXPECT_EQ(end, text + std::strlen(text));
    }
    char path[] = "a\\b\\c/d";
    // The count covers only the characters changed; the slash already there is not included.
    EXPECT_EQ(slashpath(path), 2);
    EXPECT_STREQ(path, "a/b/c/d");
    // Six bytes hold five characters and the terminator, so the final z is cut and the result is
    // still 0.
    char back[6];
    EXPECT_EQ(backslashpath(back, "/x/y/z"), 0);
    EXPECT_STREQ(back, "\\x\\y\\");
}

// The separator goes in after each n words but not after the last word. Runs of blanks shrink to
// one, and a quoted part counts as a single word and loses its quotes. Empty text gives -1 and an
// empty result.
TEST(TextHelpers, WrapWords) {
    struct Case {
        const char* text;
        int n;
        int rc;
        const char* want;
    } cases[] = {
        {"one two", 3, 0, "one two"},
        {"a b c d e f g", 3, 0, "a b c |d e f |g"},
        {"  a   b  ", 1, 0, "a |b"},
        {"\"a b\" c", 1, 0, "a b |c"},
        // n of 0 or below puts no separator.
        {"a b c", 0, 0, "a b c"},
        {"a b c", -2, 0, "a b c"},
        {"", 3, -1, ""},
    };
    for (const Case& c : cases) {
        char out[64] = "x";
        EXPECT_EQ(wrapwords(out, sizeof out, c.text, "|", c.n), c.rc) << c.text;
        EXPECT_STREQ(out, c.want) << c.text;
    }
    // More words than the splitter holds: the text comes back unchanged.
    std::string many;
    // Each word is followed by two blanks, so a text that had been split and joined again would
    // differ from the original.
    for (int i = 0; i < 201; ++i) many += "w  ";
    static char big[1000];
    EXPECT_EQ(wrapwords(big, sizeof big, many.c_str(), "|", 3), -1);
    EXPECT_EQ(std::string(big), many);
    char small[5];
    // The cut to the destination is not an error: "abc " fills the five bytes and the result is 0.
    EXPECT_EQ(breakwords(small, sizeof small, "abc def", "|", 3), 0);
    EXPECT_STREQ(small, "abc ");
}

// Fractions are dropped towards zero, so -7.9 gives -7. A text value counts as 0, and an
// expression that cannot be parsed gives -9999.
TEST(TextHelpers, EvaluateLong) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {
        {"2+3*4", 14}, {"7/2", 3}, {"-7.9", -7}, {"\"abc\"", 0}, {"2+*", -9999}, {"(", -9999},
    };
    for (const Case& c : cases) EXPECT_EQ(evaluatelong(c.text), c.want) << c.text;
}

// The context counts the calls, and every path is allowed. If this guard were asked during
// evaluation, the file functions would go ahead and the files checked below would change.
int allowall(void* context, const char*, int) {
    ++*static_cast<int*>(context);
    return 1;
}

// The text comes from outside (a template's date range): its file
// functions touch nothing and a loop without end stops at the budget,
// while a guard the host had installed before is in force again after.
TEST(TextHelpers, EvaluateLongTouchesNoFileAndEnds) {
    mxtest::TempDir dir;
    const std::string victim = dir.write("victim.txt", "mine\n"),
                      theirs = dir.write("theirs.txt", "theirs\n");
    const std::string made = dir.file("made.txt");
    // Paths go into the expressions as string literals.
    const auto quoted = [](const std::string& path) { return "\"" + path + "\""; };
    int asked = 0;
    cev::pathguardfn before = nullptr;
    void* beforecontext = nullptr;
    // The guard that was in force is saved in before and beforecontext, so that it can be put back
    // at the end.
    cev::setpathguard(&allowall, &asked, &before, &beforecontext);
    // A refused file function gives -1 but does not end the text: with "; 2023" behind it, the
    // last expression supplies the value. A loop stopped by the budget does end the text, so its
    // 2023 is never reached and the result is -9999. The bounded loop counts to 1000, and 19000
    // more makes 20000.
    const struct {
        std::string text;
        int want;
    } cases[] = {
        {"appendfile(" + quoted(victim) + ", " + quoted(theirs) + ")", -1},
        {"copyfile(" + quoted(made) + ", " + quoted(theirs) + ")", -1},
        {"gvar f; f = fopen(" + quoted(victim) + ", \"a\"); fprintf(f, \"x\"); fclose(f)", -1},
        {"unlink(" + quoted(victim) + ")", -1},
        {"fexist(" + quoted(victim) + ")", -1},
        {"appendfile(" + quoted(victim) + ", " + quoted(theirs) + "); 2023", 2023},
        // Loops without end, by a kit function and by the language's own.
        {"While(1, 1); 2023", -9999},
        {"gvar i; i = 1; while (i) i = 1; 2023", -9999},
        {"Loop(2000000000, 1); 2023", -9999},
        // Bounded work runs to its value.
        {"gvar i; i = 0; While(i < 1000, i++); i + 19000", 20000},
        {"gvar i; i = 0; Loop(5000, i++); i", 5000},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluatelong(c.text.c_str()), c.want) << c.text;
    EXPECT_EQ(mxtest::TempDir::read(victim), "mine\n");
    EXPECT_EQ(mxtest::TempDir::read(made), "");
    // This has to be checked before the direct question below, which raises the count to 1.
    EXPECT_EQ(asked, 0) << "the host's guard was not asked while the text ran";
    // The host's guard is back: a path is asked of it again.
    EXPECT_EQ(cev::pathallowed(victim.c_str(), 1), 1);
    EXPECT_EQ(asked, 1);
    // The guard holds a pointer to the local asked, so it must be replaced before this function
    // returns.
    cev::setpathguard(before, beforecontext);
}
