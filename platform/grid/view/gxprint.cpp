// Grid printing: pagination of the visible rows and columns (or of the
// selected ranges; with titles on, each under and beside the frozen rows
// and columns on every page) inside the properties' margins, and the
// drawing of one page through the cell controls on the printer DC. Sizes
// are the grid's pixels at 100 %, drawn at 96 per inch whatever the
// printer's resolution.
#include <QPainter>

#include <algorithm>
#include <vector>

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/qtbridge.h"

namespace gx {

// One printed range: its row bands (down) and column bands (across).
struct print_part {
    page_bands rows, cols;
    // The frozen rows and columns 1..title_rows, 1..title_cols repeated
    // on each page of a range below or right of them (0: none).
    ROWCOL title_rows = 0, title_cols = 0;
    UINT first_page = 1;
    // Overlapping selected ranges print as one part over the box around
    // them; a cell of the box outside them prints empty.
    GXRangeGroup group;
    UINT pages() const { return static_cast<UINT>(rows.size() * cols.size()); }
};

struct print_state {
    int dpi = 600;
    // The printable box inside the margins, in device pixels from the
    // printable area's corner, and the same in grid pixels.
    QRect area_dev;
    int area_w = 0, area_h = 0;
    int head_w = 0, head_h = 0;  // repeated headers (0 when off)
    std::vector<print_part> parts;
    UINT pages = 0;
};

}  // namespace gx

namespace {

CGXGridWnd* window_grid(CGXGridCore* g) { return dynamic_cast<CGXGridWnd*>(g); }

// The header table in the top margin (its last row just above the grid's
// area) and the footer table in the bottom margin (its first row just
// below), rows one under the other, each as high as its tallest font;
// columns 1, 2 and 3 left, centred and right over the area's width; the
// parts of a font a cell does not give come from the standard style.
void print_margin_tables(QPainter& page, CGXProperties& props, const CGXStyle& standard,
                         const gx::print_state& ps, UINT page_no, bool black_white) {
    const double k = ps.dpi / 96.0;  // device pixels a grid pixel
    auto row_height = [&](CGXPrintTable& t, ROWCOL r) {
        int h = 0;
        for (ROWCOL c = 1; c <= 3; ++c) {
            CGXStyle s;
            if (!t.GetStyleRowCol(r, c, s)) continue;
            s.Inherit(standard);
            h = std::max(h, s.GetFont().GetPixelHeight() + 4);
        }
        return h;
    };
    auto draw = [&](CGXPrintTable& t, bool header) {
        const ROWCOL n = t.GetRowCount();
        int total = 0;
        for (ROWCOL r = 1; r <= n; ++r) total += row_height(t, r);
        if (total == 0) return;
        double y = header ? ps.area_dev.top() / k - total - 4 : ps.area_dev.bottom() / k + 4;
        page.save();
        page.resetTransform();
        page.setClipping(false);
        page.scale(k, k);
        const double x0 = ps.area_dev.left() / k, w = ps.area_dev.width() / k;
        static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (ROWCOL r = 1; r <= n; ++r) {
            const int h = row_height(t, r);
            for (ROWCOL c = 1; c <= 3; ++c) {
                CGXStyle s;
                if (!t.GetStyleRowCol(r, c, s)) continue;
                s.Inherit(standard);  // the standard font for the parts not given
                const CString text =
                    GXExpandPrintTokens(s.GetValue(), page_no, ps.pages, props.GetDocumentName());
                page.setFont(gx::CellPainter::font_of(s));
                page.setPen(black_white || !s.GetIncludeTextColor() ? QColor(Qt::black)
                                                                    : mx::qcolor(s.GetTextColor()));
                page.drawText(QRectF(x0, y, w, h), static_cast<int>(kAlign[c - 1] | Qt::AlignVCenter),
                              mx::to_qstring(text.GetString()));
            }
            y += h;
        }
        page.restore();
    };
    draw(*props.GetDataHeader(), true);
    draw(*props.GetDataFooter(), false);
}

// The DC's mapping for grid pixels on the page: 96 per inch, origin at
// the device point given.
void map_page(CDC* dc, int dpi, QPoint origin) {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(96, 96);
    dc->SetViewportExt(dpi, dpi);
    dc->SetViewportOrg(origin.x(), origin.y());
}

}  // namespace

