// Worksheet grids made through the sheet kind registry: set-up read back
// and seen in a grab, the style operations, the date conversion, clearing,
// the unit's creation and verbs, the used range and the chart follow-up.
#include <cstring>
#include <utility>

#include "wstest.h"

namespace {

using wstest::composed;
using wstest::WorksheetTest;

// Most values are read twice, once from the grid's own field and once through the kit's getter. A
// setting that is stored in the field but never handed to the kit therefore fails here, and so
// does the reverse.
TEST_F(WorksheetTest, SetUpValues) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->created(), 1);
    EXPECT_STREQ(g->name(), "WS Sheet");
    EXPECT_STREQ(g->type(), "awsdu");
    EXPECT_STREQ(g->title, "WS Sheet");
    EXPECT_EQ(g->tabindex, -1);
    EXPECT_EQ(g->GetDefaultRowHeight(), 17);
    EXPECT_EQ(g->GetDefaultColWidth(), 80);
    EXPECT_EQ(g->clipflags, 0x838u);
    EXPECT_EQ(g->GetParam()->GetClipboardFlags(), 0x838u);
    EXPECT_EQ(g->oleflags, 0x838u);
    EXPECT_EQ(g->fillflags, 3);
    EXPECT_EQ(g->floatmode, 1);
    EXPECT_TRUE(g->floaton);
    EXPECT_TRUE(g->scrolltips);
    // The kit has the switches too: fill handle, dragging cells, the OLE
    // drag source's flags, scroll tips, float cells.
    EXPECT_EQ(g->GetImplemented() & (64u | 128u), 64u | 128u);
    EXPECT_EQ(g->GetOleDataSourceFlags(), 0x838u);
    EXPECT_TRUE(g->IsScrollTips());
    EXPECT_EQ(g->GetFloatCellsMode(), 1u);
    EXPECT_TRUE(g->IsIntelliMouseEnabled());
    EXPECT_TRUE(g->IsFormulaEngineEnabled());
    EXPECT_TRUE(g->GetParam()->IsEnableUndo());
    EXPECT_EQ(g->modified, 0);
    EXPECT_EQ(g->GetProperties()->GetGridLineColor(), RGB(192, 192, 192));
    // The loop visits one cell of each header: r = 0 gives (0, 1) in the column header row, r = 1
    // gives (1, 0) in the row header column. PS_NULL on all four sides means that no border line
    // is drawn around them.
    for (ROWCOL r : {0u, 1u}) {
        const CGXStyle s = composed(g, r, r == 0 ? 1 : 0);
        EXPECT_STREQ(s.GetFont().GetFaceName().GetString(), "Arial") << "header " << r;
        EXPECT_EQ(s.GetFont().GetSize(), 10);
        for (GXBorderType side : {gxBorderTop, gxBorderLeft, gxBorderBottom, gxBorderRight})
            EXPECT_EQ(s.GetBorders(side).GetStyle(), static_cast<UINT>(PS_NULL));
    }
    const CGXStyle cell = composed(g, 3, 3);
    EXPECT_STREQ(cell.GetFont().GetFaceName().GetString(), "Arial");
    EXPECT_EQ(cell.GetPlaces(), 0u);
    EXPECT_EQ(cell.GetInterior().GetColor(), RGB(255, 255, 255));
}

