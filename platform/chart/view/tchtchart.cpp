// CTCHTChart: the window, its size source, mouse zoom and panning, and the
// events it raises.
#include "chart/view/tchtchart.h"

#include <cstdlib>
#include <exception>

#include "chart/view/tccanvas.h"
#include "mfc/wnd/winmsg.h"
#include "win32/log.h"

IMPLEMENT_DYNAMIC(CTCHTChart, CWnd)

BEGIN_MESSAGE_MAP(CTCHTChart, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_MBUTTONUP, &CTCHTChart::OnMButtonUp)
END_MESSAGE_MAP()

namespace {
// A press and release closer than this is a click, not a drag.
constexpr int kClickSlop = 3;
}  // namespace

CTCHTChart::CTCHTChart()
    : chart_(std::make_unique<tchart::Chart>()), export_(this), import_(this), printer_(this) {
    tcview::register_chart_window_class();
    size_.owner = this;
    chart_->setSizeSource(&size_);
    chart_->setResizer(&size_);
}

void CTCHTChart::size_source::resize(int width, int height) {
    if (!owner || !owner->m_hWnd || !::IsWindow(owner->m_hWnd)) return;
    CRect outer, inner;
    owner->GetWindowRect(&outer);
    owner->GetClientRect(&inner);
    resizing = true;
    owner->SetWindowPos(nullptr, 0, 0, width + outer.Width() - inner.Width(), height + outer.Height() - inner.Height(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    resizing = false;
}

BOOL CTCHTChart::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context) {
    return CWnd::Create(cls && *cls ? cls : "TChart", name, style, rect, parent, id, context);
}

CTCHTChart::~CTCHTChart() {
    // The window goes first, so no paint reaches a half-destroyed chart.
    if (m_hWnd) DestroyWindow();
}

void CTCHTChart::size_source::clientSize(int* width, int* height) const {
    if (owner && owner->m_hWnd && ::IsWindow(owner->m_hWnd)) {
        CRect r;
        owner->GetClientRect(&r);
        *width = r.Width();
        *height = r.Height();
        return;
    }
    *width = 400;
    *height = 250;
}

BOOL CTCHTChart::Create(LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("TChart", name, style, rect, parent, id);
}

void CTCHTChart::Repaint() {
    if (m_hWnd) Invalidate(FALSE);
}

void CTCHTChart::guarded(const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const tchart::ChartError& e) {
        win32::logf("chart: %s: %s", where, e.what());
    } catch (const std::exception& e) {
        win32::logf("chart: %s failed: %s", where, e.what());
    }
}

LRESULT CTCHTChart::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return CWnd::WindowProc(msg, wp, lp);
    } catch (const std::exception& e) {
        win32::logf("chart: message 0x%04X: %s", msg, e.what());
    }
    return 0;
}

long CTCHTChart::shift_state(UINT flags) {
    long s = 0;
    if (flags & MK_SHIFT) s |= 1;
    if (::GetKeyState(VK_MENU) < 0) s |= 2;
    if (flags & MK_CONTROL) s |= 4;
    return s;
}

void CTCHTChart::click_series(UINT button, UINT flags, CPoint pt) {
    for (int i = 0; i < chart_->seriesCount(); ++i) {
        const int hit = chart_->series(i).clicked(pt.x, pt.y);
        if (hit < 0) continue;
        mx::fire_event(this, 7, {i, hit, static_cast<long>(button), shift_state(flags), pt.x, pt.y});
        return;
    }
}

void CTCHTChart::OnLButtonDown(UINT flags, CPoint pt) {
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        SetFocus();
        // Event 21 on every press: button, shift state, x, y.
        mx::fire_event(this, 21, {1, shift_state(flags), pt.x, pt.y});
        if (!::IsWindow(self)) return;
        // A legend check box shows or hides its series.
        for (const tchart::LegendItem& it : chart_->layout().legend_items)
            if (it.series >= 0 && it.check.width() > 0 && it.check.contains(pt.x, pt.y)) {
                tchart::Series& s = chart_->series(it.series);
                s.setVisible(!s.visible());
                Repaint();
                return;
            }
        drag_button_ = 1;
        drag_from_ = drag_to_ = pt;
        dragged_ = false;
        SetCapture();
    });
}

