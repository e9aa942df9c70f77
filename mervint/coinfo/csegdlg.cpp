// csegdlg: the "Business Segment-wise Information" query dialog and its
// factory entry.
#include "coinfo/csegdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "pwrp/prdpickdlg.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Builds, checks, sends and recalls the segment query. Three choices steer it: products or
// geography, the period, and the club box; setperiod and onclub turn them into the grid shown, the
// date checks and the output types, while verb and getoptions turn them into the command. Masters
// come through setmasters, which loads the picker and both grids, and loadmasters then shows the
// annual one. recallcmd reads back what getoptions writes by driving the same handlers, so the
// order of the options matters. Two one-shot timers delay work until typing or selecting pauses.
trtc<csegdlg> regcsegdlg(&rtcqd, csegdlg::ktitle);

// Static, so the date histories are shared by all instances of the dialog and outlive each of
// them. gethistory writes them out and recallcmd adds to them.
CRCombo::history_t csegdlg::refhistory;
CRCombo::history_t csegdlg::outhistory;

BEGIN_MESSAGE_MAP(csegdlg, cqdialog)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(cqdialog::kand, &csegdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &csegdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &csegdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &csegdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &csegdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &csegdlg::OnAddData)
    ON_BN_CLICKED(csegdlg::kbyproducts, &csegdlg::OnByProducts)
    ON_BN_CLICKED(csegdlg::kbygeography, &csegdlg::OnByGeography)
    ON_BN_CLICKED(csegdlg::kannual, &csegdlg::OnAnnual)
    ON_BN_CLICKED(csegdlg::kquarterly, &csegdlg::OnQuarterly)
    ON_BN_CLICKED(csegdlg::kinterimannual, &csegdlg::OnInterimAnnual)
    ON_BN_CLICKED(csegdlg::kclub, &csegdlg::OnClub)
    ON_BN_CLICKED(csegdlg::ksearch, &csegdlg::OnSearch)
    ON_BN_CLICKED(csegdlg::kviewbutton, &csegdlg::OnView)
    ON_CBN_EDITCHANGE(cqdialog::kqueryon, &csegdlg::OnRefEdit)
    ON_CONTROL(CBN_EDITUPDATE, cqdialog::kqueryon, &csegdlg::OnRefEdit)
    ON_CBN_SELCHANGE(cqdialog::kqueryon, &csegdlg::OnRefEdit)
    ON_CONTROL(CBN_KILLFOCUS, cqdialog::kqueryon, &csegdlg::OnRefKillFocus)
    ON_CBN_EDITCHANGE(cqdialog::koutdates, &csegdlg::OnOutEdit)
    ON_CONTROL(CBN_KILLFOCUS, cqdialog::koutdates, &csegdlg::OnOutKillFocus)
    ON_NOTIFY(NM_DBLCLK, csegdlg::kselected, &csegdlg::OnSelDblClk)
    ON_NOTIFY(LVN_KEYDOWN, csegdlg::kselected, &csegdlg::OnSelKey)
    ON_NOTIFY(NM_SETFOCUS, csegdlg::kselected, &csegdlg::OnSelFollow)
    ON_NOTIFY(NM_CLICK, csegdlg::kselected, &csegdlg::OnSelFollow)
    ON_NOTIFY(LVN_COLUMNCLICK, csegdlg::kselected, &csegdlg::OnSelColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, csegdlg::klistview, &csegdlg::OnListColumn)
    ON_NOTIFY(NM_RCLICK, csegdlg::klistview, &csegdlg::OnListRClick)
    ON_NOTIFY(NM_RCLICK, csegdlg::ktree, &csegdlg::OnTreeRClick)
    ON_NOTIFY(TVN_KEYDOWN, csegdlg::ktree, &csegdlg::OnTreeKey)
    ON_EN_CHANGE(csegdlg::kautosearch, &csegdlg::OnAutoSearch)
END_MESSAGE_MAP()

