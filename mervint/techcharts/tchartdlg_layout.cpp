// ctchartdlg: the panels of each layout kind, the anchor pass's placement
// callback that keeps the splitter's position, the size message, the
// splitter drag and the full-chart view.
#include <algorithm>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winmsg.h"
#include "techcharts/tchartdlg.h"
#include "viewer/qvkit.h"

namespace {

using qv::place;
using qv::rectof;

// Turns the rectangle's edges into the position and size that qv::place takes.
void place(CWnd* dlg, int id, const CRect& r) { place(dlg, id, r.left, r.top, r.Width(), r.Height()); }

void show(CWnd* dlg, int id, bool on) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// A control that does not exist counts as not visible. IsWindowVisible also answers no while a
// parent window is hidden.
bool visible(const CWnd* dlg, int id) {
    CWnd* w = dlg->GetDlgItem(id);
    return w && w->IsWindowVisible();
}

// The controls the full-chart view hides, in the order of savedrects
// (the chart last).
constexpr int ksaved[] = {ctchartdlg::ktree, ctchartdlg::klist, ctchartdlg::ksearch,
                          ctchartdlg::knext, ctchartdlg::kedit, static_cast<int>(cbasechart::kchart)};

}  // namespace

// Copies the real positions of the six panels into the members. arrange works from these copies,
// so whatever moves the panels outside the full-chart view calls this afterwards.
void ctchartdlg::readrects() {
    rtree = rectof(this, ktree);
    rlist = rectof(this, klist);
    rchart = rectof(this, kchart);
    redit = rectof(this, kedit);
    searchrect = rectof(this, ksearch);
    nextrect = rectof(this, knext);
}

// Only computes the members and moves no window; placepanels does the placing and then overwrites
// them through readrects.
void ctchartdlg::templaterects() {
    // The template's panels in dialog units, fitted to the client area:
    // the left column keeps its width (at most two fifths of the client),
    // the chart and the list reach the right and bottom edges.
    CRect c;
    GetClientRect(&c);
    // Takes a position and a size but maps the corners, because MapDialogRect scales left and
    // right by the horizontal dialog unit and top and bottom by the vertical one.
    auto dlu = [this](int x, int y, int cx, int cy) {
        CRect r(x, y, x + cx, y + cy);
        MapDialogRect(&r);
        return r;
    };
    CRect tr = dlu(0, 43, 203, 119), ed = dlu(0, 164, 56, 14), li = dlu(0, 180, 203, 130);
    CRect ch = dlu(205, 27, 407, 285), box = dlu(0, 27, 172, 14), next = dlu(173, 27, 30, 14);
    // If the tree's right edge maps to 355, a client 1000 wide allows 400 and keeps 355, one 600
    // wide cuts it to 240, and one 100 wide would give 40 but is held at 60.
    const int right = std::max(std::min(static_cast<int>(tr.right), static_cast<int>(c.Width() * 2 / 5)), 60);
    const int bottom = std::max(static_cast<int>(c.bottom), static_cast<int>(li.top) + 20);
    tr.right = li.right = right;
    // The button is shifted to end at the column's edge first, since the search box then takes its
    // right edge from the button's new left.
    next.OffsetRect(right - next.right, 0);
    box.right = next.left - 1;
    // The two pixels left between the column and the chart are the strip that ingap tests for the
    // splitter.
    ch.left = right + 2;
    ch.right = std::max(static_cast<int>(c.right), static_cast<int>(ch.left) + 20);
    ch.bottom = li.bottom = bottom;
    rtree = tr;
    redit = ed;
    rlist = li;
    rchart = ch;
    searchrect = box;
    nextrect = next;
}

// Records where the row controls stand now, so it must run while they still have their template
// positions; rowplace later scales from these rectangles. Of two controls with the same id, the
// later one in the window order is kept.
void ctchartdlg::readrowrects() {
    rowrects.clear();
    rowwidth = 0;
    // Everything above the search row and the chart (27 dialog units).
    CRect band(0, 0, 1, 27);
    MapDialogRect(&band);
    for (CWnd* w = GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        const int id = w->GetDlgCtrlID();
        if (id <= 0) continue;
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        // Only the top edge decides: a control that starts above the band's end belongs to the
        // rows even if it reaches below it.
        if (r.top >= band.bottom) continue;
        rowrects[id] = r;
        rowwidth = std::max(rowwidth, static_cast<int>(r.right));
    }
}

