// CTCHTChart: the window, its size source, mouse zoom and panning, and the
// events it raises.
#include "chart/view/tchtchart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>

#include "chart/view/tccanvas.h"
#include "chart/view/tcnavigator.h"
#include "chart/view/tcpainter.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/winmsg.h"
#include "win32/log.h"

// Hosts a chart in a window and turns mouse, size and paint messages into chart changes and
// numbered events. A press picks a drag mode, moves act on it, and the release finishes it and
// raises the matching event; the three share the drag_ fields and mode_. The nested size_source
// lets the chart ask for its client size, a resize or a repaint. After a paint, painted compares
// the content with what was last shown and posts a message, from which event 1 is raised. Event
// handlers may destroy the window, so code that continues after an event tests the handle first.
IMPLEMENT_DYNAMIC(CTCHTChart, CWnd)

BEGIN_MESSAGE_MAP(CTCHTChart, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_MBUTTONDOWN, &CTCHTChart::OnMButtonDown)
    ON_MESSAGE(WM_MBUTTONUP, &CTCHTChart::OnMButtonUp)
    ON_MESSAGE(tcview::kPaintedMessage, &CTCHTChart::OnPainted)
END_MESSAGE_MAP()

namespace {
// A press and release closer than this is a click, not a drag.
constexpr int kClickSlop = 3;
}  // namespace

CTCHTChart::CTCHTChart()
    : chart_(std::make_unique<tchart::Chart>()), export_(this), import_(this), printer_(this) {
    // The window class must be registered before Create can name it.
    tcview::register_chart_window_class();
    size_.owner = this;
    chart_->setSizeSource(&size_);
    chart_->setResizer(&size_);
}

// Takes a client size and adds the frame: with an outer width of 404 and an inner width of 400,
// asking for 300 sets the window to 304. Without a live window it does nothing.
void CTCHTChart::size_source::resize(int width, int height) {
    if (!owner || !owner->m_hWnd || !::IsWindow(owner->m_hWnd)) return;
    CRect outer, inner;
    owner->GetWindowRect(&outer);
    owner->GetClientRect(&inner);
    // SetWindowPos delivers WM_SIZE before it returns, and OnSize reads this flag to tell a resize
    // by the program from one by the user.
    resizing = true;
    owner->SetWindowPos(nullptr, 0, 0, width + outer.Width() - inner.Width(),
                        height + outer.Height() - inner.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    resizing = false;
}

BOOL CTCHTChart::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context) {
    return CWnd::Create(cls && *cls ? cls : "TChart", name, style, rect, parent, id, context);
}

namespace {
// Links handed out: never reused, so a stale link finds nothing.
std::map<long, CTCHTChart*>& links() {
    static std::map<long, CTCHTChart*> m;
    return m;
}
long g_next_link = 0x4C430001;
}  // namespace

CTCHTChart::~CTCHTChart() {
    // Drops the link first, so FromChartLink cannot return a chart that is being destroyed.
    if (link_) links().erase(link_);
    // The window goes first, so no paint reaches a half-destroyed chart.
    if (m_hWnd) DestroyWindow();
}

// The link is made on the first call and kept for the chart's life; 0 means none was handed out
// yet.
long CTCHTChart::GetChartLink() {
    if (!link_) {
        link_ = g_next_link++;
        if (g_next_link <= 0) g_next_link = 1;
        links()[link_] = this;
    }
    return link_;
}

CTCHTChart* CTCHTChart::FromChartLink(long link) noexcept {
    const auto it = links().find(link);
    return it == links().end() ? nullptr : it->second;
}

void CTCHTChart::TakeSavedProperties() noexcept {
    // Set before looking, so a window without saved properties, or with ones that do not load,
    // also counts as done.
    saved_taken_ = true;
    const auto* a = static_cast<const mx::asset_res*>(::GetPropA(m_hWnd, tcview::kSavedPropertiesProp));
    if (!a || !a->data) return;
    tchart::ChartValue v;
    v.bytes.assign(reinterpret_cast<const char*>(a->data), a->size);
    if (!chart_->loadFromStream(v)) win32::logf("chart: the saved properties of the template do not load");
}

// Invalidate only marks the window for a later paint; UpdateWindow makes that paint happen before
// the call returns.
void CTCHTChart::size_source::repaint(bool now) {
    if (!owner || !owner->m_hWnd || !::IsWindow(owner->m_hWnd)) return;
    owner->Invalidate(FALSE);
    if (now) owner->UpdateWindow();
}

