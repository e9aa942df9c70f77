#pragma once
// casgrid (the worksheet grid): one worksheet sheet, a grid window with the
// formula engine that the user fills by hand, from query outputs and from
// report code, and formats cell by cell; at the same time the view unit of
// the sheet (cawsv, list "awsdu"), made by name through rtcaws under
// "WS Sheet" with the creation text "WS Sheet|awsdu".
//
// Files by family: asgrid.cpp (class, selection helpers, unit verbs),
// asgrid_setup.cpp (set-up and clearing), asgrid_style.cpp (style
// operations, the own-style lookup and the style store with its date
// conversion), asgrid_unit.cpp (creation, used range, chart follow-up),
// stylestext.cpp (the cell style text), awsfile.cpp (the ".aws" file,
// awsfile.h), asgrid_clip.cpp (the clipboard), asgrid_export.cpp (workbook
// and text export), asgrid_cmds.cpp (row and column commands, sorts,
// zoom, clearing, the size prompts), asgrid_freeze.cpp (freezing),
// asgrid_menu.cpp (the message map, context menu, mouse and keys),
// asgrid_find.cpp (find and Format Cells), asinsert.cpp (the insert
// dialog), awsmultidlg.cpp (the sort order and sheet choice dialog),
// asgrid_cond.cpp with condfmtdlg.cpp (conditional formatting),
// asgrid_formula.cpp with formuladlg.cpp (the formula assistant and the
// insertion of its formulas), asgrid_stats.cpp (the statistics blocks).
//
// Selection rule of the style operations: the selected ranges, or the
// current cell when nothing is selected; a range naming no rows (columns)
// means rows (columns) 1 to the count. Operations answer 0, or -1 when
// there is neither a selection nor a current cell. UI thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include "grid/view/gxwnd.h"
#include "worksheet/awsv.h"
#include "worksheet/formuladlg.h"

class CCmdUI;

// The worksheet formula switch: while set, new grids get no formula engine.
namespace wsformula {
void set(int on) noexcept;
int get() noexcept;
}  // namespace wsformula

class casgrid : public CGXGridWnd, public cawsv {
public:
    // The "Format Cell(s)" style sheet (asstylesheet.h).
    class CASStyleSheet;
    static constexpr int kpath = 2000;
    static constexpr int kdataname = 1024;
    // Style kinds of togglefont and stepstyle.
    enum { kbold = 1, kitalic = 2, kunderline = 3 };
    enum { ksizeup = 1, ksizedown, kangleup, kangledown, kplacesup, kplacesdown };

    casgrid() = default;
    ~casgrid() override;

    // ---- the unit (asgrid_unit.cpp) ----
    // A child window of style 0x50801044 at (0, 0, 1, 1), set up; the text
    // "name|type" names the unit (exactly two parts, else -1). 0 or -1.
    int create(CWnd* parent, const char* text);
    // "" 0; "delete" (the user's deletion: no recovery file remains) -1
    // without a registry entry of the unit's name, else the entry destroys
    // this grid (nothing of it is read afterwards) and 0;
    // every other verb to cawsv::exec.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    // This grid's window object; -1 for a null out.
    int getcwnd(CWnd** out) noexcept override;
    // Destroys a created grid (window and object); 0. An uncreated one is
    // left to the factory. A modified sheet the user did not delete leaves
    // its recovery file first (awsrecover.h).
    int release() noexcept override;
    int created() const noexcept { return created_; }
    // The first and last row and column holding a non-empty value (top,
    // left, bottom, right into r); only the fields found are written. 0.
    int getusedrange(CGXRange& r);
    // The name of the data last loaded: a non-empty name cut to 1023
    // characters; an empty or null one changes nothing.
    void setdataname(const char* name) noexcept;

    // ---- set-up (asgrid_setup.cpp) ----
    void setup();
    // 100 x 100 empty cells, nothing frozen, headers locked, current cell
    // (1, 1), undo and redo lists empty, file path and modified cleared. 0.
    int clearall();
    // Row 0 and column 0 read-only (flag 1) or writable, through the two
    // header base styles. 0.
    int lockheaders(int flag);

