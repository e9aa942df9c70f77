#pragma once
// entpicker (entity picker): the picking machinery of the group dialogs,
// written once and configured by each dialog. A code hierarchy from a data
// master (through ctlmngr) shows as a tree or as a flat list that can
// replace it; an item's image is its mark (0 not picked, 1 picked, icons
// 151 and 156); every marked item has a row in the selection list, whose
// heading counts them. Two searches, the context menus 168/169 (tree) and
// 223 (flat list) with their level commands, and the conversion between
// marks and code lists ("|"-joined; a wholly marked subtree of more than
// one item as its unpadded code and "*", every other code padded to the
// total width) complete it.
//
// The dialog owns one centpicker, binds its three controls in its data
// exchange, calls setup at initialisation and load after the first load of
// its masters, and hands its commands, notifications and timer 1 to
// oncommand, onnotify and ontimer (each answers 1 when it took the
// message). The picker owns its hierarchy manager (a later one replaces
// and frees the earlier), its callbacks, its image list and the code
// table. Failures answer -1; too many code entries for the table -2;
// nothing throws. The only things shown to the user are the two search
// messages and the beep of a search without a match. UI thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/imagelist.h"

class cqdialog;

class centpicker {
public:
    // One dialog's instance values.
    struct conf {
        int tree;                     // the entity tree (1369)
        int list;                     // the flat entity list (1365)
        int selected;                 // the selection list (1362)
        int autoedit;                 // the auto-search edit, list view only (1016)
        int autolabel;                // its label (1598)
        int treelabel;                // the tree's label (1599)
        int searchedit;               // the embedded-search edit (1375)
        int searchbutton;             // "&Search" (1262)
        int viewbutton;               // "&List View" / "&Tree View" (1367)
        int unselectbutton;           // "&Unselect All" (1285)
        const char* listtitle;        // the flat list's column 0
        const char* codetitle;        // its column 1 (width 0)
        const char* firstcaption;     // the selection list's first heading
        const char* togglecaption;    // heading after a toggle: count, width
        const char* selectcaption;    // after a selection command
        const char* unselectcaption;  // after unselecting all
        const char* padding;          // appended to exact codes, then cut
        UINT menuitem;                // the tree's menu over an item (169)
        UINT menulevels;              // the tree's menu off an item (168)
        UINT menulist;                // the flat list's menu (223)
        int capacity;                 // code-table entries (2000)
    };

    static constexpr UINT kiconoff = 151, kiconon = 156;
    static constexpr UINT kfollowtimer = 1;  // the tree follows the selection list
    static constexpr UINT kfollowms = 10;
    static constexpr int ksearchmax = 196;  // longer search texts are refused
    static constexpr int ktextsize = 200;   // the two search texts (199 characters)
    static constexpr int kcodesize = ctlmngr::kcodesize;
    static constexpr char ktoolong[] = "Search string too long. Please reduce the search string.";
    static constexpr char knotfound[] = "Search string not found";

