#pragma once
// The grid core: counts, sparse cell styles, base styles and their
// composition, sizes, the current cell, the read-only lock and the update
// lock. No widgets: the view derives from it and supplies painting,
// editing and measuring through the protected virtual calls.
//
// Storage is sparse: a cell, row or column that was never given a style
// has no object; a style that becomes empty is dropped.
#include <map>

#include "grid/core/gxformat.h"
#include "grid/core/gxparam.h"
#include "grid/core/gxrange.h"

class CGXGridCore {
public:
    CGXGridCore();
    virtual ~CGXGridCore();
    CGXGridCore(const CGXGridCore&) = delete;
    CGXGridCore& operator=(const CGXGridCore&) = delete;

    // ---- parameter object ----
    // With must_delete FALSE the grid uses the object without owning it.
    void SetParam(CGXGridParam* param, BOOL must_delete = TRUE);
    CGXGridParam* GetParam() noexcept { return param_; }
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
    // Rows and columns move with their styles, sizes and the current cell.
    BOOL InsertRows(ROWCOL row, ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL RemoveRows(ROWCOL from, ROWCOL to, UINT flags = GX_UPDATENOW);
    BOOL InsertCols(ROWCOL col, ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL RemoveCols(ROWCOL from, ROWCOL to, UINT flags = GX_UPDATENOW);

    // ---- styles and values ----
    // Whole-row and whole-column ranges are stored as row and column
    // styles (in override mode their attributes are cleared from the
    // range's cells); the header row and column take them cell by cell.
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
    // The cell's own value ("" when it has none).
    CString GetValueRowCol(ROWCOL row, ROWCOL col) const;
    // The text the cell shows: its value under its format, or the number
    // of a header without a value.
    CString GetFormattedValueRowCol(ROWCOL row, ROWCOL col) const;
    // type 0: the cell's own style; type -1: the row style (col 0) or the
    // column style (row 0). mode gxCopy replaces style, others merge.
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode = gxCopy, int type = 0) const;
    // The complete style: own, then row and column styles (header cells:
    // the header base), then the standard style.
    void ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style) const;
    CGXStyle& StandardStyle();
    void ChangeStandardStyle(const CGXStyle& style, GXModifyType mode = gxOverride, UINT flags = GX_UPDATENOW);
    void ChangeColHeaderStyle(const CGXStyle& style, GXModifyType mode = gxOverride, UINT flags = GX_UPDATENOW);
    void ChangeRowHeaderStyle(const CGXStyle& style, GXModifyType mode = gxOverride, UINT flags = GX_UPDATENOW);
    // The composed read-only state of a cell.
    BOOL IsReadOnlyRowCol(ROWCOL row, ROWCOL col) const;
    // Stored styles (cells with an own style), for tests and benchmarks.
    std::size_t GetStoredCellCount() const noexcept;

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

    // ---- sizes in pixels ----
    BOOL SetRowHeight(ROWCOL from, ROWCOL to, int height, int* unused = nullptr, UINT flags = GX_UPDATENOW);
    int GetRowHeight(ROWCOL row) const;
    BOOL SetColWidth(ROWCOL from, ROWCOL to, int width, int* unused = nullptr, UINT flags = GX_UPDATENOW);
    int GetColWidth(ROWCOL col) const;
    void SetDefaultRowHeight(int height);
    int GetDefaultRowHeight() const noexcept { return default_row_height_; }
    void SetDefaultColWidth(int width);
    int GetDefaultColWidth() const noexcept { return default_col_width_; }
    // Each row of range gets the height its tallest text needs.
    BOOL ResizeRowHeightsToFit(const CGXRange& range, UINT flags = GX_UPDATENOW);

