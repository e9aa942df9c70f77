// The worksheet grid's find dialog, context menu, mouse and key hooks,
// Format Cells, and the sort order and sheet choice dialog, driven as the
// user would on real grids.
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "mfc/base/cmdids.h"
#include "grid/view/gxstylesheet.h"
#include "mfc/wnd/findreplace.h"
#include "mfc/wnd/menu.h"
#include "worksheet/asinsert.h"
#include "worksheet/awsmultidlg.h"
#include "wstest.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// GetCurrentCell fills both numbers through references, so this helper and the next each drop the
// one they don't need.
ROWCOL currow(casgrid* g) {
    ROWCOL r = 0, c = 0;
    g->GetCurrentCell(r, c);
    return r;
}
ROWCOL curcol(casgrid* g) {
    ROWCOL r = 0, c = 0;
    g->GetCurrentCell(r, c);
    return c;
}

// Find Next pressed in the grid's find dialog with text.
void findnext(casgrid* g, const char* text, bool matchcase = false) {
    // The dialog exists only after showfind, so callers open it first. The ASSERT macros return
    // from the enclosing function, which must therefore be void, and the calling test carries on
    // after a failure here.
    CWnd* d = g->finddialog();
    ASSERT_NE(d, nullptr);
    d->SetDlgItemText(CFindReplaceDialog::kwhat, text);
    static_cast<CButton*>(d->GetDlgItem(CFindReplaceDialog::kmatchcase))->SetCheck(matchcase ? 1 : 0);
    mxtest::click(d->m_hWnd, IDOK);
    mxtest::pump();
}

// Each case gets its own sheet of 8 rows. The search runs down the columns: from (3, 2) it reads
// the rest of column 2, then column 3 from row 1, and so reaches a hit at (1, 3). The start
// column's upper rows come last, which is why a hit at (2, 2) is still found from (5, 2).
TEST_F(WorksheetTest, FindThroughTheDialog) {
    struct row {
        ROWCOL cols;
        std::vector<std::pair<CGXRange, const char*>> cells;
        ROWCOL r, c;  // current cell
        const char* text;
        bool matchcase;
        ROWCOL hr, hc;  // the hit, 0 for not found
    } const cases[] = {
        // The current cell itself is found again.
        {5, {{CGXRange(3, 2), "abc"}}, 3, 2, "abc", false, 3, 2},
        // Down the column, then the next column from the top.
        {5, {{CGXRange(1, 3), "xabcx"}}, 3, 2, "abc", false, 1, 3},
        // Wrapping from the last column to column 1.
        {5, {{CGXRange(2, 1), "abc"}}, 4, 4, "abc", false, 2, 1},
        // Above the start in the start column, after every other column.
        {1, {{CGXRange(2, 1), "abc"}}, 5, 1, "abc", false, 2, 1},
        {5, {{CGXRange(2, 2), "abc"}}, 5, 2, "abc", false, 2, 2},
        // Case: off compares in lower case, on as typed.
        {5, {{CGXRange(4, 4), "Abc"}}, 1, 1, "aBC", false, 4, 4},
        {5, {{CGXRange(4, 4), "Abc"}}, 1, 1, "aBC", true, 0, 0},
        {5, {}, 2, 2, "zzz", false, 0, 0},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.r) + "," + std::to_string(c.c));
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        g->SetRowCount(8);
        g->SetColCount(c.cols);
        for (const auto& [at, v] : c.cells) g->SetValueRange(at, v);
        g->SetCurrentCell(c.r, c.c);
        g->showfind();
        // Rows count from 1, so 0 is free to mean that no hit is expected.
        if (c.hr) {
            findnext(g, c.text, c.matchcase);
            EXPECT_EQ(currow(g), c.hr);
            EXPECT_EQ(curcol(g), c.hc);
        } else {
            // The message quotes the text as typed: a search for aBC must name aBC, even where the
            // comparison itself works in lower case.
            const std::string msg = std::string("Cannot find '") + c.text + "'";
            // The message box opens while the click is still being handled, so its answer has to
            // be in place before Find Next is pressed.
            mxtest::responder r(
                {{modal_kind::message_box, "Find", msg, mxtest::answer(IDOK), -1, MB_OK | MB_ICONSTOP}});
            findnext(g, c.text, c.matchcase);
            // A search without a hit leaves the current cell where it was.
            EXPECT_EQ(currow(g), c.r);
            EXPECT_EQ(curcol(g), c.c);
        }
        freeall();
    }
}

