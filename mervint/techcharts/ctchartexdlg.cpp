// ctchartexdlg: construction, binding, start-up and the window commands
// (series in rows or columns, dates on the X axis, the chart type).
#include "techcharts/ctchartexdlg.h"

#include <cstring>
#include <iterator>

#include "chart/model/tcchart.h"
#include "client/client_ids.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// Runs the chart viewer window: fills the type box from one table, starts with series in columns
// and answers the controls. Row, column and date clicks go through choose, which reads the
// controls into the flags before it calls insertchart, while a type change alters the drawn series
// in place. The ktypes table ties an entry's shown text to its series type number and its setting
// text, so filling the box, restoring the setting and retyping all depend on it.
static_assert(ctchartexdlg::IDD == IDD_CHARTVIEWER);

// The rows stand in the order of the box entries, because entryofsetting returns an index that
// goes straight to SetCurSel. Index and type number are not interchangeable: Point is entry 2 but
// type 4.
const ctchartexdlg::charttype ctchartexdlg::ktypes[6] = {
    {"Line", 0, "Line"}, {"Bar", 1, "Bar"}, {"Point", 4, "Point"},
    {"Area", 3, "Area"}, {"Pie", 5, "Pie"}, {"FastLine", 6, "Fast Line"},
};

namespace {

constexpr char kviewertitle[] = "Chart Viewer";
constexpr char ksection[] = "Chart_Viewer";
constexpr char ktypekey[] = "Type";
constexpr int kpie = 5;

}  // namespace

BEGIN_MESSAGE_MAP(ctchartexdlg, cbasechart)
    ON_BN_CLICKED(ctchartexdlg::krow, &ctchartexdlg::OnRow)
    ON_BN_CLICKED(ctchartexdlg::kcolumn, &ctchartexdlg::OnColumn)
    ON_BN_CLICKED(ctchartexdlg::kdateaxis, &ctchartexdlg::OnDateAxis)
    ON_CBN_SELCHANGE(ctchartexdlg::ktype, &ctchartexdlg::OnTypeChange)
END_MESSAGE_MAP()

ctchartexdlg::ctchartexdlg(CWnd* parent) : cbasechart(parent) {}

ctchartexdlg::~ctchartexdlg() = default;

int ctchartexdlg::create(CWnd* parent) { return Create(IDD, parent) ? 0 : -1; }

void ctchartexdlg::DoDataExchange(CDataExchange* dx) {
    cbasechart::DoDataExchange(dx);
    DDX_Control(dx, ktype, typebox);
    DDX_Check(dx, kdateaxis, dateaxis);
    // The radio buttons have no DDX entry, so rowwise is read by hand, and only on the way from
    // the controls to the fields.
    if (dx->m_bSaveAndValidate) rowwise = IsDlgButtonChecked(krow) == BST_CHECKED ? 1 : 0;
}

BOOL ctchartexdlg::OnInitDialog() {
    cbasechart::OnInitDialog();
    ModifyStyle(0, WS_OVERLAPPEDWINDOW);
    SetWindowText(kviewertitle);
    typebox.ResetContent();
    for (const charttype& t : ktypes) {
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT | CBEIF_LPARAM;
        // An index of -1 appends, which keeps the box in table order.
        item.iItem = -1;
        item.pszText = const_cast<char*>(t.text);
        // selectedtype reads this number back through GetItemData.
        item.lParam = t.type;
        typebox.InsertItem(&item);
    }
    typebox.SetCurSel(0);
    navigator.SetChartLink(chart.GetChartLink());
    editor.SetChartLink(chart.GetChartLink());
    SetIcon(AfxLoadIconRes(IDR_MAINFRAME), TRUE);
    if (auto* item = dynamic_cast<cwinica*>(winifind(ksection, ktypekey))) {
        // The setting must equal a table text exactly, or entry 0 is chosen; "Pie" gives entry 4,
        // whose type is 5.
        const int at = entryofsetting(item->gettext());
        typebox.SetCurSel(at < 0 ? 0 : at);
    }
    if (CWnd* nav = GetDlgItem(knavigator)) nav->ShowWindow(SW_HIDE);
    // The column button must be checked before OnColumn runs, since choose takes rowwise from the
    // buttons.
    CheckRadioButton(krow, kcolumn, kcolumn);
    OnColumn();
    return TRUE;
}

int ctchartexdlg::entryofsetting(const char* text) noexcept {
    if (!text) return -1;
    for (int i = 0; i < static_cast<int>(std::size(ktypes)); ++i)
        if (std::strcmp(ktypes[i].setting, text) == 0) return i;
    return -1;
}

int ctchartexdlg::selectedtype() {
    // Before the box has a window there is no selection to ask for, and the answer is type 0.
    const int at = typebox.GetSafeHwnd() ? typebox.GetCurSel() : -1;
    return at < 0 ? 0 : static_cast<int>(typebox.GetItemData(at));
}

void ctchartexdlg::choose() {
    UpdateData(TRUE);
    insertchart();
}

void ctchartexdlg::OnRow() { choose(); }

void ctchartexdlg::OnColumn() { choose(); }

void ctchartexdlg::OnDateAxis() { choose(); }

void ctchartexdlg::OnTypeChange() {
    const int at = typebox.GetCurSel();
    if (at < 0) return;
    char text[ktypetext] = "";
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT;
    item.iItem = at;
    item.pszText = text;
    item.cchTextMax = ktypetext;
    if (!typebox.GetItem(&item)) return;
    // A text that matches no entry leaves -1, and the loop below then keeps the type of each
    // series.
    int type = -1;
    for (const charttype& t : ktypes)
        if (std::strcmp(t.text, text) == 0) type = t.type;
    tchart::Chart& c = chart.chart();
    for (int i = 0; i < c.seriesCount(); ++i) {
        // Retyping keeps the series' colour; the palette per point is for
        // pies only.
        const COLORREF colour = c.series(i).color();
        if (type >= 0) c.changeSeriesType(i, type);
        c.series(i).setColor(colour);
        if (type != kpie) c.series(i).setColorEachPoint(false);
    }
    chart.Invalidate(TRUE);
}