    // ---- geometry (client pixels; headers at the top and left) ----
    void SetGridClientSize(int width, int height);
    int GetGridClientWidth() const noexcept { return client_w_; }
    int GetGridClientHeight() const noexcept { return client_h_; }
    ROWCOL GetTopRow() const noexcept { return top_row_; }
    ROWCOL GetLeftCol() const noexcept { return left_col_; }
    BOOL SetTopRow(ROWCOL row, UINT flags = GX_UPDATENOW);
    BOOL SetLeftCol(ROWCOL col, UINT flags = GX_UPDATENOW);
    // The rows and columns shown, from the top row and left column on.
    ROWCOL GetLastVisibleRow() const;
    ROWCOL GetLastVisibleCol() const;
    // The cell's rectangle in client pixels; FALSE when it is scrolled away.
    BOOL GetCellRect(ROWCOL row, ROWCOL col, RECT* rect) const;
    ROWCOL CalcRowFromClientY(int y) const;  // GX_INVALID below the last row
    ROWCOL CalcColFromClientX(int x) const;
    // GX_CELLHIT, GX_VERTLINE (a column border in the header row),
    // GX_HORZLINE (a row border in the header column) or GX_NOHIT.
    int HitTest(POINT pt, ROWCOL* row, ROWCOL* col) const;
    BOOL ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW);

    // ---- the current cell ----
    // Ends an edit in progress (storing it), then moves. Header cells and
    // cells outside the grid cannot be current.
    BOOL SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags = GX_SCROLLINVIEW | GX_UPDATENOW);
    BOOL GetCurrentCell(ROWCOL* row, ROWCOL* col) const;
    BOOL GetCurrentCell(ROWCOL& row, ROWCOL& col) const { return GetCurrentCell(&row, &col); }
    BOOL IsCurrentCell(ROWCOL row = GX_INVALID, ROWCOL col = GX_INVALID) const;
    void ResetCurrentCell(BOOL store = TRUE);
    BOOL MoveCurrentCell(int direction, UINT count = 1, BOOL select = FALSE);
    // Stores the text of an edit in progress into the current cell (and
    // closes the editor when close_active).
    BOOL TransferCurrentCell(BOOL save_and_validate = TRUE, UINT flags = GX_UPDATENOW, BOOL close_active = TRUE);

    // ---- hooks ----
    // Left click on a cell (headers too): TRUE lets the grid's own
    // handling (the cell control's click) go on.
    virtual BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    // The user changed the cell's value (check-box click, drop-down
    // choice, stored edit).
    virtual void OnModifyCell(ROWCOL row, ROWCOL col);
    // A check box or button of a cell was clicked (after OnModifyCell).
    virtual void OnClickedButtonRowCol(ROWCOL row, ROWCOL col);
    // The user starts editing; FALSE refuses.
    virtual BOOL OnStartEditing(ROWCOL row, ROWCOL col);
    virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
    // The current cell moved (by program or user).
    virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col);

    // A change the user makes to a cell's value: refused (FALSE) for
    // read-only or disabled cells and a read-only grid; otherwise stored
    // and OnModifyCell follows.
    BOOL StoreValueByUser(ROWCOL row, ROWCOL col, const CString& value);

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

    void invalidate(const CGXRange* range, UINT flags);

private:
    const CGXStyle* own_style(ROWCOL row, ROWCOL col) const;
    bool range_touches_read_only(const CGXRange& r) const;
    void apply_to_cell(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode);

    CGXGridParam* param_ = nullptr;
    bool own_param_ = false;
    ROWCOL rows_ = 0;
    ROWCOL cols_ = 0;
    std::map<ROWCOL, std::map<ROWCOL, CGXStyle>> cells_;
    std::map<ROWCOL, CGXStyle> row_styles_;
    std::map<ROWCOL, CGXStyle> col_styles_;
    std::map<ROWCOL, int> row_heights_;
    std::map<ROWCOL, int> col_widths_;
    int default_row_height_ = 19;
    int default_col_width_ = 64;
    int header_col_width_ = 40;
    int client_w_ = 0;
    int client_h_ = 0;
    ROWCOL top_row_ = 1;
    ROWCOL left_col_ = 1;
    ROWCOL cur_row_ = GX_INVALID;
    ROWCOL cur_col_ = GX_INVALID;
    BOOL lock_read_only_ = TRUE;
    BOOL read_only_ = FALSE;
    BOOL lock_update_ = FALSE;
};
