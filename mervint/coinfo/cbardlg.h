#pragma once
// cbardlg (bankers, auditors and registrars dialog): the query dialog
// "Select Company by Associates". The user picks a kind of associate in
// combo 1266 (Bankers, Auditors, Auditor Partners, Registrar), finds names
// of that kind in its master by the auto search or the pattern search (or
// pastes them over the master through menu 390 on the found list), moves
// up to 200 into the selected list, chooses all, new or dropped associates
// and the two dates, and sends "QueryOnAll<stem>", "QueryOnNew<stem>",
// "QueryOnDropped<stem>" or "QueryOnRegistrars" with the names.
//
// The dialog owns one names master per kind (cnamesrch). A kind whose
// master did not load finds and pastes nothing. Refusals: query message 6
// (no names with "All Companies" or the output "n"), "Please reduce some
// selections" (options that do not fit); nothing is sent and the
// selection stays. A sent query empties the selected list. UI thread
// only; nothing throws.
#include "qkit/cnamesrch.h"
#include "frame/cycombo.h"
#include "query/chdialog.h"

class cbardlg : public chdialog {
public:
    enum : int {
        kidd = 5074,
        kallradio = 1727,
        knewradio = 1728,
        kdroppedradio = 1743,
        kdirectors = 1647,
        ksearchlabel = 1320,
        kpatternlabel = 1321,
        koutlabel = 1740,
    };
    static constexpr char kverb[] = "QueryOnAllBankers";
    static constexpr char kkind[] = "Select Company by Associates";
    static constexpr int kmaxnames = 200;
    static constexpr int knamessize = 20000;  // the names text and the recalled "-names"
    static constexpr int ktypes = 4;

    // One kind of associate, in the order of combo 1266.
    struct assoc {
        const char* type;      // the combo text
        char letter;           // "-qt"
        const char* stem;      // of the verbs; null: always "QueryOnRegistrars"
        const char* option;    // the master option
        const char* index;     // key index
        const char* column;    // name column
        const char* caption;   // the lists' caption
        const char* singular;  // the labels' word
    };
    static const assoc kassocs[ktypes];

    cbardlg();
    ~cbardlg() override;

    cycombo refdate;  // 1032
    cycombo outdate;  // 1440

    // The kind of a type text (case ignored), -1 for another text; the
    // current kind.
    static int typeindex(const char* type);
    int current() const { return typeindex(querytype.GetString()); }
    // The current kind's names, null for none.
    cnamesrch* names();
    cnamesrch& names(int kind) { return masters_[kind]; }

    BOOL OnInitDialog() override;
    // Each kind's option: its master loaded; then the base's.
    void setmasters(const char* opt) override;
    // Once the masters loaded: the base's with "%s ,%s" of name and the
    // current type.
    int loadoutputtypes(const char* name) override;
    int onquerytype(const char* type) override;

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
    // A recalled row: its first field; no field -2.
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;

    // " -names{} -qt{}", the two dates (not for Registrar), " -awstmpl{}
    // -repeatcompinaws{}": 0, or -1 when a part does not fit.
    int getoptions(char* buf, int size) override;
    // The verb of the kind and the radio, then the base's press (the
    // selected list emptied once the command is made).
    int execute(const char* code) override;
    // Through the base's refusals: "Please reduce some selections" for -1
    // (the one failure of getoptions), query message 8 else; rc.
    int optionsfailed(int rc) override;
    // With "All Companies" or the code "n" a name at least (message 6
    // with the type); then the base's.
    int validate(const char* code) override;
    // The radio by the verb, "-qt", the dates and histories, the base's
    // recall, then "-names" (longer than 19999 characters: skipped with a
    // log line). 0.
    int recallcmd(const char* text, int mode) override;
    // The clipboard's first line recalled as it stands (any verb, nothing
    // cleared first). -1 without a verb or clipboard.
    int paste() override;
    int clearall() noexcept override;
    // datehistory of the two date combos.
    int gethistory(char* buf, int size) override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }
    const char* getclassname() override { return "cbardlg"; }

    // New or Dropped: the output date "AP" and disabled; All: enabled.
    void updoutdate();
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
    afx_msg void OnPeriod() { updoutdate(); }
    DECLARE_MESSAGE_MAP()

private:
    cnamesrch masters_[ktypes] = {{kassocs[0].index, kassocs[0].column},
                                  {kassocs[1].index, kassocs[1].column},
                                  {kassocs[2].index, kassocs[2].column},
                                  {kassocs[3].index, kassocs[3].column}};
    long total_ = 0;  // the pattern search's entries
};
