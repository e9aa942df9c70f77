#pragma once
// hlddlg (equity holders dialog, chlddlg): the query dialog "Equity
// Holding of Promoters & Major Investors" (template 30058). Equity owners
// are not held locally: the auto and pattern searches ask the server
// ("searcheqowners") for owners of the type chosen in combo 1266 ("ALL"
// or a type of the holder master "-hldmast"), a paste through menu 390 and
// a recall have the server check names or codes ("validateeqowners").
// Every reply is a file of lines "type|name|code" in the temporary folder;
// a line holding "Error:" shows the server's text after the colon and
// stops the reading. Owners go into the selected list (at most 300 by the
// add buttons), the radios choose all, new or exited investments,
// expressions with ranges are ticked in the grid ("-namehld"):
//   <head> -codes{501,Promoter|...} -holderset{ALL|NEW|DROPPED}
//   [-exprlist{..}] -refyear{..} -outyear{..} -currency{..} -annualise{..}
//   -awstmpl{..} -repeatcompinaws{0|1}
//
// The dialog owns the holder master, the grid and the reply file of the
// running search (open only between a search's begin and end). Braces
// and control characters are taken out of a search text before it goes
// into the request. Refusals show their boxes (query messages 6, 31, 8,
// the date boxes, "Please reduce some selections.") and send nothing; a
// sent command empties the selected list. UI thread only; nothing throws.
#include <cstdio>
#include <string>

#include "frame/cycombo.h"
#include "query/qgrid/cmacgrid.h"
#include "query/chdialog.h"
#include "recol/master.h"

class chlddlg : public chdialog {
public:
    enum : int {
        kidd = 30058,
        kinvestors = 1027,
        knewinvestors = 1028,
        kexited = 1029,
        kexprgrid = 1327,
        koutlabel = 1740,
    };
    static constexpr char kverb[] = "QueryOnEquityHoldersInformation";
    static constexpr char ktitle[] = "Equity Holding of Promoters & Major Investors";
    static constexpr char kword[] = "Promoter/Major Investor";
    static constexpr int kmaxsel = 300;
    static constexpr int kmaxcodes = 199;      // codes of a recalled "-codes"
    static constexpr int kmaxowners = 600;     // selected owners a command takes
    static constexpr int kline = 20000;        // a reply line
    static constexpr int kpastemax = 1999999;  // clipboard length + 200 above this is refused
    static constexpr char knoholder[] = "No Companies Holder Name Found";
    static constexpr char ktoomany[] = "Failed to parse Query Command as it exceeds max limit!";

    chlddlg();
    ~chlddlg() override;

    crecol::cmaster holdermaster;  // "-hldmast"
    cmacgrid exprgrid{this};       // 1327
    cycombo refdate{""};           // 1032
    cycombo outdate{""};           // 1440
    std::string replypath;         // the running search's reply
    std::FILE* reply = nullptr;

    // The search text without asterisks and blanks at its ends, and
    // without braces and control characters.
    static std::string cleansearch(const char* text);
    // A reply line into the row text "%s~%s~%d~%d@%s" (name, type, code,
    // code, type; codes as numbers, or as written with asis): 1; 0 for an
    // error line (its text after the colon shown when the line has one
    // colon); -1 for a line of another shape.
    static int ownerrow(const char* line, char* text, int size, int asis);

    // The holder-set radios applied to the output date and the grid.
    void applyholderset();
    // Owners of the recalled "code,type|..." checked by the server and
    // appended to the selected list: the number added; -1 (with its box)
    // for no code or more than 199.
    int validatecodes(const char* codes);
    // Menu 390 on the found list at the screen point.
    void foundmenu(CPoint screen) override;
    // The clipboard's names checked by the server and appended to the
    // found list: the number added; -1 for a text too long (with its
    // box).
    int pastenames();

    BOOL OnInitDialog() override;
    void setmasters(const char* opt) override;
    int onquerytype(const char* type) override;

    int initfoundlist() override;
    int initsellist() override;
    int endsetsel() override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
    char* searchmsg(char* buf, int size) override;
    char* foundmsg(char* buf, int size) override;
    int endsearch() override;
    int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) override;
    int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                      int matches, long* id, int* merge) override;
    int endembsearch() override;
    int onseladded() override;
    int updatefoundcount() override;
    int updateselcount() override;
    int canresizefound(int column) override;
    int canresizesel(int column) override;

    int getoptions(char* buf, int size) override;
    int optionsfailed(int rc) override;
    int validate(const char* code) override;
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    int gethistory(char* buf, int size) override;
    const char* getclassname() override { return "chlddlg"; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnHolderSet() { applyholderset(); }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The search request (pattern 0 or 1) for the cleaned text: 0 with the
    // reply open, else -1.
    int startsearch(const char* text, int pattern);
    // The next reply line as a found row: 0, or -1 at the end.
    int nextowner(char* text, int size);
    void closereply();
    // The widths of a list after its caption: 70 % and 30 % of its client
    // width for columns 0 and 1, 0 for 2 and 3.
    static void fitcolumns(clistctrl& list);
    int checked(int id) { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
};
