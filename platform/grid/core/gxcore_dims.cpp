// The grid core: row heights, column widths, fitting, scrolling and the
// geometry of cells in client pixels.
#include <algorithm>
#include <cmath>

#include "grid/core/gxcore.h"

namespace {
constexpr int kBorderSlop = 2;  // pixels either side of a border that hit it
}

BOOL CGXGridCore::SetRowHeight(ROWCOL from, ROWCOL to, int height, int*, UINT flags) {
    if (from > to) std::swap(from, to);
    if (height < 0 || to > rows_) return FALSE;
    for (ROWCOL r = from; r <= to; ++r) row_heights_[r] = height;
    invalidate(nullptr, flags);
    return TRUE;
}

int CGXGridCore::GetRowHeight(ROWCOL row) const {
    auto it = row_heights_.find(row);
    return it == row_heights_.end() ? default_row_height_ : it->second;
}

BOOL CGXGridCore::SetColWidth(ROWCOL from, ROWCOL to, int width, int*, UINT flags) {
    if (from > to) std::swap(from, to);
    if (width < 0 || to > cols_) return FALSE;
    for (ROWCOL c = from; c <= to; ++c) col_widths_[c] = width;
    invalidate(nullptr, flags);
    return TRUE;
}

int CGXGridCore::GetColWidth(ROWCOL col) const {
    auto it = col_widths_.find(col);
    if (it != col_widths_.end()) return it->second;
    return col == 0 ? header_col_width_ : default_col_width_;
}

void CGXGridCore::SetDefaultRowHeight(int height) {
    if (height < 0) return;
    default_row_height_ = height;
    invalidate(nullptr, GX_UPDATENOW);
}

void CGXGridCore::SetDefaultColWidth(int width) {
    if (width < 0) return;
    default_col_width_ = width;
    invalidate(nullptr, GX_UPDATENOW);
}

int CGXGridCore::CalcTextHeight(const CGXStyle& style, const CString& text, int) {
    int lines = 1;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) == '\n') ++lines;
    const int line = static_cast<int>(std::lround(style.GetFont().GetSize() * 96.0 / 72.0 * 1.2));
    return lines * std::max(line, 1) + 4;
}

BOOL CGXGridCore::ResizeRowHeightsToFit(const CGXRange& range, UINT flags) {
    CGXRange r = range.ExpandRange(rows_, cols_);
    if (!r.IsValid()) return FALSE;
    for (ROWCOL row = r.top; row <= r.bottom; ++row) {
        int need = 0;
        for (ROWCOL col = r.left; col <= r.right; ++col) {
            CGXStyle s;
            ComposeStyleRowCol(row, col, &s);
            need = std::max(need, CalcTextHeight(s, GetFormattedValueRowCol(row, col), GetColWidth(col)));
        }
        row_heights_[row] = need;
    }
    invalidate(nullptr, flags);
    return TRUE;
}

// ---- geometry ----------------------------------------------------------------

void CGXGridCore::SetGridClientSize(int width, int height) {
    client_w_ = std::max(width, 0);
    client_h_ = std::max(height, 0);
}

