// The queue file reader, the work-line helpers, the sheet visit and the
// column widths.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "output/outqfile.h"
#include "tempdir.h"

namespace {

using cells = std::map<int, std::string>;

// Reads text as the ordinary queue file.
outq::model readtext(const std::string& text, int agg = 0) {
    // The folder is local to the call, so whatever a test checks later must already be in the
    // returned model.
    mxtest::TempDir d;
    outq::model m;
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a model.
    EXPECT_EQ(m.read(d.write("outq.txt", text).c_str(), agg), 0);
    return m;
}

}  // namespace

// Each case gives a queue file as text and names the cells that matter. The raw values stay in
// kcommand and kqtcmdtxt, while kcmdtext is the shown form with bars turned into #.
TEST(OutqReader, RecordsToCells) {
    struct tcase {
        const char* name;
        std::string text;
        std::vector<cells> rows;  // the cells each row must hold (others unchecked)
    };
    // In the work line case the text part "txt|q55|b|report.txt|ADD" becomes "q55|report.txt|ADD":
    // the second, fourth and fifth fields are kept. That is why a part with four fields yields an
    // empty cell.
    const tcase cases[] = {
        {"lines trimmed (not the value after =), empty lines, a line without = and an unknown key",
         "  SOCU \r\n\tcmdkey=7\t\n\n  nonsense line\nother=1\ncommand= GETREP -a{1}\nstatus=OK\nEOCU\n",
         {{{outq::kcmdkey, "7"},
           {outq::kstatus, "OK"},
           {outq::kcommand, " GETREP -a{1}"},
           {outq::kcmdtext, " GETREP -a{1}"},
           {outq::kquery, "0"},
           {outq::kqtcmdtxt, ""}}}},
        {"a repeated key: the later wins",
         "SOCU\nstatus=IN_QUEUE\nstatus=NOTOK\nerrormsg=bad\nerrormsg=worse\nEOCU\n",
         {{{outq::kstatus, "NOTOK"}, {outq::kerror, "worse"}}}},
        {"bars of a command are shown as #, qtcmdtxt wins over the command",
         "SOCU\ncommand=a|b\nEOCU\nSOCU\ncommand=x|y\nqtcmdtxt=Query | one\nEOCU\n",
         {{{outq::kcmdtext, "a#b"}, {outq::kcommand, "a|b"}},
          {{outq::kcmdtext, "Query # one"}, {outq::kqtcmdtxt, "Query | one"}, {outq::kcommand, "x|y"}}}},
        {"an empty qtcmdtxt shows the command",
         "SOCU\ncommand=c|d\nqtcmdtxt=\nEOCU\n",
         {{{outq::kcmdtext, "c#d"}, {outq::kqtcmdtxt, ""}}}},
        {"time split at the bar; a key with = in its value",
         "SOCU\ntime=20260101 10:00:00|20260101 10:05:00\nerrormsg=a=b\nEOCU\n",
         {{{outq::kstart, "20260101 10:00:00"}, {outq::kend, "20260101 10:05:00"}, {outq::kerror, "a=b"}}}},
        {"the work line's columns and boxes",
         "SOCU\ncmdkey=5\ncmdwork=-work{displaydata} -outdata{|MS000123|Company Sheet|Sales|0} "
         "-awsdata{rcod|ws1|b|NEW|x|nc12} -txtdata{txt|q55|b|report.txt|ADD}\nEOCU\n",
         {{{outq::kverb, "displaydata"},
           {outq::kdataname, "MS000123"},
           {outq::kkind, "Company Sheet"},
           {outq::kwsfile, "ws1"},
           {outq::ktextinfo, "q55|report.txt|ADD"},
           {outq::kwork,
            "-work{displaydata} -outdata{|MS000123|Company Sheet|Sales|0} "
            "-awsdata{rcod|ws1|b|NEW|x|nc12} -txtdata{txt|q55|b|report.txt|ADD}"}}}},
        {"a text part of four fields is no text output",
         "SOCU\ncmdwork=-txtdata{txt|q55|b|report.txt}\nEOCU\n",
         {{{outq::ktextinfo, ""}}}},
        {"lines outside records are ignored",
         "cmdkey=99\nSOCU\ncmdkey=1\nEOCU\nstatus=OK\n",
         {{{outq::kcmdkey, "1"}, {outq::kstatus, ""}}}},
    };
    for (const tcase& c : cases) {
        // Adds the case's name to each failure message, as the loop alone would not tell which
        // text failed.
        SCOPED_TRACE(c.name);
        const outq::model m = readtext(c.text);
        // Must stop the test on a mismatch, since the loop below indexes the model by the expected
        // rows.
        ASSERT_EQ(m.rows.size(), c.rows.size());
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (const auto& [col, want] : c.rows[r])
                EXPECT_EQ(m.rows[r].cell[col], want) << "row " << r << " col " << col;
    }
}

