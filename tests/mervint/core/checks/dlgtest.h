#pragma once
// Pieces of the dialog tests of this folder: the client's resources, the
// controls' state read through their handles, a PNG of a window for a look.
#include <string>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "support/testkit.h"

namespace dlgtest {

struct sets {
    sets() {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
    }
    ~sets() { mx::reset_resource_sets(); }
};

inline std::string text_of(HWND w, int id) {
    char buf[2048] = "";
    ::GetWindowTextA(id ? ::GetDlgItem(w, id) : w, buf, sizeof buf);
    return buf;
}
inline bool visible(HWND w, int id) { return ::IsWindowVisible(::GetDlgItem(w, id)) != FALSE; }
inline bool enabled(HWND w, int id) { return ::IsWindowEnabled(::GetDlgItem(w, id)) != FALSE; }
inline bool checked(HWND w, int id) { return CWnd::FromHandle(w)->IsDlgButtonChecked(id) == BST_CHECKED; }
inline void check(HWND w, int id, bool on) {
    CWnd::FromHandle(w)->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace dlgtest
