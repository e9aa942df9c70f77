// Loading a sheet pair into the grid: cells, numbering, hidden and frozen
// parts, the cell texts and settings, the options text, the progress
// window and damaged headers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/cwini.h"
#include "frame/clpd.h"
#include "gridtest.h"

namespace gridtest {
namespace {

using LoadTest = GridTest;

TEST_F(LoadTest, CellsNumberingHiddenAndFrozenParts) {
    ASSERT_EQ(load(companies()), 0);
    EXPECT_EQ(sheet->GetRowCount(), 5u);
    EXPECT_EQ(sheet->GetColCount(), 7u);
    EXPECT_EQ(cell(2, 3), "Sales");
    EXPECT_EQ(column(2), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(column(3), (std::vector<std::string>{"5", "3.20", "7"}));
    EXPECT_EQ(column(7), (std::vector<std::string>{"one", "two", "three"}));
    // Data columns and rows numbered in the grid's headers; the count line
    // sits in the header of the first shown column.
    EXPECT_EQ(cell(0, 2), "No. of Companies = 3");
    EXPECT_EQ(cell(0, 3), "1");
    EXPECT_EQ(cell(0, 7), "5");
    EXPECT_EQ(cell(3, 0), "1");
    EXPECT_EQ(cell(5, 0), "3");
    EXPECT_TRUE(sheet->IsRowHidden(1));
    EXPECT_FALSE(sheet->IsRowHidden(2));
    EXPECT_TRUE(sheet->IsColHidden(1));
    EXPECT_FALSE(sheet->IsColHidden(2));
    EXPECT_EQ(sheet->GetFrozenRows(), 2u);
    EXPECT_EQ(sheet->GetFrozenCols(), 2u);
    EXPECT_TRUE(sheet->IsReadOnly());
    // Numbers right-aligned, texts as the grid has them.
    CGXStyle num, text;
    sheet->ComposeStyleRowCol(3, 3, &num);
    sheet->ComposeStyleRowCol(3, 2, &text);
    EXPECT_EQ(num.GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    EXPECT_NE(text.GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    EXPECT_EQ(sheet->FR, 2);
    EXPECT_EQ(sheet->HC, 1);
    EXPECT_EQ(sheet->canprint(), 1);
}

TEST_F(LoadTest, KindGivesCaptionAndCountLabel) {
    struct row {
        const char* kind;
        const char* caption;
        const char* count;
    };
    for (const row& r :
         {row{"Company Sheet", "Output Sheet of Companies", "No. of Companies = 3"},
          row{"index sheet", "Output Sheet of Indices", "No. of Indices = 3"},
          row{"Aggregates Sheet", "Output Sheet of Sets", "No. of Companies = 3"},
          row{"Aggregate Indicator Sheet", "Output Sheet of Sets in columns", "No. of Sets = 3"},
          row{"Aggregate Year Sheet", "Output Sheet of Sets in columns", "No. of Companies = 3"},
          row{"Odd Sheet", "Odd Sheet", "No. of Companies = 3"}}) {
        makesheet(r.kind);
        EXPECT_STREQ(sheet->caption, r.caption) << r.kind;
        EXPECT_STREQ(sheet->name(), r.kind);
        EXPECT_STREQ(sheet->type(), "outdu");
        ASSERT_EQ(load(companies()), 0);
        EXPECT_EQ(cell(0, 2), r.count) << r.kind;
    }
    // Set-up needs exactly two words; a failed one is not released.
    for (const char* text : {"one|two|three", "Company Sheet", ""}) {
        auto* bad = new coutdvgrid;
        EXPECT_EQ(bad->init(&host, text), -1) << text;
        EXPECT_EQ(bad->created, 0);
        bad->release();
        delete bad;
    }
}

TEST_F(LoadTest, MarkersShowOnlyWithTheSettingAndNeverInHeadings) {
    table t = companies();
    t[1][4] = "na";  // a heading
    struct row {
        const char* show;
        const char* heading;
        const char* na;
        const char* nu;
        const char* er;
    };
    for (const row& r : {row{"0", "", "", "", ""}, row{"1", "", "(NA)", "(NL)", "(ER)"}}) {
        setting("ShowAbbrevType", r.show);
        ASSERT_EQ(load(t), 0);
        EXPECT_EQ(cell(2, 5), r.heading) << r.show;
        EXPECT_EQ(cell(4, 4), r.na) << r.show;
        EXPECT_EQ(cell(4, 6), r.nu) << r.show;
        EXPECT_EQ(cell(5, 4), r.er) << r.show;
    }
}

TEST_F(LoadTest, RealTextsFollowTheDecimalSetting) {
    struct row {
        const char* scale;
        double value;
        const char* text;
    };
    for (const row& r : {row{"2", 1.5, "1.50"}, row{"3", 1.5, "1.500"}, row{"3", -2147483648.0, "N.A."},
                         row{"15", 0.25, "0.250000000000000"}}) {
        setting("DecimalScale", r.scale);
        char buf[coutdvgrid::kcell];
        sheet->fmtsr(buf, r.value);
        EXPECT_STREQ(buf, r.text) << r.scale;
    }
    char buf[coutdvgrid::kcell];
    sheet->fmtsn(buf, -42);
    EXPECT_STREQ(buf, "-42");
    sheet->fmtpd(buf, 0);
    EXPECT_STREQ(buf, "pd= NULL");
    sheet->fmtpc(buf, 7);
    EXPECT_STREQ(buf, "pc= @");
    sheet->fmtda(buf, 0);
    EXPECT_STREQ(buf, "NA");
}

// The number texts are the C library's "%ld" and "%.*f", for every count
// of decimals: halves rounded to even, signs of zero, the extremes, values
// beyond the integers of a double and those that are no number.
TEST_F(LoadTest, NumberTextsAreThoseOfPrintf) {
    const double reals[] = {0.0,     -0.0,    0.125,         0.375,        2.5,  -2.5,
                            1e-7,    0.005,   123456.789,    -99999.995,   1e15, 1e22,
                            1.5e300, -1e-300, 2147483647.49, -2147483648.5};
    char want[coutdvgrid::kcell], buf[coutdvgrid::kcell];
    for (int places = 0; places <= 15; ++places) {
        setting("DecimalScale", std::to_string(places).c_str());
        for (double v : reals) {
            std::snprintf(want, sizeof want, "%.*f", places, v);
            sheet->fmtsr(buf, v);
            EXPECT_STREQ(buf, want) << v << " with " << places << " decimals";
        }
        for (double v : {HUGE_VAL, -HUGE_VAL}) {
            std::snprintf(want, sizeof want, "%.*f", places, v);
            sheet->fmtsr(buf, v);
            EXPECT_STREQ(buf, want) << places;
        }
    }
    for (std::int32_t v : {0, 7, -42, 99999, INT32_MAX, INT32_MIN}) {
        std::snprintf(want, sizeof want, "%ld", static_cast<long>(v));
        sheet->fmtsn(buf, v);
        EXPECT_STREQ(buf, want) << v;
    }
}

// The decimal setting's text is a number, never a format: a conversion in
// it prints with two decimals.
TEST_F(LoadTest, DecimalSettingIsNoFormat) {
    cwini* item = winifind("Output_sheet", "DecimalScale");
    ASSERT_NE(item, nullptr);
    char* text = static_cast<char*>(item->variable());
    char old[200];
    std::strncpy(old, text, sizeof old - 1);
    old[sizeof old - 1] = '\0';
    for (const char* bad : {"%n%s", "x", ""}) {
        std::strcpy(text, bad);
        char buf[coutdvgrid::kcell];
        sheet->fmtsr(buf, 2.0);
        EXPECT_STREQ(buf, "2.00") << bad;
    }
    std::strcpy(text, "99");
    char buf[coutdvgrid::kcell];
    sheet->fmtsr(buf, 1.0);
    EXPECT_STREQ(buf, "1.000000000000000");
    std::strcpy(text, old);
}

TEST_F(LoadTest, OptionsTable) {
    ASSERT_EQ(load(companies(), {}, "value 2 3 {abc} value 900 1 {far} xvalue 4 2 [Bee]"), 0);
    EXPECT_EQ(cell(2, 3), "abc");
    EXPECT_EQ(cell(4, 2), "Bee");
    EXPECT_STREQ(sheet->appliedoptions, "value 2 3 {abc} value 900 1 {far} xvalue 4 2 [Bee]");

    // altcolor 0: black text, red in every second column from HC in the
    // data rows, black headings.
    ASSERT_EQ(load(companies(), {}, "altcolor 0 0 0 0 255 0 0"), 0);
    const auto colour = [this](ROWCOL r, ROWCOL c) {
        CGXStyle s;
        sheet->ComposeStyleRowCol(r, c, &s);
        return s.GetTextColor();
    };
    EXPECT_EQ(colour(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(colour(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(colour(3, 2), RGB(0, 0, 0));
    EXPECT_EQ(colour(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(colour(2, 3), RGB(0, 0, 0));
    // altcolor 1: every second data row from the second.
    ASSERT_EQ(load(companies(), {}, "altcolor 1 0 0 255 0 128 0"), 0);
    EXPECT_EQ(colour(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(colour(4, 3), RGB(0, 128, 0));
    EXPECT_EQ(colour(5, 3), RGB(0, 0, 255));
}

// A column fitted wider than 500 gets the floor that follows the width
// keyword, never width 0; the first shown column stays within 250..500.
TEST_F(LoadTest, WidthFloorFollowsTheKeyword) {
    table t = companies();
    t[2][3] = std::string(400, 'W');
    struct row {
        const char* options;
        int floor;
    };
    for (const row& r : {row{"arcoldata 100", 100}, row{"arcoldata 70 value 0 1 {}", 70},
                         row{"arcoldata", 100}, row{"arcoldata -5", 100}}) {
        ASSERT_EQ(load(t, {}, r.options), 0);
        EXPECT_EQ(sheet->GetColWidth(4), r.floor) << r.options;
        EXPECT_GE(sheet->GetColWidth(2), 250) << r.options;
        EXPECT_LE(sheet->GetColWidth(2), 500) << r.options;
        EXPECT_GE(sheet->GetColWidth(3), r.floor) << r.options;
    }
}

// "col -99 W" from FC when FC+1 is the last column; the width pass leaves
// sheets over 250 columns alone but for the first shown column.
TEST_F(LoadTest, ColumnWidthsOnAWideSheet) {
    table t(3, std::vector<std::string>(260));
    t[1][1] = "Name";
    t[2][1] = "Alpha";
    for (int c = 2; c < 260; ++c) t[2][static_cast<std::size_t>(c)] = "n:1";
    ASSERT_EQ(load(t, {2, 259, 1, 1}, "xcol -99 80"), 0);
    EXPECT_EQ(sheet->GetColWidth(259), 80);
    EXPECT_EQ(sheet->GetColWidth(260), 80);
    EXPECT_NE(sheet->GetColWidth(258), 80);
    EXPECT_EQ(sheet->GetColWidth(2), 250);
}

// Counts the cells formatted while a progress window was up, and may
// cancel it at a row.
class probesheet : public coutdvgrid {
public:
    int withprogress = 0, without = 0, cancelat = -1, seen = 0;
    int fmtst(char* buf, const char* text) noexcept override {
        (progress ? withprogress : without)++;
        if (progress && ++seen == cancelat) progress->stop = 2;
        return coutdvgrid::fmtst(buf, text);
    }
};

table longsheet(int rows) {
    table t = {{"", ""}, {"", "Name"}};
    for (int i = 2; i < rows; ++i) t.push_back({"", "row" + std::to_string(i)});
    return t;
}

TEST_F(LoadTest, ProgressWindowAboveHundredRows) {
    for (int rows : {100, 101}) {
        sheet->release();
        auto* probe = new probesheet;
        sheet = probe;
        ASSERT_EQ(sheet->init(&host, "Company Sheet|outdu"), 0);
        ASSERT_EQ(load(longsheet(rows), {2, 1, 1, 1}), 0);
        EXPECT_EQ(probe->withprogress > 0, rows > 100) << rows;
        EXPECT_EQ(sheet->progress, nullptr);
        EXPECT_EQ(cell(static_cast<ROWCOL>(rows), 2), "row" + std::to_string(rows - 1));
    }
    EXPECT_TRUE(mxtest::unexpected_requests().empty());
}

// Notes the progress window's line and bar at every cell formatted while
// it is up.
class lineprobe : public coutdvgrid {
public:
    std::vector<std::string> lines;  // each line as it changed
    int lastpos = 0;
    int fmtst(char* buf, const char* text) noexcept override {
        if (progress) {
            CString line;
            progress->GetDlgItemText(clpd::controlof(5), line);
            if (lines.empty() || lines.back() != static_cast<const char*>(line))
                lines.emplace_back(static_cast<const char*>(line));
            lastpos = progress->getpos();
        }
        return coutdvgrid::fmtst(buf, text);
    }
};

// The window of a long load moves in steps, not a row at a time, and still
// names the last row and has its bar at the end when that row is filled.
TEST_F(LoadTest, ProgressMovesInStepsToTheLastRow) {
    for (int rows : {150, 1000, 5002}) {
        sheet->release();
        auto* probe = new lineprobe;
        sheet = probe;
        ASSERT_EQ(sheet->init(&host, "Company Sheet|outdu"), 0);
        ASSERT_EQ(load(longsheet(rows), {2, 1, 1, 1}), 0);
        ASSERT_FALSE(probe->lines.empty()) << rows;
        EXPECT_EQ(probe->lines.front(), "Processing Header Information...") << rows;
        const std::string last =
            "Processed " + std::to_string(rows - 2) + " of " + std::to_string(rows - 2) + " companies...";
        EXPECT_EQ(probe->lines.back(), last) << rows;
        EXPECT_EQ(probe->lastpos, rows) << rows;
        EXPECT_LE(probe->lines.size(), static_cast<std::size_t>(coutdvgrid::kprogresssteps) + 3) << rows;
        EXPECT_EQ(cell(static_cast<ROWCOL>(rows), 2), "row" + std::to_string(rows - 1));
    }
}

TEST_F(LoadTest, CancelKeepsTheFilledPart) {
    sheet->release();
    auto* probe = new probesheet;
    sheet = probe;
    ASSERT_EQ(sheet->init(&host, "Company Sheet|outdu"), 0);
    probe->cancelat = 50;
    EXPECT_EQ(load(longsheet(150), {2, 1, 1, 1}, "value 0 1 {x}"), -1);
    EXPECT_EQ(cell(40, 2), "row39");
    EXPECT_EQ(cell(120, 2), "");
    EXPECT_TRUE(sheet->IsRowHidden(1));
    EXPECT_EQ(sheet->GetFrozenRows(), 2u);
    EXPECT_EQ(cell(0, 2), "1");               // no count line: the look is not applied
    EXPECT_EQ(readsheet(base).size(), 150u);  // the pair is written back whole
}

TEST_F(LoadTest, MissingPairAndDamagedLayoutLeaveTheGrid) {
    ASSERT_EQ(load(companies()), 0);
    cvu::cmd(sheet, "resetfvpath", dir.file("none").c_str());
    EXPECT_EQ(cvu::cmd(sheet, "update", ""), -1);
    EXPECT_EQ(cell(3, 2), "Alpha");
    for (layout l : {layout{9, 2, 1, 1}, layout{2, 9, 1, 1}, layout{2, 2, 8, 1}, layout{2, 2, 1, 9}}) {
        writesheet(dir.file("bad"), companies(), l);
        cvu::cmd(sheet, "resetfvpath", dir.file("bad").c_str());
        EXPECT_EQ(cvu::cmd(sheet, "update", ""), -1) << l.fr << " " << l.fc << " " << l.hr << " " << l.hc;
        EXPECT_EQ(cell(3, 2), "Alpha");
        EXPECT_EQ(sheet->GetRowCount(), 5u);
    }
}

TEST_F(LoadTest, SheetWithoutDataRowsIsOneCell) {
    ASSERT_EQ(load({{"", ""}, {"", "Name"}}, {2, 1, 1, 1}), 0);
    EXPECT_EQ(sheet->GetRowCount(), 1u);
    EXPECT_EQ(sheet->GetColCount(), 1u);
    EXPECT_EQ(cell(0, 1), "");
}

}  // namespace
}  // namespace gridtest
