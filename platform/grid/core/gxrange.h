#pragma once
// A rectangle of cells, or whole rows, whole columns or the whole table;
// the list of ranges a selection keeps, and an array of row or column
// numbers.
//
// Whole rows carry left = right = 0, whole columns top = bottom = 0 and
// the table all four 0, so a loop over a range's fields never runs to the
// end of the number space. Code that needs the cells goes by the kind
// (IsRows, IsCols, IsTable) and ExpandRange.
#include <vector>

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
    // Whole rows: top..bottom, left = right = 0.
    CGXRange& SetRows(ROWCOL first, ROWCOL last);
    CGXRange& SetRows(ROWCOL row) { return SetRows(row, row); }
    // Whole columns: left..right, top = bottom = 0.
    CGXRange& SetCols(ROWCOL first, ROWCOL last);
    CGXRange& SetCols(ROWCOL col) { return SetCols(col, col); }
    // The whole table: all four fields 0.
    CGXRange& SetTable();

    BOOL IsValid() const noexcept { return m_bValid; }
    BOOL IsCells() const noexcept { return kind_ == cells; }
    BOOL IsRows() const noexcept { return kind_ == rows; }
    BOOL IsCols() const noexcept { return kind_ == cols; }
    BOOL IsTable() const noexcept { return kind_ == table; }
    Kind GetKind() const noexcept { return kind_; }
    // Of a cell range; whole rows have no width and whole columns no
    // height here (0): use ExpandRange.
    ROWCOL GetHeight() const noexcept {
        return m_bValid && (kind_ == cells || kind_ == rows) ? bottom - top + 1 : 0;
    }
    ROWCOL GetWidth() const noexcept {
        return m_bValid && (kind_ == cells || kind_ == cols) ? right - left + 1 : 0;
    }
    // For whole rows, columns or the table, any column or row counts.
    BOOL IsCellInRange(ROWCOL row, ROWCOL col) const noexcept;
    // The range as cells within a grid of that many rows and columns
    // (invalid when nothing is left). Whole rows and columns start at the
    // header (0).
    CGXRange ExpandRange(ROWCOL row_count, ROWCOL col_count) const;
    // The rows (or columns) the range spans within a grid of that many.
    void GetRowSpan(ROWCOL row_count, ROWCOL* first, ROWCOL* last) const noexcept;
    void GetColSpan(ROWCOL col_count, ROWCOL* first, ROWCOL* last) const noexcept;

    bool operator==(const CGXRange& o) const noexcept {
        return m_bValid == o.m_bValid && kind_ == o.kind_ && top == o.top && left == o.left &&
               bottom == o.bottom && right == o.right;
    }

private:
    Kind kind_ = cells;
};

// The ranges of a selection in the order they were made. Items are
// CGXRange objects the list owns (RemoveAt and DeleteAll delete them).
class CGXRangeList {
public:
    CGXRangeList() = default;
    ~CGXRangeList();
    CGXRangeList(const CGXRangeList&) = delete;
    CGXRangeList& operator=(const CGXRangeList&) = delete;

    POSITION GetHeadPosition() const noexcept;
    POSITION GetTailPosition() const noexcept;
    // The item at pos; pos moves to the next (null past the last).
    CGXRange* GetNext(POSITION& pos) const noexcept;
    CGXRange* GetAt(POSITION pos) const noexcept;
    // Replaces the item at pos (the old one is deleted).
    void SetAt(POSITION pos, CGXRange* range);
    int GetCount() const noexcept { return static_cast<int>(items_.size()); }
    BOOL IsEmpty() const noexcept { return items_.empty(); }
    CGXRange* GetHead() const noexcept { return items_.empty() ? nullptr : items_.front(); }
    CGXRange* GetTail() const noexcept { return items_.empty() ? nullptr : items_.back(); }
    // Takes ownership; answers the new item's position.
    POSITION AddTail(CGXRange* range);
    void RemoveAt(POSITION pos);
    void DeleteAll();
    // The first range holding the cell, or null.
    const CGXRange* FindRange(ROWCOL row, ROWCOL col) const noexcept;

private:
    std::vector<CGXRange*> items_;
};

// Cell ranges gathered so that no cell is named twice: ranges that share
// a cell, directly or through the box of ranges already gathered, make
// one group. A group's box is the rectangle around its ranges; a group of
// one range is that range. Groups come in the order of their first range.
struct GXRangeGroup {
    CGXRange box;
    std::vector<CGXRange> parts;
    // Whether the cell lies in one of the group's ranges.
    bool Holds(ROWCOL row, ROWCOL col) const noexcept;
};
// The groups of cell ranges (expand whole rows and columns first);
// invalid ranges are left out.
std::vector<GXRangeGroup> GXGroupRanges(const std::vector<CGXRange>& cells);

// An array of row or column numbers.
class CRowColArray {
public:
    int GetSize() const noexcept { return static_cast<int>(v_.size()); }
    int GetCount() const noexcept { return GetSize(); }
    ROWCOL GetAt(int i) const { return v_[static_cast<std::size_t>(i)]; }
    ROWCOL operator[](int i) const { return v_[static_cast<std::size_t>(i)]; }
    ROWCOL& operator[](int i) { return v_[static_cast<std::size_t>(i)]; }
    void SetAt(int i, ROWCOL v) { v_[static_cast<std::size_t>(i)] = v; }
    int Add(ROWCOL v) {
        v_.push_back(v);
        return GetSize() - 1;
    }
    void RemoveAll() noexcept { v_.clear(); }
    void SetSize(int n) { v_.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }

private:
    std::vector<ROWCOL> v_;
};

// A cell range as text: "C5" for one cell, "B2:B6" for more; FALSE (text
// emptied) for whole rows, columns or the table.
BOOL GXRangeToText(const CGXRange& range, CString& text);
// "C5", "B2:B6", "$B$2:$C$6" (case ignored, corners put in order) to a
// cell range; FALSE for anything else.
BOOL GXTextToRange(LPCSTR text, CGXRange& range);
