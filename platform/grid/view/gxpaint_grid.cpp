// The painting of a grid's visible window: panes, covered blocks, lines,
// headers, the selection and the current cell.
#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <unordered_map>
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
void layout(std::vector<span>& out, ROWCOL count, ROWCOL frozen, ROWCOL first, int limit, Size size,
            Next next, bool first_hidden, int* body_start) {
    long long x = size(0);
    out.push_back({0, 0, static_cast<int>(x), 0});
    for (ROWCOL k = next(0); k != GX_INVALID && k <= frozen && x < limit; k = next(k)) {
        const long long w = size(k);
        out.push_back({k, static_cast<int>(x), static_cast<int>(std::min<long long>(x + w, 0x3FFFFFFF)), 0});
        x += w;
    }
    *body_start = static_cast<int>(std::min<long long>(x, limit));
    for (ROWCOL k = first_hidden ? next(first) : first; k != GX_INVALID && k <= count && x < limit;
         k = next(k)) {
        const long long w = size(k);
        out.push_back({k, static_cast<int>(x), static_cast<int>(std::min<long long>(x + w, 0x3FFFFFFF)), 1});
        x += w;
    }
}

// A text that runs on over empty cells: its cell, the rectangle it is
// aligned in and the one it may paint (its pane's part of that).
struct floater {
    ROWCOL r, c;
    CString text;
    QRect ext, clip;
};

// A style's font as the floating texts are measured in it, made once a
// paint: its metrics at the zoom and the part of its texts' width keys
// that names the font and the zoom.
struct font_measure {
    const CGXStyle* style;
    QFontMetrics metrics;
    std::string key;
};
using metrics_cache = std::vector<font_measure>;

// The width of text in m's font, kept for the next paints (the same texts
// show again and again while the grid scrolls).
int text_width(const font_measure& m, const CString& text) {
    static std::unordered_map<std::string, int> widths;
    static std::string k;  // the key, its room kept from call to call
    k.assign(m.key);
    k += text.str();
    auto it = widths.find(k);
    if (it != widths.end()) return it->second;
    if (widths.size() >= 4096) widths.clear();
    const int w = m.metrics.horizontalAdvance(mx::to_qstring(text.GetString()));
    widths.emplace(k, w);
    return w;
}

