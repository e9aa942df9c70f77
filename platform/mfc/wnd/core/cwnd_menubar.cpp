// A window's menu: kept with any window, shown as a bar above the client
// area of a top-level one.
#include <QMenuBar>

#include "mfc/wnd/menu.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/screen.h"

namespace mx {
namespace {
// Menu bars alive: without any, no window has a client top to look up.
int g_bars = 0;
}  // namespace

int client_top(const QWidget* w) noexcept {
    if (!g_bars || !w || !w->isWindow()) return 0;
    window_record* r = table_get(table_from_widget(w));
    return r && r->menu_bar ? r->menu_bar->height() : 0;
}

int parent_client_top(const QWidget* child) noexcept {
    return child && !child->isWindow() ? client_top(child->parentWidget()) : 0;
}

}  // namespace mx

namespace {

// The bar's height: the system's menu height.
int bar_height() { return GetSystemMetrics(SM_CYMENU); }

// Moves the window's children by dy, keeping their client places while
// the client area's top moves.
void shift_children(mx::window_record* r, int dy) {
    if (!dy) return;
    for (HWND k : r->children)
        if (mx::window_record* c = mx::table_get(k); c && c->widget && !c->widget->isWindow())
            c->widget->move(c->widget->pos() + QPoint(0, dy));
}

}  // namespace

BOOL CWnd::SetMenu(CMenu* menu) {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r) return FALSE;
    r->menu = menu ? menu->m_hMenu : nullptr;
    QWidget* q = r->widget.data();
    if ((r->style & WS_CHILD) || !q || !q->isWindow()) return TRUE;  // a child shows no menu
    const int before = mx::client_top(q);
    if (r->menu && !r->menu_bar) {
        auto* bar = new QMenuBar(q);
        bar->setNativeMenuBar(false);
        ++mx::g_bars;
        QObject::connect(bar, &QObject::destroyed, [] { --mx::g_bars; });
        r->menu_bar = bar;
    } else if (!r->menu && r->menu_bar) {
        delete r->menu_bar.data();
        r->menu_bar = nullptr;
    }
    if (r->menu_bar) {
        r->menu_bar->setGeometry(0, 0, q->width(), bar_height());
        r->menu_bar->raise();
        r->menu_bar->show();
    }
    DrawMenuBar();
    const int after = mx::client_top(q);
    if (after != before) {
        shift_children(r, after - before);
        // The window keeps its rectangle: the client area changed size.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(q->width(), q->height() - after));
        q->update();
    }
    return TRUE;
}

CMenu* CWnd::GetMenu() const {
    mx::window_record* r = mx::table_get(m_hWnd);
    return r && r->menu ? CMenu::FromHandle(r->menu) : nullptr;
}

void CWnd::DrawMenuBar() {
    mx::window_record* r = mx::table_get(m_hWnd);
    if (!r || !r->menu_bar) return;
    mx::fill_menu_bar(static_cast<QMenuBar*>(r->menu_bar.data()), r->menu, m_hWnd);
}
