// The worksheet grid's commands on real grids: the insert dialog and the
// insert places, appending, deleting, single-order sorts, zoom, freezing
// with its grey marker, the width and height prompts and clearing.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tempdir.h"
#include "wstest.h"
#include "worksheet/asinsert.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// The values of column col (rows 1..count), or of row row when col is 0.
std::vector<std::string> line(casgrid* g, ROWCOL row, ROWCOL col) {
    // When col is given, row is ignored. The length is read from the grid at the time of the call,
    // so comparing the result with a list also checks the number of rows or columns.
    std::vector<std::string> out;
    const ROWCOL n = col ? g->GetRowCount() : g->GetColCount();
    for (ROWCOL i = 1; i <= n; ++i)
        out.emplace_back((col ? g->GetValueRowCol(i, col) : g->GetValueRowCol(row, i)).GetString());
    return out;
}

// A rows x cols sheet whose cells hold "row" in column 1 and row 1 holds
// "col" (so the numbers follow inserted and removed lines).
casgrid* numbered(casgrid* g, ROWCOL rows, ROWCOL cols) {
    g->SetRowCount(rows);
    g->SetColCount(cols);
    for (ROWCOL r = 1; r <= rows; ++r) g->SetValueRange(CGXRange(r, 1), std::to_string(r).c_str());
    // This starts at column 2 because cell (1, 1) already holds "1", which is right for the column
    // and the row alike.
    for (ROWCOL c = 2; c <= cols; ++c) g->SetValueRange(CGXRange(1, c), std::to_string(c).c_str());
    return g;
}

// A radio button clicked on its mark, as the user would (its text may end
// before the middle of its window).
void clickradio(HWND dlg, int id) {
    CWnd* b = CWnd::FromHandle(dlg)->GetDlgItem(id);
    // The fatal assertion returns from the function, which is why this helper and its like must be
    // void.
    ASSERT_NE(b, nullptr);
    CRect rc;
    b->GetClientRect(&rc);
    mxtest::click_at(b->m_hWnd, 5, rc.Height() / 2);
}

// The insert dialog driven: the count typed into the field, the radio
// clicked (0 leaves it), then "&Insert".
mxtest::expect insertdlg(int field, const char* count, int radio) {
    // The lambda runs later, when the dialog is up, so it captures by value. For count that copies
    // just the pointer, and the text behind it must live until then; the callers pass literals.
    return {modal_kind::dialog, "Insert Row(s) / Col(s)", "", mxtest::run([=](HWND w) {
                CWnd* d = CWnd::FromHandle(w);
                if (count) d->SetDlgItemText(field, count);
                if (radio) clickradio(w, radio);
                mxtest::click(w, IDOK);
            }),
            casinsert::IDD};
}

TEST_F(WorksheetTest, InsertDialogAnswers) {
    struct row {
        const char* count;  // typed into "No. of Rows", nullptr: untouched
        int radio;
        int where, rows;
    } const cases[] = {
        {nullptr, 0, 0, 3},
        {nullptr, casinsert::katstart, 1, 3},
        {"7", casinsert::katlast, 2, 7},
        {"10000", casinsert::katsel, 0, 10000},
    };
    for (const row& c : cases) {
        // The counts given here, 3 rows and 4 columns, prefill the dialog and come back wherever
        // nothing is typed. A fresh dialog for each case keeps one answer from reaching the next.
        casinsert dlg(3, 4);
        bool checked = false;
        mxtest::responder r({{modal_kind::dialog, "Insert Row(s) / Col(s)", "", mxtest::run([&](HWND w) {
                                  CWnd* d = CWnd::FromHandle(w);
                                  // The preselected button has to be read before anything is
                                  // clicked. The result is kept in a flag and checked once the
                                  // dialog has closed.
                                  checked = d->GetCheckedRadioButton(casinsert::katstart,
                                                                     casinsert::katlast) == casinsert::katsel;
                                  if (c.count) d->SetDlgItemText(casinsert::krows, c.count);
                                  if (c.radio) clickradio(w, c.radio);
                                  mxtest::click(w, IDOK);
                              }),
                              casinsert::IDD}});
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.radio;
        EXPECT_TRUE(checked) << "opens on At Selection";
        // The button is reported as a place number: 0 at the selection, 1 at the start and 2 at
        // the last line.
        EXPECT_EQ(dlg.where, c.where) << c.radio;
        EXPECT_EQ(dlg.rows, c.rows) << c.radio;
        EXPECT_EQ(dlg.cols, 4);
    }
}