// Follows one find dialog through its life: opened, hidden and shown again as the same window,
// used on an empty sheet, cancelled and then made anew.
TEST_F(WorksheetTest, FindDialogLifeAndEmptySheet) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->showfind();
    CWnd* first = g->finddialog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    // Turning the client area's own origin into screen coordinates gives the place where the
    // dialog opened, here the top left corner of the screen.
    CPoint origin(0, 0);
    first->ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(0, 0));
    // The direction and whole word controls are part of the dialog but hidden. They have to exist,
    // since the pointers are used without a check.
    EXPECT_FALSE(first->GetDlgItem(CFindReplaceDialog::kdirection)->IsWindowVisible());
    EXPECT_FALSE(first->GetDlgItem(CFindReplaceDialog::kwholeword)->IsWindowVisible());
    first->ShowWindow(SW_HIDE);
    g->showfind();
    EXPECT_EQ(g->finddialog(), first) << "a second Find only shows it";
    EXPECT_TRUE(first->IsWindowVisible());
    // The rows go while the dialog is open, so the test for an empty sheet has to happen at each
    // Find Next and not just when the dialog is shown.
    g->SetRowCount(0);
    {
        mxtest::responder r({{modal_kind::message_box, "Find", "No rows or columns present",
                              mxtest::answer(IDOK), -1, MB_OK | MB_ICONSTOP}});
        findnext(g, "a");
    }
    mxtest::click(first->m_hWnd, IDCANCEL);
    mxtest::pump();
    // The grid must forget the dialog once it is cancelled; otherwise the next showfind would try
    // to show a window that is gone.
    EXPECT_EQ(g->finddialog(), nullptr);
    g->showfind();
    EXPECT_NE(g->finddialog(), nullptr) << "the next Find makes a new one";
}

// The items of a popup, submenus as "name>" followed by their items and "<".
void items(CMenu* m, std::vector<std::string>& out) {
    // Goes by position, because separators and submenus have no command id to look them up by. The
    // closing mark after a submenu keeps its items apart from those that follow it in the outer
    // menu.
    for (int i = 0; i < m->GetMenuItemCount(); ++i) {
        CString t;
        m->GetMenuString(static_cast<UINT>(i), t, MF_BYPOSITION);
        if (CMenu* sub = m->GetSubMenu(i)) {
            out.push_back(std::string(t.GetString()) + ">");
            items(sub, out);
            out.emplace_back("<");
        } else {
            // A separator has the id 0, while an entry with a command has another one.
            out.emplace_back(m->GetMenuItemID(i) == 0 ? "-" : t.GetString());
        }
    }
}

