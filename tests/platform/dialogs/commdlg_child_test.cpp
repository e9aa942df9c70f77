// The file dialog with a child template: the pane's parent is the standard
// dialog, the standard parts exist by the pane's first timer tick and keep
// what the program does to them, and a posted IDOK ends the dialog with
// the name as it stands.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "common/tempdir.h"
#include "mfc/base/resfind.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/commdlg.h"
#include "support/testkit.h"

// Runs a save dialog with its own child pane under a responder, which plays the user while DoModal
// is blocked. The dialog class prepares the pane at initialisation but leaves its changes to the
// standard dialog's parts to a timer tick, recording what it found and where it moved the name
// field. The scripts work on both windows, with sent messages for immediate effects and a posted
// command to close, and store what they see in locals captured by reference. Those locals and the
// dialog's recorded fields are compared once DoModal has returned.
extern const mx::resource_set res_client;

namespace {

// A save dialog on the two-choice template, arranged on its first tick the
// way the program's own file dialogs do it.
class choice_dialog : public CFileDialog {
public:
    choice_dialog(const char* folder, CWnd* parent = nullptr)
        : CFileDialog(FALSE, "txt", "Text1.txt", OFN_HIDEREADONLY, "Text Documents (*.txt)|*.txt||", parent) {
        m_ofn.Flags |= OFN_ENABLETEMPLATE;
        m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILEDLG_CHOICE);
        m_ofn.lpstrInitialDir = folder;
        m_ofn.lpstrTitle = "Save As Text";
    }
    // Starts at 1 to match the radio checked in OnInitDialog; OnSecond is what changes it.
    int choice = 1;
    bool parts_at_tick = false;
    // The name field's new place in the standard dialog's client coordinates, kept so that a test
    // can compare it with the place found later.
    CRect moved;

protected:
    BOOL OnInitDialog() override {
        CFileDialog::OnInitDialog();
        // The lookup is on the pane itself, so these two radios can be captioned here, before the
        // tick that reaches for the standard dialog.
        GetDlgItem(1227)->SetWindowText("Pipe Delimited");
        GetDlgItem(1100)->SetWindowText("Tab Delimited");
        CheckDlgButton(1227, BST_CHECKED);
        SetTimer(100, 200, nullptr);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR id) {
        if (id != 100) return;
        // Makes the timer one-shot. A second tick would widen the name field by another 100
        // pixels.
        KillTimer(100);
        CWnd* std_dlg = GetParent();
        // The chain stops at the first null, so a missing parent or part gives false instead of a
        // call through a null pointer.
        parts_at_tick = std_dlg && std_dlg->GetDlgItem(1148) && std_dlg->GetDlgItem(1136) &&
                        std_dlg->GetDlgItem(1089) && std_dlg->GetDlgItem(IDOK) &&
                        std_dlg->GetDlgItem(IDCANCEL);
        if (!parts_at_tick) return;
        std_dlg->GetDlgItem(IDOK)->SetWindowText("Next >");
        CWnd* name = std_dlg->GetDlgItem(1148);
        name->GetWindowRect(&moved);
        // GetWindowRect gives screen coordinates while MoveWindow wants those of the parent's
        // client area. Without the conversion the field would shift by the dialog's position on
        // the screen.
        std_dlg->ScreenToClient(&moved);
        // Moving just the right edge keeps the field's place and height and makes it 100 pixels
        // wider.
        moved.right += 100;
        name->MoveWindow(&moved);
        std_dlg->GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
    }
    afx_msg void OnSecond() { choice = 2; }
    DECLARE_MESSAGE_MAP()
};

// The radio's click is a command sent to its parent, the pane, so this map receives it and not the
// standard dialog.
BEGIN_MESSAGE_MAP(choice_dialog, CFileDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(1100, &choice_dialog::OnSecond)
END_MESSAGE_MAP()

TEST(FileDialogTemplate, ProgramArrangesStandardPartsAndPostedOkEndsWithTheName) {
    mx::add_resource_set(&res_client);
    mxtest::TempDir dir;
    dir.write("old.txt", "x");
    choice_dialog dlg(dir.path().c_str());
    std::string button_text, second_text;
    CRect seen;
    bool cancel_hidden = false;
    bool pane_child = false;
    // The script has to be in place before DoModal, which does not return until the dialog closes.
    // The entry names the expected kind, title and template.
    mxtest::responder script({
        {mx::modal_kind::file_dialog, "Save As Text", "", mxtest::run([&](HWND std_dlg) {
             HWND pane = dlg.m_hWnd;
             pane_child = ::GetParent(pane) == std_dlg;
             // Runs the tick at this point instead of waiting for the 200 ms to pass; the captions
             // and positions read below depend on it.
             ASSERT_TRUE(mxtest::fire_timer(pane, 100));
             char buf[64] = {};
             ::GetWindowTextA(::GetDlgItem(std_dlg, IDOK), buf, sizeof buf);
             button_text = buf;
             ::GetWindowTextA(::GetDlgItem(pane, 1100), buf, sizeof buf);
             second_text = buf;
             CWnd* name = CWnd::FromHandle(::GetDlgItem(std_dlg, 1148));
             name->GetWindowRect(&seen);
             // The same conversion as in OnTimer, so that seen and moved are in one coordinate
             // system.
             CWnd::FromHandle(std_dlg)->ScreenToClient(&seen);
             cancel_hidden = !::IsWindowVisible(::GetDlgItem(std_dlg, IDCANCEL));
             ::SendMessageA(::GetDlgItem(pane, 1100), BM_CLICK, 0, 0);
             ::SetWindowTextA(::GetDlgItem(std_dlg, 1148), "report");
             ::PostMessageA(std_dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
         }),
         IDD_FILEDLG_CHOICE},
    });
    // The script's IDOK is posted, so it waits in the queue until the script has returned, by
    // which time the name field already holds "report".
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(pane_child);
    EXPECT_TRUE(dlg.parts_at_tick);
    EXPECT_EQ(button_text, "Next >");
    EXPECT_EQ(second_text, "Tab Delimited");
    EXPECT_EQ(seen, dlg.moved);
    EXPECT_TRUE(cancel_hidden);
    // BM_CLICK on 1100 sends BN_CLICKED to the pane, which runs OnSecond and turns 1 into 2.
    EXPECT_EQ(dlg.choice, 2);
    // The typed "report" has no extension, so the constructor's "txt" is added, and the initial
    // folder goes in front: "report" becomes the folder plus "/report.txt".
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), dir.path() + "/report.txt");
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    mx::reset_resource_sets();
}

