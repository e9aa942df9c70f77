// The kit's cell block on the clipboard: copied between grid windows with
// its styles, the paste flags, the different-size question, the control
// token, and malformed blocks refused whole; the text of a selection of
// several ranges, overlapping ones copied once.
#include <gtest/gtest.h>

#include "common/clipboard.h"
#include "grid/view/gxall.h"
#include "mfc/wnd/afxole.h"
#include "support/testkit.h"

namespace {

// A top window with a grid inside it, ready for use once constructed. Two of these in one test
// stand for two separate grid windows that share nothing but the clipboard.
struct host {
    CWnd top;
    CGXGridWnd grid;
    host(ROWCOL rows, ROWCOL cols, UINT flags) {
        // EXPECT is used because the fatal ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 420, 260), nullptr, 0));
        EXPECT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 400, 240), &top, 100));
        grid.Initialize();
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        grid.GetParam()->SetClipboardFlags(flags);
    }
    ~host() {
        // The grid is a child of the top window, so it goes first, while its parent still exists.
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};

// The block on the clipboard now.
std::string clipboard_cells() {
    COleDataObject data;
    data.AttachClipboard();
    HGLOBAL g = data.GetGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(GX_CELLS_FORMAT_NAME)));
    // An empty string means that the clipboard holds no cell block, which callers can test for
    // directly.
    if (!g) return {};
    // The bytes are copied while the memory is locked. The handle belongs to this function, so it
    // is unlocked and freed before the return.
    std::string bytes(static_cast<const char*>(GlobalLock(g)), GlobalSize(g));
    GlobalUnlock(g);
    GlobalFree(g);
    return bytes;
}

// Puts raw bytes on the clipboard under the cell block's format name, so a test can offer a block
// that no grid would have written.
void put_cells(const std::string& bytes) {
    COleDataSource source;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
    GlobalUnlock(g);
    // The data source takes over the memory handle here, so it is not freed in this function.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(GX_CELLS_FORMAT_NAME)), g);
    source.SetClipboard();
}

// Copies a 3 x 3 block by keyboard from one grid and pastes it one row and one column further in
// another. Each target cell (r + 1, c + 1) must then hold the same stored style as its source (r,
// c).
TEST(GridClipboard, StyledBlockPastesIntoAnotherGrid) {
    host a(6, 4, 0x38), b(6, 4, 0x38);
    CGXFont bold;
    bold.SetBold(TRUE).SetFaceName("Arial").SetOrientation(900);
    // Each value names its own cell, 23 for row 2 and column 3, so a cell pasted in the wrong
    // place shows up in the comparison.
    for (ROWCOL r = 1; r <= 3; ++r)
        for (ROWCOL c = 1; c <= 3; ++c) a.grid.SetValueRange(CGXRange(r, c), static_cast<long>(r * 10 + c));
    a.grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetFont(bold).SetInterior(
                                             CGXBrush(BS_HATCHED, HS_CROSS, RGB(1, 2, 3), RGB(4, 5, 6))));
    a.grid.SetStyleRange(CGXRange(2, 2), CGXStyle()
                                             .SetBorders(gxBorderLeft, CGXPen(PS_DOT, 2, RGB(9, 8, 7)))
                                             .SetFormat(GX_FMT_FIXED)
                                             .SetPlaces(2)
                                             .SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, "tip"));
    // A tab separates fields in the text format. Here it is part of a value, and must arrive
    // inside one cell when the styled block is pasted.
    a.grid.SetValueRange(CGXRange(3, 3), "text\twith a tab");
    ASSERT_TRUE(a.grid.SelectRange(CGXRange(1, 1, 3, 3)));
    ASSERT_TRUE(mxtest::press_key(a.grid.m_hWnd, 'C', MK_CONTROL));
    ASSERT_FALSE(clipboard_cells().empty());

    // From (2, 2) the block ends at (4, 4), exactly the last column, so the paste has no reason to
    // add one.
    ASSERT_TRUE(b.grid.SetCurrentCell(2, 2));
    ASSERT_TRUE(mxtest::press_key(b.grid.m_hWnd, 'V', MK_CONTROL));
    for (ROWCOL r = 1; r <= 3; ++r)
        for (ROWCOL c = 1; c <= 3; ++c) {
            CGXStyle from, to;
            a.grid.GetStyleRowCol(r, c, from);
            b.grid.GetStyleRowCol(r + 1, c + 1, to);
            EXPECT_TRUE(from == to) << r << "," << c;
        }
    EXPECT_EQ(b.grid.GetColCount(), 4u) << "the block ends at column 4";
    // The source cell (2, 2) holds 22 with a fixed format of two places. The text shown at its
    // target (3, 3) proves that the format came along with the value.
    EXPECT_STREQ(b.grid.GetFormattedValueRowCol(3, 3), "22.00");
    // The copy's text is there too.
    std::string text;
    ASSERT_TRUE(mxtest::clipboard_get(CF_TEXT, &text));
    EXPECT_EQ(text.substr(0, 9), "11\t12\t13\r");
}

