// The grid core: the last current cell, kept while none is current.
#include "grid/core/gxcore.h"

BOOL CGXGridCore::GetLastCurrentCell(ROWCOL* row, ROWCOL* col) const {
    const bool now = cur_row_ != GX_INVALID;
    if (row) *row = now ? cur_row_ : last_cur_row_;
    if (col) *col = now ? cur_col_ : last_cur_col_;
    return now ? TRUE : FALSE;
}
