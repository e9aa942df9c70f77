// cqstgidialog: the page, its grid and the verbs.
#include "pwrp/cqstgidialog.h"

#include <cstring>
#include <string>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// ---- the grid ----

cqstgidialog::cfqmacgridex::~cfqmacgridex() = default;

// Two is used when checkcols answers false. The row before the answer is taken as the last header
// row by togglecolumn.
int cqstgidialog::cfqmacgridex::firstdatarow() const {
    int first = 0, last = 0, firstrow = 1;
    if (!checkcols(&first, &last, &firstrow)) firstrow = 2;
    return firstrow;
}

// A failed setcmd leaves selchanged unrun, so the page hears only of a list that was accepted.
int cqstgidialog::cfqmacgridex::recall(const char* text, const char* rowsep, const char* colsep) {
    const int rc = setcmd(text, rowsep, colsep, 1);
    if (rc == 0 && page_) page_->selchanged();
    return rc;
}

// Starts below the headers, so a heading that equals the text is never taken for a data row. With
// duplicate names the topmost row is found.
int cqstgidialog::cfqmacgridex::findrow(const char* text) {
    if (!text || !GetSafeHwnd()) return -1;
    const int rows = static_cast<int>(GetRowCount());
    for (int r = firstdatarow(); r <= rows; ++r)
        if (strieq(GetValueRowCol(static_cast<ROWCOL>(r), kname).GetString(), text)) return r;
    return -1;
}

// One updatecount call for each ticked cell. It must run while the row still exists, since the
// ticks are read from its cells.
void cqstgidialog::cfqmacgridex::countoff(int row) {
    for (int c = kfirstcheck; c <= klastcheck && c <= static_cast<int>(GetColCount()); ++c)
        if (GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(c)) == "1") updatecount(0, 0, 0, 0);
}

int cqstgidialog::cfqmacgridex::removerow(const char* text) {
    const int row = findrow(text);
    if (row < 0) return -1;
    countoff(row);
    return cexg::removerow(row);
}

int cqstgidialog::cfqmacgridex::setchecks(int r, int c, int n, int m, const char* value) {
    if (r == 0 || !value || !GetSafeHwnd()) return -1;
    const int rows = static_cast<int>(GetRowCount()), cols = static_cast<int>(GetColCount());
    // The end is worked out from the r and c passed in, before the start is moved to the first
    // data row: r 5 with n 3 covers rows 5 to 7, while r 1 with n 2 and data from row 2 covers row
    // 2 alone.
    const int r1 = n < 0 ? rows : r + n - 1;
    const int c1 = m < 0 ? cols : c + m - 1;
    // Any value other than "1" unticks.
    const bool on = std::strcmp(value, "1") == 0;
    const BOOL lock = LockUpdate(TRUE);
    bool stop = false;
    for (int row = r < firstdatarow() ? firstdatarow() : r; row <= r1 && row <= rows && !stop; ++row) {
        for (int col = c < kfirstcheck ? kfirstcheck : c; col <= c1 && col <= klastcheck && col <= cols;
             ++col) {
            const ROWCOL rr = static_cast<ROWCOL>(row), cc = static_cast<ROWCOL>(col);
            const bool ticked = GetValueRowCol(rr, cc) == "1";
            // Only a change is counted, so the count stays the number of
            // ticked cells.
            if (on == ticked) continue;
            // A cell that refuses the new value is passed over before the count is touched.
            if (!SetValueRange(CGXRange(rr, cc), on ? "1" : "0")) continue;
            if (!on) {
                updatecount(0, 0, 0, 0);
            } else if (updatecount(1, row, col, 0) == -1) {
                // The break leaves the columns alone; the flag ends the row loop too.
                stop = true;
                break;
            }
        }
    }
    LockUpdate(lock);
    Redraw();
    return 0;
}

