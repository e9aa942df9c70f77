#pragma once
// coutdvgrid (output data-view grid): the grid output sheet. One result
// sheet of a query (the sheet file pair "<path>.f"/"<path>.v") shown as a
// read-only grid on a page of the output view; at the same time a grid
// window and an output sheet unit (coutv, unit type "outdu", unit name the
// sheet kind), driven by the text verbs of the unit protocol.
//
// The sheet owns its grid window, its message window, its find dialog and
// its constituents window (made and ended through the aggregates service);
// the sheet files belong to the session (the sheet never deletes them but
// on "resetfvpath"). Registered in rtcout under "Company Sheet", "Index
// Sheet", "Aggregates Sheet" and "Aggregate Indicator Sheet"; release frees
// a sheet whose set-up succeeded.
//
// Store cell (r, c) shows in grid cell (r + 1, c + 1); grid row 0 and
// column 0 are the grid's own headers. FR, FC, HR, HC are the layout counts
// of the last sheet loaded: store rows below FR and columns below FC are
// the heading area, rows below HR and columns below HC are hidden.
//
// Failures answer -1 and leave the grid as it was unless said otherwise.
// UI thread only.
#include <cstdint>
#include <string>

#include "grid/view/gxwnd.h"
#include "output/outv.h"

class cwrcs;
class cmsgdlg;
class clpd;
class CFindReplaceDialog;
class CView;

class coutdvgrid : public CGXGridWnd, public coutv {
public:
    static constexpr int kpathsize = 1024;     // the sheet path (at most 1023)
    static constexpr int koptions = 2000;      // options texts (at most 1999)
    static constexpr int kcell = 2000;         // a cell's display text
    static constexpr int kcommand = 20000;     // a command text sent to the server
    static constexpr int kmaxranges = 400;     // row ranges of one deletion
    static constexpr int kprogressrows = 100;  // more store rows show the progress window
    // The progress window of a load moves this many times over its rows
    // (and lets the window messages through then), not once a row.
    static constexpr int kprogresssteps = 200;

    // The sort weight tables (one serves the whole key text).
    static constexpr char kascending[] = "+ *50 S52 D54 N56 R58 E60 ~70 X80";
    static constexpr char kdescending[] = "- *50 S52 D54 N56 R58 E40 ~30 X20";
    static constexpr char kmultiasc[] = "*50 S52 D57 N56 R55 E60 ~70 X80";
    static constexpr char kmultidsc[] = "*50 S52 D54 N56 R58 E40 ~30 X20";

    // The command sender of every grid sheet (cglob::sendcmd by default;
    // tests put a recorder here).
    static int (*sendcmd)(const char* cmd, int plan);
    // The report view that follows selections (the application's
    // getrepview) and the one chart dialog (getchartexdlg); tests put
    // their own here.
    static CView* (*repview)();
    static CWnd* (*chartdlg)();
    // Sheets whose selection waits for its timer to reach the report view.
    static int pendingsyncs() noexcept { return syncswaiting; }

    coutdvgrid();
    ~coutdvgrid() override;

    // The registry's creator calls create, which is init.
    int create(CWnd* parent, const char* args) noexcept { return init(parent, args); }
    // The grid window as a child of the page, configured; text "kind|outdu"
    // (exactly two words) names the unit. 0, or -1 (created stays 0).
    int init(CWnd* parent, const char* text) noexcept;

    // ---- the unit's operations ----
    // "getrcspath" "update" "clear" (clearshown) "resetfvpath" "copy"
    // "canzoom" "zoomin" "zoomout" "zoomnormal" (the operations below)
    // "setprintarea" "clearprintarea" "labels" "letters", then coutv's
    // verbs.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    int getcwnd(CWnd** out) noexcept override;
    // 1 when the grid has at least FR rows and FC columns, else 0.
    int canprint() noexcept override;
    // cleargrid, then "ClearSheet -rcsname{<file name>}" to the sender: its
    // answer, or -1 for a text over kcommand characters.
    int clear() noexcept override;
    // clear while the grid window is shown; a hidden sheet is left as it
    // is (0).
    int clearshown() noexcept;
    // The sheet path into buf (cut to size-1); 0, -1 for a null buf.
    int getrcspath(char* buf, int size) noexcept override;
    // path becomes the sheet path; the old pair is deleted unless the new
    // path is the same (a null path is ""). 0.
    int resetfvpath(const char* path) noexcept override;
    // loadsheet(options, nullptr).
    int update(const char* options) noexcept override;
    // The selected cells onto the clipboard: 0, or -1 when nothing is
    // copied.
    int copy() noexcept override;
    // 0 when canprint, else -1.
    int canzoom() noexcept override;
    // A third larger; a quarter smaller, never down to 25 per cent; 100
    // per cent. 0.
    int zoomin() noexcept override;
    int zoomout() noexcept override;
    int zoomnormal() noexcept override;
    // Deletes a sheet whose set-up succeeded; 0.
    int release() noexcept override;

