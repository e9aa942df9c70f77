// caggfindlg: construction, the pages and the set list, loading, the year
// range and the selection modes.
#include "aggregate/aggfindlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "aggregate/aggcosdlg.h"
#include "aggregate/agginddlg.h"
#include "aggregate/aggsplit.h"
#include "core/rtc.h"
#include "core/svc/svcaggregate.h"
#include "mfc/wnd/ddx.h"
#include "query/exprvocab.h"
#include "recol/master.h"
#include "textutil/cursor.h"
#include "textutil/dates.h"
#include "textutil/strings.h"
#include "textutil/words.h"

trtc<caggfindlg> regaggfindlg(&rtcqd, caggfindlg::ktitle);

// The year field's change notice arrives only because OnInitDialog adds ENM_CHANGE to that
// control's event mask.
BEGIN_MESSAGE_MAP(caggfindlg, cidialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(caggfindlg::ksetsel, &caggfindlg::OnSetSel)
    ON_BN_CLICKED(caggfindlg::kindsel, &caggfindlg::OnIndSel)
    ON_EN_CHANGE(caggfindlg::kyears, &caggfindlg::OnYears)
    ON_BN_CLICKED(caggfindlg::kcheck, &caggfindlg::OnCheck)
    ON_BN_CLICKED(caggfindlg::kgenerate, &caggfindlg::OnGenerate)
END_MESSAGE_MAP()

namespace {

// The local date packed as one yyyymmdd number: tm_year counts from 1900 and tm_mon from 0, so 5
// March 2024 gives 2024 * 10000 + 3 * 100 + 5 = 20240305.
int systemtoday() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// A set-list row carries the handle of its tree item as its data. The cast goes through intptr_t
// so that the integer has pointer size before it becomes a handle.
HTREEITEM itemofdata(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}

}  // namespace

// A replaceable pointer, so the clock can be swapped; getyearrange calls it when no aggregate date
// has been loaded.
int (*caggfindlg::today)() = &systemtoday;

// ---- the tab's qualifier ----

int caggfindlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    // Both pages are built once, at the first activation of page 0. cospage serves as the mark
    // that this has happened, so a failed Create, which leaves it null, lets the next activation
    // try again.
    if (page != 0 || dlg_->cospage) return 0;
    dlg_->cospage = std::make_unique<caggcosdlg>();
    if (!dlg_->cospage->Create(caggcosdlg::kidd, dlg_)) dlg_->cospage.reset();
    dlg_->indpage = std::make_unique<cagginddlg>(dlg_, dlg_->indcheck);
    if (dlg_->indpage->create() != 0) dlg_->indpage.reset();
    int l = 0, t = 0, r = 0, b = 0;
    // The new windows still have the position their creation gave them, so they are laid out to
    // the tab's page area before one of them is shown.
    dlg_->aggtab.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    if (dlg_->aggtab.getcount() == 1) show(index, page, key);
    return 0;
}

int caggfindlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    if (page != 0 || !dlg_->aggtab.GetSafeHwnd()) return 0;
    // The rectangle comes in the tab's client coordinates, but the pages are children of the
    // dialog, so both corners go through screen coordinates. With the tab's client area at (10,
    // 40) in the dialog, a corner (4, 24) becomes (14, 64).
    POINT a{left, top}, b{right, bottom};
    dlg_->aggtab.ClientToScreen(&a);
    dlg_->aggtab.ClientToScreen(&b);
    dlg_->ScreenToClient(&a);
    dlg_->ScreenToClient(&b);
    // Both pages are moved, the hidden one too, so a change of mode finds its page already in
    // place.
    if (dlg_->cospage && dlg_->cospage->GetSafeHwnd())
        dlg_->cospage->MoveWindow(a.x, a.y, b.x - a.x, b.y - a.y);
    if (dlg_->indpage && dlg_->indpage->GetSafeHwnd())
        dlg_->indpage->MoveWindow(a.x, a.y, b.x - a.x, b.y - a.y);
    if (dlg_->cospage && dlg_->IsDlgButtonChecked(ksetsel)) dlg_->cospage->Invalidate();
    if (dlg_->indpage && dlg_->IsDlgButtonChecked(kindsel)) dlg_->indpage->Invalidate();
    return 0;
}