void CGXGridCore::OnGridPrepareDC(CDC* dc, CPrintInfo* info) {
    if (!dc || !dc->IsPrinting() || !info || !print_state_) return;
    const gx::print_state& ps = *print_state_;
    if (info->m_nCurPage > ps.pages) {
        info->m_bContinuePrinting = FALSE;
        return;
    }
    info->m_bContinuePrinting = TRUE;
    map_page(dc, ps.dpi, ps.area_dev.topLeft());
}

void CGXGridCore::OnGridBeginPrinting(CDC* dc, CPrintInfo* info) {
    print_state_.reset();
    if (!dc || !info || !window_grid(this)) return;
    auto ps = std::make_shared<gx::print_state>();
    ps->dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    CGXProperties* props = GetProperties();
    int mt = 72, ml = 72, mb = 72, mr = 72;
    if (props) props->GetMargins(mt, ml, mb, mr);
    // Margins are measured from the paper's edge; the device starts at
    // the printable area.
    const int pw = dc->GetDeviceCaps(PHYSICALWIDTH), ph = dc->GetDeviceCaps(PHYSICALHEIGHT);
    const int ox = dc->GetDeviceCaps(PHYSICALOFFSETX), oy = dc->GetDeviceCaps(PHYSICALOFFSETY);
    const int hres = dc->GetDeviceCaps(HORZRES), vres = dc->GetDeviceCaps(VERTRES);
    auto dev = [&](int points) {
        return static_cast<int>(static_cast<long long>(std::max(0, points)) * ps->dpi / 72);
    };
    int left = std::max(0, dev(ml) - ox), top = std::max(0, dev(mt) - oy);
    int right = std::min(hres, (pw > 0 ? pw : hres + ox) - dev(mr) - ox);
    int bottom = std::min(vres, (ph > 0 ? ph : vres + oy) - dev(mb) - oy);
    if (right <= left) right = std::min(hres, left + ps->dpi);
    if (bottom <= top) bottom = std::min(vres, top + ps->dpi);
    ps->area_dev = QRect(left, top, right - left, bottom - top);
    ps->area_w = static_cast<int>(static_cast<long long>(ps->area_dev.width()) * 96 / ps->dpi);
    ps->area_h = static_cast<int>(static_cast<long long>(ps->area_dev.height()) * 96 / ps->dpi);
    ps->head_w = props && props->GetPrintRowHeaders() ? GetColWidth(0) : 0;
    ps->head_h = props && props->GetPrintColHeaders() ? GetRowHeight(0) : 0;
    const long long avail_w = std::max(1, ps->area_w - ps->head_w),
                    avail_h = std::max(1, ps->area_h - ps->head_h);

    // What prints: the selected ranges when "Selection" was chosen, each
    // from a new page in list order, ranges that overlap as one; otherwise
    // the whole grid.
    std::vector<CGXRange> ranges;
    if (info->m_pPD && info->m_pPD->PrintSelection() && GetParam())
        if (const CGXRangeList* list = GetParam()->GetRangeList())
            for (POSITION pos = list->GetHeadPosition(); pos;)
                if (const CGXRange* r = list->GetNext(pos)) {
                    CGXRange e = r->ExpandRange(GetRowCount(), GetColCount());
                    e.top = std::max<ROWCOL>(1, e.top);
                    e.left = std::max<ROWCOL>(1, e.left);
                    e.bottom = std::min(e.bottom, GetRowCount());
                    e.right = std::min(e.right, GetColCount());
                    if (e.top <= e.bottom && e.left <= e.right) ranges.push_back(e);
                }
    const bool selection = !ranges.empty() && print_titles_;
    if (ranges.empty() && GetRowCount() > 0 && GetColCount() > 0)
        ranges.emplace_back(1, 1, GetRowCount(), GetColCount());
    std::vector<GXRangeGroup> groups = GXGroupRanges(ranges);

    // The visible pixels of lines 1..last.
    auto lines_size = [](ROWCOL last, auto size, auto hidden) {
        long long n = 0;
        for (ROWCOL k = 1; k <= last; ++k)
            if (!hidden(k)) n += size(k);
        return n;
    };
    UINT page = 1;
    for (GXRangeGroup& g : groups) {
        const CGXRange& r = g.box;
        gx::print_part part;
        long long part_h = avail_h, part_w = avail_w;
        // A selected range below the frozen rows (right of the frozen
        // columns) is printed under (beside) them, as the sheet shows it.
        if (selection && frozen_rows_ > 0 && r.top > frozen_rows_) {
            const long long t = lines_size(
                frozen_rows_, [this](ROWCOL k) { return static_cast<long long>(GetRowHeight(k)); },
                [this](ROWCOL k) { return IsRowHidden(k) != FALSE; });
            if (t > 0 && t < part_h / 2) {
                part.title_rows = frozen_rows_;
                part_h -= t;
            }
        }
        if (selection && frozen_cols_ > 0 && r.left > frozen_cols_) {
            const long long t = lines_size(
                frozen_cols_, [this](ROWCOL k) { return static_cast<long long>(GetColWidth(k)); },
                [this](ROWCOL k) { return IsColHidden(k) != FALSE; });
            if (t > 0 && t < part_w / 2) {
                part.title_cols = frozen_cols_;
                part_w -= t;
            }
        }
        part.rows = CutRowPages(r.top, r.bottom, part_h);
        part.cols = CutColPages(r.left, r.right, part_w);
        if (part.pages() == 0) continue;
        part.first_page = page;
        page += part.pages();
        part.group = std::move(g);
        ps->parts.push_back(std::move(part));
    }
    ps->pages = page - 1;
    print_state_ = ps;
    info->SetMinPage(1);
    info->SetMaxPage(std::max<UINT>(1, ps->pages));
}

