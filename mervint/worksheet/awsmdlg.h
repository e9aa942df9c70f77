#pragma once
// cawsmdlg (worksheet tab page): the sheet page (csheetpage, template 5064)
// that one tab of the worksheet view shows, holding up to four worksheet
// sheets (casgrid units of "awsdu") in its 2 x 2 split layout. It frames
// the on-top worksheet sheet, writes a trace line per member while it
// paints, hands F3-F9 and F12 to the application's window switch and opens
// the worksheet view's Find on Ctrl+F. It is the page sheets read their
// tab index from (cawspage). UI thread only.
#include "frame/csheetpage.h"
#include "worksheet/awsv.h"

class cawsmdlg : public csheetpage, public cawspage {
public:
    // parent: the view's tab control (kept as the page's parent).
    explicit cawsmdlg(CWnd* parent = nullptr) : csheetpage(parent) {}

    int gettabindex() const override { return tabindex; }
    // Ctrl+F opens the Find of the worksheet view's on-top sheet and goes
    // on to the dialog's handling; the function keys as the base says.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The page's sheets in member order (at most four), into out; the
    // count.
    int sheets(cawsv* (&out)[kmaxsheets]);

    // Runs Ctrl+F; tests replace it. The default opens the Find of the
    // worksheet view's on-top sheet.
    static void (*find)();

protected:
    // The worksheet sheet's own on-top flag.
    int isontop(cvu::cv* unit) override;
    // "MEMBER: %d" for every member, and the on-top flag, tab name and unit
    // name of every member holding a sheet.
    void tracemember(int index, const cmember& member) override;
    // The application's activatewnd; consumed.
    BOOL functionkey(int key) override;
};
