#pragma once
// cmfcoutlookbar (the navigation bar): the outlook bar of the query window,
// captioned "Navigator Pane", with one page per group of queries. Each page
// is a navigator pane (cpanedlg) that the bar creates in its creation
// message and owns; page indexes are the positions at which the main
// frame's query-tab combo accepted the page titles. The bar tracks the page
// made current last (currentpage, -1 before any).
//
// The navigator's settings ("ShowQueryNavigator", "MinNavigatorWidth(%)")
// are read through navset, which answers -1 when the item does not exist.
// UI thread only.
#include "mfc/frame/outlookbar.h"

class cpanedlg;

namespace navset {
// The settings section the navigator reads ("On_Merovanix_Start_Up"; a
// test may point it elsewhere).
extern const char* section;
// The integer value of key into *value: 0, or -1 when the item is missing.
int get(const char* key, int* value) noexcept;
// Sets key to value: 0, or -1 when the item is missing.
int set(const char* key, int value) noexcept;
}  // namespace navset

class cmfcoutlookbar : public CMFCOutlookBar {
    DECLARE_DYNAMIC(cmfcoutlookbar)
public:
    static constexpr int kpanes = 20;

    // Smart docking; no panes; currentpage -1.
    cmfcoutlookbar();
    // Deletes every pane.
    ~cmfcoutlookbar() override;

    // unmark on every pane from index 0 up to the first empty slot.
    void unmarkall();
    // 1 shows and activates the current query's page, 0 hides the bar, -1
    // takes the setting "ShowQueryNavigator" (a setting of 0 hides
    // nothing). Nothing without the setting.
    void shownavigator(int mode);
    // currentpage = page; clears the selection of that page's list.
    void setcurrentpage(int page);
    // Shows and activates the page's tab and makes it current; nothing for
    // a page without a tab.
    void showpage(int page);
    // The page-switch notice: setcurrentpage.
    void OnAfterAnimation(int page) override { setcurrentpage(page); }
    // The base insertion, then selects the page's position in the query-tab
    // combo when the added window is a recorded tab window.
    BOOL AddTab(CWnd* wnd, LPCSTR title, UINT image, BOOL detachable) override;

    int currentpage = -1;
    cpanedlg* panes[kpanes] = {};
    CWnd* tabwnds[kpanes] = {};

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
