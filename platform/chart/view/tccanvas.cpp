// The "TChart" widget: painting and the class's registration.
#include "chart/view/tccanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>

#include "chart/view/tcpainter.h"
#include "chart/view/tchtchart.h"
#include "win32/log.h"

// Paints the widget behind a chart window and registers the "TChart" class. A paint finds the
// window object through its handle, lays the chart out, draws it, adds any running zoom animation,
// then lets this struct draw the mouse work on top and tell the window that the paint is over. The
// timer only ends the animation or asks for another paint, so each frame is computed from the
// clock. Tool positions depend on tool_axes, which also settles the axes when a tool names no
// series.
struct CTCHTAccess {
    // The mouse work drawn over the chart: the zoom rectangle, a line
    // being drawn, the crosshair.
    static void overlay(CTCHTChart& c, QPainter& p, const tchart::Layout& L) {
        if (c.drag_button_ && c.dragged_ && c.mode_ == CTCHTChart::drag_mode::zoom &&
            c.chart().zoom().enable()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(c.drag_from_.x, c.drag_from_.y), QPoint(c.drag_to_.x, c.drag_to_.y))
                           .normalized());
        }
        tchart::Tools& tools = c.chart().tools();
        // The tool number is checked again here because tools.tool() takes only valid indexes.
        if (c.drag_button_ && c.dragged_ && c.mode_ == CTCHTChart::drag_mode::draw_line &&
            c.drag_tool_ >= 0 && c.drag_tool_ < tools.count()) {
            const tchart::Tool& t = tools.tool(c.drag_tool_);
            p.setPen(QPen(tcview::qcolour(t.pen.color()), std::max(1, t.pen.width())));
            p.drawLine(c.drag_from_.x, c.drag_from_.y, c.drag_to_.x, c.drag_to_.y);
        }
        // A negative x means there is no crosshair position to draw.
        if (c.cross_.x < 0) return;
        for (int k = 0; k < tools.count(); ++k) {
            const tchart::Tool& t = tools.tool(k);
            if (!t.active() || t.kind() != 0) continue;
            // Within the pane of the series' axes.
            int xa = 0, ya = 0;
            tcview::tool_axes(c.chart(), t, &xa, &ya);
            const tchart::AxisScale& xs = L.axis[static_cast<std::size_t>(xa)];
            const tchart::AxisScale& ys = L.axis[static_cast<std::size_t>(ya)];
            // An axis may run either way in pixels, so its ends are sorted before the range test
            // and the drawing.
            const int x0 = std::min(xs.p0, xs.p1), x1 = std::max(xs.p0, xs.p1);
            const int y0 = std::min(ys.p0, ys.p1), y1 = std::max(ys.p0, ys.p1);
            if (c.cross_.x < x0 || c.cross_.x > x1 || c.cross_.y < y0 || c.cross_.y > y1) continue;
            p.setPen(QPen(tcview::qcolour(t.pen.color()), std::max(1, t.pen.width())));
            p.drawLine(c.cross_.x, y0, c.cross_.x, y1);
            p.drawLine(x0, c.cross_.y, x1, c.cross_.y);
        }
    }
    static void painted(CTCHTChart& c) { c.painted(); }
};

namespace tcview {

void tool_axes(const tchart::Chart& c, const tchart::Tool& t, int* xa, int* ya) {
    *xa = static_cast<int>(tchart::AxisId::bottom);
    *ya = static_cast<int>(tchart::AxisId::left);
    // An index outside the chart falls back to the first series: 7 in a chart of three gives 0.
    // Without series the default axes set above stay.
    const int s = t.series >= 0 && t.series < c.seriesCount() ? t.series : (c.seriesCount() > 0 ? 0 : -1);
    if (s < 0) return;
    const tchart::Series& series = c.series(s);
    // Horizontal bars swap the roles: the series' vertical axis supplies the screen's x positions.
    const bool flipped = series.drawn().drawn == tchart::Drawn::horizbar;
    *xa = static_cast<int>(flipped ? series.verticalAxisId() : series.horizontalAxisId());
    *ya = static_cast<int>(flipped ? series.horizontalAxisId() : series.verticalAxisId());
}

void show_tip(HWND w, CPoint pt, const std::string& text) {
    mx::window_record* r = mx::table_get(w);
    QWidget* widget = r ? r->widget.data() : nullptr;
    if (!widget) return;
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(widget->mapToGlobal(QPoint(pt.x, pt.y)), QString::fromStdString(text), widget);
}

ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button raise the mouse-move event.
    setMouseTracking(true);
}

