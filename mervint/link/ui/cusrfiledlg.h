#pragma once
// cusrfiledlg (user files dialog, template 30052): the user's own files kept
// on the server, one folder kind at a time ("usersets", "userreps",
// "usertpt", "ubatch", "usergrp", "usercht"). It shows the kind's server
// tree from its listing file, lets the user pick a place or a file for the
// caller's operation ("Save File", "Load File", "Execute", "Upload",
// "Download") and reorganise the tree on the way (make folder, rename,
// delete, cut, copy, paste); every edit marks the entries and goes to the
// server as one command text: at once as client data (send-now), else
// through the global command queue.
//
// The entries live in a vector (key = index) mirrored into the hidden list
// 1001; the tree 1000 holds the folders (item data = key), the list 1002
// the selected folder's content. The cut buffer is one text shared by every
// dialog for the whole run. Server paths are "/"-joined texts; local files
// are keyed data files holding one member named by the kind. Failures are
// told to the user by message boxes; DoModal answers IDOK only after a
// completed operation.
#include <array>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "link/ui/cusrfiles.h"

class cusrfiledlg : public CDialogEx {
public:
    enum { IDD = 30052 };
    // Controls.
    static constexpr int ktree = 1000, kentries = 1001, klist = 1002, kname = 1005, ktypes = 1006;
    static constexpr int kupfile = 1009, kpathlabel = 1024, kpath = 1028, kdesc = 1750, ksplit = 1019;
    static constexpr int ksplitcount = 1020, ksearchtext = 1015, ksearch = 1014, kicon = 1067;
    static constexpr int krefresh = 1169, ksave = 1769, kload = 1026, kupload = 1023, kdownload = 1027;
    static constexpr int kcancel = 1016, kuplabel = 1008, kgroup = 1030, kstatuslabel = 1029;
    static constexpr int kdesclabel = 1017, ktypelabel = 1025;
    // Menus and their commands.
    static constexpr int ktreemenu = 134, klistmenu = 135;
    static constexpr UINT T_RENAME = ID_UF_T_RENAME, T_DELETE = ID_UF_T_DELETE, T_USRVER = ID_UF_T_UPLOAD,
                          T_MKFLDR = ID_UF_T_MKFOLDER;
    static constexpr UINT L_CUT = ID_UF_L_CUT, L_COPY = ID_UF_L_COPY, L_PASTE = ID_UF_L_PASTE,
                          L_MKFLDR = ID_UF_L_MKFOLDER, L_RNFLDR = ID_UF_L_RNFOLDER, L_RNFILE = ID_UF_L_RNFILE,
                          L_DELFLDR = ID_UF_L_DELFOLDER, L_DELFILE = ID_UF_L_DELFILE,
                          L_UPSRVER = ID_UF_L_UPLOAD, L_DNSRVER = ID_UF_L_DOWNLOAD;
    static constexpr int kpendicon = 404, kidleicon = 189;
    static constexpr UINT_PTR kloadtimer = 1, kedittimer = 100;

    enum class op { none, save, load, execute, upload, download };

    // Texts may be null. op: "Save File", "Load File", "Execute", "Upload"
    // or "Download" (ignoring case); kind kept in lower case; types such as
    // "|Userreps (*.rpt)|Userreps (*.ccr)".
    cusrfiledlg(const char* operation, const char* listing, const char* kind, const char* types,
                const char* defname, int sendnow, int pathonly, CWnd* parent = nullptr,
                const char* title = nullptr);
    ~cusrfiledlg() override;

    // "T_RENAME|L_CUT|...": each known token switches its operation off. 0,
    // or -1 for a null or empty list.
    int setoptions(const char* tokens);
    // The result path (server path after Save File; local file, or the
    // server path with path-only, after a download).
    const char* getpath() const noexcept { return result_.c_str(); }
    const char* getdescription() const noexcept { return desc_.c_str(); }
    // After a Save File: the split choice (0 or 1), the number of sets and
    // the folder kind's command word ("UserSetsCmd" for "usersets").
    int getsplit() const noexcept { return split_; }
    int getsplitcount() const noexcept { return splitcount_; }
    const char* getcmdword() const noexcept { return word_.c_str(); }
    // Upload: asks for the local file ("Select File to Upload"), then runs
    // the dialog: 0 when it ended with OK or the pick was cancelled, -1
    // otherwise.
    int pickupload();
    static int checkname(const char* name, int folder) noexcept { return usrfiles::checkname(name, folder); }
    // The process-wide cut buffer.
    static std::string& cutbuffer();

    BOOL OnInitDialog() override;