TEST_F(WorksheetTest, FreshSheetLooksLikeASpreadsheet) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(20);
    g->SetColCount(8);
    g->SetValueRange(CGXRange(2, 2), "1234");
    g->SetValueRange(CGXRange(3, 2), "text");
    mxtest::pump();
    const mxtest::image img = mxtest::grab(g->m_hWnd);
    RECT a{}, b{};
    ASSERT_TRUE(g->GetCellRect(2, 1, &a));
    ASSERT_TRUE(g->GetCellRect(2, 2, &b));
    const int midy = (a.top + a.bottom) / 2;
    // The sample is the centre of (2, 1), which holds no value, so no text pixel can fall under
    // it. The values go into column 2 for that reason.
    EXPECT_EQ(img.at((a.left + a.right) / 2, midy), RGB(255, 255, 255)) << "white interior";
    // The line between two cells is light grey.
    bool grey = false;
    // The scan runs from two pixels inside the right edge of the first cell to one pixel past the
    // left edge of the second, and one match is enough. The test thus does not fix which of the
    // two cells owns the line.
    for (int x = a.right - 2; x <= b.left + 1; ++x) grey = grey || img.at(x, midy) == RGB(192, 192, 192);
    EXPECT_TRUE(grey);
    // Headers are flat: no light edge of a raised button along the top or
    // the left of a column or row header.
    for (const auto& [r, c] : {std::pair<ROWCOL, ROWCOL>{0, 2}, std::pair<ROWCOL, ROWCOL>{2, 0}}) {
        RECT h{};
        ASSERT_TRUE(g->GetCellRect(r, c, &h));
        // The face colour is taken three pixels in from the corner, then compared with the pixel
        // straight above it on the top edge and the one straight left of it on the left edge. The
        // check against white comes first: with a white face, a white raised edge would compare
        // equal and go unnoticed.
        const COLORREF face = img.at(h.left + 3, h.top + 3);
        EXPECT_NE(face, RGB(255, 255, 255));
        EXPECT_EQ(img.at(h.left + 3, h.top), face) << "top edge of header " << r << "," << c;
        EXPECT_EQ(img.at(h.left, h.top + 3), face) << "left edge of header " << r << "," << c;
    }
}

// One toggle leaves the three cells alike. A mixed selection follows its majority, so 2 of 3 bold
// makes all bold and 1 of 3 makes none bold, while a uniform selection flips, so all bold turns
// off and none bold turns on.
TEST_F(WorksheetTest, ToggleFontByMajority) {
    struct row {
        const char* what;
        int kind;
        bool on[3];
        bool want;
    };
    const row rows[] = {
        {"2 of 3 bold", casgrid::kbold, {true, true, false}, true},
        {"1 of 3 bold", casgrid::kbold, {true, false, false}, false},
        {"all bold", casgrid::kbold, {true, true, true}, false},
        {"none bold", casgrid::kbold, {false, false, false}, true},
        {"2 of 3 italic", casgrid::kitalic, {false, true, true}, true},
        {"1 of 3 underline", casgrid::kunderline, {false, false, true}, false},
    };
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    for (const row& r : rows) {
        g->clearall();
        for (ROWCOL c = 1; c <= 3; ++c) {
            CGXFont f;
            // Just the attribute under test goes into the font, and a false entry is stored as an
            // explicit off, not left out. The vote thus meets cells that say "not bold"
            // themselves.
            if (r.kind == casgrid::kbold) f.SetBold(r.on[c - 1]);
            if (r.kind == casgrid::kitalic) f.SetItalic(r.on[c - 1]);
            if (r.kind == casgrid::kunderline) f.SetUnderline(r.on[c - 1]);
            g->SetStyleRange(CGXRange(1, c), CGXStyle().SetFont(f));
        }
        g->SelectRange(CGXRange(1, 1, 1, 3));
        EXPECT_EQ(g->togglefont(r.kind), 0);
        for (ROWCOL c = 1; c <= 3; ++c) {
            // The style is held in a local so that the font reference taken from it on the next
            // line stays valid through the checks.
            const CGXStyle cs = composed(g, 1, c);
            const CGXFont& f = cs.GetFont();
            const BOOL got = r.kind == casgrid::kbold     ? f.GetBold()
                             : r.kind == casgrid::kitalic ? f.GetItalic()
                                                          : f.GetUnderline();
            EXPECT_EQ(got != FALSE, r.want) << r.what << ", column " << c;
        }
        EXPECT_EQ(g->GetUndoText(), CString("ChangeStyle")) << r.what;
        // SelectRange adds to the ranges already selected, as SelectionHelpers shows, so the
        // selection is dropped before the next row of the table.
        g->SetSelection(nullptr);
    }
    // Exactly half sets.
    g->clearall();
    g->SetStyleRange(CGXRange(1, 1), CGXStyle().SetFont(CGXFont().SetBold(TRUE)));
    g->SelectRange(CGXRange(1, 1, 1, 2));
    g->togglefont(casgrid::kbold);
    EXPECT_TRUE(composed(g, 1, 2).GetFont().GetBold());
}

