// The grid core on sheets without windows: shared attribute storage,
// hidden rows and columns as spans, frozen and header rows, covered
// blocks through inserts and removals, zoom, find, the copy text and the
// text export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tempdir.h"
#include "grid/core/gxcore.h"
#include "gridcolours.h"
#include "mfc/base/file.h"
#include "support/testkit.h"

namespace {

using gridtest::kFace;

// A sheet with easy pixel arithmetic: the header row is 20 high like the others, so row r starts
// at 20 * r, and column c starts at 30 + 50 * (c - 1) while nothing is hidden, scrolled or zoomed.
// The client height of 300 holds the header and 14 rows.
struct sheet : ::testing::Test {
    CGXGridCore g;
    void SetUp() override {
        g.OnGridInitialUpdate();
        g.SetRowCount(20);
        g.SetColCount(6);
        g.SetDefaultRowHeight(20);
        g.SetDefaultColWidth(50);
        g.SetColWidth(0, 0, 30);
        g.SetGridClientSize(400, 300);
    }
    RECT rect(ROWCOL r, ROWCOL c) {
        // The result of GetCellRect is dropped here, so the -1 fields keep a lookup that writes
        // nothing from passing for a real position.
        RECT rc{-1, -1, -1, -1};
        g.GetCellRect(r, c, &rc);
        return rc;
    }
};

// Fills two sheets with the same 40000 texts and right-aligns columns 11 to 20 in one of them.
// Equal cell bytes then show that the 20000 alignments add nothing per cell.
TEST(GridStorageTest, ValuesApartFromSharedAttributes) {
    // Right-aligned numbers cost what plain ones do: the alignment is one
    // shared set, referenced by id.
    CGXGridCore plain, aligned;
    for (CGXGridCore* g : {&plain, &aligned}) {
        g->SetRowCount(2000);
        g->SetColCount(20);
    }
    const CGXStyle right = CGXStyle().SetHorizontalAlignment(DT_RIGHT);
    for (ROWCOL r = 1; r <= 2000; ++r)
        for (ROWCOL c = 1; c <= 20; ++c) {
            // The text is different in each cell and tells where it belongs: row 7, column 12
            // holds 700012.
            const std::string text = std::to_string(r * 100000 + c);
            ASSERT_TRUE(plain.SetValueRange(CGXRange(r, c), text.c_str()));
            ASSERT_TRUE(aligned.SetValueRange(CGXRange(r, c), text.c_str()));
            if (c > 10) {
                ASSERT_TRUE(aligned.SetStyleRange(CGXRange(r, c), right));
            }
        }
    EXPECT_EQ(plain.GetStoredCellCount(), 40000u);
    EXPECT_EQ(aligned.GetStoredCellBytes(), plain.GetStoredCellBytes());
    EXPECT_LE(aligned.GetStoredCellBytes() / aligned.GetStoredCellCount(), 64u);
    // A separate copy of the attributes for each of the 20000 aligned cells could not fit in this
    // limit.
    EXPECT_LT(aligned.GetStoredAttributeBytes(), 4096u);
    // Both parts read back; a long text is kept whole.
    CGXStyle s;
    ASSERT_TRUE(aligned.GetStyleRowCol(7, 12, s));
    EXPECT_STREQ(s.GetValue(), "700012");
    EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    const std::string long_text(300, 'x');
    ASSERT_TRUE(aligned.SetValueRange(CGXRange(1, 1), long_text.c_str()));
    EXPECT_EQ(std::string(aligned.GetValueRowCol(1, 1).GetString()), long_text);
    // Excluding what a cell holds leaves nothing stored.
    ASSERT_TRUE(aligned.SetStyleRange(CGXRange(7, 12),
                                      CGXStyle().SetValue("").SetHorizontalAlignment(DT_RIGHT), gxExclude));
    // Excluding goes by which attributes the given style sets, not by their values: the empty text
    // took out "700012". With text and alignment both gone the cell itself is dropped, so the
    // count falls by one.
    EXPECT_FALSE(aligned.GetStyleRowCol(7, 12, s));
    EXPECT_EQ(aligned.GetStoredCellCount(), 39999u);
}

TEST_F(sheet, HiddenRowsAndColumnsTakeNoRoomAndKeepTheirSize) {
    ASSERT_TRUE(g.SetRowHeight(3, 3, 45));
    ASSERT_TRUE(g.HideRows(2, 3));
    ASSERT_TRUE(g.HideCols(2, 2));
    EXPECT_TRUE(g.IsRowHidden(3));
    EXPECT_EQ(g.GetRowHeight(3), 0);
    // The header takes 0-20 and row 1 takes 20-40, so row 4 covers 40-60 and the hit test at 45
    // finds it.
    EXPECT_EQ(rect(4, 1).top, 40) << "row 4 moves up under row 1";
    EXPECT_EQ(rect(1, 3).left, 80) << "column 3 moves left";
    EXPECT_EQ(g.CalcRowFromClientY(45), 4u);
    EXPECT_FALSE(g.GetCellRect(3, 1, nullptr));
    // Moves skip them; showing gives back the stored height.
    ASSERT_TRUE(g.SetCurrentCell(1, 1));
    ASSERT_TRUE(g.MoveCurrentCell(GX_DOWN));
    EXPECT_TRUE(g.IsCurrentCell(4, 1));
    ASSERT_TRUE(g.MoveCurrentCell(GX_RIGHT));
    EXPECT_TRUE(g.IsCurrentCell(4, 3));
    ASSERT_TRUE(g.HideRows(2, 3, FALSE));
    EXPECT_EQ(g.GetRowHeight(3), 45);
    // Inserting rows above a hidden span moves it.
    ASSERT_TRUE(g.HideRows(10, 12));
    // InsertRows takes a position and a count: two rows before row 5 move the hidden span 10-12 to
    // 12-14.
    ASSERT_TRUE(g.InsertRows(5, 2));
    EXPECT_FALSE(g.IsRowHidden(10));
    EXPECT_TRUE(g.IsRowHidden(12));
    EXPECT_TRUE(g.IsRowHidden(14));
    // RemoveRows takes the first and last row, not a count. With rows 1-13 gone, the last hidden
    // row, 14, becomes row 1, and the visible row 15 becomes row 2.
    ASSERT_TRUE(g.RemoveRows(1, 13));
    EXPECT_TRUE(g.IsRowHidden(1));
    EXPECT_FALSE(g.IsRowHidden(2));
}

TEST(GridHiddenTest, ScrollingCountsVisibleRowsOfAMillion) {
    CGXGridCore g;
    g.SetRowCount(1000000);
    g.SetColCount(3);
    g.SetGridClientSize(400, 300);
    // Nine rows of every ten hidden, in blocks.
    for (ROWCOL r = 1; r <= 1000000; r += 10) ASSERT_TRUE(g.HideRows(r + 1, r + 9));
    // Rows 1, 11, 21 and so on stay visible, one in each block of ten.
    EXPECT_EQ(g.GetScrollRowCount(), 100000u);
    ASSERT_TRUE(g.SetScrollRowPos(50000));
    // The scroll position counts the visible rows above the top row, starting at 0: 1 + 10 * 50000
    // = 500001.
    EXPECT_EQ(g.GetTopRow(), 500001u);
    EXPECT_EQ(g.GetScrollRowPos(), 50000u);
    EXPECT_EQ(g.GetNextVisibleRow(500001), 500011u);
    EXPECT_EQ(g.GetPrevVisibleRow(500011), 500001u);
    // The header and the top row take 19 pixels each, so 43 falls into the second visible row.
    EXPECT_EQ(g.CalcRowFromClientY(19 + 19 + 5), 500011u);
    ASSERT_TRUE(g.SetTopRow(500005));
    EXPECT_EQ(g.GetTopRow(), 500011u) << "a hidden top row moves to the next visible";
}

TEST_F(sheet, FrozenRowsStayAndHeaderRowsComposeAsHeaders) {
    ASSERT_TRUE(g.HideRows(1, 1));
    // Three rows are frozen, and the first two of them are header rows. More header rows than
    // frozen rows are refused, as the call with (2, 3) shows below.
    ASSERT_TRUE(g.SetFrozenRows(3, 2));
    ASSERT_TRUE(g.SetFrozenCols(1));
    ASSERT_TRUE(g.SetTopRow(15));
    ASSERT_TRUE(g.SetLeftCol(4));
    EXPECT_EQ(rect(2, 1).top, 20) << "hidden row 1 takes no room among the frozen";
    EXPECT_EQ(rect(3, 1).top, 40);
    EXPECT_EQ(rect(15, 1).top, 60) << "the scrolled rows follow the frozen";
    EXPECT_FALSE(g.GetCellRect(5, 1, nullptr)) << "scrolled away";
    // Column 1 is frozen and takes 30-80, so the first scrolled column starts at 80.
    EXPECT_EQ(rect(2, 4).left, 80) << "after the frozen column";
    EXPECT_EQ(g.CalcRowFromClientY(65), 15u);
    EXPECT_FALSE(g.SetFrozenRows(2, 3));
    // Header rows compose with the column-header base and ignore row styles.
    ASSERT_TRUE(g.SetStyleRange(CGXRange().SetRows(2, 4), CGXStyle().SetTextColor(RGB(255, 0, 0))));
    CGXStyle s;
    g.ComposeStyleRowCol(2, 3, &s);
    EXPECT_EQ(s.GetInterior().GetColor(), kFace);
    EXPECT_EQ(s.GetControl(), GX_IDS_CTRL_HEADER);
    EXPECT_EQ(s.GetTextColor(), RGB(255, 0, 0)) << "given cell by cell";
    g.ComposeStyleRowCol(3, 3, &s);
    EXPECT_EQ(s.GetControl(), GX_IDS_CTRL_EDIT);
    EXPECT_EQ(s.GetTextColor(), RGB(255, 0, 0));
    // Scrolling a cell into view never moves the frozen rows.
    ASSERT_TRUE(g.SetCurrentCell(3, 5));
    EXPECT_EQ(g.GetTopRow(), 15u);
    // Row 6 lies above the scrolled part, which starts at row 15, so making it current scrolls
    // back until it is the top row.
    ASSERT_TRUE(g.SetCurrentCell(6, 5));
    EXPECT_EQ(g.GetTopRow(), 6u);
}

// A line inserted before the frozen one joins the band, so the first scrolled line must move from
// 2 to 3. If it stayed at 2, that line would appear both in the band and below it.
TEST_F(sheet, LinesInsertedIntoTheFrozenBandPushTheScrolledPartOn) {
    ASSERT_TRUE(g.SetFrozenRows(1));
    ASSERT_TRUE(g.SetFrozenCols(1));
    ASSERT_EQ(g.GetTopRow(), 2u);
    ASSERT_EQ(g.GetLeftCol(), 2u);
    ASSERT_TRUE(g.InsertRows(1, 1));
    ASSERT_TRUE(g.InsertCols(1, 1));
    ASSERT_EQ(g.GetFrozenRows(), 2u);
    ASSERT_EQ(g.GetFrozenCols(), 2u);
    // Row 2 and column 2 are frozen now: shown once, in the bands.
    EXPECT_EQ(g.GetTopRow(), 3u);
    EXPECT_EQ(g.GetLeftCol(), 3u);
    // The header and two frozen rows end at 60, so 65 is in row 3. Across, 30 + 2 * 50 = 130, so
    // 135 is in column 3.
    EXPECT_EQ(g.CalcRowFromClientY(65), 3u);
    EXPECT_EQ(g.CalcColFromClientX(135), 3u);
}

TEST_F(sheet, CoveredBlocksAreOneCellAndFollowInsertsAndRemovals) {
    ASSERT_TRUE(g.SetCoveredCellsRowCol(2, 2, 3, 4));
    CGXRange b;
    ASSERT_TRUE(g.GetCoveredCellsRowCol(3, 3, b));
    EXPECT_EQ(b, CGXRange(2, 2, 3, 4));
    EXPECT_FALSE(g.GetCoveredCellsRowCol(4, 2, b));
    ROWCOL r, c;
    // The point is (140, 65), inside row 3 and column 3, yet the hit is reported as the top-left
    // cell of the block.
    EXPECT_EQ(g.HitTest(CPoint(30 + 50 * 2 + 10, 20 * 3 + 5), &r, &c), GX_CELLHIT);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(c, 2u);
    ASSERT_TRUE(g.SetCurrentCell(3, 4));
    EXPECT_TRUE(g.IsCurrentCell(2, 2)) << "the current cell stops only at the top-left";
    // Moves leave from the edge of the block, not from its top-left cell: down goes past row 3 to
    // row 4, and right goes past column 4 to column 5.
    ASSERT_TRUE(g.MoveCurrentCell(GX_DOWN));
    EXPECT_TRUE(g.IsCurrentCell(4, 2));
    ASSERT_TRUE(g.MoveCurrentCell(GX_UP));
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
    ASSERT_TRUE(g.MoveCurrentCell(GX_RIGHT));
    EXPECT_TRUE(g.IsCurrentCell(2, 5));

    // One change to the sheet and the block expected after it. For an insert n is the number of
    // lines; for a removal it is the last line taken out.
    struct row {
        const char* what;
        bool insert, rows;
        ROWCOL at, n;
        CGXRange expect;
        bool gone;
    };
    // The steps build on one another, so their order matters. In the fifth the block covers
    // columns 3-5; removing columns 2-4 leaves only its last column, which moves to 2.
    const row steps[] = {
        {"rows inserted above move it", true, true, 1, 2, CGXRange(4, 2, 5, 4), false},
        {"a row inserted inside grows it", true, true, 5, 1, CGXRange(4, 2, 6, 4), false},
        {"a column inserted before moves it", true, false, 1, 1, CGXRange(4, 3, 6, 5), false},
        {"its top row removed shrinks it", false, true, 4, 4, CGXRange(4, 3, 5, 5), false},
        {"columns removed across it shrink it", false, false, 2, 4, CGXRange(4, 2, 5, 2), false},
        {"all its rows removed end it", false, true, 3, 6, CGXRange(), true},
    };
    for (const row& t : steps) {
        SCOPED_TRACE(t.what);
        if (t.insert)
            ASSERT_TRUE(t.rows ? g.InsertRows(t.at, t.n) : g.InsertCols(t.at, t.n));
        else
            ASSERT_TRUE(t.rows ? g.RemoveRows(t.at, t.n) : g.RemoveCols(t.at, t.n));
        CGXRange now;
        // A block that has ended has no expected place, so the lookup goes to (3, 2), where
        // anything left of it would have moved up after rows 3-6 went.
        const bool found = t.gone ? g.GetCoveredCellsRowCol(3, 2, now)
                                  : g.GetCoveredCellsRowCol(t.expect.top, t.expect.left, now);
        EXPECT_EQ(found, !t.gone);
        if (!t.gone) {
            EXPECT_EQ(now, t.expect);
        }
    }
    // A 1 x 1 block removes the cover.
    ASSERT_TRUE(g.SetCoveredCellsRowCol(1, 1, 1, 3));
    ASSERT_TRUE(g.SetCoveredCellsRowCol(1, 1, 1, 1));
    EXPECT_FALSE(g.GetCoveredCellsRowCol(1, 2, b));
}

TEST_F(sheet, ZoomScalesGeometryAndIsClamped) {
    ASSERT_TRUE(g.SetZoom(200));
    // At 200 % the header column of 30 takes 60 pixels and the column of 50 takes 100, hence 60 to
    // 160.
    EXPECT_EQ(rect(1, 1).left, 60);
    EXPECT_EQ(rect(1, 1).right, 160);
    EXPECT_EQ(rect(1, 1).bottom - rect(1, 1).top, 40);
    EXPECT_EQ(g.GetColWidth(1), 50) << "sizes stay stored at 100 %";
    struct row {
        int asked, kept;
    };
    // A zoom outside 10 to 1000 is brought to the nearer limit, and the call still returns TRUE.
    for (const row& t : {row{1, 10}, row{100000, 1000}, row{-5, 10}, row{150, 150}}) {
        ASSERT_TRUE(g.SetZoom(t.asked));
        EXPECT_EQ(g.GetZoom(), t.kept);
    }
    // Pixel arithmetic holds at the largest zoom and a wide column.
    ASSERT_TRUE(g.SetZoom(100000));
    // At ten times its size the column is 3000000000 pixels wide, more than a signed 32-bit
    // coordinate can hold.
    ASSERT_TRUE(g.SetColWidth(1, 1, 300000000));
    // With a size of 0 x 0 the lookup of column 2 succeeds although it lies far to the right.
    g.SetGridClientSize(0, 0);
    ASSERT_TRUE(g.GetCellRect(1, 2, nullptr));
    EXPECT_EQ(rect(1, 2).left, 0x3FFFFFFF) << "clipped, not wrapped";
    // This point is beyond the clipped edge but still within the real width of column 1, so the
    // hit test must not work from the clipped rectangle.
    EXPECT_EQ(g.CalcColFromClientX(2000000000), 1u);
}

TEST_F(sheet, FindSearchesAColumnDownSkippingHiddenRows) {
    const char* texts[] = {"Spec", "alpha", "Beta", "gamma", "beta max", "Alphabet"};
    for (ROWCOL r = 1; r <= 6; ++r) ASSERT_TRUE(g.SetValueRange(CGXRange(r, 2), texts[r - 1]));
    ASSERT_TRUE(g.HideRows(1, 1));  // a hidden header row holding "Spec"
    ASSERT_TRUE(g.HideRows(3, 3));
    // FindText takes the search text and its options from this shared state, not from arguments,
    // so they are set before each search.
    GX_FR_STATE* st = GXGetLastFRState();
    struct row {
        const char* find;
        BOOL match_case, down;
        ROWCOL from;
        BOOL found;
        ROWCOL row;
    };
    // The search begins beside the starting row and skips that row itself: "ALPHA" from 2 finds
    // row 6, and upwards from 6 "alpha" finds row 2, although "Alphabet" matches too. Part of a
    // text is enough, and an empty search text finds nothing.
    const row rows[] = {
        {"beta", FALSE, TRUE, 0, TRUE, 5},  // row 3 is hidden
        {"beta", TRUE, TRUE, 0, TRUE, 5},   {"Beta", TRUE, TRUE, 0, FALSE, 0},
        {"ALPHA", FALSE, TRUE, 2, TRUE, 6}, {"alpha", FALSE, TRUE, 0, TRUE, 2},
        {"spec", FALSE, TRUE, 0, FALSE, 0}, {"", FALSE, TRUE, 0, FALSE, 0},
        {"zeta", FALSE, TRUE, 0, FALSE, 0}, {"alpha", FALSE, FALSE, 6, TRUE, 2},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(testing::Message() << "'" << t.find << "' case " << t.match_case << " from " << t.from);
        st->strFind = t.find;
        st->bCase = t.match_case;
        st->bNext = t.down;
        ROWCOL r = t.from, c = 2;
        // r and c go in as the start and come out as the hit; a miss leaves r as it was.
        EXPECT_EQ(g.FindText(r, c, FALSE), t.found);
        EXPECT_EQ(r, t.found ? t.row : t.from);
    }
    // A hit from the header row makes the cell current; the next search
    // starts after it.
    st->strFind = "a";
    st->bCase = FALSE;
    st->bNext = TRUE;
    ASSERT_TRUE(g.SetCurrentCell(0, 2));
    ROWCOL r = 0, c = 2;
    ASSERT_TRUE(g.FindText(r, c));
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
    // r still holds 2 from the first hit. Row 3 is hidden, so the next "a" is in "gamma" in row 4.
    ASSERT_TRUE(g.FindText(r, c));
    EXPECT_EQ(r, 4u);
    // Empties the shared search text, so that it does not stay behind for later users of the
    // state.
    st->strFind = "";
}

TEST_F(sheet, CopyTextKeepsTheTableShape) {
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 1), "a"));
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 2), "tab\there"));
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 3), "say \"hi\""));
    ASSERT_TRUE(g.SetValueRange(CGXRange(2, 1), "hidden"));
    ASSERT_TRUE(g.SetValueRange(CGXRange(3, 1), "two\nlines"));
    ASSERT_TRUE(
        g.SetStyleRange(CGXRange(3, 2), CGXStyle().SetValue(2.5).SetFormat(GX_FMT_FIXED).SetPlaces(2)));
    ASSERT_TRUE(g.HideRows(2, 2));
    // Hidden row 2 is left out. A text holding a tab, a quote or a line break is put in quotes,
    // with its own quotes doubled. Numbers are copied as formatted, 2.5 as 2.50, and the last row
    // ends in a line break too.
    EXPECT_STREQ(g.GetCopyText(CGXRange(1, 1, 3, 3)),
                 "a\t\"tab\there\"\t\"say \"\"hi\"\"\"\r\n\"two\nlines\"\t2.50\t\r\n");
    // A covered block: its top-left text, then empty cells.
    ASSERT_TRUE(g.SetCoveredCellsRowCol(1, 1, 1, 2));
    // The text stored in the covered cell (1, 2) is not copied, but its tab stays, so column 3
    // keeps its place.
    EXPECT_STREQ(g.GetCopyText(CGXRange(1, 1, 1, 3)), "a\t\t\"say \"\"hi\"\"\"\r\n");
}