// Without a live window the chart is laid out for 400 x 250 pixels.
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

// Runs fn and logs what it throws, so an exception from the chart or an event handler stops here
// and does not leave the message handler. The rest of fn is skipped, hence state is reset before
// events are raised.
void CTCHTChart::guarded(const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const tchart::ChartError& e) {
        win32::logf("chart: %s: %s", where, e.what());
    } catch (const std::exception& e) {
        win32::logf("chart: %s failed: %s", where, e.what());
    }
}

// Catches exceptions from messages whose handlers do not use guarded; such a message answers 0.
LRESULT CTCHTChart::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return CWnd::WindowProc(msg, wp, lp);
    } catch (const std::exception& e) {
        win32::logf("chart: message 0x%04X: %s", msg, e.what());
    }
    return 0;
}

// Packs the keys as Shift 1, Alt 2, Ctrl 4, so Shift with Ctrl gives 5. Mouse messages carry no
// flag for Alt, so its state is read from the keyboard, where a negative value means down.
long CTCHTChart::shift_state(UINT flags) {
    long s = 0;
    if (flags & MK_SHIFT) s |= 1;
    if (::GetKeyState(VK_MENU) < 0) s |= 2;
    if (flags & MK_CONTROL) s |= 4;
    return s;
}

// Raises event 7 for the first series hit in index order, and for that one alone; a click beside
// every series raises nothing. The handler may destroy the window, so nothing is touched
// afterwards.
void CTCHTChart::click_series(UINT button, UINT flags, CPoint pt) {
    for (int i = 0; i < chart_->seriesCount(); ++i) {
        const int hit = chart_->series(i).clicked(pt.x, pt.y);
        if (hit < 0) continue;
        mx::fire_event(this, 7, {i, hit, static_cast<long>(button), shift_state(flags), pt.x, pt.y});
        return;
    }
}

void CTCHTChart::OnLButtonDown(UINT flags, CPoint pt) { press(1, flags, pt); }
void CTCHTChart::OnRButtonDown(UINT flags, CPoint pt) { press(2, flags, pt); }
LRESULT CTCHTChart::OnMButtonDown(WPARAM wp, LPARAM lp) {
    press(4, static_cast<UINT>(wp), CPoint(lp));
    return 0;
}
void CTCHTChart::OnLButtonUp(UINT flags, CPoint pt) { release(1, flags, pt); }
void CTCHTChart::OnRButtonUp(UINT flags, CPoint pt) { release(2, flags, pt); }
LRESULT CTCHTChart::OnMButtonUp(WPARAM wp, LPARAM lp) {
    release(4, static_cast<UINT>(wp), CPoint(lp));
    return 0;
}

namespace {
// Pixels from p to the segment a-b.
double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len = dx * dx + dy * dy;
    // t is the nearest place along the segment, 0 at a and 1 at b. For a = (0, 0), b = (10, 0) and
    // p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. A segment of no length keeps t
    // at 0 and avoids dividing by zero.
    double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}
// A click this close to a drawn line selects it.
constexpr double kLineSlop = 4;
tcview::ChartCanvas* canvas_of(HWND w) {
    mx::window_record* r = mx::table_get(w);
    return r ? dynamic_cast<tcview::ChartCanvas*>(r->widget.data()) : nullptr;
}
}  // namespace

// Offers a press to the active tools in order and answers whether one took it; press tries zooming
// and panning only when none did.
bool CTCHTChart::tools_press(int button, CPoint pt) {
    tchart::Tools& tools = chart_->tools();
    const tchart::Layout& L = chart_->layout();
    for (int k = 0; k < tools.count(); ++k) {
        tchart::Tool& t = tools.tool(k);
        if (!t.active()) continue;
        if (t.kind() == 3 && t.button == button) {
            // A press on one of its lines selects it; elsewhere it starts
            // a new line.
            int xa = 0, ya = 0;
            tcview::tool_axes(*chart_, t, &xa, &ya);
            // The loop runs to the end, so where lines overlap the last one added is selected.
            int hit = -1;
            for (std::size_t i = 0; i < t.lines.size(); ++i) {
                const tchart::DrawnLine& l = t.lines[i];
                if (segment_distance(pt.x, pt.y, L.pos(xa, l.x0), L.pos(ya, l.y0), L.pos(xa, l.x1),
                                     L.pos(ya, l.y1)) <= kLineSlop)
                    hit = static_cast<int>(i);
            }
            if (hit >= 0) {
                t.asDrawLine().select(hit);
                mode_ = drag_mode::none;
            } else {
                mode_ = drag_mode::draw_line;
                drag_tool_ = k;
            }
            return true;
        }
        if (t.kind() == 1 && button == 1 && t.series >= 0 && t.series < chart_->seriesCount()) {
            const tchart::Series& s = chart_->series(t.series);
            const int i = tcview::mark_at(L, s, pt.x, pt.y);
            // A press beside the marks leaves the tools after this one their turn.
            if (i < 0) continue;
            mode_ = drag_mode::move_mark;
            drag_series_ = t.series;
            drag_point_ = i;
            // Keeps the mark's offset at the press; OnMouseMove adds the whole distance dragged to
            // it.
            s.marks().offset(i, &mark_dx_, &mark_dy_);
            return true;
        }
    }
    return false;
}

