#pragma once
// csuballdlg (all, new and dropped subsidiaries page): the first page of
// "Subsidiaries" (template 340), an entity-list page over the subsidiary
// master ("-sbsdmast", index "mrsbskey", column "subsi_name_mst"). The
// user finds subsidiary names by the auto search, the pattern search, the
// full load or a paste of names (menu 390 on the found list), selects up
// to 200 and chooses all, new or dropped subsidiaries. The page gives the
// verb and its options; the host (csubdlg) builds, checks and sends the
// command, and shows the option failure's message once.
//
// The page owns its master. A master that did not load finds and pastes
// nothing. Refusals: query messages 6 (no name) and 14 (more than 200)
// with "All Companies" or the code "n". The hidden type combo holds the
// one entry "Subsidiaries". UI thread only; nothing throws.
#include "qkit/cnamesrch.h"
#include "query/chdialog.h"

class csuballdlg : public chdialog {
public:
    enum : int {
        kidd = 340,
        kallradio = 1727,
        knewradio = 1728,
        kdroppedradio = 1743,
        koutlabel = 1740,
    };
    static constexpr char kentity[] = "Subsidiaries";
    static constexpr char kotkey[] = "Select Company by Subsidiary Name";
    static constexpr int kmaxnames = 200;
    static constexpr int knamessize = 20000;  // the names text and the recalled "-names"
    // The verbs by radio, in the order they are tried.
    static constexpr const char* kverbs[] = {"QueryOnAllSubsidiaries", "QueryOnNewSubsidiaries",
                                             "QueryOnDroppedSubsidiaries"};

    // host: the dialog whose domain, output date and reset the page uses
    // (may be null: those steps are skipped).
    explicit csuballdlg(cqdialog* host = nullptr);
    ~csuballdlg() override;

    cqdialog* host;
    cnamesrch subs{"mrsbskey", "subsi_name_mst"};

    BOOL OnInitDialog() override;
    // Each "-sbsdmast": the master loaded from its local file.
    void setmasters(const char* opt) override;
    // " -names{} -option{All|New|Dropped} -qt{S}": 0, or -1 when a part
    // does not fit (no message: the host shows it).
    int getoptions(char* buf, int size) override;
    // With the host's "All Companies" or the code "n": 1 to 200 names
    // (messages 6 and 14); then the base's.
    int validate(const char* code) override;
    // The verb of the checked radio into buf; unchanged when none is
    // checked. 0, or -1 (no radio, no buffer).
    int getverb(char* buf, int size);
    int getotkey(char* buf, int size);
    // The radio by the verb the text begins with (else by "-option{}",
    // else All), onoption, "-names" into the selected list (longer than
    // 19999 characters: skipped with a log line). 0.
    int recall(const char* text);
    // A clipboard line beginning with one of the verbs: the host's clearall
    // and recallcmd (flag 1), that answer; else 0; -1 without clipboard.
    int paste() override;
    // New or Dropped: the host's output date "AP" and disabled; All:
    // enabled.
    void onoption();

    int initfoundlist() override;
    int initsellist() override;
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    // Full Load lists every name in key order.
    int beginfullload(int* start, int* end, char* msg, int msize) override;
    int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) override;
    int endfullload() override;
    int getsearchcol(int* column) override;
    int endfind() override { return 0; }
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
    int endsearch() override { return subs.endsearch(); }
    int beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) override;
    int nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                      int matches, long* id, int* merge) override;
    int endembsearch() override { return subs.endscan(); }
    int onseladded() override;
    int updatefoundcount() override;
    int updateselcount() override;
    const char* getclassname() override { return "csuballdlg"; }

    // Menu 390 at the screen point.
    void foundmenu(CPoint screen) override { cnamesrch::showmenu(this, foundlist, screen); }

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnOption() { onoption(); }
    DECLARE_MESSAGE_MAP()

private:
    long total_ = 0;
};
