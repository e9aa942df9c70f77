// The outlook tab control's widget: page buttons with their images and
// captions.
#include <QPainter>

#include "mfc/frame/outlookbar.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {
namespace {

// Paints the page buttons of the outlook tab control. Each paint finds the control object behind
// the widget and reads its rectangles, labels, images and active index afresh, so the widget keeps
// no copy that could go stale. The control must therefore invalidate itself after a change. The
// factory at the end creates the widget for the control's window class.
class OutlookTabsWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 255));
        auto* tabs =
            DYNAMIC_DOWNCAST(CMFCOutlookBarTabCtrl, CWnd::FromHandlePermanent(table_from_widget(this)));
        // Without a mapped control object only the white background is drawn.
        if (!tabs) return;
        QImage strip;
        if (auto obj = gdi_get(tabs->image_strip())) strip = obj->image;
        for (int i = 0; i < tabs->GetTabsNum(); ++i) {
            CRect r = tabs->button_rect(i);
            if (r.IsRectEmpty()) continue;
            QRect q(r.left, r.top, r.Width(), r.Height());
            p.fillRect(q, i == tabs->GetActiveTab() ? QColor(255, 222, 140) : QColor(214, 223, 247));
            p.setPen(QColor(100, 110, 140));
            p.drawLine(q.bottomLeft(), q.bottomRight());
            int x = q.left() + 4;
            UINT img = tabs->GetTabIcon(i);
            int cx = tabs->image_width();
            // The image must lie wholly inside the strip. With images 15 wide and a strip of 45,
            // index 2 ends at 45 and is drawn, while index 3 would need 60 and is left out; the
            // caption then starts at the left margin.
            if (!strip.isNull() && img != static_cast<UINT>(-1) &&
                static_cast<int>(img + 1) * cx <= strip.width()) {
                QImage part = strip.copy(static_cast<int>(img) * cx, 0, cx, strip.height())
                                  .convertToFormat(QImage::Format_ARGB32);
                QRgb key = qRgb(GetRValue(tabs->image_transparent()), GetGValue(tabs->image_transparent()),
                                GetBValue(tabs->image_transparent()));
                // Pixels matching the transparent colour become 0, which is fully transparent in
                // ARGB32. The masks leave alpha out of the comparison.
                for (int y = 0; y < part.height(); ++y)
                    for (int xx = 0; xx < part.width(); ++xx)
                        if ((part.pixel(xx, y) & 0xFFFFFF) == (key & 0xFFFFFF)) part.setPixel(xx, y, 0);
                p.drawImage(QPoint(x, q.top() + (q.height() - part.height()) / 2), part);
                x += cx + 4;
            }
            int flags = Qt::AlignVCenter;
            UINT a = tabs->GetPageButtonTextAlign();
            flags |= a == TA_LEFT ? Qt::AlignLeft : a == TA_RIGHT ? Qt::AlignRight : Qt::AlignHCenter;
            p.setPen(Qt::black);
            p.drawText(QRect(x, q.top(), q.right() - x - 4, q.height()), flags,
                       to_qstring(tabs->button_text(i).GetString()));
        }
    }
};

QWidget* make_tabs(QWidget* parent, DWORD) { return new Hosted<OutlookTabsWidget>(parent); }

}  // namespace

// Has to run before a window of this class is created; the control's Create does so.
void outlookbar_register() { register_widget_factory("MxOutlookTabs", &make_tabs); }

}  // namespace mx
