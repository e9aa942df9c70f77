// cqvfunc: the series list, the points and adding or deleting series.
#include "viewer/qvfunc.h"

#include <cstdio>
#include <string>

#include "chart/model/tcchart.h"
#include "chart/model/tcerror.h"
#include "chart/model/tcseries.h"
#include "chart/view/tchtchart.h"
#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "output/outdvchart.h"
#include "output/outview.h"
#include "textutil/strings.h"

namespace {

// The function kinds' names; 15 has none.
constexpr const char* knames[] = {
    "Copy",     "Add",           "Substract", "Multiply",       "Divide",
    "Average",  "High",          "Low",       "Moving Average", "Exponential Average",
    "Momentum", "Curve Fitting", "RSI",       "Trend",          "Standard Deviation",
    nullptr,    "Count"};
// Taken from the table, so functionname's range check follows its size. The index is the function
// kind itself, so entries must keep their places.
constexpr int kkinds = static_cast<int>(sizeof knames / sizeof knames[0]);
constexpr int kline = 0;  // the chart's line series class

// The output view's on-top chart sheet's chart, or null.
CTCHTChart* ontopchart() {
    coutview* v = coutview::get();
    // The cast also gives null when the sheet on top is not a chart.
    return v ? dynamic_cast<CTCHTChart*>(v->getchartsheet()) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(cqvfunc, CDialogEx)
    ON_BN_CLICKED(IDC_QVFUNC_ALLPOINTS, &cqvfunc::OnAllPoints)
    ON_EN_CHANGE(IDC_QVFUNC_POINTS, &cqvfunc::OnPointsChange)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cqvfunc::cqvfunc(int d, int k, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), del(d), kind(d ? -1 : k) {}

// The range is tested before the table is read, and the empty slot is caught after it: 8 gives
// Moving Average, while 15 and 17 both give the unknown text. buf must hold kname bytes.
int cqvfunc::functionname(char* buf, int k) noexcept {
    const char* name = k >= 0 && k < kkinds ? knames[k] : nullptr;
    std::snprintf(buf, kname, "%s", name ? name : "Function Unknown");
    return name ? 0 : -1;
}

int cqvfunc::isperiodkind(int k) noexcept { return k == 8 || k == 9 || k == 10 || k == 12; }

void cqvfunc::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IDC_QVFUNC_SERIES, list);
    DDX_Check(dx, IDC_QVFUNC_ALLPOINTS, allpoints);
    DDX_Text(dx, IDC_QVFUNC_POINTS, points);
    // An entry outside 0 to 100 makes UpdateData(TRUE) fail after telling the user, which is why
    // the handlers return at once when it does.
    DDV_MinMaxInt(dx, points, 0, 100);
}

void cqvfunc::fill() {
    list.ResetContent();
    if (!chart) return;
    const tchart::Chart& c = chart->chart();
    // A list row is used directly as a series index by the other methods, so the list must keep
    // the chart's order.
    for (int i = 0; i < c.seriesCount(); ++i) list.AddString(c.series(i).title().c_str());
}

BOOL cqvfunc::OnInitDialog() {
    // Filling the edit box sends a change notification. The flag keeps OnPointsChange from
    // treating the dialog's own writes as typing.
    busy = 1;
    CDialogEx::OnInitDialog();
    char name[kname];
    functionname(name, kind);
    char caption[kname + 20];
    if (del)
        std::snprintf(caption, sizeof caption, "Delete series");
    else
        std::snprintf(caption, sizeof caption, "Function %s", name);
    SetWindowText(caption);
    chart = findchart ? findchart() : ontopchart();
    fill();
    if (list.GetCount() > 0) list.SetCurSel(0);
    SetDlgItemText(IDOK, del ? "&Delete" : "&Add");
    for (int id : {IDC_QVFUNC_POINTS, IDC_QVFUNC_ALLPOINTS, IDC_QVFUNC_POINTLABEL})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(del ? SW_HIDE : SW_SHOW);
    if (!del) {
        list.ModifyStyle(LBS_EXTENDEDSEL, 0);
        // Period kinds start with a short period, 2 for Momentum and 1 for the rest. The other
        // kinds start with all points, shown as 0 in a disabled box.
        if (isperiodkind(kind)) {
            points = kind == 10 ? 2 : 1;
            allpoints = 0;
        } else {
            allpoints = 1;
            points = 0;
        }
        if (CWnd* w = GetDlgItem(IDC_QVFUNC_POINTS)) w->EnableWindow(allpoints ? FALSE : TRUE);
        UpdateData(FALSE);
    }
    busy = 0;
    return TRUE;
}

