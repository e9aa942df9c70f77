#pragma once
// cssdialog (user company-set editor): the company-set selection dialog
// with the editing of the user's own sets: the companies shown can be
// trimmed and saved on the server as a new user set (or split into
// several), checked user sets can be deleted on the server, and the
// buttons under the panes come alive. It gives the user tree and the maker
// list the callbacks that keep the selected-sets list in step.
//
// Server work goes as commands: "UserSetsCmd -op{saveuserset} ..." and
// "SplitSet ..." through the query queue (cglob::sendcmd), the deletion as
// a command file posted at once (cglob::runcmdsync). Texts typed by the
// user lose "{", "}", CR and LF before they go into an option; a set whose
// path holds one of them is skipped (and logged) when saving or deleting.
// After a confirmed deletion the local listing is replaced by its rewrite
// in one rename. Messages as the operations say; UI thread only.
#include <string>

#include "query/sets/csdialog.h"

class cssdialog : public csdialog {
public:
    // The editor's controls and commands.
    enum : int {
        ksave = 1633,
        kdelcos = 346,
        kdelset = 1629,
        kmakershow = 1630,
        kusershow = 1391,
        kmakerunselect = 1632,
        kuserunselect = 1631,
        kmakerview = 1634,
        kusersearch = 1636,
        kmakerlabel = 1637,
        kuserlabel = 1639,
    };
    static constexpr UINT kcmddelete = 104, kcmdsave = 105, kcmddelcos = 106;
    static constexpr UINT kiconsave = 352, kicondelete = 423;
    static constexpr int ksavemax = 2000;  // companies a set may hold

    // The user tree's callback: a press on a set's icon flips it; every
    // image change adds or removes the set's "USER" row.
    class custcb : public ctreectrl::cqualifier {
    public:
        custcb(clistctrl* l, ctreectrl* t, cssdialog* d) noexcept : list(l), tree(t), dlg(d) {}
        ~custcb() override;
        int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                        int x, int y) override;
        int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;
        int state = 0;
        clistctrl* list;
        ctreectrl* tree;
        cssdialog* dlg;
    };
    // The maker list's callback: a press on a row's icon toggles its set
    // through the manager.
    class ccslcb : public csdialog::clcb {
    public:
        using csdialog::clcb::clcb;
        ~ccslcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
    };

    // What the user-files dialog answered for a save.
    struct savechoice {
        std::string path;  // folder and file name joined by "/"; "" none
        std::string desc;
        int split = 0;  // 1 when "Split Set into" was ticked
        int count = 0;  // the number of sets chosen beside it
        std::string verb = "UserSetsCmd";
    };

    explicit cssdialog(UINT template_id, CWnd* parent = nullptr);
    ~cssdialog() override;

    custcb usertreecb{&userlist, &usertree, this};
    ccslcb makerlistcb{&makerlist, &makertree, this};

    // ---- the added operation ----
    virtual int searchusersets(const char* text);

    // ---- the editor's operations ----
    int saveuserset();
    int deleteusersets();
    int deletecompanies();
    // Buttons 1633 and 346 enabled exactly while the company list has rows.
    void enablesave();
    // The save's command for the codes and the user's choice ("" when the
    // choice names no usable place).
    std::string savecommand(const savechoice& c, const std::string& codes) const;

    // ---- overrides ----
    int showsetcos(const char* path) override;
    int showusercos(const char* path) override;
    int resetcompanies() override;
    int placecontrol(HWND w, int x, int y, int cx, int cy, int repaint) override;
    int onbuttondown(UINT flags, int x, int y) override;
    int movesplitter(UINT flags, int x, int y) override;
    int contextmenu(int source) override;
    BOOL OnInitDialog() override;
    const char* getclassname() override { return "cssdialog"; }

protected:
    // Runs the user-files dialog of a save: 1 for OK with the choice
    // filled, else 0.
    virtual int asksave(savechoice& choice);
    afx_msg void OnSave() { saveuserset(); }
    afx_msg void OnDeleteSets() { deleteusersets(); }
    afx_msg void OnDeleteCos() { deletecompanies(); }
    afx_msg void OnMakerShow();
    afx_msg void OnUserShow();
    afx_msg void OnMakerUnselect();
    afx_msg void OnUserUnselect();
    afx_msg void OnMakerView();
    afx_msg void OnUserSearch();
    afx_msg void OnCompanyRClick(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    // Moves control id to x, its width w (its top and height kept);
    // negative w keeps the width.
    void placeid(int id, int x, int w);
    // The groups of the maker (bar 1) and user (bar 2) sides.
    void relaymaker();
    void relayuser();
    void relaytitles();
};
