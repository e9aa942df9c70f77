#pragma once
// PRIVATE to plat_chart: the widget behind a "TChart" window. It paints
// the window's chart at its own size, with what the mouse is doing over
// it (the zoom rectangle, a line being drawn, the crosshair) and the zoom
// animation: the picture before the zoom growing from the rectangle to
// the whole plot.
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <string>

#include "chart/model/tcchart.h"
#include "mfc/wnd/qtbridge.h"

class CTCHTChart;

namespace tcview {

// Posted by the canvas after a paint; the window raises event 1 on it.
inline constexpr UINT kPaintedMessage = WM_APP + 0x3C1;

// The axes a tool's values are on: its series' (the first series' when it
// names none), else left and bottom.
void tool_axes(const tchart::Chart& c, const tchart::Tool& t, int* xa, int* ya);
// Shows text as the window's tooltip at pt (client pixels); "" hides it.
void show_tip(HWND w, CPoint pt, const std::string& text);

// The widget of a new "TChart" window.
QWidget* make_chart_canvas(QWidget* parent, DWORD style);

class ChartCanvas : public QWidget {
public:
    explicit ChartCanvas(QWidget* parent);
    CTCHTChart* chart_window() const;
    // Keeps the picture shown now (before a zoom), then shows the zoom
    // from rect (client pixels) for ms milliseconds.
    void keep_picture();
    void animate(const QRect& rect, int ms);
    bool animating() const noexcept { return anim_timer_ != 0; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    QImage before_;
    QRect from_;
    int anim_ms_ = 0;
    int anim_timer_ = 0;
    QElapsedTimer clock_;
};

}  // namespace tcview
