#pragma once
// PRIVATE to plat_grid: the widget behind a "GXWND" window: the painted
// cells, two scroll bars, the in-place editor and the drop-down list.
// A key reaches the editor once, whether the editor holds the focus or the
// canvas does: what the editor leaves (a key it has no use for, a release)
// goes on to the canvas as the grid's own key, never back to the editor.
#include <QKeyEvent>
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
    // The key event the editor just left unhandled, on its way up to the
    // canvas (null when none).
    const QEvent* left_by_editor = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The editor's own keys (Enter, Escape, Up, Down): true when the key
    // was one of them and is done.
    bool editor_key(QKeyEvent* k);
};

// The canvas of a grid window (null when the window has another widget).
GridCanvas* canvas_of(HWND w);

}  // namespace gx
