// The worksheet clipboard on real sheets and the real clipboard: copy of
// the current cell, values against formulas between two sheets, Copy and
// Paste Format, a picture alone, and pasted blocks growing or cut.
#include <cstdint>
#include <string>

#include "clipboard.h"
#include "wstest.h"

namespace {

using wstest::composed;
using wstest::WorksheetTest;

// A 2 x 2 24-bit picture.
std::string picture() {
    // The size is the 40-byte header plus two pixel rows. Two pixels of 3 bytes make 6, and DIB
    // rows are padded to a multiple of 4, so each row takes 8 bytes and the whole 56.
    std::string dib(40 + 2 * 8, '\0');
    // One byte per header field is enough, because the fields are little-endian, the values are
    // small and the string starts out all zero.
    dib[0] = 40;
    dib[4] = 2;
    dib[8] = 2;
    dib[12] = 1;
    dib[14] = 24;
    return dib;
}

// The clipboard emptied, then the formats put in order.
bool putonly(const std::string* text, const std::string* dib) {
    if (!OpenClipboard(nullptr)) return false;
    // Emptying drops the formats left by earlier steps, so with both arguments null the clipboard
    // ends up holding nothing at all.
    EmptyClipboard();
    CloseClipboard();
    // A null pointer skips its format, while a pointer to an empty string still puts an empty
    // text. The first put that fails makes the result false.
    return (!text || mxtest::clipboard_put(CF_TEXT, *text)) && (!dib || mxtest::clipboard_put(CF_DIB, *dib));
}

// The result of the read is dropped here, so a failed read shows only when the caller compares the
// text.
std::string cliptext() {
    std::string t;
    mxtest::clipboard_get(CF_TEXT, &t);
    return t;
}

TEST_F(WorksheetTest, CopyWithoutSelectionTakesTheCurrentCell) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(3, 2), "here");
    g->SetValueRange(CGXRange(3, 3), "not here");
    g->SetCurrentCell(3, 2);
    EXPECT_TRUE(g->copy());
    EXPECT_EQ(cliptext(), "here\r\n");
    // The copy also leaves its mark on the sheet: the current cell becomes the one selected range,
    // and the filled neighbour at (3, 3) stays out of it.
    const CGXRangeList* list = g->GetParam()->GetRangeList();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_TRUE(g->IsCellSelected(3, 2));
    EXPECT_FALSE(g->IsCellSelected(3, 3));
}

TEST_F(WorksheetTest, ValuesOrFormulasReachAnotherSheet) {
    casgrid* from = make();
    casgrid* to = make();
    ASSERT_TRUE(from && to);
    from->SetExpressionRowCol(1, 1, "=1+1");
    int control = 0;
    // The address of a local serves as a recognisable pointer. It is looked up again after all
    // three copies, together with the id 7.
    from->GetParam()->SetCachedControlRef(7, &control);
    struct row {
        int kind;
        const char* value;
    };
    // The paste below is the same pasteas(0) each time, so the difference comes from the kind of
    // copy: 1 carries the result "2", while 2 and 0 carry the formula.
    for (const row r : {row{1, "2"}, row{2, "=1+1"}, row{0, "=1+1"}}) {
        SCOPED_TRACE(r.kind);
        from->SetSelection(nullptr);
        from->SetCurrentCell(1, 1);
        EXPECT_EQ(from->copyas(r.kind), TRUE);
        to->SetSelection(nullptr);
        // Both sheets are reused, so the target is emptied first. Otherwise the "=1+1" of kind 2
        // could still be there and satisfy the check for kind 0.
        to->SetValueRange(CGXRange(2, 2), "");
        to->SetCurrentCell(2, 2);
        EXPECT_TRUE(to->pasteas(0));
        // The stored text tells a formula from a value. The computed value checked next is "2"
        // either way, which shows that the pasted formula is also evaluated.
        EXPECT_STREQ(to->GetValueRowCol(2, 2).GetString(), r.value);
        EXPECT_STREQ(to->GetComputedValueRowCol(2, 2).GetString(), "2");
    }
    // The copy of values put the flags and the control reference back.
    EXPECT_EQ(from->GetParam()->GetClipboardFlags(), 0x838u);
    WORD id = 0;
    EXPECT_EQ(from->GetParam()->GetCachedControlRef(&id), &control);
    EXPECT_EQ(id, 7);
}

