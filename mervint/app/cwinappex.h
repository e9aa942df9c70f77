#pragma once
// cwinappex (the client's application class): the one application object
// (theapp, a static of cwinappex.cpp made before start-up; no constructor
// reads another static object). It owns the command-line information, the
// application identity (cwcw "zuzadidu"), the document templates (kept in
// its own members, never in the framework's list), the shared singletons
// (downloader, report executor, chart dialog), the query state file
// "merovanix.sta", the report windows with their viewer layouts and the
// start-up master files.
//
// The file is laid out by concern, each with its own source file:
//   identity and templates ........ cwinappex.cpp
//   accessors and small services .. cwinappex_access.cpp
//   chart control registration .... cwinappex_chart.cpp
//   query state file .............. cwinappex_sta.cpp
//   report windows and layouts .... cwinappex_reports.cpp
//   start-up master files ......... cwinappex_masters.cpp
// The start-up (InitInstance), the shut-down (ExitInstance), the login, the
// session and the message filter (PreTranslateMessage) are the base
// class's until they land in their own section and files.
//
// Failures answer -1 (or null) and show only the messages named at each
// operation; the debug log gets the lines named there. Everything runs on
// the UI thread.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/ccmdlineinfo.h"
#include "shared/cwcw.h"
#include "mfc/frame/doc.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/cmdui.h"
#include "mfc/frame/view.h"
#include "mfc/wnd/winapp.h"

class cdownloader;
class cmfcribbonbar;
namespace crepex {
class csectex;
}

// ---- build identity and application-wide globals ----
inline constexpr char kbuildtime[] = "15:37";
inline constexpr char kappuserid[] = "mervint.AppID.NoVersion";
inline constexpr char kmutexformat[] = "ZANT_MEROVANIX%d";
inline constexpr int kapptitle = 200;
// The application title; the main window's caption starts from it.
extern char apptitle[kapptitle];
// The Freeze Reports flag: 1 while report views take no input.
extern unsigned char freezereports;
// The window running a report or chart script, and the chart dialog into
// which running chart commands draw (null: none).
void setcurrepwnd(CWnd* w) noexcept;
CWnd* getcurrepwnd() noexcept;
CWnd* getcurchtwnd() noexcept;
void setcurchtwnd(CWnd* dlg) noexcept;
// The code-levels master once the critical masters loaded it (else null),
// for the report code trees.
namespace crecol {
class cmaster;
}
extern crecol::cmaster* tlvlmaster;

// One record header of the state file (in memory while merging).
struct cstarec {
    static constexpr int kname = 200;
    char marker = 0;
    char name[kname] = {};  // cut to 199; a longer name sets toolong
    long length = 0;        // the payload's bytes
    long offset = 0;        // the payload's place in the file; -1: replaced in this merge
    long nameat = 0;        // the name's place in the file
    long namelen = 0;       // the name's whole length
    bool toolong = false;   // never matches a name; copied as it stands
};

class cwinappex : public CWinAppEx {
public:
    // Ribbon tab numbers (the global state's catquery ... catplanner).
    enum { kcatquery = 1, kcatoutput = 2, kcatreport = 3, kcatworksheet = 4, kcatplanner = 5 };
    // The template slots, in the order of the members.
    enum { tquery, toutput, tworksheet, tplanner, treport, tsixth, ktemplates };
    static constexpr int kname = 200;
    static constexpr int kpath = 1024;
    static constexpr int kreglog = 20000;

    // Smart update on; the application user-model id; installs the restart
    // hook of the connection-profiles dialog.
    cwinappex();
    ~cwinappex() override;
    cwinappex(const cwinappex&) = delete;
    cwinappex& operator=(const cwinappex&) = delete;

    // ---- framework state hooks ----
    // Adds menu 119 under the name of string 306 ("Edit") to the
    // context-menu manager.
    void PreLoadState() override;
    void LoadCustomState() override {}
    void SaveCustomState() override {}
    // Saves the settings and starts the client anew (the connection
    // dialog's "Restart now?"); nothing yet.
    virtual void restart();

