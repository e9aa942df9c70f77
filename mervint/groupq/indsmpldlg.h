#pragma once
// indsmpldlg (index picker page, cindsmpldlg, and its tree manager
// cindtlmngr): the first page of "Index Constituents". A child dialog
// (template 374) in which indices and index groups are marked out of the
// index classification ("02" and "03" rows of the application-wide index
// master) in a tree (1676) or a flat list (1677); every marked item has a
// row in the selection list (1362). The page is no query dialog: its host
// (a cqdialog, the page's parent) owns the command, the masters' loading
// and the output, and calls the page's operations; the page borrows the
// host's tool-tip control, master-file mapping and Ctrl+F2 handling.
//
// Marks are tree images (0 not marked, 1 marked; images 2-4 serve the
// data page), mirrored in the flat list, set through the manager's
// markitem. The page writes " -indcode{codes} " (unpadded codes, "*" after
// a wholly marked subtree) and reads "-indcode" back. The page owns its
// manager (a later setmasters frees the earlier one), never the master.
// Refusals: query message 13 with "Index" (nothing marked); options that
// do not fit, or marks needing 2000 code entries or more, answer -1 for
// the host to report. UI thread only; nothing throws.
#include <memory>
#include <vector>

#include "core/cardialoglist.h"
#include "core/clistctrl.h"
#include "core/vu/cvu.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"

class cqdialog;

// The index classification's manager over the application-wide index
// master (not owned): index "indprk1", codes "industry_gp_code" (six
// levels of two digits unless the level master says otherwise), names
// "industry_name", and optionally an extra column.
class cindtlmngr : public ctlmngr {
public:
    explicit cindtlmngr(const char* extracol = nullptr) noexcept;
    ~cindtlmngr() override;

    // The tree filled with the rows whose padded code begins "02" or "03",
    // in index order, each the last child of the last item one depth up,
    // with its segment value as data and image 0; updates held off, not
    // expanded, not scrolled. 0; -1 (tree untouched) when the columns
    // cannot be bound or the tree has no window.
    virtual int fillindices(ctreectrl* tree);
    // The same fill with image for every item; with unavailable >= 0 a row
    // whose extra column reads "N" (case ignored) gets that image instead
    // and its data + 10000.
    int fillclasses(ctreectrl* tree, int image, int unavailable);
};

class cindsmpldlg : public CDialogEx {
public:
    enum : int {
        kidd = 374,
        ktree = 1676,
        klist = 1677,
        kselected = 1362,
        kautoedit = 1016,
        kautolabel = 1598,
        ktreelabel = 1599,
        ksearchedit = 1375,
        ksearch = 1262,
        kview = 1367,
        kunselect = 1285,
    };
    enum : UINT { kmenulevels = 168, kmenuitem = 169, kmenulist = 223 };
    static constexpr int kcapacity = 2000;    // code-table entries
    static constexpr int kanchors = 60;       // the auto-resize table
    static constexpr int kcodessize = 20000;  // the code list and a recalled "-indcode"
    static constexpr int ktextsize = 200;     // the search texts
    static constexpr char kheader[] = "|.|0.Selected Indices (%d)..%d";
    static constexpr char kfirstheader[] = "Selected Indices: (0)";
    static constexpr char klisttitle[] = "Indices Names:";
    static constexpr char kword[] = "Index";
    static constexpr char kmaster[] = "-indproj";

