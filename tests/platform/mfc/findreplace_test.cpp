// The modeless find dialog as a user drives it: its parts by the FR_*
// flags, typing, Find Next (button and Enter), Match case, and closing,
// each seen as the notice its owner receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/commdlg.h"
#include "support/testkit.h"

namespace {

// The number is assigned at run time and is the same for everyone who registers this string. That
// is why the map below uses ON_REGISTERED_MESSAGE with this variable, not ON_MESSAGE with a
// constant.
const UINT kfindmsg = ::RegisterWindowMessageA(FINDMSGSTRING);

// Records every notice: the flags, the text and whether GetNotifier knew
// the sender.
class finder_owner : public CWnd {
public:
    // Flags and text are copied when the notice arrives, since the dialog changes them later and
    // then deletes itself. from is kept for comparing only and may outlive its dialog.
    struct notice {
        DWORD flags;
        std::string text;
        CFindReplaceDialog* from;
    };
    std::vector<notice> notices;

protected:
    // GetNotifier turns the address in lp into the dialog that sent it. An unknown sender is still
    // recorded, with zero flags, empty text and a null from, so a test sees it instead of missing
    // it.
    afx_msg LRESULT OnFind(WPARAM, LPARAM lp) {
        CFindReplaceDialog* d = CFindReplaceDialog::GetNotifier(lp);
        notices.push_back({d ? d->m_fr.Flags : 0u, d ? std::string(d->GetFindString().GetString()) : "", d});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(finder_owner, CWnd)
    ON_REGISTERED_MESSAGE(kfindmsg, &finder_owner::OnFind)
END_MESSAGE_MAP()

class FindDialogTest : public ::testing::Test {
protected:
    finder_owner owner;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override {
        // The handle is checked so that a test may destroy the owner itself.
        if (owner.GetSafeHwnd()) owner.DestroyWindow();
    }
    // A control that doesn't exist and one that is hidden both count as not shown.
    static bool visible(CWnd* dlg, int id) {
        CWnd* w = dlg->GetDlgItem(id);
        return w && w->IsWindowVisible();
    }
};

TEST_F(FindDialogTest, FlagsHideDisableAndPreset) {
    struct row {
        DWORD flags;
        bool wholeword, direction, matchcase;  // shown
        bool casechecked, down, caseenabled;
    };
    // Hiding and disabling are separate: FR_HIDEMATCHCASE removes a box that stays enabled, while
    // FR_NOMATCHCASE shows it greyed. The middle rows lack FR_DOWN, so down must be unchecked
    // there, even where the direction group is hidden.
    const row rows[] = {
        {FR_DOWN, true, true, true, false, true, true},
        {FR_HIDEUPDOWN | FR_HIDEWHOLEWORD | FR_MATCHCASE, false, false, true, true, false, true},
        {FR_HIDEMATCHCASE | FR_WHOLEWORD, true, true, false, false, false, true},
        {FR_NOMATCHCASE | FR_DOWN, true, true, true, false, true, false},
    };
    for (const row& x : rows) {
        // Allocated with new because the dialog deletes itself with its window; deleting it here
        // as well would free it twice.
        auto* dlg = new CFindReplaceDialog;
        ASSERT_TRUE(dlg->Create(TRUE, "abc", nullptr, x.flags, &owner));
        mxtest::pump();
        EXPECT_TRUE(dlg->IsWindowVisible());
        EXPECT_EQ(visible(dlg, CFindReplaceDialog::kwholeword), x.wholeword) << x.flags;
        EXPECT_EQ(visible(dlg, CFindReplaceDialog::kup), x.direction) << x.flags;
        EXPECT_EQ(visible(dlg, CFindReplaceDialog::kdirection), x.direction) << x.flags;
        EXPECT_EQ(visible(dlg, CFindReplaceDialog::kmatchcase), x.matchcase) << x.flags;
        EXPECT_EQ(dlg->IsDlgButtonChecked(CFindReplaceDialog::kmatchcase) == BST_CHECKED, x.casechecked)
            << x.flags;
        EXPECT_EQ(dlg->IsDlgButtonChecked(CFindReplaceDialog::kdown) == BST_CHECKED, x.down) << x.flags;
        EXPECT_EQ(dlg->GetDlgItem(CFindReplaceDialog::kmatchcase)->IsWindowEnabled() != FALSE, x.caseenabled);
        CString text;
        dlg->GetDlgItemText(CFindReplaceDialog::kwhat, text);
        EXPECT_STREQ(text.GetString(), "abc");
        dlg->DestroyWindow();  // deletes itself, without a notice
    }
    EXPECT_TRUE(owner.notices.empty());

    // Only the find form exists.
    CFindReplaceDialog replace;
    // A failed Create leaves no window, and so nothing that would delete the object. That is why
    // this one can be a local variable.
    EXPECT_FALSE(replace.Create(FALSE, "abc", "xyz", FR_DOWN, &owner));
    EXPECT_EQ(replace.GetSafeHwnd(), nullptr);
}

// The dialog opens centred over its owner's window, inside the screen: a
// top-level owner anywhere, one hanging off the screen's corner, and a
// child window (whose top-level window counts).
TEST(FindDialogPlace, CentredOverTheOwnerOnScreen) {
    const int sx = ::GetSystemMetrics(SM_CXSCREEN), sy = ::GetSystemMetrics(SM_CYSCREEN);
    struct row {
        CRect owner;
        bool child;    // the dialog's owner is a child of that window
        bool centred;  // the owner lies on the screen: centres agree
    };
    // The last owner is 600 x 400 and starts 150 left of and 100 above the screen's bottom right
    // corner. Its centre is at (sx + 150, sy + 100), off the screen, so only the limits can be
    // checked.
    const row rows[] = {
        {CRect(0, 0, 1024, 768), false, true},
        {CRect(300, 200, 900, 700), false, true},
        {CRect(120, 80, 1000, 700), true, true},
        {CRect(sx - 150, sy - 100, sx + 450, sy + 300), false, false},
    };
    for (const row& x : rows) {
        finder_owner top;
        ASSERT_TRUE(top.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x.owner, nullptr, 0));
        CWnd inner;
        if (x.child)
            ASSERT_TRUE(
                inner.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 100), &top, 1));
        mxtest::pump();
        auto* dlg = new CFindReplaceDialog;
        ASSERT_TRUE(
            dlg->Create(TRUE, "", nullptr, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, x.child ? &inner : &top));
        mxtest::pump();
        CRect owner, mine;
        // Measured against the top-level window even where the dialog's owner is the child inside
        // it.
        top.GetWindowRect(&owner);
        dlg->GetWindowRect(&mine);
        if (x.centred) {
            // One pixel of tolerance, since halving an odd width or height rounds.
            EXPECT_NEAR(mine.CenterPoint().x, owner.CenterPoint().x, 1) << x.owner.left;
            EXPECT_NEAR(mine.CenterPoint().y, owner.CenterPoint().y, 1) << x.owner.left;
        }
        // These limits hold for every row, centred or not.
        EXPECT_GE(mine.left, 0) << x.owner.left;
        EXPECT_GE(mine.top, 0) << x.owner.left;
        EXPECT_LE(mine.right, sx) << x.owner.left;
        EXPECT_LE(mine.bottom, sy) << x.owner.left;
        dlg->DestroyWindow();
        top.DestroyWindow();
    }
}