void CTCHTChart::press(int button, UINT flags, CPoint pt) {
    // Copied because a handler of event 21 may destroy the window and this object with it; the
    // test below then returns before any member is read.
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        if (button == 1) SetFocus();
        // Event 21 on every press: button, shift state, x, y.
        mx::fire_event(this, 21, {button, shift_state(flags), pt.x, pt.y});
        // While one button is dragging, a second one raises its event 21 but starts nothing.
        if (!::IsWindow(self) || drag_button_) return;
        // A legend check box shows or hides its series.
        if (button == 1)
            for (const tchart::LegendItem& it : chart_->layout().legend_items)
                if (it.series >= 0 && it.check.width() > 0 && it.check.contains(pt.x, pt.y)) {
                    tchart::Series& s = chart_->series(it.series);
                    s.setVisible(!s.visible());
                    Repaint();
                    // Leaves before drag_button_ is set, so the matching release is ignored and a
                    // check box click raises no event 3 or 7.
                    return;
                }
        mode_ = drag_mode::none;
        // Tools first, then the zoom's button, then panning.
        if (!tools_press(button, pt)) {
            // Tested before panning, so with zooming enabled on button 2 a right drag zooms and
            // does not pan.
            if (button == chart_->zoom().mouseButton() && chart_->zoom().enable())
                mode_ = drag_mode::zoom;
            else if (button == 2)
                mode_ = drag_mode::pan;
        }
        drag_button_ = button;
        drag_from_ = drag_to_ = pan_last_ = pt;
        dragged_ = false;
        // Capture brings the moves and the release here even when the pointer leaves the window.
        SetCapture();
        Repaint();
    });
}

