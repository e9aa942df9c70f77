// cmnadlg: the industry marks and their codes, the lead managers, the deal
// buttons, both searches and the context menus.
#include <cstdio>
#include <cstring>
#include <string>

#include "qkit/selcmds.h"
#include "groupq/mnadlg.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "pwrp/cselmenu.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

namespace {

// Industry and lead-manager picks are kept as images on the tree items and list rows, and this
// code changes them from clicks, menu commands, deal buttons and recalled codes. Setting an image
// runs the callbacks, which add or drop the matching row in the two "selected" lists, so the
// operations never touch those lists themselves. Each operation calls updatecaption last, because
// the captions count the rows the callbacks have just changed. In the other direction getcodes
// walks the tree's marks through ismarked and record and builds the code text that selectcodes can
// later mark again.
constexpr COLORREF kgrey = RGB(192, 192, 192);
constexpr COLORREF kblack = RGB(0, 0, 0);

// The text of an edit trimmed of blanks and tabs at both ends.
void edittext(CWnd* dlg, int id, char (&buf)[cmnadlg::ksearchsize]) {
    // A text of blanks and tabs only comes out empty, which both searches treat as nothing
    // entered. Trimming comes before the copy into the smaller buffer, so leading blanks take no
    // room there.
    char text[2000] = "";
    dlg->GetDlgItemText(id, text, static_cast<int>(sizeof text));
    strtrimlr(text, text, " \t");
    strncpyz(buf, text);
}

bool startswith(const char* text, const char* prefix) {
    // The length test makes a text shorter than the prefix fail: "01" does not begin with "0101".
    const std::size_t n = std::strlen(prefix);
    return std::strlen(text) >= n && stricmpn(text, prefix, static_cast<int>(n)) == 0;
}

}  // namespace

// ---- callbacks ----------------------------------------------------------------------------------

int cmnadlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                               int) {
    // A click beside the icon changes no mark. With Ctrl (modifier 1) the mark goes to the item's
    // whole subtree, otherwise to the item alone; the selected list follows through maychangeimage
    // while markitem runs.
    if (!onicon || !dlg_->mngr_) return 0;
    CWaitCursor wait;
    dlg_->mngr_->markitem(&dlg_->tree, nullptr, item, &dlg_->scratch, modifier == 1 ? 1 : 0, 0);
    dlg_->updatecaption();
    dlg_->tree.Invalidate();
    dlg_->selind.Invalidate();
    return 0;
}

int cmnadlg::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    // The tree can change images before the selected list has a window, so the list is followed
    // only once it exists.
    if (dlg_->selind.GetSafeHwnd()) selcmds::followtick(dlg_->tree, dlg_->selind, item, text, image, -2);
    return 0;
}

int cmnadlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int, int) {
    if (!onimage || row < 0) return 0;
    CWaitCursor wait;
    // Anything but image 0 goes back to 0. Rows with the grey image 2 do not get here, since
    // enablemanagers disables the list along with them and a disabled window receives no mouse
    // input. The caption comes after setimage, whose callback changes the number of selected rows.
    dlg_->managers.setimage(row, dlg_->managers.getimage(row) == 0 ? 1 : 0);
    dlg_->updatecaption();
    return 0;
}

int cmnadlg::clcb::onsetimage(CWnd*, int row, clistctrl::data_t data, const char*, int image) {
    clistctrl& sel = dlg_->selmgr;
    if (!sel.GetSafeHwnd()) return 0;
    // Only images 0 and 1 change the selected list; image 2 (greyed) leaves its rows standing.
    // Whoever greys the managers must therefore set image 0 first.
    if (image == 0) {
        sel.deletebydata(data);
    } else if (image == 1) {
        char name[2000] = "";
        dlg_->managers.getitemtext(name, row, 0);
        char rec[2100];
        // The row's data value goes into the record as the key that deletebydata later looks for,
        // so it must be the same value as in the managers list. Data 7 and "Alpha Capital" give
        // "|~|7||Alpha Capital". The extra 100 bytes over the name's size hold the separators and
        // the number.
        std::snprintf(rec, sizeof rec, "|~|%ld||%s", static_cast<long>(data), name);
        sel.addrow(rec, 1, 0, -2);
    }
    sel.Invalidate();
    dlg_->managers.Invalidate();
    return 0;
}

// ---- captions, lead managers, deal buttons ------------------------------------------------------

