// The grid core: row heights, column widths, fitting, hidden, frozen and
// covered rows and columns, and zoom.
#include <algorithm>
#include <cmath>
#include <string>

#include "grid/core/gxcore.h"

namespace {
constexpr int kTextMargins = 5;  // two pixels either side of a text and the grid line
}  // namespace

// ---- sizes ----------------------------------------------------------------------

BOOL CGXGridCore::SetRowHeight(ROWCOL from, ROWCOL to, int height, int*, UINT flags) {
    step_bracket step_(this, "Row Height");
    // The ends may come in either order; rows 7 to 3 are taken as 3 to 7.
    if (from > to) std::swap(from, to);
    // Checked before the loop, so a refused call has changed no row.
    if (height < 0 || to > rows_) return FALSE;
    // Each row gets an entry of its own, even at the default height, and no longer follows
    // SetDefaultRowHeight.
    for (ROWCOL r = from; r <= to; ++r) row_heights_[r] = height;
    changed(nullptr, flags);
    return TRUE;
}

// Hidden is asked first, and the stored height is left alone, so a row shown again has its old
// height back.
int CGXGridCore::GetRowHeight(ROWCOL row) const {
    if (hidden_rows_.contains(row)) return 0;
    auto it = row_heights_.find(row);
    return it == row_heights_.end() ? default_row_height_ : it->second;
}

BOOL CGXGridCore::SetColWidth(ROWCOL from, ROWCOL to, int width, int*, UINT flags) {
    step_bracket step_(this, "Column Width");
    if (from > to) std::swap(from, to);
    if (width < 0 || to > cols_) return FALSE;
    for (ROWCOL c = from; c <= to; ++c) col_widths_[c] = width;
    changed(nullptr, flags);
    return TRUE;
}

// The order is hidden, own width, then default. Column 0 falls back on header_col_width_, so
// SetDefaultColWidth does not reach it.
int CGXGridCore::GetColWidth(ROWCOL col) const {
    if (hidden_cols_.contains(col)) return 0;
    auto it = col_widths_.find(col);
    if (it != col_widths_.end()) return it->second;
    return col == 0 ? header_col_width_ : default_col_width_;
}

// Affects only rows without an entry in row_heights_.
void CGXGridCore::SetDefaultRowHeight(int height) {
    step_bracket step_(this, "Row Height");
    if (height < 0) return;
    default_row_height_ = height;
    changed(nullptr, GX_UPDATENOW);
}

void CGXGridCore::SetDefaultColWidth(int width) {
    step_bracket step_(this, "Column Width");
    if (width < 0) return;
    default_col_width_ = width;
    changed(nullptr, GX_UPDATENOW);
}

// Counts the line breaks in the text only; the width is not used, so wrapping adds no lines here.
int CGXGridCore::CalcTextHeight(const CGXStyle& style, const CString& text, int) {
    int lines = 1;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) == '\n') ++lines;
    // Points become pixels at 96 to the inch, plus a fifth for spacing: size 10 gives 16 pixels a
    // line, and two lines need 2 * 16 + 4 = 36.
    const int line = static_cast<int>(std::lround(style.GetFont().GetSize() * 96.0 / 72.0 * 1.2));
    return lines * std::max(line, 1) + 4;
}

// With a font 16 pixels high, a text of 5 characters gives 5 * 8 = 40. A line break counts as a
// character like the others.
int CGXGridCore::CalcTextWidth(const CGXStyle& style, const CString& text) {
    // Without a view: an average character of half the pixel height.
    return text.GetLength() * std::max(style.GetFont().GetPixelHeight() / 2, 1);
}

// The size a cell needs to show its text. Wrapped text needs only the width of its longest word,
// other text its whole width.
CSize CGXGridCore::TextNeeds(ROWCOL row, ROWCOL col) {
    check_bases();
    const CGXStyle& s = ComposedStyle(row, col);
    const CString text = ShownText(row, col, s);
    int width = 0;
    if (s.GetWrapText()) {
        // Lines break at blanks only: a word never does.
        const std::string all = text.GetString();
        std::size_t at = 0;
        while (at < all.size()) {
            // After the last word nothing is found and the end is cut to the text's size; the next
            // start then lies past it and ends the loop.
            const std::size_t end = std::min(all.find_first_of(" \n", at), all.size());
            // Two separators in a row give an empty word, which is not measured.
            if (end > at)
                width = std::max(width, CalcTextWidth(s, CString(all.substr(at, end - at).c_str())));
            at = end + 1;
        }
    } else {
        width = CalcTextWidth(s, text);
    }
    // CalcTextHeight lays the text out two pixels inside either side.
    return CSize(width + 4, CalcTextHeight(s, text, GetColWidth(col)));
}

