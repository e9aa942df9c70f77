#pragma once
// A rectangle of cells, or whole rows, whole columns or the whole table.
#include "grid/core/gxdefs.h"

class CGXRange {
public:
    enum Kind { cells = 0, rows = 1, cols = 2, table = 3 };

    ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    BOOL m_bValid = FALSE;

    CGXRange() = default;
    CGXRange(ROWCOL row, ROWCOL col) { SetCells(row, col, row, col); }
    CGXRange(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r) { SetCells(t, l, b, r); }

    // Corners are put in order.
    CGXRange& SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r);
    CGXRange& SetCells(ROWCOL row, ROWCOL col) { return SetCells(row, col, row, col); }
    CGXRange& SetRows(ROWCOL first, ROWCOL last);
    CGXRange& SetRows(ROWCOL row) { return SetRows(row, row); }
    CGXRange& SetCols(ROWCOL first, ROWCOL last);
    CGXRange& SetCols(ROWCOL col) { return SetCols(col, col); }
    CGXRange& SetTable();

    BOOL IsValid() const noexcept { return m_bValid; }
    BOOL IsCells() const noexcept { return kind_ == cells; }
    BOOL IsRows() const noexcept { return kind_ == rows; }
    BOOL IsCols() const noexcept { return kind_ == cols; }
    BOOL IsTable() const noexcept { return kind_ == table; }
    Kind GetKind() const noexcept { return kind_; }
    ROWCOL GetHeight() const noexcept { return m_bValid ? bottom - top + 1 : 0; }
    ROWCOL GetWidth() const noexcept { return m_bValid ? right - left + 1 : 0; }
    // For whole rows, columns or the table, any column or row counts.
    BOOL IsCellInRange(ROWCOL row, ROWCOL col) const noexcept;
    // The range as cells within a grid of that many rows and columns
    // (invalid when nothing is left).
    CGXRange ExpandRange(ROWCOL row_count, ROWCOL col_count) const;

    bool operator==(const CGXRange& o) const noexcept {
        return m_bValid == o.m_bValid && kind_ == o.kind_ && top == o.top && left == o.left &&
               bottom == o.bottom && right == o.right;
    }

private:
    Kind kind_ = cells;
};
