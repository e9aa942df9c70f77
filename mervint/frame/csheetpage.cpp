// csheetpage: the sheet page's members and layout, adding and removing
// sheets, splitter drags, the on-top frame and the function keys.
#include "frame/csheetpage.h"

#include <cstring>

#include "core/vu/cvu.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/gdi.h"
#include "textutil/strings.h"

namespace {

// The member each new sheet takes, by the count before it: (0,0), (1,0),
// (0,1), (1,1) of the 2 x 2 layout.
constexpr int knextmember[csheetpage::kmaxsheets] = {0, 2, 1, 3};

}  // namespace

// A splitter drag runs through four of these handlers: button down picks the drag mode and
// captures the mouse, moves draw an inverted band and start a timer, the timer redraws once the
// mouse has paused, and button up passes the end point to the splitter and lays the page out
// again.
BEGIN_MESSAGE_MAP(csheetpage, CDialogEx)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- members ------------------------------------------------------------------------

int csheetpage::cmember::place(int, int, int l, int t, int r, int b) {
    // Recorded whether or not the window exists yet: OnPaint reads this rectangle to draw the
    // frame and to place the member again.
    left = l, top = t, right = r, bottom = b;
    if (wnd && wnd->GetSafeHwnd()) wnd->MoveWindow(l, t, r - l, b - t, TRUE);
    return 0;
}

void csheetpage::cmember::empty() noexcept {
    unit = nullptr;
    wnd = nullptr;
    name[0] = 0;
}

// The rectangle is not taken over, since it belongs to the cell; the next layout moves the window
// to its new place.
void csheetpage::cmember::takefrom(cmember& from) noexcept {
    unit = from.unit;
    wnd = from.wnd;
    strncpyz(name, from.name);
    from.empty();
}

// ---- construction and shape -------------------------------------------------------

csheetpage::csheetpage(CWnd* parent)
    : CDialogEx(IDD, parent),
      parentwnd(parent),
      split(0, 0, colrecs, kcap, rowrecs, kcap, rowtable, kcap, cells, kcells, &view) {}

// The window must go here: in the base destructor this class's message map would no longer apply,
// so OnDestroy would not run, and the members it walks would be gone.
csheetpage::~csheetpage() {
    if (m_hWnd) DestroyWindow();
}

BOOL csheetpage::OnInitDialog() {
    CDialogEx::OnInitDialog();
    setgrid(2, 2);
    // Set last, so that OnSize ignores size messages that arrive before the grid has its shape.
    initialized = 1;
    return TRUE;
}

int csheetpage::setgrid(int nrows, int ncols) {
    if (nrows <= 0 || ncols <= 0 || nrows > kcap || ncols > kcap || nrows * ncols > kcells) return -1;
    if (split.setsize(nrows, ncols) != 0) return -1;
    rows = nrows, cols = ncols;
    resetsizes();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            split.setcellrect(r, c, kmargin, kmargin, kmargin, kmargin);
            // Members are numbered row by row: with two columns, cell (1, 0) is member 2. The find
            // methods divide the index by cols to get back to the cell.
            split.setmember(r, c, &members[r * cols + c]);
        }
    return 0;
}

void csheetpage::resetsizes() noexcept {
    for (int r = 0; r < split.rows(); ++r) {
        split.setrowsize(r, nullptr, 0);
        split.rowrec(r).adjustment = 0;
    }
    for (int c = 0; c < split.cols(); ++c) {
        split.setcolsize(c, nullptr, 0);
        split.colrec(c).adjustment = 0;
    }
}

// Works from the count addmember has already raised. removeat sets the same spans itself for the
// count it leaves, so a change to one arrangement has to be made in both places.
void csheetpage::setspans() noexcept {
    switch (sheetcount) {
    case 1: split.setspan(0, 0, 2, 2); break;
    case 2:
        split.setspan(0, 0, 1, 2);
        split.setspan(1, 0, 1, 2);
        break;
    case 3:
        split.setspan(0, 0, 1, 1);
        split.setspan(0, 1, 1, 1);
        split.setspan(1, 0, 1, 2);
        break;
    case 4:
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) split.setspan(r, c, 1, 1);
        break;
    default: break;
    }
}

void csheetpage::relayout() {
    if (!m_hWnd || rows <= 0 || cols <= 0) return;
    CRect r;
    GetClientRect(&r);
    split.layout(r.left, r.top, r.right, r.bottom);
}

// ---- sheets -------------------------------------------------------------------------

int csheetpage::addmember(const char* label, cvu::cv* unit) {
    // The fill order needs the 2 x 2 shape.
    if (sheetcount < 0 || sheetcount >= kmaxsheets || rows != 2 || cols != 2) return -1;
    // The count before the addition picks the member: with two sheets present it is 2, so the
    // third goes into member 1, cell (0, 1). The count is raised only after that, because setspans
    // needs the new one.
    cmember& m = members[knextmember[sheetcount]];
    strncpyz(m.name, label);
    m.unit = unit;
    m.wnd = nullptr;
    if (unit && unit->getcwnd(&m.wnd) != 0) m.wnd = nullptr;
    ++sheetcount;
    setspans();
    resetsizes();
    relayout();
    return 0;
}

