// csplitvu: shape, layout, hit test and splitter drags of a split layout.
#include "frame/csplitvu.h"

#include <cstdio>
#include <cstring>

#include "textutil/strings.h"

namespace {

// The formulas every layout writes: rows "(%ld - 40) / 2" with B, columns
// "%ld / 2" with R.
constexpr const char* krowpattern = "rows";
// Only the address of these two strings matters: sizeall compares the pointer to tell rows from
// columns and never formats them.
constexpr const char* kcolpattern = "columns";

}  // namespace

// ---- records, members, view rectangle ------------------------------------------

int csplitvu::ch::getformula(char* buf, int size) {
    if (!buf || size < 1) return -1;
    strncpyz(buf, formula_, size);
    return 0;
}

int csplitvu::ch::setformula(const char* text) noexcept {
    strncpyz(formula_, text);
    return 0;
}

int csplitvu::cmember::place(int, int, int, int, int, int) { return 0; }

// Case matters and the rest of the name is ignored, so "Width" answers W. After a drag from x =
// 100 to X = 130, "t" gives 30.
int csplitvu::cvv::getvar(const char* name) const noexcept {
    switch (name ? name[0] : 0) {
    case 'L': return L;
    case 'T': return T;
    case 'R': return R;
    case 'B': return B;
    case 'W': return R - L;
    case 'H': return B - T;
    case 'X': return X;
    case 'Y': return Y;
    case 'x': return x;
    case 'y': return y;
    case 't': return X - x;
    case 'l': return Y - y;
    default: return 300;
    }
}

// ---- shape ------------------------------------------------------------------------

csplitvu::csplitvu(int rows, int cols, ch* colrecs, int colcap, ch* rowrecs, int rowcap, ccell** rowtable,
                   int rowtabcap, ccell* cells, int cellcap, cvv* view) noexcept
    : colrecs_(colrecs),
      colcap_(colrecs ? colcap : 0),
      rowrecs_(rowrecs),
      rowcap_(rowrecs ? rowcap : 0),
      rowtable_(rowtable),
      rowtabcap_(rowtable ? rowtabcap : 0),
      cells_(cells),
      cellcap_(cells ? cellcap : 0),
      view_(view) {
    // A refused shape leaves the grid at 0 x 0, since both counts start at 0. A null array counts
    // as capacity 0, so it can only go with an empty shape.
    setsize(rows, cols);
}

int csplitvu::setsize(int rows, int cols) noexcept {
    if (rows < 0 || cols < 0 || rows > rowcap_ || rows > rowtabcap_ || cols > colcap_) return -1;
    // Multiplied in 64 bits: 70000 x 70000 would overflow an int and could slip past the capacity
    // check.
    if (static_cast<long long>(rows) * cols > cellcap_) return -1;
    rows_ = rows;
    cols_ = cols;
    // The cells lie row after row in one array. With 3 columns, row 2 starts at cell 6.
    for (int i = 0; i < rows; ++i) rowtable_[i] = cells_ + static_cast<long>(i) * cols;
    // The counts and the row table must be set before this loop, because both setters go through
    // cell, which checks against them. The size records are left alone, so adjustments and fixed
    // flags from the former shape carry over.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            setcellrect(r, c, 0, 0, 0, 0);
            setmember(r, c, nullptr);
        }
    return 0;
}

csplitvu::ccell* csplitvu::cell(int row, int col) noexcept {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return nullptr;
    return rowtable_[row] + col;
}

int csplitvu::setmember(int row, int col, cmember* member) noexcept {
    ccell* c = cell(row, col);
    if (!c) return -1;
    c->member = member;
    // Setting a member undoes an earlier setspan, so set the member first and the span second.
    // Anchors are not reset here.
    c->rowspan = 1;
    c->colspan = 1;
    return 0;
}

int csplitvu::setspan(int row, int col, int rows, int cols) noexcept {
    ccell* c = cell(row, col);
    if (!c || rows < 1 || cols < 1 || row + rows > rows_ || col + cols > cols_) return -1;
    c->rowspan = rows;
    c->colspan = cols;
    // Covered cells keep their members and spans. layout does not look at the anchor, so a member
    // left in a covered cell is still placed.
    for (int r = row; r < row + rows; ++r)
        for (int k = col; k < col + cols; ++k) rowtable_[r][k].anchor = r == row && k == col ? 1 : 0;
    return 0;
}

int csplitvu::setrowsize(int row, const char*, int fixed) noexcept {
    if (row < 0 || row >= rows_) return -1;
    char text[64];
    std::snprintf(text, sizeof text, "(%ld - 40) / 2", 0L);
    rowrecs_[row].fixed = fixed;
    rowrecs_[row].setformula(text);
    return 0;
}

