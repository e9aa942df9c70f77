#pragma once
// cidialog::cqtedialog (the "Advanced Query" page, template 5076): the
// analyst's named expressions (the system's, from the expression-tree
// field file, and the user's own, from the user-defined expression file)
// in a tree or a flat list, a search condition (1344, at most 8000
// characters) and the display expressions in the expression grid (1331),
// each with a header and a unit. The host reads the condition and the
// grid's rows as command text through getexpr and getexprhead and puts
// them back through setexpr and setexprhead.
//
// This unit holds the class with every operation in its slot, the
// condition box, the validation of conditions (split into clauses by
// mxkits::splitcond, each expanded through the system macros and
// compiled), and the grid operations. The expression tree and list, the
// templates, the management of user-defined expressions and the finding
// and viewing of expressions answer neutrally here (0; -1 for the template
// operations: no template window yet). The save dialog, the information
// window and the template dialog are owned here and made on first use.
//
// Refusals show a message and change nothing: addexprs adds no clause
// unless every clause passed. UI thread only; nothing throws.
#include <memory>

#include "core/clistctrl.h"
#include "expr/ccg.h"
#include "frame/ctreectrl.h"
#include "idialog/cardialog.h"
#include "mfc/wnd/controls.h"
#include "qgrid/cexpgrid.h"

class cmacexp;

class cidialog::cqtedialog : public cidialog::cardialog {
public:
    enum : int {
        kidd = 5076,
        klistsearch = 1743,
        kfind = 1744,
        kreload = 1169,
        ktree = 1735,
        klist = 1354,
        kchangeview = 1231,
        kimport = 1393,
        kexport = 1631,
        kview = 1392,
        kedit = 1830,
        kdelete = 1750,
        kaddcond = 1805,
        kaddgrid = 1809,
        kcond = 1344,
        kclearcond = 1741,
        ksave = 1438,
        kexprtext = 1337,
        ksearch = 1016,
        ksend = 1361,
        kdelrows = 1006,
        ktemplates = 1363,
        kcleargrid = 1742,
        ksavetpl = 1353,
        kgrid = 1331,
        ksellist = 1815,
        ktypeahead = 1819,
    };
    static constexpr UINT kfocustimer = 200;  // gives the focus back to the condition
    static constexpr UINT kfocusms = 100;
    static constexpr int kcondmax = 8000;   // the condition box
    static constexpr int kjoinmax = 20000;  // joined names, with kcondmax
    static constexpr int kclausearea = 1600000;
    static constexpr int kexpandsize = 8000;
    static constexpr int kerrsize = 20000;
    static constexpr int klevels = 10;
    static constexpr int kuseritem = 9000;  // the first user-expression item

    // The numbers of the tree items of user-defined expressions; every
    // page's constructor starts it at 9000.
    static int itemcounter;

