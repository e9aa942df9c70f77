#pragma once
// cdirdlg (director dialog): the query dialog "Name of Director / Manager".
// The analyst finds directors' and managers' names in the director master
// (auto search, pattern search, full load, or names pasted through menu
// 390 on the found list), moves up to 200 into the selected list, picks
// the type in combo 1646 (ALL, NEW, DROPPED) and the two dates and, for
// ALL, ticks expressions with ranges in grid 1327; the command is
// "QueryOnAllDirectors", "QueryOnNewDirectors" or "QueryOnDroppedDirectors"
// with the names.
//
// The dialog owns its master (cnamesrch) and grid. A master that did not
// load finds and pastes nothing. Refusals: query message 6 (nothing to
// look for with "All Companies"), the grid's range message, query message
// 8 (options that do not fit); nothing is sent and the selection stays. A
// sent query empties the selected list. A recall never changes the type;
// a pasted command sets it from its verb. UI thread only; nothing throws.
#include "qkit/cnamesrch.h"
#include "frame/cycombo.h"
#include "mfc/wnd/controls.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cfdialog.h"

class cdirdlg : public cfdialog {
public:
    enum : int { kidd = 362, ktype = 1646, ktypelabel = 1647, kexprgrid = 1327, koutlabel = 1740 };
    static constexpr char ktitle[] = "Name of Director / Manager";
    static constexpr char kverb[] = "QueryOnDirectorNames";
    static constexpr int kmaxnames = 200;
    static constexpr int knamesroom = 19800;   // the names, less the command head
    static constexpr int kexprmax = 20000;     // the expression rows
    static constexpr long kpastemax = 199999;  // pasted text length + 200 above this is refused
    static constexpr int kscanrows = 200;      // rows and fields hasexprrange looks at
    // The types of combo 1646 with their verbs, in the combo's order.
    static constexpr const char* ktypes[3][2] = {{"ALL", "QueryOnAllDirectors"},
                                                 {"NEW", "QueryOnNewDirectors"},
                                                 {"DROPPED", "QueryOnDroppedDirectors"}};

    cdirdlg();
    ~cdirdlg() override;

    cmacgrid exprgrid{this};  // 1327
    cycombo refdate;          // 1032
    cycombo outdate;          // 1440
    CComboBox typecombo;      // 1646
    cnamesrch names{"bmstkey", "key_person_name_mst"};

    // The type's text ("" without the combo); 1 for ALL.
    CString type() const;
    int isall() const { return type() == "ALL"; }

    BOOL OnInitDialog() override;
    // "-namedir": the grid's file; "-nmdrmast": the director master.
    void setmasters(const char* opt) override;

    int initfoundlist() override;
    int initsellist() override;
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    int beginfullload(int* start, int* end, char* msg, int msize) override;
    int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) override;
    int endfullload() override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
    int endsearch() override;
    char* searchmsg(char* buf, int size) override;
    char* foundmsg(char* buf, int size) override;
    int getsearchcol(int* column) override;
    int endfind() override { return 0; }
    int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) override;
    int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                      int matches, long* id, int* merge) override;
    int endembsearch() override;
    int onseladded() override;
    int updatefoundcount() override;
    int updateselcount() override;

    // " -names{..} -qt{D}", the dates, " -awstmpl{..}", for ALL
    // " -exprlist{..}", " -repeatcompinaws{..}", the common options "ac":
    // 0, or -1 at the first part that does not fit (later parts left out).
    int getoptions(char* buf, int size) override;
    // The type's verb (another type text: -1, silently), then the base's
    // press (the selected list emptied once the command is made).
    int execute(const char* code) override;
    // "All Companies" with no director passes only for ALL with a range in
    // a ticked expression row (else query message 6); then the grid's
    // ranges; then the base's.
    int validate(const char* code) override;
    // The base's; the options back (the expression rows read whole); the
    // names into the selected list. The type stays. 0.
    int recallcmd(const char* text, int mode) override;
    // The clipboard's first command line: the dialog cleared, the type
    // from the verb, then recalled. -1 without a verb or clipboard; 0 for
    // an empty line.
    int paste() override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cdirdlg"; }
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }

    // The type's consequences: both search texts and the found list
    // emptied, the Output date "AP" (disabled for NEW and DROPPED), the
    // lists laid out, the counts refreshed.
    void ontypechange();
    // ALL: the grid shown, the selected list below it; else the grid hidden
    // and the selected list in its place.
    void layoutlists();
    // 1 when a ticked expression row has a Range From or Range To.
    int hasexprrange();
    // Menu 390 at the screen point.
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
    afx_msg void OnTypeChange() { ontypechange(); }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    long total_ = 0;  // the master's records for the walks
};
