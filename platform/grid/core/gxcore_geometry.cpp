// The grid core: visible rows and columns, scrolling and the geometry of
// cells in client pixels at the zoom (header, frozen and scrolled lines).
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "grid/core/gxcore.h"

namespace {
constexpr int kBorderSlop = 2;  // pixels either side of a border that hit it
}  // namespace

// ---- visible rows and columns, scrolling ----------------------------------------

ROWCOL CGXGridCore::GetNextVisibleRow(ROWCOL row) const noexcept {
    if (row >= rows_) return GX_INVALID;
    const ROWCOL k = hidden_rows_.next_out(row + 1);
    // The hidden set is not given the row count, so a line past the end is turned into GX_INVALID
    // here.
    return k == GX_INVALID || k > rows_ ? GX_INVALID : k;
}

ROWCOL CGXGridCore::GetPrevVisibleRow(ROWCOL row) const noexcept {
    if (row == 0 || row == GX_INVALID) return GX_INVALID;
    // A row past the end is pulled back so that the search starts on an existing line. The result
    // can be header row 0, which FindText, for one, has to exclude itself.
    return hidden_rows_.prev_out(std::min(row - 1, rows_));
}

ROWCOL CGXGridCore::GetNextVisibleCol(ROWCOL col) const noexcept {
    if (col >= cols_) return GX_INVALID;
    const ROWCOL k = hidden_cols_.next_out(col + 1);
    return k == GX_INVALID || k > cols_ ? GX_INVALID : k;
}

ROWCOL CGXGridCore::GetPrevVisibleCol(ROWCOL col) const noexcept {
    if (col == 0 || col == GX_INVALID) return GX_INVALID;
    return hidden_cols_.prev_out(std::min(col - 1, cols_));
}

void CGXGridCore::clamp_scroll() {
    auto fix = [](ROWCOL& first, ROWCOL frozen, ROWCOL count, const gx::span_set& hidden) {
        ROWCOL k = std::max(first, frozen + 1);
        // An emptied grid starts again at its first line: the lines that
        // come next are new ones, not the old ones scrolled to. So does a
        // grid whose lines all lie in the frozen band: no line scrolls, and
        // a frozen line made the first scrolled one would show twice.
        if (count <= frozen)
            k = frozen + 1;
        else if (k > count)
            k = count;
        // A hidden line gives way to the next shown one, or to the last shown one before it when
        // none follows. If that would land in the frozen band, k stays although it is hidden, so
        // code that starts at the first scrolled line has to allow for a hidden one.
        ROWCOL v = hidden.next_out(k);
        if (v == GX_INVALID || v > count) {
            v = hidden.prev_out(k);
            if (v == GX_INVALID || v <= frozen) v = k;
        }
        first = std::max<ROWCOL>(v, 1);
    };
    fix(top_row_, frozen_rows_, rows_, hidden_rows_);
    fix(left_col_, frozen_cols_, cols_, hidden_cols_);
}

ROWCOL CGXGridCore::GetScrollRowCount() const {
    // Tested first because the subtraction below would otherwise go below zero.
    if (rows_ <= frozen_rows_) return 0;
    return rows_ - frozen_rows_ - hidden_rows_.count_in(frozen_rows_ + 1, rows_);
}

ROWCOL CGXGridCore::GetScrollRowPos() const {
    if (top_row_ <= frozen_rows_ + 1) return 0;
    // Counts the shown scrolled lines before the top one. With 2 frozen rows, top row 10 and row 5
    // hidden, this is 10 - 2 - 1 - 1 = 6.
    return top_row_ - frozen_rows_ - 1 - hidden_rows_.count_in(frozen_rows_ + 1, top_row_ - 1);
}

ROWCOL CGXGridCore::GetScrollRowPage() const {
    const ROWCOL last = GetLastVisibleRow();
    if (last == GX_INVALID || last <= top_row_) return 1;
    // The last row may be cut off at the edge, so it is left out: top row 5 and last row 12 with
    // none hidden give a page of 7. The minimum of 1 keeps a page step from being zero.
    return std::max<ROWCOL>(last - top_row_ - hidden_rows_.count_in(top_row_, last), 1);
}

ROWCOL CGXGridCore::GetScrollColPage() const {
    const ROWCOL last = GetLastVisibleCol();
    if (last == GX_INVALID || last <= left_col_) return 1;
    return std::max<ROWCOL>(last - left_col_ - hidden_cols_.count_in(left_col_, last), 1);
}

