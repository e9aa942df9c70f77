// cgrpdlg: the user group tree (groups at the top level, products under
// them), its name and membership rules, the "-groupinfo" text, the group
// commands and the group files (".pgp": "SGP", name, padded codes, "EGP").
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "qkit/selcmds.h"
#include "core/cglob.h"
#include "groupq/grpdlg.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "query/showqueryerr.h"
#include "streams/filecopy.h"
#include "streams/oflags.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"
#include "win32/wintime.h"

namespace {

// A null pointer counts as empty, and a string of nothing but spaces and tabs comes back empty; "
// Fund A\t" gives "Fund A". Other white space, such as a line end, is kept.
std::string trim(const char* s) {
    std::string t = s ? s : "";
    const std::size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

std::string itemtext(const ctreectrl& tree, HTREEITEM item) {
    char text[ctreectrl::ktextsize] = "";
    tree.getitemtext(text, item);
    return text;
}

// A file's name without folder and extension.
std::string filebase(const char* path) {
    // Both slash kinds end a folder, and just the last dot is cut: "x\\a.b.pgp" gives "a.b".
    std::string p = path ? path : "";
    const std::size_t slash = p.find_last_of("/\\");
    if (slash != std::string::npos) p = p.substr(slash + 1);
    const std::size_t dot = p.find_last_of('.');
    return dot == std::string::npos ? p : p.substr(0, dot);
}

std::string temppath(const std::string& name, const char* ext) {
    return std::string(glob.tmpdir) + "//" + name + ext;
}

}  // namespace

// ---- the group tree's callback ------------------------------------------------------------------

cgrpdlg::cgcb::~cgcb() = default;

int cgrpdlg::cgcb::lbuttondown(void*, HTREEITEM item, data_t data, const char*, int onicon, int, int, int) {
    // Only a click on a group's icon ticks or unticks it.
    if (!item || !onicon || dlg_->groups.GetParentItem(item)) return 0;
    // A group's item data is its tick state, so the value handed in decides the new one. A
    // member's data is a product handle instead, which is why items with a parent were turned away
    // above.
    dlg_->settick(item, data ? 0 : 1);
    return 0;
}

int cgrpdlg::cgcb::begindrag(void*, HTREEITEM item, data_t, const char*, int, int, int) {
    // GetKeyState is negative while the key is down, so the second argument is 1 for a drag with
    // Ctrl held.
    dlg_->begingroupdrag(item, ::GetKeyState(VK_CONTROL) < 0 ? 1 : 0);
    return 1;  // the tree never moves items itself
}

// ---- items --------------------------------------------------------------------------------------

HTREEITEM cgrpdlg::productof(HTREEITEM member) const {
    // Meant for members: their data is the handle of an item in the picker tree, stored by
    // addmember. A group's data is its 0 or 1 tick and must not be read as a handle.
    ctreectrl::data_t d = 0;
    if (!member || groups.getitemdata(&d, member) != 0) return nullptr;
    return selcmds::toitem(d);
}

HTREEITEM cgrpdlg::grouproot(HTREEITEM item) const {
    if (!item) return nullptr;
    // Climbs until an item has no parent, so a group returns itself and a member returns its
    // group.
    for (HTREEITEM p = groups.GetParentItem(item); p; p = groups.GetParentItem(item)) item = p;
    return item;
}

int cgrpdlg::isticked(HTREEITEM group) const {
    ctreectrl::data_t d = 0;
    return group && groups.getitemdata(&d, group) == 0 && d == 1 ? 1 : 0;
}

// Item data and image hold the same 0 or 1 and must change together: isticked reads the data, the
// user sees the image.
void cgrpdlg::settick(HTREEITEM group, int on) {
    if (!group) return;
    groups.setitemdata(group, on ? 1 : 0);
    groups.setimage(group, on ? 1 : 0);
    groupschanged();
}

void cgrpdlg::groupschanged() {
    // Index 1 of the unit refresh is the product category, held in stale[0]; stale[1] is the other
    // one. Both depend on the ticked groups, so both are marked, and ontimer2 clears just the one
    // on show.
    stale[0] = stale[1] = 1;
    restarttimer(kunitms);
}

// With pad 1 the code has the padded form that group files hold and findproduct compares; with pad
// 0 it is the short form used for the command text and for overlap tests. Without a manager or
// product the result is empty.
std::string cgrpdlg::productcode(HTREEITEM product, int pad) {
    ctlmngr* m = picker.manager();
    if (!m || !product) return "";
    char code[ctlmngr::kcodesize] = "";
    m->itemcode(code, sizeof code, product, &picker.tree, pad, "");
    return code;
}

// Makes no check of its own: readgroupfile and recallgroups call canaddproduct first. The member
// keeps the product's handle, not its code, so codes are worked out from the picker tree whenever
// they are needed.
HTREEITEM cgrpdlg::addmember(HTREEITEM group, HTREEITEM product) {
    const std::string text = itemtext(picker.tree, product);
    HTREEITEM m = groups.insertitem(-1, group, selcmds::todata(product), text.c_str(), 2, 2);
    groupschanged();
    return m;
}

std::string cgrpdlg::defaultname() const {
    // Takes the lowest free number: with "Group 1" and "Group 3" present the result is "Group 2".
    // The loop ends because the tree holds a finite number of groups.
    for (int n = 1;; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "Group %d", n);
        bool used = false;
        for (HTREEITEM g = groups.GetRootItem(); g && !used; g = groups.GetNextSiblingItem(g))
            used = itemtext(groups, g) == name;
        if (!used) return name;
    }
}

