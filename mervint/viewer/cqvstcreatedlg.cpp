// cqvstcreatedlg: the wizard's tabs and pages, what the pages edit, and
// Save.
#include "viewer/cqvstcreatedlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"

// Runs a three-page wizard (windows, places, save) that edits one list of report and chart windows
// and saves it as a layout. The pages pass their control notifications to pagecommand, which
// changes the list, the current index or the arrangement and then refills the controls that show
// them. Both editing pages share the same current window. A counter, raised while the code fills
// controls, keeps the resulting notifications from being taken for user input. The tab callbacks
// create a page when it is first activated, so the tabs are added before the pages' boxes are
// filled.
static_assert(cqvstcreatedlg::IDD == IDD_QVSTCREATEDLG);
// The class repeats the resource numbers as its own constants; a difference stops the build here.
static_assert(cqvstcreatedlg::kpagewindows == IDD_QVSTWINDOWS);
static_assert(cqvstcreatedlg::kpageplaces == IDD_QVSTPLACES);
static_assert(cqvstcreatedlg::kpagesave == IDD_QVSTSAVE);

namespace {

constexpr int kicon = 414;
// Indexed by page number, as ktabs is. The numbers 0, 1 and 2 are also tested directly in show,
// OnInitDialog and pagecommand, so a new order has to be carried through there.
constexpr int ktemplates[3] = {cqvstcreatedlg::kpagewindows, cqvstcreatedlg::kpageplaces,
                               cqvstcreatedlg::kpagesave};
constexpr const char* ktabs[3] = {"Windows", "Places", "Save"};
constexpr const char* kcontainers[2] = {"Report container", "Chart container"};
constexpr const char* kentitykinds[3] = {"Company", "Index", "Set"};
constexpr char kaviewernote[] =
    "The layout saves no places: the viewer puts its windows one above the other. Choose an arrangement, or "
    "type "
    "a number to place the windows yourself.";
constexpr char kplacesnote[] =
    "Places are in percent of the main window: left and right of its width, top and bottom of its height.";

// Null for a missing page or control. The cast is not checked, so the id must be that of a combo
// box.
CComboBox* combo(CWnd* page, int id) {
    return page ? static_cast<CComboBox*>(page->GetDlgItem(id)) : nullptr;
}
CListBox* listbox(CWnd* page, int id) {
    return page ? static_cast<CListBox*>(page->GetDlgItem(id)) : nullptr;
}

void enable(CWnd* page, int id, bool on) {
    if (CWnd* w = page ? page->GetDlgItem(id) : nullptr) w->EnableWindow(on ? TRUE : FALSE);
}

// A missing page or control reads as an empty text.
std::string text(CWnd* page, int id) {
    CString s;
    if (page && page->GetDlgItem(id)) page->GetDlgItemText(id, s);
    return cqvstcreatedlg::trimmed(s.GetString());
}

// A percent as typed: NaN unless the whole text is one number.
double percent(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // strtod stops at the first character it cannot use: "12.5" is read to its end and gives 12.5,
    // while "40%" leaves a rest and an empty text moves nothing, so both give NaN.
    if (end == p || *end) return std::nan("");
    return v;
}

std::string rowtext(const cqvstcreatedlg::window& w, int n) {
    const cqvstcreatedlg::kindrow* k = cqvstcreatedlg::kindof(w.kind);
    char buf[300];
    std::snprintf(buf, sizeof buf, "%d. %s: %s", n, w.chart ? "Chart" : "Report", k ? k->label : "");
    return buf;
}

}  // namespace

// ---- the tab qualifier ----

int cqvstcreatedlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &dlg_->tabs_;
    return 0;
}

// Makes the page on the first call and only places it again on later ones. When the window cannot
// be created the slot goes back to null, so page() never hands out a dialog without a window and a
// later call tries again.
int cqvstcreatedlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    if (page < 0 || page > 2) return 0;
    cqvstpage*& slot = dlg_->pages_[page];
    if (!slot) {
        slot = new cqvstpage(dlg_, static_cast<int>(page));
        if (!slot->Create(static_cast<UINT>(ktemplates[page]), dlg_)) {
            delete slot;
            slot = nullptr;
            return 0;
        }
    }
    int l = 0, t = 0, r = 0, b = 0;
    dlg_->tabs_.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    // Only the page made while there is a single tab starts visible; the others wait hidden for
    // show.
    slot->ShowWindow(dlg_->tabs_.getcount() == 1 ? SW_SHOW : SW_HIDE);
    return 0;
}

int cqvstcreatedlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    CDialog* pg = dlg_->page(static_cast<int>(page));
    if (!pg || !pg->GetSafeHwnd()) return 0;
    // The rectangle comes in the tab control's client coordinates, but the page is a child of the
    // dialog, so both corners go through screen coordinates. With the tab control's client origin
    // at (10, 20) in the dialog, the corner (5, 25) becomes (15, 45).
    POINT a{left, top}, b{right, bottom};
    dlg_->tabs_.ClientToScreen(&a);
    dlg_->tabs_.ClientToScreen(&b);
    dlg_->ScreenToClient(&a);
    dlg_->ScreenToClient(&b);
    pg->MoveWindow(a.x, a.y, b.x - a.x, b.y - a.y, TRUE);
    return 0;
}

int cqvstcreatedlg::ctabcb::show(int, LPARAM page, const char*) {
    CDialog* pg = dlg_->page(static_cast<int>(page));
    if (!pg || !pg->GetSafeHwnd()) return 0;
    // The places page shows the windows as they are now.
    if (page == 1) dlg_->fillplaces();
    pg->ShowWindow(SW_SHOW);
    return 0;
}

int cqvstcreatedlg::ctabcb::hide(int, LPARAM page, const char*) {
    if (CDialog* pg = dlg_->page(static_cast<int>(page)); pg && pg->GetSafeHwnd()) pg->ShowWindow(SW_HIDE);
    return 0;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(cqvstcreatedlg, CDialogEx)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cqvstcreatedlg::cqvstcreatedlg(CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent),
      qualifier_(this),
      tabs_("QVSTTAB", &qualifier_, nullptr, -1) {
    tabs_.setmargins(5, 5, 5, 5);
}

cqvstcreatedlg::~cqvstcreatedlg() {
    for (cqvstpage* p : pages_) delete p;
}

// Null for a number out of range and also for a page not made yet, which is why callers test the
// answer.
CDialog* cqvstcreatedlg::page(int n) const noexcept { return n >= 0 && n < 3 ? pages_[n] : nullptr; }

void cqvstcreatedlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, ktab, tabs_);
}

BOOL cqvstcreatedlg::OnInitDialog() {
    // The base class runs DoDataExchange, which binds tabs_ to its control; the additem calls
    // below need that.
    CDialogEx::OnInitDialog();
    if (HICON icon = AfxLoadIconRes(kicon)) SetIcon(icon, FALSE);
    CRect client;
    GetClientRect(&client);
    // The size and the rectangles collected below are the starting point of every later OnSize,
    // which does nothing until spots is filled.
    designed = client.Size();
    for (int id : {ktab, kpreviewlabel, kpreview, ktextlabel, ktext, static_cast<int>(IDOK),
                   static_cast<int>(IDCANCEL)}) {
        CWnd* w = GetDlgItem(id);
        if (!w) continue;
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        spots.push_back({id, r});
    }
    // A new layout starts as the viewer's default window.
    wins.assign(1, window{});
    cur = 0;
    how = aviewer;
    arrange(wins, how);
    for (int i = 0; i < 3; ++i) {
        char key[ctabctrl::kkeysize];
        std::snprintf(key, sizeof key, "|%d||%s", i, ktabs[i]);
        tabs_.additem(key);
    }
    // Filling a box can send the same notifications as a user's edit; pagecommand drops them while
    // this counter is above zero. Each increment needs its decrement on every way out.
    ++filling;
    if (CWnd* pg = page(0)) {
        // The position in these boxes is the stored value: entry 1 is the chart container, and the
        // entity kind and the arrangement are indexes too. The entries must therefore keep the
        // order in which they are added.
        for (const char* c : kcontainers) combo(pg, kcontainer)->AddString(c);
        for (const kindrow& k : kinds()) {
            char label[200];
            std::snprintf(label, sizeof label, "%s (%s)", k.label, k.type);
            CComboBox* panes = combo(pg, kpanes);
            // The kind is attached to the index AddString answers, so it stays with its label
            // wherever the box puts the entry.
            panes->SetItemData(panes->AddString(label), static_cast<DWORD_PTR>(k.kind));
        }
        for (const char* k : kentitykinds) combo(pg, kentitykind)->AddString(k);
    }
    if (CWnd* pg = page(1))
        for (const char* a : arrangements()) combo(pg, karrange)->AddString(a);
    if (CWnd* pg = page(2)) {
        static_cast<CEdit*>(pg->GetDlgItem(kname))->SetLimitText(knamemax + 4);
        static_cast<CEdit*>(pg->GetDlgItem(kdesc))->SetLimitText(kdescmax);
    }
    --filling;
    fillwindows();
    fillplaces();
    tabs_.selectitem(0);
    refresh();
    return TRUE;
}

