// The formula assistant on real worksheet grids: made hidden with the
// grid, following every selection change, its refusals, and the formulas
// it writes at the cell it was opened for (one undo step each).
#include "worksheet/formuladlg.h"

#include <string>
#include <vector>

#include "client/client_ids.h"
#include "mfc/wnd/controls.h"
#include "textutil/strwarn.h"
#include "wstest.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// Reads the text through the dialog's window, which exists from the grid's creation on, so it
// works just as well while the assistant is hidden.
CString boxtext(casgrid* g, int id) {
    CString text;
    g->formuladlg.GetDlgItemText(id, text);
    return text;
}

// The function chosen in the list as the list tells its dialog.
void choose(casgrid* g, const char* name) {
    auto* list = static_cast<CComboBox*>(g->formuladlg.GetDlgItem(CGXFormulaDialog::kfunctions));
    // The search starts before the first entry and takes a whole-string match, so "STD" cannot
    // stop at a longer name. A missing name gives CB_ERR (-1), which the next line reports. That
    // assertion leaves this helper, not the calling test.
    const int at = list->FindStringExact(-1, name);
    ASSERT_GE(at, 0) << name;
    list->SetCurSel(at);
    // SetCurSel does not send CBN_SELCHANGE by itself. Without this message the dialog would not
    // hear of the choice and its expression would stay as it was.
    g->formuladlg.SendMessage(WM_COMMAND, MAKEWPARAM(CGXFormulaDialog::kfunctions, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(list->m_hWnd));
}

// Values 1 to 5 in B2:B6.
casgrid* sheet(WorksheetTest*, casgrid* g) {
    // Row r holds r - 1, so B2 is 1 and B6 is 5. The sums of 15 and maxima of 5 expected below
    // come from this.
    for (ROWCOL r = 2; r <= 6; ++r) g->SetExpressionRowCol(r, 2, std::to_string(r - 1).c_str());
    return g;
}

TEST_F(WorksheetTest, AssistantIsMadeHiddenWithItsFunctions) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    CGXFormulaDialog& d = g->formuladlg;
    ASSERT_NE(d.m_hWnd, nullptr);
    EXPECT_FALSE(d.IsWindowVisible());
    // No parent and no owner: the assistant is a top-level window, not a child of the grid it
    // serves.
    EXPECT_EQ(d.GetParent(), nullptr);
    CRect rc;
    d.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_GT(rc.Width(), 200);
    CString caption;
    d.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Formula Assistant");
    auto* list = static_cast<CComboBox*>(d.GetDlgItem(CGXFormulaDialog::kfunctions));
    std::vector<std::string> items;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetLBText(i, text);
        items.emplace_back(text.GetString());
    }
    const std::vector<std::string> want = {
        "AVG", "COUNT", "MAX", "MEDIAN", "MIN", "PERCENTILE", "QUARTILE", "SKEWNESS", "STATISTICS SUMMARY",
        "STD", "SUM",   "VAR"};
    // Comparing whole vectors checks the alphabetical order of the list as well as its entries.
    EXPECT_EQ(items, want);
    EXPECT_TRUE(d.GetDlgItem(CGXFormulaDialog::kcell)->GetStyle() & ES_READONLY);
    EXPECT_TRUE(d.GetDlgItem(CGXFormulaDialog::kexpression)->GetStyle() & ES_READONLY);
}

TEST_F(WorksheetTest, AssistantFollowsTheSelectionWhileHidden) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SelectRange(CGXRange(2, 2, 6, 2));
    // Before a function is chosen the expression box shows the bare range, without an equals sign.
    EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kexpression).GetString(), "B2:B6");
    choose(g, "SUM");
    EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kexpression).GetString(), "=SUM(B2:B6)");
    g->SelectRange(CGXRange(2, 4, 6, 4));
    // The second selection is added to the first instead of replacing it, and the function chosen
    // earlier stays in force. Tests that need a single range therefore clear the selection first.
    EXPECT_STREQ(g->formuladlg.ranges.GetString(), "B2:B6, D2:D6");
    EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kexpression).GetString(), "=SUM(B2:B6, D2:D6)");
    EXPECT_FALSE(g->formuladlg.IsWindowVisible());
    // Without ranges the expression is empty and compose answers -1.
    g->SetSelection(nullptr);
    EXPECT_STREQ(g->formuladlg.ranges.GetString(), "");
    EXPECT_EQ(g->formuladlg.compose(), -1);
    EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kexpression).GetString(), "");
}

