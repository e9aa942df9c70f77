// The entity-list kit: clipboard text, the expression grid's load and
// fit, ranges and the date boxes.
#include "groupq/entlist.h"

#include <cstring>
#include <vector>

#include "qkit/cnamesrch.h"
#include "groupq/recall.h"
#include "query/cqdialog.h"
#include "textutil/strings.h"

namespace groupq {

namespace {
// Small steps for dialogs with an expression grid, a selection text and two date boxes. Each works
// on what it is handed and keeps nothing between calls. The grid is loaded first and fitted after,
// as fitting passes over one that is not ready or has no window.
constexpr int kdate = 200;
}  // namespace

bool clipboardtext(std::string* out) {
    out->clear();
    if (cnamesrch::cliptext(out)) return true;
    out->clear();
    return false;
}

void loadexprgrid(cmacgrid& grid, UINT id, const char* path) {
    if (!path || !*path) return;
    grid.setfldfile(path);
    grid.init(id);
    grid.loadfld(path, nullptr, "|");
}

void fitexprgrid(cmacgrid& grid) {
    if (!grid.isready() || !grid.GetSafeHwnd()) return;
    CRect r;
    grid.GetWindowRect(&r);
    // The window keeps its size; the message only repeats it, width in the low word and height in
    // the high one.
    grid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}

// "A|1||x@B" gives 1, since its first row has four fields and a filled second; "A||" gives 0. Null
// counts as empty text.
int hasrange(const char* list) {
    const std::string text = list ? list : "";
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('@', at);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> fields;
        for (std::size_t f = at;;) {
            const std::size_t bar = text.find('|', f);
            // A bar at or past end belongs to a later row, so the current row's last field stops
            // at end.
            if (bar == std::string::npos || bar >= end) {
                fields.push_back(text.substr(f, end - f));
                break;
            }
            fields.push_back(text.substr(f, bar - f));
            f = bar + 1;
        }
        if (fields.size() <= 4 &&
            ((fields.size() > 1 && !fields[1].empty()) || (fields.size() > 2 && !fields[2].empty())))
            return 1;
        at = end + 1;
    }
    return 0;
}

int needdates(cycombo& ref, cycombo& out) {
    char date[kdate] = "";
    if (ref.GetSafeHwnd()) ref.gettext(date, kdate);
    if (!date[0]) {
        AfxMessageBox("Please enter Reference date");
        return -1;
    }
    // Cleared so that an output box without a window reads as empty and not as the reference date.
    date[0] = 0;
    if (out.GetSafeHwnd()) out.gettext(date, kdate);
    if (!date[0]) {
        AfxMessageBox("Please enter Output date");
        return -1;
    }
    return 0;
}

}  // namespace groupq