int csplitvu::setcolsize(int col, const char*, int fixed) noexcept {
    if (col < 0 || col >= cols_) return -1;
    char text[64];
    std::snprintf(text, sizeof text, "%ld / 2", 0L);
    colrecs_[col].fixed = fixed;
    colrecs_[col].setformula(text);
    return 0;
}

int csplitvu::setcellrect(int row, int col, int left, int top, int right, int bottom) noexcept {
    ccell* c = cell(row, col);
    if (!c) return -1;
    c->left = left;
    c->top = top;
    c->right = right;
    c->bottom = bottom;
    return 0;
}

// ---- layout -----------------------------------------------------------------------

long csplitvu::recordsize(ch& rec, int, long) {
    // The cached value is reused only while the text is identical, and an empty lasttext_ means
    // nothing is cached yet. This holds only because the formulas contain plain numbers: one that
    // read a variable would keep its old value after the variable changed. Texts of 64 characters
    // or more are evaluated each time.
    const char* text = rec.formula_;
    if (std::strlen(text) < sizeof rec.lasttext_ && rec.lasttext_[0] && std::strcmp(text, rec.lasttext_) == 0)
        return rec.lastvalue_;
    const long value = rec.evaluate();
    if (std::strlen(text) < sizeof rec.lasttext_) {
        strncpyz(rec.lasttext_, text);
        rec.lastvalue_ = value;
    }
    return value;
}

// Gives each record its start and size in order, clipped so that the sum stays within limit. With
// R = 800 and a width of 800, two columns get 400 each and a third gets 0. After a drag of 30 the
// adjustments are +30 and -30, and the sizes become 430 and 370.
void csplitvu::sizeall(ch* recs, int count, const char* pattern, int arg, int limit) {
    long at = 0;
    const bool isrow = pattern == krowpattern;
    for (int i = 0; i < count; ++i) {
        ch& rec = recs[i];
        rec.start = static_cast<std::int32_t>(at);
        char text[64];
        if (isrow)
            std::snprintf(text, sizeof text, "(%ld - 40) / 2", static_cast<long>(arg));
        else
            std::snprintf(text, sizeof text, "%ld / 2", static_cast<long>(arg));
        // Rewritten at every layout, so a formula stored by the owner does not survive it. What
        // does persist from one layout to the next is the adjustment and the fixed flag.
        rec.setformula(text);
        long size = recordsize(rec, isrow ? 1 : 0, arg) + rec.adjustment;
        if (size < 0) size = 0;
        if (at + size > limit) size = limit - at;
        // Needed a second time because limit itself is negative for an inverted rectangle.
        if (size < 0) size = 0;
        rec.size = static_cast<std::int32_t>(size);
        at += size;
    }
}

// Hands the spare pixels out one at a time from the first record, wrapping
// around and skipping fixed records; when every record is fixed they stay
// unassigned.
void csplitvu::spread(ch* recs, int count, int spare) noexcept {
    if (count < 1 || spare < 1) return;
    // At least one record must be open, because the loop below lowers spare only at such a record
    // and would otherwise never end.
    bool open = false;
    for (int i = 0; i < count && !open; ++i) open = recs[i].fixed == 0;
    if (!open) return;
    for (int i = 0; spare > 0; i = (i + 1) % count) {
        if (recs[i].fixed) continue;
        ++recs[i].size;
        // Later records shift along, so the records stay adjacent. Two rows of 300 in a height of
        // 640 leave 40 spare pixels: each row ends at 320 and the second starts at 320.
        for (int k = i + 1; k < count; ++k) ++recs[k].start;
        --spare;
    }
}

int csplitvu::layout(int l, int t, int r, int b) {
    if (view_) view_->setrect(l, t, r, b);
    const int w = r - l, h = b - t;
    // The formulas take the bottom and right edges, while the limits are the height and width. The
    // two agree only when the rectangle starts at 0, 0.
    sizeall(rowrecs_, rows_, krowpattern, b, h);
    sizeall(colrecs_, cols_, kcolpattern, r, w);
    // Must follow sizeall: the spare is whatever lies beyond the end of the last record. A zero or
    // negative rest is ignored by spread.
    if (cols_ > 0) spread(colrecs_, cols_, w - (colrecs_[cols_ - 1].start + colrecs_[cols_ - 1].size));
    if (rows_ > 0) spread(rowrecs_, rows_, h - (rowrecs_[rows_ - 1].start + rowrecs_[rows_ - 1].size));
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            ccell& c = rowtable_[row][col];
            if (!c.member) continue;
            int width = 0, height = 0;
            // The width is summed from the final column sizes, so this has to come after spread.
            for (int k = col; k < col + c.colspan && k < cols_; ++k) width += colrecs_[k].size;
            for (int k = row; k < row + c.rowspan && k < rows_; ++k) height += rowrecs_[k].size;
            const int x0 = colrecs_[col].start, y0 = rowrecs_[row].start;
            // The insets shrink the rectangle and leave the splitter bands free. A column starting
            // at 400 and 400 wide, with insets of 4 left and right, gives its member 404 to 796.
            c.member->place(row, col, x0 + c.left, y0 + c.top, x0 + width - c.right, y0 + height - c.bottom);
        }
    return 0;
}

