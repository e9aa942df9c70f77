// cqvdlg: the panes of each layout kind, their placement at set-up, the
// anchor list's placement callback that keeps the split, the size message,
// the split gap and the split ratio.
#include <algorithm>

#include "mfc/wnd/screen.h"
#include "mfc/wnd/winmsg.h"
#include "viewer/qvdlg.h"
#include "viewer/qvkit.h"

namespace {

using qv::place;
using qv::rectof;

// The controls of each pane.
constexpr int ktreepane[] = {cqvdlg::krepsearch, cqvdlg::knext, cqvdlg::ktree};
// The entity caption is listed with its pane; the tree caption is not in ktreepane, so treepane
// places it but leaves it hidden.
constexpr int kentitypane[] = {cqvdlg::kcocap, cqvdlg::kcosearch, cqvdlg::klist};

// An id the dialog does not have is passed over, so callers need not check which controls exist.
void show(CWnd* dlg, int id, bool on) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// The controls of the tree and entity column, whose widths arrange takes from the split. The grid,
// strip and format controls have their own branches there.
bool isselection(int id) {
    switch (id) {
    case cqvdlg::krepcap:
    case cqvdlg::kcocap:
    case cqvdlg::ktree:
    case cqvdlg::klist:
    case cqvdlg::kcosearch:
    case cqvdlg::krepsearch:
    case cqvdlg::knext:
    case cqvdlg::kdesc: return true;
    default: return false;
    }
}

}  // namespace

// Records where the controls are now. placepanes reads these as its starting positions, so this
// must run again whenever the panes have moved.
void cqvdlg::recordrects() {
    rcap = rectof(this, krepcap);
    rtree = rectof(this, ktree);
    rdesc = rectof(this, kdesc);
    rfmtcap = rectof(this, kfmtcap);
    rfmtcombo = rectof(this, kfmtcombo);
    rcocap = rectof(this, kcocap);
    rlist = rectof(this, klist);
    rcosearch = rectof(this, kcosearch);
    rgrid = rectof(this, kgrid);
    rstrip = rectof(this, kstrip);
    nextrect = rectof(this, knext);
    searchrect = rectof(this, krepsearch);
}

// ---- set-up placement ----------------------------------------------------------------------------

int cqvdlg::placepanes(int kind) {
    // All pane controls are hidden first, so a kind shows just what its branch turns on. An
    // unknown kind returns -1 with all of these hidden.
    for (int id :
         {krepcap, ktree, kcocap, klist, kcosearch, krepsearch, knext, kgrid, kfmtcap, kfmtcombo, kdesc})
        show(this, id, false);
    recordrects();
    // Copies from before the first move: the helpers below all measure from them, so the order in
    // which they are called does not change the result.
    const CRect cap = rcap, tr = rtree, next = nextrect, box = searchrect, coc = rcocap, cos = rcosearch,
                li = rlist, gr = rgrid, st = rstrip, de = rdesc;
    const int left = tr.left, right = gr.right;

    // The tree pane between x0 and x1, its tree down to bottom.
    auto treepane = [&](int x0, int x1, int bottom) {
        // The search box takes what the next button leaves, less a gap of 1. From 0 to 200 with a
        // button 20 wide, the box is 179 wide and the button starts at 180.
        const int w = x1 - x0;
        place(this, krepcap, x0, cap.top, w, cap.Height());
        place(this, krepsearch, x0, box.top, w - next.Width() - 1, box.Height());
        place(this, knext, x1 - next.Width(), next.top, next.Width(), next.Height());
        place(this, ktree, x0, tr.top, w, bottom - tr.top);
        for (int id : ktreepane) show(this, id, true);
    };
    // The entity pane between x0 and x1 from top down to the list's bottom.
    auto entitypane = [&](int x0, int x1, int top) {
        // dy moves the pane to its new top while the list's bottom stays put. With dy -100, a list
        // from 200 to 300 becomes one from 100 to 300.
        const int w = x1 - x0, dy = top - coc.top;
        place(this, kcocap, x0, top, w, coc.Height());
        place(this, kcosearch, x0, cos.top + dy, w, cos.Height());
        place(this, klist, x0, li.top + dy, w, li.bottom - li.top - dy);
        for (int id : kentitypane) show(this, id, true);
    };
    auto gridpane = [&](int x0, int x1) {
        // The strip is only placed; unlike the grid, its visibility is not touched here.
        place(this, kstrip, x0, st.top, x1 - x0, st.Height());
        place(this, kgrid, x0, gr.top, x1 - x0, gr.Height());
        show(this, kgrid, true);
    };
    auto desc = [&](int x0, int x1) {
        place(this, kdesc, x0, de.top, x1 - x0, de.Height());
        show(this, kdesc, true);
    };

    // A kind with a single pane gets the whole width from the tree's left to the grid's right.
    // Beside a grid, the other panes keep to the tree's column. Kinds 10 and 11 put the tree above
    // the entity pane, so the tree ends at its own bottom and not at the list's.
    switch (kind) {
    case 7:
    case 8: treepane(left, right, li.bottom); break;
    case 4:
    case 15: entitypane(left, right, tr.top); break;
    case 3:
    case 6:
    case 14:
    case 17: gridpane(left, right); break;
    case 9:
    case 12:
        treepane(left, tr.right, li.bottom);
        gridpane(gr.left, right);
        desc(left, tr.right);
        break;
    case 5:
    case 16:
        entitypane(left, tr.right, tr.top);
        gridpane(gr.left, right);
        desc(left, tr.right);
        break;
    case 10:
        treepane(left, right, tr.bottom);
        entitypane(left, right, coc.top);
        break;
    case 11:
        treepane(left, tr.right, tr.bottom);
        entitypane(left, tr.right, coc.top);
        gridpane(gr.left, right);
        show(this, kdesc, true);
        break;
    default: return -1;
    }
    recordrects();
    return 0;
}

