#pragma once
// cficdlg (financial statement query base): the base of the annual, Ind AS
// and interim statement dialogs. It adds to the extended tabbed base
// cidialogex
//  - the Advanced Query page (a member, template 5076) with the token check
//    the leaf hands in;
//  - the statement-type combos of the Query-on date (1035) and the Output
//    dates (1338), filled from the leaf's gettypelist and shown, with their
//    labels 1646 and 1647, only while a tab other than Query is current;
//  - the statement command's options in their fixed order, the checks of
//    the ticked indicators or the expressions, the recall of a stored
//    command and the date histories of the saved state.
//
// It is not registered itself: each leaf is, and owns its Query page. Work
// buffers have fixed sizes (the command 20000 characters, a history 2000,
// the common options 200); a piece that does not fit fails the options
// rather than being cut. Refusals show one numbered query message each.
// UI thread only.
#include "idialog/cqtedialog.h"
#include "pwrp/cidialogex.h"

class cfqmacgrid;

class cficdlg : public cidialogex {
public:
    enum : int { kreftype = 1035, kouttype = 1338, kreflabel = 1646, koutlabel = 1647 };
    enum : int { krefcaption = 1750, koutcaption = 1740 };
    static constexpr int kcmdsize = 20000;   // the command and each option value
    static constexpr int kcommonsize = 200;  // the common options
    static constexpr int kmaxtypes = 20;     // entries of the statement-type list
    static constexpr int kmaxsel = 200;      // ticked indicators a command may carry
    static constexpr char kverb[] = "QueryOnFinanceInterimConsolidatedResults";

    // The leaf's template, parent, token check of the Advanced Query page
    // and Query page (a member of the leaf).
    cficdlg(UINT template_id, CWnd* parent, cev::vocabcheckfn check, cqtidialog* query);
    ~cficdlg() override;

    // The Advanced Query page, and which kind of Query page the leaf has:
    // 0 a page with its own statement grid (cqsidialog), 1 the grouped
    // page that points to its grid (cqstgidialog).
    cqtedialog exprpage;
    int indpagekind = 0;

    // ---- overrides ----
    // cidialogex's; the statement types into both combos (when both exist)
    // in list order, the first selected; the date checks of "T", "Q",
    // "M", "W", "D" and "N" refused. 1.
    BOOL OnInitDialog() override;
    // cqdialog's; the tab the command asks for; the options back into the
    // controls; the layout rows. 0.
    int recallcmd(const char* text, int mode) override;
    // The options behind the head (see the source for the order): 0, or -1
    // when size is below 1, a piece does not fit (text so far + piece + 20
    // must stay below size), or the output options or a statement type
    // fail.
    int getoptions(char* buf, int size) override;
    // Query tab: the ticked rows' ranges, then 1-200 ticked rows with a
    // non-empty list (31, 14 "Indicator"); Advanced Query tab:
    // checkadvanced. Then cqdialog's. The first failure's answer.
    int validate(const char* code) override;
    // The first statement type in both combos, then cidialogex's. 0.
    int clearall() noexcept override;
    const char* getclassname() override;
    // cidialogex's; the statement-type combos and labels shown exactly on
    // a tab other than Query. The base's answer.
    int ontabselect(ctabwnd* page, int unused) override;

    // ---- added operations, in slot order ----
    // A recalled "-source" value: nothing, 0.
    virtual int setsource(const char* text);
    // The comma-separated statement types (at most 200 characters) into
    // buf; null (nothing written) for a null buffer. "" here.
    virtual char* gettypelist(char* buf, int size);
    // The combo's text into buf (cleared first): 0, or -1 without the
    // combo or a buffer.
    virtual int getrefmths(char* buf, int size);
    // The first entry beginning with text (case ignored) selected; none:
    // no selection. -1 without the combo or for an empty text, else 0.
    virtual int setrefmths(const char* text);
    virtual int getoutmths(char* buf, int size);
    virtual int setoutmths(const char* text);

    // The statement grid of the Query page (by indpagekind), or null.
    cfqmacgrid* querygrid();

private:
    int getmths(int id, char* buf, int size);
    int setmths(int id, const char* text);
};
