#pragma once
// mnadlg (mergers and acquisitions dialog, cmnadlg): the query dialog
// "Mergers & Acquisitions" (template 133). The analyst states the role of
// the companies (1031 Acquirer, 1024 Target, 1033 Either) and the deal
// (1038 Sale of Assets, 1039 Acquisition of Shares, 1040 Merger), marks
// industries in the "01" part of the industry classification ("-indproj"),
// ticks lead managers ("-mnamast", acquisitions of shares only) and gives
// a cash consideration range; the command reads
//   QueryOnMergerAndAcquisition <head> -indcode{0101*} -mngr{Alpha Capital}
//   -cotype{Acquire} -dealtype{AS} -exprlist{Cash Consideration|100|500|C@
//   Deal Value|||Crore} -refyear{D365} -outyear{AP} -awstmpl{spec}
//   -repeatcompinaws{0} -currency{INR} -annualise{0}
// The deal expressions after the cash consideration come from the deal
// table ("-mnadir", one line per deal code) through the hidden expression
// grid ("-mnafld", control 1327).
//
// The deal table is one for the run: what one dialog reads stays for the
// later ones (resetdeals empties it). The dialog owns its industry manager
// (a later "-indproj" replaces and frees it) and the deals master.
// Refusals: query message 14 "Industries" for 200 code entries or more,
// message 8 for options that do not fit, more than 200 lead managers and a
// cash From above To by message boxes; nothing is sent then. A recalled
// code marks its industry (never unmarks it); a recalled value longer
// than its buffer is skipped with a log line. UI thread only; nothing
// throws.
#include <memory>
#include <vector>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "frame/cycombo.h"
#include "mfc/wnd/imagelist.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class cmnadlg : public cqdialog {
public:
    enum : int {
        kidd = 133,
        kacquirer = 1031,
        ktarget = 1024,
        keither = 1033,
        kassets = 1038,
        kshares = 1039,
        kmerger = 1040,
        kindedit = 1047,
        kindsearch = 1015,
        ktree = 1046,
        kselind = 1045,
        kmgrlabel = 1051,
        kmgredit = 1049,
        kmgrsearch = 1050,
        kmanagers = 1201,
        kselmgr = 1603,
        kfrom = 1000,
        kto = 1009,
        kexprgrid = 1327,
        kroleframe = 30076,
        kdealframe = 30077,
        kcashframe = 30078,
        kcashlabel = 30080,
        kfromlabel = 1062,
        ktolabel = 1063,
    };
    static constexpr char kverb[] = "QueryOnMergerAndAcquisition";
    static constexpr char kword[] = "Industries";
    static constexpr char kmanymanagers[] = "Please reduce selection of Lead Managers";
    static constexpr char kcashorder[] = "cash consideration From value should not be more than To value";
    static constexpr char knotext[] = "Please insert text to be found";
    static constexpr char knotfound[] = "Search string not found";
    static constexpr UINT kiconoff = 151, kiconon = 156, kicongrey = 353;
    static constexpr int kcapacity = 6000;  // code-table entries
    static constexpr int kmostcodes = 200;  // code entries refuse the command from here
    static constexpr int kmostmanagers = 200;
    static constexpr int kwork = 20000;      // the options and the lead-manager names
    static constexpr int ksearchsize = 208;  // the search texts

    // One row of the deal table: the role and deal buttons, the deal code
    // and the deal's expressions ("@"-joined).
    struct deal {
        int role;
        int button;
        char code[20];
        char exprs[2000];
    };
    static constexpr int kdeals = 9;
    static deal deals[kdeals];
    // Every row's expressions emptied (the ids and codes stay).
    static void resetdeals() noexcept;
    // The deal lines of a "-mnadir" file into the table: 0, or -1 when it
    // does not open.
    static int readdeals(const char* path);

    // The industry tree's callback: icon clicks toggle (Ctrl: the
    // subtree); image changes keep the selected industries in step.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cmnadlg* d) noexcept : dlg_(d) {}
        ~ctcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cmnadlg* dlg_;
    };
    // The lead managers' callback: icon clicks tick; image changes keep
    // the selected lead managers in step.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cmnadlg* d) noexcept : dlg_(d) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onsetimage(CWnd* owner, int row, clistctrl::data_t data, const char* record, int image) override;

    private:
        cmnadlg* dlg_;
    };

    cmnadlg();
    ~cmnadlg() override;

    crecol::cmaster dealsmaster;
    cmacgrid exprgrid{this};
    int dealsindex = -1;
    int managercol = -1;
    int expandlevel = -1;  // the last "Expand Upto Levels" choice (0-5), -1 before one
    ctcb treecb{this};
    int scratch = 0;
    clcb listcb{this};
    ctreectrl tree{&treecb, nullptr};
    clistctrl managers{&listcb, nullptr, 0};
    clistctrl selind{0};
    clistctrl selmgr{0};
    CImageList images;
    cycombo outdate;  // 1440
    cycombo refdate;  // 1032

    ctlmngr* manager() noexcept { return mngr_.get(); }

    // ---- the operations ----
    // The "01" industries into the tree (nothing expanded). -1 without a
    // usable manager.
    int fillindustries();
    // The lead managers of the deals master into 1201. -1 without one.
    int fillmanagers();
    // The deal buttons' handling (see the header).
    void ondealassets();
    void ondealshares();
    void ondealmerger();
    void selectmanagers();
    void unselectmanagers();
    int unselectall();
    // Marks (never unmarks) the items the "|"-joined codes name: "x*"
    // every item whose padded code begins with x (case ignored), another
    // code the item of exactly that code padded. 0.
    int selectcodes(const char* codes);
    // The code list of the marks into buf and its entries: 0; -2 with 200
    // entries or more; -1 when it does not fit size-1.
    int getcodes(char* buf, int size, int* entries);
    // The deal expressions of the checked role and deal ("" when none):
    // the grid's text for them into buf.
    void dealexprlist(char* buf, int size);
    // Button 1015 and button 1050: 0 found, -1 otherwise.
    int onsearchindustry();
    int onsearchmanager();
    void treemenu(CPoint screen);
    void listmenu(CPoint screen);
    // A menu command of 169 or 351: 1 when it is one of theirs.
    int runcommand(UINT id);
    // The two captions.
    void updatecaption();

    BOOL OnInitDialog() override;
    int loadmasters() override;
    void setmasters(const char* opt) override;
    int getoptions(char* buf, int size) override;
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    // Unselects and resets the dialog's own choices; the base's output
    // choices stay. 0.
    int clearall() noexcept override;
    const char* getclassname() override { return "cmnadlg"; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnAssets() { ondealassets(); }
    afx_msg void OnShares() { ondealshares(); }
    afx_msg void OnMerger() { ondealmerger(); }
    afx_msg void OnSearchIndustry() { onsearchindustry(); }
    afx_msg void OnSearchManager() { onsearchmanager(); }
    DECLARE_MESSAGE_MAP()

private:
    // The lead-manager part enabled (black) or not (grey); with images
    // every row gets image 0 (enabled) or 2.
    void enablemanagers(int on, int images);
    static int ismarked(void* dlg, HTREEITEM item);
    static int record(void* dlg, int first, int next, HTREEITEM item, int flag, int count, int marked);
    char* itemcode(char* buf, int size, HTREEITEM item, int pad);

    std::unique_ptr<ctlmngr> mngr_;
    std::vector<HTREEITEM> items_;
    std::vector<int> whole_;
    int last_ = -1;
};
