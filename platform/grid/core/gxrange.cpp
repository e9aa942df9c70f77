// Ranges of cells, rows and columns.
#include "grid/core/gxrange.h"

#include <algorithm>

CGXRange& CGXRange::SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r) {
    top = std::min(t, b);
    bottom = std::max(t, b);
    left = std::min(l, r);
    right = std::max(l, r);
    kind_ = cells;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetRows(ROWCOL first, ROWCOL last) {
    top = std::min(first, last);
    bottom = std::max(first, last);
    left = 0;
    right = GX_MAXROWCOL;
    kind_ = rows;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetCols(ROWCOL first, ROWCOL last) {
    left = std::min(first, last);
    right = std::max(first, last);
    top = 0;
    bottom = GX_MAXROWCOL;
    kind_ = cols;
    m_bValid = TRUE;
    return *this;
}

CGXRange& CGXRange::SetTable() {
    top = left = 0;
    bottom = right = GX_MAXROWCOL;
    kind_ = table;
    m_bValid = TRUE;
    return *this;
}

BOOL CGXRange::IsCellInRange(ROWCOL row, ROWCOL col) const noexcept {
    if (!m_bValid) return FALSE;
    bool r = kind_ == cols || kind_ == table || (row >= top && row <= bottom);
    bool c = kind_ == rows || kind_ == table || (col >= left && col <= right);
    return r && c;
}

CGXRange CGXRange::ExpandRange(ROWCOL row_count, ROWCOL col_count) const {
    CGXRange out;
    if (!m_bValid) return out;
    ROWCOL t = top, l = left, b = std::min(bottom, row_count), r = std::min(right, col_count);
    if (kind_ == rows || kind_ == table) { l = 0; r = col_count; }
    if (kind_ == cols || kind_ == table) { t = 0; b = row_count; }
    if (t > b || l > r) return out;
    return out.SetCells(t, l, b, r);
}
