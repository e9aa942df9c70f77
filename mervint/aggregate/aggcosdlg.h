#pragma once
// caggcosdlg (aggregation company-set page, template 448): the first page
// of the aggregate query dialogs. The analyst picks the companies to
// aggregate over either by filters (codes marked in the industry,
// ownership and index trees, with the year rule 1042/1032) or by one of
// their own user sets (the user tree, filled from the server's listing
// "usersets.lst"). The two ways exclude each other: choosing a user set
// clears every code mark, marking a code drops the user set. Every marked
// code and the chosen set is a row of the host's set list; the page
// switches the host's "Indicator Selection" on while that list has rows.
//
// A child page of its host (caggfindlg), never registered in the factory:
// its own query-kind record is none (kindindex -1, so its base load asks
// for no masters) and its help key "aggcosname". It owns its two masters,
// the managers made by parsemasters (the one made last is current) and the
// trees' image list. Without a host the callbacks that need it do nothing.
// Refusals show one query message each. UI thread only; nothing throws.
#include <memory>

#include "client/client_ids.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class caggfindlg;

class caggcosdlg : public cqdialog {
public:
    enum : int {
        kidd = 448,
        kfilters = 1031,
        kusersets = 1024,
        kallyears = 1042,
        klatestyear = 1032,
        kindtree = 1103,
        kowntree = 1104,
        kidxtree = 1105,
        kusertree = 1106,
        kindfind = 1000,
        kownfind = 1020,
        kidxfind = 1002,
        kuserfind = 1004,
        kindsearch = 1006,
        kownsearch = 1007,
        kidxsearch = 1008,
        kusersearch = 1010,
        krefresh = 1169,
    };
    enum : UINT { kmenu = 236, kcollapse = ID_SETS_COLLAPSEALL, kunselect = ID_SETS_UNSELECTALL };
    // Tree images: 0 unmarked, 1 marked, 2 not selectable (a folder in the
    // user tree), 3 the chosen user set, 4 another user set.
    static constexpr UINT kicons[5] = {151, 156, 342, 406, 407};
    static constexpr UINT krefreshicon = 334;
    static constexpr int kslots = 2000;      // entries of a code table
    static constexpr int klimit = 1000;      // a code list this long is refused
    static constexpr int kworksize = 20000;  // the option text
    static constexpr int kindexsize = 4000;  // each of the three index lists
    static constexpr char kfilterstext[] = "Specify filter(s) to create set for aggregation";
    static constexpr char kuserstext[] = "Select User set";
    static constexpr char kallyearstext[] = "Apply filter condition to each of selected years.";
    static constexpr char klatesttext[] =
        "Apply filter condition to latest of available record/year within specified year range.";
    static constexpr char kclash[] = "Cannot club Zant as well as User Sets selection!";

    // The trees' callbacks: presses on images mark, image changes keep the
    // host's set list in step.
    class ctcb : public ctreectrl::cqualifier {
    public:
        ctcb(caggcosdlg* page, const char* name) noexcept;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;
        const char* name() const noexcept { return name_; }
        void setname(const char* name) noexcept;
        int pending = 0;  // the image toggleset gives

    private:
        char name_[200] = {};
        caggcosdlg* page_;
    };

    // The code manager of a tree: ctlmngr with the aggregate fill.
    class caggtlmngr : public ctlmngr {
    public:
        caggtlmngr(caggcosdlg* page, crecol::cmaster* master, const char* index, const char* codecol,
                   const char* format, const char* desccol, const char* extracol) noexcept;
        ~caggtlmngr() override;
        // Fills the industry tree (codes "01...") or the index tree (codes
        // "02", "03", "04", "06" with "indproj_for_agg" Y; image 2 when the
        // extra column is "N") in index order. -1 when the columns do not
        // bind, else 0.
        int fillaggtree(ctreectrl* tree);

    private:
        caggcosdlg* page_;
        char ndx_[ctlmngr::knamesize] = {};
        char code_[ctlmngr::knamesize] = {};
        char desc_[ctlmngr::knamesize] = {};
        char extra_[ctlmngr::knamesize] = {};
    };