// Read with agg 1, so every row belongs to the aggregate queue. The worksheet part is in the first
// row and the text parts are in the other three.
TEST(OutqReader, BoxesAndRememberedRows) {
    const outq::model m = readtext(
        "SOCU\ncmdwork=-outdata{|A|Company Sheet|t|0} -awsdata{x|w1|b|NEW}\nEOCU\n"
        "SOCU\ncmdwork=-outdata{|B|Index Sheet|t|0} -txtdata{txt|q55|b|report.txt|add}\nEOCU\n"
        "SOCU\ncmdwork=-outdata{|C|Index Sheet|t|0} -txtdata{txt|q56|b|r.txt|Replace}\nEOCU\n"
        "SOCU\ncmdwork=-outdata{|D|Index Sheet|t|0} -txtdata{txt|q57|b|r.txt|NEW}\nEOCU\n",
        1);
    ASSERT_EQ(m.rows.size(), 4u);
    EXPECT_EQ(m.rows[0].wsbox, 1);
    EXPECT_EQ(m.rows[0].textbox, 0);
    EXPECT_EQ(m.rows[1].wsbox, 0);
    // The last field chooses the wording regardless of case: "add" gives "Append to", "Replace"
    // gives "Replace" and "NEW" gives "New".
    EXPECT_EQ(m.rows[1].textlabel, "Append to 'report.txt' [q55]");
    EXPECT_EQ(m.rows[2].textlabel, "Replace 'r.txt' [q56]");
    EXPECT_EQ(m.rows[3].textlabel, "New 'r.txt' [q57]");
    // Remembered rows are counted from 1 as in the grid, so the first record is row 1.
    EXPECT_EQ(m.wsrow, 1);
    // Rows 2, 3 and 4 all have a text part; the last one is remembered.
    EXPECT_EQ(m.textrow, 4);
    EXPECT_EQ(m.textshown, 1);
    // The queue a row came from is kept twice, as text in the kquery cell and as the number
    // queue() returns.
    EXPECT_EQ(m.rows[0].cell[outq::kquery], "1");
    EXPECT_EQ(m.rows[0].queue(), 1);
}

TEST(OutqReader, MissingFileAndWorkLines) {
    mxtest::TempDir d;
    outq::model m;
    // A file that cannot be opened and a null path both give -1 and leave the model without rows.
    EXPECT_EQ(m.read(d.file("none.txt").c_str(), 0), -1);
    EXPECT_EQ(m.read(nullptr, 0), -1);
    EXPECT_TRUE(m.rows.empty());
    // Only a cmdwork key with a value that is not blank counts as work. Blanks around the key are
    // allowed, but the key must match as a whole, so cmdwork2 does not count.
    const struct {
        const char* text;
        int work;
    } files[] = {
        {"SOCU\ncmdwork=\nEOCU\n", 0},
        {"SOCU\ncmdwork =  \t\r\nEOCU\n", 0},
        {"SOCU\ncmdwork2=-work{x}\nEOCU\n", 0},
        {"SOCU\n  cmdwork = -work{x}\nEOCU\n", 1},
        {"", 0},
    };
    for (const auto& f : files) {
        const std::string p = d.write("q.txt", f.text);
        EXPECT_EQ(outq::hascmdwork(p.c_str()), f.work) << f.text;
        // hasdata asks only whether the file has content, so a record without work still gives 1
        // while the empty file gives 0.
        EXPECT_EQ(outq::hasdata(p.c_str()), f.text[0] ? 1 : 0);
    }
    // Unlike read, these two helpers answer 0 for a missing file or a null path, the same as for
    // nothing to show.
    EXPECT_EQ(outq::hascmdwork(d.file("none.txt").c_str()), 0);
    EXPECT_EQ(outq::hasdata(nullptr), 0);
}

