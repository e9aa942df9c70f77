// fitheaderrow: the header row's titles wrapped and the row fitted to them.
#include "frame/gridheads.h"

#include <algorithm>

void fitheaderrow(CGXGridWnd& grid, int min_height) {
    if (!grid.GetSafeHwnd()) return;
    const ROWCOL cols = grid.GetColCount();
    if (cols == 0) return;
    const BOOL lock = grid.LockReadOnly(FALSE);
    const BOOL update = grid.LockUpdate(TRUE);
    grid.SetStyleRange(CGXRange(0, 1, 0, cols), CGXStyle().SetWrapText(TRUE));
    // The kit fits a row to all the columns it is given: each shown column
    // is asked alone, so a hidden one never counts.
    int height = min_height;
    for (ROWCOL c = 1; c <= cols; ++c) {
        if (grid.GetColWidth(c) <= 0 || grid.GetValueRowCol(0, c).IsEmpty()) continue;
        // A column is never narrower than its title's longest word.
        if (const int word = grid.TextNeeds(0, c).cx; grid.GetColWidth(c) < word)
            grid.SetColWidth(c, c, word, nullptr, 0);
        grid.ResizeRowHeightsToFit(CGXRange(0, c, 0, c), 0);
        height = std::max(height, grid.GetRowHeight(0));
    }
    grid.SetRowHeight(0, 0, height, nullptr, 0);
    grid.LockUpdate(update);
    grid.LockReadOnly(lock);
    grid.Redraw();
}
