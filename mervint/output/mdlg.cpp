// cmdlg: what the output sheet page adds to the sheet page.
#include "output/mdlg.h"

#include "app/cwinappex.h"
#include "output/outv.h"

int cmdlg::isontop(cvu::cv* unit) {
    const coutv* sheet = coutv::of(unit);
    return sheet && sheet->ontop ? 1 : 0;
}

BOOL cmdlg::functionkey(int key) {
    theapp.activatewnd(key);
    return TRUE;
}
