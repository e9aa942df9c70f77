// csplashwnd: the splash window.
#include "frame/csplashwnd.h"

#include "mfc/wnd/gdi.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/screen.h"
#include "textutil/dlog.h"

// Shows a bitmap in a top-most pop-up with a second, hidden window as its owner, and closes both
// on a timer tick or an input message. show creates the bitmap, then the owner, then the splash,
// and undoes the owner if a later step fails. Its last act is to set shown, which hands the
// object's lifetime from the caller to PostNcDestroy. After that hide is the way out, and its
// window destruction ends in the destructor, which clears the watched pointer.
csplashwnd::csplashwnd(int id, int time, const void*) noexcept : bitmapid(id), ms(time) {}

csplashwnd::~csplashwnd() {
    if (watcher) *watcher = nullptr;
    if (owner) {
        if (owner->m_hWnd) owner->DestroyWindow();
        delete owner;
        owner = nullptr;
    }
}

bool csplashwnd::show() {
    HBITMAP loaded = LoadBitmapA(nullptr, MAKEINTRESOURCEA(bitmapid));
    if (!loaded) {
        dlog("Could not load bitmap resource - %d", bitmapid);
        return false;
    }
    bitmap.Attach(loaded);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    width = info.bmWidth;
    height = info.bmHeight;
    // No palette step: the platform's devices are true-colour.
    LPCSTR cls = AfxRegisterWndClass(0);
    owner = new CWnd;
    if (!owner->CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP, 0, 0, width, height, nullptr,
                         nullptr)) {
        delete owner;
        owner = nullptr;
        return false;
    }
    if (!CreateEx(WS_EX_TOPMOST, cls, "", WS_POPUP, 0, 0, width, height, owner->m_hWnd, nullptr)) {
        owner->DestroyWindow();
        delete owner;
        owner = nullptr;
        return false;
    }
    CenterWindow();
    // UpdateWindow paints at once, so the picture appears even if the caller does not return to
    // its message loop soon.
    ShowWindow(SW_SHOW);
    UpdateWindow();
    SetTimer(ktimer, static_cast<UINT>(ms));
    shown = true;
    return true;
}

void csplashwnd::paint() {
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

// Stops the timer, destroys the owner and the splash; the object frees
// itself (PostNcDestroy).
void csplashwnd::hide() {
    KillTimer(ktimer);
    HWND self = m_hWnd;
    CWnd* o = owner;
    // Cleared first, because destroying the owner also destroys the splash it owns, and that runs
    // delete this. From there on only the locals self and o may be used.
    owner = nullptr;
    if (o) {
        o->DestroyWindow();
        delete o;
    }
    if (::IsWindow(self)) DestroyWindow();
}

LRESULT csplashwnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: paint(); return 0;
    case WM_TIMER:
        if (wp != ktimer) break;
        hide();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: hide(); return 0;
    default: break;
    }
    return CWnd::WindowProc(msg, wp, lp);
}

void csplashwnd::PostNcDestroy() {
    // While shown is false the caller still owns the object, so a failed creation must not free it
    // here.
    if (shown) delete this;
}
