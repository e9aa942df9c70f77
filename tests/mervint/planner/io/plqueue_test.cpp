// The queue, pending-lines and history readers of the planner's pages.
#include "planner/io/plqueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tempdir.h"

namespace {

using plio::cellkind;
using plio::qrow;

// Reads into a new qfile, so nothing from an earlier read can show. The test that reads over old
// rows calls readqueuetext itself.
plio::qfile readq(const std::string& text) {
    plio::qfile q;
    plio::readqueuetext(text.data(), static_cast<long>(text.size()), q);
    return q;
}

// Wraps a body as one record. The body must end in a line feed, or "EOCU" would become part of its
// last line.
std::string rec(const std::string& body) { return "SOCU\n" + body + "EOCU\n"; }

// One record each: the cells the reader must give (column, text) and the
// kinds of the worksheet and text cells.
TEST(PlQueue, RecordsTable) {
    // dbupdttime is split at "_" and its time part filled up to six digits: 20260305_93005 reads
    // as 093005 and shows as 09:30:05. A value of another shape leaves column 8 empty.
    struct Case {
        std::string text;
        // Only the columns listed are checked. Column 1 is the text shown, 2 the command as read
        // and 3 the qtcmdtxt value, so column 1 follows column 3 when that has text and column 2
        // when it does not.
        std::vector<std::pair<int, std::string>> cells;
        // The worksheet cell comes first, then the text cell. -awsdata makes a box of the first,
        // and -txtdata with five parts a box of the second.
        cellkind ws, tx;
        // Built from parts two, four and five of -txtdata after trimming. {k| srv |x| t.txt |add}
        // gives srv, t.txt and add, hence "Append to 't.txt' [srv]". "REPLACE" gives the "Replace"
        // wording and another word, such as "keep", the "New" one.
        std::string textlabel;
    } cases[] = {
        // No qtcmdtxt: the command shown with "#" as "|"; no cmdwork: both boxes read-only.
        {rec("command=  a#b \t\nstatus=OK\ncmdkey=7\n"),
         {{1, "a|b"}, {2, "a#b"}, {3, ""}, {4, "7"}, {5, "OK"}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        // An empty qtcmdtxt shows the command read so far; a later command is not shown.
        {rec("command=x#1\nqtcmdtxt=  \ncommand=y\n"),
         {{1, "x|1"}, {2, "y"}, {3, ""}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        {rec("qtcmdtxt= Q#t \ncommand=c\n"),
         {{1, "Q|t"}, {3, "Q#t"}, {2, "c"}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        // Keys are exact: a blank before "=" or another case matches nothing; "=" stays in values.
        {rec("status =X\nStatus=Y\nstatus=a=b\nerrormsg= e \n"),
         {{5, "a=b"}, {6, " e "}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        {rec("time=20260101 10:00:00|20260101 10:05:00\n"),
         {{9, "20260101 10:00:00"}, {10, "20260101 10:05:00"}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        {rec("time=only\n"), {{9, "only"}, {10, ""}}, cellkind::readonly, cellkind::readonly, ""},
        {rec("dbupdttime=20260305_93005\n"),
         {{8, "20260305 09:30:05"}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        {rec("dbupdttime=20260305\n"), {{8, ""}}, cellkind::readonly, cellkind::readonly, ""},
        {rec("dbupdttime=2026_0305_1\n"), {{8, ""}}, cellkind::readonly, cellkind::readonly, ""},
        // cmdwork: every option read, boxes set.
        {rec("cmdwork=Show -work{SaveOut x} -outdata{|S1 | Company Sheet |z} -awsdata{a| W1 |b} "
             "-txtdata{k| srv |x| t.txt |add}\n"),
         {{7, "SaveOut x"}, {11, "S1"}, {20, "Company Sheet"}, {14, "W1"}, {17, "srv|t.txt|add"}},
         cellkind::box,
         cellkind::box,
         "Append to 't.txt' [srv]"},
        {rec("cmdwork=-txtdata{|s||n|REPLACE}\n"),
         {{17, "s|n|REPLACE"}},
         cellkind::readonly,
         cellkind::box,
         "Replace 'n' [s]"},
        {rec("cmdwork=-txtdata{|s||n|keep}\n"),
         {{17, "s|n|keep"}},
         cellkind::readonly,
         cellkind::box,
         "New 'n' [s]"},
        // Fewer than five parts: no text output; the cell read-only.
        {rec("cmdwork=-txtdata{|s|n|ADD}\n"), {{17, ""}}, cellkind::readonly, cellkind::readonly, ""},
        // The -outdata delimiter is its own first character.
        {rec("cmdwork=-outdata{;a|b;Index Sheet}\n"),
         {{11, "a|b"}, {20, "Index Sheet"}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
        // CRLF lines.
        {"SOCU\r\ncommand=c\r\nstatus=OK\r\nEOCU\r\n",
         {{1, "c"}, {5, "OK"}},
         cellkind::readonly,
         cellkind::readonly,
         ""},
    };
    for (const auto& c : cases) {
        const plio::qfile q = readq(c.text);
        // Each text holds one record; stopping here keeps rows[0] below from reading an empty
        // vector.
        ASSERT_EQ(q.rows.size(), 1u) << c.text;
        const qrow& r = q.rows[0];
        for (const auto& [col, want] : c.cells) EXPECT_EQ(r.cell[col], want) << c.text << " column " << col;
        EXPECT_EQ(r.ws, c.ws) << c.text;
        EXPECT_EQ(r.text, c.tx) << c.text;
        EXPECT_EQ(r.textlabel, c.textlabel) << c.text;
        // textflag belongs to the whole file, but with a single record it must be 1 exactly when
        // that record has a text box.
        EXPECT_EQ(q.textflag, c.tx == cellkind::box ? 1 : 0) << c.text;
    }
}

TEST(PlQueue, FileWideFields) {
    // The first status line stands before any "SOCU" and makes no row, so three records give three
    // rows. The last one is empty and still counts.
    const plio::qfile q = readq("status=ignored\nSOCU\nstatus=" + std::string(30, 's') +
                                "\ndbupdttime=20260101_1\ncmdwork=-awsdata{|w}\nEOCU\nSOCU\ndbupdttime=bad\n"
                                "cmdwork=-txtdata{|a||b|c}\nEOCU\nSOCU\nEOCU\n");
    ASSERT_EQ(q.rows.size(), 3u);
    // 30 letters are cut to 19. The later records have no status line and leave the value
    // standing.
    EXPECT_EQ(q.laststatus, std::string(19, 's'));
    EXPECT_EQ(q.dbupdttime, "bad");  // the last line wins, parsed or not
    // Row numbers count from 1: the first record has the worksheet output and the second the text
    // output. The empty third record changes neither.
    EXPECT_EQ(q.wsrow, 1);
    EXPECT_EQ(q.textrow, 2);
    EXPECT_EQ(q.rows[0].wslabel, "w");
}

TEST(PlQueue, LongLinesAreCutNotContinued) {
    // The rest of an over-long line must not be read as a line of its own.
    const plio::qfile q = readq(rec("command=" + std::string(25000, 'c') + "status=BAD\n"));
    ASSERT_EQ(q.rows.size(), 1u);
    // The limit of 19999 counts the whole line, so the 8 characters of "command=" come off the
    // value and leave 19991. The shown text has a limit of its own, 1023.
    EXPECT_EQ(q.rows[0].cell[plio::qcommand].size(), 19999u - 8u);
    EXPECT_EQ(q.rows[0].cell[plio::qshown].size(), 1023u);
    EXPECT_EQ(q.rows[0].cell[plio::qstatus], "");
}

// Marking: key 10 taken, records 9-12, rows 2 and 4 on one output file.
TEST(PlQueue, MarkingGroupsAndNewRows) {
    mxtest::TempDir dir;
    // S2 has no title, so its row falls back to the name "S2". S3 has no iscurrent line and counts
    // as not current.
    const std::string dv = dir.write(
        "dvtitle.list", "[S1]\ntitle=First sheet\niscurrent=1\n[S2]\niscurrent=0\n[S3]\ntitle=T3\n");
    const std::string ws = dir.write("wstitle.list", "[W]\ntitle=Work title\n");
    plio::qfile q =
        readq(rec("cmdkey=9\ncmdwork=-outdata{|S3|Index Sheet}\n") +
              rec("cmdkey=10\ncmdwork=-outdata{|S1|Company Sheet} -awsdata{|W}\n") +
              rec("cmdkey=11\ncmdwork=-outdata{|S2|Company Sheet} -txtdata{|s||n|ADD}\n") +
              rec("cmdkey=12\ncmdwork=-outdata{|S1|Company Sheet} -awsdata{|W}\n") + rec("cmdkey=13\n"));
    // Rows 2 and 4 both write S1 and W, and the later one wins: row 2 turns read-only, shows the
    // sheet name where a box would be and is superseded, while row 4 gets the boxes. A box starts
    // at "1" when the key is above 10 and at "0" otherwise, as for key 9.
    plio::markrows(q, 10, dv.c_str(), ws.c_str());
    const auto& R = q.rows;
    struct Want {
        cellkind sheet;
        std::string c12, c15, c18, title;
        int isnew, superseded, current;
    } want[] = {
        {cellkind::box, "0", "", "", "T3", 0, 0, 0},
        {cellkind::readonly, "S1", "", "", "First sheet", 0, 1, 1},
        {cellkind::box, "1", "", "1", "S2", 1, 0, 0},
        {cellkind::box, "1", "1", "", "First sheet", 1, 0, 1},
        {cellkind::readonly, "", "", "", "", 0, 0, 0},  // no output file: never new
    };
    ASSERT_EQ(R.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(R[i].sheet, want[i].sheet);
        EXPECT_EQ(R[i].cell[plio::qsheetbox], want[i].c12);
        EXPECT_EQ(R[i].cell[plio::qwsbox], want[i].c15);
        EXPECT_EQ(R[i].cell[plio::qtextbox], want[i].c18);
        EXPECT_EQ(R[i].cell[plio::qtitle], want[i].title);
        EXPECT_EQ(R[i].superseded, want[i].superseded);
        EXPECT_EQ(R[i].current, want[i].current);
        EXPECT_EQ(R[i].isnew, want[i].isnew);
    }
    // The colour follows the sheet type; typecolour gives the same blue for "Company Sheet".
    EXPECT_EQ(R[3].colour, RGB(0, 0, 255));
    EXPECT_EQ(R[3].cell[plio::qwstitle], "Work title");
    // The label keeps the output name, while the title cell shows the title from the list.
    EXPECT_EQ(R[3].sheetlabel, "S1");
    // Counted from 1, this is the last record with an output sheet; the fifth has none.
    EXPECT_EQ(q.sheetrow, 4);
}

// Every field of two rows, compared.
void expectsamerow(const qrow& a, const qrow& b) {
    // The bound is inclusive because cells are indexed by column number, so the array holds qcols
    // + 1 entries and index 0 is compared as well.
    for (int c = 0; c <= plio::qcols; ++c) EXPECT_EQ(a.cell[c], b.cell[c]) << "column " << c;
    // A field added to qrow needs a line here, or the two tests below cannot notice it surviving a
    // clear or a second read.
    EXPECT_EQ(a.sheet, b.sheet);
    EXPECT_EQ(a.ws, b.ws);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.sheetlabel, b.sheetlabel);
    EXPECT_EQ(a.wslabel, b.wslabel);
    EXPECT_EQ(a.textlabel, b.textlabel);
    EXPECT_EQ(a.superseded, b.superseded);
    EXPECT_EQ(a.isnew, b.isnew);
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.colour, b.colour);
}

// A cleared row is a new one, whatever it held.
TEST(PlQueue, ClearedRowIsNew) {
    qrow r;
    // Each column gets a character of its own. Forty of them exceed the usual in-object string
    // storage, so clear() is tried on strings that own memory.
    for (int c = 0; c <= plio::qcols; ++c) r.cell[c] = std::string(40, static_cast<char>('a' + c));
    // These values differ from those of a new row, so a field that clear() leaves alone fails the
    // comparison.
    r.sheet = r.ws = r.text = cellkind::box;
    r.sheetlabel = r.wslabel = r.textlabel = "label";
    r.superseded = r.isnew = r.current = 1;
    r.colour = RGB(1, 2, 3);
    r.clear();
    expectsamerow(r, qrow{});
}

// Reading over the rows of an earlier read (marked, more or fewer rows)
// gives what a read into a new queue gives.
TEST(PlQueue, ReadingOverEarlierRowsIsAFreshRead) {
    mxtest::TempDir dir;
    const std::string dv = dir.write("dvtitle.list", "[S1]\ntitle=First\niscurrent=1\n");
    // This text has three records and fills every kind of option. The two texts below have two and
    // five, so a second read may have to drop rows, add rows or empty cells that were full.
    const std::string full =
        rec("cmdkey=1\nqtcmdtxt=Q1\nstatus=OK\nerrormsg=e\ntime=a|b\ndbupdttime=20260101_100500\n"
            "cmdwork=-work{w} -outdata{|S1|Company Sheet} -awsdata{|W1} -txtdata{|s||t.txt|ADD}\n") +
        rec("cmdkey=2\ncommand=c2\ncmdwork=-outdata{|S1|Index Sheet}\n") +
        rec("cmdkey=3\ncommand=" + std::string(300, 'x') + "\ncmdwork=-awsdata{|W3}\n");
    const std::string bare = rec("cmdkey=4\ncommand=c4\n") + rec("cmdkey=5\n");
    const std::string other = rec("cmdkey=6\ncmdwork=-outdata{|S9|Company Sheet}\n") + bare + bare;
    const struct {
        std::string first, second;
    } cases[] = {{full, bare}, {bare, full}, {full, full}, {full, other}, {full, ""}, {"", full}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + "--then--" + c.second);
        plio::qfile reused = readq(c.first);
        // Marking with 0 makes each record with an output sheet new, since the keys start at 1.
        // Boxes, flags, titles and colours are thus in the rows when the second read begins.
        plio::markrows(reused, 0, dv.c_str(), nullptr);
        plio::readqueuetext(c.second.data(), static_cast<long>(c.second.size()), reused);
        plio::markrows(reused, 1, dv.c_str(), nullptr);
        // Same second text and same marking arguments, so a difference can come only from the rows
        // that were there before.
        plio::qfile fresh = readq(c.second);
        plio::markrows(fresh, 1, dv.c_str(), nullptr);
        // The loop runs to the size of fresh and indexes reused with it, so unequal sizes must
        // stop the test here.
        ASSERT_EQ(reused.rows.size(), fresh.rows.size());
        // Only the rows are compared; file-wide fields such as laststatus and sheetrow take no
        // part.
        for (std::size_t i = 0; i < fresh.rows.size(); ++i) {
            SCOPED_TRACE(i);
            expectsamerow(reused.rows[i], fresh.rows[i]);
        }
    }
}

// A null path and a missing file are treated alike: marking goes on, titles fall back to the
// output names and the row is not current.
TEST(PlQueue, MarkingWithoutTitleLists) {
    plio::qfile q = readq(rec("cmdkey=1\ncmdwork=-outdata{|S|Company Sheet} -awsdata{|W}\n"));
    plio::markrows(q, -1, nullptr, "/nonexistent/wstitle.list");
    EXPECT_EQ(q.rows[0].cell[plio::qtitle], "S");
    EXPECT_EQ(q.rows[0].cell[plio::qwstitle], "W");
    EXPECT_EQ(q.rows[0].current, 0);
}

TEST(PlQueue, TypeColours) {
    struct {
        const char* type;
        int known;
        COLORREF c;
    } cases[] = {{"Company Sheet", 1, RGB(0, 0, 255)},
                 {"Index Sheet", 1, RGB(163, 73, 164)},
                 {"Aggregate Indicator Sheet", 1, RGB(0, 128, 64)},
                 {"company sheet", 0, 0},
                 {"", 0, 0}};
    for (const auto& c : cases) {
        // Set to 0 first, since an unknown type must leave 0 here. Type names match with exact
        // case, so "company sheet" is unknown.
        COLORREF got = 0;
        EXPECT_EQ(plio::typecolour(c.type, &got), c.known) << c.type;
        EXPECT_EQ(got, c.c) << c.type;
    }
}

// 1 means a count above zero, 0 a readable file without one, and -1 a missing or malformed file.
// "Pendcount=3" alone gives -1 despite its count, because neither DATA0 nor DATA2 surrounds it.
TEST(PlQueue, PendingState) {
    mxtest::TempDir dir;
    struct {
        const char* text;
        int want;
    } cases[] = {
        {"DATA0\nPendcount= 2 \nDATA2\n", 1},
        {"DATA0\r\nPendcount=0\r\nDATA2\r\n", 0},
        {"DATA0\nPendcount=\nDATA2\n", 0},
        {"DATA0\nOther=3\nDATA2\n", 0},
        {"Pendcount=3\n", -1},
    };
    for (const auto& c : cases) {
        const std::string p = dir.write("pendcnt.txt", c.text);
        EXPECT_EQ(plio::pendingstate(p.c_str()), c.want) << c.text;
    }
    EXPECT_EQ(plio::pendingstate(dir.file("missing.txt").c_str()), -1);
}

TEST(PlQueue, PendingLines) {
    mxtest::TempDir dir;
    // The marker lines are dropped in either case. A line ends at its first carriage return, so
    // "x\ry" gives "x", and the last line counts without a line feed.
    const std::string p = dir.write("qqueue.que", "data0\n  Show a#b \t\r\nDATA2\r\nx\ry\nlast");
    // The old entry must be gone after a successful read, which replaces the list and does not
    // append to it.
    std::vector<std::string> got{"old"};
    ASSERT_EQ(plio::readpending(p.c_str(), got), 0);
    EXPECT_EQ(got, (std::vector<std::string>{"Show a#b", "x", "last"}));
    EXPECT_EQ(plio::readpending(dir.file("none.que").c_str(), got), -1);
    // A failed read leaves the three earlier lines as they were.
    EXPECT_EQ(got.size(), 3u);
}

TEST(PlHistory, RecordsTable) {
    struct Case {
        std::string text;
        // Columns are numbered differently from the queue's: status is 4 here and 5 there, and the
        // two halves of time are 6 and 7. Column 8 takes the last -outdata on the deciding line,
        // so S2 wins over S0.
        std::vector<std::pair<int, std::string>> cells;
    } cases[] = {
        {rec("command= c#1 \nqtcmdtxt=\nstatus=OK\nerrormsg=m\ntime=a|b\n"),
         {{1, "c|1"}, {2, "c#1"}, {3, ""}, {4, "OK"}, {5, "m"}, {6, "a"}, {7, "b"}}},
        {rec("command=c\nqtcmdtxt= q#2 \ntime=a\n"), {{1, "q|2"}, {3, "q#2"}, {6, "a"}, {7, ""}}},
        // The last cmdwork line decides; one without -outdata empties the sheet.
        {rec("cmdwork=-outdata{|S1 x|Company Sheet}\ncmdwork=-work{y}\n"), {{8, ""}}},
        {rec("cmdwork=-outdata{|S0|k} -outdata{| S2 |k}\n"), {{8, "S2"}}},
        {rec("cmdwork=-work{y}\ncmdwork=-outdata{;S3;k}\n"), {{8, "S3"}}},
    };
    for (const auto& c : cases) {
        std::vector<plio::hrow> rows;
        plio::readhistorytext(c.text.data(), static_cast<long>(c.text.size()), rows);
        ASSERT_EQ(rows.size(), 1u) << c.text;
        for (const auto& [col, want] : c.cells)
            EXPECT_EQ(rows[0].cell[col], want) << c.text << " column " << col;
    }
}

TEST(PlHistory, KeysBeforeTheFirstRecordAndTitles) {
    mxtest::TempDir dir;
    const std::string dv = dir.write("dvtitle.list", "[S1]\ntitle=Sheet one\n");
    // The command and "EOCU" before the first "SOCU" belong to no record: they make no row, and
    // "lost" must not slip into the first one.
    const std::string text =
        "command=lost\nEOCU\nSOCU\ncommand=a\ncmdwork=-outdata{|S1|k}\nEOCU\n"
        "SOCU\ncommand=b\ncmdwork=-outdata{|S9|k}\nEOCU\n";
    const std::string path = dir.write("outqhist.txt", text);
    // Starts with four rows to show that the read replaces them, leaving two.
    std::vector<plio::hrow> rows(4);
    ASSERT_EQ(plio::readhistory(path.c_str(), rows), 0);
    ASSERT_EQ(rows.size(), 2u);
    // Titles are a separate step on rows already read. S9 is not in the list and keeps its own
    // name as title.
    plio::historytitles(rows, dv.c_str());
    EXPECT_EQ(rows[0].cell[plio::hshown], "a");
    EXPECT_EQ(rows[0].cell[plio::htitle], "Sheet one");
    EXPECT_EQ(rows[1].cell[plio::htitle], "S9");
    // A missing file gives -1 and leaves the two rows in place.
    EXPECT_EQ(plio::readhistory(dir.file("none.txt").c_str(), rows), -1);
    EXPECT_EQ(rows.size(), 2u);
}

}  // namespace

// The span runs from today less the period up to today. Days cross month and year ends: 20260110
// less 15 days is 20251226. Months and years keep the day unless the target month is shorter, then
// take its last day: 20260331 less a month is 20260228, but in 2024 it is 20240229.
TEST(PlHistory, PeriodSpans) {
    struct {
        const char* period;
        int today;
        const char* span;
    } cases[] = {
        {"1 Day", 20260301, "20260228-20260301"},
        {"15 Days", 20260110, "20251226-20260110"},
        {"1 Month", 20260331, "20260228-20260331"},
        {"1 Month", 20240331, "20240229-20240331"},
        {"6 Months", 20260831, "20260228-20260831"},
        {"1 Year", 20240229, "20230228-20240229"},
        {"7 Weeks", 20260101, ""},
    };
    for (const auto& c : cases) {
        char out[40];
        // An empty span in the table marks a period that is not known, which must give -1 and an
        // empty text.
        EXPECT_EQ(plio::periodspan(c.period, c.today, out, sizeof out), *c.span ? 0 : -1) << c.period;
        EXPECT_STREQ(out, c.span) << c.period << " " << c.today;
    }
}
