#pragma once
// cqdialog (query dialog base): the modeless dialog every query dialog
// derives from, and at the same time a view unit of the list "qddu"
// (core/vu/cvu.h) that the navigator, the main window and the planner
// drive by named verbs. The base owns the output part that all query
// dialogs share (domain radios 1803/1808, the six output-option buttons,
// the dump-file box 1835), the command head and common options, the date
// checks, the trigger and the recall of a command; leaves plug their own
// controls in through the virtual operations below.
//
// Made through the factory rtcqd (core/rtc.h): create(parent, "title|qddu")
// and, on success, kept until the client ends; release frees the dialog
// only after a successful create (a failed one is deleted by the factory).
// Every base operation first checks that a control exists; a leaf template
// without one skips that part silently. UI thread only; nothing throws.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/cardialoglist.h"
#include "core/cqdif.h"
#include "core/vu/cvu.h"
#include "expr/ccg.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/imagelist.h"
#include "mfc/wnd/tooltipctrl.h"
#include "recol/master.h"
#include "query/coutputgrid.h"
#include "query/cqdhost.h"
#include "query/qdesc.h"

class CMDIChildWnd;
class CDataExchange;
class cmsgdlg;
class cparse;
class cycombo;

class cqdialog : public CDialogEx, public cvu::cv, public cqdif {
public:
    // The controls the base knows by id.
    enum : int {
        kgrid = 1001,
        kall = 1803,
        kinos = 1808,
        kor = 1068,
        kand = 1075,
        knot = 1462,
        knew = 1463,
        kreplace = 1091,
        kaddcol = 1086,
        kdumpfile = 1835,
        kdumplabel = 1837,
        ksortfriendly = 1658,
        kqueryon = 1032,
        koutdates = 1440,
        kdatehelp = 1726,
    };
    static constexpr UINT kloadtimer = 50000;
    static constexpr int kdatelimit = 199;  // characters of a typed date
    // The bitmaps of the header marks and of the date-help button.
    static constexpr UINT ksortupbitmap = 369, ksortdownbitmap = 370, kdatehelpbitmap = 412;
    static constexpr int ktextsize = 200;
    static constexpr int knamesize = 2000;
    static constexpr int kcmdmax = 20000;  // a command of this length or more is refused
    static constexpr char klegend[] = "C= Company T= Time I= Indicator";

    // How long the success note stays (ms) while the program goes on;
    // tests set 0.
    static int successms;
    // The shared output master ("qoutput.dt"): made and loaded once by the
    // first dialog that needs it, then kept for the run; null until then.
    static crecol::cmaster* outputmaster;
    // 1 once the shared output master loaded; set for the rest of the run.
    static int outputloaded;

    explicit cqdialog(UINT template_id, CWnd* parent = nullptr);
    ~cqdialog() override;

    // ---- fields, in declaration order ----
    int created = 0;
    int outputkind = 'Z';  // the caption scheme of the output options
    // The query-kind record of this dialog: -1 (none) until the navigator or
    // an opener that knows the row sets it; without one the master spec is
    // empty and the dialog's descriptions use its title.
    int kindindex = -1;
    char helpkey[ktextsize] = {};
    char title[ktextsize] = {};
    char queryname[knamesize] = {};  // the first word of the creation text
    coutputgrid grid;                // on control 1001
    char legend[ktextsize] = {};
    CWnd* ontopwnd = nullptr;
    std::intptr_t ontopvu = 0;
    char optcaptions[8][ktextsize] = {};
    // The list-header marks of setlistsel (16 x 16): image 0 from bitmap
    // 370 (descending), image 1 from 369 (ascending); made by OnInitDialog.
    CImageList headerimages;
    CBitmap sortdown, sortup;
    int colsready = 0;
    int mastersloaded_ = 0;
    int postloaded = 0;
    cev::vocabcheckfn refdatecheck;  // the Query-on date words
    cev::vocabcheckfn outdatecheck;  // the Output date words
    char cmdname[ktextsize] = {};    // the query verb heading the command
    CString lastcmd;                 // the last command triggered here
    int sending = 0;                 // 1 while trigger sends a command
    // The note "Query '...' triggered successfully!" of the last send,
    // closed by its own timer; null before the first.
    std::unique_ptr<cmsgdlg> successnote;
    int restoremode = 0;  // 1 while loadstate recalls selections, 2 dates
    UINT templateid = 0;
    tardialoglist<200> resizer{this};  // keeps the controls placed as the dialog is resized
    CToolTipCtrl tooltip;              // "Help on Date/s" of 1726; leaves add theirs

