#pragma once
// CGXGridWnd: the grid window. A window of class "GXWND" (the dialog
// templates' custom control) shows the grid core's cells: headers at the
// top and left, the body scrolled by rows and columns, only the visible
// cells painted. Mouse and keys drive the current cell, in-place editing,
// check boxes and drop-down lists, and reach the core's hooks.
#include <map>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"
#include "grid/view/gxcontrol.h"
#include "mfc/wnd/afxwin.h"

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
    CGXControl* GetControl(ROWCOL row, ROWCOL col);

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

    // Keys: arrows, Home/End, Page Up/Down move the current cell; F2 or a
    // character edits; Space toggles a check box; F4 or Alt+Down opens a
    // list (Up/Down, Enter, Escape inside it). Tab is left to the dialog.
    virtual BOOL ProcessKeys(CWnd* sender, UINT message, UINT ch, UINT repeat = 1, UINT flags = 0);

    BOOL PreTranslateMessage(MSG* msg) override;
    void Redraw(UINT flags = GX_UPDATENOW, BOOL create_hint = TRUE) override;

protected:
    void OnInvalidate(const CGXRange* range, BOOL update_now) override;
    bool ActiveEditText(CString* text) override;
    void CloseActiveEdit() override;
    int CalcTextHeight(const CGXStyle& style, const CString& text, int width) override;

    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    friend struct GXViewAccess;
    void ensure_controls();
    void sync_geometry();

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
};

namespace gx {
// Registers the "GXWND" window class with the window layer (done by the
// first grid object and by GXInit; no Qt call).
void register_grid_window_class();
}  // namespace gx
