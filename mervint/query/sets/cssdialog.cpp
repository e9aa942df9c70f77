// cssdialog: the editor's callbacks, buttons, menu and layout groups.
#include "query/sets/cssdialog.h"

#include <cstdint>
#include <cstdio>

#include "mfc/wnd/menu.h"
#include "textutil/strings.h"

namespace {

// These two are inverses: list rows store the handle of their tree item, and the callbacks turn it
// back to reach that item.
clistctrl::data_t dataof(HTREEITEM item) {
    return static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
}
HTREEITEM itemof(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}

}  // namespace

// Buttons and menu commands for the same action share one handler; messages without an entry here
// go on to csdialog's map.
BEGIN_MESSAGE_MAP(cssdialog, csdialog)
    ON_BN_CLICKED(cssdialog::ksave, &cssdialog::OnSave)
    ON_COMMAND(cssdialog::kcmdsave, &cssdialog::OnSave)
    ON_BN_CLICKED(cssdialog::kdelset, &cssdialog::OnDeleteSets)
    ON_COMMAND(cssdialog::kcmddelete, &cssdialog::OnDeleteSets)
    ON_BN_CLICKED(cssdialog::kdelcos, &cssdialog::OnDeleteCos)
    ON_COMMAND(cssdialog::kcmddelcos, &cssdialog::OnDeleteCos)
    ON_BN_CLICKED(cssdialog::kmakershow, &cssdialog::OnMakerShow)
    ON_BN_CLICKED(cssdialog::kusershow, &cssdialog::OnUserShow)
    ON_BN_CLICKED(cssdialog::kmakerunselect, &cssdialog::OnMakerUnselect)
    ON_BN_CLICKED(cssdialog::kuserunselect, &cssdialog::OnUserUnselect)
    ON_BN_CLICKED(cssdialog::kmakerview, &cssdialog::OnMakerView)
    ON_BN_CLICKED(cssdialog::kusersearch, &cssdialog::OnUserSearch)
    ON_NOTIFY(NM_RCLICK, csdialog::kcompanies, &cssdialog::OnCompanyRClick)
END_MESSAGE_MAP()

cssdialog::cssdialog(UINT template_id, CWnd* parent) : csdialog(template_id, parent) {
    // Installs this class's own callbacks for the maker list and the user tree, so clicks there
    // run ccslcb and custcb.
    makerlist.setqualifier(&makerlistcb, this);
    usertree.setqualifier(&usertreecb, this);
}

cssdialog::~cssdialog() = default;
cssdialog::custcb::~custcb() = default;
cssdialog::ccslcb::~ccslcb() = default;

BOOL cssdialog::OnInitDialog() {
    // Set before the base's initialisation, because setmasters passes the level format to the
    // manager when it creates one; a later change would not reach that manager.
    setlevelfmt("2|2|2|2|2|2|2|2");
    if (!csdialog::OnInitDialog()) return FALSE;
    if (makerlist.GetSafeHwnd()) makerlist.insertcolumn(0, "Click to Sort", 'l', 50, 0);
    const struct {
        int id;
        UINT icon;
    } icons[] = {{ksave, kiconsave}, {kdelcos, kicondelete}, {kdelset, kicondelete}};
    for (const auto& i : icons)
        if (auto* b = static_cast<CButton*>(GetDlgItem(i.id))) b->SetIcon(AfxLoadIconRes(i.icon));
    // Puts the save and delete buttons in line with the company list from the start: without rows
    // they are disabled.
    enablesave();
    return TRUE;
}

// ---- callbacks ---------------------------------------------------------------------------

int cssdialog::custcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    // Keeps the selected-sets list in step with the image: unchecking removes the row found by the
    // item's handle, checking adds one.
    if (image == kunchecked) {
        dlg->delselrow(item);
        dlg->updateselheader();
    } else if (image == kchecked) {
        // The set's name, then its folders up to the root, joined by " > ";
        // the row text is cut to its buffer.
        std::string joined = text ? text : "";
        char part[ctreectrl::ktextsize];
        // Walks from the item up to the root, so set abc in folder mine below usersets becomes
        // "abc > mine > usersets". The folders tell apart sets of the same name, which matters
        // because addselrow looks for existing rows by name too.
        for (HTREEITEM p = tree->GetParentItem(item); p; p = tree->GetParentItem(p)) {
            tree->getitemtext(part, p);
            joined += " > ";
            joined += part;
        }
        dlg->addselrow(item, joined.c_str(), "USER");
        dlg->updateselheader();
    }
    return 0;
}

