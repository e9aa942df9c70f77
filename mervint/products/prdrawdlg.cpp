// prdrawdlg: the "Name of Products / Raw Materials Produced / Traded" query
// dialog, its tab callbacks and its factory entry.
#include "products/prdrawdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// Hosts four child pages behind two tabs and a products / raw materials choice, so the visible
// page follows from the selected tab and the checked radio together. The tab control drives the
// page windows through its callback object: a page is created when its tab is activated, laid out
// on the tab's page area, then shown or hidden. Changing the category selects the current tab
// again, so both kinds of change end in the same display routine. That routine also sets the
// output kind, help key and date filter to suit the page, and leaves the output settings alone
// until the masters are loaded.
IMPLEMENT_DYNAMIC(cprdrawdlg, CDialogEx)

trtc<cprdrawdlg> regcprdrawdlg(&rtcqd, cprdrawdlg::ktitle);

BEGIN_MESSAGE_MAP(cprdrawdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cprdrawdlg::kproducts, &cprdrawdlg::OnCategory)
    ON_BN_CLICKED(cprdrawdlg::kraws, &cprdrawdlg::OnCategory)
    ON_BN_CLICKED(cqdialog::kand, &cprdrawdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cprdrawdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cprdrawdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cprdrawdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cprdrawdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cprdrawdlg::OnAddData)
END_MESSAGE_MAP()

namespace {

constexpr char kdefref[] = "L";
constexpr char kdefout[] = "AP";
// The tabs: page number and title, in the order they are added.
constexpr struct {
    // Must equal the tab's position in this table: curtab answers the selected index, and
    // curstruct and curname compare it with 0 and 1 as if it were the page number.
    int page;
    const char* title;
} ktabs[] = {{0, "Structured Query"}, {1, "Query On Name"}};

}  // namespace

// ---- the tab callbacks --------------------------------------------------------------------------

int cprdrawdlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &dlg_->tabs;
    return 0;
}

void cprdrawdlg::ctabcb::pagesof(LPARAM page, CWnd* pages[2]) const {
    pages[0] = pages[1] = nullptr;
    if (page == 0) {
        pages[0] = dlg_->prdstruct.get();
        pages[1] = dlg_->rawstruct.get();
    } else if (page == 1) {
        pages[0] = dlg_->prdname.get();
        pages[1] = dlg_->rawname.get();
    }
}

// The rectangle arrives in the tab control's client coordinates, but the pages are children of the
// dialog, so it is converted by way of screen coordinates. Both pages of the tab are moved, the
// hidden one too, so a later change of category needs no new layout.
int cprdrawdlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    dlg_->tabs.ClientToScreen(&r);
    dlg_->ScreenToClient(&r);
    CWnd* pages[2];
    pagesof(page, pages);
    const int products = dlg_->isproducts();
    for (int i = 0; i < 2; ++i) {
        if (!pages[i] || !pages[i]->GetSafeHwnd()) continue;
        pages[i]->MoveWindow(&r, TRUE);
        // Repaints only the page of the chosen category: with products checked this holds for i =
        // 0, otherwise for i = 1.
        if ((i == 0) == (products != 0)) pages[i]->Invalidate();
    }
    return 0;
}

int cprdrawdlg::ctabcb::show(int, LPARAM page, const char*) {
    dlg_->showtab(page);
    return 0;
}

