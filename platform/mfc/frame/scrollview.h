#pragma once
// CScrollView: a view over an area that may be larger than its window
// (MM_TEXT pixels). SetScrollSizes gives the area; a scroll bar shows on
// each side the window is too small for (the other bar's room counted), none
// when the area fits, and scrolling moves the view's child windows by the
// distance scrolled, so a form or dialog hosted in the view moves with the
// bars. A resize keeps the position within the new limits. The mouse wheel
// over the view or anything in it that does not take the wheel itself
// scrolls: vertically, or horizontally with Shift held, for a sideways
// wheel, or when only the horizontal bar is shown; Ctrl+wheel is left to
// the parent. UI thread only.
#include "mfc/frame/view.h"
#include "mfc/wnd/gdi.h"

#ifndef SB_HORZ
#define SB_HORZ 0
#endif
#ifndef SB_VERT
#define SB_VERT 1
#endif

class QObject;
class QScrollBar;

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;
    ~CScrollView() override;

    // The area's size in pixels (only MM_TEXT is kept; other map modes are
    // taken as MM_TEXT). A negative size counts as 0.
    void SetScrollSizes(int map_mode, SIZE total);
    CSize GetTotalSize() const { return m_total; }
    // The top-left corner of the area shown.
    CPoint GetScrollPosition() const { return m_pos; }
    // Scrolls to pt, kept within 0 and the limits.
    void ScrollToPosition(POINT pt);
    // The largest position of bar SB_HORZ or SB_VERT (0 when that bar is not
    // shown or for another bar).
    int GetScrollLimit(int bar) const;
    // TRUE when that bar is shown.
    BOOL IsScrollBarShown(int bar) const;
    // The part of the client area the bars leave.
    CSize GetVisibleSize() const { return m_visible; }
    // The size a child covering the view takes: the area, or the visible
    // part where that is larger.
    CSize GetCoverSize() const;
    // The thickness of a scroll bar.
    static int bar_thickness();
    // Scrolls bar SB_HORZ or SB_VERT by a wheel turn of delta (120 a notch,
    // positive away from the user: up or left), the system's lines a notch
    // of the bar's small step; parts of a notch add up. FALSE when that bar
    // is not shown (nothing scrolled).
    BOOL WheelScroll(int bar, int delta);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // The bars for a client area of that size.
    void update_bars(SIZE client);
    void move_children(int dx, int dy);
    QScrollBar* bar(int which);
    CSize m_total{0, 0};
    CPoint m_pos{0, 0};
    CSize m_visible{0, 0};
    CSize m_client{-1, -1};  // from the last WM_SIZE
    CSize m_limit{0, 0};
    QScrollBar* m_bars[2] = {nullptr, nullptr};
    bool m_updating = false;
    long m_wheel_rest[2] = {0, 0};  // wheel distance not yet scrolled, in 1/120 pixels
    QObject* m_keeper = nullptr;    // keeps the bars on top; the widget's
};