// Flips one set and then the list row that carries the same handle. Clicks beside the icon, and
// items with knocheck, change nothing; modifier keys are ignored.
int cssdialog::custcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int, int, int) {
    int image = 0;
    if (!onicon || tree->getimage(&image, item) != 0 || image == knocheck) return 0;
    const int flipped = image == kunchecked ? kchecked : kunchecked;
    tree->setimage(item, flipped);
    list->setimagebydata(dataof(item), flipped);
    tree->Invalidate();
    return 0;
}

int cssdialog::ccslcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage, int,
                                     int, int) {
    HTREEITEM item = itemof(data);
    int image = 0;
    if (!onimage || row < 0 || !dlg->manager || tree->getimage(&image, item) != 0 || image == knocheck)
        return 0;
    CWaitCursor wait;
    // Uses the same mark state as the maker tree's clicks, checksel and unselectsets, so marks
    // made from the list and the tree are tracked together. The first 0 is the argument where
    // checksel passes its subtree flag, so a row click doesn't ask for the subtree.
    dlg->manager->markitem(tree, list, item, &dlg->makercb.state, 0, 0);
    return 0;
}

// ---- the base's operations with the save buttons in step ------------------------------------

void cssdialog::enablesave() {
    // A list whose window doesn't exist yet counts as empty. Code that adds or removes company
    // rows has to call this afterwards.
    const BOOL rows = companylist.GetSafeHwnd() && companylist.GetItemCount() > 0 ? TRUE : FALSE;
    for (int id : {ksave, kdelcos})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(rows);
}

// This and the next two run the base's operation first, because enablesave must see the new row
// count, and pass the base's result on.
int cssdialog::showsetcos(const char* path) {
    const int rc = csdialog::showsetcos(path);
    enablesave();
    return rc;
}

int cssdialog::showusercos(const char* path) {
    const int rc = csdialog::showusercos(path);
    enablesave();
    return rc;
}

int cssdialog::resetcompanies() {
    const int rc = csdialog::resetcompanies();
    enablesave();
    return rc;
}

int cssdialog::searchusersets(const char* text) { return text ? search(text, &userlist, &usertree) : -1; }

// ---- buttons ------------------------------------------------------------------------------

void cssdialog::OnMakerShow() {
    // A selection in either view is enough, since the list and the tree share one pane and
    // OnMakerView shows one of them at a time.
    const bool row = makerlist.GetSafeHwnd() && makerlist.GetNextItem(-1, LVNI_SELECTED) >= 0;
    const bool item = makertree.GetSafeHwnd() && makertree.GetSelectedItem();
    if (!row && !item)
        AfxMessageBox("Please Select one ZANT Set");
    else
        showsetcos(nullptr);
}

void cssdialog::OnUserShow() {
    const bool row = userlist.GetSafeHwnd() && userlist.GetNextItem(-1, LVNI_SELECTED) >= 0;
    const bool item = usertree.GetSafeHwnd() && usertree.GetSelectedItem();
    if (!row && !item)
        AfxMessageBox("Please Select one User Set");
    else
        showusercos(nullptr);
}

void cssdialog::OnMakerUnselect() {
    // The marks are cleared first, then the companies through this class's resetcompanies, which
    // also updates the save buttons.
    unselectsets();
    resetcompanies();
}

void cssdialog::OnUserUnselect() {
    unselectusersets();
    resetcompanies();
}

void cssdialog::OnMakerView() {
    // Read once before either window changes, so that one view is hidden as the other appears. The
    // caption names the view the next click brings: after switching to the tree it reads "List
    // View".
    const bool list = visible(kmakerlist) != 0;
    if (makerlist.GetSafeHwnd()) makerlist.ShowWindow(list ? SW_HIDE : SW_SHOW);
    if (makertree.GetSafeHwnd()) makertree.ShowWindow(list ? SW_SHOW : SW_HIDE);
    SetDlgItemText(kmakerview, list ? "&List View" : "&Tree View");
}

void cssdialog::OnUserSearch() {
    char text[kname + 200] = "";
    GetDlgItemText(kusersearchedit, text, static_cast<int>(sizeof text));
    // A search that reports anything but 0 returns the focus to the edit, ready for another text.
    if (searchusersets(text) != 0)
        if (CWnd* e = GetDlgItem(kusersearchedit)) e->SetFocus();
}

void cssdialog::OnCompanyRClick(NMHDR*, LRESULT* result) {
    if (companylist.GetItemCount() > 0) contextmenu(5);
    if (result) *result = 0;
}

int cssdialog::deletecompanies() {
    if (companylist.GetItemCount() == 0) {
        AfxMessageBox("No Companies Selected");
        return 0;
    }
    if (companylist.GetSelectedCount() == 0) {
        AfxMessageBox("Please Make Some Selection");
        return 0;
    }
    // Goes from the last row to the first because a deletion moves the later rows up. Going
    // forward with rows 2 and 3 selected, deleting 2 would make the old row 3 the new 2, and the
    // loop would step past it.
    for (int row = companylist.GetItemCount() - 1; row >= 0; --row)
        if (companylist.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) companylist.DeleteItem(row);
    showcount();
    enablesave();
    return 0;
}

