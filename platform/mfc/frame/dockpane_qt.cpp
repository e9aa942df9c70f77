// The docking pane's widget: its background, the resizable border on its
// inner side and the user's drag of that border.
#include <QMouseEvent>
#include <QPainter>

#include "mfc/frame/dockpane.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {
namespace {

// Paints a docked pane's background and border strip, and turns a left-button drag of that strip
// into a new pane size. pane() looks the CDockablePane up at each use, so no pointer to it is kept
// and every caller copes with null. border() alone decides where the strip lies: painting, the
// cursor shape and the start of a drag all ask it. A press records its offset in grab_, and moves
// then feed resize_by_border until the left button goes up.
class PaneWidget : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        // CFrameWnd::RecalcLayout takes the height of a top or bottom bar from this hint, so
        // answering the current size keeps a height the user dragged. 200 by 200 serves while
        // either dimension is still zero.
        QSize s = size();
        return s.isEmpty() ? QSize(200, 200) : s;
    }

protected:
    CDockablePane* pane() const {
        return DYNAMIC_DOWNCAST(CDockablePane, CWnd::FromHandlePermanent(table_from_widget(this)));
    }
    // The border strip on the side that faces the frame's client area.
    QRect border() const {
        CDockablePane* p = pane();
        // The empty rectangle contains no point and is not painted, so a pane that cannot be
        // resized never starts a drag.
        if (!p || !p->CanBeResized()) return {};
        const int b = CDockablePane::border_size;
        switch (p->GetCurrentAlignment()) {
        case CBRS_ALIGN_TOP: return QRect(0, height() - b, width(), b);
        case CBRS_ALIGN_BOTTOM: return QRect(0, 0, width(), b);
        case CBRS_ALIGN_RIGHT: return QRect(0, 0, b, height());
        default: return QRect(width() - b, 0, b, height());
        }
    }
    bool vertical_drag() const {
        CDockablePane* p = pane();
        DWORD a = p ? p->GetCurrentAlignment() : CBRS_ALIGN_LEFT;
        return a == CBRS_ALIGN_TOP || a == CBRS_ALIGN_BOTTOM;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        QRect b = border();
        if (!b.isEmpty()) p.fillRect(b, QColor(160, 160, 160));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && border().contains(e->position().toPoint())) {
            dragging_ = true;
            // The offset is taken from the far edge, so the edge does not jump to the pointer.
            // Pressed at x = 198 in a pane 200 wide, grab_ is -2; a move to x = 250 then asks for
            // 250 + 2 = 252.
            grab_ = vertical_drag() ? e->position().toPoint().y() - height()
                                    : e->position().toPoint().x() - width();
            return;
        }
        QWidget::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (dragging_) {
            if (CDockablePane* p = pane()) {
                QPoint pt = e->position().toPoint();
                DWORD a = p->GetCurrentAlignment();
                // Left and top panes grow towards the pointer; the others
                // would need a moving edge, which is not laid out here.
                int extent = vertical_drag() ? pt.y() - grab_ : pt.x() - grab_;
                if (a == CBRS_ALIGN_LEFT || a == CBRS_ALIGN_TOP) p->resize_by_border(extent);
            }
            return;
        }
        setCursor(border().contains(e->position().toPoint())
                      ? (vertical_drag() ? Qt::SizeVerCursor : Qt::SizeHorCursor)
                      : Qt::ArrowCursor);
        QWidget::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (dragging_ && e->button() == Qt::LeftButton) {
            dragging_ = false;
            return;
        }
        QWidget::mouseReleaseEvent(e);
    }

private:
    bool dragging_ = false;
    int grab_ = 0;
};

QWidget* make_pane(QWidget* parent, DWORD) {
    auto* w = new Hosted<PaneWidget>(parent);
    // Without tracking, Qt sends moves only while a button is held, and the resize cursor would
    // not show on hovering.
    w->setMouseTracking(true);
    return w;
}

}  // namespace

void dockpane_register() { register_widget_factory("MxDockPane", &make_pane); }

}  // namespace mx