TEST_F(WorksheetTest, CopyAndPasteFormat) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetStyleRange(CGXRange(1, 1),
                     CGXStyle().SetFont(CGXFont().SetBold(TRUE)).SetHorizontalAlignment(DT_CENTER));
    g->SetCurrentCell(1, 1);
    EXPECT_EQ(g->copyas(3), 1);
    // The format travels as plain text. The trailing space in the searched pieces ends the number,
    // so a value such as 12 would not pass for 1.
    const std::string text = cliptext();
    EXPECT_NE(text.find("fbold: 1 "), std::string::npos) << text;
    EXPECT_NE(text.find("chagn: 2 "), std::string::npos) << text;
    // One source cell is pasted onto three selected ones, and each must take the format. Column 4
    // of the same row lies outside the selection and must stay plain.
    g->SelectRange(CGXRange(4, 1, 4, 3));
    EXPECT_EQ(g->pasteas(3), 1);
    for (ROWCOL c = 1; c <= 4; ++c) {
        const CGXStyle s = composed(g, 4, c);
        const bool want = c <= 3;
        EXPECT_EQ(s.GetFont().GetBold() != FALSE, want) << c;
        EXPECT_EQ(s.GetHorizontalAlignment() == DT_CENTER, want) << c;
    }
}

TEST_F(WorksheetTest, PasteFormatIgnoresLongAndEmptyTexts) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetCurrentCell(2, 2);
    struct row {
        const char* what;
        std::string text;
        bool bold;
    };
    const std::string bold = "fbold: 1 ";
    // The prefix has 9 characters, so the first text is padded with 1989 spaces and the second
    // with 1990. One byte decides between a paste that works and one that is ignored.
    const row rows[] = {
        {"1999 bytes with the terminator", bold + std::string(1999 - 1 - bold.size(), ' '), true},
        {"2000 bytes with the terminator", bold + std::string(2000 - 1 - bold.size(), ' '), false},
        {"empty", "", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The cell is reset for each text, since the bold pasted by the first row would otherwise
        // make the second one look accepted.
        g->SetStyleRange(CGXRange(2, 2), CGXStyle(), gxCopy);
        ASSERT_TRUE(putonly(&r.text, nullptr));
        // The call returns 1 for ignored texts too, so only the font of the cell shows whether
        // anything was pasted.
        EXPECT_EQ(g->pasteas(3), 1);
        EXPECT_EQ(composed(g, 2, 2).GetFont().GetBold() != FALSE, r.bold);
    }
    // Here the clipboard has no text format at all, which differs from the empty text in the
    // table.
    ASSERT_TRUE(putonly(nullptr, nullptr));
    EXPECT_EQ(g->pasteas(3), 1);
    EXPECT_FALSE(composed(g, 2, 2).GetFont().GetBold());
}

TEST_F(WorksheetTest, APictureAloneMergesTheSelection) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    const std::string dib = picture();
    ASSERT_TRUE(putonly(nullptr, &dib));
    g->SelectRange(CGXRange(2, 2, 3, 3));
    EXPECT_EQ(g->paste(), TRUE);
    CGXRange block;
    // The question is put to the bottom right cell, and the answer must be the whole merged block
    // that starts at (2, 2).
    ASSERT_TRUE(g->GetCoveredCellsRowCol(3, 3, block));
    EXPECT_EQ((std::vector<ROWCOL>{block.top, block.left, block.bottom, block.right}),
              (std::vector<ROWCOL>{2, 2, 3, 3}));
    EXPECT_STREQ(g->GetFormattedValueRowCol(2, 2).GetString(), "0");
    EXPECT_STREQ(g->GetUndoText().GetString(), "DIB Paste");
    // Without a selection the current cell takes the 0.
    g->SetSelection(nullptr);
    g->SetCurrentCell(5, 1);
    EXPECT_EQ(g->paste(), TRUE);
    EXPECT_STREQ(g->GetValueRowCol(5, 1).GetString(), "0");
    EXPECT_FALSE(g->GetCoveredCellsRowCol(5, 1, block));
    // With neither a selection nor a current cell nothing changes.
    const std::string before = g->GetUndoText().GetString();
    // paste() still returns TRUE without a target, so the unchanged cell count and undo text are
    // what prove that nothing was done.
    g->ResetCurrentCell();
    const std::size_t cells = g->GetStoredCellCount();
    EXPECT_EQ(g->paste(), TRUE);
    EXPECT_EQ(g->GetStoredCellCount(), cells);
    EXPECT_EQ(g->GetUndoText().GetString(), before);
    // A picture with text pastes the text.
    const std::string text = "7";
    ASSERT_TRUE(putonly(&text, &dib));
    g->SetCurrentCell(6, 1);
    g->paste();
    EXPECT_STREQ(g->GetValueRowCol(6, 1).GetString(), "7");
    EXPECT_FALSE(g->GetCoveredCellsRowCol(6, 1, block));
}

