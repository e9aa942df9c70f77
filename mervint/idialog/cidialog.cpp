// cidialog: construction, the tabs and their qualifier, the overrides of
// cqdialog, the tab notices and the editing verbs.
#include "idialog/cidialog.h"

#include <cstdio>
#include <cstring>

#include "idialog/cqtedialog.h"
#include "idialog/cqtidialog.h"
#include "mfc/wnd/controls.h"
#include "textutil/strings.h"

// ---- the tab qualifier ----

ctabwnd* cidialog::cqttabcb::pageof(LPARAM page) const noexcept {
    // The page data is used directly as an index into pages. Before OnInitDialog fills the records
    // the answer is null even for a valid index, so callers test it.
    if (page < 0 || page >= dlg_->pagecount) return nullptr;
    return dlg_->pages[page].page;
}

int cidialog::cqttabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    POINT a{left, top}, b{right, bottom};
    // The move goes through screen coordinates because the pages are children of the dialog, not
    // of the tab control. Without both windows the corners stay as given.
    if (dlg_->tab.GetSafeHwnd() && dlg_->GetSafeHwnd()) {
        dlg_->tab.ClientToScreen(&a);
        dlg_->tab.ClientToScreen(&b);
        dlg_->ScreenToClient(&a);
        dlg_->ScreenToClient(&b);
    }
    // isready answers 0 for ready and -1 for not, so the test is against 0, not for truth.
    if (ctabwnd* p = pageof(page); p && p->isready() == 0) p->move(a.x, a.y, b.x, b.y);
    return 0;
}

int cidialog::cqttabcb::selecting(int, LPARAM, const char*) { return 0; }

int cidialog::cqttabcb::show(int, LPARAM page, const char*) {
    ctabwnd* p = pageof(page);
    if (!p || p->isready() != 0) return 0;
    p->show();
    // Comes after the page is shown, because ontabselect repaints the Query page only if its
    // window is visible.
    dlg_->ontabselect(p, 0);
    return 0;
}

int cidialog::cqttabcb::hide(int, LPARAM page, const char*) {
    if (ctabwnd* p = pageof(page); p && p->isready() == 0) p->hide();
    return 0;
}

int cidialog::cqttabcb::activate(int index, LPARAM page, const char* key) {
    ctabwnd* p = pageof(page);
    if (!p) return 0;
    // The result is not needed: a page whose creation failed has no window, so isready keeps
    // resize and show from touching it.
    p->create();
    int l = 0, t = 0, r = 0, b = 0;
    dlg_->tab.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    // A page is created hidden, so the first one has to be shown here; pages added later wait
    // until their tab is selected.
    if (dlg_->tab.getcount() == 1) show(index, page, key);
    return 0;
}

int cidialog::cqttabcb::destroy(int, LPARAM, const char*) { return 0; }

// ---- the dialog ----

cidialog::cidialog(UINT template_id, CWnd* parent, cqtidialog* query, cqtedialog* advanced)
    : cqdialog(template_id, parent), tab("QTTAB", &tabcb, nullptr, -1), querypage(query), advpage(advanced) {
    tab.setmargins(5, 5, 5, 5);
    // The records of the pages given. The pages are constructed after
    // this base: OnInitDialog takes their interfaces and writes their ids.
    if (query) {
        // The id serves as index into pages, as page data and as tab position at once, so it must
        // equal the record's place in the array. With both pages given, Query takes place 0 and
        // Advanced Query place 1; changing this order would make pageof return the wrong page.
        pagerec& r = pages[pagecount++];
        strncpyz(r.name, "Query");
        r.id = 0;
        r.image = r.selimage = 0;
    }
    if (advanced) {
        pagerec& r = pages[pagecount++];
        strncpyz(r.name, "Advanced Query");
        r.id = 1;
        r.image = r.selimage = 2;
    }
}

cidialog::~cidialog() = default;

void cidialog::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // A template without the tab control leaves tab without a window; the code below tests for
    // that before using it.
    if (GetDlgItem(ktab)) DDX_Control(dx, ktab, tab);
    exchangedates(dx, &refyear, &outyear);
}

