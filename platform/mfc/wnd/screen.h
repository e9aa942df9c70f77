#pragma once
// The screen and the desktop: system colours and metrics (fixed tables, so
// every machine draws the same), the desktop window, cursors, beeps, window
// update locks, registered window classes and dialog-message checks.
#include <functional>
#include <vector>

#include "mfc/wnd/wnd.h"

#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

#ifndef MB_OK
#define MB_OK 0x00000000L
#endif
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800

// A fixed classic table; COLOR_BTNFACE is RGB(240, 240, 240). Qt's palette
// is made from the same table.
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
// Screen sizes follow the primary screen (1920 x 1080 on the offscreen
// platform); the rest are fixed values of the classic look.
int GetSystemMetrics(int index);

// The desktop: a window without a widget whose rectangle is the screen.
HWND GetDesktopWindow();
BOOL GetCursorPos(LPPOINT p);

// Standard cursors (hinst null, IDC_*) and resource cursors registered by
// the resource layer; null for a missing one.
HCURSOR LoadCursorA(HINSTANCE hinst, LPCSTR name);
inline HCURSOR LoadCursor(HINSTANCE h, LPCSTR n) { return LoadCursorA(h, n); }
// Shows the cursor over the window that has the capture or is handling
// the current message; answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The display counter: the cursor is hidden while it is below zero.
int ShowCursor(BOOL show);
// Recorded (see mx::beeps) while a test records them, else a real beep.
BOOL MessageBeep(UINT type);

// One lock in the process: the window and its children stop repainting
// (owned top-level windows do not) until LockWindowUpdate(NULL), which
// repaints them; a second lock answers FALSE.
BOOL LockWindowUpdate(HWND w);

// Dialog keys (Tab, Enter, Escape, arrows) are handled by the dialog's own
// widget during ordinary dispatch, so this answers FALSE and the caller
// dispatches the message as usual.
BOOL IsDialogMessageA(HWND dlg, LPMSG msg);
inline BOOL IsDialogMessage(HWND dlg, LPMSG msg) { return IsDialogMessageA(dlg, msg); }

// A class name for CreateEx: such a window without a parent is a top-most
// pop-up with an invisible owner, without task-bar entry, centred on the
// screen; the cursor and background brush are the class's. The same
// arguments answer the same name.
LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);

namespace mx {

// Beeps recorded since the last reset while recording is on.
void record_beeps(bool on);
std::vector<UINT> beeps();
void reset_beeps();

// The Qt cursor shape (Qt::CursorShape) a cursor handle shows; -1 for
// none. Resource cursors: register_cursor(id, shape).
int cursor_shape(HCURSOR c);
void register_cursor(int resource_id, int shape);

// The window holding the update lock, or null.
HWND locked_window();

// "When a window of template N is created, run this": the dialog builder
// calls template_created; hooks run in registration order.
void on_template_created(int template_id, std::function<void(HWND)> fn);
void template_created(int template_id, HWND w);
void clear_template_hooks();

}  // namespace mx
