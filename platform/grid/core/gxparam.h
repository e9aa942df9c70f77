#pragma once
// The grid's parameter object and what it refers to: the properties
// (display and print switches, margins) and the styles map (the three base
// styles). A parameter object may use properties and styles maps it does
// not own, so a preview grid can show another grid's settings.
#include <deque>
#include <memory>

#include "grid/core/gxrange.h"
#include "grid/core/gxstyle.h"

namespace gx {
struct undo_step;
}

class CGXProperties {
public:
    CGXProperties() = default;

    // Print switches (held for printing).
    void SetPrintFrame(BOOL b) { print_frame_ = b ? TRUE : FALSE; }
    BOOL GetPrintFrame() const noexcept { return print_frame_; }
    void SetBlackWhite(BOOL b) { black_white_ = b ? TRUE : FALSE; }
    BOOL GetBlackWhite() const noexcept { return black_white_; }
    void SetPrintRowHeaders(BOOL b) { row_headers_ = b ? TRUE : FALSE; }
    BOOL GetPrintRowHeaders() const noexcept { return row_headers_; }
    void SetPrintColHeaders(BOOL b) { col_headers_ = b ? TRUE : FALSE; }
    BOOL GetPrintColHeaders() const noexcept { return col_headers_; }
    void SetPrintVertLines(BOOL b) { print_vert_ = b ? TRUE : FALSE; }
    BOOL GetPrintVertLines() const noexcept { return print_vert_; }
    void SetPrintHorzLines(BOOL b) { print_horz_ = b ? TRUE : FALSE; }
    BOOL GetPrintHorzLines() const noexcept { return print_horz_; }
    void SetCenterHorizontal(BOOL b) { center_h_ = b ? TRUE : FALSE; }
    BOOL GetCenterHorizontal() const noexcept { return center_h_; }
    void SetCenterVertical(BOOL b) { center_v_ = b ? TRUE : FALSE; }
    BOOL GetCenterVertical() const noexcept { return center_v_; }
    // Margins in points, in the order top, left, bottom, right.
    void SetMargins(int top, int left, int bottom, int right);
    void GetMargins(int& top, int& left, int& bottom, int& right) const;

    // Display switches: the grid lines between cells on the screen.
    void SetDisplayVertLines(BOOL b) { display_vert_ = b ? TRUE : FALSE; }
    BOOL GetDisplayVertLines() const noexcept { return display_vert_; }
    void SetDisplayHorzLines(BOOL b) { display_horz_ = b ? TRUE : FALSE; }
    BOOL GetDisplayHorzLines() const noexcept { return display_horz_; }
    // The colour of the grid lines.
    void SetGridLineColor(COLORREF c) { line_color_ = c; }
    COLORREF GetGridLineColor() const noexcept { return line_color_; }

private:
    BOOL print_frame_ = FALSE;
    BOOL black_white_ = FALSE;
    BOOL row_headers_ = FALSE;
    BOOL col_headers_ = FALSE;
    BOOL print_vert_ = TRUE;
    BOOL print_horz_ = TRUE;
    BOOL center_h_ = FALSE;
    BOOL center_v_ = FALSE;
    int margins_[4] = {72, 72, 72, 72};
    BOOL display_vert_ = TRUE;
    BOOL display_horz_ = TRUE;
    COLORREF line_color_ = RGB(192, 192, 192);
};

class CGXStylesMap {
public:
    // The three base styles with their defaults.
    CGXStylesMap();
    CGXStyle& StandardStyle() noexcept { return standard_; }
    CGXStyle& ColHeaderStyle() noexcept { return col_header_; }
    CGXStyle& RowHeaderStyle() noexcept { return row_header_; }
    const CGXStyle& StandardStyle() const noexcept { return standard_; }
    const CGXStyle& ColHeaderStyle() const noexcept { return col_header_; }
    const CGXStyle& RowHeaderStyle() const noexcept { return row_header_; }
    // Back to the defaults.
    void CreateStandardStyles();

private:
    CGXStyle standard_;
    CGXStyle col_header_;
    CGXStyle row_header_;
};

class CGXGridParam {
public:
    CGXGridParam();
    ~CGXGridParam();
    CGXGridParam(const CGXGridParam&) = delete;
    CGXGridParam& operator=(const CGXGridParam&) = delete;

    // With must_delete FALSE the object is used, not owned.
    void SetProperties(CGXProperties* p, BOOL must_delete = TRUE);
    CGXProperties* GetProperties() noexcept { return props_; }
    void SetStylesMap(CGXStylesMap* m, BOOL must_delete = TRUE);
    CGXStylesMap* GetStylesMap() noexcept { return styles_; }

    // What the user may select (GX_SEL... flags); all by default.
    void EnableSelection(WORD flags) { selection_ = flags; }
    WORD GetEnableSelection() const noexcept { return selection_; }
    // The selected ranges in the order they were made.
    CGXRangeList* GetRangeList() noexcept { return &ranges_; }
    const CGXRangeList* GetRangeList() const noexcept { return &ranges_; }
    // Clipboard formats (GX_DNDTEXT copies and pastes text; other bits are
    // kept).
    void SetClipboardFlags(UINT flags) noexcept { clipboard_ = flags; }
    UINT GetClipboardFlags() const noexcept { return clipboard_; }
    // The separator of text exports (a tab by default).
    void SetTextSeparator(LPCSTR sep) { separator_ = sep ? sep : ""; }
    const CString& GetTextSeparator() const noexcept { return separator_; }
    // Set while the grid prints (stored only).
    void SetPrintFlag(BOOL b) noexcept { print_flag_ = b ? TRUE : FALSE; }
    BOOL GetPrintFlag() const noexcept { return print_flag_; }
    // Stored switches (their behaviour comes with later tiers).
    void EnableMoveCols(BOOL b) { move_cols_ = b; }
    BOOL IsEnableMoveCols() const noexcept { return move_cols_; }
    void EnableMoveRows(BOOL b) { move_rows_ = b; }
    BOOL IsEnableMoveRows() const noexcept { return move_rows_; }
    // Undo recording (off by default). Switching it off keeps the lists.
    void EnableUndo(BOOL b) { undo_ = b ? TRUE : FALSE; }
    BOOL IsEnableUndo() const noexcept { return undo_; }
    // The undo and redo steps (the newest at the back).
    void EmptyUndoList();
    void EmptyRedoList();
    std::deque<std::unique_ptr<gx::undo_step>>& UndoList() noexcept { return undo_list_; }
    std::deque<std::unique_ptr<gx::undo_step>>& RedoList() noexcept { return redo_list_; }

private:
    CGXProperties* props_ = nullptr;
    bool own_props_ = false;
    CGXStylesMap* styles_ = nullptr;
    bool own_styles_ = false;
    WORD selection_ = 0xFFFF;
    CGXRangeList ranges_;
    UINT clipboard_ = GX_DNDTEXT;
    CString separator_ = "\t";
    BOOL print_flag_ = FALSE;
    BOOL move_cols_ = TRUE;
    BOOL move_rows_ = TRUE;
    BOOL undo_ = FALSE;
    std::deque<std::unique_ptr<gx::undo_step>> undo_list_, redo_list_;
};