void cmnadlg::updatecaption() {
    const struct {
        clistctrl* list;
        const char* format;
    } lists[] = {{&selind, "|.|0.Selected Industries: (%d/%d)..%d"},
                 {&selmgr, "|.|0.Selected Lead Managers: (%d/%d)..%d"}};
    for (const auto& l : lists) {
        if (!l.list->GetSafeHwnd()) continue;
        CRect r;
        l.list->GetClientRect(&r);
        char spec[200];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The caption is the list's column heading, so the whole column is set anew with the
        // client width as its last number: 3 rows in a list 240 wide give "|.|0.Selected
        // Industries: (3/200)..240". The first number counts rows, whereas getcodes counts entries
        // and takes a wholly marked subtree as one, so the two can differ for industries.
        std::snprintf(spec, sizeof spec, l.format, l.list->GetItemCount(), kmostcodes, r.Width());
#pragma GCC diagnostic pop
        l.list->setcolumns(spec);
    }
}

void cmnadlg::selectmanagers() {
    if (!managers.GetSafeHwnd()) return;
    CWaitCursor wait;
    for (int r = 0; r < managers.GetItemCount(); ++r) managers.setimage(r, 1);
    updatecaption();
}

void cmnadlg::unselectmanagers() {
    if (!managers.GetSafeHwnd()) return;
    CWaitCursor wait;
    for (int r = 0; r < managers.GetItemCount(); ++r) managers.setimage(r, 0);
    updatecaption();
}

void cmnadlg::enablemanagers(int on, int images) {
    for (int id : {kmgredit, kmgrlabel, kmgrsearch})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
    if (managers.GetSafeHwnd()) {
        managers.SetTextColor(on ? kblack : kgrey);
        // With images set, earlier ticks are lost either way, as every row becomes 0 or 2. Code
        // that ticks managers has to do so after the deal button has been handled.
        for (int r = 0; images && r < managers.GetItemCount(); ++r) managers.setimage(r, on ? 0 : 2);
        managers.EnableWindow(on ? TRUE : FALSE);
        managers.Invalidate();
    }
    if (selmgr.GetSafeHwnd()) selmgr.EnableWindow(on ? TRUE : FALSE);
}

void cmnadlg::ondealassets() {
    for (int id : {kshares, kmerger}) CheckDlgButton(id, BST_UNCHECKED);
    // The unmarking must come before the greying: setting image 0 makes onsetimage remove the
    // names from the selected list, while a direct change from 1 to 2 would leave them there. The
    // merger button keeps the same order.
    unselectmanagers();
    enablemanagers(0, 1);
}

void cmnadlg::ondealmerger() {
    for (int id : {kshares, kassets}) CheckDlgButton(id, BST_UNCHECKED);
    unselectmanagers();
    enablemanagers(0, 1);
}

void cmnadlg::ondealshares() {
    for (int id : {kassets, kmerger}) CheckDlgButton(id, BST_UNCHECKED);
    enablemanagers(1, 1);
}

// ---- industry marks and codes -------------------------------------------------------------------

int cmnadlg::unselectall() {
    if (!mngr_ || !tree.GetSafeHwnd()) return 0;
    CWaitCursor wait;
    {
        // The inner block ends the drawing hold before updatecaption sets the heading of the same
        // list.
        selcmds::holddraw hold(&selind);
        mngr_->unmarkall(&tree, nullptr, &scratch);
    }
    updatecaption();
    return 0;
}

char* cmnadlg::itemcode(char* buf, int size, HTREEITEM item, int pad) {
    // Without a manager the buffer is emptied, so a caller never goes on with the code of the item
    // before.
    if (!mngr_) {
        if (buf && size > 0) buf[0] = 0;
        return buf;
    }
    return mngr_->itemcode(buf, size, item, &tree, pad, nullptr);
}

// Codes are tried in order per item; a recall marks what it names and
// never takes a mark away, so recalling twice keeps the picks.
int cmnadlg::selectcodes(const char* codes) {
    if (!codes || !*codes || !mngr_ || !tree.GetSafeHwnd()) return 0;
    // Both vectors get one slot for each code, and an empty exact text means that the prefix in
    // the same slot counts. With a total length of 12, "0101" becomes "010100000000" and matches
    // that one code, while "0101*" keeps the prefix "0101" and matches every padded code beginning
    // with it.
    const int total = mngr_->gettotallength();
    std::vector<std::string> exact, prefixes;
    for (const std::string& c : groupq::splitlist(codes, '|', kmostcodes)) {
        if (const std::size_t star = c.find('*'); star != std::string::npos) {
            prefixes.push_back(c.substr(0, star));
            exact.emplace_back();
        } else {
            std::string e = c + "000000000000000000";
            if (static_cast<int>(e.size()) > total) e.resize(static_cast<std::size_t>(total));
            exact.push_back(e);
            prefixes.emplace_back();
        }
    }
    CWaitCursor wait;
    {
        selcmds::holddraw hold(&selind);
        char code[ctlmngr::kcodesize];
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
            itemcode(code, sizeof code, i, 1);
            for (std::size_t k = 0; k < exact.size(); ++k) {
                const bool hit = exact[k].empty() ? startswith(code, prefixes[k].c_str()) : exact[k] == code;
                if (hit) {
                    mngr_->markitem(&tree, nullptr, i, &scratch, 0, 1);
                    // One hit settles the item, so overlapping codes such as "01*" and "0101*"
                    // mark it once.
                    break;
                }
            }
        }
    }
    updatecaption();
    return 0;
}

