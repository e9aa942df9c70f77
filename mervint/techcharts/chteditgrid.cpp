// ctcustgrid and ctcdg: set-up, clicks and the indicator descriptions.
#include "techcharts/chteditgrid.h"

#include <cstring>
#include <string>

#include "streams/cfd.h"
#include "techcharts/chteditdlg.h"
#include "textutil/strings.h"

// Sets up the chart template editor's grids, passes their clicks to the editor and looks up
// indicator descriptions in a text file. In bind the control must be subclassed before the
// drop-down cells are registered and the grid is sized, and initialised makes a second call return
// at once. A click below the header reaches the editor first and the base grid after it. Each
// lookup opens the file the editor names and stops at the first match.
BOOL ctcustgrid::bind(UINT id, CWnd* parent) {
    if (initialised) return TRUE;
    if (!SubclassDlgItem(id, parent)) return FALSE;
    Initialize();
    RegisterControl(GX_IDS_CTRL_CBS_DROPDOWNLIST, new CGXComboBox(this));
    SetRowCount(0);
    SetColCount(0);
    initialised = 1;
    return TRUE;
}

BOOL ctcustgrid::OnDeleteCell(ROWCOL, ROWCOL) { return FALSE; }

BOOL ctcdg::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (row > 0 && owner) owner->cellclicked(*this, row, col);
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

int ctcdg::lookupdesc(char* buf, int size, const char* code) const {
    char path[ctedittmpldlg::kpath];
    if (!owner || owner->indicatorpath(path, sizeof path) != 0) return -1;
    cab::cfd file;
    if (file.fopen(path, "rb") != 0) return -1;
    char line[ctchtfile::kline];
    int rc = 1;
    while (rc == 1 && file.readline(nullptr, line, sizeof line, 's') >= 0) {
        strtrimlr(line, line, " \t\r\n");
        const char* bar = std::strchr(line, '|');
        if (!bar) continue;  // fewer than two fields
        std::string second(bar + 1);
        second = second.substr(0, second.find('|'));
        // "description{code}" splits at "{" and "}".
        const std::size_t open = second.find_first_of("{}");
        if (open == std::string::npos) continue;
        // For the field "Close price{CP}" open is 11 and close is 14, so desc is "Close price" and
        // part is "CP". Without a closing brace the code runs to the end of the field.
        const std::size_t close = second.find_first_of("{}", open + 1);
        const std::string desc = second.substr(0, open);
        const std::string part =
            second.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        if (code && part == code) {
            strncpyz(buf, desc.c_str(), size);
            rc = 0;
        }
    }
    file.close();
    return rc;
}