TEST_F(FindDialogTest, TypeFindNextAndClose) {
    auto* dlg = new CFindReplaceDialog;
    ASSERT_TRUE(dlg->Create(TRUE, "", nullptr, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD | FR_MATCHCASE, &owner));
    // The handle and the address of m_fr are taken now, because the object is gone once the dialog
    // closes and dlg may not be followed any more.
    const HWND self = dlg->GetSafeHwnd();
    const LPARAM notice = reinterpret_cast<LPARAM>(&dlg->m_fr);
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(notice), dlg);
    // Only the exact address of a live dialog's m_fr is recognised; one byte further is unknown.
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(notice + 1), nullptr);
    mxtest::pump();

    // Nothing to find yet: Find Next is off and Enter sends nothing.
    CWnd* next = dlg->GetDlgItem(IDOK);
    const HWND edit = ::GetDlgItem(self, CFindReplaceDialog::kwhat);
    EXPECT_FALSE(next->IsWindowEnabled());
    // The key goes to the edit, as a user's would, and must not get round the disabled button.
    ASSERT_TRUE(mxtest::press_key(edit, VK_RETURN));
    EXPECT_TRUE(owner.notices.empty());

    ASSERT_TRUE(mxtest::type_text(edit, "Alpha"));
    EXPECT_TRUE(next->IsWindowEnabled());
    // The first notice, sent while Match case is still checked from the flags given to Create.
    ASSERT_TRUE(mxtest::click(self, IDOK));
    // Match case off, then Enter in the edit finds again.
    ASSERT_TRUE(mxtest::click(self, CFindReplaceDialog::kmatchcase));
    ASSERT_TRUE(mxtest::press_key(edit, VK_RETURN));
    // Asserted before the loop and the indexing below, which need both notices: one from the
    // button, one from Enter.
    ASSERT_EQ(owner.notices.size(), 2u);
    for (const auto& n : owner.notices) {
        EXPECT_EQ(n.from, dlg);
        EXPECT_EQ(n.text, "Alpha");
        // Masking with both flags checks two things at once: FR_FINDNEXT is set and FR_DIALOGTERM
        // isn't.
        EXPECT_EQ(n.flags & (FR_FINDNEXT | FR_DIALOGTERM), static_cast<DWORD>(FR_FINDNEXT));
    }
    // The two notices differ in this flag because the box was clicked between them, so the flags
    // must follow the controls each time.
    EXPECT_TRUE(owner.notices[0].flags & FR_MATCHCASE);
    EXPECT_FALSE(owner.notices[1].flags & FR_MATCHCASE);
    EXPECT_TRUE(::IsWindow(self));

    // The close box: one closing notice, then the dialog is gone.
    ASSERT_TRUE(mxtest::close_box(self));
    mxtest::pump();
    ASSERT_EQ(owner.notices.size(), 3u);
    // Compares the pointer values only; the dialog has already been deleted here.
    EXPECT_EQ(owner.notices[2].from, dlg);
    EXPECT_EQ(owner.notices[2].flags & (FR_FINDNEXT | FR_DIALOGTERM), static_cast<DWORD>(FR_DIALOGTERM));
    EXPECT_FALSE(::IsWindow(self));
    // The address must be forgotten when the dialog ends, so a late message carrying it finds no
    // sender.
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(notice), nullptr);
}