void CGXGridCore::OnGridEndPrinting(CDC*, CPrintInfo*) { print_state_.reset(); }

void CGXGridCore::OnGridPrint(CDC* dc, CPrintInfo* info) {
    CGXGridWnd* grid = window_grid(this);
    if (!dc || !info || !print_state_ || !grid) return;
    const gx::print_state& ps = *print_state_;
    const gx::print_part* part = nullptr;
    for (const gx::print_part& p : ps.parts)
        if (info->m_nCurPage >= p.first_page && info->m_nCurPage < p.first_page + p.pages()) part = &p;
    if (!part) return;
    // Down, then across.
    const UINT index = info->m_nCurPage - part->first_page;
    const gx::band rb = part->rows[index % part->rows.size()];
    const gx::band cb = part->cols[index / part->rows.size()];

    CGXProperties* props = GetProperties();
    const bool black_white = props && props->GetBlackWhite();
    const bool vert_lines = !props || props->GetPrintVertLines();
    const bool horz_lines = !props || props->GetPrintHorzLines();
    const QColor line = black_white || !props ? QColor(Qt::black) : mx::qcolor(props->GetGridLineColor());

    // Where the lines of the page lie (grid pixels from the content's corner).
    struct span {
        ROWCOL k;
        int a, b;
    };
    std::vector<span> rows, cols;
    int y = 0, x = 0;
    if (ps.head_h > 0) rows.push_back({0, 0, y = ps.head_h});
    for (ROWCOL k = 1; k <= part->title_rows; ++k) {
        if (IsRowHidden(k)) continue;
        const int h = GetRowHeight(k);
        rows.push_back({k, y, y + h});
        y += h;
    }
    for (ROWCOL k = rb.first; k != GX_INVALID && k <= rb.last; k = GetNextVisibleRow(k)) {
        const int h = GetRowHeight(k);
        rows.push_back({k, y, y + h});
        y += h;
    }
    if (ps.head_w > 0) cols.push_back({0, 0, x = ps.head_w});
    for (ROWCOL k = 1; k <= part->title_cols; ++k) {
        if (IsColHidden(k)) continue;
        const int w = GetColWidth(k);
        cols.push_back({k, x, x + w});
        x += w;
    }
    for (ROWCOL k = cb.first; k != GX_INVALID && k <= cb.last; k = GetNextVisibleCol(k)) {
        const int w = GetColWidth(k);
        cols.push_back({k, x, x + w});
        x += w;
    }
    const int content_w = x, content_h = y;
    int off_x = 0, off_y = 0;
    if (props && props->GetCenterHorizontal()) off_x = std::max(0, (ps.area_w - content_w) / 2);
    if (props && props->GetCenterVertical()) off_y = std::max(0, (ps.area_h - content_h) / 2);
    const QPoint origin = ps.area_dev.topLeft() + QPoint(off_x * ps.dpi / 96, off_y * ps.dpi / 96);
    map_page(dc, ps.dpi, origin);
    QPainter* page = mx::printer_page_painter(dc->GetSafeHdc());
    if (!page) return;
    auto rec = mx::dc_get(dc->GetSafeHdc());
    if (!rec) return;
    page->save();
    page->setTransform(mx::dc_transform(rec->st));
    page->setClipRect(QRect(0, 0, content_w, content_h));

    check_bases();
    const CGXStyle& standard = GetStylesMap()->StandardStyle();
    gx::pass_dc pass(*page, dc->GetSafeHdc());
    auto draw_cell = [&](ROWCOL r, ROWCOL c, const QRect& rc) {
        const CGXStyle& composed = ComposedStyle(r, c);
        CGXControl* ctl = grid->GetRegisteredControl(composed.GetControl());
        pass.shown = ShownText(r, c, composed);
        const CString value = GetValueRowCol(r, c);
        ctl->GetControlText(pass.shown, r, c, value.GetString(), composed);
        pass.state = gx::cell_state{};
        pass.state.look = ctl->GetLook();
        pass.state.black_white = black_white;
        pass.state.flat = pass.state.look == CGXControl::lookHeader && (IsHeaderRow(r) || IsHeaderCol(c)) &&
                          gx::null_borders(IsHeaderRow(r) ? GetStylesMap()->ColHeaderStyle()
                                                          : GetStylesMap()->RowHeaderStyle());
        const CRect cr(rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height());
        page->save();
        if (value.IsEmpty()) {
            ctl->Draw(&pass, cr, r, c, composed, &standard);
        } else {
            CGXStyle s = composed;
            s.SetValue(value);
            ctl->Draw(&pass, cr, r, c, s, &standard);
        }
        page->restore();
    };

    // Covered blocks meeting the page, drawn once over their whole
    // rectangle (clipped to the page's part they lie in).
    std::vector<CGXRange> blocks;
    CollectCovered(ps.head_h > 0 ? 0 : rb.first, rb.last, ps.head_w > 0 ? 0 : cb.first, cb.last, &blocks);
    auto in_block = [&](ROWCOL r, ROWCOL c) {
        for (const CGXRange& b : blocks)
            if (r >= b.top && r <= b.bottom && c >= b.left && c <= b.right) return true;
        return false;
    };
    // Cells of the part's box that no selected range holds stay empty
    // (the frozen titles print whole).
    const bool whole = part->group.parts.size() <= 1;
    auto selected = [&](ROWCOL r, ROWCOL c) {
        return whole || r <= part->title_rows || c <= part->title_cols || part->group.Holds(r, c);
    };
    const int head_w = ps.head_w, head_h = ps.head_h;
    for (const span& r : rows) {
        if (r.k == 0 || r.b == r.a) continue;
        for (const span& c : cols) {
            if (c.k == 0 || c.b == c.a || (!blocks.empty() && in_block(r.k, c.k))) continue;
            if (!selected(r.k, c.k)) continue;
            draw_cell(r.k, c.k, QRect(c.a, r.a, c.b - c.a - 1, r.b - r.a - 1));
        }
    }
    page->setPen(QPen(line, 1, gx::CellPainter::line_style(props ? props->GetGridLineStyle() : PS_SOLID)));
    if (vert_lines)
        for (const span& c : cols)
            if (c.k != 0 && c.b > c.a) page->drawLine(c.b - 1, head_h, c.b - 1, content_h - 1);
    if (horz_lines)
        for (const span& r : rows)
            if (r.k != 0 && r.b > r.a) page->drawLine(head_w, r.b - 1, content_w - 1, r.b - 1);

    // A block's rectangle: from its lines on the page, stretched by the
    // lines it has beyond the page.
    auto block_rect = [&](const CGXRange& b, bool header) {
        long long y0 = -1, y1 = 0, x0 = -1, x1 = 0;
        ROWCOL rf = GX_INVALID, rl = 0, cf = GX_INVALID, cl = 0;
        for (const span& r : rows)
            if (r.k >= b.top && r.k <= b.bottom) {
                if (rf == GX_INVALID) rf = r.k, y0 = r.a;
                rl = r.k;
                y1 = r.b;
            }
        for (const span& c : cols)
            if (c.k >= b.left && c.k <= b.right) {
                if (cf == GX_INVALID) cf = c.k, x0 = c.a;
                cl = c.k;
                x1 = c.b;
            }
        if (rf == GX_INVALID || cf == GX_INVALID) return QRect();
        for (ROWCOL k = b.top; k < rf && y0 > -100000; ++k) y0 -= GetRowHeight(k);
        for (ROWCOL k = rl + 1; k <= b.bottom && y1 < 100000; ++k) y1 += GetRowHeight(k);
        for (ROWCOL k = b.left; k < cf && x0 > -100000; ++k) x0 -= GetColWidth(k);
        for (ROWCOL k = cl + 1; k <= b.right && x1 < 100000; ++k) x1 += GetColWidth(k);
        const int inset = header ? 0 : 1;
        return QRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) - inset,
                     static_cast<int>(y1 - y0) - inset);
    };
    auto draw_block = [&](const CGXRange& b, bool header) {
        const QRect rc = block_rect(b, header);
        if (rc.isNull()) return;
        // Clipped to the part of the page it belongs to (body or headers).
        QRect clip(b.left == 0 ? 0 : head_w, b.top == 0 ? 0 : head_h, 0, 0);
        clip.setRight((b.left == 0 && b.right == 0 ? head_w : content_w) - 1);
        clip.setBottom((b.top == 0 && b.bottom == 0 ? head_h : content_h) - 1);
        page->save();
        page->setClipRect(clip, Qt::IntersectClip);
        draw_cell(b.top, b.left, rc);
        page->restore();
    };
    for (const CGXRange& b : blocks)
        if (b.top != 0 && b.left != 0 &&
            selected(std::max(b.top, part->group.box.top), std::max(b.left, part->group.box.left)))
            draw_block(b, false);

    // Headers, repeated on every page when switched on.
    if (head_h > 0)
        for (const span& c : cols)
            if (c.k != 0 && c.b > c.a && !in_block(0, c.k))
                draw_cell(0, c.k, QRect(c.a, 0, c.b - c.a, head_h));
    if (head_w > 0)
        for (const span& r : rows)
            if (r.k != 0 && r.b > r.a && !in_block(r.k, 0))
                draw_cell(r.k, 0, QRect(0, r.a, head_w, r.b - r.a));
    if (head_h > 0 && head_w > 0) draw_cell(0, 0, QRect(0, 0, head_w, head_h));
    for (const CGXRange& b : blocks)
        if (b.top == 0 || b.left == 0) draw_block(b, true);

    if (props && props->GetPrintFrame()) {
        page->setPen(QPen(QColor(0, 0, 0), 1));
        page->setBrush(Qt::NoBrush);
        page->drawRect(QRect(0, 0, content_w - 1, content_h - 1));
    }
    page->restore();
    if (props)
        print_margin_tables(*page, *props, GetStylesMap()->StandardStyle(), ps, info->m_nCurPage,
                            black_white);
}
