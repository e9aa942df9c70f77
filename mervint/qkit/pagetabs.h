#pragma once
// cpagetabs (tab pages): the tab callbacks of a dialog whose tab control
// switches child pages. A page is made on its first activation, placed over
// the control's page area, and shown or hidden with its tab; the dialog
// names its pages and makes them.
#include "frame/ctabctrl.h"
#include "mfc/wnd/afxwin.h"

class cpagetabs : public ctabctrl::cqualifier {
public:
    // A tab: its page number and title.
    struct tab {
        int page;
        const char* title;
    };
    // Adds the tabs in order to a made tab control, each with the one
    // picture icon (the image list made once), and selects the first.
    static void filltabs(ctabctrl& tabs, CImageList& images, UINT icon, const tab* list, int n);

    cpagetabs(const char* tag, CWnd* dlg) noexcept : ctabctrl::cqualifier(tag), owner_(dlg) {}
    int gettabctrl(ctabctrl** control) override;
    int activate(int index, LPARAM page, const char* key) override;
    int resize(int index, LPARAM page, const char* key, int left, int top, int right, int bottom) override;
    int show(int index, LPARAM page, const char* key) override;
    int hide(int index, LPARAM page, const char* key) override;

protected:
    // The dialog's tab control.
    virtual ctabctrl& tabs() const = 0;
    // The page's window; null before it is made (or for no such page).
    virtual CWnd* pagewnd(LPARAM page) const = 0;
    // Makes the page when it is missing: false when it could not be made.
    virtual bool makepage(LPARAM page) = 0;
    // After the page was shown.
    virtual void shown(LPARAM) {}

private:
    CWnd* owner_;
};
