// The local output actions: dispatch by verb, the three part loaders and
// the whole-line action with recording downloads and services, and the
// text writer on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcviewer.h"
#include "core/svc/svcworksheet.h"
#include "dlogfile.h"
#include "output/outexec.h"
#include "settings/cwini.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

// Records every download, show, worksheet load and text write as a line.
struct recorder {
    // The downloads and both services write to this one list, so comparing it checks the order
    // between them as well as their arguments.
    std::vector<std::string> calls;
    int rcsrc = 0;   // answer of the rcs downloads
    int partrc = 0;  // answer of the qrcod / qtxt downloads and query output data
};

// Replaces only the steps that download, show or write. The parsing, the checks and the choice of
// steps under test stay those of ccmdexec.
class fakeexec : public ccmdexec {
public:
    explicit fakeexec(recorder& r) : r_(r) {}
    int getrcs(const char* name, const char* type) override {
        r_.calls.push_back(std::string("getrcs ") + name + " " + type);
        // The type picks the answer, so a case can let the sheet arrive and its worksheet or text
        // part fail, or the other way round.
        return std::string(type) == "rcs" ? r_.rcsrc : r_.partrc;
    }
    int getqoutdata(const char* a, const char* b, const char* c) override {
        r_.calls.push_back(std::string("getqoutdata ") + a + "," + b + "," + c);
        // Answers with partrc even when the first argument names the sheet: in the whole-line
        // cases this one request stands for sheet and part together, and rcsrc has no say.
        return r_.partrc;
    }
    int showdata(const char* name, const char* kind, const char* text, int number) override {
        r_.calls.push_back(std::string("showdata ") + name + "|" + kind + "|" + text + "|" +
                           std::to_string(number));
        return 0;
    }
    int savetextoutput(const char* target, const char* name, int mode) override {
        r_.calls.push_back(std::string("savetext ") + target + " " + name + " " + std::to_string(mode));
        return 0;
    }

private:
    // Held by reference, so the recorder has to outlive the fake.
    recorder& r_;
};

class fakeworksheet : public svcworksheet {
public:
    explicit fakeworksheet(recorder& r) : r_(r) {}
    void setnoformula() override { r_.calls.push_back("setnoformula"); }
    void clearnoformula() override { r_.calls.push_back("clearnoformula"); }
    int loadsheet(const char* type, const char* a, const char* b, int mode) override {
        // The last figure is the load mode worked out from the line's fourth field: in the cases
        // below NEW gives 0, Replace 2 and another word 1.
        r_.calls.push_back(std::string("loadsheet ") + type + " " + a + " " + b + " " + std::to_string(mode));
        return 0;
    }

private:
    recorder& r_;
};

// Only runtext is replaced; the other viewer operations keep what svcviewer gives them.
class fakeviewer : public svcviewer {
public:
    explicit fakeviewer(recorder& r) : r_(r) {}
    int runtext(const char* target, const char* b, const char* a, int mode) override {
        // Name B comes before name A here, the reverse of their order in the line: "ta|tb" is
        // recorded as "tb ta".
        r_.calls.push_back(std::string("runtext ") + target + " " + b + " " + a + " " + std::to_string(mode));
        return 0;
    }

private:
    recorder& r_;
};

struct ExecTest : ::testing::Test {
    // Declared first because the three fakes below keep references to it: it is built before them
    // and destroyed after them.
    recorder rec;
    fakeexec exec{rec};
    fakeworksheet ws{rec};
    fakeviewer viewer{rec};
    void SetUp() override {
        // The services are installed by address, so TearDown has to withdraw them before these
        // members go.
        svc::install(&ws);
        svc::install(&viewer);
    }
    void TearDown() override {
        // The cast picks the overload of install; a bare nullptr would not say which service is
        // meant.
        svc::install(static_cast<svcworksheet*>(nullptr));
        svc::install(static_cast<svcviewer*>(nullptr));
    }
};

using calls = std::vector<std::string>;

