// A window's find box.
#include "frame/findwnd.h"

namespace findwnd {

// Manages one modeless find box through a pointer its owner keeps. showfindwnd creates the box or
// shows it again, and findasked turns its notifications into a search text and case flag. The
// owner's pointer must start as null.
bool isfindkey(const MSG* msg) {
    return msg->message == WM_KEYDOWN && msg->wParam == 'F' && GetKeyState(VK_CONTROL) < 0;
}

void showfindwnd(CFindReplaceDialog*& find, CWnd* owner) {
    if (find && find->GetSafeHwnd()) {
        find->ShowWindow(SW_SHOW);
        return;
    }
    auto* dlg = new CFindReplaceDialog;
    if (!dlg->Create(TRUE, "", nullptr, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, owner)) {
        delete dlg;
        return;
    }
    find = dlg;
    find->ShowWindow(SW_SHOW);
}

void hidefindwnd(CFindReplaceDialog* find) {
    if (find && find->GetSafeHwnd()) find->ShowWindow(SW_HIDE);
}

int findwndshown(CFindReplaceDialog* find) {
    return find && find->GetSafeHwnd() && find->IsWindowVisible() ? 1 : 0;
}

CWnd* msgowner(CFindReplaceDialog* find, CWnd* owner) { return findwndshown(find) ? find : owner; }

bool findasked(CFindReplaceDialog*& find, LPARAM lp, CString& text, BOOL& matchcase) {
    CFindReplaceDialog* dlg = CFindReplaceDialog::GetNotifier(lp);
    if (!dlg || dlg != find) return false;
    // Tested before FindNext: a closing box deletes itself, so the owner's pointer is cleared here
    // and the next showfindwnd creates a new box.
    if (dlg->IsTerminating()) {
        find = nullptr;
        return false;
    }
    if (!dlg->FindNext()) return false;
    text = dlg->GetFindString();
    matchcase = dlg->MatchCase();
    return true;
}

}  // namespace findwnd
