// cidialog::cqtedialog: construction, the template's controls, the
// condition box, the grid's editing operations and the timers.
#include "idialog/cqtedialog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "expr/macexp.h"
#include "mfc/wnd/cursor.h"
#include "query/qdesc.h"
#include "textutil/strings.h"
#include "udexpr/csavemacdlg.h"
#include "udexpr/cviewmacdlg.h"

int cidialog::cqtedialog::itemcounter = cidialog::cqtedialog::kuseritem;

namespace {

// Includes line ends, so trimmed() strips more than getexpr, which takes off only blanks and tabs.
constexpr char kwhite[] = " \t\r\n\f\v";

// The tooltips, in the order they are added to the host's tooltip.
struct tipdef {
    int id;
    const char* text;
};
// The ids are those of the page's enum. An entry whose control is not in the template is skipped
// in OnInitDialog.
constexpr tipdef ktips[] = {
    {1344, "List of selected Expressions"},
    {1331, "Selected Expressions grid"},
    {1361, "Send to grid below"},
    {1353, "Save Template"},
    {1363, "Select ZANT/User template"},
    {1742, "Clears the grid below"},
    {1006, "Delete selected rows of grid"},
    {1741, "Clear search condition"},
    {1438, "Save User Expression"},
    {1805, "Adds expression to search condition"},
    {1809, "Adds expression to the grid"},
    {1169, "Reloads the expression indicators below"},
    {1393, "Import User Expressions from files"},
    {1631, "Export User Expressions to files"},
    {1392, "View the selected expression"},
    {1830, "Edit the selected expression"},
    {1750, "Deletes the selected User Defined Expression"},
    {1231, "Toggle Tree / List View of expression"},
    {1744, "Search an expression indicator"},
    {1016, "Search in the grid below"},
};

// The ten icon buttons and their icons.
struct icondef {
    int id;
    UINT icon;
};
// Buttons may share an icon: the two that add an expression use 147, the two that clear use 3508.
constexpr icondef kbuttonicons[] = {
    {1169, 334},  {1805, 147}, {1809, 147}, {1741, 3508}, {1438, 3573},
    {1361, 3507}, {1006, 383}, {1363, 312}, {1742, 3508}, {1353, 3506},
};

// Null and all-blank texts give "". For "  a, b \n" first is 2 and the last kept index 5, so 5 - 2
// + 1 = 4 characters remain: "a, b".
std::string trimmed(const char* text) {
    std::string s(text ? text : "");
    const auto first = s.find_first_not_of(kwhite);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(kwhite) - first + 1);
}

}  // namespace

