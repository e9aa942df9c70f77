// namepaste: the clipboard's names into a found list, the menu commands.
#include "fingov/namepaste.h"

#include "mfc/wnd/cursor.h"

namespace namepaste {

bool cliptext(std::string* out) {
    if (!out || !OpenClipboard(nullptr)) return false;
    bool found = false;
    if (IsClipboardFormatAvailable(CF_OEMTEXT)) {
        if (HANDLE block = GetClipboardData(CF_OEMTEXT)) {
            if (const char* p = static_cast<const char*>(GlobalLock(block))) {
                try {
                    out->assign(p);
                    found = true;
                } catch (...) {}
                GlobalUnlock(block);
            }
        }
    }
    CloseClipboard();
    return found;
}

int paste(cnamesrch& names, clistctrl& list, long maxlen) {
    std::string text;
    if (!cliptext(&text) || text.empty()) return 0;
    if (static_cast<long>(text.size()) + 200 > maxlen) {
        AfxMessageBox(cnamesrch::kpastetoolong, MB_OK);
        return -1;
    }
    return names.addnames(text.c_str(), list);
}

int runcommand(UINT id, cfdialog& dlg, cnamesrch& names, long maxlen) {
    if (id != cnamesrch::kpaste) {
        if (!cnamesrch::runcommand(id, dlg, &names)) return 0;
        dlg.updateselcount();
        return 1;
    }
    {
        CWaitCursor wait;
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