// Gives each visible row the height of its tallest cell among the visible columns.
BOOL CGXGridCore::ResizeRowHeightsToFit(const CGXRange& range, UINT flags) {
    step_bracket step_(this, "Row Height");
    CGXRange r = range.ExpandRange(rows_, cols_);
    if (!r.IsValid()) return FALSE;
    check_bases();
    for (ROWCOL row = r.top; row <= r.bottom && row != GX_INVALID; row = GetNextVisibleRow(row)) {
        // Matters for the first row only, as GetNextVisibleRow supplies the others.
        if (IsRowHidden(row)) continue;
        int need = 0;
        for (ROWCOL col = r.left; col <= r.right; ++col) {
            if (IsColHidden(col)) continue;
            const CGXStyle& s = ComposedStyle(row, col);
            need = std::max(need, CalcTextHeight(s, ShownText(row, col, s), GetColWidth(col)));
        }
        // Replaces the stored height, so fitting can shrink a row as well as enlarge it.
        row_heights_[row] = need;
    }
    changed(nullptr, flags);
    return TRUE;
}

// Gives each visible column the width of its widest cell in the range's visible rows, leaving out
// blocks that span columns.
BOOL CGXGridCore::ResizeColWidthsToFit(const CGXRange& range, BOOL, UINT flags) {
    step_bracket step_(this, "Column Width");
    CGXRange r = range.ExpandRange(rows_, cols_);
    if (!r.IsValid()) return FALSE;
    check_bases();
    for (ROWCOL col = r.left; col <= r.right; ++col) {
        if (IsColHidden(col)) continue;
        int need = 0;
        // The walk must start on a visible row, since the loop does not test for hidden ones.
        ROWCOL row = IsRowHidden(r.top) ? GetNextVisibleRow(r.top) : r.top;
        // The rows' cells are walked in order beside the rows, and each
        // row's are left as the last looked up: a column of a long sheet
        // is not a search of the rows per cell.
        auto at = cells_.lower_bound(row);
        for (; row != GX_INVALID && row <= r.bottom; row = GetNextVisibleRow(row)) {
            while (at != cells_.end() && at->first < row) ++at;
            if (at != cells_.end() && at->first == row) {
                // Key and pointer are set together, so that the remembered cells belong to the
                // remembered row.
                last_row_key_ = row;
                last_row_ = &at->second;
                last_row_kept_ = false;
            }
            // A block over several rows of one column does count, measured once at its top cell.
            CGXRange block;
            if (!covers_.empty() && covers_.find(row, col, &block)) {
                // Blocks over several columns have no width of their own;
                // a block's other cells show nothing.
                if (block.right > block.left || block.top != row || block.left != col) continue;
            }
            const CGXStyle& s = ComposedStyle(row, col);
            need = std::max(need, CalcCellWidth(s, ShownText(row, col, s)));
        }
        // A column that shows nothing in these rows keeps its width. A need of 40 is stored as 45.
        if (need > 0) col_widths_[col] = need + kTextMargins;
    }
    changed(nullptr, flags);
    return TRUE;
}

// ---- hidden, frozen, covered, zoom -------------------------------------------