int csheetpage::findmember(cvu::cv* unit, int* row, int* col, int* index) {
    // Empty members hold a null unit, so a null argument would otherwise match the first of them.
    if (!unit) return -1;
    for (int i = 0; i < membercount(); ++i)
        if (members[i].unit == unit) {
            if (row) *row = i / cols;
            if (col) *col = i % cols;
            if (index) *index = i;
            return 0;
        }
    return -1;
}

int csheetpage::findlabel(const char* label, int* row, int* col, int* index) {
    if (!label) return -1;
    for (int i = 0; i < membercount(); ++i)
        if (std::strcmp(members[i].name, label) == 0) {
            if (row) *row = i / cols;
            if (col) *col = i % cols;
            if (index) *index = i;
            return 0;
        }
    return -1;
}

int csheetpage::removemember(cvu::cv* unit) {
    int row = 0, col = 0, index = 0;
    if (findmember(unit, &row, &col, &index) != 0) return -1;
    return removeat(row, col, index);
}

int csheetpage::removelabel(const char* label) {
    int row = 0, col = 0, index = 0;
    if (findlabel(label, &row, &col, &index) != 0) return -1;
    return removeat(row, col, index);
}

void csheetpage::clearcell(int index) noexcept {
    if (index >= 0 && index < kcells) members[index].empty();
}

int csheetpage::movecell(int to, int from) noexcept {
    if (to < 0 || to >= kcells || from < 0 || from >= kcells) return -1;
    // Without this check the member would be emptied first and then take over its own empty state,
    // losing the sheet.
    if (to == from) return 0;
    members[to].empty();
    members[to].takefrom(members[from]);
    return 0;
}

int csheetpage::removeat(int, int, int index) {
    if (index < 0 || index >= kcells) return -1;
    cmember& gone = members[index];
    // The command needs the unit, so it comes before the member is emptied. The pointers are
    // dropped right after it, so that neither the layout nor a repaint reaches a sheet that has
    // destroyed itself.
    if (gone.unit) cvu::cmd(gone.unit, "delete");  // the sheet destroys itself
    gone.empty();
    // The gap is closed with the sheet in the last member of the fill order: 3 for four sheets, 1
    // for three, 2 for two. Removing member 0 of three moves member 1 into it, which leaves
    // members 0 and 2, the stacked pair. The count drops whatever the index names, so callers must
    // pass an occupied member.
    switch (sheetcount) {
    case 1: sheetcount = 0; break;
    case 2:
        if (index == 0) movecell(0, 2);
        split.setspan(0, 0, 2, 2);
        sheetcount = 1;
        break;
    case 3:
        if (index != 1) movecell(index, 1);
        split.setspan(0, 0, 1, 2);
        split.setspan(1, 0, 1, 2);
        sheetcount = 2;
        break;
    case 4:
        if (index != 3) movecell(index, 3);
        split.setspan(0, 0, 1, 1);
        split.setspan(0, 1, 1, 1);
        split.setspan(1, 0, 1, 2);
        sheetcount = 3;
        break;
    default: return -1;
    }
    // Member 0 is filled at every count from one up, so it can take over after any removal; on an
    // emptied page its unit is null and nothing is sent.
    if (members[0].unit) cvu::cmd(members[0].unit, "makeontop");
    resetsizes();
    relayout();
    if (m_hWnd) Invalidate();
    return 0;
}

// ---- derived pages' hooks -----------------------------------------------------------

int csheetpage::isontop(cvu::cv*) { return 0; }

void csheetpage::tracemember(int, const cmember&) {}

BOOL csheetpage::functionkey(int) { return FALSE; }

// ---- window messages ----------------------------------------------------------------

void csheetpage::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!initialized || !m_hWnd || rows <= 0 || cols <= 0) return;
    split.layout(0, 0, cx, cy);
    Invalidate();
}

// The drag mode at a point: no cell, or an outer edge of the page on
// either axis, is 0; a splitter band on both axes 3, across the columns
// only 2, across the rows only 1; inside a cell 0.
int csheetpage::hittest(int x, int y, HCURSOR* cur) {
    int code = 0, row = 0, col = 0;
    int mode = 0;
    if (split.hittest(&code, &row, &col, x, y) == 0) {
        // The code packs four two-bit fields, a flag and a band for each axis. Both flags must be
        // 1 for a drag, and a band of 1 means no splitter on that axis. For example, 0x55 has 1 in
        // all four and gives mode 0, while 0x51 has an hband of 0 and gives mode 2.
        const int hflag = (code >> 6) & 3, vflag = (code >> 4) & 3, hband = (code >> 2) & 3, vband = code & 3;
        if (hflag == 1 && vflag == 1) {
            if (hband != 1 && vband != 1)
                mode = 3;
            else if (hband != 1)
                mode = 2;
            else if (vband != 1)
                mode = 1;
        }
    }
    // Indexed by the mode, so the order must follow its values: 2, a drag across the columns,
    // shows the west-east arrow.
    static const LPCSTR kcursors[] = {IDC_ARROW, IDC_SIZENS, IDC_SIZEWE, IDC_SIZEALL};
    if (cur) *cur = LoadCursor(nullptr, kcursors[mode]);
    return mode;
}