namespace {

constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
// Sent as the expression list when the grid of the period yields none, so the option is not empty.
constexpr char knoindicator[] = "Segment sales|||c";
constexpr const char* kscopes[] = {"Standalone", "Consolidated"};
constexpr int khistoryentries = 20;

// The controls of the classification, shown only with "Segment By
// Products".
constexpr int kproductctls[] = {
    csegdlg::kproducts,    csegdlg::kaliases,  csegdlg::ksearchtext, csegdlg::ksearch,
    csegdlg::kviewbutton,  csegdlg::kunselect, csegdlg::kselected,   csegdlg::ksearchcaption,
    csegdlg::kviewcaption, csegdlg::kclub,
};

// The field at the cursor into dst when it fits (size - 1 characters): 1;
// a longer value is skipped with a log line and 0.
int takefield(cparse& p, char* dst, int size, const char* key) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    dst[0] = 0;
    // A value of size characters would leave no room for the terminator, so with size 10 nine
    // characters pass and ten are skipped. dst is already empty by then, which means a skipped
    // value also wipes what dst held.
    if (len >= size) {
        dlog("csegdlg: a recalled %s of %d characters is skipped", key, len);
        return 0;
    }
    if (start && len > 0) std::memcpy(dst, start, static_cast<std::size_t>(len));
    dst[len > 0 ? len : 0] = 0;
    return 1;
}

// Appends piece to buf (holding len characters) when it fits size - 1.
int append(char* buf, int size, int& len, const char* piece) {
    const int n = static_cast<int>(std::strlen(piece));
    // On refusal buf and len stay unchanged. With size 10 and len 6 a piece of 3 fits, a piece of
    // 4 does not. The copy of n + 1 bytes takes the terminator along.
    if (len + n >= size) return -1;
    std::memcpy(buf + len, piece, static_cast<std::size_t>(n) + 1);
    len += n;
    return 0;
}

int startswithi(const char* text, const char* word) {
    const std::size_t n = std::strlen(word);
    return std::strlen(text) >= n && stricmpn(text, word, static_cast<int>(n)) == 0;
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

csegdlg::csegdlg() : cqdialog(kidd) {
    // A starting value only; execute replaces it with the verb that fits the controls.
    strncpyz(cmdname, kquery);
    outputkind = 'E';
    cmdform = kcmdblank | kcmdoptsfirst;
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

csegdlg::~csegdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

void csegdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // An exchange can run more than once, so a combo that already has a window is not bound again.
    if (hasctl(kqueryon) && !refdate.GetSafeHwnd()) DDX_Control(dx, kqueryon, refdate);
    if (hasctl(koutdates) && !outdate.GetSafeHwnd()) DDX_Control(dx, koutdates, outdate);
    pwrp::bindpicker(*this, dx, picker, ktree, klistview, kselected);
}

BOOL csegdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    picker.setup(this);
    picker.tree.bindudlr();
    picker.showview(0);
    for (CRCombo* c : {&refdate, &outdate})
        if (c->GetSafeHwnd()) {
            // The limit matches the buffers of kdatemax + 1 characters that the date code reads
            // into.
            c->LimitText(kdatemax);
            c->fillhistory();
        }
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(ksearchtext))) {
        edit->SetWindowText("");
        edit->SetLimitText(150);
    }
    CheckDlgButton(kannual, BST_CHECKED);
    CheckDlgButton(kproducts, BST_CHECKED);
    fillscopes();
    settext(refdate, "L");
    settext(outdate, "AP");
    strncpyz(helpkey, "segname");
    resizer.setanchor(kgroup, "L *0 +1 R *1000 -1");
    resizer.setanchor(kclub, "L *500 +5 R *1000 -1");
    onbyproducts();
    return TRUE;
}

