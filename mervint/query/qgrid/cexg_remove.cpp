// cexg::removerow: one row out of the grid, its row limits with it.
#include <cstdio>

#include "query/qgrid/cexg.h"

int cexg::removerow(int row) {
    const int rows = static_cast<int>(GetRowCount());
    if (row < 1 || row > rows) return -1;
    // The limits are keyed by row number: the rows below move up one.
    for (int r = row; r <= rows; ++r) {
        char key[16], next[16], value[200];
        std::snprintf(key, sizeof key, "%d", r);
        std::snprintf(next, sizeof next, "%d", r + 1);
        limits_.delst(key);
        if (r < rows && limits_.getst(next, value, static_cast<int>(sizeof value)) >= 0)
            limits_.putst(key, value);
    }
    RemoveRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row));
    if (userrow_ && row <= userrow_) --userrow_;
    rebuildcodes();
    return 0;
}
