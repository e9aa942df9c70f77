#pragma once
// cmdlg (output sheet page): the sheet page (csheetpage, template 5064)
// that one tab of the output view shows, holding up to four output sheets
// (coutv units of "outdu") in its 2 x 2 split layout. It frames the on-top
// output sheet and hands F3-F9 and F12 to the application's window switch.
// The landed names of the output view forward to the page's operations.
// UI thread only.
#include "frame/csheetpage.h"

class cmdlg : public csheetpage {
public:
    // parent: the view's tab control (kept as the page's parent).
    explicit cmdlg(CWnd* parent = nullptr) : csheetpage(parent) {}

    // addmember, removemember, removeat and findmember (csheetpage.h).
    int additem(const char* name, cvu::cv* unit) { return addmember(name, unit); }
    int removesheet(cvu::cv* unit) { return removemember(unit); }
    int removeitem(int row, int col, int index) { return removeat(row, col, index); }
    int findsheet(cvu::cv* unit, int* row, int* col, int* index) { return findmember(unit, row, col, index); }

protected:
    // The output sheet's own on-top flag.
    int isontop(cvu::cv* unit) override;
    // The application's activatewnd; consumed.
    BOOL functionkey(int key) override;
};
