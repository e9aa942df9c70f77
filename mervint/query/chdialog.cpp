// chdialog: the query-type combo, and the reset of the search that a
// change of type runs.
#include "query/chdialog.h"

#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// Adds a query-type combo to the search dialog and starts the search afresh when the type changes.
// selecttype sets the type from code and goes through resetsearch, which clears both search texts
// and the found rows before handing the type to onquerytype. Templates without the combo work too,
// as its uses are guarded.
chdialog::chdialog(UINT template_id, CWnd* parent) : cfdialog(template_id, parent) {}

chdialog::~chdialog() {
    // Done here because the members of this class are gone once the base destructor runs.
    if (GetSafeHwnd()) DestroyWindow();
}

BEGIN_MESSAGE_MAP(chdialog, cfdialog)
    ON_CBN_SELCHANGE(chdialog::ktypecombo, &chdialog::OnTypeChange)
END_MESSAGE_MAP()

void chdialog::DoDataExchange(CDataExchange* dx) {
    cfdialog::DoDataExchange(dx);
    if (hasctl(ktypecombo)) {
        DDX_CBString(dx, ktypecombo, querytype);
        DDX_Control(dx, ktypecombo, typecombo);
    }
}

BOOL chdialog::OnInitDialog() {
    cfdialog::OnInitDialog();
    if (CWnd* combo = GetDlgItem(ktypecombo)) tooltip.AddTool(combo, "Select query type");
    if (CWnd* full = GetDlgItem(kfullload)) full->ShowWindow(SW_HIDE);
    return TRUE;
}

// This default accepts any type; its result becomes that of resetsearch.
int chdialog::onquerytype(const char*) { return 0; }

int chdialog::addquerytype(const char* name) {
    if (name && typecombo.GetSafeHwnd()) typecombo.AddString(name);
    return 0;
}

int chdialog::selecttype(int index) {
    if (!typecombo.GetSafeHwnd() || index < 0 || index >= typecombo.GetCount()) return -1;
    // SetCurSel sends no CBN_SELCHANGE, so the reset has to be called directly.
    typecombo.SetCurSel(index);
    return resetsearch();
}

// Copies the querytype member without reading the combo again. A size of 0 or less writes nothing
// yet returns 0.
int chdialog::getquerytype(char* buf, int size) {
    if (!buf) return -1;
    if (size > 0) strncpyz(buf, querytype.GetString(), size);
    return 0;
}

int cfdialog::resetsearch() {
    // Fetched before the texts are emptied, as a later getdata would bring the old ones back.
    getdata();
    searchtext.Empty();
    patterntext.Empty();
    if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    putdata();
    // For a dialog that is not a chdialog the cast gives null and the result is 0. refreshlists
    // runs whatever the result.
    auto* typed = dynamic_cast<chdialog*>(this);
    const int rc = typed ? typed->onquerytype(typed->querytype.GetString()) : 0;
    refreshlists();
    return rc;
}