// An option counts only at the outer level and by its full name: "-workx{a}" is not -work, and the
// -outdata inside the braces of -awsdata is passed over, which gives "y" and not "x".
TEST(OutqWork, OptionsAndFields) {
    const struct {
        const char* line;
        const char* option;
        int found;
        const char* value;
    } options[] = {
        {"-work{displaydata} -outdata{|a|b|c|1}", "-outdata", 1, "|a|b|c|1"},
        {"  -work{x}\t-outdata{}", "-outdata", 1, ""},
        {"-work{x}", "-outdata", 0, ""},
        {"-workx{a} -work{b}", "-work", 1, "b"},
        {"-awsdata{-outdata{x}} -outdata{y}", "-outdata", 1, "y"},
        {"stray words -txtdata{t|a}", "-txtdata", 1, "t|a"},
        {"", "-work", 0, ""},
    };
    // An empty value comes back both for "-outdata{}" and for a missing option; only the return
    // value, 1 or 0, tells the two apart.
    for (const auto& o : options) {
        std::string v;
        EXPECT_EQ(outq::workoption(o.line, o.option, v), o.found) << o.line;
        EXPECT_EQ(v, o.value) << o.line;
    }
    // In mode 0 the first character names the separator, so "#MS1#Index Sheet" splits at # into
    // two fields. In mode 1 the first field starts at once and the bar separates. An empty field
    // in the middle is kept, so "rcod|a||NEW" gives four.
    const struct {
        const char* value;
        int mode;
        std::vector<std::string> fields;
    } splits[] = {
        {"|MS000123|Company Sheet|Sales|0", 0, {"MS000123", "Company Sheet", "Sales", "0"}},
        {"#MS1#Index Sheet", 0, {"MS1", "Index Sheet"}},
        {"rcod|a||NEW", 1, {"rcod", "a", "", "NEW"}},
        {"", 1, {}},
    };
    for (const auto& s : splits) {
        std::vector<std::string> f;
        EXPECT_EQ(outq::splitfields(s.value, s.mode, f), static_cast<int>(s.fields.size())) << s.value;
        EXPECT_EQ(f, s.fields) << s.value;
    }
}

TEST(OutqVisit, NewRowsTickedAndShaded) {
    std::string text;
    for (int k = 119; k <= 122; ++k)
        text += "SOCU\ncmdkey=" + std::to_string(k) + "\ncmdwork=-work{displaydata} -outdata{|MS" +
                std::to_string(k) + "|Company Sheet|t|0} -awsdata{x|w" + std::to_string(k) +
                "|b|NEW}\nEOCU\n";
    // Reading leaves the ticks open; the visit below sets them by comparing each row's key with
    // the acknowledged one.
    outq::model m = readtext(text);
    // Index 0 is the ordinary queue. The key has to be set before visit, which uses it to decide
    // what is new: 121 and 122 are, 119 and 120 are not.
    m.acked[0] = 120;
    // Without title files the titles fall back to the data name and the worksheet name, as checked
    // below.
    m.visit(nullptr, nullptr);
    ASSERT_EQ(m.rows.size(), 4u);
    const char* ticks[] = {"0", "0", "1", "1"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(m.rows[r].isnew, r >= 2) << r;
        EXPECT_EQ(m.rows[r].sheetbox, 1);
        EXPECT_EQ(m.rows[r].cell[outq::ksheetbox], ticks[r]) << r;
        EXPECT_EQ(m.rows[r].cell[outq::kwsbox], ticks[r]) << r;
        EXPECT_EQ(m.rows[r].cell[outq::ktitle], "MS" + std::to_string(119 + r));
        EXPECT_EQ(m.rows[r].cell[outq::kwstitle], "w" + std::to_string(119 + r));
    }
    EXPECT_STREQ(m.newest[0], "122");
    // No row came from the aggregate queue, so its newest key stays empty.
    EXPECT_STREQ(m.newest[1], "");
    // The last row with a sheet box, again counted from 1.
    EXPECT_EQ(m.sheetrow, 4);
}