// The shown texts of row r's visible columns into texts (empty[i]: the
// cell shows nothing and may be run over), and the row's floating texts
// into floats in column order.
void find_floats(CGXGridWnd& grid, const span& r, const std::vector<span>& cols,
                 const std::vector<CGXRange>& blocks, int zoom, std::vector<CString>& texts,
                 std::vector<char>& empty, std::vector<floater>& floats, metrics_cache& metrics) {
    const std::size_t n = cols.size();
    texts.assign(n, CString());
    empty.assign(n, 0);
    auto blocked = [&](ROWCOL c) {
        for (const CGXRange& b : blocks)
            if (r.k >= b.top && r.k <= b.bottom && c >= b.left && c <= b.right) return true;
        return false;
    };
    std::vector<char> plain(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (cols[i].k == 0 || cols[i].b == cols[i].a) continue;
        const CGXStyle& s = GXViewAccess::composed(grid, r.k, cols[i].k);
        CGXControl* ctl = grid.GetRegisteredControl(s.GetControl());
        texts[i] = GXViewAccess::shown(grid, r.k, cols[i].k, s);
        const CString value = grid.GetValueRowCol(r.k, cols[i].k);
        ctl->GetControlText(texts[i], r.k, cols[i].k, value.GetString(), s);
        const CGXControl::Look look = ctl->GetLook();
        const bool text_look = look == CGXControl::lookEdit || look == CGXControl::lookStatic;
        const bool in_block = !blocks.empty() && blocked(cols[i].k);
        empty[i] = texts[i].IsEmpty() && text_look && !in_block;
        plain[i] = !texts[i].IsEmpty() && text_look && !in_block && !s.GetWrapText() &&
                   s.GetFont().GetOrientation() % 3600 == 0 && CellPainter::bitmap_id(texts[i]) == 0;
    }
    floats.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!plain[i]) continue;
        const CGXStyle& s = GXViewAccess::composed(grid, r.k, cols[i].k);
        const int own = cols[i].b - cols[i].a;
        // Composed styles are shared, so their metrics are looked up by
        // address; a text that fits even at the widest glyph is not measured.
        auto m = std::find_if(metrics.begin(), metrics.end(), [&](const auto& e) { return e.style == &s; });
        if (m == metrics.end()) {
            std::string key = s.GetFont().GetDescription().str();
            key += '\x01';
            key += std::to_string(zoom);
            key += '\x01';
            m = metrics.insert(metrics.end(),
                               {&s, QFontMetrics(CellPainter::font_of(s, zoom)), std::move(key)});
        }
        if (static_cast<long long>(m->metrics.maxWidth()) * texts[i].GetLength() + 4 <= own) continue;
        const int need = text_width(*m, texts[i]) + 4;
        if (need <= own) continue;
        const DWORD h = s.GetHorizontalAlignment() & (DT_CENTER | DT_RIGHT);
        // A neighbour j of i may be run over: same pane, no hidden column
        // between, nothing shown.
        auto open = [&](std::size_t j, std::size_t from) {
            return cols[j].k != 0 && cols[j].pane == cols[i].pane && empty[j] &&
                   (j > from ? cols[j].k == cols[from].k + 1 : cols[from].k == cols[j].k + 1);
        };
        std::size_t lo = i, hi = i;
        int right_more = h == DT_RIGHT ? 0 : (h == DT_CENTER ? (need - own + 1) / 2 : need - own);
        int left_more = h == DT_RIGHT ? need - own : (h == DT_CENTER ? (need - own + 1) / 2 : 0);
        while (right_more > 0 && hi + 1 < n && open(hi + 1, hi)) {
            ++hi;
            right_more -= cols[hi].b - cols[hi].a;
        }
        while (left_more > 0 && lo > 0 && open(lo - 1, lo)) {
            --lo;
            left_more -= cols[lo].b - cols[lo].a;
        }
        if (lo == i && hi == i) continue;
        // Centred text stays centred on its own cell.
        int x0 = cols[lo].a, x1 = cols[hi].b;
        if (h == DT_CENTER) {
            const int half = std::min(cols[i].a - x0 + own / 2, x1 - cols[i].a - own / 2);
            x0 = cols[i].a + own / 2 - half;
            x1 = cols[i].a + own / 2 + half;
        }
        const QRect ext(x0, r.a, x1 - x0 - 1, r.b - r.a - 1);
        const QRect reach(cols[lo].a, r.a, cols[hi].b - cols[lo].a - 1, r.b - r.a - 1);
        floats.push_back({r.k, cols[i].k, texts[i], ext, reach});
        for (std::size_t j = lo; j <= hi; ++j) empty[j] = 0;  // taken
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
    layout(
        vis_cols, cols, grid.GetFrozenCols(), grid.GetLeftCol(), size.width(),
        [&](ROWCOL c) { return GXViewAccess::zoomed(grid, grid.GetColWidth(c)); },
        [&](ROWCOL c) { return grid.GetNextVisibleCol(c); }, grid.IsColHidden(grid.GetLeftCol()), &body_x);
    layout(
        vis_rows, rows, grid.GetFrozenRows(), grid.GetTopRow(), size.height(),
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
    std::vector<GXViewAccess::wrapper_seen> windows;
    // The pane the cell being drawn shows in (a block's window is cut to it).
    QRect cell_pane(0, 0, size.width(), size.height());
    // shown: the text to draw when the caller worked it out (a floating
    // text's cell draws none; the text comes after).
    auto draw_cell = [&](ROWCOL r, ROWCOL c, const QRect& rc, const CString* shown = nullptr) {
        const CGXStyle& composed = GXViewAccess::composed(grid, r, c);
        CGXControl* ctl = grid.GetRegisteredControl(composed.GetControl());
        const CString value = grid.GetValueRowCol(r, c);
        if (shown) {
            dc.shown = *shown;
        } else {
            dc.shown = GXViewAccess::shown(grid, r, c, composed);
            ctl->GetControlText(dc.shown, r, c, value.GetString(), composed);
        }
        dc.state.look = ctl->GetLook();
        dc.state.current = r == cur_r && c == cur_c;
        dc.state.selected = !dc.state.current && !selection->IsEmpty() && r != 0 && c != 0 &&
                            selection->FindRange(r, c) != nullptr;
        dc.state.black_white = black_white;
        dc.state.zoom = zoom;
        const CGXStyle* base =
            dc.state.look == CGXControl::lookHeader ? GXViewAccess::header_base(grid, r, c) : nullptr;
        dc.state.flat = base && null_borders(*base);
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
            windows.push_back({static_cast<CGXWndWrapper*>(ctl), rc, cell_pane});
    };

    // Body cells (rows and columns >= 1) outside covered blocks; with float
    // cells on, the texts that run on over their neighbours are drawn
    // after the row's cells.
    const bool floating = grid.GetFloatCellsMode() != 0;
    std::vector<floater> floats, row_floats;
    std::vector<CString> texts;
    std::vector<char> empty;
    metrics_cache metrics;
    static const CString none;
    for (const span& r : vis_rows) {
        if (r.k == 0 || r.b == r.a) continue;
        if (floating) find_floats(grid, r, vis_cols, blocks, zoom, texts, empty, row_floats, metrics);
        std::size_t next_float = 0;
        for (std::size_t i = 0; i < vis_cols.size(); ++i) {
            const span& c = vis_cols[i];
            if (c.k == 0 || c.b == c.a || (!blocks.empty() && in_block(r.k, c.k))) continue;
            const bool floats_here = next_float < row_floats.size() && row_floats[next_float].c == c.k;
            if (floats_here) ++next_float;
            draw_cell(r.k, c.k, QRect(c.a, r.a, c.b - c.a - 1, r.b - r.a - 1),
                      floats_here ? &none
                      : floating  ? &texts[i]
                                  : nullptr);
        }
        floats.insert(floats.end(), row_floats.begin(), row_floats.end());
    }
    // Grid lines at each body cell's right and bottom edge.
    const int body_right = vis_cols.size() > 1 ? vis_cols.back().b : head_w;
    const int body_bottom = vis_rows.size() > 1 ? vis_rows.back().b : head_h;
    p.setPen(QPen(line, 1, CellPainter::line_style(props->GetGridLineStyle())));
    if (vert_lines)
        for (const span& c : vis_cols)
            if (c.k != 0 && c.b > c.a) p.drawLine(c.b - 1, head_h, c.b - 1, body_bottom - 1);
    if (horz_lines)
        for (const span& r : vis_rows)
            if (r.k != 0 && r.b > r.a) p.drawLine(head_w, r.b - 1, body_right - 1, r.b - 1);
    for (const floater& f : floats) {
        const CGXStyle& s = GXViewAccess::composed(grid, f.r, f.c);
        p.save();
        p.setClipRect(f.clip, Qt::IntersectClip);
        p.setFont(CellPainter::font_of(s, zoom));
        p.setPen(s.GetEnabled() ? (black_white ? QColor(Qt::black) : qc(s.GetTextColor()))
                                : QColor(128, 128, 128));
        p.drawText(f.ext.adjusted(2, 1, -2, -1), static_cast<int>(CellPainter::alignment(s)),
                   mx::to_qstring(f.text.GetString()));
        p.restore();
    }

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
                        if (rf == GX_INVALID) {
                            rf = r.k;
                            y0 = r.a;
                        }
                        rl = r.k;
                        y1 = r.b;
                    }
                for (const span& c : vis_cols)
                    if (c.pane == cp && c.k >= b.left && c.k <= b.right) {
                        if (cf == GX_INVALID) {
                            cf = c.k;
                            x0 = c.a;
                        }
                        cl = c.k;
                        x1 = c.b;
                    }
                if (rf == GX_INVALID || cf == GX_INVALID) continue;
                for (ROWCOL k = b.top; k < rf; ++k) y0 -= GXViewAccess::zoomed(grid, grid.GetRowHeight(k));
                for (ROWCOL k = rl + 1; k <= b.bottom; ++k)
                    y1 += GXViewAccess::zoomed(grid, grid.GetRowHeight(k));
                for (ROWCOL k = b.left; k < cf; ++k) x0 -= GXViewAccess::zoomed(grid, grid.GetColWidth(k));
                for (ROWCOL k = cl + 1; k <= b.right; ++k)
                    x1 += GXViewAccess::zoomed(grid, grid.GetColWidth(k));
                const auto ry = pane_extent(rp, body_y, size.height());
                const auto rx = pane_extent(cp, body_x, size.width());
                const int inset = header ? 0 : 1;
                QRect rect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) - inset,
                           static_cast<int>(y1 - y0) - inset);
                const QRect pane(rx.first, ry.first, rx.second - rx.first, ry.second - ry.first);
                p.save();
                p.setClipRect(pane, Qt::IntersectClip);
                // A body block's window stays off the headers as well.
                cell_pane =
                    header ? pane : pane.intersected(QRect(head_w, head_h, size.width(), size.height()));
                draw_cell(b.top, b.left, rect);
                cell_pane = QRect(0, 0, size.width(), size.height());
                p.restore();
            }
    };
    for (const CGXRange& b : blocks)
        if (b.top != 0 && b.left != 0) draw_block(b, false);

    // Headers: row 0 over the visible columns, column 0 beside the rows.
    if (head_h > 0) {
        for (const span& c : vis_cols)
            if (c.k != 0 && c.b > c.a && !(!blocks.empty() && in_block(0, c.k)))
                draw_cell(0, c.k, QRect(c.a, 0, c.b - c.a, head_h));
    }
    if (head_w > 0) {
        for (const span& r : vis_rows)
            if (r.k != 0 && r.b > r.a && !(!blocks.empty() && in_block(r.k, 0)))
                draw_cell(r.k, 0, QRect(0, r.a, head_w, r.b - r.a));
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
    // The fill handle, or the outline of cells being dragged.
    QRect handle, outline;
    GXViewAccess::drag_marks(grid, &handle, &outline);
    if (!handle.isEmpty() && !print_look) p.fillRect(handle, QColor(0, 0, 0));
    if (!outline.isEmpty() && !print_look) {
        p.setPen(QPen(QColor(96, 96, 96), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(outline.adjusted(1, 1, -1, -1));
    }
    GXViewAccess::wrappers_seen(grid, windows);
}

}  // namespace gx