void csegdlg::setmasters(const char* opt) {
    if (opt && *opt) {
        std::vector<char> copy(kcmdmax);
        strncpyz(copy.data(), opt, kcmdmax);
        cparse p;
        p.set(copy.data());
        // The comma lets blanks and bars be skipped before each test for more text. Each turn must
        // move forward: a known key takes its value, anything else goes through step.
        while (p.skip(" \t|"), p.more()) {
            char value[2000] = "", path[1024] = "";
            int which = 0;
            if (p.keyfield("-prdalmast", value))
                which = 1;
            else if (p.keyfield("-prcodmast", value))
                which = 2;
            else if (p.keyfield("-finc", value))
                which = 3;
            else if (p.keyfield("-intc", value))
                which = 4;
            if (!which) {
                p.step();
                continue;
            }
            getmasterfile(path, static_cast<int>(sizeof path), value);
            if (which == 1) {
                // The answer is kept in a member, so the two masters may come in separate calls;
                // the picker is filled once both have loaded.
                aliasloaded_ = picker.setaliasmaster(path) == 0;
            } else if (which == 2) {
                codeloaded_ = picker.setcodemaster(path) == 0;
            } else {
                cmacgrid& g = which == 3 ? annualgrid : interimgrid;
                g.loadprops(path);
                g.init(which == 3 ? kannualgrid : kinterimgrid);
                g.load(path, nullptr, kcolsep);
            }
        }
        if (aliasloaded_ && codeloaded_) picker.fill();
    }
    cqdialog::setmasters(opt);
}

int csegdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    // The grids are initialised in setmasters, so only now can one be shown and the other hidden.
    if (rc == 0) onannual();
    return rc;
}

int csegdlg::loadoutputtypes(const char*) {
    // The name handed in is ignored; the key comes from the club box, as the title plus ", club"
    // or ", nonclub". Changing the box therefore calls for loading the types again, which onclub
    // does.
    char key[ktextsize];
    std::snprintf(key, sizeof key, ison(kclub) ? "%s, club" : "%s, nonclub", ktitle);
    return cqdialog::loadoutputtypes(key);
}

// ---- segment kind, period, club -----------------------------------------------------------------

void csegdlg::placegrids() {
    if (!picker.tree.GetSafeHwnd()) return;
    CRect tree;
    picker.tree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    const int products = ison(kbyproducts);
    for (cmacgrid* g : {&annualgrid, &interimgrid}) {
        if (!g->GetSafeHwnd()) continue;
        CRect r;
        g->GetWindowRect(&r);
        ScreenToClient(&r);
        // The right edge stays and only the left one moves. With a tree from 10 to 200 and a grid
        // ending at 600, products give left 205 and width 395, geography left 10 and width 590,
        // which covers the tree's place.
        const int left = products ? tree.right + 5 : tree.left;
        g->MoveWindow(left, r.top, r.right - left, r.Height(), TRUE);
        if (g->isready()) {
            CRect c;
            g->GetClientRect(&c);
            // Sent even when MoveWindow changed nothing, so that a ready grid lays itself out for
            // its present client size.
            g->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
        }
    }
}

void csegdlg::onbyproducts() {
    CheckDlgButton(kbyproducts, BST_CHECKED);
    CheckDlgButton(kbygeography, BST_UNCHECKED);
    for (int id : kproductctls)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    // The tree and the list are not in kproductctls; showing the current view again brings back
    // the one that onbygeography hid.
    picker.showview(picker.islistview());
    placegrids();
}