// The item itself is left out of the comparison, so a group can keep its own name in a rename. A
// null item, as addgroup passes, compares with all groups. Both sides are trimmed first.
int cgrpdlg::isuniquename(HTREEITEM item, const char* name) const {
    const std::string want = trim(name);
    for (HTREEITEM g = groups.GetRootItem(); g; g = groups.GetNextSiblingItem(g)) {
        if (g == item) continue;
        if (strieq(trim(itemtext(groups, g).c_str()).c_str(), want.c_str())) return 0;
    }
    return 1;
}

// Expects text already passed through trim; a name of blanks arrives empty and fails here.
int cgrpdlg::isgoodname(HTREEITEM item, const std::string& trimmed) const {
    return !trimmed.empty() && trimmed.find_first_of(kbadnamechars) == std::string::npos &&
           isuniquename(item, trimmed.c_str());
}

// A null name asks for a fresh default one. A given name returns the group that has it, if there
// is one, so that reading a file or a command adds members to it instead of making a second group.
// Null means no tree window, a refused name or a failed insert.
HTREEITEM cgrpdlg::addgroup(const char* name) {
    if (!groups.GetSafeHwnd()) return nullptr;
    std::string text;
    if (name) {
        // This search has to come before isgoodname, which would refuse the name of an existing
        // group as not unique.
        const std::string t = trim(name);
        for (HTREEITEM g = groups.GetRootItem(); g; g = groups.GetNextSiblingItem(g))
            if (itemtext(groups, g) == t) return g;
        // Names from files and recalled commands follow the rename rule:
        // a "|", "@", "{" or "}" would split the "-groupinfo" text.
        if (!isgoodname(nullptr, t)) {
            dlog("cgrpdlg::addgroup: group name '%s' refused", t.c_str());
            return nullptr;
        }
        text = t;
    } else {
        text = defaultname();
    }
    // Data 0 and image 0 make the new group unticked. No groupschanged call is made here; callers
    // that need the units rebuilt make it themselves.
    HTREEITEM g = groups.insertitem(-1, nullptr, 0, text.c_str(), 0, 0);
    // The first item of an empty tree resets the tree's style; group names
    // stay editable.
    groups.ModifyStyle(0, TVS_EDITLABELS);
    if (g) {
        groups.SelectItem(g);
        groups.Invalidate();
    }
    return g;
}