// Rebuilds the list from wins, selects the current row again, since ResetContent loses the
// selection, and goes on to the fields of that window. It is the call to make after cur or the
// number or order of windows changes.
void cqvstcreatedlg::fillwindows() {
    CWnd* pg = page(0);
    CListBox* list = listbox(pg, klist);
    if (!list) return;
    ++filling;
    list->ResetContent();
    for (std::size_t i = 0; i < wins.size(); ++i)
        list->AddString(rowtext(wins[i], static_cast<int>(i + 1)).c_str());
    list->SetCurSel(cur);
    --filling;
    fillwindow();
}

void cqvstcreatedlg::fillwindow() {
    CWnd* pg = page(0);
    if (!pg || wins.empty()) {
        enablefields();
        return;
    }
    const window& w = wins[static_cast<std::size_t>(cur)];
    ++filling;
    combo(pg, kcontainer)->SetCurSel(w.chart);
    CComboBox* panes = combo(pg, kpanes);
    // The kind is looked up by item data, not by position; a kind that is not in the box leaves
    // the selection as it was.
    for (int i = 0; i < panes->GetCount(); ++i)
        if (static_cast<int>(panes->GetItemData(i)) == w.kind) panes->SetCurSel(i);
    pg->SetDlgItemText(kreport, w.report.c_str());
    pg->SetDlgItemText(kentity, w.entity.c_str());
    combo(pg, kentitykind)->SetCurSel(w.entitykind);
    pg->SetDlgItemText(kstartset, w.startset.c_str());
    pg->SetDlgItemText(kreportlabel, w.chart ? "Chart template:" : "Report:");
    --filling;
    enablefields();
}

// Decides from the type text of the window's kind which fields apply: a type beginning with "SR"
// opens the report, "SE" anywhere in it the entity and its kind, "ME" the starting set. A kind
// that is not found closes all of these.
void cqvstcreatedlg::enablefields() {
    CWnd* pg = page(0);
    if (!pg) return;
    const int n = static_cast<int>(wins.size());
    const window* w = n ? &wins[static_cast<std::size_t>(cur)] : nullptr;
    const kindrow* k = w ? kindof(w->kind) : nullptr;
    const bool sr = k && std::strncmp(k->type, "SR", 2) == 0;
    const bool se = k && std::strstr(k->type, "SE");
    const bool me = k && std::strstr(k->type, "ME");
    enable(pg, kreport, sr);
    enable(pg, kreportlabel, sr);
    enable(pg, kentity, se);
    enable(pg, kentitykind, se);
    enable(pg, kstartset, me);
    enable(pg, kadd, n < kmaxwindows);
    // With a single window n is 1 and cur is 0, so remove, up and down are all disabled.
    enable(pg, kremove, n > 1);
    enable(pg, kup, cur > 0);
    enable(pg, kdown, cur < n - 1);
}

// Takes over just the control that changed, named by id, into the current window. An id not listed
// here returns before the refresh.
void cqvstcreatedlg::readwindow(int id) {
    CWnd* pg = page(0);
    if (!pg || wins.empty()) return;
    window& w = wins[static_cast<std::size_t>(cur)];
    switch (id) {
    case kcontainer:
        // No selection (-1) counts as the report container.
        w.chart = combo(pg, kcontainer)->GetCurSel() == 1 ? 1 : 0;
        pg->SetDlgItemText(kreportlabel, w.chart ? "Chart template:" : "Report:");
        break;
    case kpanes: {
        CComboBox* panes = combo(pg, kpanes);
        const int sel = panes->GetCurSel();
        if (sel >= 0) w.kind = static_cast<int>(panes->GetItemData(sel));
        break;
    }
    case kentitykind: {
        const int sel = combo(pg, kentitykind)->GetCurSel();
        w.entitykind = sel >= 0 && sel <= 2 ? sel : 0;
        break;
    }
    case kreport: w.report = text(pg, kreport); break;
    case kentity: w.entity = text(pg, kentity); break;
    case kstartset: w.startset = text(pg, kstartset); break;
    default: return;
    }
    // Only the container and the kind appear in the row's text. A list box cannot change a row in
    // place, so the row is deleted and inserted again, which loses the selection and makes
    // SetCurSel necessary.
    if (id == kcontainer || id == kpanes) {
        CListBox* list = listbox(pg, klist);
        ++filling;
        list->DeleteString(static_cast<UINT>(cur));
        list->InsertString(cur, rowtext(w, cur + 1).c_str());
        list->SetCurSel(cur);
        --filling;
    }
    enablefields();
    refresh();
}

