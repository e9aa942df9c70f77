#pragma once
// cbatchopdlg (batch output page, template 427): the planner's page of the
// commands the user sent, on its tab "Commands and Outputs". One row per
// command of the queue file "pendnoutq.txt" with its state, times, error
// and outputs (planner/io/plqueue.h reads and marks the rows; this page
// only writes them into its grid), then the lines still waiting in the
// query send file in blue. New outputs come ticked and grey; current
// sheets are coloured by type. The user ticks outputs and downloads them
// (batchopdlg_download.cpp), copies commands into the planner, searches,
// aborts every queued query, refreshes the queue and opens the legend.
//
// The files of the family: batchopdlg_load.cpp (opening, loading, widths),
// batchopdlg_grid.cpp (the grid's mouse and keys, the context menu),
// batchopdlg_download.cpp (the download), batchopdlg_menu.cpp (buttons:
// abort, refresh, copy, find, legend, the queries queued to send).
//
// Failures go to message boxes or the debug log; the page keeps its rows.
// Enter and Escape do nothing. UI thread only.
#include <string>

#include "core/cardialoglist.h"
#include "grid/view/gxcontrol.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"
#include "planner/btplpage.h"
#include "planner/io/plqueue.h"

class CFindReplaceDialog;

class cbatchopdlg : public CDialogEx, public cbtplpage {
public:
    enum { IDD = 427 };
    static constexpr int kgrid = 1001;
    static constexpr int klegend = 1038;
    static constexpr int kabort = 1652;
    static constexpr int kqueued = 1006;
    static constexpr int kcopy = 1099;
    static constexpr int kshowtext = 1098;
    static constexpr int krefresh = 1169;
    static constexpr int kdownload = 1004;
    static constexpr int kpath = 1024;
    static constexpr UINT_PTR kwidthtimer = 1;
    static constexpr UINT kwidthms = 500;

    // The queue grid; its interactions live in batchopdlg_grid.cpp.
    class coutqgrid : public CGXGridWnd {
    public:
        explicit coutqgrid(cbatchopdlg* owner) noexcept : owner_(owner) {}
        // 1 when the cell carries the check box; 1 when it also holds "1".
        int isbox(ROWCOL row, ROWCOL col);
        int isticked(ROWCOL row, ROWCOL col);
        BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
        BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override;
        BOOL OnTrackColWidth(ROWCOL col) override;
        BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;

    protected:
        // A release while the planner's special-command flag is set first
        // says "Invalid Plan Command!" and clears the flag; then the grid
        // handles the release.
        afx_msg void OnLButtonUp(UINT flags, CPoint pt);
        DECLARE_MESSAGE_MAP()

    private:
        cbatchopdlg* owner_;
    };

    // The download check box: a plain left release toggles it ("" or "0"
    // to "1", else "0"); with Ctrl or Shift held it keeps its value.
    class ccheckbox : public CGXCheckBox {
    public:
        explicit ccheckbox(CGXGridCore* grid) noexcept : CGXCheckBox(grid, TRUE) {}
        BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    };

    explicit cbatchopdlg(CWnd* parent = nullptr);
    ~cbatchopdlg() override;

    // ---- the planner's page interface ----
    int create(cbtpldlg* planner) override;
    CWnd* wnd() override { return GetSafeHwnd() ? this : nullptr; }
    void setqpath(const char* path) override;
    // Loads a queue file (see the family's load file): 0, or -1 when it
    // cannot be read (the rows stay; caption, pending lines and header
    // still follow).
    int loadq(const char* path) override;
    int copytoplanner() override;
    void showfind() override;
    void hidefind() override;
    int findshown() override;
    int hasrows() override { return grid_.GetSafeHwnd() && grid_.GetRowCount() > 0 ? 1 : 0; }

    // Deletes the queue file, downloads the queues again and loads the
    // file when it came back: the download's answer, -1 when the file is
    // missing afterwards, else the load's answer.
    int refresh();
    // The question, the "-abort" guide, "UserAbortAll", the refresh.
    void abortall();
    // "Queries queued to send": the query send dialog on the query
    // framework's queue file when it exists; after a send (OK) the page
    // refreshes. The dialog's result, or IDCANCEL without a queue file.
    int sendqueued();
    // Downloads the ticked outputs (batchopdlg_download.cpp); the number
    // of rows handled. Each row's newer key is acknowledged after its
    // action ran (the page's last key follows an acknowledgement the
    // server took). A download that fails (a lost connection, a time-out,
    // a server error or an answer that is no output) gets a warning naming
    // the output; its boxes stay ticked and neither its key nor a later one
    // is acknowledged, so that it is offered again. A lost connection or a
    // time-out ends the downloads; after a server error the next rows
    // still load.
    int download();
    // Finds the next hit of text from the current cell (case as given);
    // 1 found, 0 not found (message shown), -1 no rows or columns. The
    // message goes over the find window while it shows, which then has the
    // keyboard again.
    int findnext(const char* text, BOOL matchcase);
    // The timer's steps: the last cell current, the column widths.
    void setcolwidths();

    const char* qpath() const noexcept { return qpath_; }
    long lastcmdkey() const noexcept { return lastcmdkey_; }
    int textflag() const noexcept { return textflag_; }
    const char* laststatus() const noexcept { return laststatus_; }
    coutqgrid& grid() noexcept { return grid_; }
    const plio::qfile& rows() const noexcept { return q_; }
    cbtpldlg* planner() const noexcept { return planner_; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnLegend();
    afx_msg void OnAbort();
    afx_msg void OnCopy();
    afx_msg void OnRefresh();
    afx_msg void OnQueued();
    afx_msg void OnDownload();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg LRESULT onfindmsg(WPARAM wp, LPARAM lp);
    DECLARE_MESSAGE_MAP()

private:
    friend class coutqgrid;
    friend class ccheckbox;
    void setupgrid();
    void readrows(const char* path, int& rc);
    void drawrows();
    // The cells of rows top to bottom (grid rows, 1-based).
    void drawblock(ROWCOL top, ROWCOL bottom);
    // What column c of a row is: its box column's kind, else plain.
    static plio::cellkind cellkind(const plio::qrow& r, ROWCOL c) noexcept;
    void appendpending();
    void setheader();
    void showtimestamp(const std::string& dbtime);
    // The context menu steps (batchopdlg_grid.cpp).
    void contextmenu(ROWCOL row, ROWCOL col, CPoint screen);
    void viewinfo(ROWCOL row);
    // The panel's texts for the current cell.
    void fillpanel(ROWCOL row, ROWCOL col);

    cbtpldlg* planner_ = nullptr;
    char qpath_[kpath] = {};
    char laststatus_[20] = {};
    long lastcmdkey_ = -1;
    int textflag_ = 0;
    int sheetrow_ = 0, wsrow_ = 0, textrow_ = 0;
    int widthsonce_ = 0;
    plio::qfile q_;
    // The load before the last: emptied at the next load, whose records
    // are written over its rows (their texts' room reused).
    plio::qfile spare_;
    CFindReplaceDialog* find_ = nullptr;
    tardialoglist<16> resizer_{this};
    coutqgrid grid_{this};
};