// ---- the anchor list's placement -------------------------------------------------------------------

int cqvdlg::arrange(void* context, HWND w, int x, int y, int cx, int cy, int repaint) {
    // context is the viewer that OnSize handed to ardlgapply. A null argument or a negative
    // rectangle leaves the control where it is; the result is 1 on every path.
    auto* self = static_cast<cqvdlg*>(context);
    if (!self || !w) return 1;
    if (x < 0 || y < 0 || cx < 0 || cy < 0) return 1;
    CRect client;
    self->GetClientRect(&client);
    const int width = client.Width(), ratio = self->splitratio, hidden = self->panehidden;
    // splitratio counts thousandths of the client width: width 1200 and ratio 250 give 300. The
    // product is taken in 64 bits so that it cannot overflow. -1 means no split is set.
    const int split =
        ratio > 0 && width > 0 ? static_cast<int>(static_cast<long long>(width) * ratio / 1000) : -1;
    const int id = ::GetDlgCtrlID(w);
    // Taken afresh on each call, because controls placed earlier in the same pass have already
    // moved and the edges below build on them.
    const CRect tree = rectof(self, ktree), next = rectof(self, knext), strip = rectof(self, kstrip),
                list = rectof(self, klist), grid = rectof(self, kgrid);
    const int paneedge = hidden ? tree.left : tree.right + 4;

    if (isselection(id) && split > 0) {
        if (id == krepsearch) {
            // Ends one short of the next button. With split 300, the tree at 8 and a button 20
            // wide, the box is 270 wide and ends at 278; the button starts at 279.
            cx = (split - tree.left - 1) - next.Width() - 1;
        } else if (id == knext) {
            x = split - 1 - next.Width();
            cx = next.Width();
        } else {
            cx = split - x - 1;
        }
    } else if (isselection(id)) {
        const bool gridshown = ::IsWindowVisible(self->GetDlgItem(kgrid)->GetSafeHwnd()) != FALSE;
        if (id == knext) {
            cx = next.Width();
        } else if (id == krepcap && !gridshown) {
            cx = next.right - x;
        } else if (id == kdesc) {
            x = tree.left;
            cx = next.right - tree.left;
        }
    } else if (id == kgrid) {
        // The grid starts below the strip while the strip shows and at the
        // strip's top while it is hidden (a report without shades), never
        // below a hidden strip, whatever place the anchors kept. The strip's
        // own style decides: the viewer may be hidden itself while it is
        // sized (another tab in front).
        const CWnd* st = self->GetDlgItem(kstrip);
        const bool stripshown = st && (st->GetStyle() & WS_VISIBLE);
        const int top = stripshown ? strip.bottom + 1 : strip.top;
        if (hidden) {
            x = tree.left;
            cx = width - 8 - tree.left;
            // Moves the top edge but keeps the bottom, so cy must be corrected while y still has
            // its old value. y 100, cy 300 and top 130 become y 130 and cy 270, both ending at
            // 400.
            if (y != top) {
                cy -= top - y;
                y = top;
            }
        } else {
            if (split > 0) {
                x = split + 1;
                // Starting at split + 1, this width ends 8 short of the client's right edge, the
                // same margin as with hidden panes.
                cx = width - split - 9;
            }
            y = top;
            cy = list.bottom - top;
        }
        ardlgmove(nullptr, w, x, y, cx, std::max(cy, 0), repaint);
        if (CWnd* g = CWnd::FromHandle(w)) g->Invalidate();
        return 1;
    } else if (id == kstrip) {
        // Gives the strip the grid's right edge: 8 from the client's right when the panes are
        // hidden or a split is set, else where the grid ends now.
        const int gridright = hidden || split > 0 ? width - 8 : grid.right;
        x = paneedge;
        cx = gridright - x;
        cy = next.bottom + 30;
    } else if (id == kfmtcap) {
        x = paneedge;
    } else if (id == kfmtcombo) {
        x = paneedge + rectof(self, kfmtcap).Width() + 4;
    }
    // A narrow window can make the widths worked out above negative.
    ardlgmove(nullptr, w, x, y, std::max(cx, 0), std::max(cy, 0), repaint);
    return 1;
}

