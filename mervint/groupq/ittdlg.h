#pragma once
// ittdlg (insider trading dialog, cittdlg): the query dialog "Insider
// Trading Transactions" (template 30063). Acquirer and seller names are
// found in the key-person master ("-dirmast", index "bmstkey", column
// "key_person_name_mst") by the auto search, the pattern search or a
// paste through menu 390, and collected in the selected list; the radios
// choose insider trading or substantial acquisitions (SAST) and buys,
// sells or both; expressions with ranges are ticked in the grid
// ("-ittdir"):
//   <head> -aquire{A|B} -dealtype{BUY|SELL|BOTH} -qtype{INSD|SAST}
//   [-exprlist{...}] -refyear{..} -outyear{..} -awstmpl{..} -currency{..}
//   -annualise{..} -repeatcompinaws{0|1}
//
// The dialog owns the master (through cnamesrch) and the grid. Refusals
// show query messages 6 (nothing chosen under "All Companies" or "n"), 14
// (more than 200 names), 8 (options that do not fit) or a date box, and
// send nothing; a sent command empties the selected list. A recalled
// value longer than its field is skipped with a log line. UI thread only;
// nothing throws.
#include "qkit/cnamesrch.h"
#include "frame/cycombo.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cfdialog.h"

class cittdlg : public cfdialog {
public:
    enum : int {
        kidd = 30063,
        kinsider = 1031,
        ksast = 1024,
        kbuy = 1042,
        ksell = 1043,
        kboth = 1654,
        kexprgrid = 1327,
        kkindframe = 30084,
        kdealframe = 30075,
        kdeallabel = 1045,
    };
    static constexpr char kverb[] = "QueryOnInsidertradingtransaction";
    static constexpr char ktitle[] = "Insider Trading Transactions";
    static constexpr char kword[] = "Acquirer/Seller";
    static constexpr int kmaxnames = 200;
    static constexpr int knames = 19800;      // the joined names of "-aquire"
    static constexpr int krecall = 20000;     // a recalled "-aquire"
    static constexpr int kexprlist = 2000;    // a recalled "-exprlist"
    static constexpr int kpastemax = 200000;  // clipboard length + 200 from this is refused

    cittdlg();
    ~cittdlg() override;

    cmacgrid exprgrid{this};  // 1327
    cycombo refdate{""};      // 1032
    cycombo outdate{""};      // 1440
    cnamesrch names{"bmstkey", "key_person_name_mst"};

    BOOL OnInitDialog() override;
    // "-ittdir" into the grid, "-dirmast" into the names master.
    void setmasters(const char* opt) override;

    int initfoundlist() override;
    int initsellist() override;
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
    // A recalled row: its first field as it stands (no master check).
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;

    int getoptions(char* buf, int size) override;
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "cittdlg"; }

    // Menu 390 on the found list at the screen point; its commands.
    void foundmenu(CPoint screen) override;
    // The clipboard's names looked up in the master and appended to the
    // found list: the number added; -1 for a text too long (with its box)
    // or without a master.
    int pastenames();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    long total_ = 0;  // the pattern search's entries
};
