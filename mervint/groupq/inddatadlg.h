#pragma once
// inddatadlg (index data page, cinddatadlg): the third page of "Index
// Constituents" (template 384), for the data query on index constituents.
// Exactly one index is chosen in the picker page's tree or flat list
// (image 4; 3 an index that can be chosen, 2 an index without companies,
// which cannot), and indicator expressions are ticked in the expression
// grid (1327). The page writes " -indcode{code} " (the chosen index's
// unpadded code) followed by " -exprlist{expressions}" and reads both
// back. The first fill chooses the first child of the first top-level
// item; the chosen index survives a clear and is never unchosen. The
// hidden selection list always holds the chosen index.
//
// Everything else (searches, views, expand and collapse, initialisation,
// key relay) is the picker page's. Refusals: the grid's range check;
// options that do not fit answer -1. UI thread only; nothing throws.
#include "groupq/indsmpldlg.h"
#include "query/qgrid/cmacgrid.h"

class cinddatadlg : public cindsmpldlg {
public:
    enum : int { kidd = 384, kgrid = 1327 };
    enum : int { kunavailable = 2, kchoosable = 3, kchosen = 4 };  // images
    static constexpr int kexprsize = 2000;  // the grid's text and a recalled "-exprlist"
    static constexpr char kdatamaster[] = "-inddata";

    // An icon click on a row whose item can be chosen chooses it.
    class cderlcb : public cindsmpldlg::clcb {
    public:
        explicit cderlcb(cinddatadlg* p) noexcept : clcb(p), data_(p) {}
        ~cderlcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        cinddatadlg* data_;
    };
    // An icon click on an item with companies chooses it; images 3 and 4
    // keep the hidden selection list holding the chosen index.
    class cdertcb : public cindsmpldlg::ctcb {
    public:
        explicit cdertcb(cinddatadlg* p) noexcept : ctcb(p), data_(p) {}
        ~cdertcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cinddatadlg* data_;
    };

    explicit cinddatadlg(CWnd* parent = nullptr) noexcept;
    ~cinddatadlg() override;

    cderlcb derlcb{this};
    cdertcb dertcb{this};
    HTREEITEM chosen = nullptr;
    cmacgrid grid{this};

    // The picker page's clear, the grid's choices cleared, the chosen
    // index shown chosen again. 0.
    int clear() override;
    // The manager (with "has_co") made once, the tree filled (images 3
    // and 2), not expanded, scrolled to the top; the first child of the
    // first top-level item chosen (the flat list mirrors the images when
    // first shown). The fill's answer.
    int fill() override;
    // The grid's range check (its message shown): 0 to go on.
    int validate(const char* code) override;
    // "-indcode" (the last matching item of image 3 or 4 in tree order is
    // chosen) and "-exprlist" (the grid's choices replaced). 0.
    int recall(const char* text, int flag) override;
    // " -indcode{code} " then " -exprlist{expressions}": 0; -1 when
    // either does not fit.
    int getoptions(char* buf, int size) override;
    // Only the header: nothing is unchosen here. 0.
    int unselectall() override;
    // Menu 168 without "Select All Levels", "Unselect All" and "Expand
    // Upto Levels" 4-6, wherever the click is.
    int treemenu(CPoint screen) override;
    // 1 when the item's image is 4.
    virtual int ischosen(HTREEITEM item);

    // "-inddata": the field list loaded into the expression grid.
    void setmasters(const char* spec);
    // Chooses item as a click does; -1 for no item.
    int choose(HTREEITEM item);
    // 1 when item can be chosen (its data below 10000).
    int canchoose(HTREEITEM item) const;

    BOOL OnInitDialog() override;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Image in the tree and the flat list.
    void setchoice(HTREEITEM item, int image);
};
