// The cell painter and the painting of a grid's visible window.
#include "grid/view/gxpainter.h"

#include <QFontMetrics>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "grid/view/gxwnd.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/qtbridge.h"

namespace gx {
namespace {

QColor qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QColor bw(const QColor& c, bool black_white) {
    if (!black_white) return c;
    return c == Qt::white ? c : QColor(Qt::black);
}

Qt::Alignment alignment_of(const CGXStyle& s) {
    Qt::Alignment a;
    switch (s.GetHorizontalAlignment() & (DT_CENTER | DT_RIGHT)) {
    case DT_CENTER: a |= Qt::AlignHCenter; break;
    case DT_RIGHT: a |= Qt::AlignRight; break;
    default: a |= Qt::AlignLeft; break;
    }
    switch (s.GetVerticalAlignment() & (DT_VCENTER | DT_BOTTOM)) {
    case DT_VCENTER: a |= Qt::AlignVCenter; break;
    case DT_BOTTOM: a |= Qt::AlignBottom; break;
    default: a |= Qt::AlignTop; break;
    }
    return a;
}

Qt::PenStyle pen_style(UINT s) {
    switch (s) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    case PS_NULL: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

bool checked(const CString& v) {
    double d = 0;
    return GXParseNumber(v.GetString(), &d) && d != 0;
}

// "#BMP(n)": bitmap resource n.
int bitmap_id(const CString& v) {
    if (v.Left(5) != "#BMP(") return 0;
    return std::atoi(v.GetString() + 5);
}

}  // namespace

QFont CellPainter::font_of(const CGXStyle& style) {
    const CGXFont& f = style.GetFont();
    QFont q(mx::to_qstring(f.GetFaceName().GetString()));
    // Points at 96 pixels an inch, as the screen of the dialogs.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.GetSize() * 96.0 / 72.0))));
    q.setBold(f.GetBold());
    q.setItalic(f.GetItalic());
    q.setUnderline(f.GetUnderline());
    return q;
}

void CellPainter::draw(QPainter& p, const QRect& rect, const CGXStyle& style, const CString& shown,
                       const cell_state& st) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    p.save();
    p.setClipRect(rect);
    const CGXBrush& brush = style.GetInterior();
    if (brush.GetStyle() != BS_NULL) p.fillRect(rect, st.black_white ? QColor(Qt::white) : qc(brush.GetColor()));

    if (st.look == CGXControl::lookHeader) {
        // A raised button face.
        p.setPen(QColor(255, 255, 255));
        p.drawLine(rect.topLeft(), QPoint(rect.right(), rect.top()));
        p.drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom()));
        p.setPen(QColor(160, 160, 160));
        p.drawLine(QPoint(rect.left(), rect.bottom()), rect.bottomRight());
        p.drawLine(QPoint(rect.right(), rect.top()), rect.bottomRight());
    }

    QRect text_rect = rect.adjusted(2, 1, -2, -1);
    const QColor text_colour =
        style.GetEnabled() ? bw(qc(style.GetTextColor()), st.black_white) : QColor(128, 128, 128);

    if (st.look == CGXControl::lookCheckBox) {
        const int box = 13;
        int x = rect.left() + 3;
        if (style.GetHorizontalAlignment() & DT_CENTER) x = rect.left() + (rect.width() - box) / 2;
        if (style.GetHorizontalAlignment() & DT_RIGHT) x = rect.right() - box - 2;
        QRect b(x, rect.top() + (rect.height() - box) / 2, box, box);
        p.fillRect(b, style.GetEnabled() && !style.GetReadOnly() ? QColor(Qt::white) : QColor(240, 240, 240));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(b.adjusted(0, 0, -1, -1));
        if (checked(style.GetValue())) {
            QPen pen(text_colour, 2);
            p.setPen(pen);
            p.drawLine(b.left() + 3, b.top() + 6, b.left() + 5, b.top() + 9);
            p.drawLine(b.left() + 5, b.top() + 9, b.left() + 10, b.top() + 3);
        }
        p.restore();
        return;
    }

    if (st.look == CGXControl::lookDropDown && st.current) {
        // The drop-down button on the current cell.
        QRect b(rect.right() - 15, rect.top() + 1, 15, rect.height() - 2);
        p.fillRect(b, QColor(240, 240, 240));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(b.adjusted(0, 0, -1, -1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));
        const QPoint c = b.center();
        const QPoint tri[3] = {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 4, c.y() - 1), QPoint(c.x(), c.y() + 3)};
        p.drawPolygon(tri, 3);
        p.setBrush(Qt::NoBrush);
        text_rect.setRight(b.left() - 2);
    }

    if (int id = (st.look == CGXControl::lookStatic ? bitmap_id(shown) : 0)) {
        QPixmap pm = mx::load_resource_pixmap("BITMAP", id);
        if (!pm.isNull()) {
            QRect pr(QPoint(0, 0), pm.size());
            pr.moveCenter(rect.center());
            p.drawPixmap(pr.topLeft(), pm);
        }
    } else if (!shown.IsEmpty()) {
        p.setFont(font_of(style));
        p.setPen(text_colour);
        int flags = static_cast<int>(alignment_of(style));
        if (style.GetWrapText()) flags |= Qt::TextWordWrap;
        p.drawText(text_rect, flags, mx::to_qstring(shown.GetString()));
    }

    // Borders the style sets.
    for (int side = 0; side < 4; ++side) {
        const CGXPen& pen = style.GetBorders(static_cast<GXBorderType>(side));
        if (pen.GetStyle() == PS_NULL) continue;
        p.setPen(QPen(bw(qc(pen.GetColor()), st.black_white), std::max(1, pen.GetWidth()), pen_style(pen.GetStyle())));
        switch (side) {
        case gxBorderTop: p.drawLine(rect.topLeft(), rect.topRight()); break;
        case gxBorderLeft: p.drawLine(rect.topLeft(), rect.bottomLeft()); break;
        case gxBorderBottom: p.drawLine(rect.bottomLeft(), rect.bottomRight()); break;
        default: p.drawLine(rect.topRight(), rect.bottomRight()); break;
        }
    }
    p.restore();
}

