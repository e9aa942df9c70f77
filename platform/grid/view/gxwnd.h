#pragma once
// CGXGridWnd: the grid window. A window of class "GXWND" (the dialog
// templates' custom control) shows the grid core's cells in four panes
// (corner, frozen rows, frozen columns, body), only the visible cells
// painted, at the zoom. Mouse and keys drive the current cell, the
// selection, in-place editing, border dragging, check boxes, radio
// buttons and drop-down lists, and reach the core's hooks.
#include <map>
#include <set>
#include <vector>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"
#include "grid/view/gxcontrol.h"
#include "mfc/wnd/afxwin.h"

namespace gx {
class GridCanvas;
}

// Scroll-bar ids and codes (the Windows values).
#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#endif
#ifndef SB_LINEUP
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#endif
#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#ifndef SB_ENDSCROLL
#define SB_ENDSCROLL 8
#endif

class CGXGridWnd : public CWnd, public CGXGridCore {
    DECLARE_DYNAMIC(CGXGridWnd)
public:
    CGXGridWnd();
    ~CGXGridWnd() override;

    // A child grid window of class "GXWND".
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    // Sets up the parameter object, the default controls and the window
    // (call after Create or SubclassDlgItem).
    virtual void Initialize();

    // ---- controls ----
    // Registers ctl under id for this grid (replacing and, when owned,
    // deleting the one before); the grid deletes it when can_delete.
    void RegisterControl(WORD id, CGXControl* ctl, BOOL is_default = FALSE, BOOL can_delete = TRUE);
    // The control of id (the edit control for an unknown id).
    CGXControl* GetRegisteredControl(WORD id);
    // Takes the control of id out of the grid (deleting it when the grid
    // owns it); cells naming id then show the edit control. FALSE when no
    // control is registered under id.
    BOOL UnregisterControl(WORD id);
    // Whether a control is registered under id.
    BOOL IsControlRegistered(WORD id) const;
    CGXControl* GetControl(ROWCOL row, ROWCOL col);

    // Cell tooltips: while on, hovering a cell whose composed style has
    // attribute GX_IDS_UA_TOOLTIPTEXT shows that text.
    void EnableGridToolTips(BOOL enable = TRUE);
    BOOL IsGridToolTipsEnabled() const noexcept { return tooltips_; }
    // The tooltip text showing now ("" when none).
    const CString& GetToolTipText() const noexcept { return tip_text_; }
    // The scroll tip shown while the vertical thumb is dragged with scroll
    // tips on ("Row 25"); empty when none shows.
    const CString& GetScrollTipText() const noexcept { return scroll_tip_; }

    // Scroll bars: bar SB_HORZ, SB_VERT or SB_BOTH; mode GX_SCROLLBAR_OFF,
    // GX_SCROLLBAR_AUTOMATIC (shown when needed, the default) or
    // GX_SCROLLBAR_ALWAYS.
    void SetScrollBarMode(int bar, int mode);
    int GetScrollBarMode(int bar) const noexcept { return bar == SB_HORZ ? bar_mode_[0] : bar_mode_[1]; }

    // Mouse-wheel scrolling (off until enabled).
    void EnableIntelliMouse(BOOL enable = TRUE) noexcept { wheel_ = enable ? TRUE : FALSE; }
    BOOL IsIntelliMouseEnabled() const noexcept { return wheel_; }

    // The page-setup preview's look: the screen shows the properties'
    // print switches for black and white, grid lines and the frame (the
    // row and column header switches apply to printing only).
    void SetPrintLook(BOOL on) noexcept { print_look_ = on ? TRUE : FALSE; }
    BOOL GetPrintLook() const noexcept { return print_look_; }

    // ---- editing and lists (user actions, also reachable by program) ----
    // Starts editing the current cell when its control edits and the cell
    // is writable; FALSE otherwise.
    BOOL StartEditing(const char* initial = nullptr);
    BOOL IsEditing() const noexcept;
    // Opens the drop-down list of (row, col), making it current.
    BOOL OpenDropDown(ROWCOL row, ROWCOL col);
    BOOL IsDropDownOpen() const noexcept;
    // The choices of the open list; picks choice i as the user would.
    int GetDropDownCount() const;
    BOOL PickDropDown(int index);
    void CloseDropDown();

    // The editor's text and caret (for the cell controls): FALSE, or
    // nothing, when not editing. Setting the text is a program change.
    BOOL GetEditText(CString& text) const;
    BOOL SetEditText(const CString& text);
    void SetEditSel(int start, int end);