TEST(GridClipboard, FlagsDecideGrowthAndRowStyles) {
    // A 5 x 5 block pasted at row 98 of a 100-row grid.
    const struct {
        // The flags go to both grids, since they steer the copy as well as the paste. Five rows
        // from 98 reach 102 and five columns from 2 reach 6: adding 0x200 keeps the rows at 100,
        // adding 0x400 keeps the columns at 4, and leaving out 0x20 loses the row style.
        UINT flags;
        ROWCOL rows, cols;       // counts after the paste
        const char* at_99_3;     // row 99, column 3 after the paste
        bool row_style_carried;  // the source row's interior in the pasted cell
    } cases[] = {
        {0x038, 102, 6, "2", true},
        {0x238, 100, 6, "2", true},
        {0x438, 102, 4, "2", true},
        {0x018, 102, 6, "2", false},
    };
    for (const auto& t : cases) {
        host a(10, 10, t.flags), b(100, 4, t.flags);
        // Every source cell holds its column number. Target (99, 3) comes from source (2, 2) and
        // shows "2"; target (100, 2) comes from (3, 1) and shows "1".
        for (ROWCOL r = 1; r <= 5; ++r)
            for (ROWCOL c = 1; c <= 5; ++c) a.grid.SetValueRange(CGXRange(r, c), static_cast<long>(c));
        a.grid.SetStyleRange(CGXRange().SetRows(2), CGXStyle().SetInterior(RGB(200, 10, 10)));
        // The selection is a range of cells, not whole rows, so the interior set on row 2 can
        // reach the target only if the copy composes it into the cells.
        ASSERT_TRUE(a.grid.SelectRange(CGXRange(1, 1, 5, 5)));
        ASSERT_TRUE(a.grid.Copy());
        ASSERT_TRUE(b.grid.SetCurrentCell(98, 2));
        // A paste cut off at the grid's edge still counts as done and answers TRUE.
        EXPECT_TRUE(b.grid.Paste()) << t.flags;
        EXPECT_EQ(b.grid.GetRowCount(), t.rows) << t.flags;
        EXPECT_EQ(b.grid.GetColCount(), t.cols) << t.flags;
        EXPECT_STREQ(b.grid.GetValueRowCol(99, 3), t.at_99_3) << t.flags;
        EXPECT_STREQ(b.grid.GetValueRowCol(100, 2), "1") << t.flags;
        CGXStyle s;
        b.grid.GetStyleRowCol(99, 3, s);
        EXPECT_EQ(s.GetIncludeInterior() != FALSE, t.row_style_carried) << t.flags;
    }
}

TEST(GridClipboard, DifferentSizeAsksAndNoChangesNothing) {
    host a(5, 5, 0x38), b(5, 5, 0x38);
    a.grid.SetValueRange(CGXRange(1, 1, 3, 3), "x");
    ASSERT_TRUE(a.grid.SelectRange(CGXRange(1, 1, 3, 3)));
    ASSERT_TRUE(a.grid.Copy());
    b.grid.GetParam()->EnableUndo(TRUE);
    ASSERT_TRUE(b.grid.SetCurrentCell(1, 1));
    // The selection is 2 x 2 and the block 3 x 3, a difference that makes the paste ask first.
    ASSERT_TRUE(b.grid.SelectRange(CGXRange(1, 1, 2, 2)));
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "Paste.", "Paste them anyway?", mxtest::answer(IDNO)}});
        EXPECT_FALSE(b.grid.Paste());
    }
    EXPECT_STREQ(b.grid.GetValueRowCol(1, 1), "");
    // Declining must not leave an empty entry in the undo list either.
    EXPECT_FALSE(b.grid.CanUndo());
    {
        mxtest::responder r({{mx::modal_kind::message_box, "Paste.", "", mxtest::answer(IDYES)}});
        EXPECT_TRUE(b.grid.Paste());
    }
    // After a yes the whole block is pasted, not only the part that fits the selection: (3, 3)
    // lies outside the selected 2 x 2 cells.
    EXPECT_STREQ(b.grid.GetValueRowCol(3, 3), "x");
    EXPECT_STREQ(b.grid.GetUndoText(), "Paste.");
    // One undo takes back the entire paste, as it is recorded as a single command.
    ASSERT_TRUE(b.grid.Undo());
    EXPECT_STREQ(b.grid.GetValueRowCol(3, 3), "");
    // One selected cell is only where the block starts: no question.
    b.grid.SetSelection(nullptr);
    ASSERT_TRUE(b.grid.SelectRange(CGXRange(2, 2)));
    EXPECT_TRUE(b.grid.Paste());
    EXPECT_STREQ(b.grid.GetValueRowCol(4, 4), "x");
}

