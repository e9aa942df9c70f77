/*
 * Fits page windows into a tab control's page area and switches them on and off. A page is made
 * hidden and sized on activation, and shown at once only when it is the sole tab. Otherwise it
 * waits for a show call. Each method answers 0, even when the page has no window.
 */
#include "coinfo/pagetabs.h"

int cpagetabs::gettabctrl(ctabctrl** control) {
    if (control) *control = &tabs();
    return 0;
}

int cpagetabs::activate(int index, LPARAM page, const char* key) {
    if (!makepage(page)) return 0;
    CWnd* w = pagewnd(page);
    if (!w) return 0;
    w->ShowWindow(SW_HIDE);
    int l = 0, t = 0, r = 0, b = 0;
    tabs().getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    if (tabs().getcount() == 1) show(index, page, key);
    return 0;
}

int cpagetabs::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    CWnd* w = pagewnd(page);
    if (!w || !w->GetSafeHwnd()) return 0;
    CRect r(left, top, right, bottom);
    // The page area is in the tab control's coordinates but MoveWindow needs the owner's, so the
    // rectangle goes by way of the screen.
    tabs().ClientToScreen(&r);
    owner_->ScreenToClient(&r);
    w->MoveWindow(&r, TRUE);
    return 0;
}

int cpagetabs::show(int, LPARAM page, const char*) {
    CWnd* w = pagewnd(page);
    if (!w || !w->GetSafeHwnd()) return 0;
    w->ShowWindow(SW_SHOW);
    tabs().setrepaintwnd(w);
    shown(page);
    return 0;
}

int cpagetabs::hide(int, LPARAM page, const char*) {
    CWnd* w = pagewnd(page);
    if (!w || !w->GetSafeHwnd()) return 0;
    w->ShowWindow(SW_HIDE);
    owner_->Invalidate();
    return 0;
}