void csheetpage::OnLButtonDown(UINT, CPoint pt) {
    dragmode = hittest(pt.x, pt.y, &cursor);
    view.setdragstart(pt.x, pt.y);
    // Capture keeps the moves and the button-up coming when the pointer leaves the page;
    // OnLButtonUp releases it.
    SetCapture();
    SetCursor(cursor);
    dragging = 1;
}

void csheetpage::OnMouseMove(UINT flags, CPoint pt) {
    if (flags != MK_LBUTTON) {
        dragmode = hittest(pt.x, pt.y, &cursor);
        SetCursor(cursor);
        return;
    }
    if (dragmode == 0) return;
    CRect area;
    GetClientRect(&area);
    dragpoint = pt;
    dragarea = area;
    // Setting a timer with the same id restarts its 50 ms, so a steady stream of moves keeps
    // putting OnTimer off until the mouse pauses.
    if (dragging) SetTimer(kdragtimer, kdragms, nullptr);
    drawfeedback(dragpoint, dragarea);
}

void csheetpage::OnTimer(UINT_PTR id) {
    if (id != kdragtimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // Makes the timer a single shot; the next move starts it again.
    KillTimer(kdragtimer);
    if (!dragging) return;
    Invalidate();
    drawfeedback(dragpoint, dragarea);
}

void csheetpage::OnLButtonUp(UINT, CPoint pt) {
    // Cleared before the repaint, because OnPaint draws no frame while a drag is on.
    dragging = 0;
    // The end point has to be in the view before track() runs, and relayout() comes after both so
    // that the members are placed by the outcome.
    view.setdragend(pt.x, pt.y);
    split.track();
    relayout();
    Invalidate();
    ReleaseCapture();
}

void csheetpage::drawfeedback(POINT pt, const RECT& area) {
    // The repaint wipes the previous band. It is forced through now, since a paint left pending
    // would also wipe the band drawn below.
    Invalidate();
    UpdateWindow();
    if (dragmode == 0) return;
    CClientDC dc(this);
    // By handle: the DC's own brush needs no wrapper object.
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CDC::GetHalftoneBrush()->m_hObject));
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (dragmode == 1 || dragmode == 3) dc.PatBlt(area.left, pt.y - 1, w, 2, PATINVERT);
    if (dragmode == 2 || dragmode == 3) dc.PatBlt(pt.x - 1, area.top, 2, h, PATINVERT);
    dc.SelectObject(old);
}

// Frames the on-top sheet: a 2-pixel yellow rectangle round its cell and
// one on its member's rectangle; the member is placed again so that its
// window stays on top of the frame.
void csheetpage::OnPaint() {
    // Made before the early return on purpose: constructing it validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (dragging || rows <= 0 || cols <= 0) return;
    CPen pen(PS_SOLID, 2, kframe);
    CPen* oldpen = dc.SelectObject(&pen);
    HGDIOBJ oldbrush = dc.SelectObject(GetStockObject(NULL_BRUSH));
    for (int r = 0; r < split.rows(); ++r)
        for (int c = 0; c < split.cols(); ++c) {
            cmember& m = members[r * cols + c];
            tracemember(r * cols + c, m);
            csplitvu::ccell* cell = split.cell(r, c);
            if (!cell || !cell->anchor) continue;
            if (!m.unit || !m.wnd || !isontop(m.unit)) continue;
            // Adding the cell's insets back gives the outer frame: with insets of 2, a member at
            // (2, 2)-(98, 98) is framed at (0, 0)-(100, 100).
            dc.Rectangle(m.left - cell->left, m.top - cell->top, m.right + cell->right,
                         m.bottom + cell->bottom);
            // A cell smaller than its insets yields a reversed rectangle; zeroing it keeps place()
            // from asking for a negative width or height.
            if (m.right < m.left || m.bottom < m.top) m.left = m.top = m.right = m.bottom = 0;
            dc.Rectangle(m.left, m.top, m.right, m.bottom);
            m.place(r, c, m.left, m.top, m.right, m.bottom);
        }
    dc.SelectObject(oldbrush);
    dc.SelectObject(oldpen);
}

// Sees the keys before the focused control does. A key that functionkey declines goes on to the
// normal dialog handling.
BOOL csheetpage::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN) switch (msg->wParam) {
        case VK_F3:
        case VK_F4:
        case VK_F5:
        case VK_F6:
        case VK_F7:
        case VK_F8:
        case VK_F9:
        case VK_F12:
            if (functionkey(static_cast<int>(msg->wParam))) return TRUE;
            break;
        default: break;
        }
    return CDialogEx::PreTranslateMessage(msg);
}

// Window objects of members that lost their sheet are deleted here; the
// sheets themselves belong to their owners.
void csheetpage::OnDestroy() {
    for (int i = 0; i < membercount(); ++i)
        if (members[i].wnd && !members[i].unit) {
            delete members[i].wnd;
            members[i].empty();
        }
    CDialogEx::OnDestroy();
}
