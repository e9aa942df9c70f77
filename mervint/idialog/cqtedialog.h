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
// The class with every operation in its slot; the bodies by concern:
// cqtedialog.cpp (controls, condition, grid rows, command text),
// cqtedialog_valid.cpp (validation), cqtedialog_tmpl.cpp (the template
// dialog and user templates), cqtedialog_tree.cpp (the tree, the lists,
// checks and the level commands of menu 413), cqtedialog_user.cpp (saving,
// editing, deleting, importing, exporting and reloading user-defined
// expressions, their ".uma" records and "UserExprCmd" commands) and
// cqtedialog_find.cpp (finding, button states, the information window and
// the right-click menus). The save dialog, the information window and the
// template dialog are owned here and made on first use; the page serves
// as the owner the save and import dialogs ask for (cowner).
//
// Files are rewritten beside themselves and renamed over, so a failure
// never leaves half a file; a reload from the server replaces the user
// file only when the download succeeded.
//
// Refusals show a message and change nothing: addexprs adds no clause
// unless every clause passed. UI thread only; nothing throws.
#include <memory>

#include "core/clistctrl.h"
#include "expr/ccg.h"
#include "frame/ctreectrl.h"
#include "idialog/cardialog.h"
#include "mfc/wnd/controls.h"
#include "query/qgrid/cexpgrid.h"
#include "templates/ctptdlg.h"
#include "udexpr/udxowner.h"

class cmacexp;
class csavemacdlg;
class CMenu;
class cviewmacdlg;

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
    static constexpr int kuseritem = 9000;    // the first user-expression item
    static constexpr UINT kretrytimer = 300;  // reopens a refused save
    static constexpr UINT kretryms = 100;
    static constexpr int kmenu = 413;    // the tree's and list's menu
    static constexpr int ktplmax = 200;  // rows of a user template
    static constexpr char kusergroup[] = "User-defined Expressions";

    // The numbers of the tree items of user-defined expressions; every
    // page's constructor starts it at 9000.
    static int itemcounter;

    // The tree's callback: a click on an item's image checks or unchecks it
    // (Ctrl: with its subtree), a double click inserts the bracketed name
    // into the condition, and every image change keeps the selection list
    // in step (image 1 adds the row and expands the ancestors, 0 removes
    // it). Clicks on the text do nothing.
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cqtedialog* page) noexcept : page_(page) {}
        cqtedialog* page() const noexcept { return page_; }
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int lbuttondblclk(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                          int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;

    private:
        cqtedialog* page_;
    };
    // The list's callback: the same clicks for the row's tree item.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cqtedialog* page) noexcept : page_(page) {}
        cqtedialog* page() const noexcept { return page_; }
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onlbuttondblclk(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                            int modifier, int x, int y) override;

    private:
        cqtedialog* page_;
    };
    // The template dialog of the page (template 5078), a window of its own:
    // its show, OK and Cancel keep the page's flag and button 1363 in step;
    // Load fills the page's grid; maker template codes are looked up in the
    // host's template master.
    class cexptptdlg : public ctptdlg {
    public:
        cexptptdlg(crecol::cmaster* master, cqtedialog* page);
        ~cexptptdlg() override;
        // "template_filename" of the code's record (index "zanttmk1"): 0, or
        // -1 without page, loaded master, index, column or record.
        int getfilename(char* buf, int size, const char* code) override;
        // The base's; when it answered 0, the page's toggletemplates (1 for
        // a show, 2 for a hide).
        int show(int flag) override;
        void onload() override;
        void onadd() override;
        // The answer of the last Load or Add (for the tests).
        int lastanswer = 0;

    protected:
        void OnOK() override;
        void OnCancel() override;
        void onclose() override;

    private:
        cqtedialog* page_;
    };
    // What the save and import dialogs need of the page (udxowner.h).
    class cowner : public csavemacowner, public cimpexpowner {
    public:
        explicit cowner(cqtedialog* page) noexcept : page_(page) {}
        int geteditmode() override;
        void clearedited() override;
        int getmaskflag() override;
        const char* getexprtype() override;
        const char* getmakerfile() override;
        ctreectrl* getexprtree() override;
        HTREEITEM getuserroot() override;
        void removequietly(HTREEITEM item) override;
        void reloaduserfile(const char* path) override;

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
    cowner owner{this};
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
    // Other members of the expression views.
    virtual void exportexprs();
    virtual void viewexpr();
    virtual void onchangeview();

    // ---- the template dialog, the save dialog, the information window ----
    // Each made on first use (the template dialog's window by loadmasters);
    // null only when memory ran out.
    cexptptdlg* templates();
    csavemacdlg* savedialog();
    cviewmacdlg* infowindow();

    // ---- the tree and the lists (cqtedialog_tree.cpp) ----
    // The value of a level code: the last non-zero segment before the
    // first zero one (-1 when the first is 0 or the code is empty).
    static int codevalue(const char* code, const int (&widths)[klevels]);
    int codevalue(const char* code) { return codevalue(code, levelw); }
    // The level: leading non-zero segments less one (-1 for a first zero).
    static int codelevel(const char* code, const int (&widths)[klevels]);
    // Steps from the item up to the root less one (0 top level); -1 none.
    int itemdepth(HTREEITEM item);
    void selectdepth(HTREEITEM item, int depth, int orleaves);
    void selectleaves(HTREEITEM item);
    void selectalldepth(HTREEITEM item, int depth, int subtree);
    // Removes every c from text in place; text.
    static char* strdropchr(char* text, char c);
    // The level commands of menu 413.
    void onlevelcmd(UINT id);
    // 1 when the item is a child of the user group item.
    int isuseritem(HTREEITEM item);
    // The tree item of a list row's data, and back.
    static HTREEITEM itemof(clistctrl::data_t data);
    static clistctrl::data_t dataof(HTREEITEM item);

    // ---- the user-defined expressions (cqtedialog_user.cpp) ----
    // The steps of saveexpr over one save.
    struct saving;
    // 1 when text may be saved (prepared into dest), else 0.
    int prepareexpr(char* dest, int size, const char* name, const char* text);
    int putexpritem(int* isnew, int quiet, const char* name, const char* desc, const char* unit,
                    const char* value);
    // 0 deleted, -1 refused or failed, 1 used by another expression. With
    // keepfile 0 the expression is gone for good: its record and, asked,
    // the server's copy go, the grid's rows that are the expression go,
    // and the expander reads the file again, so the name no longer expands
    // and a text still using it is refused by the page's checks instead of
    // reaching the server. keepfile 1 (a reload or an import that brings
    // the expressions back) leaves the grid and the expander's reading.
    int deleteexpr(HTREEITEM item, int keepfile, int ask);
    static int isnameinexpr(const char* name, const char* text);
    // The row found (selected, focused, shown) or -1.
    int findinlist(clistctrl* list, const char* text, int column, int contains, int wrap);
    // The menus at a screen point (the right clicks take the cursor's),
    // and the states they get for the item or row under it.
    void treemenuat(CPoint screen);
    void listmenuat(CPoint screen);
    void buildtreemenu(CMenu* popup, HTREEITEM item);
    void buildlistmenu(CMenu* popup, int row);
    // The user-expression file path from the owning dialog (else the
    // page's own).
    const char* hostumafile();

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
    afx_msg void OnLevelCmd(UINT id) { onlevelcmd(id); }
    DECLARE_MESSAGE_MAP()

private:
    int setpath(char (&dst)[kpathsize], const char* path);
};
