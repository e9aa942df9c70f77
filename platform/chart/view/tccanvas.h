#pragma once
// PRIVATE to plat_chart: the widget behind a "TChart" window. It paints
// the window's chart at its own size, with the zoom rectangle while the
// user drags one.
#include <QWidget>

#include "mfc/wnd/qtbridge.h"

class CTCHTChart;

namespace tcview {

class ChartCanvas : public QWidget {
public:
    explicit ChartCanvas(QWidget* parent);
    CTCHTChart* chart_window() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace tcview