// Hides both pages of the tab whatever the category, so it does not depend on the radios' state at
// that moment.
int cprdrawdlg::ctabcb::hide(int, LPARAM page, const char*) {
    CWnd* pages[2];
    pagesof(page, pages);
    for (CWnd* w : pages)
        if (w && w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
    return 0;
}

// Creates the tab's two pages where they are still missing and places them. A page is kept only if
// its window could be created; otherwise its pointer stays null, the next activation tries again,
// and the other methods skip it.
int cprdrawdlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    if (page == 0) {
        if (!dlg_->rawstruct) {
            auto p = std::make_unique<crawstructdlg>();
            if (p->Create(crawstructdlg::kidd, dlg_)) dlg_->rawstruct = std::move(p);
        }
        if (!dlg_->prdstruct) {
            auto p = std::make_unique<cprdstructdlg>();
            if (p->Create(cprdstructdlg::kidd, dlg_)) dlg_->prdstruct = std::move(p);
        }
    } else if (page == 1) {
        if (!dlg_->prdname) {
            auto p = std::make_unique<cprdnamedlg>();
            if (p->Create(cprdnamedlg::kidd, dlg_)) dlg_->prdname = std::move(p);
        }
        if (!dlg_->rawname) {
            auto p = std::make_unique<crawnamedlg>();
            if (p->Create(crawnamedlg::kidd, dlg_)) dlg_->rawname = std::move(p);
        }
    } else {
        return 0;
    }
    int l = 0, t = 0, r = 0, b = 0;
    dlg_->tabs.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    // The first tab is shown at once, while a tab added later stays hidden until it is selected.
    if (dlg_->tabs.getcount() == 1) show(index, page, key);
    return 0;
}

void cprdrawdlg::showtab(LPARAM page) {
    // Before the masters are loaded the page is still shown, but output kind, captions and output
    // types are left as they are; loadmasters selects tab 0 again to make up for it.
    const int loaded = mastersloaded();
    const int products = isproducts();
    if (page == 0) {
        if (loaded) {
            outputkind = 'E';
            initoptcaptions();
        }
        strncpyz(helpkey, "prdrawname");
        cprdstructdlg* shown = products ? static_cast<cprdstructdlg*>(prdstruct.get()) : rawstruct.get();
        cprdstructdlg* other = products ? static_cast<cprdstructdlg*>(rawstruct.get()) : prdstruct.get();
        // The other category's page is hidden before the test below, so it disappears even when
        // the page to show does not exist.
        if (other && other->GetSafeHwnd()) other->ShowWindow(SW_HIDE);
        if (!shown || !shown->GetSafeHwnd()) return;
        char desc[2000];
        shown->getdescription(desc, sizeof desc);
        if (loaded) loadoutputtypes(desc);
        shown->ShowWindow(SW_SHOW);
        shown->Invalidate();
        if (shown->isclub()) {
            if (refdate.GetSafeHwnd()) refdate.setfilter("!-");
            fixclubdate();
        } else if (refdate.GetSafeHwnd()) {
            refdate.setfilter("");
        }
    } else if (page == 1) {
        if (loaded) {
            outputkind = 'B';
            initoptcaptions();
        }
        strncpyz(helpkey, "rawname");
        cprdnamedlg* shown = products ? prdname.get() : static_cast<cprdnamedlg*>(rawname.get());
        cprdnamedlg* other = products ? static_cast<cprdnamedlg*>(rawname.get()) : prdname.get();
        if (other && other->GetSafeHwnd()) other->ShowWindow(SW_HIDE);
        if (!shown || !shown->GetSafeHwnd()) return;
        if (loaded) loadoutputtypes(ktitle);
        shown->ShowWindow(SW_SHOW);
        shown->Invalidate();
        if (refdate.GetSafeHwnd()) refdate.setfilter("");
    }
}

// For example "2004-2005": the first list entry starting with those 9 characters is deleted, the
// text is cut to "2004", which is added unless an entry already starts with it, and the caret goes
// behind its 4 characters. A text without a dash is left untouched.
void cprdrawdlg::fixclubdate() {
    if (!refdate.GetSafeHwnd()) return;
    char text[kdatesize] = "";
    refdate.GetWindowText(text, kdatesize);
    char* dash = std::strchr(text, '-');
    if (!dash) return;
    // The first entry naming the whole range leaves the list.
    const int n = static_cast<int>(std::strlen(text));
    // Stops at the first match, since deleting an entry shifts the indexes of those after it.
    for (int i = 0; i < refdate.GetCount(); ++i) {
        CString entry;
        refdate.GetLBText(i, entry);
        if (stricmpn(entry.GetString(), text, n) == 0) {
            refdate.DeleteString(static_cast<UINT>(i));
            break;
        }
    }
    *dash = 0;
    const int m = static_cast<int>(std::strlen(text));
    int listed = 0;
    for (int i = 0; i < refdate.GetCount() && !listed; ++i) {
        CString entry;
        refdate.GetLBText(i, entry);
        listed = stricmpn(entry.GetString(), text, m) == 0;
    }
    if (!listed) refdate.AddString(text);
    refdate.SetWindowText(text);
    refdate.SetEditSel(m, m);
}