// Runs a table of output lines through the part loaders, the whole-line action and the verb
// dispatch. A case fixes the download answers beforehand, then checks the result, the full list of
// calls and the message shown.
TEST_F(ExecTest, VerbsAndParts) {
    // In a sheet part the character after the brace is the separator, "|" here and "#" in a later
    // case. The four fields are the data name, the kind, a text and a number, which showdata
    // receives in that order.
    const char* sheet = " -outdata{|MS000123|Company Sheet|Sales|7}";
    struct tcase {
        const char* name;
        const char* action;  // verb for execlocalcmd, or "out", "aws", "txt", "work"
        // The complete line, which may hold several parts; a part loader has to pick out its own.
        std::string line;
        // Copied into the recorder before the call. Values such as -10, -1 and -20 show which
        // download codes come back unchanged and which turn into kfetchfailed.
        int rcsrc, partrc;
        int result;
        // Compared whole and in order, so an empty list demands that nothing was downloaded, shown
        // or written.
        calls want;
        // A part that cannot be loaded tells the user: a text the message
        // box holds ("": no message).
        std::string told = "";
    };
    // In the whole-line cases the downloads come before anything is shown. With rcsrc 0 and partrc
    // -10, both getrcs calls are recorded, the result is -10 and no showdata follows, so a failed
    // part also keeps its sheet from appearing. A malformed or hostile part is refused earlier
    // still, before the first download, even when the sheet part beside it is good.
    const std::vector<tcase> cases = {
        {"a bar-separated sheet value",
         "out",
         sheet,
         0,
         0,
         0,
         {"getrcs MS000123 rcs", "showdata MS000123|Company Sheet|Sales|7"}},
        {"two fields after #",
         "out",
         "-outdata{#MS1#Index Sheet}",
         0,
         0,
         -1,
         {},
         "Unable to load output 'MS1': the output queue gives 2 of the 4"},
        {"no sheet part", "out", "-work{x}", 0, 0, 0, {}},
        {"a failed download passes its code", "out", sheet, -10, 0, -10, {"getrcs MS000123 rcs"}},
        // A download that ran past its time limit passes its code too.
        {"a sheet that timed out",
         "out",
         sheet,
         ccmdexec::kfetchtimedout,
         0,
         ccmdexec::kfetchtimedout,
         {"getrcs MS000123 rcs"}},
        {"a worksheet that timed out",
         "aws",
         "-awsdata{qod|wa|wb|NEW|x|nc12}",
         0,
         ccmdexec::kfetchtimedout,
         ccmdexec::kfetchtimedout,
         {"clearnoformula", "getqoutdata ,wa,wb"}},
        // A download that failed otherwise (a server error, an answer that
        // is no archive of the output, one that cannot be unpacked) is told
        // apart from a malformed line: the output did not come.
        {"a sheet the server did not send",
         "out",
         sheet,
         -1,
         0,
         ccmdexec::kfetchfailed,
         {"getrcs MS000123 rcs"}},
        {"a worksheet the server did not send",
         "aws",
         "-awsdata{qod|wa|wb|NEW|x|nc12}",
         0,
         -1,
         ccmdexec::kfetchfailed,
         {"clearnoformula", "getqoutdata ,wa,wb"}},
        {"a text whose archive cannot be unpacked",
         "txt",
         "-txtdata{txt|ta|tb|report.txt|add}",
         0,
         -20,
         ccmdexec::kfetchfailed,
         {"getrcs ta qtxt"}},
        {"whole line: query output data the server did not send",
         "work",
         std::string(sheet) + " -awsdata{qod|wa|wb|NEW|x|nc5}",
         0,
         -1,
         ccmdexec::kfetchfailed,
         {"getqoutdata MS000123,wa,wb"}},
        {"five worksheet fields download and load nothing",
         "aws",
         "-awsdata{rcod|wa|wb|NEW|x}",
         0,
         0,
         0,
         {"clearnoformula", "getrcs wa qrcod"}},
        {"a loadable worksheet of query output data",
         "aws",
         "-awsdata{qod|wa|wb|Replace|x|nc12}",
         0,
         0,
         0,
         {"clearnoformula", "getqoutdata ,wa,wb", "loadsheet qod wa wb 2"}},
        {"worksheet modes",
         "aws",
         "-awsdata{RCOD|wa|wb|other|x|nc1}",
         0,
         0,
         0,
         {"clearnoformula", "getrcs wa qrcod", "loadsheet RCOD wa wb 1"}},
        {"three worksheet fields",
         "aws",
         "-awsdata{rcod|wa|wb}",
         0,
         0,
         -1,
         {},
         "worksheet output 'wa': the output queue gives 3 of the 4"},
        {"a text of type txt appended",
         "txt",
         "-txtdata{TXT|ta|tb|report.txt|add}",
         0,
         0,
         0,
         {"getrcs ta qtxt", "savetext report.txt ta 0"}},
        {"a report text replaced",
         "txt",
         "-txtdata{rep|ta|tb|report.txt|NEW}",
         0,
         0,
         0,
         {"getqoutdata ,ta,tb", "runtext report.txt tb ta 1"}},
        {"a text without name B is fetched, not written",
         "txt",
         "-txtdata{txt|ta||report.txt|ADD}",
         0,
         0,
         0,
         {"getrcs ta qtxt"}},
        {"four text fields",
         "txt",
         "-txtdata{txt|ta|tb|report.txt}",
         0,
         0,
         -1,
         {},
         "text output 'ta': the output queue gives 4 of the 5"},
        {"whole line: sheet only",
         "work",
         sheet,
         0,
         0,
         0,
         {"getrcs MS000123 rcs", "showdata MS000123|Company Sheet|Sales|7"}},
        {"whole line: no sheet part", "work", "-awsdata{rcod|wa|wb|NEW|x|nc1}", 0, 0, -2, {}},
        {"whole line: a bad sheet part",
         "work",
         "-outdata{|a|b}",
         0,
         0,
         -1,
         {},
         "output 'a': the output queue gives 2 of the 4"},
        {"whole line: worksheet and text load the worksheet only",
         "work",
         std::string(sheet) + " -awsdata{rcod|wa|wb|NEW|x|nc5} -txtdata{txt|ta|tb|r.txt|ADD}",
         0,
         0,
         0,
         {"getrcs MS000123 rcs", "getrcs wa qrcod", "showdata MS000123|Company Sheet|Sales|7",
          "loadsheet rcod wa wb 0"}},
        {"whole line: a worksheet without its column field lets the text through",
         "work",
         std::string(sheet) + " -awsdata{qod|wa|wb|NEW} -txtdata{rep|ta|tb|r.txt|ADD}",
         0,
         0,
         0,
         {"getqoutdata MS000123,ta,tb", "showdata MS000123|Company Sheet|Sales|7", "runtext r.txt tb ta 0"}},
        {"whole line: the part download's failure counts",
         "work",
         std::string(sheet) + " -txtdata{txt|ta|tb|r.txt|ADD}",
         0,
         -10,
         -10,
         {"getrcs MS000123 rcs", "getrcs ta qtxt"}},
        {"whole line: a short worksheet part",
         "work",
         std::string(sheet) + " -awsdata{rcod|wa}",
         0,
         0,
         -1,
         {},
         "worksheet output 'wa': the output queue gives 2 of the 4"},
        {"verb in capitals",
         "DisplayData",
         sheet,
         0,
         0,
         0,
         {"getrcs MS000123 rcs", "showdata MS000123|Company Sheet|Sales|7"}},
        {"downloadrcs",
         "downloadRCS",
         sheet,
         0,
         0,
         0,
         {"getrcs MS000123 rcs", "showdata MS000123|Company Sheet|Sales|7"}},
        {"accepted verbs do nothing", "DOWNLOADAWS", sheet, 0, 0, 0, {}},
        {"downloadrep", "downloadrep", sheet, 0, 0, 0, {}},
        {"setexchange", "SetExchange", sheet, 0, 0, 0, {}},
        {"annualise", "annualise", sheet, 0, 0, 0, {}},
        {"setcurrency", "setcurrency", sheet, 0, 0, 0, {}},
        {"an unknown verb", "display", sheet, 0, 0, -1, {}, "output 'MS000123': its action \"display\""},
        {"hostile sheet name",
         "out",
         "-outdata{|../x|Company Sheet|t|0}",
         0,
         0,
         -1,
         {},
         "output '../x': its data name is not a plain file name"},
        {"hostile worksheet name",
         "aws",
         "-awsdata{rcod|a/b|wb|NEW|x|nc1}",
         0,
         0,
         -1,
         {},
         "worksheet output 'a/b': its names are not plain"},
        {"hostile name B",
         "aws",
         "-awsdata{qod|wa|..|NEW|x|nc1}",
         0,
         0,
         -1,
         {},
         "worksheet output 'wa': its names are not plain"},
        {"hostile text target",
         "txt",
         "-txtdata{txt|ta|tb|../../.bashrc|ADD}",
         0,
         0,
         -1,
         {},
         "text output 'ta': its names or target file are not plain"},
        {"a control character in a name",
         "txt",
         "-txtdata{txt|t\x01|tb|r.txt|ADD}",
         0,
         0,
         -1,
         {},
         "Unable to load text output 't\x01'"},
        {"whole line: hostile text target",
         "work",
         std::string(sheet) + " -txtdata{txt|ta|tb|a\\b|ADD}",
         0,
         0,
         -1,
         {},
         "text output 'ta': its names or target file are not plain"},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, so the calls of the case before have to go first.
        rec.calls.clear();
        // Both answers are set for each case, so no failure code carries over into the next.
        rec.rcsrc = c.rcsrc;
        rec.partrc = c.partrc;
        // Declared outside the condition so that the scripted answer lives through the call below
        // and ends with the iteration. It stays empty for a case that expects no message.
        std::optional<mxtest::responder> told;
        if (!c.told.empty())
            told.emplace(std::initializer_list<mxtest::expect>{
                {mx::modal_kind::message_box, "", c.told, mxtest::answer(IDOK)}});
        // A std::string, so that the comparisons below are by text and not by pointer.
        const std::string a = c.action;
        // The four short words pick a loader directly. Any other action goes to execlocalcmd as
        // the verb, with its capitals kept, which is how "DisplayData" and "downloadRCS" test that
        // case does not matter.
        int rc;
        if (a == "out")
            rc = exec.loadoutdata(c.line.c_str());
        else if (a == "aws")
            rc = exec.loadawsdata(c.line.c_str());
        else if (a == "txt")
            rc = exec.loadtxtdata(c.line.c_str());
        else if (a == "work")
            rc = exec.loadworkdata(c.line.c_str());
        else
            rc = exec.execlocalcmd(c.action, c.line.c_str());
        // Non-fatal checks, so one failing case does not hide those after it; the trace above
        // names the case.
        EXPECT_EQ(rc, c.result);
        EXPECT_EQ(rec.calls, c.want);
    }
    // Kept out of the table because the loop turns the action into a std::string, which cannot be
    // made from null.
    EXPECT_EQ(exec.execlocalcmd(nullptr, sheet), -1);
}