    // ---- identity and templates (cwinappex.cpp) ----
    // The identity holder.
    cwcw* getappidtab() noexcept { return &appid; }
    // Makes the templates the identity table allows (query, worksheet,
    // output, planner; the report template always) with the classes the
    // neighbours answer; a slot without classes or without its row stays
    // null. Gives the application its own empty document manager. 0.
    int maketemplates();
    // Deletes every template (planner, sixth, worksheet, output, query,
    // report); the slots become null.
    void deletetemplates();
    CDocTemplate* querytemplate() const noexcept { return templates[tquery]; }
    CDocTemplate* outputtemplate() const noexcept { return templates[toutput]; }
    CDocTemplate* worksheettemplate() const noexcept { return templates[tworksheet]; }
    CDocTemplate* plannertemplate() const noexcept { return templates[tplanner]; }
    CDocTemplate* reporttemplate() const noexcept { return templates[treport]; }
    // The splash bitmaps of the identity table (0: none).
    int splashid() const noexcept;
    int wssplashid() const noexcept;

    // ---- accessors (cwinappex_access.cpp) ----
    // The first view's parent frame of the template's first document; with
    // no document, one is opened hidden (OpenDocumentFile(path, FALSE))
    // and looked at again. Null for a null template.
    CFrameWnd* getframe(CDocTemplate* t, const char* path = nullptr);
    // The same walk answering a view: for the query template the second
    // view when the document has two or more, else the first.
    CView* getview(CDocTemplate* t, const char* path = nullptr);
    // getframe without opening anything.
    CFrameWnd* findframe(CDocTemplate* t);
    // The main frame (the application's main window), or null.
    CMDIFrameWnd* getmainfrm();
    // The main frame's ribbon bar (child AFX_IDW_RIBBON_BAR), or null.
    cmfcribbonbar* getribbon();
    // The singletons. The downloader is the server link's one (made on
    // first use, lives for the run); the report executor is made on first
    // use through the viewer and then the same (null while there is none).
    static cdownloader* getdownloader();
    static crepex::csectex* getcsectex();
    // Frees the report executor (the shut-down); the next use makes another.
    static void freecsectex();
    // The chart dialog: on first use the main window's updates are locked,
    // the dialog made as a child of parent (the main window when null), the
    // focus given back to the main window when that worked, the updates
    // unlocked. Null while its window could not be made (tried again at
    // the next call), then the same object.
    CWnd* getchartexdlg(CWnd* parent = nullptr);
    // 'q' query frame, 'r' output frame, 't' worksheet frame (each shown
    // maximised and brought to the top), 's' toggles the report viewer.
    // The letters' codes are those of F2, F3, F5 and F4 (0x71-0x74), which
    // is how the function-key callers pass them. Others do nothing.
    void activatewnd(int letter);

    // ---- state file (cwinappex_sta.cpp) ----
    // Merges the open query dialogs' states into the profile folder's
    // "merovanix.sta", uploads it and deletes the local copy (see the
    // source). 0, -1 when a file cannot be opened; 0 at once unless the
    // settings are loaded.
    virtual int savesta();
    // One header at the file's position: marker, name up to "|", length up
    // to "|"; offset after the second "|". -1 at the end of the file inside
    // the header (or a header that is not one), else 0.
    virtual int readstarec(cstarec* rec, std::FILE* f);
    // The payload of the first record named name (case ignored) that
    // contains contained (when given) into buf (cleared first, cut to
    // size-1). 0 found, -1 not.
    virtual int findsta(const char* name, char* buf, int size, const char* contained);
    // The same record's payload split at the byte 0xDE: exactly two parts,
    // the first for part "state", the second for "history". 0 or -1.
    int loadsta(char* buf, int size, const char* name, const char* contained, const char* part);
    // Other names.
    int getsta(const char* name, char* buf, int size, const char* contained) {
        return findsta(name, buf, size, contained);
    }
    int getquerystate(const char* name, char* buf, int size, const char* contained) {
        return findsta(name, buf, size, contained);
    }
    // The profile folder's state file path.
    void stapath(char* out, int size) const;

    // ---- chart control (cwinappex_chart.cpp) ----
    // Finds the charting control in the registry or registers the start-up
    // folder's "zantsys2.bin" (lines to the debug log and the registration
    // log). 0 found or registered; -1 after the message box.
    int regchart();
    // 1 on 64-bit Windows (IsWow64Process of "kernel32"), else 0.
    static int iswow64() noexcept;
    const char* reglog() const noexcept { return reglog_; }
    void clearreglog() noexcept;
    // Seams of the chart step (null: the registry, "zantsys2.bin").
    const char* chartclsid = nullptr;
    const char* chartpath = nullptr;
    const char* chartlibrary = nullptr;

