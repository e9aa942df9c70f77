// cqsidialog: the statement indicator page and its grid.
#include "pwrp/cqsidialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pwrp/listlines.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// ---- the grid ----

cqsidialog::cfqmacgridex::~cfqmacgridex() = default;

// Picks the loader by the item name of the host's query kind. A missing host gives an empty name,
// which matches neither special kind, so the ordinary cfqmacgrid load runs.
int cqsidialog::cfqmacgridex::loaduser(const char* path) {
    if (!page_) return -1;
    const char* title = page_->host ? page_->host->getitemname() : "";
    if (title && strieq(title, kequity)) return page_->loaduserexprs(this, path);
    if (title && strieq(title, kprices)) return loadprices(path);
    return cfqmacgrid::loaduser(path);
}

// Turns each named record of the file into one grid row, with a heading row put in front of the
// first. Records without a name make the answer -1 but do not stop the loop, so -1 can come with
// rows already added.
int cqsidialog::cfqmacgridex::loadprices(const char* path) {
    char file[200];
    // An empty path falls back on the file stored by the last load; with neither there is nothing
    // to read and the grid stays untouched.
    strncpyz(file, path && *path ? path : userfile());
    if (!file[0]) return -1;
    setuserfile(file);
    // The former lock state is kept and put back at the end, so a caller that already holds
    // updates still holds them afterwards.
    const BOOL lock = LockUpdate(TRUE);
    // The line under the present last row is taken off before rows are appended; otherwise it
    // would stay in the middle of the grid. It is drawn again under the new last row.
    if (GetRowCount() && GetColCount()) lastrowline(PS_NULL);
    int rc = 0;
    {
        pwrp::listlines in(file);
        if (!in.ok()) rc = -1;
        bool first = true;
        static char line[pwrp::listlines::klinesize];
        // Sized for the worst row: the name is written twice and the mask once, each up to 2000
        // characters, plus room for codes and the fixed text.
        std::vector<char> row(2 * 2000 + 2000 + ktablesize * ktables + 200);
        while (in.next(line, sizeof line)) {
            if (!line[0]) continue;
            char name[2000] = "", mask[2000] = "", unit[20] = "";
            cparse p;
            p.set(line);
            // The comma makes the blanks go before each test for more text. When no key matches,
            // step moves on, so unknown text cannot hold the loop in place.
            while (p.skip(" \t"), p.more())
                if (!p.keyfield("-Name", name) && !p.keyfield("-maskcheck", mask) &&
                    !p.keyfield("-Unit", unit))
                    p.step();
            // The heading flag is left alone here, so the heading waits for the first record that
            // has a name, and a file without any adds no rows.
            if (!name[0]) {
                rc = -1;
                continue;
            }
            char code[kmaxcode + 1];
            if (first) {
                first = false;
                makecode(code, sizeof code, 0);
                std::string masks;
                // Joins the command codes of the tick columns with "~", the separator going before
                // each code but the first: three columns give a~b~c.
                for (int c = kfirstchk; c <= klastchk; ++c) {
                    if (c > kfirstchk) masks += "~";
                    masks += cmdcode(c);
                }
                // Seven bars make eight fields, as in the expression rows below, so the properties
                // land in the last field of both kinds of row.
                std::snprintf(row.data(), row.size(),
                              "%s|User-defined Expressions||||||-nonclick{1} -readonly{1} -maskcheck{%s}",
                              code, masks.c_str());
                // Taken before the heading is added, so the number passed is the count of rows
                // above it: 10 for a grid that held 10 rows.
                setuserrow(static_cast<int>(GetRowCount()));
                addrow(row.data(), "|");
                HideCols(1, 1, FALSE);
            }
            makecode(code, sizeof code, 1);
            // Without a mask the -maskcheck property is left out altogether, not written with
            // empty braces.
            if (mask[0])
                std::snprintf(row.data(), row.size(),
                              "%s|%s|||%s|%s||-nonclick{0} -readonly{0} -maskcheck{%s}", code, name, unit,
                              name, mask);
            else
                std::snprintf(row.data(), row.size(), "%s|%s|||%s|%s||-nonclick{0} -readonly{0}", code, name,
                              unit, name);
            addrow(row.data(), "|");
        }
    }
    if (strieq(kind(), "mac")) {
        // The count is read after the load and includes the heading row; the limit set is the
        // smaller of it and kdeflimit.
        const int rows = static_cast<int>(GetRowCount());
        setmaxsel(rows > kdeflimit ? kdeflimit : rows);
    }
    if (GetRowCount() && GetColCount()) {
        SetCurrentCell(1, 1);
        lastrowline(PS_SOLID);
    }
    LockUpdate(lock);
    Redraw();
    return rc;
}

