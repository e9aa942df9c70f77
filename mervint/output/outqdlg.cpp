// coutqmngrdlg: opening, filling and laying out the output queue dialog.
#include "output/outqdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "frame/gridheads.h"
#include "core/svc/svcplanner.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Ties the dialog number in the class to the resource id: if one changes without the other, the
// build stops here.
static_assert(coutqmngrdlg::IDD == IDD_OUTQUEUE);

// OnOK and OnCancel have no entry because they are virtual overrides; the handlers listed here are
// reached only through this map.
BEGIN_MESSAGE_MAP(coutqmngrdlg, CDialogEx)
    ON_BN_CLICKED(coutqmngrdlg::kcontinue, &coutqmngrdlg::OnContinue)
    ON_BN_CLICKED(coutqmngrdlg::klegend, &coutqmngrdlg::OnLegend)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// OnInitDialog hands each entry to the resizer.
constexpr struct {
    int id;
    const char* anchor;
} kanchortexts[] = {
    {coutqmngrdlg::kgrid, "L *0 +1 R *1000 -1"},
    {coutqmngrdlg::klegend, "L *0 +1 R *0 +10"},
    {coutqmngrdlg::kcontinue, "L *1000 -10 R *1000 -1"},
};

// The hidden columns of the queue grid.
constexpr ROWCOL khidden[] = {2, 3, 4, 10, 13, 16, 18, 19, 20};

}  // namespace

coutqmngrdlg::coutqmngrdlg(const char* outq, const char* aggoutq, int mode, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), mode_(mode) {
    // A null or empty path leaves the zeroed buffer, which refresh treats as no file.
    if (outq && *outq) strncpyz(outq_, outq);
    if (aggoutq && *aggoutq) strncpyz(aggoutq_, aggoutq);
}

coutqmngrdlg::~coutqmngrdlg() = default;

// Data and work are asked of the two files together, so a single file that has both is enough.
int coutqmngrdlg::haswork() const noexcept {
    const bool data = outq::hasdata(outq_) || outq::hasdata(aggoutq_);
    return data && (outq::hascmdwork(outq_) || outq::hascmdwork(aggoutq_)) ? 1 : 0;
}

BOOL coutqmngrdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    resizer_.relayout();
    // The anchors must be in place before fittoscreen, whose resize reaches the controls through
    // OnSize and the resizer.
    for (const auto& a : kanchortexts) resizer_.setanchor(a.id, a.anchor);
    fittoscreen();
    if (!haswork()) {
        AfxMessageBox("No new outputs to show!", MB_OK);
        // The dialog ends before the timer is set, so no fill is started for empty queues.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    setupgrid();
    // The fill waits for the timer, so the window can appear before refresh starts its downloads.
    SetTimer(ktimer, 1000, nullptr);
    return TRUE;
}

void coutqmngrdlg::setupgrid() {
    grid_.LockUpdate(TRUE);
    grid_.SetRowCount(0);
    grid_.SetColCount(outq::kcols);
    // Row 0 holds the titles, and kheaders is read from index 1 to match the grid's columns.
    for (ROWCOL c = 1; c <= outq::kcols; ++c) grid_.SetValueRange(CGXRange(0, c), outq::kheaders[c]);
    // The check box control has to be registered before drawrow gives it to cells.
    grid_.RegisterControl(GX_IDS_CTRL_CHECKBOX3D, new CGXCheckBox(&grid_, TRUE));
    grid_.SetRowHeight(0, 0, 2 * grid_.GetDefaultRowHeight());
    // Width 0 stands for "no text column"; refresh opens it when the model has text to show, and
    // setcolwidths tests the width.
    grid_.SetColWidth(outq::ktextbox, outq::ktextbox, 0);
    grid_.LockUpdate(FALSE);
}

