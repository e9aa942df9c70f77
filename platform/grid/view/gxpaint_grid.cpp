// The painting of a grid's visible window: panes, covered blocks, lines,
// headers, the selection and the current cell.
#include <algorithm>
#include <vector>

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/qtbridge.h"

namespace gx {
namespace {

QColor qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

struct span {
    ROWCOL k;
    int a, b;
    int pane;  // 0: header and frozen, 1: scrolled
};

// The lines of one axis that show: the header, the frozen ones, then the
// scrolled ones from first on, until limit.
template <class Size, class Next>
void layout(std::vector<span>& out, ROWCOL count, ROWCOL frozen, ROWCOL first, int limit, Size size, Next next,
            bool first_hidden, int* body_start) {
    long long x = size(0);
    out.push_back({0, 0, static_cast<int>(x), 0});
    for (ROWCOL k = next(0); k != GX_INVALID && k <= frozen && x < limit; k = next(k)) {
        const long long w = size(k);
        out.push_back({k, static_cast<int>(x), static_cast<int>(std::min<long long>(x + w, 0x3FFFFFFF)), 0});
        x += w;
    }
    *body_start = static_cast<int>(std::min<long long>(x, limit));
    for (ROWCOL k = first_hidden ? next(first) : first; k != GX_INVALID && k <= count && x < limit; k = next(k)) {
        const long long w = size(k);
        out.push_back({k, static_cast<int>(x), static_cast<int>(std::min<long long>(x + w, 0x3FFFFFFF)), 1});
        x += w;
    }
}

}  // namespace

void paint_grid(CGXGridWnd& grid, QPainter& p, const QSize& size) {
    GXViewAccess::begin(grid);
    CGXProperties* props = grid.GetProperties();
    p.fillRect(QRect(QPoint(0, 0), size), QColor(Qt::white));
    const ROWCOL rows = grid.GetRowCount(), cols = grid.GetColCount();
    const bool print_look = grid.GetPrintLook();
    const bool black_white = print_look && props->GetBlackWhite();
    const QColor line = black_white ? QColor(Qt::black) : qc(props->GetGridLineColor());
    const bool vert_lines = print_look ? props->GetPrintVertLines() : props->GetDisplayVertLines();
    const bool horz_lines = print_look ? props->GetPrintHorzLines() : props->GetDisplayHorzLines();
    const int zoom = grid.GetZoom();
    ROWCOL cur_r = GX_INVALID, cur_c = GX_INVALID;
    grid.GetCurrentCell(&cur_r, &cur_c);
    const CGXRangeList* selection = grid.GetParam()->GetRangeList();
    const CGXStyle& standard = grid.GetStylesMap()->StandardStyle();

    std::vector<span> vis_cols, vis_rows;
    int body_x = 0, body_y = 0;
    layout(vis_cols, cols, grid.GetFrozenCols(), grid.GetLeftCol(), size.width(),
           [&](ROWCOL c) { return GXViewAccess::zoomed(grid, grid.GetColWidth(c)); },
           [&](ROWCOL c) { return grid.GetNextVisibleCol(c); }, grid.IsColHidden(grid.GetLeftCol()), &body_x);
    layout(vis_rows, rows, grid.GetFrozenRows(), grid.GetTopRow(), size.height(),
           [&](ROWCOL r) { return GXViewAccess::zoomed(grid, grid.GetRowHeight(r)); },
           [&](ROWCOL r) { return grid.GetNextVisibleRow(r); }, grid.IsRowHidden(grid.GetTopRow()), &body_y);
    const int head_w = vis_cols.front().b, head_h = vis_rows.front().b;

    // Covered blocks meeting the panes.
    std::vector<CGXRange> blocks;
    {
        const ROWCOL last_c = vis_cols.back().k, last_r = vis_rows.back().k;
        std::vector<CGXRange> found;
        ROWCOL frozen_last_r = 0;
        for (const span& r : vis_rows)
            if (r.pane == 0) frozen_last_r = r.k;
        GXViewAccess::collect(grid, 0, frozen_last_r, 0, last_c, &found);
        if (vis_rows.back().pane == 1)
            GXViewAccess::collect(grid, grid.GetTopRow(), last_r, 0, last_c, &found);
        for (const CGXRange& b : found)
            if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
    }
    auto in_block = [&](ROWCOL r, ROWCOL c) {
        for (const CGXRange& b : blocks)
            if (r >= b.top && r <= b.bottom && c >= b.left && c <= b.right) return true;
        return false;
    };

    pass_dc dc(p);
    std::vector<std::pair<CGXWndWrapper*, QRect>> windows;
    auto draw_cell = [&](ROWCOL r, ROWCOL c, const QRect& rc) {
        const CGXStyle& composed = GXViewAccess::composed(grid, r, c);
        CGXControl* ctl = grid.GetRegisteredControl(composed.GetControl());
        dc.shown = GXViewAccess::shown(grid, r, c, composed);
        const CString value = grid.GetValueRowCol(r, c);
        ctl->GetControlText(dc.shown, r, c, value.GetString(), composed);
        dc.state.look = ctl->GetLook();
        dc.state.current = r == cur_r && c == cur_c;
        dc.state.selected = !dc.state.current && !selection->IsEmpty() && r != 0 && c != 0 &&
                            selection->FindRange(r, c) != nullptr;
        dc.state.black_white = black_white;
        dc.state.zoom = zoom;
        const CRect cr(rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height());
        dc.begin_cell(rc);
        if (value.IsEmpty()) {
            ctl->Draw(&dc, cr, r, c, composed, &standard);
        } else {
            CGXStyle s = composed;
            s.SetValue(value);
            ctl->Draw(&dc, cr, r, c, s, &standard);
        }
        dc.flush();
        if (dc.state.look == CGXControl::lookWindow)
            windows.emplace_back(static_cast<CGXWndWrapper*>(ctl), rc);
    };

    // Body cells (rows and columns >= 1) outside covered blocks.
    for (const span& r : vis_rows) {
        if (r.k == 0 || r.b == r.a) continue;
        for (const span& c : vis_cols) {
            if (c.k == 0 || c.b == c.a || (!blocks.empty() && in_block(r.k, c.k))) continue;
            draw_cell(r.k, c.k, QRect(c.a, r.a, c.b - c.a - 1, r.b - r.a - 1));
        }
    }
    // Grid lines at each body cell's right and bottom edge.
    const int body_right = vis_cols.size() > 1 ? vis_cols.back().b : head_w;
    const int body_bottom = vis_rows.size() > 1 ? vis_rows.back().b : head_h;
    p.setPen(line);
    if (vert_lines)
        for (const span& c : vis_cols)
            if (c.k != 0 && c.b > c.a) p.drawLine(c.b - 1, head_h, c.b - 1, body_bottom - 1);
    if (horz_lines)
        for (const span& r : vis_rows)
            if (r.k != 0 && r.b > r.a) p.drawLine(head_w, r.b - 1, body_right - 1, r.b - 1);

    // A covered block: once per pane it shows in, over its whole
    // rectangle (as if the rows and columns of other panes were there),
    // clipped to the pane.
    auto pane_extent = [](int pane, int body_start, int end) {
        return pane == 0 ? std::make_pair(0, body_start) : std::make_pair(body_start, end);
    };
    auto draw_block = [&](const CGXRange& b, bool header) {
        for (int rp = 0; rp < 2; ++rp)
            for (int cp = 0; cp < 2; ++cp) {
                long long y0 = 0, y1 = 0, x0 = 0, x1 = 0;
                ROWCOL rf = GX_INVALID, rl = 0, cf = GX_INVALID, cl = 0;
                for (const span& r : vis_rows)
                    if (r.pane == rp && r.k >= b.top && r.k <= b.bottom) {
                        if (rf == GX_INVALID) { rf = r.k; y0 = r.a; }
                        rl = r.k;
                        y1 = r.b;
                    }
                for (const span& c : vis_cols)
                    if (c.pane == cp && c.k >= b.left && c.k <= b.right) {
                        if (cf == GX_INVALID) { cf = c.k; x0 = c.a; }
                        cl = c.k;
                        x1 = c.b;
                    }
                if (rf == GX_INVALID || cf == GX_INVALID) continue;
                for (ROWCOL k = b.top; k < rf; ++k) y0 -= GXViewAccess::zoomed(grid, grid.GetRowHeight(k));
                for (ROWCOL k = rl + 1; k <= b.bottom; ++k) y1 += GXViewAccess::zoomed(grid, grid.GetRowHeight(k));
                for (ROWCOL k = b.left; k < cf; ++k) x0 -= GXViewAccess::zoomed(grid, grid.GetColWidth(k));
                for (ROWCOL k = cl + 1; k <= b.right; ++k) x1 += GXViewAccess::zoomed(grid, grid.GetColWidth(k));
                const auto ry = pane_extent(rp, body_y, size.height());
                const auto rx = pane_extent(cp, body_x, size.width());
                const int inset = header ? 0 : 1;
                QRect rect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) - inset,
                           static_cast<int>(y1 - y0) - inset);
                p.save();
                p.setClipRect(QRect(rx.first, ry.first, rx.second - rx.first, ry.second - ry.first), Qt::IntersectClip);
                draw_cell(b.top, b.left, rect);
                p.restore();
            }
    };
    for (const CGXRange& b : blocks)
        if (b.top != 0 && b.left != 0) draw_block(b, false);

    // Headers: row 0 over the visible columns, column 0 beside the rows.
    if (head_h > 0) {
        for (const span& c : vis_cols)
            if (c.k != 0 && c.b > c.a && !(!blocks.empty() && in_block(0, c.k))) draw_cell(0, c.k, QRect(c.a, 0, c.b - c.a, head_h));
    }
    if (head_w > 0) {
        for (const span& r : vis_rows)
            if (r.k != 0 && r.b > r.a && !(!blocks.empty() && in_block(r.k, 0))) draw_cell(r.k, 0, QRect(0, r.a, head_w, r.b - r.a));
    }
    if (head_h > 0 && head_w > 0) draw_cell(0, 0, QRect(0, 0, head_w, head_h));
    for (const CGXRange& b : blocks)
        if (b.top == 0 || b.left == 0) draw_block(b, true);

    if (print_look && props->GetPrintFrame()) {
        p.setPen(QColor(0, 0, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, body_right - 1, body_bottom - 1));
    }

    // The current cell's frame (over its whole block).
    if (cur_r != GX_INVALID) {
        CGXRange b(cur_r, cur_c);
        grid.GetCoveredCellsRowCol(cur_r, cur_c, b);
        int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
        for (const span& r : vis_rows)
            if (r.k >= b.top && r.k <= b.bottom) {
                if (y0 < 0) y0 = r.a;
                y1 = r.b;
            }
        for (const span& c : vis_cols)
            if (c.k >= b.left && c.k <= b.right) {
                if (x0 < 0) x0 = c.a;
                x1 = c.b;
            }
        if (x0 >= 0 && y0 >= 0) {
            p.setPen(QPen(QColor(0, 0, 0), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2));
        }
    }
    GXViewAccess::wrappers_seen(grid, windows);
}

}  // namespace gx