TEST(GridClipboard, ReadOnlyDestinationOrStartBeyondChangesNothing) {
    host a(5, 5, 0x238), b(4, 4, 0x238);
    a.grid.SetValueRange(CGXRange(1, 1, 2, 2), "x");
    ASSERT_TRUE(a.grid.SelectRange(CGXRange(1, 1, 2, 2)));
    ASSERT_TRUE(a.grid.Copy());
    CGXCellArchive archive;
    ASSERT_TRUE(a.grid.CopyCellsToArchive(CGXRange(1, 1, 2, 2), archive, 0x38));
    // Recording off: nothing to roll back, and still nothing changes.
    b.grid.SetStyleRange(CGXRange(4, 4), CGXStyle().SetReadOnly(TRUE));
    // A 2 x 2 block at (3, 3) covers the read-only cell (4, 4). The paste is refused before
    // anything stays written, so the writable (3, 3) remains empty.
    EXPECT_FALSE(b.grid.PasteCellsFromArchive(archive, CGXRange(3, 3), TRUE));
    EXPECT_STREQ(b.grid.GetValueRowCol(3, 3), "");
    b.grid.GetParam()->SetClipboardFlags(0x38);
    // With growth allowed, a start at row 4 needs a fifth row, while (4, 4) still refuses the
    // write. Both the new row and the written cells have to go again.
    EXPECT_FALSE(b.grid.PasteCellsFromArchive(archive, CGXRange(4, 3), TRUE));
    EXPECT_EQ(b.grid.GetRowCount(), 4u) << "the grown rows are taken back";
    EXPECT_STREQ(b.grid.GetValueRowCol(4, 3), "");
    b.grid.GetParam()->SetClipboardFlags(0x238);
    EXPECT_FALSE(b.grid.PasteCellsFromArchive(archive, CGXRange(5, 1), TRUE)) << "starts beyond the grid";
}

TEST(GridClipboard, CutCopiesTheBlockThenEmptiesTheCells) {
    host a(5, 5, 0x38), b(5, 5, 0x38);
    a.grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("moved").SetTextColor(RGB(0, 0, 255)));
    ASSERT_TRUE(a.grid.SetCurrentCell(2, 2));
    // Nothing is selected, so the cut works on the current cell.
    ASSERT_TRUE(a.grid.Cut());
    CGXStyle s;
    // The cut takes the cell's stored style as well as its value, so the lookup finds nothing and
    // answers FALSE.
    EXPECT_FALSE(a.grid.GetStyleRowCol(2, 2, s));
    ASSERT_TRUE(b.grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(b.grid.Paste());
    b.grid.GetStyleRowCol(1, 1, s);
    EXPECT_STREQ(s.GetValue(), "moved");
    EXPECT_EQ(s.GetTextColor(), RGB(0, 0, 255));
}

// A control reference set on the grid's parameter object is put on the clipboard as a four-byte
// token, and the token leads back to that same object.
TEST(GridClipboard, ControlReferenceTravelsAsAToken) {
    host a(5, 5, 0x38);
    int control = 0;
    a.grid.GetParam()->SetCachedControlRef(3023, &control);
    ASSERT_TRUE(a.grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(a.grid.Copy());
    COleDataObject data;
    data.AttachClipboard();
    HGLOBAL g =
        data.GetGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat(GX_CONTROL_REF_FORMAT_NAME)));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(GlobalSize(g), 4u);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(g));
    // The token is put together from its bytes, lowest first. The top byte is widened to DWORD
    // before the shift, since a value of 128 or more shifted by 24 would not fit a signed int.
    const DWORD token = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
    GlobalUnlock(g);
    GlobalFree(g);
    EXPECT_EQ(CGXGridParam::FromClipboardToken(token), a.grid.GetParam());
    // Without a reference there is no token.
    a.grid.GetParam()->SetCachedControlRef(0, nullptr);
    ASSERT_TRUE(a.grid.Copy());
    COleDataObject again;
    again.AttachClipboard();
    EXPECT_FALSE(
        again.IsDataAvailable(static_cast<CLIPFORMAT>(RegisterClipboardFormat(GX_CONTROL_REF_FORMAT_NAME))));
}

