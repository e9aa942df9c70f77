// cidialog::cqtidialog: the "Query" page and its grid.
#include "idialog/cqtidialog.h"

#include <cstring>
#include <string>

#include "textutil/strings.h"

// ---- the grid ----

void cidialog::cqtidialog::cmacgridex::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
    // The base class handles the click first, so selchanged runs on whatever state that handling
    // left.
    cmacgrid::OnClickedButtonRowCol(row, col);
    if (col == kcheck && page_) page_->selchanged();
}

// Notifies the page itself, which is why setindlist does not call selchanged again.
int cidialog::cqtidialog::cmacgridex::selectbytext(const char* text, const char* rowsep, const char* colsep) {
    setcmd(text, rowsep, colsep, 1);
    if (page_) page_->selchanged();
    return 0;
}

// ---- the page ----

BEGIN_MESSAGE_MAP(cidialog::cqtidialog, cidialog::cardialog)
    ON_EN_CHANGE(cidialog::cqtidialog::ksearchtext, &cidialog::cqtidialog::OnSearchChange)
    ON_BN_CLICKED(cidialog::cqtidialog::ksearch, &cidialog::cqtidialog::OnSearch)
    ON_BN_CLICKED(cidialog::cqtidialog::kunselect, &cidialog::cqtidialog::OnUnselect)
END_MESSAGE_MAP()

cidialog::cqtidialog::cqtidialog(UINT template_id, cidialog* host_) : cardialog(template_id, host_) {}

// The grid's window goes while the grid member and this page are still whole; members and base
// classes are destroyed only after this body.
cidialog::cqtidialog::~cqtidialog() {
    if (grid.GetSafeHwnd()) grid.DestroyWindow();
}

BOOL cidialog::cqtidialog::OnInitDialog() {
    const BOOL rc = cardialog::OnInitDialog();
    if (rc) {
        if (CWnd* g = GetDlgItem(kgrid); g && host && host->tooltip.GetSafeHwnd())
            host->tooltip.AddTool(g, "Select Indicators");
        if (auto* e = static_cast<CEdit*>(GetDlgItem(ksearchtext))) e->LimitText(ksearchmax);
    }
    return rc;
}

// A hook for derived pages. The callers here ignore its answer, so -1 stops nothing.
int cidialog::cqtidialog::selchanged() { return -1; }

int cidialog::cqtidialog::onsearchchange() {
    CString text;
    GetDlgItemText(ksearchtext, text);
    char trimmed[ksearchmax + 1];
    // LimitText restricts typing but not text set by the program, so Left(150) is what guarantees
    // a fit in the 151-byte buffer, terminator included.
    strtrimlr(trimmed, text.Left(ksearchmax).GetString(), " \t\r\n\f\v");
    if (CWnd* b = GetDlgItem(ksearch)) b->EnableWindow(trimmed[0] ? TRUE : FALSE);
    return 0;
}

int cidialog::cqtidialog::search() {
    CString text;
    GetDlgItemText(ksearchtext, text);
    const std::string pattern = std::string("*") + text.GetString() + "*";
    // Typing RSI searches for "*RSI*". An answer of -1 only leads to the message; the method still
    // returns 0.
    if (grid.findexpr(pattern.c_str(), 1, cmacgrid::kname, "|GT_CUR|ST_SEL|ST_CUR|") == -1) {
        const std::string msg = std::string("Expression '") + text.GetString() + "' not found.";
        AfxMessageBox(msg.c_str());
    }
    return 0;
}

int cidialog::cqtidialog::clear() {
    if (GetDlgItem(ksearchtext)) SetDlgItemText(ksearchtext, "");
    grid.clearfrom(1);
    selchanged();
    return 0;
}

int cidialog::cqtidialog::loadgrid() {
    // User-defined rows are added only on top of a successful load, and a failure in adding them
    // does not change the answer.
    const int rc = grid.load(getindfile(), nullptr, "|");
    if (rc == 0) grid.loaduser(getumafile());
    return rc;
}

int cidialog::cqtidialog::reloaduma() { return grid.reloaduser(); }

// A path of kpathsize characters or more is refused; a shorter one is
// stored terminated.
#define MX_CQTIDIALOG_PATH(name)                                   \
    const char* cidialog::cqtidialog::get##name() { return name; } \
    int cidialog::cqtidialog::set##name(const char* path) {        \
        if (!path) path = "";                                      \
        if (std::strlen(path) >= sizeof name) return -1;           \
        strncpyz(name, path);                                      \
        return 0;                                                  \
    }
// The length test relies on sizeof of an array member; with a pointer it would measure the
// pointer. One byte is kept for the terminator, so 1023 characters fit and 1024 are refused. Null
// is stored as an empty path.
MX_CQTIDIALOG_PATH(aindfile)
MX_CQTIDIALOG_PATH(indfile)
MX_CQTIDIALOG_PATH(expfile)
MX_CQTIDIALOG_PATH(fldfile)
MX_CQTIDIALOG_PATH(umafile)
#undef MX_CQTIDIALOG_PATH

int cidialog::cqtidialog::getindlist(char* buf, int size, const char* rowsep, const char* colsep) {
    // Passes the same final flag, 1, as the setcmd call in selectbytext, so reading and setting
    // the list treat names alike.
    return grid.getcmd(buf, size, rowsep, colsep, 1);
}

int cidialog::cqtidialog::setindlist(const char* text, const char* rowsep, const char* colsep) {
    grid.selectbytext(text, rowsep, colsep);
    return 0;
}

int cidialog::cqtidialog::initlayout() {
    // Properties come first, then the binding to the control, then the rows. The field file's path
    // is read here, so setindfile has to be called beforehand. As loadgrid is virtual, a derived
    // page's version runs, and its answer is dropped.
    grid.loadprops(getindfile());
    grid.init(kgrid);
    loadgrid();
    return 0;
}