void cqvdlg::stackpanes() {
    const CRect tr = rectof(this, ktree), cap = rectof(this, kcocap), box = rectof(this, kcosearch),
                li = rectof(this, klist);
    // The tree keeps its share of the column it shares with the entity
    // pane (150 of 288 dialog units in the template), the pane below it.
    const int top = tr.top, bottom = li.bottom;
    if (bottom - top < 60) return;
    // With top 50 and bottom 626 the tree gets 576 * 150 / 288 = 300 and ends at 350, and the
    // caption starts at 356. The list takes the rest down to the old bottom.
    const int treebottom = top + (bottom - top) * 150 / 288;
    place(this, ktree, tr.left, top, tr.Width(), treebottom - top);
    const int captop = treebottom + 6;
    place(this, kcocap, cap.left, captop, cap.Width(), cap.Height());
    const int boxtop = captop + cap.Height() + 2;
    place(this, kcosearch, box.left, boxtop, box.Width(), box.Height());
    const int listtop = boxtop + box.Height() + 3;
    place(this, klist, li.left, listtop, li.Width(), bottom - listtop);
}

// Anchors, stacking and recording must run in this order, so that the recorded rectangles are the
// final ones.
void cqvdlg::OnSize(UINT type, int cx, int cy) {
    cbaserepchart::OnSize(type, cx, cy);
    if (nanchors > 0) ardlgapply(anchors, &nanchors, kanchors, m_hWnd, cx, cy, &arrange, this);
    // The anchors stretch the tree and the list alike; where they share a
    // column they are stacked again.
    if (nanchors > 0 && (qvlayout == 10 || qvlayout == 11)) stackpanes();
    // A size message can arrive while the window is being created, before its controls exist.
    if (GetDlgItem(ktree)) recordrects();
    if (lock.m_hWnd) {
        CRect r;
        lock.GetWindowRect(&r);
        ScreenToClient(&r);
        int x = r.left, y = r.top;
        // Centred only in a direction where it fits; otherwise it keeps its place there. 400 wide
        // in 1000 gives x 300.
        if (r.Width() < cx) x = (cx - r.Width()) / 2;
        if (r.Height() < cy) y = (cy - r.Height()) / 2;
        lock.MoveWindow(x, y, r.Width(), r.Height(), TRUE);
    }
    Invalidate();
}

int cqvdlg::insplitgap() {
    CWnd* cap = GetDlgItem(krepcap);
    CWnd* g = GetDlgItem(kgrid);
    if (!cap || !g) return 0;
    CRect t, gr;
    tree.GetWindowRect(&t);
    g->GetWindowRect(&gr);
    POINT pt{};
    if (cursorhook ? !cursorhook(&pt) : !::GetCursorPos(&pt)) return 0;
    // Screen coordinates, like the cursor's: from the tree's right edge to the grid's left, and
    // from the tree's top to the grid's bottom. The left and top edges count as inside, the right
    // and bottom do not.
    const CRect gap(t.right, t.top, gr.left, gr.bottom);
    return pt.x >= gap.left && pt.x < gap.right && pt.y >= gap.top && pt.y < gap.bottom ? 1 : 0;
}

// The counterpart of arrange: a caption ending at 300 in a client width of 1200 gives 250. An
// empty client area keeps the ratio as it was.
int cqvdlg::setsplitratio() {
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0) return splitratio;
    const CRect cap = rectof(this, krepcap);
    splitratio = static_cast<int>(static_cast<long long>(cap.right) * 1000 / client.Width());
    return splitratio;
}
