#pragma once
// ctedittmpldlg (chart template editor, dialog 304 "Edit Template"): edits
// one chart template (ctchtfile) and saves it as a new user template on the
// server. The opener passes the template's name, its file name without
// ".cht" and whether it is a maker template; the dialog runs modally and
// ends with IDOK once a template was saved and its upload attempted.
//
// Opening reads the template from the maker or user chart folder
// (downloaded when missing); a file that cannot be had gives a new, empty
// template. The two grids (ctcdg) hold the data series and the studies, at
// most five rows each below the header row. Saving asks a name
// (csavemqvdlg), refuses an empty one or one the server's listing of user
// charts already holds, writes the template into the user chart folder and
// uploads it; a failed upload is reported and the dialog still ends with
// IDOK (the local file is kept).
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "techcharts/chteditgrid.h"
#include "chtfile/ctchtfile.h"

class ctedittmpldlg : public CDialog {
public:
    enum { IDD = 304 };
    static constexpr int kcompanies = 1481;
    static constexpr int kdaterange = 1483;
    static constexpr int kfreq = 1484;
    static constexpr int kdatagrid = 1554;
    static constexpr int kadddata = 1556;
    static constexpr int kdeldata = 1558;
    static constexpr int kfuncgrid = 1560;
    static constexpr int kaddfunc = 1561;
    static constexpr int kdelfunc = 1562;
    static constexpr int kname = 2000;  // the template name: 1999 characters
    static constexpr int kfile = 260;   // the file name: 259 characters
    static constexpr int kpath = 2048;  // a folder (1023) and a name
    static constexpr int kmaxrows = 5;

    // Columns of the grids (0 is the row header "No.").
    enum : int {
        cindicator = 1,
        cpltype = 2,
        cpltitle = 3,
        cplpos = 4,
        cday1 = 5,
        cday2 = 6,
        cextra = 7,
        csource = 8
    };

    static constexpr char kplottypes[] = "Line\nBar\nVolumes\nCandle\nHigh\\Low";
    static constexpr char kplotpositions[] =
        "Full Left\nFull Right\nSplit Left 75\nSplit Left 25\nSplit Right 75\nSplit Right 25";

    ctedittmpldlg(const char* tmplname, const char* filename, int maker, CWnd* parent = nullptr);
    ~ctedittmpldlg() override;

    // The parameter count of a study (name compared ignoring case), -1 for
    // a name that is none.
    static int paramcount(const char* study) noexcept;
    // The studies, one per line, in the order of the choice list.
    static const char* studylist() noexcept;

    // Caption "Edit new template", both grids emptied, a new template.
    void newtemplate();
    // 0: the template into the dialog; 1: the dialog into the template. 0.
    int transfer(int direction);
    void adddatarow();
    void addfuncrow();
    void deldatarows();
    void delfuncrows();
    void updatesources();
    // 1 when the server's listing of user charts holds filename as a whole
    // file name (its last "/" part, case ignored); 0 otherwise, also when
    // the listing cannot be had.
    int existsonserver(const char* filename);
    // The template's indicator file in the maker or user chart folder by
    // its mark; -1 when its name is no plain file name.
    int indicatorpath(char* buf, int size) const;
    // A click on a cell of a grid below its header (before the grid's own
    // handling): the indicator picker or the index picker.
    void cellclicked(ctcdg& grid, ROWCOL row, ROWCOL col);

    ctchtfile tmpl;
    ctcdg datagrid;
    ctcdg funcgrid;
    CComboBox companies;
    CComboBox frequency;
    char tmplname[kname] = {};
    char filename[kfile] = {};
    int maker = 0;
    int ncosindex = -1;
    int freqindex = -1;
    char daterange[ctchtfile::ktext] = {};

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnAddData() { adddatarow(); }
    afx_msg void OnAddFunc() { addfuncrow(); }
    afx_msg void OnDelData() { deldatarows(); }
    afx_msg void OnDelFunc() { delfuncrows(); }
    DECLARE_MESSAGE_MAP()

private:
    void setupgrids();
    void opentemplate();
    void enable(int id, bool on);
    void putcell(CGXGridWnd& grid, ROWCOL row, int col, const char* text);
    CString cell(CGXGridWnd& grid, ROWCOL row, int col) const;
    void delrows(CGXGridWnd& grid);
    // The indicator picker (cmacta) over the indicator file for one cell.
    void pickindicator(ctcdg& grid, ROWCOL row, ROWCOL col);
    void pickindex(ctcdg& grid, ROWCOL row, ROWCOL col);
    // One entry used in the indicator picker.
    static void usedindicator(void* self, const char* code);
    // Save: 0 saved and uploaded (or the upload reported), -1 stays open.
    int savetemplate(const char* name);

    ctcdg* pickgrid_ = nullptr;
    ROWCOL pickrow_ = 0;
    ROWCOL pickcol_ = 0;
};
