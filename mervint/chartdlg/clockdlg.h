#pragma once
// clockdlg (lock overlay): the small shaped window that shows a red
// prohibition sign over a report or chart window while reports are frozen.
// It is built from template 419 (a hidden child with the transparent
// extended style) by the window base, which owns it by value. Its picture is
// bitmap 437 (32 x 32, the sign on exactly magenta); on every size event the
// window takes the picture's shape (the union of one-pixel-high runs of
// non-magenta pixels) and stands above its siblings in the middle of the
// primary screen, in the parent's client coordinates. A missing picture
// shows the message "Error loading bitmap" at each size event and leaves
// the window rectangular. Enter and Escape do nothing. UI thread only.
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/gdi.h"

class clockdlg : public CDialog {
public:
    enum { IDD = 419 };
    static constexpr UINT kpicture = 437;
    static constexpr COLORREF kbackground = RGB(255, 0, 255);  // the see-through colour

    // Loads the picture; no window yet.
    clockdlg();
    ~clockdlg() override;

    // Enter and Escape never close the overlay.
    void OnOK() override {}
    void OnCancel() override {}

    int created = 0;           // the owner's result of making the window
    CBitmap picture;           // bitmap 437, loaded at construction
    BITMAP info = {};          // filled in when the window is sized
    HBITMAP handle = nullptr;  // fetched when the window is sized

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // The window's shape from the picture drawn into dc.
    void shape(CDC& dc);
};