TEST(FileDialogTemplate, PaneOfADialogWithAnOwnerTakesClicks) {
    mx::add_resource_set(&res_client);
    mxtest::TempDir dir;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200),
                               nullptr, 0));
    choice_dialog dlg(dir.path().c_str(), &owner);
    bool owner_off = false, dialog_on = false;
    mxtest::responder script({
        {mx::modal_kind::file_dialog, "Save As Text", "", mxtest::run([&](HWND std_dlg) {
             // A modal dialog disables its owner. The pane sits inside the dialog, so it must stay
             // enabled for the click to reach the radio.
             owner_off = !::IsWindowEnabled(owner.m_hWnd);
             dialog_on = ::IsWindowEnabled(std_dlg) && ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, 1100));
             ::SendMessageA(::GetDlgItem(dlg.m_hWnd, 1100), BM_CLICK, 0, 0);
             ::PostMessageA(std_dlg, WM_COMMAND, IDOK, 0);
         }),
         IDD_FILEDLG_CHOICE},
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(owner_off);
    EXPECT_TRUE(dialog_on);
    EXPECT_EQ(dlg.choice, 2);
    // The owner must be usable again once DoModal has returned.
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
    mx::reset_resource_sets();
}

// The id of the part (of the standard dialog or of the pane) that holds
// the focus; 0 when none does.
int focused_part(HWND std_dlg, HWND pane) {
    // Climbs from the focused window to the nearest ancestor that is a direct child of the dialog
    // or the pane. If the focus is in an inner window of control 1148, the first pass fails and
    // the next one returns 1148.
    for (HWND h = ::GetFocus(); h; h = ::GetParent(h))
        if (::GetParent(h) == std_dlg || ::GetParent(h) == pane) return ::GetDlgCtrlID(h);
    return 0;
}

// The pane's controls take their place in the standard dialog's tab
// order: Tab leaves the pane after its last control (for the first part
// of the dialog) and Shift+Tab before its first; the arrows still move
// within the pane's radio group.
TEST(FileDialogTemplate, TabWalksThroughThePaneAndOutAgain) {
    mx::add_resource_set(&res_client);
    mxtest::TempDir dir;
    choice_dialog dlg(dir.path().c_str());
    struct step {
        const char* what;
        int from;  // the part given the focus first (0: where it is)
        UINT vk, mods;
        int focus;
    };
    // Rows with from 0 carry on from the previous row, so their order matters: the last row needs
    // the focus that Down left on 1100.
    const step steps[] = {
        {"Tab from the name", 1148, VK_TAB, 0, IDOK},
        {"Tab to the type", 0, VK_TAB, 0, 1136},
        {"Tab to Cancel", 0, VK_TAB, 0, IDCANCEL},
        {"Tab into the pane", 0, VK_TAB, 0, 1227},
        {"Tab out of the pane to the first part", 0, VK_TAB, 0, 1137},
        {"Shift+Tab out of the pane", 1227, VK_TAB, MK_SHIFT, IDCANCEL},
        {"Down within the pane's group", 1227, VK_DOWN, 0, 1100},
        {"Tab from the group's second radio", 0, VK_TAB, 0, 1137},
    };
    std::vector<int> seen;
    bool second_checked = false;
    mxtest::responder script({
        {mx::modal_kind::file_dialog, "Save As Text", "", mxtest::run([&](HWND std_dlg) {
             HWND pane = dlg.m_hWnd;
             for (const step& s : steps) {
                 if (s.from) {
                     // GetDlgItem searches direct children, so a control of the pane is not found
                     // through the standard dialog; the pane is tried first and then the dialog.
                     HWND to = ::GetDlgItem(pane, s.from);
                     ::SetFocus(to ? to : ::GetDlgItem(std_dlg, s.from));
                     mxtest::pump();
                 }
                 mxtest::keyboard_key(std_dlg, s.vk, s.mods);
                 mxtest::pump();
                 seen.push_back(focused_part(std_dlg, pane));
                 // An arrow key in a radio group must check the button as well as focus it, so the
                 // check state is read at this step.
                 if (s.vk == VK_DOWN)
                     second_checked =
                         ::SendMessageA(::GetDlgItem(pane, 1100), BM_GETCHECK, 0, 0) == BST_CHECKED;
             }
             ::PostMessageA(std_dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
         }),
         IDD_FILEDLG_CHOICE},
    });
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    // Guards the indexing below and shows that the script got through the whole table.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], steps[i].focus) << steps[i].what;
    EXPECT_TRUE(second_checked);
    mx::reset_resource_sets();
}

}  // namespace