void paint_grid(CGXGridWnd& grid, QPainter& p, const QSize& size) {
    CGXProperties* props = grid.GetProperties();
    p.fillRect(QRect(QPoint(0, 0), size), QColor(Qt::white));
    const ROWCOL rows = grid.GetRowCount(), cols = grid.GetColCount();
    const int head_h = grid.GetRowHeight(0), head_w = grid.GetColWidth(0);
    const bool print_look = grid.GetPrintLook();
    const bool black_white = print_look && props->GetBlackWhite();
    const QColor line = black_white ? QColor(Qt::black) : qc(props->GetGridLineColor());
    const bool vert_lines = print_look ? props->GetPrintVertLines() : props->GetDisplayVertLines();
    const bool horz_lines = print_look ? props->GetPrintHorzLines() : props->GetDisplayHorzLines();
    ROWCOL cur_r = GX_INVALID, cur_c = GX_INVALID;
    grid.GetCurrentCell(&cur_r, &cur_c);

    auto paint_cell = [&](ROWCOL r, ROWCOL c, const QRect& rc) {
        CGXStyle s;
        grid.ComposeStyleRowCol(r, c, &s);
        cell_state st;
        st.look = grid.GetRegisteredControl(s.GetControl())->GetLook();
        st.current = r == cur_r && c == cur_c;
        st.black_white = black_white;
        CellPainter::draw(p, rc, s, grid.GetFormattedValueRowCol(r, c), st);
    };

    // The columns and rows that show, with their pixel spans.
    struct span { ROWCOL k; int a, b; };
    std::vector<span> vis_cols, vis_rows;
    for (ROWCOL c = grid.GetLeftCol(), x = head_w; c <= cols && static_cast<int>(x) < size.width(); ++c) {
        int w = grid.GetColWidth(c);
        vis_cols.push_back({c, static_cast<int>(x), static_cast<int>(x) + w});
        x += w;
    }
    for (ROWCOL r = grid.GetTopRow(), y = head_h; r <= rows && static_cast<int>(y) < size.height(); ++r) {
        int h = grid.GetRowHeight(r);
        vis_rows.push_back({r, static_cast<int>(y), static_cast<int>(y) + h});
        y += h;
    }

    for (const span& r : vis_rows) {
        if (r.b == r.a) continue;
        for (const span& c : vis_cols) {
            if (c.b == c.a) continue;
            paint_cell(r.k, c.k, QRect(c.a, r.a, c.b - c.a - 1, r.b - r.a - 1));
        }
    }
    // Grid lines at each body cell's right and bottom edge.
    const int body_right = vis_cols.empty() ? head_w : vis_cols.back().b;
    const int body_bottom = vis_rows.empty() ? head_h : vis_rows.back().b;
    p.setPen(line);
    if (vert_lines)
        for (const span& c : vis_cols)
            if (c.b > c.a) p.drawLine(c.b - 1, head_h, c.b - 1, body_bottom - 1);
    if (horz_lines)
        for (const span& r : vis_rows)
            if (r.b > r.a) p.drawLine(head_w, r.b - 1, body_right - 1, r.b - 1);

    // Headers: row 0 over the visible columns, column 0 beside the rows.
    if (head_h > 0) {
        for (const span& c : vis_cols)
            if (c.b > c.a) paint_cell(0, c.k, QRect(c.a, 0, c.b - c.a, head_h));
    }
    if (head_w > 0) {
        for (const span& r : vis_rows)
            if (r.b > r.a) paint_cell(r.k, 0, QRect(0, r.a, head_w, r.b - r.a));
    }
    if (head_h > 0 && head_w > 0) paint_cell(0, 0, QRect(0, 0, head_w, head_h));

    if (print_look && props->GetPrintFrame()) {
        p.setPen(QColor(0, 0, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, body_right - 1, body_bottom - 1));
    }

    // The current cell's frame.
    for (const span& r : vis_rows) {
        if (r.k != cur_r) continue;
        for (const span& c : vis_cols) {
            if (c.k != cur_c) continue;
            p.setPen(QPen(QColor(0, 0, 0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(c.a + 1, r.a + 1, c.b - c.a - 2, r.b - r.a - 2));
        }
    }
}

}  // namespace gx
