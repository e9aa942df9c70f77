// cbatstkdlg: running the ticked batches, searching and folding the trees,
// and the transfers of the user's batch files.
#include <cstdio>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "link/net/webtask.h"
#include "planner/batstkdlg.h"
#include "planner/io/plbatch.h"
#include "query/showqueryerr.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/cusrfiledlg.h"

namespace {

// Shown when runbatchcmd reports that the joined batches exceed what one command may hold; nothing
// is sent then.
constexpr char ktoolong[] = "Command line contains too may parameters. Please reduce some parameters.";
constexpr char knotfound[] = "Search string not found";

}  // namespace

// The command has two parts gathered from different places: user batches come from the rows of the
// selected list, maker batches from a walk over the maker's tree. So user batches keep the list's
// order, while maker batches follow the tree's order, whatever order they were ticked in.
int cbatstkdlg::buildcmd(std::string& out) {
    std::vector<std::string> user;
    static char cell[clistctrl::krecordsize];
    for (int i = 0; i < selected.GetItemCount(); ++i) {
        char type[20];
        // Rows of type "ZANT" are left out here because the tree walk below supplies the maker's
        // batches; taking them here too would name them twice.
        if (strieq(selected.getitemtext(type, i, 1), "ZANT")) continue;
        user.emplace_back(selected.getitemtext(cell, i, 0));
    }
    // The maker part: the ticked items depth first, at most 2000, each as
    // its code without zero filling.
    chosen_.clear();
    std::vector<std::string> codes;
    for (HTREEITEM it = makertree.GetRootItem(); it && static_cast<int>(chosen_.size()) < kmaxchosen;
         it = makertree.nextitem(it)) {
        int image = -1;
        // Only image 1 counts as ticked, so folders and groups (image 2) are passed over, but the
        // walk still goes on to their children.
        if (makertree.getimage(&image, it) != 0 || image != 1) continue;
        chosen_.push_back(it);
        char code[ctlmngr::kcodesize] = "";
        if (mngr_) mngr_->itemcode(code, sizeof code, it, &makertree, 0, nullptr);
        codes.emplace_back(code);
    }
    // Only the too-long case speaks to the user; a bad path goes to the log, and other outcomes
    // just return -1.
    switch (plio::runbatchcmd(user, codes, out)) {
    case plio::runresult::ok: return 0;
    case plio::runresult::toolong: AfxMessageBox(ktoolong); return -1;
    case plio::runresult::badpath:
        dlog("RunBatch not sent: a batch path holds a brace, \"|\" or a control character");
        return -1;
    default: return -1;
    }
}

// The selected list is checked before the base class, so an empty list gets the batch message and
// the base checks do not run.
int cbatstkdlg::validate(const char* code) {
    if (selected.GetItemCount() == 0) {
        showqueryerr(6, "batch");
        return -1;
    }
    return cqdialog::validate(code);
}

// The argument is ignored, as the command is built afresh from the ticks at each call. A 0 means
// the command was handed to trigger, not that the query succeeded.
int cbatstkdlg::execute(const char*) {
    std::string cmd;
    if (buildcmd(cmd) != 0) return -1;
    cqdialog::trigger(cmd.c_str());  // the trigger reports its own outcome
    return 0;
}

void cbatstkdlg::onexecute() {
    if (validate(nullptr) == 0) execute(nullptr);
}

int cbatstkdlg::search(ctreectrl* tree, int edit) {
    CString text;
    GetDlgItemText(edit, text);
    char t[2000];
    strncpyz(t, text.GetString());
    strtrimlr(t, t, " \t");
    // A blank search returns -1 without the beep and message that a real miss gets.
    if (!t[0]) return -1;
    if (searchtree(tree, t, 0)) return 0;
    ::MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox(knotfound);
    return -1;
}

void cbatstkdlg::treemenu(ctreectrl* tree) {
    CMenu menu;
    if (!tree || !menu.LoadMenu(kmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->RemoveMenu(kshowcos, MF_BYCOMMAND);
    int image = -1;
    // Image 2 marks a group or folder, which cannot be ticked, so the unselect entry is dropped
    // for it.
    if (HTREEITEM sel = tree->GetSelectedItem(); sel && tree->getimage(&image, sel) == 0 && image == 2)
        popup->RemoveMenu(kunselect, MF_BYCOMMAND);
    CPoint pt;
    ::GetCursorPos(&pt);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

// The menu command does not say which tree it was opened on, so the tree with the keyboard focus
// decides. With the focus elsewhere nothing happens.
void cbatstkdlg::onunselectall() {
    CWnd* focus = GetFocus();
    if (focus == &makertree || (focus && focus->m_hWnd == makertree.m_hWnd))
        unselectmaker();
    else if (focus && focus->m_hWnd == usertree.m_hWnd)
        unselectuser();
}

void cbatstkdlg::oncollapse() {
    CWnd* focus = GetFocus();
    if (focus && focus->m_hWnd == makertree.m_hWnd)
        collapsetree(&makertree);
    else if (focus && focus->m_hWnd == usertree.m_hWnd)
        collapsetree(&usertree);
}

void cbatstkdlg::onupload() {
    char path[cglob::kfolder + 16];
    // The 16 spare bytes hold "/ubatch.lst", which takes 12 with its terminator.
    std::snprintf(path, sizeof path, "%s/%s", glob.ubatchdir, "ubatch.lst");
    if (listing(path) != 0) {
        AfxMessageBox(knoserver);
        return;
    }
    cusrfiledlg dlg("Upload", path, "ubatch", "|UserBatch Files (*.bt)", "batch", 1, 0, nullptr, nullptr);
    dlg.setoptions("T_USRVER|L_UPSRVER");
    // The tree is refilled only when pickupload returns 0; ondownload has no such step, as it
    // leaves the user's tree alone.
    if (dlg.pickupload() == 0) reloaduser();
}

void cbatstkdlg::ondownload() {
    char path[cglob::kfolder + 16];
    std::snprintf(path, sizeof path, "%s/%s", glob.ubatchdir, "ubatch.lst");
    if (listing(path) != 0) {
        AfxMessageBox(knoserver);
        return;
    }
    cusrfiledlg dlg("Download", path, "ubatch", "|UserBatch Files (*.bt)", "batch", 1, 0, nullptr, nullptr);
    dlg.setoptions("T_USRVER|L_DNSRVER");
    dlg.DoModal();
}