void csegdlg::onbygeography() {
    CheckDlgButton(kbyproducts, BST_UNCHECKED);
    CheckDlgButton(kbygeography, BST_CHECKED);
    // The club box does not apply to geography. It is cleared and onclub run before the box is
    // hidden, which gives back the sort box, the date checks of the period and the nonclub output
    // types.
    CheckDlgButton(kclub, BST_UNCHECKED);
    onclub();
    for (int id : kproductctls)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (CWnd* w : {static_cast<CWnd*>(&picker.tree), static_cast<CWnd*>(&picker.list)})
        if (w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
    placegrids();
}

// These numbers are also the value of -qtype, which recallcmd maps back to the radios. With no
// radio checked the answer is 3.
int csegdlg::periodkind() const {
    if (ison(kannual)) return 1;
    if (ison(kquarterly)) return 2;
    return 3;
}

void csegdlg::setperiod(int radio) {
    for (int id : {kannual, kquarterly, kinterimannual})
        CheckDlgButton(id, id == radio ? BST_CHECKED : BST_UNCHECKED);
    const int annual = radio == kannual;
    if (annualgrid.GetSafeHwnd()) annualgrid.ShowWindow(annual ? SW_SHOW : SW_HIDE);
    if (interimgrid.GetSafeHwnd()) interimgrid.ShowWindow(annual ? SW_HIDE : SW_SHOW);
    // These checks are for a query without club; when the club box is visible, onclub below runs
    // last and has the final word.
    if (radio == kquarterly) {
        setrefdatecheck(yrcheck_tmwdn);
        setoutdatecheck(yocheck_tmwdn);
    } else {
        setrefdatecheck(yrcheck_tqmwdn);
        setoutdatecheck(yocheck_tqmwdn);
    }
    // A change of period sets both scopes back to the first entry, so in a recalled command -qtype
    // must stand before -reffreq and -outfreq, as getoptions writes them.
    for (int id : {krefscope, koutscope})
        if (auto* c = static_cast<CComboBox*>(GetDlgItem(id))) c->SetCurSel(0);
    // IsWindowVisible is also false while a parent is hidden, so onclub is not run from here
    // before the dialog is on screen or while geography is chosen.
    CWnd* club = GetDlgItem(kclub);
    if (club && club->IsWindowVisible()) onclub();
}

void csegdlg::onannual() { setperiod(kannual); }
void csegdlg::onquarterly() { setperiod(kquarterly); }
void csegdlg::oninterimannual() { setperiod(kinterimannual); }

void csegdlg::onclub() {
    CWnd* sort = GetDlgItem(ksortfriendly);
    // Club has its own date checks whatever the period is, and the sort box is disabled with it.
    if (ison(kclub)) {
        setrefdatecheck(yrcheck_tfqmwdalln);
        setoutdatecheck(yocheck_tfqmwdalln);
        if (sort) sort->EnableWindow(FALSE);
    } else {
        if (sort) sort->EnableWindow(TRUE);
        const int quarterly = ison(kquarterly);
        setrefdatecheck(quarterly ? yrcheck_tmwdn : yrcheck_tqmwdn);
        setoutdatecheck(quarterly ? yocheck_tmwdn : yocheck_tqmwdn);
    }
    loadoutputtypes(ktitle);
    if (GetSafeHwnd()) SetTimer(kclubtimer, kclubdelay, nullptr);
}

void csegdlg::fillscopes() {
    for (int id : {krefscope, koutscope}) {
        auto* c = static_cast<CComboBox*>(GetDlgItem(id));
        if (!c) continue;
        c->ResetContent();
        // The position matters: recallcmd selects 0 for Standalone and 1 for everything else.
        for (const char* s : kscopes) c->AddString(s);
        c->SetCurSel(0);
    }
}

// ---- dates --------------------------------------------------------------------------------------

void csegdlg::settext(CRCombo& combo, const char* text) {
    if (combo.GetSafeHwnd()) combo.SetWindowText(text);
}

void csegdlg::gettext(CRCombo& combo, char* buf, int size) {
    buf[0] = 0;
    if (combo.GetSafeHwnd()) combo.GetWindowText(buf, size);
}

void csegdlg::cutdate(CRCombo& combo, const char* stops) {
    char text[kdatemax + 1];
    gettext(combo, text, static_cast<int>(sizeof text));
    // Finds the first character that is in stops, or the end of the text. The combo is written
    // only when something is cut, so ordinary typing does not move the caret. If stops held a
    // comma, "2005,06" would become "2005" with the caret at 4.
    const std::size_t cut = std::strcspn(text, stops);
    if (text[cut]) {
        text[cut] = 0;
        combo.SetWindowText(text);
        combo.SetEditSel(static_cast<int>(cut), static_cast<int>(cut));
    }
}

void csegdlg::onrefdateedit() {
    cutdate(refdate, kcutref);
    // Setting the same timer id again restarts the wait, so the check runs after the last edit,
    // not after each one.
    if (GetSafeHwnd()) SetTimer(kclubtimer, kclubdelay, nullptr);
}

void csegdlg::onoutdateedit() { cutdate(outdate, kcutout); }

void csegdlg::OnRefKillFocus() {
    char text[kdatemax + 1];
    gettext(refdate, text, static_cast<int>(sizeof text));
    const int n = static_cast<int>(std::strlen(text));
    refdate.SetEditSel(n, n);
}

void csegdlg::OnOutKillFocus() {
    char text[kdatemax + 1];
    gettext(outdate, text, static_cast<int>(sizeof text));
    const int n = static_cast<int>(std::strlen(text));
    outdate.SetEditSel(n, n);
}

void csegdlg::onclubtimer() {
    // A Windows timer repeats until killed; this makes it fire once per start.
    KillTimer(kclubtimer);
    if (!ison(kclub) || !refdate.GetSafeHwnd()) return;
    char text[kdatemax + 1];
    gettext(refdate, text, static_cast<int>(sizeof text));
    // With club on, a range is reduced to its first date: "2005-2008" becomes "2005".
    char* dash = std::strchr(text, '-');
    if (!dash) return;
    // The range is removed from the drop-down list and the shared history while text still holds
    // it whole, so this must happen before the dash is overwritten.
    const int whole = refdate.FindStringExact(-1, text);
    if (whole >= 0) {
        refdate.DeleteString(static_cast<UINT>(whole));
        for (auto it = refhistory.begin(); it != refhistory.end(); ++it)
            if (*it == text) {
                refhistory.erase(it);
                break;
            }
    }
    *dash = 0;
    refdate.SetWindowText(text);
    if (refdate.FindStringExact(-1, text) < 0) refdate.AddString(text);
    const int n = static_cast<int>(std::strlen(text));
    refdate.SetEditSel(n, n);
}

void csegdlg::OnTimer(UINT_PTR id) {
    if (id == kclubtimer) {
        onclubtimer();
        return;
    }
    if (id == kfollowtimer) {
        KillTimer(kfollowtimer);
        picker.follow();
        return;
    }
    cqdialog::OnTimer(id);
}

// ---- the picker's controls ----------------------------------------------------------------------

void csegdlg::OnSearch() {
    char text[200] = "";
    GetDlgItemText(ksearchtext, text, sizeof text);
    if (picker.search(text, ison(kaliases)) != 0) {
        MessageBeep(MB_ICONASTERISK);
        MessageBox("Search string not found", nullptr, MB_OK);
        if (CWnd* w = GetDlgItem(ksearchtext)) w->SetFocus();
    }
}

void csegdlg::OnView() {
    const int list = !picker.islistview();
    picker.showview(list);
    SetDlgItemText(kviewbutton, list ? "&Tree View" : "&List View");
    if (!list) SetDlgItemText(kviewcaption, "Select from Products/Services Classification:");
    for (int id : {kproducts, kaliases})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(list ? SW_SHOW : SW_HIDE);
    CWnd* shown = list ? static_cast<CWnd*>(&picker.list) : static_cast<CWnd*>(&picker.tree);
    if (shown->GetSafeHwnd()) shown->SetFocus();
}

void csegdlg::OnSelDblClk(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    pwrp::unmarkcurrent(picker);
}

void csegdlg::OnSelKey(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey;
    if (key == VK_DELETE) {
        pwrp::unmarkcurrent(picker);
        return;
    }
    // Keys accepted by followskey take the same delayed path as a click. Null arguments are
    // allowed because OnSelFollow tests result and does not use the first.
    if (pwrp::followskey(key)) OnSelFollow(nullptr, nullptr);
}

void csegdlg::OnSelFollow(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    // Each new event restarts the wait, so quick moves through the list lead to a single
    // picker.follow in OnTimer.
    KillTimer(kfollowtimer);
    SetTimer(kfollowtimer, kfollowdelay, nullptr);
}

void csegdlg::OnTreeKey(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    pwrp::treekey(picker, reinterpret_cast<NMTVKEYDOWN*>(nm)->wVKey);
}

void csegdlg::describemenus() {
    menus.var.absolute = 0;
    menus.var.alllevels = 0;
    menus.var.collapsefirst = 1;
    menus.var.exclude = "";
    pwrp::describepicker(menus, picker);
}

int csegdlg::ontreemenu(CPoint screen) {
    describemenus();
    return menus.treepopup(0, screen, this, cselmenu::kmenuitem10, 0);
}

int csegdlg::onlistviewmenu(CPoint screen) {
    describemenus();
    return menus.viewpopup(0, screen, this, cselmenu::kmenuview10);
}

void csegdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    ontreemenu(pt);
}