// One ticked cell is enough to clear: with 1 of 10 rows ticked the first click unticks it, and the
// next ticks the column as far as the limit allows.
int cqstgidialog::cfqmacgridex::togglecolumn(int row, int col) {
    const int first = firstdatarow();
    if (row != first - 1 || col < kfirstcheck || col > klastcheck) return 0;
    if (static_cast<int>(GetRowCount()) < first) return 0;
    bool any = false;
    for (int r = first; r <= static_cast<int>(GetRowCount()) && !any; ++r)
        any = GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(col)) == "1";
    setchecks(first, col, -1, 1, any ? "0" : "1");
    return 1;
}

// The base handler runs whether or not the column was toggled, so ordinary click handling goes on.
BOOL cqstgidialog::cfqmacgridex::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    togglecolumn(static_cast<int>(row), static_cast<int>(col));
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL cqstgidialog::cfqmacgridex::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT, CPoint) {
    (void)col;
    if (static_cast<int>(row) < firstdatarow() || static_cast<int>(row) > static_cast<int>(GetRowCount()))
        return TRUE;
    // The name is read first because the row is about to go, and it is the only link back to the
    // tree item. The ticks are then counted off, the row removed and the item unticked, in that
    // order.
    const CString text = GetValueRowCol(row, kname);
    countoff(static_cast<int>(row));
    cexg::removerow(static_cast<int>(row));
    if (!text.IsEmpty() && page_) page_->setitembytext(text.GetString());
    return TRUE;
}

// The base class handles the click before the page is told; clicks outside the tick columns are
// not reported.
void cqstgidialog::cfqmacgridex::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
    cfqmacgrid::OnClickedButtonRowCol(row, col);
    if (col >= kfirstcheck && col <= klastcheck && page_) page_->selchanged();
}

// ---- the page ----

BEGIN_MESSAGE_MAP(cqstgidialog, cidialog::cqtidialog)
    ON_EN_CHANGE(cidialog::cqtidialog::ksearchtext, &cqstgidialog::OnSearchChangeEx)
    ON_BN_CLICKED(cidialog::cqtidialog::ksearch, &cqstgidialog::OnSearchEx)
    ON_BN_CLICKED(cidialog::cqtidialog::kunselect, &cqstgidialog::OnRefresh)
    ON_BN_CLICKED(cqstgidialog::ktreefind, &cqstgidialog::OnTreeFind)
    ON_EN_CHANGE(cqstgidialog::ktreesearch, &cqstgidialog::OnTreeFindChange)
    ON_NOTIFY(NM_RCLICK, cqstgidialog::ktree, &cqstgidialog::OnTreeRClick)
END_MESSAGE_MAP()

cqstgidialog::cqstgidialog(UINT template_id, cidialog* host_) : cqtidialog(template_id, host_) {
    aindfile[0] = indfile[0] = expfile[0] = fldfile[0] = umafile[0] = 0;
}

cqstgidialog::~cqstgidialog() {
    if (grid.GetSafeHwnd()) grid.DestroyWindow();
}

// Each control is bound only when the dialog has it, as DDX fails on a missing control. A derived
// page may use a template without some of them.
void cqstgidialog::DoDataExchange(CDataExchange* dx) {
    cardialog::DoDataExchange(dx);
    if (GetDlgItem(ktree)) DDX_Control(dx, ktree, tree);
    if (GetDlgItem(kstore)) DDX_Control(dx, kstore, store);
    if (GetDlgItem(ktreesearch)) DDX_Text(dx, ktreesearch, searchtext);
}

BOOL cqstgidialog::OnInitDialog() {
    expandlevel = 0;
    const BOOL rc = cardialog::OnInitDialog();
    if (rc && host && host->tooltip.GetSafeHwnd()) {
        if (CWnd* g = GetDlgItem(kgrid)) host->tooltip.AddTool(g, "Select Indicators");
        if (CWnd* t = GetDlgItem(ktree)) host->tooltip.AddTool(t, "Tree of Indicators");
    }
    // Made once, as the handle test shows. The order of the two Add calls matters: an item's image
    // number is its tick, so the unticked icon must be 0 and the ticked one 1.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        images.Add(AfxLoadIconRes(kiconoff));
        images.Add(AfxLoadIconRes(kiconon));
    }
    return rc;
}

int cqstgidialog::selchanged() { return -1; }