TEST_F(WorksheetTest, ContextMenuItems) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_WSGRID));
    std::vector<std::string> got;
    // The resource is loaded as a menu bar, and its first popup is the one that a right click
    // shows.
    items(menu.GetSubMenu(0), got);
    const std::vector<std::string> want = {"&Undo\tCtrl+Z",
                                           "&Redo\tCtrl+R",
                                           "-",
                                           "Cu&t\tCtrl+X",
                                           "&Copy\tCtrl+C",
                                           "Copy Formula",
                                           "&Paste\tCtrl+V",
                                           "-",
                                           "Clear &All",
                                           "Clear Cells",
                                           "-",
                                           "Formula Wizard...",
                                           "-",
                                           "&Edit / Insert>",
                                           "Insert &Rows",
                                           "Insert &Columns",
                                           "-",
                                           "Append R&ows",
                                           "Append Co&lumns",
                                           "-",
                                           "Delete Ro&ws",
                                           "Delete Col&umns",
                                           "<",
                                           "-",
                                           "Sort Rows>",
                                           "&Multiple",
                                           "&Ascending",
                                           "&Descending",
                                           "<",
                                           "Sort Columns>",
                                           "&Multiple",
                                           "&Ascending",
                                           "&Decending",
                                           "<",
                                           "-",
                                           "Freeze Row",
                                           "Freeze Column",
                                           "Unfreeze All Rows",
                                           "Unfreeze All Columns",
                                           "-",
                                           "Format C&ells..."};
    EXPECT_EQ(got, want);
    // Positions count from 0 and include separators: Undo is 0, Paste 6, Clear Cells 9 and the
    // separator after it 10, so the wizard is 11.
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(11), static_cast<UINT>(ID_TOOLS_FORMULAWIZ));
    EXPECT_EQ(ID_TOOLS_FORMULAWIZ, 32835);
}

// A right click on the cell (r, c) with the menu's pick.
mxtest::expect menupick(UINT id) {
    // The id is captured by value because the function object runs later, when the menu opens and
    // this function has long returned.
    return {modal_kind::popup_menu, "", "Format C&ells...",
            mxtest::run([id](HWND) { mxtest::pick_menu(id); })};
}

// Calls the grid's click hook directly with the middle of the cell. The menu runs inside that
// call, so a responder with the pick, and with any box the command opens, must be set up before.
void rightclick(casgrid* g, ROWCOL r, ROWCOL c) {
    // The cell is scrolled into view first, since the click needs its rectangle in the window.
    g->ScrollCellInView(r, c);
    mxtest::pump();
    RECT rc{};
    ASSERT_TRUE(g->GetCellRect(r, c, &rc)) << r << "," << c;
    EXPECT_TRUE(
        g->OnRButtonClickedRowCol(r, c, 0, CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)));
    mxtest::pump();
}

TEST_F(WorksheetTest, ContextMenuRunsTheGridsCommands) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(6);
    g->SetColCount(4);
    g->SetValueRange(CGXRange(3, 1), "three");
    g->SetCurrentCell(3, 1);
    {
        // The responder lists two windows: picking Insert Rows in the menu opens a dialog, which
        // is accepted with the settings it came up with.
        mxtest::responder r({menupick(ID_INSERT_ROW),
                             {modal_kind::dialog, "Insert Row(s) / Col(s)", "",
                              mxtest::run([](HWND w) { mxtest::click(w, IDOK); }), casinsert::IDD}});
        rightclick(g, 3, 1);
    }
    // One row more, 6 to 7, and the text that stood in row 3 is now in row 4: the new row went in
    // above the current cell.
    EXPECT_EQ(g->GetRowCount(), 7u);
    EXPECT_STREQ(g->GetValueRowCol(4, 1).GetString(), "three");
    // The numbers are totals after each command, so the steps build on one another and their order
    // matters. The sheet starts at 7 by 4, grows to 8 by 5, freezes and unfreezes, and ends at 7
    // by 4 after the two deletes.
    const struct {
        UINT id;
        ROWCOL rows, cols, frozenrows, frozencols;
    } steps[] = {
        {32820, 8, 4, 0, 0},
        {32821, 8, 5, 0, 0},
        {ID_WS_FREEZEROW, 8, 5, 4, 0},
        {ID_WS_FREEZECOL, 8, 5, 4, 1},
        {ID_WS_UNFREEZEROWS, 8, 5, 0, 1},
        {ID_WS_UNFREEZECOLS, 8, 5, 0, 0},
        {ID_EDIT_DELROWS, 7, 5, 0, 0},
        {ID_EDIT_DELCOLS, 7, 4, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id);
        // The current cell is set again before each step because the commands work from it: row 4
        // gives 4 frozen rows and column 1 gives 1 frozen column.
        g->SetCurrentCell(4, 1);
        {
            mxtest::responder r({menupick(s.id)});
            rightclick(g, 4, 1);
        }
        EXPECT_EQ(g->GetRowCount(), s.rows);
        EXPECT_EQ(g->GetColCount(), s.cols);
        EXPECT_EQ(g->GetFrozenRows(), s.frozenrows);
        EXPECT_EQ(g->GetFrozenCols(), s.frozencols);
    }
    // Clear All on a modified sheet asks first.
    ASSERT_EQ(g->modified, 1);
    {
        mxtest::responder r({menupick(ID_EDIT_CLEAR_ALL),
                             {modal_kind::message_box, "", "Save changes made to this file",
                              mxtest::answer(IDCANCEL), -1, MB_YESNOCANCEL | MB_ICONEXCLAMATION}});
        rightclick(g, 2, 1);
    }
    EXPECT_EQ(g->GetRowCount(), 7u) << "Cancel keeps the sheet";
    // Clear Cells: values and styles in one step.
    g->SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("v").SetInterior(RGB(0, 255, 0)));
    g->SetCurrentCell(2, 2);
    {
        mxtest::responder r({menupick(ID_EDIT_CLEAR_CELLS)});
        rightclick(g, 2, 2);
    }
    CGXStyle own;
    g->ownstyle(2, 2, own);
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "");
    EXPECT_EQ(own.GetInterior().GetColor(), g->StandardStyle().GetInterior().GetColor());
    ASSERT_TRUE(g->Undo());
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "v");
}

