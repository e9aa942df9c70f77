// cifcstabdlg: the indicator page of "Financial Statements - Combined".
#include "coinfo/cifcstabdlg.h"

#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "query/cqdhost.h"
#include "textutil/strings.h"

// Runs one indicator page and, on the interim page, switches it between two sets of tree, grid and
// store. The inherited picker works through the pointers ptree, pgrid and pstore; useset points
// them at a set, and applyperiod keeps pointers, visible controls and list file in step with the
// checked radio. The kind must be set before the window is made, and the list files before
// initlayout, which reads them. On annual pages the first set stays current.
BEGIN_MESSAGE_MAP(cifcstabdlg, cqstgidialog)
    ON_BN_CLICKED(cifcstabdlg::kquarter, &cifcstabdlg::OnQuarter)
    ON_BN_CLICKED(cifcstabdlg::kannual, &cifcstabdlg::OnAnnual)
    ON_NOTIFY(NM_RCLICK, cifcstabdlg::ktree2, &cifcstabdlg::OnTree2RClick)
END_MESSAGE_MAP()

cifcstabdlg::cifcstabdlg(CWnd* owner) : cqstgidialog(kidd, nullptr), owner_(owner) {}

cifcstabdlg::~cifcstabdlg() {
    if (grid2.GetSafeHwnd()) grid2.DestroyWindow();
}

void cifcstabdlg::hidedatehelp() {
    if (!qdhost.datehelp) return;
    CDialog* help = *qdhost.datehelp;
    if (help && help->GetSafeHwnd()) help->ShowWindow(SW_HIDE);
}

int cifcstabdlg::create() {
    if (!Create(templateid, owner_)) return -1;
    ShowWindow(SW_HIDE);
    return 0;
}

void cifcstabdlg::DoDataExchange(CDataExchange* dx) {
    cqstgidialog::DoDataExchange(dx);
    if (GetDlgItem(ktree2)) DDX_Control(dx, ktree2, tree2);
    if (GetDlgItem(kstore2)) DDX_Control(dx, kstore2, store2);
}

BOOL cifcstabdlg::OnInitDialog() {
    const BOOL rc = cqstgidialog::OnInitDialog();
    if (kind_ == 1)
        for (int id : {kquarter, kannual})
            if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    return rc;
}

// ---- the period ---------------------------------------------------------------------------------

int cifcstabdlg::getperiod() const {
    if (kind_ != 1) return -1;
    // A page with neither radio checked counts as annual (2), so the radios must be set before
    // this is asked.
    return IsDlgButtonChecked(kquarter) == BST_CHECKED ? 1 : 2;
}

void cifcstabdlg::setqtrfile(const char* path) {
    if (path) strncpyz(qtrfile_, path);
}

void cifcstabdlg::setannfile(const char* path) {
    if (path) strncpyz(annfile_, path);
}

void cifcstabdlg::choose(int radio) {
    hidedatehelp();
    if (GetSafeHwnd()) {
        CheckDlgButton(kquarter, radio == kquarter ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kannual, radio == kannual ? BST_CHECKED : BST_UNCHECKED);
    }
    // Comes after the radios are set, because applyperiod reads the period back from them.
    applyperiod();
}

void cifcstabdlg::selectquarterly() { choose(kquarter); }
void cifcstabdlg::selectannual() { choose(kannual); }

void cifcstabdlg::useset(int set) {
    ptree = set == 2 ? &tree2 : &tree;
    pgrid = set == 2 ? &grid2 : &grid;
    pstore = set == 2 ? &store2 : &store;
}

void cifcstabdlg::applyperiod() {
    // An annual page answers -1 here and so gets set 1, like a quarterly one.
    const int set = getperiod() == 2 ? 2 : 1;
    useset(set);
    if (GetSafeHwnd()) {
        // The base's ids and this dialog's second set are of two enums.
        const int grid1 = kgrid, tree1 = ktree, grid2 = kgrid2, tree2 = ktree2;
        const int shown[] = {set == 1 ? grid1 : grid2, set == 1 ? tree1 : tree2};
        const int hidden[] = {set == 1 ? grid2 : grid1, set == 1 ? tree2 : tree1};
        for (int id : hidden)
            if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
        for (int id : shown)
            if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    }
    if (kind_ == 1) setindfile(set == 1 ? qtrfile_ : annfile_);
}

// ---- overrides ----------------------------------------------------------------------------------

int cifcstabdlg::clear() {
    // The pointers are matched to the checked radio first, so the clear reaches the set on screen.
    if (kind_ == 1) applyperiod();
    return cqstgidialog::clear();
}

int cifcstabdlg::initlayout() {
    if (kind_ == 1) {
        // The annual set is loaded first: selectquarterly then makes set 1 current, and the
        // picker's own load below fills that one. In the reverse order the page would open on the
        // annual set.
        useset(2);
        expandlevel = 1;
        setindfile(annfile_);
        setupgrid();
        setuptree();
        grid2.init(kgrid2);
    }
    selectquarterly();
    return cqstgidialog::initlayout();
}

int cifcstabdlg::addgridrows(HTREEITEM item, int subtree, int c) {
    return cqstgidialog::addgridrows(item, subtree, kind_ == 1 ? kinterimcol : c);
}

void cifcstabdlg::OnTree2RClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    onrclick(pt);
}
