#pragma once
// csplashwnd (splash window): the short-lived picture the start-up shows
// after a successful login. show loads the bitmap and puts a top-most
// pop-up of its size in the middle of the screen, owned by an invisible
// top-most pop-up so that it has no task-bar entry. The splash closes
// itself when its timer fires after the display time, or at once on any
// key (also with Alt) or a left, right or middle button press (the press
// is consumed): it destroys its owner and itself and frees the object.
//
// Make it with new. After show answered true the splash owns itself: the
// application keeps no owning pointer to it. A pointer registered with
// watch is cleared when the splash frees itself. When show answers false
// (the bitmap is missing: the trace line "Could not load bitmap resource -
// %d" goes to the debug log) nothing is shown and the caller still owns
// the object.
#include "mfc/wnd/afxwin.h"

class csplashwnd : public CWnd {
public:
    static constexpr UINT_PTR ktimer = 1;

    // unused: accepted as other callers pass a third argument; ignored.
    csplashwnd(int bitmapid, int ms, const void* unused = nullptr) noexcept;
    ~csplashwnd() override;

    // Loads and shows the splash; false when the bitmap cannot be loaded
    // or a window cannot be made.
    bool show();
    // The application's pointer to this splash: set to null when the
    // splash frees itself (null: none).
    void watch(csplashwnd** pointer) noexcept { watcher = pointer; }
    // The invisible owner window while the splash shows, else null.
    CWnd* ownerwnd() const noexcept { return owner; }

    int bitmapid;
    int ms;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void PostNcDestroy() override;

private:
    void paint();
    void hide();

    CBitmap bitmap;
    int width = 0;
    int height = 0;
    CWnd* owner = nullptr;
    csplashwnd** watcher = nullptr;
    bool shown = false;
};