// A step starts from the extreme of the selection and gives every cell the same result. Up takes
// the largest plus one step: 10 and 14 give 15. Down takes the smallest minus one: 12 and 9 give
// 8. Angles move by 100, so 900 and 1800 go down to 800. Sizes stop at 1, places at 0 and 10.
TEST_F(WorksheetTest, StepStyle) {
    struct row {
        const char* what;
        int kind;
        int a, b;  // the two cells' sizes, angles or places
        int want;
    };
    const row rows[] = {
        {"size up", casgrid::ksizeup, 10, 14, 15},
        {"size down", casgrid::ksizedown, 12, 9, 8},
        {"size down at 1", casgrid::ksizedown, 1, 1, 1},
        {"angle up", casgrid::kangleup, 0, 300, 400},
        {"angle down", casgrid::kangledown, 900, 1800, 800},
        {"places up at 10", casgrid::kplacesup, 10, 10, 10},
        {"places up", casgrid::kplacesup, 2, 4, 5},
        {"places down at 0", casgrid::kplacesdown, 0, 0, 0},
    };
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    for (const row& r : rows) {
        g->clearall();
        for (ROWCOL c = 1; c <= 2; ++c) {
            const int v = c == 1 ? r.a : r.b;
            CGXStyle s;
            // The branches rely on the order of the kinds: sizes up to ksizedown, then angles up
            // to kangledown, then places. The read-back below splits them the same way, so a kind
            // added in another position would set and check the wrong attribute.
            if (r.kind <= casgrid::ksizedown)
                s.SetFont(CGXFont().SetSize(v));
            else if (r.kind <= casgrid::kangledown)
                s.SetFont(CGXFont().SetOrientation(v));
            else
                s.SetPlaces(static_cast<UINT>(v));
            g->SetStyleRange(CGXRange(1, c), s);
        }
        g->SelectRange(CGXRange(1, 1, 1, 2));
        EXPECT_EQ(g->stepstyle(r.kind), 0) << r.what;
        for (ROWCOL c = 1; c <= 2; ++c) {
            const CGXStyle s = composed(g, 1, c);
            const int got = r.kind <= casgrid::ksizedown    ? static_cast<int>(s.GetFont().GetSize())
                            : r.kind <= casgrid::kangledown ? static_cast<int>(s.GetFont().GetOrientation())
                                                            : static_cast<int>(s.GetPlaces());
            EXPECT_EQ(got, r.want) << r.what << ", column " << c;
        }
        g->SetSelection(nullptr);
    }
    // A single cell at 900 stays there.
    g->clearall();
    // Nothing is selected here, so the step works on the current cell, which clearall puts at (1,
    // 1). The angle is already 900 and the call still returns 0: reaching the limit is no failure.
    g->SetStyleRange(CGXRange(1, 1), CGXStyle().SetFont(CGXFont().SetOrientation(900)));
    EXPECT_EQ(g->stepstyle(casgrid::kangleup), 0);
    EXPECT_EQ(composed(g, 1, 1).GetFont().GetOrientation(), 900);
}

