#pragma once
// coutputdlg (output sheet tab dialog): the sheet tab dialog (csheettabs,
// template 313) that fills the output view. Every tab carries an output
// sheet page (cmdlg) as its page value, and its image shows the kind and
// state of the page's first sheet. The dialog owns the pages: removing a
// tab (or destroying the dialog) deletes its page; the pages' sheets
// belong to their classes and are deleted through "delete".
//
// The operations act on the tab bar and the list "outdu". Missing tabs,
// pages or an on-top sheet answer -1 and change nothing. UI thread only.
#include "core/cardialoglist.h"
#include "frame/csheettabs.h"

class cmdlg;
class coutv;

class coutputdlg : public csheettabs {
public:
    static constexpr int kimages = 26;

    coutputdlg();
    ~coutputdlg() override;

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
    // What the user is told of a new tab text holding "{", "}" or a line
    // break.
    static constexpr char krenamerefused[] =
        "A sheet name cannot contain the braces { } or line breaks.\nThe sheet keeps its name.";
    // Asks for the current tab's new text (crgdlg), sets it and sends one
    // rename command per sheet of the page. 0; -1 without a page, when the
    // user cancels, or for an empty text or one holding "{", "}", a
    // carriage return or a line feed, which the box krenamerefused tells
    // (nothing changes, nothing is sent).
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

protected:
    // The page's first output sheet (member order) comes to front.
    void pagechosen(csheetpage* page) override;
};
