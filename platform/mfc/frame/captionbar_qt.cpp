// The caption bar's widget: its height, background, button and text.
#include <QPainter>

#include "mfc/frame/captionbar.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {
namespace {

class CaptionWidget : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        // The bar is looked up on each call, and the default height stands in when no
        // CMFCCaptionBar belongs to this widget.
        auto* bar = DYNAMIC_DOWNCAST(CMFCCaptionBar, CWnd::FromHandlePermanent(table_from_widget(this)));
        return QSize(200, bar ? bar->GetHeight() : CMFCCaptionBar::default_height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 225));
        auto* bar = DYNAMIC_DOWNCAST(CMFCCaptionBar, CWnd::FromHandlePermanent(table_from_widget(this)));
        // The background is already filled, so a widget without its bar still shows a plain strip.
        if (!bar) return;
        p.setPen(Qt::black);
        int x = 4;
        if (!bar->GetButtonText().IsEmpty()) {
            QString t = to_qstring(bar->GetButtonText().GetString());
            // Keep this formula in step with CMFCCaptionBar::OnLButtonUp, or clicks miss the drawn
            // button. A label of 10 bytes gives w = 86: the frame starts at 2 and is 82 wide, and
            // the bar's text begins at 90.
            int w = bar->GetButtonText().GetLength() * 7 + 16;
            p.setPen(QColor(120, 120, 120));
            p.drawRect(QRect(x - 2, 2, w - 4, height() - 5));
            p.setPen(Qt::black);
            p.drawText(QRect(x, 0, w - 8, height()), Qt::AlignCenter, t);
            x += w;
        }
        p.drawText(QRect(x, 0, width() - x - 4, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   to_qstring(bar->GetText().GetString()));
    }
};

QWidget* make_caption(QWidget* parent, DWORD) { return new Hosted<CaptionWidget>(parent); }

}  // namespace

// The name must match the window class that CMFCCaptionBar::Create asks for.
void captionbar_register() { register_widget_factory("MxCaptionBar", &make_caption); }

}  // namespace mx
