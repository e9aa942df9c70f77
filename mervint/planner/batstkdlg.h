#pragma once
// cbatstkdlg (batch explorer, template 364): the query dialog "Ready Batches
// to Pick Stocks". The maker's batches (the batch master "batch.dt") and
// the user's batch files on the server (the listing "ubatch.lst") show as
// two trees; a click on a batch's image ticks it (image 1) or unticks it
// (image 0; groups and folders carry image 2 and cannot be ticked), and
// the ticked batches of both trees are the rows of the selected list in
// the order they were ticked. The batch under the cursor shows on the
// commands and description pages of the tab control. Execute sends every
// ticked batch as one "RunBatch" command through the query road.
//
// The panel owns the batch manager (made by setmasters) and both pages.
// User batches are cached as keyed data files in "btcache" of the
// temporary folder, emptied by every refill of the user's tree; working
// copies have names of their own and go after use. Names from the server
// that are no plain file names show nothing. Failures are told in message
// boxes as the operations say; UI thread only.
#include <memory>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctabctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/imagelist.h"
#include "planner/btcmddlg.h"
#include "planner/btdescdlg.h"
#include "query/cqdialog.h"

class cbatstkdlg : public cqdialog {
public:
    enum { IDD = 364 };
    static constexpr int kmakersearch = 1010, kmakerfind = 1056, kmakertree = 1084, klookup = 1085;
    static constexpr int kusersearch = 1009, kuserfind = 1055, kusertree = 1082, kreload = 1081;
    static constexpr int kupload = 1006, kdownload = 1004, kselected = 1083, kexecute = 1061, ktab = 1248;
    static constexpr int kmenu = 236;
    static constexpr UINT kcollapse = ID_SETS_COLLAPSEALL, kunselect = ID_SETS_UNSELECTALL,
                          kshowcos = ID_SETS_SHOWCOS;
    static constexpr int kmaxchosen = 2000;
    static constexpr char ktitle[] = "Ready Batches to Pick Stocks";
    static constexpr char knoserver[] =
        "Failed to load User Batch Explorer.\nUnable to connect to Merovanix Server!";

    explicit cbatstkdlg(CWnd* parent = nullptr);
    ~cbatstkdlg() override;

    // ---- the query dialog's operations ----
    int loadmasters() override;
    void setmasters(const char* opt) override;
    int execute(const char* code) override;
    int validate(const char* code) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "cbatstkdlg"; }

    // ---- trees ----
    // The maker's tree from the manager's master: -1 without a manager or
    // bindable columns; 0 with the tree empty when batch_details or
    // batch_filename is missing; else 0 with every record in index order.
    int fillmakerbatches(ctlmngr* manager, ctreectrl* tree, int level);
    // The listing of the temporary folder (downloaded when missing; a
    // failure ends silently) into the user's tree. 0.
    int loaduserlist();
    // The user's tree refilled from a listing: the cache emptied, rows of
    // user batches dropped. 0, -1 for an empty path or an unreadable file.
    int filluserbatches(const char* listing);
    // The listing fetched again and the tree refilled; a failed download
    // says so and keeps the tree. 0 or -1.
    int reloaduser();
    // The selected batch of a tree on the pages; -1 when nothing is shown.
    int showbatch(ctreectrl* tree);
    int showpages(const char* file, const char* server, const char* title);
    void clearpages();
    void unselectmaker();
    void unselectuser();
    // Search in a tree with the text of its edit; 0 found, -1 not.
    int search(ctreectrl* tree, int edit);
    // The run command of the ticked batches (see execute) into out: 0, or
    // -1 with nothing to send.
    int buildcmd(std::string& out);
    // The batch manager (null before setmasters).
    ctlmngr* manager() const noexcept { return mngr_.get(); }

    ctreectrl usertree, makertree;
    clistctrl selected, lookup;
    ctabctrl tab;
    CImageList images;
    std::unique_ptr<cbtcmddlg> cmdpage;
    std::unique_ptr<cbtdescdlg> descpage;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void onexecute();
    afx_msg void onusersearch() { search(&usertree, kusersearch); }
    afx_msg void onmakersearch() { search(&makertree, kmakersearch); }
    afx_msg void onreload() { reloaduser(); }
    afx_msg void onupload();
    afx_msg void ondownload();
    afx_msg void onselchanged(NMHDR* nm, LRESULT* result);
    afx_msg void onrowchanged(NMHDR* nm, LRESULT* result);
    afx_msg void oncollapse();
    afx_msg void onunselectall();
    DECLARE_MESSAGE_MAP()

private:
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(cbatstkdlg* owner) : cqualifier("BTTAB"), owner_(owner) {}
        int gettabctrl(ctabctrl** control) override;
        int activate(int index, LPARAM page, const char* key) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;

    private:
        CWnd* pagewnd(LPARAM page) const;
        cbatstkdlg* owner_;
    };
    // Both trees: image clicks tick, image changes keep the selected list.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cbatstkdlg* owner) : owner_(owner) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int rbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cbatstkdlg* owner_;
    };

    void treemenu(ctreectrl* tree);
    void unselect(const char* type, ctreectrl* tree);
    int listing(const char* path);
    std::string cachedir() const;

    ctabcb tabcb_{this};
    ctcb tcb_{this};
    std::unique_ptr<ctlmngr> mngr_;
    std::vector<HTREEITEM> chosen_;
};