// The same text goes into two sheets. One is fitted by a direct call and the other by a double
// click on the header border, and the widths must agree. The expected width is thus measured and
// not written down, so it does not depend on the font.
TEST_F(WorksheetTest, HeaderBorderDoubleClickFits) {
    casgrid* twin = make();
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(twin, nullptr);
    for (casgrid* x : {g, twin}) {
        x->SetRowCount(10);
        x->SetColCount(5);
        x->SetValueRange(CGXRange(2, 2), "a rather long text that needs a wide column");
        x->SetCurrentCell(1, 1);
    }
    twin->ResizeColWidthsToFit(CGXRange().SetCols(2));
    // If the fit left the column narrow, a double click that did nothing could pass the comparison
    // at the end.
    ASSERT_GT(twin->GetColWidth(2), 80);
    mxtest::pump();
    RECT rc{};
    ASSERT_TRUE(g->GetCellRect(0, 2, &rc));
    const int y = (rc.top + rc.bottom) / 2;
    int border = -1;
    // The border's exact pixel is not assumed. Nine positions around the right edge of header 2
    // are tried until the hit test reports a vertical line. The column is compared too, since a
    // line next to it may be counted as its neighbour's.
    for (int x = rc.right - 4; x <= rc.right + 4 && border < 0; ++x) {
        ROWCOL hr = 0, hc = 0;
        if (g->HitTest(CPoint(x, y), &hr, &hc) == GX_VERTLINE && hc == 2) border = x;
    }
    ASSERT_GE(border, 0);
    mxtest::double_click_at(g->m_hWnd, border, y);
    mxtest::pump();
    EXPECT_EQ(g->GetColWidth(2), twin->GetColWidth(2));
    // The new width is on the undo list under this name, so the user can take it back.
    EXPECT_STREQ(g->GetUndoText().GetString(), "LButtonDblClk");
}