void csegdlg::OnListRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    onlistviewmenu(pt);
}

int csegdlg::onmenucommand(UINT id) {
    const cselmenu::command c = cselmenu::decode(id);
    // Answering 1 makes OnCommand treat the command as done, so it reaches neither the picker nor
    // the base.
    if (c.what == cselmenu::kind::alllevels) return 1;  // not handled in this dialog
    return pwrp::pickercommand(picker, c);
}

void csegdlg::onautosearch() {
    auto* edit = static_cast<CEdit*>(GetDlgItem(kautosearch));
    if (!edit || autosearching_) return;
    char text[kautosearchmax + 1] = "";
    edit->GetWindowText(text, sizeof text);
    if (picker.autosearch(text) == 0) return;
    const int n = static_cast<int>(std::strlen(text));
    if (n == 0) return;
    int start = 0, end = 0;
    edit->GetSel(start, end);
    // An entry that finds nothing loses its last character: "stez" becomes "ste", and the caret
    // goes from 4 to 3. One character goes per change, and the shorter text is not searched again.
    text[n - 1] = 0;
    // The box's own change is not looked for again.
    autosearching_ = 1;
    edit->SetWindowText(text);
    autosearching_ = 0;
    const int caret = start < n - 1 ? start : n - 1;
    edit->SetSel(caret, caret);
}