TEST_F(WorksheetTest, WholeColumnsThroughTheHeaders) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // The header's 10 points vote with the cells' 12, the size reaches
    // rows 1 to the count only.
    g->SetStyleRange(CGXRange(5, 2), CGXStyle().SetFont(CGXFont().SetSize(8)));
    // A range of whole columns takes in the header row too. One cell of column 2 has 8 points and
    // the others 10, so the step down starts from 8 and writes 7 to rows 1 and 100 alike. Row 0
    // and the neighbouring column 3 stay at 10.
    g->SelectRange(CGXRange().SetCols(2));
    EXPECT_EQ(g->stepstyle(casgrid::ksizedown), 0);
    EXPECT_EQ(composed(g, 1, 2).GetFont().GetSize(), 7);
    EXPECT_EQ(composed(g, 100, 2).GetFont().GetSize(), 7);
    EXPECT_EQ(composed(g, 0, 2).GetFont().GetSize(), 10) << "the header keeps its font";
    EXPECT_EQ(composed(g, 1, 3).GetFont().GetSize(), 10);
    g->SetSelection(nullptr);
    g->SetStyleRange(CGXRange(1, 4), CGXStyle().SetFont(CGXFont().SetSize(20)));
    // The same for a step up: the largest size in column 4 is 20, so row 50, which had 10, ends at
    // 21.
    g->SelectRange(CGXRange().SetCols(4));
    EXPECT_EQ(g->stepstyle(casgrid::ksizeup), 0);
    EXPECT_EQ(composed(g, 50, 4).GetFont().GetSize(), 21);
    EXPECT_EQ(composed(g, 0, 4).GetFont().GetSize(), 10);
    // Without selection and current cell nothing is done.
    g->SetSelection(nullptr);
    // Dropping the selection is not enough to leave these calls without a target, because they
    // fall back on the current cell. With both gone they return -1, and getcellattr, which returns
    // text, gives an empty string.
    g->ResetCurrentCell();
    EXPECT_EQ(g->stepstyle(casgrid::ksizeup), -1);
    EXPECT_EQ(g->togglefont(casgrid::kbold), -1);
    EXPECT_EQ(g->changestyle(CGXStyle()), -1);
    EXPECT_EQ(g->makeroom(2, 2), -1);
    EXPECT_EQ(g->getcellattr(1), CString());
}

TEST_F(WorksheetTest, CellAttributes) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    struct row {
        const char* style;
        int kind;
        const char* want;
    };
    // Kinds 1 to 4 give back the key's own number, with a default when it is absent: "0" for bold,
    // "1" for the alignment. Kind 5 renumbers the format: 3, 2, 1, 4 and 6 become 1, 2, 3, 4 and
    // 5. Kind 9 answers "1" for formats 1, 2, 5 and 6, and "0" for 8 or no format.
    const row rows[] = {
        {"fbold: 1", 1, "1"}, {"", 1, "0"},         {"fital: 1", 2, "1"},   {"fudln: 1", 3, "1"},
        {"chagn: 1", 4, "1"}, {"chagn: 2", 4, "2"}, {"chagn: 3", 4, "3"},   {"", 4, "1"},
        {"cfrmt: 3", 5, "1"}, {"cfrmt: 2", 5, "2"}, {"cfrmt: 1", 5, "3"},   {"cfrmt: 4", 5, "4"},
        {"cfrmt: 6", 5, "5"}, {"", 6, "Arial"},     {"fsize: 14", 7, "14"}, {"", 8, "1"},
        {"cfrmt: 2", 9, "1"}, {"cfrmt: 6", 9, "1"}, {"cfrmt: 1", 9, "1"},   {"cfrmt: 5", 9, "1"},
        {"cfrmt: 8", 9, "0"}, {"", 9, "0"},
    };
    for (const row& r : rows) {
        g->clearall();
        // clearall leaves the current cell at (1, 1), so it is moved again for each row. With no
        // selection, both the writing of the style text and the reading of the attribute go to
        // this cell.
        g->SetCurrentCell(2, 2);
        g->applystyletext(r.style);
        EXPECT_EQ(std::string(g->getcellattr(r.kind).GetString()), r.want) << r.style << " kind " << r.kind;
    }
    // Kind 8 gave "1" in the table with just a current cell; a selection of two cells turns it to
    // "0".
    g->SelectRange(CGXRange(2, 2, 3, 2));
    EXPECT_EQ(g->getcellattr(8), CString("0"));
}