CTCHTChart* ChartCanvas::chart_window() const {
    auto* h = dynamic_cast<const mx::hosted_base*>(this);
    mx::window_record* r = h ? mx::table_get(h->hwnd) : nullptr;
    return r ? dynamic_cast<CTCHTChart*>(r->object) : nullptr;
}

// Has to run before the chart changes, as it grabs what the widget draws at that moment.
void ChartCanvas::keep_picture() { before_ = grab().toImage(); }

void ChartCanvas::animate(const QRect& rect, int ms) {
    from_ = rect;
    anim_ms_ = ms;
    clock_.start();
    // A zoom started during another one replaces its timer, so two never run together. With ms at
    // 0 or less no timer starts and the new picture appears at once.
    if (anim_timer_) killTimer(anim_timer_);
    anim_timer_ = ms > 0 ? startTimer(15) : 0;
    update();
}

void ChartCanvas::timerEvent(QTimerEvent* e) {
    if (e->timerId() != anim_timer_) return QWidget::timerEvent(e);
    if (clock_.elapsed() >= anim_ms_) {
        killTimer(anim_timer_);
        anim_timer_ = 0;
        // Frees the old picture; the repaint below then shows the chart alone.
        before_ = QImage();
    }
    update();
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    CTCHTChart* c = chart_window();
    // Exceptions must not leave a Qt event handler, so they end here in the log.
    try {
        if (!c) {
            p.fillRect(rect(), QColor(240, 240, 240));
            return;
        }
        // Ended however the paint ends.
        struct painting {
            tchart::Chart& chart;
            explicit painting(tchart::Chart& c) : chart(c) { chart.paintBegins(); }
            ~painting() { chart.paintEnds(); }
        } now(c->chart());
        // Laid out after paintBegins(), which the guard object above has already called.
        const tchart::Layout& L = c->chart().layout();
        if (anim_timer_ && !before_.isNull()) {
            // The zoom rectangle of the old picture grows to the plot.
            const double f =
                std::clamp(static_cast<double>(clock_.elapsed()) / std::max(1, anim_ms_), 0.0, 1.0);
            // At f = 0 the old rectangle lies in its own place, at f = 1 it fills the plot. With
            // left edges at 100 and 40, half way gives 100 + (40 - 100) * 0.5 = 70.
            const QRectF plot(L.plot.left, L.plot.top, L.plot.width(), L.plot.height());
            const QRectF to(from_.left() + (plot.left() - from_.left()) * f,
                            from_.top() + (plot.top() - from_.top()) * f,
                            from_.width() + (plot.width() - from_.width()) * f,
                            from_.height() + (plot.height() - from_.height()) * f);
            ChartPainter(c->chart()).paint(p, L);
            p.save();
            // Keeps the growing picture off the axes and titles, which already show the new state.
            p.setClipRect(plot);
            p.drawImage(to, before_, QRectF(from_));
            p.restore();
        } else {
            ChartPainter(c->chart()).paint(p, L);
        }
        CTCHTAccess::overlay(*c, p, L);
        CTCHTAccess::painted(*c);
    } catch (const std::exception& e) {
        win32::logf("chart: painting failed: %s", e.what());
    }
}

QWidget* make_chart_canvas(QWidget* parent, DWORD) { return new mx::Hosted<ChartCanvas>(parent); }

void register_chart_window_class() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a further call returns at once.
    done = true;
    install_text_metrics();
    mx::register_widget_factory("TChart", &make_chart_canvas);
    mx::register_window_class("TChart", []() -> CWnd* { return new CTCHTChart; });
}

namespace {
// Templates with a "TChart" control need the class before any chart.
struct registrar {
    registrar() { register_chart_window_class(); }
} g_registrar;
}  // namespace

}  // namespace tcview
