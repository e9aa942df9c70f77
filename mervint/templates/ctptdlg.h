#pragma once
// ctptdlg ("Templates", template 5078) and ctptcdlg ("Template Contents",
// template 5079): the picker of report templates of a query's Advanced
// Query page. Maker templates (the master "zanttmk1" filtered by the
// dialog's template type, fetched on demand from "zanttpt") are picked in
// a tree, user templates (the server folder "usertpt") in a list; the
// selection collects below, rows (name, kind "ZANT" or "User", file) with
// (kind, file) unique ignoring case. Any template's records can be shown;
// loadselected hands every selected template's records to an expression
// grid.
//
// ctptdlg is a base class: its owner derives from it, answers getfilename
// for a template code and decides what show, Load, Add and the close box
// do (the base hides the window). The owner sets the folders, extensions,
// type and listing word, creates the window hidden and shows it.
//
// Template file names that come from the master or the server's listing
// become local paths only when they are plain names; other rows are
// skipped and logged. Failed transfers show nothing.
#include <cstddef>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "recol/master.h"
#include "templates/ctmplrdwt.h"

class cexpgrid;

class ctptdlg : public CDialog {
public:
    enum { IDD = 5078 };
    static constexpr int ktree = 1371;
    static constexpr int kuserlist = 1372;
    static constexpr int kselected = 1028;
    static constexpr int ktreesearch = 1368;
    static constexpr int klistsearch = 1370;
    static constexpr int ktreefind = 1374;
    static constexpr int klistfind = 1436;
    static constexpr int krefresh = 1169;
    static constexpr int kclear = 1002;
    static constexpr int kload = 1366;
    static constexpr int kadd = 1364;
    static constexpr int kitemmenu = 169;
    static constexpr int ktreemenu = 168;
    static constexpr int ksearchlimit = 150;
    static constexpr int kshortsize = 20;
    static constexpr int kfoldersize = 1024;
    static constexpr char kmaker[] = "ZANT";
    static constexpr char kuser[] = "User";

    // The template reader of the dialog: records go to the grid given as
    // read's data (a cexpgrid).
    class crdwt : public ctmplrdwt {
    public:
        int onrecord(void* data, int arg, const char* text, int number) override;
    };
    // The maker tree's manager over the template master: only rows whose
    // "template_name" equals the dialog's type enter the tree.
    class ccttlmngr : public ctlmngr {
    public:
        ccttlmngr(ctptdlg* dlg, crecol::cmaster* master) noexcept;
        ~ccttlmngr() override;
        int filltree(ctreectrl* tree, int expandlevels) override;

    private:
        ctptdlg* dlg_;
    };

    ctptdlg(crecol::cmaster* master, CWnd* parent = nullptr);
    ~ctptdlg() override;

    // ---- the selection ----
    // Row of (kind, file) ignoring case, or -1 (also for a null argument).
    virtual int find(int nonnull, const char* kind, const char* file);
    virtual int removekind(const char* kind);
    // -1 when there is no such row.
    virtual int remove(const char* name, const char* kind, const char* file);
    // For the kind "user" (any case) the file becomes the user row's
    // Folder, "/" and the name. -1 when (kind, file) is present.
    virtual int add(int userrow, const char* name, const char* kind, const char* file);
    virtual int updateheader();
    // The file name of a maker template code; the base has none (-1).
    virtual int getfilename(char* buf, int size, const char* code);
    // Clears the selection, the tree's and the user list's marks, both
    // search boxes.
    virtual int reset();
    // 1 shows the window, anything else hides it. 0.
    virtual int show(int flag);
    virtual void onclose();
    virtual void onload();
    virtual void onadd();
    virtual void ontreesearchchange();
    virtual void onlistsearchchange();
    virtual int findintree();
    virtual int findinlist();
    virtual const char* gettype() const { return type_; }
    virtual void settype(const char* t);
    virtual const char* getlistword() const { return listword_; }
    virtual void setlistword(const char* w);
    virtual const char* getmakerfolder() const { return makerfolder_; }
    virtual void setmakerfolder(const char* f);
    virtual const char* getuserfolder() const { return userfolder_; }
    virtual void setuserfolder(const char* f);
    virtual const char* getmakerext() const { return makerext_; }
    virtual void setmakerext(const char* e);
    virtual const char* getuserext() const { return userext_; }
    virtual void setuserext(const char* e);
    // Appends the selected rows the other list does not hold yet; -1
    // without window or list.
    virtual int copyselected(clistctrl* other);
    // Every selected template's four-field records into the grid; the
    // last user download's result (0 without one); -1 without window or
    // grid. The records go to the owner's reader when one is set.
    virtual int loadselected(cexpgrid* grid);
    // A reader of the dialog's owner that takes the records instead of the
    // dialog's own (null: the own one); not owned.
    ctmplrdwt* ownreader = nullptr;
    // The files of the selected rows of a kind joined by sep while the
    // text stays shorter than size; -1 without window or buffer.
    virtual int getselectedfiles(char* buf, int size, const char* kind, const char* sep);

