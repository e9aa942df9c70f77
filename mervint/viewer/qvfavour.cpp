// cqvdlg: saving the favourites and the window position, clearing the
// entity list and the favourites, and the context menus of both panes.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/appobjects.h"
#include "core/ceab.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/qvmaster.h"
#include "win32/files.h"

// Keeps the viewer's favourites, window position and entity list in step with what the user clears
// or closes. A tree item's number becomes a padded report code, which is looked up in the report
// tree table to get the file name that goes into the favourites file. Clearing resets the
// delegate's entity before it is remembered, then refreshes the pane and the document's selection.
// The right-click handlers load one shared menu and fit its wording and enabled items to their
// pane.
void cqvdlg::favouritecode(char* buf, int size, long long data) {
    if (!buf || size < 1) return;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld", data);
    char code[80];
    // Codes are built from two-digit levels, so an odd digit count means the leading zero was lost
    // in the number: 30102 becomes 030102 and 1203 stays 1203, each followed by zeros.
    if (std::strlen(digits) % 2)
        std::snprintf(code, sizeof code, "0%s000000000000000000000", digits);
    else
        std::snprintf(code, sizeof code, "%s0000000000000000000000", digits);
    // The zero padding is cut at the configured code length, or at kcode when that setting is
    // zero, negative or too large for the buffer.
    const int length = glob.replvlsum > 0 && glob.replvlsum <= kcode ? glob.replvlsum : kcode;
    code[length] = 0;
    strncpyz(buf, code, size);
}

void cqvdlg::savefavourites() {
    if (qvlayout >= 7 && qvlayout <= 12) {
        char path[cglob::kfolder * 2], temp[cglob::kfolder * 2 + 8];
        std::snprintf(path, sizeof path, "%s/%s", glob.userrepsdir, glob.favreps);
        // Written beside the file and renamed over it, so a failure while
        // writing never leaves the user without favourites.
        std::snprintf(temp, sizeof temp, "%s.tmp", path);
        ceab f;
        if (f.fopen(temp, "wb") == 0) {
            qv::index ix(&mreptree, "reptk1");
            const int cfile = ix.col("reptree_filename");
            std::string text;
            HTREEITEM fav = favouritesroot();
            for (HTREEITEM c = fav ? tree.GetChildItem(fav) : nullptr; c; c = tree.GetNextSiblingItem(c)) {
                char code[kcode + 1];
                favouritecode(code, sizeof code, tree.getdata64(c));
                // A favourite whose code has no row in the table is left out of the file, and the
                // walk goes on with its next sibling.
                if (!ix.ok() || cfile < 0 || mreptree.findeq(ix.ndx(), static_cast<const char*>(code)) != 0)
                    continue;
                (text += ix.text(cfile)) += "\n";
            }
            // An empty list counts as written with 0 of 0 bytes, so it still replaces the old file
            // and cleared favourites stay cleared.
            const int wrote = text.empty() ? 0 : f.write(text.data(), static_cast<int>(text.size()));
            // Closed before the rename, because Windows can refuse to move a file that is still
            // open.
            f.close();
            if (wrote == static_cast<int>(text.size())) {
                ::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING);
            } else {
                dlog("qvdlg: the favourites were not written");
                ::DeleteFileA(temp);
            }
        }
    }
    // The position is saved for every layout, but only into an existing WinPos entry. It is left,
    // top, width and height: a window from 100,50 to 900,650 gives 100:50:800:600.
    if (m_hWnd)
        if (cwini* item = winifind("On_Merovanix_Start_Up", "WinPos")) {
            CRect r;
            GetWindowRect(&r);
            char text[80];
            std::snprintf(text, sizeof text, "%d:%d:%d:%d", static_cast<int>(r.left), static_cast<int>(r.top),
                          static_cast<int>(r.Width()), static_cast<int>(r.Height()));
            winisettext(item, text);
        }
}

// ---- clearing ------------------------------------------------------------------------------------------

