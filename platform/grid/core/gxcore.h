#pragma once
// The grid core: counts, cells, base styles and their composition, sizes,
// hidden, frozen and covered rows and columns, zoom, the selection, the
// current cell, the read-only and update locks, find, copy, paste, text
// export and fitting. No widgets: the view derives from it and supplies
// painting, editing and measuring through the protected virtual calls.
//
// Storage scales to big sheets: a cell's value is kept apart from its
// attributes, equal attribute sets are stored once and shared by id, and
// nothing is stored for a cell never written. Hidden rows and columns are
// kept as intervals, so skipping them is a lookup.
//
// Sizes are stored in pixels at 100 %; the geometry calls (GetCellRect,
// hit test, client sizes) are in screen pixels at the zoom.
#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "grid/core/gxarchive.h"
#include "grid/core/gxeval.h"
#include "grid/core/gxformat.h"
#include "grid/core/gxpages.h"
#include "grid/core/gxparam.h"
#include "grid/core/gxrange.h"
#include "grid/core/gxsort.h"
#include "grid/core/gxstore.h"

class CFile;
class CDC;
struct CPrintInfo;
namespace gx {
struct print_state;
struct grid_state;
}  // namespace gx

// The state of the last find: the text, case sensitivity and direction.
struct GX_FR_STATE {
    CString strFind;
    CString strReplace;
    BOOL bCase = FALSE;  // FALSE: ASCII case is ignored
    BOOL bNext = TRUE;   // TRUE: searches down
    BOOL bWholeWord = FALSE;
};
// The one find state of the program.
GX_FR_STATE* GXGetLastFRState();

class CGXGridCore {
public:
    CGXGridCore();
    virtual ~CGXGridCore();
    CGXGridCore(const CGXGridCore&) = delete;
    CGXGridCore& operator=(const CGXGridCore&) = delete;

    // ---- parameter object ----
    // With must_delete FALSE the grid uses the object without owning it.
    void SetParam(CGXGridParam* param, BOOL must_delete = TRUE);
    CGXGridParam* GetParam();
    // Makes the parameter object, properties and styles map that are
    // missing.
    virtual void OnGridInitialUpdate();
    CGXProperties* GetProperties();
    CGXStylesMap* GetStylesMap();

