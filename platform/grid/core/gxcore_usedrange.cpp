// The used range of a grid.
#include "grid/core/gxcore.h"

namespace {

// Grows the range by one cell.
struct usedbox {
    // Zeros until the first add; any tells an empty box from a filled one.
    ROWCOL t = 0, l = 0, b = 0, r = 0;
    bool any = false;
    void add(ROWCOL row, ROWCOL col) noexcept {
        // The first cell sets both ends of each axis; compared with the initial zeros, top and
        // left would stay at 0.
        if (!any) {
            t = b = row;
            l = r = col;
            any = true;
            return;
        }
        if (row < t) t = row;
        if (row > b) b = row;
        if (col < l) l = col;
        if (col > r) r = col;
    }
};

// The four ends of box (all 0 when it is empty); null pointers skipped.
BOOL putbox(const usedbox& box, ROWCOL* top, ROWCOL* left, ROWCOL* bottom, ROWCOL* right) noexcept {
    if (top) *top = box.t;
    if (left) *left = box.l;
    if (bottom) *bottom = box.b;
    if (right) *right = box.r;
    return box.any ? TRUE : FALSE;
}

}  // namespace

// Answers from used_ while it is valid and was taken with the present row and column counts;
// otherwise scans the stored cells and caches the result, an empty one too.
BOOL CGXGridCore::GetStoredUsedRange(ROWCOL* top, ROWCOL* left, ROWCOL* bottom, ROWCOL* right) const {
    usedbox box;
    if (used_.valid && used_.rows == rows_ && used_.cols == cols_) {
        box.any = used_.any != FALSE;
        box.t = used_.top, box.l = used_.left, box.b = used_.bottom, box.r = used_.right;
        return putbox(box, top, left, bottom, right);
    }
    // Starting at 1 skips header row 0, and the first row past rows_ ends the walk, which relies
    // on cells_ being ordered by row.
    for (auto it = cells_.lower_bound(1); it != cells_.end() && it->first <= rows_; ++it)
        for (const gx::stored_cell& c : it->second.cells)
            if (c.col() >= 1 && c.col() <= cols_ && c.has_value() && !c.value().empty())
                box.add(it->first, c.col());
    used_ = {true, rows_, cols_, box.any ? TRUE : FALSE, box.t, box.l, box.b, box.r};
    return putbox(box, top, left, bottom, right);
}

BOOL CGXGridCore::GetUsedRange(ROWCOL* top, ROWCOL* left, ROWCOL* bottom, ROWCOL* right) const {
    // With hooked() true each value is asked through GetValueRowCol, and used_ is neither read nor
    // written.
    if (!hooked()) return GetStoredUsedRange(top, left, bottom, right);
    // Rows from the top and from the bottom, then the columns of the rows
    // between them from either side.
    usedbox box;
    const ROWCOL rows = rows_, cols = cols_;
    auto filled = [this](ROWCOL r, ROWCOL c) { return !GetValueRowCol(r, c).IsEmpty(); };
    auto rowfilled = [&](ROWCOL r) {
        for (ROWCOL c = 1; c <= cols; ++c)
            if (filled(r, c)) return true;
        return false;
    };
    ROWCOL first = 0, last = 0;
    for (ROWCOL r = 1; r <= rows && !first; ++r)
        if (rowfilled(r)) first = r;
    // Stops at first at the latest, as that row was found filled. With rows 3 and 5 filled, last
    // becomes 5; with none, first stays 0 and this loop and the next are skipped.
    for (ROWCOL r = rows; first && r >= first && !last; --r)
        if (rowfilled(r)) last = r;
    for (ROWCOL r = first; first && r <= last; ++r)
        for (ROWCOL c = 1; c <= cols; ++c)
            if (filled(r, c)) box.add(r, c);
    return putbox(box, top, left, bottom, right);
}