TEST_F(WorksheetTest, InsertDialogRefusesHugeCounts) {
    // Each row is inserted on its own: a count of millions would hang the
    // window, so the range check keeps the dialog open.
    for (const char* bad : {"10001", "2000000000", "-1"}) {
        casinsert dlg(1, 1);
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                  CWnd::FromHandle(w)->SetDlgItemText(casinsert::kcols, bad);
                                  // This OK brings up the message box, which the second
                                  // expectation answers. The dialog stays open, so the Cancel that
                                  // follows still finds it, and IDCANCEL from DoModal proves that
                                  // OK did not close it.
                                  mxtest::click(w, IDOK);
                                  mxtest::click(w, IDCANCEL);
                              }),
                              casinsert::IDD},
                             {modal_kind::message_box, "", "", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << bad;
    }
}

TEST_F(WorksheetTest, InsertPlaces) {
    struct row {
        bool rows;
        int radio;
        const char* count;
        // The numbers written beforehand move with their lines, and the empty strings are the
        // inserted ones. A count of 0 leaves the sheet as it was.
        std::vector<std::string> first;  // column 1 (rows) or row 1 (columns) afterwards
    } const cases[] = {
        {true, 0, "2", {"1", "2", "3", "", "", "4", "5", "6"}},
        {true, casinsert::katstart, "2", {"", "", "1", "2", "3", "4", "5", "6"}},
        // Before the last row each time: the old last row stays last.
        {true, casinsert::katlast, "2", {"1", "2", "3", "4", "5", "", "", "6"}},
        {false, casinsert::katlast, "2", {"1", "2", "3", "4", "5", "", "", "6"}},
        {false, 0, "1", {"1", "2", "3", "", "4", "5", "6"}},
        {true, 0, "0", {"1", "2", "3", "4", "5", "6"}},
    };
    for (const row& c : cases) {
        casgrid* g = numbered(make(), 6, 6);
        ASSERT_NE(g, nullptr);
        // Radio 0 keeps the preselected place, which here means the current cell: two rows
        // inserted at row 4 come after "3" and push "4" to row 6.
        g->SetCurrentCell(4, 4);
        {
            mxtest::responder r({insertdlg(c.rows ? casinsert::krows : casinsert::kcols, c.count, c.radio)});
            c.rows ? g->insertrows() : g->insertcols();
        }
        EXPECT_EQ(c.rows ? line(g, 0, 1) : line(g, 1, 0), c.first) << c.rows << " " << c.radio;
        // Row 0 and column 0 are the headers, and inserting must leave both of them read-only.
        EXPECT_TRUE(g->IsReadOnlyRowCol(0, 1)) << "headers locked again";
        EXPECT_TRUE(g->IsReadOnlyRowCol(1, 0));
        freeall();
    }
}

TEST_F(WorksheetTest, AppendGrowsByOne) {
    casgrid* g = numbered(make(), 5, 4);
    ASSERT_NE(g, nullptr);
    g->appendrows(1);
    g->appendcols(1);
    // A negative count adds and removes nothing, so the sheet keeps the 6 rows it has after the
    // first call.
    g->appendrows(-3);
    EXPECT_EQ(g->GetRowCount(), 6u);
    EXPECT_EQ(g->GetColCount(), 5u);
    // Row 5 still holds "5", so the new row went in behind the old last one.
    EXPECT_STREQ(g->GetValueRowCol(5, 1).GetString(), "5");
}