    // The user templates' listing into the user list; -1 when it could not
    // be fetched (the list stays as it was).
    int refreshuser();
    // The "Template Contents" dialog for a file, modal.
    int showcontent(const char* name, const char* path);

    // Other names of the page.
    int gettplfile(char* b, int s, const char* c) { return getfilename(b, s, c); }
    int clearsel() { return reset(); }
    int loadgrid(cexpgrid* g) { return loadselected(g); }
    void settptsysdir(const char* f) { setmakerfolder(f); }
    void settptsysext(const char* e) { setmakerext(e); }
    void settptuserext(const char* e) { setuserext(e); }

    clistctrl userlist;
    clistctrl selected;
    ctreectrl tree;
    int getexpandlevel() const noexcept { return expand_; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void onclosebox();
    afx_msg void onclear();
    afx_msg void onloadbutton();
    afx_msg void onaddbutton();
    afx_msg void ontreefind();
    afx_msg void onlistfind();
    afx_msg void ontreesearch();
    afx_msg void onlistsearch();
    afx_msg void onrefresh();
    afx_msg void oncommandrange(UINT id);
    afx_msg void ontreerclick(NMHDR* nm, LRESULT* result);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

    // Maker files: the code's file name with the maker extension; 0 or -1.
    int makerfile(char* buf, int size, HTREEITEM item);
    // Fetches a maker file by MD5 comparison into the maker folder: 0 or -1.
    int fetchmaker(const char* file);
    // Downloads a user template (server path) into the local path: 0 or
    // the transfer's failure.
    int fetchuser(const char* serverpath, const char* local);
    // A selected row's contents (ZANT fetched, User downloaded).
    void showselected(int row);
    void showuserrow(int row);
    void showtreeitem(HTREEITEM item);

private:
    class ccbut : public clistctrl::cqualifier {
    public:
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onlbuttondblclk(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                            int modifier, int x, int y) override;
        ctptdlg* dlg = nullptr;
    };
    class ccbct : public ctreectrl::cqualifier {
    public:
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int lbuttondblclk(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                          int x, int y) override;
        int rbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;
        ctptdlg* dlg = nullptr;
    };
    void notfound(int box, const char* text);
    void treemenu(HTREEITEM item, CPoint screen);
    void adduserrow(int index, const char* path);

    crdwt reader_;
    ccbut ccbut_;
    ccbct ccbct_;
    CImageList images_;
    ccttlmngr* manager_ = nullptr;
    crecol::cmaster* master_;
    int expand_ = 0;
    int selstate_ = 0;
    bool itemmenu_ = false;
    char makerext_[kshortsize] = {};
    char makerfolder_[kfoldersize] = {};
    char type_[kshortsize] = {};
    char userext_[kshortsize] = {};
    char userfolder_[kfoldersize] = {};
    char listword_[kshortsize] = {};
};

// The contents of one template file: rows of its four-field records
// (row header, expression, unit; the row number not shown).
class ctptcdlg : public CDialog {
public:
    enum { IDD = 5079 };
    static constexpr int klist = 1378;
    static constexpr int ktext = 1380;

    class crdwt : public ctmplrdwt {
    public:
        explicit crdwt(ctptcdlg* dlg) noexcept : dlg_(dlg) {}
        int onrecord(void* data, int arg, const char* text, int number) override;

    private:
        ctptcdlg* dlg_;
    };

    explicit ctptcdlg(const char* path = nullptr, CWnd* parent = nullptr);
    ~ctptcdlg() override;
    void setpath(const char* path);
    // At most 199 characters; refreshes.
    void settext(const char* text);
    void setname(const char* name);
    void setnametext(const char* name, const char* text);
    // Refills the window for the kinds 1 and 3 while it exists.
    void refresh(int kind);

    clistctrl list;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    crdwt reader_;
    char text_[200] = {};
    char name_[200] = {};
};
