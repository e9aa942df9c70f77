// dsgpage: the host, keys, marks and masters of the designation pages.
#include "fingov/dsgpage.h"

#include <string>

#include "mfc/wnd/controls.h"
#include "query/cqdialog.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"

namespace dsgpage {

// Gives both designation pages their link to the parent query dialog: host finds it by a checked
// cast, and the key and master helpers do nothing without it.
cqdialog* host(const CWnd& page) {
    return page.GetSafeHwnd() ? dynamic_cast<cqdialog*>(page.GetParent()) : nullptr;
}

bool forwardkeys(const CWnd& page, MSG* msg) {
    // GetKeyState is negative while the key is held down.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F2 && GetKeyState(VK_CONTROL) < 0)
        if (cqdialog* h = host(page); h && h->PreTranslateMessage(msg)) return true;
    return false;
}

void makemarks(CImageList& marks, UINT off, UINT on) {
    if (!marks.GetSafeHandle() && marks.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        // The order of adding fixes the image numbers: off is 0, on is 1.
        marks.Add(AfxLoadIconRes(off));
        marks.Add(AfxLoadIconRes(on));
    }
}

void readmasters(const CWnd& page, const char* masters, const char* key,
                 const std::function<void(const char* path)>& use) {
    if (!masters || !*masters) {
        dlog("No master files were specified!");
        return;
    }
    cqdialog* h = host(page);
    if (!h) return;
    std::string copy(masters);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "";
        // A match has already consumed its field; only a word that does not match needs the step.
        if (!p.keyfield(key, value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        h->getmasterfile(path, static_cast<int>(sizeof path), value);
        use(path);
    }
}

}  // namespace dsgpage
