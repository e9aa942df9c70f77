// cidialog::cqtedialog: the template dialog (cexptptdlg), showing and
// hiding it, and saving the expression grid as a user template.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/cglob.h"
#include "expr/macexp.h"
#include "idialog/cqtedialog.h"
#include "idialog/cqtedialog_tmpl.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "query/showqueryerr.h"
#include "templates/ctmplrdwt.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"

namespace {

// Runs the template dialog beside the page and saves the expression grid as a user template.
// loadmasters makes the dialog object through templates and then its window; until that window
// exists, showing and hiding return -1. The dialog's own events go through toggletemplates, which
// keeps the window, tptshown and the check button in agreement. Saving is a separate path: the
// grid is checked, written to a temporary file, and uploaded under the name the user picks.
constexpr int ktext = 2000;

}  // namespace

// ---- the template dialog ----

cidialog::cqtedialog::cexptptdlg::cexptptdlg(crecol::cmaster* master, cqtedialog* page)
    : ctptdlg(master, nullptr), page_(page) {}

cidialog::cqtedialog::cexptptdlg::~cexptptdlg() {
    // Destroyed here, while the derived object is still whole; in a base destructor the overrides
    // would no longer be reached.
    if (m_hWnd) DestroyWindow();
}

int cidialog::cqtedialog::cexptptdlg::getfilename(char* buf, int size, const char* code) {
    if (!page_ || !page_->host || !buf || size <= 0 || !code) return -1;
    crecol::cmaster& m = page_->host->tplmaster;
    if (!m.isloaded()) return -1;
    const int ndx = m.findndx("zanttmk1"), col = m.findcol("template_filename");
    if (ndx < 0 || col < 0) return -1;
    // The index is open only for the lookup. The result is kept in rc, with no return in between,
    // so that closendx runs whether or not the code is found.
    m.openndx(ndx);
    int rc = -1;
    if (m.find(ndx, code) == 0) {
        if (const char* name = m.getstr(col)) {
            strncpyz(buf, name, size);
            rc = 0;
        }
    }
    m.closendx(ndx);
    return rc;
}

int cidialog::cqtedialog::cexptptdlg::show(int flag) {
    const int rc = ctptdlg::show(flag);
    // The page is told only after the base show succeeded. Flag 1 becomes mode 1 and any other
    // flag mode 2, never the switching mode 0.
    if (rc == 0 && page_) page_->toggletemplates(flag == 1 ? 1 : 2);
    return rc;
}

void cidialog::cqtedialog::cexptptdlg::onload() {
    // Hides the dialog first; each later step runs only if the one before returned 0, and
    // lastanswer keeps the first failure.
    int rc = show(0);
    if (rc == 0) rc = loadselected(page_ ? &page_->expgrid : nullptr);
    if (rc == 0) rc = page_->ontplload();
    if (rc == 0) rc = page_->gridchanged();
    if (rc == 0) rc = reset();
    lastanswer = rc;
}

void cidialog::cqtedialog::cexptptdlg::onadd() {
    const int shown = show(0);
    // Called even when hiding failed, unlike in onload; reset still needs both results to be 0.
    const int changed = page_ ? page_->gridchanged() : -1;
    lastanswer = shown == 0 && changed == 0 ? reset() : -1;
}

// Leaves out the base handler, whose EndDialog would hide the window without the page knowing;
// tptshown and the button would then be wrong.
void cidialog::cqtedialog::cexptptdlg::OnOK() {
    if (page_) page_->toggletemplates(2);
}
void cidialog::cqtedialog::cexptptdlg::OnCancel() {
    if (page_) page_->toggletemplates(2);
}
void cidialog::cqtedialog::cexptptdlg::onclose() {
    if (page_) page_->toggletemplates(2);
}

cidialog::cqtedialog::cexptptdlg* cidialog::cqtedialog::templates() {
    if (!tptdlg) {
        crecol::cmaster* master = host ? &host->tplmaster : nullptr;
        auto* dlg = new (std::nothrow) cexptptdlg(master, this);
        if (!dlg) return nullptr;
        // From here on the page's getters ask the dialog, so the kept texts are handed over at
        // once.
        tptdlg.reset(dlg);
        // The texts kept until now.
        dlg->settype(exprtype);
        dlg->setlistword(tptlisting);
        dlg->setmakerfolder(tptsysdir);
        dlg->setuserfolder(tptuserdir);
        dlg->setmakerext(tptsysext);
        dlg->setuserext(tptuserext);
    }
    return static_cast<cexptptdlg*>(tptdlg.get());
}

