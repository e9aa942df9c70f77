#pragma once
// cagginddlg (aggregation indicators page, template 449): the second page
// of the aggregate query dialogs. The Advanced Query page's machinery
// (indicator tree, condition, expression grid, templates) plus the
// aggregation functions in a function tree (1110; group rows image 2
// never change) and a sort indicator in combo 1020 ("None" first). It
// writes " -expr{..} -exprhead{..}" and, unless the host builds its
// availability command, " -aggfunc{..}" and " -sortindic{..|..}".
//
// Owned by its host (caggfindlg), which constructs it with its vocabulary
// check. The function map (item <-> key) lives as long as the page. Saved
// templates carry the marked functions as the record "aggfunc=". A piece
// of option text that does not fit the caller's size fails the options
// (-1), never cut. UI thread only; nothing throws.
#include <map>
#include <string>

#include "client/client_ids.h"
#include "frame/ctreectrl.h"
#include "idialog/cqtedialog.h"
#include "mfc/wnd/controls.h"
#include "templates/ctmplrdwt.h"

class caggfindlg;

class cagginddlg : public cidialog::cqtedialog {
public:
    enum : int { kidd = 449, kfunctree = 1110, ksortcombo = 1020, kaddsort = 1810, kdelsort = 1745 };
    enum : UINT { kunselectfuncs = ID_SETS_UNSELECTALL, kmenu = 236 };
    static constexpr UINT karrowicon = 342, kaddicon = 147, kdelicon = 3508;
    static constexpr int kmaxrows = 200;
    static constexpr char knone[] = "None";
    static constexpr char kaggfunc[] = "aggfunc=";

    // The function tree's callbacks: presses on images toggle; group rows
    // (image 2) refuse every change.
    class caggtcb : public ctreectrl::cqualifier {
    public:
        explicit caggtcb(cagginddlg* page) noexcept : page_(page) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cagginddlg* page_;
    };
    // The templates' reader: "aggfunc=" marks functions, four fields make
    // a grid row.
    class caggrdwt : public ctmplrdwt {
    public:
        explicit caggrdwt(cagginddlg* page) noexcept : page_(page) {}
        int onrecord(void* data, int arg, const char* text, int number) override;

    private:
        cagginddlg* page_;
    };

    cagginddlg(caggfindlg* host, cev::vocabcheckfn check);
    ~cagginddlg() override;

    caggrdwt aggreader{this};
    caggtcb functcb{this};
    ctreectrl functree{&functcb, &functree};
    std::map<HTREEITEM, std::string> funckeys;
    std::map<std::string, HTREEITEM> funcitems;
    CComboBox sortcombo;
    char funcfile[2000] = {};
    char sortfile[2000] = {};
    caggfindlg* agghost = nullptr;

    // ---- overrides of the expression page ----
    // The grid's rows, the marked functions ("aggfunc=") saved as a user
    // template on the server: the upload's answer, -1 after a message.
    int savetemplate() override;
    // Unselect All of the expression tree: 1 becomes 0, 3 becomes 2.
    int unselectall() override;
    int plainitemtext(char* const* fields, int count) override;
    int itemimage(char* const* fields, int count) override;
    int nextimage(int image) override;
    void toggleitem(ctreectrl* t, clistctrl* l, HTREEITEM item, int subtree, int force) override;
    // The expression page's load, then the function tree and sort combo.
    int loadmasters() override;
    // The expression page's clear, then unselectfunctions.
    int clear() override;

    // ---- the page's own ----
    int setaggmasters(const char* text);
    int getaggoptions(char* buf, int size);
    int recallaggopts(const char* text, int size);
    // 0, -1 or -2 after the query message (see the source).
    int validateagg(const char* code);
    int fillfunctiontree();
    int fillsorttypes();
    int addsortindicators();
    int unselectfunctions();
    int ondeletesortindicator();
    // The marked functions' keys in tree order joined by "|".
    std::string markedkeys();
    // The sort combo's flat-list row, -1 for "None" or an unknown one.
    int sortrow();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAddSort() { addsortindicators(); }
    afx_msg void OnDelSort() { ondeletesortindicator(); }
    afx_msg void OnFuncDblClk(NMHDR*, LRESULT* result) { *result = 1; }
    afx_msg void OnFuncRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
