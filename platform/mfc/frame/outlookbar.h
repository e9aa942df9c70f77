#pragma once
// The outlook bar: a docking pane whose pages are stacked behind page
// buttons. The pages before the active one have their buttons at the top,
// the active page fills the middle, the later pages have their buttons at
// the bottom. A click on a button makes its page active.
//
// Pages are added with the tab control's AddControl: the window is put in
// a page window of the tab control (the "tab window", answered), then the
// bar's virtual AddTab inserts that page; a subclass may override AddTab
// and call the base. When the active page changes (by the user or the
// program) the bar's virtual OnAfterAnimation gets the new page's index.
#include <vector>

#include "mfc/frame/dockpane.h"

#ifndef TA_LEFT
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#endif

class CMFCOutlookBar;

class CMFCOutlookBarTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CMFCOutlookBarTabCtrl)
public:
    CMFCOutlookBarTabCtrl() = default;
    ~CMFCOutlookBarTabCtrl() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // Puts wnd (a child of anything) into a new page window under title
    // and inserts the page through the bar's AddTab; answers the page
    // window, or null when the page was not added (wnd stays where it was).
    // style holds the AFX_CBRS_ switches of the page.
    CWnd* AddControl(CWnd* wnd, LPCSTR title, int image = -1, BOOL detachable = TRUE,
                     DWORD style = AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE);
    // The base insertion: wnd becomes the last page. FALSE for a null or
    // dead window or one that is a page already.
    BOOL AddTab(CWnd* wnd, LPCSTR title, UINT image = static_cast<UINT>(-1), BOOL detachable = TRUE);
    BOOL RemoveTab(int tab);

    int GetTabsNum() const noexcept { return static_cast<int>(m_tabs.size()); }
    int GetVisibleTabsNum() const noexcept;
    CWnd* GetTabWnd(int tab) const;
    int GetTabFromHwnd(HWND w) const;
    int GetActiveTab() const noexcept { return m_active; }
    CWnd* GetActiveWnd() const { return GetTabWnd(m_active); }
    // Makes a visible page active; FALSE for a bad index or a hidden page.
    BOOL SetActiveTab(int tab);
    BOOL ShowTab(int tab, BOOL show = TRUE, BOOL recalc = TRUE, BOOL activate = FALSE);
    BOOL IsTabVisible(int tab) const;
    // The title as given, and as the button shows it ("&&" shows "&").
    BOOL GetTabLabel(int tab, CString& label) const;
    CString button_text(int tab) const;
    UINT GetTabIcon(int tab) const;
    BOOL IsTabDetachable(int tab) const;
    DWORD tab_pane_style(int tab) const;
    BOOL SetTabDetachable(int tab, BOOL detachable);

    // TA_LEFT, TA_CENTER or TA_RIGHT for the button captions.
    void SetPageButtonTextAlign(UINT align, BOOL redraw = TRUE);
    UINT GetPageButtonTextAlign() const noexcept { return m_textAlign; }
    // Button images: a strip bitmap cut into images cx pixels wide.
    BOOL SetImageList(UINT bitmap_id, int cx = 15, COLORREF transparent = RGB(255, 0, 255));
    HBITMAP image_strip() const noexcept { return m_images; }
    int image_width() const noexcept { return m_imageCx; }
    COLORREF image_transparent() const noexcept { return m_imageTransparent; }

    // The page-change animation switch, stored for every outlook bar.
    static void EnableAnimation(BOOL enable = TRUE) noexcept;
    static BOOL IsAnimation() noexcept;

    static constexpr int button_height = 24;
    // The page button at a client point, or -1.
    int button_at(CPoint pt) const;
    // Button rectangles and the page area for the current size.
    CRect button_rect(int tab) const;
    CRect page_rect() const;
    void layout();

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct tab {
        CWnd* page;     // the tab window
        CWnd* content;  // what the program put in it (null for AddTab)
        CString label;
        UINT image;
        BOOL detachable;
        DWORD style;
        bool visible;
    };
    std::vector<tab> m_tabs;
    int m_active = -1;
    UINT m_textAlign = TA_CENTER;
    HBITMAP m_images = nullptr;
    int m_imageCx = 15;
    COLORREF m_imageTransparent = RGB(255, 0, 255);
    friend class CMFCOutlookBar;
};

class CMFCOutlookBar : public CDockablePane {
    DECLARE_DYNAMIC(CMFCOutlookBar)
public:
    CMFCOutlookBar() = default;
    ~CMFCOutlookBar() override;

    // (Hides the pane's Create: the outlook bar's arguments differ.)
    BOOL Create(LPCSTR caption, CWnd* parent, const RECT& rect, UINT id, DWORD style,
                DWORD pane_style = AFX_CBRS_RESIZE, CCreateContext* context = nullptr);

    CMFCOutlookBarTabCtrl* GetUnderlyingWindow() { return &m_wndTabs; }
    CWnd* GetTabWnd(int tab) const { return m_wndTabs.GetTabWnd(tab); }

    // The tabbed pane's page insertion, called by AddControl with the page
    // window; the base inserts it into the tab control.
    virtual BOOL AddTab(CWnd* wnd, LPCSTR title, UINT image, BOOL detachable);
    // The page-switch notice: page is the new active page.
    virtual void OnAfterAnimation(int page) { (void)page; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CMFCOutlookBarTabCtrl m_wndTabs;
    friend class CMFCOutlookBarTabCtrl;
};

namespace mx {
void outlookbar_register();
}  // namespace mx
