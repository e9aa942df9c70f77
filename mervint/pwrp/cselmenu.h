#pragma once
// cselmenu (selection menus): the right-click menus that the picking
// dialogs share on their code trees, the list views standing in for those
// trees and their entity lists, and the commands of those menus.
//
// A dialog keeps one cselmenu for its lifetime, describes its trees once
// (control, manager, paired list view, selected-items list with its count
// caption, selection state) and sets the switches where it departs from
// the common meaning. Its right-click handlers call treepopup, viewpopup
// or listpopup; the menu posts the chosen command back to the dialog, whose
// OnCommand hands it to treecommand or listcommand. Those answer 1 when
// they took the id (done, or nothing to do), 0 when it is not theirs.
//
// Nothing is shown to the user besides the menus; nothing is owned: the
// controls, managers and lists belong to the dialog. UI thread only.
#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/afxwin.h"

class cselmenu {
public:
    // The menu resources.
    enum : UINT {
        kmenulevels = 168,    // a tree, no item under the click
        kmenuitem = 169,      // a tree, an item under the click ("Select Level")
        kmenuview = 223,      // a list view standing in for a tree
        kmenulevels10 = 410,  // a ten-level tree, no item under the click
        kmenuitem10 = 414,    // a ten-level tree, an item under the click
        kmenuview10 = 415,    // a list view standing in for a ten-level tree
        kmenumarks = 351,     // "&Select All" / "&UnSelect All"
        kmenuentity = 371,    // Paste, Clear, Copy, Report Viewer/Chart Plotter
        kmenunames = 390,     // Copy, Paste, &Clear, Edit
    };
    // The list commands.
    enum : UINT {
        kselectall = ID_SEL_SELECTALL,
        kunselectall = ID_SEL_DESELECTALL,
        kcopy = ID_SEL_COPY,
        kpaste = ID_SEL_PASTE,
        kclear = ID_SEL_CLEAR,
        kviewer = ID_SEL_VIEWER,
        kedit = ID_SEL_EDIT,
    };
    // "Expand Upto Levels" "&1" .. "&6", and "&7" .. "&10".
    enum : UINT { kexpand1 = ID_SEL_EXPAND1, kexpand7 = ID_SEL_EXPAND7 };

    // What a tree command does; n is its number as the user reads it.
    enum class kind { none, selectlevel, levelorlast, last, siblings, alllevels, expand, collapse, unselect };
    struct command {
        kind what = kind::none;
        int n = 0;
    };
    // The tree command of a menu id; kind::none for any other id.
    static command decode(UINT id) noexcept;
    // The id of "Expand Upto Levels" for the 0-based level (0 past 9).
    static UINT expandid(int level) noexcept;

    // Where a dialog departs from the common meaning.
    struct variant {
        int absolute = 0;       // Select Level n: depth n - 1 in the target's top-level branch
        int alllevels = 1;      // Select All Levels is handled (enabled in the item menus)
        int greyalllevels = 0;  // without alllevels: Select All Levels greyed in every tree menu
        int collapsefirst = 0;  // Expand Upto Levels collapses the whole tree first
        int inside = 0;         // Collapse All and Select All Siblings only when the click lies in the tree
        int resetlevel = 0;     // Collapse All sets the expand level to 0 (even when nothing collapses)
        int ownsiblings = 0;    // Siblings: the target with its previous and next siblings, in the tree alone
        int plainunselect = 0;  // Unselect All: image 0 on every item or row of the control clicked
        const char* exclude = "";  // images Select All Siblings leaves alone ("|"-joined)
    };

    // One tree the menus serve. caption: the selected list's title, after
    // which the row count is shown in parentheses (null: no count caption).
    struct tree {
        ctreectrl* ctl = nullptr;
        ctlmngr* mngr = nullptr;
        clistctrl* listview = nullptr;
        clistctrl* sellist = nullptr;
        const char* caption = nullptr;
        int state = 0;  // the image the manager applied last
        int level = 0;  // the expand level, 0-based
        // The absolute form only: the n of "Select Level" and "Select &All
        // Levels" that marks the items with their whole subtrees (the
        // deepest entry of the tree's menus); 0 for none.
        int wholeat = 0;
    };
    static constexpr int ktrees = 2;

    cselmenu() noexcept = default;
    cselmenu(const cselmenu&) = delete;
    cselmenu& operator=(const cselmenu&) = delete;

    variant var;
    // Tree i (0 or 1); -1 for another index.
    int settree(int i, const tree& t) noexcept;
    tree* gettree(int i) noexcept { return i >= 0 && i < ntrees_ ? &trees_[i] : nullptr; }

    // The tree's menu at the screen point: nothing for an empty tree; the
    // point remembered; withitem when an item lies under it (the item
    // becomes the selected one), else without; without 0: withitem always,
    // its first entry greyed off an item. The entry of the tree's expand
    // level is checked; the commands go to owner. 1 when a menu showed.
    int treepopup(int i, CPoint screen, CWnd* owner, UINT withitem, UINT without);
    // Tree i's list view at the point: with rows, menu (223 or 415) with its
    // first entry deleted, so that "Unselect All" stands alone.
    int viewpopup(int i, CPoint screen, CWnd* owner, UINT menu);
    // A list's (or a tree's) menu 351, 371 or 390 at the point; the
    // control remembered for listcommand. entity: Clear, Copy, Paste and
    // Report Viewer/Chart Plotter start greyed; Clear, Copy and the viewer
    // are enabled when the list has rows, Paste when the clipboard holds
    // text. drop: ids deleted before the menu shows (ndrop of them).
    int listpopup(CWnd* ctl, CPoint screen, CWnd* owner, UINT menu, int entity, const UINT* drop = nullptr,
                  int ndrop = 0);

    // A tree command on the tree of the last right click. 1 when the id is
    // a tree command (done or not applicable), 0 otherwise.
    int treecommand(UINT id);
    // Select All / UnSelect All on the control of the last list popup:
    // image 1 or 0 on every row or item (check boxes ticked or cleared in
    // a list that shows them). The number of marked rows afterwards
    // (rows, or 0), -1 without a control or for another id.
    int listcommand(UINT id);
    // Image on every row of a list (boxes in a check-box list) or every
    // item of a tree; the number of rows marked (0 when image is 0).
    static int markall(CWnd* ctl, int image);

    // The remembered click, the control of the last list popup, and the
    // popup showing (null between popups).
    CPoint clickpoint() const noexcept { return point_; }
    void setclickpoint(CPoint p) noexcept { point_ = p; }
    CWnd* listcontrol() const noexcept { return listctl_; }
    HMENU showing() const noexcept { return showing_; }
    // Whether the remembered point lies in the window (and it exists).
    int holdspoint(const CWnd* w) const;
    // The tree a command acts on: the only tree without a list view, else
    // the one whose tree or list view holds the point; -1 for none.
    int picktree() const;

private:
    int track(CMenu* popup, CPoint screen, CWnd* owner);
    void countcaption(tree& t);
    int siblings(tree& t, HTREEITEM target);

    tree trees_[ktrees];
    int ntrees_ = 0;
    CPoint point_{0, 0};
    CWnd* listctl_ = nullptr;
    HMENU showing_ = nullptr;
};
