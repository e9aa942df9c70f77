// cbtpldlg: running the selected rows and copying them to the clipboard.
#include <string>

#include "core/cglob.h"
#include "planner/btpldlg.h"
#include "planner/io/plcmds.h"
#include "rcs/clipboard.h"

int cbtpldlg::runcmds() {
    CWaitCursor wait;
    int sent = 0;
    static char cmd[plio::kMaxCmd];
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (!(list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        list.getitemtext(cmd, i, 0);
        const int mode = glob.planmode, off = glob.planoff;
        glob.planmode = 0;
        glob.planoff = 1;
        glob.sendcmd(cmd, 0);  // the send routine reports its own failures
        glob.planmode = mode;
        glob.planoff = off;
        ++sent;
    }
    if (sent) {
        glob.outqdirty = 1;
        refresh();
    } else {
        AfxMessageBox("Please select a command in planner to run");
    }
    return sent;
}

void cbtpldlg::copycmds() {
    UpdateData(TRUE);
    std::string text;
    static char row[plio::kMaxCmd];
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (!(list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
        text += list.getitemtext(row, i, 0);
        text += '\n';
    }
    cclipboard clip;
    if (text.empty() || clip.open("w") != 0) {
        clip.close();
        AfxMessageBox("No selection!");
        return;
    }
    clip.close();
    if (clip.open("a") != 0) {
        clip.close();
        AfxMessageBox("No selection!");
        return;
    }
    clip.putline(text.c_str());
    clip.close();
}

BOOL cbtpldlg::PreTranslateMessage(MSG* msg) {
    tips.RelayEvent(msg);
    const BOOL done = CDialogEx::PreTranslateMessage(msg);
    // Insert in the list inserts a command (the list's key notification
    // does not carry that key).
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_INSERT && msg->hwnd == list.GetSafeHwnd()) {
        oninsert();
        return TRUE;
    }
    if (msg && msg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        if (msg->wParam == 'C') {
            copycmds();
            return TRUE;
        }
        if (msg->wParam == 'V') {
            pastecmds();
            return TRUE;
        }
    }
    return done;
}
