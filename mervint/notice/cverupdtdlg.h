#pragma once
// cverupdtdlg ("version update dialog"): the notification list, the modal
// window that shows a notice of the server (the login message, the update
// message). A notice is one text of pieces separated by "|": the first is
// the window's title, every further one a line of the report-code grid
// language, so the server lays out a small table, colours it and gives
// cells links. A notice of one piece is a single grid line when it holds
// "setst ", else a plain message shown in an OK box, after which the
// dialog closes at once. The dialog sizes itself to the table.
//
// The dialog owns its table grid and the grid interpreter drawing into it.
// Grid lines the interpreter rejects are passed over; a grid that cannot
// be set up leaves an empty dialog. A double-click on a cell with a link
// opens it with the shell, and only an http or https address: the links
// come from the server. UI thread only.
//
// Linked whole: a static object installs shownotice as the application's
// notice (svc::setnotice) when the program starts.
#include "mfc/wnd/dialog.h"
#include "rcod/rcodgrid.h"

class cverupdtdlg : public CDialogEx {
public:
    enum { IDD = 420 };
    static constexpr int kgrid = 1015;
    // The message: 79,999 characters and the terminator.
    static constexpr int kmsgsize = 80000;
    // Pieces of a message; with this many or more the grid stays empty.
    static constexpr int kmaxpieces = 2000;
    // Characters of one piece kept before trimming.
    static constexpr int kpiecesize = 20000;
    // A link text read back from the interpreter: 1,999 characters.
    static constexpr int klinksize = 2000;
    static constexpr int khandcursor = 317;
    static constexpr COLORREF klinecolour = RGB(230, 230, 230);
    static constexpr const char* ktitle = "Merovanix Notification";

    // The table grid: a report grid window that knows its dialog and opens
    // the links of its cells.
    class cvergrid : public crcod::crcodgrid::cthegrid {
    public:
        cvergrid(cverupdtdlg* dlg, crcod::crcodgrid* interp) noexcept;
        // Opens the cell's link (row and column above 0); the grid's own
        // handling follows.
        BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

    protected:
        // The hand cursor over a cell with a link, else the arrow.
        afx_msg void OnMouseMove(UINT flags, CPoint pt);
        DECLARE_MESSAGE_MAP()

    private:
        // The link of the body cell (row, col) into link; false (and "")
        // for none and for header cells.
        bool linkat(ROWCOL row, ROWCOL col, char (&link)[klinksize]) const;
        cverupdtdlg* dlg_;
    };

    explicit cverupdtdlg(CWnd* parent = nullptr);
    ~cverupdtdlg() override;

    // Null or "" changes nothing; otherwise the message becomes text, cut
    // to 79,999 characters.
    void setmsg(const char* text) noexcept;
    const char* getmsg() const noexcept { return msg_; }

    BOOL OnInitDialog() override;

    crcod::crcodgrid& interp() noexcept { return rcod_; }
    cvergrid& grid() noexcept { return grid_; }

    // Hands link to the shell's "open" when it is an http or https
    // address, with the dialog as owner; anything else is refused without
    // the shell. A refusal or a shell result of 32 or less gives one
    // message box. Answers the shell's result (5 for a refused link).
    int openlink(const char* link);
    // The message box text of a shell result of 32 or less.
    static const char* shellerror(int code) noexcept;

private:
    // Runs the pieces and sizes the window; false when the dialog closed.
    bool fill();
    void place();
    // The rectangle of all cells, rows and columns 0 to the last, in the
    // grid's client pixels.
    CRect cellsrect();

    char msg_[kmsgsize] = {};
    // The grid before the interpreter: the interpreter lets go of it first.
    cvergrid grid_;
    crcod::crcodgrid rcod_;
};

// The application's notice: the dialog over the main window with text as
// its message, run modally.
void shownotice(const char* text);
