#pragma once
// cpydlg (company selection by name): the query dialog "Select Company by
// Name" (ccpydlg, template 5073). The user picks an identifier type in
// combo 1266 (the types of the identifier-type master, then "Merovan
// Company Code"), finds companies by typing the start of an identifier
// (auto search), by a pattern within company names (type "COMPANY"), by
// importing a file of identifiers or by pasting them (menu 371 on the found
// list); the identifiers are resolved to companies through the shared
// alias and company masters; the selected companies go out as
// "SelectCompanies ... -codes{a|b|c}". A click or a navigation key in
// either list pushes that list's highlighted companies to the report
// viewer after 200 ms (timer 31); the selected list can be saved as a user
// set ("<name>.psu" with the member "usersets").
//
// The shared masters (commaster, aliasmaster) are loaded by the first
// dialog that needs them; one that fails to load is dropped again so that
// the next dialog retries. Missing masters, indexes or columns make the
// searches find nothing, silently. Refusals: query messages 6, 40 and 8,
// "File does not exist", the paste size message, "Please enter a valid
// userset name"; nothing is sent and the selection stays. UI thread only;
// nothing throws.
#include "pwrp/cselmenu.h"
#include "query/chdialog.h"
#include "recol/master.h"

class ccpydlg : public chdialog {
public:
    enum : int {
        kidd = 5073,
        kdbradio = 1031,
        kfileradio = 1024,
        ksearchlabel = 1073,
        kpatternlabel = 1112,
        kimportlabel = 1734,
        kpath = 1626,
        kbrowse = 1686,
        kload = 1366,
        kclearimport = 1591,
        kreset = 1006,
        ksetname = 1000,
        ksaveset = 1391,
        kradiogroup = 1074,
        kicon = 3573,
    };
    static constexpr char ktitle[] = "Select Company by Name";
    static constexpr char kverb[] = "SelectCompanies";
    static constexpr char kcodetype[] = "Merovan Company Code";
    static constexpr UINT kviewtimer = 31;
    static constexpr int kviewms = 200;
    static constexpr int kmaxrows = 2000;  // the selection a command carries
    static constexpr int ktypes = 10;      // the type table
    static constexpr int kentry = 200;     // an imported or pasted entry, 199 characters
    static constexpr int kpastemax = 2000000;
    static constexpr int kcodesroom = 19800;  // the codes' room before the head is taken off

    // One identifier type of the identifier-type master.
    struct idtype {
        char code[ktextsize] = {};  // "co_id_type"
        char text[ktextsize] = {};  // "co_id", as the combo shows it
        int numeric = 0;            // "co_id_isnum"
    };

    ccpydlg();
    ~ccpydlg() override;

    // ---- state ----
    idtype types[ktypes];
    int ntypes = 0;
    char curtype[ktextsize] = {};
    CString importpath;  // 1626
    int foundcount = 0;  // found rows with a company name
    int firststep = 0;
    int pasting = 0;
    // The list whose highlighted companies go to the viewer, and its
    // name and code columns (none, -1, -1 until the first click).
    clistctrl* pendlist = nullptr;
    int pendname = -1;
    int pendcode = -1;
    cselmenu menus;

    // The current type compared with a value, ignoring case.
    int istype(const char* value) const;
    // The type rule on an entry in place: "Company names/alias" whole,
    // "COMPANY" upper-cased, any other type cut at its first blank.
    void typerule(char* entry) const;
    // The display text of a type code (from the table; "type" and the
    // company code type as they are); "" for an unknown code.
    const char* typetext(const char* code) const;

    // ---- cqdialog ----
    BOOL OnInitDialog() override;
    // The base's downloads, then the type table and combo from the
    // identifier-type master, the first type, database search mode. The
    // base's failure stops it.
    int loadmasters() override;
    // The type table and combo from the identifier-type master (the first
    // ten types, then "Merovan Company Code"), the first type chosen. 0;
    // -1 without the master's path.
    int loadtypes();
    void setmasters(const char* opt) override;
    // The framework's paste with the pasting flag set around it.
    int paste() override;
    int recallcmd(const char* text, int mode) override;
    // " -codes{...}" of column 2 of every selected row; -1 for more than
    // 2000 rows or codes that do not fit.
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int clearall() noexcept override;
    int onand() override { return execute("a"); }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    const char* getclassname() override { return "ccpydlg"; }

    // ---- cfdialog ----
    int initfoundlist() override;
    int initsellist() override;
    int beginsetsel() override;
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override;
    int endsetsel() override;
    int beginsearch(const char* pattern) override;
    int nextsearch(char* text, int size, const char* pattern, long* id, int* merge) override;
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
    char* getrowtext(clistctrl* list, char* buf, int size, int row) override;
    // ---- chdialog ----
    int onquerytype(const char* type) override;

    // ---- its own ----
    // The highlighted rows of list with a name and a code other than -1
    // to the report viewer. 0.
    virtual int sendsel(clistctrl* list, int namecol, int codecol);
    int showinviewer(clistctrl* list, int namecol, int codecol) { return sendsel(list, namecol, codecol); }
    // Timer 31: stopped, then the pending list sent. 0.
    int dotimer(UINT_PTR id);
    // The pending list set and timer 31 started (ms).
    void schedule(clistctrl* list, int ms);
    // The key filter of the lists: navigation keys and the letters.
    static int pushkey(UINT vkey) noexcept;

    // The found list's column 0 resolved through the masters (nothing for
    // "ANY" or without the indexes). 0, or -1 when it did not run.
    int resolvenames();
    // The import file loaded (one entry a line). 0; -1 (no path, missing
    // file: "File does not exist").
    int loadfile();
    // Identifiers from text into the found list (the paste of command
    // 33158). 0; -1 for an empty or too long text.
    int pastenames(const char* text);
    // Save as user set: "set.psu", the keyed file, the user-files dialog.
    // 0 when the dialog was shown; -1 otherwise.
    int saveuserset();
    // Modes: database search (0) or file import (1).
    void setmode(int file);
    int filemode() const;
    // The two lists placed for the checked mode.
    void placelists();
    // Load and Clear enabled as the path and the found list allow.
    void updateimport();
    // Empties the found list (count, header, buttons, Load/Clear).
    void clearfound();
    // The context menus of the two lists at the screen point.
    void foundmenu(CPoint screen) override;
    void selmenu(CPoint screen);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnSaveSet() { saveuserset(); }
    afx_msg void OnBrowse();
    afx_msg void OnLoad() { loadfile(); }
    afx_msg void OnClearImport();
    afx_msg void OnPathChange();
    afx_msg void OnReset();
    afx_msg void OnDbMode() { setmode(0); }
    afx_msg void OnFileMode() { setmode(1); }
    afx_msg void OnSelRClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSelKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnFoundClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnFoundKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnReportViewer();
    DECLARE_MESSAGE_MAP()

private:
    // The open indexes of the shared masters (-1 closed) and their columns.
    int cokey_ = -1, alikey_ = -1, alik3_ = -1;
    int cocode_ = -1, coname_ = -1, alname_ = -1, alcode_ = -1, altype_ = -1;
    char typepath_[1024] = {};
    long scantotal_ = 0;
    void findcolumns();
    // The indexes opened and positioned for the auto search of text.
    int startsearch(const char* text);
    void closeindexes();
    // The company master positioned on code: its name into buf, 1; else 0.
    int companyname(long code, char* buf, int size);
    // A found row from the alias master's current entry.
    void aliasrow(char* text, int size, long* id);
};