// Goes down the picker tree one level at a time, matching a longer prefix of the padded code at
// each step. With level widths 2 and 2, "1203" first matches the top item "1200" on "12", then its
// child "1203" on all four. "1200" itself is found at the top level.
HTREEITEM cgrpdlg::findproduct(const char* padded) {
    ctlmngr* m = picker.manager();
    if (!m || !padded || !*padded) return nullptr;
    const std::string want = padded;
    int n = 0, depth = 0;
    for (HTREEITEM level = picker.tree.GetRootItem(); level; ++depth) {
        // The running sum of the level widths is the length of the prefix that identifies an item
        // at this depth.
        n += m->getwidth(depth);
        // A code shorter than the prefix cannot name an item this deep, and a prefix of no
        // characters would match the first item.
        if (n <= 0 || n > static_cast<int>(want.size())) return nullptr;
        HTREEITEM match = nullptr;
        std::string code;
        for (HTREEITEM h = level; h && !match; h = picker.tree.GetNextSiblingItem(h)) {
            code = productcode(h, 1);
            if (code.compare(0, static_cast<std::size_t>(n), want, 0, static_cast<std::size_t>(n)) == 0)
                match = h;
        }
        if (!match) return nullptr;
        // The loop stops at the match, so code still holds that item's full padded code. Equality
        // means the wanted code ends at this level; otherwise the search goes on among the
        // children.
        if (code == want) return match;
        level = picker.tree.GetChildItem(match);
    }
    return nullptr;
}

// Returns 1 when the product may join the group. The tests run in order: same text already
// present, product found in the picker tree, code overlapping a member's. With report 0 the two
// clashes are refused without a message box. The product found becomes the picker tree's
// selection, even if the overlap test then fails.
int cgrpdlg::canaddproduct(HTREEITEM group, const char* text, int report) {
    if (!group || !text) return 0;
    for (HTREEITEM c = groups.GetChildItem(group); c; c = groups.GetNextSiblingItem(c)) {
        if (!strieq(itemtext(groups, c).c_str(), text)) continue;
        if (report) {
            char msg[ctreectrl::ktextsize + 100];
            std::snprintf(msg, sizeof msg, kpresent, text);
            MessageBox(msg, kaddcaption, MB_ICONERROR);
        }
        return 0;
    }
    HTREEITEM product = picker.tree.finditem(text, 0);
    // The item found must carry exactly the trimmed text, so a looser match by finditem is not
    // accepted.
    if (!product || itemtext(picker.tree, product) != trim(text)) return 0;
    picker.tree.SelectItem(product);
    const std::string code = productcode(product, 0);
    for (HTREEITEM c = groups.GetChildItem(group); c; c = groups.GetNextSiblingItem(c)) {
        const std::string other = productcode(productof(c), 0);
        // Comparing over the shorter length catches a clash in both directions: "12" overlaps
        // "1203" whichever is already a member, while "12" and "13" do not. An empty code is
        // skipped, as zero characters would match everything.
        const std::size_t n = std::min(other.size(), code.size());
        if (n == 0 || stricmpn(other.c_str(), code.c_str(), static_cast<int>(n)) != 0) continue;
        if (report) {
            const std::string member = itemtext(groups, c);
            char msg[2 * ctreectrl::ktextsize + 100];
            std::snprintf(msg, sizeof msg, kdouble, member.c_str(), text);
            MessageBox(msg, kaddcaption, MB_ICONERROR);
        }
        return 0;
    }
    return 1;
}

// Yields text such as "-groupinfo{A@12*,1305|B@14}" and 0. Otherwise out stays empty and the
// result tells why: -1 no groups, -2 a ticked group without members, -3 too many ticked, -4 none
// ticked, -5 too many members in one group. The walk stops at once for -5, so it wins over the
// others.
int cgrpdlg::buildgroupinfo(std::string& out) {
    out.clear();
    if (!groups.GetSafeHwnd() || !groups.GetRootItem()) return -1;
    std::string text;
    int ticked = 0, empty = 0;
    for (HTREEITEM g = groups.GetRootItem(); g; g = groups.GetNextSiblingItem(g)) {
        if (!isticked(g)) continue;
        ++ticked;
        std::string codes;
        int members = 0;
        for (HTREEITEM c = groups.GetChildItem(g); c; c = groups.GetNextSiblingItem(c)) {
            if (++members > kmaxmembers) return -5;
            HTREEITEM product = productof(c);
            if (members > 1) codes += ',';
            codes += productcode(product, 0);
            // The star marks a product that has items under it; recallgroups cuts it off again
            // before looking the code up.
            if (product && picker.tree.ItemHasChildren(product)) codes += '*';
        }
        if (!members) empty = 1;
        text += itemtext(groups, g) + "@" + codes + "|";
    }
    if (!ticked) return -4;
    if (empty) return -2;
    if (ticked > kmaxticked) return -3;
    // Drops the "|" after the last group. The text cannot be empty here, since at least one ticked
    // group was written.
    text.pop_back();
    out = "-groupinfo{" + text + "}";
    return 0;
}

