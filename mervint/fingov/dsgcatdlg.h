#pragma once
// cdsgcatdlg (designation category page): the page "Query by Director
// Designation Category" of the designation query (template 361, a child
// of its host cdsgdlg). It shows the designation categories ("-dsgcat":
// six levels of two digits) as tree 1046 with a mark per item (image 1
// marked, 0 not; a click on the icon flips the item, with Ctrl its whole
// branch), serves menus 168 and 169 on the tree, and gives the host the
// marked categories for "-categories": a wholly marked branch as its code
// and "*" (a leaf as its bare code), else the codes of the marked items,
// each after its marked descendants ("020301|0203").
//
// The page owns its category manager (made by setmasters, a later one
// replacing it), the tree and its image list; without a manager every
// operation does nothing. Refusals: query messages 13 (nothing marked)
// and 14 (1000 code entries or more). UI thread only; nothing throws.
#include <memory>

#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "pwrp/cselmenu.h"

class cqdialog;

class cdsgcatdlg : public CDialogEx {
    DECLARE_DYNAMIC(cdsgcatdlg)

public:
    enum : int { kidd = 361, ktree = 1046 };
    enum : UINT { kmarkoff = 151, kmarkon = 156 };
    static constexpr char kindex[] = "mrdsgck2";
    static constexpr char kcodecol[] = "mrdsgcat_desig_category_code";
    static constexpr char kformat[] = "2|2|2|2|2|2";
    static constexpr char knamecol[] = "desig_category_name";
    static constexpr char ksubject[] = "Designation category";
    static constexpr int kslots = 2000;        // code entries kept
    static constexpr int kmaxslots = 1000;     // entries a query may carry (fewer than)
    static constexpr int kcodessize = 20000;   // the code list, a recalled "-categories"
    static constexpr int kmaxcodes = 200;      // codes a recall marks
    static constexpr int krecallspace = 2000;  // characters of those codes

    // The tree's callbacks: an icon press toggles, image changes count.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cdsgcatdlg* page) noexcept : page_(page) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cdsgcatdlg* page_;
    };

    cdsgcatdlg();
    ~cdsgcatdlg() override;

    ctcb treecb{this};
    ctreectrl tree{&treecb, this};  // 1046
    CImageList marks;
    // The menus on the tree; its tree 0 keeps the page's current mark
    // (state) and expand level (level).
    cselmenu menus;
    int markcount = 0;  // changes of an image to 1 less changes to 0

    // Each "-dsgcat": a new manager over its local file. An empty master
    // text is logged; nothing without a host.
    virtual void setmasters(const char* masters);
    // Message 13 when the mark count is not above 0: -1; else 0.
    virtual int validate(const char* code);

    // Expand level 1, the tree filled (two levels open), drag and drop
    // off. 0.
    int load();
    // The manager's clearing with the current mark. 0.
    int unselectall();
    // The codes of the marked categories ("|"), copied into buf when
    // shorter than size; message 14 and -1 for 1000 entries or more. 0.
    int getcategories(char* buf, int size);
    // "-categories" marks its codes afresh. 0.
    int recall(const char* text, int mode);
    // Every mark cleared, then each item whose code one of the "|"-joined
    // codes names toggled ("02*": 02 and below; "0203": that item). 0.
    int markcodes(const char* codes);
    // The current mark (1 when forced or the item is unmarked, else 0) on
    // the item, or with branch on its whole branch. -1 for no item.
    int toggle(HTREEITEM item, int branch, int force);
    // The tree's menu at a screen point (169 on an item, 168 elsewhere).
    int treemenu(CPoint screen);
    // Entries used by the last getcategories.
    int slotsused() const noexcept { return last_ + 1; }
    int currentmark() { return menus.gettree(0) ? menus.gettree(0)->state : 0; }
    int expandlevel() { return menus.gettree(0) ? menus.gettree(0)->level : 0; }
    const ctlmngr* manager() const noexcept { return mngr_.get(); }
    // The host: the parent when it is a query dialog.
    cqdialog* host() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    static int ismarked(void* page, HTREEITEM item);
    // The walk's recorder: the item's entry goes to the first slot of its
    // branch when the branch is wholly marked, else after its descendants'.
    static int recordcode(void* page, int first, int next, HTREEITEM item, int flag, int items, int passing);
    int* stateptr();

    std::unique_ptr<ctlmngr> mngr_;
    HTREEITEM items_[kslots] = {};
    int whole_[kslots] = {};
    int last_ = -1;
};