TEST_F(WorksheetTest, DeleteRowsAndColumns) {
    struct row {
        bool rows;
        std::vector<CGXRange> sel;
        ROWCOL currow, curcol;
        ROWCOL count;
        // In each case the current line ends on the first removed number, or on the last line left
        // if that is smaller. Removing 8 to 10 of 10 gives 7, and removing 2, 4 and 5 gives 2. The
        // other coordinate does not change.
        ROWCOL newrow, newcol;
        std::vector<std::string> first;
    } const cases[] = {
        // Rows 8-10 of 10: the current row becomes the last one left.
        {true, {CGXRange().SetRows(8, 10)}, 9, 2, 7, 7, 2, {"1", "2", "3", "4", "5", "6", "7"}},
        {true,
         {CGXRange().SetRows(2), CGXRange().SetRows(4, 5)},
         4,
         3,
         7,
         2,
         3,
         {"1", "3", "6", "7", "8", "9", "10"}},
        // Columns 2, 3 and 5 go, the last first.
        {false, {CGXRange().SetCols(2, 3), CGXRange().SetCols(5)}, 3, 5, 3, 3, 2, {"1", "4", "6"}},
        // Nothing selected: the current cell's row.
        {true, {}, 3, 1, 9, 3, 1, {"1", "2", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const row& c : cases) {
        casgrid* g = numbered(make(), 10, 6);
        ASSERT_NE(g, nullptr);
        g->SetCurrentCell(c.currow, c.curcol);
        // The ranges are added one after another, so a selection can have gaps, such as row 2
        // together with rows 4 to 5.
        for (const CGXRange& s : c.sel) g->SelectRange(s);
        // Filling the sheet may itself leave undo steps, so the state before the delete is kept
        // and compared once the delete has been undone.
        const bool wasundo = g->CanUndo();
        c.rows ? g->deleterows() : g->deletecols();
        EXPECT_EQ(c.rows ? g->GetRowCount() : g->GetColCount(), c.count);
        EXPECT_EQ(c.rows ? line(g, 0, 1) : line(g, 1, 0), c.first);
        ROWCOL r = 0, col = 0;
        ASSERT_TRUE(g->GetCurrentCell(r, col));
        EXPECT_EQ(r, c.newrow);
        EXPECT_EQ(col, c.newcol);
        EXPECT_STREQ(g->GetUndoText().GetString(), c.rows ? "DeleteRows" : "DeleteColumns");
        // One undo must bring back every removed line, even when the selection consisted of
        // separate blocks.
        ASSERT_TRUE(g->Undo());
        EXPECT_EQ(g->GetRowCount(), 10u) << "one step";
        EXPECT_EQ(g->GetColCount(), 6u);
        EXPECT_EQ(g->CanUndo(), wasundo ? TRUE : FALSE);
        freeall();
    }
}

TEST_F(WorksheetTest, SortSelectionMessages) {
    casgrid* g = numbered(make(), 5, 3);
    ASSERT_NE(g, nullptr);
    g->SetCurrentCell(2, 2);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "No selection to sort on. Please make a proper selection",
              mxtest::answer(IDOK), -1, MB_OK}});
        // A current cell alone does not count as a selection, and it has a message of its own.
        g->sortsel(1, 1);
    }
    // Kind 1 puts rows in order, and a selection of one row leaves nothing to reorder.
    g->SelectRange(CGXRange(2, 1, 2, 3));
    {
        mxtest::responder r({{modal_kind::message_box, "", "No proper selection to sort on.",
                              mxtest::answer(IDOK), -1, MB_OK}});
        g->sortsel(1, 2);
    }
    g->SetSelection(nullptr);
    // The same refusal the other way round: kind 2 orders columns, and only one is selected.
    g->SelectRange(CGXRange(1, 2, 5, 2));
    {
        mxtest::responder r({{modal_kind::message_box, "", "No proper selection to sort on.",
                              mxtest::answer(IDOK), -1, MB_OK}});
        g->sortsel(2, 1);
    }
    // The refused sorts must not have moved anything, so column 1 still reads 1 to 5.
    EXPECT_EQ(line(g, 0, 1), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(WorksheetTest, SortSelectionKeys) {
    struct row {
        // Kind 1 sorts down a column and kind 2 along a row; order 1 is ascending and 2
        // descending.
        int kind, order;
        std::vector<std::string> in, out;
    } const cases[] = {
        // Numbers compare as numbers, not as texts ("100" < "9").
        {1, 1, {"10", "9", "100", "-2"}, {"-2", "9", "10", "100"}},
        {1, 2, {"10", "9", "100", "-2"}, {"100", "10", "9", "-2"}},
        // Dates by the calendar, not as texts.
        {1,
         1,
         {"12/01/2020", "01/15/2021", "03/02/2019", "01/01/2020"},
         {"03/02/2019", "01/01/2020", "12/01/2020", "01/15/2021"}},
        {1, 2, {"pear", "Apple", "fig", "banana"}, {"pear", "fig", "banana", "Apple"}},
        {2, 1, {"10", "9", "100", "-2"}, {"-2", "9", "10", "100"}},
    };
    for (const row& c : cases) {
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        g->SetRowCount(6);
        g->SetColCount(6);
        const auto n = static_cast<ROWCOL>(c.in.size());
        for (ROWCOL i = 1; i <= n; ++i) {
            const ROWCOL r = c.kind == 1 ? i + 1 : 2, col = c.kind == 1 ? 2 : i + 1;
            g->SetValueRange(CGXRange(r, col), c.in[i - 1].c_str());
        }
        // The current cell is put outside the sorted block, and the sort must leave it there.
        g->SetCurrentCell(6, 6);
        g->SelectRange(c.kind == 1 ? CGXRange(2, 2, n + 1, 2) : CGXRange(2, 2, 2, n + 1));
        g->sortsel(c.kind, c.order);
        std::vector<std::string> got;
        for (ROWCOL i = 1; i <= n; ++i)
            got.emplace_back(
                (c.kind == 1 ? g->GetValueRowCol(i + 1, 2) : g->GetValueRowCol(2, i + 1)).GetString());
        EXPECT_EQ(got, c.out) << c.in[0] << " " << c.kind << c.order;
        ROWCOL r = 0, col = 0;
        ASSERT_TRUE(g->GetCurrentCell(r, col));
        EXPECT_EQ(r, 6u);
        EXPECT_EQ(col, 6u);
        freeall();
    }
}

TEST_F(WorksheetTest, ZoomSteps) {
    struct row {
        int from;
        // The commands are held as member pointers, so one loop can drive all three. Their return
        // values are not looked at, just the zoom they leave.
        int (casgrid::*cmd)();
        int to;
    } const cases[] = {
        {100, &casgrid::zoomin, 110}, {280, &casgrid::zoomin, 308}, {308, &casgrid::zoomin, 308},
        {299, &casgrid::zoomin, 328}, {100, &casgrid::zoomout, 90}, {44, &casgrid::zoomout, 40},
        {40, &casgrid::zoomout, 40},  {41, &casgrid::zoomout, 37},  {250, &casgrid::zoomnormal, 100},
    };
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // The steps fit a tenth in whole numbers: 299 + 29 = 328 and 41 - 4 = 37. Zooming in still
    // works at 299 but not at 308, and zooming out still works at 41 but not at 40, so a step may
    // end beyond 300 or below 40.
    for (const row& c : cases) {
        g->SetZoom(c.from);
        (g->*c.cmd)();
        EXPECT_EQ(g->GetZoom(), c.to) << c.from;
    }
}

class FreezeTest : public WorksheetTest {
protected:
    // This reads the colour really drawn on the screen, not the one in the style. Waiting messages
    // are handled first so that pending painting is done before the picture is taken.
    COLORREF interior(casgrid* g, ROWCOL r, ROWCOL c) {
        mxtest::pump();
        const mxtest::image img = mxtest::grab(g->m_hWnd);
        RECT rc{};
        // A cell without a rectangle gives a value that RGB() cannot produce, so a comparison with
        // a real colour fails instead of passing by chance.
        if (!g->GetCellRect(r, c, &rc)) return 0xFFFFFFFF;
        // Near the cell's left edge: the last column shows only in part.
        return img.at(rc.left + 10, (rc.top + rc.bottom) / 2);
    }
};

TEST_F(FreezeTest, GreyBandMovesAndUserColoursComeBack) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(30);
    g->SetColCount(6);
    // The user coloured part of row 8.
    g->SetStyleRange(CGXRange(8, 2), CGXStyle().SetInterior(RGB(255, 255, 0)));
    g->SetCurrentCell(5, 2);
    // Freezing takes everything down to the current row, here 5 rows, and paints that last frozen
    // row grey.
    g->freezerow();
    EXPECT_EQ(g->GetFrozenRows(), 5u);
    EXPECT_EQ(interior(g, 5, 3), RGB(192, 192, 192));
    g->SetCurrentCell(8, 2);
    g->freezerow();
    EXPECT_EQ(g->GetFrozenRows(), 8u);
    // The band now starts at the row that was on top (6): rows 1-5 hide.
    CGXStyle old;
    // The style stored for the cell is read because row 5 is hidden by now and has no pixel to
    // look at.
    g->ownstyle(5, 3, old);
    EXPECT_FALSE(old.GetIncludeInterior()) << "the old band is gone";
    EXPECT_TRUE(g->IsRowHidden(5));
    // The grey covers the user's yellow at (8, 2) and runs to the last column. The yellow must
    // only be hidden by it, since it has to return after unfreezing.
    EXPECT_EQ(interior(g, 8, 2), RGB(192, 192, 192));
    EXPECT_EQ(interior(g, 8, 6), RGB(192, 192, 192));
    // Refused while the band already reaches the current row.
    g->SetCurrentCell(4, 2);
    g->freezerow();
    EXPECT_EQ(g->GetFrozenRows(), 8u);
    g->unfreezerows();
    EXPECT_EQ(g->GetFrozenRows(), 0u);
    EXPECT_EQ(interior(g, 8, 2), RGB(255, 255, 0)) << "the user's colour stays";
    EXPECT_EQ(interior(g, 8, 3), RGB(255, 255, 255));
    CGXStyle own;
    // The pixel check cannot tell an untouched cell from one painted white. The cell's own style
    // can: it must hold no interior at all.
    g->ownstyle(8, 3, own);
    EXPECT_FALSE(own.GetIncludeInterior()) << "no white painted over the cell";
    ROWCOL r = 0, c = 0;
    // Neither the refused freeze nor the unfreezing may move the current cell from row 4.
    ASSERT_TRUE(g->GetCurrentCell(r, c));
    EXPECT_EQ(r, 4u);
    // The marker never mixes into the user's steps.
    EXPECT_NE(g->GetUndoText(), CString("ChangeStyle"));
}

