#pragma once
// PRIVATE to the platform targets: the cell painter, shared by the screen,
// printing and pictures, and the painting of a grid's visible window.
#include <QPainter>
#include <QRect>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "grid/view/gxcontrol.h"
#include "mfc/wnd/gdi.h"

class CGXGridWnd;
namespace mx {
struct dc_record;
struct gdi_object;
}  // namespace mx

namespace gx {

struct cell_state {
    CGXControl::Look look = CGXControl::lookEdit;
    bool current = false;
    bool selected = false;
    bool black_white = false;  // printing in black and white
    int zoom = 100;
    bool flat = false;  // a header whose base style sets every border to a null pen: no button face
};

// True when the base style sets all four borders, each a null pen.
bool null_borders(const CGXStyle& base);

class CellPainter {
public:
    // Draws one cell (interior, text, control look, borders) into rect.
    static void draw(QPainter& p, const QRect& rect, const CGXStyle& style, const CString& shown,
                     const cell_state& state);
    static QFont font_of(const CGXStyle& style, int zoom = 100);
    // The text into rect with Qt's flags, turned by the font's orientation
    // (counter-clockwise about the rectangle's centre).
    static void draw_text(QPainter& p, const QRect& rect, const CGXStyle& style, const QString& text,
                          int flags);
    // Qt's line for a pen style (PS_SOLID ... PS_NULL).
    static Qt::PenStyle line_style(UINT pen_style);
    // The style's alignment as Qt's flags.
    static Qt::Alignment alignment(const CGXStyle& style);
    // Bitmap n of a "#BMP(n)" text (0 for other texts).
    static int bitmap_id(const CString& text);
    static bool draw_bitmap(QPainter& p, const QRect& rect, int id, DWORD dt_align);
};

// The DC of one painting pass: the painter it draws with and what the
// painter needs of the cell being drawn (its shown text and state).
// GDI calls on it (a control's own Draw) paint a memory DC whose bitmap
// covers the cell: a transparent surface made on the first drawing call,
// with the viewport origin at the cell so client coordinates land on it.
// flush() lays what was drawn over the painter and clears the surface;
// a cell that draws only through the painter costs no surface.
// On paper the pass is the printer DC itself (printer below): GDI calls
// draw on the page with the DC's mapping, IsPrinting answers TRUE and the
// handle is the printer's.
class pass_dc : public CDC {
public:
    explicit pass_dc(QPainter& p);
    pass_dc(QPainter& p, HDC printer);
    ~pass_dc() override;
    pass_dc(const pass_dc&) = delete;
    pass_dc& operator=(const pass_dc&) = delete;

    QPainter& painter;
    CString shown;
    cell_state state;

    // Points the surface at rect (painter coordinates) for the next cell,
    // selecting it again and resetting the viewport origin.
    void begin_cell(const QRect& rect);
    // Lays the surface over the painter when something was drawn on it.
    void flush() {
        if (!surface_->isNull()) composite();
    }

private:
    void composite();
    std::shared_ptr<mx::dc_record> record_;
    std::shared_ptr<mx::gdi_object> bitmap_;
    HBITMAP hbitmap_ = nullptr;
    QImage* surface_ = nullptr;  // the bitmap's image: null until drawn on
    QPoint origin_;
    bool borrowed_ = false;  // m_hDC is the printer's, not ours
};
// The pass DC behind dc, or null for other DCs.
pass_dc* pass_of(CDC* dc);

// Paints the window of grid that fits size: the four panes (corner, frozen
// rows, frozen columns, body), covered blocks once over their rectangle,
// grid lines, the selection and the current cell's frame. The work
// depends on the visible cells only, never on the row count or the hidden
// rows.
void paint_grid(CGXGridWnd& grid, QPainter& p, const QSize& size);

}  // namespace gx

// What the painter reads of the grid beyond its public calls.
struct GXViewAccess {
    static void begin(const CGXGridWnd& g);
    static const CGXStyle& composed(const CGXGridWnd& g, ROWCOL r, ROWCOL c);
    // The header base style a header cell inherits (the column headers'
    // for header rows, the row headers' for header columns); null for
    // other cells.
    static const CGXStyle* header_base(const CGXGridWnd& g, ROWCOL r, ROWCOL c);
    // The fill handle's square (empty when it does not show) and, while
    // cells are dragged, the outline where they would go (empty when none).
    static void drag_marks(const CGXGridWnd& g, QRect* handle, QRect* outline);
    static CString shown(const CGXGridWnd& g, ROWCOL r, ROWCOL c, const CGXStyle& s);
    static long long zoomed(const CGXGridWnd& g, long long px);
    static void collect(const CGXGridWnd& g, ROWCOL r0, ROWCOL r1, ROWCOL c0, ROWCOL c1,
                        std::vector<CGXRange>* out);
    // A window cell seen while painting: the rectangle of its cell (its
    // whole covered block) and the pane it shows in.
    struct wrapper_seen {
        CGXWndWrapper* wrapper;
        QRect rect, pane;
    };
    // Places the window cells' windows: over the cells seen, hidden
    // otherwise; a window reaching out of its pane is cut to it, so it never
    // lies over the headers or the frozen lines.
    static void wrappers_seen(CGXGridWnd& g, std::vector<wrapper_seen>& seen);
};