    // The sheet path into buf (cut to size-1); -1 for a null buf.
    int getpath(char* buf, int size) const noexcept;
    // The count label of the kind ("No. of Companies", ...); 0.
    int getcountlabel(char* buf, int size) const noexcept;
    // The caption of a kind (ignoring case; any other name: itself).
    static const char* captionof(const char* kind) noexcept;
    static const char* countlabelof(const char* kind) noexcept;
    // The copy's range list cut to the shown part: with C < hc+1 or R < hr+1
    // the first range becomes the cell (R, C) and the walk stops; ranges
    // reaching into hidden rows or columns (or whole rows and columns)
    // start at hr+1 / hc+1, whole ones end at R / C.
    static void clipcopyranges(CGXRangeList* list, ROWCOL R, ROWCOL C, ROWCOL hr, ROWCOL hc) noexcept;
    // Empties the grid: no frozen parts, no rows or columns, repainted.
    void cleargrid() noexcept;

    // Loads the sheet into the grid. store null: text becomes the saved
    // options and the sheet's file pair is read and written back (both
    // files missing: -1, grid unchanged). store given: the saved options
    // apply again, the grid is emptied first and the store is not saved.
    // 0; -1 on a cancel of the progress window or a refused layout; the
    // store's load error otherwise.
    int loadsheet(const char* text, cwrcs* store) noexcept;

    // ---- cell texts (buf of kcell bytes; 0) ----
    virtual int fmtna(char* buf, const char* marker) noexcept;
    virtual int fmtnu(char* buf, const char* marker) noexcept;
    virtual int fmter(char* buf, const char* marker) noexcept;
    virtual int fmtsn(char* buf, std::int32_t value) noexcept;
    // "N.A." for exactly -2147483648.0; else DecimalScale decimals (0-15,
    // 2 when the setting is no number). A load reads the setting once for
    // all its cells.
    virtual int fmtsr(char* buf, double value) noexcept;
    virtual int fmtpd(char* buf, std::int32_t value) noexcept;
    virtual int fmtpc(char* buf, std::int32_t value) noexcept;
    virtual int fmtda(char* buf, std::int32_t date) noexcept;
    virtual int fmtst(char* buf, const char* text) noexcept;

    // ---- exports (outdvgrid_export.cpp) ----
    // A new workbook with the sheet's cells, saved at path: mode "f" (any
    // case) the whole sheet but its hidden header rows and columns, "s" the
    // ranges "left top right bottom|..." (at most 200, grid coordinates; an
    // invalid one saves nothing). Columns fitted. 0, or -1 (no application,
    // a missing argument, another mode, a failed load, paste or save; a
    // path of 200 characters or more is refused with the file-error
    // message); the workbook is closed unsaved on failure.
    int exportexcel(const char* path, const char* mode, const char* ranges) noexcept;
    // The shown cells below HR and right of HC into path, one line per
    // visible row ended by "\r\n", separated by a tab for the word "\t"
    // (or a tab itself) and "|" for any other. 0; -1 for a missing
    // argument, a sheet without data, or a file that cannot be made or
    // written (after the file-error message); a failed load's error.
    int savetext(const char* path, const char* delimiter) noexcept;
    // The codes (grid column HC) of the selected rows joined by "|": the
    // ranges in order (one with top and bottom 0 stands for rows FR to the
    // last), else the current cell's row, else rows FR to the last; empty
    // cells are passed over and nothing is appended once the list holds
    // kcodes characters.
    static constexpr int kcodes = 19990;
    std::string selectedcodes() noexcept;
    // The merge fields of the letters and labels, in the data file's order.
    static constexpr const char* kmergefields[] = {"company_name", "address_1", "address_2", "address_3",
                                                   "cityname",     "statename", "pincode"};
    // Says that no address was found for the selection (kept as the text
    // of the message box).
    static constexpr const char* knoaddresses =
        "The addresses of the selected companies are not available.\nNo letters or labels were made.";
    // Writes the mail merge's data file at path (outdvgrid_merge.cpp): a
    // line of the merge field names, then one line per code of codes ("|"
    // joined company codes) that the company master (fetched and loaded
    // on first need) holds, each its columns of those names, tab
    // separated (a column the master lacks is empty; tabs and line ends in
    // a value become blanks). The number of records; 0 (no file) when no
    // code is found, -1 without the master or when the file cannot be
    // written.
    static int writemergedata(const char* path, const std::string& codes) noexcept;
    // Form letters of the selected companies: the letter (merge fields of
    // the name and address) merged with their records, handed to the user
    // as one document, a letter a company. Nothing when no code is
    // selected; knoaddresses and no document when none of them has a
    // record. 0.
    int letters() noexcept;
    // A sheet of mailing labels (two across, eight down) for the selected
    // companies, each label the stored address layout (typed and stored
    // once, then reused) filled with a company's record, handed to the
    // user. Nothing when no code is selected; knoaddresses as for the
    // letters. 0.
    int labels() noexcept override;