int cmnadlg::ismarked(void* dlg, HTREEITEM item) {
    // An item whose image cannot be read counts as unmarked.
    int image = 0;
    return static_cast<cmnadlg*>(dlg)->tree.getimage(&image, item) == 0 && image != 0 ? 1 : 0;
}

// A wholly marked subtree is one entry at the start of its children's
// range; otherwise the item's entry follows its children's. Entries past
// the table are counted, not written.
int cmnadlg::record(void* dlg, int first, int next, HTREEITEM item, int, int count, int marked) {
    auto* d = static_cast<cmnadlg*>(dlg);
    // first is the slot where the subtree's entries begin and next the one after its children's.
    // With first 4, next 7 and all 4 items marked, the item takes slot 4 and the answer is 1, so
    // the children's entries fall away. With 3 of 4 marked it takes slot 7 and the answer is 4. A
    // single item is whole too, but gets no star because its count is 1.
    const bool all = count == marked;
    const int at = all ? first : next;
    if (at >= 0 && at < static_cast<int>(d->items_.size())) {
        d->items_[static_cast<std::size_t>(at)] = item;
        d->whole_[static_cast<std::size_t>(at)] = all && count > 1 ? 1 : 0;
        d->last_ = at;
    }
    return all ? 1 : next - first + 1;
}