// Answers false, with r untouched, for a control that is not in the rows; arrange then places it
// by its anchors.
bool ctchartdlg::rowplace(int id, int w, CRect* r) const {
    auto it = rowrects.find(id);
    if (it == rowrects.end()) return false;
    const CRect& t = it->second;
    // The test for a zero rowwidth also protects the division below.
    if (w >= rowwidth || rowwidth <= 0) {
        *r = t;
        return true;
    }
    // Narrower than the rows: every position and width in proportion.
    auto scaled = [&](long v) {
        // With rows 800 wide and a dialog of 400, an edge at 300 goes to 150. The product is taken
        // in 64 bits so it cannot overflow.
        return static_cast<int>(static_cast<long long>(v) * std::max(w, 0) / rowwidth);
    };
    // Both edges are scaled rather than the width, so controls that touched still touch after
    // rounding. Heights stay as they are.
    r->SetRect(scaled(t.left), t.top, scaled(t.right), t.bottom);
    return true;
}

// These are the kinds for which placepanels puts the chart beside a left column. A kind added
// there with both panels must be added here too, and to showlayout.
int ctchartdlg::hassplitter(int kind) noexcept {
    switch (kind) {
    case 5:
    case 9:
    case 11:
    case 12:
    case 16: return 1;
    default: return 0;
    }
}

// ---- the panels of each kind ----------------------------------------------------------------------------

int ctchartdlg::placepanels(int kind) {
    // A kind outside 1 to 17 is refused before anything is hidden or moved.
    if (kind < 1 || kind > 17) return -1;
    for (int id : {ktree, kedit, klist, static_cast<int>(kchart), krefresh, ksearch, knext})
        show(this, id, false);
    for (int id : ktechrow) show(this, id, false);
    templaterects();
    const CRect tr = rtree, li = rlist, ch = rchart, ed = redit, box = searchrect, next = nextrect;
    const int left = tr.left, right = tr.right, top = box.top, bottom = li.bottom;

    // The search row and "&Next" over the left column.
    auto searchrow = [&] {
        // With the column from 0 to 300 and a button 50 wide, the box is 249 wide and the button
        // starts at 250, one pixel apart.
        place(this, ksearch, left, box.top, right - left - next.Width() - 1, box.Height());
        place(this, knext, right - next.Width(), next.top, next.Width(), next.Height());
        show(this, ksearch, true);
        show(this, knext, true);
    };
    // The tree from its top down to y0, "Edit Templates" below it.
    auto treeto = [&](int y0) {
        // With y0 at 600, a button 24 high and a tree top at 80, the button starts at 576 and the
        // tree is 494 high, ending at 574, two pixels above it.
        place(this, kedit, left, y0 - ed.Height(), ed.Width(), ed.Height());
        place(this, ktree, left, tr.top, right - left, y0 - ed.Height() - 2 - tr.top);
        show(this, ktree, true);
        show(this, kedit, true);
    };
    // Moves only the left edge; the right and bottom edges stay where templaterects put them.
    auto chartat = [&](int x0) {
        place(this, kchart, x0, ch.top, ch.right - x0, ch.bottom - ch.top);
        show(this, kchart, true);
    };

    switch (kind) {
    case 7:
    case 8:
        treeto(bottom);
        searchrow();
        break;
    case 4:
    case 15:
        place(this, klist, left, top, ch.right - left, bottom - top);
        show(this, klist, true);
        break;
    case 3:
    case 6:
    case 14:
    case 17: chartat(left); break;
    case 9:
    case 12:
        treeto(bottom);
        // Showing a window does not enable it, so the tree is enabled separately here.
        if (CWnd* t = GetDlgItem(ktree)) t->EnableWindow(TRUE);
        searchrow();
        chartat(ch.left);
        break;
    case 5:
    case 16:
        place(this, klist, left, top, right - left, bottom - top);
        show(this, klist, true);
        chartat(ch.left);
        break;
    case 10:
        // The button keeps its template place, so the tree ends above the list, which here runs on
        // to the chart's right edge because this kind shows no chart.
        treeto(ed.bottom);
        searchrow();
        place(this, klist, left, li.top, ch.right - left, li.Height());
        show(this, klist, true);
        break;
    case 11:
        treeto(ed.bottom);
        searchrow();
        place(this, klist, li);
        show(this, klist, true);
        chartat(ch.left);
        break;
    default: break;  // the kinds without a chart window's layout
    }
    // Replaces the computed rectangles with the windows' actual ones, since a kind places only
    // some of the panels.
    readrects();
    setlistheading();
    return 0;
}