// The last worksheet field carries the column count: "nc5000" is 5000 columns. Above 4096 the user
// is asked before anything is fetched. Each scripted answer has its own block, so it is gone
// before the next one starts.
TEST_F(ExecTest, WideWorksheetAsksFirst) {
    // No: nothing is fetched.
    {
        mxtest::responder r{{mx::modal_kind::message_box, "", "more than 4096 column", mxtest::answer(IDNO)}};
        // A No returns -1, the same code as a malformed line, and not a fetch code.
        EXPECT_EQ(exec.loadawsdata("-awsdata{rcod|wa|wb|NEW|x|nc5000}"), -1);
        // The flag is cleared before the question, so a Yes given for an earlier worksheet does
        // not carry over to this one.
        EXPECT_EQ(rec.calls, (calls{"clearnoformula"}));
    }
    // The recorder is shared by the blocks, so each starts from an empty list.
    rec.calls.clear();
    {
        mxtest::responder r{{mx::modal_kind::message_box, "", "Formula assistant", mxtest::answer(IDYES)}};
        EXPECT_EQ(exec.loadawsdata("-awsdata{rcod|wa|wb|NEW|x|nc5000}"), 0);
        // After a Yes, setnoformula has to come before the load it is meant for; here it even
        // precedes the download.
        EXPECT_EQ(rec.calls,
                  (calls{"clearnoformula", "setnoformula", "getrcs wa qrcod", "loadsheet rcod wa wb 0"}));
    }
    rec.calls.clear();
    {
        // The whole line asks too, without clearing the flag first.
        mxtest::responder r{{mx::modal_kind::message_box, "", "more than 4096 column", mxtest::answer(IDNO)}};
        // 4097 is the smallest count that asks. The No stops the whole line, so the sheet part,
        // though well formed, is not fetched either.
        EXPECT_EQ(exec.loadworkdata("-outdata{|MS1|Company Sheet|t|0} -awsdata{rcod|wa|wb|NEW|x|nc4097}"),
                  -1);
        EXPECT_TRUE(rec.calls.empty());
    }
    // 4096 columns do not ask.
    rec.calls.clear();
    // The upper edge of the range that does not ask: no answer is scripted, and the load has to
    // succeed.
    EXPECT_EQ(exec.loadawsdata("-awsdata{rcod|wa|wb|NEW|x|nc4096}"), 0);
}