    // ---- state for tests and callers ----
    const std::vector<usrfiles::entry>& entries() const noexcept { return ents_; }
    const std::string& pending() const noexcept { return pending_; }
    const std::string& currentext() const noexcept { return ext_; }
    op operation() const noexcept { return op_; }
    ctreectrl& tree() noexcept { return tree_; }
    clistctrl& list() noexcept { return list_; }
    clistctrl& entrylist() noexcept { return entrylist_; }
    // The items of the menu shown last, in order: command id and whether
    // it was enabled.
    const std::vector<std::pair<UINT, bool>>& lastmenu() const noexcept { return lastmenu_; }
    // The enable state of a menu's items for an item picture: a bit per
    // item in menu order (1 on). Tree: root marks the root item.
    static unsigned treemenustate(int picture, bool root, const char* kind);
    static unsigned listmenustate(int picture, bool hasrow, bool held, bool anyselected);
    // Shows the folder of a tree item (the list of its content).
    void showfolder(HTREEITEM item);
    // The selected folder's path ("" without).
    std::string selectedpath() const;
    std::string itempath(HTREEITEM item) const;
    // Loads the listing file into the views (timer 1 and refresh).
    void loadlisting();
    int refresh();
    // Writes the listing file (with status, or as the file list).
    int writelisting(bool withstatus);
    // Shows a menu at a client point of the tree or the list.
    void treemenu(HTREEITEM item, CPoint pt);
    void listmenu(int row, CPoint pt);

    // Operations (buttons and menu commands).
    void save();
    void load();
    void uploadbutton();
    void downloadbutton();
    // Downloads a server file (to local, or the temporary file): 0 or -1.
    int download(const std::string& server, const std::string& local);
    // Uploads the local file into a server folder: 0, 1 for a cancelled
    // pick, or -1.
    int upload(const std::string& folder);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    class ctcb : public ctreectrl::cqualifier {
    public:
        explicit ctcb(cusrfiledlg* d) noexcept : dlg(d) {}
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int rbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        cusrfiledlg* dlg;
    };
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cusrfiledlg* d) noexcept : dlg(d) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int ontimer(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                    int modifier, int x, int y) override;
        int onlbuttondblclk(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                            int modifier, int x, int y) override;
        cusrfiledlg* dlg;
    };
    friend class ctcb;
    friend class clcb;

    // Set-up steps.
    void layout();
    void filltypes();
    void setpendstate(const std::string& state);
    void show(int id, bool on);
    std::string text(int id) const;
    void settext(int id, const std::string& s);
    int ask(const std::string& msg, UINT flags = MB_OK);
    // Views.
    void buildtree();
    void syncentries();
    void clearviews();
    void aftertreeselect();
    void onlistrow(int row);
    void dblclk(int row);
    void search();
    void markcut();
    void repaint();
    int addentry(const std::string& folder, const std::string& file, int fmark, int lmark);
    int rowkey(int row) const;
    std::string rowtext(int row) const;
    int rowpic(int row) const;
    int findrow(const std::string& text, bool skipdeleted) const;
    int findentry(const std::string& path) const;
    int firstbelow(const std::string& path) const;
    HTREEITEM root() const;
    // Sending a command; 0 on success.
    int sendcmd(const std::string& cmd);
    void pendingnow() { setpendstate("pending"); }
    // Edits.
    void treemkfolder();
    void treerename();
    void treedelete();
    void treeupload();
    void treelabelend(NMTVDISPINFO* info, LRESULT* result);
    void listmkfolder();
    void listrename();
    void listdelfolder();
    void listdelfile();
    void listupload();
    void listdownload();
    void listlabelend(NMLVDISPINFO* info, LRESULT* result);
    // Its steps (cusrfiledlg_edits.cpp): edit again, edit over, the new
    // folder row's name, a rename with its file and folder halves (which
    // answer the command to send).
    void listeditagain(bool rename);
    void listeditdone();
    void listnewfolder(int row, const std::string& name, bool escaped);
    void listrenamerow(int row, const std::string& name);
    std::string listrenamefile(int row, const std::string& old, const std::string& newname);
    std::string listrenamefolder(int row, const std::string& newname);
    void cut();
    void copy();
    void paste();
    bool pastefile(const std::string& target, std::string& cmd);
    bool pastefolder(const std::string& target, std::string& cmd);
    void renamebelow(const std::string& oldpath, const std::string& newpath, bool send, int fmark,
                     std::string* firstnew);
    std::string savedialog(const std::string& name);
    void onsplit();
    void ontypechange();

    op op_ = op::none;
    std::string optext_, listing_, kind_, types_, defname_, title_;
    int sendnow_ = 0, pathonly_ = 0;
    std::array<bool, 14> ops_{};
    std::string pending_ = "notpending", ext_, word_, localdir_, upfile_, result_, desc_;
    int split_ = 0, splitcount_ = 0;
    bool treerename_ = false, listrename_ = false, treenew_ = false;
    int listnewrow_ = -1;
    std::string oldname_, oldpath_, oldrowtext_;
    std::string copyfolder_, copyname_;
    int nextkey_ = 0;
    std::vector<usrfiles::entry> ents_;

    ctcb tcb_{this};
    clcb lcb_{this};
    ctreectrl tree_;
    clistctrl list_;
    clistctrl entrylist_;
    CImageList treeimages_, listimages_;
    std::vector<std::pair<UINT, bool>> lastmenu_;
    void track(CMenu* sub, CWnd* from, CPoint pt);
};
