// csscryptdlg: the executed options of one query.
#include "frame/csscryptdlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Turns an options text and a command text into a two-column grid and a text field. OnInitDialog
// attaches the grid to its control and writes the header row, so setdata works only once the
// window exists. Each setdata call starts by removing the former rows, then cuts the text with
// parts, cleans the pieces with trimmed and fills one row per part. The column widths follow the
// grid's client width, after a fill and on every resize.
static_assert(csscryptdlg::IDD == IDD_SSCRYPT);

namespace {

constexpr const char* kblanks = " \t";

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(kblanks);
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(kblanks);
    return s.substr(a, b - a + 1);
}

// The text cut at every "#".
std::vector<std::string> parts(const char* text) {
    // The result has at least one element, and empty pieces are kept: "a##b" gives "a", "" and
    // "b".
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == '#') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    out.push_back(cur);
    return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(csscryptdlg, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

csscryptdlg::csscryptdlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent), resizer_(this) {}

csscryptdlg::~csscryptdlg() = default;

BOOL csscryptdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    resizer_.relayout();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    grid_.SetRowCount(0);
    grid_.SetColCount(2);
    grid_.SetValueRange(CGXRange(0, 1), "Options");
    grid_.SetValueRange(CGXRange(0, 2), "Executed options data");
    // Width 0 hides the row header column.
    grid_.SetColWidth(0, 0, 0);
    return TRUE;
}

void csscryptdlg::setwidths() {
    CRect rc;
    grid_.GetClientRect(&rc);
    const int w = rc.Width();
    grid_.SetColWidth(0, 0, 0);
    // Whole-number division may leave a pixel over: a width of 333 gives 116 and 216.
    grid_.SetColWidth(1, 1, w * 35 / 100);
    grid_.SetColWidth(2, 2, w * 65 / 100);
}

int csscryptdlg::setdata(const char* options, const char* command) {
    if (!options || !command) return -1;
    if (!m_hWnd) return -1;
    // Done before the options are looked at, so an empty text also clears the rows of the former
    // query.
    if (grid_.GetRowCount() >= 1) grid_.RemoveRows(1, grid_.GetRowCount());
    if (*options) {
        std::vector<std::string> all = parts(options);
        if (all.size() > static_cast<std::size_t>(kparts)) {
            dlog("csscryptdlg: %d option parts, the first %d shown", static_cast<int>(all.size()), kparts);
            all.resize(kparts);
        }
        // A text without "#" is a single part and makes no rows, not even one for the trigger
        // name.
        if (all.size() >= 2) {
            std::string trigger = all[0];
            const std::size_t open = trigger.find("/*"), close = trigger.find("*/");
            if (open != std::string::npos && close != std::string::npos) trigger = trigger.substr(close + 2);
            grid_.SetRowCount(static_cast<ROWCOL>(all.size()));
            grid_.SetValueRange(CGXRange(1, 1), "Query Trigger Name");
            grid_.SetValueRange(CGXRange(1, 2), trimmed(trigger).c_str());
            for (std::size_t i = 1; i < all.size(); ++i) {
                const std::size_t comma = all[i].find(',');
                // Only the first comma splits, so "list,1,2" has the value "1,2". A part without a
                // comma or with nothing after it is skipped, but its row already exists and stays
                // blank.
                if (comma == std::string::npos || comma + 1 >= all[i].size()) continue;
                const ROWCOL row = static_cast<ROWCOL>(i + 1);
                grid_.SetValueRange(CGXRange(row, 1), trimmed(all[i].substr(0, comma)).c_str());
                grid_.SetValueRange(CGXRange(row, 2), trimmed(all[i].substr(comma + 1)).c_str());
            }
        }
        setwidths();
        grid_.SetStyleRange(CGXRange(0, 2), CGXStyle().SetReadOnly(TRUE));
    }
    SetDlgItemText(kcommand, command);
    return 0;
}

void csscryptdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer_.onsize(cx, cy);
    // A size message can arrive before OnInitDialog has attached the grid.
    if (grid_.m_hWnd) setwidths();
}

void csscryptdlg::OnOK() {}