TEST_F(WorksheetTest, PastedBlocksGrowTheSheetOrAreCut) {
    casgrid* from = make();
    casgrid* to = make();
    ASSERT_TRUE(from && to);
    from->SetRowCount(5);
    from->SetColCount(5);
    // Each cell names its own place: row 3, column 1 holds "31". A pasted value therefore tells
    // which source cell it came from.
    for (ROWCOL r = 1; r <= 5; ++r)
        for (ROWCOL c = 1; c <= 5; ++c) from->SetExpressionRowCol(r, c, std::to_string(r * 10 + c).c_str());
    from->SelectRange(CGXRange(1, 1, 5, 5));
    ASSERT_TRUE(from->copyas(0));
    struct row {
        UINT extra;
        ROWCOL rows;
        const char* last;  // the value of (last row, 1)
    };
    // Five rows pasted at row 98 need rows 98 to 102. With the plain flags the 100-row sheet grows
    // to 102 and ends with "51"; with 0x200 added it stays at 100, and source row 3 with "31" is
    // the last to fit.
    for (const row r : {row{0, 102, "51"}, row{0x200, 100, "31"}}) {
        SCOPED_TRACE(r.extra);
        to->clearall();
        to->GetParam()->SetClipboardFlags(0x838 | r.extra);
        to->SetCurrentCell(98, 1);
        EXPECT_TRUE(to->paste());
        EXPECT_EQ(to->GetRowCount(), r.rows);
        EXPECT_STREQ(to->GetValueRowCol(98, 1).GetString(), "11");
        EXPECT_STREQ(to->GetValueRowCol(r.rows, 1).GetString(), r.last);
        // Pasted as typed: numbers are numbers.
        double v = 0;
        EXPECT_TRUE(to->GetComputedNumber(98, 5, &v));
        EXPECT_EQ(v, 15.0);
        EXPECT_STREQ(to->GetUndoText().GetString(), "Paste.");
        // A single undo must take back the added rows and the pasted cells together.
        ASSERT_TRUE(to->Undo());
        EXPECT_EQ(to->GetRowCount(), 100u);
        EXPECT_STREQ(to->GetValueRowCol(98, 1).GetString(), "");
    }
    // A block that would start beyond the sheet changes nothing.
    CGXCellArchive block;
    ASSERT_TRUE(from->CopyCellsToArchive(CGXRange(1, 1, 5, 5), block, 0x838));
    to->clearall();
    to->GetParam()->SetClipboardFlags(0x838 | 0x200);
    // The archive is pasted directly, so the start cell can be given as row 101, one beyond the
    // 100 rows of the sheet.
    EXPECT_FALSE(to->PasteCellsFromArchive(block, CGXRange(101, 1), TRUE));
    EXPECT_EQ(to->GetRowCount(), 100u);
    EXPECT_FALSE(to->CanUndo());
    EXPECT_EQ(to->GetStoredCellCount(), 0u);
}

}  // namespace

namespace {

TEST_F(WorksheetTest, PictureOnTheClipboardCanBePasted) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    const std::string dib = picture(), text = "a\tb";
    ASSERT_TRUE(putonly(nullptr, &dib));
    // The qualified name skips the virtual override and asks the base class, so the two checks
    // compare both answers for the same clipboard.
    EXPECT_FALSE(g->CGXGridWnd::OnCheckClipboardFormat()) << "the kit alone does not take a picture";
    EXPECT_TRUE(g->OnCheckClipboardFormat());
    ASSERT_TRUE(putonly(&text, nullptr));
    EXPECT_EQ(g->OnCheckClipboardFormat(), g->CGXGridWnd::OnCheckClipboardFormat());
}

}  // namespace
