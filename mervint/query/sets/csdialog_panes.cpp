// csdialog: the three panes, their share of a resized dialog and the two
// splitter bars dragged between them (outline or live).
#include "core/cardialoglist.h"
#include "mfc/wnd/gdi.h"
#include "query/sets/csdialog.h"

namespace {

// The resize list's placing hook: the dialog's placecontrol, else the
// proposed move.
int placehook(void* context, HWND w, int x, int y, int cx, int cy, int repaint) {
    auto* dlg = static_cast<csdialog*>(context);
    if (dlg->placecontrol(w, x, y, cx, cy, repaint)) return 1;
    return ardlgmove(nullptr, w, x, y, cx, cy, repaint);
}

}  // namespace

// Copies the real window positions of the panes into client coordinates. An id of 0 refreshes
// pane1, pane2 and pane3; another id refreshes just its own. If the control is missing, its
// rectangle keeps the old value.
int csdialog::updatepanes(int id) {
    const struct {
        int id;
        CRect* pane;
    } panes[] = {{kmakertree, &pane1}, {kcompanies, &pane2}, {kuserlist, &pane3}};
    for (const auto& p : panes) {
        if (id != 0 && id != p.id) continue;
        CWnd* w = GetDlgItem(p.id);
        if (!w) continue;
        w->GetWindowRect(p.pane);
        ScreenToClient(p.pane);
    }
    return 0;
}

// Gives 1 for the gap between panes 1 and 2, 2 for the next gap, 0 elsewhere. The edges count as
// hits: with pane1.right at 200 and pane2.left at 203, x from 200 to 203 gives 1. Pane 1's height
// serves for both bars.
int csdialog::hitsplitter(int x, int y) {
    if (y < pane1.top || y > pane1.bottom) return 0;
    if (x >= pane1.right && x <= pane2.left) return 1;
    if (x >= pane2.right && x <= pane3.left) return 2;
    return 0;
}

int csdialog::setsplitmode(int mode) {
    splitmode = mode;
    return 0;
}

int csdialog::getsplitmode() { return splitmode; }

void csdialog::OnSize(UINT type, int cx, int cy) {
    // The base's placing, with the panes' own hook in place of its moves.
    CDialogEx::OnSize(type, cx, cy);
    onresize(type, cx, cy);
}

int csdialog::onresize(UINT, int cx, int cy) {
    if (!GetSafeHwnd()) return 0;
    // A size below the minimum leaves both rectangles alone, so the next full size is still
    // compared with the last usable one. currect must move to prevrect before it is overwritten.
    if (cx > kminwidth - 1 && cy > kminheight - 1) {
        prevrect = currect;
        GetWindowRect(&currect);
    }
    // Runs after the two rectangles are updated, because placehook leads to placecontrol, which
    // scales the panes by currect against prevrect.
    if (resizer.entries() && resizer.countptr() && *resizer.countptr() > 0)
        ardlgapply(resizer.entries(), resizer.countptr(), resizer.capacity(), GetSafeHwnd(), cx, cy,
                   placehook, this);
    layoutoutputopts();
    Invalidate();
    return 0;
}

// Returns 1 when the control is dealt with and 0 to let placehook make the proposed move. The
// proposed x and width are ignored here; y and height are kept.
int csdialog::placecontrol(HWND w, int, int y, int, int cy, int repaint) {
    CRect self;
    GetWindowRect(&self);
    if (self.Width() < kminwidth || self.Height() < kminheight) return 0;
    CWnd* wnd = CWnd::FromHandle(w);
    if (!wnd) return 0;
    // Without an earlier size the current width stands in for it, which makes the ratio 1 and
    // keeps the pane widths.
    const int wc = currect.Width(), wp = prevrect.Width() > 0 ? prevrect.Width() : currect.Width();
    if (wp <= 0) return 0;
    auto place = [&](CWnd* c, int x, int width) {
        if (c && c->GetSafeHwnd()) c->MoveWindow(x, y, width, cy, repaint);
    };
    switch (wnd->GetDlgCtrlID()) {
    case kmakertree: {
        // Multiplied before dividing, so the integer division loses less than a pixel: a dialog
        // going from 800 to 1000 turns a pane of 200 into 1000 * 200 / 800 = 250.
        const int width = wc * pane1.Width() / wp;
        place(&makertree, kgap, width);
        place(&makerlist, kgap, width);
        // Read back at once, because the cases for panes 2 and 3 compute their x from pane1. The
        // resize list therefore has to bring the panes from left to right.
        updatepanes(kmakertree);
        return 1;
    }
    case kcompanies:
        place(&companylist, pane1.Width() + 2 * kgap, wc * pane2.Width() / wp);
        updatepanes(kcompanies);
        return 1;
    case kuserlist: {
        // The last pane takes what is left, rounding included. With wc 1000, panes of 250 and 300
        // and a kgap of 3, x is 559 and the width 1000 - 562 = 438.
        const int x = pane1.Width() + pane2.Width() + 3 * kgap;
        place(&userlist, x, wc - (x + kgap));
        place(&usertree, x, wc - (x + kgap));
        updatepanes(kuserlist);
        return 1;
    }
    case ktitlemaker: place(wnd, pane1.left, pane1.Width()); return 1;
    case kcount: place(wnd, pane2.left, pane2.Width()); return 1;
    case ktitleuser: place(wnd, pane3.left, pane3.Width()); return 1;
    case kmakerlist:
    case kusertree: return 1;  // they move with their partners
    default: return 0;
    }
}

