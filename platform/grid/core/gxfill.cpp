// Excel-like fill, direct copy and move of cells, and cut.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "grid/core/gxcore.h"
#include "grid/core/gxformat.h"

namespace {

// A text ending in an integer: its stem and number ("Q1" -> "Q", 1).
bool counted_text(const std::string& t, std::string* stem, long long* n, int* width) {
    // Counts the trailing digits only, so "A1B07" gives stem "A1B", number 7 and width 2; the
    // width lets the caller keep leading zeros.
    std::size_t i = t.size();
    while (i > 0 && t[i - 1] >= '0' && t[i - 1] <= '9') --i;
    // Fails when no digit ends the text. The limit of 15 digits keeps std::stoll below from
    // overflowing.
    if (i == t.size() || t.size() - i > 15) return false;
    double d;
    if (GXParseNumber(t.c_str(), &d)) return false;  // a plain number is not a counted text
    *stem = t.substr(0, i);
    *n = std::stoll(t.substr(i));
    *width = static_cast<int>(t.size() - i);
    return true;
}

std::string number_text(double d) {
    // Negative zero compares equal to 0 and is replaced by plain zero, so it doesn't print as
    // "-0".
    if (d == 0) d = 0;
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3".
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

}  // namespace

// Continues the source into the part of target beyond it, line by line: columns when filling up or
// down, rows when filling left or right. Formulas are shifted, number series extended, counted
// texts counted on, and other values repeated in a cycle. The source cells themselves are not
// rewritten.
BOOL CGXGridCore::ExcelLikeFillCells(const CGXRange& source, const CGXRange& target) {
    if (!source.IsCells() || !target.IsCells() || !source.IsValid() || !target.IsValid()) return FALSE;
    if (source.bottom > rows_ || source.right > cols_ || target.bottom > rows_ || target.right > cols_)
        return FALSE;
    // The extension: the part of target beyond source, in one direction.
    const bool vertical = target.left == source.left && target.right == source.right;
    const bool horizontal = target.top == source.top && target.bottom == source.bottom;
    // Exactly one axis may match: both match when the ranges are equal, and neither when target
    // differs both ways.
    if (vertical == horizontal) return FALSE;
    bool forward;
    ROWCOL ext_first, ext_last;
    if (vertical) {
        forward = target.bottom > source.bottom;
        if (forward ? target.top > source.bottom + 1 && target.top != source.top : false) return FALSE;
        // Source rows 3 to 4 with target rows 1 to 4 fill rows 1 to 2 backward; target rows 3 to 8
        // fill rows 5 to 8 forward.
        ext_first = forward ? source.bottom + 1 : target.top;
        ext_last = forward ? target.bottom : source.top - 1;
        if (!forward && target.top >= source.top) return FALSE;
    } else {
        forward = target.right > source.right;
        ext_first = forward ? source.right + 1 : target.left;
        ext_last = forward ? target.right : source.left - 1;
        if (!forward && target.left >= source.left) return FALSE;
    }
    if (ext_first > ext_last) return FALSE;
    const CGXRange ext = vertical ? CGXRange(ext_first, source.left, ext_last, source.right)
                                  : CGXRange(source.top, ext_first, source.bottom, ext_last);
    if (lock_read_only_ && range_touches_read_only(ext)) return FALSE;
    TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);