// The window of its own, once: unchanged in size, its right edge at the
// condition box's right edge, its top at the main window's top; hidden.
static void placetemplates(cidialog::cqtedialog* page, cidialog::cqtedialog::cexptptdlg* dlg) {
    // A window that already exists is not moved again, so a place the user gave it is kept.
    if (dlg->m_hWnd || !dlg->Create(ctptdlg::IDD, nullptr)) return;
    CRect own, cond, top(0, 0, 0, 0);
    dlg->GetWindowRect(&own);
    if (page->condbox.GetSafeHwnd())
        page->condbox.GetWindowRect(&cond);
    else
        cond = own;
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->GetWindowRect(&top);
    // A condition box ending at 900 and a dialog 300 wide give a left edge of 600. Without the
    // box, cond equals own and the left edge does not change.
    dlg->SetWindowPos(nullptr, cond.right - own.Width(), top.top, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dlg->ShowWindow(SW_HIDE);
}

int cidialog::cqtedialog::loadmasters() {
    // Must come before hidetemplates, which needs the window to exist.
    if (cexptptdlg* dlg = templates()) placetemplates(this, dlg);
    hidetemplates();
    if (expander) expander->open(expfile, 1);
    for (int& w : levelw) w = 2;
    initviews();
    if (explist.GetSafeHwnd()) explist.ShowWindow(SW_HIDE);
    // Stays off until a selection reaches updateexpbuttons.
    if (CWnd* d = GetDlgItem(kdelete)) d->EnableWindow(FALSE);
    return 0;
}

// ---- showing and hiding ----

int cidialog::cqtedialog::showtemplates() {
    cexptptdlg* dlg = tptdlg ? static_cast<cexptptdlg*>(tptdlg.get()) : nullptr;
    if (!dlg || !dlg->m_hWnd) return -1;
    // The window directly: the dialog's own show comes back here.
    dlg->ShowWindow(SW_SHOW);
    dlg->refreshuser();
    tptshown = 1;
    return 0;
}

int cidialog::cqtedialog::hidetemplates() {
    cexptptdlg* dlg = tptdlg ? static_cast<cexptptdlg*>(tptdlg.get()) : nullptr;
    if (!dlg || !dlg->m_hWnd) return -1;
    dlg->ShowWindow(SW_HIDE);
    tptshown = 0;
    return 0;
}

// Mode 0 switches, 1 shows and 2 hides; any other mode changes no window but still refreshes the
// grid state and the button.
int cidialog::cqtedialog::toggletemplates(int mode) {
    int rc = 0;
    if (mode == 0)
        rc = tptshown ? hidetemplates() : showtemplates();
    else if (mode == 1)
        rc = showtemplates();
    else if (mode == 2)
        rc = hidetemplates();
    gridchanged();
    // The check follows tptshown, not the mode asked for, so a click that could not show the
    // window leaves the button unchecked.
    if (auto* b = static_cast<CButton*>(GetDlgItem(ktemplates)))
        b->SetCheck(tptshown ? BST_CHECKED : BST_UNCHECKED);
    return rc;
}

// ---- saving the grid as a user template ----

int savegridtemplate(cidialog::cqtedialog& page, const char* type, const char* head) {
    cexpgrid& grid = page.expgrid;
    const int rows = static_cast<int>(grid.GetRowCount());
    if (rows < 1) {
        showqueryerr(19, 0, nullptr);
        return -1;
    }
    // Exactly ktplmax rows are still accepted.
    if (rows > cidialog::cqtedialog::ktplmax) {
        showqueryerr(14, 0, "indicators/Expressions");
        return -1;
    }
    // A "|" inside a field would make a record of more than four fields,
    // which no reader loads again: refuse before anything is written.
    for (int r = 1; r <= rows; ++r)
        for (int c = cexpgrid::kexpr; c <= cexpgrid::kunit; ++c)
            if (std::strchr(grid.GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)).GetString(),
                            '|')) {
                char msg[200];
                std::snprintf(msg, sizeof msg, "Template cannot be saved: row %d holds the character '|'.",
                              r);
                AfxMessageBox(msg);
                return -1;
            }
    CWaitCursor wait;
    // The 16 extra characters hold the backslash, the file name and the final zero: 9 for tmp.tpu
    // here, 13 for usertpt.lst below.
    char path[cglob::kfolder + 16];
    std::snprintf(path, sizeof path, "%s\\%s", glob.userdir, "tmp.tpu");
    ::DeleteFileA(path);
    {
        // The inner block ends the writer's life before the file is uploaded.
        ctmplrdwt writer;
        writer.setpath(path);
        if (writer.open("a") == 0) {
            writer.settype(type);
            int rc = 0;
            if (head && *head) rc = writer.writerec(head);
            for (int r = 1; r <= rows && rc == 0; ++r) {
                const CString e = grid.GetValueRowCol(static_cast<ROWCOL>(r), cexpgrid::kexpr);
                const CString h = grid.GetValueRowCol(static_cast<ROWCOL>(r), cexpgrid::kheader);
                const CString u = grid.GetValueRowCol(static_cast<ROWCOL>(r), cexpgrid::kunit);
                // One record is expression, header, unit and row number, as in "C|Close|USD|1";
                // rows count from 1.
                const std::string rec = std::string(e.GetString()) + "|" + h.GetString() + "|" +
                                        u.GetString() + "|" + std::to_string(r);
                rc = writer.writerec(rec.c_str());
            }
            writer.close();
        }
    }
    char listing[cglob::kfolder + 16];
    std::snprintf(listing, sizeof listing, "%s\\%s", glob.userdir, "usertpt.lst");
    char filter[100];
    std::snprintf(filter, sizeof filter, "|Usertpt Files (*.%s)", page.gettptuserext());
    cusrfiledlg dlg("Save File", listing, "usertpt", filter, page.gettptuserext(), 1, 0, &page);
    // The listing is fetched before DoModal opens the dialog that was given its path; if that
    // fails, no dialog appears.
    if (getclientwebtask().downlfileas(listing, "usertpt", "", "listing", nullptr) != 0) return -1;
    // Cancelling returns 0, the same as a finished upload, so callers cannot tell the two apart by
    // the result.
    if (dlg.DoModal() != IDOK) return 0;
    char chosen[ktext];
    strncpyz(chosen, dlg.getpath());
    const int rc = getclientwebtask().uploadfile(path, "usertpt", chosen);
    if (rc == 0) {
        char name[ktext], msg[ktext + 64];
        pathfile(name, chosen);
        std::snprintf(msg, sizeof msg, "'%s' is uploaded at server successfully.", name);
        AfxMessageBox(msg);
    }
    return rc;
}

// The type comes from the template dialog once that exists, otherwise from the kept text; null
// means no head record.
int cidialog::cqtedialog::savetemplate() { return savegridtemplate(*this, getexprtype(), nullptr); }