// Most handlers only forward to a virtual operation, so a change of behaviour belongs in that
// operation. OnDelRows also asks candelrows first.
BEGIN_MESSAGE_MAP(cidialog::cqtedialog, cidialog::cardialog)
    ON_EN_CHANGE(cidialog::cqtedialog::ktypeahead, &cidialog::cqtedialog::OnTypeahead)
    ON_EN_CHANGE(cidialog::cqtedialog::kcond, &cidialog::cqtedialog::OnCondChange)
    ON_EN_CHANGE(cidialog::cqtedialog::kexprtext, &cidialog::cqtedialog::OnSearchChange)
    ON_BN_CLICKED(cidialog::cqtedialog::ksearch, &cidialog::cqtedialog::OnSearch)
    ON_BN_CLICKED(cidialog::cqtedialog::ksend, &cidialog::cqtedialog::OnSend)
    ON_BN_CLICKED(cidialog::cqtedialog::ksavetpl, &cidialog::cqtedialog::OnSaveTemplate)
    ON_BN_CLICKED(cidialog::cqtedialog::ktemplates, &cidialog::cqtedialog::OnTemplates)
    ON_BN_CLICKED(cidialog::cqtedialog::kdelrows, &cidialog::cqtedialog::OnDelRows)
    ON_BN_CLICKED(cidialog::cqtedialog::kaddcond, &cidialog::cqtedialog::OnAddCond)
    ON_BN_CLICKED(cidialog::cqtedialog::kclearcond, &cidialog::cqtedialog::OnClearCond)
    ON_BN_CLICKED(cidialog::cqtedialog::kaddgrid, &cidialog::cqtedialog::OnAddGrid)
    ON_BN_CLICKED(cidialog::cqtedialog::kcleargrid, &cidialog::cqtedialog::OnClearGrid)
    ON_BN_CLICKED(cidialog::cqtedialog::kchangeview, &cidialog::cqtedialog::OnChangeView)
    ON_BN_CLICKED(cidialog::cqtedialog::kfind, &cidialog::cqtedialog::OnFind)
    ON_BN_CLICKED(cidialog::cqtedialog::kview, &cidialog::cqtedialog::OnView)
    ON_BN_CLICKED(cidialog::cqtedialog::kedit, &cidialog::cqtedialog::OnEdit)
    ON_BN_CLICKED(cidialog::cqtedialog::kreload, &cidialog::cqtedialog::OnReload)
    ON_BN_CLICKED(cidialog::cqtedialog::ksave, &cidialog::cqtedialog::OnSave)
    ON_BN_CLICKED(cidialog::cqtedialog::kdelete, &cidialog::cqtedialog::OnDelete)
    ON_BN_CLICKED(cidialog::cqtedialog::kimport, &cidialog::cqtedialog::OnImport)
    ON_BN_CLICKED(cidialog::cqtedialog::kexport, &cidialog::cqtedialog::OnExport)
    ON_NOTIFY(TVN_SELCHANGED, cidialog::cqtedialog::ktree, &cidialog::cqtedialog::OnTreeSel)
    ON_NOTIFY(LVN_ITEMCHANGED, cidialog::cqtedialog::klist, &cidialog::cqtedialog::OnListChange)
    ON_NOTIFY(NM_RCLICK, cidialog::cqtedialog::klist, &cidialog::cqtedialog::OnListRClick)
    ON_NOTIFY(NM_RCLICK, cidialog::cqtedialog::ktree, &cidialog::cqtedialog::OnTreeRClick)
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ctreectrl::kmenufirst, ctreectrl::kmenulast, &cidialog::cqtedialog::OnLevelCmd)
END_MESSAGE_MAP()

cidialog::cqtedialog::cqtedialog(UINT template_id, cidialog* host_, cev::vocabcheckfn check, int exchmask_)
    : cardialog(template_id, host_),
      vocabcheck(check),
      expander(new (std::nothrow) cmacexp()),
      exchmask(exchmask_) {
    itemcounter = kuseritem;
    // The template dialog's texts, kept until it exists.
    strncpyz(tptsysdir, glob.zanttptdir);
    // Starting values only; settptsysext and settptuserext can replace them.
    strncpyz(tptsysext, "tpc");
    strncpyz(tptuserext, "tpu");
    if (host) host->exprchanged = 0;
}

cidialog::cqtedialog::~cqtedialog() {
    // The grid was built with a pointer to this page, so its window is destroyed while the page's
    // members still exist.
    if (expgrid.GetSafeHwnd()) expgrid.DestroyWindow();
}

void cidialog::cqtedialog::DoDataExchange(CDataExchange* dx) {
    cardialog::DoDataExchange(dx);
    // MFC's DDX routines throw when a control is missing, so each one is looked up first and a
    // template may leave some out.
    auto has = [this](int id) { return GetDlgItem(id) != nullptr; };
    if (has(kcond)) {
        DDX_Control(dx, kcond, condbox);
        // Carries condtext into the box on the first exchange, so a condition given to setexpr
        // before the window existed is shown.
        DDX_Text(dx, kcond, condtext);
    }
    if (has(ktree)) DDX_Control(dx, ktree, tree);
    if (has(klist)) DDX_Control(dx, klist, explist);
    if (has(ksellist)) DDX_Control(dx, ksellist, sellist);
    if (has(ktypeahead)) DDX_Text(dx, ktypeahead, typeahead);
}

