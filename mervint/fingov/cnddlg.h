#pragma once
// ccnddlg (committee name and designation dialog): the query dialog
// "Committee Name & designation". The analyst marks committee names (list
// 1040, every committee of the committee master) and the designations
// directors hold in committees (list 1041, the designation master's rows of
// type "C"), and finds directors by name in the director master (auto
// search, pattern search, or names pasted through menu 390), moving up to
// 100 into the selected list. The command "QueryOnCommitteenameanddesignation"
// carries the names, the marked committees and designations and the dates.
//
// The dialog owns its three masters, the two marked lists and their image
// lists. A row is marked when its image is 1; each list keeps a count of
// its marks that every click, Select All, UnSelect All and recall keep
// current (the header shows it against 100; more can be marked, the
// validation refuses them). Refusals: query messages 13 and 14, "Please
// enter Output date", query message 8 (options that do not fit); nothing
// is sent and the selections stay. A sent query empties the selected
// directors; the marks stay. UI thread only; nothing throws.
#include <string>

#include "client/client_ids.h"
#include "qkit/cnamesrch.h"
#include "core/clistctrl.h"
#include "frame/cycombo.h"
#include "query/cfdialog.h"
#include "recol/master.h"

class ccnddlg : public cfdialog {
public:
    enum : int {
        kidd = 354,
        kcommittees = 1040,
        kdesignations = 1041,
        kcomtext = 1169,
        kdestext = 1170,
        kcombutton = 1263,
        kdesbutton = 1264,
    };
    enum : UINT { kmarkmenu = 351, kselectall = ID_SEL_SELECTALL, kunselectall = ID_SEL_DESELECTALL };
    static constexpr char ktitle[] = "Committee Name & designation";
    static constexpr char kverb[] = "QueryOnCommitteenameanddesignation";
    static constexpr int kmaxsel = 100;         // directors, committees, designations
    static constexpr int knamesroom = 19800;    // the names
    static constexpr int krecallnames = 200;    // committees or designations a recall marks
    static constexpr long kpastemax = 1999999;  // pasted text length + 200 above this is refused
    static constexpr int kmarkoff = 151, kmarkon = 156;
    static constexpr char knotfound[] = "Search text not found!";
    static constexpr char knooutdate[] = "Please enter Output date";

    // The icon clicks of the two marked lists: the row's mark flipped and
    // its list's count moved by one.
    class clcb : public clistctrl::cqualifier {
    public:
        clcb(ccnddlg* owner, int which) noexcept : owner_(owner), which_(which) {}
        ~clcb() override;
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;

    private:
        ccnddlg* owner_;
        int which_;  // 0 committees, 1 designations
    };

    ccnddlg();
    ~ccnddlg() override;

    clcb comcb{this, 0}, descb{this, 1};
    clistctrl committees{&comcb, this, -1};    // 1040
    clistctrl designations{&descb, this, -1};  // 1041
    CImageList commarks, desmarks;
    cycombo refdate;  // 1032
    cycombo outdate;  // 1440
    crecol::cmaster commaster, desmaster;
    cnamesrch names{"bmstkey", "key_person_name_mst"};
    int comndx = -1, comcol = -1;                // "mrcomk1", "mr_committee_name"
    int desndx = -1, descol = -1, typecol = -1;  // "mrdcdesk1", "dc_designation_mst", "dc_type"
    int ncommittees = 0, ndesignations = 0;      // the marks counted
    clistctrl* menutarget = nullptr;             // the list whose menu 351 is open

    BOOL OnInitDialog() override;
    // "-desigmast", "-commast" (each master loaded and its list filled),
    // "-dirmast" (the director master).
    void setmasters(const char* opt) override;
    // The master's index from first to last into list as "|~|%ld||%s"
    // rows (item data: entries read so far); with typecol >= 0 only rows of
    // type "C". 0, or -1 when the master or index is missing.
    int filllist(crecol::cmaster& m, int ndx, int col, int typecol, clistctrl& list);

    int initfoundlist() override;
    int initsellist() override;
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
    int endsearch() override;
    char* searchmsg(char* buf, int size) override;
    char* foundmsg(char* buf, int size) override;
    int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) override;
    int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                      int matches, long* id, int* merge) override;
    int endembsearch() override;
    int onseladded() override;
    int updatefoundcount() override;
    int updateselcount() override;

    // The headers of the marked lists with their counts.
    void updatecomcount();
    void updatedescount();
    // The marked rows' column-0 texts joined by "|", in row order.
    static std::string marked(clistctrl& list);
    // Marks the rows named in the "|" list (at most 200 names; names
    // without a row skipped); the count restarts. Nothing for an empty list.
    void markrows(clistctrl& list, int& count, const char* text);
    // Every row of the menu's list marked (1) or unmarked (0).
    void markall(int mark);
    // The next row after the selection whose text matches the text of
    // edit (wrapping), selected, shown and focused; "Search text not
    // found!" when none.
    void searchmarked(clistctrl& list, int edit);

    // " -names{..} -committee{..} -designations{..} -refyear{..}
    // -outyear{..} -awstmpl{..} -repeatcompinaws{..}": 0, or -1 at the
    // first part that does not fit (later parts left out).
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "ccnddlg"; }

    // The menus at the screen point: 351 on a marked list, 390 on the
    // found list.
    void markmenu(clistctrl& list, CPoint screen);
    void foundmenu(CPoint screen) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnPatternChange();
    afx_msg void OnSelectAll() { markall(1); }
    afx_msg void OnUnselectAll() { markall(0); }
    afx_msg void OnSearchCommittee() { searchmarked(committees, kcomtext); }
    afx_msg void OnSearchDesignation() { searchmarked(designations, kdestext); }
    afx_msg void OnComRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnDesRClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    long total_ = 0;  // the director master's records for the pattern search
};