TEST(GridClipboard, MalformedBlocksAreRefusedWhole) {
    CGXCellArchive good;
    ASSERT_TRUE(good.SetSize(2, 2));
    good.SetStyle(0, 1, CGXStyle().SetValue("v").SetInterior(RGB(1, 2, 3)));
    good.SetStyle(1, 0, CGXStyle().SetValue("w"));
    // This one valid block is the base of most cases below, each of which spoils a single detail
    // of it. Reading it back and writing it again must give the same bytes, or the offsets used
    // here would mean little.
    const std::string ok = good.Write();
    CGXCellArchive back;
    ASSERT_TRUE(back.Read(ok.data(), ok.size()));
    EXPECT_TRUE(back.GetStyle(0, 1) == good.GetStyle(0, 1));
    EXPECT_EQ(back.Write(), ok);

    auto with = [&](std::size_t at, char c) {
        std::string s = ok;
        s[at] = c;
        return s;
    };
    // Overwrites four bytes with a number, lowest byte first, the byte order in which the block
    // keeps its counts and lengths.
    auto u32_at = [&](std::size_t at, std::uint32_t v) {
        std::string s = ok;
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The first cell's record follows the 25-byte header: 4 bytes of index, 2 of count and 1 of
    // tag put the length of its text at offset 32.
    const std::size_t first_text_len = 25 + 4 + 2 + 1;  // header, index, count, tag
    // Worked numbers: 600000 rows by 2 columns is 1.2 million cells; a cell count of 5 exceeds the
    // 4 that a 2 x 2 block has; the stored cells have the indexes 1 and 2, so changing the first
    // to 3 breaks their rising order.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another magic", with(0, 'Q')},
        {"another version", with(4, 2)},
        {"truncated", ok.substr(0, ok.size() - 1)},
        {"a byte beyond", ok + 'x'},
        {"no rows", u32_at(5, 0)},
        {"above a million cells", u32_at(5, 600000)},
        {"more cells than the block", u32_at(21, 5)},
        {"a text longer than the data", u32_at(first_text_len, 0x7FFFFFFF)},
        {"cells out of order", u32_at(25, 3)},
    };
    for (const auto& t : cases) {
        CGXCellArchive a;
        // The archive starts with a size of its own, so the zero rows checked after the failed
        // read show that it was emptied and did not keep its old content.
        ASSERT_TRUE(a.SetSize(1, 1));
        EXPECT_FALSE(a.Read(t.bytes.data(), t.bytes.size())) << t.what;
        EXPECT_EQ(a.GetRowCount(), 0u) << t.what;
    }
    // A text above 1 MiB is refused even when the data hold it.
    CGXCellArchive big;
    ASSERT_TRUE(big.SetSize(1, 1));
    // Writing does not enforce the text limit; reading does. That makes it possible to produce the
    // oversized block here.
    big.SetStyle(0, 0, CGXStyle().SetValue(std::string(CGXCellArchive::kMaxText + 3, 'a').c_str()));
    const std::string bytes = big.Write();
    EXPECT_FALSE(big.Read(bytes.data(), bytes.size()));

    // Pasting a malformed block changes nothing.
    host b(3, 3, 0x38);
    ASSERT_TRUE(b.grid.SetCurrentCell(1, 1));
    put_cells(with(0, 'Q'));
    // CanPaste looks no further than the block being offered, so it answers TRUE even for this
    // one. The content is checked in Paste, which refuses it.
    EXPECT_TRUE(b.grid.CanPaste());
    EXPECT_FALSE(b.grid.Paste());
    EXPECT_EQ(b.grid.GetStoredCellCount(), 0u);
}