BOOL cidialog::cqtedialog::OnInitDialog() {
    // The base comes first because the window tests below rely on the controls that DoDataExchange
    // attaches.
    const BOOL rc = cardialog::OnInitDialog();
    if (rc) {
        if (host && host->tooltip.GetSafeHwnd())
            for (const tipdef& t : ktips)
                if (CWnd* w = GetDlgItem(t.id)) host->tooltip.AddTool(w, t.text);
        // Subclassing an attached grid again would fail, hence the second test.
        if (GetDlgItem(kgrid) && !expgrid.GetSafeHwnd()) expgrid.SubclassDlgItem(kgrid, this);
        expgrid.init();
        for (const icondef& i : kbuttonicons)
            if (auto* b = static_cast<CButton*>(GetDlgItem(i.id))) b->SetIcon(AfxLoadIconRes(i.icon));
        // Limits what the user can type; a text put in by SetWindowText is not cut by it.
        if (condbox.GetSafeHwnd()) condbox.LimitText(kcondmax);
        if (auto* e = static_cast<CEdit*>(GetDlgItem(klistsearch))) e->LimitText(150);
        if (tree.GetSafeHwnd()) tree.ShowWindow(SW_SHOW);
        if (explist.GetSafeHwnd()) explist.ShowWindow(SW_HIDE);
        // The page starts in tree view, and the button names the view it would switch to.
        if (GetDlgItem(kchangeview)) SetDlgItemText(kchangeview, "List &View");
        expandlevel = 0;
    }
    if (auto* e = static_cast<CEdit*>(GetDlgItem(kexprtext))) e->LimitText(150);
    return rc;
}

// ---- the condition and the search line ----

int cidialog::cqtedialog::oncondchange() {
    if (!condbox.GetSafeHwnd()) return 0;
    CString text;
    condbox.GetWindowText(text);
    int start = 0, end = 0;
    condbox.GetSel(start, end);
    // Pasted text can bring line feeds. The copy holds at most 8000 characters, and a change
    // notice caused by SetWindowText finds no line feed left, so the handler does not keep calling
    // itself.
    if (text.Find('\n') >= 0) {
        char copy[kcondmax + 1];
        strncpyz(copy, text.GetString());
        strpackdrop(copy, "\n");
        condbox.SetWindowText(copy);
        // The caret stays after the same character: the line feeds removed
        // before it no longer count.
        const char* t = text.GetString();
        // For "ab\ncd" with the caret after c, end is 4 and one line feed lies before it, so the
        // caret goes to 3, still after c.
        int before = 0;
        for (int i = 0; i < end && t[i]; ++i) before += t[i] == '\n';
        end -= before;
    }
    // Runs on every change and collapses a selection to its end.
    condbox.SetSel(end, end);
    return 0;
}

int cidialog::cqtedialog::onsearchchange() {
    CString text;
    GetDlgItemText(kexprtext, text);
    if (CWnd* b = GetDlgItem(ksearch)) b->EnableWindow(text.IsEmpty() ? FALSE : TRUE);
    return 0;
}

int cidialog::cqtedialog::search() {
    CString text;
    GetDlgItemText(kexprtext, text);
    // An answer of -1 means that no row matched; any other answer needs no message.
    if (expgrid.search(text.GetString(), 1, cexpgrid::kexpr, "|GT_CUR|ST_SEL|ST_CUR|") == -1) {
        const std::string msg = std::string("Expression '") + text.GetString() + "' not found.";
        AfxMessageBox(msg.c_str());
    }
    return 0;
}

int cidialog::cqtedialog::clear() {
    if (GetDlgItem(kexprtext)) SetDlgItemText(kexprtext, "");
    if (GetDlgItem(klistsearch)) SetDlgItemText(klistsearch, "");
    toggletemplates(2);
    clearcond();
    cleargrid();
    // cleargrid does not report a change itself, so it is done here; clearcond has already
    // reported its own through setexpr.
    gridchanged();
    unselectall();
    return 0;
}