void csegdlg::onsortcolumn(clistctrl& list, int& direction, int column) {
    pwrp::sortcolumn(*this, list, direction, column);
}

void csegdlg::OnListColumn(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    onsortcolumn(picker.list, listsort, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
}

void csegdlg::OnSelColumn(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    onsortcolumn(picker.selected, selsort, reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem);
}

BOOL csegdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // The picker's unselect commands come first, then menu items, which Windows marks with lp 0
    // and a high word of 0; accelerators carry 1 there and controls a handle in lp. What neither
    // takes goes to the base.
    if (pwrp::unselectcommand(picker, wp, lp, kunselect, kunselectcmd)) return TRUE;
    if (lp == 0 && HIWORD(wp) == 0 && onmenucommand(LOWORD(wp))) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}

void csegdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is still being made; without its controls there is
    // nothing to place.
    if (GetDlgItem(kbyproducts)) placegrids();
}

// ---- the command --------------------------------------------------------------------------------

const char* csegdlg::verb() const {
    if (!ison(kbyproducts)) return kgeography;
    return ison(kclub) ? kclubbed : knonclubbed;
}

int csegdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> codes(static_cast<std::size_t>(size));
    int count = 0;
    // A failed collect, or a count that reaches kcodelimit, answers -2, which optionsfailed turns
    // into message 14; the other failures answer -1.
    if (picker.collect(codes.data(), size, &count) != 0 || count >= cprdpicker::kcodelimit) return -2;
    const int products = ison(kbyproducts);
    const dateopts::dates d = dateopts::read(refdate, outdate);
    std::string text = "-qtype{" + std::to_string(periodkind()) + "} " +
                       (products ? std::string("-codes{") + codes.data() + "}" : std::string()) +
                       dateopts::options(d) + " -club{" + (ison(kclub) ? "1" : "0") + "}";
    if (static_cast<int>(text.size()) >= size) return -1;
    std::strcpy(buf, text.c_str());
    int len = static_cast<int>(text.size());
    const char* period = periodkind() == 1   ? "Annual Finance "
                         : periodkind() == 2 ? "Quarterly Interim "
                                             : "Annual Interim ";
    for (int id : {krefscope, koutscope}) {
        // The item text follows the period name, so annual with Standalone gives -reffreq{Annual
        // Finance Standalone}.
        char item[ktextsize] = "";
        if (auto* c = static_cast<CComboBox*>(GetDlgItem(id)); c && c->GetCurSel() >= 0) {
            CString s;
            c->GetLBText(c->GetCurSel(), s);
            strncpyz(item, s.GetString());
        }
        const std::string piece =
            std::string(id == krefscope ? " -reffreq{" : " -outfreq{") + period + item + "}";
        // On failure buf is emptied, so no half-written command remains.
        if (append(buf, size, len, piece.c_str()) != 0) return buf[0] = 0, -1;
    }
    CString list;
    cmacgrid& g = periodgrid();
    if (g.GetSafeHwnd()) g.getseltext(list, krowsep, kcolsep, 1);
    const std::string exprs =
        " -exprlist{" + std::string(list.IsEmpty() ? knoindicator : list.GetString()) + "}";
    char spec[ktextsize] = "", common[ktextsize * 2] = "";
    grid.getselspec(spec, sizeof spec);
    if (addcommonopts(common, static_cast<int>(sizeof common), "ac") != 0) return buf[0] = 0, -1;
    const std::string rest = exprs + " -awstmpl{" + spec + "}" + common + " -repeatcompinaws{" +
                             std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    if (append(buf, size, len, rest.c_str()) != 0) return buf[0] = 0, -1;
    return 0;
}