TEST(OutqVisit, OneDataNameThreeRowsTitlesAndColours) {
    mxtest::TempDir d;
    // MS2 is current but has no title, and MS3 is not listed at all, so title and current state
    // can be checked apart.
    const std::string dv =
        d.write("dvtitle.list", "[MS1]\ntitle=Sales and profit\niscurrent=1\n[MS2]\niscurrent=1\n");
    const std::string ws = d.write("wstitle.list", "[w1]\ntitle=Worksheet one\n");
    outq::model m = readtext(
        "SOCU\ncmdkey=10\ncmdwork=-outdata{|MS1|Company Sheet|t|0} -awsdata{x|w1|b|NEW}\nEOCU\n"
        "SOCU\ncmdkey=11\ncmdwork=-outdata{|MS1|Company Sheet|t|0}\nEOCU\n"
        "SOCU\ncmdkey=12\ncmdwork=-outdata{|MS1|Company Sheet|t|0}\nEOCU\n"
        "SOCU\ncmdkey=13\ncmdwork=-outdata{|MS2|Aggregate Indicator Sheet|t|0}\nEOCU\n"
        "SOCU\ncmdkey=14\ncmdwork=-outdata{|MS3|Aggregates Sheet|t|0}\nEOCU\n"
        "SOCU\ncmdkey=15\ncmdwork=-work{setcurrency}\nEOCU\n");
    // No acknowledged key is set here, so every row counts as new and its boxes come ticked.
    m.visit(dv.c_str(), ws.c_str());
    ASSERT_EQ(m.rows.size(), 6u);
    // Only the last of the three gets the sheet box; the others show the name.
    EXPECT_EQ(m.rows[0].sheetbox, 0);
    EXPECT_EQ(m.rows[0].cell[outq::ksheetbox], "MS1");
    EXPECT_EQ(m.rows[1].sheetbox, 0);
    EXPECT_EQ(m.rows[2].sheetbox, 1);
    EXPECT_EQ(m.rows[2].cell[outq::ksheetbox], "1");
    // The first row's worksheet box is ticked all the same.
    EXPECT_EQ(m.rows[0].cell[outq::kwsbox], "1");
    EXPECT_EQ(m.rows[0].cell[outq::kwstitle], "Worksheet one");
    // Title, current state and colour go by the data name, so the two rows without a sheet box get
    // them too.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(m.rows[r].cell[outq::ktitle], "Sales and profit");
        EXPECT_EQ(m.rows[r].current, 1);
        EXPECT_EQ(m.rows[r].colour, RGB(0, 0, 255));
    }
    // Without a title the name is shown, but the iscurrent line still counts. The colour differs
    // from the rows above because the sheet kind does.
    EXPECT_EQ(m.rows[3].cell[outq::ktitle], "MS2");
    EXPECT_EQ(m.rows[3].colour, RGB(0, 128, 64));
    EXPECT_EQ(m.rows[4].current, 0);
    // A work line without an -outdata part gets neither a box nor a name in the sheet column.
    EXPECT_EQ(m.rows[5].sheetbox, 0);
    EXPECT_EQ(m.rows[5].cell[outq::ksheetbox], "");
    // Key 15 is higher, but its row has no output part, so it does not become the newest.
    EXPECT_STREQ(m.newest[0], "14");
}

// The result is a yes or no, not the number: Pendcount=3 gives 1. The entry counts only after a
// DATA0 line, and a missing file means nothing is pending.
TEST(OutqVisit, PendingCount) {
    mxtest::TempDir d;
    const struct {
        const char* text;
        int pending;
    } files[] = {
        {"DATA0\nPendcount=3\nDATA2\n", 1},
        {"DATA0\nPendcount=0\nDATA2\n", 0},
        {"Pendcount=4\n", 0},
        {"DATA0\nother=1\nDATA2\n", 0},
    };
    for (const auto& f : files)
        EXPECT_EQ(outq::pendingcount(d.write("p.txt", f.text).c_str()), f.pending) << f.text;
    EXPECT_EQ(outq::pendingcount(d.file("none").c_str()), 0);
}

TEST(OutqWidths, PerCentOfTheClientWidth) {
    // One more than kcols, because column 0, the row header, has a width too.
    int w[outq::kcols + 1];
    outq::colwidths(1000, 0, w);
    // The widths add up to the full 1000, and column 17 gets nothing while the text boxes are
    // hidden.
    const int hidden[outq::kcols + 1] = {30, 330, 0, 0,  0,  50, 100, 0, 100, 100, 0,
                                         70, 70,  0, 80, 70, 0,  0,   0, 0,   0};
    for (int c = 0; c <= outq::kcols; ++c) EXPECT_EQ(w[c], hidden[c]) << c;
    // An odd width shows the rounding: each column is cut down on its own, so 3 per cent of 999 is
    // 29.97 and gives 29. The flag 1 shows the text column at 10 per cent, for which column 1
    // falls from 33 to 27 per cent and others shrink as well.
    outq::colwidths(999, 1, w);
    const int shown[outq::kcols + 1] = {29, 269, 0, 0,  0,  49, 89, 0, 79, 79, 0,
                                        89, 69,  0, 69, 69, 0,  99, 0, 0,  0};
    for (int c = 0; c <= outq::kcols; ++c) EXPECT_EQ(w[c], shown[c]) << c;
}