    // ---- counts (headers not counted) ----
    BOOL SetRowCount(ROWCOL rows, UINT flags = GX_UPDATENOW);
    BOOL SetColCount(ROWCOL cols, UINT flags = GX_UPDATENOW);
    ROWCOL GetRowCount() const noexcept { return rows_; }
    ROWCOL GetColCount() const noexcept { return cols_; }
    // Rows and columns move with their styles, sizes, hidden state,
    // covered blocks (which grow and shrink), the current cell and the
    // frozen counts when the change lies in the frozen band. One step.
    BOOL InsertRows(ROWCOL row, ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL RemoveRows(ROWCOL from, ROWCOL to, UINT flags = GX_UPDATENOW);
    BOOL InsertCols(ROWCOL col, ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL RemoveCols(ROWCOL from, ROWCOL to, UINT flags = GX_UPDATENOW);

    // ---- styles and values ----
    // Whole-row and whole-column ranges are stored as row and column
    // styles (in override mode their attributes are cleared from the
    // range's cells); header rows and columns take them cell by cell.
    // While the read-only lock is on, a change that touches a read-only
    // cell is refused whole and answers FALSE.
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mode = gxOverride,
                       int type = 0, UINT flags = GX_UPDATENOW);
    BOOL SetValueRange(const CGXRange& range, LPCSTR value, GXModifyType mode = gxOverride, int type = 0,
                       UINT flags = GX_UPDATENOW);
    BOOL SetValueRange(const CGXRange& range, const CString& value, GXModifyType mode = gxOverride,
                       int type = 0, UINT flags = GX_UPDATENOW) {
        return SetValueRange(range, value.GetString(), mode, type, flags);
    }
    BOOL SetValueRange(const CGXRange& range, long value, GXModifyType mode = gxOverride, int type = 0,
                       UINT flags = GX_UPDATENOW);
    BOOL SetValueRange(const CGXRange& range, int value, GXModifyType mode = gxOverride, int type = 0,
                       UINT flags = GX_UPDATENOW) {
        return SetValueRange(range, static_cast<long>(value), mode, type, flags);
    }
    BOOL SetValueRange(const CGXRange& range, double value, GXModifyType mode = gxOverride, int type = 0,
                       UINT flags = GX_UPDATENOW);
    // Attribute sets by id, for callers that apply the same few styles to
    // many ranges. InternAttributes answers the id of style's attributes
    // (its value left out; 0 when it has none), good for this grid's life.
    // SetAttributesRange applies set id to range as SetStyleRange(range,
    // style, gxOverride) applies the style it was made of (the same
    // refusals, redraw, step and modified flag); each set's change by
    // another is worked out once. FALSE, and nothing changed, for an id this
    // grid never answered.
    std::uint32_t InternAttributes(const CGXStyle& style);
    BOOL SetAttributesRange(const CGXRange& range, std::uint32_t id, UINT flags = GX_UPDATENOW);
    // A number no other grid of the program has had: tells a caller that
    // keeps ids which grid they belong to.
    std::uint64_t GetSerial() const noexcept { return serial_; }
    // One cell's text, as SetValueRange(CGXRange(row, col), text) stores
    // it (the same refusals, redraw, step and modified flag); text need not
    // be terminated. For callers that write many single cells one call at a
    // time: without an open transaction, undo recording or style hooks it
    // stores the text straight, with no bracket around the step.
    BOOL SetTextRowCol(ROWCOL row, ROWCOL col, std::string_view text, UINT flags = GX_UPDATENOW);
    // The cell's own value ("" when it has none).
    CString GetValueRowCol(ROWCOL row, ROWCOL col) const;
    // The text the cell shows: its value under its format, or the number
    // of a header without a value.
    CString GetFormattedValueRowCol(ROWCOL row, ROWCOL col) const;
    // The used range: the first and last row and column of the cells
    // (headers left out) whose value holds any text. TRUE, or FALSE and all
    // four 0 when there is none; a null pointer is skipped. Walks the
    // stored cells (a grid whose styles come from overridden hooks is read
    // cell by cell).
    BOOL GetUsedRange(ROWCOL* top, ROWCOL* left, ROWCOL* bottom, ROWCOL* right) const;
    // The used range of the stored values alone, whatever the style hooks
    // answer: for grids whose hooks never change a cell's value.
    BOOL GetStoredUsedRange(ROWCOL* top, ROWCOL* left, ROWCOL* bottom, ROWCOL* right) const;
    // Every stored cell of range whose value is not empty: fn(row, col,
    // value) row by row from the top, each row from the left; value views
    // the stored text and lives until the next change, which fn must not
    // make. Whole rows and columns are cut to the counts, headers left
    // out. Only stored cells are visited, so a whole-column range costs
    // its filled cells, not its height. For grids whose hooks never change
    // a cell's value (as GetStoredUsedRange).
    template <class Fn>
    void ForEachStoredValue(const CGXRange& range, Fn&& fn) const;
    // What GetComputedNumber answers for the cell (row, col) whose stored
    // value is value (as ForEachStoredValue hands it), without looking the
    // cell up again.
    BOOL GetStoredNumber(ROWCOL row, ROWCOL col, std::string_view value, double* out) const;

    // The formula engine (gxeval.h). EnableFormulaEngine attaches one to
    // this grid: FALSE (with a log line) when worksheet functions are off
    // or no engine is linked. With it a value beginning with "=" is
    // evaluated: GetValueRowCol answers the text as entered,
    // GetFormattedValueRowCol the result under the cell's format.
    BOOL EnableFormulaEngine();
    BOOL IsFormulaEngineEnabled() const noexcept { return eval_ != nullptr; }
    // Sets a value as if typed: "=..." a formula, a decimal number a
    // number, "'..." the text after the quote, else a text.
    BOOL SetExpressionRowCol(ROWCOL row, ROWCOL col, LPCSTR text, UINT flags = GX_UPDATENOW);
    // A formula cell's result (a number as its shortest text, a text or an
    // error text); another cell's value.
    CString GetComputedValueRowCol(ROWCOL row, ROWCOL col) const;
    // TRUE with the number when the cell's result or value is one.
    BOOL GetComputedNumber(ROWCOL row, ROWCOL col, double* value) const;
    // "C5" or "B2:B6"; whole rows, columns and the table are first cut to
    // the grid's counts. FALSE when nothing is left.
    BOOL RangeToText(const CGXRange& range, CString& text) const;
    // type 0: the cell's own style; type -1: the row style (col 0) or the
    // column style (row 0). mode gxCopy replaces style, others merge.
    // FALSE when nothing is stored there. Every read of a cell's own style
    // goes through this call (composition, painting, the shown text,
    // copy, fill and move), so an override sees them all; a grid without
    // one reads its storage directly.
    virtual BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode = gxCopy,
                                int type = 0) const;
    // Stores style into the cell (type 0) or as the row style (col 0) or
    // column style (row 0) (type -1) by mode; a null style with gxCopy or
    // gxExclude empties it. Every write of a cell's value or own style
    // goes through this call (values, styles, the user's edits, paste,
    // fill, copy and move); sorts, structure changes and undo move stored
    // cells without writing them. No read-only check, no redraw and no
    // undo step of its own: the callers bracket it. TRUE when stored.
    virtual BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style,
                                  GXModifyType mode = gxOverride, int type = 0);
    // The complete style: own, then row and column styles (header cells:
    // the header base), then the standard style.
    void ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style) const;
    CGXStyle& StandardStyle();
    void ChangeStandardStyle(const CGXStyle& style, GXModifyType mode = gxOverride,
                             UINT flags = GX_UPDATENOW);
    void ChangeColHeaderStyle(const CGXStyle& style, GXModifyType mode = gxOverride,
                              UINT flags = GX_UPDATENOW);
    void ChangeRowHeaderStyle(const CGXStyle& style, GXModifyType mode = gxOverride,
                              UINT flags = GX_UPDATENOW);
    // The composed read-only state of a cell.
    BOOL IsReadOnlyRowCol(ROWCOL row, ROWCOL col) const;
    // Written cells (those with a value or attributes of their own).
    std::size_t GetStoredCellCount() const noexcept;
    // The bytes the cells take (their arrays, long texts and row entries;
    // the shared attribute sets are counted by GetStoredAttributeBytes).
    std::size_t GetStoredCellBytes() const noexcept;
    std::size_t GetStoredAttributeBytes() const noexcept { return attrs_.bytes(); }

    // ---- locks ----
    // On by default: program writes to read-only cells fail. Answers the
    // previous state.
    BOOL LockReadOnly(BOOL lock);
    BOOL IsLockReadOnly() const noexcept { return lock_read_only_; }
    // The whole grid read-only for the user.
    void SetReadOnly(BOOL read_only = TRUE) noexcept { read_only_ = read_only ? TRUE : FALSE; }
    BOOL IsReadOnly() const noexcept { return read_only_; }
    // While locked, changes do not repaint. Answers the previous state.
    BOOL LockUpdate(BOOL lock = TRUE);
    BOOL IsLockUpdate() const noexcept { return lock_update_; }
    // Repaints everything now, locked or not.
    virtual void Redraw(UINT flags = GX_UPDATENOW, BOOL create_hint = TRUE);
    virtual void RedrawRowCol(const CGXRange& range, UINT flags = GX_UPDATENOW, BOOL create_hint = TRUE);

    // ---- transactions, undo and redo ----
    // Bracket changes into one step named name; nested brackets join the
    // outer one and a bracket that changed nothing leaves no step. With
    // undo recording off (the parameter object's EnableUndo, off by
    // default) they only bracket. Outside a bracket each change is a step
    // of its own. CommitTrans and Rollback answer FALSE outside a
    // transaction; Rollback ends every open level and puts back the state
    // of the outermost BeginTrans (with recording off it restores nothing
    // and answers FALSE). A new step empties the redo list; at most 100
    // steps are kept, and a step above 64 MiB empties both lists.
    BOOL BeginTrans(LPCSTR name);
    BOOL CommitTrans();
    BOOL Rollback();
    // Undo puts back the model before the newest step (cells, styles,
    // counts, sizes, hidden, frozen and covered cells); Redo takes it
    // forward again. FALSE when there is nothing to do or a transaction is
    // open.
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo();
    BOOL CanRedo();
    // The name of the step Undo would take back ("" when none).
    CString GetUndoText();
    // Called with TRUE after every recorded change, undo and redo.
    virtual void SetModifiedFlag(BOOL modified = TRUE);
    BOOL IsModified() const noexcept { return modified_; }

    // ---- sorts ----
    // Sorts the rows of range (all rows for a table or column range) by
    // the keys, the first deciding first; stable, descending keys
    // reversed. Whole rows move: cells, row style, height and hidden
    // state; a covered block within one row moves with it, one across
    // several rows or reaching out of them is uncovered. One undo step.
    // FALSE for an invalid range or key.
    BOOL SortRows(const CGXRange& range, const CGXSortInfoArray& info, UINT flags = GX_UPDATENOW);
    // The same for the columns of range, keyed by rows.
    BOOL SortCols(const CGXRange& range, const CGXSortInfoArray& info, UINT flags = GX_UPDATENOW);

    // ---- fill, copy and move ----
    // Fills the part of target beyond source (target extends source in one
    // direction), each column (or row) on its own: two or more numbers
    // continue their arithmetic series (backwards when filling up or
    // left), a single text ending in an integer counts it on ("Q1", "Q2"),
    // anything else repeats cyclically with its styles. One step; FALSE
    // and nothing changed for a target that does not extend source or
    // holds a read-only cell.
    BOOL ExcelLikeFillCells(const CGXRange& source, const CGXRange& target);
    // Copy (or move) the cells of source, values and own styles, to the
    // block whose top-left is (row, col); source and destination may
    // overlap; a move empties the source cells the destination does not
    // cover. FALSE and nothing changed when the destination does not fit
    // the grid or holds a read-only cell. One step.
    virtual BOOL CopyCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags = 0);
    virtual BOOL MoveCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags = 0);
    // Copy, then empties the values and own styles of the selection (or
    // the current cell) in one step.
    virtual BOOL CanCut();
    virtual BOOL Cut();

    // ---- sizes in pixels at 100 % ----
    // A hidden row answers 0 and keeps its stored height for when it shows.
    BOOL SetRowHeight(ROWCOL from, ROWCOL to, int height, int* unused = nullptr, UINT flags = GX_UPDATENOW);
    int GetRowHeight(ROWCOL row) const;
    BOOL SetColWidth(ROWCOL from, ROWCOL to, int width, int* unused = nullptr, UINT flags = GX_UPDATENOW);
    int GetColWidth(ROWCOL col) const;
    void SetDefaultRowHeight(int height);
    int GetDefaultRowHeight() const noexcept { return default_row_height_; }
    void SetDefaultColWidth(int width);
    int GetDefaultColWidth() const noexcept { return default_col_width_; }
    // The room a cell's shown text needs to read whole in its column: the
    // width of its widest word when the cell wraps (of the whole text
    // when not) and the height of its lines at the column's width, both
    // with the cell's margins; compare with GetColWidth and GetRowHeight.
    CSize TextNeeds(ROWCOL row, ROWCOL col);
    // Each visible row of range gets the height its tallest text in a
    // visible column needs.
    BOOL ResizeRowHeightsToFit(const CGXRange& range, UINT flags = GX_UPDATENOW);
    // Each column of range gets the width of its widest shown text over
    // the range's visible rows (composed font at 100 %, with the cell's
    // margins; a check box, radio button or push button: its boxes or
    // face with their labels); covered blocks spanning several columns
    // are left out.
    // FALSE for an invalid range.
    BOOL ResizeColWidthsToFit(const CGXRange& range, BOOL covered = TRUE, UINT flags = GX_UPDATENOW);

    // ---- hidden rows and columns ----
    BOOL HideRows(ROWCOL from, ROWCOL to, BOOL hide = TRUE, UINT flags = GX_UPDATENOW);
    BOOL HideCols(ROWCOL from, ROWCOL to, BOOL hide = TRUE, UINT flags = GX_UPDATENOW);
    BOOL IsRowHidden(ROWCOL row) const noexcept { return hidden_rows_.contains(row); }
    BOOL IsColHidden(ROWCOL col) const noexcept { return hidden_cols_.contains(col); }

    // ---- frozen rows and columns ----
    // Rows 1 to rows stay below row 0 while the rest scrolls; the first
    // header_rows of them compose with the column-header base as row 0
    // does. Columns alike.
    BOOL SetFrozenRows(ROWCOL rows, ROWCOL header_rows = 0, UINT flags = GX_UPDATENOW);
    BOOL SetFrozenCols(ROWCOL cols, ROWCOL header_cols = 0, UINT flags = GX_UPDATENOW);
    ROWCOL GetFrozenRows() const noexcept { return frozen_rows_; }
    ROWCOL GetFrozenCols() const noexcept { return frozen_cols_; }
    ROWCOL GetHeaderRows() const noexcept { return header_rows_; }
    ROWCOL GetHeaderCols() const noexcept { return header_cols_; }

    // ---- covered cells ----
    // Cells (row, col) to (row2, col2) show as one, with the top-left
    // cell's style and value; a 1 x 1 block removes the cover there.
    BOOL SetCoveredCellsRowCol(ROWCOL row, ROWCOL col, ROWCOL row2, ROWCOL col2, UINT flags = GX_UPDATENOW);
    // The block holding (row, col); FALSE when the cell is not covered.
    BOOL GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, CGXRange& range) const;
    // Appends every block to list in the order they were made (a block
    // that moves or changes size keeps its place); FALSE when there is
    // none.
    BOOL GetCoveredCellsList(CGXRangeList& list) const;

    // ---- page breaks ----
    // A break at row r starts a printed page with row r (a column break a
    // page with its column), besides the cuts where a page is full.
    // Breaks move with inserted and removed lines, stay at their numbers
    // through sorts, and are part of undo. FALSE (nothing changed) for
    // line 0 or one beyond the count.
    BOOL SetRowBreak(ROWCOL row, BOOL on = TRUE);
    BOOL SetColBreak(ROWCOL col, BOOL on = TRUE);
    void ClearRowBreaks();
    void ClearColBreaks();
    const std::set<ROWCOL>& GetRowBreaks() const noexcept { return row_breaks_; }
    const std::set<ROWCOL>& GetColBreaks() const noexcept { return col_breaks_; }
    // The visible rows of first..last (first from 1, last cut to the
    // count) cut into printed pages of at most avail pixels at 100 %,
    // as gx::cut_pages cuts them: a page ends before the row that
    // overflows it and before a shown row with a break. Columns alike.
    gx::page_bands CutRowPages(ROWCOL first, ROWCOL last, long long avail) const;
    gx::page_bands CutColPages(ROWCOL first, ROWCOL last, long long avail) const;

    // ---- float cells ----
    // Mode 1: a text wider than its cell runs on over empty cells beside
    // it (left-aligned to the right, right-aligned to the left, centred
    // both ways), stopping at a cell that shows something, a covered
    // block, a hidden column or the pane's edge; never in headers, wrapped
    // or turned texts. 0 (the default) keeps texts in their cells.
    void SetFloatCellsMode(UINT mode, BOOL redraw = TRUE);
    UINT GetFloatCellsMode() const noexcept { return float_mode_; }

    // ---- zoom ----
    // Percent, clamped to 10..1000. Sizes stay stored at 100 %.
    BOOL SetZoom(int percent, UINT flags = GX_UPDATENOW);
    int GetZoom() const noexcept { return zoom_; }

    // ---- geometry (client pixels at the zoom; headers at the top and left) ----
    void SetGridClientSize(int width, int height);
    int GetGridClientWidth() const noexcept { return client_w_; }
    int GetGridClientHeight() const noexcept { return client_h_; }
    // The first scrolled row and column (after the frozen ones).
    ROWCOL GetTopRow() const noexcept { return top_row_; }
    ROWCOL GetLeftCol() const noexcept { return left_col_; }
    // A hidden row moves to the next visible one; frozen rows cannot be
    // the top row.
    BOOL SetTopRow(ROWCOL row, UINT flags = GX_UPDATENOW);
    BOOL SetLeftCol(ROWCOL col, UINT flags = GX_UPDATENOW);
    // The last row and column shown, from the top row and left column on.
    ROWCOL GetLastVisibleRow() const;
    ROWCOL GetLastVisibleCol() const;
    // The cell's rectangle in client pixels; FALSE when it is scrolled
    // away or hidden.
    BOOL GetCellRect(ROWCOL row, ROWCOL col, RECT* rect) const;
    ROWCOL CalcRowFromClientY(int y) const;  // GX_INVALID below the last row
    ROWCOL CalcColFromClientX(int x) const;
    // GX_CELLHIT (a click in a covered block hits its top-left cell),
    // GX_VERTLINE (a column border in a header row), GX_HORZLINE (a row
    // border in a header column) or GX_NOHIT.
    int HitTest(POINT pt, ROWCOL* row, ROWCOL* col) const;
    BOOL ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW);
    // Visible rows: the next after row (GX_INVALID past the last) and the
    // one before (GX_INVALID before the first).
    ROWCOL GetNextVisibleRow(ROWCOL row) const noexcept;
    ROWCOL GetPrevVisibleRow(ROWCOL row) const noexcept;
    ROWCOL GetNextVisibleCol(ROWCOL col) const noexcept;
    ROWCOL GetPrevVisibleCol(ROWCOL col) const noexcept;
    // The scrolling rows as the vertical bar counts them: visible rows
    // after the frozen ones, and the top row's place among them (0 first).
    ROWCOL GetScrollRowCount() const;
    ROWCOL GetScrollRowPos() const;
    BOOL SetScrollRowPos(ROWCOL pos);
    ROWCOL GetScrollColCount() const;
    ROWCOL GetScrollColPos() const;
    BOOL SetScrollColPos(ROWCOL pos);
    // A page of them: the visible lines the window shows less one (at
    // least 1), as Page Up and Down, a click in a bar's trough and the
    // length of its thumb count it.
    ROWCOL GetScrollRowPage() const;
    ROWCOL GetScrollColPage() const;

    // ---- the current cell ----
    // Ends an edit in progress (storing it), then moves; a covered cell
    // moves to its block's top-left. The program may make a header cell
    // current; cells outside the grid cannot be.
    BOOL SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags = GX_SCROLLINVIEW | GX_UPDATENOW);
    BOOL GetCurrentCell(ROWCOL* row, ROWCOL* col) const;
    BOOL GetCurrentCell(ROWCOL& row, ROWCOL& col) const { return GetCurrentCell(&row, &col); }
    // The current cell, or the last one there was while none is current
    // (GX_INVALID when there never was one); TRUE only while one is
    // current, as GetCurrentCell.
    BOOL GetLastCurrentCell(ROWCOL* row, ROWCOL* col) const;
    BOOL IsCurrentCell(ROWCOL row = GX_INVALID, ROWCOL col = GX_INVALID) const;
    void ResetCurrentCell(BOOL store = TRUE);
    // Moves over visible rows and columns, past covered blocks.
    BOOL MoveCurrentCell(int direction, UINT count = 1, BOOL select = FALSE);
    // Stores the text of an edit in progress into the current cell (and
    // closes the editor when close_active). FALSE when OnValidateCell
    // refuses the text (the editor stays open).
    BOOL TransferCurrentCell(BOOL save_and_validate = TRUE, UINT flags = GX_UPDATENOW,
                             BOOL close_active = TRUE);

    // ---- the selection ----
    // Adds range to the selected ranges (select TRUE) or takes the ranges
    // it holds out of them; OnChangedSelection follows.
    BOOL SelectRange(const CGXRange& range, BOOL select = TRUE, BOOL update = TRUE);
    // pos null clears the selection; otherwise the range at pos becomes
    // the given cells.
    void SetSelection(POSITION pos, ROWCOL top = 0, ROWCOL left = 0, ROWCOL bottom = 0, ROWCOL right = 0);
    BOOL IsCellSelected(ROWCOL row, ROWCOL col) const;
    // The selected rows as ranges ordered by their first row, overlapping
    // ones merged. Whole-row and table ranges count; cell and column
    // ranges only when range_rows_only is FALSE; with nothing selected the
    // current cell's row when can_use_current. Answers the count.
    ROWCOL GetSelectedRows(CRowColArray& from, CRowColArray& to, BOOL range_rows_only = FALSE,
                           BOOL can_use_current = TRUE);
    // The same rows one by one in ascending order.
    ROWCOL GetSelectedRows(CRowColArray& rows, BOOL range_rows_only = FALSE, BOOL can_use_current = TRUE);
    ROWCOL GetSelectedCols(CRowColArray& from, CRowColArray& to, BOOL range_cols_only = FALSE,
                           BOOL can_use_current = TRUE);
    ROWCOL GetSelectedCols(CRowColArray& cols, BOOL range_cols_only = FALSE, BOOL can_use_current = TRUE);

    // ---- find, copy, paste, export ----
    // Searches column col from the row after row down (up when the find
    // state's bNext is FALSE), skipping hidden rows and covered cells but
    // the top-left; a cell matches when its shown text contains the find
    // text. A hit stores its row and, with set_cell, makes the cell current
    // and visible; answers TRUE. An empty text never matches.
    BOOL FindText(ROWCOL& row, ROWCOL& col, BOOL set_cell = TRUE);
    // Text on the clipboard (CF_TEXT): the shown texts of the selection, or
    // of the current cell, a tab between cells and "\r\n" after each row;
    // hidden rows and columns left out; a text holding a tab, line break or
    // double quote quoted with inner quotes doubled.
    virtual BOOL CanCopy();
    virtual BOOL Copy();
    // With the clipboard flag GX_DNDCELLS the selection's range (one range,
    // or the current cell) goes on the clipboard as the kit's cell block
    // too (CopyCellsToArchive under the flags), and a set cached control
    // reference as its 4-byte token.
    //
    // Paste prefers the kit's block when GX_DNDCELLS is set and one is
    // there: PasteCellsFromArchive into the one selected range (its size
    // checked unless it is one cell) or at the current cell; a malformed
    // block is refused whole (FALSE, nothing changed). Otherwise clipboard
    // text of the copy form into the cells from the current cell on: one
    // user change per writable cell, read-only cells skipped, nothing past
    // the last row or column.
    virtual BOOL CanPaste();
    virtual BOOL Paste();
    // Whether the clipboard holds something Paste takes under the flags:
    // the kit's block or text.
    virtual BOOL OnCheckClipboardFormat();
    // The cells of range (whole rows and columns cut to the counts, from 1)
    // as a block: each cell's own style and value; with GX_DNDROWCOLSTYLES
    // also its row and column styles' attributes it lacks; a formula cell
    // carries its text with GX_DNDEXPRESSION, else its computed value.
    // Cells of a covered block but its top-left travel empty. FALSE for an
    // invalid range or one above the block's bounds.
    BOOL CopyCellsToArchive(const CGXRange& range, CGXCellArchive& archive, UINT flags) const;
    // Pastes the block with its top-left at target's: unless ignore_size or
    // target has the block's size, ConfirmPasteRange must agree. One step
    // named by string 20154: the grid grows to the block unless
    // GX_DNDNOAPPENDROWS (GX_DNDNOAPPENDCOLS) is set, when the block is cut
    // to the grid; each cell takes the block's style and value (formulas'
    // relative references shift by the distance from where they were
    // copied). FALSE and nothing changed when the start lies beyond the
    // grid, a destination cell is read-only, or the user cancels.
    virtual BOOL PasteCellsFromArchive(CGXCellArchive& archive, const CGXRange& target, BOOL ignore_size);
    // Asked before pasting a block of rows x cols into a target of another
    // size; the default asks Yes or No in a message box. FALSE refuses.
    virtual BOOL ConfirmPasteRange(const CGXRange& target, ROWCOL rows, ROWCOL cols);
    // One line per visible row of range ended by "\r\n", the shown texts
    // joined by the parameter object's separator; FALSE when a write fails.
    BOOL CopyTextToFile(CFile& file, const CGXRange& range);
    // The copy text of range (the form Copy puts on the clipboard).
    CString GetCopyText(const CGXRange& range) const;

    // ---- optional facilities (recorded; they work either way) ----
    void ImplementCutPaste() noexcept { facilities_ |= 1; }
    void ImplementResizeToFit() noexcept { facilities_ |= 2; }
    void ImplementFindReplace() noexcept { facilities_ |= 4; }
    void ImplementHideCells() noexcept { facilities_ |= 8; }
    void ImplementPrinting() noexcept { facilities_ |= 16; }
    void ImplementTextDataExchange() noexcept { facilities_ |= 32; }
    UINT GetImplemented() const noexcept { return facilities_; }
    // Switches of the window's mouse work: the fill handle, dragging cells
    // to move or copy them, scrolling while a selection or cells are
    // dragged past an edge (grid/view/gxwnd_drag.cpp); an OLE drag source
    // with its clipboard flags and the row number shown while the scroll
    // bar is dragged are recorded.
    void ImplementExcelLikeFill() noexcept { facilities_ |= 64; }
    void ImplementDirectCopyMoveCells() noexcept { facilities_ |= 128; }
    void EnableOleDataSource(UINT clip_flags) noexcept {
        facilities_ |= 256;
        ole_flags_ = clip_flags;
    }
    UINT GetOleDataSourceFlags() const noexcept { return ole_flags_; }
    void EnableAutoScroll(BOOL on) noexcept { auto_scroll_ = on ? TRUE : FALSE; }
    BOOL IsAutoScroll() const noexcept { return auto_scroll_; }
    void EnableScrollTips(BOOL on) noexcept { scroll_tips_ = on ? TRUE : FALSE; }
    BOOL IsScrollTips() const noexcept { return scroll_tips_; }

    // ---- printing (the view layer, grid/view/gxprint.cpp) ----
    // The calls a view's printing virtuals hand on. OnGridPrepareDC does
    // nothing for a screen DC. OnGridBeginPrinting cuts the visible rows
    // and columns into pages (down, then across; with "Selection" chosen
    // each selected range from a new page) inside the properties' margins
    // and calls info->SetMaxPage; OnGridPrint draws page info->m_nCurPage
    // with the properties' headers, lines, frame, black and white and
    // centring, every cell through its control's Draw on the printer DC;
    // OnGridEndPrinting drops the pages. IsPrinting is TRUE in between.
    // Available to grids of the view layer (CGXGridWnd); a grid without a
    // window prints nothing.
    void OnGridPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    void OnGridBeginPrinting(CDC* dc, CPrintInfo* info);
    void OnGridPrint(CDC* dc, CPrintInfo* info);
    void OnGridEndPrinting(CDC* dc, CPrintInfo* info);
    BOOL IsPrinting() const noexcept { return print_state_ != nullptr; }
    // With titles on (off at start), a selected range printed below the
    // frozen rows has them (those shown) above it on each of its pages, and
    // one right of the frozen columns has them beside it; the whole grid
    // prints as without. Read by OnGridBeginPrinting.
    void SetPrintTitles(BOOL on) noexcept { print_titles_ = on ? TRUE : FALSE; }
    BOOL GetPrintTitles() const noexcept { return print_titles_; }

    // ---- hooks ----
    // Left click on a cell (headers too): TRUE lets the grid's own
    // handling (the cell control's click) go on.
    virtual BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    // The mouse with the left button: GX_HITSTART at the press, GX_HITMOVE
    // while moving, GX_HITEND at the release; drag is the cell pressed.
    // TRUE lets the grid's own handling go on.
    virtual BOOL OnLButtonHitRowCol(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col,
                                    CPoint pt, UINT flags, WORD hit_state);
    // The mouse moves over a cell without a button.
    virtual BOOL OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    // The user changed the cell's value (check-box click, drop-down
    // choice, each change of the editor's text, paste, delete).
    virtual void OnModifyCell(ROWCOL row, ROWCOL col);
    // A check box or button of a cell was clicked (after OnModifyCell).
    virtual void OnClickedButtonRowCol(ROWCOL row, ROWCOL col);
    // The user starts editing; FALSE refuses.
    virtual BOOL OnStartEditing(ROWCOL row, ROWCOL col);
    virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
    // Asked before an edit is stored; FALSE keeps the editor open.
    virtual BOOL OnValidateCell(ROWCOL row, ROWCOL col);
    // The Delete key asks for each writable, enabled cell of the selection
    // (or the current cell); TRUE empties the cell as a user change.
    virtual BOOL OnDeleteCell(ROWCOL row, ROWCOL col);
    // The current cell moved (by program or user).
    virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col);
    // The selection changed (by program or user): the range that changed
    // (null: the whole selection), while dragging, by a key.
    virtual void OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key);
    // May the user drag the column's width or the row's height?
    virtual BOOL OnTrackColWidth(ROWCOL col);
    virtual BOOL OnTrackRowHeight(ROWCOL row);
    // While a header border is dragged: the size (pixels at 100 %) the row
    // (rows TRUE) or column rc would get; FALSE keeps the line where it
    // was last allowed. TRUE by default.
    virtual BOOL OnMoveTracking(ROWCOL rc, int size, BOOL rows);
    // The drag ended at that size: the default stores it as one step,
    // showing a hidden line again when the size is above 0.
    virtual void OnEndTracking(ROWCOL rc, int size, BOOL rows);

    // A change the user makes to a cell's value: refused (FALSE) for
    // read-only or disabled cells and a read-only grid; otherwise stored
    // and OnModifyCell follows (unless notify is FALSE). One undo step
    // ("Typing"), or part of the caller's open transaction.
    BOOL StoreValueByUser(ROWCOL row, ROWCOL col, const CString& value, BOOL notify = TRUE);
    // Empties the writable cells of the selection (or the current cell)
    // that OnDeleteCell allows; TRUE when one was emptied.
    BOOL DeleteSelectedCells();

