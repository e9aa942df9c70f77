#pragma once
// Message structures and packing helpers of the window layer.
#include "mfc/wnd/winmsg_defs.h"
#include "win32/ui.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCT;

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#define GET_WHEEL_DELTA_WPARAM(wp) (static_cast<short>(HIWORD(wp)))

// The free window calls over the window table (beside the ones the Win32
// layer forwards through its user-interface table).
BOOL DestroyWindow(HWND w);
BOOL IsWindowVisible(HWND w);
BOOL IsWindowEnabled(HWND w);
BOOL EnableWindow(HWND w, BOOL enable);
BOOL ShowWindow(HWND w, int cmd);
HWND GetParent(HWND w);
HWND GetWindow(HWND w, UINT cmd);
int GetDlgCtrlID(HWND w);
LONG GetWindowLong(HWND w, int index);
LONG SetWindowLong(HWND w, int index, LONG value);
HWND GetFocus();
HWND SetFocus(HWND w);
BOOL GetClientRect(HWND w, LPRECT r);
BOOL GetWindowRect(HWND w, LPRECT r);
BOOL SetPropA(HWND w, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND w, LPCSTR name);
HANDLE RemovePropA(HWND w, LPCSTR name);
UINT_PTR SetTimer(HWND w, UINT_PTR id, UINT ms, TIMERPROC proc);
BOOL KillTimer(HWND w, UINT_PTR id);
void PostQuitMessage(int code);
BOOL PeekMessageA(LPMSG msg, HWND w, UINT first, UINT last, UINT remove);
inline BOOL PeekMessage(LPMSG m, HWND w, UINT f, UINT l, UINT r) { return PeekMessageA(m, w, f, l, r); }
UINT RegisterWindowMessageA(LPCSTR name);
inline UINT RegisterWindowMessage(LPCSTR name) { return RegisterWindowMessageA(name); }
SHORT GetKeyState(int vk);
DWORD GetMessageTime();
BOOL ReleaseCapture();
HWND GetActiveWindow();
// The window in front: this program's active top-level window while the
// program is the active application, else null (another program is in
// front, or none of ours is active).
HWND GetForegroundWindow();
// The top-level window of the class (ASCII case ignored) and title (null:
// any), a stand-in window (win32/standin.h) first; null when none.
HWND FindWindowA(LPCSTR wndclass, LPCSTR title);
inline HWND FindWindow(LPCSTR c, LPCSTR t) { return FindWindowA(c, t); }
// Repaint now, bring to the front, raise: TRUE for a live window; a
// stand-in answers TRUE and nothing else happens.
BOOL UpdateWindow(HWND w);
BOOL SetForegroundWindow(HWND w);
BOOL BringWindowToTop(HWND w);