// Rows, columns and cells selected by several ranges: ranges that overlap
// copy as the block around them, each selected cell once and in the
// sheet's order (a cell of the block outside them an empty field); a
// single range and ranges apart copy as they always have, one after the
// other in the order selected.
TEST(GridClipboard, OverlappingRangesCopyEachCellOnce) {
    // An empty range marks an unused place in a case; the loop below selects only the valid ones.
    const CGXRange none;
    const struct {
        const char* what;
        CGXRange a, b, c;
        const char* text;
    } cases[] = {
        {"one range of rows", CGXRange().SetRows(2, 3), none, none, "A2\tB2\tC2\r\nA3\tB3\tC3\r\n"},
        {"rows apart, last first", CGXRange().SetRows(4), CGXRange().SetRows(1), none,
         "A4\tB4\tC4\r\nA1\tB1\tC1\r\n"},
        {"cells side by side", CGXRange(1, 1, 2, 1), CGXRange(1, 3, 2, 3), none, "A1\r\nA2\r\nC1\r\nC2\r\n"},
        {"rows 2-3 and 3-4", CGXRange().SetRows(2, 3), CGXRange().SetRows(3, 4), none,
         "A2\tB2\tC2\r\nA3\tB3\tC3\r\nA4\tB4\tC4\r\n"},
        {"rows 3-4 and 2-3", CGXRange().SetRows(3, 4), CGXRange().SetRows(2, 3), none,
         "A2\tB2\tC2\r\nA3\tB3\tC3\r\nA4\tB4\tC4\r\n"},
        {"row cells 2-3 and 3-4 (the export's form)", CGXRange(2, 1, 3, 3), CGXRange(3, 1, 4, 3), none,
         "A2\tB2\tC2\r\nA3\tB3\tC3\r\nA4\tB4\tC4\r\n"},
        {"the same row twice", CGXRange().SetRows(2), CGXRange().SetRows(2), none, "A2\tB2\tC2\r\n"},
        {"columns 1-2 and 2-3", CGXRange().SetCols(1, 2), CGXRange().SetCols(2, 3), none,
         "A1\tB1\tC1\r\nA2\tB2\tC2\r\nA3\tB3\tC3\r\nA4\tB4\tC4\r\n"},
        {"a range inside another", CGXRange(1, 1, 3, 3), CGXRange(2, 2), none,
         "A1\tB1\tC1\r\nA2\tB2\tC2\r\nA3\tB3\tC3\r\n"},
        {"cells sharing a corner", CGXRange(1, 1, 2, 2), CGXRange(2, 2, 3, 3), none,
         "A1\tB1\t\r\nA2\tB2\tC2\r\n\tB3\tC3\r\n"},
        {"a cell inside the block of two others", CGXRange(1, 1, 2, 2), CGXRange(2, 2, 3, 3), CGXRange(1, 3),
         "A1\tB1\tC1\r\nA2\tB2\tC2\r\n\tB3\tC3\r\n"},
        {"a row and a column", CGXRange().SetRows(2), CGXRange().SetCols(2), none,
         "\tB1\t\r\nA2\tB2\tC2\r\n\tB3\t\r\n\tB4\t\r\n"},
        {"the table and a row", CGXRange().SetTable(), CGXRange().SetRows(2), none,
         "A1\tB1\tC1\r\nA2\tB2\tC2\r\nA3\tB3\tC3\r\nA4\tB4\tC4\r\n"},
    };
    host h(4, 3, 0x38);
    for (ROWCOL r = 1; r <= 4; ++r)
        for (ROWCOL c = 1; c <= 3; ++c) {
            // Names each cell by column letter and row digit, so (2, 3) holds "C2" and the
            // expected texts can be read as a map of the sheet.
            const char text[] = {static_cast<char>('A' + c - 1), static_cast<char>('0' + r), 0};
            h.grid.SetValueRange(CGXRange(r, c), text);
        }
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // Selected ranges add up, so the previous case's ranges must be cleared before this case
        // selects its own.
        h.grid.SetSelection(0);
        // The ranges are selected in the order a, b, c. For ranges apart from each other that
        // order decides the copied text: row 4 selected before row 1 comes out first.
        for (const CGXRange* r : {&t.a, &t.b, &t.c})
            if (r->IsValid()) ASSERT_TRUE(h.grid.SelectRange(*r));
        ASSERT_TRUE(h.grid.Copy());
        std::string text;
        ASSERT_TRUE(mxtest::clipboard_get(CF_TEXT, &text));
        EXPECT_EQ(text, t.text);
    }
}

}  // namespace