// Brings back the panels that toggleview hid for the splitter kinds. It hides nothing, and leaves
// out the chart because the full-chart view never hides it.
void ctchartdlg::showlayout() {
    switch (qvlayout) {
    case 5:
    case 16: show(this, klist, true); break;
    case 9:
    case 12:
        for (int id : {ktree, kedit, ksearch, knext}) show(this, id, true);
        break;
    case 11:
        for (int id : {ktree, kedit, klist, ksearch, knext}) show(this, id, true);
        break;
    default: break;
    }
}

// ---- the placement callback ------------------------------------------------------------------------------

int ctchartdlg::splitx() const {
    // splitpos is in thousandths of the client width, so the splitter keeps its proportion when
    // the dialog is resized: 300 in a client 1200 wide gives 360. A position of zero or less means
    // none is set and answers -1.
    if (splitpos <= 0 || !m_hWnd) return -1;
    CRect c;
    GetClientRect(&c);
    return static_cast<int>(static_cast<long long>(splitpos) * c.Width() / 1000);
}

// Called through ardlgapply with the dialog as context and the rectangle worked out from the
// anchors. The row controls are settled first, then the full-chart view, then layouts without a
// splitter position, and last the panels that follow the splitter.
int ctchartdlg::arrange(void* context, HWND w, int x, int y, int cx, int cy, int repaint) {
    auto* d = static_cast<ctchartdlg*>(context);
    const int id = w ? ::GetDlgCtrlID(w) : 0;
    // The rows go where the template and the width put them, whatever the
    // anchors say.
    CRect row, client;
    if (d && d->m_hWnd) d->GetClientRect(&client);
    if (d && d->rowplace(id, client.Width(), &row))
        return ardlgmove(nullptr, w, row.left, row.top, row.Width(), row.Height(), repaint);
    if (x < 0 || y < 0 || cx < 0 || cy < 0) return 0;
    const int split = d ? d->splitx() : -1;
    int rc = 0;
    if (d && d->fullchart && id == static_cast<int>(kchart)) {
        // The full-chart view: from the left column's left edge.
        const int x0 = std::min(d->rtree.left, d->rlist.left);
        // Widens the chart to the left and keeps its right edge: x 355 and cx 600 with x0 at 0
        // give a width of 955.
        rc = ardlgmove(nullptr, w, x0, y, std::max(x + cx - x0, 0), cy, repaint);
    } else if (!d || split < 0 || !hassplitter(d->qvlayout)) {
        rc = ardlgmove(nullptr, w, x, y, cx, cy, repaint);
    } else {
        const int nextw = d->nextrect.right - d->nextrect.left;
        switch (id) {
        case ktree:
        case klist: rc = ardlgmove(nullptr, w, x, y, std::max(split - x, 0), cy, repaint); break;
        // The button shrinks with a narrow column but never grows past its own width: at x 0 and
        // cx 90, a split at 60 gives 60 and one at 300 gives 90.
        case kedit: rc = ardlgmove(nullptr, w, x, y, std::clamp(split - x, 0, cx), cy, repaint); break;
        case ksearch:
            // Leaves room for the button and one pixel: a split at 360 and a button 50 wide end
            // the box at 309, and the button starts at 310.
            rc = ardlgmove(nullptr, w, x, y, std::max(split - x - nextw - 1, 0), cy, repaint);
            break;
        case knext: rc = ardlgmove(nullptr, w, split - nextw, y, nextw, cy, repaint); break;
        case kchart:
            // The right edge stays put: x 355 and cx 645 with a split at 400 give a left edge of
            // 401 and a width of 599, still ending at 1000.
            rc = ardlgmove(nullptr, w, split + 1, y, std::max(x + cx - split - 1, 0), cy, repaint);
            break;
        default: rc = ardlgmove(nullptr, w, x, y, cx, cy, repaint); break;
        }
    }
    if (d && id == klist) d->setlistheading();
    return rc;
}

