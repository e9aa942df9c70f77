// The report grid interpreter's keywords on a real grid window: the gate
// before begin, the keyword table with home (1, 1), the bounds of report
// code, fitting, sorts and coloured bands.
#include <algorithm>
#include <vector>

#include "mfc/wnd/screen.h"
#include "rcodgridtest.h"

namespace rcodtest {
namespace {

using RcodGrid = GridTest;

// Runs keyword lines on an interpreter whose begin has not been called. The answer alone does not
// tell whether a line took effect: setgridro and showgridlines both answer 0, yet just the second
// changes the grid, so the checks after the loop read the state itself.
TEST_F(RcodGrid, NothingHappensBeforeBegin) {
    struct row {
        const char* line;
        int result;
    };
    // The -1 of setcelltype_fb does not come from the gate, for KeywordTable gets the same answer
    // after begin.
    const row rows[] = {
        {"setrowcount 5", -1},
        {"setst R0C0r1c1 x", -1},
        {"setbgcolor R0C0r1c1 color{1:2:3}", -1},
        {"clear", -1},
        {"getcrow", -1},
        {"makechart R0C0r1c1 -chartobj{c}", -1},
        {"setedit 1", 0},
        {"setgridro 1", 0},
        {"setrcnel R0C0r3c3", 0},
        {"setcopypaste 1", 0},
        {"setcelltype_fd R0C0r1c1", 0},
        {"setcelltype_db R0C0r1c1", 0},
        {"setcelltype_fb R0C0r1c1", -1},
        {"showgridlines 0", 0},
    };
    for (const row& r : rows) EXPECT_EQ(run(r.line), r.result) << r.line;
    // setedit took effect before begin, since its value is kept by the interpreter and read back
    // from there.
    EXPECT_EQ(g->getedit(), 1);
    EXPECT_EQ(grid().GetRowCount(), 0u);
    EXPECT_FALSE(grid().IsReadOnly()) << "setgridro does nothing before begin";
    EXPECT_FALSE(grid().GetProperties()->GetDisplayHorzLines()) << "showgridlines acts all the same";
    char buf[8] = "x";
    EXPECT_EQ(g->getashyperlink(buf, sizeof buf, 1, 1), -1);
    // Without a parent there is nothing to attach.
    crcod::crcodgrid lone(kGridControl, nullptr);
    EXPECT_EQ(lone.begin(), -1);
    // A failed begin must leave begun at 0, so that the gate stays shut.
    EXPECT_EQ(lone.begun, 0);
}

// In a reference, R and C are offsets from the home cell (1, 1), and r and c are counts of rows
// and columns. R2C0r1c1 is therefore grid cell (3, 1), the numbering that the style and value
// checks below use.
TEST_F(RcodGrid, KeywordTable) {
    start(10, 6);
    EXPECT_EQ(grid().GetRowCount(), 10u);
    EXPECT_EQ(grid().GetColCount(), 6u);
    struct row {
        const char* line;
        int result;
    };
    // The lines run in order on one grid and later ones rely on earlier ones. getcrow and getccol
    // answer offsets: from R0C0, down 2 gives 2, D 2 more gives 4, and the word x with 1 takes the
    // column from 0 to 1. getlref answers 0 where nothing was stored. In cpystyle the target comes
    // first and the source second. setlockupdate answers the state before the call, hence 0 and
    // then 1; the closing 0 releases the lock again.
    const row rows[] = {
        {"setst R0C0r1c1 a\\nb", 0},
        {"setwidth R0C1r1c3 90", 0},
        {"setwidth R0C0r1c3 -1", 0},
        {"sethalign R1C0r1c1 2", 0},
        {"sethalign R1C1r1c1 R", 0},
        {"sethalign R1C2r1c1 99", 0},
        {"setvalign R1C3r1c1 66", 0},
        {"setbgcolor R2C0r1c1 red", -1},
        {"setbgcolor R2C0r1c1 color{255:0:0}", 0},
        {"setfgcolor R2C1r1c1 color{0:0:255}", 0},
        {"setsfont R2C2r1c1 'bold size 14'", 0},
        {"settip R2C3r1c1 'a tip'", 0},
        {"setashyperlink R2C1r1c1 any target", 0},
        {"setlref R0C0r1c1 7", 0},
        {"getlref R0C0r1c1", 7},
        {"getlref 0 0", 7},
        {"getlref R5C5r1c1", 0},
        {"setlref 4 4 -9", 0},
        {"getlref R4C4r1c1", -9},
        {"cpystyle R0C0r2c2 R5C5r2c2", -1},
        {"cpystyle R6C0r1c2 R2C0r1c1", 0},
        {"cpystyle R7C0r1c1 3 1", 0},
        {"setcurrentcell R0C0r1c1", 0},
        {"mvcurrentcell down 2", 0},
        {"getcrow", 2},
        {"mvcurrentcell D 2", 0},
        {"getcrow", 4},
        {"mvcurrentcell x 1", 0},
        {"getccol", 1},
        {"setfreeze 0 0", 0},
        {"unfreezeallrows", 0},
        {"setcelltype_fb R0C0r1c1", -1},
        {"setcelltype_fd R0C0r1c1", 0},
        {"setcelltype_yn R8C0r1c1", 0},
        {"setrods R8C1r1c1 1", 0},
        {"setspan R9C0r1c2", 0},
        {"makechart7 -chartobj{nope}", -1},
        {"nosuchkeyword", -1},
        {"setlockupdate 1", 0},
        {"setlockupdate 0", 1},
    };
    for (const row& r : rows) EXPECT_EQ(run(r.line), r.result) << r.line;

    // The C++ literal holds a backslash and an n, two characters, which setst turns into one line
    // end in the cell.
    EXPECT_EQ(value(1, 1), "a\nb");
    // The first setwidth made columns 2 to 4 90 wide; the width -1 then puts columns 1 to 3 back
    // to the default.
    for (ROWCOL c = 1; c <= 3; ++c) EXPECT_EQ(grid().GetColWidth(c), grid().GetDefaultColWidth());
    EXPECT_EQ(style(2, 1).GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    EXPECT_EQ(style(2, 2).GetHorizontalAlignment(), static_cast<DWORD>(DT_LEFT)) << "the word R reads as 0";
    // Numbers other than the DT_ values are accepted too: 99 gives DT_CENTER here, and 66 gives
    // DT_BOTTOM in the next check.
    EXPECT_EQ(style(2, 3).GetHorizontalAlignment(), static_cast<DWORD>(DT_CENTER));
    EXPECT_EQ(style(2, 4).GetVerticalAlignment(), static_cast<DWORD>(DT_BOTTOM));
    EXPECT_EQ(style(3, 1).GetInterior().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(style(3, 2).GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(style(3, 3).GetFont().GetWeight(), 700);
    EXPECT_EQ(style(3, 3).GetFont().GetSize(), 14);
    EXPECT_STREQ(style(3, 4).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString(), "a tip");
    char link[2000];
    // getashyperlink takes absolute grid rows and columns, so R2C1 is asked for as (3, 2). Of the
    // text "any target" the first word is not part of the stored link.
    ASSERT_EQ(g->getashyperlink(link, sizeof link, 3, 2), 0);
    EXPECT_STREQ(link, "target");
    char small[3];
    // A short buffer is no failure: with size 3 the answer is 0 and the buffer holds two
    // characters and the closing zero. A size of 0 has no room for that zero and answers -1.
    ASSERT_EQ(g->getashyperlink(small, sizeof small, 3, 2), 0);
    EXPECT_STREQ(small, "ta") << "cut to size - 1";
    EXPECT_EQ(g->getashyperlink(link, sizeof link, 2, 3), -1) << "nothing stored there";
    EXPECT_EQ(g->getashyperlink(link, 0, 3, 2), -1);
    EXPECT_EQ(style(7, 1).GetInterior().GetColor(), RGB(255, 0, 0)) << "copied from R3C1";
    // The target R6C0r1c2 is two cells wide and the source is one cell, so the one style fills
    // both.
    EXPECT_EQ(style(7, 2).GetInterior().GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(style(8, 1).GetInterior().GetColor(), RGB(255, 0, 0)) << "absolute row 3, column 1";
    EXPECT_EQ(grid().GetFrozenRows(), 0u);
    // setfreeze 0 0 froze through offset 0, which is the first column; unfreezeallrows afterwards
    // gave back the rows and left the column frozen.
    EXPECT_EQ(grid().GetFrozenCols(), 1u);
    EXPECT_EQ(style(9, 1).GetControl(), GX_IDS_CTRL_CBS_DROPDOWNLIST);
    EXPECT_STREQ(style(9, 1).GetChoiceList().GetString(), "Yes\nNo");
    EXPECT_TRUE(style(9, 2).GetReadOnly());
    EXPECT_FALSE(style(9, 2).GetEnabled());
    CGXRange block;
    // setspan joined (10, 1) and (10, 2). Asking for the covered second cell must give the whole
    // block, starting at column 1.
    EXPECT_TRUE(grid().GetCoveredCellsRowCol(10, 2, block));
    EXPECT_EQ(block.right, 2u);
    EXPECT_EQ(block.left, 1u);

    // "clear" empties the grid but keeps the current cell's last position.
    const int row = run("getcrow");
    EXPECT_EQ(run("clear"), 0);
    EXPECT_EQ(grid().GetRowCount(), 0u);
    EXPECT_EQ(grid().GetFrozenCols(), 0u);
    EXPECT_EQ(run("getcrow"), row);
    EXPECT_EQ(g->getashyperlink(link, sizeof link, 3, 2), -1) << "links go with clear";
    EXPECT_EQ(g->lastrow(), 10) << "the base's counts stay";
    // Begins the same interpreter again after clear. The text and the setlref value of the first
    // round must not come back when the grid grows over the same cells.
    start(2, 2);
    EXPECT_EQ(value(1, 1), "");
    EXPECT_EQ(run("getlref R0C0r1c1"), 0);
}

// Two things decide whether a cell can change: its own read-only mark and the grid's lock. A
// marked cell refuses changes while the lock is on, and the steps below switch one of the two at a
// time.
TEST_F(RcodGrid, ReadOnlyCellsAndTheLock) {
    start(3, 3);
    EXPECT_EQ(run("setreadonly R0C0r1c1 1"), 0);
    EXPECT_EQ(run("setst R0C0r1c1 x"), -1) << "the lock refuses the change";
    EXPECT_EQ(run("setbgcolor R0C0r2c2 color{1:2:3}"), -1) << "refused whole";
    // Cell (3, 3) lies outside the refused r2c2 range, so it serves as the unpainted colour to
    // compare with. (2, 2) is not read-only itself, but it shares the range with (1, 1).
    EXPECT_EQ(style(2, 2).GetInterior().GetColor(), style(3, 3).GetInterior().GetColor());
    EXPECT_EQ(run("setlockro 0"), 0);
    EXPECT_EQ(run("setst R0C0r1c1 x"), 0);
    EXPECT_EQ(run("setlockro 1"), 0);
    EXPECT_EQ(run("setreadonly R0C0r1c1 0"), 0) << "0 lifts the lock for the change";
    // The lock is on again after the change, so the next setst succeeds because the cell lost its
    // mark, not because the lock is off.
    EXPECT_TRUE(grid().IsLockReadOnly());
    EXPECT_EQ(run("setst R0C0r1c1 y"), 0);
    EXPECT_EQ(value(1, 1), "y");
}

TEST_F(RcodGrid, ReportCodeCannotSizeTheGridWithoutLimit) {
    start(10, 6);
    struct row {
        const char* line;
        int result;
        ROWCOL rows, cols;
    };
    // Each line starts from the size the one before left. 699050 rows by 6 columns make 4,194,300
    // cells and pass; a seventh column would make 4,893,350 and is refused. A negative count
    // becomes 0, and with 0 rows the product is 0, so 16383 columns pass on their own limit.
    const row rows[] = {
        {"setrowcount 1048577", -1, 10, 6},
        {"setcolcount 16385", -1, 10, 6},
        {"setrowcount 2147483647", -1, 10, 6},
        {"setrowcount 1000000", -1, 10, 6},  // 6,000,000 cells
        {"setrowcount 699050", 0, 699050, 6},
        {"setcolcount 7", -1, 699050, 6},
        {"setrowcount -5", 0, 0, 6},
        {"setcolcount 16383", 0, 0, 16383},
        {"setrcnel R0C0r256c256", 0, 256, 256},
    };
    for (const row& r : rows) {
        EXPECT_EQ(run(r.line), r.result) << r.line;
        EXPECT_EQ(grid().GetRowCount(), r.rows) << r.line;
        EXPECT_EQ(grid().GetColCount(), r.cols) << r.line;
    }
    // 20000 rows by the present 256 columns would be 5,120,000 cells, over the limit although the
    // row count alone is allowed.
    EXPECT_EQ(run("setrowcount 20000"), -1);
    EXPECT_EQ(g->lastrow(), 256) << "a refused count leaves the base alone";
    // Loops run over the grid, not over the reference.
    EXPECT_EQ(run("setheight R0C0r2000000000c1 30"), 0);
    EXPECT_EQ(run("setbandloop R0C0r2000000000c2000000000 color{1:1:1} color{2:2:2} 1 1"), 0);
    // With bands of one row the first colour falls on odd rows and the second on even ones, so row
    // 256, the last of the grid, shows that the loop reached the end.
    EXPECT_EQ(style(256, 1).GetInterior().GetColor(), RGB(2, 2, 2));
    EXPECT_EQ(run("sortcols R0C0r2000000000c2000000000 1"), 0);
}

// The expected heights are measured by the grid itself instead of being written as numbers, so the
// test does not depend on the fonts of the machine.
TEST_F(RcodGrid, FitsRowsToTheirTexts) {
    start(6, 3);
    ASSERT_EQ(run("setst R0C0r1c1 one"), 0);
    ASSERT_EQ(run("setst R1C1r1c1 two\\nlines"), 0);
    ASSERT_EQ(run("setst R2C0r1c1 a\\nb\\nc\\nd"), 0);
    ASSERT_EQ(run("setsfont R3C0r1c1 'size 40'"), 0);
    ASSERT_EQ(run("setst R3C0r1c1 big"), 0);
    // The fitted heights, as the grid measures them over columns 1 and 2.
    std::vector<int> fitted;
    for (ROWCOL r = 1; r <= 5; ++r) {
        // Columns 1 and 2 are the ones the later R0C0r5c2 covers; row 2 has its text in column 2,
        // so measuring column 1 alone would give another height.
        ASSERT_TRUE(grid().ResizeRowHeightsToFit(CGXRange(r, 1, r, 2)));
        fitted.push_back(grid().GetRowHeight(r));
    }
    // Makes sure that fitting really follows the text, one line against two, before the heights
    // are used as expected values.
    ASSERT_LT(fitted[0], fitted[1]);
    EXPECT_EQ(run("setheighttofit R0C0r5c2 20 4"), 0);
    for (ROWCOL r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        // The arguments 20 and 4 are the least height and an addition to the fitted one. A row
        // fitted at 13 would get 17 and be raised to 20; one fitted at 30 would get 34.
        EXPECT_EQ(grid().GetRowHeight(r), std::max(fitted[r - 1] + 4, 20));
    }
    EXPECT_EQ(grid().GetRowHeight(6), grid().GetDefaultRowHeight()) << "outside the range";
    EXPECT_EQ(run("setheighttofit R0C0r1c1 -1 0"), 0);
    // A least height of -1 stands for the grid's default row height.
    EXPECT_EQ(grid().GetRowHeight(1), std::max(fitted[0], grid().GetDefaultRowHeight()));
    EXPECT_EQ(run("setheighttofit R20C0r1c1 10 0"), -1) << "no row of the grid";
    EXPECT_EQ(run("setwidthtofit R0C0r5c1 5 2"), 0);
    EXPECT_GT(grid().GetColWidth(1), 5);
}

TEST_F(RcodGrid, SortsRowsByEveryColumnOfTheRange) {
    start(6, 3);
    // Column 3 names each row, so the order of the rows can be read from it after a sort. Column 1
    // has equal values, which makes column 2 decide.
    const char* data[5][3] = {
        {"b", "2", "x1"}, {"a", "9", "x2"}, {"b", "1", "x3"}, {"a", "3", "x4"}, {"c", "0", "x5"}};
    auto fill = [&] {
        for (ROWCOL r = 0; r < 5; ++r)
            for (ROWCOL c = 0; c < 3; ++c) grid().SetValueRange(CGXRange(r + 1, c + 1), data[r][c]);
    };
    auto column3 = [&] {
        std::string s;
        for (ROWCOL r = 1; r <= 5; ++r) s += value(r, 3) + " ";
        return s;
    };
    fill();
    // The current cell is put on grid row 6, outside the rows to be sorted, and must be found
    // there again after the sort.
    ASSERT_EQ(run("setcurrentcell R5C2r1c1"), 0);
    {
        // A range of one row cannot be sorted and opens a message box; the responder answers it,
        // as otherwise nobody would close it.
        mxtest::responder resp({{mx::modal_kind::message_box, "", "Invalid range.", mxtest::answer(IDOK)}});
        EXPECT_EQ(run("sortrows R0C0r1c3 1"), -1);
    }
    EXPECT_EQ(run("sortrows R0C0r5c2 1"), 0);
    EXPECT_EQ(column3(), "x4 x2 x3 x1 x5 ") << "by column 1, then 2; column 3 moves with its rows";
    EXPECT_EQ(run("getcrow"), 5) << "the current cell comes back";
    EXPECT_EQ(run("getccol"), 2);
    // The data is put back in its first order, so the second sort does not start from rows that
    // are already sorted.
    fill();
    EXPECT_EQ(run("sortrows R0C0r5c2 2"), 0);
    // Order 2 is descending in both columns: c 0, b 2, b 1, a 9, a 3.
    EXPECT_EQ(column3(), "x5 x1 x3 x2 x4 ");
    {
        mxtest::responder resp({{mx::modal_kind::message_box, "", "Invalid range.", mxtest::answer(IDOK)}});
        EXPECT_EQ(run("sortcols R0C0r5c1 1"), -1);
    }
}

// Mode 0 leaves rows with an empty first cell uncoloured but still counts them. With bands of two,
// rows 1 and 2 are grey, row 3 is blank, row 4 is blue, and rows 5 and 6 are grey again. If the
// blank row were not counted, row 5 would be blue.
TEST_F(RcodGrid, BandsColourRowsAndCountEmptyOnes) {
    start(6, 3);
    const char* first[6] = {"a", "b", " ", "d", "e", "f"};
    for (ROWCOL r = 0; r < 6; ++r) grid().SetValueRange(CGXRange(r + 1, 1), first[r]);
    EXPECT_EQ(run("setbandloop R0C0r6c3 color{200:200:200} color{0:0:255} 0 2"), 0);
    const COLORREF grey = RGB(200, 200, 200), blue = RGB(0, 0, 255);
    const COLORREF window = static_cast<COLORREF>(GetSysColor(COLOR_WINDOW));
    const COLORREF want[6] = {grey, grey, window, blue, grey, grey};
    for (ROWCOL r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(style(r, 1).GetInterior().GetColor(), want[r - 1]);
        EXPECT_EQ(style(r, 3).GetInterior().GetColor(), want[r - 1]);
        // Column 2 is read from the painted window, so the colour is checked on the screen as well
        // as in the stored style.
        EXPECT_EQ(cellpixel(r, 2), want[r - 1]);
    }
    // All rows, bands of one: every row alternates, the empty one too.
    EXPECT_EQ(run("setbandloop R0C0r3c1 color{1:1:1} color{2:2:2} 1 0"), 0);
    // The band size 0 in the line above works as 1, so rows 1 and 3 share the first colour and row
    // 2 has the second.
    EXPECT_EQ(style(3, 1).GetInterior().GetColor(), RGB(1, 1, 1));
    EXPECT_EQ(style(2, 1).GetInterior().GetColor(), RGB(2, 2, 2));
}

TEST_F(RcodGrid, ColoursShowOnScreen) {
    start(4, 4);
    EXPECT_EQ(run("setbgcolor R1C1r1c1 color{255:0:0}"), 0);
    // The cell has no text, so its centre pixel shows the background colour.
    EXPECT_EQ(cellpixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(run("setbgcolor R1C1r1c1 red"), -1);
    EXPECT_EQ(cellpixel(2, 2), RGB(255, 0, 0)) << "a colour text that does not parse changes nothing";
}

}  // namespace
}  // namespace rcodtest

namespace rcodtest {
namespace {

TEST_F(RcodGrid, BordersAndGridLines) {
    start(6, 6);
    // Wide and high cells leave enough pixels between the edges for the scans further down.
    ASSERT_EQ(run("setwidth R0C0r6c6 60"), 0);
    ASSERT_EQ(run("setheight R0C0r6c6 30"), 0);
    EXPECT_EQ(run("setborder R0C0r3c3 's PS_DASH width 2 a tblr'"), 0);
    struct side {
        ROWCOL row, col;
        GXBorderType border;
        bool set;
    };
    // With the letter a the sides are drawn around the range as a whole: the outer cells carry
    // them, while the middle cell (2, 2) has none of the four.
    const side sides[] = {
        {1, 1, gxBorderTop, true},    {1, 3, gxBorderTop, true},     {2, 2, gxBorderTop, false},
        {3, 2, gxBorderBottom, true}, {2, 2, gxBorderBottom, false}, {2, 1, gxBorderLeft, true},
        {2, 2, gxBorderLeft, false},  {2, 3, gxBorderRight, true},   {2, 2, gxBorderRight, false},
    };
    for (const side& s : sides) {
        SCOPED_TRACE(std::to_string(s.row) + "," + std::to_string(s.col) + " side " +
                     std::to_string(s.border));
        const CGXStyle st = style(s.row, s.col);
        EXPECT_EQ(st.GetIncludeBorders(s.border) != FALSE && st.GetBorders(s.border).GetStyle() == PS_DASH,
                  s.set);
        if (s.set) {
            EXPECT_EQ(st.GetBorders(s.border).GetWidth(), 2);
        }
    }
    // Inside mode: every cell's bottom; pens apply to the sides after them.
    EXPECT_EQ(run("setborder R3C0r2c2 'i b'"), 0);
    EXPECT_TRUE(style(4, 1).GetIncludeBorders(gxBorderBottom));
    EXPECT_TRUE(style(5, 2).GetIncludeBorders(gxBorderBottom));
    EXPECT_EQ(run("setborder R0C4r1c1 't s PS_DOT l'"), 0);
    // In this line t comes before any pen is named and gets PS_SOLID; the PS_DASH of the earlier
    // setborder does not carry over.
    EXPECT_EQ(style(1, 5).GetBorders(gxBorderTop).GetStyle(), static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(style(1, 5).GetBorders(gxBorderLeft).GetStyle(), static_cast<UINT>(PS_DOT));
    EXPECT_EQ(run("setborder R5C5r1c1 xyz"), 0);
    CGXStyle own;
    // GetStyleRowCol reads what is stored for the cell itself, whereas the style helper composes a
    // full style and could not show that nothing was stored.
    EXPECT_FALSE(grid().GetStyleRowCol(6, 6, own)) << "letters outside the set draw nothing";
    // The frame shows: a dark pixel on the range's top edge, none inside.
    const mxtest::image img = mxtest::grab(grid().m_hWnd);
    RECT c11{}, c22{};
    // c11 holds the rectangle of cell (1, 2), the middle of the range's top edge, away from the
    // left and right borders.
    ASSERT_TRUE(grid().GetCellRect(1, 2, &c11));
    ASSERT_TRUE(grid().GetCellRect(2, 2, &c22));
    bool dark = false;
    // A dashed line has gaps and may lie a pixel to either side of the edge, so one black pixel
    // within three pixel rows is enough.
    for (int x = c11.left + 2; x < c11.right - 2; ++x)
        for (int y = c11.top - 1; y <= c11.top + 1; ++y)
            if (img.at(x, y) == RGB(0, 0, 0)) dark = true;
    EXPECT_TRUE(dark) << "the dashed top edge";
    for (int x = c22.left + 2; x < c22.right - 2; ++x) EXPECT_NE(img.at(x, c22.top), RGB(0, 0, 0)) << x;

    struct lines {
        const char* line;
        int style;
    };
    // The lines run on one grid. When two styles are named the last one counts, so 'PS_DOT
    // PS_NULL' gives PS_NULL, which is also the style in force when the last line runs.
    const lines table[] = {{"setgridlines PS_DASH", PS_DASH},
                           {"setgridlines PS_DASHDOT", 3},
                           {"setgridlines 'PS_DOT PS_NULL'", PS_NULL},
                           {"setgridlines 'width 2 PS_DOT'", PS_NULL}};
    for (const lines& l : table) {
        EXPECT_EQ(run(l.line), 0) << l.line;
        EXPECT_EQ(grid().GetProperties()->GetGridLineStyle(), l.style) << l.line;
    }
}

}  // namespace
}  // namespace rcodtest