    // ---- report windows and layouts (cwinappex_reports.cpp) ----
    // One report window: a new hidden report document, or a new frame on
    // the existing one; on top, maximised with Report_Viewer /
    // Maximize_Window 1 else restored; the document's last view active; a
    // non-empty text opens that container (its answer). 0; -1 without a
    // report template or document.
    int openrepwindow(const char* text, int ignored = 0);
    // Opens the windows of a layout ("USER-name" / "ZANT-name"): the first
    // 8 container lines, then WINPOS placement or the arrangement. 0, -2
    // when the last container failed, -1 unresolved, unopenable or without
    // container lines.
    int loadlayout(const char* id);
    // The layout master's first layout ("ZANT-%s"), else one window
    // "ReportContainer -type{MR-ME-GG}".
    void loaddefaultlayout();
    // Opens the viewer (On_Merovanix_Start_Up / ReportChartTemplate, else
    // the default) or brings its active window (else its last one)
    // forward with its view focused.
    void showrepviewer();
    void showrepviewer(int) { showrepviewer(); }
    // showrepviewer, then tab catreport unless active or minimised.
    void togglerepviewer();
    // Freeze off, then every report window but keep's closes.
    void closereportwindows(CFrameWnd* keep);
    // Tells every report view whether it may take input (Freeze Reports 0).
    void applyfreeze();
    void enablereportwindows() { applyfreeze(); }
    // The first view marked active, or null.
    CView* getactiverepview();
    // Single-layout flag 0: getactiverepview; else the first view of layout
    // kind 4, 5, 10, 11, 15 or 16, or null.
    CView* getrepview();
    // Marks only the last view whose frame text holds "Active ".
    void setactiverep();
    // The report document, or null.
    CDocument* repdoc();

    // ---- start-up masters (cwinappex_masters.cpp) ----
    // The file-type combo of tab 1, then the six critical masters fetched
    // and loaded; a failure shows its messages. fillcurrencies' answer, or
    // the group's failure code.
    int loadcriticalmasters();
    int checkcriticalmasters() { return loadcriticalmasters(); }
    int checkmasters() { return loadcriticalmasters(); }
    // The currency table into the currency combos of tabs 1 and 3. 0 or -1.
    int fillcurrencies();
    // The observation combo of tab 3, the report masters, then the code
    // levels and the viewer. loadrepmasters' answer.
    int initreports();
    // The nine report masters and the user reports list. 0 or the first
    // failing step's code.
    int loadrepmasters();

    // ---- start-up and shut-down (cwinappex_init.cpp, cwinappex_exit.cpp) ----
    // The start-up: the named steps of `startup` in order, the first that
    // fails ends it; FALSE ends the run.
    BOOL InitInstance() override;
    struct startup;  // the start-up's state and steps (cwinappex_init.cpp)
    // The shut-down (with the settings loaded), then the base's; answers 0,
    // or 1 when the start-up failed for another reason than /g or /c.
    int ExitInstance() override;
    // Seams of the start-up: the pause between two tries of the lock (the
    // real one sleeps ms milliseconds), the number of waits before giving
    // up and the waits' length.
    void (*lockpause)(unsigned ms) = nullptr;
    int lockwaits = 6;
    unsigned lockwaitms = 5000;
    int exitcode = 0;      // the exit status ExitInstance answers
    void* lock = nullptr;  // the single-instance lock, held for the run

    // ---- settings and login (cwinappex_settings.cpp, cwinappex_login.cpp) ----
    // Flag 0: the machine settings and the global folders; 1: the user's
    // settings over the machine values. 0 or -1.
    int loadsettings(int user);
    // Every settings item from the file in use (defaults for missing keys).
    void readsettings();
    // The login dialog and the post-login steps: 1 logged in, else 0.
    int login();
    // The per-user debug log (debug flag set), then the build line.
    void openuserlog();
    // The connection probe: 1 when it answered 0.
    int checkconnection();
    // The wait for the server's worker: 0 on OK, else -1.
    int waitworker();
    // The build line "%s [Application Build Date: %s (%s)]" to the log.
    static void logbuild();
    // The build date as "%d %b %Y" ("13 Dec 2026").
    static void builddate(char* out, int size);
    // The build date as a ymd: the release date the login and the worker
    // posts send as builddt, so that About, the log and the server name
    // one date; also the mutex name's number.
    static int buildymd() noexcept;