    // ---- selection helpers (asgrid.cpp) ----
    // From the current cell (row or column 0 counting as 1) the counts
    // grow to hold n rows and m columns; top and left into the outputs. -1
    // without a current cell.
    int makeroom(int n, int m, ROWCOL* top = nullptr, ROWCOL* left = nullptr);
    // The first selected range completed to the grid, else the current
    // cell; -1 without either.
    int getselrange(CGXRange& out);
    // 0 for several ranges or one range of more than one row or column;
    // else -1.
    int ismultiple();
    // The selected ranges' texts joined by ", ".
    CString seltext();
    static int hascomma(const char* text) noexcept;
    // 2 when every character is a digit (the empty text too), else 1.
    static int isdigits(const char* text) noexcept;
    // The selection as cell ranges clipped to rows and columns 1..count
    // (whole ones from the header when withheaders); the current cell when
    // nothing is selected. False when there is neither.
    bool selranges(std::vector<CGXRange>& out, bool withheaders = false);

    // ---- style operations (asgrid_style.cpp) ----
    int changestyle(const CGXStyle& style);
    int applystyletext(const char* text);
    int togglefont(int kind);
    int stepstyle(int kind);
    // Attribute 1-9 of the current cell's composed style as text; "" without one.
    CString getcellattr(int kind);
    // The ribbon's font and size boxes show the current cell's font; 0.
    int syncfontbox();
    void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
    // The own style of a cell as the worksheet answers it: a number-valued
    // data cell without an alignment of its own is right-aligned. The
    // grid's every read of an own style comes here (composition, painting,
    // copy), so numbers show right-aligned.
    BOOL GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode = gxCopy,
                        int type = 0) const override;
    BOOL ownstyle(ROWCOL row, ROWCOL col, CGXStyle& style) const { return GetStyleRowCol(row, col, style); }
    // The store of one cell's style: a date or time format first converts
    // the cell's value (datevalue, undo recording off), then the grid's
    // own store. Every write of the grid comes here.
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode = gxOverride,
                          int type = 0) override;
    // One cell's style set as a change of the grid (a step, the lock, a
    // redraw), stored through StoreStyleRowCol.
    BOOL storestyle(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode = gxOverride,
                    int type = 0);
    // 1 for the date and time formats 8-11, 13, 16-18, 25-27.
    static int isdateformat(UINT format) noexcept;
    // The value a date format leaves in a cell: a decimal number above 0
    // (a day number up to 31 Dec 9999, fraction dropped) becomes
    // "mm/dd/yyyy 00:00:00"; an empty value, one already so written and
    // one starting with an apostrophe stay; any other text gets one
    // apostrophe in front. 1 when out differs from value, else 0.
    static int datevalue(const char* value, char* out, int size) noexcept;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    // A value the user typed, pasted or cleared: the sheet holds unsaved
    // work (kept by the recovery timer and at the application's end).
    void OnModifyCell(ROWCOL row, ROWCOL col) override;

    // ---- the worksheet file (awsfile.cpp, awsfile.h) ----
    // Writes the sheet to path (empty: the file path, else a save dialog)
    // through a temporary file in the same folder renamed over the target,
    // so a failed or stopped save leaves an old file as it was. 0 saved
    // (modified cleared), 1 nothing to save (no rows or columns), 2
    // cancelled or stopped, -1 when the file could not be written.
    int save(const char* path);
    // Asks to save a modified sheet unless flag, asks for a file when path
    // is empty, then openfile. -1 when the user cancels the question or the
    // save it starts, else 0 (also when the open dialog is cancelled).
    int open(const char* path, int flag);
    // Replaces the sheet by the file without a dialog; undo lists emptied.
    // A file that cannot be opened changes nothing and says so: -1. A
    // damaged file keeps what was read, says so, leaves the file path
    // empty and the sheet modified: 0.
    int openfile(const char* path);

    // ---- clipboard (asgrid_clip.cpp) ----
    // With nothing selected the current cell is selected first; then the
    // kit's copy under the clipboard flags.
    BOOL Copy() override;
    int copy() { return Copy(); }
    // A picture alone on the clipboard merges the last selected range (or
    // takes the current cell) and puts 0 there, one step "DIB Paste"; 1.
    // Anything else: the kit's paste.
    BOOL Paste() override;
    int paste() { return Paste(); }
    // 0, 2 copy (formulas as formulas); 1 copy values; 3 the current cell's
    // own style as cell style text (CF_TEXT), answering 1. Other kinds: 0.
    int copyas(int kind);
    // 0, 1, 2 paste; 3 applies a CF_TEXT cell style text of fewer than 2000
    // bytes to the selection, answering 1. Other kinds: 0.
    int pasteas(int kind);
    // The kit's block pasted, then every pasted value entered as typed, in
    // the one step "Paste.". TRUE pasted, FALSE failed (nothing changed).
    BOOL PasteCellsFromArchive(CGXCellArchive& archive, const CGXRange& target, BOOL ignore_size) override;

    // ---- grid commands (asgrid_cmds.cpp, asgrid_freeze.cpp) ----
    // Each answers 0. Multi-cell changes are one undo step.
    // The width (height) prompt: the entry, read as a decimal whole number
    // (not a number or negative: 0), sizes every selected column (row), or
    // the current cell's, in one step; the grid has the focus afterwards.
    int askcolwidth();
    int askrowheight();
    // The insert dialog, then one row (column) at a time at the current
    // cell's, at 1 or before the last, as the dialog says; headers locked.
    int insertrows();
    int insertcols();
    // The count grows by n (a negative n does nothing).
    int appendrows(int n);
    int appendcols(int n);
    // The selected rows (columns) go in one step "DeleteRows"
    // ("DeleteColumns"); the current cell stays in its column (row) on the
    // first removed row (column), or the last one left.
    int deleterows();
    int deletecols();
    // Sorts the first selected range's rows (kind 1) or columns (kind 2)
    // by all its columns (rows), ascending for order 1 else descending;
    // a missing or too small range is said in a box.
    int sortsel(int kind, int order);
    // The frozen band up to the current row (column), its last row
    // (column) marked grey, rows (columns) above the top one shown hidden;
    // nothing when the band already reaches the current cell. Unfreezing
    // takes the band away, shows every row (column) and gives the marked
    // cells back the interior they had.
    int freezerow();
    int freezecol();
    int unfreezerows();
    int unfreezecols();
    // Zoom in integer steps: x11/10 below 300, 100, x10/11 above 40.
    int zoomin();
    int zoomnormal();
    int zoomout();
    // The selection (or current cell) emptied and given the standard style
    // in one step "ChangeStyle".
    int clearcells();
    // A modified sheet asks "Save changes made to this file" first (Yes
    // saves, a cancelled save stops; Cancel stops); then clearall. 0
    // cleared, 1 stopped.
    int clearsheet();
    // The modeless find dialog (find only, at (0, 0)), made on the first
    // call and shown on each; it reports through onfindmsg.
    int showfind();
    // Finds text from the current cell on, down each column, the next
    // column from the top, wrapping to column 1 and back to the rows above
    // the start; a hit becomes the current cell. Not found (or no rows or
    // columns) says so in a box. 1 found, else 0.
    int findnext(const char* text, BOOL matchcase);
    // The "Format Cell(s)" style sheet on page (0 font, 2 border) over the
    // selection's top-left cell; OK applies the style but its value and
    // control through changestyle. The grid has the focus afterwards.
    int formatcells(int page);
    // Multiple-key sorts (the sort order dialog) of rows or columns.
    int sortrowsmulti();
    int sortcolsmulti();
    // The find dialog while it is open.
    CWnd* finddialog() const;

    // ---- conditional formatting (asgrid_cond.cpp) ----
    // The "Conditional Formatting" dialog, then its style on every cell
    // that meets the condition, in one step "FormatConditional": over
    // every selected range when ismultiple says so, else the whole sheet.
    // The grid has the focus afterwards, Cancel included.
    void condformat();
    // The condition of operator code ("==", "> ", "< ", "!=", ">=", "<=")
    // and param on a cell's comparison value: as numbers when both are
    // plain decimal numbers (sign, digits, fraction, exponent), else as
    // texts in strcmp's order. 1 holds, 0 not (an unknown code never
    // holds).
    static int condholds(const char* code, const char* value, const char* param);
    // The scan of condformat without the dialog, the cursor, the lock and
    // the step: each non-empty cell of the ranges (row by row, left to
    // right; a formula compared by its result) that meets the condition
    // gets style in override mode. The cells styled (twice where ranges
    // overlap).
    int condscan(const std::vector<CGXRange>& ranges, const char* code, const char* param,
                 const CGXStyle& style);

    // ---- the formula assistant (asgrid_formula.cpp, asgrid_stats.cpp) ----
    // Shows the assistant for the current cell with the focus; -1 without
    // one.
    int formulawizard();
    // The assistant's callback: on OK (3) the function goes in at its cell
    // through insertformula, whose answer it gives; other events -1.
    static int onformulaevent(CGXGridWnd* grid, int event);
    // Writes function name over ranges (the selection's text when empty) at
    // (r, c) in one step "ChangeFormulaRowCol": r and c 0 count as 1 and
    // are lowered to the counts; a filled cell first gets a row inserted
    // above it (its content moves down). "SKEWNESS", "QUARTILE",
    // "STATISTICS SUMMARY" and "PERCENTILE" (case ignored) write their
    // blocks and answer theirs; any other name one right-aligned formula
    // "= NAME(ranges)", answering -1 so that the assistant stays open. -1
    // for a grid without rows or columns.
    int insertformula(ROWCOL r, ROWCOL c, const char* name, const char* ranges);
    // The blocks at top row a, left column b over the ranges text s. Each
    // first checks that s holds numbers ("Please Select Some Numeric
    // Values" and -1, nothing written, when none); all but skewness refuse
    // several ranges ("Multiple Ranges Are Not Allowed", nothing written,
    // 0). A block grows the counts it needs by raising them, so no cell
    // moves. 0 written.
    int statsummary(ROWCOL a, ROWCOL b, const char* s);
    int quartiles(ROWCOL a, ROWCOL b, const char* s);
    int skewness(ROWCOL a, ROWCOL b, const char* s);
    // The summary's percentile column as a block of its own: labels in
    // column b, PERCENTILE formulas in b + 1, rows a to a + 12.
    int percentiles(ROWCOL a, ROWCOL b, const char* s);
    // The numbers of the ranges text (parts split at commas, blanks and
    // tabs trimmed, parts that are no range skipped): every stored cell
    // that the formula engine's aggregates count (numbers and numeric
    // formula results, not texts or blanks). Their count.
    int numericvalues(const char* ranges, std::vector<double>& out) const;
    // The adjusted sample skewness n/((n-1)(n-2)) * sum(((x - mean)/s)^3),
    // s the sample standard deviation; values are sorted ascending first.
    // -1 with fewer than three values or s = 0, else 0.
    static int skewof(std::vector<double>& values, double* out) noexcept;
    // The grid's own formula assistant.
    CGXFormulaDialog formuladlg{this};

    // ---- export (asgrid_export.cpp) ----
    // The whole sheet (mode 1) or the selection (mode 2) copied as it
    // shows, pasted into a new workbook and saved at path; other modes
    // save what the clipboard holds. Nothing for an empty path.
    void savexlsx(const char* path, int mode);
    // Rows and columns 1.. as lines of shown texts joined by "|" (mode 1),
    // a tab (mode 2) or the grid's separator, written through a temporary
    // file renamed over path; a file error is shown. Nothing for an empty
    // path.
    void savetext(const char* path, int mode);

    // ---- cell style text (stylestext.cpp) ----
    // The style's items into out (cut to size-1; the file writer gives
    // 20000): 1 when the style carries none of control, font, 3D frame,
    // wrap, auto size, alignments, format, places, interior, text colour,
    // borders; else 0.
    static int formatstyle(char* out, int size, const CGXStyle& style) noexcept;
    // Reads at most the first 1999 characters of text into style; never
    // fails: 0.
    static int parsestyle(const char* text, CGXStyle& style) noexcept;

    // Fields.
    UINT clipflags = 0;
    char filepath[kpath] = {};
    char dataname[kdataname] = {};
    int modified = 0;
    // Keeping unsaved sheets (awsrecover.h): the count of set-modified
    // notices, its value at the last recovery write, and the mark of a
    // sheet the user deletes (it leaves no recovery file).
    unsigned changes = 0;
    unsigned keptchanges = 0;
    int userdeleted = 0;
    // Settings kept for grid calls that come later (see setup).
    int fillflags = 0;
    int floatmode = 0;
    BOOL floaton = FALSE;
    BOOL scrolltips = FALSE;
    UINT oleflags = 0;

    // The grid's own: the context menu (menu 412) on a right click in a
    // cell; a picture on the clipboard can be pasted; a copied or moved
    // block first grows the grid; header-border double clicks fit sizes;
    // Ctrl+Up and Ctrl+Left bring line 1 into view; Shift+Delete does not
    // cut.
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnCheckClipboardFormat() override;
    BOOL CopyCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags = 0) override;
    BOOL MoveCells(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags = 0) override;
    BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override;

