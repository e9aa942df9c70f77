// cverupdtdlg: the notification list's set-up, pieces and size.
#include "notice/cverupdtdlg.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/svc/svcmainwnd.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winapp.h"
#include "textutil/strings.h"

// A notice text becomes a small modal window: shownotice builds the dialog, setmsg stores the
// text, and DoModal leads to OnInitDialog, which starts the grid interpreter and calls fill. fill
// runs the pieces of the text as grid commands, and place then fits the window to the resulting
// table. The interpreter has to be started before a command is run, and the commands must be done
// before the cells are measured. This check stops the build if the class's template number and the
// resource number part.
static_assert(cverupdtdlg::IDD == IDD_QLEGEND);

namespace {

constexpr char kblanks[] = " \t";
constexpr char kheaders[] = "showheaders 0 0";
constexpr char klines[] = "showgridlines 0";

// The pieces of text at "|"; an empty vector for kmaxpieces or more.
std::vector<std::string> pieces(const char* text) {
    std::vector<std::string> out;
    int count = 1;
    for (const char* p = text; *p; ++p) count += *p == '|';
    // The bars are counted before anything is copied, so an overlong notice costs no allocations.
    // 1,999 pieces still pass.
    if (count >= cverupdtdlg::kmaxpieces) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (const char* p = text;;) {
        const char* bar = std::strchr(p, '|');
        const std::size_t n = bar ? static_cast<std::size_t>(bar - p) : std::strlen(p);
        out.emplace_back(p, std::min<std::size_t>(n, cverupdtdlg::kpiecesize - 1));
        if (!bar) break;
        p = bar + 1;
    }
    return out;
}

}  // namespace

// Members are built in declaration order, so grid_ gets the address of rcod_ before rcod_ exists;
// its constructor may keep that pointer but not use it.
cverupdtdlg::cverupdtdlg(CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), grid_(this, &rcod_), rcod_(kgrid, this) {}

cverupdtdlg::~cverupdtdlg() = default;

void cverupdtdlg::setmsg(const char* text) noexcept {
    if (!text || !*text) return;
    strncpyz(msg_, text);
}

BOOL cverupdtdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText(ktitle);
    // The cursor is registered under the number that the grid's OnMouseMove later loads.
    mx::register_cursor(khandcursor, mx::cursor_shape(::LoadCursor(nullptr, IDC_HAND)));
    rcod_.setgrid(&grid_);
    if (rcod_.begin() != 0) return TRUE;
    if (CGXGridParam* param = grid_.GetParam()) {
        if (CGXProperties* props = param->GetProperties()) props->SetGridLineColor(klinecolour);
        // A table to look at: nothing to select, move or undo.
        param->EnableSelection(GX_SELNONE);
        param->EnableMoveRows(FALSE);
        param->EnableMoveCols(FALSE);
        param->EnableUndo(FALSE);
    }
    rcod_.setgridro(1);
    fill();
    return TRUE;
}

bool cverupdtdlg::fill() {
    if (!msg_[0]) return true;
    const std::vector<std::string> list = pieces(msg_);
    int result = 0;
    rcod_.exec(result, kheaders);
    rcod_.exec(result, klines);
    if (list.empty()) return true;
    char piece[kpiecesize];
    for (std::size_t i = 0; i < list.size(); ++i) {
        strtrimlr(piece, list[i].c_str(), kblanks);
        // A blank piece is skipped but still counts: "|setst a" has two pieces, so the default
        // title stays and the second piece is run.
        if (!piece[0]) continue;
        if (i == 0 && list.size() >= 2) {
            SetWindowText(piece);
        } else if (list.size() == 1 && !std::strstr(piece, "setst ")) {
            MessageBox(piece, nullptr, MB_OK);
            EndDialog(IDOK);
            return false;
        } else {
            rcod_.exec(result, piece);
        }
    }
    place();
    return true;
}

// The sums are 64-bit and stop near INT_MAX / 4, which leaves room for place to add offsets in
// int. Sizes are scaled by the zoom in percent: 300 at zoom 50 gives 150.
CRect cverupdtdlg::cellsrect() {
    long long width = 0, height = 0;
    for (ROWCOL c = 0; c <= grid_.GetColCount() && width < INT_MAX / 4; ++c) width += grid_.GetColWidth(c);
    for (ROWCOL r = 0; r <= grid_.GetRowCount() && height < INT_MAX / 4; ++r) height += grid_.GetRowHeight(r);
    const int zoom = grid_.GetZoom();
    width = std::min<long long>(width * zoom / 100, INT_MAX / 4);
    height = std::min<long long>(height * zoom / 100, INT_MAX / 4);
    return CRect(0, 0, static_cast<int>(width), static_cast<int>(height));
}

// The window takes the centred half of the screen, then shrinks to a
// small table and moves by half of what it lost, so it stays centred. The
// cells' rectangle is taken as a rectangle of the dialog's client area.
void cverupdtdlg::place() {
    CRect desk;
    CWnd::GetDesktopWindow()->GetWindowRect(&desk);
    const int w = desk.Width() / 2, h = desk.Height() / 2;
    CRect r(desk.left + w / 2, desk.top + h / 2, desk.right - w / 2, desk.bottom - h / 2);
    MoveWindow(&r);

    CRect c = cellsrect();
    ClientToScreen(&c);
    int dx = 0, dy = 0;
    // With a desktop 1920 wide starting at 0, w is 960 and the window spans 480 to 1440, so 3 * w
    // / 2 is its right edge. Cells ending at 1000 on the screen bring that edge to 1010.
    if (c.right < 3 * w / 2) {
        dx = (r.right - c.right + 10) / 2;
        r.right = c.right + 10;
    }
    if (c.bottom < 3 * h / 2) {
        dy = (r.bottom - c.bottom + 70) / 2;
        r.bottom = c.bottom + 70;
    }
    // Both rectangles become client coordinates before the children are placed, and r is turned
    // back before the last move, because moving the window shifts the client origin.
    ScreenToClient(&c);
    ScreenToClient(&r);
    grid_.MoveWindow(c.left, c.top, r.right - 5 - c.left, r.bottom - 30 - c.top);
    if (CWnd* ok = GetDlgItem(IDOK)) {
        CRect b;
        ok->GetWindowRect(&b);
        ok->MoveWindow(r.right - 5 - b.Width(), r.bottom - 5 - b.Height(), b.Width(), b.Height());
    }
    if (dx > 0 || dy > 0) {
        ClientToScreen(&r);
        r.OffsetRect(dx, dy);
        MoveWindow(&r);
    }
}

// ---- the hook -----------------------------------------------------------------

void shownotice(const char* text) {
    // The dialog is a local object, so its 80,000-byte message stays on the caller's stack until
    // the window closes.
    cverupdtdlg dlg(AfxGetMainWnd());
    dlg.setmsg(text);
    dlg.DoModal();
}

namespace {

// Installed while static objects are made, in place of any earlier notice.
struct installer {
    installer() { svc::setnotice(&shownotice); }
} const install_at_start;

}  // namespace
