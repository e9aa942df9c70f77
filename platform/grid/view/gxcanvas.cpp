// The grid window's widget: painting, scroll bars, the in-place editor and
// the drop-down list.
#include "grid/view/gxcanvas.h"

#include <QKeyEvent>
#include <QPaintEvent>

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"

namespace gx {

GridCanvas::GridCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    vbar = new QScrollBar(Qt::Vertical, this);
    hbar = new QScrollBar(Qt::Horizontal, this);
    vbar->hide();
    hbar->hide();
    QObject::connect(vbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (CGXGridWnd* g = grid(); g && !syncing) g->SetTopRow(static_cast<ROWCOL>(v));
    });
    QObject::connect(hbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (CGXGridWnd* g = grid(); g && !syncing) g->SetLeftCol(static_cast<ROWCOL>(v));
    });
    editor = new QLineEdit(this);
    editor->setFrame(false);
    editor->hide();
    editor->installEventFilter(this);
    list = new QListWidget(this);
    list->setFocusPolicy(Qt::NoFocus);
    list->hide();
    QObject::connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (CGXGridWnd* g = grid()) g->PickDropDown(list->row(item));
    });
}

CGXGridWnd* GridCanvas::grid() const {
    auto* h = dynamic_cast<const mx::hosted_base*>(this);
    mx::window_record* r = h ? mx::table_get(h->hwnd) : nullptr;
    return r ? dynamic_cast<CGXGridWnd*>(r->object) : nullptr;
}

QSize GridCanvas::cell_area() const {
    int w = width() - (vbar->isVisible() ? vbar->sizeHint().width() : 0);
    int h = height() - (hbar->isVisible() ? hbar->sizeHint().height() : 0);
    return QSize(std::max(w, 0), std::max(h, 0));
}

void GridCanvas::update_bars() {
    CGXGridWnd* g = grid();
    if (!g) return;
    syncing = true;
    const int bw = vbar->sizeHint().width(), bh = hbar->sizeHint().height();
    // Decide with the bars hidden, then again with the room they take.
    bool need_v = false, need_h = false;
    for (int pass = 0; pass < 2; ++pass) {
        g->SetGridClientSize(width() - (need_v ? bw : 0), height() - (need_h ? bh : 0));
        need_v = g->GetTopRow() > 1 || (g->GetRowCount() > 0 && g->GetLastVisibleRow() < g->GetRowCount());
        need_h = g->GetLeftCol() > 1 || (g->GetColCount() > 0 && g->GetLastVisibleCol() < g->GetColCount());
    }
    g->SetGridClientSize(width() - (need_v ? bw : 0), height() - (need_h ? bh : 0));
    vbar->setVisible(need_v);
    hbar->setVisible(need_h);
    if (need_v) {
        vbar->setGeometry(width() - bw, 0, bw, height() - (need_h ? bh : 0));
        vbar->setRange(1, static_cast<int>(std::min<ROWCOL>(std::max<ROWCOL>(g->GetRowCount(), 1), 0x7FFFFFFF)));
        vbar->setValue(static_cast<int>(g->GetTopRow()));
    }
    if (need_h) {
        hbar->setGeometry(0, height() - bh, width() - (need_v ? bw : 0), bh);
        hbar->setRange(1, static_cast<int>(std::min<ROWCOL>(std::max<ROWCOL>(g->GetColCount(), 1), 0x7FFFFFFF)));
        hbar->setValue(static_cast<int>(g->GetLeftCol()));
    }
    syncing = false;
}

void GridCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    CGXGridWnd* g = grid();
    if (!g) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    update_bars();
    p.setClipRect(QRect(QPoint(0, 0), cell_area()));
    paint_grid(*g, p, cell_area());
}

bool GridCanvas::eventFilter(QObject* o, QEvent* e) {
    if (o == editor && e->type() == QEvent::KeyPress) {
        CGXGridWnd* g = grid();
        auto* k = static_cast<QKeyEvent*>(e);
        if (!g) return false;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            g->TransferCurrentCell();
            setFocus();
            return true;
        case Qt::Key_Escape:
            g->TransferCurrentCell(FALSE);
            setFocus();
            return true;
        case Qt::Key_Up:
            g->MoveCurrentCell(GX_UP);
            setFocus();
            return true;
        case Qt::Key_Down:
            g->MoveCurrentCell(GX_DOWN);
            setFocus();
            return true;
        default:
            return false;
        }
    }
    return QWidget::eventFilter(o, e);
}

GridCanvas* canvas_of(HWND w) {
    mx::window_record* r = mx::table_get(w);
    return r ? dynamic_cast<GridCanvas*>(r->widget.data()) : nullptr;
}

}  // namespace gx