    // Keys: OnGridKeyDown first, then the current cell's control, then the
    // grid's own: arrows, Home/End, Page Up/Down move the current cell
    // (with Shift they extend the selection); F2 or a character edits;
    // Space toggles a check box; F4 or Alt+Down opens a list (Up/Down,
    // Enter, Escape inside it); Delete empties cells; Ctrl+C copies and
    // Ctrl+V pastes. Tab is left to the dialog.
    virtual BOOL ProcessKeys(CWnd* sender, UINT message, UINT ch, UINT repeat = 1, UINT flags = 0);
    // WM_KEYDOWN before the grid's own keys; TRUE consumes the key.
    virtual BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags);
    // Moves the current cell as the parameter object's enter-key action
    // says; FALSE when it stays.
    BOOL MoveByEnterKey();

    BOOL PreTranslateMessage(MSG* msg) override;
    void Redraw(UINT flags = GX_UPDATENOW, BOOL create_hint = TRUE) override;
    // Offers the message to the window cells first (OnGridWindowProc), then
    // scrolls for WM_VSCROLL and WM_HSCROLL. Asked by a dialog
    // (WM_GETDLGCODE), keeps Enter and Escape while its list is open.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // A window cell going away.
    void ForgetWrapper(CGXWndWrapper* wrapper);

protected:
    void OnInvalidate(const CGXRange* range, BOOL update_now) override;
    void OnValuesWritten(const CGXRange& range) override;
    bool ActiveEditText(CString* text) override;
    void CloseActiveEdit() override;
    int CalcTextHeight(const CGXStyle& style, const CString& text, int width) override;
    int CalcTextWidth(const CGXStyle& style, const CString& text) override;
    int CalcCellWidth(const CGXStyle& style, const CString& shown) override;
    // The clipboard through the data objects: text, the kit's block and
    // the control token under their registered formats.
    BOOL PutClipboard(const std::string* text, const std::string* cells, const std::string* ref) override;
    BOOL GetClipboardCells(std::string* cells) override;
    BOOL HasClipboardCells() override;

    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    // The cell geometry follows the window's new size at once (not at the
    // next paint), so clicks, cell rectangles and scrolling agree with
    // what the window shows; a grid's own handler calls this first.
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    friend struct GXViewAccess;
    friend class gx::GridCanvas;
    void ensure_controls();
    void sync_geometry();
    void on_scroll(UINT msg, UINT code);
    void on_editor_edited();
    void select_on_press(ROWCOL row, ROWCOL col, UINT flags);
    void drag_selection(ROWCOL row, ROWCOL col);
    void extend_by_key(int direction);
    void finish_track(CPoint pt);
    int track_size(int pos);
    void update_tooltip(ROWCOL row, ROWCOL col, CPoint pt);
    std::vector<CGXWndWrapper*> wrappers() const;
    // Dragging cells (gxwnd_drag.cpp): the fill handle and the selection's
    // outline start a fill or a move (copy with Ctrl); the release fills,
    // moves or copies in one step.
    bool dragged_range(CGXRange& out) const;
    bool range_rect(const CGXRange& r, CRect& out) const;
    bool start_cell_drag(CPoint pt);
    void move_cell_drag(CPoint pt, bool may_leave);
    void end_cell_drag(CPoint pt, UINT flags);
    void auto_scroll(CPoint pt);
    bool drag_out();

    struct registered {
        CGXControl* ctl = nullptr;
        bool owned = false;
    };
    std::map<WORD, registered> controls_;
    BOOL wheel_ = FALSE;
    BOOL print_look_ = FALSE;
    ROWCOL press_row_ = GX_INVALID;
    ROWCOL press_col_ = GX_INVALID;
    ROWCOL list_row_ = GX_INVALID;
    ROWCOL list_col_ = GX_INVALID;
    bool edit_cancel_ = false;
    // A press that started a hit sequence, and the selection it drags.
    bool hit_active_ = false;
    bool selecting_ = false;
    ROWCOL anchor_row_ = GX_INVALID, anchor_col_ = GX_INVALID;
    ROWCOL drag_row_ = GX_INVALID, drag_col_ = GX_INVALID;
    CGXRange::Kind drag_kind_ = CGXRange::cells;
    POSITION drag_pos_ = nullptr;
    // Extending by keys: the moving corner.
    ROWCOL key_row_ = GX_INVALID, key_col_ = GX_INVALID;
    // A border drag: the line, its size's origin and where it is now.
    bool tracking_ = false;
    bool track_cols_ = true;
    ROWCOL track_k_ = 0;
    int track_origin_ = 0;
    int track_pos_ = 0;
    BOOL tooltips_ = FALSE;
    CString tip_text_;
    CString scroll_tip_;
    // A cell drag: 1 fill, 2 move or copy; its source, where the cells
    // would go, and the cell the press grabbed (a move keeps its offset).
    int cell_drag_ = 0;
    CGXRange drag_source_, drag_target_;
    ROWCOL grab_row_ = 0, grab_col_ = 0;
    int bar_mode_[2] = {GX_SCROLLBAR_AUTOMATIC, GX_SCROLLBAR_AUTOMATIC};
    std::vector<CGXWndWrapper*> shown_wrappers_;
    // Window cells whose windows are cut to their pane just now.
    std::set<CGXWndWrapper*> clipped_wrappers_;
};

namespace gx {
// Registers the "GXWND" window class with the window layer (done by the
// first grid object and by GXInit; no Qt call).
void register_grid_window_class();
}  // namespace gx
