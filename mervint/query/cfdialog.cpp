// cfdialog: construction, initialisation, the data exchange, the message
// map, the verbs, clearing, the masters step and the buttons' state.
#include "query/cfdialog.h"

#include <cstdlib>
#include <cstring>

#include "mfc/wnd/ddx.h"
#include "mfc/wnd/controls.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "textutil/strings.h"

namespace {

// The four move buttons and their icons.
constexpr int kicons[][2] = {
    {cfdialog::kaddsel, 167}, {cfdialog::kaddall, 147}, {cfdialog::kremsel, 166}, {cfdialog::kremall, 164}};

// Tips are attached in OnInitDialog; an id without a control in the template is skipped.
constexpr struct {
    int id;
    const char* tip;
} ktips[] = {
    {cfdialog::ksearch, "Enter text here for auto search on entity name"},
    {cfdialog::kpattern, "Enter text here for embedded search on entity name"},
    {cfdialog::kfullload, "Loads all the entities from the database"},
    {cfdialog::kfound, "List of matching entity names"},
    {cfdialog::ksel, "List of selected entities"},
    {cfdialog::kaddsel, "Adds the selected entity"},
    {cfdialog::kaddall, "Adds all the entities from the list"},
    {cfdialog::kremsel, "Removes the selected entity"},
    {cfdialog::kremall, "Removes all the entities"},
};

// The number of a settings item: a number item's value, a text item's
// leading number; 0 for a missing item.
long settingnumber(const char* section, const char* key) {
    // Text items are tried first, then number items. Another kind is turned into text and its
    // leading number read, so "12 rows" gives 12 and "on" gives 0.
    cwini* item = winifind(section, key);
    if (auto* text = dynamic_cast<cwinica*>(item)) return text->getlong();
    if (auto* number = dynamic_cast<cwinisi*>(item)) return *number->getptr();
    if (!item) return 0;
    char buf[cwini::ktext] = "";
    item->totext(buf);
    return std::strtol(buf, nullptr, 10);
}

}  // namespace

cfdialog::cfdialog(UINT template_id, CWnd* parent) : cqdialog(template_id, parent) {}

// Members are destroyed after this body has run, so foundlist and sellist still exist while a
// window that is still open is taken down.
cfdialog::~cfdialog() {
    if (GetSafeHwnd()) DestroyWindow();
}

BEGIN_MESSAGE_MAP(cfdialog, cqdialog)
    ON_BN_CLICKED(cfdialog::kfullload, &cfdialog::OnFullLoad)
    ON_EN_CHANGE(cfdialog::ksearch, &cfdialog::OnSearchText)
    ON_WM_TIMER()
    ON_EN_CHANGE(cfdialog::kpattern, &cfdialog::OnPatternText)
    ON_BN_CLICKED(cfdialog::kpatternbtn, &cfdialog::OnPatternSearch)
    ON_BN_CLICKED(cfdialog::kaddsel, &cfdialog::OnAddSel)
    ON_BN_CLICKED(cfdialog::kaddall, &cfdialog::OnAddAll)
    ON_BN_CLICKED(cfdialog::kremsel, &cfdialog::OnRemSel)
    ON_BN_CLICKED(cfdialog::kremall, &cfdialog::OnRemAll)
    ON_NOTIFY(NM_DBLCLK, cfdialog::kfound, &cfdialog::OnFoundDblClk)
    ON_NOTIFY(NM_RCLICK, cfdialog::kfound, &cfdialog::OnFoundRClick)
    ON_NOTIFY(NM_DBLCLK, cfdialog::ksel, &cfdialog::OnSelDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, cfdialog::kfound, &cfdialog::OnFoundColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, cfdialog::ksel, &cfdialog::OnSelColumn)
    ON_NOTIFY(LVN_KEYDOWN, cfdialog::ksel, &cfdialog::OnSelKey)
END_MESSAGE_MAP()

void cfdialog::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // Each list is attached only when the template has its control; the GetSafeHwnd tests
    // elsewhere tell whether that happened.
    if (hasctl(kfound)) DDX_Control(dx, kfound, foundlist);
    if (hasctl(ksel)) DDX_Control(dx, ksel, sellist);
    DDX_Text(dx, ksearch, searchtext);
    DDX_Text(dx, kpattern, patterntext);
}

