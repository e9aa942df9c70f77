#pragma once
// csheettabs (sheet tab dialog): the child dialog (template 313) that fills
// a sheet window. Its one control is the tab bar (ctabctrl "cbtab",
// control 1248, page margins 3); every tab carries a sheet page
// (csheetpage) as its page value. The output view and the worksheet view
// derive their tab dialogs from it: they give the icons of the tab images
// and say which sheet comes to front when a tab is chosen.
//
// The dialog owns the pages: a tab's removal (or the dialog's destruction)
// deletes its page; the pages' sheets belong to their classes and are
// deleted through "delete". Missing tabs or pages answer null or -1. Enter,
// Escape and the context menu do nothing. UI thread only.
#include "core/cardialoglist.h"
#include "frame/ctabctrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class csheetpage;

class csheettabs : public CDialogEx {
public:
    enum { IDD = 313 };
    static constexpr int ktab = 1248;
    static constexpr int kresize = 20;     // entries of the auto-resize list
    static constexpr int ktabtext = 2000;  // tab texts: at most 1999 characters

    // The tab bar's callbacks ("cb"): pages are csheetpage pointers; every
    // callback answers -1 without a page.
    class ctqualifier : public ctabctrl::cqualifier {
    public:
        ctqualifier(csheettabs* owner, ctabctrl* tab) noexcept;
        int gettabctrl(ctabctrl** control) override;
        // Moves the page's window to the rectangle, repainted.
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        // The owner's pagechosen.
        int selecting(int index, LPARAM page, const char* key) override;
        // Shows / hides the page's window and invalidates it.
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        // Places the page in the page area and selects the tab.
        int activate(int index, LPARAM page, const char* key) override;
        // Deletes the page object.
        int removing(int index, LPARAM page, const char* key, int reserved) override;
        int destroy(int index, LPARAM page, const char* key) override;

        csheettabs* owner;
        ctabctrl* tab;
    };

    // icons: the icon resources of the tab images, in image order (kept,
    // not copied).
    csheettabs(const int* icons, int count);
    ~csheettabs() override;

    ctqualifier qualifier;
    CImageList images;
    ardlgentry arlist[kresize] = {};
    int arcount = 0;
    ctabctrl tab;

    // The auto-resize list, its count and capacity.
    virtual ardlgentry* arentries() { return arlist; }
    virtual int* arcountptr() { return &arcount; }
    virtual int arcapacity() { return kresize; }

    // The page of tab n, or null.
    csheetpage* pageat(int n) const;
    // The current tab (-1 without a window or selection) and its page.
    int currenttab() const;
    csheetpage* currentpageat() const;
    // Sets tab n's image; FALSE when the bar refuses.
    BOOL settabimage(int n, int image);
    // Sets tab n's text (cut to 1999 characters); FALSE when the bar refuses.
    BOOL settabtext(int n, const char* text);

    BOOL OnInitDialog() override;

protected:
    // A tab is about to become current: the derived dialog brings the
    // page's first sheet to front. The base does nothing.
    virtual void pagechosen(csheetpage* page);

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    const int* icons_;
    int iconcount_;
};
