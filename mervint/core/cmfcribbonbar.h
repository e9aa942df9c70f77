#pragma once
// cmfcribbonbar (the client's ribbon bar): the main frame's ribbon, which
// keeps the user from changing it in ways the client does not support.
// Until the global state's uiready is 1 no category switch happens (by the
// user, the wheel or a window asking) and the wheel does nothing; a tab the
// user picks (a click, the wheel, a key tip) while the ribbon is shown in
// full sets glob.nocatswitch while the frame brings the tab's window
// forward, so the view that gets the focus leaves the ribbon on it; a
// switch the program asks for never sets it. A double
// click never minimises or restores the ribbon, and the bar offers no popup
// menu of its own. Category numbers are the bar's indexes (0 is the
// application menu; glob.catquery is the first tab).
//
// cmfcribbonbutton exists beside it and only passes its constructor's
// arguments on. UI thread only.
#include "mfc/frame/ribbon.h"

class cmfcribbonbar : public CMFCRibbonBar {
    DECLARE_DYNAMIC(cmfcribbonbar)
public:
    // The base with frame-caption replacement on.
    cmfcribbonbar();
    ~cmfcribbonbar() override;

    // FALSE and nothing done while glob.uiready is 0; otherwise the base's
    // switch and its answer, with glob.nocatswitch set during it when the
    // user picked the tab (user_pick) and the ribbon is not minimised, and
    // cleared after it.
    BOOL SetActiveCategory(CMFCRibbonCategory* category, BOOL force_restore = FALSE) override;
    // Shows nothing: 0.
    BOOL OnShowRibbonContextMenu(CWnd* wnd, int x, int y, CMFCRibbonBaseElement* hit) override;

    // n >= 0: shows or hides category n, recalculates the layout and
    // repaints the bar with its background erased. A negative n does nothing.
    void showcategory(int n, BOOL show);
    // The active category's number + 1, or 1 when that reaches the count.
    int nextcategoryindex() const;
    // The first visible category after n, going on at glob.catquery after
    // the last one. At least one category must be visible.
    int nextvisiblecategory(int n) const;

protected:
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()
};

class cmfcribbonbutton : public CMFCRibbonButton {
    DECLARE_DYNAMIC(cmfcribbonbutton)
public:
    cmfcribbonbutton(UINT id, LPCSTR text, int small_image = -1, int large_image = -1,
                     BOOL always_show_description = FALSE)
        : CMFCRibbonButton(id, text, small_image, large_image, always_show_description) {}
};