void cidialog::cqtedialog::inserttext(const char* text) {
    if (!condbox.GetSafeHwnd() || !text) return;
    CString cond;
    condbox.GetWindowText(cond);
    int start = 0, end = 0;
    condbox.GetSel(start, end);
    // A blank is needed only after a non-blank neighbour: with "a and" and the caret at 5,
    // inserting "b" gives "a and b". If text is selected, the blank replaces it and the new text
    // follows.
    if (!cond.IsEmpty() && start > 0 && start <= cond.GetLength() && cond[start - 1] != ' ')
        condbox.ReplaceSel(" ");
    condbox.ReplaceSel(text);
    // Text and caret are read again because the insertions moved both; the character now after the
    // caret decides on the closing blank.
    condbox.GetWindowText(cond);
    condbox.GetSel(start, end);
    if (end < cond.GetLength() && cond[end] != ' ') condbox.ReplaceSel(" ");
    // The focus returns 100 ms later in ontimer, after a click that led here has been handled.
    SetTimer(kfocustimer, kfocusms, nullptr);
}

int cidialog::cqtedialog::addtocond() {
    CWaitCursor wait;
    std::string joined;
    bool refused = false;
    const int rows = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    for (int i = 0; i < rows; ++i) {
        const CString name = sellist.GetItemText(i, 0);
        // Counts the ", " before every name but the first: "ab" and "cde" give 2 + 2 + 3 = 7.
        // Exactly 8000 characters still pass.
        const std::size_t grown = joined.size() + (joined.empty() ? 0 : 2) + name.GetLength();
        if (grown >= static_cast<std::size_t>(kjoinmax) || grown > static_cast<std::size_t>(kcondmax)) {
            AfxMessageBox("Please reduce some selections");
            refused = true;
            break;
        }
        if (!joined.empty()) joined += ", ";
        joined += name.GetString();
    }
    // After a refusal nothing is inserted and the selection list stays, so the user can shorten it
    // and try again.
    if (!refused && !joined.empty()) {
        inserttext(joined.c_str());
        unselectall();
    }
    if (condbox.GetSafeHwnd()) condbox.SetFocus();
    return 0;
}

int cidialog::cqtedialog::clearcond() {
    // Empties the box and condtext together. An empty text adds nothing to the description.
    setexpr("");
    // The page no longer counts as editing an expression.
    editeditem = nullptr;
    return 0;
}

int cidialog::cqtedialog::sendtogrid() {
    if (!condbox.GetSafeHwnd()) return -1;
    CString cond;
    condbox.GetWindowText(cond);
    int start = 0, end = 0;
    condbox.GetSel(start, end);
    // Equal ends mean just a caret, and then the whole condition is sent.
    const bool part = start != end;
    // The selected characters come from the box's own text, then are
    // trimmed, so blanks before the condition do not shift them.
    std::string send;
    if (part)
        send = trimmed(cond.Mid(start, end - start).GetString());
    else
        send = trimmed(cond.GetString());
    // A blank text never reaches addexprs; otherwise its answer is passed on.
    const int rc = send.empty() ? -1 : addexprs(send.c_str());
    condbox.SetFocus();
    if (part) condbox.SetSel(start, end);
    return rc;
}

// ---- the grid's rows ----

int cidialog::cqtedialog::candelrows() {
    // Rows are counted without the header, so a grid with only its header has nothing to delete.
    if (expgrid.GetRowCount() < 1) return -1;
    CRowColArray rows;
    return expgrid.GetSelectedRows(rows, FALSE, TRUE) > 0 ? 0 : -1;
}