// ---- the page ----

BEGIN_MESSAGE_MAP(cqsidialog, cidialog::cqtidialog)
    ON_EN_CHANGE(cidialog::cqtidialog::ksearchtext, &cqsidialog::OnSearchChangeEx)
    ON_BN_CLICKED(cidialog::cqtidialog::ksearch, &cqsidialog::OnSearchEx)
    ON_BN_CLICKED(cidialog::cqtidialog::kunselect, &cqsidialog::OnUnselectEx)
END_MESSAGE_MAP()

cqsidialog::cqsidialog(UINT template_id, cidialog* host_) : cqtidialog(template_id, host_) {
    aindfile[0] = indfile[0] = expfile[0] = fldfile[0] = umafile[0] = 0;
}

cqsidialog::~cqsidialog() {
    // The handle is null when the grid was never created. The window goes here, while the grid
    // object still exists, since members are destroyed after this body.
    if (grid.GetSafeHwnd()) grid.DestroyWindow();
}

BOOL cqsidialog::OnInitDialog() {
    const BOOL rc = cardialog::OnInitDialog();
    if (rc) {
        if (CWnd* g = GetDlgItem(kgrid); g && host && host->tooltip.GetSafeHwnd())
            host->tooltip.AddTool(g, "Select Indicators");
        // The limit holds for typed text; text set by the program is not cut by it.
        if (auto* e = static_cast<CEdit*>(GetDlgItem(ksearchtext))) e->LimitText(ksearchmax);
    }
    return rc;
}

// A hook for derived pages; clear runs it and ignores the answer.
int cqsidialog::selchanged() { return -1; }

int cqsidialog::onsearchchange() {
    CString text;
    GetDlgItemText(ksearchtext, text);
    // An empty text would make search look for "**", so the button is off until something is
    // typed.
    if (CWnd* b = GetDlgItem(ksearch)) b->EnableWindow(text.IsEmpty() ? FALSE : TRUE);
    return 0;
}

// Wraps the text in stars, so "sales" is looked up as "*sales*". A miss is told to the user by the
// message alone; the answer is 0 either way.
int cqsidialog::search() {
    cfqmacgrid* g = activegrid();
    if (!g) return 0;
    CString text;
    GetDlgItemText(ksearchtext, text);
    const std::string pattern = std::string("*") + text.GetString() + "*";
    if (g->findexpr(pattern.c_str(), 1, cfqmacgrid::kname, "|GT_CUR|ST_SEL|ST_CUR|") == -1) {
        const std::string msg = std::string("Expression '") + text.GetString() + "' not found.";
        AfxMessageBox(msg.c_str());
    }
    return 0;
}

int cqsidialog::clear() {
    if (GetDlgItem(ksearchtext)) SetDlgItemText(ksearchtext, "");
    grid.clearfrom(1);
    selchanged();
    return 0;
}

// The user-defined expressions follow the list's rows, so they are skipped when the list fails.
// Their own failure is dropped and does not change the answer.
int cqsidialog::loadgrid() {
    const int rc = grid.load(getindfile(), nullptr, "|");
    if (rc == 0) grid.loaduser(getumafile());
    return rc;
}

int cqsidialog::reloaduma() { return grid.reloaduser(); }

int cqsidialog::getindlist(char* buf, int size, const char* rowsep, const char* colsep) {
    return grid.getcmd(buf, size, rowsep, colsep, 1);
}

int cqsidialog::setindlist(const char* text, const char* rowsep, const char* colsep) {
    return grid.setcmd(text, rowsep, colsep, 1);
}

