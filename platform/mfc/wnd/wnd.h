#pragma once
// CWnd: an object attached to a window of the window table. Windows and
// objects are separate: Create and Attach attach a permanent object;
// FromHandle on a window without one makes a temporary object of the class
// registered for its window class, which lives until the window dies.
#include "mfc/wnd/msgmap.h"

class CMenu;
class CDC;
class CFont;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    // Destroys a window still attached (no Qt call for an unattached object).
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    operator HWND() const noexcept { return m_hWnd; }
    HWND GetSafeHwnd() const noexcept { return m_hWnd; }

    static CWnd* FromHandle(HWND w);
    static CWnd* FromHandlePermanent(HWND w);
    BOOL Attach(HWND w);
    HWND Detach();
    BOOL SubclassWindow(HWND w);
    HWND UnsubclassWindow();

    // cls names the window class ("Button", "#32770"...; null: a plain
    // window of class "AfxWnd"). WS_CHILD windows need a parent.
    virtual BOOL Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL CreateEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent,
                          UINT id, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int w, int h,
                  HWND parent, HMENU id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buf, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT r, BOOL repaint = TRUE);
    // after: &wndTop (above its siblings), &wndBottom, &wndTopMost,
    // &wndNoTopMost, or a sibling to go below; null or SWP_NOZORDER
    // leaves the order.
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    void GetClientRect(LPRECT r) const;
    void GetWindowRect(LPRECT r) const;
    void ClientToScreen(LPPOINT p) const;
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const;
    void ScreenToClient(LPRECT r) const;
    // Centred on alternate, else the owner (a child: its parent), else the
    // screen; a top-level window is kept inside the work area of its
    // screen, even when the owner is smaller than it or near an edge.
    void CenterWindow(CWnd* alternate = nullptr);

    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swp_flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);

    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    CWnd* GetSafeOwner() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetWindow(UINT cmd) const;
    BOOL IsChild(const CWnd* w) const;

    BOOL SetProp(LPCSTR name, HANDLE data);
    HANDLE GetProp(LPCSTR name) const;
    HANDLE RemoveProp(LPCSTR name);

    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT r, BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT r = nullptr, HRGN rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // A flag, not a counter: FALSE stops painting until TRUE.
    void SetRedraw(BOOL redraw = TRUE);

    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // Drawing outside WM_PAINT goes to the window's overlay (see CClientDC).
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    // The font set with SetFont, or null.
    CFont* GetFont() const;
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();
    int SetWindowRgn(HRGN rgn, BOOL redraw);
    static CWnd* GetDesktopWindow();
    BOOL IsDialogMessage(LPMSG msg);

    // The window's icons (WM_SETICON): the small one is the icon the window
    // shows, the big one stands in where no small one is set. SetIcon
    // answers the icon it replaces.
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    // A top-level window shown minimised.
    BOOL IsIconic() const;
    // The system menu kept with the window (Restore, Minimise, Close and the
    // program's own items); revert TRUE puts the standard one back and
    // answers null. Alt+Space pops it; a chosen item sends WM_SYSCOMMAND.
    CMenu* GetSystemMenu(BOOL revert) const;

    // The window's menu. A top-level window shows it as a bar above its
    // client area, which shrinks by the bar as the window keeps its
    // rectangle; a child keeps it and shows nothing. Chosen items reach the
    // window as WM_COMMAND. A top-level window's menu is destroyed with
    // the window (a CMenu still holding it lets go).
    BOOL SetMenu(CMenu* menu);
    CMenu* GetMenu() const;
    // Shows the menu's changed items.
    void DrawMenuBar();

    // The message being dispatched (innermost).
    static const MSG* GetCurrentMessage();

    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // A control's chance to handle its own notification (reflection).
    virtual BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy();

    // The window's own behaviour for the current message, once.
    LRESULT Default();

    // Dialog items (dialog.cpp): attach this object to the existing child
    // id of parent, keeping id, geometry and order.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, LPSTR buf, int size) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
    UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL is_signed = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last);
    CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysmenu);
    afx_msg void OnSysCommand(UINT id, LPARAM lp);
    afx_msg HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    friend struct MxWndAccess;
    // The z-order places (wndTop...): objects of no window.
    explicit CWnd(HWND place) noexcept : m_hWnd(place) {}
    bool m_temporary = false;
};

namespace mx {

// The factory FromHandle uses for windows of a window class without an
// object (null restores the plain CWnd).
using wnd_factory = CWnd* (*)();
void register_window_class(const char* wndclass, wnd_factory make);

// The window's Windows class name ("" for a dead handle).
const char* window_class(HWND w);

}  // namespace mx