    // The callbacks of the tree and the list (their handling comes with
    // the expression views).
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cqtedialog* page) noexcept : page_(page) {}
        cqtedialog* page() const noexcept { return page_; }

    private:
        cqtedialog* page_;
    };
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cqtedialog* page) noexcept : page_(page) {}
        cqtedialog* page() const noexcept { return page_; }

    private:
        cqtedialog* page_;
    };

    // check: the vocabulary check the conditions are compiled with;
    // exchmask: the exchange-mask flag of the user-defined expressions.
    // Sets the host's exprchanged to 0.
    cqtedialog(UINT template_id, cidialog* host, cev::vocabcheckfn check, int exchmask);
    ~cqtedialog() override;

    // ---- fields, in order ----
    cexpgrid expgrid{this, 1, 1};
    cev::vocabcheckfn vocabcheck = nullptr;
    CEdit condbox;
    CString condtext;
    char aindfile[kpathsize] = {};  // the expression tree's field file
    char indfile[kpathsize] = {};   // kept only
    char expfile[kpathsize] = {};   // the system macros of the expander
    char fldfile[kpathsize] = {};   // kept only
    char umafile[kpathsize] = {};   // the user-defined expressions
    int tptndx = -1, tptcodecol = -1, tptdesccol = -1, tptnamecol = -1, tptfilecol = -1;
    std::unique_ptr<CWnd> tptdlg;  // the template dialog, made on first use
    int tptshown = 0;
    std::unique_ptr<CWnd> savedlg;  // the save dialog, made on first use
    std::unique_ptr<CWnd> infownd;  // the information window, made on first use
    int infomade = 0;
    std::unique_ptr<cmacexp> expander;  // system macros (third path), user macros (fifth)
    char treepath[kpathsize] = {};
    char userpath[kpathsize] = {};
    int levelw[klevels] = {};
    int bulk = 0;
    int expandlevel = 0;
    int exchmask = 0;
    HTREEITEM usergroup = nullptr;
    HTREEITEM editeditem = nullptr;
    ctcb tcb{this};
    clcb lcb{this};
    ctreectrl tree{&tcb, this};
    clistctrl explist{&lcb, this, -1};
    clistctrl sellist{-1};
    CImageList images;
    CString typeahead;
    // The template dialog's six texts, kept here until it exists.
    char exprtype[200] = {};
    char tptlisting[200] = {};
    char tptsysdir[kpathsize] = {};
    char tptuserdir[kpathsize] = {};
    char tptsysext[20] = {};
    char tptuserext[20] = {};

    // ---- added operations, in slot order ----
    virtual int ontplload();    // 1: 0
    virtual int gridchanged();  // 2: -1
    // 3: line feeds removed from the condition, the caret kept. 0.
    virtual int oncondchange();
    // 4: "&Search" enabled exactly while 1337 holds text. 0.
    virtual int onsearchchange();
    // 5: 1337's text searched in the expression column; not found:
    // "Expression 'text' not found.". 0.
    virtual int search();
    // 6: both search lines emptied, the templates hidden, condition and
    // grid cleared, gridchanged, unselectall. 0.
    virtual int clear();
    virtual int clearviews();  // 7
    // 8: the condition's selected characters (else the whole condition),
    // trimmed, through addexprs; -1 when nothing was sent. The selection
    // stays.
    virtual int sendtogrid();
    virtual int showtemplates();            // 9
    virtual int hidetemplates();            // 10
    virtual int toggletemplates(int mode);  // 11
    virtual int savetemplate();             // 12
    // 13: 0 when the grid has rows and a selection, else -1.
    virtual int candelrows();
    // 14: "Delete selected rows?"; Yes removes them from the last to the
    // first (never row 0). gridchanged either way. 0.
    virtual int delrows();
    // 15: the selection list's names joined by ", " inserted into the
    // condition; "Please reduce some selections" when they pass 8000
    // characters. 0.
    virtual int addtocond();
    virtual int clearcond();  // 16
    // 17: each selection-list name through addexprs. 0.
    virtual int addtogrid();
    virtual int cleargrid();  // 18
    // 19: 0 for a valid (or empty) condition; -1 or the expander's answer
    // after a message. clauses/size/count, when given, receive the
    // clauses (each ended by a NUL).
    virtual int validate(const char* text, int ignored, char* clauses, int size, int* count);
    // 20: every clause of a valid text added to the grid with the header
    // and unit of its expression-list row. validate's answer.
    virtual int addexprs(const char* text);
    virtual int unselectall();                                 // 21
    virtual int searchexplist();                               // 22
    virtual int findexpr();                                    // 23
    virtual int findexptree(const char* text);                 // 24
    virtual int selchangeexptree(NMHDR* nm, LRESULT* result);  // 25
    virtual int selchangeexplist(NMHDR* nm, LRESULT* result);  // 26
    virtual int updateexpbuttons(HTREEITEM item);              // 27
    virtual int showexpinfo(HTREEITEM item);                   // 28
    virtual int editexpr();                                    // 29
    virtual int clearedited();                                 // 30: the edited item none. 0
    virtual int refreshuserexprs();                            // 31
    virtual int saveexpr(int quiet, const char* name, const char* desc, const char* unit,
                         const char* value);  // 32
    virtual int writeumarec(int mode, const char* name, const char* desc, const char* value,
                            const char* unit);              // 33
    virtual int deleteselexpr();                            // 34
    virtual int importexprs();                              // 35
    virtual int setvocabcheck(cev::vocabcheckfn check);     // 36: 0
    virtual int rclickexplist(NMHDR* nm, LRESULT* result);  // 37
    virtual int rclickexptree(NMHDR* nm, LRESULT* result);  // 38
    // 39: timer 200 gives the focus back to the condition box.
    virtual int ontimer(UINT_PTR id);
    virtual int openaltexp();                                       // 40: -1
    virtual int expandalt(char* dest, int size, const char* text);  // 41: -1
    virtual int closealtexp();                                      // 42: -1
    virtual int initviews();                                        // 43
    virtual int skipfldline(char* const* fields, int count);        // 44
    virtual int plainitemtext(char* const* fields, int count);      // 45
    virtual int itemimage(char* const* fields, int count);          // 46
    virtual int nextimage(int image);                               // 47: 0 after 1, else 1
    virtual int loadexptree(const char* path);                      // 48
    virtual void loaduserexprs(const char* text);                   // 49
    virtual void toggleitem(ctreectrl* t, clistctrl* l, HTREEITEM item, int subtree, int force);  // 50
    virtual void updateselcount();                                                                // 51
    // 52-63: the template dialog's six texts. A setter keeps what fits.
    virtual const char* getexprtype();
    virtual int setexprtype(const char* text);
    virtual const char* gettptlisting();
    virtual int settptlisting(const char* text);
    virtual const char* gettptsysdir();
    virtual int settptsysdir(const char* text);
    virtual const char* gettptuserdir();
    virtual int settptuserdir(const char* text);
    virtual const char* gettptsysext();
    virtual int settptsysext(const char* text);
    virtual const char* gettptuserext();
    virtual int settptuserext(const char* text);
    // 64-73: the template master's index and column numbers.
    virtual int gettptndx();
    virtual int settptndx(int n);
    virtual int gettptcodecol();
    virtual int settptcodecol(int n);
    virtual int gettptdesccol();
    virtual int settptdesccol(int n);
    virtual int gettptnamecol();
    virtual int settptnamecol(int n);
    virtual int gettptfilecol();
    virtual int settptfilecol(int n);
    // 74-83: the five paths; a path of 1024 characters or more is refused
    // (-1, the old path stays).
    virtual const char* getaindfile();
    virtual int setaindfile(const char* path);
    virtual const char* getindfile();
    virtual int setindfile(const char* path);
    virtual const char* getexpfile();
    virtual int setexpfile(const char* path);
    virtual const char* getfldfile();
    virtual int setfldfile(const char* path);
    virtual const char* getumafile();
    virtual int setumafile(const char* path);
    // 84: the condition without blanks and tabs around it (at most
    // size-1 characters). 0; -1 for no buffer.
    virtual int getexpr(char* buf, int size);
    // 85: the condition set (nothing for null), gridchanged; " with
    // specified search condition" in the description mode. 0.
    virtual int setexpr(const char* text);
    // 86: the grid's rows as command text, and, with a list buffer, its
    // expressions joined by ",": cexpgrid::getcmd's answer.
    virtual int getexprhead(char* buf, int size, char* list, int listsize, const char* rowsep,
                            const char* colsep);
    // 87: cexpgrid::setcmd's answer.
    virtual int setexprhead(const char* text, const char* x1, const char* x2, const char* rowsep,
                            const char* colsep);
    virtual int reserved(int a, int b, int c);  // 88: 0
    // 89: the system macros opened from the third path, the level widths
    // 2, the list hidden, "Delete" disabled. 0.
    virtual int loadmasters();

    // Expands the macros of text (system and user) into dest, at most
    // 8000 characters: the expander's answer; -1 for no destination, a
    // size <= 0 or an empty text.
    int expandexpr(char* dest, int size, const char* text);
    // Puts text into the condition at its selection, with a blank before
    // and after it where the neighbours are not blanks; timer 200 then
    // gives the focus back to the box.
    void inserttext(const char* text);
    // The grid (the leaves read its rows and header cells).
    cexpgrid& getexpgrid() noexcept { return expgrid; }
    // Other members of the expression views (answer neutrally here).
    virtual void exportexprs();
    virtual void viewexpr();
    virtual void onchangeview();

    // Other names.
    int checkexprs(const char* t) { return validate(t, 0, nullptr, 0, nullptr); }
    int checkexpr(const char* t) { return validate(t, 0, nullptr, 0, nullptr); }
    int resetpage() { return clear(); }
    int setumapath(const char* p) { return setumafile(p); }
    int load() { return loadmasters(); }
    int cleareditmode() { return clearedited(); }
    int settptname(const char* t) { return setexprtype(t); }
    int settplname(const char* t) { return setexprtype(t); }
    int settptkind(const char* t) { return settptlisting(t); }
    int settpltype(const char* t) { return settptlisting(t); }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    afx_msg void OnTypeahead() { searchexplist(); }
    afx_msg void OnCondChange() { oncondchange(); }
    afx_msg void OnSearchChange() { onsearchchange(); }
    afx_msg void OnSearch() { search(); }
    afx_msg void OnSend() { sendtogrid(); }
    afx_msg void OnSaveTemplate() { savetemplate(); }
    afx_msg void OnTemplates() { toggletemplates(0); }
    afx_msg void OnDelRows() {
        if (candelrows() == 0) delrows();
    }
    afx_msg void OnAddCond() { addtocond(); }
    afx_msg void OnClearCond() { clearcond(); }
    afx_msg void OnAddGrid() { addtogrid(); }
    afx_msg void OnClearGrid() { cleargrid(); }
    afx_msg void OnChangeView() { onchangeview(); }
    afx_msg void OnFind() { findexpr(); }
    afx_msg void OnView() { viewexpr(); }
    afx_msg void OnEdit() { editexpr(); }
    afx_msg void OnReload() { refreshuserexprs(); }
    afx_msg void OnSave();
    afx_msg void OnDelete() { deleteselexpr(); }
    afx_msg void OnImport() { importexprs(); }
    afx_msg void OnExport() { exportexprs(); }
    afx_msg void OnTreeSel(NMHDR* nm, LRESULT* result) { selchangeexptree(nm, result); }
    afx_msg void OnListChange(NMHDR* nm, LRESULT* result) { selchangeexplist(nm, result); }
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result) { rclickexplist(nm, result); }
    afx_msg void OnTreeRClick(NMHDR* nm, LRESULT* result) { rclickexptree(nm, result); }
    afx_msg void OnTimer(UINT_PTR id) { ontimer(id); }
    DECLARE_MESSAGE_MAP()

private:
    int setpath(char (&dst)[kpathsize], const char* path);
};