TEST_F(WorksheetTest, CopiedBlockGrowsTheGrid) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(10);
    g->SetColCount(10);
    g->SetValueRange(CGXRange(1, 1), "a");
    g->SetValueRange(CGXRange(2, 3), "b");
    // The block is 2 rows by 3 columns, so at (9, 9) it ends at row 10, column 11. That is one
    // column more than the sheet has, while the rows just fit.
    ASSERT_TRUE(g->CopyCells(CGXRange(1, 1, 2, 3), 9, 9, g->clipflags));
    EXPECT_EQ(g->GetColCount(), 11u);
    EXPECT_EQ(g->GetRowCount(), 10u);
    EXPECT_STREQ(g->GetValueRowCol(9, 9).GetString(), "a");
    EXPECT_STREQ(g->GetValueRowCol(10, 11).GetString(), "b");
    EXPECT_TRUE(g->IsReadOnlyRowCol(0, 11)) << "the new header is locked";
    // Moved to (10, 11), the block ends at row 11, column 13, so both directions grow. Source and
    // target share the cell (10, 11), which holds the b, so its text must be taken before the cell
    // is overwritten.
    ASSERT_TRUE(g->MoveCells(CGXRange(9, 9, 10, 11), 10, 11, g->clipflags));
    EXPECT_EQ(g->GetRowCount(), 11u);
    EXPECT_EQ(g->GetColCount(), 13u);
    EXPECT_STREQ(g->GetValueRowCol(11, 13).GetString(), "b");
    // Growing and moving are one step, and so are growing and copying.
    ASSERT_TRUE(g->Undo());
    EXPECT_EQ(g->GetColCount(), 11u);
    EXPECT_EQ(g->GetRowCount(), 10u);
    ASSERT_TRUE(g->Undo());
    EXPECT_EQ(g->GetColCount(), 10u);
    // The second Undo takes back the copy together with the column it added.
    EXPECT_STREQ(g->GetValueRowCol(9, 9).GetString(), "");
}

// The sheet is far taller than the window, so that making row 150 current scrolls it and Ctrl+Up
// has a way to go.
TEST_F(WorksheetTest, Keys) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(300);
    g->SetColCount(60);
    g->SetValueRange(CGXRange(150, 2), "keep");
    g->SetValueRange(CGXRange(151, 2), "gone");
    mxtest::pump();
    g->SetCurrentCell(150, 2);
    g->SetFocus();
    // Shift+Delete is the old Windows key for Cut, so an edit control or grid may well act on it;
    // here the cell must keep its text.
    mxtest::press_key(g->m_hWnd, VK_DELETE, MK_SHIFT);
    EXPECT_STREQ(g->GetValueRowCol(150, 2).GetString(), "keep") << "Shift+Delete does not cut";
    g->SetCurrentCell(151, 2);
    mxtest::press_key(g->m_hWnd, VK_DELETE);
    EXPECT_STREQ(g->GetValueRowCol(151, 2).GetString(), "");
    // Without this the last check would prove nothing, as a sheet that never scrolled already has
    // row 1 on top.
    ASSERT_GT(g->GetTopRow(), 1u);
    mxtest::press_key(g->m_hWnd, VK_UP, MK_CONTROL);
    EXPECT_EQ(g->GetTopRow(), 1u);
}