void cqvstcreatedlg::addwindow() {
    if (static_cast<int>(wins.size()) >= kmaxwindows) return;
    window w;
    // A second window and later ones start as a grid that follows the
    // other windows' choices.
    if (!wins.empty()) w.kind = 17;
    wins.push_back(w);
    cur = static_cast<int>(wins.size()) - 1;
    // With the user's own places the new window covers the main window
    // until it is placed.
    if (how != acustom) arrange(wins, how);
    fillwindows();
    refresh();
}

void cqvstcreatedlg::removewindow() {
    // The last window cannot be removed, so cur always has a row to point to afterwards.
    if (wins.size() <= 1) return;
    wins.erase(wins.begin() + cur);
    // Removing the last of three rows (cur 2) leaves two, and cur becomes 1; removing an earlier
    // row leaves cur on the window that followed it.
    if (cur >= static_cast<int>(wins.size())) cur = static_cast<int>(wins.size()) - 1;
    if (how != acustom) arrange(wins, how);
    fillwindows();
    refresh();
}

void cqvstcreatedlg::movewindow(int by) {
    const int to = cur + by;
    if (to < 0 || to >= static_cast<int>(wins.size())) return;
    // This swap carries the places along, and the loop below swaps them back. Moving window A at
    // place P below window B at place Q gives B at P, then A at Q.
    std::swap(wins[static_cast<std::size_t>(cur)], wins[static_cast<std::size_t>(to)]);
    // The places stay where they are; the windows trade them.
    for (int i = 0; i < 4; ++i)
        std::swap(wins[static_cast<std::size_t>(cur)].place[i], wins[static_cast<std::size_t>(to)].place[i]);
    cur = to;
    fillwindows();
    refresh();
}

void cqvstcreatedlg::fillplaces() {
    CWnd* pg = page(1);
    if (!pg) return;
    ++filling;
    combo(pg, karrange)->SetCurSel(how);
    CComboBox* which = combo(pg, kwhich);
    which->ResetContent();
    for (std::size_t i = 0; i < wins.size(); ++i)
        which->AddString(rowtext(wins[i], static_cast<int>(i + 1)).c_str());
    which->SetCurSel(cur);
    if (!wins.empty()) {
        const window& w = wins[static_cast<std::size_t>(cur)];
        for (int i = 0; i < 4; ++i) {
            char buf[40] = "";
            // NaN is the one value that differs from itself, so a place that is not a number shows
            // as an empty box.
            if (w.place[i] == w.place[i]) std::snprintf(buf, sizeof buf, "%.4g", w.place[i]);
            // The four edit boxes must have consecutive ids from kleft on, in the order of
            // place[]; readplace and pagecommand count on the same.
            pg->SetDlgItemText(kleft + i, buf);
        }
    }
    pg->SetDlgItemText(knote, how == aviewer ? kaviewernote : kplacesnote);
    --filling;
}

// Any edit reads all four boxes again and turns the arrangement into the user's own. It sets the
// combo and the note itself instead of calling fillplaces, which would rewrite the box being typed
// in: "1." reads as 1 and would come back as "1", losing the point.
void cqvstcreatedlg::readplace() {
    CWnd* pg = page(1);
    if (!pg || wins.empty()) return;
    window& w = wins[static_cast<std::size_t>(cur)];
    for (int i = 0; i < 4; ++i) w.place[i] = percent(text(pg, kleft + i));
    if (how != acustom) {
        how = acustom;
        ++filling;
        combo(pg, karrange)->SetCurSel(how);
        pg->SetDlgItemText(knote, kplacesnote);
        --filling;
    }
    refresh();
}

