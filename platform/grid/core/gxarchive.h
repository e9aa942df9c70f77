#pragma once
// CGXCellArchive: the grid kit's cell block ("cell archive") as it travels
// on the clipboard under the registered format "Merovanix grid cells": a
// block of rows and columns and, per cell, its own style with its value.
// The bytes are our own versioned form; Read checks every length against
// the data and the bounds (at most 1,000,000 cells, texts at most 1 MiB)
// and refuses a malformed block whole, leaving the archive empty. Item
// data (an address) never travels.
//
// CGXLongOperation: the wait cursor over a long operation, whose Step lets
// input through now and then so that Escape can cancel it.
#include <string>
#include <utility>
#include <vector>

#include "grid/core/gxstyle.h"

class CGXStylesMap;

// The format's name for RegisterClipboardFormat, and that of the 4-byte
// token standing for a cached control reference.
inline constexpr const char* GX_CELLS_FORMAT_NAME = "Merovanix grid cells";
inline constexpr const char* GX_CONTROL_REF_FORMAT_NAME = "Merovanix grid control";

class CGXCellArchive {
public:
    static constexpr std::size_t kMaxCells = 1000000;
    static constexpr std::size_t kMaxText = std::size_t{1} << 20;

    CGXCellArchive() = default;
    // Makes an empty block of rows x cols; FALSE (the archive emptied)
    // for no cells or more than kMaxCells.
    BOOL SetSize(ROWCOL rows, ROWCOL cols);
    ROWCOL GetRowCount() const noexcept { return rows_; }
    ROWCOL GetColCount() const noexcept { return cols_; }
    // The style of the block's cell (r, c), both counted from 0: an empty
    // style for a cell never set or outside the block.
    const CGXStyle& GetStyle(ROWCOL r, ROWCOL c) const;
    // Sets that cell's style (item data left out); FALSE outside the block.
    BOOL SetStyle(ROWCOL r, ROWCOL c, const CGXStyle& style);
    // The grid cell the block was copied from (its top-left), by which a
    // paste shifts formulas' relative references; (0, 0) when unknown.
    void SetOrigin(ROWCOL row, ROWCOL col) noexcept {
        origin_row_ = row;
        origin_col_ = col;
    }
    ROWCOL GetOriginRow() const noexcept { return origin_row_; }
    ROWCOL GetOriginCol() const noexcept { return origin_col_; }
    // The styles map the block's styles are read against, answering the
    // one set before. Our cells name no base styles, so nothing depends on
    // it; a grid that replaces PasteCellsFromArchive sets it and puts the
    // previous one back.
    CGXStylesMap* SetStyleContext(CGXStylesMap* map) noexcept { return std::exchange(context_, map); }
    CGXStylesMap* GetStyleContext() const noexcept { return context_; }

    // The block's bytes.
    std::string Write() const;
    // Replaces the block by the bytes; FALSE (the archive emptied) for
    // anything that is not a whole block of this form within the bounds.
    BOOL Read(const char* data, std::size_t size);
    void Empty();

private:
    ROWCOL rows_ = 0, cols_ = 0;
    ROWCOL origin_row_ = 0, origin_col_ = 0;
    // Non-empty cells in row-major order (r * cols + c).
    std::vector<std::pair<std::size_t, CGXStyle>> cells_;
    CGXStylesMap* context_ = nullptr;
};

class CGXLongOperation {
public:
    // Shows the wait cursor until the outermost operation ends.
    CGXLongOperation();
    ~CGXLongOperation();
    CGXLongOperation(const CGXLongOperation&) = delete;
    CGXLongOperation& operator=(const CGXLongOperation&) = delete;
    // Lets pending input through when 100 ms passed since it last did;
    // FALSE once the operation was cancelled.
    BOOL Step();
    BOOL WasCancelled() const noexcept;
    // Cancels the running operations (the grid window calls it on Escape
    // while one runs); nothing when none runs.
    static void Cancel() noexcept;
    static BOOL IsRunning() noexcept;

private:
    unsigned last_ = 0;
};
