// cawsmdlg: what the worksheet tab page adds to the sheet page.
#include "worksheet/awsmdlg.h"

#include "app/cwinappex.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/dlog.h"
#include "worksheet/asview.h"

namespace {

// Connects a worksheet tab page to its sheets and keys. A member counts as a worksheet sheet only
// if the run-time cast in sheetof succeeds, and the other members are passed over. Ctrl+F runs
// through a replaceable pointer whose default does nothing when there is no worksheet view.
void viewfind() {
    if (casview* view = casview::get()) view->find();
}

cawsv* sheetof(cvu::cv* unit) { return dynamic_cast<cawsv*>(unit); }

}  // namespace

void (*cawsmdlg::find)() = &viewfind;

int cawsmdlg::isontop(cvu::cv* unit) {
    const cawsv* sheet = sheetof(unit);
    return sheet && sheet->ontop ? 1 : 0;
}

void cawsmdlg::tracemember(int index, const cmember& member) {
    dlog("MEMBER: %d\n", index);
    if (const cawsv* sheet = sheetof(member.unit))
        dlog("ONPAINT ONTOP ---> %d NAME %s TYPE %s\n", sheet->ontop, sheet->tabname, sheet->name());
}

BOOL cawsmdlg::functionkey(int key) {
    theapp.activatewnd(key);
    return TRUE;
}

BOOL cawsmdlg::PreTranslateMessage(MSG* msg) {
    // The message still goes to the base afterwards; a null find just leaves the key to it.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == 'F' && (GetKeyState(VK_CONTROL) & 0x8000) && find)
        find();
    return csheetpage::PreTranslateMessage(msg);
}

int cawsmdlg::sheets(cawsv* (&out)[kmaxsheets]) {
    int n = 0;
    // Testing both factors keeps two negative sizes from multiplying into a positive count.
    for (int i = 0; i < (rows > 0 && cols > 0 ? rows * cols : 0) && n < kmaxsheets; ++i)
        if (cawsv* s = sheetof(members[i].unit)) out[n++] = s;
    return n;
}