    const ROWCOL lines_first = vertical ? source.left : source.top;
    const ROWCOL lines_last = vertical ? source.right : source.bottom;
    const ROWCOL n = vertical ? source.bottom - source.top + 1 : source.right - source.left + 1;
    step_bracket step_(this, "Fill");
    for (ROWCOL line = lines_first; line <= lines_last; ++line) {
        // Turns a position along the fill into row and column, so the code below serves both
        // directions.
        auto at = [&](ROWCOL along) { return vertical ? std::pair{along, line} : std::pair{line, along}; };
        const ROWCOL src_first = vertical ? source.top : source.left;
        std::vector<CGXStyle> src(n);
        std::vector<double> nums(n);
        bool all_numbers = true;
        for (ROWCOL i = 0; i < n; ++i) {
            auto [r, c] = at(src_first + i);
            GetStyleRowCol(r, c, src[i]);
            const CString v = src[i].GetIncludeValue() ? src[i].GetValue() : CString();
            // One empty or non-numeric cell ends the number series for this line; nums is used
            // only when every entry was parsed.
            all_numbers &= !v.IsEmpty() && GXParseNumber(v.GetString(), &nums[i]);
        }
        std::string stem;
        long long counter = 0;
        int width = 0;
        const bool counted =
            n == 1 && src[0].GetIncludeValue() &&
            counted_text(std::string(src[0].GetValue().GetString()), &stem, &counter, &width);
        // The step is the average over the whole source, so inner values don't matter: 1, 2, 4
        // gives 1.5 and continues with 5.5 and 7.
        const double step = all_numbers && n >= 2 ? (nums[n - 1] - nums[0]) / (n - 1) : 0;
        for (ROWCOL along = ext_first; along <= ext_last; ++along) {
            // k: the distance from the source's edge (1 for the first cell beyond).
            const ROWCOL k = forward ? along - ext_first + 1 : ext_last - along + 1;
            const ROWCOL cyc = (k - 1) % n;
            // Going backward the cycle starts at the source's last cell: with n = 3, k = 1, 2, 3,
            // 4 takes cells 2, 1, 0, 2.
            const ROWCOL from = forward ? cyc : n - 1 - cyc;
            // Starts from a copy of the source style, so the branches below change just the value,
            // and a cell that matches none of them is repeated as it is.
            CGXStyle s = src[from];
            const CString sv = s.GetIncludeValue() ? s.GetValue() : CString();
            if (eval_ && sv.GetLength() > 0 && sv.GetString()[0] == '=') {
                // A formula is copied with its references shifted.
                const auto [fr, fc] = at(src_first + from);
                const auto [tr, tc] = at(along);
                eval_shift(s, fr, fc, tr, tc);
            } else if (all_numbers && (n >= 2 || fill_step_)) {
                const double by = n >= 2 ? step : 1;
                // Each value is worked out from the source's edge, not from the previous cell, so
                // rounding errors don't add up. Filling up from 10 and 20 gives 0, then -10.
                const double v = forward ? nums[n - 1] + by * k : nums[0] - by * k;
                s.SetValue(CString(number_text(v))).SetValueType(GX_VT_NUMERIC);
            } else if (counted) {
                const long long v =
                    forward ? counter + static_cast<long long>(k) : counter - static_cast<long long>(k);
                char buf[32];
                // Zeros pad to the source's width: "Q09" goes on to "Q10", and "Q007" to "Q008".
                // Below zero the padding is dropped and the sign is put after the stem, so "Q1"
                // filled backward gives "Q0", then "Q-1".
                std::snprintf(buf, sizeof buf, "%0*lld", v < 0 ? 0 : width, v < 0 ? -v : v);
                s.SetValue(CString(stem + (v < 0 ? "-" : "") + buf));
            }
            auto [r, c] = at(along);
            store_cell(r, c, s, gxCopy);
        }
    }
    changed(&ext, GX_UPDATENOW);
    return TRUE;
}