int csegdlg::execute(const char* code) {
    refdate.addhistory();
    outdate.addhistory();
    strncpyz(cmdname, verb());
    return cqdialog::execute(code);
}

int csegdlg::optionsfailed(int rc) { return refuse(rc, {{-2, 14, "Product/Services"}}); }

int csegdlg::validate(const char* code) {
    // An empty product list is refused only for all companies or when code is "n"; geography sends
    // no codes and is not checked.
    if (ison(kbyproducts) && picker.selected.GetSafeHwnd() && picker.selected.GetItemCount() == 0 &&
        (ison(kall) || (code && std::strcmp(code, "n") == 0))) {
        showqueryerr(13, 0, "Product/Services");
        return -1;
    }
    return cqdialog::validate(code);
}

int csegdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return 0;
    if (std::strcmp(verb, "candelrows") == 0)
        return picker.selected.GetSafeHwnd() && picker.selected.GetNextItem(-1, LVNI_SELECTED) >= 0 ? 0 : -1;
    if (std::strcmp(verb, "delrows") == 0) {
        if (picker.selected.GetSafeHwnd()) pwrp::unmarkcurrent(picker);
        return 0;
    }
    return cqdialog::exec(result, verb, args);
}

// ---- recall, paste, history, reset --------------------------------------------------------------

