// Field splitting and control placement shared by the viewer's dialogs.
#include "viewer/qvkit.h"

#include <algorithm>
#include <cstring>

namespace qv {

int splitfields(const char* text, char sep, char (*fields)[200], int n) {
    int count = 0;
    const char* p = text ? text : "";
    while (count < n) {
        const char* end = std::strchr(p, sep);
        const int len = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
        const int keep = len < 199 ? len : 199;
        std::memcpy(fields[count], p, static_cast<std::size_t>(keep));
        fields[count][keep] = 0;
        ++count;
        if (!end) break;
        p = end + 1;
    }
    return count;
}

CRect rectof(const CWnd* dlg, int id) {
    CRect r(0, 0, 0, 0);
    if (CWnd* w = dlg->GetDlgItem(id)) {
        w->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
    }
    return r;
}

void place(CWnd* dlg, int id, int x, int y, int cx, int cy) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->MoveWindow(x, y, std::max(cx, 0), std::max(cy, 0), TRUE);
}

}  // namespace qv