void cqvstcreatedlg::pagecommand(int pg, int id, int code) {
    // Notifications caused by the dialog's own filling end here; without this test a half-filled
    // page would be read back into the current window.
    if (filling) return;
    if (pg == 0) {
        if (code == BN_CLICKED && id == kadd)
            addwindow();
        else if (code == BN_CLICKED && id == kremove)
            removewindow();
        else if (code == BN_CLICKED && (id == kup || id == kdown))
            movewindow(id == kup ? -1 : 1);
        else if (code == LBN_SELCHANGE && id == klist) {
            // LBN_SELCHANGE and CBN_SELCHANGE have the same value, so the list must be picked out
            // by its id before the general branch, where readwindow would ignore it.
            const int sel = listbox(page(0), klist)->GetCurSel();
            if (sel >= 0 && sel < static_cast<int>(wins.size())) cur = sel;
            fillwindow();
            refresh();
        } else if (code == CBN_SELCHANGE || code == EN_CHANGE) {
            readwindow(id);
        }
    } else if (pg == 1) {
        if (code == CBN_SELCHANGE && id == karrange) {
            const int sel = combo(page(1), karrange)->GetCurSel();
            if (sel >= 0) how = sel;
            arrange(wins, how);
            fillplaces();
            refresh();
        } else if (code == CBN_SELCHANGE && id == kwhich) {
            const int sel = combo(page(1), kwhich)->GetCurSel();
            if (sel >= 0 && sel < static_cast<int>(wins.size())) cur = sel;
            fillplaces();
            // The current window is shared, so the list and fields of the windows page follow a
            // choice made on the places page.
            fillwindows();
            refresh();
        } else if (code == EN_CHANGE && id >= kleft && id < kleft + 4) {
            readplace();
        }
    } else if (pg == 2 && code == EN_CHANGE) {
        // Name and description are not kept in the dialog's data; OnOK reads them from the page.
        refresh();
    }
}

void cqvstcreatedlg::OnOK() {
    CWnd* pg = page(2);
    const std::string name = text(pg, kname);
    const std::string desc = text(pg, kdesc);
    std::string why;
    // The places are passed as wanted for every arrangement but the viewer's own. On failure the
    // reason comes back in why and the dialog stays open.
    if (save(glob.userrepsdir, name.c_str(), desc.c_str(), wins, how != aviewer, why) != 0) {
        AfxMessageBox(why.c_str(), MB_OK | MB_ICONSTOP);
        // The tab of what is wrong.
        int tab = 2;
        // The tab to show is worked out from the wording of the message, so a change to the texts
        // save gives must be matched here. A message starting "Window 3" and containing "its
        // place" skips the 7 characters of "Window ", reads 3, makes cur 2 and opens the places
        // tab; without those words it opens the windows tab.
        if (why.rfind("Window ", 0) == 0) {
            const int n = std::atoi(why.c_str() + 7);
            if (n >= 1 && n <= static_cast<int>(wins.size())) cur = n - 1;
            tab = why.find("its place") != std::string::npos ? 1 : 0;
            fillwindows();
        } else if (why.rfind("Add at least", 0) == 0) {
            tab = 0;
        }
        tabs_.selectitem(tab);
        // Only the save page gets the focus on a box: the description when the message starts with
        // it, the name in all other cases.
        if (tab == 2 && pg)
            if (CWnd* edit = pg->GetDlgItem(why.rfind("A description", 0) == 0 ? kdesc : kname))
                edit->SetFocus();
        return;
    }
    saved = std::string(glob.userrepsdir) + "/" + plainname(name.c_str()) + ".mqv";
    EndDialog(IDOK);
}

void cqvstcreatedlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (spots.empty() || type == SIZE_MINIMIZED) return;
    // A dialog smaller than its first size counts as not grown, so the controls never shrink below
    // their first rectangles.
    const int dx = std::max(0, cx - designed.cx), dy = std::max(0, cy - designed.cy);
    // The tab control takes six tenths of the extra width and the right-hand column the rest; the
    // preview takes half of the extra height and the text box the rest. Growing by 101 by 51 gives
    // tabs 60, side 41 and upper 25, with 26 left for the text box, so no pixel is lost to
    // rounding.
    const int tabs = dx * 6 / 10, side = dx - tabs, upper = dy / 2;
    for (const spot& s : spots) {
        // Starts from the recorded rectangle, not the present one, so repeated resizing adds up no
        // rounding errors.
        CRect r = s.r;
        switch (s.id) {
        case ktab: r.right += tabs, r.bottom += dy; break;
        case kpreviewlabel: r.OffsetRect(tabs, 0), r.right += side; break;
        case kpreview: r.OffsetRect(tabs, 0), r.right += side, r.bottom += upper; break;
        case ktextlabel: r.OffsetRect(tabs, upper), r.right += side; break;
        case ktext: r.OffsetRect(tabs, upper), r.right += side, r.bottom += dy - upper; break;
        // The two buttons keep their distance from the bottom right corner.
        default: r.OffsetRect(dx, dy); break;
        }
        if (CWnd* w = GetDlgItem(s.id)) w->MoveWindow(&r, TRUE);
    }
    Invalidate();
}

// TRUE reports the help request as handled, so F1 does nothing further here.
BOOL cqvstcreatedlg::OnHelpInfo(HELPINFO*) { return TRUE; }
