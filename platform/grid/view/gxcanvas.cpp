// The grid window's widget: painting, scroll bars, the in-place editor and
// the drop-down list.
#include "grid/view/gxcanvas.h"

#include <QKeyEvent>
#include <QPaintEvent>

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/ctl_qt.h"

namespace gx {
namespace {

bool is_key(const QEvent* e) { return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease; }

// The in-place editor. A key it leaves goes up to its parent, the canvas,
// marked as left, so that the canvas takes it as the grid's key.
class CellEditor : public QLineEdit {
public:
    explicit CellEditor(GridCanvas* canvas) : QLineEdit(canvas), canvas_(canvas) {}

protected:
    bool event(QEvent* e) override {
        const bool r = QLineEdit::event(e);
        if (is_key(e) && !e->isAccepted()) canvas_->left_by_editor = e;
        return r;
    }

private:
    GridCanvas* canvas_;
};

}  // namespace

GridCanvas::GridCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button reach the grid (hover hooks and tooltips).
    setMouseTracking(true);
    // Keys that reach the grid while it edits go to the editor.
    installEventFilter(this);
    vbar = new QScrollBar(Qt::Vertical, this);
    hbar = new QScrollBar(Qt::Horizontal, this);
    vbar->hide();
    hbar->hide();
    // The bars count visible rows and columns; a move reaches the grid as
    // its scroll message, so window cells see it first.
    QObject::connect(vbar, &QScrollBar::valueChanged, this, [this](int v) {
        // While the thumb is held, the moves are tracking ones.
        const UINT code = vbar->isSliderDown() ? SB_THUMBTRACK : SB_THUMBPOSITION;
        if (CGXGridWnd* g = grid(); g && !syncing && g->m_hWnd)
            ::SendMessageA(g->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(v)), 0);
    });
    QObject::connect(vbar, &QScrollBar::sliderReleased, this, [this] {
        if (CGXGridWnd* g = grid(); g && g->m_hWnd)
            ::SendMessageA(g->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
    QObject::connect(hbar, &QScrollBar::valueChanged, this, [this](int v) {
        if (CGXGridWnd* g = grid(); g && !syncing && g->m_hWnd)
            ::SendMessageA(g->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(v)), 0);
    });
    editor = new CellEditor(this);
    editor->setFrame(false);
    editor->hide();
    editor->installEventFilter(this);
    // Each change the user makes to the text (not setText) is a change of
    // the cell.
    QObject::connect(editor, &QLineEdit::textEdited, this, [this](const QString&) {
        if (CGXGridWnd* g = grid()) g->on_editor_edited();
    });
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
    const int mode_v = g->GetScrollBarMode(SB_VERT), mode_h = g->GetScrollBarMode(SB_HORZ);
    for (int pass = 0; pass < 2; ++pass) {
        g->SetGridClientSize(width() - (need_v ? bw : 0), height() - (need_h ? bh : 0));
        need_v = g->GetScrollRowPos() > 0 ||
                 (g->GetScrollRowCount() > 0 && g->GetNextVisibleRow(g->GetLastVisibleRow()) != GX_INVALID);
        need_h = g->GetScrollColPos() > 0 ||
                 (g->GetScrollColCount() > 0 && g->GetNextVisibleCol(g->GetLastVisibleCol()) != GX_INVALID);
        if (mode_v != GX_SCROLLBAR_AUTOMATIC) need_v = mode_v == GX_SCROLLBAR_ALWAYS;
        if (mode_h != GX_SCROLLBAR_AUTOMATIC) need_h = mode_h == GX_SCROLLBAR_ALWAYS;
    }
    g->SetGridClientSize(width() - (need_v ? bw : 0), height() - (need_h ? bh : 0));
    vbar->setVisible(need_v);
    hbar->setVisible(need_h);
    if (need_v) {
        vbar->setGeometry(width() - bw, 0, bw, height() - (need_h ? bh : 0));
        const ROWCOL n = g->GetScrollRowCount();
        vbar->setRange(0, static_cast<int>(std::min<ROWCOL>(n > 0 ? n - 1 : 0, 0x7FFFFFFF)));
        vbar->setValue(static_cast<int>(std::min<ROWCOL>(g->GetScrollRowPos(), 0x7FFFFFFF)));
        // A click in the trough moves by a page; the thumb's length follows it.
        vbar->setPageStep(static_cast<int>(std::min<ROWCOL>(g->GetScrollRowPage(), 0x7FFFFFFF)));
    }
    if (need_h) {
        hbar->setGeometry(0, height() - bh, width() - (need_v ? bw : 0), bh);
        const ROWCOL n = g->GetScrollColCount();
        hbar->setRange(0, static_cast<int>(std::min<ROWCOL>(n > 0 ? n - 1 : 0, 0x7FFFFFFF)));
        hbar->setValue(static_cast<int>(std::min<ROWCOL>(g->GetScrollColPos(), 0x7FFFFFFF)));
        hbar->setPageStep(static_cast<int>(std::min<ROWCOL>(g->GetScrollColPage(), 0x7FFFFFFF)));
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
    if (g->tracking_) {
        // The line of a border drag.
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        if (g->track_cols_)
            p.drawLine(g->track_pos_, 0, g->track_pos_, cell_area().height());
        else
            p.drawLine(0, g->track_pos_, cell_area().width(), g->track_pos_);
    }
}

bool GridCanvas::editor_key(QKeyEvent* k) {
    CGXGridWnd* g = grid();
    if (!g || k->type() != QEvent::KeyPress) return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (g->TransferCurrentCell()) g->MoveByEnterKey();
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
    default: return false;
    }
}

bool GridCanvas::eventFilter(QObject* o, QEvent* e) {
    if (o == this && e->type() == QEvent::ShortcutOverride && !editor->isHidden()) {
        // The editor decides which keys it keeps from the shortcuts.
        static_cast<QObject*>(editor)->event(e);
        return e->isAccepted();
    }
    if (o == this && is_key(e)) {
        // A key the editor left comes up here once, as the grid's key.
        const bool left = e == left_by_editor;
        left_by_editor = nullptr;
        if (left || editor->isHidden()) return false;
        // A key that reaches the canvas while the editor shows is the
        // editor's. Its handling is called directly: delivering the event
        // again would run the shortcut check a second time and bring the
        // keys the editor leaves back here.
        auto* k = static_cast<QKeyEvent*>(e);
        k->accept();
        if (editor_key(k)) return true;
        static_cast<QObject*>(editor)->event(e);
        if (e == left_by_editor) {
            left_by_editor = nullptr;
            e->accept();
            return false;  // the grid's, as the canvas's own key
        }
        return true;
    }
    if (o == editor && is_key(e)) {
        left_by_editor = nullptr;
        return editor_key(static_cast<QKeyEvent*>(e));
    }
    return QWidget::eventFilter(o, e);
}

GridCanvas* canvas_of(HWND w) {
    // Every change to the grid asks for its canvas: the record keeps the
    // typed view.
    return mx::widget_as<GridCanvas>(w);
}

}  // namespace gx
