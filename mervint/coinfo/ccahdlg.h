#pragma once
// ccahdlg (capital changes dialog): the query dialog "Changes in Capital".
// The analyst ticks exactly one question in the question grid (1327, from
// the list file of "-cahcdir"), gives the Query-on date and sends
// "QueryOnChangesInCapital" with the question's code. The dialog sits on
// the tabbed base with a Query page that is made and kept hidden (no
// Advanced Query page); the grid is the dialog's own.
//
// Two check lists, capital issue types (1447) and security types (1448),
// are filled from "-cahismast" and "-cahumast" when the masters name them,
// kept hidden, reset and recalled, and never enter the command. Refusals:
// "Select one question", "Multiple questions are not allowed. \nSelect
// only one question !!!", the grid's range messages, the base's date and
// file checks; nothing is sent then. UI thread only; nothing throws.
#include <string>

#include "core/clistctrl.h"
#include "idialog/cidialog.h"
#include "idialog/cqtidialog.h"
#include "query/qgrid/cmacgrid.h"
#include "recol/master.h"

class ccahdlg : public cidialog {
public:
    enum : int { kidd = 5000, kquestions = 1327, kissuelist = 1447, kseclist = 1448 };
    static constexpr char kverb[] = "QueryOnChangesInCapital";
    static constexpr int klistsize = 2000;    // the chosen question's text
    static constexpr int kmergesize = 20000;  // the merged security codes
    static constexpr int kmaxitems = 200;     // items of a recalled type list

    ccahdlg();
    ~ccahdlg() override;

    cidialog::cqtidialog qpage{cidialog::cqtidialog::kidd, this};
    cmacgrid questions{this};
    crecol::cmaster issuemast;  // "-cahismast"
    crecol::cmaster secmast;    // "-cahumast"
    int issuendx = -1, issuecol = -1, secndx = -1, secissuecol = -1, seccodecol = -1;
    clistctrl issuelist{nullptr, this, 0};
    clistctrl seclist{nullptr, this, 0};
    int issuesort = 0, secsort = 0;

    BOOL OnInitDialog() override;
    void setmasters(const char* opt) override;
    // The tabbed base's load; on success the list widths and the issue
    // types.
    int loadmasters() override;
    // The base's, then a redraw.
    int postload() override;
    // " -question{} -refyear{}", the common options "ace", " -awstmpl{}",
    // " -repeatcompinaws{}": 0; -3 no question, -2 more than one, -1 a
    // part that does not fit.
    int getoptions(char* buf, int size) override;
    // Through the base's refusals: -2 and -3 tell the user in the
    // dialog's words, any other failure (a part that does not fit) query
    // message 8; rc.
    int optionsfailed(int rc) override;
    // The grid's range check, then the base's.
    int validate(const char* code) override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }
    int recallcmd(const char* text, int mode) override;
    // Types unchecked (1448 emptied), "Sort friendly" off, the tabbed
    // base's reset, the grid cleared, the Query-on date "ALL". 0.
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "cahdlg"; }
    // The empty verb 0; everything else the query dialogs' verbs (the
    // Advanced Query page's editing verbs are not offered).
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

    // Ticks the rows a recalled question text names: rows at rowsep or
    // line ends, fields at colsep; the code is the only field of a
    // one-field row or the third of a three-field row, matched against
    // column 6. 0.
    int recallgrid(const char* text, const char* rowsep, const char* colsep);
    // The issue master's entries into 1447: 0, or -1 without the master.
    int fillissuetypes();
    // The security codes of an issue type merged into text (each once):
    // 0, or -1 without the master.
    int getsectypes(const char* issuetype, std::string& text, const char* sep);
    // 1448 from the checked issue types (each code once, first-met order);
    // one listed code is selected.
    void updsectypes();
    int checkissuetypes(const char* text, const char* sep);
    int checksectypes(const char* text, const char* sep);
    // Adds item and a "|" to text unless text holds it between separators.
    static void mergeunique(std::string& text, const std::string& item);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnIssueChange(NMHDR* nm, LRESULT* result);
    afx_msg void OnIssueColumn(NMHDR* nm, LRESULT* result);
    afx_msg void OnSecColumn(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Column 0's heading: label and the row count ("Security types (3)").
    void settitle(clistctrl& list, const char* label);
    void setsectypes(const std::string& codes);
    int quiet_ = 0;  // set while the program changes the issue checks
};