BOOL cidialog::OnInitDialog() {
    if (!cqdialog::OnInitDialog()) return FALSE;
    tooltip.Activate(TRUE);
    // Filled once, in the order of kicons, since the records refer to images by position: the
    // Advanced Query page's image 2 is the third icon, 292.
    if (!tabimages.GetSafeHandle() && tabimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        for (UINT icon : kicons) tabimages.Add(AfxLoadIconRes(icon));
    if (tab.GetSafeHwnd()) {
        tab.SetImageList(&tabimages);
        for (int i = 0; i < pagecount; ++i) {
            // The pointer must be stored before additem, because adding the tab runs activate,
            // which finds the page through pageof and would create nothing for a null one. The
            // cast gives both branches of the conditional one common type.
            pages[i].page = pages[i].id == 0 ? static_cast<ctabwnd*>(querypage) : advpage;
            pages[i].page->pageid = pages[i].id;
            char key[ctabctrl::kkeysize];
            // The name as much as fits beside the number (a page title).
            std::snprintf(key, sizeof key, "|%ld||%.180s", static_cast<long>(pages[i].id), pages[i].name);
            tab.additem(key);
            TCITEMA item{};
            item.mask = TCIF_IMAGE;
            item.iImage = pages[i].image;
            tab.SetItem(i, &item);
        }
    }
    if (refyear.GetSafeHwnd()) refyear.settext("L", 0);
    if (outyear.GetSafeHwnd()) outyear.settext("AP", 0);
    return TRUE;
}

int cidialog::initlistcols() { return cqdialog::initlistcols(); }

int cidialog::loadmasters() {
    int rc = cqdialog::loadmasters();
    // Each step runs only if the one before answered 0, so a failure in the Advanced Query page
    // leaves the Query page without its layout and the focus where it was.
    if (rc == 0 && advpage && advpage->GetSafeHwnd()) rc = advpage->loadmasters();
    if (rc == 0 && querypage && querypage->GetSafeHwnd()) rc = querypage->initlayout();
    if (rc == 0 && GetSafeHwnd()) SetFocus();
    return rc;
}

int cidialog::clearall() noexcept {
    cqdialog::clearall();
    if (refyear.GetSafeHwnd()) refyear.settext("L", 0);
    if (outyear.GetSafeHwnd()) outyear.settext("AP", 0);
    // Only the page in front is cleared; the other keeps its contents. Without tabs the index is
    // -1 and neither is touched.
    const int cur = getcursel();
    if (cur == 0 && querypage) querypage->clear();
    if (cur == 1 && advpage) advpage->clear();
    return 0;
}

int cidialog::gettitle(char* buf, int size) {
    if (!buf || size <= 0) return 0;
    // Without a current tab buf is left unwritten, so a caller must not rely on it being
    // terminated by this call. A title too long for size is cut.
    const int cur = getcursel();
    if (cur == 0) std::snprintf(buf, static_cast<std::size_t>(size), "%s, SQ", title);
    if (cur == 1) std::snprintf(buf, static_cast<std::size_t>(size), "%s, AQ", title);
    return 0;
}

int cidialog::ontabnotify(ctabwnd* page, int kind) {
    if (kind == 0) return 0;
    if ((kind != 1 && kind != 2) || !page) return -1;
    for (int i = 0; i < pagecount; ++i) {
        if (pages[i].id != page->pageid) continue;
        if (tab.GetSafeHwnd()) {
            TCITEMA item{};
            item.mask = TCIF_IMAGE;
            // The constructor gives each record the same value for both images, so kind 1 and kind
            // 2 look alike until a record's selimage is set differently.
            item.iImage = kind == 1 ? pages[i].image : pages[i].selimage;
            tab.SetItem(page->pageid, &item);
        }
        break;
    }
    return 0;
}

int cidialog::ontabselect(ctabwnd* page, int) {
    // Showing the Advanced Query page returns here with exprchanged still set, so the change waits
    // until the Query tab is next shown.
    if (!exprchanged || !page || page->pageid != 0 || !querypage) return 0;
    // A failed reload keeps the flag set, so the next showing of the Query page tries again.
    exprchanged = querypage->reloaduma() != 0 ? 1 : 0;
    if (querypage->GetSafeHwnd() && querypage->IsWindowVisible()) querypage->Invalidate();
    return 0;
}

int cidialog::editcmd(void* result, const char* verb, cvu::argcur& args) {
    if (getcursel() != 1 || !advpage) return -1;
    if (!verb || !*verb) return 0;
    if (std::strcmp(verb, "candelrows") == 0) return advpage->candelrows();
    if (std::strcmp(verb, "delrows") == 0) return advpage->delrows();
    // Copying is always offered on this tab; copy itself may still answer -1, without a grid
    // window or when the grid's Copy fails.
    if (std::strcmp(verb, "cancopy") == 0) return 0;
    if (std::strcmp(verb, "copy") == 0) {
        if (!advpage->expgrid.GetSafeHwnd()) return -1;
        return advpage->expgrid.Copy() ? 0 : -1;
    }
    // The qualified call goes straight to the base's exec, so an override in a derived dialog that
    // hands its verbs to editcmd is not entered again.
    return cqdialog::exec(result, verb, args);
}

int cidialog::getcursel() { return tab.GetSafeHwnd() && tab.getcount() > 0 ? tab.GetCurSel() : -1; }

// Without a tab window this answers 0, the same as clean success elsewhere in the class, so 0 does
// not prove that a page was selected.
int cidialog::selectpage(int index) { return tab.GetSafeHwnd() ? tab.selectitem(index) : 0; }
