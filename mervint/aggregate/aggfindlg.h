#pragma once
// caggfindlg (aggregate annual query dialog, template 446): "Aggregate
// Annual Financial Statements". The analyst picks company sets on the
// company-set page (caggcosdlg, template 448), indicators and aggregation
// functions on the indicators page (cagginddlg, template 449), and a year
// range and sample options below. "Generate Aggregate" sends
// "QueryOnFinanceAggregate" on the query road; "Check Availability"
// builds "QueryOnFinanceDataAvailability" for the availability
// conversation.
//
// A tabbed query dialog (cidialog) without the base's pages: its single,
// hidden tab (1248) carries the two aggregate pages, which the tab's
// activation creates; the radios 1006 and 1038 show one or the other.
// The dialog owns both pages and destroys them with itself. The display
// sheet of availability results is reached through the service
// svcaggregate and made on first use.
//
// Every command is "%s  -l{o} -ol{x}%s" (two blanks); one of 20000
// characters or more is refused with query message 8. UI thread only;
// nothing throws.
#include <memory>

#include "core/clistctrl.h"
#include "expr/ccg.h"
#include "frame/ctabctrl.h"
#include "idialog/cidialog.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/imagelist.h"

class caggcosdlg;
class cagginddlg;

class caggfindlg : public cidialog {
public:
    enum : int {
        kidd = 446,
        ktabctl = 1248,
        ksetsel = 1006,
        kindsel = 1038,
        khint = 1124,
        ksetlist = 1201,
        kshadow = 1020,
        kpulled = 1022,
        kyears = 1032,
        kcross = 1106,
        kcommon = 1098,
        krolling = 1099,
        kmerged = 1101,
        kfintypelabel = 1122,
        kfintype = 1123,
        kindavail = 1031,
        kstmtavail = 1024,
        kcheck = 1100,
        kgenerate = 1107,
    };
    static constexpr char ktitle[] = "Aggregate Annual Financial Statements";
    static constexpr char kavailverb[] = "QueryOnFinanceDataAvailability";
    static constexpr char kaggverb[] = "QueryOnFinanceAggregate";
    static constexpr char ktabtitle[] = "Finance Aggregates";
    static constexpr char konhint[] = "Execute 'Check Availability' or select indicators";
    static constexpr char koffhint[] = "Select Zant Set(s) or a User Set";
    static constexpr UINT ktabicon = 343;
    static constexpr int kyearmax = 200;
    static constexpr COLORREF kbadyear = RGB(255, 185, 185);
    static constexpr char kindgroup[] = "0100000000000000";

    // The tab's qualifier: activation creates the pages; the page area
    // goes to both.
    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(caggfindlg* dlg) noexcept : dlg_(dlg) {}
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;
        int activate(int index, LPARAM page, const char* key) override;

