#pragma once
// The grid's undo records: a step holds the grid's model as it was before
// the step (cells, row, column and base styles, counts, sizes, hidden rows
// and columns, frozen counts, covered blocks, page breaks). Of the cells it
// keeps only the rows the step changed, unless the step moved lines (an
// insert, a removal, a sort, a row or column style clearing its cells):
// then it keeps every cell. Undo swaps that state in and keeps the
// replaced one as the redo step, so a round trip restores the model
// exactly. The selection, current cell and zoom are not part of it.
#include <cstddef>
#include <map>
#include <optional>
#include <set>

#include "grid/core/gxstore.h"

namespace gx {

struct grid_state {
    ROWCOL rows = 0, cols = 0;
    // Every row of cells when whole_cells; otherwise the rows changed, as
    // they were (nullopt: the row held no cell).
    bool whole_cells = true;
    row_map cells;
    std::map<ROWCOL, std::optional<row_cells>> changed_rows;
    std::map<ROWCOL, std::uint32_t> row_styles, col_styles;
    std::map<ROWCOL, int> row_heights, col_widths;
    span_set hidden_rows, hidden_cols;
    cover_map covers;
    std::set<ROWCOL> row_breaks, col_breaks;
    ROWCOL frozen_rows = 0, header_rows = 0, frozen_cols = 0, header_cols = 0;
    int default_row_height = 0, default_col_width = 0;
    CGXStyle bases[3];
    // Approximate bytes held (for the undo limit).
    std::size_t bytes() const noexcept;
};

struct undo_step {
    CString name;
    grid_state state;
    std::size_t bytes = 0;
};

// At most this many steps are kept on each list.
inline constexpr std::size_t kUndoMaxSteps = 100;
// A step above this size empties both lists instead of being held.
inline constexpr std::size_t kUndoMaxBytes = std::size_t{64} << 20;

}  // namespace gx