// Day 1 is 12/31/1899, which makes day 61 03/01/1900 and day 2958465 the last day of the year
// 9999. A fraction of a day is dropped. What is no day number in that range, such as "0", "-5", "
// 5" or 2958466, becomes text by a leading apostrophe. A finished date, a text with its apostrophe
// and an empty value come back unchanged, so converting twice does no harm.
TEST(WorksheetDates, DateValues) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"45000", "03/15/2023 00:00:00"},
        {"45000.75", "03/15/2023 00:00:00"},
        {"1", "12/31/1899 00:00:00"},
        {"61", "03/01/1900 00:00:00"},
        {"2958465", "12/31/9999 00:00:00"},
        {"2958466", "'2958466"},
        {"03/15/2023 00:00:00", "03/15/2023 00:00:00"},
        {"12abc", "'12abc"},
        {"abc", "'abc"},
        {"'abc", "'abc"},
        {"", ""},
        {"0", "'0"},
        {"-5", "'-5"},
        {" 5", "' 5"},
    };
    for (const auto& r : rows) {
        char out[64];
        casgrid::datevalue(r.in, out, sizeof out);
        EXPECT_STREQ(out, r.out) << r.in;
    }
    for (UINT f = 0; f < 30; ++f) {
        // The date formats do not form one run: 12, 14 and 15 lie between them and are none. A
        // plain range test in isdateformat would fail here.
        const bool date = f == 8 || f == 9 || f == 10 || f == 11 || f == 13 || f == 16 || f == 17 ||
                          f == 18 || f == 25 || f == 26 || f == 27;
        EXPECT_EQ(casgrid::isdateformat(f), date ? 1 : 0) << f;
    }
}

TEST_F(WorksheetTest, DateFormatConvertsValuesOnce) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(1, 1), "45000");
    g->SetValueRange(CGXRange(2, 1), "abc");
    g->SelectRange(CGXRange(1, 1, 3, 1));
    EXPECT_EQ(g->applystyletext("cfrmt: 10"), 0);
    EXPECT_EQ(g->GetValueRowCol(1, 1), CString("03/15/2023 00:00:00"));
    EXPECT_EQ(g->GetValueRowCol(2, 1), CString("'abc"));
    EXPECT_EQ(g->GetValueRowCol(3, 1), CString(""));
    // A second date format changes nothing more; recording stays as found.
    g->GetParam()->EnableUndo(FALSE);
    EXPECT_EQ(g->applystyletext("cfrmt: 13"), 0);
    // Recording was switched off before the second format. It must still be off now, which a
    // conversion that simply turned it on again at its end would break.
    EXPECT_FALSE(g->GetParam()->IsEnableUndo());
    EXPECT_EQ(g->GetValueRowCol(1, 1), CString("03/15/2023 00:00:00"));
    EXPECT_EQ(g->GetValueRowCol(2, 1), CString("'abc"));
    EXPECT_EQ(g->GetValueRowCol(3, 1), CString(""));
    // The number in the style text is not the number the grid stores: "cfrmt: 13" arrives as
    // format 11.
    EXPECT_EQ(composed(g, 1, 1).GetFormat(), 11u);
}

TEST_F(WorksheetTest, OwnStyleRightAlignsNumbers) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetExpressionRowCol(1, 1, "12.5");
    g->SetExpressionRowCol(2, 1, "text");
    g->SetExpressionRowCol(3, 1, "7");
    // Row 3 holds a number like row 1 but has an alignment of its own, which must win over the
    // right alignment for numbers. The text in row 2 must get no alignment at all, not an explicit
    // left.
    g->SetStyleRange(CGXRange(3, 1), CGXStyle().SetHorizontalAlignment(DT_CENTER));
    CGXStyle s;
    g->ownstyle(1, 1, s);
    EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    // ownstyle adds to the style it is given, so the style is emptied between calls. Otherwise the
    // right alignment of row 1 would still be included when row 2 is checked.
    s.Free();
    g->ownstyle(2, 1, s);
    EXPECT_FALSE(s.GetIncludeHorizontalAlignment());
    s.Free();
    g->ownstyle(3, 1, s);
    EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<DWORD>(DT_CENTER));
}

