// Steps shared by the checks: plain file names and the message window.
#include "core/checks/checks.h"

#include <cstring>

namespace corechecks {

int plainfile(const char* name) noexcept {
    if (!name || !*name) return 0;
    // Refuses two dots anywhere, so a name such as "a..b" is turned away as well.
    if (std::strstr(name, "..")) return 0;
    if (std::strcmp(name, ".") == 0) return 0;
    for (const char* p = name; *p; ++p) {
        // Unsigned, so that bytes from 0x80 up are not taken for negative values below 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return 0;
    }
    return 1;
}

cmsgscope::cmsgscope(const char* text) {
    made_ = dlg_.Create(cmsgdlg::IDD, nullptr) != FALSE;
    if (!made_) return;
    dlg_.ShowWindow(SW_SHOW);
    // The text is set while redrawing is still on; SetRedraw(FALSE) has to stay last.
    dlg_.setmsg(text);
    dlg_.SetRedraw(FALSE);
}

cmsgscope::~cmsgscope() {
    if (made_ && dlg_.m_hWnd) {
        dlg_.SetRedraw(TRUE);
        dlg_.DestroyWindow();
    }
}

}  // namespace corechecks
