#pragma once
// ctchartexdlg (chart viewer, extended): the one modeless "Chart Viewer"
// window of a run (template 30051, a window of its own over the chart host
// cbasechart). It charts the cells selected in an output sheet grid or a
// worksheet grid through the chart-from-grid object cpgrid2chart: the user
// picks the chart type (1316), series in rows or columns (1339, 1342) and
// dates on the X axis (1441); each of the last three asks the main window
// to insert the chart again (32931), a type change only retypes the
// series already drawn.
//
// The application makes the viewer on first use through the viewer
// service (svcviewer's chart viewer hooks, set from a static object here)
// and keeps it for the run; the grids and stores passed in stay the
// caller's. Drawing errors are the chart-from-grid object's business; the
// viewer answers -1 only for a missing grid. UI thread only.
#include "chartdlg/cbasechart.h"
#include "mfc/wnd/controls.h"

class CGXGridCore;
class cwrcs;

class ctchartexdlg : public cbasechart {
public:
    enum { IDD = 30051 };
    static constexpr UINT ktype = 1316;         // the chart-type box
    static constexpr UINT klabeltype = 1594;    // "Chart Type:"
    static constexpr UINT klabelseries = 1595;  // "Series In:"
    static constexpr UINT krow = 1339;
    static constexpr UINT kcolumn = 1342;
    static constexpr UINT kdateaxis = 1441;  // "DateTime in X axis:"
    static constexpr UINT krefresh = 1169;
    static constexpr int kseltext = 200;  // a selection text, terminator included
    static constexpr int ktypetext = 20;  // a chart-type entry's text read back

    // One entry of the chart-type box: its text, the chart's series type
    // number, and the text of the setting Chart_Viewer / Type that picks it.
    struct charttype {
        const char* text;
        int type;
        const char* setting;
    };
    static const charttype ktypes[6];

    explicit ctchartexdlg(CWnd* parent = nullptr);
    ~ctchartexdlg() override;

    // The window from template 30051 under parent: 0, or -1.
    int create(CWnd* parent) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // Charts grid's selection (awsdata 1 for a worksheet; sheet the base
    // path of the output sheet's ".f"/".v" pair, or null): -1 for a null
    // grid, else 0 (nothing drawn without a selection or current cell).
    int chartfromsel(CGXGridCore* grid, int awsdata, const char* sheet);
    // The selection text of grid into out: whole ranges "l, t, r, b" joined
    // by "|" when the selection with the current cell spans more than one
    // row or column (a 0 bound completed from the sheet pair's header
    // counts and the grid's size when sheet is given), else the current
    // cell. A range that would not fit in size-1 characters is left out
    // with all after it. 1 when there is a text, 0 when there is none.
    static int selectiontext(CGXGridCore* grid, const char* sheet, char* out, int size) noexcept;
    // Draws the command of a selection text ("ChartFromGridData ..." or,
    // awsdata 1, "ChartFromAwsData ...") with the dialog's choices. 0.
    int drawselection(CGXGridCore* grid, const char* selection, int awsdata);
    // Draws grid by the command text on this chart (drawselection makes
    // the viewer the current chart window meanwhile). 0.
    virtual int drawcommand(CGXGridCore* grid, const char* command, int awsdata);
    // Draws column startcol on of a loaded sheet store with series type
    // type, only when flag is 0 and store is given; the viewer stays the
    // current chart window afterwards. 0.
    int chartfromrcs(cwrcs* store, int startcol, int flag, int type);
    // The series type number of the selected entry (0 when none is).
    int selectedtype();

    // ---- window commands ----
    void OnRow();
    void OnColumn();
    void OnDateAxis();
    void OnTypeChange();

    int rowwise = 0;   // series in rows (1, "Row") or columns (0)
    int dateaxis = 0;  // dates on the X axis
    CComboBoxEx typebox;

protected:
    // Enter does nothing.
    void OnOK() override {}
    DECLARE_MESSAGE_MAP()

private:
    // The dialog's values into the flags, then Insert Chart.
    void choose();
    // The box's entry whose setting text equals text exactly, or -1.
    static int entryofsetting(const char* text) noexcept;
};