int cmnadlg::getcodes(char* buf, int size, int* entries) {
    if (buf && size > 0) buf[0] = 0;
    items_.assign(kcapacity, nullptr);
    whole_.assign(kcapacity, 0);
    last_ = -1;
    int n = 0;
    if (tree.GetSafeHwnd() && mngr_) {
        cudlrwtv& u = tree.getudlr();
        n = u.visit(u.none(), ismarked, this, record, this, 0, 0);
    }
    if (entries) *entries = n;
    // This test also protects the loop below: fewer than 200 entries all lie inside the 6000 slots
    // of the table. The caller still gets the true count in entries, and buf stays empty.
    if (n >= kmostcodes) return -2;
    std::string out;
    char code[ctlmngr::kcodesize];
    for (int i = 0; i < n; ++i) {
        if (i) out += '|';
        out += itemcode(code, sizeof code, items_[static_cast<std::size_t>(i)], 0);
        if (whole_[static_cast<std::size_t>(i)]) out += '*';
    }
    // The text is built completely before its length is tested, so buf receives either the whole
    // list or nothing. Equal length is refused because the closing zero needs a byte.
    if (!buf || static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

// ---- searches -----------------------------------------------------------------------------------

int cmnadlg::onsearchindustry() {
    char text[ksearchsize];
    edittext(this, kindedit, text);
    if (!text[0]) {
        MessageBeep(MB_ICONINFORMATION);
        AfxMessageBox(knotext);
        return -1;
    }
    {
        // The block ends the wait cursor before a message box opens.
        CWaitCursor wait;
        if (tree.GetSafeHwnd() && searchtree(&tree, text, 0)) return 0;
    }
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox(knotfound);
    if (CWnd* edit = GetDlgItem(kindedit)) edit->SetFocus();
    return -1;
}

int cmnadlg::onsearchmanager() {
    char text[ksearchsize];
    edittext(this, kmgredit, text);
    if (!text[0]) {
        MessageBeep(MB_ICONINFORMATION);
        AfxMessageBox(knotext);
        return -1;
    }
    if (!managers.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    const int count = managers.GetItemCount();
    // The search goes on from the focused row, or else the selected one; found sets both states,
    // so pressing the button again moves to the next match.
    int start = managers.GetNextItem(-1, LVNI_FOCUSED);
    if (start < 0) start = managers.GetNextItem(-1, LVNI_SELECTED);
    char row[2000];
    auto found = [&](int r) {
        managers.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        managers.EnsureVisible(r, FALSE);
        return 0;
    };
    // With 5 rows and start 2 the order is 3, 4, 0, 1, and row 2 itself is tried last, below the
    // loop. Without a start row the single pass 0 to 4 covers everything, so it ends there instead
    // of wrapping. round permits only one wrap.
    for (int r = start + 1, round = 0; count > 0; ++r) {
        if (r >= count) {
            if (start < 0 || round) break;
            r = 0;
            round = 1;
        }
        if (r == start) break;
        managers.getitemtext(row, r, 0);
        if (strmatch(row, text) || startswith(row, text)) return found(r);
    }
    if (start >= 0 && strmatch(managers.getitemtext(row, start, 0), text)) return found(start);
    return -1;
}

// ---- menus --------------------------------------------------------------------------------------

void cmnadlg::treemenu(CPoint screen) {
    if (!tree.GetSafeHwnd() || tree.GetCount() == 0) return;
    CPoint pt = screen;
    tree.ScreenToClient(&pt);
    const HTREEITEM hit = tree.HitTest(pt);
    // The item under the pointer is selected first because runcommand works on the tree's selected
    // item, not on the click position.
    if (hit) tree.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(selcmds::kmenuitem)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    if (!hit) popup->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
    if (expandlevel >= 0)
        popup->CheckMenuItem(selcmds::kexpandfirst + static_cast<UINT>(expandlevel),
                             MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void cmnadlg::listmenu(CPoint screen) {
    if (!managers.GetSafeHwnd() || managers.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(cselmenu::kmenumarks)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
}

int cmnadlg::runcommand(UINT id) {
    using selcmds::kind;
    if (id == cselmenu::kselectall) {
        selectmanagers();
        return 1;
    }
    if (id == cselmenu::kunselectall) {
        unselectmanagers();
        return 1;
    }
    const selcmds::command c = selcmds::decode(id);
    switch (c.what) {
    case kind::none: return 0;
    case kind::alllevels: return 1;  // never offered here
    case kind::expand: {
        if (c.n > 6 || !tree.GetSafeHwnd()) return 1;
        CWaitCursor wait;
        {
            selcmds::holddraw hold(&tree);
            // The menu's n runs from 1 while levels run from 0: n 3 expands to level 2. The last
            // choice, n 6, passes 10 to reach deeper levels, yet is remembered as 5 so that
            // treemenu ticks the right entry.
            tree.expandtolevel(c.n == 6 ? 10 : c.n - 1);
        }
        expandlevel = c.n - 1;
        return 1;
    }
    case kind::collapse:
        if (tree.GetSafeHwnd()) collapsetree(&tree);
        return 1;
    case kind::unselect: unselectall(); return 1;
    default: break;
    }
    const HTREEITEM target = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
    if (!mngr_ || !target) return 1;
    if (c.what == kind::siblings) {
        CWaitCursor wait;
        mngr_->marksiblings(target, &tree, nullptr, 1, "");
        updatecaption();
        return 1;
    }
    {
        selcmds::holddraw hold(&selind);
        const int d = mngr_->getdepth(target, &tree);
        switch (c.what) {
        // n counts from the target's own level: for a target at depth 2, n 1 marks up to depth 2
        // and n 3 up to depth 4.
        case kind::selectlevel: mngr_->marksublevel(&tree, nullptr, target, &scratch, d + c.n - 1, 0); break;
        case kind::levelorlast: mngr_->marksublevel(&tree, nullptr, target, &scratch, d + c.n - 1, 1); break;
        case kind::last: mngr_->markleaves(&tree, nullptr, target, &scratch); break;
        default: break;
        }
    }
    updatecaption();
    return 1;
}

// ---- routing ------------------------------------------------------------------------------------

BOOL cmnadlg::OnCommand(WPARAM wp, LPARAM lp) {
    // Menu commands come with lp 0 and control notifications with the control's window, so a
    // control whose id equals a menu command is not mistaken for it.
    if (lp == 0 && runcommand(LOWORD(wp))) return TRUE;
    return cqdialog::OnCommand(wp, lp);
}

BOOL cmnadlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lp);
    if (nm && nm->code == NM_RCLICK &&
        (nm->idFrom == static_cast<UINT_PTR>(ktree) || nm->idFrom == static_cast<UINT_PTR>(kmanagers))) {
        CPoint pt;
        GetCursorPos(&pt);
        if (nm->idFrom == static_cast<UINT_PTR>(ktree))
            treemenu(pt);
        else
            listmenu(pt);
        *result = 1;
        return TRUE;
    }
    if (nm && nm->code == NM_DBLCLK && nm->idFrom == static_cast<UINT_PTR>(kselind)) {
        const int row = reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem;
        if (row >= 0 && mngr_) {
            // A selected row's data is its tree item. Toggling that item removes the row through
            // maychangeimage, so the row must not be used after this call. A double click below
            // the rows gives -1 and changes nothing.
            mngr_->markitem(&tree, nullptr, selcmds::toitem(selind.getitemdata(row)), &scratch, 0, 0);
            updatecaption();
        }
        return TRUE;
    }
    return cqdialog::OnNotify(wp, lp, result);
}
