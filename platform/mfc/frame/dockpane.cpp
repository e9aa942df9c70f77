// Docking panes: creation, docking in a frame, the minimum size, showing
// and hiding, and the drag of the resizable border.
#include "mfc/frame/dockpane.h"

#include <algorithm>

#include "mfc/wnd/qtbridge.h"

IMPLEMENT_DYNAMIC(CDockablePane, CWnd)

BEGIN_MESSAGE_MAP(CDockablePane, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
AFX_DOCK_TYPE g_dock_mode = DT_IMMEDIATE;
AFX_SMARTDOCK_THEME g_dock_theme = AFX_SDT_DEFAULT;
}  // namespace

void CDockingManager::SetDockingMode(AFX_DOCK_TYPE type, AFX_SMARTDOCK_THEME theme) noexcept {
    g_dock_mode = type;
    g_dock_theme = theme;
}
AFX_DOCK_TYPE CDockingManager::GetDockingMode() noexcept { return g_dock_mode; }
AFX_SMARTDOCK_THEME CDockingManager::GetSmartDockingTheme() noexcept { return g_dock_theme; }

CDockablePane::~CDockablePane() {
    if (m_hWnd) DestroyWindow();
}

BOOL CDockablePane::Create(LPCSTR caption, CWnd* parent, const RECT& rect, BOOL, UINT id, DWORD style,
                           DWORD pane_style) {
    if (!parent || m_hWnd) return FALSE;
    mx::dockpane_register();
    m_strCaption = caption ? caption : "";
    m_dwControlBarStyle = pane_style;
    // The CBRS_ bits describe the pane, not the window.
    m_dwPaneStyle = style & (CBRS_ALIGN_ANY | CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT |
                             CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    DWORD wstyle = (style & ~0xFFFFu) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::Create("MxDockPane", m_strCaption, wstyle, rect, parent, id);
}

DWORD CDockablePane::GetCurrentAlignment() const noexcept {
    DWORD a = m_dwPaneStyle & CBRS_ALIGN_ANY;
    if (a & CBRS_ALIGN_LEFT) return CBRS_ALIGN_LEFT;
    if (a & CBRS_ALIGN_TOP) return CBRS_ALIGN_TOP;
    if (a & CBRS_ALIGN_BOTTOM) return CBRS_ALIGN_BOTTOM;
    if (a & CBRS_ALIGN_RIGHT) return CBRS_ALIGN_RIGHT;
    return CBRS_ALIGN_LEFT;
}

void CDockablePane::SetMinSize(const CSize& size) {
    // Negative sizes mean no minimum.
    m_sizeMin.cx = std::max<LONG>(size.cx, 0);
    m_sizeMin.cy = std::max<LONG>(size.cy, 0);
    if (!m_hWnd) return;
    CRect rc;
    GetWindowRect(&rc);
    if (rc.Width() < m_sizeMin.cx || rc.Height() < m_sizeMin.cy) {
        if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) {
            // Grow to the minimum now, then let the frame place it.
            SetWindowPos(nullptr, 0, 0, std::max<int>(rc.Width(), m_sizeMin.cx),
                         std::max<int>(rc.Height(), m_sizeMin.cy),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (m_docked) f->RecalcLayout();
        }
    }
}

void CDockablePane::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A program's MoveWindow below the minimum is widened back; the frame's
    // layout fixes only the docked extent, so the check is here.
    if (!m_hWnd) return;
    DWORD a = GetCurrentAlignment();
    bool horizontal_edge = a == CBRS_ALIGN_TOP || a == CBRS_ALIGN_BOTTOM;
    int want = horizontal_edge ? std::max<int>(cy, m_sizeMin.cy) : std::max<int>(cx, m_sizeMin.cx);
    int have = horizontal_edge ? cy : cx;
    if (want != have) {
        if (horizontal_edge)
            SetWindowPos(nullptr, 0, 0, cx, want, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(nullptr, 0, 0, want, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDockablePane::OnDestroy() {
    if (m_docked)
        if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) f->remove_bar(this);
    m_docked = false;
    CWnd::OnDestroy();
}

void CDockablePane::ShowPane(BOOL show, BOOL delay, BOOL activate) {
    if (!m_hWnd) return;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && activate) SetFocus();
    if (!delay)
        if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) f->RecalcLayout();
}

BOOL CDockablePane::IsPaneVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE) ? TRUE : FALSE; }

void CDockablePane::resize_by_border(int extent) {
    if (!m_hWnd || !CanBeResized()) return;
    CRect rc;
    GetWindowRect(&rc);
    DWORD a = GetCurrentAlignment();
    if (a == CBRS_ALIGN_TOP || a == CBRS_ALIGN_BOTTOM)
        SetWindowPos(nullptr, 0, 0, rc.Width(), std::max<int>(extent, m_sizeMin.cy),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(nullptr, 0, 0, std::max<int>(extent, m_sizeMin.cx), rc.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) f->RecalcLayout();
}

// ---- the frame's side ------------------------------------------------------

BOOL CFrameWnd::DockPane(CDockablePane* pane, UINT, LPCRECT) {
    if (!pane || !pane->m_hWnd || pane->GetParent() != this) return FALSE;
    DWORD a = pane->GetCurrentAlignment();
    // A pane docks only at an edge the frame allows; the right edge is laid
    // out like the left one is not (no right bars yet), so it is refused.
    if (!(m_dwDockSides & a)) return FALSE;
    bar_side side;
    if (a == CBRS_ALIGN_LEFT)
        side = bar_left;
    else if (a == CBRS_ALIGN_TOP)
        side = bar_top;
    else if (a == CBRS_ALIGN_BOTTOM)
        side = bar_bottom;
    else
        return FALSE;
    pane->m_docked = true;
    add_bar(pane, side);
    return TRUE;
}
