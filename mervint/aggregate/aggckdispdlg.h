#pragma once
// caggckdispdlg (aggregate check display dialog, template 450 "Display"):
// the modeless window that shows one aggregate result sheet, a sheet file
// pair "<temporary folder>\<name>.f/.v" named by a short sheet name, as a
// read-only grid, and the commands on it: sorts, find, fitting by header
// borders, drill-down to the companies behind a value (a child window of
// the same class), the report view following the selection, and saving the
// shown companies as a user set.
//
// The window owns the file pairs of the sheet it shows and of its
// constituents sheet (both deleted when another sheet replaces them and on
// close), its find dialog and its child window (deleted with the window).
// Callers build it with no command, no parent and 0, create it on template
// 450 with their own window as parent, once, and drive it with loadcmd;
// the aggregate dialogs and the output view reach it through svcaggregate,
// which this library installs. Failures answer -1 (or the store's error)
// and leave the window as it was unless said otherwise. UI thread only.
#include <cstdint>

#include "core/cardialoglist.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/tooltipctrl.h"
#include "rcod/rcodgrid.h"
#include "rcod/rcodredir.h"

class CFindReplaceDialog;
namespace ckv {
class kv_t;
}

class caggckdispdlg : public CDialogEx {
    DECLARE_DYNAMIC(caggckdispdlg)
public:
    enum : int {
        kidd = 450,
        kgridid = 1015,
        kfind = 1006,
        ksortrowsasc = 1007,
        ksortrowsdesc = 1008,
        ksortcolsasc = 1010,
        ksortcolsdesc = 1012,
        kmultirows = 1011,
        kmulticols = 1009,
        ksaveset = 1013,
        ksetlabel = 1126,
        ksetname = 1000,
    };
    static constexpr int kcommand = 2000;      // the initial command (at most 1999)
    static constexpr int kname = 200;          // stored sheet names (at most 199)
    static constexpr int kcmdname = 20;        // a sheet name in a display command (at most 19)
    static constexpr int kcaption = 2000;      // captions (at most 1999)
    static constexpr int krowlabel = 20000;    // the drill-down row label (at most 19999)
    static constexpr int kcollabel = 200;      // the drill-down column label (at most 199)
    static constexpr int kcell = 2000;         // a cell's display text
    static constexpr int ksetnamesize = 2000;  // the user-set name (at most 1999)
    static constexpr UINT_PTR ktimerlink = 1, ktimerdrill = 2;
    static constexpr UINT klinkdelay = 500, kdrilldelay = 100;
    static constexpr int kdrillcursor = 317;
    static constexpr int kmaxdraws = 10000;  // drill-down numbers: 0000 to 9999
    // The sort weights of the two directions.
    static constexpr char kascending[] = "+ *50 S52 D54 N56 R58 E60 ~70 X80";
    static constexpr char kdescending[] = "- *50 S52 D54 N56 R58 E40 ~30 X20";
    static constexpr char kdrilltip[] = "Double Click to view companies";

    // The grid of the window: the report-code grid window with the sheet's
    // layout counts (FR, FC, HR, HC of the last load; 0 before) and the
    // per-kind cell texts.
    class crcsrcod : public crcod::crcodgrid::cthegrid {
    public:
        crcsrcod(caggckdispdlg* dlg, crcod::crcodgrid* interp) noexcept;
        ~crcsrcod() override;

        caggckdispdlg* dlg;
        std::int32_t FC = 0, HC = 0, FR = 0, HR = 0;

        // Loads the sheet named by the window's sheet name and applies the
        // option text: 0, -1 when neither file of the pair exists (the grid
        // then stays as the set-up left it), else the store's load error.
        int loadrcs(const char* options);
        // The report view follows the selection (timer 1); nothing without
        // a report view.
        int sendongo();
        // The line of grid row r (row lines) or column c (column lines).
        int ongoline(char* buf, int size, ROWCOL r, ROWCOL c, int flow) noexcept;

        // ---- grid hooks ----
        // Hidden columns cannot be dragged wider.
        BOOL OnTrackColWidth(ROWCOL col) override;
        // Re-arms the window's timer 1 while the report view is open.
        void OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key) override;
        // Drill-down on a data cell when the sheet has constituents.
        BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        // Cursor 317 over the drill-down cells.
        BOOL OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

        // ---- cell texts: buf of kcell bytes, the value of the kind; 0 ----
        virtual int fmtna(char* buf, const ckv::kv_t& v);
        virtual int fmtnu(char* buf, const ckv::kv_t& v);
        virtual int fmter(char* buf, const ckv::kv_t& v);
        virtual int fmtsn(char* buf, const ckv::kv_t& v);
        virtual int fmtsr(char* buf, const ckv::kv_t& v);
        virtual int fmtpd(char* buf, const ckv::kv_t& v);
        virtual int fmtpc(char* buf, const ckv::kv_t& v);
        virtual int fmtda(char* buf, const ckv::kv_t& v);
        virtual int fmtst(char* buf, const ckv::kv_t& v);
        // The formatter of the value's kind.
        int celltext(char* buf, const ckv::kv_t& v);

