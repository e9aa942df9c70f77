#pragma once
// ccapexdlg (capital expenditure dialog): the query dialog "Capital
// Expenditure Projects". The industry master ("indproj.dt", codes of eight
// 2-digit segments) shows as a tree (1025) of the codes beginning "01"; a
// click on an item's icon ticks or unticks it (its whole branch with
// Ctrl), the ticked industries follow in list 1201, and the command
// "QueryOnCapex" carries every ticked code, parents and children alike,
// as "-industries{0101|0102|01}".
//
// The dialog owns its code manager (made by setmasters, replaced by a
// later one, freed with the dialog). Refusals show the numbered query
// messages (13 nothing ticked under "All Companies", 14 more than 200
// industries, 8 options that do not fit) and send nothing; the search
// says "Search string too long. Please reduce the search string." or
// "Search string not found". UI thread only; nothing throws.
#include <memory>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"

class ccapexdlg : public cqdialog {
public:
    enum : int { kidd = 30062, ksearchtext = 1000, ksearch = 1016, ktree = 1025, ksellist = 1201 };
    enum : UINT { kmarkoff = 151, kmarkon = 156, klisttimer = 2 };
    static constexpr char kverb[] = "QueryOnCapex";
    static constexpr int kmaxitems = 2000;    // collected items kept
    static constexpr int kmaxcodes = 200;     // industries a command may carry
    static constexpr int kcodessize = 20000;  // the code list and the recalled "-industries"
    static constexpr int ksearchmax = 150;    // characters the user may type
    static constexpr int ksearchlimit = 196;  // longer searches are refused

    // The tree's callbacks: icon clicks tick, image changes keep list 1201
    // in step.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(ccapexdlg* dlg) noexcept : dlg_(dlg) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        ccapexdlg* dlg_;
    };
    // The manager with its master in reach of the dialog's own fill.
    class cmngr : public ctlmngr {
    public:
        using ctlmngr::ctlmngr;
        crecol::cmaster* data() noexcept { return master_; }
    };

    ccapexdlg();
    ~ccapexdlg() override;

    ctcb treecb{this};
    ctreectrl tree{&treecb, this};
    clistctrl sellist{nullptr, this, -1};
    CImageList marks;

    BOOL OnInitDialog() override;
    // "-indproj": a new manager over its local file (the earlier one
    // freed); a master that does not load leaves none.
    void setmasters(const char* opt) override;
    // The base's load, then the tree filled and expanded to level 1.
    int loadmasters() override;
    // " -industries{} [-osctype{2}] -awstmpl{} -repeatcompinaws{}" and the
    // common options "ac": 0, or -1 (size < 1, a part that does not fit).
    int getoptions(char* buf, int size) override;
    // Codes built first; under "All Companies" one at least (13); at most
    // 200 in either domain (14); then the base's checks.
    int validate(const char* code) override;
    // "-industries" ticks its codes afresh, then the base's recall.
    int recallcmd(const char* text, int mode) override;
    // Unticks everything and empties the search text (the output choices
    // stay). 0.
    int clearall() noexcept override;
    // "And" and "Add data" send without the checks.
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    // The mark of item (1 when forced or not ticked, else 0) on the item
    // or its whole branch. -1 for no item.
    virtual int selectitem(HTREEITEM item, int subtree, int force);
    // The tree from the manager: the codes beginning "01", in index order.
    // -1 without a usable master.
    int filltree();
    // The ticked codes, each item after its children, joined by "|" into
    // buf: -1 when the text does not fit size-1 characters. count(): the
    // items collected by the last call.
    int getcodes(char* buf, int size);
    int count() const noexcept { return last_ + 1; }
    // Ticks the items the "|"-joined codes name (at most 200): "01*" every
    // item whose code begins with 01, others the item of exactly that
    // zero-padded code. 0.
    int selectcodes(const char* codes);
    int unselectall();
    // Button 1016. 0 on a hit, else -1.
    int search();
    // The context menu at a screen point (169 over an item, else 168).
    void treemenu(CPoint screen);
    // A command of menus 168 or 169; 1 when it is one of theirs.
    int runcommand(UINT id);
    // List 1201's heading: "Selected Industry: (n)".
    void updselhdr();
    int expandlevel() const noexcept { return level_; }
    const ctlmngr* manager() const noexcept { return mngr_.get(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnSearch() { search(); }
    afx_msg void OnSearchChange();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnListFocus(NMHDR* nm, LRESULT* result);
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    afx_msg void OnListColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    char* itemcode(char* buf, int size, HTREEITEM item);
    static int isticked(void* dlg, HTREEITEM item);
    static int collect(void* dlg, int first, int next, HTREEITEM item, int flag, int items, int passing);

    std::unique_ptr<cmngr> mngr_;
    int level_ = 0;
    int state_ = 0;
    int sortdir_ = 0;
    CPoint rclick_{0, 0};
    HTREEITEM items_[kmaxitems] = {};
    int whole_[kmaxitems] = {};
    int last_ = -1;
};
