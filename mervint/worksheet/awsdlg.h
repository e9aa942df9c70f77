#pragma once
// cawsdlg (worksheet tab bar): the sheet tab dialog (csheettabs, template
// 313) that fills the worksheet view. Every tab carries a worksheet page
// (cawsmdlg) as its page value; its image is 1 (icon 432) when one of the
// page's sheets is the current sheet (TB_CURNT), else 0 (icon 325). The
// dialog owns the pages; the pages' sheets belong to the grid registry and
// are deleted through "delete".
//
// The operations act on the tab bar and the list "awsdu" (cawsv). The
// current tab is the selected one; operations that need it answer -1
// without one or without its page, and change nothing. UI thread only.
#include "frame/csheettabs.h"

class cawsmdlg;
class cawsv;

class cawsdlg : public csheettabs {
public:
    static constexpr int kcommand = 2000 + 1024 + 64;  // one rename command
    static constexpr int kicons[] = {325, 432};

    cawsdlg();
    ~cawsdlg() override;

    // The page of tab n, and the current tab's page; null when missing.
    cawsmdlg* pageof(int n) const;
    cawsmdlg* currentpage() const;

    // The first sheet of "awsdu" on top, or null.
    static cawsv* findontop() noexcept;
    // Every tab with a page: image 1 when a sheet of its page is TB_CURNT,
    // else 0; the bar is repainted. 0.
    int refreshicons();
    // The on-top sheet to TB_CURNT / TB_BLANK, then the icons; nothing
    // without an on-top sheet.
    void markcurrent();
    void markblank();
    // The current tab's text (at most 1999 characters) and the tabname of
    // every sheet of its page (at most 199); the page repainted. 0, or -1
    // without a current tab.
    int settabname(const char* text);
    // Asks for the current tab's new name (crgdlg over the bar), sets it
    // with settabname and sends one "RenameWSSheet" per sheet of the page,
    // in member order, through sendcmd with the plan-mode flag. 0; -1
    // without a page, when the user cancels, for an empty name or one
    // holding "{", "}", a carriage return or a line feed (nothing changes,
    // nothing is sent).
    int renametab();
    // Deletes the on-top sheet of the current tab; with the page's only
    // sheet, the next sheet comes on top and the tab goes too. 0; -1
    // without a current tab or an on-top sheet (a debug-log line).
    int deleteontop();
    // Removes tab n and its page; sheets of later tabs take their tabs'
    // new indexes; the on-top sheet's tab is selected. 0, or -1 when the
    // bar refuses.
    int removetab(int n);

    // Hands one command to the server or the planner; tests replace it.
    // The default is the global state's sendcmd.
    static int (*sendcmd)(const char* cmd, int plan);

protected:
    // The page's first sheet (member order) comes on top.
    void pagechosen(csheetpage* page) override;
};