// ---- dragging ----------------------------------------------------------------------------

int csdialog::onbuttondown(UINT, int x, int y) {
    hitbar = hitsplitter(x, y);
    if (!hitbar) return 0;
    const CRect& a = hitbar == 1 ? pane1 : pane2;
    const CRect& b = hitbar == 1 ? pane2 : pane3;
    // A span of -1 means pane 1's height; cssdialog::onbuttondown sets larger spans before it
    // calls this.
    barrect.SetRect(a.right, spantop >= 0 ? spantop : pane1.top, b.left,
                    spanbottom >= 0 ? spanbottom : pane1.bottom);
    dragging = 1;
    if (splitmode == 1) drawbar();
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    // Capture keeps the moves and the button release coming when the mouse leaves the dialog.
    SetCapture();
    return 0;
}

int csdialog::onmousemove(UINT flags, int x, int y) {
    if (!dragging) {
        if (hitsplitter(x, y)) SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return 0;
    }
    updatepanes(0);
    // The bar may travel from the left pane's outer edge to the right pane's outer edge, less
    // kmargin on both sides. Beyond that the move is ignored and the bar stays at its last
    // accepted place.
    const int low = (hitbar == 1 ? pane1.left : pane2.left) + kmargin;
    const int high = (hitbar == 1 ? pane2.right : pane3.right) - kmargin;
    if (x < low || x > high) return 0;
    // Inverts the old bar away before barrect changes; the second drawbar shows it at the new
    // place.
    if (splitmode == 1) drawbar();
    barrect.left = x;
    barrect.right = x + kgap;
    if (splitmode == 1)
        drawbar();
    else
        movesplitter(flags, x, y);
    return 0;
}

int csdialog::onbuttonup(UINT flags, int x, int y) {
    if (!dragging) return 0;
    // Has to come before dragging is cleared, since movesplitter does nothing without it. The
    // split comes from barrect, not from x, so a release outside the limits uses the last accepted
    // position.
    movesplitter(flags, x, y);
    ReleaseCapture();
    dragging = 0;
    return 0;
}

// Ends a running drag as a button release would; without a drag, onbuttonup returns at once.
int csdialog::onfocuslost() {
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    return onbuttonup(0, pt.x, pt.y);
}

// PATINVERT combines the brush with the screen by exclusive or, so a second call with the same
// barrect restores the pixels. Calls must come in pairs around a change of barrect.
int csdialog::drawbar() {
    CClientDC dc(this);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(CDC::GetHalftoneBrush()->m_hObject));
    dc.PatBlt(barrect.left, barrect.top, barrect.Width(), barrect.Height(), PATINVERT);
    dc.SelectObject(old);
    return 0;
}

int csdialog::movesplitter(UINT, int, int) {
    if (!dragging) return 0;
    if (splitmode == 1) drawbar();
    auto moveto = [](CWnd& c, const CRect& r) {
        if (c.GetSafeHwnd()) c.MoveWindow(&r, FALSE), c.Invalidate(FALSE);
    };
    if (hitbar == 1) {
        // Just the edges beside the bar change: with barrect.left at 260 and a kgap of 3, pane 1
        // ends at 260 and pane 2 starts at 263.
        pane1.right = barrect.left;
        pane2.left = barrect.left + kgap;
        moveto(makertree, pane1);
        moveto(companylist, pane2);
        moveto(makerlist, pane1);
    } else if (hitbar == 2) {
        pane2.right = barrect.left;
        pane3.left = barrect.left + kgap;
        moveto(companylist, pane2);
        moveto(userlist, pane3);
        moveto(usertree, pane3);
    }
    // The three titles share the top and height of ktitlemaker, so without that control they are
    // not moved.
    CWnd* t1 = GetDlgItem(ktitlemaker);
    if (t1) {
        CRect r;
        t1->GetWindowRect(&r);
        ScreenToClient(&r);
        const struct {
            int id;
            const CRect* pane;
        } titles[] = {{ktitlemaker, &pane1}, {kcount, &pane2}, {ktitleuser, &pane3}};
        for (const auto& t : titles)
            if (CWnd* w = GetDlgItem(t.id)) {
                w->MoveWindow(t.pane->left, r.top, t.pane->Width(), r.Height(), TRUE);
                w->Invalidate();
            }
    }
    updatepanes(0);
    return 0;
}

// ---- the window's messages -------------------------------------------------------------

void csdialog::OnMouseMove(UINT flags, CPoint pt) {
    onmousemove(flags, pt.x, pt.y);
    CDialogEx::OnMouseMove(flags, pt);
}

void csdialog::OnLButtonDown(UINT flags, CPoint pt) {
    onbuttondown(flags, pt.x, pt.y);
    CDialogEx::OnLButtonDown(flags, pt);
}

void csdialog::OnLButtonUp(UINT flags, CPoint pt) {
    onbuttonup(flags, pt.x, pt.y);
    CDialogEx::OnLButtonUp(flags, pt);
}

void csdialog::OnKillFocus(CWnd* next) {
    onfocuslost();
    CDialogEx::OnKillFocus(next);
}
