// Clicks on the days of a month calendar.
#include <QCalendarWidget>
#include <QTableView>

#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace mxtest {

// row and col are zero-based indexes into the inner table's model, not dates; a position outside
// it gives false without a click.
bool click_calendar_cell(HWND calendar, int row, int col) {
    mx::window_record* r = mx::table_get(calendar);
    auto* cal = r ? qobject_cast<QCalendarWidget*>(r->widget.data()) : nullptr;
    auto* view = cal ? cal->findChild<QTableView*>() : nullptr;
    if (!view || !view->model() || row < 0 || col < 0 || row >= view->model()->rowCount() ||
        col >= view->model()->columnCount())
        return false;
    const QRect cell = view->visualRect(view->model()->index(row, col));
    // visualRect answers in viewport coordinates, while click_inside takes the calendar's own and
    // finds the child there itself.
    const QPoint p = view->viewport()->mapTo(cal, cell.center());
    return click_inside(calendar, p.x(), p.y());
}

}  // namespace mxtest