BOOL CGXGridCore::SetScrollRowPos(ROWCOL pos) {
    const ROWCOL n = GetScrollRowCount();
    if (n == 0) return FALSE;
    // The inverse of GetScrollRowPos: with 2 frozen rows and row 5 hidden, position 6 is row 10
    // again. A position past the end goes to the last shown row.
    return SetTopRow(hidden_rows_.nth_out(frozen_rows_ + 1, std::min(pos, n - 1)));
}

ROWCOL CGXGridCore::GetScrollColCount() const {
    if (cols_ <= frozen_cols_) return 0;
    return cols_ - frozen_cols_ - hidden_cols_.count_in(frozen_cols_ + 1, cols_);
}

ROWCOL CGXGridCore::GetScrollColPos() const {
    if (left_col_ <= frozen_cols_ + 1) return 0;
    return left_col_ - frozen_cols_ - 1 - hidden_cols_.count_in(frozen_cols_ + 1, left_col_ - 1);
}

BOOL CGXGridCore::SetScrollColPos(ROWCOL pos) {
    const ROWCOL n = GetScrollColCount();
    if (n == 0) return FALSE;
    return SetLeftCol(hidden_cols_.nth_out(frozen_cols_ + 1, std::min(pos, n - 1)));
}

// ---- geometry ----------------------------------------------------------------

void CGXGridCore::SetGridClientSize(int width, int height) {
    // A size of 0 also switches off the early stops in axis that test client > 0.
    client_w_ = std::max(width, 0);
    client_h_ = std::max(height, 0);
}

