#pragma once
// caddrdistdlg (address state and district picker): the second page of
// "Address", a child dialog (template 5039). The district master
// ("mrdist.dt", codes of 2-digit segments) shows as a tree (1397) or, after
// the view switch (1400), as a flat list view (1433); a click on an item's
// icon ticks or unticks it (its whole branch with Ctrl), the ticked names
// follow in the list below (1399), and getcodes turns the ticks into the
// "-sdcodes" list: "0705|27*", a state ticked with every district under it
// written once with "*".
//
// The page owns its code manager (made by setmasters, replaced by a later
// one, freed with the page); before a master is loaded the tree is empty
// and hidden, the menus and the search do nothing and nothing is ticked.
// Marks are the items' images: 0 (icon 151) not ticked, 1 (icon 156)
// ticked. Messages: "Search string not found". UI thread only.
#include <cstdint>
#include <memory>

#include "core/cardialoglist.h"
#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class cqdialog;

class caddrdistdlg : public CDialogEx {
public:
    enum : int {
        kidd = 5039,
        ksearchtext = 1419,
        ksearch = 1429,
        klabel = 1229,
        ktree = 1397,
        kview = 1433,
        kautotext = 1435,
        kswitch = 1400,
        kunselect = 1413,
        kticked = 1399,
    };
    enum : UINT { kmarkoff = 151, kmarkon = 156 };
    static constexpr int kmaxitems = 2000;    // collected items: this many or more fail
    static constexpr int kcodessize = 20000;  // the code list and the recalled "-sdcodes"
    static constexpr int ksearchmax = 150;
    static constexpr char kviewtitle[] = "State and District";

    // The tree's callbacks: icon clicks tick, image changes keep the
    // ticked list in step.
    class csdtcb : public ctreectrl::cqualifier {
    public:
        explicit csdtcb(caddrdistdlg* page) noexcept : page_(page) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        caddrdistdlg* page_;
    };
    // Both lists' callback: an icon click ticks the row's tree item.
    class csdlcb : public clistctrl::cqualifier {
    public:
        explicit csdlcb(caddrdistdlg* page) noexcept : page_(page) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        caddrdistdlg* page_;
    };

    caddrdistdlg();
    ~caddrdistdlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    // Each "-addmast" of opt: the parent's local master file, a new manager
    // (the earlier one freed), the tree (expanded to level 1), the list
    // view and the empty ticked list. A master that does not load is
    // skipped.
    virtual void setmasters(const char* opt);
    // Unticks everything, empties the search text. 0.
    virtual int clear();
    // 0 when something is ticked, else -1. code is not used.
    int validate(const char* code);
    // The ticked items' codes joined by "|" into buf: -1 when 2000 items
    // or more are collected or the text does not fit size-1 characters.
    int getcodes(char* buf, int size);
    // clear, then ticks the items the "-sdcodes" of text names: "27*"
    // every item whose code begins with 27, "0705" the item of exactly that
    // (zero-padded) code. Nothing before a master is loaded. 0.
    int recall(const char* text, int flag);
    // Label 1229 for a non-null caption ("Select State/District:").
    void setlabel(const char* caption);

    // The mark of item (1 when forced or not ticked, else 0) on the item
    // or its whole branch, in the tree and the list view; the header
    // after. -1 for no item.
    int toggleitem(HTREEITEM item, int subtree, int force);
    // Every ticked item unticked. 0.
    int unselectall();
    // The item's code from its and its ancestors' item data; padded: with
    // zeros to the code length. "" without a manager or item.
    char* itemcode(char* buf, int size, HTREEITEM item, int padded);
    // Button 1429: the next match in the tree or the list view; a miss
    // beeps and says "Search string not found". 0 on a hit, else -1.
    int search();
    // The context menus at a screen point: the tree's (169 over an item,
    // else 168) and the list view's (223 without its expand submenu).
    void treemenu(CPoint screen);
    void viewmenu(CPoint screen);
    // A command of menus 168, 169 or 223; 1 when it is one of theirs.
    int runcommand(UINT id);

    int viewmode() const noexcept { return viewmode_; }
    int treelevel() const noexcept { return treelevel_; }
    int listlevel() const noexcept { return listlevel_; }
    const ctlmngr* manager() const noexcept { return mngr_.get(); }

    csdtcb treecb{this};
    csdlcb listcb{this};
    ctreectrl tree{&treecb, this};
    clistctrl ticked{&listcb, this, -1};
    clistctrl listview{&listcb, this, -1};
    CImageList marks;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnUnselect();
    afx_msg void OnSearch() { search(); }
    afx_msg void OnSwitch();
    afx_msg void OnViewColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnTickedChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnViewRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The host query dialog, or null.
    cqdialog* host() const;
    // Shows the tree or the list view as the view mode says.
    void updateview();
    // The ticked list's column: "Selected State/District Names: (n)".
    void updatehdr(int left = 0);
    // The column of a list: title and 97 % of its client width.
    void setcolumn(clistctrl& list, const char* title);
    int expandto(int level);
    // The visit's callbacks of getcodes.
    static int isselected(void* page, HTREEITEM item);
    static int collect(void* page, int first, int next, HTREEITEM item, int flag, int items, int passing);
    void store(int at, HTREEITEM item, int whole);

    std::unique_ptr<ctlmngr> mngr_;
    tardialoglist<60> resizer_{this};
    int viewmode_ = -1;
    int treelevel_ = -1;
    int listlevel_ = -1;
    int applystate_ = 0;
    int sortflag_ = 1;
    HTREEITEM items_[kmaxitems] = {};
    int whole_[kmaxitems] = {};
    int last_ = -1;
    CPoint rclick_{0, 0};
};