// Works on real files: a downloaded text in the temporary folder is written to a target in the
// folder named by the Text_Dir setting. The globals and the setting are shared by the whole
// process, so they are saved first and put back at the end.
TEST(ExecText, AppendTwiceAndReplace) {
    // One folder stands for the downloads, the other for the user's texts, so a source and a
    // target cannot be confused.
    mxtest::TempDir tmp, text;
    char oldtmp[sizeof glob.tmpdir], oldtext[sizeof glob.textdir];
    strncpyz(oldtmp, glob.tmpdir);
    strncpyz(oldtext, glob.textdir);
    strncpyz(glob.tmpdir, tmp.path().c_str());
    char olddir[cglob::kfolder] = "";
    cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir");
    ASSERT_NE(item, nullptr);
    // Kept to restore the setting at the end of the test.
    item->totext(olddir);
    const std::string folder = text.path() + "/texts";  // made by the first write
    winisettext(item, folder.c_str());
    // The plain class, because fakeexec replaces the very method tested here.
    ccmdexec exec;
    // The source is found by name plus ".txt": "q55" below reads this file.
    tmp.write("q55.txt", "first text\n");
    // Mode 0 appends, and makes the target if it is not there yet.
    EXPECT_EQ(exec.savetextoutput("report.txt", "q55", 0), 0);
    tmp.write("q55.txt", "second text\n");
    EXPECT_EQ(exec.savetextoutput("report.txt", "q55", 0), 0);
    // Each append puts two line ends before its text, the first one included: "\n\n" and "first
    // text\n", then "\n\n" and "second text\n".
    EXPECT_EQ(mxtest::TempDir::read(folder + "/report.txt"), "\n\nfirst text\n\n\nsecond text\n");
    // Mode 1 replaces: both earlier texts go, and no line ends are put in front.
    EXPECT_EQ(exec.savetextoutput("report.txt", "q55", 1), 0);
    EXPECT_EQ(mxtest::TempDir::read(folder + "/report.txt"), "second text\n");
    // Refusals write nothing.
    const struct {
        // May be null, which is why the failure text below tests it before printing.
        const char* target;
        const char* name;
        // 0 and 1 are the modes used above; -1 has to be refused even with good names.
        int mode;
    } bad[] = {{"", "q55", 0},         {"r.txt", "", 0}, {"r.txt", "q55", -1},    {"../r.txt", "q55", 1},
               {"r.txt", "../q55", 1}, {"..", "q55", 0}, {"r.txt", "missing", 0}, {nullptr, "q55", 0}};
    for (const auto& b : bad)
        EXPECT_EQ(exec.savetextoutput(b.target, b.name, b.mode), -1) << (b.target ? b.target : "null");
    // Covers the row whose source is missing: the target must not be left behind as an empty file.
    EXPECT_FALSE(std::filesystem::exists(folder + "/r.txt"));
    // "../r.txt" would land here, one level above the configured folder.
    EXPECT_FALSE(std::filesystem::exists(text.path() + "/r.txt"));
    winisettext(item, olddir);
    strncpyz(glob.tmpdir, oldtmp);
    // Put back after the setting, so the global ends with its saved value even if changing the
    // setting touches it.
    strncpyz(glob.textdir, oldtext);
}

// With no service installed, the accessors still return an object that can be called: it refuses
// with -1 and logs the operation as pending.
TEST(ExecServices, NullNeighboursRefuseAndSaySoOnce) {
    // In place before the first call, so that the notes are caught from the start.
    mxtest::DlogFile log;
    // The second round has to refuse in the same way but add no further note.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(svc::worksheet().loadsheet("rcod", "a", "b", 0), -1);
        EXPECT_EQ(svc::viewer().runtext("r.txt", "b", "a", 0), -1);
        EXPECT_EQ(svc::planner().legenddlg(nullptr), -1);
    }
    // Read once both rounds are over, so a repeated note would be in it.
    const std::string text = log.text();
    for (const char* op : {"pending: loadsheet", "pending: runtext", "pending: legenddlg"}) {
        const std::size_t at = text.find(op);
        EXPECT_NE(at, std::string::npos) << op;
        // The search resumes one character after the first hit, so finding nothing means exactly
        // one note. Had the first search failed, at + 1 would wrap to 0 and this check would pass,
        // leaving only the one above to fail.
        EXPECT_EQ(text.find(op, at + 1), std::string::npos) << op;
    }
}

}  // namespace
