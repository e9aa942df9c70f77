// The drive's words "focus" and "shown" (test builds only, with MX_TEST_HOOKS): the
// keyboard focus to the grid a user would click into, so that the drive's
// keys ("key 0 ...") reach it. Registered by a static object.
//   focus [CLASS]   the first visible window of class CLASS (default
//                   "GXWND", the grids) inside the active view of the
//                   main frame (the view its commands go to); a grid
//                   without a current cell gets its first cell, as a
//                   click on it would
//   shown CLASS     how many windows of class CLASS show in the main
//                   window (a pane hidden by a command counts no more)
//   focuslist       the selected row of the list that holds the keyboard
//                   focus, its first column quoted ("none" when no row is
//                   selected); fails when the focus is in no list
//   focusid         the control that holds the keyboard focus: its id and
//                   its window class ("1152 Edit"); fails when no window
//                   holds it
// and the condition
//   focus [CLASS]   the keyboard focus is in that window (the keys reach
//                   it)
#include <string>
#include <vector>

#include "grid/view/gxwnd.h"
#include "mfc/frame/framewnd.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/listctrl.h"
#include "support/blackbox.h"
#include "support/blackbox_drive.h"

namespace {

// The first visible descendant of parent of class cls (depth first, in
// child order); null when none.
HWND visible_of_class(HWND parent, const std::string& cls, int depth = 0) {
    if (!parent || depth > 12) return nullptr;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        char name[64] = {};
        ::GetClassNameA(c, name, sizeof name);
        if (cls == name) return c;
        if (HWND found = visible_of_class(c, cls, depth + 1)) return found;
    }
    return nullptr;
}

// The window of class cls the keys should reach (see focus), its frame
// into frame; "" or why there is none.
std::string keytarget(const std::string& cls, HWND* target, CFrameWnd** frame) {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main || !main->m_hWnd) return "no main frame";
    // The view the commands go to, else the active window.
    *frame = main->GetActiveFrame();
    CWnd* within = *frame ? static_cast<CWnd*>((*frame)->GetActiveView()) : nullptr;
    if (!within || !within->m_hWnd) within = main->MDIGetActive();
    if (!within || !within->m_hWnd) return "no active window";
    *target = visible_of_class(within->m_hWnd, cls);
    if (!*target) return "no visible " + cls + " in the active window";
    return "";
}

// The condition: the keyboard focus is in the window the verb would focus.
bool focusheld(const std::vector<std::string>& args) {
    if (args.size() > 1) return false;
    HWND target = nullptr;
    CFrameWnd* frame = nullptr;
    if (!keytarget(args.empty() ? "GXWND" : args[0], &target, &frame).empty()) return false;
    for (HWND f = ::GetFocus(); f; f = ::GetParent(f))
        if (f == target) return true;
    return false;
}

std::string focus(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() > 1) return "focus takes one window class at most";
    const std::string cls = args.empty() ? "GXWND" : args[0];
    HWND target = nullptr;
    CFrameWnd* frame = nullptr;
    const std::string why = keytarget(cls, &target, &frame);
    if (!why.empty()) return why;
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // The main window active again (a notice that came and went may have
    // taken it), then the focus.
    ::SetForegroundWindow(main->m_hWnd);
    ::SetFocus(target);
    if (auto* grid = dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(target))) {
        ROWCOL row = 0, col = 0;
        if (!grid->GetCurrentCell(&row, &col)) grid->SetCurrentCell(1, 1);
    }
    CString caption;
    if (frame && frame->m_hWnd) frame->GetWindowText(caption);
    *detail = "in \"" + std::string(caption.GetString()) + "\"";
    return "";
}

// The visible windows of class cls below parent (depth first).
int count_of_class(HWND parent, const std::string& cls, int depth = 0) {
    if (!parent || depth > 12) return 0;
    int n = 0;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        char name[64] = {};
        ::GetClassNameA(c, name, sizeof name);
        if (cls == name) ++n;
        n += count_of_class(c, cls, depth + 1);
    }
    return n;
}

std::string shown(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 1) return "shown needs a window class";
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd) return "no main window";
    *detail = std::to_string(count_of_class(main->m_hWnd, args[0]));
    return "";
}

std::string focuslist(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "focuslist takes nothing";
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetFocus()));
    if (!list) return "the focus is in no list";
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    *detail = row < 0 ? "none" : mxtest::black_box_quote(list->GetItemText(row, 0).GetString());
    return "";
}

std::string focusid(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "focusid takes nothing";
    HWND f = ::GetFocus();
    if (!f) return "no window holds the focus";
    char name[64] = {};
    ::GetClassNameA(f, name, sizeof name);
    *detail = std::to_string(::GetDlgCtrlID(f)) + " " + name;
    return "";
}

struct registrar {
    registrar() {
        mxtest::drive_add_verb("focusid", &focusid);
        mxtest::drive_add_verb("focuslist", &focuslist);
        mxtest::drive_add_verb("focus", &focus);
        mxtest::drive_add_verb("shown", &shown);
        mxtest::drive_add_condition("focus", &focusheld);
    }
} const kregistrar;

}  // namespace