// ---- the context menu -----------------------------------------------------------------------

int cssdialog::contextmenu(int source) {
    CMenu menu;
    CMenu* popup = nullptr;
    if (!basemenu(menu, popup, source)) return 0;
    // Stays -1 when no tree item is selected, which source 4 below treats like a set, not like a
    // node with knocheck.
    int image = -1;
    if (source == 4)
        if (HTREEITEM sel = usertree.GetSelectedItem()) usertree.getimage(&image, sel);
    switch (source) {
    case 1: popup->RemoveMenu(0, MF_BYPOSITION); break;
    case 3:
        popup->RemoveMenu(0, MF_BYPOSITION);
        popup->AppendMenu(MF_STRING, kcmddelete, "Delete User Sets");
        popup->AppendMenu(MF_STRING, kviewdesc, "View Description");
        break;
    case 4:
        if (image == knocheck) {
            popup->RemoveMenu(2, MF_BYPOSITION);
        } else {
            popup->AppendMenu(MF_STRING, kcmddelete, "Delete User Sets");
            popup->AppendMenu(MF_STRING, kviewdesc, "View Description");
        }
        break;
    case 5:
        // Position 0 is removed three times because the entries move up after each removal; this
        // takes away the first three.
        for (int i = 0; i < 3; ++i) popup->RemoveMenu(0, MF_BYPOSITION);
        popup->AppendMenu(MF_STRING, kcmdsave, "Save New User Set");
        popup->AppendMenu(MF_STRING, kcmddelcos, "Delete Selected Companies");
        break;
    default: break;
    }
    // With an empty user tree these commands have nothing to work on. Ids that the popup doesn't
    // contain are simply not found by EnableMenuItem.
    if ((source == 3 || source == 4) && !usertree.GetRootItem())
        for (UINT id : {kcollapseall, kunselectall, kshowcos, kcmddelete})
            popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    // Shown before the return, while the local menu object still exists.
    trackmenu(popup);
    return 0;
}

// ---- layout groups ------------------------------------------------------------------------

void cssdialog::placeid(int id, int x, int w) {
    // Moves a control sideways, keeping its top and height; a negative w keeps its width too. A
    // missing control is skipped.
    CWnd* c = GetDlgItem(id);
    if (!c) return;
    CRect r;
    c->GetWindowRect(&r);
    ScreenToClient(&r);
    c->MoveWindow(x, r.top, w < 0 ? r.Width() : w, r.Height(), TRUE);
}

namespace {

CRect rectof(CWnd* dlg, int id) {
    // A control that doesn't exist gives an empty rectangle, so its width counts as 0 in the
    // layouts below.
    CRect r;
    if (CWnd* c = dlg->GetDlgItem(id)) {
        c->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
    }
    return r;
}

}  // namespace

void cssdialog::relaymaker() {
    // The search row: label at pane 1's left edge, the button ending at
    // its right edge, the edit between them.
    const CRect label = rectof(this, kmakerlabel), button = rectof(this, kmakersearch);
    // With pane 1 from 3 to 303, a label of 60 and a button of 50, the label starts at 3, the edit
    // runs from 63 to 253 and the button from 253 to 303.
    placeid(kmakerlabel, pane1.left, -1);
    placeid(kmakersearch, pane1.right - button.Width(), -1);
    placeid(kmakeredit, pane1.left + label.Width(), pane1.Width() - label.Width() - button.Width());
    placeid(kcount, pane2.left, pane2.Width());
    // The maker buttons in thirds of pane 1, 3 pixels below it; the save
    // button on the same row at pane 2's left edge.
    const int third = pane1.Width() / 3;
    const int ids[] = {kmakershow, kmakerunselect, kmakerview};
    for (int i = 0; i < 3; ++i)
        if (CWnd* c = GetDlgItem(ids[i])) {
            const CRect r = rectof(this, ids[i]);
            c->MoveWindow(pane1.left + i * third, pane1.bottom + kgap,
                          i == 2 ? pane1.Width() - 2 * third : third, r.Height(), TRUE);
        }
    if (CWnd* c = GetDlgItem(ksave)) {
        const CRect r = rectof(this, ksave);
        c->MoveWindow(pane2.left + kgap, pane1.bottom + kgap, r.Width(), r.Height(), TRUE);
    }
}

