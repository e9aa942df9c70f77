#pragma once
// The grid's parameter object and what it refers to: the properties
// (display and print switches, margins) and the styles map (the three base
// styles). A parameter object may use properties and styles maps it does
// not own, so a preview grid can show another grid's settings.
#include <deque>
#include <map>
#include <memory>

#include "grid/core/gxrange.h"
#include "grid/core/gxstyle.h"

namespace gx {
struct undo_step;
}

// A header or footer of the printed pages: rows from 1 of up to three
// cells (column 1 printed left, 2 centred, 3 right), each a style whose
// value is the text and whose font prints it. The texts take tokens: &P
// the page, &N the pages, &D the date, &T the time, &F the document's
// name, && an ampersand; other tokens print as written.
class CGXPrintTable {
public:
    // FALSE (nothing stored) for row 0 or a column other than 1 to 3.
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style);
    // FALSE when the cell holds nothing.
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const;
    // The last row holding a cell (0 when empty).
    ROWCOL GetRowCount() const noexcept { return cells_.empty() ? 0 : cells_.rbegin()->first.first; }
    void Clear() noexcept { cells_.clear(); }

private:
    std::map<std::pair<ROWCOL, ROWCOL>, CGXStyle> cells_;
};

// The text of a header or footer cell with its tokens replaced.
CString GXExpandPrintTokens(const CString& text, UINT page, UINT pages, const CString& document);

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

    // The header and footer printed in the top and bottom margins.
    CGXPrintTable* GetDataHeader() noexcept { return &header_; }
    CGXPrintTable* GetDataFooter() noexcept { return &footer_; }
    // The name &F prints ("" by default).
    void SetDocumentName(LPCSTR name) { document_ = name ? name : ""; }
    const CString& GetDocumentName() const noexcept { return document_; }

    // Display switches: the grid lines between cells on the screen.
    void SetDisplayVertLines(BOOL b) { display_vert_ = b ? TRUE : FALSE; }
    BOOL GetDisplayVertLines() const noexcept { return display_vert_; }
    void SetDisplayHorzLines(BOOL b) { display_horz_ = b ? TRUE : FALSE; }
    BOOL GetDisplayHorzLines() const noexcept { return display_horz_; }
    // The colour of the grid lines.
    void SetGridLineColor(COLORREF c) { line_color_ = c; }
    COLORREF GetGridLineColor() const noexcept { return line_color_; }
    // The pen style of the grid lines on screen and paper (PS_SOLID by
    // default; PS_DOT, PS_DASH ...; PS_NULL draws none).
    void SetGridLineStyle(int pen_style) noexcept { line_style_ = pen_style; }
    int GetGridLineStyle() const noexcept { return line_style_; }
    // Colours by index: 0 is the grid lines' (SetGridLineColor); the
    // others are kept.
    void SetColor(int index, COLORREF c) {
        if (index == 0)
            line_color_ = c;
        else
            colors_[index] = c;
    }
    COLORREF GetColor(int index) const {
        if (index == 0) return line_color_;
        auto it = colors_.find(index);
        return it == colors_.end() ? RGB(0, 0, 0) : it->second;
    }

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
    int line_style_ = PS_SOLID;
    std::map<int, COLORREF> colors_;
    CGXPrintTable header_, footer_;
    CString document_;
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
    // Clipboard formats and their options (the GX_DND... flags of
    // gxdefs.h); GX_DNDTEXT by default, bits without a meaning are kept.
    void SetClipboardFlags(UINT flags) noexcept { clipboard_ = flags; }
    UINT GetClipboardFlags() const noexcept { return clipboard_; }
    // A control the clipboard refers to (its id and object, neither owned;
    // null clears). While one is set a copy of the kit's block adds this
    // object's token, never an address.
    void SetCachedControlRef(WORD id, void* ctl) noexcept {
        cached_id_ = ctl ? id : 0;
        cached_ctl_ = ctl;
    }
    void* GetCachedControlRef(WORD* id = nullptr) const noexcept {
        if (id) *id = cached_id_;
        return cached_ctl_;
    }
    // The token standing for this object (made on first use, never 0);
    // FromClipboardToken answers the live object holding it, else null.
    DWORD GetClipboardToken();
    static CGXGridParam* FromClipboardToken(DWORD token);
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
    // Where Enter moves the current cell after storing an edit: 0 stays
    // (the default), 1 down, 2 left, 3 right, 4 up. A cell that allows
    // Enter keeps the key for its text.
    void SetEnterKeyAction(UINT action) noexcept { enter_action_ = action <= 4 ? action : 0; }
    UINT GetEnterKeyAction() const noexcept { return enter_action_; }
    // The narrowest width (pixels at 100 %) a column border drag leaves;
    // 0 by default (a drag to 0 hides nothing, it makes the width 0).
    void SetMinTrackColWidth(int width) noexcept { min_track_ = width < 0 ? 0 : width; }
    int GetMinTrackColWidth() const noexcept { return min_track_; }
    // The Excel-like fill's options (stored for the fill handle).
    void SetExcelLikeFillFlags(UINT flags) noexcept { fill_flags_ = flags; }
    UINT GetExcelLikeFillFlags() const noexcept { return fill_flags_; }
    // Settings the kit keeps by number for its plug-ins and callers
    // without giving them a meaning; GetUnnamed answers def for a number
    // never set.
    void SetUnnamed(UINT id, long value) { unnamed_[id] = value; }
    long GetUnnamed(UINT id, long def = 0) const {
        auto it = unnamed_.find(id);
        return it == unnamed_.end() ? def : it->second;
    }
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
    WORD cached_id_ = 0;
    void* cached_ctl_ = nullptr;
    DWORD token_ = 0;
    CString separator_ = "\t";
    BOOL print_flag_ = FALSE;
    BOOL move_cols_ = TRUE;
    BOOL move_rows_ = TRUE;
    BOOL undo_ = FALSE;
    UINT enter_action_ = 0;
    int min_track_ = 0;
    UINT fill_flags_ = 0;
    std::map<UINT, long> unnamed_;
    std::deque<std::unique_ptr<gx::undo_step>> undo_list_, redo_list_;
};
