// Explicit updates. Redraw off is Qt's "updates disabled" on the widget
// (which Qt also sets on its children); an explicit update lifts it for the
// one synchronous repaint and puts it back, so nothing invalidated while
// redraw was off is painted later by the loop.
#include "mfc/wnd/redraw.h"

#include <QWidget>

#include <vector>

#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/screen.h"

namespace mx {
namespace {

bool under_lock(HWND w) {
    HWND locked = locked_window();
    if (!locked) return false;
    for (window_record* r = table_get(w); r; r = (r->style & WS_CHILD) ? table_get(r->parent) : nullptr)
        if (r->hwnd == locked) return true;
    return false;
}

void collect_disabled(QWidget* q, std::vector<QWidget*>& out) {
    for (QObject* o : q->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow()) continue;
        if (c->testAttribute(Qt::WA_UpdatesDisabled)) out.push_back(c);
        collect_disabled(c, out);
    }
}

}  // namespace

void paint_now(HWND w) {
    window_record* r = table_get(w);
    QWidget* q = r ? r->widget.data() : nullptr;
    if (!q || !q->isVisible()) return;
    if (under_lock(w)) return;
    std::vector<QWidget*> lifted;
    for (QWidget* a = q; a; a = a->isWindow() ? nullptr : a->parentWidget())
        if (a->testAttribute(Qt::WA_UpdatesDisabled)) lifted.push_back(a);
    collect_disabled(q, lifted);
    for (QWidget* a : lifted) a->setAttribute(Qt::WA_UpdatesDisabled, false);
    q->repaint();
    for (QWidget* a : lifted) a->setAttribute(Qt::WA_UpdatesDisabled, true);
}

}  // namespace mx
