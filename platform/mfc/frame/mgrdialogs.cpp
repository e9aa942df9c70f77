// The windows-manager and ribbon customisation dialogs, and the frame's
// windows-manager command.
#include "mfc/frame/mgrdialogs.h"

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ctldefs.h"
#include "mfc/wnd/qtbridge.h"

#ifndef IDHELP
// Runs a modal dialog that lists a frame's MDI child windows and can activate or close the
// selected one, and sets up a second, fixed dialog for the ribbon. The frame's OnCmdMsg opens the
// first dialog when the stored command id arrives and no other handler took it. The dialog fills
// its list box from the MDI client's children and keeps their handles in a vector running parallel
// to the rows, so a row number is enough to find the window again.
#define IDHELP 9
#endif

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The list box has no LBS_SORT style, and fill() depends on that: AddString then appends, so row n
// matches m_windows[n]. With sorted rows, selected() would return the handle of another window.
const mx::dlg_item kWindowsItems[] = {
    {"ListBox", kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, IDC_AFX_WINDOWS_LIST, "", 7, 7,
     160, 110, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDC_AFX_WINDOWS_ACTIVATE, "&Activate", 175, 7, 60,
     14, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDOK, "OK", 175, 24, 60, 14, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDC_AFX_WINDOWS_CLOSE, "&Close Window(s)", 175, 41, 60,
     14, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDHELP, "&Help", 175, 103, 60, 14, nullptr, 0, 0},
};
const mx::dlg_item kCustomizeItems[] = {
    {"Static", kChild, 0, -1, "The ribbon's commands and key tips are fixed by the program.", 7, 7, 200, 20,
     nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 95, 35, 50, 14, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, "Cancel", 150, 35, 50, 14, nullptr, 0, 0},
};
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
const mx::dlg_template kTemplates[] = {
    {static_cast<int>(IDD_AFX_WINDOWS_MANAGER), "Windows", kModal, 0, 0, 0, 242, 124, false, "MS Sans Serif",
     8, true, kWindowsItems, sizeof kWindowsItems / sizeof kWindowsItems[0]},
    {static_cast<int>(IDD_AFX_RIBBON_CUSTOMIZE), "Customize", kModal, 0, 0, 0, 207, 56, false,
     "MS Sans Serif", 8, true, kCustomizeItems, sizeof kCustomizeItems / sizeof kCustomizeItems[0]},
};
// The 2 is the number of entries in kTemplates and has to change with that array.
const mx::resource_set kSet = {"frame-dialogs", nullptr, 0, kTemplates, 2, nullptr, 0};

}  // namespace

void mx::register_manager_dialogs() noexcept { mx::add_resource_set(&kSet); }

IMPLEMENT_DYNAMIC(CMFCWindowsManagerDialog, CDialog)
IMPLEMENT_DYNAMIC(CMFCRibbonCustomizeDialog, CDialog)

BEGIN_MESSAGE_MAP(CMFCWindowsManagerDialog, CDialog)
    ON_COMMAND(IDC_AFX_WINDOWS_ACTIVATE, &CMFCWindowsManagerDialog::OnActivate)
    ON_COMMAND(IDC_AFX_WINDOWS_CLOSE, &CMFCWindowsManagerDialog::OnCloseWindow)
END_MESSAGE_MAP()

CMFCWindowsManagerDialog::CMFCWindowsManagerDialog(CMDIFrameWnd* frame, BOOL help_button)
    : CDialog((mx::register_manager_dialogs(), IDD_AFX_WINDOWS_MANAGER), frame),
      m_frame(frame),
      m_help(help_button) {}

BOOL CMFCWindowsManagerDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template always contains the Help button, so it is hidden here when the frame did not
    // ask for it.
    if (!m_help)
        if (CWnd* h = GetDlgItem(IDHELP)) h->ShowWindow(SW_HIDE);
    fill();
    return TRUE;
}