TEST_F(WorksheetTest, ClearAllAfterEdits) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(300);
    g->SetColCount(150);
    g->SetValueRange(CGXRange(5, 5), "x");
    g->SetFrozenRows(2);
    // The path is written straight into the field and no such file is needed, because clearall
    // just has to empty it. The undo step is asserted below before the call, since CanUndo being
    // false afterwards proves something only if it was true before.
    strncpyz(g->filepath, "/tmp/a.aws");
    g->SetModifiedFlag(TRUE);
    ASSERT_TRUE(g->CanUndo());
    EXPECT_EQ(g->clearall(), 0);
    EXPECT_EQ(g->GetRowCount(), 100u);
    EXPECT_EQ(g->GetColCount(), 100u);
    EXPECT_EQ(g->GetValueRowCol(5, 5), CString(""));
    EXPECT_EQ(g->GetFrozenRows(), 0u);
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(g->GetCurrentCell(&r, &c));
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(c, 1u);
    EXPECT_FALSE(g->CanUndo());
    EXPECT_FALSE(g->CanRedo());
    EXPECT_STREQ(g->filepath, "");
    EXPECT_EQ(g->modified, 0);
    EXPECT_TRUE(g->floaton);
    EXPECT_TRUE(g->GetParam()->IsEnableUndo());
    // The headers are locked against program writes.
    EXPECT_TRUE(g->IsReadOnlyRowCol(0, 3));
    EXPECT_TRUE(g->IsReadOnlyRowCol(7, 0));
    EXPECT_FALSE(g->IsReadOnlyRowCol(7, 3));
    EXPECT_FALSE(g->SetValueRange(CGXRange(0, 3), "H"));
    // The argument 0 takes the lock off again. While it is on, a write to a header cell is refused
    // and SetValueRange returns false, as the line above shows.
    EXPECT_EQ(g->lockheaders(0), 0);
    EXPECT_FALSE(g->IsReadOnlyRowCol(0, 3));
}

TEST_F(WorksheetTest, SelectionHelpers) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // The current cell lies in the header row, so makeroom moves the start to row 1. Ten columns
    // from 98 end at 98 + 10 - 1 = 107, which widens the sheet from 100; five rows from 1 fit into
    // the 100 there are.
    g->SetCurrentCell(0, 98);
    ROWCOL t = 0, l = 0;
    EXPECT_EQ(g->makeroom(5, 10, &t, &l), 0);
    EXPECT_EQ(t, 1u);
    EXPECT_EQ(l, 98u);
    EXPECT_EQ(g->GetColCount(), 107u);
    EXPECT_EQ(g->GetRowCount(), 100u) << "counts never shrink";

    g->SetCurrentCell(4, 4);
    // A lone current cell gives -1 and a selection of several cells gives 0, so the result is a
    // status and must not be used as a truth value.
    EXPECT_EQ(g->ismultiple(), -1);
    g->SelectRange(CGXRange(2, 2, 2, 3));
    EXPECT_EQ(g->ismultiple(), 0);
    CGXRange r;
    EXPECT_EQ(g->getselrange(r), 0);
    EXPECT_EQ(r, CGXRange(2, 2, 2, 3));
    g->SelectRange(CGXRange(5, 1));
    EXPECT_EQ(g->ismultiple(), 0);
    EXPECT_EQ(g->seltext(), CString("B2:C2, A5"));
    g->SetSelection(nullptr);
    g->SelectRange(CGXRange().SetCols(3));
    EXPECT_EQ(g->getselrange(r), 0);
    // The column selection has no row numbers of its own. getselrange fills in row 1 to the row
    // count and so leaves the header out.
    EXPECT_EQ(r, CGXRange(1, 3, 100, 3));

    EXPECT_EQ(casgrid::hascomma("a,b"), 1);
    EXPECT_EQ(casgrid::hascomma("ab"), 0);
    // The result is 2 when no character other than a digit is found, which includes the empty
    // text, and 1 otherwise. Both are nonzero, so a caller has to compare with 2.
    EXPECT_EQ(casgrid::isdigits(""), 2);
    EXPECT_EQ(casgrid::isdigits("0123"), 2);
    EXPECT_EQ(casgrid::isdigits("12a"), 1);
    EXPECT_EQ(g->syncfontbox(), 0);
}