void CTCHTChart::release(int button, UINT flags, CPoint pt) {
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        // Only the button that began the drag ends it.
        if (drag_button_ != button) return;
        drag_button_ = 0;
        ::ReleaseCapture();
        // The drag state is copied and cleared before any event, so a handler finds no drag in
        // progress.
        const drag_mode mode = mode_;
        mode_ = drag_mode::none;
        const bool dragged = dragged_;
        dragged_ = false;
        const int dx = pt.x - drag_from_.x, dy = pt.y - drag_from_.y;
        if (mode == drag_mode::draw_line) {
            if (dragged && drag_tool_ >= 0 && drag_tool_ < chart_->tools().count()) {
                tchart::Tool& t = chart_->tools().tool(drag_tool_);
                const tchart::Layout& L = chart_->layout();
                int xa = 0, ya = 0;
                tcview::tool_axes(*chart_, t, &xa, &ya);
                // Stores axis values, not pixels, so the line keeps its place in the data when the
                // axes are zoomed or scrolled.
                tchart::DrawnLine l{L.value(xa, drag_from_.x), L.value(ya, drag_from_.y), L.value(xa, pt.x),
                                    L.value(ya, pt.y)};
                t.asDrawLine().lines().add(l);
            } else if (drag_tool_ >= 0 && drag_tool_ < chart_->tools().count()) {
                // A click beside every line: none is selected.
                chart_->tools().tool(drag_tool_).asDrawLine().select(-1);
            }
            drag_tool_ = -1;
            Repaint();
            return;
        }
        if (mode == drag_mode::move_mark) {
            drag_series_ = drag_point_ = -1;
            Repaint();
            return;
        }
        // A right press that never became a drag falls through to the click below.
        if (mode == drag_mode::pan && dragged) {
            mx::fire_event(this, 26, {});
            return;
        }
        // A drag that comes back near its start is a click too: pressed at (100, 100), moved to
        // (120, 100) and released at (102, 101), it leaves dx 2 and dy 1. Finished pans, mark
        // moves and line drawing have returned above.
        if (!dragged || (std::abs(dx) <= kClickSlop && std::abs(dy) <= kClickSlop)) {
            click_series(static_cast<UINT>(button), flags, pt);
            // The handler of event 7 may have closed the window, so the handle is tested again
            // before this object is used.
            if (button == 1 && ::IsWindow(self)) mx::fire_event(this, 3, {});
            if (::IsWindow(self)) Repaint();
            return;
        }
        if (mode == drag_mode::zoom && chart_->zoom().enable()) {
            // Down and to the right zooms; up and to the left undoes.
            // Events after the user's zoom (24) and its undoing (22); the
            // same calls made by a program raise none.
            int event = 0;
            // Both directions must agree: 20 right and 5 up neither zooms nor undoes, it only
            // repaints.
            if (dx > 0 && dy > 0) {
                // An unchanged generation after zoomRect means the zoom did not take effect, and
                // then neither the event nor the animation follows.
                const unsigned long before = chart_->generation();
                tcview::ChartCanvas* canvas = chart_->zoom().animated() ? canvas_of(m_hWnd) : nullptr;
                // Has to come before zoomRect, while the chart still has its old axes.
                if (canvas) canvas->keep_picture();
                chart_->zoom().zoomRect(drag_from_.x, drag_from_.y, pt.x, pt.y);
                if (chart_->generation() != before) {
                    event = 24;
                    if (canvas)
                        canvas->animate(
                            QRect(QPoint(drag_from_.x, drag_from_.y), QPoint(pt.x, pt.y)).normalized(),
                            tcview::zoom_animation_ms(chart_->zoom().animationSteps()));
                }
            } else if (dx < 0 && dy < 0) {
                chart_->zoom().undo();
                event = 22;
            }
            Repaint();
            // The event comes last because its handler may destroy the chart.
            if (event) mx::fire_event(this, event, {});
            return;
        }
        Repaint();
    });
}

void CTCHTChart::tools_move(CPoint pt) {
    const tchart::Tools& tools = chart_->tools();
    bool cross = false;
    std::string tip;
    for (int k = 0; k < tools.count(); ++k) {
        const tchart::Tool& t = tools.tool(k);
        if (!t.active()) continue;
        if (t.kind() == 0) cross = true;
        // The first non-empty text wins. A tool whose series is negative searches them all,
        // otherwise just its own.
        if (t.kind() == 8 && tip.empty())
            for (int i = 0; i < chart_->seriesCount() && tip.empty(); ++i) {
                if (t.series >= 0 && t.series != i) continue;
                const tchart::Series& s = chart_->series(i);
                if (!s.visible()) continue;
                const int hit = s.clicked(pt.x, pt.y);
                if (hit >= 0) tip = s.marks().text(hit);
            }
    }
    const CPoint was = cross_;
    cross_ = cross ? pt : CPoint(-1, -1);
    // Repaints once more after the cross goes away, to erase it; an x of -1 in cross_ stands for
    // no cross.
    if (cross || was.x >= 0) Repaint();
    // The tip is updated only when its text changes, not on each move over the same point.
    if (tip != tip_) {
        tip_ = tip;
        tcview::show_tip(m_hWnd, pt, tip_);
    }
}

