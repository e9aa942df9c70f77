// csdialog: the set master and its manager, the maker tree and list, the
// checks and the callbacks that keep the selected-sets list in step.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "query/sets/csdialog.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

HTREEITEM itemof(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}
clistctrl::data_t dataof(HTREEITEM item) {
    return static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
}

// The level of a code padded to its full length (leading non-zero
// segments less one, as ctlmngr::countlevels) and its last non-zero
// segment's value (as ctlmngr::getlevel), in one pass. The padded code is
// read in place: the first len characters of code, then zeros up to total.
int codelevel(const char* code, int len, int total, const int* widths, int* value) {
    int off = 0, n = 0;
    *value = -1;
    for (int i = 0; i < ctlmngr::klevels && widths[i] > 0; off += widths[i], ++i) {
        int v = 0;
        for (int k = off; k < off + widths[i] && k < total; ++k) {
            const char c = k < len ? code[k] : '0';
            if (!tu::isdigit(static_cast<unsigned char>(c))) break;
            v = v * 10 + (c - '0');
        }
        if (v == 0) break;
        *value = v;
        ++n;
    }
    return n - 1;
}

}  // namespace

// ---- the set master ------------------------------------------------------------------------

void csdialog::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    char text[kwork];
    strncpyz(text, opt);
    char path[kfolder] = "";
    cparse p;
    p.set(text);
    while (p.skip(" \t"), p.more()) {
        char value[kfolder] = "";
        if (p.keyfield("-indproj", value) || p.keyfield("-btmast", value))
            getmasterfile(path, kfolder, value);
        else
            p.step();
    }
    delete manager;
    manager = new (std::nothrow) csetmngr(path, ndxname, codecol, levelfmt, desccol, extracol);
    ndxno = codecolno = desccolno = extracolno = -1;
    if (manager && manager->isloaded()) {
        crecol::cmaster& m = manager->master();
        ndxno = m.findndx(ndxname);
        codecolno = m.findcol(codecol);
        desccolno = m.findcol(desccol);
        extracolno = extracol[0] ? m.findcol(extracol) : -1;
    }
}

// ---- the maker tree ------------------------------------------------------------------------

int csdialog::loadsetstree() {
    if (!manager) return 0;
    makertree.bindudlr();
    const int rc = filltree(manager, &makertree, 0);
    if (makerlist.GetSafeHwnd() && makertree.GetSafeHwnd())
        manager->filllist(&makerlist, &makertree, manager->getlevelcount(), nullptr, 0);
    if (makerlist.GetSafeHwnd()) makerlist.Invalidate();
    if (makertree.GetSafeHwnd()) makertree.Invalidate();
    return rc;
}

int csdialog::filltree(csetmngr* m, ctreectrl* tree, int) {
    if (!m || !tree || !tree->GetSafeHwnd() || m->bindcolumns() != 0) return -1;
    CWaitCursor wait;
    crecol::cmaster& master = m->master();
    HTREEITEM parents[ctlmngr::klevels] = {};
    int widths[ctlmngr::klevels + 1] = {};
    for (int i = 0; i < ctlmngr::klevels; ++i) widths[i] = m->getwidth(i);
    const int total =
        m->gettotallength() < ctlmngr::kcodesize - 1 ? m->gettotallength() : ctlmngr::kcodesize - 1;
    const int filecol = extracol[0] ? master.findcol(extracol) : -1;
    const int ndx = master.findndx(ndxname), code = master.findcol(codecol), desc = master.findcol(desccol);
    tree->SetRedraw(FALSE);
    bool first = tree->GetCount() == 0;
    if (tree == &makertree && first) owncodes_.clear();
    char cut[ctreectrl::ktextsize];
    for (int rc = master.first(ndx); rc == 0; rc = master.next(ndx)) {
        // The code as padded with zeros to the full length, read in place.
        const char* value = master.getstr(code);
        int n = 0;
        while (value && n < total && value[n]) ++n;
        const char* text = master.getstr(desc);
        if (!text) text = "";
        int data = -1;
        int level = codelevel(value, n, total, widths, &data);
        if (level >= ctlmngr::klevels) level = ctlmngr::klevels - 1;
        const char* file = filecol >= 0 ? master.getstr(filecol) : nullptr;
        // Only a text starting with "N" or "n" can equal "N" ignoring case.
        const bool nocheck = file && (file[0] == 'N' || file[0] == 'n') && strieq(file, "N");
        const int image = nocheck ? knocheck : kunchecked;
        HTREEITEM parent = level > 0 ? parents[level - 1] : nullptr;
        // The text cut to the tree's size; copied only when longer.
        const char* shown = text;
        if (strnlen(text, sizeof cut) == sizeof cut) shown = strncpyz(cut, text);
        HTREEITEM item = first ? tree->insertitem(-1, parent, data, shown, image, image)
                               : tree->appenditem(parent, data, shown, image);
        first = false;
        if (item && level >= 0) parents[level] = item;
        // A code with other characters than digits in its first segment has
        // no segment values to give it back: the tree item keeps it.
        if (item && tree == &makertree && n > 0 && level < 0) owncodes_[dataof(item)] = std::string(value, n);
    }
    m->unbindcolumns();
    // Expanded while drawing is still held: one layout instead of one per
    // expanded item. The top items are all one level shows (what
    // expandtolevel(1) expands, without its walk of their children).
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->GetNextSiblingItem(i)) tree->Expand(i, TVE_EXPAND);
    if (HTREEITEM root = tree->GetRootItem()) tree->SelectItem(root);
    tree->SetRedraw(TRUE);
    return 0;
}