int caggfindlg::ctabcb::show(int, LPARAM page, const char*) {
    if (page != 0) return 0;
    // The two modes share the one tab item; the Set Selection button alone decides which page
    // appears. Whoever switches modes must therefore set the checks before the tab shows its page.
    const bool sets = dlg_->IsDlgButtonChecked(ksetsel) != 0;
    CWnd* on = sets ? static_cast<CWnd*>(dlg_->cospage.get()) : dlg_->indpage.get();
    CWnd* off = sets ? static_cast<CWnd*>(dlg_->indpage.get()) : dlg_->cospage.get();
    if (off && off->GetSafeHwnd()) off->ShowWindow(SW_HIDE);
    if (on && on->GetSafeHwnd()) {
        on->ShowWindow(SW_SHOW);
        dlg_->aggtab.setrepaintwnd(on);
        on->Invalidate();
    }
    return 0;
}

int caggfindlg::ctabcb::hide(int, LPARAM page, const char*) {
    if (page != 0) return 0;
    if (dlg_->cospage && dlg_->cospage->GetSafeHwnd()) dlg_->cospage->ShowWindow(SW_HIDE);
    if (dlg_->indpage && dlg_->indpage->GetSafeHwnd()) dlg_->indpage->ShowWindow(SW_HIDE);
    return 0;
}

// ---- the set list's clicks ----

int caggfindlg::csetlcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int, int, int,
                                       int) {
    if (!dlg_ || row < 0 || !dlg_->cospage) return 0;
    char type[200] = "";
    // Column 1 holds the set type, which tells the page in which tree the row's item handle
    // belongs.
    dlg_->setlist.getitemtext(type, row, 1);
    dlg_->cospage->showsetitem(itemofdata(data), type);
    return 0;
}

int caggfindlg::csetlcb::onlbuttondblclk(CWnd*, int row, clistctrl::data_t data, const char*, int, int, int,
                                         int) {
    if (!dlg_ || row < 0 || !dlg_->cospage) return 0;
    char type[200] = "";
    // Type and handle are taken before the drop, since the row may be gone after it. The drop goes
    // through the page rather than the list, because the page owns the mark that the row stands
    // for.
    dlg_->setlist.getitemtext(type, row, 1);
    dlg_->cospage->showsetitem(itemofdata(data), type);
    dlg_->cospage->dropsetitem(itemofdata(data), type);
    // With the last row gone there is no set to aggregate over, so the dialog goes back to set
    // selection.
    if (dlg_->setlist.GetItemCount() == 0) dlg_->onsetselection();
    return 0;
}

// ---- life ----

caggfindlg::caggfindlg() : cidialog(kidd, nullptr, nullptr, nullptr), indcheck(exprvocab_vafin) {
    aggtab.setmargins(0, 0, 0, 0);
}

caggfindlg::~caggfindlg() {
    // The pages' windows go before the dialog's, while the host is whole.
    indpage.reset();
    cospage.reset();
    // The sheet is released through the service and the window is destroyed in this body, because
    // the control members that wrap its children are destroyed as soon as the body ends.
    if (sheet) svc::aggregate().destroydisplay(sheet);
    sheet = nullptr;
    if (GetSafeHwnd()) DestroyWindow();
}

