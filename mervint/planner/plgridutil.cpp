// plgridutil: the find over a page's grid and the comment-free command.
#include "planner/plgridutil.h"

namespace btpl {

int findingrid(CGXGridWnd& g, CWnd* owner, const char* text, BOOL matchcase, UINT icon) {
    if (g.GetRowCount() == 0 || g.GetColCount() == 0) {
        owner->MessageBox("No rows or columns present", "Find", MB_OK | icon);
        return -1;
    }
    // The search goes on below the current cell; without one it starts
    // at (1, 1), which becomes current.
    ROWCOL row = 0, col = 0;
    if (!g.GetCurrentCell(&row, &col) || row == 0 || col == 0) {
        g.SetCurrentCell(1, 1);
        row = 0;
        col = 1;
    }
    GX_FR_STATE* st = GXGetLastFRState();
    st->strFind = text ? text : "";
    st->bCase = matchcase ? TRUE : FALSE;
    st->bNext = TRUE;
    const ROWCOL start = col;
    ROWCOL r = row, c = col;
    for (;;) {
        ROWCOL hit = r;
        if (!g.IsColHidden(c) && g.FindText(hit, c, FALSE)) {
            g.SetCurrentCell(hit, c);
            return 1;
        }
        c = c >= g.GetColCount() ? 1 : c + 1;
        r = 0;
        if (c == start) break;
    }
    const std::string msg = std::string("Cannot find '") + (text ? text : "") + "'";
    owner->MessageBox(msg.c_str(), "Find", MB_OK | icon);
    return 0;
}

std::string withoutcomment(const std::string& text) {
    const std::size_t open = text.find("/*");
    if (open == std::string::npos) return text;
    const std::size_t close = text.find("*/", open + 2);
    if (close == std::string::npos) return text;
    return text.substr(close + 2);
}

}  // namespace btpl