void coutqmngrdlg::OnTimer(UINT_PTR id) {
    if (id != ktimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // Windows timers repeat, so it is stopped before the fill; otherwise the queues would be read
    // again every second.
    KillTimer(ktimer);
    // Both newest keys are cleared here and not in refresh, since the second refresh would wipe
    // what the first one found.
    model_.newest[0][0] = '\0';
    model_.newest[1][0] = '\0';
    refresh(outq_, 0);
    refresh(aggoutq_, 1);
    Invalidate();
}

int coutqmngrdlg::refresh(const char* path, int aggflag) {
    CWaitCursor wait;
    // Any nonzero flag means the aggregate queue, so q is a valid index of 0 or 1.
    const int q = aggflag ? 1 : 0;
    const BOOL oldupdate = grid_.LockUpdate(TRUE);
    cwebtask* web = glob.webtask();
    char key[40] = "";
    // The acknowledged key is fetched before the file is read. When that fails, the model keeps
    // the value it had and the fill goes on.
    if (web && web->getcmdkey(key, sizeof key, q ? "aggcmdkey" : nullptr) == 0)
        model_.acked[q] = std::atol(key);
    else
        dlog("Cannot download cmdkey.");
    // A failed read leaves the rows alone, but the widths, the locks and the current cell below
    // are still dealt with, and the caller gets the result.
    const int rc = path && *path ? model_.read(path, q) : -1;
    if (rc == 0) {
        char dvtitle[2 * kpath] = "", wstitle[2 * kpath] = "", pendcnt[2 * kpath] = "";
        if (web) {
            web->filefrmlastzip(dvtitle, sizeof dvtitle, "dvtitle.list");
            web->filefrmlastzip(wstitle, sizeof wstitle, "wstitle.list");
            web->filefrmlastzip(pendcnt, sizeof pendcnt, "pendcnt.txt");
        }
        // Set before the rows are drawn, because drawrow chooses the colours of current rows by
        // it. refreshstatus of the sheet tabs reads the same value.
        glob.pendingcmds = outq::pendingcount(pendcnt);
        model_.visit(dvtitle, wstitle);
        // Cells are made read-only further down, and a second fill has to write over them, so the
        // protection is lifted for the drawing and restored afterwards.
        const BOOL oldlock = grid_.LockReadOnly(FALSE);
        const int rows = static_cast<int>(model_.rows.size());
        grid_.SetRowCount(static_cast<ROWCOL>(rows));
        for (int r = 1; r <= rows; ++r) drawrow(r);
        // Any nonzero width will do at this point: setcolwidths takes it as the sign that the
        // column is in use and then sets the real one.
        if (model_.textshown && grid_.GetColWidth(outq::ktextbox) == 0)
            grid_.SetColWidth(outq::ktextbox, outq::ktextbox, 70);
        if (rows > 0) {
            grid_.SetStyleRange(CGXRange(0, outq::ksheetbox), CGXStyle().SetReadOnly(TRUE));
            grid_.SetStyleRange(CGXRange(1, 1, static_cast<ROWCOL>(rows), outq::kdataname),
                                CGXStyle().SetReadOnly(TRUE));
            // Taking the last row is valid only inside this test for rows.
            const std::string& last = model_.rows.back().cell[outq::kcmdkey];
            if (mode_) strncpyz(glob.cmdkey, last.c_str());
            dlog("Downloaded Outq Upto %s", last.c_str());
        }
        grid_.LockReadOnly(oldlock);
    }
    showtimestamp();
    for (ROWCOL c : khidden) grid_.HideCols(c, c, TRUE, 0);
    setcolwidths();
    // Restores the earlier lock state instead of plainly unlocking, so a caller's own lock would
    // survive.
    grid_.LockUpdate(oldupdate);
    // The last row becomes current, but only when there is one.
    if (grid_.GetRowCount() > 0) grid_.SetCurrentCell(grid_.GetRowCount(), grid_.GetColCount());
    grid_.Redraw();
    return rc;
}

// Grid rows count from 1 and model rows from 0, so grid row 1 shows rows[0].
void coutqmngrdlg::drawrow(int r) {
    const outq::row& m = model_.rows[static_cast<std::size_t>(r - 1)];
    const ROWCOL row = static_cast<ROWCOL>(r);
    for (ROWCOL c = 1; c <= outq::kcols; ++c) {
        // These three columns need a control as well as a value and are drawn from the table
        // below.
        if (c == outq::ksheetbox || c == outq::kwsbox || c == outq::ktextbox) continue;
        grid_.SetStyleRange(CGXRange(row, c), CGXStyle().SetValue(m.cell[c].c_str()));
    }
    struct boxcell {
        ROWCOL col;
        int box;
        // Points into the model's row, which must not change while the row is drawn.
        const std::string* label;
    } boxes[] = {
        {outq::ksheetbox, m.sheetbox, &m.cell[outq::kdataname]},
        {outq::kwsbox, m.wsbox, &m.cell[outq::kwsfile]},
        {outq::ktextbox, m.textbox, &m.textlabel},
    };
    for (const boxcell& b : boxes) {
        CGXStyle s;
        if (b.box) {
            s.SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList(b.label->c_str()).SetReadOnly(FALSE);
            // An empty cell is stored as "0", an unticked box.
            s.SetValue(m.cell[b.col].empty() ? "0" : m.cell[b.col].c_str());
        } else {
            s.SetControl(GX_IDS_CTRL_STATIC).SetReadOnly(TRUE);
            // Without a box the sheet column still shows its text, while the other two are blank.
            s.SetValue(b.col == outq::ksheetbox ? m.cell[b.col].c_str() : "");
        }
        grid_.SetStyleRange(CGXRange(row, b.col), s);
    }
    const CGXRange cells(row, 1, row, outq::ktextbox);
    // The shade for new rows goes first: a current row then paints over it, or, while commands are
    // pending, keeps it and changes only the text colour.
    if (m.isnew) grid_.SetStyleRange(cells, CGXStyle().SetInterior(outq::knewshade));
    if (m.current) {
        if (glob.pendingcmds)
            grid_.SetStyleRange(cells, CGXStyle().SetTextColor(m.colour));
        else
            grid_.SetStyleRange(cells, CGXStyle().SetInterior(m.colour).SetTextColor(RGB(255, 255, 255)));
    }
}

void coutqmngrdlg::showtimestamp() {
    // Nothing happens until the global state holds a first timestamp to compare with.
    if (model_.dbupdttime.empty() || !glob.dbtimestamp[0]) return;
    char text[cglob::ktext] = "";
    glob.getdbtimestamp(text, sizeof text, model_.dbupdttime.c_str());
    if (!text[0]) return;
    if (cmainfrm* f = cmainfrm::get()) f->setcaptiontext(text);
    // Stored only once a caption text was produced, so an unchanged time leaves the old stamp.
    strncpyz(glob.dbtimestamp, model_.dbupdttime.c_str());
}

// A screen smaller than the dialog (1024 x 768) gets the dialog shrunk to
// it and centred: the anchored controls follow, and the columns share the
// narrower grid with their titles wrapped, so nothing is off the screen.
void coutqmngrdlg::setcolwidths() {
    if (!grid_.GetSafeHwnd()) return;
    CRect rc;
    grid_.GetClientRect(&rc);
    // Index 0 is the row header, hence one more than the number of columns.
    int w[outq::kcols + 1];
    outq::colwidths(rc.Width(), grid_.GetColWidth(outq::ktextbox) != 0, w);
    for (ROWCOL c = 0; c <= outq::kcols; ++c) grid_.SetColWidth(c, c, w[c], nullptr, 0);
    // The titles read whole at any width of the dialog.
    fitheaderrow(grid_, 2 * grid_.GetDefaultRowHeight());
}

// Size first, then position. A 1024 x 768 dialog on an 800 x 600 screen becomes 800 x 600 at 0, 0;
// on a 1280 x 1024 screen, a left edge of 400 moves to 256, the largest that fits.
void coutqmngrdlg::fittoscreen() {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (sw <= 0 || sh <= 0) return;
    CRect r;
    GetWindowRect(&r);
    const int w = std::min(r.Width(), sw), h = std::min(r.Height(), sh);
    // The width is at most that of the screen, so the upper bound is never below 0, as std::clamp
    // requires.
    const int x = std::clamp(static_cast<int>(r.left), 0, sw - w);
    const int y = std::clamp(static_cast<int>(r.top), 0, sh - h);
    if (w != r.Width() || h != r.Height() || x != r.left || y != r.top) MoveWindow(x, y, w, h, TRUE);
}

void coutqmngrdlg::OnContinue() { oncontinue(); }

void coutqmngrdlg::OnLegend() { svc::planner().legenddlg(this); }

// Left empty because the base class would end the dialog on Enter.
void coutqmngrdlg::OnOK() {}

void coutqmngrdlg::OnCancel() { EndDialog(IDCANCEL); }

void coutqmngrdlg::OnClose() {
    // Set for the close box alone; Escape goes through OnCancel and leaves it 0.
    closed_ = 1;
    CDialogEx::OnClose();
    EndDialog(IDCANCEL);
}

void coutqmngrdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    // The resizer moves the grid first, since setcolwidths reads the grid's new client width. Both
    // tests are needed because sizes can arrive before the windows exist.
    if (m_hWnd) resizer_.onsize(cx, cy);
    if (grid_.GetSafeHwnd()) setcolwidths();
    Invalidate();
}

