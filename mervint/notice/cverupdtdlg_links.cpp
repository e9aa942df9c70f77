// cverupdtdlg: the links of the table's cells and the shell's answers.
#include <cstring>

#include "mfc/wnd/screen.h"
#include "notice/cverupdtdlg.h"
#include "textutil/strings.h"
#include "win32/shellexec.h"

namespace {

// The shell's failures by result, with the text of any other result up to
// 32 last.
struct shellfailure {
    int code;
    const char* text;
};
// Searched from the top by shellerror, so the order does not matter while the codes are distinct.
// A code without an entry, such as 1, gets kunhandled.
constexpr shellfailure kfailures[] = {
    {0, "The operating system is out of memory or resources"},
    {2, "File Not Found"},
    {3, "The specified path was not found."},
    {5, "The operating system denied access to the specified file"},
    {8, "There was not enough memory to complete the operation"},
    {11, "The .exe file is invalid (non-Win32. .exe or error in .exe image)"},
    {26, "A sharing violation occurred"},
    {27, "The file name association is incomplete or invalid"},
    {28, "The DDE transaction could not be completed because the request timed out"},
    {29, "The DDE transaction failed"},
    {30, "The DDE transaction could not be completed because other DDE transactions were being processed."},
    {31, "There is no application associated to invoke the specified url"},
    {32, "The specified dynamic-link library was not found"},
};
constexpr const char* kunhandled = "Unhandled Error";
// What the shell answers for a refused link.
constexpr int kdenied = 5;

// Compares just the scheme at the very start, so a link with a leading blank or another scheme,
// such as "file:", is refused.
bool weblink(const char* link) {
    return stricmpn(link, "http://", 7) == 0 || stricmpn(link, "https://", 8) == 0;
}

}  // namespace

const char* cverupdtdlg::shellerror(int code) noexcept {
    for (const shellfailure& f : kfailures)
        if (f.code == code) return f.text;
    return kunhandled;
}

int cverupdtdlg::openlink(const char* link) {
    // Starting from the refusal code lets a null or refused link share the message path below with
    // real shell failures.
    int code = kdenied;
    if (link && weblink(link))
        code = static_cast<int>(reinterpret_cast<INT_PTR>(
            ShellExecuteA(GetSafeHwnd(), "open", link, nullptr, nullptr, SW_SHOWNORMAL)));
    // ShellExecute reports success by a value above 32, so the box appears for failures and
    // refusals alone.
    if (code <= 32) MessageBox(shellerror(code), nullptr, MB_OK);
    return code;
}

// ---- the table grid ----------------------------------------------------------

BEGIN_MESSAGE_MAP(cverupdtdlg::cvergrid, crcod::crcodgrid::cthegrid)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

cverupdtdlg::cvergrid::cvergrid(cverupdtdlg* dlg, crcod::crcodgrid* interp) noexcept
    : cthegrid(interp), dlg_(dlg) {}

bool cverupdtdlg::cvergrid::linkat(ROWCOL row, ROWCOL col, char (&link)[klinksize]) const {
    // The buffer is emptied first and again after a failed call, so link[0] alone decides the
    // answer and callers find a terminated text on each path.
    link[0] = 0;
    if (row == 0 || col == 0 || row == GX_INVALID || col == GX_INVALID || !owner()) return false;
    if (owner()->getashyperlink(link, klinksize, static_cast<int>(row), static_cast<int>(col)) != 0)
        link[0] = 0;
    return link[0] != 0;
}

BOOL cverupdtdlg::cvergrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    char link[klinksize];
    // The link is opened before the base class handles the click, so an error box has been closed
    // by then.
    if (linkat(row, col, link) && dlg_) dlg_->openlink(link);
    return cthegrid::OnLButtonDblClkRowCol(row, col, flags, pt);
}

void cverupdtdlg::cvergrid::OnMouseMove(UINT flags, CPoint pt) {
    // The base class runs first because it may set a cursor of its own; the choice below has to
    // come last to show.
    cthegrid::OnMouseMove(flags, pt);
    ROWCOL row = GX_INVALID, col = GX_INVALID;
    const int hit = HitTest(pt, &row, &col);
    // Other hits, such as those on row or column borders, keep the cursor the base class chose.
    if (hit != GX_CELLHIT && hit != GX_NOHIT) return;
    char link[klinksize];
    // Outside the cells the test stops before linkat, so no link is looked up there.
    const bool over = hit == GX_CELLHIT && linkat(row, col, link);
    ::SetCursor(over ? ::LoadCursor(nullptr, MAKEINTRESOURCE(khandcursor))
                     : ::LoadCursor(nullptr, IDC_ARROW));
}
