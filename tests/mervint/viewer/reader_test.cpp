// A report-code file loaded into the viewer's grid by cqvdlg::run, read by
// the report-code reader: every kind of line end (LF, CR LF, CR, FF, none
// at the end), blanks around lines, metadata lines, lines at and past the
// line size (the rest of a long line never runs), zero bytes and lines
// across the reader's blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvtest.h"
#include "textutil/strwarn.h"
#include "viewer/qvdlg.h"

namespace {

class QvReaderRun : public qvtest::QvTest {
protected:
    // The first column's texts of rows 1 to rows, "|" after each.
    static std::string column(cqvdlg* q, ROWCOL rows) {
        std::string s;
        for (ROWCOL r = 1; r <= rows; ++r) (s += q->grid.GetValueRowCol(r, 1).GetString()) += "|";
        return s;
    }
};

// The lines of a small report joined by an end; the last line gets the end
// too unless it is "".
std::string readerreport(const std::string& end, const std::string& last) {
    const char* lines[] = {"setrowcount 3",         "  setcolcount 1 \t",   "setst R0C0r1c1 a",
                           "\tYearList:2021:2022 ", "setst R1C0r1c1 'b c'", "peercategory:steel",
                           "setst R2C0r1c1 d"};
    std::string s;
    for (const char* l : lines) s += l + end;
    return s.substr(0, s.size() - end.size()) + last;
}

TEST_F(QvReaderRun, LineEndsOfEveryKind) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", readerreport("\n", "\n")},
        {"CR LF", readerreport("\r\n", "\r\n")},
        {"CR", readerreport("\r", "\r")},
        {"FF", readerreport("\f", "\f")},
        {"LF, none at the end", readerreport("\n", "")},
        {"CR LF, none at the end", readerreport("\r\n", "")},
        {"CR, none at the end", readerreport("\r", "")},
        {"mixed",
         "setrowcount 3\r\nsetcolcount 1\rsetst R0C0r1c1 a\fYearList:2021:2022\n\n"
         "setst R1C0r1c1 'b c'\r\rpeercategory:steel\r\nsetst R2C0r1c1 d"},
    };
    int i = 0;
    for (const auto& c : cases) {
        q->last = cqvdlg::lastrun{};
        EXPECT_EQ(q->run(dir.write("ends" + std::to_string(i++) + ".rcod", c.text).c_str()), 0) << c.name;
        EXPECT_EQ(q->grid.GetRowCount(), 3u) << c.name;
        EXPECT_EQ(q->grid.GetColCount(), 1u) << c.name;
        EXPECT_EQ(column(q, 3), "a|b c|d|") << c.name;
        EXPECT_STREQ(q->last.yearlist, ":2021:2022") << c.name;
        EXPECT_STREQ(q->last.peercategory, ":steel") << c.name;
    }
}

TEST_F(QvReaderRun, LongLinesAndZeroBytes) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    const std::size_t max = crcod::kLineSize - 1;
    const std::string head = "setrowcount 4\nsetcolcount 1\n";
    // A text cell on a line of exactly the line size, and one past it.
    const std::string at = "setst R0C0r1c1 ";
    const std::string whole = at + std::string(max - at.size(), 'x');
    const std::string past = "setst R1C0r1c1 " + std::string(max + 500, 'y');
    // The rest of a long line would read as a command of its own: it is
    // dropped with the line.
    const std::string dropped = "setst R2C0r1c1 kept" + std::string(max, ' ') + "setst R3C0r1c1 rest";
    const std::string text =
        head + whole + "\r\n" + past + "\n" + std::string("setst R3C0r1c1 ab\0cd\n", 21) + dropped + "\n";
    ASSERT_EQ(q->run(dir.write("long.rcod", text).c_str()), 0);
    ASSERT_EQ(q->grid.GetRowCount(), 4u);
    EXPECT_EQ(std::string(q->grid.GetValueRowCol(1, 1).GetString()), std::string(max - at.size(), 'x'));
    EXPECT_EQ(std::string(q->grid.GetValueRowCol(2, 1).GetString()), std::string(max - at.size(), 'y'));
    EXPECT_STREQ(q->grid.GetValueRowCol(3, 1).GetString(), "kept");
    EXPECT_STREQ(q->grid.GetValueRowCol(4, 1).GetString(), "ab")
        << "the zero byte ends the line's text; the long line's rest does not run";
}

TEST_F(QvReaderRun, LinesAcrossTheReadersBlocks) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    constexpr int rows = 6000;
    std::string text = "setrowcount " + std::to_string(rows) + "\r\nsetcolcount 1\r\n";
    for (int r = 0; r < rows; ++r) {
        text += "setst R" + std::to_string(r) + "C0r1c1 v" + std::to_string(r) + "\r\n";
        if (r == 3000) text += "yearlist:" + std::string(3000, '9') + "\r\n";
    }
    ASSERT_GT(text.size(), 2u << 16);
    ASSERT_EQ(q->run(dir.write("blocks.rcod", text).c_str()), 0);
    ASSERT_EQ(q->grid.GetRowCount(), static_cast<ROWCOL>(rows));
    for (int r = 0; r < rows; ++r) {
        std::string want = "v";
        want += std::to_string(r);
        ASSERT_EQ(std::string(q->grid.GetValueRowCol(static_cast<ROWCOL>(r + 1), 1).GetString()), want) << r;
    }
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    EXPECT_EQ(std::string(q->last.yearlist), ":" + std::string(1998, '9'));
    MX_STRING_WARNINGS_ON
}

}  // namespace
