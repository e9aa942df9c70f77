#pragma once
// Cell controls: what a cell of a control kind looks like and how it
// answers the mouse. A grid keeps one registered control per id; a style's
// control id picks it.
#include "grid/core/gxcore.h"

class CGXGridWnd;

class CGXControl {
public:
    // How the painter draws cells of this control.
    enum Look { lookEdit = 0, lookStatic, lookHeader, lookCheckBox, lookDropDown };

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

private:
    CGXGridCore* grid_;
};

// In-place text editing.
class CGXEditControl : public CGXControl {
public:
    explicit CGXEditControl(CGXGridCore* grid, UINT id = 0) noexcept : CGXControl(grid), id_(id) {}
    Look GetLook() const noexcept override { return lookEdit; }
    BOOL CanEdit() const noexcept override { return TRUE; }

private:
    UINT id_;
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

// A check box: the value "1" is checked, "0" or empty unchecked. A click
// on an enabled, writable cell toggles it as a user change.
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