void CTCHTChart::OnLButtonUp(UINT flags, CPoint pt) {
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        if (drag_button_ != 1) return;
        drag_button_ = 0;
        ::ReleaseCapture();
        const int dx = pt.x - drag_from_.x, dy = pt.y - drag_from_.y;
        if (std::abs(dx) <= kClickSlop && std::abs(dy) <= kClickSlop) {
            dragged_ = false;
            click_series(1, flags, pt);
            if (::IsWindow(self)) mx::fire_event(this, 3, {});
            return;
        }
        if (dragged_ && chart_->zoom().enable()) {
            // Down and to the right zooms; up and to the left undoes.
            // Events after the user's zoom (24) and its undoing (22); the
            // same calls made by a program raise none.
            int event = 0;
            if (dx > 0 && dy > 0) {
                const unsigned long before = chart_->generation();
                chart_->zoom().zoomRect(drag_from_.x, drag_from_.y, pt.x, pt.y);
                if (chart_->generation() != before) event = 24;
            } else if (dx < 0 && dy < 0) {
                chart_->zoom().undo();
                event = 22;
            }
            dragged_ = false;
            Repaint();
            if (event) mx::fire_event(this, event, {});
            return;
        }
        dragged_ = false;
        Repaint();
    });
}

void CTCHTChart::OnRButtonDown(UINT flags, CPoint pt) {
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        mx::fire_event(this, 21, {2, shift_state(flags), pt.x, pt.y});
        if (!::IsWindow(self)) return;
        drag_button_ = 2;
        drag_from_ = drag_to_ = pan_last_ = pt;
        dragged_ = false;
        SetCapture();
    });
}

void CTCHTChart::OnRButtonUp(UINT flags, CPoint pt) {
    guarded("mouse", [&] {
        if (drag_button_ != 2) return;
        drag_button_ = 0;
        ::ReleaseCapture();
        const bool panned = dragged_;
        dragged_ = false;
        if (!panned) click_series(2, flags, pt);
        else mx::fire_event(this, 26, {});
    });
}

LRESULT CTCHTChart::OnMButtonUp(WPARAM wp, LPARAM lp) {
    guarded("mouse", [&] { click_series(4, static_cast<UINT>(wp), CPoint(lp)); });
    return 0;
}

void CTCHTChart::OnMouseMove(UINT flags, CPoint pt) {
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        mx::fire_event(this, 20, {shift_state(flags), pt.x, pt.y});
        if (!::IsWindow(self) || !drag_button_) return;
        drag_to_ = pt;
        if (std::abs(pt.x - drag_from_.x) > kClickSlop || std::abs(pt.y - drag_from_.y) > kClickSlop) dragged_ = true;
        if (drag_button_ == 1) {
            if (dragged_) Repaint();
            return;
        }
        // A right drag pans the axes the scroll mode allows.
        if (!dragged_) return;
        const int mode = chart_->scroll().enable();
        const int dx = pt.x - pan_last_.x, dy = pt.y - pan_last_.y;
        pan_last_ = pt;
        tchart::Axes& axes = chart_->axes();
        if ((mode & 1) && dx) {
            const double v = axes.bottom().calcPosPoint(0) - axes.bottom().calcPosPoint(dx);
            axes.bottom().scroll(v, false);
        }
        if ((mode & 2) && dy) {
            const double v = axes.left().calcPosPoint(0) - axes.left().calcPosPoint(dy);
            axes.left().scroll(v, false);
        }
        Repaint();
    });
}

void CTCHTChart::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    guarded("size", [&] {
        chart_->touch();
        Repaint();
        // Event 27 after a resize the program did not ask for (the
        // window's first size is none).
        const bool first = size_.last_cx < 0;
        const bool changed = cx != size_.last_cx || cy != size_.last_cy;
        size_.last_cx = cx;
        size_.last_cy = cy;
        if (!first && changed && !size_.resizing) mx::fire_event(this, 27, {});
    });
}