void caggfindlg::DoDataExchange(CDataExchange* dx) {
    // The plain dialog's exchange: the tabbed base would bind controls
    // this template has under other roles (1032 is the year range here).
    CDialogEx::DoDataExchange(dx);
    // The exchange runs again on each UpdateData, so a control is bound only while it has no
    // window yet. One that the template lacks stays unbound, which is why the other methods test
    // GetSafeHwnd before using a control.
    if (GetDlgItem(ktabctl) && !aggtab.GetSafeHwnd()) DDX_Control(dx, ktabctl, aggtab);
    if (GetDlgItem(kshadow) && !shadow.GetSafeHwnd()) DDX_Control(dx, kshadow, shadow);
    if (GetDlgItem(kpulled) && !pulled.GetSafeHwnd()) DDX_Control(dx, kpulled, pulled);
    if (GetDlgItem(kyears) && !years.GetSafeHwnd()) DDX_Control(dx, kyears, years);
    if (GetDlgItem(ksetlist) && !setlist.GetSafeHwnd()) DDX_Control(dx, ksetlist, setlist);
}

// Calls cqdialog's version directly, passing over cidialog's, in line with DoDataExchange.
BOOL caggfindlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (!aggimages.GetSafeHandle() && aggimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        aggimages.Add(AfxLoadIconRes(ktabicon));
    // Set Selection from the start, so the tab's first show is the set page.
    CheckDlgButton(ksetsel, BST_CHECKED);
    if (aggtab.GetSafeHwnd()) {
        aggtab.SetImageList(&aggimages);
        char key[ctabctrl::kkeysize];
        std::snprintf(key, sizeof key, "|%ld||%s", 0L, ktabtitle);
        aggtab.additem(key);
        TCITEMA item{};
        item.mask = TCIF_IMAGE;
        item.iImage = 0;
        aggtab.SetItem(0, &item);
        // The pages are children of the dialog, not of the tab, so hiding the tab leaves them
        // visible, and its page area still serves to place them.
        aggtab.ShowWindow(SW_HIDE);
    }
    if (shadow.GetSafeHwnd()) {
        shadow.ResetContent();
        // In the order added, index 0 here means 1, while in the pulled list below index and value
        // are equal.
        for (int i = 1; i <= 12; ++i) shadow.AddString(std::to_string(i).c_str());
        shadow.SetCurSel(0);
    }
    if (pulled.GetSafeHwnd()) {
        pulled.ResetContent();
        for (int i = 0; i <= 7; ++i) pulled.AddString(std::to_string(i).c_str());
        pulled.SetCurSel(0);
    }
    if (years.GetSafeHwnd()) {
        years.SetEventMask(years.GetEventMask() | ENM_CHANGE);
        years.LimitText(kyearmax);
    }
    // Stays disabled until enableindselection is called with a nonzero flag.
    if (CWnd* w = GetDlgItem(kindsel)) w->EnableWindow(FALSE);
    // The month combos are 60 pixels wide, room for "12" beside the
    // drop-down arrow in the dialog's font; the labels and the sample
    // boxes after them move right to make way.
    static constexpr struct {
        int id;
        const char* anchor;
    } kanchors[] = {
        {-1, "L *0 +1     R *800  -1 "},    {1124, "L *0 +2  R *400  -11 "},
        {1006, "L *400 -10   R *400  +0"},  {1038, "L *400 +1    R *800  -2"},
        {1248, "L *0   +1 R *800  -1"},     {1201, "L *800 +0 R *1000 -1"},
        {1118, "L *0 +2  R *0 +12"},        {1020, "L *0 +12 R *0 +18"},
        {1119, "L *0 +19 R *0 +27"},        {1022, "L *0 +27 R *0 +33"},
        {1098, "L *0 +35 R *0 +55"},        {1099, "L *0 +35 R *0 +55"},
        {1101, "L *0 +35 R *0 +55"},        {1024, "L *1000 -27 R *1000 -2"},
        {1120, "L *0   +2  R *0 +10"},      {1032, "L *0   +12 R *0 +28"},
        {1106, "L *0   +28 R *0 +30"},      {1031, "L *1000 -27 R *1000 -2"},
        {1100, "L *1000 -27 R *1000 -15"},  {1107, "L *1000 -14 R *1000 -2"},
        {1104, "L *0 +1     R *1000  -1 "},
    };
    // The entry with id -1 names no control and is passed over.
    for (const auto& a : kanchors)
        if (a.id != -1) resizer.setanchor(a.id, a.anchor);
    strncpyz(helpkey, "afinname");
    return TRUE;
}