TEST_F(FreezeTest, ScrolledRowsAboveAreHiddenThenShown) {
    struct row {
        bool rows;
    } const cases[] = {{true}, {false}};
    for (const row& c : cases) {
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        g->SetRowCount(60);
        g->SetColCount(30);
        mxtest::pump();
        if (c.rows) {
            // With row 5 on top and row 7 current, rows 1 to 4 are scrolled out of view. Freezing
            // hides them, and rows 5 to 7 remain as the visible part.
            g->SetTopRow(5);
            g->SetCurrentCell(7, 2);
            g->freezerow();
        } else {
            g->SetLeftCol(5);
            g->SetCurrentCell(2, 7);
            g->freezecol();
        }
        for (ROWCOL i = 1; i <= 4; ++i)
            EXPECT_TRUE(c.rows ? g->IsRowHidden(i) : g->IsColHidden(i)) << c.rows << " " << i;
        EXPECT_FALSE(c.rows ? g->IsRowHidden(5) : g->IsColHidden(5));
        // The frozen count includes the hidden lines: 4 hidden and 3 visible make 7.
        EXPECT_EQ(c.rows ? g->GetFrozenRows() : g->GetFrozenCols(), 7u);
        EXPECT_EQ(interior(g, c.rows ? 7 : 2, c.rows ? 2 : 7), RGB(192, 192, 192));
        c.rows ? g->unfreezerows() : g->unfreezecols();
        // Unfreezing must show the hidden lines again, or they would stay out of the user's reach.
        for (ROWCOL i = 1; i <= 4; ++i) EXPECT_FALSE(c.rows ? g->IsRowHidden(i) : g->IsColHidden(i));
        EXPECT_EQ(interior(g, c.rows ? 7 : 2, c.rows ? 2 : 7), RGB(255, 255, 255));
        freeall();
    }
}