BOOL CGXGridCore::HideRows(ROWCOL from, ROWCOL to, BOOL hide, UINT flags) {
    step_bracket step_(this, "Hide Rows");
    if (from > to) std::swap(from, to);
    if (to > rows_) return FALSE;
    // Only the set of hidden rows changes; the heights in row_heights_ stay for when the rows are
    // shown again.
    if (hide)
        hidden_rows_.add(from, to);
    else
        hidden_rows_.remove(from, to);
    // The scroll position is brought in line with the visible rows before the change is announced.
    clamp_scroll();
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::HideCols(ROWCOL from, ROWCOL to, BOOL hide, UINT flags) {
    step_bracket step_(this, "Hide Columns");
    if (from > to) std::swap(from, to);
    if (to > cols_) return FALSE;
    if (hide)
        hidden_cols_.add(from, to);
    else
        hidden_cols_.remove(from, to);
    clamp_scroll();
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetFrozenRows(ROWCOL rows, ROWCOL header_rows, UINT flags) {
    step_bracket step_(this, "Freeze Rows");
    // The header rows are counted among the frozen ones: 3 frozen with 1 header is accepted, 1
    // frozen with 2 headers is refused.
    if (rows > rows_ || header_rows > rows) return FALSE;
    frozen_rows_ = rows;
    header_rows_ = header_rows;
    clamp_scroll();
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetFrozenCols(ROWCOL cols, ROWCOL header_cols, UINT flags) {
    step_bracket step_(this, "Freeze Columns");
    // As for rows, the header columns must fit within the frozen columns, and those within the
    // grid.
    if (cols > cols_ || header_cols > cols) return FALSE;
    frozen_cols_ = cols;
    header_cols_ = header_cols;
    clamp_scroll();
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::SetCoveredCellsRowCol(ROWCOL row, ROWCOL col, ROWCOL row2, ROWCOL col2, UINT flags) {
    step_bracket step_(this, "Cover Cells");
    // Any two opposite corners will do: (5, 2) and (3, 4) become the block from (3, 2) to (5, 4).
    if (row > row2) std::swap(row, row2);
    if (col > col2) std::swap(col, col2);
    if (row2 > rows_ || col2 > cols_) return FALSE;
    covers_.set(row, col, row2, col2);
    // A current cell caught inside the new block moves to its top left cell. The fields are
    // written directly, so OnMovedCurrentCell is not raised.
    if (cur_row_ != GX_INVALID) CoveredTopLeft(cur_row_, cur_col_);
    changed(nullptr, flags);
    return TRUE;
}

BOOL CGXGridCore::GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, CGXRange& range) const {
    return covers_.find(row, col, &range) ? TRUE : FALSE;
}

// Changes its arguments in place, and leaves a cell outside the covered blocks as it is.
void CGXGridCore::CoveredTopLeft(ROWCOL& row, ROWCOL& col) const {
    CGXRange b;
    if (!covers_.empty() && covers_.find(row, col, &b)) {
        row = b.top;
        col = b.left;
    }
}

// A percentage out of range is clamped, not refused. Zoom belongs to the view: no step is opened,
// and the grid is only repainted.
BOOL CGXGridCore::SetZoom(int percent, UINT flags) {
    zoom_ = std::clamp(percent, GX_MINZOOM, GX_MAXZOOM);
    invalidate(nullptr, flags);
    return TRUE;
}

// ---- float cells ---------------------------------------------------------------------------

void CGXGridCore::SetFloatCellsMode(UINT mode, BOOL redraw) {
    // Every mode other than 0 is kept as 1.
    float_mode_ = mode ? 1 : 0;
    if (redraw) Redraw(GX_UPDATENOW);
}

// ---- page breaks ---------------------------------------------------------------------------

BOOL CGXGridCore::SetRowBreak(ROWCOL row, BOOL on) {
    if (row < 1 || row > rows_) return FALSE;
    // A break that is already as asked returns before the bracket, so no step is opened for
    // nothing.
    if ((row_breaks_.count(row) != 0) == (on != FALSE)) return TRUE;
    step_bracket step_(this, "Page Break");
    if (on)
        row_breaks_.insert(row);
    else
        row_breaks_.erase(row);
    changed(nullptr, 0);
    return TRUE;
}

BOOL CGXGridCore::SetColBreak(ROWCOL col, BOOL on) {
    if (col < 1 || col > cols_) return FALSE;
    // As for rows, a request that changes nothing succeeds without opening a step.
    if ((col_breaks_.count(col) != 0) == (on != FALSE)) return TRUE;
    step_bracket step_(this, "Page Break");
    if (on)
        col_breaks_.insert(col);
    else
        col_breaks_.erase(col);
    changed(nullptr, 0);
    return TRUE;
}

// Uses the same sizes and hidden rows as GetRowHeight, together with the manual breaks. Rows and
// columns share gx::cut_pages.
gx::page_bands CGXGridCore::CutRowPages(ROWCOL first, ROWCOL last, long long avail) const {
    return gx::cut_pages({rows_, default_row_height_, row_heights_, hidden_rows_, row_breaks_}, first, last,
                         avail);
}

gx::page_bands CGXGridCore::CutColPages(ROWCOL first, ROWCOL last, long long avail) const {
    return gx::cut_pages({cols_, default_col_width_, col_widths_, hidden_cols_, col_breaks_}, first, last,
                         avail);
}

void CGXGridCore::ClearRowBreaks() {
    // With no break to remove there is no step and no change to announce.
    if (row_breaks_.empty()) return;
    step_bracket step_(this, "Page Break");
    row_breaks_.clear();
    changed(nullptr, 0);
}

void CGXGridCore::ClearColBreaks() {
    if (col_breaks_.empty()) return;
    step_bracket step_(this, "Page Break");
    col_breaks_.clear();
    changed(nullptr, 0);
}

// Appends to the list without emptying it first. Each range is a copy made with new and handed
// over to the list. FALSE means that no cells are covered.
BOOL CGXGridCore::GetCoveredCellsList(CGXRangeList& list) const {
    std::vector<CGXRange> all;
    covers_.in_order(&all);
    for (const CGXRange& b : all) list.AddTail(new CGXRange(b));
    return all.empty() ? FALSE : TRUE;
}

// An empty text needs 0, which ResizeColWidthsToFit takes as nothing to fit.
int CGXGridCore::CalcCellWidth(const CGXStyle& style, const CString& shown) {
    return shown.IsEmpty() ? 0 : CalcTextWidth(style, shown);
}