protected:
    afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
    afx_msg LRESULT onfindmsg(WPARAM wp, LPARAM lp);
    afx_msg void oncopyformula();
    afx_msg void onappendrow();
    afx_msg void onappendcol();
    afx_msg void onformatcells();
    afx_msg void onsortrasc();
    afx_msg void onsortrdsc();
    afx_msg void onsortcasc();
    afx_msg void onsortcdsc();
    afx_msg void onclearall();
    afx_msg void onclearcells();
    afx_msg void onenabled(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
    void OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key) override;
    // The formula assistant's part of the selection follow-up: it gets the
    // selection list, shown or not.
    virtual void formulaselection();

private:
    // Undo recording off until the object goes; the state found is put back.
    struct undooff {
        explicit undooff(casgrid* g);
        ~undooff();
        undooff(const undooff&) = delete;
        undooff& operator=(const undooff&) = delete;
        casgrid* g_;
        BOOL was_;
    };
    void convertdates(const CGXRange& range);
    // Freeze markers (asgrid_freeze.cpp): the marked row (column), -1 for
    // none, and the own interiors its cells had before the grey.
    struct freezemark {
        long line = -1;
        std::vector<std::pair<bool, CGXBrush>> kept;
    };
    void markline(freezemark& m, ROWCOL line, bool rows);
    void unmarkline(freezemark& m, bool rows);
    int insertlines(bool rows);
    int deletelines(bool rows);
    int asksize(bool cols);
    void growfor(const CGXRange& source, ROWCOL row, ROWCOL col, UINT flags);
    int fitheaders(CPoint pt);
    // The find dialog's window (it deletes itself when the window goes).
    HWND findwnd_ = nullptr;
    freezemark rowmark_;
    freezemark colmark_;
    void setfloatcells(int mode, BOOL on);
    // The assistant made, bound to this grid (while the grid is created).
    void makeformuladlg();
    int valuecheck(const char* ranges, std::vector<double>& out);
    void growto(ROWCOL rows, ROWCOL addrows, ROWCOL cols, ROWCOL addcols);
    void percentilecolumn(ROWCOL a, ROWCOL b, const char* s);
    int created_ = 0;
};
