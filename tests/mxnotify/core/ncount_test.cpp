// Counting new outputs and queued commands in queue files written here.
#include "core/ncount.h"

#include <gtest/gtest.h>

#include <string>

#include "tempdir.h"

namespace {

// Wraps the lines as one record. Each line must bring its own newline, or the end marker would be
// glued to the last one; joined results form a file of several records.
std::string rec(const std::string& lines) { return "SOCU\n" + lines + "EOCU\n"; }

// 0 means the keyword was found, even with an empty value; -1 means it was not. The rows also
// cover the accepted delimiters: braces, brackets, parentheses and quotes.
TEST(NotifyCount, GetOutData) {
    const struct {
        const char* text;
        int rc;
        const char* value;
    } cases[] = {
        {"-work{q} -outdata{MS1} -awsdata{}", 0, "MS1"},
        {"-outdata[a b]", 0, "a b"},
        {"-outdata(x)", 0, "x"},
        {"-outdata \"q1\"", 0, "q1"},
        {"\t -outdata{}", 0, ""},
        {"-OUTDATA{MS1}", -1, "keep"},  // the keyword's case counts
        {"xx-outdata{v}", 0, "v"},
        {"", -1, "keep"},
    };
    for (const auto& c : cases) {
        // The starting text tells the two outcomes apart: a failed search leaves "keep" in place,
        // while an empty value replaces it with "".
        char value[200] = "keep";
        EXPECT_EQ(notify::getoutdata(value, sizeof value, c.text, "-outdata"), c.rc) << c.text;
        EXPECT_STREQ(value, c.value) << c.text;
    }
    // Four bytes hold three characters and the terminator, so ABCDEF comes back as ABC. The result
    // is still 0: the cut is not reported.
    char small[4] = "";
    EXPECT_EQ(notify::getoutdata(small, sizeof small, "-outdata{ABCDEF}", "-outdata"), 0);
    EXPECT_STREQ(small, "ABC");
}

// Records are counted, not outputs. A record counts when its status is OK in either case, its
// error text is blank or absent, and at least one cmdwork line has a non-empty output. Two outputs
// in one record give 1; three such records beside a queued one give 3.
TEST(NotifyCount, NewOutputs) {
    const struct {
        const char* name;
        std::string file;
        int want;
    } cases[] = {
        {"ok lower case with output", rec("status=ok\ncmdwork=-work{a} -outdata{MS1}\n"), 1},
        {"empty braces", rec("status=OK\ncmdwork=-outdata{}\n"), 0},
        {"two outputs count once", rec("status=OK\ncmdwork=-outdata{A}\ncmdwork=-outdata{B}\n"), 1},
        {"the second line has it", rec("status=OK\ncmdwork=-outdata{}\ncmdwork=  \ncmdwork=-outdata{B}\n"),
         1},
        {"an error", rec("status=OK\nerrormsg=failed\ncmdwork=-outdata{A}\n"), 0},
        {"a blank error is none", rec("status= OK \nerrormsg=  \ncmdwork=-outdata{A}\n"), 1},
        {"not OK", rec("status=NOTOK\ncmdwork=-outdata{A}\n"), 0},
        {"no status", rec("cmdwork=-outdata{A}\n"), 0},
        {"no cmdwork", rec("status=OK\n"), 0},
        {"CRLF", "SOCU\r\nstatus=OK\r\ncmdwork=-outdata{A}\r\nEOCU\r\n", 1},
        {"three records",
         rec("status=OK\ncmdwork=-outdata{A}\n") + rec("status=OK\ncmdwork=-outdata{B}\n") +
             rec("status=ok\ncmdwork=-outdata{C}\n") + rec("status=IN_QUEUE\n"),
         3},
        {"no markers", "status=OK\ncmdwork=-outdata{A}\n", 0},
    };
    mxtest::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("outq.txt", c.file);
        EXPECT_EQ(notify::countnewoutputs(path.c_str()), c.want) << c.name;
    }
    // A missing file gives the same 0 as a file without outputs, so the count alone cannot tell a
    // caller which it was.
    EXPECT_EQ(notify::countnewoutputs(dir.file("missing.txt").c_str()), 0);
}

// The return value covers the waiting records and the running one is reported through the pointer:
// two queued and one running give 2 and 1, not 3.
TEST(NotifyCount, Queued) {
    const struct {
        const char* name;
        std::string file;
        int want, processing;
    } cases[] = {
        {"two queued, one running",
         rec("status=IN_QUEUE\n") + rec("status=processing\n") + rec("status=in_queue\n"), 2, 1},
        {"finished only", rec("status=OK\n") + rec("status=NOTOK\n"), 0, 0},
        {"blanks around", rec("status=  IN_QUEUE\t\n"), 1, 0},
        {"CRLF", "SOCU\r\nstatus=IN_QUEUE\r\nEOCU\r\n", 1, 0},
    };
    mxtest::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.write("pendnoutq.txt", c.file);
        // Cleared for each row because countqueued leaves a set flag standing; otherwise the 1
        // from the first row would spoil the second, which expects 0.
        int processing = 0;
        EXPECT_EQ(notify::countqueued(&processing, path.c_str()), c.want) << c.name;
        EXPECT_EQ(processing, c.processing) << c.name;
    }
    // The flag is never set back, and a missing file counts 0.
    int processing = 1;
    EXPECT_EQ(notify::countqueued(&processing, dir.file("missing.txt").c_str()), 0);
    EXPECT_EQ(processing, 1);
}

}  // namespace