protected:
    // ---- for the view ----
    // Cells changed: range null means everything. Called only when the
    // update lock is off, or from Redraw.
    virtual void OnInvalidate(const CGXRange* range, BOOL update_now);
    // The text of an edit in progress, when one is.
    virtual bool ActiveEditText(CString* text);
    virtual void CloseActiveEdit();
    // The height text needs in a cell of that width under style.
    virtual int CalcTextHeight(const CGXStyle& style, const CString& text, int width);
    // The width text needs at 100 % under style (text only, no margins).
    virtual int CalcTextWidth(const CGXStyle& style, const CString& text);
    // The width a cell's content needs at 100 % without the margins: its
    // shown text by default; the view adds a check box's or radio
    // button's boxes and labels and a push button's face.
    virtual int CalcCellWidth(const CGXStyle& style, const CString& shown);
    // The composed style of a cell, its value left out, shared by a cache
    // (valid until the next change of a style).
    const CGXStyle& ComposedStyle(ROWCOL row, ROWCOL col) const;
    // The shown text of a cell under its composed style.
    CString ShownText(ROWCOL row, ROWCOL col, const CGXStyle& composed) const;
    // Zoomed pixels.
    long long Zoomed(long long pixels) const noexcept { return pixels * zoom_ / 100; }
    bool IsHeaderRow(ROWCOL row) const noexcept { return row == 0 || row <= header_rows_; }
    bool IsHeaderCol(ROWCOL col) const noexcept { return col == 0 || col <= header_cols_; }
    // The top-left cell of the block holding (row, col), or the cell.
    void CoveredTopLeft(ROWCOL& row, ROWCOL& col) const;
    // The rectangle of the block holding (row, col) as it shows (clipped
    // to the client); FALSE when none of it shows.
    BOOL GetCoveredRect(ROWCOL row, ROWCOL col, RECT* rect) const;
    // Covered blocks meeting the rows and columns.
    void CollectCovered(ROWCOL r0, ROWCOL r1, ROWCOL c0, ROWCOL c1, std::vector<CGXRange>* out) const {
        covers_.collect(r0, r1, c0, c1, out);
    }

    void invalidate(const CGXRange* range, UINT flags);
    // The model changed (a step records it): counts the change, then
    // invalidates.
    void changed(const CGXRange* range, UINT flags);
    // One step for a change made outside a transaction (a bracket that
    // joins any open one).
    struct step_bracket {
        step_bracket(CGXGridCore* g, LPCSTR name) : g_(g) { g_->BeginTrans(name); }
        ~step_bracket() { g_->CommitTrans(); }
        step_bracket(const step_bracket&) = delete;
        step_bracket& operator=(const step_bracket&) = delete;
        CGXGridCore* g_;
    };
    void changed_selection(const CGXRange* range, BOOL dragging, BOOL by_key);
    // The range's shown texts appended to out: visible cells apart by sep,
    // each row ended by CR LF, fields quoted as Copy quotes them when
    // quote is set.
    void append_range_text(const CGXRange& range, const char* sep, bool quote, std::string& out) const;
    // The same for a group of ranges: the rows and columns of its box,
    // a cell outside the group's ranges an empty field.
    void append_group_text(const GXRangeGroup& group, const char* sep, bool quote, std::string& out) const;
    // The cells a range's text covers: whole rows, columns and the table
    // without the headers; invalid when nothing is left.
    CGXRange text_cells(const CGXRange& range) const;
    // Set while a fill dragged with Ctrl runs: a single number counts on
    // by 1 instead of repeating.
    bool fill_step_ = false;
    // Drops cached compositions when a base style changed in place; call
    // before a pass of ComposedStyle calls.
    void check_bases() const;
    // The clipboard as Copy and Paste reach it. The core's calls reach its
    // text only (CF_TEXT); the grid window adds the kit's block (cells) and
    // the control token (ref) under their registered formats. Put replaces
    // the clipboard's contents by the non-null parts.
    virtual BOOL PutClipboard(const std::string* text, const std::string* cells, const std::string* ref);
    // The kit's block on the clipboard; FALSE when there is none.
    virtual BOOL GetClipboardCells(std::string* cells);
    virtual BOOL HasClipboardCells();
    // Lines first.. were permuted by a sort (rows TRUE: rows): order[i] is
    // the old line now at first + i. For the formula evaluator.
    virtual void OnPermutedLines(BOOL rows, ROWCOL first, const std::vector<ROWCOL>& order);
    // A value was written into cells of range by the program: an edit in
    // progress there shows it.
    virtual void OnValuesWritten(const CGXRange& range);

