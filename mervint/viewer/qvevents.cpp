// cqvdlg's direct reactions: list clicks, the two search boxes with their
// placeholders, "&Next", the timers that collapse quick clicks and
// keystrokes into one action, and dragging the divider between the left
// panes and the report grid.
#include <cstring>

#include "frame/ctlmngr.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winmsg.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/repdoc.h"

namespace {

CRect clientrect(const CWnd* dlg, const CWnd* w) {
    CRect r(0, 0, 0, 0);
    if (w && w->m_hWnd) {
        w->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
    }
    return r;
}

}  // namespace

// ---- the entity list ---------------------------------------------------------------------------------

void cqvdlg::OnListClick(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(nm);
    if (!item || item->iItem < 0) return;
    KillTimer(klisttimer);
    changed = 1;
    SetTimer(klisttimer, klistms, nullptr);
}

void cqvdlg::OnListKeyDown(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

void cqvdlg::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    treechanged = 1;
    if (result) *result = 0;
}

void cqvdlg::OnTreeKeyDown(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

// ---- timers -----------------------------------------------------------------------------------------------

void cqvdlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case klisttimer: {
        KillTimer(klisttimer);
        char sel[2000] = "";
        selectedentities(sel, sizeof sel);
        if (!entitylisthasmany()) delegate->setentity(view, sel);
        if (crepdoc* doc = document()) doc->settitle(sel);
        SetTimer(kfocustimer, kfocusms, nullptr);
        return;
    }
    case kcotimer:
        KillTimer(kcotimer);
        companysearch();
        return;
    case kreptimer:
        KillTimer(kreptimer);
        reportsearch();
        return;
    case kfocustimer:
        KillTimer(kfocustimer);
        if (entities.m_hWnd) entities.SetFocus();
        return;
    case ktreetimer:
        KillTimer(ktreetimer);
        // The click this tick stands for asks for a run: a company handed
        // over between the click and the tick (which disarms the run) does
        // not swallow the report the user picked.
        changed = 1;
        selectreport(1);
        if (tree.m_hWnd) tree.SetFocus();
        return;
    default: cbaserepchart::OnTimer(id);
    }
}

// ---- searches ------------------------------------------------------------------------------------------

void cqvdlg::OnChangeCoSearch() { SetTimer(kcotimer, kcoms, nullptr); }

void cqvdlg::OnChangeRepSearch() { SetTimer(kreptimer, krepms, nullptr); }

void cqvdlg::companysearch() {
    UpdateData(TRUE);
    CWaitCursor wait;
    const char* text = cosearchtext.GetString();
    const bool placeholder = std::strcmp(text, coplaceholder) == 0;
    if (!placeholder) cosearch.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    if (*text) {
        entities.LockWindowUpdate();
        for (int i = entities.GetNextItem(-1, LVNI_SELECTED); i >= 0;
             i = entities.GetNextItem(i, LVNI_SELECTED))
            entities.SetItemState(i, 0, LVIS_SELECTED);
        // A prefix match from the top (the text as typed, no wildcard).
        if (searchlist(&entities, text, 0, 1) < 0 && !placeholder) cosearch.SetBackgroundColor(FALSE, kmiss);
        entities.UnlockWindowUpdate();
        entities.Invalidate();
    }
    UpdateData(FALSE);
}

void cqvdlg::reportsearch() {
    CWaitCursor wait;
    auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(krepsearch));
    CWnd* next = GetDlgItem(knext);
    if (!box) return;
    CString raw;
    box->GetWindowText(raw);
    char text[200];
    strncpyz(text, raw.GetString());
    if (std::strcmp(text, repplaceholder) != 0) box->SetBackgroundColor(FALSE, RGB(255, 255, 255));
    if (!text[0]) {
        if (next) next->EnableWindow(FALSE);
        return;
    }
    if (next) next->EnableWindow(TRUE);
    HTREEITEM sel = tree.GetSelectedItem();
    if (sel && stristr(tree.GetItemText(sel).GetString(), text)) return;
    searchon = 1;
    searchtree(nextitem(sel), nullptr, text, krepsearch);
}

void cqvdlg::OnNext() {
    CString raw;
    if (CWnd* box = GetDlgItem(krepsearch)) box->GetWindowText(raw);
    char text[200];
    strncpyz(text, raw.GetString());
    if (!text[0]) return;
    searchon = 1;
    searchtree(nextitem(tree.GetSelectedItem()), nullptr, text, krepsearch);
}

