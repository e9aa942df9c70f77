#pragma once
// cdebtprcdlg (debt prices dialog): the query dialog "Debt Prices". The
// analyst finds debt securities by company name in the debt-security
// master (auto search, pattern search, or company names pasted through
// menu 390), each row one ISIN code with its company and security type,
// moves up to 1000 into the selected list, picks the dates and ticks
// expressions with ranges in grid 1327; the command
// "QueryOnDebtSecurityPrices" names the securities by their ISIN codes.
//
// The dialog has no navigator row: its masters come from its own default
// spec. It owns the security-type and debt-security masters and the grid;
// a master that did not load leaves every list operation empty. A
// security whose type the type master lacks is listed with an empty type
// name; a recalled code the debt master lacks is skipped. Refusals (only
// with "All Companies" or the output "n"): the grid's range message, "Please
// select at least one company...", "Please reduce selected companies",
// query message 8 (a command that does not fit); nothing is sent and the
// selection stays, as it does after a send. UI thread only; nothing
// throws.
#include "frame/cycombo.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cfdialog.h"
#include "recol/master.h"

class cdebtprcdlg : public cfdialog {
public:
    enum : int { kidd = 351, kexprgrid = 1327 };
    static constexpr char ktitle[] = "Debt Prices";
    static constexpr char kverb[] = "QueryOnDebtSecurityPrices";
    static constexpr char kmasters[] =
        "-seccode{|masters~mrsectype.dt} | -debtmast{|masters~debtsec.dt} | "
        "-macdebtprc{|dozivuv~debtprc.fld}";
    static constexpr int kmaxsel = 1000;
    static constexpr int ktext = 2000;  // a date text, a history
    static constexpr char knothing[] =
        "Please select at least one company\nOR\nPlease select some expression with valid range.";
    static constexpr char ktoomany[] = "Please reduce selected companies";

    cdebtprcdlg();
    ~cdebtprcdlg() override;

    cmacgrid exprgrid{this};  // 1327
    cycombo refdate;          // 1032
    cycombo outdate;          // 1440
    crecol::cmaster typemaster, debtmaster;
    int typendx = -1, typename_ = -1, typecode = -1;  // "mrseck1", "sectype_name", "sectype_code"
    int isinndx = -1, namendx = -1;                   // "nmwdmk1", "nmwdmk4"
    int namecol = -1, isincol = -1, codecol = -1;     // company name, ISIN, type code
    int cocodecol = -1;                               // "nse_m_wcdm_cocode" (paste)

    const char* defaultmasters() const override { return kmasters; }
    BOOL OnInitDialog() override;
    // "-seccode", "-debtmast": the masters loaded and their indexes and
    // columns found; "-macdebtprc": the grid. Both headers rewritten.
    void setmasters(const char* opt) override;
    // The current debt record as a row: ISIN, company, ISIN, type name
    // ("" when the type master lacks the type). 0, or -1 for a missing
    // column.
    int composerow(char* text, int size);

    int initfoundlist() override;
    int initsellist() override;
    int beginsetsel() override;
    // A recalled ISIN code found in the debt master: its row; a code the
    // master lacks: -2 (skipped, the recall goes on).
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    int endsetsel() override;
    int beginfullload(int* start, int* end, char* msg, int msize) override;
    int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) override;
    int endfullload() override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
    int endsearch() override;
    int getsearchcol(int* column) override;
    int endfind() override { return 0; }
    int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) override;
    int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                      int matches, long* id, int* merge) override;
    int endembsearch() override;
    int onseladded() override;
    int updatefoundcount() override;
    int updateselcount() override;

    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cdebtprcdlg"; }

    // Company names from the clipboard: for each, the first security (in
    // company-name order) whose name equals it ignoring case, added to the
    // found list. The number added, or -1 when a master is not ready.
    int pastecompanies();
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
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Both masters with their name (or ISIN) index and the type index
    // open: 0, or -1 (nothing opened).
    int openboth(int ndx);
    void closeboth(int ndx);
    int first_ = 0;   // the auto search's first step
    long total_ = 0;  // the debt master's records for the walks
    int atend_ = 0;   // the walk's first entry was missing
};