        // The width rule of the computed widths: largest + 10 % (truncated);
        // the first column of the range gets 250 above 500 or below 250,
        // the others minimum (100 for a negative one) above 500 or below it.
        static int fitwidth(int largest, int first, int minimum) noexcept;
        // Computed widths for columns first..last measured over rows
        // fromrow..the last, then column 0 fitted.
        void computewidths(ROWCOL first, ROWCOL last, ROWCOL fromrow, int minimum);
        // Runs the option text on the loaded grid.
        void applyoptions(const char* options);

    protected:
        // Header-border double-clicks fit widths or heights; others go on
        // to the grid.
        afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
        DECLARE_MESSAGE_MAP()

    private:
        // The cells of the store's first R rows and C columns; numbered
        // also writes each data row's number into its row header.
        int fillcells(void* store, int R, int C, bool numbered);
    };

    caggckdispdlg(const char* command = nullptr, CWnd* parent = nullptr, int load = 0);
    ~caggckdispdlg() override;

    // "rcs,<sheet name>" (the first word in any case, blanks and tabs
    // around the name ignored): 0 loaded, -1 for another word count, a
    // refused name or a failed set-up, the store's error; 0 and nothing
    // for an empty command or a first word other than "RCS".
    int loadcmd(const char* text);
    // Caption "<text> (Output: <sheet name>)" when the window exists; 0.
    int settitle(const char* text);
    // The constituents sheet name (at most 199; null leaves it); 0.
    int setconstrcs(const char* name);
    int clearconstrcs();
    // Shows or hides the constituents window when it was made.
    void showchild(int show);
    // The shown sheet's name: -1 for an empty name, one over 199 characters
    // or one that is no plain file name (the window deletes the pairs of its
    // names); the pair of the sheet shown so far is deleted unless it is the
    // same sheet. 0.
    int setrcsname(const char* name);
    // loadrcs with the display's option text: 0 without a sheet name.
    int refresh();
    // Deletes the shown and the constituents pairs, clears both names and
    // closes (hides) the window; the child is not touched. Also called
    // directly by the aggregate dialog.
    afx_msg void OnClose();

    // ---- commands ----
    afx_msg void OnSortRowsAsc();
    afx_msg void OnSortRowsDesc();
    afx_msg void OnSortColsAsc();
    afx_msg void OnSortColsDesc();
    afx_msg void OnFind();
    afx_msg void OnFileSet();
    // The find dialog's notice.
    LRESULT OnFindReplace(WPARAM wp, LPARAM lp);
    // Find Next from the current cell: 1 found, 0 not (after its message).
    int findnext(const char* text, int matchcase);
    // A sort: byrows 1 rows, 0 columns; descending 1. 0, or -1 when nothing
    // could be opened.
    int sort(int byrows, int descending);
    // Timer 2: the constituents of the drill-down labels into a new sheet
    // shown by the child window.
    void showconstituents();
    // The drill-down labels of grid cell (row, col); 0, or -1 outside the
    // data area or without a constituents sheet.
    int drilllabels(ROWCOL row, ROWCOL col);

    // ---- state (in the order of the window's fields) ----
    char initcmd[kcommand] = {};
    CFindReplaceDialog* finddlg = nullptr;
    crcsrcod grid;
    crcod::crcodgrid interp;
    crcod::crcodredir redir;
    CToolTipCtrl tooltip;
    char rcsname[kname] = {};
    char constrcs[kname] = {};
    int drillcount = -1;
    char rowlabel[krowlabel] = {};
    char collabel[kcollabel] = {};
    int childmade = 0;
    int gridbegun = 0;
    int loadatinit = 0;
    caggckdispdlg* child = nullptr;
    tardialoglist<200> resizer;

    // The drill-down's last new sheet name (for its caller's caption).
    char drillname[kname] = {};

    // The sheet file paths of a name in the temporary folder.
    static void pairpaths(const char* name, char (&f)[1100], char (&v)[1100]) noexcept;
    // Deletes the pair of a name; nothing for an empty one.
    static void deletepair(const char* name) noexcept;
    // 1 when name may name a sheet pair: 1 to maxlen characters, a plain
    // file name; else 0.
    static int sheetnameok(const char* name, int maxlen) noexcept;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // The first load's begin, then the counts and styles of every load.
    int setupgrid();
    void setupbuttons();
};

class svcaggregate;
// The display service this library installs at start-up (for a caller that
// put another one in place and wants it back).
svcaggregate* aggdisplayservice() noexcept;
