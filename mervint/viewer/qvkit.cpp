// Field splitting and control placement shared by the viewer's dialogs.
#include "viewer/qvkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textutil/ascii.h"

namespace qv {

// Gives the viewer's dialogs text splitting, control placement and number reading. The two
// placement helpers work in the dialog's client coordinates, so a rectangle from one can be
// adjusted and passed to the other. The number reader collects plain digits first and converts
// them only once the whole text has passed.
int splitfields(const char* text, char sep, char (*fields)[200], int n) {
    int count = 0;
    const char* p = text ? text : "";
    // Empty fields count: a||b gives three fields, the middle one empty, and null text gives one
    // empty field. Text beyond the nth field is dropped.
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

bool reportnumber(const char* text, double* value) {
    if (!text) return false;
    while (*text == ' ') ++text;
    std::string digits;
    const char* p = text;
    if (*p == '-' || *p == '+') digits += *p++;
    bool any = false, point = false;
    for (; *p && *p != ' '; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (tu::isdigit(c)) {
            digits += *p;
            any = true;
        } else if (*p == ',' && any && !point && tu::isdigit(static_cast<unsigned char>(p[1]))) {
            continue;  // a group mark between digits
        } else if (*p == '.' && !point) {
            point = true;
            digits += '.';
        } else {
            return false;
        }
    }
    while (*p == ' ') ++p;
    // Catches text after the blanks, as in 12 34, and a lone sign or point. *value is written only
    // on success: 1,23,456.50 gives 123456.5.
    if (*p || !any) return false;
    if (value) *value = std::strtod(digits.c_str(), nullptr);
    return true;
}

}  // namespace qv
