// The status bar's panes, texts, widths and idle update.
#include "mfc/frame/statusbar.h"

#include "mfc/frame/framewnd.h"

// Keeps the status bar's panes as a plain vector and leaves the drawing to the widget, which reads
// them back when it paints. SetIndicators rebuilds the vector, the setters change one entry and
// invalidate the window if there is one, and GetItemRect works out positions from the stored
// widths on each call, so no layout is cached. Between Create and OnDestroy the bar is registered
// for command updates, through which update_cmd_ui lets the parent frame's command route change
// texts and enabled states.
IMPLEMENT_DYNAMIC(CMFCStatusBar, CWnd)

BEGIN_MESSAGE_MAP(CMFCStatusBar, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMFCStatusBar::~CMFCStatusBar() {
    // Unregistered first so that no update can reach a bar being destroyed. The window goes here,
    // while the object is still a CMFCStatusBar, so its OnDestroy still runs and detaches it from
    // the frame.
    mx::remove_cmdui_client(this);
    if (m_hWnd) DestroyWindow();
}

BOOL CMFCStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    if (!parent) return FALSE;
    // The widget factory for the class name must be registered before the window is created under
    // that name.
    mx::statusbar_register();
    CRect rc(0, 0, 0, bar_height);
    // CBRS_BOTTOM is masked out, so it never reaches the window as a style bit.
    if (!CWnd::Create("msctls_statusbar32", "", (style | WS_CHILD) & ~CBRS_BOTTOM, rc, parent, id))
        return FALSE;
    // The font is made once and reused if the bar is created again; the size is in tenths of a
    // point, so 80 is 8 points.
    if (m_font.m_hObject || m_font.CreatePointFont(80, "MS Sans Serif")) SetFont(&m_font, FALSE);
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, parent)) f->add_bar(this, CFrameWnd::bar_bottom);
    mx::add_cmdui_client(this);
    return TRUE;
}

void CMFCStatusBar::OnDestroy() {
    mx::remove_cmdui_client(this);
    if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) f->remove_bar(this);
    CWnd::OnDestroy();
}

// Bad arguments leave the old panes alone, but an id without a string clears them all and fails. A
// separator after the first place becomes an empty pane of width 0.
BOOL CMFCStatusBar::SetIndicators(const UINT* ids, int count) {
    if (count < 0 || (count > 0 && !ids)) return FALSE;
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        pane p{ids[i], SBPS_NORMAL, 0, CString(), true};
        if (ids[i] == ID_SEPARATOR) {
            if (i == 0) {
                // The idle message of the resource sets (the common set has
                // it), else the built-in text.
                const char* s = mx::find_string(AFX_IDS_IDLEMESSAGE);
                p.text = s ? s : "Ready";
                p.style = SBPS_STRETCH | SBPS_NOBORDERS;
            }
        } else if (ids[i] >= ID_INDICATOR_EXT && ids[i] <= ID_INDICATOR_REC) {
            // The keyboard indicators keep their place and stay blank.
            const char* names[] = {"EXT", "CAP", "NUM", "SCRL", "OVR", "REC"};
            // Only the width comes from the name. With the 7-pixel estimate used when there is no
            // application, "CAP" gives 3 * 7 + 8 = 29.
            p.width = mx::statusbar_text_width(names[ids[i] - ID_INDICATOR_EXT]) + 8;
        } else {
            const char* s = mx::find_string(ids[i]);
            if (!s) {
                m_panes.clear();
                return FALSE;
            }
            p.text = s;
            p.width = mx::statusbar_text_width(s) + 8;
        }
        m_panes.push_back(p);
    }
    if (m_hWnd) Invalidate();
    return TRUE;
}

// A bad index gives 0, which is also ID_SEPARATOR, so check the index against GetCount where the
// difference matters.
UINT CMFCStatusBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

int CMFCStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id) return i;
    return -1;
}

BOOL CMFCStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (index < 0 || index >= GetCount()) return FALSE;
    m_panes[static_cast<std::size_t>(index)].text = text ? text : "";
    if (m_hWnd) {
        if (update)
            RedrawWindow();
        else
            Invalidate(FALSE);
    }
    return TRUE;
}