TEST_F(WorksheetTest, AssistantRefusesOkWithoutRangesOrFunction) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // This gives the assistant its target cell, C3, but selects no range, so both the range and
    // the function are still missing at the first OK.
    g->SetCurrentCell(3, 3);
    ASSERT_EQ(g->formulawizard(), 0);
    ASSERT_TRUE(g->formuladlg.IsWindowVisible());
    {
        // The responder must be in place before the click, because the message box is modal and
        // the click does not return until it is answered. With range and function both missing,
        // the box about ranges is the one that comes, so that check runs first.
        mxtest::responder r({{modal_kind::message_box, "",
                              "No ranges specified. Please select a valid range.", mxtest::answer(IDOK)}});
        mxtest::click(g->formuladlg.m_hWnd, IDOK);
    }
    // With a range selected, the next OK gets past the first check and stops at the missing
    // function.
    g->SelectRange(CGXRange(1, 1, 2, 1));
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "No formula selected. Please select a valid formula.", mxtest::answer(IDOK)}});
        mxtest::click(g->formuladlg.m_hWnd, IDOK);
    }
    // A refused OK leaves the assistant open for another try and writes nothing to the target
    // cell. Cancel is what closes it.
    EXPECT_TRUE(g->formuladlg.IsWindowVisible());
    EXPECT_STREQ(g->GetValueRowCol(3, 3).GetString(), "");
    mxtest::click(g->formuladlg.m_hWnd, IDCANCEL);
    EXPECT_FALSE(g->formuladlg.IsWindowVisible());
}

TEST_F(WorksheetTest, AssistantWritesSumAtItsCell) {
    casgrid* g = sheet(this, make());
    ASSERT_NE(g, nullptr);
    // D12 is filled while D8 is not, which gives the two cases: a formula written in place, and
    // one that needs a new row.
    g->SetValueRange(CGXRange(12, 4), "old");
    const struct {
        ROWCOL row;
        const char* moved;  // what the row below holds afterwards
    } cases[] = {{8, ""}, {12, "old"}};
    // Both cases share one grid. Row 8 has to come first and insert nothing, or "old" would no
    // longer stand in row 12 for the second case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Drops the range left by the previous case, since a new selection would be added to it.
        g->SetSelection(nullptr);
        g->SetCurrentCell(c.row, 4);
        ASSERT_EQ(g->formulawizard(), 0);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kcell).GetString(), ("D" + std::to_string(c.row)).c_str());
        MX_STRING_WARNINGS_ON
        g->SelectRange(CGXRange(2, 2, 6, 2));
        choose(g, "SUM");
        const ROWCOL rows = g->GetRowCount();
        mxtest::click(g->formuladlg.m_hWnd, IDOK);
        // The formula is written: the assistant closes.
        EXPECT_FALSE(g->formuladlg.IsWindowVisible());
        // The stored formula has a space after the equals sign, unlike the preview in the
        // expression box.
        EXPECT_STREQ(g->GetValueRowCol(c.row, 4).GetString(), "= SUM(B2:B6)");
        EXPECT_STREQ(g->GetFormattedValueRowCol(c.row, 4).GetString(), "15");
        EXPECT_STREQ(g->GetValueRowCol(c.row + 1, 4).GetString(), c.moved);
        // Writing to D8 leaves the row count alone. Writing to D12 pushes "old" down to D13 and
        // adds one row.
        EXPECT_EQ(g->GetRowCount(), rows + (*c.moved ? 1 : 0));
        CGXStyle own;
        g->ownstyle(c.row, 4, own);
        EXPECT_EQ(own.GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
        EXPECT_STREQ(g->GetUndoText().GetString(), "ChangeFormulaRowCol");
    }
    // One undo takes the inserted row and the formula back.
    ASSERT_TRUE(g->Undo());
    EXPECT_STREQ(g->GetValueRowCol(12, 4).GetString(), "old");
    // The formula from the first case is an undo step of its own, so the single undo above leaves
    // it standing.
    EXPECT_STREQ(g->GetValueRowCol(8, 4).GetString(), "= SUM(B2:B6)");
    mxtest::click(g->formuladlg.m_hWnd, IDCANCEL);
}

// Opened at the first cell of the selection it sums (a filled cell): the
// new row pushes the data down and the formula refers to it where it went,
// so it sums the values instead of itself.
TEST_F(WorksheetTest, AssistantOverItsOwnCellSumsTheMovedData) {
    const struct {
        const char* name;
        CGXRange select;
        const char* formula;  // written at the selection's top-left cell
        const char* result;
    } cases[] = {
        {"SUM", CGXRange(2, 2, 6, 2), "= SUM(B3:B7)", "15"},
        {"MAX", CGXRange(2, 2, 6, 2), "= MAX(B3:B7)", "5"},
        // A block of two columns (the second empty) moves as a whole.
        {"SUM", CGXRange(2, 2, 6, 3), "= SUM(B3:C7)", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        casgrid* g = sheet(this, make());
        ASSERT_NE(g, nullptr);
        g->SetSelection(nullptr);
        g->SelectRange(c.select);
        // The current cell is set after the range, inside it. B2 holds 1, so the formula needs a
        // new row: the data moves from B2:B6 to B3:B7 and the written range must follow.
        g->SetCurrentCell(c.select.top, c.select.left);
        ASSERT_EQ(g->formulawizard(), 0);
        choose(g, c.name);
        mxtest::click(g->formuladlg.m_hWnd, IDOK);
        EXPECT_FALSE(g->formuladlg.IsWindowVisible());
        EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), c.formula);
        EXPECT_STREQ(g->GetFormattedValueRowCol(2, 2).GetString(), c.result);
        // The first and last values stand one row lower, which shows that the data was moved and
        // not overwritten.
        EXPECT_STREQ(g->GetValueRowCol(3, 2).GetString(), "1");
        EXPECT_STREQ(g->GetValueRowCol(7, 2).GetString(), "5");
        g->release();
    }
    // Ranges above the new row keep their rows; those across it grow.
    casgrid* g = sheet(this, make());
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(4, 4), "filled");
    EXPECT_EQ(g->insertformula(4, 4, "SUM", "B2:B3, B2:B6, B5:B6"), 0);
    // The new row goes in at row 4. B2:B3 ends above it and stays, B2:B6 spans it and grows to
    // B2:B7, and B5:B6 lies below it and shifts to B6:B7.
    EXPECT_STREQ(g->GetValueRowCol(4, 4).GetString(), "= SUM(B2:B3, B2:B7, B6:B7)");
    EXPECT_STREQ(g->GetValueRowCol(5, 4).GetString(), "filled");
    g->release();
}