// The callback writes through shown while the prompt is open, so the string has to outlive the
// call that opens it.
mxtest::expect sizeprompt(const char* caption, const char* entry, int button, std::string* shown) {
    return {modal_kind::dialog, "", "", mxtest::run([=](HWND w) {
                CWnd* d = CWnd::FromHandle(w);
                CString t;
                d->GetWindowText(t);
                EXPECT_STREQ(t.GetString(), caption);
                // The field is read before anything is typed into it, so shown receives the size
                // that the prompt offers.
                d->GetDlgItemText(1009, t);
                *shown = t.GetString();
                if (entry) d->SetDlgItemText(1009, entry);
                mxtest::click(w, button);
            }),
            335};
}

TEST_F(WorksheetTest, SizePrompts) {
    struct row {
        bool cols;
        const char* entry;
        int button;
        // Entries that are no number, and negative ones, count as 0 and are applied, so the lines
        // get size 0. Only Cancel leaves the sizes alone.
        int expect;  // -1: unchanged
    } const cases[] = {
        {true, "120", IDOK, 120},    {true, "abc", IDOK, 0},  {true, "-5", IDOK, 0},
        {true, "120", IDCANCEL, -1}, {false, "33", IDOK, 33}, {false, "x", IDOK, 0},
        {false, "33", IDCANCEL, -1},
    };
    for (const row& c : cases) {
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        g->SetColWidth(3, 3, 55);
        g->SetRowHeight(3, 3, 21);
        g->SetCurrentCell(3, 3);
        if (c.cols)
            g->SelectRange(CGXRange().SetCols(2, 4));
        else
            g->SelectRange(CGXRange().SetRows(2, 4));
        const bool before = g->CanUndo();
        std::string shown;
        {
            mxtest::responder r(
                {sizeprompt(c.cols ? "Column Width" : "Row Height", c.entry, c.button, &shown)});
            c.cols ? g->askcolwidth() : g->askrowheight();
        }
        EXPECT_EQ(shown, c.cols ? "55" : "21");
        for (ROWCOL i = 2; i <= 4; ++i) {
            // These are the sizes before the prompt: 55 among columns of 80, and 21 among rows of
            // 17.
            const int old = c.cols ? (i == 3 ? 55 : 80) : (i == 3 ? 21 : 17);
            EXPECT_EQ(c.cols ? g->GetColWidth(i) : g->GetRowHeight(i), c.expect < 0 ? old : c.expect)
                << c.entry << " " << i;
        }
        if (c.expect >= 0) {
            EXPECT_STREQ(g->GetUndoText().GetString(),
                         c.cols ? "ChangeSelectedColsProperties" : "ChangeSelectedRowsProperties");
            ASSERT_TRUE(g->Undo());
            EXPECT_EQ(c.cols ? g->GetColWidth(3) : g->GetRowHeight(3), c.cols ? 55 : 21);
            EXPECT_EQ(c.cols ? g->GetColWidth(2) : g->GetRowHeight(2), c.cols ? 80 : 17) << "one step";
        }
        // After the undo, or after Cancel, the undo state must be what it was before the prompt,
        // so a cancelled prompt leaves no step behind.
        EXPECT_EQ(g->CanUndo(), before ? TRUE : FALSE);
        freeall();
    }
}