CString CMFCStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text : CString();
}

void CMFCStatusBar::SetPaneWidth(int index, int cx) {
    if (index < 0 || index >= GetCount()) return;
    m_panes[static_cast<std::size_t>(index)].width = cx < 0 ? 0 : cx;
    if (m_hWnd) Invalidate();
}

int CMFCStatusBar::GetPaneWidth(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    CRect r;
    GetItemRect(index, &r);
    // A stretching pane's stored width is not used for layout, so its laid-out width is returned,
    // which is 0 without a window.
    return m_panes[static_cast<std::size_t>(index)].style & SBPS_STRETCH
               ? r.Width()
               : m_panes[static_cast<std::size_t>(index)].width;
}

void CMFCStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (index < 0 || index >= GetCount()) return;
    pane& p = m_panes[static_cast<std::size_t>(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    if (m_hWnd) Invalidate();
}

void CMFCStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    id = GetItemID(index);
    style = GetPaneStyle(index);
    width = index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].width : 0;
}

UINT CMFCStatusBar::GetPaneStyle(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].style : 0;
}

void CMFCStatusBar::SetPaneStyle(int index, UINT style) {
    if (index < 0 || index >= GetCount()) return;
    m_panes[static_cast<std::size_t>(index)].style = style;
    if (m_hWnd) Invalidate();
}

void CMFCStatusBar::GetItemRect(int index, LPRECT rect) const {
    if (!rect) return;
    *rect = CRect(0, 0, 0, 0);
    if (index < 0 || index >= GetCount() || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Fixed panes sit at the right, in order; the stretching pane (or
    // every pane before them) takes the rest from the left.
    int fixed = 0;
    for (const pane& p : m_panes)
        if (!(p.style & SBPS_STRETCH)) fixed += p.width + 2;
    // With a client width of 400 and fixed panes of 40 and 50, fixed is 42 + 52 = 94 and the
    // stretching pane gets 306. The fixed panes then span 306 to 346 and 348 to 398. A window too
    // narrow for the fixed panes leaves the stretching one 0.
    int stretch_w = std::max(0, static_cast<int>(client.Width()) - fixed);
    int x = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const pane& p = m_panes[static_cast<std::size_t>(i)];
        int w = p.style & SBPS_STRETCH ? stretch_w : p.width;
        if (i == index) {
            *rect = CRect(x, 2, x + w, client.Height());
            return;
        }
        x += w + (p.style & SBPS_STRETCH ? 0 : 2);
    }
}

BOOL CMFCStatusBar::IsPaneEnabled(int index) const {
    return index >= 0 && index < GetCount() && m_panes[static_cast<std::size_t>(index)].enabled;
}

void CMFCStatusBar::update_cmd_ui() {
    if (!m_hWnd || !IsWindowVisible()) return;
    auto* f = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    if (!f || !f->m_hWnd) return;
    bool dirty = false;
    for (int i = 0; i < GetCount(); ++i) {
        pane& p = m_panes[static_cast<std::size_t>(i)];
        // Separators, the message pane among them, have no command to ask about, so only
        // SetPaneText or SetPaneInfo changes them here.
        if (p.id == ID_SEPARATOR) continue;
        CCmdUI ui;
        ui.m_nID = p.id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_nIndexMax = static_cast<UINT>(GetCount());
        ui.m_pOther = this;
        // Panes without a handler keep their text (no disabling).
        ui.DoUpdate(f, FALSE);
        // Only real differences mark the bar dirty, so an idle pass that changes nothing causes no
        // repaint, and several changes share one.
        if (p.enabled != (ui.m_enabled != FALSE)) {
            p.enabled = ui.m_enabled != FALSE;
            dirty = true;
        }
        if (ui.m_text_set && p.text != ui.m_text) {
            p.text = ui.m_text;
            dirty = true;
        }
    }
    if (dirty) Invalidate(FALSE);
}
