#pragma once
// Sort keys of the grid's SortRows and SortCols: which column (or row)
// holds the key, how its cells compare and in which order.
#include <vector>

#include "grid/core/gxdefs.h"

// Key types.
inline constexpr int GX_SORT_TEXT = 0;
inline constexpr int GX_SORT_NUMERIC = 1;
inline constexpr int GX_SORT_DATE = 2;
// Dates when every non-empty key cell reads as a date or time, else
// numbers when every one is a number, else texts.
inline constexpr int GX_SORT_AUTO = 4;
// Orders.
inline constexpr int GX_SORT_ASCENDING = 0;
inline constexpr int GX_SORT_DESCENDING = 1;

struct CGXSortInfo {
    ROWCOL nRC = 0;  // the key's column (SortRows) or row (SortCols)
    int sortType = GX_SORT_AUTO;
    int sortOrder = GX_SORT_ASCENDING;
    BOOL bCase = FALSE;  // TRUE: texts compare with case
};

// The keys, the first deciding first.
class CGXSortInfoArray {
public:
    int GetSize() const noexcept { return static_cast<int>(v_.size()); }
    void SetSize(int n) { v_.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    int Add(const CGXSortInfo& k) {
        v_.push_back(k);
        return GetSize() - 1;
    }
    const CGXSortInfo& operator[](int i) const { return v_[static_cast<std::size_t>(i)]; }
    CGXSortInfo& operator[](int i) { return v_[static_cast<std::size_t>(i)]; }

private:
    std::vector<CGXSortInfo> v_;
};

// Reads text as a date or time of the forms "mm/dd/yyyy[ hh:mm[:ss]]",
// "yyyy-mm-dd[ hh:mm[:ss]]" and "hh:mm[:ss]" into an OLE day number (days
// since 30 Dec 1899, the time as its fraction). FALSE when it is none.
bool GXParseDateTime(const char* text, double* serial) noexcept;
// The OLE day number of a calendar date.
double GXDateSerial(int y, int m, int d) noexcept;
// The calendar date of an OLE day number's whole part.
void GXSerialDate(long long days, int* y, int* m, int* d) noexcept;