BOOL CGXGridCore::SetTopRow(ROWCOL row, UINT flags) {
    if (row < 1 || (rows_ > 0 && row > rows_)) return FALSE;
    if (row == top_row_) return TRUE;
    top_row_ = row;
    invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetLeftCol(ROWCOL col, UINT flags) {
    if (col < 1 || (cols_ > 0 && col > cols_)) return FALSE;
    if (col == left_col_) return TRUE;
    left_col_ = col;
    invalidate(nullptr, flags);
    return TRUE;
}

ROWCOL CGXGridCore::GetLastVisibleRow() const {
    long long y = GetRowHeight(0);
    ROWCOL last = top_row_ - 1;
    for (ROWCOL r = top_row_; r <= rows_ && y < client_h_; ++r) {
        last = r;
        y += GetRowHeight(r);
    }
    return last;
}

ROWCOL CGXGridCore::GetLastVisibleCol() const {
    long long x = GetColWidth(0);
    ROWCOL last = left_col_ - 1;
    for (ROWCOL c = left_col_; c <= cols_ && x < client_w_; ++c) {
        last = c;
        x += GetColWidth(c);
    }
    return last;
}

BOOL CGXGridCore::GetCellRect(ROWCOL row, ROWCOL col, RECT* rect) const {
    if (row > rows_ || col > cols_) return FALSE;
    auto span = [](ROWCOL k, ROWCOL first, int header, int limit, auto size, long long* a, long long* b) {
        if (k == 0) {
            *a = 0;
            *b = header;
            return true;
        }
        if (k < first) return false;
        long long p = header;
        for (ROWCOL i = first; i < k; ++i) {
            p += size(i);
            if (limit > 0 && p > limit) return false;
        }
        *a = p;
        *b = p + size(k);
        return true;
    };
    long long x0, x1, y0, y1;
    if (!span(col, left_col_, GetColWidth(0), client_w_, [this](ROWCOL c) { return GetColWidth(c); }, &x0, &x1))
        return FALSE;
    if (!span(row, top_row_, GetRowHeight(0), client_h_, [this](ROWCOL r) { return GetRowHeight(r); }, &y0, &y1))
        return FALSE;
    if (rect) {
        rect->left = static_cast<LONG>(x0);
        rect->right = static_cast<LONG>(x1);
        rect->top = static_cast<LONG>(y0);
        rect->bottom = static_cast<LONG>(y1);
    }
    return TRUE;
}

ROWCOL CGXGridCore::CalcRowFromClientY(int y) const {
    if (y < 0) return GX_INVALID;
    long long p = GetRowHeight(0);
    if (y < p) return 0;
    for (ROWCOL r = top_row_; r <= rows_; ++r) {
        p += GetRowHeight(r);
        if (y < p) return r;
    }
    return GX_INVALID;
}

ROWCOL CGXGridCore::CalcColFromClientX(int x) const {
    if (x < 0) return GX_INVALID;
    long long p = GetColWidth(0);
    if (x < p) return 0;
    for (ROWCOL c = left_col_; c <= cols_; ++c) {
        p += GetColWidth(c);
        if (x < p) return c;
    }
    return GX_INVALID;
}

int CGXGridCore::HitTest(POINT pt, ROWCOL* prow, ROWCOL* pcol) const {
    ROWCOL row = CalcRowFromClientY(pt.y);
    ROWCOL col = CalcColFromClientX(pt.x);
    if (prow) *prow = row;
    if (pcol) *pcol = col;
    if (row == 0 && col != GX_INVALID) {
        // Near a column's right border in the header row.
        for (ROWCOL c : {col, col == 0 ? GX_INVALID : (col == left_col_ ? 0 : col - 1)}) {
            RECT r;
            if (c != GX_INVALID && GetCellRect(0, c, &r) && std::abs(pt.x - r.right) <= kBorderSlop) {
                if (pcol) *pcol = c;
                return GX_VERTLINE;
            }
        }
    }
    if (col == 0 && row != GX_INVALID) {
        for (ROWCOL rr : {row, row == 0 ? GX_INVALID : (row == top_row_ ? 0 : row - 1)}) {
            RECT r;
            if (rr != GX_INVALID && GetCellRect(rr, 0, &r) && std::abs(pt.y - r.bottom) <= kBorderSlop) {
                if (prow) *prow = rr;
                return GX_HORZLINE;
            }
        }
    }
    return row != GX_INVALID && col != GX_INVALID ? GX_CELLHIT : GX_NOHIT;
}

BOOL CGXGridCore::ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags) {
    bool moved = false;
    auto fit = [](ROWCOL k, ROWCOL& first, int header, int client, auto size) {
        if (k < 1) return false;
        if (k < first) {
            first = k;
            return true;
        }
        if (client <= 0) return false;
        long long end = header;
        for (ROWCOL i = first; i <= k; ++i) end += size(i);
        if (end <= client) return false;
        ROWCOL f = k;
        long long avail = client - header - size(k);
        while (f > 1 && avail >= size(f - 1)) avail -= size(--f);
        if (f == first) return false;
        first = f;
        return true;
    };
    if (row != GX_INVALID && row <= rows_)
        moved |= fit(row, top_row_, GetRowHeight(0), client_h_, [this](ROWCOL r) { return GetRowHeight(r); });
    if (col != GX_INVALID && col <= cols_)
        moved |= fit(col, left_col_, GetColWidth(0), client_w_, [this](ROWCOL c) { return GetColWidth(c); });
    if (moved) invalidate(nullptr, flags);
    return moved ? TRUE : FALSE;
}
