// cbatchopdlg: opening the queue page, loading a queue file into its grid,
// the pending lines and the column widths.
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "frame/gridheads.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/findreplace.h"
#include "link/net/webtask.h"
#include "output/outview.h"
#include "planner/batchopdlg.h"
#include "planner/btpldlg.h"
#include "query/cqmngr.h"
#include "streams/fstat.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Builds the queue page, loads a queue file into its grid and sets the column widths. OnInitDialog
// prepares the grid and, when the stored path names a file, runs loadq, so setqpath has to come
// before create for that first load. loadq fetches the last command key, has readrows read, mark
// and draw the records, then adds the pending lines and counts all rows in the header. A timer
// finishes the layout shortly after. The text flag and last box rows found on the way stay in the
// page, where the grid's header clicks and the widths use them.
static_assert(cbatchopdlg::IDD == IDD_BATCHOP);

BEGIN_MESSAGE_MAP(cbatchopdlg, CDialogEx)
    ON_BN_CLICKED(cbatchopdlg::klegend, &cbatchopdlg::OnLegend)
    ON_BN_CLICKED(cbatchopdlg::kabort, &cbatchopdlg::OnAbort)
    ON_BN_CLICKED(cbatchopdlg::kcopy, &cbatchopdlg::OnCopy)
    ON_BN_CLICKED(cbatchopdlg::krefresh, &cbatchopdlg::OnRefresh)
    ON_BN_CLICKED(cbatchopdlg::kqueued, &cbatchopdlg::OnQueued)
    ON_BN_CLICKED(cbatchopdlg::kdownload, &cbatchopdlg::OnDownload)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(::RegisterWindowMessageA(FINDMSGSTRING), &cbatchopdlg::onfindmsg)
END_MESSAGE_MAP()

namespace {

// Hidden after every load, in this order.
constexpr ROWCOL khidden[] = {2, 3, 11, 14, 4, 7, 19, 20, 17};

constexpr COLORREF kblue = RGB(0, 0, 255);
constexpr COLORREF kwhite = RGB(255, 255, 255);

}  // namespace

cbatchopdlg::cbatchopdlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

cbatchopdlg::~cbatchopdlg() {
    // This acts only when OnDestroy has not run, since that sets find_ to null. No delete follows
    // because an MFC find dialog frees itself when its window goes.
    if (find_ && find_->GetSafeHwnd()) find_->DestroyWindow();
}

int cbatchopdlg::create(cbtpldlg* planner) {
    // Stored before Create, which runs OnInitDialog and possibly a whole load before it returns.
    planner_ = planner;
    return Create(IDD, planner) ? 0 : -1;
}

void cbatchopdlg::setqpath(const char* path) {
    // A null or empty path leaves the former one in place.
    if (path && *path) strncpyz(qpath_, path);
}

void cbatchopdlg::DoDataExchange(CDataExchange* dx) { CDialogEx::DoDataExchange(dx); }

BOOL cbatchopdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    // The automatic layout: the grid stretches, the buttons keep to the
    // nearest sides.
    resizer_.relayout();
    // The columns and the check box control must exist before loadq writes rows into the grid.
    setupgrid();
    if (CWnd* b = GetDlgItem(kqueued)) b->ShowWindow(SW_HIDE);
    if (qpath_[0] && win32::access(qpath_, F_OK) == 0) loadq(qpath_);
    return TRUE;
}

void cbatchopdlg::setupgrid() {
    const BOOL old = grid_.LockUpdate(TRUE);
    grid_.SetRowCount(0);
    grid_.SetColCount(plio::qcols);
    for (ROWCOL c = 1; c <= plio::qcols; ++c) grid_.SetValueRange(CGXRange(0, c), plio::kqheaders[c]);
    grid_.SetCoveredCellsRowCol(0, 1, 0, 3, 0);
    // The header becomes read-only after its titles are written; later writes to it, as in
    // setheader, have to lift the read-only lock first.
    grid_.SetStyleRange(CGXRange(0, 0, 0, plio::qcols), CGXStyle().SetReadOnly(TRUE));
    grid_.SetRowHeight(0, 0, 2 * grid_.GetDefaultRowHeight());
    // Registering under the stock check box id makes each cell with that control use ccheckbox and
    // its click rules. The grid owns the control from here and deletes it.
    grid_.RegisterControl(GX_IDS_CTRL_CHECKBOX3D, new ccheckbox(&grid_));
    // The text box column starts shut; readrows opens it once a queue has text outputs.
    grid_.SetColWidth(plio::qtextbox, plio::qtextbox, 0);
    grid_.LockUpdate(old);
}

