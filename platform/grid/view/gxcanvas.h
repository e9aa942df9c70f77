#pragma once
// PRIVATE to plat_grid: the widget behind a "GXWND" window: the painted
// cells, two scroll bars, the in-place editor and the drop-down list.
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include "mfc/wnd/qtbridge.h"

class CGXGridWnd;

namespace gx {

class GridCanvas : public QWidget {
public:
    explicit GridCanvas(QWidget* parent);

    CGXGridWnd* grid() const;
    // The cell area (the widget less the scroll bars that show).
    QSize cell_area() const;
    // Shows, hides and sets the scroll bars from the grid's state.
    void update_bars();

    QScrollBar* vbar = nullptr;
    QScrollBar* hbar = nullptr;
    QLineEdit* editor = nullptr;
    QListWidget* list = nullptr;
    bool syncing = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The canvas of a grid window (null when the window has another widget).
GridCanvas* canvas_of(HWND w);

}  // namespace gx
