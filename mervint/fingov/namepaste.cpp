// namepaste: the clipboard's names into a found list, the menu commands.
#include "fingov/namepaste.h"

#include "mfc/wnd/cursor.h"

namespace namepaste {

bool cliptext(std::string* out) { return out && cnamesrch::cliptext(out); }

int paste(cnamesrch& names, clistctrl& list, long maxlen) { return names.pastenames(list, maxlen); }

int runcommand(UINT id, cfdialog& dlg, cnamesrch& names, long maxlen) {
    if (id != cnamesrch::kpaste) {
        // Commands other than Paste are tried here first; an id the handler does not know returns
        // 0 with nothing refreshed.
        if (!cnamesrch::runcommand(id, dlg, &names)) return 0;
        dlg.updateselcount();
        return 1;
    }
    {
        CWaitCursor wait;
        // Remembered so that drawing is switched back on exactly when it was switched off.
        // SetRedraw(TRUE) does not repaint by itself, hence the Invalidate.
        const bool drawn = dlg.foundlist.GetSafeHwnd() != nullptr;
        if (drawn) dlg.foundlist.SetRedraw(FALSE);
        paste(names, dlg.foundlist, maxlen);
        if (drawn) {
            dlg.foundlist.SetRedraw(TRUE);
            dlg.foundlist.Invalidate();
        }
    }
    dlg.updatefoundcount();
    dlg.updateselcount();
    dlg.updatebuttons();
    return 1;
}

}  // namespace namepaste