    // The tree's callback: an icon click marks (Ctrl: the subtree); an
    // image change keeps the item's selection row in step.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cindsmpldlg* p) noexcept : page_(p) {}
        ~ctcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    protected:
        cindsmpldlg* page_;
    };
    // The flat list's callback: an icon click marks the row's item.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cindsmpldlg* p) noexcept : page_(p) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    protected:
        cindsmpldlg* page_;
    };

    explicit cindsmpldlg(CWnd* parent = nullptr, UINT templ = kidd) noexcept;
    ~cindsmpldlg() override;

    // ---- the page's operations, in slot order ----
    // 1 when the item's image is not 0 (the code walk's mark test).
    virtual int isselected(HTREEITEM item);
    // Both search texts emptied, every mark cleared. 0.
    virtual int clear();
    // The tree from the master (the flat list follows when first shown);
    // nothing without a manager. 0, or the fill's -1.
    virtual int fill();
    // 0 when something is marked; else query message 13 "Index" and -1.
    virtual int validate(const char* code);
    // Marks the items the "-indcode" codes name (at most 2000; "x*" by
    // prefix, case ignored; others padded and compared whole). A recalled
    // code marks its item, never unmarks it. 0.
    virtual int recall(const char* text, int flag);
    // " -indcode{codes} " at the start of buf: 0; -1 when it does not fit
    // (length + codes + 20 not below size) or needs 2000 entries or more.
    virtual int getoptions(char* buf, int size);
    // "candelrows": 0 with a selected row of the selection list, else -1;
    // "delrows": the selected rows' indices unmarked, 0; others -1.
    virtual int cmd(void* result, const char* verb, cvu::argcur& args);
    virtual ardlgentry* anchors() { return anchors_; }
    virtual int* anchorcount() { return &anchorcount_; }
    virtual int anchorcapacity() { return kanchors; }
    virtual int unselectall();
    // The tree's context menu at the cursor: treemenu there.
    virtual int onrclicktree();

    // "-indproj": the master loaded (when it is not yet) from the host's
    // path for the value, and a new manager built over it when loaded.
    void setmasters(const char* spec);

    // ---- helpers the pages share ----
    // The header of the selection list with its count and client width.
    void header();
    // Marks or unmarks the item (Ctrl: subtree) as a click does.
    int markclick(HTREEITEM item, int subtree);
    // The code table from the walk with `test`; the entries it needed.
    // (null test: isselected).
    using marktestfn = int (*)(cindsmpldlg*, HTREEITEM);
    int recordrange(marktestfn test);
    // The code list of the items test accepts into buf: 0; -1 when it
    // needs the capacity or more, or does not fit size-1.
    int codelist(char* buf, int size, marktestfn test);
    // The items whose codes one of codes names, in pre-order.
    std::vector<HTREEITEM> matchcodes(const char* codes);
    // The host's tool-tip control; null without a query-dialog parent.
    cqdialog* host() const;
    void showtree();
    // The flat list shown, filled from the tree first when it is not yet.
    void showlist();
    // The flat list filled from the tree with every level (images copied)
    // unless it is already; the list stays empty until it is first shown,
    // as nothing reads it before. 0, or -1 without a manager.
    int filllistonce();
    int autosearch();
    int embeddedsearch();
    // The tree's context menu at a screen point (169 over an item, which
    // becomes the selected one, 168 off), the point kept. 0; -1 without
    // the menu.
    virtual int treemenu(CPoint screen);
    void listmenu(CPoint screen);
    // A menu command of 168, 169 or 223: 1 when it is one of theirs.
    virtual int runcommand(UINT id);
    // The tree selects the item of the selection list's first selected row.
    void follow();

    ctcb tcb{this};
    clcb lcb{this};
    std::unique_ptr<cindtlmngr> mngr;
    CImageList images;
    int markstate = 0;
    int viewflag = 1;    // 1 tree shown, 0 flat list
    int listfilled = 0;  // the flat list holds the tree's items
    int listlevel = 0;
    int treelevel = 0;
    int lastentry = -1;
    std::vector<int> whole;
    std::vector<HTREEITEM> items;
    CPoint rpoint{-1, -1};
    ctreectrl tree{&tcb, nullptr};
    clistctrl list{&lcb, nullptr, -1};
    clistctrl::cqualifier* listcb = &lcb;  // the flat list's callback (a page may replace it)
    clistctrl selected{-1};
    CString searchtext;
    CString autotext;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    static int marktest(void* page, HTREEITEM item);
    static int record(void* page, int first, int next, HTREEITEM item, int flag, int count, int marked);
    int inwindow(CWnd& w) const;

    ardlgentry anchors_[kanchors];
    int anchorcount_ = 0;
    int searching_ = 0;
    marktestfn test_ = nullptr;
};
