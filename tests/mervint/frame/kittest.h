#pragma once
// What the dialog kit's suites share: the resource sets and small readers
// of a dialog's controls.
#include <string>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/strwarn.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace kittest {

struct sets {
    sets() {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
    }
    ~sets() { mx::reset_resource_sets(); }
};

inline std::string text_of(HWND w) {
    char buf[4096] = "";
    ::GetWindowTextA(w, buf, sizeof buf);
    return buf;
}
inline std::string text_of(HWND dlg, int id) { return text_of(::GetDlgItem(dlg, id)); }

// The selected item's text of a combo, "" without a selection.
inline std::string combo_selection(HWND dlg, int id) {
    HWND c = ::GetDlgItem(dlg, id);
    int sel = static_cast<int>(::SendMessageA(c, CB_GETCURSEL, 0, 0));
    if (sel < 0) return "";
    char buf[512] = "";
    ::SendMessageA(c, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(buf));
    return buf;
}

inline std::string combo_items(HWND c) {
    std::string out;
    int n = static_cast<int>(::SendMessageA(c, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[512] = "";
        ::SendMessageA(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        out += (i ? "|" : "") + std::string(buf);
        MX_STRING_WARNINGS_ON
    }
    return out;
}

}  // namespace kittest
