#pragma once
// coutputdlg (sheet tab dialog): the child dialog (template 313) that fills
// the output view. Its one control is the tab bar (ctabctrl, control 1248);
// every tab carries a sheet page (cmdlg) as its page value, and its image
// shows the kind and state of the page's first sheet. The dialog owns the
// pages: removing a tab (or destroying the dialog) deletes its page; the
// pages' sheets belong to their classes and are deleted through "delete".
//
// The operations act on the tab bar and the list "outdu". Missing tabs,
// pages or an on-top sheet answer -1 and change nothing. UI thread only.
#include <cstdint>

#include "core/cardialoglist.h"
#include "frame/ctabctrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class cmdlg;
class coutv;

class coutputdlg : public CDialogEx {
public:
    enum { IDD = 313 };
    static constexpr int ktab = 1248;
    static constexpr int kimages = 26;
    static constexpr int kresize = 20;     // entries of the auto-resize list
    static constexpr int ktabtext = 2000;  // tab texts: at most 1999 characters
    static constexpr int kcommand = 2000;  // one rename command

    // The tab bar's callbacks ("cb"): pages are cmdlg pointers.
    class ctqualifier : public ctabctrl::cqualifier {
    public:
        ctqualifier(coutputdlg* owner, ctabctrl* tab) noexcept;
        int gettabctrl(ctabctrl** control) override;
        // Moves the page's window to the rectangle, repainted. -1 without a page.
        int resize(int index, LPARAM page, const char* key, int left, int top, int right, int bottom) override;
        // The first member holding a sheet (member order) brings it to front.
        int selecting(int index, LPARAM page, const char* key) override;
        // Shows / hides the page's window and invalidates it.
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        // Places the page in the page area and selects the tab.
        int activate(int index, LPARAM page, const char* key) override;
        // Deletes the page object.
        int removing(int index, LPARAM page, const char* key, int reserved) override;
        int destroy(int index, LPARAM page, const char* key) override;

        coutputdlg* owner;
        ctabctrl* tab;
    };

    coutputdlg();
    ~coutputdlg() override;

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
    cmdlg* pageof(int n) const;
    // The current tab's page, or null.
    cmdlg* currentpage() const;

    // Every tab's image from its page; the bar is invalidated. 0.
    int refreshimages();
    // Every sheet's status again from "dvtitle.list" (section: the sheet's
    // title), then the images. 0.
    int refreshstatus();
    // Deletes the on-top sheet from the current page (and the tab with the
    // page's only sheet). 0, or -1 without a current tab or on-top sheet.
    int deleteontop();
    // The on-top sheet becomes the current sheet of its kind; images. 0.
    int markcurrent();
    // Asks for the current tab's new text (crgdlg), sets it and sends one
    // rename command per sheet of the page. 0; -1 without a page, when the
    // user cancels, or for an empty text or one holding "{", "}", a
    // carriage return or a line feed (nothing changes, nothing is sent).
    int renametab();
    // The current tab's text (at most 1999 characters) and, when set, the
    // title of every sheet of its page (at most 199). 0, or -1 without a
    // page.
    int settabtitle(const char* text);
    // The on-top sheet of "outdu", or null.
    coutv* getontop() const;
    // Removes tab n and its page; renumbers the later sheets; the on-top
    // sheet's tab becomes current. 0, or -1 when the bar refuses.
    int removetab(int n);
    // A sheet came to front: "Ready" in the status bar's first pane for the
    // four grid kinds (exact names).
    void ontopready(coutv* sheet);

    // The image of a sheet of that name (case ignored) and status 1, 2 or
    // 3; other statuses answer -1 (passed over).
    static int sheetimage(const char* name, int status) noexcept;
    // The image of a page: its first sheet with status 1-3, else 0.
    static int pageimage(cmdlg* page);
    // The icon resources of the images, in image order.
    static const int kimageids[kimages];

    // Hands one command to the server or the planner; tests replace it.
    // The default is the global state's sendcmd.
    static int (*sendcmd)(const char* cmd, int plan);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
