// Message boxes and popup menus through the responder.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/testkit.h"

namespace {

// Expected modal requests are listed in a scoped mxtest::responder by kind, title and text, each
// with a fixed answer or a function that drives the open box or menu. The responder has to exist
// before the call that opens the modal, since that call returns only with the answer. An entry
// that is not used is reported as a failure when the responder goes out of scope, hence the small
// blocks around each case.
TEST(ModalTest, MessageBoxAnswerAndRunModes) {
    AfxSetAppTitle("Merovanix");
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "Merovanix", "Delete it?", mxtest::answer(IDYES)}});
        EXPECT_EQ(AfxMessageBox("Delete it?", MB_YESNO | MB_ICONQUESTION), IDYES);
    }
    {
        // The real box is built; the driver presses its second button.
        mxtest::responder r({{mx::modal_kind::message_box, "Title", "Retry?",
                              mxtest::run([](HWND box) { EXPECT_TRUE(mxtest::click(box, IDCANCEL)); })}});
        EXPECT_EQ(MessageBoxA(nullptr, "Retry?", "Title", MB_RETRYCANCEL), IDCANCEL);
    }
    {
        // Escape in a Yes/No box does nothing; Yes still answers.
        mxtest::responder r({{mx::modal_kind::message_box, "", "Keep?", mxtest::run([](HWND box) {
                                  CWnd* w = CWnd::FromHandle(box);
                                  ASSERT_NE(w, nullptr);
                                  mxtest::press_key(box, VK_ESCAPE);
                                  mxtest::pump();
                                  EXPECT_TRUE(::IsWindow(box));
                                  mxtest::click(box, IDYES);
                              })}});
        EXPECT_EQ(AfxMessageBox("Keep?", MB_YESNO), IDYES);
    }
}

// With no responder in scope the request raises a test failure and the caller still gets a
// fallback: IDCANCEL where the box has a Cancel button, IDNO for Yes/No. The last case closes the
// responder's scope inside the macro, so that the failure from its destructor is caught there.
TEST(ModalTest, UnexpectedModalFailsTheTestInsteadOfHanging) {
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = AfxMessageBox("Surprise", MB_YESNOCANCEL), "unexpected modal request");
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_NONFATAL_FAILURE(answer = AfxMessageBox("Surprise", MB_YESNO), "Surprise");
    EXPECT_EQ(answer, IDNO);
    EXPECT_NONFATAL_FAILURE(
        {
            mxtest::responder r({{mx::modal_kind::message_box, "", "never", mxtest::answer(IDOK)}});
        },
        "did not come");
}

// Records the commands that reach it and counts menu openings; item 12 is greyed only when a menu
// opens, not when it is built.
class CMenuOwner : public CWnd {
public:
    std::vector<UINT> commands;
    int init_popups = 0;

protected:
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT, BOOL) {
        ++init_popups;
        menu->EnableMenuItem(12, MF_GRAYED);
    }
    afx_msg void OnCmd(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_COMMAND_RANGE(10, 20, &CMenuOwner::OnCmd)
END_MESSAGE_MAP()

TEST(ModalTest, PopupMenusReturnOrPostTheCommand) {
    CMenuOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "o", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CMenu menu, sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 11, "Copy");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 12, "Paste");
    sub.AppendMenu(MF_STRING, 13, "Deep");
    // Detach hands the submenu to its parent; otherwise sub's destructor would destroy a handle
    // the parent still uses.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "More");
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    // Position 3 is the popup, which has no command id and answers -1, unlike the separator's 0.
    EXPECT_EQ(menu.GetMenuItemID(3), static_cast<UINT>(-1));
    CString text;
    // Lookup by command descends into submenus: 13 exists only in the nested one.
    menu.GetMenuString(13, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Deep");

    {
        // TPM_RETURNCMD answers the command without posting it.
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "Copy", mxtest::command(11)}});
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 11);
        // Pumping gives a wrongly posted command the chance to arrive before the log is checked.
        mxtest::pump();
        EXPECT_TRUE(owner.commands.empty());
        EXPECT_EQ(owner.init_popups, 1);
        EXPECT_EQ(menu.GetMenuState(12, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    }
    {
        // Without it the command is posted: not there before the loop runs.
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "", mxtest::run([](HWND) {
                                  EXPECT_FALSE(mxtest::pick_menu(12));  // greyed
                                  EXPECT_TRUE(mxtest::pick_menu(13));
                              })}});
        // Here the result means success, not the command id.
        EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
        EXPECT_TRUE(owner.commands.empty());
        mxtest::pump();
        EXPECT_EQ(owner.commands, (std::vector<UINT>{13}));
    }
    {
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "", mxtest::command(0)}});
        // With TPM_RETURNCMD a zero result means that no command was chosen.
        EXPECT_FALSE(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner));
    }
}

}  // namespace
