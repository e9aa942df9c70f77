// The "TChart" widget: painting and the class's registration.
#include "chart/view/tccanvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "chart/view/tcpainter.h"
#include "chart/view/tchtchart.h"
#include "win32/log.h"

struct CTCHTAccess {
    static bool zoom_band(const CTCHTChart& c, QRect* r) {
        if (c.drag_button_ != 1 || !c.dragged_ || !c.chart().zoom().enable()) return false;
        *r = QRect(QPoint(c.drag_from_.x, c.drag_from_.y), QPoint(c.drag_to_.x, c.drag_to_.y)).normalized();
        return true;
    }
};

namespace tcview {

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

void ChartCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    CTCHTChart* c = chart_window();
    try {
        if (!c) {
            p.fillRect(rect(), QColor(240, 240, 240));
            return;
        }
        const tchart::Layout& L = c->chart().layout();
        ChartPainter(c->chart()).paint(p, L);
        QRect band;
        if (CTCHTAccess::zoom_band(*c, &band)) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(band);
        }
    } catch (const std::exception& e) {
        win32::logf("chart: painting failed: %s", e.what());
    }
}

void register_chart_window_class() {
    static bool done = false;
    if (done) return;
    done = true;
    install_text_metrics();
    mx::register_widget_factory("TChart", [](QWidget* parent, DWORD) -> QWidget* {
        return new mx::Hosted<ChartCanvas>(parent);
    });
    mx::register_window_class("TChart", []() -> CWnd* { return new CTCHTChart; });
}

namespace {
// Templates with a "TChart" control need the class before any chart.
struct registrar {
    registrar() { register_chart_window_class(); }
} g_registrar;
}  // namespace

}  // namespace tcview