// The check is kept even when -1 is returned for a missing page: activate hands indcheck to the
// page it creates later.
int caggfindlg::setvocabcheck(cev::vocabcheckfn check) {
    indcheck = check;
    if (!indpage) return -1;
    indpage->setvocabcheck(check);
    return 0;
}

// ---- loading ----

void caggfindlg::setmasters(const char* text) {
    // Both pages get the whole text, also a null or empty one, and pick out their own options;
    // only "-aggyr" is read here. Pages that activate has not built yet miss the call.
    if (cospage) cospage->parsemasters(text);
    if (indpage) indpage->setaggmasters(text);
    if (!text || !*text) return;
    std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        // Words other than "-aggyr" are stepped over one at a time. If the option is repeated, the
        // last file that loads sets the date; one that fails leaves aggdate as it was.
        if (!p.key("-aggyr")) {
            p.step();
            continue;
        }
        char value[200] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, static_cast<int>(sizeof path), value);
        if (path[0]) loadaggdate(path);
    }
}

int caggfindlg::loadaggdate(const char* path) {
    crecol::cmaster m(path);
    if (m.load() != 0) return -1;
    const int date = m.findcol("indm_date"), group = m.findcol("indm_industry_gp_code"),
              type = m.findcol("indm_info_type"), ndx = m.findndx("indmk1");
    if (date < 0 || group < 0 || type < 0 || ndx < 0 || m.openndx(ndx) < 0) return -1;
    int rc = -1;
    // Asking for the last key not above date 99999999 finds the newest row of the group and type:
    // of 20230331 and 20230630 it gives the latter.
    if (m.findle(ndx, kindgroup, static_cast<const char*>(stmttype), 99999999) == 0) {
        const char* g = m.getstr(group);
        const char* t = m.getstr(type);
        // When the pair has no rows, the search can land on a smaller key of another group or
        // type, so the row found must be compared before its date is used. The codes are trimmed
        // first, as blanks around them would spoil the comparison.
        if (g && t && strieq(aggsplit::trim(g).c_str(), kindgroup) &&
            strieq(aggsplit::trim(t).c_str(), stmttype)) {
            aggdate = m.getsi(date);
            rc = 0;
        }
    }
    m.closendx(ndx);
    return rc;
}

int caggfindlg::loadmasters() {
    // The pages load only after the base has succeeded, but the columns and the year range below
    // are set up in either case.
    const int rc = cqdialog::loadmasters();
    if (rc == 0) {
        if (cospage) cospage->loadmasters();
        if (indpage) {
            // The expression type and listing name must be set before the indicator page loads.
            indfiles(*indpage);
            indpage->loadmasters();
        }
        onsetselection();
        CheckDlgButton(krolling, BST_CHECKED);
        if (shadow.GetSafeHwnd()) shadow.SetCurSel(0);
    }
    // Loading can happen more than once; the columns are inserted only while the header is empty.
    if (setlist.GetSafeHwnd() && setlist.GetHeaderCtrl() && setlist.GetHeaderCtrl()->GetItemCount() == 0) {
        setlist.insertcolumn(0, "Selected Sets: (0)", 'l', 200, 0);
        setlist.insertcolumn(1, "Set Type", 'l', 100, 0);
    }
    char range[kyearmax] = "";
    // Runs after onsetselection, which sets the Generate button without looking at the years, so
    // that the year check has the last word. Each load replaces what the user typed in the field.
    getyearrange(range, kyearmax);
    setyears(range);
    return rc;
}

