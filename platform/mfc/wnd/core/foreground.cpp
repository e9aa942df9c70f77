// GetForegroundWindow: the window in front of the user, as far as this
// program can know it.
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winmsg.h"

HWND GetForegroundWindow() {
    // While another program is in front, no window of ours is.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return nullptr;
    return mx::table_from_widget(QApplication::activeWindow());
}
