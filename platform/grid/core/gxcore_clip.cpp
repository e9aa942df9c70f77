// The grid core: the kit's cell block, copied from and pasted into cells,
// and the question before a paste into a range of another size.
#include <algorithm>

#include "grid/core/gxcore.h"
#include "win32/ui.h"

namespace {

// String ids of resources/common: the caption and the question before a
// paste into a range of another size.
constexpr UINT kPasteCaption = 20154;
constexpr UINT kPasteQuestion = 20155;

// The string id's text from the resources, else the fallback.
CString resource_text(UINT id, const char* fallback) {
    CString s;
    // An id that loads as an empty text counts as missing too, so the message box is not left
    // without its words.
    if (!s.LoadString(id) || s.IsEmpty()) s = fallback;
    return s;
}

}  // namespace

// Expands the range to real cells, then stores one style per cell at zero-based offsets from the
// range's top left. Returns FALSE for a range that is invalid or holds no cell after clamping.
BOOL CGXGridCore::CopyCellsToArchive(const CGXRange& range, CGXCellArchive& archive, UINT flags) const {
    // Emptied before the range is checked, so a refused range does not leave an earlier block in
    // the archive.
    archive.Empty();
    CGXRange r = range.ExpandRange(rows_, cols_);
    if (!range.IsValid() || !r.IsValid()) return FALSE;
    // Whole rows, columns and the table leave out the headers in row 0 and column 0. A range of
    // cells keeps them if it names them.
    if (!range.IsCells()) {
        if (range.IsCols() || range.IsTable()) r.top = std::max<ROWCOL>(r.top, 1);
        if (range.IsRows() || range.IsTable()) r.left = std::max<ROWCOL>(r.left, 1);
    }
    r.bottom = std::min(r.bottom, rows_);
    r.right = std::min(r.right, cols_);
    if (r.top > r.bottom || r.left > r.right) return FALSE;
    if (!archive.SetSize(r.bottom - r.top + 1, r.right - r.left + 1)) return FALSE;
    // paste_block reads this origin back to work out how far a formula has moved.
    archive.SetOrigin(r.top, r.left);
    const bool outer = (flags & GX_DNDROWCOLSTYLES) != 0;
    for (ROWCOL row = r.top; row <= r.bottom; ++row) {
        CGXStyle row_style;
        const bool has_row = outer && GetStyleRowCol(row, 0, row_style, gxCopy, -1);
        for (ROWCOL col = r.left; col <= r.right; ++col) {
            ROWCOL tr = row, tc = col;
            CoveredTopLeft(tr, tc);
            // Of a covered block only the top left cell is archived: for a block over rows 2 to 3
            // of column 2, the cell in row 3 is skipped.
            if (tr != row || tc != col) continue;
            CGXStyle s;
            GetStyleRowCol(row, col, s);
            if (has_row) s.ChangeStyle(row_style, gxApplyNew);
            CGXStyle col_style;
            if (outer && GetStyleRowCol(0, col, col_style, gxCopy, -1)) s.ChangeStyle(col_style, gxApplyNew);
            // Without GX_DNDEXPRESSION a formula leaves as its result, typed numeric only if
            // GetComputedNumber can deliver a number.
            if (eval_ && !(flags & GX_DNDEXPRESSION) && eval_->isformula(row, col)) {
                s.SetValue(GetComputedValueRowCol(row, col));
                double v = 0;
                s.SetValueType(GetComputedNumber(row, col, &v) ? GX_VT_NUMERIC : GX_VT_STRING);
            }
            if (!s.IsEmpty()) archive.SetStyle(row - r.top, col - r.left, s);
        }
    }
    return TRUE;
}