void cfdialog::getdata() { UpdateData(TRUE); }

void cfdialog::putdata() {
    // onsearchtext tests putting_, so a change notice raised by the dialog's own write does not
    // start the auto search.
    putting_ = 1;
    UpdateData(FALSE);
    putting_ = 0;
}

// A failing list hook only changes the answer: the other list, the buttons and the counts are
// still set up.
BOOL cfdialog::OnInitDialog() {
    BOOL answer = TRUE;
    putting_ = 1;
    cqdialog::OnInitDialog();
    putting_ = 0;
    for (const auto& b : kicons)
        if (auto* button = static_cast<CButton*>(GetDlgItem(b[0]))) button->SetIcon(AfxLoadIconRes(b[1]));
    for (int id : {ksearch, kpattern})
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) edit->LimitText(kedit);
    tooltip.Activate(TRUE);
    for (const auto& t : ktips)
        if (CWnd* w = GetDlgItem(t.id)) tooltip.AddTool(w, t.tip);
    // The exchange comes before the list hooks because it attaches the lists, which the window
    // tests below rely on.
    getdata();
    if (foundlist.GetSafeHwnd() && initfoundlist() != 0) answer = FALSE;
    if (sellist.GetSafeHwnd() && initsellist() != 0) answer = FALSE;
    updatebuttons();
    updatefoundcount();
    updateselcount();
    return answer;
}

// Handles the row deletion verbs for the selected list and passes others, a null one included, to
// the base. An empty verb answers 0 and does nothing. For candelrows, 0 means rows can be deleted
// and -1 that none is highlighted or the list is missing.
int cfdialog::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (verb && !*verb) return 0;
    if (verb && streq(verb, "candelrows"))
        return sellist.GetSafeHwnd() && sellist.GetSelectedCount() > 0 ? 0 : -1;
    if (verb && streq(verb, "delrows")) {
        tidysel();
        return 0;
    }
    return cqdialog::exec(result, verb, args);
}

// The automatic full load needs a 0 from the base step, both names set, and a non-zero number in
// the item they name: "1" loads, "0" or a missing item does not. Its own answer is dropped, so it
// cannot change rc.
int cfdialog::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc == 0 && autoloadsection[0] && autoloadkey[0] && winifind(autoloadsection, autoloadkey) &&
        settingnumber(autoloadsection, autoloadkey) != 0)
        fullload(0);
    return rc;
}

// Rows of a completed full load stay in the found list; other search results are deleted. The
// texts are emptied before putdata carries them to the edits, and refreshlists comes last because
// it reads the row counts.
int cfdialog::clearall() noexcept {
    cqdialog::clearall();
    searchtext.Empty();
    patterntext.Empty();
    if (!fullyloaded && foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    if (sellist.GetSafeHwnd()) sellist.DeleteAllItems();
    if (GetSafeHwnd()) putdata();
    refreshlists();
    return 0;
}

void cfdialog::OnPatternText() {
    // patterntext is only as fresh as the last exchange, so the edit is read before the button's
    // state is decided.
    getdata();
    if (CWnd* b = GetDlgItem(kpatternbtn)) b->EnableWindow(patterntext.IsEmpty() ? FALSE : TRUE);
}

void cfdialog::onsearchtext() {
    // Setting a timer id that is already running replaces it, so each change restarts the wait:
    // keys at 0, 500 and 900 ms give a first tick at about 2900 ms.
    if (!putting_ && GetSafeHwnd()) SetTimer(ksearchtimer, ksearchms);
}

// Row counts decide here, not highlighting, so the add and remove buttons can be enabled with
// nothing highlighted. A missing list counts as empty.
int cfdialog::updatebuttons() {
    const BOOL found = foundlist.GetSafeHwnd() && foundlist.GetItemCount() > 0;
    const BOOL sel = sellist.GetSafeHwnd() && sellist.GetItemCount() > 0;
    for (int id : {kaddsel, kaddall})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(found);
    for (int id : {kremsel, kremall})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(sel);
    return 0;
}

void cfdialog::foundmenu(CPoint) {}

void cfdialog::OnFoundRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    // The notification's header carries no position, so the cursor's screen point is used.
    CPoint pt;
    GetCursorPos(&pt);
    foundmenu(pt);
}

