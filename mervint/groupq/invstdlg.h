#pragma once
// invstdlg (schedule of investments dialog, cinvstdlg): the query dialog
// "Schedule of Investments" (template 30049). The companies invested in
// are found in the investment master ("-invst": index "mricink1" by code,
// "mricink2" by name) by the auto search ("*" alone stands for every
// invested-in company), the pattern search or a paste through menu 390,
// and collected in the selected list (at most 2000); security types are
// marked in the code tree of "-seccode" (ten levels of two digits) with
// the entity picker; expressions with ranges are ticked in the grid
// ("-macinvst"):
//   <head>  -type{0101|02*} -refyear{L}  -outyear{AP}  -exprlist{..}
//   -awstmpl{..} -repeatcompinaws{0|1} -invscos{1234|*} -exchange{..}
//   -currency{..} -annualise{..}
//
// The dialog owns the master, the grid and its picker (and through it the
// tree manager). Without a tree manager the type list is empty and type
// operations change nothing. Refusals show query messages 13 (nothing
// chosen under "All Companies" or "n"), 14 (more than 2000 type codes or
// companies), 8 (options that do not fit) and send nothing. A recalled
// value longer than its field is skipped with a log line. UI thread only;
// nothing throws.
#include <string>
#include <vector>

#include "frame/cycombo.h"
#include "groupq/entpicker.h"
#include "query/qgrid/cmacgrid.h"
#include "query/cfdialog.h"
#include "recol/master.h"

class cinvstdlg : public cfdialog {
public:
    enum : int {
        kidd = 30049,
        ktree = 1009,
        ktypes = 1357,
        ktypeedit = 1047,
        ktypesearch = 1006,
        kexprgrid = 1327,
    };
    static constexpr char kverb[] = "QueryOnInvestmentSchedule";
    static constexpr char ktitle[] = "Schedule of Investments";
    static constexpr char kallrow[] = "All invested in companies";
    static constexpr int kmaxsel = 2000;
    static constexpr int kmaxcodes = 2000;    // type-code entries of a command
    static constexpr int krecallcodes = 200;  // codes of a recalled "-type"
    static constexpr int ktypetext = 2000;    // a recalled "-type", the tree search's text
    static constexpr int kpiece = 1999;       // a pasted name; longer ones match nothing
    static constexpr int kpastemax = 2000000;
    static constexpr int kexpandall = 10;  // the depth of "&6 && above"
    static const centpicker::conf kpicker;

    using ctcb = centpicker::ctcb;

    cinvstdlg();
    ~cinvstdlg() override;

    centpicker picker{this, kpicker};
    crecol::cmaster master;   // the investment master
    cmacgrid exprgrid{this};  // 1327
    cycombo refdate{""};      // 1032
    cycombo outdate{""};      // 1440
    int codendx = -1;         // "mricink1"
    int namendx = -1;         // "mricink2"
    int namecol = -1;         // "mr_invest_entity_name"
    int codecol = -1;         // "mr_invest_entity_cocode"
    int firststep = 0;        // between an auto search's start and its first match

    // ---- the security types ----
    // The code list of the marked types into buf: 0; -2 when they need
    // more than kmaxcodes entries; -1 when the text does not fit.
    int typecodes(char* buf, int size);
    // The marks replaced by the types a recalled "-type" names (at most
    // 200 codes in 2000 characters). 0.
    int selectcodes(const char* codes);
    // The heading of the types list.
    void typecaption();
    // The tree search of 1006 with the text of 1047: 0 found, -1 not.
    int searchtypes();

    BOOL OnInitDialog() override;
    void setmasters(const char* opt) override;
    // The base's load; then the types list's column and the tree filled
    // at level 0.
    int loadmasters() override;

    int initfoundlist() override;
    int initsellist() override;
    int beginsetsel() override;
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    int endsetsel() override;
    int beginfullload(int* start, int* end, char* msg, int msize) override;
    int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) override;
    int endfullload() override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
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

    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cinvstdlg"; }

    // Menu 390 on the found list at the screen point.
    void foundmenu(CPoint screen) override;
    // The clipboard's names looked up in the master, appended to the
    // found list: the number added; -1 for a text too long (with its box).
    int pastenames();
    // The pieces of text (split at "|" and line feeds; each cut at a
    // carriage return, trimmed of blanks and tabs and upper-cased; longer
    // than 1999 characters: passed over) whose entry of the name index ndx
    // has that name (case ignored): the rows "|~|0||name~code" appended to
    // rows. The number found; -1 when the index or a column is missing.
    static int matchnames(crecol::cmaster& m, int ndx, int namecol, int codecol, const std::string& text,
                          std::vector<std::string>* rows);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The menu commands that differ from the picker's: 1 when taken.
    int typecommand(UINT id);
    // The name column's text and the code of the master's current row as
    // "%s~%ld" into text.
    void rowtext(char* text, int size);
    int allrow_ = 0;     // a recall met "*": further rows end it
    int scanning_ = -1;  // the index a recall, full load or pattern search opened
};