    // Other names of the same fields.
    int& outscheme = outputkind;
    int& outkind = outputkind;
    char (&queryverb)[ktextsize] = cmdname;
    char (&dialogkey)[ktextsize] = helpkey;
    char (&querytitle)[knamesize] = queryname;
    int& componentsloaded = mastersloaded_;
    int& recallmode = restoremode;

    // ---- the added operations, in slot order ----
    // Shows header image `image` right of the title of column `column` of
    // the list (a clistctrl) and removes every other column's; nothing for
    // a null list, a negative column or a list without window. 0.
    virtual int setlistsel(CWnd* list, int column, int image);
    virtual char* getqueryrec();
    virtual int initlistcols();
    virtual int loadmasters();
    virtual int postload();
    virtual int destroyhook1();
    virtual int destroyhook2();
    virtual int destroyhook3();
    virtual int paste();
    virtual int recall();
    virtual int recallcmd(const char* text, int mode);
    // Sends the command, shows the ticker line and the success note (for
    // successms, without holding the thread), or the failure box. A
    // trigger while this dialog's send runs is refused (-1), and the
    // presses that queued for this dialog while it sent are dropped, so a
    // double or triple click sends once.
    virtual int trigger(const char* text);
    virtual int getoptions(char* buf, int size);
    virtual int setoutputsel(const char* text);
    virtual int getrepeatcomp();
    virtual int setrepeatcomp(int state);
    virtual void disableopt(const char* codes);
    // The press of an output-option button (code "o", "a", "n", "x", "r",
    // "ao") after validate: makecmd, cmdmade, then trigger. makecmd's
    // failure, else trigger's answer.
    virtual int execute(const char* code);
    virtual int validate(const char* code);
    virtual int loadoutputtypes(const char* name);
    virtual int initlayout(int row, int col, UINT flags, int x, int y);
    virtual void setmasters(const char* opt);
    int clearall() noexcept override;  // (slot 23; also the navigator's)
    virtual int gethistory(char* buf, int size);
    virtual int savestate(char* name, int nsize, char* text, int tsize);
    virtual int loadstate();
    virtual const char* getqtopt();
    virtual int gettitle(char* buf, int size);
    virtual int create(CWnd* parent, const char* text);
    virtual int oncreated(const char* text);
    virtual std::intptr_t setontopvu(std::intptr_t view);
    virtual CWnd* setontopwnd(CWnd* wnd);
    // True when the dialog lies in the main window's active child (or there
    // is none to compare with).
    bool infront() const;
    // The main window's active child, or null.
    static CMDIChildWnd* activechild();
    virtual int pumpmessage();
    virtual const char* getclassname();
    virtual void loadguihelp();
    virtual int onand();
    virtual int onor();
    virtual int onnot();
    virtual int onnewsheet();
    virtual int onreplace();
    virtual int onadddata();

    // ---- the view unit ----
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    int getcwnd(CWnd** out) noexcept override;
    int activate(int on) noexcept override;
    int canprint() noexcept override { return 0; }
    int clear() noexcept override { return 0; }
    int print() noexcept override { return -1; }
    int release() noexcept override;

    // ---- the navigator's interface ----
    const char* getitemname() const noexcept override { return queryname; }
    int getkindindex() const noexcept override { return kindindex; }
    void setkindindex(int index) noexcept override { kindindex = index; }
    int mastersloaded() const noexcept override { return mastersloaded_; }

    // ---- the command of a press (cqdialog_cmd.cpp) ----
    // How makecmd joins the leaf's options to the head of buildcmd: right
    // behind it (kcmdappend: the options begin with their own blank) or
    // after one blank (kcmdblank); kcmdoptsfirst asks the options before
    // the head (their refusals come before the date checks).
    enum : int { kcmdappend = 0, kcmdblank = 1, kcmdoptsfirst = 2 };
    int cmdform = kcmdappend;  // set by a leaf's constructor
    // The head's length while getoptions runs behind it (kcmdappend); 0
    // otherwise.
    int cmdhead = 0;
    // kcmdblank: a command of cmdroom characters or more is refused with
    // query message 8. A leaf that lets longer ones reach trigger (which
    // refuses from kcmdmax characters with its own box) sets more.
    int cmdroom = kcmdmax;
    // The command of a press into cmd: buildcmd's head for code and
    // getoptions, joined as cmdform says. 0; else buildcmd's failure, what
    // optionsfailed answers for a failed getoptions, or -1 after query
    // message 8 when the joined command would reach cmdroom characters.
    int makecmd(std::string& cmd, const char* code);
    // Shows why getoptions failed with rc and answers execute's code: query
    // message 8 and rc here. A leaf with refusals of its own answers
    // through refuse.
    virtual int optionsfailed(int rc);
    // A refusal of a leaf's getoptions: its answer rc shows query message
    // msg with word, or for msg 0 the text word as it stands (a box of the
    // leaf's own words).
    struct refusal {
        int rc;
        int msg;
        const char* word;
    };
    // Shows the message of rc's entry in list, query message 8 for an rc
    // the list lacks; answers rc with keeprc, else -1.
    static int refuse(int rc, std::initializer_list<refusal> list, bool keeprc = false);
    // Called by execute between the command made and its trigger: nothing
    // here (a leaf empties its picked list, say).
    virtual void cmdmade() {}

