// CScrollView: the bars are Qt scroll bars laid over the right and bottom
// edges of the view's widget and kept above its child windows; the limits
// count the room a bar takes, so the whole area can be reached.
#include "mfc/frame/scrollview.h"

#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

#include "mfc/wnd/qtbridge.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

QWidget* widget_of(HWND w) {
    mx::window_record* r = mx::table_get(w);
    return r ? r->widget.data() : nullptr;
}

// Keeps the bars above the view's children: a child added or raised puts
// them back on top. Owned by the view's widget, which may outlive the view
// object by a pump: it holds the bars, not the object.
class BarKeeper : public QObject {
public:
    explicit BarKeeper(QWidget* view) : QObject(view) {
        view->installEventFilter(this);
        for (QObject* c : view->children()) watch(c);
    }
    void set_bar(int which, QScrollBar* b) { bars_[which] = b; }
    void raise_bars() const {
        for (const auto& b : bars_)
            if (b) b->raise();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A sideways wheel reaches the view as a message without a turn:
        // taken here, after the children under the pointer let it pass.
        if (e->type() == QEvent::Wheel && o == parent()) {
            auto* we = static_cast<QWheelEvent*>(e);
            if (we->angleDelta().y() == 0 && we->angleDelta().x() != 0 &&
                !(we->modifiers() & Qt::ControlModifier) && view_wheel(we->angleDelta().x())) {
                we->accept();
                return true;
            }
            return false;
        }
        if (e->type() == QEvent::ChildAdded) {
            watch(static_cast<QChildEvent*>(e)->child());
            raise_bars();
        } else if (e->type() == QEvent::ZOrderChange && !is_bar(o)) {
            raise_bars();
        }
        return false;
    }

private:
    bool is_bar(const QObject* o) const { return o == bars_[0].data() || o == bars_[1].data(); }
    void watch(QObject* c) {
        if (c && c->isWidgetType() && !is_bar(c)) c->installEventFilter(this);
    }
    bool view_wheel(int delta) const;
    QPointer<QScrollBar> bars_[2];
};

// The scroll view whose widget holds bar b (none once the view object is gone).
CScrollView* view_of_bar(const QScrollBar* b) {
    HWND w = b && b->parentWidget() ? mx::table_from_widget(b->parentWidget()) : nullptr;
    return w ? DYNAMIC_DOWNCAST(CScrollView, CWnd::FromHandlePermanent(w)) : nullptr;
}

bool BarKeeper::view_wheel(int delta) const {
    HWND w = mx::table_from_widget(static_cast<QWidget*>(parent()));
    CScrollView* view = w ? DYNAMIC_DOWNCAST(CScrollView, CWnd::FromHandlePermanent(w)) : nullptr;
    return view && view->WheelScroll(SB_HORZ, delta);
}

}  // namespace

CScrollView::~CScrollView() = default;

int CScrollView::bar_thickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

QScrollBar* CScrollView::bar(int which) {
    if (m_bars[which]) return m_bars[which];
    QWidget* view = widget_of(m_hWnd);
    if (!view) return nullptr;
    auto* b = new QScrollBar(which == SB_HORZ ? Qt::Horizontal : Qt::Vertical, view);
    b->setObjectName(which == SB_HORZ ? QStringLiteral("mx_hscroll") : QStringLiteral("mx_vscroll"));
    b->hide();
    m_bars[which] = b;
    QObject::connect(b, &QScrollBar::valueChanged, b, [b, which](int v) {
        CScrollView* self = view_of_bar(b);
        if (!self || self->m_updating) return;
        CPoint to = self->m_pos;
        (which == SB_HORZ ? to.x : to.y) = v;
        self->ScrollToPosition(to);
    });
    if (!m_keeper) m_keeper = new BarKeeper(view);  // owned by the view's widget
    static_cast<BarKeeper*>(m_keeper)->set_bar(which, b);
    return b;
}

void CScrollView::SetScrollSizes(int map_mode, SIZE total) {
    (void)map_mode;  // MM_TEXT: pixels
    m_total = CSize(std::max(0L, static_cast<long>(total.cx)), std::max(0L, static_cast<long>(total.cy)));
    // The size the last WM_SIZE told, else the window's.
    CRect client;
    if (m_client.cx < 0) GetClientRect(&client);
    update_bars(m_client.cx < 0 ? client.Size() : m_client);
}

int CScrollView::GetScrollLimit(int which) const {
    if (which == SB_HORZ) return m_limit.cx;
    if (which == SB_VERT) return m_limit.cy;
    return 0;
}

