// The grid sheet's find dialog as the user sees it: one per sheet centred
// over the sheet's window, direction and whole word hidden, Find Next moving the
// current cell with and without case, going on from match to match down a
// column and across the columns, closing and the sheet's own end.
#include <gtest/gtest.h>

#include "gridtest.h"
#include "mfc/base/cmdids.h"
#include "mfc/wnd/findreplace.h"

namespace {

using gridtest::companies;

class FindTest : public gridtest::GridTest {
protected:
    CFindReplaceDialog* openfind() {
        sheet->SendMessage(WM_COMMAND, ID_EDIT_FIND, 0);
        mxtest::pump();
        return sheet->finddlg;
    }
    static bool shown(CWnd* dlg, int id) {
        CWnd* w = dlg->GetDlgItem(id);
        return w && w->IsWindowVisible();
    }
    std::pair<ROWCOL, ROWCOL> current() const {
        ROWCOL r = 0, c = 0;
        sheet->GetCurrentCell(&r, &c);
        return {r, c};
    }
};

TEST_F(FindTest, OneFindOnlyDialogPerSheetAtTheTopLeft) {
    ASSERT_EQ(load(companies()), 0);
    CFindReplaceDialog* dlg = openfind();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    CRect wr, cr;
    dlg->GetWindowRect(&wr);
    dlg->GetClientRect(&cr);
    EXPECT_EQ(wr.left, 0);
    EXPECT_EQ(wr.top, 0);
    // Its parts stay whole at that size.
    CRect next;
    dlg->GetDlgItem(IDCANCEL)->GetWindowRect(&next);
    EXPECT_LE(next.right, wr.right);
    EXPECT_LE(next.bottom, wr.bottom);
    EXPECT_FALSE(shown(dlg, CFindReplaceDialog::kwholeword));
    EXPECT_FALSE(shown(dlg, CFindReplaceDialog::kdirection));
    EXPECT_FALSE(shown(dlg, CFindReplaceDialog::kup));
    EXPECT_TRUE(shown(dlg, CFindReplaceDialog::kmatchcase));
    EXPECT_NE(dlg->IsDlgButtonChecked(CFindReplaceDialog::kmatchcase), static_cast<UINT>(BST_CHECKED));

    // Asked again: the same dialog comes up.
    dlg->ShowWindow(SW_HIDE);
    EXPECT_EQ(openfind(), dlg);
    EXPECT_TRUE(dlg->IsWindowVisible());

    // The sheet going takes its dialog with it.
    const HWND h = dlg->GetSafeHwnd();
    sheet->release();
    sheet = nullptr;
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(FindTest, FindNextWithAndWithoutCaseThenClose) {
    ASSERT_EQ(load(companies()), 0);
    sheet->SetCurrentCell(3, 2);
    CFindReplaceDialog* dlg = openfind();
    ASSERT_NE(dlg, nullptr);
    const HWND self = dlg->GetSafeHwnd();
    ASSERT_TRUE(mxtest::type_text(::GetDlgItem(self, CFindReplaceDialog::kwhat), "gamma"));

    // Without the case choice "gamma" finds "Gamma" further down.
    ASSERT_TRUE(mxtest::click(self, IDOK));
    EXPECT_EQ(current(), std::make_pair(ROWCOL{5}, ROWCOL{2}));

    // With it nothing matches: the search wraps round to the box.
    ASSERT_TRUE(mxtest::click(self, CFindReplaceDialog::kmatchcase));
    {
        mxtest::responder resp(
            {{mx::modal_kind::message_box, "Find", "Cannot find 'gamma'", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(self, IDOK));
    }

    // Closing forgets the dialog; the next find makes a new one.
    ASSERT_TRUE(mxtest::close_box(self));
    mxtest::pump();
    EXPECT_EQ(sheet->finddlg, nullptr);
    EXPECT_FALSE(::IsWindow(self));
    CFindReplaceDialog* again = openfind();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetSafeHwnd(), self);
}

// A search that finds nothing: once its message is answered, the keyboard
// is back in the find dialog, so Escape closes it.
TEST_F(FindTest, FindDialogKeepsTheKeyboardAfterCannotFind) {
    ASSERT_EQ(load(companies()), 0);
    CFindReplaceDialog* dlg = openfind();
    ASSERT_NE(dlg, nullptr);
    const HWND self = dlg->GetSafeHwnd();
    const HWND what = ::GetDlgItem(self, CFindReplaceDialog::kwhat);
    ASSERT_TRUE(mxtest::type_text(what, "nowhere"));
    ASSERT_EQ(::GetFocus(), what);
    HWND boxowner = nullptr;
    {
        mxtest::responder resp({{mx::modal_kind::message_box, "Find", "Cannot find 'nowhere'",
                                 mxtest::run([&boxowner](HWND box) {
                                     boxowner = ::GetWindow(box, GW_OWNER);
                                     EXPECT_TRUE(mxtest::click(box, IDOK));
                                 })}});
        ASSERT_TRUE(mxtest::press_key(what, VK_RETURN));
        mxtest::pump();
    }
    EXPECT_EQ(boxowner, self);
    EXPECT_EQ(::GetFocus(), what);
    ASSERT_TRUE(mxtest::press_key(::GetFocus(), VK_ESCAPE));
    mxtest::pump();
    EXPECT_FALSE(::IsWindow(self));
    EXPECT_EQ(sheet->finddlg, nullptr);
}

// Each Find Next goes on to the following match: down the column, then the
// next columns from their top, then round to the first match again.
TEST_F(FindTest, FindNextGoesOnFromMatchToMatch) {
    const gridtest::table cells = {
        {"", "", "", ""},
        {"", "Name", "Sales", "Note"},
        {"C1", "Alpha", "n:5", "plain"},
        {"C2", "Steel One", "n:6", "plain"},
        {"C3", "Beta", "n:7", "cold steel"},
        {"C4", "Steel Two", "n:8", "plain"},
        {"C5", "Gamma", "n:9", "Steel"},
    };
    ASSERT_EQ(load(cells), 0);
    sheet->SetCurrentCell(2, 2);
    CFindReplaceDialog* dlg = openfind();
    ASSERT_NE(dlg, nullptr);
    const HWND self = dlg->GetSafeHwnd();
    ASSERT_TRUE(mxtest::type_text(::GetDlgItem(self, CFindReplaceDialog::kwhat), "steel"));
    // Grid rows 3 to 7 hold the companies; grid column 2 the names, 4 the notes.
    const std::pair<ROWCOL, ROWCOL> want[] = {{4, 2}, {6, 2}, {5, 4}, {7, 4}, {4, 2}, {6, 2}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(mxtest::click(self, IDOK));
        EXPECT_EQ(current(), want[i]);
    }
    // A current cell that is the only match stays found, without the box.
    ::SetWindowTextA(::GetDlgItem(self, CFindReplaceDialog::kwhat), "");
    ASSERT_TRUE(mxtest::type_text(::GetDlgItem(self, CFindReplaceDialog::kwhat), "Gamma"));
    ASSERT_TRUE(mxtest::click(self, IDOK));
    EXPECT_EQ(current(), std::make_pair(ROWCOL{7}, ROWCOL{2}));
    ASSERT_TRUE(mxtest::click(self, IDOK));
    EXPECT_EQ(current(), std::make_pair(ROWCOL{7}, ROWCOL{2}));
}

}  // namespace