    // The tree's callback: icon clicks toggle (Ctrl: the subtree); every
    // image change keeps the selection row of the item in step.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(centpicker* p) noexcept : picker_(p) {}
        ~ctcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        // Image 1 on an item not yet 1 adds "|~|%ld||%s"; image 0 deletes
        // the item's row. Always 0 (allowed).
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        centpicker* picker_;
    };
    // The flat list's callback: an icon click toggles the row's tree item.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(centpicker* p) noexcept : picker_(p) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        centpicker* picker_;
    };

    centpicker(cqdialog* dlg, const conf& c) noexcept;
    ~centpicker();
    centpicker(const centpicker&) = delete;
    centpicker& operator=(const centpicker&) = delete;

    // ---- life ----
    // DDX_Control of the tree, the flat list and the selection list.
    void bind(CDataExchange* dx);
    // Initialisation: both expand levels 0, the tree shown, the image list
    // on the tree and the flat list, the tree's navigator bound, both
    // search edits limited to 199 characters. 0.
    int setup();
    // The manager that reads the hierarchy (null: none); the earlier one
    // is freed, the tree and lists emptied.
    void setmanager(std::unique_ptr<ctlmngr> m);
    // A manager owned elsewhere (null: none), used as setmanager's would be
    // until the owner replaces it; the picker's own is freed.
    void lendmanager(ctlmngr* m);
    ctlmngr* manager() noexcept { return mngr_ ? mngr_.get() : lent_; }
    // After the first load: the columns, both expand levels 1, the tree
    // filled to level 1, the flat list with every level. 0, or -1 without
    // a manager (the columns are made all the same).
    int load();

    // ---- the operations ----
    // Marks (1 when force or the item is not 1, else 0) the item or its
    // subtree; the toggle heading. -1 for no item.
    int togglemark(HTREEITEM item, int subtree, int force);
    // Every mark cleared (nothing when the selection list is empty); the
    // unselect heading. 0.
    int unselectall();
    void showtree();
    void showlist();
    // The code of an item from the top: each item's data (modulo 1000
    // from 1000 up) zero-padded to its level's width; with pad, followed
    // by the padding and cut to total. "" for no item; cut to size-1.
    char* itemcode(char* buf, int size, HTREEITEM item, const int* widths, int total, int pad);
    // The code table from the marks (see getcodes). The number of entries
    // the walk needed: above the capacity nothing past it was written.
    int recordrange();
    // The code list into buf: 0; -2 when the marks need as many entries as
    // the capacity or more; -1 when the text does not fit size-1.
    int getcodes(char* buf, int size);
    // Marks the items that one of the "|" codes (at most the capacity)
    // names: "x*" every item whose padded code begins with x (case
    // ignored), another code the item whose padded code equals it padded.
    // Each matching item is toggled once. 0.
    int selectcodes(const char* codes);
    // Unmarks the entity of every selected row of the selection list. 0.
    int delrows();
    // "candelrows" (0 when the selection list has a selected row, else -1)
    // and "delrows" (0). 1 for any other verb (not the picker's).
    int exec(const char* verb);

    // ---- events ----
    // Buttons, edits and menu commands of the picker: 1 when taken.
    int oncommand(UINT id, UINT code);
    int onnotify(NMHDR* nm, LRESULT* result);
    int ontimer(UINT_PTR id);
    // A menu command (168, 169, 223): 1 when it is one of theirs.
    int runcommand(UINT id);
    // The right click at a screen point on the tree or the flat list.
    void treemenu(CPoint screen);
    void listmenu(CPoint screen);
    // Edit 1016 changed; "&Search" pressed. 0 found, -1 otherwise.
    int autosearch();
    int embeddedsearch();
    // Column click on the flat list (flat 1) or the selection list.
    void sortcolumn(int flat, int column);
    // Expand level e (0-5) on the view shown.
    void expandlevel(int e);
    // The heading of the selection list through a caption format.
    void caption(const char* format);

    // ---- the controls and the state ----
    const conf cf;
    ctcb tcb{this};
    clcb lcb{this};
    ctreectrl tree{&tcb, nullptr};
    clistctrl list{&lcb, nullptr, -1};
    clistctrl selected{-1};
    CImageList images;
    int viewflag = 1;              // 1 tree shown, 0 flat list
    int treelevel = 0;             // the last expand choice on the tree (n-1)
    int listlevel = 0;             // the same on the flat list
    int markstate = 0;             // the mark of the last toggle
    int sortflag = 0;              // direction of the last column click, both lists
    CPoint rpoint{-1, -1};         // screen point of the last right click
    std::vector<HTREEITEM> items;  // the code table
    std::vector<int> whole;
    int lastentry = -1;

private:
    // togglemark without the heading and the redraw.
    int mark(HTREEITEM item, int subtree, int force);
    int widths(int (&w)[ctlmngr::klevels]) const;
    static int ismarked(void* picker, HTREEITEM item);
    static int record(void* picker, int first, int next, HTREEITEM item, int flag, int count, int marked);
    // The selection list's first selected row's tree item, or null.
    HTREEITEM selecteditem() const;
    int inwindow(CWnd& w) const;
    void redraw();

    cqdialog* dlg_;
    std::unique_ptr<ctlmngr> mngr_;
    ctlmngr* lent_ = nullptr;
    int searching_ = 0;  // an auto search is cutting its edit
};

namespace groupq {

// The auto search of dlg's edit editid in list, skipped (-1) while
// searching is set, with viewflag (the tree shown), or without the list
// or the edit. A text of more than centpicker::ksearchmax characters:
// the too-long message and -1. Else searching is 1 while the text is
// looked up as a prefix in list, cut by its last character and written
// back to the edit (the caret at its end) until a row matches: 0, or -1
// once the text is empty.
int autosearch(CWnd& dlg, int editid, int viewflag, clistctrl& list, int& searching);
// The embedded search of dlg's edit editid (blanks trimmed) in tree with
// viewflag, else in list from its focused row, under the wait cursor: 0
// found; -1 for an empty text, after the too-long message for one of more
// than centpicker::ksearchmax characters, or after the not-found beep and
// message (the focus back on the edit).
int embeddedsearch(CWnd& dlg, int editid, int viewflag, ctreectrl& tree, clistctrl& list);

}  // namespace groupq