BOOL CScrollView::IsScrollBarShown(int which) const {
    if (which != SB_HORZ && which != SB_VERT) return FALSE;
    return m_bars[which] && !m_bars[which]->isHidden();
}

CSize CScrollView::GetCoverSize() const {
    return CSize(std::max(m_total.cx, m_visible.cx), std::max(m_total.cy, m_visible.cy));
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    m_client = CSize(cx, cy);
    update_bars(m_client);
}

BOOL CScrollView::OnMouseWheel(UINT flags, short delta, CPoint pt) {
    if (!(flags & MK_CONTROL)) {
        // Shift turns the wheel sideways, as does a view with only the
        // horizontal bar.
        const bool sideways = (flags & MK_SHIFT) || !IsScrollBarShown(SB_VERT);
        if (WheelScroll(sideways ? SB_HORZ : SB_VERT, delta)) return TRUE;
    }
    return CView::OnMouseWheel(flags, delta, pt);
}

BOOL CScrollView::WheelScroll(int which, int delta) {
    if (!IsScrollBarShown(which)) return FALSE;
    const int step = std::max(1, m_bars[which]->singleStep());
    const long lines = std::max(1, QApplication::wheelScrollLines());
    long& rest = m_wheel_rest[which];
    rest += static_cast<long>(delta) * lines * step;
    const long pixels = rest / 120;
    rest -= pixels * 120;
    if (pixels == 0) return TRUE;
    CPoint to = m_pos;
    (which == SB_HORZ ? to.x : to.y) -= static_cast<int>(pixels);
    ScrollToPosition(to);
    return TRUE;
}

void CScrollView::update_bars(SIZE size) {
    QWidget* view = widget_of(m_hWnd);
    if (!view) return;
    const CRect client(0, 0, size.cx, size.cy);
    const int t = bar_thickness();
    // A bar on one side takes room from the other: two passes settle it.
    bool horz = m_total.cx > client.Width(), vert = m_total.cy > client.Height();
    for (int pass = 0; pass < 2; ++pass) {
        horz = m_total.cx > client.Width() - (vert ? t : 0);
        vert = m_total.cy > client.Height() - (horz ? t : 0);
    }
    m_visible =
        CSize(std::max(0, client.Width() - (vert ? t : 0)), std::max(0, client.Height() - (horz ? t : 0)));
    m_limit = CSize(horz ? m_total.cx - m_visible.cx : 0, vert ? m_total.cy - m_visible.cy : 0);
    m_updating = true;
    const int top = client.top + mx::client_top(view);
    const struct {
        int which;
        bool shown;
        QRect place;
        int limit, page;
    } sides[] = {
        {SB_HORZ, horz, QRect(0, top + m_visible.cy, m_visible.cx, t), m_limit.cx, m_visible.cx},
        {SB_VERT, vert, QRect(m_visible.cx, top, t, m_visible.cy), m_limit.cy, m_visible.cy},
    };
    for (const auto& s : sides) {
        QScrollBar* b = s.shown ? bar(s.which) : m_bars[s.which];
        if (!b) continue;
        b->setRange(0, s.limit);
        b->setPageStep(std::max(1, s.page));
        b->setSingleStep(std::max(1, s.page / 20));
        b->setGeometry(s.place);
        b->setVisible(s.shown);
        if (s.shown) b->raise();
    }
    m_updating = false;
    ScrollToPosition(m_pos);
}

void CScrollView::ScrollToPosition(POINT pt) {
    const CPoint to(std::clamp(static_cast<int>(pt.x), 0, static_cast<int>(m_limit.cx)),
                    std::clamp(static_cast<int>(pt.y), 0, static_cast<int>(m_limit.cy)));
    const int dx = to.x - m_pos.x, dy = to.y - m_pos.y;
    m_pos = to;
    m_updating = true;
    if (m_bars[SB_HORZ]) m_bars[SB_HORZ]->setValue(to.x);
    if (m_bars[SB_VERT]) m_bars[SB_VERT]->setValue(to.y);
    m_updating = false;
    if (dx || dy) {
        move_children(-dx, -dy);
        if (m_hWnd) Invalidate(TRUE);
    }
}

void CScrollView::move_children(int dx, int dy) {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r) return;
    const std::vector<HWND> children = r->children;
    for (HWND c : children)
        if (QWidget* w = widget_of(c)) w->move(w->pos() + QPoint(dx, dy));
}