    // ---- the date combos ----
    // Attaches the leaf's Query-on and Output date combos to controls 1032
    // and 1440, each when the control exists and the combo is not attached
    // yet, and cuts what is typed into them to kdatelimit characters (what
    // a command's date option and its recall take whole); a null combo is
    // skipped.
    void exchangedates(CDataExchange* dx, cycombo* ref, cycombo* out);
    // " -refhistory{...} -outhistory{...}" of the two combos' lists (entries
    // joined by "@"; a null or unattached combo gives an empty list) into
    // buf: 0, or -1 for a null buf or a text that does not fit size.
    int datehistory(char* buf, int size, cycombo* ref, cycombo* out);

    // ---- command building (non-virtual) ----
    // Items 1-4 of the command: head, domain, option, dump file. 0 or -1.
    int buildcmd(char* buf, int size, const char* code);
    // The options " -exchange{}", " -currency{}", " -annualise{}" named by
    // letters (e, c, a; case ignored) written at buf; -1 when one does not fit.
    int addcommonopts(char* buf, int size, const char* letters);
    // 1 when the Query-on and Output dates are good, else 0 (with a message
    // unless silent). A hidden or disabled date combo is not checked.
    int checkdates(int silent);
    cqdialog& setrefdatecheck(cev::vocabcheckfn check);
    cqdialog& setoutdatecheck(cev::vocabcheckfn check);
    // The output class of the chosen type ("OS", "OSX", "TXT", "WS") into
    // buf; "" without an output-type grid or a chosen type.
    virtual int getseltype(char* buf, int size);

    // ---- master files (cqdialog_masters.cpp) ----
    // Brings the local copies of the masters of spec (null: the query
    // kind's) up to date with the server's MD5 list: only the missing and
    // changed files the master spec asks for are fetched, in one zip. 0
    // (also for an empty spec); -1 (no MD5 information, an answer that is
    // no MD5 list, a file not taken out of the zip or not copied) or the
    // zip download's code. Files already copied stay.
    int fetchmasters(const char* spec);
    // The local path of one master item ("|masters~x.dt"): the dozivuv or
    // the masters folder and the file; "tempfile.tmp" in the masters folder
    // for an item that is not one prefix and one file. Nothing for an empty
    // item or a size <= 0; cut to size.
    void getmasterfile(char* buf, int size, const char* item);
    // The query kind's master spec; without a query-kind record (the
    // host gives none) the dialog's defaultmasters().
    const char* kindmasters() const;
    // The master spec of a dialog that has no query-kind record: "" here
    // (no masters); a leaf opened without a navigator row that reads
    // masters answers its own spec.
    virtual const char* defaultmasters() const { return ""; }

    // ---- output options ----
    void layoutoutputopts();
    void refreshoutputopts() { layoutoutputopts(); }
    void initoptcaptions();
    // Picks the caption spec of the domain and class and applies it.
    void setoptcaptions();
    // Enables the buttons a caption spec names, with its captions; 0.
    int applyoptcaptions(const char* spec);
    void setoutputlabels() { initoptcaptions(); }
    void setdumpfile(const char* name);
    // The grid's header-hit callback: a type-column hit re-lays out the
    // options and calls initlayout.
    static int ongridhit(cqdialog* dlg, int row, int col, UINT flags, int x, int y);
    // 1 when the output-type grid is attached.
    int hasgrid() const { return grid.GetSafeHwnd() ? 1 : 0; }
    // The query kind's description ("" when the table has none).
    const char* kinddescription() const;
    // 1 when control id exists.
    int hasctl(int id) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnDateHelp() { loadguihelp(); }
    afx_msg void OnDomain() { refreshoutputopts(); }
    afx_msg void OnDumpFileChange();
    DECLARE_MESSAGE_MAP()

private:
    int checked(int id) const;
    // The success note of the send that just ran (successnote).
    void shownote();
    // Fills the grid with the types of name from the output master.
    void fillgrid(crecol::cmaster& m, const char* name);
};