int cqstgidialog::onsearchchange() {
    CString text;
    GetDlgItemText(ksearchtext, text);
    if (CWnd* b = GetDlgItem(ksearch)) b->EnableWindow(text.IsEmpty() ? FALSE : TRUE);
    return 0;
}

// Goes through pgrid, so a derived page that points it at a second grid searches that one.
int cqstgidialog::search() {
    CString text;
    GetDlgItemText(ksearchtext, text);
    const std::string pattern = std::string("*") + text.GetString() + "*";
    if (pgrid->findexpr(pattern.c_str(), 1, cfqmacgrid::kname, "|GT_CUR|ST_SEL|ST_CUR|") == -1) {
        const std::string msg = std::string("Expression '") + text.GetString() + "' not found.";
        AfxMessageBox(msg.c_str());
    }
    return 0;
}

// Redrawing is off while grid and tree change. Turning it on again does not repaint by itself,
// hence the Invalidate. The tree keeps its items: exec empties the grid, and unselectall then
// unticks what is ticked in the tree.
int cqstgidialog::clear() {
    SetRedraw(FALSE);
    if (GetDlgItem(ksearchtext)) SetDlgItemText(ksearchtext, "");
    if (GetDlgItem(ktreesearch)) SetDlgItemText(ktreesearch, "");
    exec("deletenodes");
    unselectall();
    selchanged();
    SetRedraw(TRUE);
    Invalidate(TRUE);
    return 0;
}

int cqstgidialog::getindlist(char* buf, int size, const char* rowsep, const char* colsep) {
    return pgrid->getcmd(buf, size, rowsep, colsep, 1);
}

// Groups, properties and tree come first; init then puts the grid on its control. The answers of
// the steps are not looked at.
int cqstgidialog::initlayout() {
    expandlevel = 1;
    setupgrid();
    setuptree();
    pgrid->init(kgrid);
    return 0;
}

int cqstgidialog::setupgrid() {
    // The grid's codes are six digits whatever it held before: groups are
    // laid after the code length the grid has, so a page laid out again
    // would ask for twelve and refuse every row its ticks add.
    pgrid->setcodelength(0);
    pgrid->setgroups("6");
    // The width set by the groups is saved across loadprops and put back, so the properties of the
    // list file cannot change the code length.
    const int width = pgrid->codelength();
    pgrid->loadprops(getindfile());
    pgrid->setcodelength(width);
    return 0;
}

// Does nothing on a dialog without a tree. The image list is attached before the items are loaded.
// An unreadable user-defined expression file does not fail the layout, as loadtree's answer is
// dropped.
int cqstgidialog::setuptree() {
    if (!ptree->GetSafeHwnd()) return 0;
    ptree->SetImageList(&images, TVSIL_NORMAL);
    ptree->bindudlr();
    loadtree(0, 1);
    return 0;
}

// The verbs build on one another: "clearnodes" empties the ticks, "deletenodes" also drops the
// rows and lays the headers again, and "refreshgrid" reloads the tree as well. An unknown verb
// answers 0, just as a known one does, so callers cannot tell them apart.
int cqstgidialog::exec(const char* verb) {
    if (!verb) return 0;
    const bool del = strieq(verb, "deletenodes"), refresh = strieq(verb, "refreshgrid");
    const bool clearnodes = strieq(verb, "clearnodes");
    if (!del && !refresh && !clearnodes) return 0;
    // A grid without a window is not locked, and the same test guards the unlock below.
    const BOOL lock = pgrid->GetSafeHwnd() ? pgrid->LockUpdate(TRUE) : FALSE;
    pgrid->clearfrom(1);
    if (del || refresh) {
        // Clearing comes before setupgrid, which sets codes and properties anew, and the headers
        // are laid out last from them.
        pgrid->clear();
        setupgrid();
        pgrid->layoutheaders();
    }
    // Reloaded while the grid is still locked, so grid and tree changes show in one redraw.
    if (refresh) loadtree(0, 1);
    if (pgrid->GetSafeHwnd()) {
        pgrid->LockUpdate(lock);
        pgrid->Redraw();
    }
    return 0;
}