    // ---- message filter and session (cwinappex_session.cpp) ----
    BOOL PreTranslateMessage(MSG* msg) override;
    // The filter's counting step: 1 when the session has expired (the
    // message is then not pre-translated), else 0.
    int countmessage(const MSG* msg);
    // Counts one message; at the threshold the session expires.
    void checkinactivity();
    static constexpr int kexpirycount = 4500000;
    // Destroys the open output sheets (four kinds), worksheets and query
    // dialogs through their factories.
    void closeunits();
    // The end of the session (settings loaded): help dialog, session
    // record, alerts, work object, global state.
    void endsession();
    // The program restarts itself (restart()); seam for tests: the program
    // started instead of this one (empty: module_path()).
    char restartprogram[kpath] = {};

    // ---- application-wide commands (cwinappex_cmds.cpp) ----
    void onabout();
    void showqueryfrm();
    void showoutputfrm();
    void showworksheetfrm();
    void showplannerfrm();
    // The view of a frame brought forward gets the keyboard focus, unless
    // the focus lies inside the frame already (on a control of its view);
    // the focus activates the main window again when a window of its own
    // that went away (a progress or message window) left none active.
    static void focusview(CFrameWnd* frame);
    void onsettings();
    void onfreezereports();
    void onplanmode();
    void onannualise();
    void oncurrency();
    void toggleribbon();
    void onclearrepcache();
    void updalways(CCmdUI* ui);
    void updfreeze(CCmdUI* ui);
    void updclearcache(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

public:
    // ---- members, in the order of the data model ----
    char mutexname[260] = {};
    int inactivity = 0;
    CWnd* splash = nullptr;  // the splash windows (owned), null when not shown
    CWnd* wssplash = nullptr;
    CDocTemplate* templates[ktemplates] = {};
    int startupdlg = 0;   // /g
    int settingsdlg = 0;  // /c
    int nosplash = 0;     // /s
    int autologin = 0;    // /w
    int notplcheck = 0;   // /m: chart templates without their check
    char username[kname] = {};
    char password[kname] = {};
    char ostext[kname] = {};
    CCmdLineInfo cmdinfo;
    cwcw appid{cwcw::kclient};
    int settingsloaded = 0;
    int containercount = 0;

    // Reads the application's switch values from cmdinfo (after parsing).
    void takeswitches() noexcept;

protected:
    // One line into the debug log and the registration log.
    void reglogline(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

private:
    char reglog_[kreglog + 1] = {};
};

// The one application object.
extern cwinappex theapp;

// The shared "Help on Date/s" dialog while one exists (the query dialogs
// make it; the end of the session deletes it).
extern CDialog* yearhelpdlg;

// Saves the settings: Output_sheet / Defdateval follows DateFormat (the
// locale's short date for "Regional Default"), then every item into the
// settings file in use. 0.
int setregionaldate();

// Deletes folder/name.ext; "*" as name or extension deletes every file
// (never a folder) the wildcard finds. Null or empty arguments do nothing;
// a file that cannot be deleted is skipped.
void delfiles(const char* folder, const char* name, const char* ext);

// Resolves a layout identifier "USER-name" / "ZANT-name" into path (cut to
// size) and *maker: 0, or the fetch result for the maker's; -1 for fewer
// than two words, another first word, or a name that is empty or holds
// "/", "\\" or "..".
int layoutpath(char* path, int size, int* maker, const char* id);
inline int resolvelayout(char* path, int size, int* maker, const char* id) {
    return layoutpath(path, size, maker, id);
}
// A viewer layout file (".mqv") as the opening reads it: its first 8
// container lines (blanks, CR and LF off both ends; empty, "#", "DESC="
// and "WINPOS=" lines skipped) and the text after its last "WINPOS=". The
// one reader of the format; the description is the template switch's.
struct layoutlines {
    std::vector<std::string> containers;
    std::string winpos;
};
// 0, or -1 (out untouched) when path cannot be opened.
int readlayoutlines(const char* path, layoutlines& out);
// The code levels of "report_code" and "template_code" from the code-levels
// master into the global state.
void loadcodelevels();
