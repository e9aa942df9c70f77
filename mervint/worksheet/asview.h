#pragma once
// casview (worksheet view): the one view of the "asheet" document, where
// the user keeps worksheets. Its client area is the worksheet tab bar
// (cawsdlg); every tab shows a worksheet page (cawsmdlg) holding up to
// four sheets (casgrid units of "awsdu", made through the registry
// rtcaws). The view keeps no sheet pointers: every lookup walks "awsdu".
//
// createsheet makes a sheet and places it (a page and tab of its own when
// the current page is full); newsheet makes an empty 100 x 100 sheet;
// loadsheet (asview_load.cpp) loads downloaded worksheet data into a new
// or the current sheet. Failures answer -1 and show nothing. The "Work
// Sheet" ribbon commands are asview_cmds.cpp, printing asview_print.cpp
// (the preview's classes in asview_print.h), the named cell styles
// asview_styles.cpp, and the offer of kept worksheets awsrecover.cpp.
// UI thread only.
#include "mfc/frame/view.h"
#include "worksheet/awsdlg.h"

class CMFCRibbonComboBox;
class cawsmdlg;
class casgrid;
class cawsv;
class CGXGridCore;

class casview : public CView {
    DECLARE_DYNCREATE(casview)
public:
    static constexpr char kkind[] = "WS Sheet";
    static constexpr char ktitle[] = "Work Sheet";
    static constexpr int kname = 200;       // data names: at most 199 characters
    static constexpr int kwstitle = 20000;  // a "wstitle.list" title: at most 19999
    static constexpr int kmaxcols = 16384;  // the widest sheet a load may ask for
    static constexpr int kfreezeedge = 10;  // freezes apply within rows and columns 1-10
    // Sheets a page takes before a new sheet gets a page and tab of its own.
    static constexpr int ksheetsperpage = 1;

    casview();
    ~casview() override;

    // The application's worksheet view (the "asheet" template's), or null.
    static casview* get();

    cawsdlg dlg;
    int sheetsperpage = ksheetsperpage;
    // The sheets-per-page limit (at least 1); tests put up to four sheets
    // on a page with it.
    void setsheetsperpage(int n) noexcept { sheetsperpage = n < 1 ? 1 : n; }

    // The first sheet of "awsdu" on top, or null; getontop the same when
    // its unit name is "WS Sheet".
    cawsv* findontop() const;
    cawsv* getontop() const;
    // 1 with the on-top "WS Sheet" into *out (when given), else 0 with
    // *out untouched.
    int getactivegrid(cvu::cv** out) const;
    // 0 when the selected tab's page takes another sheet (*out that page);
    // -1 when a new page is needed (*out the selected tab's page, when
    // there is one). out may be null.
    int getcurpage(cawsmdlg** out) const;
    // Makes a sheet of kind ("WS Sheet" only) on the current page or a new
    // one, current and on top, with its tab, tab name and label. 0 with
    // the unit in *out (when given); -1 and nothing added on failure.
    int createsheet(cvu::cv** out, const char* kind);
    // createsheet, its tab shown and selected, 100 x 100 cells, not
    // modified. 0 or -1.
    int newsheet();
    // The Find of the on-top sheet's grid; nothing without one.
    void find();

    // ---- loading worksheet data (asview_load.cpp) ----
    // Kind "rcs" or "rcod" (case ignored), the data name, the report name
    // of "rcs", mode 0 a new sheet, 1 below the current sheet's content, 2
    // into the current sheet emptied (1 and 2 make a new sheet without a
    // current one). The title from "wstitle.list" names a new sheet's tab.
    // 0, -1 for another kind, a name that is no plain file name (then
    // nothing changes) or when no sheet can be made; else the route's
    // answer (runaws, loadrcod). The undo lists are empty afterwards.
    int loadsheet(const char* kind, const char* name, const char* text, int mode);
    // Runs the report-code file into grid below its used range (see the
    // source). 0 read to the end or aborted; -1 without grid or path, or
    // when the file cannot be opened.
    int loadrcod(casgrid* grid, const char* path);
    // What loadrcod does with each report-code line, apart from the
    // interpreter: start with the used range before the load.
    struct cfeed {
        enum { kskip, kignore, krun };
        cfeed(long usedbottom, long usedright) noexcept;
        // Cuts line at its first CR, LF or FF and trims trailing blanks and
        // tabs (in place). A "setcolcount " line whose number is not a
        // number, at most the widest count so far (starting at the used
        // right column) or over kmaxcols: kskip; else it widens the count.
        // A "freezerows " or "freezecols " line after a used range past
        // row or column 10: kignore. Others: krun. kignore and krun count
        // a line (counter, from 1, before counting).
        int take(char* line) noexcept;
        long maxcols;
        int nofreeze;
        int counter = 1;
    };
    // Runs a user report on the grid for the "rcs" route; tests replace
    // it. The default is the viewer service's runaws.
    static int (*runaws)(CGXGridCore* grid, const char* name, const char* text);

