#pragma once
// Cell controls: how a cell of a control kind draws itself and answers the
// mouse and keys. A grid keeps one registered control per id; a style's
// control id picks it. The painter calls Draw for every cell shown, with
// one CDC for the whole pass (screen, printing and pictures alike); the
// default draws the control's look through the grid's cell painter.
#include "grid/core/gxcore.h"

class CGXGridWnd;
class CDC;
class CWnd;

class CGXControl {
public:
    // How the painter draws cells of this control.
    enum Look {
        lookEdit = 0,
        lookStatic,
        lookHeader,
        lookCheckBox,
        lookDropDown,
        lookRadio,
        lookWindow,
        lookButton
    };

    explicit CGXControl(CGXGridCore* grid) noexcept : grid_(grid) {}
    virtual ~CGXControl() = default;
    CGXControl(const CGXControl&) = delete;
    CGXControl& operator=(const CGXControl&) = delete;

    CGXGridCore* Grid() const noexcept { return grid_; }
    virtual Look GetLook() const noexcept { return lookEdit; }
    // The user may type into cells of this control.
    virtual BOOL CanEdit() const noexcept { return FALSE; }
    // The left button went up over (row, col) after the grid's click hook
    // let the click through; TRUE when the control handled it.
    virtual BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    // The control's button (check box, drop-down button) was used.
    virtual void OnClickedButton(ROWCOL row, ROWCOL col);
    // A key for the current cell's control (WM_KEYDOWN or WM_CHAR), asked
    // after the grid's OnGridKeyDown and before its own keys; TRUE
    // consumes it.
    virtual BOOL KeyPressed(UINT msg, UINT ch, UINT repeat = 1, UINT flags = 0);
    // The text a cell of this control shows, asked before each drawing with
    // the cell's raw value and composed style: TRUE when the control set
    // text itself (the default leaves the formatted value and answers
    // FALSE).
    virtual BOOL GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCSTR value, const CGXStyle& style);
    // Draws cell (row, col) into rect of dc with its composed style (value
    // included); standard is the grid's standard style.
    virtual void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                      const CGXStyle* standard);

    // ---- the current cell's text ----
    // The text of the edit in progress, else the current cell's value;
    // FALSE without a current cell.
    virtual BOOL GetCurrentText(CString& text);
    // Writes the editor's text when editing (no OnModifyCell: a program
    // change), else the current cell's value as a user change.
    virtual void SetCurrentText(const CString& text);
    // Starts (TRUE) or ends (FALSE, storing) editing the current cell.
    virtual void SetActive(BOOL active);
    virtual BOOL IsActive();
    // Repaints the current cell.
    virtual void Refresh();

    // ---- the cell a control was set up for ----
    // Takes up cell (row, col): the control remembers it (GetRow, GetCol;
    // GX_INVALID before the first Init). A window cell also lays its window
    // over the cell at once, shown while the cell shows and hidden while it
    // is scrolled away or hidden.
    virtual void Init(ROWCOL row, ROWCOL col);
    ROWCOL GetRow() const noexcept { return init_row_; }
    ROWCOL GetCol() const noexcept { return init_col_; }

private:
    CGXGridCore* grid_;
    ROWCOL init_row_ = GX_INVALID, init_col_ = GX_INVALID;
};

// In-place text editing.
class CGXEditControl : public CGXControl {
public:
    // The editor's control id is taken for the callers' sake; the editor
    // needs none.
    explicit CGXEditControl(CGXGridCore* grid, UINT /*id*/ = 0) noexcept : CGXControl(grid) {}
    Look GetLook() const noexcept override { return lookEdit; }
    BOOL CanEdit() const noexcept override { return TRUE; }
    // Selects characters start..end of the editor's text (end -1: to the
    // end); nothing when not editing.
    void SetSel(int start, int end);
};

// Text that the user cannot edit. A value "#BMP(n)" shows bitmap resource n.
class CGXStatic : public CGXControl {
public:
    explicit CGXStatic(CGXGridCore* grid) noexcept : CGXControl(grid) {}
    Look GetLook() const noexcept override { return lookStatic; }
};

class CGXHeader : public CGXStatic {
public:
    explicit CGXHeader(CGXGridCore* grid) noexcept : CGXStatic(grid) {}
    Look GetLook() const noexcept override { return lookHeader; }
};

