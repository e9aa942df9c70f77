#pragma once
// cbflydlg (butterfly page: the level illustration, template 30064): the
// page the expression explorer shows under each level tab. Two views of one
// level of the server's answer: "Level Illustration", a grid that lays the
// expression out as a two-sided tree (parts indented by level on the left,
// their values on the right, each level in a colour of its own), and
// "Expression", the level's text. "?" marks open an indicator's
// description page, "A" marks ask the explorer for the constituents of a
// computed figure.
//
// The explorer makes the page (new, as its child), writes its three texts
// ("BF" rows, "TE" text, "BL" links; 80000 characters each), then calls
// setstate, loadlinks, starttimer and showtext; the grid is laid out when
// timer 100 fires. Grid, links and text are each done once per page.
//
// Everything the page lays out comes from the server, so it is checked
// before it sizes anything: the first row's levels must lie in 0-100 (else
// the grid stays empty, with a log line), a later row whose levels are
// negative or above the first row's stays blank, and at most 10000 rows are
// laid out. No cell is written and no merge made outside the grid.
#include <cstddef>
#include <utility>
#include <vector>

#include "core/cardialoglist.h"
#include "frame/cgrid.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "streams/cas.h"

class ceedlg;

class cbflydlg : public CDialogEx {
public:
    enum { IDD = 30064 };
    static constexpr int kgrid = 1001;
    static constexpr int ktext = 1028;
    static constexpr int killustration = 1032;
    static constexpr int kexpression = 1033;
    static constexpr int kerror = 1034;
    static constexpr int kgroup = 1035;
    static constexpr int ktextsize = 80000;
    static constexpr UINT_PTR ktimer = 100;
    static constexpr UINT ktimerms = 500;
    static constexpr int kmaxrows = 10000;
    static constexpr int kmaxlevel = 100;    // levels of the first row
    static constexpr int krowfields = 20;    // fields of a row read
    static constexpr int klinkwords = 2000;  // words of the link text
    static constexpr int khandcursor = 317;
    // The user attribute that carries a mark's number.
    static constexpr WORD kcarried = 1000;
    static constexpr COLORREF kerrorcolour = RGB(255, 94, 94);
    static constexpr COLORREF klevelcolours[7] = {RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 128),
                                                  RGB(102, 102, 0), RGB(102, 0, 102), RGB(0, 102, 102),
                                                  RGB(51, 0, 102)};
    static constexpr char kdots[] = ".        ";
    static constexpr char knumeric[] = "-0123456789.";
    static constexpr char ktoomany[] =
        "Found %d rows for this expression which has exceeded the limit of %d Rows!\n"
        "The Expression will be explored upto %d Rows.";

    // The grid of the page: marks under the mouse, clicks on them, no
    // editing.
    class cbflygrid : public cgrid {
    public:
        explicit cbflygrid(cbflydlg* page) noexcept : page_(page) {}
        BOOL OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
        BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
        // The pixels the cell's shown text takes.
        int textwidth(ROWCOL row, ROWCOL col);
        ~cbflygrid() override;

    private:
        cbflydlg* page_;
    };

    // explorer: the page's parent explorer (null: "A" marks do nothing).
    explicit cbflydlg(ceedlg* explorer, CWnd* parent = nullptr);
    ~cbflydlg() override;

    // The three texts (cut to 79999 characters); null gives "".
    void settexts(const char* rows, const char* text, const char* links);
    const char* rowstext() const noexcept { return rows_; }
    const char* exprtext() const noexcept { return expr_; }
    const char* linkstext() const noexcept { return links_; }

    // Without failure the grid, the text box, the radios and their group
    // are shown, the error box hidden and the illustration chosen; with
    // failure only the error box, red with "ERROR:\n<text>" for a text.
    void setstate(int failed, const char* text);
    // Once, when the link text is not empty and the store empty: each
    // triple (name, field number, mark) stored as name -> "number|mark".
    void loadlinks();
    // Timer 100 in 500 ms lays the grid out.
    void starttimer();
    // Once, when the text is not empty: into the text box.
    void showtext();
    // The grid's layout (what the timer does): 0 laid out, -1 nothing to
    // lay out or refused levels.
    int layout();
    // A link's stored "number|mark" into buf; -1 when the name has none.
    int getlink(const char* name, char* buf, int size);
    // 1 for the illustration view, 2 for the text.
    int viewmode() const;
    int gridloaded() const noexcept { return gridloaded_; }
    ceedlg* explorer() const noexcept { return explorer_; }

    cbflygrid grid;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void onillustration();
    afx_msg void onexpression();
    DECLARE_MESSAGE_MAP()

private:
    struct rowfields;
    void showillustration();
    void showexpression();
    // The levels' header and colours of the first row's layout.
    void setupcolumns(int left, int right);
    // One six-field row: its name's column, or -1 for a row left blank.
    int layoutrow(ROWCOL row, const rowfields& f);
    // Widens the last left level column so that every merged name shows.
    void fitnames(const std::vector<std::pair<ROWCOL, int>>& names);
    // The marks of column 1 and 2 of the row from the link store.
    void setmarks(ROWCOL row, const rowfields& f, COLORREF colour);
    // A click on a mark: column 1 opens the page, column 2 explores.
    void clickmark(ROWCOL row, ROWCOL col);
    int ismark(ROWCOL row, ROWCOL col) const;

    ceedlg* explorer_;
    tardialoglist<20> resizer_;
    cas::tasmb<20000, 80000, 80000> store_;
    int gridloaded_ = 0;
    int linksloaded_ = 0;
    int textshown_ = 0;
    int levelsl_ = 0, levelsr_ = 0;  // the first row's levels
    char rows_[ktextsize] = {};
    char expr_[ktextsize] = {};
    char links_[ktextsize] = {};
};