void cssdialog::relayuser() {
    const CRect label = rectof(this, kuserlabel), del = rectof(this, kdelset);
    placeid(kuserlabel, pane3.left, -1);
    placeid(kusersearchedit, pane3.left + label.Width(), pane3.Width() - label.Width() - del.Width());
    // The search button gets the width of the delete button, the same width the edit leaves free
    // at the pane's right edge.
    placeid(kusersearch, pane3.right - del.Width(), del.Width());
    placeid(kcount, pane2.left, pane2.Width());
    placeid(kusershow, pane3.left, -1);
    // Measured after kusershow has moved, because the unselect button goes right below it with the
    // same width.
    const CRect show = rectof(this, kusershow);
    if (CWnd* c = GetDlgItem(kuserunselect))
        c->MoveWindow(pane3.left, show.bottom + kgap, show.Width(), rectof(this, kuserunselect).Height(),
                      TRUE);
    placeid(kdelset, pane3.right - del.Width(), -1);
    // Worked out from the right: with pane3.right at 900, a delete button of 60, a kgap of 3 and a
    // view button of 80, it starts at 757.
    placeid(kuserview, pane3.right - del.Width() - kgap - rectof(this, kuserview).Width(), -1);
    if (CWnd* c = GetDlgItem(kdelcos)) {
        const CRect r = rectof(this, kdelcos);
        c->MoveWindow(pane2.right - r.Width(), pane2.bottom + kgap, r.Width(), r.Height(), TRUE);
    }
}

void cssdialog::relaytitles() {
    // kcount is only repainted here; relaymaker and relayuser place it.
    placeid(ktitlemaker, pane1.left, pane1.Width());
    placeid(ktitleuser, pane3.left, pane3.Width());
    for (int id : {ktitlemaker, kcount, ktitleuser})
        if (CWnd* c = GetDlgItem(id)) c->Invalidate();
}

int cssdialog::placecontrol(HWND w, int x, int y, int cx, int cy, int repaint) {
    // The base goes first, as it owns the panes and titles. Its 0 can also mean that the dialog is
    // too small, so the size is tested again below.
    if (csdialog::placecontrol(w, x, y, cx, cy, repaint)) {
        CWnd* c = CWnd::FromHandle(w);
        const int id = c ? c->GetDlgCtrlID() : 0;
        if (id == ktitlemaker || id == ktitleuser) relaytitles();
        return 1;
    }
    CWnd* c = CWnd::FromHandle(w);
    CRect self;
    GetWindowRect(&self);
    if (!c || self.Width() < kminwidth || self.Height() < kminheight) return 0;
    switch (c->GetDlgCtrlID()) {
    case kmakeredit:
    case kmakersearch:
    case kmakershow:
    case kmakerunselect:
    case kmakerview:
    case ksave:
        // The proposed move supplies the row and height, then relaymaker corrects the horizontal
        // places from pane 1. The group is laid out again for each of these controls, so the final
        // layout doesn't depend on which one comes last.
        c->MoveWindow(x, y, cx, cy, repaint);
        relaymaker();
        return 1;
    case kuserlabel:
    case kusersearchedit:
    case kusershow:
    case kuserunselect:
    case kuserview:
    case kdelcos:
        c->MoveWindow(x, y, cx, cy, repaint);
        relayuser();
        return 1;
    default: return 0;
    }
}

int cssdialog::onbuttondown(UINT flags, int x, int y) {
    const int bar = hitsplitter(x, y);
    // Reset for each press, so a span from an earlier drag can't carry over. At -1 the base falls
    // back to pane 1's height; otherwise the bar reaches from the search row down to the lower
    // buttons.
    spantop = spanbottom = -1;
    if (bar == 1 && GetDlgItem(kmakersearch) && GetDlgItem(kmakerunselect)) {
        spantop = rectof(this, kmakersearch).top;
        spanbottom = rectof(this, kmakerunselect).bottom;
    } else if (bar == 2 && GetDlgItem(kusersearch) && GetDlgItem(kdelset)) {
        spantop = rectof(this, kusersearch).top;
        spanbottom = rectof(this, kdelset).bottom;
    }
    // The base reads the spans while building barrect, so they have to be set before this call.
    return csdialog::onbuttondown(flags, x, y);
}

int cssdialog::movesplitter(UINT flags, int x, int y) {
    if (!dragging) return 0;
    const int bar = hitbar;
    // Has to come first: it moves the panes and updates their rectangles, from which the controls
    // around them are then placed. Bar 1 affects the maker group, bar 2 the user group, and the
    // titles follow in either case.
    csdialog::movesplitter(flags, x, y);
    if (bar == 1)
        relaymaker();
    else if (bar == 2)
        relayuser();
    relaytitles();
    updatepanes(0);
    return 0;
}
