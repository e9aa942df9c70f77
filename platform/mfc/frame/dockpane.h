#pragma once
// Docking panes: a pane docked at an edge of its frame (left, top or
// bottom), with a resizable border on its inner side, a minimum size and
// the pane-style switches (float, auto-hide, close, resize). Panes do not
// float or auto-hide here: a pane always stays docked where it was put,
// and CanFloat/CanAutoHide/CanBeClosed answer what the style allows.
// The docking manager's mode is stored and answered, nothing more.
#include "mfc/frame/framewnd.h"

#ifndef CBRS_ALIGN_LEFT
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#endif
#ifndef CBRS_BORDER_LEFT
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#endif
#ifndef CBRS_TOOLTIPS
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_SIZE_DYNAMIC 0x0080L
#endif
#ifndef CBRS_LEFT
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#endif
#ifndef AFX_CBRS_FLOAT
#define AFX_CBRS_FLOAT 0x1
#define AFX_CBRS_AUTOHIDE 0x2
#define AFX_CBRS_RESIZE 0x4
#define AFX_CBRS_CLOSE 0x8
#define AFX_CBRS_AUTO_ROLLUP 0x10
#define AFX_CBRS_REGULAR_TABS 0x20
#define AFX_CBRS_OUTLOOK_TABS 0x40
#define AFX_DEFAULT_DOCKING_PANE_STYLE (AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE)
#endif

enum AFX_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };
enum AFX_SMARTDOCK_THEME { AFX_SDT_DEFAULT = 0, AFX_SDT_VS2005 = 1, AFX_SDT_VS2008 = 2 };

// The docking manager's switches: stored for the program to read back.
class CDockingManager {
public:
    static void SetDockingMode(AFX_DOCK_TYPE type, AFX_SMARTDOCK_THEME theme = AFX_SDT_DEFAULT) noexcept;
    static AFX_DOCK_TYPE GetDockingMode() noexcept;
    static AFX_SMARTDOCK_THEME GetSmartDockingTheme() noexcept;
};

class CDockablePane : public CWnd {
    DECLARE_DYNAMIC(CDockablePane)
public:
    CDockablePane() = default;
    ~CDockablePane() override;

    // style: window style with the CBRS_ALIGN_ side and CBRS_BORDER_
    // flags; pane_style: the AFX_CBRS_ switches.
    BOOL Create(LPCSTR caption, CWnd* parent, const RECT& rect, BOOL has_gripper, UINT id, DWORD style,
                DWORD pane_style = AFX_DEFAULT_DOCKING_PANE_STYLE);

    DWORD GetPaneStyle() const noexcept { return m_dwPaneStyle; }
    virtual void SetPaneStyle(DWORD style) noexcept { m_dwPaneStyle = style; }
    DWORD GetControlBarStyle() const noexcept { return m_dwControlBarStyle; }
    void SetControlBarStyle(DWORD style) noexcept { m_dwControlBarStyle = style; }
    DWORD GetCurrentAlignment() const noexcept;
    virtual BOOL CanFloat() const { return (m_dwControlBarStyle & AFX_CBRS_FLOAT) != 0; }
    virtual BOOL CanAutoHide() const { return (m_dwControlBarStyle & AFX_CBRS_AUTOHIDE) != 0; }
    virtual BOOL CanBeClosed() const { return (m_dwControlBarStyle & AFX_CBRS_CLOSE) != 0; }
    virtual BOOL CanBeResized() const { return (m_dwControlBarStyle & AFX_CBRS_RESIZE) != 0; }
    // Docked panes never float here.
    BOOL IsFloating() const noexcept { return FALSE; }
    BOOL IsAutoHideMode() const noexcept { return FALSE; }
    BOOL IsDocked() const noexcept { return m_docked; }

    // The pane never becomes smaller than this (by the user or the program).
    void SetMinSize(const CSize& size);
    void GetMinSize(CSize& size) const { size = m_sizeMin; }

    // Shows or hides the pane; the frame lays out again unless delay.
    virtual void ShowPane(BOOL show, BOOL delay, BOOL activate);
    BOOL IsPaneVisible() const;

    CString GetCaption() const { return m_strCaption; }
    // The width of the resizable border on the pane's inner side.
    static constexpr int border_size = 4;
    // The user's drag of the border: the new outer width (or height for
    // top and bottom panes), clamped to the minimum size; the frame lays
    // out again.
    void resize_by_border(int extent);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    DWORD m_dwPaneStyle = 0;
    DWORD m_dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE;
    CSize m_sizeMin{0, 0};
    CString m_strCaption;
    bool m_docked = false;
    friend class CFrameWnd;
};

namespace mx {
void dockpane_register();
}  // namespace mx
