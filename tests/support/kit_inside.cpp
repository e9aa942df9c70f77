// Clicks that reach the inner widgets of composite controls.
#include <QTest>
#include <QWidget>

#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace mxtest {

bool click_inside(HWND w, int x, int y) {
    mx::window_record* r = mx::table_get(w);
    QWidget* q = r ? r->widget.data() : nullptr;
    if (!q) return false;
    QWidget* target = q->childAt(x, y);
    if (!target) target = q;
    QPoint at = target == q ? QPoint(x, y) : target->mapFrom(q, QPoint(x, y));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

}  // namespace mxtest