void caggfindlg::indfiles(cagginddlg& page) {
    page.setexprtype("fin");
    page.settptlisting("finagg");
}

// ---- year range ----

int caggfindlg::getyearrange(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    char text[100];
    // A negative aggdate means none was loaded, and the range then ends in March of the current
    // year: 20240517 gives "202203 - 202403". A loaded date keeps its own month: 20230630 gives
    // "202106 - 202306".
    if (aggdate < 0) {
        const int y = today() / 10000;
        std::snprintf(text, sizeof text, "%d03 - %d03", y - 2, y);
    } else {
        const int y = aggdate / 10000, m = aggdate / 100 % 100;
        std::snprintf(text, sizeof text, "%d%02d - %d%02d", y - 2, m, y, m);
    }
    strncpyz(buf, text, size);
    return 0;
}

void caggfindlg::setyears(const char* text) {
    if (!years.GetSafeHwnd()) return;
    years.SetWindowText(text ? text : "");
    // Program text sends no change notice: the check runs here.
    onyearchange();
}

// Returns 1 for a valid range and 0 for a bad one, unlike the 0 and -1 of its neighbours. msg is
// written only on failure and may be null.
int caggfindlg::validateyears(char* msg, int size) {
    char text[2000] = "";
    GetDlgItemText(kyears, text, sizeof text);
    // An empty range passes the parts' rule but is no query date (the
    // base refuses an empty one): invalid, also where that check is off.
    bool ok = !aggsplit::trim(text).empty();
    for (const std::string& raw : aggsplit::split(text, "-|&+()", 20)) {
        const std::string part = aggsplit::trim(raw);
        if (part.empty()) continue;
        // Each part must be six digits forming a valid year and month that ends a quarter:
        // "202306" passes as 6 % 3 is 0, "202305" fails with remainder 2. Size and digits are
        // tested first, so atoi sees plain numbers only.
        if (part.size() != 6 || part.find_first_not_of("0123456789") != std::string::npos ||
            !ymvalid(std::atoi(part.c_str())) || std::atoi(part.c_str() + 4) % 3 != 0) {
            ok = false;
            break;
        }
    }
    // The base's date check runs only on text that has passed the rule for the parts.
    if (ok && !checkdates(1)) ok = false;
    if (!ok && msg && size > 0) strncpyz(msg, "Invalid Query date!", size);
    return ok ? 1 : 0;
}

int caggfindlg::onyearchange() {
    if (!years.GetSafeHwnd()) return 0;
    char msg[200] = "";
    const int ok = validateyears(msg, sizeof msg);
    years.SetBackgroundColor(FALSE, ok ? RGB(255, 255, 255) : kbadyear);
    if (CWnd* w = GetDlgItem(kcross)) w->ShowWindow(ok ? SW_HIDE : SW_SHOW);
    if (CWnd* w = GetDlgItem(kcheck)) w->EnableWindow(ok);
    if (CWnd* w = GetDlgItem(kgenerate)) {
        if (!ok)
            w->EnableWindow(FALSE);
        else if (IsDlgButtonChecked(kindsel) || gridrows() > 0)
            w->EnableWindow(TRUE);
    }
    return 0;
}

// ---- the set list and the modes ----

int caggfindlg::gridrows() {
    return indpage && indpage->expgrid.GetSafeHwnd() ? static_cast<int>(indpage->expgrid.GetRowCount()) : 0;
}

int caggfindlg::updatesetlist(const char* key, int add) {
    if (!key || !*key || !setlist.GetSafeHwnd()) return -1;
    if (add)
        setlist.addrow(key, 0, 1, -2);
    else
        setlist.deletebytext(key);
    updatesetcaption();
    return -1;
}