int csegdlg::recallcmd(const char* text, int mode) {
    if (!text || !*text) return 0;
    // With restoremode 2 the products are not cleared beforehand, and after the loop the
    // expression list is not put into a grid.
    const int datesonly = restoremode == 2;
    if (!datesonly) picker.unselectall();
    cqdialog::recallcmd(text, mode);
    std::vector<char> copy(kcmdmax), value(kcmdmax), exprs(kcmdmax);
    strncpyz(copy.data(), text, kcmdmax);
    int kind = periodkind(), haveexprs = 0;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-rhistory") || p.key("-ohistory")) {
            const int ref = std::strcmp(p.lastkey(), "-rhistory") == 0;
            if (!takefield(p, value.data(), 2000, p.lastkey())) continue;
            CRCombo& combo = ref ? refdate : outdate;
            CRCombo::history_t& h = ref ? refhistory : outhistory;
            int taken = 0;
            // "@2005@2004" gives 2005 and 2004. strtok writes into value and skips empty entries;
            // at most 20 are taken, and nothing is added once the history has reached the combo's
            // limit.
            for (char* e = std::strtok(value.data(), krowsep); e && taken < khistoryentries;
                 e = std::strtok(nullptr, krowsep), ++taken)
                if (*e && static_cast<int>(h.size()) < combo.limit()) h.emplace_back(e);
            if (combo.GetSafeHwnd()) combo.fillhistory();
        } else if (p.key("-qtype")) {
            // The recalled kind is kept beside the radios, since it picks the grid after the loop.
            kind = p.getint();
            if (kind == 1)
                onannual();
            else if (kind == 2)
                onquarterly();
            else if (kind == 3)
                oninterimannual();
        } else if (p.key("-exprlist")) {
            // Held back until the loop ends, because the grid that receives it depends on -qtype,
            // wherever that stands in the text.
            haveexprs = takefield(p, exprs.data(), kcmdmax, "-exprlist");
        } else if (p.key("-codes")) {
            if (takefield(p, value.data(), kcmdmax, "-codes")) picker.paste(value.data());
            if (qdesc::on) qdesc::append(" for the specified Product / Services codes");
        } else if (p.key("-refyear") || p.key("-outyear")) {
            const int ref = std::strcmp(p.lastkey(), "-refyear") == 0;
            char date[dateopts::kdatesize];
            if (!dateopts::take(p, date, p.lastkey())) continue;
            settext(ref ? refdate : outdate, date);
            if (ref) {
                // Goes through the edit handlers so that a recalled date is cut like a typed one
                // and, for the query date, the club timer starts.
                onrefdateedit();
                OnRefKillFocus();
            } else {
                onoutdateedit();
                OnOutKillFocus();
            }
        } else if (p.key("-reffreq") || p.key("-outfreq")) {
            const int id = std::strcmp(p.lastkey(), "-reffreq") == 0 ? krefscope : koutscope;
            if (!takefield(p, value.data(), ktextsize, p.lastkey())) continue;
            if (auto* c = static_cast<CComboBox*>(GetDlgItem(id)))
                c->SetCurSel(std::strstr(value.data(), "Standalone") ? 0 : 1);
        } else if (p.key(kclubbed) || p.key(knonclubbed)) {
            const int club = std::strcmp(p.lastkey(), kclubbed) == 0;
            // The verb settles the segment kind. onclub is not run here; the -club option that
            // getoptions writes does that later.
            onbyproducts();
            CheckDlgButton(kclub, club ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key(kgeography)) {
            onbygeography();
        } else if (p.key("-club")) {
            CheckDlgButton(kclub, p.getint() ? BST_CHECKED : BST_UNCHECKED);
            onclub();
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    if (!datesonly) {
        picker.updateselheader();
        cmacgrid& g = kind == 1 ? annualgrid : interimgrid;
        if (haveexprs && g.GetSafeHwnd()) {
            // The old expressions go first, so that the recalled ones replace them instead of
            // joining them.
            g.clearfrom(1);
            g.setseltext(exprs.data(), krowsep, kcolsep, 1);
        }
        if (annualgrid.GetSafeHwnd()) annualgrid.ShowWindow(kind == 1 ? SW_SHOW : SW_HIDE);
        if (interimgrid.GetSafeHwnd()) interimgrid.ShowWindow(kind == 1 ? SW_HIDE : SW_SHOW);
    }
    // Run a second time unless qdesc is on: the handlers above may have changed the date checks,
    // output types and sort box since the first run.
    if (!qdesc::on) cqdialog::recallcmd(text, mode);
    return 0;
}

int csegdlg::paste() {
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    clip.close();
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    // A line that begins with none of the verbs answers 0 and changes nothing, as an empty line
    // does.
    int rc = 0;
    for (const char* v : {kclubbed, knonclubbed, kgeography, kquery})
        if (startswithi(line.data(), v)) {
            rc = recallcmd(line.data(), 1);
            break;
        }
    return rc;
}

int csegdlg::clearall() noexcept {
    cqdialog::clearall();
    // clearall may be called before there is a window; the picker and the controls below need one.
    if (!GetSafeHwnd()) return 0;
    picker.unselectall();
    CheckDlgButton(kclub, BST_UNCHECKED);
    onclub();
    // Choosing the present period again keeps the analyst's choice while resetting the scopes, the
    // date checks and the grid shown. Below, only the grid of this period is cleared.
    setperiod(ison(kquarterly) ? kquarterly : ison(kinterimannual) ? kinterimannual : kannual);
    cmacgrid& g = periodgrid();
    if (g.GetSafeHwnd()) g.clearfrom(1);
    picker.updateselheader();
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    settext(refdate, "L");
    settext(outdate, "AP");
    SetDlgItemText(kautosearch, "");
    SetDlgItemText(ksearchtext, "");
    for (int id : {krefscope, koutscope})
        if (auto* c = static_cast<CComboBox*>(GetDlgItem(id))) c->SetCurSel(0);
    return 0;
}

int csegdlg::gethistory(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    // Each entry is led by @, so recallcmd can split the list: 2005 and 2004 give
    // -rhistory{@2005@2004}.
    std::string text = " -rhistory{";
    for (const auto& e : refhistory)
        if (!e.empty()) text += "@" + e;
    text += "} -ohistory{";
    for (const auto& e : outhistory)
        if (!e.empty()) text += "@" + e;
    text += "}";
    // Only a text shorter than the buffer leaves room for its terminator.
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}