// The placeholder leaves a focused box and comes back to an empty one.
void cqvdlg::searchfocus(int id, int gained) {
    auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(id));
    if (!box) return;
    const char* placeholder = id == krepsearch ? repplaceholder : coplaceholder;
    CString text;
    box->GetWindowText(text);
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    if (gained) {
        cf.dwEffects = CFE_AUTOCOLOR;
        box->SetDefaultCharFormat(cf);
        if (std::strcmp(text.GetString(), placeholder) == 0) box->SetWindowText("");
    } else if (text.IsEmpty()) {
        // The grey first: the box draws text in the format it had when
        // the text came in.
        cf.dwEffects = 0;
        cf.crTextColor = kgrey;
        box->SetDefaultCharFormat(cf);
        box->SetWindowText(placeholder);
        box->SetBackgroundColor(FALSE, RGB(255, 255, 255));
    }
}

void cqvdlg::OnSetFocusCoSearch() { searchfocus(kcosearch, 1); }
void cqvdlg::OnKillFocusCoSearch() { searchfocus(kcosearch, 0); }
void cqvdlg::OnSetFocusRepSearch() { searchfocus(krepsearch, 1); }
void cqvdlg::OnKillFocusRepSearch() { searchfocus(krepsearch, 0); }

// ---- the divider ---------------------------------------------------------------------------------------

namespace {

bool hasgrid(int kind) { return kind != 7 && kind != 10 && kind != 15; }

}  // namespace

void cqvdlg::OnLButtonDown(UINT flags, CPoint pt) {
    if (!panehidden) {
        gaphit = insplitgap();
        if (gaphit && hasgrid(qvlayout)) {
            splitdrag = 1;
            ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
            SetCapture();
            CPoint screen = pt;
            ClientToScreen(&screen);
            dragstart = screen;
        }
    }
    cbaserepchart::OnLButtonDown(flags, pt);
}

void cqvdlg::OnMouseMove(UINT flags, CPoint pt) {
    if (splitdrag) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
        const CRect left = clientrect(this, &tree), right = clientrect(this, &grid);
        CRect client;
        GetClientRect(&client);
        // The divider follows only while it keeps its margins from the
        // left pane's left edge and the grid's right edge.
        if (pt.x > left.left + kdividermargin && pt.x < right.right - kdividermargin && client.Width() > 0) {
            splitratio = static_cast<int>(static_cast<long long>(pt.x) * 1000 / client.Width());
            if (nanchors > 0)
                ardlgapply(anchors, &nanchors, kanchors, m_hWnd, client.Width(), client.Height(), &arrange,
                           this);
            CPoint screen = pt;
            ClientToScreen(&screen);
            dragstart = screen;
            setsplitratio();
        }
    } else if (!panehidden && hasgrid(qvlayout) && insplitgap()) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
    }
    cbaserepchart::OnMouseMove(flags, pt);
}

void cqvdlg::OnLButtonUp(UINT flags, CPoint pt) {
    if (splitdrag) {
        splitdrag = 0;
        ::ReleaseCapture();
        if (lock.m_hWnd) lock.Invalidate();
    }
    cbaserepchart::OnLButtonUp(flags, pt);
}

// ---- following the document ---------------------------------------------------------------------------

void cqvdlg::armfromdocument() {
    crepdoc* doc = document();
    if (!doc) return;
    char code[400] = "", shade[20] = "", sel[2000] = "";
    doc->getreport(code, sizeof code, shade, sizeof shade);
    doc->gettitle(sel, sizeof sel);
    // Grid windows that take the report from the document (kinds 14, 16,
    // 17) or the entities (6, 12, 17) have no clicks of their own to arm
    // their run: a change in the document arms it.
    const bool report = qvlayout == 14 || qvlayout == 16 || qvlayout == 17;
    const bool entities = qvlayout == 6 || qvlayout == 12 || qvlayout == 17;
    if (report && (!streq(code, docreport) || !streq(shade, docshade))) changed = 1;
    if (entities && !streq(sel, docselection)) changed = 1;
    // The list that named the entities was cleared: the entity taken from
    // it goes as it went there, and its report with it.
    const bool cleared = entities && docselection[0] && !sel[0];
    strncpyz(docreport, code);
    strncpyz(docshade, shade);
    strncpyz(docselection, sel);
    if (cleared) forgetentity();
}