    caggcosdlg();
    ~caggcosdlg() override;

    ctcb indcb{this, "Industry"}, owncb{this, "Ownership"}, idxcb{this, "Index"}, usercb{this, "User"};
    ctreectrl indtree{&indcb, &indtree}, owntree{&owncb, &owntree}, idxtree{&idxcb, &idxtree},
        usertree{&usercb, &usertree};
    CImageList images;
    CEdit finds[4];
    crecol::cmaster ownmaster, indmaster;
    std::unique_ptr<caggtlmngr> ownmngr, indmngr;
    caggtlmngr* current = nullptr;  // the manager made last
    int usermode = 0;
    HTREEITEM chosenset = nullptr;
    int rowcount = 0;  // rows this page added to the host's set list
    ctreectrl* menutree = nullptr;

    // ---- the query framework's operations ----
    // cqdialog's; then the three code trees and the user tree (fresh listing). The base's answer.
    int loadmasters() override;
    // The clipboard's first line recalled: the recall's answer, 0 for an
    // empty line, -1 when the clipboard does not open.
    int paste() override;
    // The page's options (see the source); 0, or -1 after query message 14
    // or 8 (a list that does not fit). buf is written only on success.
    int getoptions(char* buf, int size) override;
    // 0 with rows in the host's set list; else query message 13 (filters)
    // or 29 (user sets) and -1.
    int validate(const char* code) override;
    const char* getclassname() override { return "caggcosdlg"; }

    // ---- the page's own ----
    // Filter mode, the industry and ownership marks 0, the index tree
    // unmarked (image-2 rows stay). 0.
    virtual int clearpage();
    // Recalls codes, the user set and the year rule of text: 0, or -1 when
    // a recalled user set is not in the user tree.
    virtual int recallopts(const char* text, int size);
    // "-indproj" and "-ownmast" of the host's master text (the ownership
    // tree filled at once). An empty text is logged.
    virtual int parsemasters(const char* text);

    int fillindustrytree();
    int fillindextree();
    int fillownershiptree();
    // The listing downloaded into the user folder, then fillusertree. The
    // download's failure answer, else fillusertree's.
    int loadusersets();
    // The user tree from the listing at path: 0, or -1 without tree, path
    // or file.
    int fillusertree(const char* path);
    int onfilters();
    int onusersets();
    // Toggles the item (with subtree: its whole subtree) to the pending
    // image of its tree's callback.
    int toggleset(ctreectrl* tree, HTREEITEM item, int subtree, int force);
    // The user tree's item chosen (image 3) or, when it was, given image 4.
    int chooseuserset(HTREEITEM item);
    // The set-list row of the host: shows / drops the item of category.
    int showsetitem(HTREEITEM item, const char* category);
    int dropsetitem(HTREEITEM item, const char* category);
    // Marks the items of tree that the "|"-joined codes name.
    int recallcodes(const char* codes, ctreectrl* tree);
    // The search of button id's tree for its edit's text.
    int onsearch(int button);
    int onunselectall();
    int oncollapseall();
    int onrefreshusersets();
    // The tree's padded code (item data of it and its ancestors).
    std::string paddedcode(ctreectrl* tree, HTREEITEM item);
    // The menu of a code tree at the screen point.
    int treemenu(ctreectrl* tree, CPoint screen);
    caggfindlg* host() const;
    ctreectrl* treeof(const char* category);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    friend class ctcb;
    static int ismarked(void* tree, HTREEITEM item);
    static int collectcode(void* table, int first, int next, HTREEITEM item, int flag, int items, int marked);
    // The code list of tree into out; -1 after message 14.
    int codelist(ctreectrl* tree, std::string& out, const char* word);
    // The host's indicator switch after a change of the row count.
    void tellhost();
    void unmarkindex();

    struct codetable {
        HTREEITEM items[kslots] = {};
        int whole[kslots] = {};
        int last = -1;
    };
    std::unique_ptr<codetable> tables_[3];
};
