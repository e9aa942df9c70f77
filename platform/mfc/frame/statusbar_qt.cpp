// The status bar's widget: panes painted left to right, each with a
// sunken edge; a disabled pane is blank.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>

#include "mfc/frame/statusbar.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {
namespace {

// Paints the status bar from the CMFCStatusBar that owns the widget's window, found again through
// the handle table at each paint. The widget holds no pane data: rectangles, styles and texts all
// come from the bar. The factory function below is registered under the window class name that the
// bar's Create asks for.
class StatusWidget : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(200, CMFCStatusBar::bar_height); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        auto* bar = DYNAMIC_DOWNCAST(CMFCStatusBar, CWnd::FromHandlePermanent(table_from_widget(this)));
        if (!bar) return;
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRect r;
            bar->GetItemRect(i, &r);
            QRect q(r.left, r.top, r.Width(), r.Height());
            if (!(bar->GetPaneStyle(i) & SBPS_NOBORDERS)) {
                p.setPen(QColor(160, 160, 160));
                p.drawLine(q.topLeft(), q.topRight());
                p.drawLine(q.topLeft(), q.bottomLeft());
            }
            if (!bar->IsPaneEnabled(i)) continue;
            p.setPen(Qt::black);
            // The insets use 5 of the 8 pixels SetIndicators adds to a text's width, leaving 3
            // spare.
            p.drawText(q.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       to_qstring(bar->GetPaneText(i).GetString()));
        }
    }
};

QWidget* make_status(QWidget* parent, DWORD) { return new Hosted<StatusWidget>(parent); }

}  // namespace

void statusbar_register() { register_widget_factory("msctls_statusbar32", &make_status); }

int statusbar_text_width(LPCSTR text) {
    if (!text || !*text) return 0;
    // Font metrics need a running application; without one each byte counts as 7 pixels.
    if (!qApp) return static_cast<int>(std::strlen(text)) * 7;
    return QFontMetrics(QApplication::font()).horizontalAdvance(to_qstring(text));
}

}  // namespace mx
