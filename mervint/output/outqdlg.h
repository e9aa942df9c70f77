#pragma once
// coutqmngrdlg (output queue dialog): "Output Downloader", the commands of
// the two command queue files (ordinary and aggregate, outqfile.h) in the
// grid coutqgrid, one row per command, with check boxes for the parts of
// its output: sheet (column 11), worksheet (14) and text (17). Rows newer
// than their queue's acknowledged key come ticked and shaded.
//
// The dialog is modal. It opens only when one of the files has data and a
// non-empty work line ("No new outputs to show!" otherwise); it fills its
// grid once, from timer 18 a second after it opens. Continue runs the
// picked rows' local output actions (the global state's executor,
// outexec.h) behind a progress window, acknowledging each row's newer key
// after its action (cwebtask::setclientdata), brings the output's window
// and ribbon tab to front and ends the dialog (showpicked focuses the
// window's view after it); with nothing picked it acknowledges the newest
// keys. The new-outputs marker "progfile" is deleted only when an
// acknowledgement was answered 0. A download that fails (a lost
// connection, -10; a time-out, ccmdexec::kfetchtimedout; a server error
// or an answer that is no output, ccmdexec::kfetchfailed) stops the downloads with a warning naming the
// output, its row and the rows after it unacknowledged, so that New
// Outputs offers them again. Enter does nothing; Escape and the close box
// end the dialog.
#include <string>

#include "core/cardialoglist.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"
#include "output/outqfile.h"

class coutqmngrdlg : public CDialogEx {
public:
    enum { IDD = 332 };
    static constexpr int kgrid = 1001;
    static constexpr int kcontinue = 1003;
    static constexpr int kdownload = 1004;
    static constexpr int klegend = 1038;
    static constexpr int kpath = 1024;  // 1,023 characters
    static constexpr UINT_PTR ktimer = 18;
    static constexpr int kanchors = 16;

    // The list: no cell edits, a plain click toggles a box, a header click
    // on 11, 14 or 17 sets the whole column, Ctrl+Up / Ctrl+Left go to row
    // 1 / column 1, Delete does nothing; hidden and zero-width columns
    // cannot be dragged open.
    class coutqgrid : public CGXGridWnd {
    public:
        explicit coutqgrid(coutqmngrdlg* owner) noexcept : owner_(owner) {}
        BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
        BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL ProcessKeys(CWnd* sender, UINT message, UINT ch, UINT repeat = 1, UINT flags = 0) override;
        BOOL OnDeleteCell(ROWCOL row, ROWCOL col) override;
        BOOL OnTrackColWidth(ROWCOL col) override;
        // 1 when the cell holds a check box.
        int isbox(ROWCOL row, ROWCOL col);

    private:
        coutqmngrdlg* owner_;
    };

    // Paths may be null or empty (the aggregate one usually is optional).
    coutqmngrdlg(const char* outq, const char* aggoutq, int mode, CWnd* parent = nullptr);
    ~coutqmngrdlg() override;

    BOOL OnInitDialog() override;

    // Fills the grid from one file (aggregate flag 0 or 1). 0, or -1 when
    // the file cannot be opened.
    int refresh(const char* path, int aggflag);
    // Continue: see the header. Ends the dialog with IDOK.
    void oncontinue();
    // After the dialog (DoModal returned): the window of the last picked
    // kind (output sheet or worksheet) in front with its view focused, which
    // cannot take the focus while the dialog holds the main window disabled.
    // Nothing when Continue picked nothing.
    void showpicked() const;
    // The column widths from the grid's client width.
    void setcolwidths();
    // The dialog within the screen: a screen smaller than the template
    // (1024x768) shrinks it, its controls following its size, so that
    // Continue stays within reach.
    void fittoscreen();
    // 1 when a file has data and one of them a work line.
    int haswork() const noexcept;

    coutqgrid& grid() noexcept { return grid_; }
    const outq::model& model() const noexcept { return model_; }
    int closed() const noexcept { return closed_; }

    // Set once outputs were picked and downloaded; the batch planner's
    // output queue reads it. Program-wide.
    static inline int outputsdownloaded = 0;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnContinue();
    afx_msg void OnLegend();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    friend class coutqgrid;
    void setupgrid();
    // Draws row r (1-based) of the model into the grid.
    void drawrow(int r);
    // The dbupdttime of the fill into the caption bar when it is newer.
    void showtimestamp();
    // Acknowledges key of queue q: 1 when the server answered 0.
    int acknowledge(const char* key, int q);

    char outq_[kpath] = {};
    char aggoutq_[kpath] = {};
    int closed_ = 0;
    int mode_ = 0;
    int picked_ = 0;  // the last picked kind of Continue: 1 sheet, 2 worksheet
    outq::model model_;
    tardialoglist<kanchors> resizer_{this};
    coutqgrid grid_{this};
};
