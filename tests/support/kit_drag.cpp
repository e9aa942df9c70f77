// User simulation of a drag inside DoDragDrop, and the screen as the user
// sees it (drag images are windows of their own).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "mfc/wnd/oledrag.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace mxtest {
namespace {

struct last_point {
    HWND w = nullptr;
    int x = 0;
    int y = 0;
};
last_point g_last;

}  // namespace

bool drag_over(HWND target, int x, int y, UINT mods) {
    if (!mx::drag_active()) return false;
    // From the last point in the same window, else from its corner.
    last_point from = g_last.w == target ? g_last : last_point{target, 0, 0};
    DWORD keys = mx::drag_button() | (mods & (MK_SHIFT | MK_CONTROL));
    constexpr int kSteps = 3;
    for (int k = 1; k <= kSteps && mx::drag_active(); ++k) {
        POINT p{from.x + (x - from.x) * k / kSteps, from.y + (y - from.y) * k / kSteps};
        mx::drag_hover(target, p, keys);
    }
    g_last = last_point{target, x, y};
    return mx::drag_active();
}

bool drag_to(HWND target, int x, int y, UINT mods) {
    if (!drag_over(target, x, y, mods)) return false;
    mx::drag_finish(true);
    g_last = last_point{};
    return true;
}

image grab_screen(int x, int y, int width, int height) {
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    std::vector<QWidget*> tops;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) tops.push_back(w);
    // Tool-tip windows (drag images) stay above the others.
    std::stable_partition(tops.begin(), tops.end(),
                          [](QWidget* w) { return w->windowType() != Qt::ToolTip; });
    {
        QPainter p(&canvas);
        for (QWidget* w : tops) p.drawPixmap(w->geometry().topLeft() - QPoint(x, y), w->grab());
    }
    image out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            QRgb c = canvas.pixel(col, row);
            out.pixels[static_cast<std::size_t>(row) * width + col] = RGB(qRed(c), qGreen(c), qBlue(c));
        }
    return out;
}

}  // namespace mxtest
