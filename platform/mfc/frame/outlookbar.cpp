// The outlook bar and its tab control: pages, page buttons, the active
// page and its notice.
#include "mfc/frame/outlookbar.h"

#include <algorithm>

#include "mfc/wnd/qtbridge.h"

// Fills a docking pane with a child control that stacks page windows behind buttons. AddControl
// wraps a window in a new page and sends it through the bar's virtual AddTab, which by default
// leads back to the control's own AddTab. The list m_tabs and the index m_active are the shared
// state: button_rect and page_rect compute the geometry from them, and layout() applies it to the
// windows. A click goes through button_at to SetActiveTab, which lays out the pages and then
// notifies the bar.
IMPLEMENT_DYNAMIC(CMFCOutlookBarTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMFCOutlookBar, CDockablePane)

BEGIN_MESSAGE_MAP(CMFCOutlookBarTabCtrl, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMFCOutlookBar, CDockablePane)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
BOOL g_animation = TRUE;
}  // namespace

// ---- the tab control ---------------------------------------------------------

CMFCOutlookBarTabCtrl::~CMFCOutlookBarTabCtrl() {
    // The window is destroyed here, while the object is still of this class, so that OnDestroy
    // runs through this class's message map. The base destructor would be too late for that.
    if (m_hWnd) DestroyWindow();
    if (m_images) ::DeleteObject(m_images);
}

