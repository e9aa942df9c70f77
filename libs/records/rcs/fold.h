#pragma once
// Sheet folding and reshaping: runs of adjacent data rows (columns) that
// agree on key columns (rows) folded into one, spread into one wide row, a
// sheet folded in place through a temporary store, and deletion of data
// rows or columns that hold nothing.
//
// Data coordinates: with r0 = FR + KR and c0 = FC + KC of the source's spec,
// data row i is row r0 + i and data column j is column c0 + j. Key and
// column lists are texts of data numbers separated by "|".
//
// Results: 0, or -1 for a missing sheet or list, a failed sort, or a failed
// write into the destination (what was written stays).
class cwrcs;

// Folds runs of data rows equal on every fold key column (kvcmp). Mode 2
// overlays the non-NA data cells of later rows of a run onto the output
// row; other modes keep the first row. Null fold keys give -1; empty fold
// keys take the sort keys.
int rcsuniq(cwrcs* D, cwrcs* S, const char* sortkeys, const char* foldkeys, int mode) noexcept;
int rcsuniqcols(cwrcs* D, cwrcs* S, const char* sortkeys, const char* foldkeys, int mode) noexcept;
// Folds only the run of data columns whose cell in data row R equals V
// (filter "V~R"); the columns before and after it are copied unchanged.
// Without a filter as rcsuniqcols; when no column matches, every data
// column is copied unchanged.
int rcsuniqcolsin(cwrcs* D, cwrcs* S, const char* sortkeys, const char* foldkeys, int mode,
                  const char* filter) noexcept;
int rcsfold(cwrcs* D, cwrcs* S) noexcept;
int rcsfoldcols(cwrcs* D, cwrcs* S) noexcept;
int rcsfoldcolsin(cwrcs* D, cwrcs* S, const char* filter) noexcept;

// Spreads runs of rows equal on the keys into one row each: the run's
// columns after the keys up to the column-list word before the last, side
// by side, with headers "%s(%d)".
int rcsspread(cwrcs* D, cwrcs* S, const char* keys, const char* columns) noexcept;
// Spreads picked columns (pairs "column|name|...") of each run side by side
// under headers "%s (%ld)".
int rcsspreadpick(cwrcs* D, cwrcs* S, const char* keys, const char* picks) noexcept;

// Folds the sheet in place (mode 2, sort and fold keys = keys) through a
// temporary store: the numbered file pair "%s/%05d.f"/"%s/%05d.v" in the
// folder, or a memory store sized from the sheet. The cell count of the
// copy back, or -1 (then the sheet is untouched).
int rcsuniqtmp(cwrcs* sheet, const char* keys, const char* folder) noexcept;

// Deletes data rows whose data cells in columns b .. c-1 are all NA, rows
// from a while below n (-1: 0, 0, rows - FR, cols - FC). 0, -1 for a null
// sheet.
int rcsdelnarows(cwrcs* sheet, int a, int b, int n, int c) noexcept;
// The same for data columns from b while below n, cells in rows a .. c-1.
int rcsdelnacols(cwrcs* sheet, int a, int b, int n, int c) noexcept;