// One case accepts the dialog and one cancels it. Bold is ticked in both, so the weight is 700
// after OK and stays at the normal 400 after Cancel. The value put into the dialog's style must
// not reach the cells in either case.
TEST_F(WorksheetTest, FormatCellsAppliesTheStyleButNotAValue) {
    struct row {
        int page;    // the page it opens on (font 0, border 2)
        int button;  // bold is ticked, a value typed into the style, then this
        LONG weight;
    } const cases[] = {{0, IDOK, 700}, {2, IDCANCEL, 400}};
    for (const row& c : cases) {
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        g->SetValueRange(CGXRange(2, 2), "12");
        g->SetValueRange(CGXRange(3, 3), "x");
        g->SetCurrentCell(2, 2);
        g->SelectRange(CGXRange(2, 2, 3, 3));
        int opened = -1;
        // The function object runs inside formatcells, while the locals it captures by reference
        // are still alive.
        mxtest::responder r({{modal_kind::dialog, "Format Cell(s)", "", mxtest::run([&](HWND w) {
                                  // FromHandlePermanent returns the object that the grid itself
                                  // created for the window, which the cast needs. FromHandle could
                                  // hand back a temporary CWnd, and the cast would then give null.
                                  auto* sheet = dynamic_cast<CGXStyleSheet*>(CWnd::FromHandlePermanent(w));
                                  ASSERT_NE(sheet, nullptr);
                                  // Read before the page is changed on the next line, or it would
                                  // be 0 in both cases.
                                  opened = sheet->GetActiveIndex();
                                  // The bold box is on the font page, so the case that opened on
                                  // the border page has to switch first.
                                  sheet->SetActivePage(0);
                                  CWnd* bold = sheet->GetActivePage()->GetDlgItem(GX_IDC_FONT_BOLD);
                                  mxtest::click_at(bold->m_hWnd, 14, 5);
                                  // Goes straight into the style that the sheet edits, as if one
                                  // of its pages had set a value.
                                  sheet->GetStyle().SetValue("typed");
                                  mxtest::click(w, c.button);
                              })}});
        g->formatcells(c.page);
        EXPECT_EQ(opened, c.page);
        // Row and column are the same number, so this checks (2, 2) and (3, 3), the two corners of
        // the selection that hold values.
        for (ROWCOL rc : {2u, 3u}) {
            CGXStyle s;
            // The composed style includes what a cell inherits, so a weight is there even when the
            // cell has no font of its own.
            g->ComposeStyleRowCol(rc, rc, &s);
            EXPECT_EQ(s.GetFont().GetWeight(), c.weight) << rc;
        }
        EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "12");
        EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "x");
        freeall();
    }
}

// ---- the sort order and sheet choice dialog ----

std::string caption(HWND w) {
    CString t;
    CWnd::FromHandle(w)->GetWindowText(t);
    return t.GetString();
}

// Reads the entries still on offer, from top to bottom. The tests call it inside the dialog's
// function object, since the list box is gone once DoModal returns.
std::vector<std::string> lefttexts(HWND w) {
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(w)->GetDlgItem(cawsmultidlg::kleft));
    std::vector<std::string> out;
    for (int i = 0; i < l->GetCount(); ++i) {
        CString t;
        l->GetText(i, t);
        out.emplace_back(t.GetString());
    }
    return out;
}

std::vector<std::string> righttexts(HWND w) {
    auto* l = static_cast<CListCtrl*>(CWnd::FromHandle(w)->GetDlgItem(cawsmultidlg::kright));
    std::vector<std::string> out;
    // Column 0 of the list holds the entry's name.
    for (int i = 0; i < l->GetItemCount(); ++i) out.emplace_back(l->GetItemText(i, 0).GetString());
    return out;
}

// Picks left entry i and presses ">".
void moveright(HWND w, int i) {
    // The index counts the entries still on the left, so it shifts after each move: with entry 0
    // gone, the former entry 1 is entry 0.
    auto* l = static_cast<CListBox*>(CWnd::FromHandle(w)->GetDlgItem(cawsmultidlg::kleft));
    l->SetCurSel(i);
    mxtest::click(w, cawsmultidlg::kaddone);
}

// Clicks right entry i as the user would.
void clickright(HWND w, int i) {
    auto* l = static_cast<CListCtrl*>(CWnd::FromHandle(w)->GetDlgItem(cawsmultidlg::kright));
    RECT rc{};
    // The whole row's rectangle is asked for, and the click goes 20 pixels in from its left edge,
    // at half its height.
    ASSERT_TRUE(l->GetItemRect(i, &rc, LVIR_BOUNDS));
    mxtest::click_at(l->m_hWnd, rc.left + 20, (rc.top + rc.bottom) / 2);
}