int cbatchopdlg::loadq(const char* path) {
    if (!grid_.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    const BOOL oldupdate = grid_.LockUpdate(TRUE);
    cwebtask* web = glob.webtask();
    char key[200] = "";
    // The key is needed before readrows, which marks the rows against it. When it cannot be
    // fetched, the former key stays, -1 at the start.
    if (web && web->getcmdkey(key, sizeof key, nullptr) == 0)
        lastcmdkey_ = std::atol(key);
    else
        dlog("Cannot download cmdkey.");
    int rc = 0;
    readrows(path, rc);
    if (!q_.dbupdttime.empty()) showtimestamp(q_.dbupdttime);
    for (ROWCOL c : khidden) grid_.HideCols(c, c, TRUE, 0);
    grid_.LockUpdate(oldupdate);
    // Hidden first, since appendpending shows the button again only after it has read the pending
    // file.
    if (CWnd* b = GetDlgItem(kqueued)) b->ShowWindow(SW_HIDE);
    appendpending();
    // Called after the pending lines are in, so they count too: 12 commands and 3 pending lines
    // give "List of Commands (15)".
    setheader();
    // Setting a timer that is already running restarts it, so two loads in quick succession lead
    // to one width pass.
    SetTimer(kwidthtimer, kwidthms, nullptr);
    if (coutview* v = coutview::get()) v->refreshstatus();
    grid_.Redraw();
    return rc;
}

// Steps 3 to 10: the file's records into rows, marked and drawn.
void cbatchopdlg::readrows(const char* path, int& rc) {
    // The spare load emptied but for its rows, which the reader clears and
    // writes over: their texts' room serves this load.
    std::vector<plio::qrow> room = std::move(spare_.rows);
    spare_ = plio::qfile{};
    spare_.rows = std::move(room);
    plio::qfile& q = spare_;
    // Reading goes into the spare, so a failed read leaves q_ and the drawn rows untouched.
    if (plio::readqueue(path, q) != 0) {
        rc = -1;
        // Without this, loadq would show the time of the previous load again.
        q_.dbupdttime.clear();
        return;
    }
    char dvtitle[2 * kpath] = "", wstitle[2 * kpath] = "", pendcnt[2 * kpath] = "";
    if (cwebtask* web = glob.webtask()) {
        web->filefrmlastzip(dvtitle, sizeof dvtitle, "dvtitle.list");
        web->filefrmlastzip(wstitle, sizeof wstitle, "wstitle.list");
        web->filefrmlastzip(pendcnt, sizeof pendcnt, "pendcnt.txt");
    }
    const int stale = plio::pendingstate(pendcnt);
    // A negative answer keeps the former state. rowcolours reads this value, so it must be set
    // before the rows are drawn.
    if (stale >= 0) glob.pendingcmds = stale;
    plio::markrows(q, lastcmdkey_, dvtitle, wstitle);
    // The old rows go once the new ones are marked: the marking's tables
    // are then not made among the freed cells.
    grid_.SetRowCount(0);
    // From here q names the previous load, kept for its room, and q_ the new one; the lines below
    // must read q_.
    std::swap(q_, q);
    if (!q_.laststatus.empty()) strncpyz(laststatus_, q_.laststatus.c_str());
    if (q_.textflag) {
        // A later queue without text outputs does not reset the flag here, so the column stays
        // open. The 70 is a first width until setcolwidths sets its share.
        textflag_ = 1;
        grid_.SetColWidth(plio::qtextbox, plio::qtextbox, 70, nullptr, 0);
    }
    if (q_.sheetrow) sheetrow_ = q_.sheetrow;
    if (q_.wsrow) wsrow_ = q_.wsrow;
    if (q_.textrow) textrow_ = q_.textrow;
    drawrows();
}

void cbatchopdlg::drawrows() {
    const ROWCOL n = static_cast<ROWCOL>(q_.rows.size());
    // Many of the cells written below are or become read-only and would refuse values while the
    // lock is on.
    const BOOL oldlock = grid_.LockReadOnly(FALSE);
    grid_.SetRowCount(n, 0);
    constexpr ROWCOL kblock = 64;
    // With 150 rows the blocks are 1-64, 65-128 and 129-150. As top never exceeds n, the unsigned
    // subtraction cannot wrap.
    for (ROWCOL top = 1; top <= n; top += kblock) drawblock(top, n - top < kblock ? n : top + kblock - 1);
    if (n > 0)
        grid_.SetStyleRange(CGXRange(0, plio::qsheetbox), CGXStyle().SetReadOnly(TRUE), gxOverride, 0, 0);
    grid_.LockReadOnly(oldlock);
}

namespace {

// The colours of a row's columns 1-18: grey when new, then a current
// sheet's colour on its text (stale) or its interior with white text.
// False when the row has none.
bool rowcolours(const plio::qrow& r, CGXStyle& s) {
    // The order matters: for a new row that is also current, the sheet's colour replaces the grey
    // when no commands are pending. With commands pending the grey stays and only the text takes
    // the colour.
    if (r.isnew) s.SetInterior(plio::knewgrey);
    if (r.current && glob.pendingcmds) s.SetTextColor(r.colour);
    if (r.current && !glob.pendingcmds) s.SetInterior(r.colour).SetTextColor(kwhite);
    return r.isnew || r.current;
}

bool samecolours(const plio::qrow& a, const plio::qrow& b) {
    // The colour counts only for current rows, because rowcolours ignores it for the others.
    return a.isnew == b.isnew && a.current == b.current && (!a.current || a.colour == b.colour);
}

}  // namespace

// Every cell of rows top to bottom gets the style one write of its whole
// style would give. The attributes whole runs of cells share go first,
// a range at a time (which makes each row's cells at once): read-only
// columns 1-11, centred columns 5-20, the colours of runs of rows alike,
// the read-only download cells of runs of rows. Then each cell its value
// and each box its check box and label.
void cbatchopdlg::drawblock(ROWCOL top, ROWCOL bottom) {
    grid_.SetStyleRange(CGXRange(top, 1, bottom, plio::qoutfile), CGXStyle().SetReadOnly(TRUE), gxOverride, 0,
                        0);
    grid_.SetStyleRange(CGXRange(top, plio::qstatus, bottom, plio::qcols),
                        CGXStyle().SetHorizontalAlignment(DT_CENTER), gxOverride, 0, 0);
    // This has to follow the centring above, whose range includes the text box column.
    if (textflag_)
        grid_.SetStyleRange(CGXRange(top, plio::qtextbox, bottom, plio::qtextbox),
                            CGXStyle().SetHorizontalAlignment(DT_LEFT), gxOverride, 0, 0);
    auto row = [this](ROWCOL r) -> const plio::qrow& { return q_.rows[r - 1]; };
    // Each run grows while the next row has the same colours: if rows 1-3 are new and 4-6 have no
    // colour, there is one write for 1-3 and none for 4-6.
    for (ROWCOL first = top, last; first <= bottom; first = last + 1) {
        for (last = first; last < bottom && samecolours(row(first), row(last + 1));) ++last;
        CGXStyle s;
        if (rowcolours(row(first), s))
            grid_.SetStyleRange(CGXRange(first, 1, last, plio::qtextbox), s, gxOverride, 0, 0);
    }
    static constexpr ROWCOL kboxcols[] = {plio::qsheetbox, plio::qwsbox, plio::qtextbox};
    for (const ROWCOL c : kboxcols) {
        for (ROWCOL first = top; first <= bottom; ++first) {
            if (cellkind(row(first), c) != plio::cellkind::readonly) continue;
            ROWCOL last = first;
            while (last < bottom && cellkind(row(last + 1), c) == plio::cellkind::readonly) ++last;
            grid_.SetStyleRange(CGXRange(first, c, last, c), CGXStyle().SetReadOnly(TRUE), gxOverride, 0, 0);
            // The loop's own step then moves past the run just written.
            first = last;
        }
    }
    for (ROWCOL at = top; at <= bottom; ++at) {
        const plio::qrow& r = row(at);
        for (ROWCOL c = 1; c <= plio::qcols; ++c) {
            const std::string& text = r.cell[c];
            // A box gets its control even without a value, so an unticked one still shows and
            // isbox still finds it.
            if (cellkind(r, c) == plio::cellkind::box) {
                const std::string& label = c == plio::qsheetbox ? r.sheetlabel
                                           : c == plio::qwsbox  ? r.wslabel
                                                                : r.textlabel;
                CGXStyle s;
                if (!text.empty()) s.SetValue(text.c_str());
                s.SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList(label.c_str());
                grid_.SetStyleRange(CGXRange(at, c), s, gxOverride, 0, 0);
            } else if (!text.empty()) {
                grid_.SetValueRange(CGXRange(at, c), text.c_str(), gxOverride, 0, 0);
            }
        }
    }
}

plio::cellkind cbatchopdlg::cellkind(const plio::qrow& r, ROWCOL c) noexcept {
    return c == plio::qsheetbox  ? r.sheet
           : c == plio::qwsbox   ? r.ws
           : c == plio::qtextbox ? r.text
                                 : plio::cellkind::plain;
}

void cbatchopdlg::showtimestamp(const std::string& dbtime) {
    if (dbtime.empty() || !glob.dbtimestamp[0]) return;
    char text[cglob::ktext] = "";
    glob.getdbtimestamp(text, sizeof text, dbtime.c_str());
    // A time that gives no text leaves both the caption and the stored time as they were.
    if (!text[0]) return;
    if (cmainfrm* f = cmainfrm::get()) f->setcaptiontext(text);
    strncpyz(glob.dbtimestamp, dbtime.c_str());
}

void cbatchopdlg::appendpending() {
    cqmngr* qm = glob.queue();
    const char* path = qm ? qm->qqpath() : nullptr;
    if (!path || !*path || fstatq(path, "fexist") <= 0) return;
    std::vector<std::string> lines;
    if (plio::readpending(path, lines) != 0) return;
    const BOOL oldlock = grid_.LockReadOnly(FALSE);
    // These rows get no check box, so isticked answers 0 for them and the download passes them
    // over.
    for (const std::string& l : lines) {
        const ROWCOL row = grid_.GetRowCount() + 1;
        grid_.SetRowCount(row, 0);
        std::string shown = l;
        for (char& c : shown)
            if (c == '#') c = '|';
        // qcommand keeps the line as read, for the planner; only the shown copy has its '#'
        // replaced, so "a#b" appears as "a|b".
        grid_.SetValueRange(CGXRange(row, plio::qcommand), l.c_str(), gxOverride, 0, 0);
        grid_.SetValueRange(CGXRange(row, plio::qshown), shown.c_str(), gxOverride, 0, 0);
        grid_.SetValueRange(CGXRange(row, plio::qstatus), "Not Yet Sent To Server", gxOverride, 0, 0);
        grid_.SetStyleRange(CGXRange(row, 0, row, plio::qstatus), CGXStyle().SetTextColor(kblue), gxOverride,
                            0, 0);
    }
    grid_.LockReadOnly(oldlock);
    if (CWnd* b = GetDlgItem(kqueued)) b->ShowWindow(SW_SHOW);
}

void cbatchopdlg::setheader() {
    const ROWCOL n = grid_.GetRowCount();
    char text[64] = "List of Commands";
    if (n > 0) std::snprintf(text, sizeof text, "List of Commands (%lu)", static_cast<unsigned long>(n));
    // The title cell lies in the read-only header row, so the lock is lifted for this one write
    // and then put back.
    const BOOL oldlock = grid_.LockReadOnly(FALSE);
    grid_.SetValueRange(CGXRange(0, 1), text, gxOverride, 0, 0);
    grid_.LockReadOnly(oldlock);
}

void cbatchopdlg::OnTimer(UINT_PTR id) {
    if (id != kwidthtimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // Killed first, so each load gets a single pass.
    KillTimer(kwidthtimer);
    // Making the last cell current scrolls the end of the list into view and, through
    // OnMovedCurrentCell, also updates the planner's panel.
    if (grid_.GetSafeHwnd() && grid_.GetRowCount() > 0)
        grid_.SetCurrentCell(grid_.GetRowCount(), grid_.GetColCount());
    setcolwidths();
}

void cbatchopdlg::setcolwidths() {
    if (!grid_.GetSafeHwnd()) return;
    widthsonce_ = 1;
    CRect rc;
    grid_.GetClientRect(&rc);
    const int w = rc.Width();
    // Per cent of the client width with and without text outputs; -1
    // leaves the column's width as it is.
    static constexpr int kwith[plio::qcols + 1] = {3, 17, 0, 0,  0, 5, 9,  0, 9,  9, 9,
                                                   0, 9,  7, -1, 7, 7, -1, 9, -1, 0};
    // Each table has one entry per column, counted from the row header at 0, and its shares add up
    // to 100. A new column needs an entry in both.
    static constexpr int kwithout[plio::qcols + 1] = {3, 23, 0, 0,  0, 5, 10, 0,  10, 10, 10,
                                                      0, 7,  7, -1, 8, 7, -1, -1, -1, 0};
    const int* p = textflag_ ? kwith : kwithout;
    const BOOL old = grid_.LockUpdate(TRUE);
    // In a client area 1000 wide, column 1 gets 170 with text outputs and 230 without. The
    // division rounds down, so the shares together do not exceed the width.
    for (ROWCOL c = 0; c <= plio::qcols; ++c)
        if (p[c] >= 0) grid_.SetColWidth(c, c, w * p[c] / 100, nullptr, 0);
    grid_.LockUpdate(old);
    // The titles read whole at any width of the page.
    fitheaderrow(grid_, 2 * grid_.GetDefaultRowHeight());
    grid_.Redraw();
    if (CWnd* b = GetDlgItem(kshowtext)) b->EnableWindow(textflag_ ? TRUE : FALSE);
}

void cbatchopdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    // The resizer is called only while the page has a window, since it moves the page's controls.
    if (m_hWnd) resizer_.onsize(cx, cy);
    Invalidate();
}

void cbatchopdlg::OnDestroy() {
    hidefind();
    if (find_ && find_->GetSafeHwnd()) find_->DestroyWindow();
    // The find window's object is gone once its window is destroyed, so the pointer is cleared to
    // keep the destructor from using it.
    find_ = nullptr;
    CDialogEx::OnDestroy();
}