TEST_F(WorksheetTest, CreationAndDelete) {
    // The counts are taken before and compared afterwards, so that units which exist already do
    // not matter. The creation text needs exactly its two parts, kind and type: one part alone and
    // three parts both fail.
    const int before = cvu::cudlr(cvu::kworksheetlist).count();
    const int all = cvu::cudlr().count();
    EXPECT_EQ(make("WS Sheet"), nullptr);
    EXPECT_EQ(make("WS Sheet|awsdu|x"), nullptr);
    EXPECT_EQ(cvu::cudlr().count(), all) << "a failed create leaves no unit";

    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(cvu::cudlr(cvu::kworksheetlist).count(), before + 1);
    CWnd* w = nullptr;
    EXPECT_EQ(cvu::cmdr(static_cast<cvu::cv*>(g), &w, "getcwnd"), 0);
    EXPECT_EQ(w, static_cast<CWnd*>(g));
    EXPECT_EQ(g->getcwnd(nullptr), -1);
    EXPECT_EQ(cvu::cmd(static_cast<cvu::cv*>(g), ""), 0);

    // Renamed to an unregistered name: the grid stays.
    EXPECT_EQ(cvu::cmd(static_cast<cvu::cv*>(g), "setname", "Other"), 0);
    EXPECT_EQ(cvu::cmd(static_cast<cvu::cv*>(g), "delete"), -1);
    EXPECT_TRUE(cvu::cv::islinked(g));
    EXPECT_EQ(cvu::cmd(static_cast<cvu::cv*>(g), "setname", "WS Sheet"), 0);
    // The base pointer is taken while the grid still lives. After the delete it is passed on as an
    // address, and the test never reads through it.
    const cvu::cv* unit = g;
    EXPECT_EQ(cvu::cmd(static_cast<cvu::cv*>(g), "delete"), 0);
    EXPECT_FALSE(cvu::cv::islinked(unit));

    // A page that knows its tab gives the new grid its tab index.
    struct page : CWnd, cawspage {
        int gettabindex() const override { return 3; }
    } p;
    ASSERT_TRUE(p.CreateEx(0, nullptr, "page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &top, 5));
    cvu::cv* made = nullptr;
    ASSERT_EQ(rtccreate(rtcaws, "WS Sheet", &made, &p, "WS Sheet|awsdu"), 0);
    auto* paged = dynamic_cast<casgrid*>(made);
    ASSERT_NE(paged, nullptr);
    EXPECT_EQ(paged->tabindex, 3);
    EXPECT_EQ(paged->GetParent(), &p);
    // The new grid is a child window of the local p, so freeall has to run before p goes out of
    // scope.
    freeall();
}

// A kind that records its creation text.
struct recorded : cawsv {
    // The text is static because the object is made inside the creation call, where the test has
    // no hand on it.
    static std::string text;
    int create(CWnd*, const char* t) {
        // A null text is turned into an empty one, as a std::string must not be assigned from a
        // null pointer.
        text = t ? t : "";
        return 0;
    }
};
std::string recorded::text;
// The registration happens when this global object is constructed, before the tests run. From then
// on the kind can be created by its name.
trtc<recorded> regrecorded(&rtcaws, "Recorded Kind");

TEST_F(WorksheetTest, CreateThroughTheUnitVerb) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    cvu::cv* made = nullptr;
    EXPECT_EQ(
        cvu::cmdr(static_cast<cvu::cv*>(g), &made, "createdv", "Recorded Kind", static_cast<CWnd*>(&top)), 0);
    ASSERT_NE(dynamic_cast<recorded*>(made), nullptr);
    EXPECT_EQ(recorded::text, "Recorded Kind") << "the kind is the creation text";
    // The verb hands over the new object through made, and the test has to delete it.
    delete made;
    // The kind alone is no worksheet grid's creation text.
    made = nullptr;
    EXPECT_EQ(cvu::cmdr(static_cast<cvu::cv*>(g), &made, "createdv", "WS Sheet", static_cast<CWnd*>(&top)),
              -1);
    EXPECT_EQ(made, nullptr);
}

TEST_F(WorksheetTest, UsedRange) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    struct row {
        const char* what;
        ROWCOL rows, cols;
        std::vector<std::pair<ROWCOL, ROWCOL>> cells;
        ROWCOL want[4];  // top, left, bottom, right; 77 untouched
    };
    std::vector<std::pair<ROWCOL, ROWCOL>> block;
    for (ROWCOL r = 3; r <= 9; ++r)
        for (ROWCOL c = 2; c <= 5; ++c) block.emplace_back(r, c);
    // The last row shows that the range is built from the extremes of all cells: (2, 60) gives top
    // and right, (50, 3) gives bottom and left, though neither (2, 3) nor (50, 60) holds a value.
    const row rows[] = {
        {"B3:E9", 100, 100, block, {3, 2, 9, 5}},
        {"D4", 100, 100, {{4, 4}}, {4, 4, 4, 4}},
        {"empty", 100, 100, {}, {77, 77, 77, 77}},
        {"last cell", 1000, 1000, {{1000, 1000}}, {1000, 1000, 1000, 1000}},
        {"two corners", 50, 60, {{2, 60}, {50, 3}}, {2, 3, 50, 60}},
    };
    for (const row& r : rows) {
        g->clearall();
        g->SetRowCount(r.rows);
        g->SetColCount(r.cols);
        for (const auto& [row, col] : r.cells) g->SetValueRange(CGXRange(row, col), "v");
        g->SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(RGB(1, 2, 3)));  // a style is no value
        CGXRange got;
        // The range is filled with 77 first, because an empty sheet also returns 0. Unchanged
        // numbers are the one sign that no value was found.
        got.top = got.left = got.bottom = got.right = 77;
        EXPECT_EQ(g->getusedrange(got), 0);
        EXPECT_EQ(got.top, r.want[0]) << r.what;
        EXPECT_EQ(got.left, r.want[1]) << r.what;
        EXPECT_EQ(got.bottom, r.want[2]) << r.what;
        EXPECT_EQ(got.right, r.want[3]) << r.what;
    }
}