// Sorts by column 3 descending, then by column 1 ascending. The 9 puts f first; among the 7s, d
// with 1 comes before b with 3; among the 5s, a and e both have 1 and keep their old order, ahead
// of c with 2. The cases add the rank column and the read only lock.
TEST_F(WorksheetTest, SortDialogKeysTiesRankAndLock) {
    struct row {
        bool rank;
        BOOL lock;
    } const cases[] = {{false, FALSE}, {true, TRUE}, {true, FALSE}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.rank);
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        g->SetRowCount(6);
        g->SetColCount(3);
        const char* data[6][3] = {{"1", "a", "5"}, {"3", "b", "7"}, {"2", "c", "5"},
                                  {"1", "d", "7"}, {"1", "e", "5"}, {"2", "f", "9"}};
        for (ROWCOL r = 1; r <= 6; ++r)
            for (ROWCOL col = 1; col <= 3; ++col) g->SetValueRange(CGXRange(r, col), data[r - 1][col - 1]);
        g->SelectRange(CGXRange(1, 1, 6, 3));
        g->LockReadOnly(c.lock);
        std::vector<std::string> offered;
        mxtest::responder r({{modal_kind::dialog, "Sort", "", mxtest::run([&](HWND w) {
                                  EXPECT_EQ(caption(w), "Select Column(s) order to sort by");
                                  // Taken before anything moves, so it holds the full offer.
                                  offered = lefttexts(w);
                                  moveright(w, 2);
                                  clickright(w, 0);  // descending
                                  // Column 3 has already gone to the right, but it was the last
                                  // entry, so Column 1 is still entry 0. It becomes the second key
                                  // and stays ascending.
                                  moveright(w, 0);
                                  if (c.rank) mxtest::click(w, cawsmultidlg::krank);
                                  mxtest::click(w, IDOK);
                              }),
                              cawsmultidlg::IDD}});
        g->sortrowsmulti();
        EXPECT_EQ(offered, (std::vector<std::string>{"Column 1", "Column 2", "Column 3"}));
        // The rank column goes in as column 3 and pushes the sort key on to column 4.
        const ROWCOL key = c.rank ? 4 : 3;
        std::vector<std::string> names, keys, ranks;
        for (ROWCOL row = 1; row <= 6; ++row) {
            names.emplace_back(g->GetValueRowCol(row, 2).GetString());
            keys.emplace_back(g->GetValueRowCol(row, key).GetString());
            if (c.rank) ranks.emplace_back(g->GetValueRowCol(row, 3).GetString());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"f", "d", "b", "a", "e", "c"}));
        EXPECT_EQ(keys, (std::vector<std::string>{"9", "7", "7", "5", "5", "5"}));
        if (c.rank) {
            // Ranks are plain positions: a and e tie on both keys, yet they get 4 and 5.
            EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        }
        EXPECT_EQ(g->IsLockReadOnly(), c.lock) << "the lock is as it was";
        EXPECT_STREQ(g->GetUndoText().GetString(), "Sorting");
        ASSERT_TRUE(g->Undo());
        // One Undo takes back the order and the rank column together, so the sheet has 3 columns
        // again and a in its first row.
        EXPECT_EQ(g->GetColCount(), 3u);
        EXPECT_STREQ(g->GetValueRowCol(1, 2).GetString(), "a");
        freeall();
    }
}