    // ---- selection links (outdvgrid_links.cpp) ----
    // The report view follows the selection: "clearselections", then per
    // selected data row (OEFLOW 1) or column (OEFLOW 2) of the ranges, when
    // more than one row or column is selected, "ongo" with "%d|%s|%s" (the
    // report-kind flag, the DERC cells joined by " ~ ", the OERC cells by
    // "|"; a cell outside the grid is ""), flag 0, then the current cell's
    // line with flag 1. Nothing without a report view. A line whose cells
    // are all empty names no entity and is not sent; when the selection's
    // lines all are such, nothing is sent (not even "clearselections"), so
    // the viewer never gets an entity without a name or code.
    void syncselection() noexcept;
    // The line of grid row r (OEFLOW 1) or column c (2) from the layout
    // text of cell (1, 1).
    std::string selectionline(ROWCOL r, ROWCOL c) noexcept;

    // ---- constituents and plots (outdvgrid_plots.cpp) ----
    // The members of the selected cell's set for its period (one cell
    // only) into a new temporary sheet shown in the constituents window
    // (made once, kept until the sheet goes). A heading cell, or a set code
    // that is no plain file name, shows "Please Select valid cell.".
    void showconstituents() noexcept;
    // The members' values of the selected cell on the chart dialog (series
    // type 1).
    void plothistogram() noexcept;
    // The members of two selected rows for one period (type 4); a row whose
    // members cannot be fetched is left out.
    void plotscatterrows() noexcept;
    // The members of one selected row for two periods (type 4).
    void plotscattercols() noexcept;
    // Loads the temporary sheet name and plots it on the chart dialog with
    // the series type; the pair is deleted afterwards. -1 without a name,
    // else 0.
    int plotsheet(int flag, const char* name, int type) noexcept;
    // A new temporary sheet name "tmp_%04d" in folder whose ".f" this call
    // created (empty) and whose ".v" is absent; at most 100 tries. 0, or -1
    // (name empty).
    static int newtmpname(const char* folder, char* name, int size) noexcept;

    // ---- commands (menu and ribbon) ----
    // The sorts answer 0, or -1 (empty path, no files, a failed load, a
    // text too long, a failed send).
    int sortrows(int descending) noexcept;
    int sortcols(int descending) noexcept;
    int sortrowsmulti() noexcept;
    int sortcolsmulti() noexcept;
    int deleterows() noexcept;
    int deletecols() noexcept;
    // The find dialog's "find next": from the row below the current cell
    // (from row 1 when there is no current cell, made (1, 1), or it is on a
    // header) down its column, then the next columns from row 1, wrapping to
    // column 1 and last to the start column's rows down to the current one;
    // a hit becomes the current cell (1), so each call goes on to the next
    // match. No hit: "Cannot find '<text>'" (caption "Find", stop icon; over
    // the find dialog while it shows, which then has the keyboard again)
    // and 0. Without matchcase ASCII case is ignored.
    int findnext(const char* text, int matchcase) noexcept;
    // The sheet's find dialog (ID_EDIT_FIND): made once per sheet, find
    // only with direction and whole word hidden, "Match case" offered, and
    // moved to the screen's top-left at its own client size; later calls
    // bring it up again.
    void showfind() noexcept;
    // The find dialog's notice: "Find Next" runs findnext with the
    // dialog's text and case choice; the closing notice forgets the
    // dialog. 0.
    LRESULT onfind(WPARAM wp, LPARAM lp);

