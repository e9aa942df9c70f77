// The command queue reader shared by the output queue and the planner: the
// records of both dialects, the time fields, the file reading and the
// colour and label tables. The views' own cells are their suites' work
// (tests/mervint/output/queue, tests/mervint/planner/io).
#include "queue/cmdgrid.h"
#include "queue/cmdqueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tempdir.h"

namespace {

using cmdq::cmdrecord;

// A record as a test wants it.
struct want {
    // False for a record that a new SOCU interrupts, and for one left open at the end of a planner
    // text. At the end of an output queue text the open record counts as closed.
    bool closed;
    // The member order matters: readall and the case tables fill this struct by position, and
    // swapping two of these strings would still compile.
    std::string command, qtcmdtxt, cmdkey, status, errormsg, time, dbupdttime;
    std::vector<std::string> works;
    // The text for column 1, with bars and hashes swapped as the dialect asks, while command and
    // qtcmdtxt keep the characters they were read with.
    std::string shown;
};

// Copies every field into strings of its own during the callback, so the records can be compared
// after the reader has returned. count may be null when the caller does not need the reader's
// result.
std::vector<want> readall(const std::string& text, const cmdq::cmddialect& d, int* count = nullptr) {
    std::vector<want> got;
    const int n = cmdq::eachcmdrecord(text, d, [&](const cmdrecord& r) {
        want w{r.closed,
               std::string(r.command),
               std::string(r.qtcmdtxt),
               std::string(r.cmdkey),
               std::string(r.status),
               std::string(r.errormsg),
               std::string(r.time),
               std::string(r.dbupdttime),
               {},
               r.shown};
        // The works list starts empty in the initialiser above and is filled here one by one, in
        // the order of the cmdwork lines.
        for (auto v : r.works) w.works.emplace_back(v);
        got.push_back(std::move(w));
    });
    if (count) *count = n;
    return got;
}

// Compares field by field so that a failure names the record and the member.
void expectsame(const std::vector<want>& got, const std::vector<want>& exp) {
    // Must be fatal: the loop indexes exp by the size of got. It leaves only this helper, so the
    // remaining cases still run.
    ASSERT_EQ(got.size(), exp.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(got[i].closed, exp[i].closed);
        EXPECT_EQ(got[i].command, exp[i].command);
        EXPECT_EQ(got[i].qtcmdtxt, exp[i].qtcmdtxt);
        EXPECT_EQ(got[i].cmdkey, exp[i].cmdkey);
        EXPECT_EQ(got[i].status, exp[i].status);
        EXPECT_EQ(got[i].errormsg, exp[i].errormsg);
        EXPECT_EQ(got[i].time, exp[i].time);
        EXPECT_EQ(got[i].dbupdttime, exp[i].dbupdttime);
        EXPECT_EQ(got[i].works, exp[i].works);
        EXPECT_EQ(got[i].shown, exp[i].shown);
    }
}

const cmdq::cmddialect& outq = cmdq::koutqdialect;
const cmdq::cmddialect& planner = cmdq::kplannerdialect;

TEST(CmdQueue, RecordsOfBothDialects) {
    // 25000 characters exceed the line limit of 19999. The key "errormsg=" takes 9 of those, so
    // 19990 v's remain, and the "status=BAD" after them is dropped with the rest, leaving status
    // empty.
    const std::string longvalue(25000, 'v');
    // Longer than the 1023 characters that column 1 keeps of a command, but well below the line
    // limit, so that only the column's cut takes effect. The same text given as qtcmdtxt is shown
    // in full.
    const std::string longcommand(1500, 'c');
    // The dialects swap in opposite directions: the output queue shows "GETREP a|b" as "GETREP
    // a#b", the planner shows "Show a#b|c" as "Show a|b|c". Line order counts as well: after
    // command=x#1, a blank qtcmdtxt and command=y, the command is "y" but column 1 stays "x|1", as
    // it was settled at the qtcmdtxt line. An unclosed record that has only a command leaves
    // column 1 empty.
    struct tcase {
        const char* name;
        const cmdq::cmddialect& d;
        std::string text;
        std::vector<want> records;
    } cases[] = {
        // Good lines.
        {"every key, bars swapped for the output queue",
         outq,
         "SOCU\ncommand=GETREP a|b\ncmdkey=12\nstatus=OK\nerrormsg=\ntime=t1|t2\ndbupdttime=20260305_93005\n"
         "cmdwork=-work{a}\ncmdwork=-work{b}\nEOCU\n",
         {{true,
           "GETREP a|b",
           "",
           "12",
           "OK",
           "",
           "t1|t2",
           "20260305_93005",
           {"-work{a}", "-work{b}"},
           "GETREP a#b"}}},
        {"the same for the planner: hashes shown as bars",
         planner,
         "SOCU\ncommand=Show a#b|c\nEOCU\n",
         {{true, "Show a#b|c", "", "", "", "", "", "", {}, "Show a|b|c"}}},
        {"qtcmdtxt wins; an empty one shows the command read before it",
         planner,
         "SOCU\ncommand=x#1\nqtcmdtxt=Q#t\nEOCU\nSOCU\ncommand=x#1\nqtcmdtxt=  \ncommand=y\nEOCU\n",
         {{true, "x#1", "Q#t", "", "", "", "", "", {}, "Q|t"},
          {true, "y", "", "", "", "", "", "", {}, "x|1"}}},
        {"the later line of a key wins, a further = stays in the value",
         outq,
         "SOCU\nstatus=IN_QUEUE\nstatus=NOTOK\nerrormsg=a=b\nEOCU\n",
         {{true, "", "", "", "NOTOK", "a=b", "", "", {}, ""}}},
        // How lines are taken.
        {"output queue: lines trimmed, cut at a CR, empty ones skipped",
         outq,
         "  SOCU \r\n\tcmdkey=7\t\n\n command= c \nstatus=OK\rjunk\nEOCU\t\n",
         {{true, " c", "", "7", "OK", "", "", "", {}, " c"}}},
        {"planner: lines whole (a padded marker is no marker), texts trimmed, CRLF",
         planner,
         "SOCU\r\n  SOCU\ncommand=  a#b \t\r\nerrormsg= e \r\n\tcmdkey=7\nEOCU\r\n",
         {{true, "a#b", "", "", "", " e ", "", "", {}, "a|b"}}},
        {"keys are exact: a blank before = or another case matches nothing",
         planner,
         "SOCU\nstatus =X\nStatus=Y\n=empty key\nEOCU\n",
         {{true, "", "", "", "", "", "", "", {}, ""}}},
        // Short lines and records.
        {"short lines: markers alone, keys without values, lines without =",
         outq,
         "SOCU\ncmdkey=\nstatus\n=\nx\nEOCU\nSOCU\nEOCU\n",
         {{true, "", "", "", "", "", "", "", {}, ""}, {true, "", "", "", "", "", "", "", {}, ""}}},
        {"key lines outside records are ignored; EOCU alone closes nothing",
         planner,
         "command=lost\nEOCU\nSOCU\ncommand=a\nEOCU\nstatus=late\n",
         {{true, "a", "", "", "", "", "", "", {}, "a"}}},
        {"a record a new SOCU interrupts is given unclosed (column 1 empty)",
         outq,
         "SOCU\ncommand=one\nSOCU\ncommand=two\nEOCU\n",
         {{false, "one", "", "", "", "", "", "", {}, ""}, {true, "two", "", "", "", "", "", "", {}, "two"}}},
        {"the file's end closes a record for the output queue",
         outq,
         "SOCU\ncommand=a|b",
         {{true, "a|b", "", "", "", "", "", "", {}, "a#b"}}},
        {"but not for the planner",
         planner,
         "SOCU\ncommand=a#b\n",
         {{false, "a#b", "", "", "", "", "", "", {}, ""}}},
        // Bad numbers are the views' business: the texts come through as they stand.
        {"keys and times that are no numbers stay text",
         planner,
         "SOCU\ncmdkey=12x\ntime=|\ndbupdttime=2026_0305_1\nEOCU\n",
         {{true, "", "", "12x", "", "", "|", "2026_0305_1", {}, ""}}},
        // Over-long fields.
        {"an over-long line is cut, its rest never read as a line",
         planner,
         "SOCU\nerrormsg=" + longvalue + "status=BAD\nEOCU\n",
         {{true, "", "", "", "", std::string(19999 - 9, 'v'), "", "", {}, ""}}},
        {"column 1 keeps 1023 characters of the command, the command all",
         outq,
         "SOCU\ncommand=" + longcommand + "\nEOCU\n",
         {{true, longcommand, "", "", "", "", "", "", {}, std::string(1023, 'c')}}},
        {"a qtcmdtxt is shown uncut",
         planner,
         "SOCU\nqtcmdtxt=" + longcommand + "\nEOCU\n",
         {{true, "", longcommand, "", "", "", "", "", {}, longcommand}}},
        {"empty text", outq, "", {}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the range of real results, so a count left unset shows up as a failure.
        int n = -2;
        expectsame(readall(c.text, c.d, &n), c.records);
        // Unclosed records are counted too: "SOCU, command=one, SOCU, command=two, EOCU" gives 2.
        EXPECT_EQ(n, static_cast<int>(c.records.size()));
    }
}

// A key sets its bit in seen by being present, even with an empty value, which lets a caller tell
// "cmdkey=" from no cmdkey line at all. An unknown key such as "other" sets none.
TEST(CmdQueue, SeenKeys) {
    unsigned seen = 0;
    cmdq::eachcmdrecord(std::string("SOCU\ncmdkey=\ntime=\ncmdwork=\nother=1\nEOCU\n"), outq,
                        [&](const cmdrecord& r) { seen = r.seen; });
    EXPECT_EQ(seen, cmdq::kcmdcmdkey | cmdq::kcmdtime | cmdq::kcmdcmdwork);
}

TEST(CmdQueue, TimeFields) {
    // The start is the text before the first bar, the end the text between the first bar and the
    // next. "a|b|c" gives "a" and "b" and ignores the rest; without a bar the whole text is the
    // start and the end is empty. The parts are not checked for being times.
    const struct {
        const char* time;
        const char* start;
        const char* end;
    } cases[] = {
        {"20260101 10:00:00|20260101 10:05:00", "20260101 10:00:00", "20260101 10:05:00"},
        {"only", "only", ""},
        {"a|b|c", "a", "b"},
        {"|b", "", "b"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cmdq::cmdstart(c.time), c.start) << c.time;
        EXPECT_EQ(cmdq::cmdend(c.time), c.end) << c.time;
    }
}

TEST(CmdQueue, FileReading) {
    mxtest::TempDir d;
    // A value to recognise later: a missing file, a null path and an empty path each give -1 and
    // must leave the caller's text as it was.
    std::string text = "kept";
    EXPECT_EQ(cmdq::readcmdfile(d.file("none.txt").c_str(), text), -1);
    EXPECT_EQ(cmdq::readcmdfile(nullptr, text), -1);
    EXPECT_EQ(cmdq::readcmdfile("", text), -1);
    EXPECT_EQ(text, "kept");
    // Bytes as they are, a NUL and a large file included.
    std::string bytes("SOCU\ncommand=a\0b\nEOCU\n", 22);
    // With the 22 bytes above, whose explicit length keeps the NUL, the file comes to 200022
    // bytes.
    bytes += std::string(200000, 'x');
    // A successful read replaces the text instead of appending to it: "kept" is gone after this
    // call.
    ASSERT_EQ(cmdq::readcmdfile(d.write("outq.txt", bytes).c_str(), text), 0);
    EXPECT_EQ(text, bytes);
    // An empty file is a success with an empty text, unlike a missing one. The large text from the
    // previous read must not remain.
    EXPECT_EQ(cmdq::readcmdfile(d.write("empty.txt", "").c_str(), text), 0);
    EXPECT_EQ(text, "");
}

TEST(CmdQueue, SheetColoursAndTextLabels) {
    // Names must match exactly, so one trailing blank makes "Company Sheet " unknown. For unknown
    // and null names the expected colour is the 7 set before the call: the output is written only
    // on a match.
    const struct {
        const char* kind;
        int known;
        COLORREF c;
    } colours[] = {
        {"Company Sheet", 1, RGB(0, 0, 255)},
        {"Index Sheet", 1, RGB(163, 73, 164)},
        {"Aggregate Indicator Sheet", 1, RGB(0, 128, 64)},
        {"Company Sheet ", 0, 7},
        {nullptr, 0, 7},
    };
    for (const auto& c : colours) {
        COLORREF got = 7;
        EXPECT_EQ(cmdq::sheetcolour(c.kind, &got), c.known) << (c.kind ? c.kind : "null");
        EXPECT_EQ(got, c.c) << (c.kind ? c.kind : "null");
    }
    // The colour pointer may be null when the caller only asks whether the name is known.
    EXPECT_EQ(cmdq::sheetcolour("Index Sheet", nullptr), 1);
    // "ADD" gives Append and "replace" gives Replace, while any other mode shown gives New. The
    // whole word counts, so "ADDX" is not taken as ADD. Null arguments read as empty texts, hence
    // "New '' []".
    const struct {
        const char *server, *name, *mode, *label;
    } labels[] = {
        {"q55", "report.txt", "ADD", "Append to 'report.txt' [q55]"},
        {"s", "n", "replace", "Replace 'n' [s]"},
        {"s", "n", "ADDX", "New 'n' [s]"},
        {nullptr, nullptr, nullptr, "New '' []"},
    };
    for (const auto& l : labels) EXPECT_EQ(cmdq::cmdtextlabel(l.server, l.name, l.mode), l.label) << l.label;
}

}  // namespace