TEST_F(WorksheetTest, SortDialogMovesAndRefusesAnEmptyOrder) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // Whole rows are selected, so the dialog offers rows as sort keys, and just rows 2 to 5.
    g->SelectRange(CGXRange().SetRows(2, 5));
    std::vector<std::string> l0, r1, l1, l2, r2;
    mxtest::responder r(
        {{modal_kind::dialog, "Sort", "", mxtest::run([&](HWND w) {
              EXPECT_EQ(caption(w), "Select Row(s) order to sort by");
              l0 = lefttexts(w);
              mxtest::click(w, cawsmultidlg::kaddall);
              r1 = righttexts(w);
              l1 = lefttexts(w);
              mxtest::click(w, cawsmultidlg::kremoveall);
              l2 = lefttexts(w);
              r2 = righttexts(w);
              mxtest::press_key(w, VK_F1);
              // The right list is empty again at this point, so OK is refused with the message box
              // listed below. That box opens and closes inside this click, and the dialog stays
              // up, so Cancel is needed to end it.
              mxtest::click(w, IDOK);
              mxtest::click(w, IDCANCEL);
          }),
          cawsmultidlg::IDD},
         {modal_kind::message_box, "", "No sort order selected. Please specify a valid sort order.",
          mxtest::answer(IDOK)}});
    // The dialog is run directly and not through the grid's sort command, so its result can be
    // checked and no sort follows.
    cawsmultidlg dlg(g, g, 2, 0);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::vector<std::string> rows = {"Row 2", "Row 3", "Row 4", "Row 5"};
    EXPECT_EQ(l0, rows);
    EXPECT_EQ(r1, rows);
    EXPECT_TRUE(l1.empty());
    EXPECT_EQ(l2, rows);
    EXPECT_TRUE(r2.empty());
}

// Here the dialog has no grid and lists the open sheets instead, the one made last first. Two of
// them share a name, so the result has to carry each sheet's ticket to tell them apart.
TEST_F(WorksheetTest, SheetChoiceCarriesTheSheets) {
    casgrid* a = make();
    casgrid* b = make();
    casgrid* c = make();
    ASSERT_NE(c, nullptr);
    std::strcpy(a->tabname, "Alpha");
    std::strcpy(b->tabname, "Alpha");
    std::strcpy(c->tabname, "Beta");
    std::vector<std::string> offered, back;
    // Starts as true so that the check below fails if the dialog never opened.
    bool rankshown = true;
    std::string button;
    mxtest::responder r(
        {{modal_kind::dialog, "Sort", "", mxtest::run([&](HWND w) {
              EXPECT_EQ(caption(w), "Select Tabs to Delete");
              CWnd* d = CWnd::FromHandle(w);
              offered = lefttexts(w);
              rankshown = d->GetDlgItem(cawsmultidlg::krank)->IsWindowVisible() != FALSE;
              CString t;
              d->GetDlgItemText(IDOK, t);
              button = t.GetString();
              // With nothing on the right, OK brings up the message listed second, and the dialog
              // stays open for the steps that follow.
              mxtest::click(w, IDOK);  // nothing chosen yet
              moveright(w, 0);         // Beta
              // The click marks the entry that the next button sends back.
              clickright(w, 0);
              mxtest::click(w, cawsmultidlg::kremoveone);
              // Beta returns to the end of the left list and not to its old place at the top, so
              // it is now entry 2 and the older Alpha entry 1.
              back = lefttexts(w);
              moveright(w, 2);  // Beta again, now last
              moveright(w, 1);  // the older Alpha
              mxtest::click(w, IDOK);
          }),
          cawsmultidlg::IDD},
         {modal_kind::message_box, "", "Please select sheet to delete.", mxtest::answer(IDOK)}});
    cawsmultidlg dlg(nullptr, nullptr, 0, 1);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(offered, (std::vector<std::string>{"Beta", "Alpha", "Alpha"}));
    EXPECT_EQ(back, (std::vector<std::string>{"Alpha", "Alpha", "Beta"}));
    EXPECT_FALSE(rankshown);
    EXPECT_EQ(button, "DeleteSheet");
    // Sheets stand in the order they were chosen, with a tilde between name and ticket and a bar
    // between sheets but none at the end. The ticket of a shows that the older Alpha was taken.
    const std::string want = "Beta~" + std::to_string(c->ticket()) + "|Alpha~" + std::to_string(a->ticket());
    EXPECT_EQ(std::string(dlg.choice), want);
}

}  // namespace