// loadgrid is virtual, so a derived page fills its own grids from here. Its failure is not passed
// on.
int cqsidialog::initlayout() {
    grid.loadprops(getindfile());
    grid.init(kgrid);
    loadgrid();
    return 0;
}

// Unlike clear, it leaves the search text alone and does not run selchanged.
int cqsidialog::unselectall() {
    if (cfqmacgrid* g = activegrid()) g->clearfrom(1);
    return 0;
}

int cqsidialog::loaduserexprs(cfqmacgrid*, const char*) { return 0; }

// ---- the interim page ----

IMPLEMENT_DYNAMIC(cqsitmdlg, CDialog)

BEGIN_MESSAGE_MAP(cqsitmdlg, cqsidialog)
    ON_BN_CLICKED(cqsitmdlg::kstandalone, &cqsitmdlg::OnStandalone)
    ON_BN_CLICKED(cqsitmdlg::kconsolidated, &cqsitmdlg::OnConsolidated)
END_MESSAGE_MAP()

cqsitmdlg::cqsitmdlg(UINT template_id, cidialog* host_) : cqsidialog(template_id, host_) {}

cqsitmdlg::~cqsitmdlg() {
    if (grid2.GetSafeHwnd()) grid2.DestroyWindow();
}

BOOL cqsitmdlg::OnInitDialog() { return cqsidialog::OnInitDialog(); }

// Null until a radio is checked, which showgrid does; callers must test for it. Standalone is
// asked first and wins.
cfqmacgrid* cqsitmdlg::activegrid() {
    if (IsDlgButtonChecked(kstandalone) == BST_CHECKED) return &grid;
    if (IsDlgButtonChecked(kconsolidated) == BST_CHECKED) return &grid2;
    return nullptr;
}

int cqsitmdlg::search() { return activegrid() ? cqsidialog::search() : 0; }

int cqsitmdlg::clear() {
    if (GetDlgItem(ksearchtext)) SetDlgItemText(ksearchtext, "");
    grid.clearfrom(1);
    grid2.clearfrom(1);
    return 0;
}

// The second grid is loaded only after the first list succeeded. It is a plain cfqmacgrid, so the
// host's kind does not change how its expressions load, and here their answer is returned.
int cqsitmdlg::loadgrid() {
    int rc = cqsidialog::loadgrid();
    if (rc != 0) return rc;
    rc = grid2.load(listfile2, nullptr, "|");
    if (rc != 0) return rc;
    return grid2.loaduser(getumafile());
}

// Both grids are reloaded whatever the first answers; only the second's answer is returned.
int cqsitmdlg::reloaduma() {
    grid.reloaduser();
    return grid2.reloaduser();
}

// With no grid in use the answer is -1 and buf is not written.
int cqsitmdlg::getindlist(char* buf, int size, const char* rowsep, const char* colsep) {
    cfqmacgrid* g = activegrid();
    return g ? g->getcmd(buf, size, rowsep, colsep, 1) : -1;
}

int cqsitmdlg::setindlist(const char* text, const char* rowsep, const char* colsep) {
    cfqmacgrid* g = activegrid();
    return g ? g->setcmd(text, rowsep, colsep, 1) : -1;
}

// The second grid must be ready before the base call, because that call runs this class's
// loadgrid, which fills both grids. showgrid comes last and sets the radio that activegrid reads.
int cqsitmdlg::initlayout() {
    grid2.loadprops(listfile2);
    grid2.init(kgrid2);
    cqsidialog::initlayout();
    showgrid(0);
    return 0;
}

int cqsitmdlg::unselectall() {
    if (cfqmacgrid* g = activegrid()) g->clearfrom(1);
    return 0;
}

// Must run before initlayout, which reads the path for both properties and rows. Null empties it.
int cqsitmdlg::setlistfile2(const char* path) {
    strncpyz(listfile2, path ? path : "");
    return 0;
}

void cqsitmdlg::showgrid(int n) {
    if (n != 0 && n != 1) return;
    CheckDlgButton(kstandalone, n == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kconsolidated, n == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (grid.GetSafeHwnd()) grid.ShowWindow(n == 0 ? SW_SHOW : SW_HIDE);
    if (grid2.GetSafeHwnd()) grid2.ShowWindow(n == 1 ? SW_SHOW : SW_HIDE);
}