// ---- the selected-sets rows --------------------------------------------------------------

namespace {

std::string folded(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void csdialog::syncselindex() {
    if (selindexok_ && static_cast<int>(seldata_.size()) == sellist.GetItemCount() &&
        static_cast<int>(selnames_.size()) == sellist.GetItemCount())
        return;
    seldata_.clear();
    selnames_.clear();
    char name[krow];
    for (int row = 0; row < sellist.GetItemCount(); ++row) {
        seldata_.insert(sellist.getitemdata(row));
        selnames_.insert(folded(sellist.getitemtext(name, row, 0)));
    }
    selindexok_ = true;
}

int csdialog::addselrow(HTREEITEM item, const char* name, const char* type) {
    if (!sellist.GetSafeHwnd()) return 0;
    // The row text is cut to its buffer, and so is the name it is found by.
    char row[krow];
    std::snprintf(row, sizeof row, "|~|%ld||%s~%s", static_cast<long>(dataof(item)), name ? name : "", type);
    clistctrl::crecord parts;
    sellist.parserecord(parts, row);
    syncselindex();
    const std::string key = folded(parts.field(0));
    if (seldata_.count(dataof(item)) || selnames_.count(key)) {
        sellist.addrow(row, 1, -1, -2);
        selindexok_ = false;
    } else {
        sellist.addrow(row, 0, -1, -2);
        seldata_.insert(dataof(item));
        selnames_.insert(key);
    }
    return 0;
}

int csdialog::delselrow(HTREEITEM item) {
    if (!sellist.GetSafeHwnd()) return 0;
    if (sellist.deletebydata(dataof(item)) == 0) selindexok_ = false;
    return 0;
}

std::string csdialog::ownmakercode(HTREEITEM item) const {
    const auto at = owncodes_.find(dataof(item));
    return at == owncodes_.end() ? std::string() : at->second;
}

int csdialog::ischecked(HTREEITEM item) {
    int image = 0;
    if (makertree.getimage(&image, item) != 0) return 0;
    return image == knocheck ? 0 : image;
}

int csdialog::recordcode(int start, int end, HTREEITEM item, int checked, int counta, int countb) {
    return walk.record(start, end, item, checked, counta, countb);
}

// ---- checking ------------------------------------------------------------------------------

int csdialog::ccstcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                  int) {
    int image = 0;
    dlg->makertree.getimage(&image, item);
    if (onicon && image != knocheck && dlg->manager) {
        CWaitCursor wait;
        dlg->manager->markitem(&dlg->makertree, &dlg->makerlist, item, &state, modifier != 0 ? 1 : 0, 0);
    }
    if (dlg->makerlist.GetSafeHwnd()) {
        const int row = dlg->makerlist.findbydata(dataof(item));
        if (row >= 0)
            dlg->makerlist.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return 0;
}

int csdialog::ccstcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    if (image == kunchecked) {
        dlg->delselrow(item);
        if (!dlg->holdheader) dlg->updateselheader();
    } else if (image == kchecked) {
        dlg->addselrow(item, text, "ZANT");
        if (!dlg->holdheader) dlg->updateselheader();
    }
    return 0;
}

int csdialog::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage, int, int,
                                  int) {
    HTREEITEM item = itemof(data);
    int image = 0;
    if (!onimage || row < 0 || tree->getimage(&image, item) != 0 || image == knocheck) return 0;
    const int flipped = image == kunchecked ? kchecked : kunchecked;
    list->setimage(row, flipped);
    if (HTREEITEM parent = tree->GetParentItem(item)) tree->Expand(parent, TVE_EXPAND);
    tree->setimage(item, flipped);
    return 0;
}

int csdialog::clcb::onsetimage(CWnd*, int, clistctrl::data_t, const char*, int) { return 0; }

int csdialog::checksel() {
    if (!manager) return 0;
    CWaitCursor wait;
    HTREEITEM item = makertree.GetSelectedItem();
    if (!item) return 0;
    const int subtree = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
    manager->markitem(&makertree, &makerlist, item, &makercb.state, subtree, 1);
    return 0;
}

int csdialog::unselectsets() {
    if (manager) manager->clearmarks(&makertree, &makerlist, &makercb.state);
    if (makertree.GetSafeHwnd()) makertree.Invalidate();
    if (makerlist.GetSafeHwnd()) makerlist.Invalidate();
    return 0;
}

int csdialog::unselectusersets() {
    if (!userlist.GetSafeHwnd()) return 0;
    for (int row = 0; row < userlist.GetItemCount(); ++row) {
        if (userlist.getimage(row) != kchecked) continue;
        userlist.setimage(row, kunchecked);
        usertree.setimage(itemof(userlist.getitemdata(row)), kunchecked);
    }
    userlist.Invalidate();
    if (usertree.GetSafeHwnd()) usertree.Invalidate();
    return 0;
}