BOOL CMFCOutlookBarTabCtrl::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!parent || m_hWnd) return FALSE;
    // Registration comes first because the window class named in the next call is tied to its
    // widget factory there.
    mx::outlookbar_register();
    return CWnd::Create("MxOutlookTabs", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

void CMFCOutlookBarTabCtrl::OnDestroy() {
    // The page windows belong to the control; what the program put in them
    // goes down with them as child windows, its objects stay the program's.
    std::vector<tab> tabs;
    // The list is emptied before any page window is destroyed, so code called back during the
    // destruction finds no tabs instead of pointers to pages being deleted.
    tabs.swap(m_tabs);
    m_active = -1;
    for (tab& t : tabs)
        if (t.content) {
            // A non-null content marks a page that AddControl allocated, and only those are
            // destroyed and deleted here. A page passed straight to AddTab keeps its CWnd object
            // with the caller.
            if (t.page->m_hWnd) t.page->DestroyWindow();
            delete t.page;
        }
    CWnd::OnDestroy();
}

CWnd* CMFCOutlookBarTabCtrl::AddControl(CWnd* wnd, LPCSTR title, int image, BOOL detachable, DWORD style) {
    if (!m_hWnd || !wnd || !wnd->m_hWnd || GetTabFromHwnd(wnd->m_hWnd) >= 0) return nullptr;
    auto* page = new CWnd;
    CRect rc = page_rect();
    if (!page->Create("MxOutlookPage", title ? title : "", WS_CHILD | WS_CLIPCHILDREN, rc, this,
                      static_cast<UINT>(0xE800 + m_tabs.size()))) {
        delete page;
        return nullptr;
    }
    CWnd* old_parent = wnd->GetParent();
    wnd->SetParent(page);
    wnd->MoveWindow(0, 0, rc.Width(), rc.Height(), FALSE);
    wnd->ShowWindow(SW_SHOW);
    // Going through the bar lets an override see, change or decline the insertion. A control whose
    // parent is not an outlook bar inserts the page directly.
    auto* bar = DYNAMIC_DOWNCAST(CMFCOutlookBar, GetParent());
    BOOL added = bar ? bar->AddTab(page, title, static_cast<UINT>(image), detachable)
                     : AddTab(page, title, static_cast<UINT>(image), detachable);
    // The index is looked up by handle instead of being taken as the last one, because an override
    // of AddTab may have inserted the page elsewhere or not at all.
    int i = GetTabFromHwnd(page->m_hWnd);
    if (!added || i < 0) {
        // Declined: the window goes back where it was, nothing is kept.
        if (i >= 0) RemoveTab(i);
        // The window has to leave the page before the page is destroyed, otherwise it would be
        // destroyed too, as a child of the page.
        wnd->SetParent(old_parent);
        page->DestroyWindow();
        delete page;
        return nullptr;
    }
    // Setting content makes the page the control's own: from here on OnDestroy deletes it, and
    // GetTabFromHwnd finds the tab by the inner window as well.
    m_tabs[static_cast<std::size_t>(i)].content = wnd;
    m_tabs[static_cast<std::size_t>(i)].style = style;
    return page;
}

BOOL CMFCOutlookBarTabCtrl::AddTab(CWnd* wnd, LPCSTR title, UINT image, BOOL detachable) {
    if (!m_hWnd || !wnd || !wnd->m_hWnd || GetTabFromHwnd(wnd->m_hWnd) >= 0) return FALSE;
    if (wnd->GetParent() != this) wnd->SetParent(this);
    // The null content records that the caller owns this page; AddControl fills in content and
    // style afterwards for pages it made itself.
    m_tabs.push_back({wnd, nullptr, CString(title ? title : ""), image, detachable, 0, true});
    if (m_active < 0) {
        // The first page becomes active without a notice: nothing switched.
        m_active = static_cast<int>(m_tabs.size()) - 1;
    }
    layout();
    return TRUE;
}

// Only the entry is dropped; the page window is neither hidden nor destroyed. AddControl relies on
// this when it undoes an insertion and then destroys the page itself.
BOOL CMFCOutlookBarTabCtrl::RemoveTab(int i) {
    if (i < 0 || i >= GetTabsNum()) return FALSE;
    m_tabs.erase(m_tabs.begin() + i);
    // Keeps m_active on the same page where possible: with page 3 active, removing page 1 moves
    // the index to 2. If the active page itself is removed, the first visible page takes over, or
    // -1 if there is none, and the bar gets no notice.
    if (m_active == i) {
        m_active = -1;
        for (int k = 0; k < GetTabsNum(); ++k)
            if (m_tabs[static_cast<std::size_t>(k)].visible) {
                m_active = k;
                break;
            }
    } else if (m_active > i) {
        --m_active;
    }
    layout();
    return TRUE;
}

int CMFCOutlookBarTabCtrl::GetVisibleTabsNum() const noexcept {
    return static_cast<int>(
        std::count_if(m_tabs.begin(), m_tabs.end(), [](const tab& t) { return t.visible; }));
}

CWnd* CMFCOutlookBarTabCtrl::GetTabWnd(int i) const {
    return i >= 0 && i < GetTabsNum() ? m_tabs[static_cast<std::size_t>(i)].page : nullptr;
}

int CMFCOutlookBarTabCtrl::GetTabFromHwnd(HWND w) const {
    // A page whose window is gone has a null m_hWnd, so without this check a null handle would
    // match it.
    if (!w) return -1;
    for (int i = 0; i < GetTabsNum(); ++i) {
        const tab& t = m_tabs[static_cast<std::size_t>(i)];
        if (t.page->m_hWnd == w || (t.content && t.content->m_hWnd == w)) return i;
    }
    return -1;
}

BOOL CMFCOutlookBarTabCtrl::SetActiveTab(int i) {
    if (i < 0 || i >= GetTabsNum() || !m_tabs[static_cast<std::size_t>(i)].visible) return FALSE;
    bool changed = i != m_active;
    m_active = i;
    layout();
    // The notice is sent directly, whatever the animation switch says, and only when the index
    // really changed. It comes after layout(), so an override finds the new page already in place.
    if (changed)
        if (auto* bar = DYNAMIC_DOWNCAST(CMFCOutlookBar, GetParent())) bar->OnAfterAnimation(i);
    return TRUE;
}

BOOL CMFCOutlookBarTabCtrl::ShowTab(int i, BOOL show, BOOL recalc, BOOL activate) {
    if (i < 0 || i >= GetTabsNum()) return FALSE;
    m_tabs[static_cast<std::size_t>(i)].visible = show != FALSE;
    // When page 0 of three visible pages is active and gets hidden, page 1 becomes active and the
    // bar is notified with 1. If no visible page is left, m_active stays at -1.
    if (!show && m_active == i) {
        // The active page went away: the first visible one takes its place.
        m_active = -1;
        for (int k = 0; k < GetTabsNum(); ++k)
            if (m_tabs[static_cast<std::size_t>(k)].visible) {
                SetActiveTab(k);
                break;
            }
    }
    if (show && activate) SetActiveTab(i);
    // Passing FALSE for recalc skips only this last pass; SetActiveTab has its own layout() call.
    if (recalc) layout();
    return TRUE;
}

BOOL CMFCOutlookBarTabCtrl::IsTabVisible(int i) const {
    return i >= 0 && i < GetTabsNum() && m_tabs[static_cast<std::size_t>(i)].visible;
}

BOOL CMFCOutlookBarTabCtrl::GetTabLabel(int i, CString& label) const {
    if (i < 0 || i >= GetTabsNum()) return FALSE;
    label = m_tabs[static_cast<std::size_t>(i)].label;
    return TRUE;
}

// The label "R&&D &Log" gives "R&D Log": the doubled sign yields one character and skips its
// partner, the single one is dropped. A lone "&" at the end is dropped too.
CString CMFCOutlookBarTabCtrl::button_text(int i) const {
    CString out;
    if (i < 0 || i >= GetTabsNum()) return out;
    // "&&" shows one "&"; a single "&" marks a mnemonic and is not shown.
    const CString& s = m_tabs[static_cast<std::size_t>(i)].label;
    for (int k = 0; k < s.GetLength(); ++k) {
        char c = s[k];
        if (c == '&') {
            if (k + 1 < s.GetLength() && s[k + 1] == '&') {
                out += '&';
                ++k;
            }
            continue;
        }
        out += c;
    }
    return out;
}

UINT CMFCOutlookBarTabCtrl::GetTabIcon(int i) const {
    return i >= 0 && i < GetTabsNum() ? m_tabs[static_cast<std::size_t>(i)].image : static_cast<UINT>(-1);
}

BOOL CMFCOutlookBarTabCtrl::IsTabDetachable(int i) const {
    return i >= 0 && i < GetTabsNum() ? m_tabs[static_cast<std::size_t>(i)].detachable : FALSE;
}

DWORD CMFCOutlookBarTabCtrl::tab_pane_style(int i) const {
    return i >= 0 && i < GetTabsNum() ? m_tabs[static_cast<std::size_t>(i)].style : 0;
}

BOOL CMFCOutlookBarTabCtrl::SetTabDetachable(int i, BOOL detachable) {
    if (i < 0 || i >= GetTabsNum()) return FALSE;
    m_tabs[static_cast<std::size_t>(i)].detachable = detachable;
    return TRUE;
}

void CMFCOutlookBarTabCtrl::SetPageButtonTextAlign(UINT align, BOOL redraw) {
    m_textAlign = align == TA_LEFT || align == TA_RIGHT ? align : TA_CENTER;
    if (redraw && m_hWnd) Invalidate();
}

// The new strip is loaded and checked before the old one is released, so a failed call leaves the
// current images in place. The control owns the bitmap, and a handle taken earlier from
// image_strip() is dead after a successful call.
BOOL CMFCOutlookBarTabCtrl::SetImageList(UINT bitmap_id, int cx, COLORREF transparent) {
    HBITMAP b = LoadBitmapA(nullptr, MAKEINTRESOURCEA(bitmap_id));
    if (!b || cx <= 0) {
        if (b) ::DeleteObject(b);
        return FALSE;
    }
    if (m_images) ::DeleteObject(m_images);
    m_images = b;
    m_imageCx = cx;
    m_imageTransparent = transparent;
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CMFCOutlookBarTabCtrl::EnableAnimation(BOOL enable) noexcept { g_animation = enable ? TRUE : FALSE; }
BOOL CMFCOutlookBarTabCtrl::IsAnimation() noexcept { return g_animation; }

// With a client height of 300, four visible pages and page 1 active, the buttons lie at 0-24,
// 24-48, 252-276 and 276-300. A hidden page or a bad index gives an empty rectangle, which hit
// testing never matches and painting skips.
CRect CMFCOutlookBarTabCtrl::button_rect(int i) const {
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    if (i < 0 || i >= GetTabsNum() || !m_tabs[static_cast<std::size_t>(i)].visible) return CRect(0, 0, 0, 0);
    // Buttons up to the active page stack from the top, the rest from the
    // bottom.
    int top = 0, below = 0;
    for (int k = 0; k < GetTabsNum(); ++k) {
        if (!m_tabs[static_cast<std::size_t>(k)].visible) continue;
        if (k <= m_active) {
            if (k < i) ++top;
        } else if (k > i) {
            ++below;
        }
    }
    if (i <= m_active) return CRect(0, top * button_height, client.right, (top + 1) * button_height);
    int bottom = client.bottom - below * button_height;
    return CRect(0, bottom - button_height, client.right, bottom);
}

// Takes what the buttons leave over: in a client 300 high with four visible pages and page 1
// active, that is 48 to 252.
CRect CMFCOutlookBarTabCtrl::page_rect() const {
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    int top = 0, bottom = 0;
    for (int k = 0; k < GetTabsNum(); ++k) {
        if (!m_tabs[static_cast<std::size_t>(k)].visible) continue;
        if (k <= m_active)
            ++top;
        else
            ++bottom;
    }
    CRect r(0, top * button_height, client.right, client.bottom - bottom * button_height);
    // When the buttons need more room than there is, the area shrinks to height zero instead of
    // turning negative. A height of 60 with two buttons above and two below gives 48 to 12,
    // corrected to 48 to 48.
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// In a client too small for all buttons the rectangles overlap, and the lowest index wins.
int CMFCOutlookBarTabCtrl::button_at(CPoint pt) const {
    for (int i = 0; i < GetTabsNum(); ++i)
        if (button_rect(i).PtInRect(pt)) return i;
    return -1;
}

void CMFCOutlookBarTabCtrl::layout() {
    if (!m_hWnd) return;
    CRect pr = page_rect();
    for (int i = 0; i < GetTabsNum(); ++i) {
        tab& t = m_tabs[static_cast<std::size_t>(i)];
        if (!t.page->m_hWnd) continue;
        if (i == m_active) {
            // The page is moved before it is shown, so it does not appear at its old size. Its
            // content is placed in page coordinates and therefore starts at 0, 0.
            t.page->MoveWindow(pr.left, pr.top, pr.Width(), pr.Height(), TRUE);
            if (t.content && t.content->m_hWnd) t.content->MoveWindow(0, 0, pr.Width(), pr.Height(), TRUE);
            t.page->ShowWindow(SW_SHOW);
        } else {
            t.page->ShowWindow(SW_HIDE);
        }
    }
    Invalidate();
}

void CMFCOutlookBarTabCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    layout();
}

void CMFCOutlookBarTabCtrl::OnLButtonUp(UINT, CPoint pt) {
    int i = button_at(pt);
    // A click on the button of the active page only repeats the layout, as SetActiveTab sends no
    // notice without a change.
    if (i >= 0) SetActiveTab(i);
}

// ---- the bar -------------------------------------------------------------------

CMFCOutlookBar::~CMFCOutlookBar() {
    // Destroying the window here runs while m_wndTabs still exists; members are destroyed only
    // after this body ends.
    if (m_hWnd) DestroyWindow();
}

BOOL CMFCOutlookBar::Create(LPCSTR caption, CWnd* parent, const RECT& rect, UINT id, DWORD style,
                            DWORD pane_style, CCreateContext*) {
    return CDockablePane::Create(caption, parent, rect, TRUE, id, style, pane_style);
}

int CMFCOutlookBar::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect rc;
    GetClientRect(&rc);
    // The border is reserved on the right for the first size; OnSize later moves it to the side
    // that fits the current alignment.
    if (CanBeResized()) rc.right = std::max<LONG>(rc.left, rc.right - border_size);
    return m_wndTabs.Create(rc, this, 1) ? 0 : -1;
}

void CMFCOutlookBar::OnSize(UINT type, int cx, int cy) {
    CDockablePane::OnSize(type, cx, cy);
    // A size message can arrive before OnCreate has made the tab control.
    if (!m_wndTabs.m_hWnd) return;
    // The tab control fills the bar but for the resizable border.
    CRect rc;
    GetClientRect(&rc);
    if (CanBeResized()) {
        // The border goes on the edge opposite the docked side: a pane docked at the top keeps it
        // at the bottom, one docked on the right keeps it on the left.
        switch (GetCurrentAlignment()) {
        case CBRS_ALIGN_TOP: rc.bottom -= border_size; break;
        case CBRS_ALIGN_BOTTOM: rc.top += border_size; break;
        case CBRS_ALIGN_RIGHT: rc.left += border_size; break;
        default: rc.right -= border_size; break;
        }
    }
    m_wndTabs.MoveWindow(rc.left, rc.top, std::max<int>(rc.Width(), 0), std::max<int>(rc.Height(), 0), TRUE);
}

// An override that returns FALSE, or returns TRUE without getting the page inserted, makes
// AddControl undo its work.
BOOL CMFCOutlookBar::AddTab(CWnd* wnd, LPCSTR title, UINT image, BOOL detachable) {
    return m_wndTabs.AddTab(wnd, title, image, detachable);
}