// Shared by CopyCells and MoveCells. All checks come before the first write, so a refused call
// leaves the cells unchanged.
BOOL CGXGridCore::copy_move(const CGXRange& source, ROWCOL row, ROWCOL col, bool move) {
    if (!source.IsCells() || !source.IsValid() || source.bottom > rows_ || source.right > cols_) return FALSE;
    // These are last offsets, one less than the height and width, hence the <= in the loops and
    // the w + 1 in the block index.
    const ROWCOL h = source.bottom - source.top, w = source.right - source.left;
    // row and col are checked against the grid first, so the unsigned subtractions can't wrap.
    // With 10 rows and row 8, h = 2 fits and h = 3 is refused.
    if (row < 1 || col < 1 || row > rows_ || col > cols_ || h > rows_ - row || w > cols_ - col) return FALSE;
    const CGXRange dest(row, col, row + h, col + w);
    // A move also empties the source, so that must be writable too; a copy only reads it.
    if (lock_read_only_ && (range_touches_read_only(dest) || (move && range_touches_read_only(source))))
        return FALSE;
    TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
    // Read the whole block first: source and destination may overlap.
    std::vector<CGXStyle> block(static_cast<std::size_t>(h + 1) * (w + 1));
    for (ROWCOL r = 0; r <= h; ++r)
        for (ROWCOL c = 0; c <= w; ++c)
            GetStyleRowCol(source.top + r, source.left + c, block[r * (w + 1) + c]);
    step_bracket step_(this, move ? "Move" : "Copy");
    // A copy shifts formulas' relative references by the offset; a move
    // tells the engine once, after the cells moved.
    if (!move)
        for (ROWCOL r = 0; r <= h; ++r)
            for (ROWCOL c = 0; c <= w; ++c)
                eval_shift(block[r * (w + 1) + c], source.top + r, source.left + c, row + r, col + c);
    // Stays set over both the clearing and the writing loop, then goes off before the engine is
    // told of the move.
    eval_quiet_ = move;
    if (move) {
        const CGXStyle empty;
        // Cells shared with the destination are left out, as the next loop overwrites them: moving
        // rows 1 to 3 down by one empties just row 1.
        for (ROWCOL r = source.top; r <= source.bottom; ++r)
            for (ROWCOL c = source.left; c <= source.right; ++c)
                if (!dest.IsCellInRange(r, c)) store_cell(r, c, empty, gxCopy);
    }
    for (ROWCOL r = 0; r <= h; ++r)
        for (ROWCOL c = 0; c <= w; ++c) store_cell(row + r, col + c, block[r * (w + 1) + c], gxCopy);
    eval_quiet_ = false;
    // The engine must hear of the move after the cells are in place; it answers the cells whose
    // formula texts it rewrote, which go to eval_written.
    if (move && eval_)
        eval_written(eval_->move(source.top, source.left, source.bottom, source.right, row, col));
    changed(nullptr, GX_UPDATENOW);
    return TRUE;
}

BOOL CGXGridCore::CopyCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT) {
    return copy_move(source, row, col, false);
}

BOOL CGXGridCore::MoveCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT) {
    return copy_move(source, row, col, true);
}

BOOL CGXGridCore::CanCut() { return CanCopy() && !read_only_; }

// Copies first and clears after, so a failed Copy loses nothing.
BOOL CGXGridCore::Cut() {
    if (!CanCut() || !Copy()) return FALSE;
    std::vector<CGXRange> ranges;
    const CGXRangeList* list = GetParam()->GetRangeList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        const CGXRange* r = list->GetNext(pos);
        ROWCOL t, b, l, rt;
        r->GetRowSpan(rows_, &t, &b);
        r->GetColSpan(cols_, &l, &rt);
        // Row 0 and column 0 are headers, so a span starting there is raised to 1.
        if (t <= b && l <= rt) ranges.emplace_back(std::max<ROWCOL>(t, 1), std::max<ROWCOL>(l, 1), b, rt);
    }
    // With no selected range, the current cell is cut, if there is one.
    if (ranges.empty() && cur_row_ != GX_INVALID) ranges.emplace_back(cur_row_, cur_col_);
    step_bracket step_(this, "Cut");
    BOOL any = FALSE;
    // |= doesn't short-circuit, so every range is tried; the result is nonzero if at least one was
    // cleared.
    for (const CGXRange& r : ranges) any |= SetStyleRange(r, CGXStyle(), gxCopy);
    return any;
}