// ---- the list ------------------------------------------------------------------------

int coutqmngrdlg::coutqgrid::isbox(ROWCOL row, ROWCOL col) {
    // Header cells and positions outside the grid answer 0, so callers need not check the range.
    if (row < 1 || row > GetRowCount() || col < 1 || col > GetColCount()) return 0;
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    return s.GetControl() == GX_IDS_CTRL_CHECKBOX3D ? 1 : 0;
}

// No cell is opened for typing; the boxes change through the click handler, which sets the values
// itself.
BOOL coutqmngrdlg::coutqgrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }

BOOL coutqmngrdlg::coutqgrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (row == 0 && (col == outq::ksheetbox || col == outq::kwsbox || col == outq::ktextbox)) {
        const outq::model& m = owner_->model_;
        // The model names one row per box column whose value decides for all: if that box is "1",
        // every box of the column becomes "0", otherwise "1". A row of 0 means that there is
        // nothing to toggle.
        const int check = col == outq::ksheetbox ? m.sheetrow : col == outq::kwsbox ? m.wsrow : m.textrow;
        if (check > 0) {
            const char* v = GetValueRowCol(static_cast<ROWCOL>(check), col) == "1" ? "0" : "1";
            for (ROWCOL r = 1; r <= GetRowCount(); ++r)
                if (isbox(r, col)) SetValueRange(CGXRange(r, col), v, gxOverride, 0, 0);
            Redraw();
        }
        return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
    }
    // Clicks with Shift, Ctrl or another button go on to the base class and leave the box alone.
    if ((flags & (MK_SHIFT | MK_CONTROL | MK_RBUTTON | MK_MBUTTON)) == 0 && isbox(row, col)) {
        const CString v = GetValueRowCol(row, col);
        // An empty value counts as unticked, so the first click ticks the box.
        SetValueRange(CGXRange(row, col), v.IsEmpty() || v == "0" ? "1" : "0");
        return FALSE;
    }
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL coutqmngrdlg::coutqgrid::ProcessKeys(CWnd* sender, UINT message, UINT ch, UINT repeat, UINT flags) {
    if (message == WM_KEYDOWN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        ROWCOL row = 0, col = 0;
        GetCurrentCell(&row, &col);
        // Swallowed here, so the base class never sees the key.
        if (ch == VK_DELETE) return TRUE;
        if (ctrl && ch == VK_UP && GetRowCount() > 0) {
            // A column of 0 is replaced by 1, so the header column never becomes current.
            SetCurrentCell(1, col ? col : 1);
            return TRUE;
        }
        if (ctrl && ch == VK_LEFT && GetRowCount() > 0) {
            SetCurrentCell(row ? row : 1, 1);
            return TRUE;
        }
    }
    return CGXGridWnd::ProcessKeys(sender, message, ch, repeat, flags);
}

BOOL coutqmngrdlg::coutqgrid::OnDeleteCell(ROWCOL, ROWCOL) { return FALSE; }

BOOL coutqmngrdlg::coutqgrid::OnTrackColWidth(ROWCOL col) {
    // Column 7 is not among the hidden ones, so it needs this list to keep its width fixed; 13, 16
    // and 18 are absent because the hidden test already stops them.
    static constexpr ROWCOL kzero[] = {2, 3, 4, 7, 10, 19, 20};
    if (IsColHidden(col)) return FALSE;
    for (ROWCOL z : kzero)
        if (col == z) return FALSE;
    return CGXGridWnd::OnTrackColWidth(col);
}
