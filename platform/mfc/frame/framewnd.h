#pragma once
// Frames: CFrameWnd (a window with bars around one view), the MDI main
// frame with its MDI area (sub-window mode) and the MDI child frame.
// Commands a frame receives are routed: active view, document, template,
// child frame, main frame, application.
#include <vector>

#include "mfc/base/cmdids.h"
#include "mfc/frame/view.h"

#ifndef FWS_ADDTOTITLE
#define FWS_ADDTOTITLE 0x00008000L
#endif
#ifndef FWS_PREFIXTITLE
#define FWS_PREFIXTITLE 0x00004000L
#endif
#ifndef AFX_IDW_PANE_FIRST
#define AFX_IDW_PANE_FIRST 0xE900
#endif
#ifndef MDITILE_VERTICAL
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#endif

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
#ifndef WPF_RESTORETOMAXIMIZED
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002
#endif

class CMenu;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Creates the frame from resource id: its title (the first part of
    // string id), menu, accelerators and icon.
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);

    CView* GetActiveView() const;
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CFrameWnd* GetParentFrame() const;

    void SetTitle(LPCSTR title);
    CString GetTitle() const { return m_strTitle; }
    // Recomposes the caption from the frame title and the document (with
    // FWS_ADDTOTITLE); runs at idle after a change.
    virtual void OnUpdateFrameTitle(BOOL add_to_title);
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL make_visible);
    virtual void ActivateFrame(int cmd = -1);
    // TRUE while the frame shows a print preview (mfc/frame/preview.h).
    virtual BOOL IsPrintPreview() { return m_preview != nullptr; }
    class CPreviewView* preview_view() const noexcept {
        return m_preview;
    }
    // Ends the preview shown (the close box's way, preview.cpp).
    void close_preview();
    HMENU GetMenu() const { return m_hMenuDefault; }
    // A top-level frame's placement: its normal (restored) rectangle in
    // screen coordinates, also while it is maximised or minimised, and its
    // show command (SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or SW_SHOWNORMAL;
    // minimised from maximised adds WPF_RESTORETOMAXIMIZED). Setting it
    // moves the frame to the rectangle kept inside the work area of its
    // screen, then shows it by the command (minimised comes back restored,
    // or maximised with WPF_RESTORETOMAXIMIZED).
    BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp);
    // The icon of the frame's resource (null when the sets hold none).
    HICON GetIcon(BOOL big = TRUE) const {
        (void)big;
        return m_hIcon;
    }
    const void* m_hAccelTable = nullptr;  // the accelerator table of the resource

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // A key press for the frame's ribbon while it shows its key tips, taken
    // (TRUE) or not; FALSE when no ribbon of the frame shows them.
    BOOL keytip_key(MSG* msg);

    // Bars laid out by RecalcLayout: top bars in order, then bottom bars,
    // then left panes; the rest goes to the client (view or MDI area).
    enum bar_side { bar_top, bar_bottom, bar_left };
    void add_bar(CWnd* bar, bar_side side);
    void remove_bar(CWnd* bar);
    // Asks a title update at the next idle.
    void title_changed() { m_title_dirty = true; }
    bool title_dirty() const noexcept { return m_title_dirty; }
    void update_title_now();

    // Docking: the edges panes may dock at (CBRS_ALIGN_ flags) and a pane
    // docked at the edge its alignment names (dockpane.cpp).
    void EnableDocking(DWORD sides) noexcept { m_dwDockSides = sides; }
    DWORD docking_sides() const noexcept { return m_dwDockSides; }
    BOOL DockPane(class CDockablePane* pane, UINT dock_bar_id = 0, LPCRECT rect = nullptr);

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // The window that gets the space left by the bars.
    virtual CWnd* client_window() const;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Frames are made with new and delete themselves when their window dies.
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr;
    HICON m_hIcon = nullptr;
    CView* m_pViewActive = nullptr;
    CCreateContext* m_create_context = nullptr;
    struct bar {
        CWnd* wnd;
        bar_side side;
    };
    std::vector<bar> m_bars;
    bool m_title_dirty = true;
    DWORD m_dwDockSides = 0;
    class CPreviewView* m_preview = nullptr;  // set while in preview mode
    friend class CView;
    friend class CPreviewView;
};

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;
    ~CMDIFrameWnd() override;

    // The active child: the one activated last, else the top one; a child
    // being destroyed is none. Null without children.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    // The next and the previous shown child in creation order, wrapping
    // round; children the program hid are passed over.
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDITile(int how = MDITILE_VERTICAL);
    void MDICascade();
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    HWND m_hWndMDIClient = nullptr;

    // Route: the active child frame first (its view, document, template,
    // the child itself), then this frame, then the application.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    void OnUpdateFrameTitle(BOOL add_to_title) override;
    // Ctrl+F4 closes the active child, Ctrl+F6 (with Shift: backwards)
    // cycles the children; then the frame's own keys.
    BOOL PreTranslateMessage(MSG* msg) override;
    // A child was activated, maximised, minimised, restored or destroyed:
    // the title and the ribbon's child buttons follow.
    void mdi_changed();
    // A child became the active one, by a click into it, MDIActivate or
    // the window menu: its active view takes the focus (WM_SETFOCUS
    // through the view's handler), as in the system's MDI activation;
    // activated by the user, a window inside the view that held the focus
    // (a clicked control) then gets it back. Nothing for the child
    // activated last, so the main window coming back to the front leaves
    // the focus where it was.
    void child_activated(CMDIChildWnd* child);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    CWnd* client_window() const override;
    // Activates the child step places on (creation order, wrapping);
    // false without shown children.
    bool activate_neighbour(int step);
    DECLARE_MESSAGE_MAP()

private:
    HWND m_hWndActivated = nullptr;  // the child child_activated saw last
    friend class CMDIChildWnd;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT id, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void MDIDestroy();
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const;
    void BringWindowToTop();
    void ActivateFrame(int cmd = -1) override;
    void OnUpdateFrameTitle(BOOL add_to_title) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;

    // ShowWindow of a child frame acts on its MDI sub-window.
    BOOL show_child(int cmd);

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CMDIFrameWndEx : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWndEx)
public:
    CMDIFrameWndEx() = default;
    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    void EnableWindowsDialog(UINT id, LPCSTR text, BOOL show_always = FALSE, BOOL show_help = FALSE);
    void EnableWindowsDialog(UINT id, UINT text_id, BOOL show_always = FALSE, BOOL show_help = FALSE);
    void RecalcLayout(BOOL notify = TRUE) override;
    // The windows-manager command opens its dialog (mgrdialogs.cpp).
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    UINT windows_dialog_command() const noexcept { return m_uiWindowsDlgMenuId; }
    CString windows_dialog_text() const { return m_strWindowsDlgMenuText; }
    BOOL windows_dialog_always() const noexcept { return m_bShowWindowsDlgAlways; }
    BOOL windows_dialog_help() const noexcept { return m_bShowWindowsDlgHelpButton; }
    // Opens the windows-manager dialog modally; answers its result.
    INT_PTR ShowWindowsDialog();

protected:
    UINT m_uiWindowsDlgMenuId = 0;
    CString m_strWindowsDlgMenuText;
    BOOL m_bShowWindowsDlgAlways = FALSE;
    BOOL m_bShowWindowsDlgHelpButton = FALSE;
    // Ends a child frame's print preview before the frame closes.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWndEx : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMDIChildWndEx)
public:
    CMDIChildWndEx() = default;
};