// A check box: the value "1" is checked, "0" or empty unchecked; the
// style's choice list is its label, drawn right of the box. A click on an
// enabled, writable cell toggles it as a user change.
class CGXCheckBox : public CGXControl {
public:
    explicit CGXCheckBox(CGXGridCore* grid, BOOL draw_3d = FALSE, UINT bitmap_checked = 0,
                         UINT bitmap_unchecked = 0) noexcept
        : CGXControl(grid), draw_3d_(draw_3d) {
        (void)bitmap_checked;
        (void)bitmap_unchecked;
    }
    Look GetLook() const noexcept override { return lookCheckBox; }
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    void OnClickedButton(ROWCOL row, ROWCOL col) override;
    BOOL Is3D() const noexcept { return draw_3d_; }

private:
    BOOL draw_3d_;
};

// Radio buttons, one a line of the style's choice list, side by side; the
// value is the chosen one's index ("0" the first), empty when none is. A
// click on a choice of an enabled, writable cell (header cells too)
// chooses it as a user change.
class CGXRadioButton : public CGXControl {
public:
    explicit CGXRadioButton(CGXGridCore* grid, BOOL draw_3d = FALSE) noexcept
        : CGXControl(grid), draw_3d_(draw_3d) {}
    Look GetLook() const noexcept override { return lookRadio; }
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL Is3D() const noexcept { return draw_3d_; }

private:
    BOOL draw_3d_;
};

// A push button showing the style's choice list as its caption; a click
// on an enabled cell calls the grid's OnClickedButtonRowCol. The value is
// left alone.
class CGXPushbutton : public CGXControl {
public:
    explicit CGXPushbutton(CGXGridCore* grid) noexcept : CGXControl(grid) {}
    Look GetLook() const noexcept override { return lookButton; }
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCSTR value, const CGXStyle& style) override;
};

// A drop-down list of the style's choices; picking one is a user change.
class CGXComboBox : public CGXControl {
public:
    explicit CGXComboBox(CGXGridCore* grid, UINT edit_id = 0, UINT list_id = 0, UINT flags = 0) noexcept
        : CGXControl(grid) {
        (void)edit_id;
        (void)list_id;
        (void)flags;
    }
    Look GetLook() const noexcept override { return lookDropDown; }
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
};

// A child window over its cell: shown over the cell while the cell shows,
// hidden otherwise, following scrolling, zoom and size. The grid offers
// its messages to OnGridWindowProc first. The window is destroyed with the
// control when need_destroy.
class CGXWndWrapper : public CGXControl {
public:
    CGXWndWrapper(CGXGridCore* grid, CWnd* wnd, BOOL need_destroy = FALSE, BOOL can_activate = FALSE,
                  BOOL invert_borders = FALSE) noexcept;
    ~CGXWndWrapper() override;
    Look GetLook() const noexcept override { return lookWindow; }
    // The window takes the user's input: a click on the cell activates it
    // when the wrapper can be activated (it then has the focus);
    // SetActive(FALSE) gives the focus back to the grid when the window
    // held it. A wrapper that cannot be activated stays inactive.
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    void SetActive(BOOL active) override;
    BOOL IsActive() override { return active_; }
    // On paper, the window's picture fills the cell; on the screen the
    // window itself lies over the cell.
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standard) override;
    CWnd* GetWnd() const noexcept { return wnd_; }
    BOOL CanActivate() const noexcept { return can_activate_; }
    BOOL InvertBorders() const noexcept { return invert_borders_; }
    // A message of the grid window, before the grid handles it; TRUE
    // swallows it with result.
    virtual BOOL OnGridWindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // The window moves to the cell's rectangle and shows; it hides when
    // the cell is not on screen.
    void Init(ROWCOL row, ROWCOL col) override;

private:
    CWnd* wnd_;
    BOOL need_destroy_, can_activate_, invert_borders_;
    BOOL active_ = FALSE;
};

// Draws bitmap resource n of a "#BMP(n)" text into rect with the DT_
// alignment (DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM; else top left);
// FALSE for any other text or a missing bitmap.
BOOL GXDrawBitmap(CDC* dc, const CRect& rect, LPCSTR bmp_text, DWORD dt_align);