    // ---- the "Work Sheet" ribbon commands (asview_cmds.cpp) ----
    // The on-top "WS Sheet" as its grid, or null.
    casgrid* activegrid() const;
    // The command table: each command's handler (acting on the on-top
    // sheet) and the rule that enables and checks its element.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    // Runs the view's handler of id; FALSE when it has none.
    BOOL runcommand(UINT id);
    // A command of the view is running (a save's or a load's progress
    // window lets messages through meanwhile): no other command of the view
    // starts until it ends, so none deletes the sheet it works on.
    int running = 0;
    // Open: the open dialog, then a new sheet opens the file.
    void opensheet();
    // Save (and Save As): the save dialog, always shown, then save(path).
    void savesheet();
    // Save as Excel, Save as Text: the two-choice file dialog, then the export.
    void saveasexcel();
    void saveastext();
    // Clear All with the save question (casgrid::clearsheet).
    void clearallsheet();
    // Applies "<key>'<brush text>'" with a default brush of colour; the
    // grid gets the focus.
    void applycolor(const char* key, COLORREF colour);
    // The colour dialog, then the fill ("cintr: ") or the text colour ("ffclr: ").
    void fillcolor();
    void fontcolor();
    // The font box's and the size box's commands.
    void fontname();
    void fontsize();
    // Insert Chart: the chart viewer charts the selection as worksheet data.
    void insertchart();
    // Multiple Sheets: the sheet choice dialog in delete mode, then
    // deletelisted with its choice.
    void deletemultiple();
    // Deletes the sheets of "name~ticket|..." (at most kmaxdelete entries):
    // each live sheet is brought on top on its tab and deleted; entries of
    // sheets that are gone are passed over. The sheets deleted.
    static constexpr int kmaxdelete = 40;
    int deletelisted(const char* choice);

    // ---- printing (asview_print.cpp) ----
    // The preview's forwarding view and preview view (cpreviewproxy's).
    class cview;
    class cppreview;
    // Print with the "Print Alert" question.
    void printsheet();
    void printpreview();
    void pagesetup();
    // After OnBeginPrinting: without "Selection" asks for the pages;
    // FALSE (print nothing) on No.
    BOOL printalert(CPrintInfo& info);
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

    // ---- named cell styles (asview_styles.cpp) ----
    // "style.ini" in the working folder: lines "name|cell style text".
    static constexpr int kstyleline = 2000;
    // The ribbon's style box, or null.
    static CMFCRibbonComboBox* stylebox();
    // Fills the style box with the names of "style.ini" in file order. 0.
    int loadstylenames();
    // Save Style: asks a name and stores the current cell's style under it.
    void savestyle();
    // Rewrites "style.ini" with the line of name (case ignored) replaced by
    // text, or dropped for a null text, through "style.cpy" renamed over
    // it; on failure "style.ini" stays as it was. 0.
    int replacestyle(const char* name, const char* text);
    // A pick in the style box: that style applied to the selection.
    void applystyle();

    // ---- keeping unsaved sheets (awsrecover.h) ----
    // Every kkeepms the sheets changed since their last recovery file are
    // written (the timer kkeeptimer).
    static constexpr UINT kkeeptimer = 0x5752;
    static constexpr UINT kkeepms = 5 * 60 * 1000;
    // Offers the recovery folder's files once the start-up has finished:
    // Yes opens them in new sheets, No deletes them, Cancel keeps them.
    // The sheets opened.
    int offerrecovered();

    void OnDraw(CDC* dc) override;
    void OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    // Brings the ribbon's "Work Sheet" category forward.
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