TEST_F(FindDialogTest, EscapeAndCancelEndTheDialog) {
    // Both ways out must act alike: 1 presses Escape in the edit, 0 clicks Cancel.
    for (int by_escape : {1, 0}) {
        // One owner serves both rounds, so the first round's notice must go before the second is
        // counted.
        owner.notices.clear();
        auto* dlg = new CFindReplaceDialog;
        ASSERT_TRUE(dlg->Create(TRUE, "x", nullptr, FR_DOWN, &owner));
        const HWND self = dlg->GetSafeHwnd();
        mxtest::pump();
        if (by_escape)
            ASSERT_TRUE(mxtest::press_key(::GetDlgItem(self, CFindReplaceDialog::kwhat), VK_ESCAPE));
        else
            ASSERT_TRUE(mxtest::click(self, IDCANCEL));
        mxtest::pump();
        // Exactly one: neither way out may send its closing notice twice or add a find.
        ASSERT_EQ(owner.notices.size(), 1u) << by_escape;
        EXPECT_TRUE(owner.notices[0].flags & FR_DIALOGTERM);
        // The closing notice still carries the search settings beside FR_DIALOGTERM.
        EXPECT_TRUE(owner.notices[0].flags & FR_DOWN);
        EXPECT_FALSE(::IsWindow(self));
    }
}

}  // namespace
