// cmfcoutlookbar: the navigation bar's pages and the navigator's settings.
#include "mainwnd/navbar.h"

#include <cstdio>

#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/cquerytabcombo.h"
#include "mainwnd/querykinds.h"
#include "mfc/frame/dockpane.h"

namespace navset {

// Builds and steers the navigator: creation adds a pane and a tab per page title, and the index
// returned by the titles combo ties panes, tabwnds and currentpage together. Showing the current
// query's page goes from its item name to its group, then to the tab, and ends in setcurrentpage,
// which also serves the animation notice. The settings functions work by key and accept only items
// that exist as cwinisi.
const char* section = "On_Merovanix_Start_Up";

int get(const char* key, int* value) noexcept {
    auto* item = dynamic_cast<cwinisi*>(winifind(section, key));
    // An item of another type fails the cast and counts as missing; *value then stays untouched.
    if (!item || !value) return -1;
    *value = *item->getptr();
    return 0;
}

int set(const char* key, int value) noexcept {
    // Checked first, so a missing key is answered with -1 before anything is written.
    if (!dynamic_cast<cwinisi*>(winifind(section, key))) return -1;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return winisettext(section, key, text) == 0 ? 0 : -1;
}

}  // namespace navset

IMPLEMENT_DYNAMIC(cmfcoutlookbar, CMFCOutlookBar)

BEGIN_MESSAGE_MAP(cmfcoutlookbar, CMFCOutlookBar)
    ON_WM_CREATE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

cmfcoutlookbar::cmfcoutlookbar() { CDockingManager::SetDockingMode(DT_SMART); }

cmfcoutlookbar::~cmfcoutlookbar() {
    for (cpanedlg*& p : panes) {
        delete p;
        p = nullptr;
    }
}

int cmfcoutlookbar::OnCreate(LPCREATESTRUCT cs) {
    if (CMFCOutlookBar::OnCreate(cs) == -1) return -1;
    CMFCOutlookBarTabCtrl* tabs = GetUnderlyingWindow();
    tabs->SetPageButtonTextAlign(TA_LEFT, TRUE);
    cmainfrm* frame = cmainfrm::get();
    cquerytabcombo* titles = frame ? frame->getquerytabs() : nullptr;
    if (!titles) return 0;
    for (const char* title : kquerypagetitles) {
        // With unique 0 each title is appended, so a combo that starts empty gives pages 0 to 8
        // for the nine titles.
        const int page = titles->additem(title, 0, 0);
        if (page < 0 || page >= kpanes) continue;
        auto* pane = new cpanedlg(this, page);
        // Stored before Create, so the destructor deletes the pane even when its window fails;
        // tabwnds[page] then stays null and showpage ignores that page.
        panes[page] = pane;
        if (!pane->Create(cpanedlg::IDD, this)) continue;
        pane->ShowWindow(SW_SHOW);
        tabwnds[page] =
            tabs->AddControl(pane, title, page, FALSE, AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE);
    }
    return 0;
}

// The empty handler ends the message here, so the base class's own handling does not run.
void cmfcoutlookbar::OnContextMenu(CWnd*, CPoint) {}

BOOL cmfcoutlookbar::AddTab(CWnd* wnd, LPCSTR title, UINT image, BOOL detachable) {
    if (!CMFCOutlookBar::AddTab(wnd, title, image, detachable)) return FALSE;
    cmainfrm* frame = cmainfrm::get();
    cquerytabcombo* titles = frame ? frame->getquerytabs() : nullptr;
    for (int i = 0; i < kpanes && tabwnds[i]; ++i)
        if (tabwnds[i] == wnd) {
            // selectquiet moves the combo to the page's title without opening a query.
            if (titles) titles->selectquiet(i);
            break;
        }
    return TRUE;
}

void cmfcoutlookbar::unmarkall() {
    for (int i = 0; i < kpanes && panes[i]; ++i) panes[i]->unmark();
}

void cmfcoutlookbar::setcurrentpage(int page) {
    currentpage = page;
    if (page >= 0 && page < kpanes && panes[page] && panes[page]->list().GetSafeHwnd())
        panes[page]->list().clearselection();
}

void cmfcoutlookbar::showpage(int page) {
    if (page < 0 || page >= kpanes || !tabwnds[page] || !GetSafeHwnd()) return;
    CMFCOutlookBarTabCtrl* tabs = GetUnderlyingWindow();
    // The tab's position is looked up by its window, since it need not equal the page index.
    const int tab = tabs->GetTabFromHwnd(tabwnds[page]->GetSafeHwnd());
    if (tab < 0) return;
    if (!IsPaneVisible()) ShowPane(TRUE, FALSE, TRUE);
    tabs->ShowTab(tab, TRUE, TRUE, TRUE);
    tabs->SetActiveTab(tab);
    setcurrentpage(page);
}

void cmfcoutlookbar::shownavigator(int mode) {
    int setting = 0;
    if (navset::get("ShowQueryNavigator", &setting) != 0) return;
    // Taken before the setting replaces mode: -1 with a setting of 0 ends with mode 0 but hide
    // false, so the bar stays as it is.
    const bool hide = mode == 0;
    if (mode == -1) mode = setting;
    if (mode != 0) {
        cqdview* view = cqdview::get();
        if (!view || view->currentkind < 0 || view->currentkind >= nquerykinds) return;
        const int group = cqdview::findquerygroup(querykinds[view->currentkind].item);
        if (group >= 0) showpage(group);
    } else if (hide && GetSafeHwnd()) {
        ShowPane(FALSE, FALSE, FALSE);
    }
}