TEST_F(sheet, TextExportWritesExactBytesAndReportsFailures) {
    mxtest::TempDir dir;
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 1), "x"));
    ASSERT_TRUE(g.SetValueRange(CGXRange(1, 3), "z"));
    ASSERT_TRUE(
        g.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue(7L).SetFormat(GX_FMT_FIXED).SetPlaces(1)));
    ASSERT_TRUE(g.HideCols(4, 6));
    g.GetParam()->SetTextSeparator("|");
    const std::string path = dir.file("export.txt");
    CFile out;
    ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(g.CopyTextToFile(out, CGXRange(1, 1, 3, 6)));
    out.Close();
    // The range reaches to column 6, but columns 4-6 are hidden, so each line has three fields and
    // two separators. The empty row 3 still gives its line.
    EXPECT_EQ(mxtest::TempDir::read(path), "x||z\r\n|7.0|\r\n||\r\n");
    // A file opened for reading refuses the writes.
    CFile in;
    ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead));
    EXPECT_FALSE(g.CopyTextToFile(in, CGXRange(1, 1, 3, 3)));
    // A folder cannot be opened: the cause and the message name it.
    CFileException error;
    CFile folder;
    EXPECT_FALSE(
        folder.Open((dir.path() + "/missing/out.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // The framework's file-error message names the file.
    mxtest::responder expect({{mx::modal_kind::message_box, "", "missing/out.txt", mxtest::answer(IDOK)}});
    // ReportError returns the answer given to its message box, so the responder above has to be in
    // place before the call.
    EXPECT_EQ(error.ReportError(), IDOK);
}

}  // namespace