    private:
        caggfindlg* dlg_;
    };
    // The set list's clicks: a click shows the set's item, a double click
    // drops it.
    class csetlcb : public clistctrl::cqualifier {
    public:
        explicit csetlcb(caggfindlg* dlg) noexcept : dlg_(dlg) {}
        int onlbuttondown(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                          int modifier, int x, int y) override;
        int onlbuttondblclk(CWnd* owner, int row, clistctrl::data_t data, const char* record, int onimage,
                            int modifier, int x, int y) override;

    private:
        caggfindlg* dlg_;
    };

    caggfindlg();
    ~caggfindlg() override;

    // ---- fields, in order ----
    ctabcb aggtabcb{this};
    ctabctrl aggtab{"QTTAB", &aggtabcb, nullptr, -1};
    CImageList aggimages;
    csetlcb setlcb{this};
    clistctrl setlist{&setlcb, nullptr, -1};
    CComboBox shadow, pulled;
    CRichEditCtrl years;
    std::unique_ptr<caggcosdlg> cospage;
    std::unique_ptr<cagginddlg> indpage;
    int sheetmade = 0;
    CWnd* sheet = nullptr;  // the display sheet, made by the availability run
    int checking = 0;       // 1 while "Check Availability" builds and sends
    int aggdate = -1;       // yyyymmdd of the latest aggregation, -1 none
    char stmttype[20] = "FS";
    char trackpath[2000] = {};
    cev::vocabcheckfn indcheck = nullptr;  // the indicators page's check

    // ---- overrides of the query framework ----
    BOOL OnInitDialog() override;
    int loadmasters() override;
    void setmasters(const char* text) override;
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    // The options, then trigger: the options' failure (after query message
    // 8 for a command that does not fit), else the trigger's answer.
    int execute(const char* code) override;
    // Without the availability flag the base's trigger (queue, send).
    // With it the availability conversation: the command uploaded as
    // "chkavlcmd.txt" of the temporary folder, the polling behind the
    // progress window, the result record downloaded, its message shown and
    // its sheets handed to the display. 0 when the check ran to its end,
    // else the failing step's code (-1 also for a command file that cannot
    // be written, -1 after an accepted abort, -5 when aborting failed).
    int trigger(const char* text) override;
    int clearall() noexcept override;
    int recallcmd(const char* text, int mode) override;
    int paste() override;
    const char* getclassname() override { return "aggfindlg"; }

    // ---- the dialog's own ----
    virtual int getyearrange(char* buf, int size);
    virtual int checkavail();
    virtual int genagg();
    // The polling of a running check behind the progress window: a status
    // request every 99 rounds until the server's status is no longer
    // "RUNNING", its error text or Abort end it. 0 after a normal end (also
    // with an error text, which is shown), the status request's failure
    // code, -1 after an accepted abort, -4 or -5 after refused ones; 0 at
    // once when the window cannot be made. first null: the standard line.
    int pollavail(const char* cmd, const char* caption, const char* first);
    // The sheets of a work text fetched and the first shown in the display
    // sheet (made on first use), the second as its constituents: the
    // download's result, 0 when none ran. Names that are not plain file
    // names show nothing.
    int showavail(const char* work);
    int ischeckingavailability() const noexcept { return checking; }
    // Adds (add 1) or deletes the set-list row of key, then the caption. -1.
    int updatesetlist(const char* key, int add);
    int enableindselection(int flag);
    int setvocabcheck(cev::vocabcheckfn check);
    int updatesetcaption();
    // 1 when the year range is good, else 0 with "Invalid Query date!".
    int validateyears(char* msg, int size);
    int loadaggdate(const char* path);
    int onsetselection();
    int onindselection();
    int onyearchange();
    // The rows of the indicators page's expression grid (0 without page).
    int gridrows();
    // The year edit's text set by the program, then checked.
    void setyears(const char* text);
    // Today for the default year range (yyyymmdd); tests set a clock.
    static int (*today)();
    // The sleep of a polling round and the time the aborted check's message
    // stays, in milliseconds; tests set both to 0.
    static int roundms;
    static int abortedms;
    int pollrounds = 0;  // the rounds of the last polling run

    void DoDataExchange(CDataExchange* dx) override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetSel() { onsetselection(); }
    afx_msg void OnIndSel() { onindselection(); }
    afx_msg void OnYears() { onyearchange(); }
    afx_msg void OnCheck() { checkavail(); }
    afx_msg void OnGenerate() { genagg(); }
    DECLARE_MESSAGE_MAP()

    // The verb heads a pasted line may start with.
    virtual const char* pasteverb(int which) const { return which == 0 ? kavailverb : kaggverb; }
    // The indicators page's expression type, template listing and user
    // expression file, set before its masters load.
    virtual void indfiles(cagginddlg& page);
    // Hides a shown display sheet (close 1: also closes it, deleting its
    // sheet files).
    void hidesheet(int close);
    // "Check Availability" and "Generate Aggregate" with the verb: the
    // check hides (close: and closes) a shown sheet first.
    int runcheck(const char* verb, int close);
    int rungen(const char* verb);

private:
    // Width rule A (tab to 10 pixels before the set list) or B (to the
    // set list's right edge).
    void widthrule(int b);
    // The steps of the conversation.
    int writecommand(const char* cmd, const char* path);
    int fetchresult();
};
