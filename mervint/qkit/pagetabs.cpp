/*
 * Drives the child windows that act as a tab control's pages. activate has the dialog make the
 * page, keeps it hidden and places it through resize; show and hide then switch its visibility.
 * The page's window is looked up through pagewnd on each call, so one that does not exist is
 * passed over.
 */
#include "qkit/pagetabs.h"

#include <cstdio>

void cpagetabs::filltabs(ctabctrl& tabs, CImageList& images, UINT icon, const tab* list, int n) {
    // The icon is added only when the list is created, so a repeated call keeps it at image 0, the
    // index set on each tab below.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0))
        images.Add(AfxLoadIconRes(icon));
    if (!tabs.GetSafeHwnd()) return;
    tabs.SetImageList(&images);
    for (int i = 0; i < n; ++i) {
        char key[ctabctrl::kkeysize];
        // Page 2 titled "Query" becomes "|2||Query".
        std::snprintf(key, sizeof key, "|%ld||%s", static_cast<long>(list[i].page), list[i].title);
        tabs.additem(key);
        TCITEMA item{};
        item.mask = TCIF_IMAGE;
        item.iImage = 0;
        tabs.SetItem(tabs.getcount() - 1, &item);
    }
    tabs.selectitem(0);
}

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
    // The rectangle goes through screen coordinates because MoveWindow expects those of the page's
    // parent, not of the tab control.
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