void ctchartdlg::OnSize(UINT type, int cx, int cy) {
    cbaserepchart::OnSize(type, cx, cy);
    // The panels must be moved before their rectangles are read back below.
    ardlgapply(anchors, &anchorcount, kanchors, m_hWnd, cx, cy, &arrange, this);
    // The full-chart view keeps the panels' rectangles it saved.
    if (!fullchart)
        readrects();
    else {
        searchrect = rectof(this, ksearch);
        nextrect = rectof(this, knext);
    }
    if (lock.created && lock.m_hWnd) {
        CRect l;
        lock.GetWindowRect(&l);
        // Centres the lock window at its own size; the screen rectangle serves only for its width
        // and height.
        lock.MoveWindow((cx - l.Width()) / 2, (cy - l.Height()) / 2, l.Width(), l.Height(), TRUE);
    }
    Invalidate(TRUE);
}

// ---- the splitter
// ---------------------------------------------------------------------------------------------

int ctchartdlg::ingap(POINT p) const {
    if (!hassplitter(qvlayout) || fullchart) return 0;
    // Kinds 5 and 16 show no tree, so the list's right edge then stands for the column's.
    const CRect left = visible(this, ktree) ? rectof(this, ktree) : rectof(this, klist);
    const CRect ch = rectof(this, kchart);
    return p.x >= left.right && p.x <= ch.left && p.y >= left.top && p.y <= ch.bottom ? 1 : 0;
}

void ctchartdlg::OnMouseMove(UINT, CPoint p) {
    if (dragging) {
        POINT screen = p;
        ClientToScreen(&screen);
        const CRect ch = rectof(this, kchart);
        const bool leftward = p.x < lastpoint.x && screen.x > ksplitmargin;
        const bool rightward = p.x > lastpoint.x && p.x < ch.right - ksplitmargin;
        // A move straight up or down sets neither flag, so nothing is laid out again.
        if (leftward || rightward) {
            CRect c;
            GetClientRect(&c);
            // A dialog without width keeps the position it had.
            if (c.Width() > 0) splitpos = static_cast<int>(static_cast<long long>(p.x) * 1000 / c.Width());
            // Runs the anchor pass again at the unchanged client size, so that arrange picks up
            // the new splitpos.
            ardlgapply(anchors, &anchorcount, kanchors, m_hWnd, c.Width(), c.Height(), &arrange, this);
            readrects();
            draggededge = p.x;
            // Updated only when a move is accepted, so the direction is measured from the last
            // position applied.
            lastpoint = p;
        }
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return;
    }
    if (ingap(p)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
}

void ctchartdlg::OnLButtonDown(UINT, CPoint p) {
    if (!ingap(p)) return;
    dragging = 1;
    lastpoint = p;
    // With the capture, moves and the button's release reach the dialog even when the pointer
    // leaves it.
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
}

void ctchartdlg::OnLButtonUp(UINT, CPoint) {
    // A release that ends no drag leaves the capture alone. The position needs no work here, since
    // each accepted move has already applied it.
    if (!dragging) return;
    dragging = 0;
    ::ReleaseCapture();
}

// ---- the full-chart view
// ----------------------------------------------------------------------------------------

int ctchartdlg::toggleview() {
    if (!hassplitter(qvlayout)) return -1;
    if (!fullchart) {
        // All six rectangles are saved before anything is hidden or moved; the loop that hides
        // stops at five so the chart stays visible.
        for (int i = 0; i < 6; ++i) savedrects[i] = rectof(this, ksaved[i]);
        for (int i = 0; i < 5; ++i) show(this, ksaved[i], false);
        const CRect ch = savedrects[5];
        const int left = std::min(rtree.left, rlist.left);
        place(this, kchart, left, ch.top, ch.right - left, ch.Height());
        fullchart = 1;
    } else {
        // Cleared before the panels go back, so that arrange and ingap treat the layout as split
        // again.
        fullchart = 0;
        for (int i = 0; i < 6; ++i) place(this, ksaved[i], CRect(savedrects[i]));
        showlayout();
        readrects();
        setlistheading();
    }
    return 0;
}