TEST_F(WorksheetTest, ClearCellsInOneStep) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(2, 2), "12");
    // This cell has a colour as well as a value, to show that clearing takes the formatting too.
    g->SetStyleRange(CGXRange(3, 3), CGXStyle().SetValue("x").SetInterior(RGB(255, 0, 0)));
    g->SetCurrentCell(2, 2);
    g->SelectRange(CGXRange(2, 2, 3, 3));
    g->clearcells();
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "");
    EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "");
    CGXStyle s;
    g->ComposeStyleRowCol(3, 3, &s);
    // The cleared cell falls back to the colour of the standard style, whatever that is, so no
    // fixed colour is compared.
    EXPECT_EQ(s.GetInterior().GetColor(), g->StandardStyle().GetInterior().GetColor());
    EXPECT_STREQ(g->GetUndoText().GetString(), "ChangeStyle");
    ASSERT_TRUE(g->Undo());
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "12");
    EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "x");
}

TEST_F(WorksheetTest, ClearSheetAsksForAModifiedSheet) {
    auto question = [](int answer) {
        return mxtest::expect{modal_kind::message_box, "", "Save changes made to this file",
                              mxtest::answer(answer),  -1, MB_YESNOCANCEL | MB_ICONEXCLAMATION};
    };
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(3, 3), "unsaved");
    // The question depends on this flag, so the test stops here if the edit did not set it.
    ASSERT_EQ(g->modified, 1);
    {
        mxtest::responder r({question(IDCANCEL)});
        // A result of 1 means the sheet was kept, and 0 that it was cleared.
        EXPECT_EQ(g->clearsheet(), 1);
    }
    {
        // The sheet has no file yet, so answering Yes leads to a file dialog. Cancelling that must
        // also stop the clearing, or the unsaved text would be lost.
        mxtest::responder r({question(IDYES), {modal_kind::file_dialog, "", "", mxtest::answer(IDCANCEL)}});
        EXPECT_EQ(g->clearsheet(), 1);
    }
    EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "unsaved");
    {
        // The sheet's own file cannot be written: the failure is told and
        // the sheet stays as it is.
        mxtest::TempDir dir;
        const std::string path = dir.file("own.aws");
        ASSERT_EQ(g->save(path.c_str()), 0);
        // Opening the saved file ties the sheet to it. Yes then writes straight to that path, and
        // no file dialog is expected below.
        ASSERT_EQ(g->openfile(path.c_str()), 0);
        // The cell is written again after the opening so that the sheet counts as modified and the
        // question appears.
        g->SetValueRange(CGXRange(3, 3), "unsaved");
        // The file is made read-only to let the save fail; its mode is set back at the end of the
        // block.
        ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
        mxtest::responder r(
            {question(IDYES), {modal_kind::message_box, "", "own.aws", mxtest::answer(IDOK)}});
        EXPECT_EQ(g->clearsheet(), 1);
        ::chmod(path.c_str(), 0640);
    }
    EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "unsaved");
    {
        // No discards the changes: the call returns 0 and the cell is empty afterwards.
        mxtest::responder r({question(IDNO)});
        EXPECT_EQ(g->clearsheet(), 0);
    }
    EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "");
    // An unmodified sheet clears without a question.
    EXPECT_EQ(g->clearsheet(), 0);
}

}  // namespace