    // The candidates of the advanced sort: by rows one "<heading texts of
    // rows hr..fr-1, each with a blank>~<store column>|" per store column
    // from hc (left out when the last heading text is empty); by columns
    // one per store row from hr with the texts of columns hc..fc-1.
    static std::string headinglist(cwrcs& store, int byrows, int hr, int fr, int hc, int fc);
    // The dialog's key list ("5 + |3 -") with the weight table of each
    // key's direction appended to each key (at most 200 keys).
    static std::string multikeys(const char* list);
    // The ranges of the ascending rows above fr, largest first, as
    // "TOP|<first - fr>|<count>" joined by "@"; *count the number of ranges.
    static std::string rowranges(const CRowColArray& rows, int fr, int* count);

    // ---- state ----
    char path[kpathsize] = {};
    char appliedoptions[koptions] = {};
    char savedoptions[koptions] = {};
    CGXRange printarea;
    int printareaset = 0;
    cmsgdlg* msgwnd = nullptr;
    int msgopen = 0;
    std::int32_t copiedcells = 0;
    std::int32_t FC = 0, HC = 0, FR = 0, HR = 0;
    int created = 0;
    // The progress window while a load of many rows runs, else null.
    clpd* progress = nullptr;
    int constituentsshown = 0;
    CWnd* constituents = nullptr;
    // The open find dialog (it deletes itself when it closes), else null.
    CFindReplaceDialog* finddlg = nullptr;

    // ---- grid hooks ----
    BOOL OnTrackColWidth(ROWCOL col) override;
    BOOL OnTrackRowHeight(ROWCOL row) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL Copy() override;
    BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override;
    // After the grid's own handling, while the sheet can print: arms timer
    // 1 (report view), 2 (chart dialog) and 3 (constituents) for 500 ms
    // when their window is there.
    void OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key) override;

protected:
    afx_msg void OnCopyCmd();
    afx_msg void OnClearAll();
    afx_msg void OnDeleteRows();
    afx_msg void OnDeleteCols();
    afx_msg void OnSortRowsAsc();
    afx_msg void OnSortRowsDsc();
    afx_msg void OnSortRowsMulti();
    afx_msg void OnSortColsAsc();
    afx_msg void OnSortColsDsc();
    afx_msg void OnSortColsMulti();
    afx_msg void OnRanking();
    afx_msg void OnEditFind();
    // Timers 1-3 run their link once (each kills itself first).
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnConstituents();
    afx_msg void OnPlotHistogram();
    afx_msg void OnPlotScatterRows();
    afx_msg void OnPlotScatterCols();
    DECLARE_MESSAGE_MAP()

private:
    static inline int syncswaiting = 0;
    bool syncwaits = false;  // counted in syncswaiting
    void syncarmed(bool on) noexcept;

    struct loadstate;
    // The parts of the loader (outdvgrid_load.cpp).
    int fillcells(cwrcs& store, loadstate& st) noexcept;
    int applylook(loadstate& st) noexcept;
    int applyoptions(loadstate& st) noexcept;
    int widthpass(loadstate& st, const char* lastkey, int floor) noexcept;
    int celltext(char* buf, const void* kv) noexcept;
    int sortmulti(int byrows) noexcept;
    // DecimalScale as fmtsr takes it (0-15; 2 when it is no number).
    static int decimalscale() noexcept;
    // DecimalScale while a load fills the cells, else -1 (fmtsr reads the
    // setting itself).
    int loaddecimals_ = -1;

    // The common frame of the commands: opens and loads the pair (head
    // FR, FC); -1 with the message of the failure.
    struct sheetpair;
    int openstore(sheetpair& pair) noexcept;
    // Reload from store, then "MakeOntopSheet" plus change to the sender.
    int publish(cwrcs* store, const char* change) noexcept;
    // The file-name part of the ".f" path cut at its first ".".
    void sheetname(char* buf, int size) const noexcept;
    // HR and HC from the sheet's pair, written back unchanged; 0 (also
    // without files: the counts of the last load stay), or the load's error.
    int readheader() noexcept;
    // syncselection's work for the report view (may throw bad_alloc).
    void syncto(CView* view);
};