// ---- hit test and drags -----------------------------------------------------------

int csplitvu::hittest(int* code, int* row, int* col, int x, int y) const noexcept {
    // Each record covers its start but not its end, so a point on a shared edge belongs to the
    // later record, and a record of size 0 is never hit.
    int rr = -1, cc = -1;
    for (int i = 0; i < cols_; ++i)
        if (colrecs_[i].start <= x && x < colrecs_[i].start + colrecs_[i].size) cc = i;
    for (int i = 0; i < rows_; ++i)
        if (rowrecs_[i].start <= y && y < rowrecs_[i].start + rowrecs_[i].size) rr = i;
    if (rr < 0 || cc < 0) {
        if (code) *code = -1;
        if (row) *row = -1;
        if (col) *col = -1;
        return -1;
    }
    const ccell& c = rowtable_[rr][cc];
    const ch& cr = colrecs_[cc];
    const ch& rw = rowrecs_[rr];
    // Band 0 is the inset before the member, 2 the inset after it, 1 the space between. The insets
    // are those of the cell hit, even when another cell's span covers it.
    const int hband = x < cr.start + c.left ? 0 : x > cr.start + cr.size - c.right ? 2 : 1;
    const int vband = y < rw.start + c.top ? 0 : y > rw.start + rw.size - c.bottom ? 2 : 1;
    // Flag 0 or 2 marks a band on the grid's own outer border, 1 everything else, including the
    // inside of an edge cell.
    const int hflag = hband == 0 && cc == 0 ? 0 : hband == 2 && cc == cols_ - 1 ? 2 : 1;
    const int vflag = vband == 0 && rr == 0 ? 0 : vband == 2 && rr == rows_ - 1 ? 2 : 1;
    // Two bits per field. In a 2 x 2 grid, the left band of cell (0, 1) at mid-height gives 1 * 64
    // + 1 * 16 + 0 * 4 + 1 = 81.
    if (code) *code = hflag * 64 + vflag * 16 + hband * 4 + vband;
    if (row) *row = rr;
    if (col) *col = cc;
    return 0;
}

// The edge between a (before it) and b (after it) moves by d, no further
// than either neighbour's size, and only when neither is fixed.
void csplitvu::moveedge(ch& a, ch& b, int d) noexcept {
    // The limits use the sizes of the last layout. With both neighbours at 400, a drag of 500
    // counts as 400. Equal and opposite adjustments keep the sum of the pair unchanged.
    if (d > b.size) d = b.size;
    if (d < -a.size) d = -a.size;
    if (a.fixed || b.fixed) return;
    a.adjustment += d;
    b.adjustment -= d;
}

// Looks up the press point, not the release point, and adds the drag distance to the adjustments.
// Call it once per drag, since a second call adds the same distance again, and then call layout to
// make the new sizes visible.
int csplitvu::track() noexcept {
    if (!view_) return -1;
    int code = 0, row = 0, col = 0;
    if (hittest(&code, &row, &col, view_->x, view_->y) != 0) return -1;
    const int dx = view_->getvar("t"), dy = view_->getvar("l");
    const int hflag = (code >> 6) & 3, vflag = (code >> 4) & 3, hband = (code >> 2) & 3, vband = code & 3;
    // This also guards the indexes below: with flag 1, band 0 implies a record before this one and
    // band 2 one after it.
    if (hflag != 1 || vflag != 1) return 0;
    // Result by (horizontal band, vertical band): 1 2 3 / 4 0 5 / 6 7 8.
    static constexpr int kresult[3][3] = {{1, 4, 6}, {2, 0, 7}, {3, 5, 8}};
    if (hband == 0) moveedge(colrecs_[col - 1], colrecs_[col], dx);
    if (hband == 2) moveedge(colrecs_[col], colrecs_[col + 1], dx);
    if (vband == 0) moveedge(rowrecs_[row - 1], rowrecs_[row], dy);
    if (vband == 2) moveedge(rowrecs_[row], rowrecs_[row + 1], dy);
    // The table is indexed by horizontal band first. Code 81 has bands 0 and 1, so it moves the
    // edge between columns 0 and 1 and answers 4. In a corner both edges move.
    return kresult[hband][vband];
}
