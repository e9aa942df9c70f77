// cbatchopdlg: the page's buttons (legend, abort, copy, refresh,
// download), the find window and the page's slot in the planner.
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "planner/batchopdlg.h"
#include "planner/btpldlg.h"
#include "planner/legenddlg.h"
#include "planner/plgridutil.h"
#include "query/cqmngr.h"
#include "link/ui/csaveqdlg.h"
#include "win32/files.h"

namespace {

// Runs the buttons and find commands of a page built on a grid of queries, and registers that page
// with the planner as slot 0. Apart from the legend, the button handlers just forward to methods
// that do the work. Aborting and sending queued queries lead back to refresh, which downloads the
// list again and hands it to loadq. Copying goes the other way, from selected grid rows into
// planner_.
constexpr char kabortask[] =
    "This will abort all queries, which has to be send to server and which are pending/running at server.";
constexpr char kabortfailed[] = "Failed to abort queries";
constexpr char knoselection[] = "Please select a command from batch to export to planner!";
constexpr char kqueuekey[] = "-cmdkey[0]~-aggcmdkey[0]";
constexpr char kqueuetype[] = "alloutqf";

cbtplpage* makequeuepage() { return new cbatchopdlg; }

// The constructor runs during static initialization, so setpagecreator must not depend on globals
// of other files that may not be built yet.
struct installer {
    installer() noexcept { btpl::setpagecreator(0, &makequeuepage); }
} install;

}  // namespace

void cbatchopdlg::OnLegend() {
    clegenddlg dlg(nullptr);
    dlg.DoModal();
}

void cbatchopdlg::OnAbort() { abortall(); }
void cbatchopdlg::OnCopy() { copytoplanner(); }
void cbatchopdlg::OnRefresh() { refresh(); }
void cbatchopdlg::OnQueued() { sendqueued(); }

int cbatchopdlg::sendqueued() {
    cqmngr* qm = glob.queue();
    const char* path = qm ? qm->qqpath() : nullptr;
    // Without a queue manager, a path or a file there is nothing to send, so the button is hidden
    // and the caller gets the same IDCANCEL as from a cancelled dialog.
    if (!path || !*path || win32::access(path, F_OK) != 0) {
        if (CWnd* b = GetDlgItem(kqueued)) b->ShowWindow(SW_HIDE);
        return IDCANCEL;
    }
    csaveqdlg dlg(path, this);
    const int rc = static_cast<int>(dlg.DoModal());
    if (rc == IDOK) refresh();
    return rc;
}
void cbatchopdlg::OnDownload() { download(); }

void cbatchopdlg::abortall() {
    if (MessageBox(kabortask, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    cwebtask* web = glob.webtask();
    // A missing web task counts as a failed abort. Once the question is answered with Yes, the
    // list is refreshed whether or not the abort worked.
    const int rc = web ? web->setclientdata("-abort", "") : -1;
    if (rc != 0) {
        MessageBox(kabortfailed, nullptr, MB_OK | MB_ICONEXCLAMATION);
    } else {
        // The planner takes no special commands: plan mode off for the send.
        const int plan = glob.planmode;
        glob.planmode = 0;
        glob.sendcmd("UserAbortAll", 0);
        glob.planmode = plan;
    }
    refresh();
}

int cbatchopdlg::refresh() {
    CWaitCursor wait;
    // The old list is removed first, so that the existence test after the download does not take
    // it for a new one.
    if (qpath_[0] && win32::access(qpath_, F_OK) == 0) win32::unlink(qpath_);
    cwebtask* web = glob.webtask();
    const int rc = web ? web->downloadq(kqueuekey, kqueuetype, glob.tmpdir, nullptr, nullptr) : -1;
    if (rc != 0) return rc;
    if (!qpath_[0] || win32::access(qpath_, F_OK) != 0) return -1;
    return loadq(qpath_);
}

int cbatchopdlg::copytoplanner() {
    CRowColArray rows;
    const ROWCOL n = grid_.GetSafeHwnd() ? grid_.GetSelectedRows(rows, FALSE, FALSE) : 0;
    if (!planner_ || n == 0) {
        MessageBox(knoselection, nullptr, MB_OK);
        return 0;
    }
    int added = 0;
    for (ROWCOL i = 0; i < n; ++i) {
        // Row 0 is read as row 1: a selection of 0 and 3 tries rows 1 and 3. Rows past the end and
        // rows with no command are skipped, and the result counts only what addcmd accepted.
        const ROWCOL r = rows[i] == 0 ? 1 : rows[i];
        if (r > grid_.GetRowCount()) continue;
        const CString cmd = grid_.GetValueRowCol(r, plio::qcommand);
        if (!cmd.IsEmpty() && planner_->addcmd(cmd.GetString())) ++added;
    }
    planner_->clearspecial();
    return added;
}

BOOL cbatchopdlg::PreTranslateMessage(MSG* msg) {
    if (btpl::isfindkey(msg)) {
        showfind();
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void cbatchopdlg::showfind() { btpl::showfindwnd(find_, this); }

void cbatchopdlg::hidefind() { btpl::hidefindwnd(find_); }

int cbatchopdlg::findshown() { return btpl::findwndshown(find_); }

LRESULT cbatchopdlg::onfindmsg(WPARAM, LPARAM lp) {
    CString text;
    BOOL matchcase = FALSE;
    if (btpl::findasked(find_, lp, text, matchcase)) findnext(text.GetString(), matchcase);
    return 0;
}

int cbatchopdlg::findnext(const char* text, BOOL matchcase) {
    return btpl::findingrid(grid_, btpl::msgowner(find_, this), text, matchcase, MB_ICONERROR);
}
