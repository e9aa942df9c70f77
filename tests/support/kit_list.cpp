// Clicks on the parts of list views.
#include "mfc/wnd/listctrl.h"
#include "support/testkit.h"

namespace mxtest {

bool click_checkbox(HWND list, int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    if (!::SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)))
        return false;
    if (!(::SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES)) return false;
    return click_at(list, 8, (r.top + r.bottom) / 2);
}

}  // namespace mxtest