// ---- renaming -----------------------------------------------------------------------------------

int cgrpdlg::beginlabeledit(HTREEITEM item) {
    if (!item || groups.GetParentItem(item)) return 1;  // members keep their product's text
    // Stays set until endlabeledit clears it; a return of 1 above refuses the edit, 0 lets it
    // start.
    labelediting = 1;
    oldname = itemtext(groups, item);
    return 0;
}

int cgrpdlg::endlabeledit(HTREEITEM item, const char* text) {
    dlog("ENTR OnEndlabeleditUtree()");
    labelediting = 0;
    // A null text, which the tree control sends for a cancelled edit, becomes empty here, fails
    // isgoodname and gives 0.
    const std::string t = trim(text);
    int ok = item && !groups.GetParentItem(item) && isgoodname(item, t) ? 1 : 0;
    dlog("QUIT OnEndlabeleditUtree()");
    return ok;
}

// ---- commands -----------------------------------------------------------------------------------

void cgrpdlg::onaddnew() {
    // addgroup selects the new group, and onrename works on the selection, so this order opens the
    // new group's name for editing.
    addgroup(nullptr);
    groups.SetFocus();
    onrename();
}

void cgrpdlg::onrename() {
    HTREEITEM item = groups.GetSafeHwnd() ? groups.GetSelectedItem() : nullptr;
    if (!item || groups.GetParentItem(item)) return;
    groups.SetFocus();
    // The flag is set just when the edit really opened, because endlabeledit is what resets it.
    if (groups.EditLabel(item)) labelediting = 1;
}

void cgrpdlg::ondelete() {
    HTREEITEM item = groups.GetSafeHwnd() ? groups.GetSelectedItem() : nullptr;
    if (!item) return;
    groups.deleteitem(item);
    groupschanged();
}

void cgrpdlg::ondeleteall() {
    if (!groups.GetSafeHwnd()) return;
    groups.deleteall();
    groupschanged();
}

void cgrpdlg::onunselect() {
    if (!groups.GetSafeHwnd() || !groups.GetRootItem()) return;
    // Ticked groups alone go through settick, so with none ticked the timer is not restarted.
    for (HTREEITEM g = groups.GetRootItem(); g; g = groups.GetNextSiblingItem(g))
        if (isticked(g)) settick(g, 0);
}