private:
    struct span;
    const gx::stored_cell* cell(ROWCOL row, ROWCOL col) const;
    gx::row_cells* row_of(ROWCOL row);
    void used_note(ROWCOL row, ROWCOL col, const gx::stored_cell& c) noexcept;
    void drop_if_empty(ROWCOL row, ROWCOL col);
    bool range_touches_read_only(const CGXRange& r) const;
    // No style can make a cell read-only (the common case: no check needed).
    bool none_read_only() const;
    void apply_to_cell(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode);
    // A subclass overrides GetStyleRowCol or StoreStyleRowCol: reads and
    // writes of own styles go through the virtual calls (else straight to
    // the storage, the same result without the copies).
    bool hooked() const noexcept;
    // A write may skip the step's bracket: no transaction is open, undo is
    // not recorded and no hook must see it (SetTextRowCol,
    // SetAttributesRange).
    bool bracketfree() const noexcept;
    // hooked()'s answer for the virtual table it was found with (the
    // table changes while a derived object is made).
    mutable const void* hook_vtable_ = nullptr;
    mutable bool hook_answer_ = false;
    // The cell's own style as GetStyleRowCol answers it (hooked grids).
    CGXStyle hooked_own(ROWCOL row, ROWCOL col) const;
    // One cell's write: through StoreStyleRowCol when hooked.
    void store_cell(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode);
    void store_value(ROWCOL row, ROWCOL col, std::string_view text, WORD type, GXModifyType mode);
    void set_cell_value(ROWCOL row, ROWCOL col, std::string_view text, WORD type, GXModifyType mode);
    BOOL set_value_range(const CGXRange& range, std::string_view text, WORD type, GXModifyType mode,
                         UINT flags);
    void clamp_scroll();
    ROWCOL selected_lines(bool rows, CRowColArray& from, CRowColArray& to, BOOL only, BOOL use_current) const;
    long long row_px(ROWCOL r) const { return Zoomed(GetRowHeight(r)); }
    long long col_px(ROWCOL c) const { return Zoomed(GetColWidth(c)); }
    bool row_span(ROWCOL row, long long* a, long long* b) const;
    bool col_span(ROWCOL col, long long* a, long long* b) const;

    // Attributes ids apply to cells of range (cells, cut to the grid):
    // each cell's set becomes change(its set), a set met before in the
    // range taking the id its first change gave.
    template <class Change>
    void change_cell_attrs(const CGXRange& r, Change&& change);
    static std::uint64_t next_serial() noexcept;
    const std::uint64_t serial_ = next_serial();
    CGXGridParam* param_ = nullptr;
    bool own_param_ = false;
    ROWCOL rows_ = 0;
    ROWCOL cols_ = 0;
    // Cells by row; row and column styles as shared attribute ids.
    gx::row_map cells_;
    mutable ROWCOL last_row_key_ = GX_INVALID;
    mutable gx::row_cells* last_row_ = nullptr;
    // The stored used range, kept until the grid's size changes: cell
    // writes move it (used_note); line operations, sorts and undo drop it.
    struct used_cache {
        bool valid = false;
        ROWCOL rows = 0, cols = 0;
        BOOL any = FALSE;
        ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    };
    mutable used_cache used_;
    gx::attr_pool attrs_;
    gx::line_styles row_styles_, col_styles_;
    // Composed styles by (own, row, column, header kind) attribute ids.
    struct compose_key {
        std::uint32_t own, row, col, kind;
        bool operator==(const compose_key& o) const noexcept {
            return own == o.own && row == o.row && col == o.col && kind == o.kind;
        }
    };
    struct compose_hash {
        std::size_t operator()(const compose_key& k) const noexcept {
            return (static_cast<std::size_t>(k.own) * 0x9E3779B1u) ^ (static_cast<std::size_t>(k.row) << 21) ^
                   (static_cast<std::size_t>(k.col) << 42) ^ k.kind;
        }
    };
    mutable std::unordered_map<compose_key, std::unique_ptr<CGXStyle>, compose_hash> composed_;
    mutable CGXStyle base_seen_[3];
    mutable const CGXStylesMap* base_map_seen_ = nullptr;

    std::map<ROWCOL, int> row_heights_;
    std::map<ROWCOL, int> col_widths_;
    gx::span_set hidden_rows_, hidden_cols_;
    gx::cover_map covers_;
    std::set<ROWCOL> row_breaks_, col_breaks_;
    BOOL print_titles_ = FALSE;
    ROWCOL frozen_rows_ = 0, header_rows_ = 0, frozen_cols_ = 0, header_cols_ = 0;
    int zoom_ = 100;
    UINT float_mode_ = 0;
    int default_row_height_ = 19;
    int default_col_width_ = 64;
    int header_col_width_ = 40;
    int client_w_ = 0;
    int client_h_ = 0;
    ROWCOL top_row_ = 1;
    ROWCOL left_col_ = 1;
    ROWCOL cur_row_ = GX_INVALID;
    ROWCOL cur_col_ = GX_INVALID;
    // The current cell before it was reset (GetLastCurrentCell).
    ROWCOL last_cur_row_ = GX_INVALID;
    ROWCOL last_cur_col_ = GX_INVALID;
    BOOL lock_read_only_ = TRUE;
    BOOL read_only_ = FALSE;
    BOOL lock_update_ = FALSE;
    int trans_depth_ = 0;
    // The model as the outermost open transaction found it (recording on).
    std::shared_ptr<gx::grid_state> trans_state_;
    CString trans_name_;
    unsigned long long model_seq_ = 0, trans_seq_ = 0;
    BOOL modified_ = FALSE;
    // The model into st; the cells too when whole_cells (otherwise they
    // are kept row by row as they change, keep_row).
    void capture(gx::grid_state& st, bool whole_cells) const;
    void restore(gx::grid_state& st);
    // While a recorded transaction keeps changed rows (null otherwise):
    // keep_row keeps a row as it is before its first change; a change that
    // moves lines calls keep_all_rows first, and the step keeps every cell.
    std::map<ROWCOL, std::optional<gx::row_cells>>* changed_rows_ = nullptr;
    mutable bool last_row_kept_ = false;  // the cached row is kept already
    void keep_row(ROWCOL row);
    void keep_all_rows();
    BOOL copy_move(const CGXRange& source, ROWCOL row, ROWCOL col, bool move);
    BOOL paste_text(const std::string& text);
    BOOL paste_block(CGXCellArchive& archive, ROWCOL top, ROWCOL left);
    BOOL sort_lines(bool rows, const CGXRange& range, const CGXSortInfoArray& info, UINT flags);
    void permute_lines(bool rows, ROWCOL first, const std::vector<ROWCOL>& order);
    void push_step(std::shared_ptr<gx::grid_state> st, const CString& name);
    // The formula engine: told of value writes unless quiet; after a
    // structure change the rewritten formula texts are written back here.
    std::unique_ptr<gx::Evaluator> eval_;
    bool eval_quiet_ = false;
    void eval_set(ROWCOL row, ROWCOL col, const gx::stored_cell* c);
    void eval_written(const gx::Evaluator::Cells& cells);
    void eval_feed();
    void eval_resync();
    // A formula in style copied from one cell to another: its relative
    // references shift by the offset.
    void eval_shift(CGXStyle& style, ROWCOL from_row, ROWCOL from_col, ROWCOL to_row, ROWCOL to_col) const;
    UINT facilities_ = 0;
    UINT ole_flags_ = 0;
    BOOL auto_scroll_ = FALSE;
    BOOL scroll_tips_ = FALSE;
    std::shared_ptr<gx::print_state> print_state_;  // between begin and end printing
};

template <class Fn>
void CGXGridCore::ForEachStoredValue(const CGXRange& range, Fn&& fn) const {
    if (!range.IsValid()) return;
    const CGXRange r = range.ExpandRange(rows_, cols_);
    if (!r.IsValid()) return;
    const ROWCOL top = r.top < 1 ? 1 : r.top, left = r.left < 1 ? 1 : r.left;
    const ROWCOL bottom = r.bottom > rows_ ? rows_ : r.bottom, right = r.right > cols_ ? cols_ : r.right;
    if (top > bottom || left > right) return;
    for (auto it = cells_.lower_bound(top); it != cells_.end() && it->first <= bottom; ++it) {
        const gx::cell_array& row = it->second.cells;
        auto c = std::lower_bound(row.begin(), row.end(), left,
                                  [](const gx::stored_cell& s, ROWCOL col) { return s.col() < col; });
        for (; c != row.end() && c->col() <= right; ++c)
            if (c->has_value() && !c->value().empty()) fn(it->first, c->col(), c->value());
    }
}