void cqvfunc::OnAllPoints() {
    if (!UpdateData(TRUE)) return;
    if (CWnd* w = GetDlgItem(IDC_QVFUNC_POINTS)) w->EnableWindow(allpoints ? FALSE : TRUE);
    if (allpoints) points = 0;
    busy = 1;
    UpdateData(FALSE);
    busy = 0;
}

void cqvfunc::OnPointsChange() {
    // The notification can also arrive before the list control is attached, when there is no
    // selection to check against.
    if (busy || !list.m_hWnd) return;
    if (!UpdateData(TRUE)) return;
    const int row = list.GetCurSel();
    if (!chart || row < 0 || row >= chart->chart().seriesCount()) return;
    const int count = chart->chart().series(row).count();
    // The period may not exceed the source's number of values: 30 typed for a series of 12 brings
    // the message and is set back to 12.
    if (points <= count) return;
    AfxMessageBox("Data points out of range");
    points = count;
    busy = 1;
    UpdateData(FALSE);
    busy = 0;
}

void cqvfunc::OnOK() {
    if (!UpdateData(TRUE)) return;
    const int row = list.GetCurSel();
    if (!chart || row < 0 || row >= chart->chart().seriesCount()) {
        AfxMessageBox("Invalid selections");
        return;
    }
    try {
        if (del)
            deleteselected();
        else
            addfunction();
    } catch (const tchart::ChartError&) {
        // A model error leaves the chart as the model keeps it.
    }
    // Repainted after a model error too, since some of the changes may already have been made. The
    // base OnOK is not called, which is what keeps the dialog open.
    chart->Repaint();
}

void cqvfunc::deleteselected() {
    int rows[kmaxsel];
    const int n = list.GetSelItems(kmaxsel, rows);
    // Removed from the highest index down, because a removal shifts the series after it: taking 1
    // before 3 would make 3 point at the wrong one.
    for (int i = n - 1; i >= 0; --i)
        if (rows[i] < chart->chart().seriesCount()) chart->chart().removeSeries(rows[i]);
    fill();
}

void cqvfunc::addfunction() {
    tchart::Chart& c = chart->chart();
    const int source = list.GetCurSel();
    c.addSeries(kline);
    // The new series is last in the chart, so adding it does not move the source's index.
    const int added = c.seriesCount() - 1;
    // For a period kind, all points means the source's full count. The other kinds pass the period
    // on as 0.
    if (allpoints && isperiodkind(kind)) points = c.series(source).count();
    tchart::Series& s = c.series(added);
    s.setFunctionType(kind);
    s.setDataSource(c.series(source).name());
    s.function().setPeriod(points);
    char name[kname];
    functionname(name, kind);
    char count[16];
    std::snprintf(count, sizeof count, "%d", points);
    // Five points of kind 8 over a series called Sales give the title "5 point(s) Moving Average
    // for Sales ", with the trailing blank.
    const std::string title = std::string(allpoints ? "All" : count) + " point(s) " + name + " for " +
                              c.series(source).title() + " ";
    s.setTitle(title);
}

BOOL cqvfunc::OnHelpInfo(HELPINFO*) { return TRUE; }