void cfdialog::cmdmade() {
    if (!emptysel) return;
    if (sellist.GetSafeHwnd()) sellist.DeleteAllItems();
    refreshlists();
}

int cfdialog::refreshlists() {
    updatebuttons();
    updatefoundcount();
    updateselcount();
    setlistsel(&foundlist, foundsortcol, foundsortorder);
    return 0;
}

// ---- the base answers of the added operations ----
int cfdialog::setfoundsortcol(int column) {
    foundsortcol = column;
    return 0;
}
int cfdialog::getfoundsortcol() { return foundsortcol; }
int cfdialog::setselsortcol(int column) {
    selsortcol = column;
    return 0;
}
int cfdialog::getselsortcol() { return selsortcol; }
// Null is stored as "", and an empty section or key turns off the automatic load in loadmasters.
int cfdialog::setautoloadsection(const char* text) {
    strncpyz(autoloadsection, text ? text : "");
    return 0;
}
const char* cfdialog::getautoloadsection() { return autoloadsection; }
int cfdialog::setautoloadkey(const char* text) {
    strncpyz(autoloadkey, text ? text : "");
    return 0;
}
const char* cfdialog::getautoloadkey() { return autoloadkey; }
void cfdialog::afteradd(clistctrl*, clistctrl*, int, int) {}
int cfdialog::initfoundlist() { return 0; }
int cfdialog::initsellist() { return 0; }
int cfdialog::beginsetsel() { return 0; }
// beginsetsel lets a recall start, but this refusal stops it unless a leaf overrides the hook.
int cfdialog::resolvesetsel(char*, int, int, char**, long*, int*) { return -1; }
int cfdialog::endsetsel() { return 0; }
int cfdialog::beginfullload(int*, int*, char*, int) { return -1; }
int cfdialog::nextfullload(int, long*, char*, int, char*, int, int*) { return -1; }
int cfdialog::endfullload() { return -1; }
int cfdialog::beginsearch(const char*) { return -1; }
int cfdialog::nextsearch(char*, int, const char*, long*, int*) { return -1; }
int cfdialog::endsearch() { return -1; }
int cfdialog::getsearchcol(int*) { return -1; }
int cfdialog::endfind() { return -1; }
int cfdialog::beginembsearch(char*, int, const char*, int*, int*) { return -1; }
int cfdialog::nextembsearch(char*, int, char*, int, const char*, int, int, long*, int*) { return -1; }
int cfdialog::endembsearch() { return -1; }
int cfdialog::reserved1(void*, void*, void*, void*, void*, void*) { return -1; }
int cfdialog::reserved2() { return -1; }
int cfdialog::onseladded() { return 0; }
int cfdialog::updatefoundcount() { return 0; }
int cfdialog::updateselcount() { return 0; }
// With 0 from this hook and the next, centitylist blocks dragging of the column dividers until a
// leaf allows it.
int cfdialog::canresizefound(int) { return 0; }
int cfdialog::canresizesel(int) { return 0; }
// For a null list or an unusable buffer nothing is written, yet buf is still returned, so the
// answer does not show whether a row was read.
char* cfdialog::getrowtext(clistctrl* list, char* buf, int size, int row) {
    if (list && buf && size > 0) list->getrowrecord(buf, size, row);
    return buf;
}

// ---- the lists' column dividers ----
BOOL centitylist::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    // The ANSI and wide header notices have the same layout up to iItem, so one cast serves both
    // sets of codes.
    auto* nm = reinterpret_cast<NMHEADERA*>(lp);
    CHeaderCtrl* header = GetHeaderCtrl();
    if (dlg_ && nm && header && nm->hdr.hwndFrom == header->m_hWnd) {
        const UINT code = nm->hdr.code;
        if (code == HDN_BEGINTRACKA || code == HDN_BEGINTRACKW || code == HDN_DIVIDERDBLCLICKA ||
            code == HDN_DIVIDERDBLCLICKW) {
            const int allowed = selected_ ? dlg_->canresizesel(nm->iItem) : dlg_->canresizefound(nm->iItem);
            if (!allowed) {
                *result = TRUE;
                // A TRUE result tells the header control not to begin tracking, and returning here
                // keeps the notice from clistctrl's own handling.
                return TRUE;
            }
        }
    }
    return clistctrl::OnNotify(wp, lp, result);
}
