// CGXGridCore::SetTextRowCol: one cell's text without the step's bracket
// when no step can be recorded.
#include "grid/core/gxcore.h"

bool CGXGridCore::bracketfree() const noexcept {
    return trans_depth_ == 0 && !(param_ && param_->IsEnableUndo()) && !hooked();
}

BOOL CGXGridCore::SetTextRowCol(ROWCOL row, ROWCOL col, std::string_view text, UINT flags) {
    // Where a bracket could record a step or join an open one, or a hook
    // must see the write, the range call does it all.
    if (!bracketfree()) return set_value_range(CGXRange(row, col), text, GX_VT_STRING, gxOverride, flags);
    if (row > rows_ || col > cols_) return FALSE;
    if (lock_read_only_ && !none_read_only()) {
        check_bases();
        if (ComposedStyle(row, col).GetReadOnly()) return FALSE;
    }
    set_cell_value(row, col, text, GX_VT_STRING, gxOverride);
    const CGXRange r(row, col);
    if (cur_row_ == row && cur_col_ == col) OnValuesWritten(r);
    changed(&r, flags);
    // What closing the bracket does after a change.
    SetModifiedFlag(TRUE);
    return TRUE;
}