void cgrpdlg::groupmenu(CPoint screen) {
    if (!groups.GetSafeHwnd()) return;
    // The hit test needs client coordinates, while the popup at the end is placed with the
    // untouched screen point.
    CPoint pt = screen;
    groups.ScreenToClient(&pt);
    const HTREEITEM hit = groups.HitTest(pt);
    // The delete and rename commands act on the selected item, so the item under the pointer is
    // selected before the menu opens.
    if (hit) groups.SelectItem(hit);
    CMenu menu;
    if (!menu.LoadMenu(kgroupmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Off any item there is nothing to delete or rename; on a member, rename alone is greyed, in
    // line with beginlabeledit.
    if (!hit) {
        popup->EnableMenuItem(kdelete, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(krename, MF_BYCOMMAND | MF_GRAYED);
    } else if (groups.GetParentItem(hit)) {
        popup->EnableMenuItem(krename, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!groups.GetRootItem()) {
        popup->EnableMenuItem(ksave, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(kdeleteall, MF_BYCOMMAND | MF_GRAYED);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// ---- group files --------------------------------------------------------------------------------

int cgrpdlg::writegroupfile(const char* path, int tickedonly) {
    // Binary mode keeps the "\r\n" written below as it stands. The result is the number of groups
    // written, or -1 if the file did not open; 0 is possible when just ticked groups are asked
    // for.
    std::FILE* f = hostfopen(path, "wb");
    if (!f) return -1;
    int written = 0;
    for (HTREEITEM g = groups.GetRootItem(); g; g = groups.GetNextSiblingItem(g)) {
        if (tickedonly && !isticked(g)) continue;
        const std::string name = itemtext(groups, g);
        // The reader skips blank lines, so a nameless group would have its first code read back as
        // its name.
        if (name.empty()) continue;
        std::fprintf(f, "SGP\r\n%s\r\n", name.c_str());
        for (HTREEITEM c = groups.GetChildItem(g); c; c = groups.GetNextSiblingItem(c))
            std::fprintf(f, "%s\r\n", productcode(productof(c), 1).c_str());
        std::fprintf(f, "EGP\r\n");
        ++written;
    }
    std::fclose(f);
    return written;
}

// Adds to the groups already in the tree; callers that want a replacement empty it first. Returns
// -1 if the file cannot be opened or copied, and 0 once it has been read, even if no group or
// product in it was accepted.
int cgrpdlg::readgroupfile(const char* path) {
    if (!path || !*path) return -1;
    if (std::FILE* probe = hostfopen(path, "rb"))
        std::fclose(probe);
    else
        return -1;
    // Reading is done from a copy in the temporary folder, named after the file with ".txt". If
    // the path given is already that name, the copy step is left out.
    const std::string copy = temppath(filebase(path), ".txt");
    if (copy != path && copyfile(copy.c_str(), path) != 0) return -1;
    std::FILE* f = hostfopen(copy.c_str(), "rb");
    if (!f) return -1;
    // Room for klinesize characters, the newline and the closing null that fgets adds.
    std::vector<char> line(klinesize + 2);
    HTREEITEM group = nullptr;
    bool ingroup = false, skipping = false;
    while (std::fgets(line.data(), static_cast<int>(line.size()), f)) {
        const std::size_t len = std::strlen(line.data());
        const bool whole = len > 0 && line[len - 1] == '\n';
        const bool wasskipping = skipping;
        // An overlong line arrives in pieces: the first sets the flag and is logged, the later
        // ones are dropped, and the piece with the newline clears the flag. The end-of-file test
        // lets a last line without a newline count as complete.
        skipping = !whole && !std::feof(f);  // the rest of an overlong line
        if (wasskipping) continue;
        if (skipping) {
            dlog("cgrpdlg::readgroupfile: a line of more than %d characters skipped", klinesize);
            continue;
        }
        line[std::strcspn(line.data(), "\r\n")] = 0;
        const char* t = line.data();
        // "SGP" is passed over like a blank line; what opens a group is the first other line at
        // the start of the file or after "EGP".
        if (!*t || strieq(t, "SGP")) continue;
        if (strieq(t, "EGP")) {
            ingroup = false;
            group = nullptr;
            continue;
        }
        if (!ingroup) {
            // Set even when addgroup refuses the name, so that the codes that follow are not taken
            // for group names.
            ingroup = true;
            group = addgroup(t);
            continue;
        }
        if (!group) continue;  // a group whose name was refused
        HTREEITEM product = findproduct(t);
        if (!product) continue;
        // Codes not in the picker tree were dropped above; a product that repeats or overlaps a
        // member is dropped here, without a message because report is 0.
        if (canaddproduct(group, itemtext(picker.tree, product).c_str(), 0)) addmember(group, product);
    }
    std::fclose(f);
    return 0;
}

int cgrpdlg::loadusergroups() {
    if (!groups.GetSafeHwnd()) return -1;
    {
        selcmds::holddraw hold(&groups);
        groups.deleteall();
        // The result is not checked: if the file is absent or yields no group, the next line
        // supplies one default group.
        readgroupfile((std::string(glob.workdir) + "\\products.pgp").c_str());
        if (!groups.GetRootItem()) addgroup(nullptr);
    }
    groupschanged();
    return 0;
}

namespace {

// The listing of the analyst's group files, then the server user-files
// dialog; the chosen path, or "" when cancelled.
std::string askserverfile(CWnd* owner, const char* title, const char* filter, int fresh) {
    char listing[cglob::kfolder + 32];
    std::snprintf(listing, sizeof listing, "%s\\%s", glob.tmpdir, "usergrp.lst");
    // With fresh set, the listing of an earlier call is removed before the download, so the dialog
    // cannot be given that old one.
    if (fresh) ::DeleteFileA(listing);
    getclientwebtask().downlfileas(listing, "usergrp", "", "listing", nullptr);
    cusrfiledlg dlg(title, listing, "usergrp", filter, "group", 1, 0, owner);
    if (dlg.DoModal() != IDOK) return "";
    return dlg.getpath();
}

// The chosen server path's file name (without extension) when it is a
// plain name; else "" after a log line.
std::string plainbase(const std::string& chosen) {
    // Just the last part of the path is tested, since onsave builds its local file name from it;
    // an empty result makes the caller stop.
    const std::string base = filebase(chosen.c_str());
    if (!mx::link::plainname(base.c_str())) {
        dlog("cgrpdlg: file name '%s' refused", chosen.c_str());
        return "";
    }
    return base;
}

std::string lower(std::string s) {
    // The cast keeps characters above 127 from reaching tolower as negative values where char is
    // signed.
    for (char& c : s) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void cgrpdlg::onsave() {
    if (!groups.GetSafeHwnd() || !groups.GetRootItem()) {
        showqueryerr(22, 0, "");
        return;
    }
    const std::string chosen = askserverfile(this, "Save File", "|Userset Files (*.pgp)", 0);
    if (chosen.empty()) return;
    CWaitCursor wait;
    // Tested again after the dialog. The picker tree must be filled too, because the codes written
    // come from its items.
    if (!picker.tree.GetRootItem() || !groups.GetRootItem()) return;
    const std::string base = plainbase(chosen);
    if (base.empty()) return;
    const std::string path = temppath(base, ".txt");
    // The local file is just a carrier: the upload goes under the whole chosen path in lower case,
    // and the local file is deleted whether or not it was written.
    if (writegroupfile(path.c_str(), 0) >= 0)
        getclientwebtask().uploadfile(path.c_str(), "usergrp", lower(chosen).c_str());
    ::DeleteFileA(path.c_str());
}

void cgrpdlg::onsaveselected() {
    int written = 0;
    const std::string path = temppath("grp", ".pgp");
    // The file is written before a name is asked for, so the count shows whether there is anything
    // to save. Zero or less ends the command before the dialog opens.
    if (groups.GetSafeHwnd() && groups.GetRootItem())
        written = writegroupfile(path.c_str(), 1);
    else
        showqueryerr(22, 0, "");
    if (written <= 0) {
        ::DeleteFileA(path.c_str());
        AfxMessageBox(kselectgroup, MB_ICONEXCLAMATION);
        return;
    }
    const std::string chosen = askserverfile(this, "Save File", "|Userset Files (*.pgp)", 0);
    // Cancelling skips the upload alone; the temporary file is still deleted below.
    if (!chosen.empty()) {
        CWaitCursor wait;
        getclientwebtask().uploadfile(path.c_str(), "usergrp", lower(chosen).c_str());
    }
    ::DeleteFileA(path.c_str());
}

void cgrpdlg::onimport() {
    const std::string chosen = askserverfile(this, "Load File", "|UserBatch Files (*.pgp)", 1);
    if (chosen.empty()) return;
    CWaitCursor wait;
    // Unlike plainbase, this keeps the extension, so the whole file name is tested and used
    // locally.
    std::string name = chosen;
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (!mx::link::plainname(name.c_str())) {
        dlog("cgrpdlg::onimport: file name '%s' refused", chosen.c_str());
        return;
    }
    char out[cglob::kfolder + 300];
    // The tick count, held to eight digits, goes before the name so that repeated imports get
    // different local files: 123456789 and "a.pgp" give "23456789a.pgp".
    std::snprintf(out, sizeof out, "%s\\%08ld%s", glob.tmpdir,
                  static_cast<long>(::GetTickCount() % 100000000u), name.c_str());
    if (glob.extractfromkdf(out, chosen.c_str(), "usergrp") != 0) return;
    if (std::FILE* probe = hostfopen(out, "rb"))
        std::fclose(probe);
    else
        return;
    // Nothing is deleted first, so an import merges with the groups present.
    readgroupfile(out);
    groupschanged();
}

// ---- recall -------------------------------------------------------------------------------------

void cgrpdlg::recallgroups(const char* info, int loading) {
    // Takes the list in the form buildgroupinfo puts between the braces and replaces all groups
    // with it. The picker tree must be filled first, as every code is looked up there. With
    // loading set, no question is asked and the groups of products.pgp are added afterwards.
    if (!info || !*info || !picker.tree.GetSafeHwnd() || !picker.tree.GetRootItem()) return;
    if (!loading && mastersloaded() && AfxMessageBox(kreplacegroups, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    {
        selcmds::holddraw hold(&groups);
        groups.deleteall();
        if (std::strlen(info) >= static_cast<std::size_t>(krecalltext))
            dlog("cgrpdlg: recalled groups beyond %d characters ignored", krecalltext);
        // Whole groups and codes only: a cut name or code would bring back
        // another group or product than the command named.
        std::string text = info;
        if (text.size() >= static_cast<std::size_t>(krecalltext)) {
            // Cuts at the last "|" within the limit. With a limit of 10, "A@12|B@1305" has 11
            // characters and becomes "A@12"; if there is no "|" in range, nothing is recalled.
            const std::size_t cut = text.rfind('|', krecalltext - 1);
            text = cut == std::string::npos ? std::string() : text.substr(0, cut);
        }
        // One entry more than the limit is requested, so that an excess can be noticed and logged;
        // the loop still stops at the limit. The codes below are split the same way.
        const std::vector<std::string> list = groupq::splitlist(text.c_str(), '|', krecallgroups + 1);
        if (static_cast<int>(list.size()) > krecallgroups)
            dlog("cgrpdlg: recalled groups beyond %d ignored", krecallgroups);
        ctlmngr* m = picker.manager();
        const int width = m ? m->gettotallength() : 0;
        for (int i = 0; i < static_cast<int>(list.size()) && i < krecallgroups; ++i) {
            const std::string& one = list[static_cast<std::size_t>(i)];
            const std::size_t at = one.find('@');
            // Without an "@" the whole entry is the name, and the group is created ticked but gets
            // no members here.
            const std::string name = one.substr(0, at);
            HTREEITEM g = addgroup(name.c_str());
            if (!g) continue;
            // Does what settick does apart from its groupschanged call; the call at the end of the
            // method covers these ticks.
            groups.setitemdata(g, 1);
            groups.setimage(g, 1);
            if (at == std::string::npos) continue;
            const std::string codes = one.substr(at + 1);
            const std::vector<std::string> cl = groupq::splitlist(codes.c_str(), ',', krecallcodes + 1);
            if (static_cast<int>(cl.size()) > krecallcodes)
                dlog("cgrpdlg: recalled codes beyond %d ignored", krecallcodes);
            for (int k = 0; k < static_cast<int>(cl.size()) && k < krecallcodes; ++k) {
                std::string code = cl[static_cast<std::size_t>(k)];
                code = code.substr(0, code.find('*'));
                if (code.empty()) continue;
                // findproduct needs the padded form, while the command holds short codes: with a
                // total width of 4, "12" becomes "1200".
                if (static_cast<int>(code.size()) < width)
                    code.append(static_cast<std::size_t>(width) - code.size(), '0');
                HTREEITEM product = findproduct(code.c_str());
                if (product && canaddproduct(g, itemtext(picker.tree, product).c_str(), 0))
                    addmember(g, product);
            }
        }
        if (loading) {
            // Groups from the file come in unticked. One with the same name as a recalled group is
            // merged into it and leaves its tick alone.
            readgroupfile((std::string(glob.workdir) + "\\products.pgp").c_str());
            if (!groups.GetRootItem()) addgroup(nullptr);
        }
    }
    groupschanged();
}
