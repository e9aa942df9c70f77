#pragma once
// cprdnamedlg (product name page): the "Query On Name" page of the product
// and raw-material data query (template 346, a child of its host
// cprdrawdlg) for product names. The analyst finds names in the names
// master (auto search as he types, pattern search, paste from the
// clipboard), moves at most 200 into the selected list, whose hidden
// column 1 holds each name's codes from the name-code master, chooses data
// fields in the expression grid 1029 and may restrict the query to units
// ("Show Units" 1715 and one unit box per data field). The page writes
// " -category{1} -names{..} -exprlist{..} -unitinfo{..}" for the host's
// "QueryOnProductNames".
//
// crawnamedlg (rawnamedlg.h) is this page with the raw-material words of
// cnamewords; everything the two differ in is read from that table. The
// page owns its masters, grid and unit boxes' images; the host owns the
// page. Refusals: query messages 13 / 6 (nothing selected for all
// companies), 14 (more than 200 names), 8 (options too long); the paste's
// buffer-limit box. UI thread only; nothing throws.
#include <string>

#include "qkit/cnamesrch.h"
#include "products/prdunits.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cfdialog.h"
#include "recol/master.h"

// The words and masters of one name page.
struct cnamewords {
    const char* verb;
    int category;
    const char* autolabel;     // 1290
    const char* patternlabel;  // 1599
    const char* tips[9];       // 1196, 1168, 1160, 1295, 1173, 1175, 1177, 1179, 1103
    const char* foundcol;      // also the found list's title and the search's status word
    const char* selcol;
    const char* codescol;
    const char* seltitle;     // the selected list's title word: "Selected Product Names"
    const char* searchword;   // "product" in "Searching for product names beginning with '%s'"
    const char* loadcaption;  // "Loading Products"
    const char* loadentity;   // "Products" in "Loading Products %ld out of %ld Products"
    const char* msgword;      // the selection's word in query messages
    int nameless;             // the query message of an empty selection: 13 or 6
    int limitsel;             // 1: more than 200 names refused
    const char* namekey;      // "-prdmast"
    const char* nmcdkey;      // "-prnmcdmast"
    const char* fieldkey;     // "-prdname"
    const char* namendx;
    const char* namecol;
    const char* nmcdndx;
    const char* nmcdname;
    const char* nmcdcode;
    const cunitfield* units;
    int nunits;
};

class cprdnamedlg : public cfdialog {
public:
    enum : int {
        kidd = 346,
        kautolabel = 1290,
        kpatternlabel = 1599,
        kexprgrid = 1029,
        kshowunits = 1715,
        kunitgroup = 1048,
    };
    enum : UINT { kunittimer = 3, krecalltimer = 5 };
    static constexpr int kunitms = 500, krecallms = 1500;
    static constexpr int kmaxnames = 200;     // names one query takes
    static constexpr int knamessize = 20000;  // the "-names" value
    static constexpr int kexprsize = 2000;    // the "-exprlist" value
    static constexpr int kcodessize = 200;    // a name's codes: 199 characters
    static constexpr int kpastemax = 1999999;
    static const cnamewords kwords;

    cprdnamedlg() : cprdnamedlg(kwords) {}
    ~cprdnamedlg() override;

    const cnamewords& words;
    cprdunits units;
    cnamesrch names;
    crecol::cmaster namecodes;
    int nmcdndx = -1, nmcdname = -1, nmcdcode = -1;
    std::string storedunits;  // the recalled "-unitinfo" until timer 5
    cmacgrid exprgrid{this};  // 1029

    // ---- what the host calls ----
    // Loads the masters the page's keys name; an empty text does nothing.
    void parsemasters(const char* text);
    // The verb, cut to size; answers buf.
    char* getqueryname(char* buf, int size);
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int recallopts(const char* text, int mode);
    int clearpage();

    // ---- units ----
    void onshowunits();
    void enableunits();
    void fillunits();
    void resetunits();
    // The "-unitinfo" value of the boxes as they stand.
    std::string unitinfo();
    // The codes of name joined by "|" into buf: 0 (also "" for a name
    // without codes); -1 when they do not fit or the master is missing.
    int getnamecodes(char* buf, int size, const char* name);
    // The found list's menu 390 at the screen point, and its commands.
    void foundmenu(CPoint screen) override;
    int onpaste();

    // ---- cfdialog's hooks ----
    void afteradd(clistctrl* source, clistctrl* target, int merge, int kind) override;
    int initfoundlist() override;
    int initsellist() override;
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    int endsetsel() override;
    int beginfullload(int* start, int* end, char* msg, int msize) override;
    int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) override;
    int endfullload() override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
    char* searchmsg(char* buf, int size) override;
    char* foundmsg(char* buf, int size) override;
    int endsearch() override;
    int getsearchcol(int* column) override;
    int endfind() override;
    int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) override;
    int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                      int matches, long* id, int* merge) override;
    int endembsearch() override;
    int onseladded() override;
    int updatefoundcount() override;
    int updateselcount() override;

    BOOL OnInitDialog() override;
    const char* getclassname() override { return "prdnamedlg"; }

protected:
    explicit cprdnamedlg(const cnamewords& w);
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnShowUnits() { onshowunits(); }
    afx_msg void OnSelChange(NMHDR* nm, LRESULT* result);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    int ischecked(int id) const { return GetDlgItem(id) && IsDlgButtonChecked(id) == BST_CHECKED; }
    // The search's progress line into msg (cut to msize): cnamesrch::scanmsg
    // for the entries read and found, with the last line kept so that an
    // entry that changes only the count read rewrites just those digits
    // (counted up by one in place for the next entry).
    void progressline(char* msg, int msize, long read, long found);
    long total_ = 0;
    std::string line_;  // the last progress line made whole
    long linetotal_ = -1, linefound_ = -1;
    std::size_t readat_ = 0, readlen_ = 0;  // where its count read stands, 0 long: none
    long lineread_ = -1;                    // the count read it holds
};
