#pragma once
// PRIVATE to the platform targets: the cell painter, shared by the screen,
// printing and pictures, and the painting of a grid's visible window.
#include <QPainter>
#include <QRect>
#include <QString>

#include "grid/view/gxcontrol.h"

class CGXGridWnd;

namespace gx {

struct cell_state {
    CGXControl::Look look = CGXControl::lookEdit;
    bool current = false;
    bool black_white = false;  // printing in black and white
};

class CellPainter {
public:
    // Draws one cell (interior, text, control look, borders) into rect.
    static void draw(QPainter& p, const QRect& rect, const CGXStyle& style, const CString& shown,
                     const cell_state& state);
    static QFont font_of(const CGXStyle& style);
};

// Paints the window of grid that fits size: headers, the visible body
// cells from the top row and left column, grid lines and the current cell.
// The work depends on the visible cells only, never on the row count.
void paint_grid(CGXGridWnd& grid, QPainter& p, const QSize& size);

}  // namespace gx