BOOL CGXGridCore::SetTopRow(ROWCOL row, UINT flags) {
    // While the grid has no rows, a row from 1 on is accepted, and clamp_scroll brings it back to
    // the first line after the frozen ones.
    if (row < 1 || (rows_ > 0 && row > rows_)) return FALSE;
    const ROWCOL old = top_row_;
    top_row_ = row;
    clamp_scroll();
    // Compared after the clamp, so a request that ends on the same line returns TRUE without a
    // redraw.
    if (top_row_ != old) invalidate(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetLeftCol(ROWCOL col, UINT flags) {
    if (col < 1 || (cols_ > 0 && col > cols_)) return FALSE;
    const ROWCOL old = left_col_;
    left_col_ = col;
    clamp_scroll();
    if (left_col_ != old) invalidate(nullptr, flags);
    return TRUE;
}

namespace {
// One axis of the layout: the header line 0, the frozen lines, then the
// scrolled ones from first on. Positions in zoomed pixels.
struct axis {
    ROWCOL count, frozen, first;
    int client;
    // A reference, not a copy: an axis is built for immediate use and must not outlive the grid's
    // set.
    const gx::span_set& hidden;
    // Called once for each line walked, so the cost of the methods below grows with the lines they
    // pass.
    std::function<long long(ROWCOL)> size;
    ROWCOL next(ROWCOL k) const {
        if (k >= count) return GX_INVALID;
        const ROWCOL v = hidden.next_out(k + 1);
        return v == GX_INVALID || v > count ? GX_INVALID : v;
    }
    // The start of the scrolled part.
    long long body_start() const {
        // With a header of 20 and two shown frozen lines of 30 the scrolled part starts at 80.
        // Hidden frozen lines add nothing because next skips them.
        long long p = size(0);
        for (ROWCOL k = next(0); k != GX_INVALID && k <= frozen; k = next(k)) p += size(k);
        return p;
    }
    // Gives line k's start in *a and its end, one past its last pixel, in *b. Both are written
    // only on success; a hidden line, one past the end or one scrolled off returns false.
    bool span(ROWCOL k, long long* a, long long* b) const {
        if (k > count || (k != 0 && hidden.contains(k))) return false;
        if (k == 0) {
            *a = 0;
            *b = size(0);
            return true;
        }
        long long p = size(0);
        if (k <= frozen) {
            for (ROWCOL i = next(0); i != GX_INVALID && i < k; i = next(i)) p += size(i);
            *a = p;
            *b = p + size(k);
            return true;
        }
        if (k < first) return false;
        p = body_start();
        for (ROWCOL i = first; i != GX_INVALID && i < k; i = next(i)) {
            p += size(i);
            // Stops once the start lies beyond the client edge, so a far line costs no more than
            // the lines on screen. A line that starts exactly at the edge still gets a span.
            if (client > 0 && p > client) return false;
        }
        *a = p;
        *b = p + size(k);
        return true;
    }
    ROWCOL at(long long x) const {
        if (x < 0) return GX_INVALID;
        long long p = size(0);
        if (x < p) return 0;
        for (ROWCOL k = next(0); k != GX_INVALID && k <= frozen; k = next(k)) {
            p += size(k);
            if (x < p) return k;
        }
        // clamp_scroll can leave first on a hidden line, so the walk begins at the next shown one.
        for (ROWCOL k = hidden.contains(first) ? next(first) : first; k != GX_INVALID && k <= count;
             k = next(k)) {
            p += size(k);
            if (x < p) return k;
            if (client > 0 && p > client) break;
        }
        return GX_INVALID;
    }
    ROWCOL last_visible() const {
        long long p = body_start();
        // Stays at first - 1 when the header and frozen lines fill the client; the page methods
        // read that as a page of 1.
        ROWCOL last = first - 1;
        for (ROWCOL k = hidden.contains(first) ? next(first) : first;
             k != GX_INVALID && k <= count && p < client; k = next(k)) {
            last = k;
            p += size(k);
        }
        return last;
    }
};
}  // namespace

// Each use builds a new axis with the values of that moment. Its first is a copy, so a later
// change of top_row_ does not reach it.
#define GX_ROWS                                                                                        \
    axis {                                                                                             \
        rows_, frozen_rows_, top_row_, client_h_, hidden_rows_, [this](ROWCOL r) { return row_px(r); } \
    }
#define GX_COLS                                                                                         \
    axis {                                                                                              \
        cols_, frozen_cols_, left_col_, client_w_, hidden_cols_, [this](ROWCOL c) { return col_px(c); } \
    }

bool CGXGridCore::row_span(ROWCOL row, long long* a, long long* b) const { return GX_ROWS.span(row, a, b); }
bool CGXGridCore::col_span(ROWCOL col, long long* a, long long* b) const { return GX_COLS.span(col, a, b); }

ROWCOL CGXGridCore::GetLastVisibleRow() const { return GX_ROWS.last_visible(); }
ROWCOL CGXGridCore::GetLastVisibleCol() const { return GX_COLS.last_visible(); }

BOOL CGXGridCore::GetCellRect(ROWCOL row, ROWCOL col, RECT* rect) const {
    long long x0, x1, y0, y1;
    if (!col_span(col, &x0, &x1) || !row_span(row, &y0, &y1)) return FALSE;
    if (rect) {
        // The limits keep a width or height within LONG as well: 0x3FFFFFFF - (-0x3FFFFFFF) is
        // 0x7FFFFFFE.
        auto clip = [](long long v) {
            return static_cast<LONG>(std::clamp<long long>(v, -0x3FFFFFFF, 0x3FFFFFFF));
        };
        rect->left = clip(x0);
        rect->right = clip(x1);
        rect->top = clip(y0);
        rect->bottom = clip(y1);
    }
    return TRUE;
}

BOOL CGXGridCore::GetCoveredRect(ROWCOL row, ROWCOL col, RECT* rect) const {
    // Starts as the single cell, which serves as the block when covers_ finds none.
    CGXRange b(row, col);
    covers_.find(row, col, &b);
    long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any_r = false, any_c = false;
    for (ROWCOL r = b.top; r <= b.bottom; ++r) {
        long long a, e;
        // Rows that are hidden or scrolled off have no span and are skipped, so the rectangle
        // bounds just the part of the block that has a place. One such row and one such column are
        // enough for TRUE.
        if (!row_span(r, &a, &e)) continue;
        y0 = any_r ? std::min(y0, a) : a;
        y1 = any_r ? std::max(y1, e) : e;
        any_r = true;
    }
    for (ROWCOL c = b.left; c <= b.right; ++c) {
        long long a, e;
        if (!col_span(c, &a, &e)) continue;
        x0 = any_c ? std::min(x0, a) : a;
        x1 = any_c ? std::max(x1, e) : e;
        any_c = true;
    }
    if (!any_r || !any_c) return FALSE;
    if (rect) {
        rect->left = static_cast<LONG>(std::min<long long>(x0, 0x3FFFFFFF));
        rect->right = static_cast<LONG>(std::min<long long>(x1, 0x3FFFFFFF));
        rect->top = static_cast<LONG>(std::min<long long>(y0, 0x3FFFFFFF));
        rect->bottom = static_cast<LONG>(std::min<long long>(y1, 0x3FFFFFFF));
    }
    return TRUE;
}

ROWCOL CGXGridCore::CalcRowFromClientY(int y) const { return GX_ROWS.at(y); }
ROWCOL CGXGridCore::CalcColFromClientX(int x) const { return GX_COLS.at(x); }

int CGXGridCore::HitTest(POINT pt, ROWCOL* prow, ROWCOL* pcol) const {
    ROWCOL row = CalcRowFromClientY(pt.y);
    ROWCOL col = CalcColFromClientX(pt.x);
    // The outputs get the plain lines first; a border or covered block found below overwrites
    // them.
    if (prow) *prow = row;
    if (pcol) *pcol = col;
    // The line shown before k on screen: the last frozen one (or the
    // header) before the first scrolled one.
    auto before = [](ROWCOL k, ROWCOL frozen, ROWCOL first, auto prev) -> ROWCOL {
        if (k == 0 || k == GX_INVALID) return GX_INVALID;
        if (k == first) {
            // With 2 frozen columns and the first scrolled one at 10, the neighbour on screen is
            // column 2, not 9.
            ROWCOL p = prev(frozen + 1);
            return p == GX_INVALID || p > frozen ? 0 : p;
        }
        ROWCOL p = prev(k);
        return p == GX_INVALID ? 0 : p;
    };
    if (row != GX_INVALID && IsHeaderRow(row) && col != GX_INVALID) {
        // Near a column's right border in a header row.
        const ROWCOL prev =
            before(col, frozen_cols_, left_col_, [this](ROWCOL k) { return GetPrevVisibleCol(k); });
        // The point may lie just left of this column's right border or just right of the previous
        // one's, so both are tried. With a border at 100, x from 98 to 102 hits it.
        for (ROWCOL c : {col, prev}) {
            long long a, b;
            if (c != GX_INVALID && col_span(c, &a, &b) && std::llabs(pt.x - b) <= kBorderSlop) {
                // Hidden columns right of the border: the drag shows them.
                if (c < cols_ && IsColHidden(c + 1)) c = c + 1;
                if (pcol) *pcol = c;
                return GX_VERTLINE;
            }
        }
    }
    // Tested after the columns, so where both borders are near in the header corner, the column
    // border wins.
    if (col != GX_INVALID && IsHeaderCol(col) && row != GX_INVALID) {
        const ROWCOL prev =
            before(row, frozen_rows_, top_row_, [this](ROWCOL k) { return GetPrevVisibleRow(k); });
        for (ROWCOL r : {row, prev}) {
            long long a, b;
            if (r != GX_INVALID && row_span(r, &a, &b) && std::llabs(pt.y - b) <= kBorderSlop) {
                if (r < rows_ && IsRowHidden(r + 1)) r = r + 1;
                if (prow) *prow = r;
                return GX_HORZLINE;
            }
        }
    }
    if (row == GX_INVALID || col == GX_INVALID) return GX_NOHIT;
    // A hit inside a covered block is reported as the block's top left cell.
    CoveredTopLeft(row, col);
    if (prow) *prow = row;
    if (pcol) *pcol = col;
    return GX_CELLHIT;
}

BOOL CGXGridCore::ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags) {
    bool moved = false;
    auto fit = [](ROWCOL k, ROWCOL& first, const axis& ax, auto prev) {
        // Header, frozen and hidden lines cannot be scrolled to. What passes is shown and lies
        // past the frozen band, as do the lines stepped back to below, so the new first line needs
        // no clamp_scroll.
        if (k < 1 || k <= ax.frozen || k == GX_INVALID || ax.hidden.contains(k)) return false;
        if (k < first) {
            first = k;
            return true;
        }
        if (ax.client <= 0) return false;
        long long end = ax.body_start();
        for (ROWCOL i = first; i != GX_INVALID && i <= k; i = ax.next(i)) {
            end += ax.size(i);
            if (end > ax.client) break;
        }
        // The line already fits whole, so nothing moves.
        if (end <= ax.client) return false;
        ROWCOL f = k;
        // Puts k last on screen and adds the lines before it while they fit whole. With a client
        // of 100, a body start of 20 and k of 30, 50 is left, room for two lines of 20. A line too
        // large for the room becomes the first one itself.
        long long avail = ax.client - ax.body_start() - ax.size(k);
        for (ROWCOL p = prev(f); p != GX_INVALID && p > ax.frozen && avail >= ax.size(p); p = prev(f)) {
            avail -= ax.size(p);
            f = p;
        }
        if (f == first) return false;
        first = f;
        return true;
    };
    if (row != GX_INVALID && row <= rows_)
        moved |= fit(row, top_row_, GX_ROWS, [this](ROWCOL k) { return GetPrevVisibleRow(k); });
    if (col != GX_INVALID && col <= cols_)
        moved |= fit(col, left_col_, GX_COLS, [this](ROWCOL k) { return GetPrevVisibleCol(k); });
    if (moved) invalidate(nullptr, flags);
    return moved ? TRUE : FALSE;
}

#undef GX_ROWS
#undef GX_COLS