// The arguments are not used: the question is the same for each size. Only Yes gives TRUE; closing
// the box any other way refuses the paste.
BOOL CGXGridCore::ConfirmPasteRange(const CGXRange&, ROWCOL, ROWCOL) {
    const CString text = resource_text(kPasteQuestion,
                                       "The cells on the clipboard do not have the size of the selection. "
                                       "Paste them anyway?");
    const CString caption = resource_text(kPasteCaption, "Paste.");
    return MessageBox(nullptr, text.GetString(), caption.GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES
               ? TRUE
               : FALSE;
}

// Checks the size, then has paste_block do the writing with updates locked. FALSE means an empty
// archive, an invalid target, a refused question or a paste that was not completed.
BOOL CGXGridCore::PasteCellsFromArchive(CGXCellArchive& archive, const CGXRange& target, BOOL ignore_size) {
    const ROWCOL rows = archive.GetRowCount(), cols = archive.GetColCount();
    if (rows == 0 || cols == 0 || !target.IsValid()) return FALSE;
    // Swapped in only after the early return above, so each path from here on reaches the call
    // that puts the old context back.
    CGXStylesMap* context = archive.SetStyleContext(GetStylesMap());
    // A target that starts in a header row or column is moved to row or column 1.
    const ROWCOL top = std::max<ROWCOL>(target.top, 1), left = std::max<ROWCOL>(target.left, 1);
    // Only a range of cells has a size to compare; rows, columns and the table take a block of any
    // size. Target rows 2 to 4 match an archive of 3 rows.
    BOOL ok = ignore_size || !target.IsCells() ||
                      (target.bottom - target.top + 1 == rows && target.right - target.left + 1 == cols)
                  ? TRUE
                  : ConfirmPasteRange(target, rows, cols);
    if (ok) {
        const BOOL locked = LockUpdate(TRUE);
        ok = paste_block(archive, top, left);
        // Hands back the state LockUpdate returned, so a lock the caller already held stays in
        // force.
        LockUpdate(locked);
        if (ok) Redraw(GX_UPDATENOW);
    }
    archive.SetStyleContext(context);
    return ok;
}

// Writes the block inside one transaction: grow the grid, check the target, store the cells, then
// commit or roll back.
BOOL CGXGridCore::paste_block(CGXCellArchive& archive, ROWCOL top, ROWCOL left) {
    const UINT flags = GetParam()->GetClipboardFlags();
    const ROWCOL rows0 = rows_, cols0 = cols_;
    const bool recording = GetParam()->IsEnableUndo() != FALSE;
    BeginTrans(resource_text(kPasteCaption, "Paste.").GetString());
    CGXLongOperation op;
    // Comes after BeginTrans, so text stored from an open edit belongs to the same transaction as
    // the paste.
    TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
    // The block's last row and column, and the grid grown to them.
    const ROWCOL want_rows =
        archive.GetRowCount() - 1 > GX_MAXROWCOL - top ? GX_MAXROWCOL : top + archive.GetRowCount() - 1;
    // Compared by subtraction so that the sum cannot overflow. Four columns pasted at column 3 end
    // at column 6.
    const ROWCOL want_cols =
        archive.GetColCount() - 1 > GX_MAXROWCOL - left ? GX_MAXROWCOL : left + archive.GetColCount() - 1;
    bool ok = top <= (flags & GX_DNDNOAPPENDROWS ? rows_ : want_rows) &&
              left <= (flags & GX_DNDNOAPPENDCOLS ? cols_ : want_cols);
    if (ok && rows_ < want_rows && !(flags & GX_DNDNOAPPENDROWS)) SetRowCount(want_rows, 0);
    if (ok && cols_ < want_cols && !(flags & GX_DNDNOAPPENDCOLS)) SetColCount(want_cols, 0);
    // Where the grid may not grow, the block is cut at its edge: 10 rows pasted at row 8 of a
    // 12-row grid want row 17, but only rows 8 to 12 are written.
    const ROWCOL bottom = std::min(want_rows, rows_), right = std::min(want_cols, cols_);
    ok = ok && top <= bottom && left <= right;
    const CGXRange dest(top, left, bottom, right);
    // The whole target is checked before the first cell is stored, so one read-only cell refuses
    // the entire paste.
    if (ok && lock_read_only_ && range_touches_read_only(dest)) ok = false;
    if (ok) {
        const ROWCOL from_row = archive.GetOriginRow(), from_col = archive.GetOriginCol();
        for (ROWCOL row = top; ok && row <= bottom; ++row) {
            for (ROWCOL col = left; col <= right; ++col) {
                CGXStyle s = archive.GetStyle(row - top, col - left);
                // An origin of 0 in either direction turns the shift off. A cell copied from row 2
                // and pasted into row 5 is shifted from 2 to 5.
                if (from_row && from_col && s.GetIncludeValue())
                    eval_shift(s, from_row + (row - top), from_col + (col - left), row, col);
                store_cell(row, col, s, gxCopy);
            }
            // Asked once per row, so a stop takes effect after a complete row and leads to the
            // failure path below.
            if (!op.Step()) ok = false;
        }
        changed(&dest, 0);
        OnValuesWritten(dest);
    }
    if (ok) {
        CommitTrans();
        return TRUE;
    }
    // Nothing stays of a paste that could not complete: with recording on
    // the transaction puts the state back; without it only the grown counts
    // were changed before a cell was.
    if (!Rollback() || !recording) {
        if (rows_ > rows0) SetRowCount(rows0, 0);
        if (cols_ > cols0) SetColCount(cols0, 0);
    }
    return FALSE;
}
