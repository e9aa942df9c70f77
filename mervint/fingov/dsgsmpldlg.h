#pragma once
// cdsgsmpldlg (designation page): the page "Query by Designation" of the
// designation query (template 359, a child of its host cdsgdlg). It lists
// the director designations of the designation master ("-desigmast":
// records of type "D" only, name and code) in list 1654 with a mark per
// row (image 1 marked, 0 not; a click on the icon flips it), searches the
// names, and gives the host the marked codes ("|"-joined) for
// "-designations". Column 0's title counts the marks: "Director
// Designation: (n)".
//
// The page owns its master, list and image list; the host (the parent, a
// cqdialog) maps master names to files and builds the command. Refusals:
// query messages 13 (none marked, unless "Companies in OS" with a code
// other than "n") and 14 (more than 400); the search's message boxes.
// UI thread only; nothing throws.
#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "recol/master.h"

class cqdialog;

class cdsgsmpldlg : public CDialogEx {
    DECLARE_DYNAMIC(cdsgsmpldlg)

public:
    enum : int { kidd = 359, ksearchtext = 1185, ksearch = 1655, klist = 1654 };
    enum : UINT { kmarkoff = 151, kmarkon = 156, kmenu = 223, kunselect = ID_SEL_UNSELECTALL };
    static constexpr char kindex[] = "mrdcdesk1";
    static constexpr char knamecol[] = "dc_designation_full_name";
    static constexpr char kcodecol[] = "dc_designation_mst";
    static constexpr char ktypecol[] = "dc_type";
    static constexpr char ksubject[] = "Director Designation";
    static constexpr char ktoolong[] = "Search string too long. Please reduce the search string.";
    static constexpr char knotfound[] = "Search string not found";
    static constexpr int kmaxmarks = 400;     // designations a query may carry
    static constexpr int kmaxcodes = 2000;    // codes a recall marks
    static constexpr int kcodessize = 20000;  // a recalled "-designations"
    static constexpr int kcodesize = 2000;    // one code
    static constexpr int ksearchlimit = 196;  // longer searches are refused

    // The list's callbacks: an icon click flips the mark, every image
    // change keeps the mark count.
    class clcb : public clistctrl::cqualifier {
    public:
        explicit clcb(cdsgsmpldlg* page) noexcept : page_(page) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onsetimage(CWnd* owner, int row, clistctrl::data_t data, const char* record, int image) override;

    private:
        cdsgsmpldlg* page_;
    };

    cdsgsmpldlg();
    ~cdsgsmpldlg() override;

    clcb listcb{this};
    clistctrl list{&listcb, this, -1};  // 1654
    CImageList marks;
    crecol::cmaster master;
    int markcount = 0;  // changes of an image to 1 less changes to 0

    // Each "-desigmast": the master reset to its local file and loaded.
    // An empty master text is logged; nothing without a host.
    virtual void setmasters(const char* masters);
    // The marks against the query: 1 to 400 pass; more give message 14;
    // none passes only in "Companies in OS" (inos) with a code other than
    // "n", else message 13. 0 or -1.
    virtual int validate(const char* code, int inos);

    // The list filled from the master. 0.
    int load();
    // The records of type "D" (any case) in index order as rows
    // "|~|n||name~code" (n counts every record), image 0; column 1 locked
    // at width 0. -1 for a missing index or column; the index's error.
    int fill(int ndx, int typecol, int codecol, int namecol);
    // unselectall, the search text emptied. 0.
    int clear();
    // The marked codes in row order, "|" between, each only while the text
    // so far and 200 stay below size (else -1 and no later code). 0.
    int getdesignations(char* buf, int size);
    // "-designations" marks its codes afresh. 0.
    int recall(const char* text, int mode);
    // Every mark cleared, then for each "|"-joined code (at most 2000) the
    // first row whose code equals it marked; header rewritten. 0.
    int markcodes(const char* codes);
    // Every marked row unmarked; header rewritten. 0.
    int unselectall();
    // The row's mark (0 for no row).
    int getmark(int row) const { return list.getimage(row) == 1 ? 1 : 0; }
    // Column 0's title from the mark count.
    void setheader();
    // Button 1655: 0 on a hit, -1 otherwise (empty text: nothing, -1).
    int onsearch();
    // The host: the parent when it is a query dialog.
    cqdialog* host() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSearch() { onsearch(); }
    afx_msg void OnUnselect() { unselectall(); }
    afx_msg void OnListRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
