// cbtpldlg: the query dialog that builds a command, the command's meaning,
// and the drop target that shows a passing drag.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "mainwnd/cchildfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/querykinds.h"
#include "planner/btpldlg.h"
#include "planner/io/plcmds.h"
#include "query/qdesc.h"
#include "rcs/clipboard.h"
#include "textutil/strings.h"

namespace {

// Opens the query dialog for a command: its first word is looked up among the query titles, the
// matching item is selected in the navigator, and the whole command goes on the clipboard. A
// one-shot timer then has the query view paste it. The meaning path takes the same route with
// qdesc on, so text is gathered on the way and shown in a box after the paste. The drop target
// only moves the drag image and accepts no drop.
constexpr char knodialog[] = "No Dialog found for this Query!";
constexpr char kfinder[] = "Dialog Finder Status";
constexpr char khint[] = "Execute '%s' Query Trigger to display companies";

// The navigator's display title of an item (the item itself without one).
const char* displaytitle(const char* item) {
    const int i = qkinds::find(item);
    return i >= 0 && querykinds[i].display[0] ? querykinds[i].display : item;
}

}  // namespace

char* cbtpldlg::getselcmd(char* out, int size) {
    if (!out || size <= 0) return out;
    out[0] = '\0';
    int last = -1;
    // The walk ends at -1 and keeps the highest index: with rows 2 and 5 selected, row 5 is read.
    // With no selection, out stays empty.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        last = i;
    if (last >= 0) list.getitemtext(out, size, last, 0);
    return out;
}

void cbtpldlg::onviewcmd() {
    static char cmd[plio::kMaxCmd];
    viewdialog(getselcmd(cmd, sizeof cmd));
}

void cbtpldlg::onmeaningcmd() {
    static char cmd[plio::kMaxCmd];
    meaning(getselcmd(cmd, sizeof cmd));
}

void cbtpldlg::meaning(const char* text) {
    qdesc::start();
    std::memset(qdesc::text, 0, sizeof qdesc::text);
    qdesc::pos = 0;
    viewdialog(text);
}

void cbtpldlg::viewdialog(const char* text) {
    if (!text || !*text) return;
    char verb[plio::kMaxCmd];
    const char* blank = std::strchr(text, ' ');
    const std::size_t n = blank ? static_cast<std::size_t>(blank - text) : std::strlen(text);
    // A verb longer than the buffer is cut to leave room for the terminator; "ABC X Y" gives n = 3
    // and the verb "ABC".
    std::memcpy(verb, text, n < sizeof verb ? n : sizeof verb - 1);
    verb[n < sizeof verb ? n : sizeof verb - 1] = '\0';
    strtrimlr(verb, verb, " ");
    char item[200] = "";
    if (glob.querytitles.getst(verb, item, sizeof item) < 0 || !item[0]) {
        MessageBox(knodialog, kfinder, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int group = cqdview::findquerygroup(item);
    if (qdesc::on) {
        char hint[sizeof item + sizeof khint];
        std::snprintf(hint, sizeof hint, khint, displaytitle(item));
        qdesc::append(hint);
    }
    // With qdesc on, the query frame is not brought up, but one that findframe returns still gets
    // the selection.
    if (!qdesc::on && group >= 0) theapp.showqueryfrm();
    if (group >= 0) {
        auto* frame = dynamic_cast<cchildfrm*>(theapp.findframe(theapp.querytemplate()));
        if (frame && group < cmfcoutlookbar::kpanes && frame->navbar.panes[group]) {
            frame->showgroup(group);
            frame->navbar.panes[group]->selectitem(item, -1, 0);
        }
    }
    cclipboard clip;
    clip.open("w");
    clip.puttext(text);
    clip.close();
    // Setting the same timer id again restarts it, so two quick requests lead to one paste, with
    // the later command on the clipboard.
    SetTimer(kviewtimer, kviewms);
}

void cbtpldlg::OnTimer(UINT_PTR id) {
    if (id != kviewtimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // Windows timers repeat until killed; killing it first also keeps the message box loop below
    // from firing it again.
    KillTimer(kviewtimer);
    if (cqdview* view = cqdview::get()) view->pastequery();
    if (!qdesc::on) return;
    // Stopped only after the paste, so text appended during the paste is still gathered.
    qdesc::stop();
    if (qdesc::text[0]) {
        // The text is copied: the box runs a loop in which the mode may
        // write again.
        const std::string shown = qdesc::text;
        std::memset(qdesc::text, 0, sizeof qdesc::text);
        qdesc::pos = 0;
        AfxMessageBox(shown.c_str(), MB_OK | MB_ICONINFORMATION);
    }
}

// ---- the drop target ------------------------------------------------------------------

DROPEFFECT cbtpldlg::droptarget::OnDragEnter(CWnd* wnd, COleDataObject*, DWORD, CPoint point) {
    // Pairs with the DragLeave in OnDrop and OnDragLeave, which hides the image and unlocks the
    // window.
    CImageList::DragEnter(wnd, point);
    return DROPEFFECT_NONE;
}

DROPEFFECT cbtpldlg::droptarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) {
    CImageList::DragMove(point);
    return DROPEFFECT_COPY;
}

BOOL cbtpldlg::droptarget::OnDrop(CWnd* wnd, COleDataObject*, DROPEFFECT, CPoint) {
    CImageList::DragLeave(wnd);
    return FALSE;
}

void cbtpldlg::droptarget::OnDragLeave(CWnd* wnd) { CImageList::DragLeave(wnd); }