// Rebuilds the rows and m_windows together, both on opening and after a close request. The vector
// is emptied before the early returns, so a missing list, frame or client leaves selected() with
// nothing to return.
void CMFCWindowsManagerDialog::fill() {
    m_windows.clear();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_AFX_WINDOWS_LIST));
    if (!list) return;
    list->ResetContent();
    if (!m_frame || !m_frame->m_hWndMDIClient) return;
    if (mx::window_record* r = mx::table_get(m_frame->m_hWndMDIClient)) {
        for (HWND k : r->children) {
            // Only handles that already have a permanent CWnd object of the MDI child type are
            // listed; other children of the client are skipped in both the list and the vector,
            // which keeps the two aligned.
            CWnd* w = CWnd::FromHandlePermanent(k);
            if (!DYNAMIC_DOWNCAST(CMDIChildWnd, w)) continue;
            CString text;
            w->GetWindowText(text);
            list->AddString(text);
            m_windows.push_back(k);
        }
    }
    if (!m_windows.empty()) list->SetCurSel(0);
}

// With no selection GetCurSel gives LB_ERR, which is -1, and the range check turns that into a
// null handle.
HWND CMFCWindowsManagerDialog::selected() const {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_AFX_WINDOWS_LIST));
    int i = list ? list->GetCurSel() : -1;
    return i >= 0 && i < static_cast<int>(m_windows.size()) ? m_windows[static_cast<std::size_t>(i)]
                                                            : nullptr;
}

// The dialog ends with IDOK even when nothing was selected or the handle no longer maps to an MDI
// child; in that case no window is activated.
void CMFCWindowsManagerDialog::OnActivate() {
    HWND w = selected();
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(w));
    if (child && m_frame) m_frame->MDIActivate(child);
    EndDialog(IDOK);
}

void CMFCWindowsManagerDialog::OnCloseWindow() {
    HWND w = selected();
    // SendMessage returns only after the child has handled WM_CLOSE, so the fill() below sees the
    // result: a child that refused to close is listed again. The dialog stays open for further
    // closes.
    if (w && mx::table_get(w)) ::SendMessage(w, WM_CLOSE, 0, 0);
    fill();
}

// The comma expression registers the templates before CDialog receives the template id. The
// constructor body would be too late, because base classes are initialised first.
CMFCRibbonCustomizeDialog::CMFCRibbonCustomizeDialog(CWnd* parent, CMFCRibbonBar* ribbon)
    : CDialog((mx::register_manager_dialogs(), IDD_AFX_RIBBON_CUSTOMIZE), parent), m_ribbon(ribbon) {}

// ---- the frame's command ------------------------------------------------------

void CMDIFrameWndEx::EnableWindowsDialog(UINT id, LPCSTR text, BOOL show_always, BOOL show_help) {
    // An id of 0 leaves the command switched off, since OnCmdMsg tests for it.
    m_uiWindowsDlgMenuId = id;
    m_strWindowsDlgMenuText = text ? text : "";
    m_bShowWindowsDlgAlways = show_always;
    m_bShowWindowsDlgHelpButton = show_help;
}

void CMDIFrameWndEx::EnableWindowsDialog(UINT id, UINT text_id, BOOL show_always, BOOL show_help) {
    const char* s = mx::find_string(text_id);
    EnableWindowsDialog(id, s ? s : "", show_always, show_help);
}

INT_PTR CMDIFrameWndEx::ShowWindowsDialog() {
    CMFCWindowsManagerDialog dlg(this, m_bShowWindowsDlgHelpButton);
    return dlg.DoModal();
}

BOOL CMDIFrameWndEx::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    // The program's own handlers come first; the windows-manager command
    // is answered here only when nothing on the route takes it.
    if (CMDIFrameWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    // The test for 0 keeps a frame that never enabled the dialog from answering a command whose id
    // is 0.
    if (m_uiWindowsDlgMenuId == 0 || id != m_uiWindowsDlgMenuId) return FALSE;
    if (code == CN_UPDATE_COMMAND_UI) {
        if (extra) static_cast<CCmdUI*>(extra)->Enable(TRUE);
        return TRUE;
    }
    if (code == CN_COMMAND) {
        // A non-null info means the caller only asks whether a handler exists, so the answer is
        // TRUE but the dialog must not open.
        if (!info) ShowWindowsDialog();
        return TRUE;
    }
    return FALSE;
}