int cidialog::cqtedialog::delrows() {
    CRowColArray sel;
    expgrid.GetSelectedRows(sel, FALSE, TRUE);
    if (AfxMessageBox("Delete selected rows?", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        std::vector<ROWCOL> rows;
        for (int i = 0; i < sel.GetSize(); ++i) rows.push_back(sel[i]);
        // Sorted, freed of duplicates and removed from the end: 5, 2, 5 becomes 2, 5, and row 5
        // goes before row 2. Starting with 2 would shift row 5 to 4, and a duplicate would remove
        // a neighbour.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (auto r = rows.rbegin(); r != rows.rend(); ++r)
            if (*r > 0 && *r <= expgrid.GetRowCount()) expgrid.RemoveRows(*r, *r);
    }
    gridchanged();
    expgrid.Redraw();
    return 0;
}

int cidialog::cqtedialog::addtogrid() {
    CWaitCursor wait;
    // Holds back painting while rows are added. The earlier state is kept and restored below, so a
    // lock set by a caller survives.
    const BOOL lock = expgrid.LockUpdate(TRUE);
    const int rows = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    // Each name is checked by itself, so a refused one does not stop the rest. unselectall waits
    // until the loop has read the list.
    for (int i = 0; i < rows; ++i) addexprs(sellist.GetItemText(i, 0).GetString());
    expgrid.LockUpdate(lock);
    unselectall();
    return 0;
}

int cidialog::cqtedialog::cleargrid() {
    expgrid.clear();
    return 0;
}

// ---- the condition and the rows as command text ----

int cidialog::cqtedialog::getexpr(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    // condtext stands in while the box has no window; once it has one, the box's text counts.
    CString text = condtext;
    if (condbox.GetSafeHwnd()) condbox.GetWindowText(text);
    std::string s(text.GetString());
    const auto first = s.find_first_not_of(" \t");
    // A condition of blanks only becomes "", which avoids substr with npos, and that would throw.
    s = first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(" \t") - first + 1);
    strncpyz(buf, s.c_str(), size);
    return 0;
}

int cidialog::cqtedialog::setexpr(const char* text) {
    if (!text) return 0;
    condtext = text;
    if (condbox.GetSafeHwnd()) {
        condbox.SetWindowText(text);
        // Read back so that condtext matches what the box really holds.
        condbox.GetWindowText(condtext);
    }
    gridchanged();
    // Clearing the condition passes "", which must not be described as a search condition.
    if (qdesc::on && *text) qdesc::append(" with specified search condition");
    return 0;
}

int cidialog::cqtedialog::getexprhead(char* buf, int size, char* list, int listsize, const char* rowsep,
                                      const char* colsep) {
    const int rc = expgrid.getcmd(buf, size, rowsep, colsep);
    // The list is filled only after getcmd succeeded; otherwise it keeps what the caller put
    // there.
    if (rc == 0 && list && listsize > 0) expgrid.getexprlist(list, listsize, 1, ",");
    return rc;
}

int cidialog::cqtedialog::setexprhead(const char* text, const char* x1, const char* x2, const char* rowsep,
                                      const char* colsep) {
    return expgrid.setcmd(text, x1, x2, rowsep, colsep);
}

int cidialog::cqtedialog::ontimer(UINT_PTR id) {
    if (id == kfocustimer) {
        // Windows timers repeat until killed, so each one is stopped before its work. For the
        // retry this matters most, as a save may open a dialog whose message loop would deliver
        // the timer again.
        KillTimer(kfocustimer);
        if (condbox.GetSafeHwnd()) condbox.SetFocus();
    } else if (id == kretrytimer) {
        // The refused save again, with the save dialog's entries.
        KillTimer(kretrytimer);
        // Filled with NULs, so each text is empty if there is no save dialog, and c_str() ends
        // where the dialog's entry ends.
        std::string name(2000, '\0'), desc(2000, '\0'), unit(200, '\0'), expr(8000, '\0');
        if (csavemacdlg* d = savedialog()) {
            d->getname(name.data(), 2000);
            d->getdesc(desc.data(), 2000);
            d->getunit(unit.data(), 200);
            d->getexpr(expr.data(), 8000);
        }
        saveexpr(0, name.c_str(), desc.c_str(), unit.c_str(), expr.c_str());
    }
    return 0;
}

void cidialog::cqtedialog::OnSave() {
    // Entries left from an earlier save are emptied first. The retry in ontimer skips this step,
    // because it needs them.
    if (csavemacdlg* d = savedialog()) d->setfields("", "", "", "");
    // Null texts mark a save started by the button; the retry passes the dialog's entries instead.
    saveexpr(0, nullptr, nullptr, nullptr, nullptr);
}