TEST_F(WorksheetTest, FormulaSwitch) {
    svc::worksheet().setnoformula();
    EXPECT_EQ(svc::worksheet().noformula(), 1);
    // The switch is read when a grid is made. This one is made while it is set and has no formula
    // engine; the next is made after it is cleared and computes =A1*3 as 6.
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->IsFormulaEngineEnabled());
    svc::worksheet().clearnoformula();
    EXPECT_EQ(svc::worksheet().noformula(), 0);
    casgrid* h = make();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsFormulaEngineEnabled());
    h->SetExpressionRowCol(1, 1, "2");
    h->SetExpressionRowCol(1, 2, "=A1*3");
    EXPECT_EQ(h->GetComputedValueRowCol(1, 2), CString("6"));
}

TEST_F(WorksheetTest, ChartFollowsTheSelectionWhileShown) {
    wstest::viewer v;
    svcviewer* old = &svc::viewer();
    // The viewer is shared by the whole program, and v lives just in this test. The one found is
    // kept and put back at the end, or none is installed if it was v itself, so that no pointer to
    // v stays behind.
    svc::install(&v);
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SelectRange(CGXRange(1, 1, 2, 2));
    EXPECT_TRUE(v.calls.empty()) << "hidden viewer";
    CWnd* dlg = theapp.getchartexdlg();
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(SW_SHOW);
    g->SelectRange(CGXRange(4, 4));
    g->SelectRange(CGXRange(5, 5));
    // Each selection made while the dialog is visible causes one call. The one made before it was
    // shown is not caught up on, and the one after it is hidden adds none.
    ASSERT_EQ(v.calls.size(), 2u);
    EXPECT_EQ(v.calls[0].dlg, dlg);
    EXPECT_EQ(v.calls[0].grid, static_cast<CGXGridCore*>(g));
    EXPECT_EQ(v.calls[0].awsdata, 1);
    EXPECT_EQ(v.calls[0].sheet, nullptr);
    dlg->ShowWindow(SW_HIDE);
    g->SelectRange(CGXRange(6, 6));
    EXPECT_EQ(v.calls.size(), 2u);
    svc::install(old == &v ? nullptr : old);
}

}  // namespace