int caggfindlg::updatesetcaption() {
    if (!setlist.GetSafeHwnd()) return 0;
    CRect r;
    setlist.GetClientRect(&r);
    char spec[200];
    // The row count is part of the first column's title, so the columns are set anew after each
    // change. Three rows in a client width of 400 give "|.|0.Selected Sets: (3)..300|1.Set
    // Type..100".
    std::snprintf(spec, sizeof spec, "|.|0.Selected Sets: (%d)..%d|1.Set Type..%d", setlist.GetItemCount(),
                  static_cast<int>(r.Width() * 0.75), static_cast<int>(r.Width() * 0.25));
    setlist.setcolumns(spec);
    return 0;
}

int caggfindlg::enableindselection(int flag) {
    if (CWnd* w = GetDlgItem(kindsel)) w->EnableWindow(flag ? TRUE : FALSE);
    SetDlgItemText(khint, flag ? konhint : koffhint);
    return 0;
}

void caggfindlg::widthrule(int b) {
    if (!aggtab.GetSafeHwnd() || !setlist.GetSafeHwnd()) return;
    CRect tab, list;
    aggtab.GetWindowRect(&tab);
    setlist.GetWindowRect(&list);
    ScreenToClient(&tab);
    ScreenToClient(&list);
    // The set list is the fixed reference, even while hidden. With the list from 500 to 700 the
    // tab ends at 490 beside it, or at 700 over its place when b is set.
    const int right = b ? list.right : list.left - 10;
    aggtab.MoveWindow(tab.left, tab.top, right - tab.left, tab.Height());
    int l = 0, t = 0, r = 0, bt = 0;
    aggtab.getpagerect(&l, &t, &r, &bt);
    // The pages do not move with the tab, so they are laid out here explicitly.
    aggtabcb.resize(0, 0, "", l, t, r, bt);
}

int caggfindlg::onsetselection() {
    // Setting a check from code sends no click notice, so this does not re-enter the button
    // handlers. Both checks precede selectitem because ctabcb::show reads them.
    CheckDlgButton(ksetsel, BST_CHECKED);
    CheckDlgButton(kindsel, BST_UNCHECKED);
    if (aggtab.GetSafeHwnd()) aggtab.selectitem(0);
    if (setlist.GetSafeHwnd()) setlist.ShowWindow(SW_SHOW);
    const BOOL rows = gridrows() > 0;
    if (CWnd* w = GetDlgItem(kgenerate)) w->EnableWindow(rows);
    if (CWnd* w = GetDlgItem(kindavail)) w->EnableWindow(rows);
    // Without indicator rows the indicator availability choice has nothing to work on, so the
    // choice falls back to kstmtavail.
    if (!rows) {
        CheckDlgButton(kindavail, BST_UNCHECKED);
        CheckDlgButton(kstmtavail, BST_CHECKED);
    }
    widthrule(0);
    return 0;
}

int caggfindlg::onindselection() {
    CheckDlgButton(ksetsel, BST_UNCHECKED);
    CheckDlgButton(kindsel, BST_CHECKED);
    if (aggtab.GetSafeHwnd()) aggtab.selectitem(0);
    if (CWnd* w = GetDlgItem(kgenerate)) w->EnableWindow(TRUE);
    if (CWnd* w = GetDlgItem(kindavail)) w->EnableWindow(TRUE);
    // The tab takes over the set list's area, so the list is hidden along with it.
    widthrule(1);
    if (setlist.GetSafeHwnd()) setlist.ShowWindow(SW_HIDE);
    return 0;
}

void caggfindlg::OnSize(UINT type, int cx, int cy) {
    // The base goes first because widthrule measures the tab and the set list as they stand after
    // the resize. Size messages that come before the controls are bound stop at the test below.
    cqdialog::OnSize(type, cx, cy);
    if (!GetSafeHwnd() || !setlist.GetSafeHwnd()) return;
    if (IsDlgButtonChecked(ksetsel))
        widthrule(0);
    else if (IsDlgButtonChecked(kindsel))
        widthrule(1);
}