void cqvdlg::forgetentity() {
    changed = 0;
    // Cleared first, so that rememberentity records the empty state; in the other order the old
    // entity would count as the one last shown.
    delegate->clearentity(view);
    delegate->rememberentity(view);
    shownothing();
}

void cqvdlg::forgetselection() {
    if (!hasentitylist(qvlayout)) return;
    if (crepdoc* doc = document()) doc->clearselection();
}

void cqvdlg::OnEditClearAllCpy() {
    if (entities.m_hWnd) entities.DeleteAllItems();
    forgetentity();
    setwatermark(1);
    showcounts();
    forgetselection();
}

void cqvdlg::OnEditClearSelCpy() {
    forgetentity();
    if (!entities.m_hWnd) return;
    // The search restarts from the top because a deletion moves later rows up: with rows 1 and 3
    // selected, deleting 1 turns 3 into 2. A failed deletion must end the loop, or the same row
    // would be found for ever.
    for (int r = entities.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = entities.GetNextItem(-1, LVNI_SELECTED))
        if (!entities.DeleteItem(r)) break;
    showcounts();
    if (entities.GetItemCount() == 0) setwatermark(1);
    forgetselection();
}

// The favourites folder emptied, and the empty list saved and told to the
// document's other viewers, whether the ribbon or the tree's menu asked:
// favourites cleared in the tree alone would come back from the file (and
// the server's copy, uploaded at exit) in the next session.
void cqvdlg::OnEditClearFavourite() {
    if (HTREEITEM fav = favouritesroot())
        while (HTREEITEM c = tree.GetChildItem(fav))
            if (!tree.DeleteItem(c)) break;
    savefavourites();
    notifyfavourites();
    Invalidate();
}

// ---- the context menus ---------------------------------------------------------------------------------

namespace {

void renameitem(CMenu* m, UINT id, const char* text) {
    m->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text);
}

void enableitem(CMenu* m, UINT id, bool on) {
    m->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void track(CMenu* m, CWnd* owner) {
    POINT pt{};
    // A set cursorhook stands in for the system's cursor position. When neither yields a point, no
    // menu opens.
    if (cqvdlg::cursorhook ? !cqvdlg::cursorhook(&pt) : !::GetCursorPos(&pt)) return;
    m->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, owner);
}

}  // namespace

void cqvdlg::OnListRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    // Loaded afresh for each click, so the renamed and removed items do not carry over to the
    // other pane. The popup belongs to this menu and must not be used after it goes.
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(kmenu))) return;
    CMenu* pop = menu.GetSubMenu(0);
    if (!pop) return;
    renameitem(pop, kdelete, "Clear Selected Companies");
    renameitem(pop, kdeleteall, "Clear All Companies");
    pop->RemoveMenu(kcollapse, MF_BYCOMMAND);
    pop->RemoveMenu(kaddfav, MF_BYCOMMAND);
    enableitem(pop, kdeleteall, entities.GetItemCount() > 0);
    enableitem(pop, kdelete, entities.GetSelectedCount() > 0);
    track(pop, this);
}

void cqvdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(kmenu))) return;
    CMenu* pop = menu.GetSubMenu(0);
    if (!pop) return;
    renameitem(pop, kdelete, "Clear Selected Favourite Report");
    renameitem(pop, kdeleteall, "Clear All Favourite Report's");
    HTREEITEM sel = tree.GetSelectedItem();
    if (!sel) return;
    int image = 0, selimage = 0;
    if (!tree.GetItemImage(sel, image, selimage)) return;
    HTREEITEM parent = tree.GetParentItem(sel);
    // True only for a direct child of the favourites root: the parent must have no parent itself
    // and must carry kfavdata.
    const bool infav = parent && !tree.GetParentItem(parent) && tree.getdata64(parent) == kfavdata;
    enableitem(pop, kdeleteall, true);
    enableitem(pop, kdelete, infav);
    // Headings cannot be added as favourites, nor can an item that is already directly under the
    // favourites root.
    enableitem(pop, kaddfav, image != kheading && !infav);
    enableitem(pop, kcollapse, true);
    track(pop, this);
}