void CTCHTChart::OnMouseMove(UINT flags, CPoint pt) {
    const HWND self = m_hWnd;
    guarded("mouse", [&] {
        mx::fire_event(this, 20, {shift_state(flags), pt.x, pt.y});
        if (!::IsWindow(self)) return;
        tools_move(pt);
        if (!drag_button_) return;
        drag_to_ = pt;
        // Four pixels on either axis start a drag. dragged_ then stays set until the release, even
        // if the pointer returns.
        if (std::abs(pt.x - drag_from_.x) > kClickSlop || std::abs(pt.y - drag_from_.y) > kClickSlop)
            dragged_ = true;
        if (!dragged_) return;
        switch (mode_) {
        case drag_mode::zoom:
        case drag_mode::draw_line: Repaint(); return;
        case drag_mode::move_mark:
            // Measured from the press, not from the last move: an offset of 10, pressed at x 50
            // and now at 62, gives 22.
            chart_->series(drag_series_)
                .marks()
                .setOffset(drag_point_, mark_dx_ + pt.x - drag_from_.x, mark_dy_ + pt.y - drag_from_.y);
            Repaint();
            return;
        case drag_mode::pan: break;
        case drag_mode::none: return;
        }
        // A right drag pans the axes the scroll mode allows.
        const int mode = chart_->scroll().enable();
        // Panning goes in steps from the last move, since each scroll shifts the axes. pan_last_
        // stays at the press point until the drag begins, so the first step includes the pixels of
        // the slop.
        const int dx = pt.x - pan_last_.x, dy = pt.y - pan_last_.y;
        pan_last_ = pt;
        tchart::Axes& axes = chart_->axes();
        // Bit 1 of the mode allows sideways panning and bit 2 up and down, so 3 allows both.
        if ((mode & 1) && dx) {
            // Converts the step from pixels to axis units by the difference of two positions. On a
            // linear axis of 0 to 100 over 200 pixels, 20 pixels to the right give -10.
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

namespace {
// FNV-1a over bytes, eight at a time, continuing from h.
unsigned long long digest(unsigned long long h, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    // Mixes in whole 8-byte words and then the rest byte by byte: 20 bytes take two words and four
    // single bytes. The result therefore differs from plain FNV-1a and serves only for comparison
    // with other results of this function.
    for (; i + 8 <= n; i += 8) {
        unsigned long long w = 0;
        std::memcpy(&w, b + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    for (; i < n; ++i) h = (h ^ b[i]) * 0x100000001B3ull;
    return h;
}
// The content a paint shows: every setting, and every series' points.
unsigned long long content_digest(const tchart::Chart& c) {
    const tchart::ChartValue v = c.saveToStream(false);
    unsigned long long h = digest(0xCBF29CE484222325ull, v.bytes.data(), v.bytes.size());
    for (int i = 0; i < c.seriesCount(); ++i) {
        const tchart::Series& s = c.series(i);
        if (s.functionType() >= 0) continue;  // follows its sources
        for (const std::vector<double>* l :
             {&s.xValues().values(), &s.yValues().values(), &s.openValues().values(),
              &s.highValues().values(), &s.lowValues().values()})
            h = digest(h, l->data(), l->size() * sizeof(double));
        h = digest(h, s.nulls().data(), s.nulls().size());
        // Each label is hashed with its closing zero byte, so "ab", "c" and "a", "bc" give
        // different digests.
        if (s.hasLabels())
            for (int k = 0; k < s.count(); ++k)
                h = digest(h, s.pointLabel(k).data(), s.pointLabel(k).size() + 1);
    }
    return h;
}
}  // namespace

// Decides after a paint whether event 1 is due. The generation is compared first because it is
// cheap; the digest, which reads every setting and point, is computed only when that differs, and
// filters out changes that left the content the same.
void CTCHTChart::painted() {
    if (link_) CTCHChartPageNavigator::RefreshLinked(link_);
    if (shown_any_ && chart_->generation() == shown_generation_) return;
    shown_generation_ = chart_->generation();
    const unsigned long long d = content_digest(*chart_);
    // The first paint passes in any case, as there is nothing to compare with.
    if (shown_any_ && d == shown_digest_) return;
    shown_any_ = true;
    shown_digest_ = d;
    // Raised from the queue, not from inside the paint.
    if (!paint_posted_ && PostMessage(tcview::kPaintedMessage, 0, 0)) paint_posted_ = true;
}

LRESULT CTCHTChart::OnPainted(WPARAM, LPARAM) {
    // Cleared before the event, so a change the handler paints can post the next message. While
    // the flag is set, further changed paints post nothing and share one event.
    paint_posted_ = false;
    guarded("event 1", [&] { mx::fire_event(this, 1, {}); });
    return 0;
}

// 5 steps give 200 ms, 0 or fewer count as one step and give 40, and 30 steps are cut from 1200 to
// 1000.
int tcview::zoom_animation_ms(int steps) noexcept {
    // 40 ms a step, the whole at most one second.
    return static_cast<int>(std::clamp<long>(40L * std::max(1, steps), 0, 1000));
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
        // Recorded before the event, so a handler that resizes the window again is compared with
        // this size, not the one before it.
        size_.last_cx = cx;
        size_.last_cy = cy;
        if (!first && changed && !size_.resizing) mx::fire_event(this, 27, {});
    });
}
