// The client's ribbon bar: category switches held back during start-up.
#include "core/cmfcribbonbar.h"

#include "core/cglob.h"

IMPLEMENT_DYNAMIC(cmfcribbonbar, CMFCRibbonBar)
IMPLEMENT_DYNAMIC(cmfcribbonbutton, CMFCRibbonButton)

BEGIN_MESSAGE_MAP(cmfcribbonbar, CMFCRibbonBar)
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

cmfcribbonbar::cmfcribbonbar() : CMFCRibbonBar(TRUE) {}

cmfcribbonbar::~cmfcribbonbar() = default;

BOOL cmfcribbonbar::SetActiveCategory(CMFCRibbonCategory* category, BOOL force_restore) {
    if (glob.uiready == 0) return FALSE;
    // Only the user's own pick is kept from the views: a switch the program
    // makes would leave the mark for whichever window gets the focus next,
    // which would then show another window's tab.
    const bool pick = user_pick() && !IsMinimized();
    if (pick) glob.nocatswitch = 1;
    const BOOL done = CMFCRibbonBar::SetActiveCategory(category, force_restore);
    // The frame has brought the tab's window forward and its view, given the
    // focus, has left the ribbon alone; a mark still set (the window was in
    // front already) would keep the tab for the next window instead.
    if (pick) glob.nocatswitch = 0;
    return done;
}

BOOL cmfcribbonbar::OnShowRibbonContextMenu(CWnd*, int, int, CMFCRibbonBaseElement*) { return 0; }

BOOL cmfcribbonbar::OnMouseWheel(UINT flags, short delta, CPoint pt) {
    if (glob.uiready != 1) return FALSE;
    return CMFCRibbonBar::OnMouseWheel(flags, delta, pt);
}

void cmfcribbonbar::OnLButtonDblClk(UINT, CPoint) {}

void cmfcribbonbar::showcategory(int n, BOOL show) {
    if (n < 0) return;
    ShowCategory(n, show);
    RecalcLayout();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int cmfcribbonbar::nextcategoryindex() const {
    const int next = GetCategoryIndex(GetActiveCategory()) + 1;
    return next >= GetCategoryCount() ? 1 : next;
}

int cmfcribbonbar::nextvisiblecategory(int n) const {
    const int count = GetCategoryCount();
    // Bounded: two rounds over the categories find a visible one when any is.
    for (int i = n, guard = 0; guard <= 2 * count + 2; ++i, ++guard) {
        int candidate = i + 1;
        if (candidate >= count) {
            // Wrapped: catquery itself is the next one looked at.
            candidate = glob.catquery;
            i = candidate - 1;
        }
        const CMFCRibbonCategory* c = GetCategory(candidate);
        if (c && c->IsVisible()) return candidate;
    }
    return glob.catquery;
}