TEST_F(WorksheetTest, AssistantInsertionEdges) {
    casgrid* g = sheet(this, make());
    ASSERT_NE(g, nullptr);
    // 0 counts as 1; places beyond the counts are lowered to them.
    g->SelectRange(CGXRange(2, 2, 6, 2));
    EXPECT_EQ(g->insertformula(0, 0, "max", ""), 0);
    // The function name is written in the case it was given, and the engine computes it all the
    // same.
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "= max(B2:B6)");
    EXPECT_STREQ(g->GetFormattedValueRowCol(1, 1).GetString(), "5");
    EXPECT_EQ(g->insertformula(500, 500, "MIN", "B2:B6"), 0);
    // The sheet has 100 rows and 100 columns, so (500, 500) ends up in its last cell.
    EXPECT_STREQ(g->GetValueRowCol(100, 100).GetString(), "= MIN(B2:B6)");
    // A block answers 0 and the assistant hides.
    g->SetCurrentCell(10, 5);
    g->formulawizard();
    // The range selected at the start is dropped first, as selections add up and a percentile
    // block refuses more than one range.
    g->SetSelection(nullptr);
    g->SelectRange(CGXRange(2, 2, 6, 2));
    choose(g, "PERCENTILE");
    mxtest::click(g->formuladlg.m_hWnd, IDOK);
    EXPECT_FALSE(g->formuladlg.IsWindowVisible());
    EXPECT_STREQ(g->GetValueRowCol(10, 5).GetString(), "5th Percentile");
    EXPECT_STREQ(g->GetValueRowCol(10, 6).GetString(), "= PERCENTILE(B2:B6, 0.05)");
    // The block has thirteen rows, 10 to 22. The last one is the 100th percentile, which is the
    // largest value, 5.
    EXPECT_STREQ(g->GetFormattedValueRowCol(22, 6).GetString(), "5");
    // No rows: nothing at all.
    g->SetRowCount(0);
    EXPECT_EQ(g->insertformula(1, 1, "SUM", "A1"), -1);
}

TEST_F(WorksheetTest, AssistantOpensFromTheContextMenuAtTheCurrentCell) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetCurrentCell(4, 3);
    // The cell is scrolled into view and pending messages are handled first, so that its rectangle
    // is valid for placing the click.
    g->ScrollCellInView(4, 3);
    mxtest::pump();
    RECT rc{};
    ASSERT_TRUE(g->GetCellRect(4, 3, &rc));
    {
        // The popup menu runs its own modal loop inside the click, so the choice has to be
        // arranged beforehand.
        mxtest::responder r({{modal_kind::popup_menu, "", "Formula Wizard...",
                              mxtest::run([](HWND) { mxtest::pick_menu(ID_TOOLS_FORMULAWIZ); })}});
        g->OnRButtonClickedRowCol(4, 3, 0, CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        mxtest::pump();
    }
    EXPECT_TRUE(g->formuladlg.IsWindowVisible());
    EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kcell).GetString(), "C4");
    g->SelectRange(CGXRange(1, 1, 3, 2));
    choose(g, "STATISTICS SUMMARY");
    mxtest::pump();
    wstest::shot(g->formuladlg.m_hWnd, "formula_assistant");
    EXPECT_STREQ(boxtext(g, CGXFormulaDialog::kexpression).GetString(), "=STATISTICS SUMMARY(A1:B3)");
    g->ResetCurrentCell();
    // Hidden by hand first, so that the last check shows the refused call did not open it again.
    // Without a current cell there is no place for a formula, and the answer is -1.
    g->formuladlg.ShowWindow(SW_HIDE);
    EXPECT_EQ(g->formulawizard(), -1);
    EXPECT_FALSE(g->formuladlg.IsWindowVisible());
}

}  // namespace