// ---- life ---------------------------------------------------------------------------------------

cprdrawdlg::cprdrawdlg() : cqdialog(kidd) {
    tabs.setmargins(5, 5, 5, 5);
    outputkind = 'E';
    cmdform = kcmdblank;
    cmdroom = kcmdmax + 1;  // a command of kcmdmax characters meets trigger's box
}

// Destroying the window here, before the members go, means the page objects still exist while
// their child windows are being destroyed.
cprdrawdlg::~cprdrawdlg() {
    // The pages are children: their windows go with the dialog's.
    if (GetSafeHwnd()) DestroyWindow();
}

void cprdrawdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // Data exchange can run many times; the control is attached on the first pass only.
    if (hasctl(ktab) && !tabs.GetSafeHwnd()) DDX_Control(dx, ktab, tabs);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cprdrawdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (!tabimages.GetSafeHandle() && tabimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        tabimages.Add(AfxLoadIconRes(ktabicon));
    if (tabs.GetSafeHwnd()) {
        tabs.SetImageList(&tabimages);
        for (const auto& t : ktabs) {
            char key[ctabctrl::kkeysize];
            // Gives "|0||Structured Query" for the first tab.
            std::snprintf(key, sizeof key, "|%ld||%s", static_cast<long>(t.page), t.title);
            tabs.additem(key);
            TCITEMA item{};
            item.mask = TCIF_IMAGE;
            item.iImage = 0;
            tabs.SetItem(tabs.getcount() - 1, &item);
        }
    }
    // The radios are set before oncategory because showtab picks the page by them.
    CheckDlgButton(kproducts, BST_CHECKED);
    CheckDlgButton(kraws, BST_UNCHECKED);
    oncategory();
    if (refdate.GetSafeHwnd()) refdate.settext(kdefref, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(kdefout, 0);
    // The "Query On" frame is the first child: it keeps the dialog's width.
    if (CWnd* frame = GetWindow(GW_CHILD)) resizer.setanchorwnd(frame->m_hWnd, "L *0 +1 R *1000 -1");
    return TRUE;
}

void cprdrawdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // A size message can come before the tab control is attached or has a selection; there is no
    // page to fit then.
    if (tabs.GetSafeHwnd() && tabs.GetCurSel() >= 0) tabs.fitpage(tabs.GetCurSel());
}

int cprdrawdlg::curtab() const { return tabs.GetSafeHwnd() ? tabs.GetCurSel() : -1; }

int cprdrawdlg::isproducts() const { return ischecked(kproducts); }

cprdstructdlg* cprdrawdlg::curstruct() const {
    if (curtab() != 0) return nullptr;
    return isproducts() ? prdstruct.get() : static_cast<cprdstructdlg*>(rawstruct.get());
}

cprdnamedlg* cprdrawdlg::curname() const {
    if (curtab() != 1) return nullptr;
    return isproducts() ? prdname.get() : static_cast<cprdnamedlg*>(rawname.get());
}

CWnd* cprdrawdlg::curpage() const {
    if (cprdstructdlg* s = curstruct()) return s;
    return curname();
}

// With no tab selected, falls back to the first one.
void cprdrawdlg::oncategory() {
    if (tabs.GetSafeHwnd()) tabs.selectitem(curtab() >= 0 ? curtab() : 0);
}

// ---- masters ------------------------------------------------------------------------------------

void cprdrawdlg::setmasters(const char* opt) {
    if (prdstruct) prdstruct->parsemasters(opt);
    if (rawstruct) rawstruct->parsemasters(opt);
    if (prdname) prdname->parsemasters(opt);
    if (rawname) rawname->parsemasters(opt);
}

int cprdrawdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc == 0 && tabs.GetSafeHwnd()) tabs.selectitem(0);
    return rc;
}
