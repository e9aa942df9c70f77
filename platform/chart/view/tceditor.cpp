// The "Chart Properties" editor: its template, the pages, OK; the editor
// control of dialog templates; the template classes of chart hosts.
#include "chart/view/tceditor.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "chart/view/tccanvas.h"
#include "chart/view/tchtchart.h"
#include "chart/view/tcnavigator.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/ctldefs.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/tabctrl.h"
#include "mfc/wnd/winmsg.h"
#include "win32/log.h"

namespace {

// Lets a user edit a chart's settings in a tabbed modal dialog, and registers the classes through
// which dialog templates host a chart, its editor and its page navigator. The dialog works on
// copies: the constructor reads the chart, the load functions fill controls from the copies, the
// store functions read them back, and OnOK writes the differences to the chart, so Cancel leaves
// it as it was. Choosing another row has to store the old one before loading the new one. The
// editor control finds its chart by link number when shown and runs the same dialog.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Pages other than the first start hidden.
constexpr DWORD kHid = WS_CHILD;
// The same styles as the visible set above but without WS_VISIBLE; ShowPage shows these controls
// when their tab is chosen.
constexpr DWORD kHEdit = kHid | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kHList = kHid | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kHCheck = kHid | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kHPush = kHid | WS_TABSTOP | BS_PUSHBUTTON;

// Static texts of the pages carry these ids so that a page shows and
// hides them with its controls.
constexpr int kSeriesText = 0x7E00, kAxesText = 0x7E10, kTitlesText = 0x7E20, kLegendText = 0x7E30,
              kPanelText = 0x7E40, kPagingText = 0x7E50;

// Sizes are dialog units. The tab control covers y 4 to 176, so page controls have to end above
// that, while OK and Cancel start at 182. The pages share one area, and on_page decides by id
// which control belongs to which page, not the order here. Each line of a combo's text is a row,
// and the code uses the row number directly as a value or index: "Horizontal bar" is kind 2.
// Reordering rows would change what a choice means.
const mx::dlg_item kItems[] = {
    {"SysTabControl32", kChild | WS_TABSTOP, 0, IDC_TCHT_TABS, "", 4, 4, 322, 172, nullptr, 0, 0},
    // Series.
    {"Static", kChild, 0, kSeriesText + 0, "&Series:", 10, 22, 90, 8, nullptr, 0, 0},
    {"ListBox", kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, IDC_TCHT_SERIES, "", 10, 32, 90,
     136, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 1, "&Title:", 108, 22, 60, 8, nullptr, 0, 0},
    {"Edit", kEdit, 0, IDC_TCHT_TITLE, "", 108, 32, 110, 12, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 2, "&Kind:", 108, 48, 60, 8, nullptr, 0, 0},
    {"ComboBox", kList, 0, IDC_TCHT_KIND, "", 108, 58, 110, 90,
     "Line\nBar\nHorizontal bar\nArea\nPoint\nPie\nFast line", 0, 0},
    {"Button", kPush, 0, IDC_TCHT_COLOUR, "&Colour...", 108, 76, 60, 14, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 3, "Line &width:", 108, 96, 50, 8, nullptr, 0, 0},
    {"Edit", kChild | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, IDC_TCHT_WIDTH, "", 160, 94, 30, 12, nullptr, 0,
     0},
    {"Button", kCheck, 0, IDC_TCHT_VISIBLE, "&Visible", 108, 112, 60, 10, nullptr, 0, 0},
    {"Button", kCheck, 0, IDC_TCHT_MARKS, "Show &marks", 108, 126, 70, 10, nullptr, 0, 0},
    {"Button", kCheck, 0, IDC_TCHT_PIEAUTO, "Pie: automatic radius", 108, 140, 100, 10, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 4, "Mark style:", 226, 22, 90, 8, nullptr, 0, 0},
    {"ComboBox", kList, 0, IDC_TCHT_MARKSTYLE, "", 226, 32, 94, 120,
     "Value\nPer cent\nLabel\nLabel and per cent\nLabel and value\nLegend\nPer cent and total\n"
     "Label, per cent and total\nX value\nX and Y values",
     0, 0},
    {"Static", kChild, 0, kSeriesText + 5, "Pointer:", 226, 48, 90, 8, nullptr, 0, 0},
    {"ComboBox", kList, 0, IDC_TCHT_POINTER, "", 226, 58, 94, 120,
     "Rectangle\nCircle\nTriangle\nDown triangle\nCross\nDiagonal cross\nStar\nDiamond\nDot\nNone", 0, 0},
    {"Static", kChild, 0, kSeriesText + 6, "Bar width %:", 226, 78, 50, 8, nullptr, 0, 0},
    {"Edit", kEdit, 0, IDC_TCHT_BARWIDTH, "", 280, 76, 40, 12, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 7, "Function:", 226, 96, 50, 8, nullptr, 0, 0},
    {"Edit", kEdit, 0, IDC_TCHT_FUNCTION, "", 280, 94, 40, 12, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 8, "Period:", 226, 112, 50, 8, nullptr, 0, 0},
    {"Edit", kEdit, 0, IDC_TCHT_PERIOD, "", 280, 110, 40, 12, nullptr, 0, 0},
    {"Static", kChild, 0, kSeriesText + 9, "Source:", 226, 128, 50, 8, nullptr, 0, 0},
    {"Edit", kEdit, 0, IDC_TCHT_SOURCE, "", 226, 138, 94, 12, nullptr, 0, 0},
    // Axes.
    {"Static", kHid, 0, kAxesText + 0, "&Axis:", 10, 22, 60, 8, nullptr, 0, 0},
    {"ComboBox", kHList, 0, IDC_TCHT_AXIS, "", 10, 32, 90, 120, "Left\nTop\nRight\nBottom", 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_AXAUTO, "A&utomatic", 10, 50, 90, 10, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 1, "Minimum:", 10, 66, 45, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXMIN, "", 58, 64, 50, 12, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 2, "Maximum:", 10, 82, 45, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXMAX, "", 58, 80, 50, 12, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 3, "Increment:", 10, 98, 45, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXINC, "", 58, 96, 50, 12, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 4, "Title:", 120, 22, 60, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXTITLE, "", 120, 32, 120, 12, nullptr, 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_AXLABELS, "&Labels", 120, 50, 60, 10, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 5, "Value format:", 120, 66, 60, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXVALFMT, "", 185, 64, 70, 12, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 6, "Date format:", 120, 82, 60, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXDATEFMT, "", 185, 80, 70, 12, nullptr, 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_AXGRID, "&Grid", 120, 98, 60, 10, nullptr, 0, 0},
    {"Static", kHid, 0, kAxesText + 7, "Tick length:", 120, 114, 60, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_AXTICKS, "", 185, 112, 30, 12, nullptr, 0, 0},
    // Titles.
    {"Static", kHid, 0, kTitlesText + 0, "&Block:", 10, 22, 60, 8, nullptr, 0, 0},
    {"ComboBox", kHList, 0, IDC_TCHT_BLOCK, "", 10, 32, 90, 80, "Title\nSubtitle\nFooter\nSubfooter", 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_BLKVISIBLE, "&Visible", 10, 50, 60, 10, nullptr, 0, 0},
    {"Static", kHid, 0, kTitlesText + 1, "Alignment:", 10, 66, 60, 8, nullptr, 0, 0},
    {"ComboBox", kHList, 0, IDC_TCHT_BLKALIGN, "", 10, 76, 90, 60, "Left\nRight\nCentre", 0, 0},
    {"Static", kHid, 0, kTitlesText + 2, "&Text:", 108, 22, 60, 8, nullptr, 0, 0},
    {"Edit", kHid | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 0, IDC_TCHT_BLKTEXT,
     "", 108, 32, 212, 80, nullptr, 0, 0},
    // Legend.
    {"Button", kHCheck, 0, IDC_TCHT_LGVISIBLE, "&Visible", 10, 24, 80, 10, nullptr, 0, 0},
    {"Static", kHid, 0, kLegendText + 0, "Position:", 10, 40, 60, 8, nullptr, 0, 0},
    {"ComboBox", kHList, 0, IDC_TCHT_LGALIGN, "", 10, 50, 90, 60, "Left\nRight\nTop\nBottom", 0, 0},
    {"Static", kHid, 0, kLegendText + 1, "Style:", 10, 68, 60, 8, nullptr, 0, 0},
    {"ComboBox", kHList, 0, IDC_TCHT_LGSTYLE, "", 10, 78, 90, 60,
     "Automatic\nSeries names\nSeries values\nLast values", 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_LGCHECKS, "&Check boxes", 120, 24, 80, 10, nullptr, 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_LGTRANSP, "&Transparent", 120, 38, 80, 10, nullptr, 0, 0},
    // Panel.
    {"Button", kHPush, 0, IDC_TCHT_PNCOLOUR, "&Colour...", 10, 24, 60, 14, nullptr, 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_PNGRAD, "&Gradient", 10, 44, 60, 10, nullptr, 0, 0},
    {"Static", kHid, 0, kPanelText + 0, "Direction:", 10, 60, 60, 8, nullptr, 0, 0},
    {"ComboBox", kHList, 0, IDC_TCHT_PNGRADDIR, "", 10, 70, 90, 90,
     "Top to bottom\nBottom to top\nLeft to right\nRight to left\nFrom centre\nFrom top left\nFrom bottom "
     "left",
     0, 0},
    {"Static", kHid, 0, kPanelText + 1, "Margins % (left, top, right, bottom):", 120, 24, 150, 8, nullptr, 0,
     0},
    {"Edit", kHEdit, 0, IDC_TCHT_PNMARGIN + 0, "", 120, 34, 30, 12, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_PNMARGIN + 1, "", 154, 34, 30, 12, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_PNMARGIN + 2, "", 188, 34, 30, 12, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_PNMARGIN + 3, "", 222, 34, 30, 12, nullptr, 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_PN3D, "&3D", 120, 54, 60, 10, nullptr, 0, 0},
    {"Button", kHCheck, 0, IDC_TCHT_PNWALL, "&Back wall", 120, 68, 60, 10, nullptr, 0, 0},
    // Paging.
    {"Static", kHid, 0, kPagingText + 0, "Points per page (0: no paging):", 10, 26, 120, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_PGPOINTS, "", 135, 24, 40, 12, nullptr, 0, 0},
    {"Static", kHid, 0, kPagingText + 1, "Page shown:", 10, 44, 120, 8, nullptr, 0, 0},
    {"Edit", kHEdit, 0, IDC_TCHT_PGCURRENT, "", 135, 42, 40, 12, nullptr, 0, 0},
    // Tools.
    {"ListBox", kHid | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, IDC_TCHT_TOOLS, "", 10, 24, 200,
     140, nullptr, 0, 0},
    {"Button", kHPush, 0, IDC_TCHT_TOOLDEL, "&Delete", 216, 24, 50, 14, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 222, 182, 50, 14, nullptr, 0, 0},
    {"Button", kPush, 0, IDCANCEL, "Cancel", 276, 182, 50, 14, nullptr, 0, 0},
};
// DS_SETFONT goes with the font name and size given in the template below.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
// The width of 330 leaves 4 units to the right of the tab control and of Cancel, which both end at
// 326. The item count is computed, so rows can be added to kItems without a change here.
const mx::dlg_template kTemplates[] = {
    {static_cast<int>(IDD_TCHT_EDITOR), "Chart Properties", kModal, 0, 0, 0, 330, 200, false, "MS Sans Serif",
     8, true, kItems, sizeof kItems / sizeof kItems[0]},
};
// The 1 is the number of templates in kTemplates and has to grow with it.
const mx::resource_set kSet = {"chart-dialogs", nullptr, 0, kTemplates, 1, nullptr, 0};

// Answers the dialog id after adding the resources, so the constructor can call it while
// initialising its base: the template is registered before CDialog receives the id.
UINT register_editor() {
    mx::add_resource_set(&kSet);
    return IDD_TCHT_EDITOR;
}

// The control ids of each page, static texts included.
bool on_page(int id, int page) {
    // Both ends belong to the range. The ranges rely on the numbering of the control ids, so a new
    // control needs an id inside its page's range; one that falls in no range is hidden on every
    // page.
    auto in = [id](int lo, int hi) { return id >= lo && id <= hi; };
    switch (page) {
    case CTCHTPropertiesDlg::series_page:
        // The series controls lie in two id ranges. Each page with static texts has sixteen ids
        // for them: here 0x7E00 to 0x7E0F, with the axes' texts starting at 0x7E10, so a
        // seventeenth text would appear on the Axes page.
        return in(IDC_TCHT_SERIES, IDC_TCHT_MARKS) || in(IDC_TCHT_MARKSTYLE, IDC_TCHT_PERIOD) ||
               in(kSeriesText, kSeriesText + 15);
    case CTCHTPropertiesDlg::axes_page:
        return in(IDC_TCHT_AXIS, IDC_TCHT_AXTICKS) || in(kAxesText, kAxesText + 15);
    case CTCHTPropertiesDlg::titles_page:
        return in(IDC_TCHT_BLOCK, IDC_TCHT_BLKTEXT) || in(kTitlesText, kTitlesText + 15);
    case CTCHTPropertiesDlg::legend_page:
        return in(IDC_TCHT_LGVISIBLE, IDC_TCHT_LGTRANSP) || in(kLegendText, kLegendText + 15);
    case CTCHTPropertiesDlg::panel_page:
        return in(IDC_TCHT_PNCOLOUR, IDC_TCHT_PNWALL) || in(kPanelText, kPanelText + 15);
    case CTCHTPropertiesDlg::paging_page:
        return in(IDC_TCHT_PGPOINTS, IDC_TCHT_PGCURRENT) || in(kPagingText, kPagingText + 15);
    // This page has no static texts, so the control ids alone decide.
    case CTCHTPropertiesDlg::tools_page: return in(IDC_TCHT_TOOLS, IDC_TCHT_TOOLDEL);
    }
    return false;
}

const char* tool_name(int kind) {
    switch (kind) {
    case 0: return "Crosshair";
    case 1: return "Marks dragging";
    case 3: return "Line drawing";
    case 5: return "Colour band";
    case 8: return "Mark tips";
    case 9: return "Image";
    case 10: return "Annotation";
    case 12: return "Page number";
    }
    // A kind without a name still gets a row, because the rows of the tools list have to match
    // tools_ one to one.
    return "Tool";
}

std::string number_text(double v) {
    char buf[64];
    // Fifteen significant digits show 0.1 as 0.1, where seventeen would give 0.10000000000000001.
    // The longest result is far shorter than the buffer.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Sets a value only when it differs, so an unchanged setting is no change.
template <class Get, class Set, class V>
void put(Get get, Set set, const V& v) {
    // The getter runs at this moment, so the comparison is with the chart as the calls before have
    // left it.
    if (!(get() == v)) set(v);
}

}  // namespace

IMPLEMENT_DYNAMIC(CTCHTPropertiesDlg, CDialog)

BEGIN_MESSAGE_MAP(CTCHTPropertiesDlg, CDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_TCHT_SERIES, &CTCHTPropertiesDlg::OnSelectSeries)
    ON_BN_CLICKED(IDC_TCHT_COLOUR, &CTCHTPropertiesDlg::OnColour)
    ON_CBN_SELCHANGE(IDC_TCHT_AXIS, &CTCHTPropertiesDlg::OnSelectAxis)
    ON_CBN_SELCHANGE(IDC_TCHT_BLOCK, &CTCHTPropertiesDlg::OnSelectBlock)
    ON_BN_CLICKED(IDC_TCHT_PNCOLOUR, &CTCHTPropertiesDlg::OnPanelColour)
    ON_BN_CLICKED(IDC_TCHT_TOOLDEL, &CTCHTPropertiesDlg::OnDeleteTool)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TCHT_TABS, &CTCHTPropertiesDlg::OnTab)
END_MESSAGE_MAP()

CTCHTPropertiesDlg::CTCHTPropertiesDlg(CTCHTChart* chart, long series, CWnd* parent,
                                       const std::string& caption)
    : CDialog(register_editor(), parent ? parent : chart), chart_(chart), first_(series), caption_(caption) {
    // Takes a snapshot in which entry i is series i of the chart. OnOK writes back by the same
    // index, so no series may be skipped here.
    const tchart::Chart& c = chart_->chart();
    for (int i = 0; i < c.seriesCount(); ++i) {
        const tchart::Series& s = c.series(i);
        Entry e;
        e.title = s.title();
        // Read with the getter that OnOK compares against, so a colour left alone is not written
        // back with setColor.
        e.colour = s.drawnColor();
        e.kind = s.kind();
        e.visible = s.visible();
        e.width = s.lineWidth();
        e.marks = s.marks().visible();
        e.mark_style = s.marks().style();
        // Pointer, bar and pie settings are read whatever the kind of the series, so the page can
        // show them all and OnOK can write them the same way.
        e.pointer = s.asLine().pointer().style();
        e.bar_width = s.asBar().widthPercent();
        e.pie_auto = s.asPie().autoRadius();
        e.function = s.functionType();
        // Joins the names with semicolons and no leading one: "a" and "b" become "a;b". OnOK
        // builds the same form to see whether the source was edited.
        for (const std::string& n : s.dataSource()) e.source += (e.source.empty() ? "" : ";") + n;
        e.period = s.function().period();
        entries_.push_back(e);
    }
    // Custom axes are included and follow the four fixed ones. An index into axes_ is the AxisId
    // itself.
    for (int a = 0; a < c.axes().total(); ++a) {
        const tchart::Axis& x = c.axes().axis(static_cast<tchart::AxisId>(a));
        AxisEntry e;
        e.automatic = x.automatic();
        e.min = x.userMinimum();
        e.max = x.userMaximum();
        e.increment = x.increment();
        e.title = x.title().text();
        e.value_format = x.labels().valueFormat();
        e.date_format = x.labels().dateTimeFormat();
        e.labels = x.labels().visible();
        e.grid = x.gridPen().visible();
        e.ticks = x.tickLength();
        axes_.push_back(e);
    }
    // The order is that of the block combo's rows and of the array in OnOK; index 2 is the footer
    // in all three.
    const tchart::Title* blocks[] = {&c.header(), &c.subTitle(), &c.footer(), &c.subFooter()};
    for (int b = 0; b < 4; ++b) {
        blocks_[b].visible = blocks[b]->visible();
        blocks_[b].alignment = blocks[b]->alignment();
        for (int i = 0; i < blocks[b]->text().count(); ++i)
            blocks_[b].lines.push_back(blocks[b]->text().item(i));
    }
    legend_.visible = c.legend().visible();
    legend_.alignment = c.legend().alignment();
    legend_.style = c.legend().style();
    legend_.checks = c.legend().checkBoxes();
    legend_.transparent = c.legend().transparent();
    panel_.colour = c.panel().color();
    panel_.gradient = c.panel().gradient().visible();
    panel_.direction = c.panel().gradient().direction();
    // Left, top, right, bottom, which is the order of the four margin edits and of the arguments
    // of setMargins.
    panel_.margins[0] = c.panel().marginLeft();
    panel_.margins[1] = c.panel().marginTop();
    panel_.margins[2] = c.panel().marginRight();
    panel_.margins[3] = c.panel().marginBottom();
    panel_.view3d = c.aspect().view3D();
    panel_.wall = c.walls().back().visible();
    per_page_ = c.pages().pointsPerPage();
    page_ = c.pages().currentPage();
    // Holds the chart's own indexes of the tools to keep. Deleting on the Tools page only takes an
    // index out of this list, and OnOK removes the tools whose index is gone.
    for (int i = 0; i < c.tools().count(); ++i) tools_.push_back(i);
}

BOOL CTCHTPropertiesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // An empty caption keeps the title given in the template.
    if (!caption_.empty()) SetWindowText(caption_.c_str());
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(IDC_TCHT_TABS));
    // Tab i shows page i, so the names have to follow the order of the page numbers, with one name
    // for each page below page_count.
    static const char* const kPages[] = {"Series", "Axes", "Titles", "Legend", "Panel", "Paging", "Tools"};
    for (int i = 0; i < page_count; ++i) tabs->InsertItem(i, kPages[i]);
    // The tab bar lies under the pages' controls.
    if (mx::window_record* r = mx::table_get(tabs->m_hWnd); r && r->widget) r->widget->lower();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TCHT_SERIES));
    // The list box has no sorting style, so a row number is also the index of its entry, as load()
    // expects.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // An untitled series is listed by position, the first one as "Series1". The entry's own
        // title stays empty, so this stand-by name never reaches the chart.
        const std::string name =
            entries_[i].title.empty() ? "Series" + std::to_string(i + 1) : entries_[i].title;
        list->AddString(name.c_str());
    }
    // The Series page describes the chosen series: the one asked for, else
    // the first (none in a chart without series).
    const long count = static_cast<long>(entries_.size());
    // With three series, a request for 2 gives 2, while 5 or -1 gives 0. Without series the result
    // is -1 and load() disables the controls.
    const int chosen = first_ >= 0 && first_ < count ? static_cast<int>(first_) : count > 0 ? 0 : -1;
    if (chosen >= 0) list->SetCurSel(chosen);
    load(chosen);
    auto* axis = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_AXIS));
    // Rows 0 to 3 come from the template. Axis 4 becomes "Custom 0" and axis 5 "Custom 1", so the
    // row number stays equal to the axis index.
    for (std::size_t a = 4; a < axes_.size(); ++a)
        axis->AddString(("Custom " + std::to_string(a - 4)).c_str());
    axis->SetCurSel(0);
    // In Win32 a selection made from code raises no change event, so the first axis is loaded
    // explicitly, and the first block below as well.
    load_axis(0);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_BLOCK))->SetCurSel(0);
    load_block(0);
    CheckDlgButton(IDC_TCHT_LGVISIBLE, legend_.visible ? BST_CHECKED : BST_UNCHECKED);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_LGALIGN))->SetCurSel(legend_.alignment);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_LGSTYLE))->SetCurSel(legend_.style);
    CheckDlgButton(IDC_TCHT_LGCHECKS, legend_.checks ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TCHT_LGTRANSP, legend_.transparent ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TCHT_PNGRAD, panel_.gradient ? BST_CHECKED : BST_UNCHECKED);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_PNGRADDIR))->SetCurSel(panel_.direction);
    // Needs the four margin edits to have consecutive ids, as they do in kItems.
    for (int k = 0; k < 4; ++k) SetDlgItemText(IDC_TCHT_PNMARGIN + k, number_text(panel_.margins[k]).c_str());
    CheckDlgButton(IDC_TCHT_PN3D, panel_.view3d ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TCHT_PNWALL, panel_.wall ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(IDC_TCHT_PGPOINTS, static_cast<UINT>(per_page_), FALSE);
    SetDlgItemInt(IDC_TCHT_PGCURRENT, static_cast<UINT>(page_), FALSE);
    auto* tools = static_cast<CListBox*>(GetDlgItem(IDC_TCHT_TOOLS));
    // One row for each entry of tools_ in the same order; OnDeleteTool uses the row number as the
    // position in tools_.
    for (int i : tools_) tools->AddString(tool_name(chart_->chart().tools().tool(i).kind()));
    // Selects the first tab and hides the controls of the other pages, now that all of them are
    // filled.
    ShowPage(series_page);
    return TRUE;
}

void CTCHTPropertiesDlg::ShowPage(int page) {
    // OnTab passes on the tab control's selection, which is -1 when no tab is selected; such a
    // number changes nothing.
    if (page < 0 || page >= page_count) return;
    static_cast<CTabCtrl*>(GetDlgItem(IDC_TCHT_TABS))->SetCurSel(page);
    // Walks the child windows instead of a list of ids, so static texts are switched along with
    // their page.
    for (CWnd* w = GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        const int id = w->GetDlgCtrlID();
        // The tab control and the two closing buttons belong to no page and stay visible.
        if (id == IDC_TCHT_TABS || id == IDOK || id == IDCANCEL) continue;
        w->ShowWindow(on_page(id, page) ? SW_SHOW : SW_HIDE);
    }
}

void CTCHTPropertiesDlg::OnTab(NMHDR*, LRESULT* result) {
    // The new tab is already selected when TCN_SELCHANGE arrives. Nothing is stored here, because
    // hidden controls keep their contents until store_pages() reads them all.
    ShowPage(static_cast<CTabCtrl*>(GetDlgItem(IDC_TCHT_TABS))->GetCurSel());
    *result = 0;
}

// Reads a control as a number and answers the fallback when its text does not start with one. The
// callers pass the stored value as fallback, so clearing a field keeps the old setting.
double CTCHTPropertiesDlg::number(int id, double fallback) {
    const std::string t = text(id);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod leaves end at the start of the text when it finds no number. "12.5 cm" gives 12.5,
    // while "abc" and an empty field give the fallback.
    return end && end != t.c_str() ? v : fallback;
}

std::string CTCHTPropertiesDlg::text(int id) {
    CString t;
    GetDlgItemText(id, t);
    return t.GetString();
}

void CTCHTPropertiesDlg::load(int i) {
    // From here on store() writes to this entry, so earlier edits have to be stored before the
    // call. -1 means no series, and store() then does nothing.
    current_ = i;
    const bool on = i >= 0;
    for (int id : {IDC_TCHT_TITLE, IDC_TCHT_COLOUR, IDC_TCHT_KIND, IDC_TCHT_VISIBLE, IDC_TCHT_WIDTH,
                   IDC_TCHT_MARKS, IDC_TCHT_MARKSTYLE, IDC_TCHT_POINTER, IDC_TCHT_BARWIDTH, IDC_TCHT_PIEAUTO,
                   IDC_TCHT_FUNCTION, IDC_TCHT_PERIOD, IDC_TCHT_SOURCE})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    // Without a series, a default entry supplies the values for the disabled controls.
    const Entry e = on ? entries_[static_cast<std::size_t>(i)] : Entry{};
    SetDlgItemText(IDC_TCHT_TITLE, e.title.c_str());
    auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_KIND));
    // The combo has rows for kinds 0 to 6 only. Another kind shows no selection, and store() then
    // keeps the kind, as GetCurSel answers -1.
    kind->SetCurSel(on && e.kind >= 0 && e.kind <= 6 ? e.kind : -1);
    SetDlgItemInt(IDC_TCHT_WIDTH, static_cast<UINT>(e.width), FALSE);
    CheckDlgButton(IDC_TCHT_VISIBLE, e.visible ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TCHT_MARKS, e.marks ? BST_CHECKED : BST_UNCHECKED);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_MARKSTYLE))->SetCurSel(on ? e.mark_style : -1);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_POINTER))->SetCurSel(on ? e.pointer : -1);
    // Left blank without a series, so that a default number does not look like a setting.
    SetDlgItemText(IDC_TCHT_BARWIDTH, on ? std::to_string(e.bar_width).c_str() : "");
    CheckDlgButton(IDC_TCHT_PIEAUTO, e.pie_auto ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_TCHT_FUNCTION, on ? std::to_string(e.function).c_str() : "");
    SetDlgItemText(IDC_TCHT_PERIOD, on ? number_text(e.period).c_str() : "");
    SetDlgItemText(IDC_TCHT_SOURCE, e.source.c_str());
}

void CTCHTPropertiesDlg::store() {
    // With no series loaded the controls describe nothing that could be kept.
    if (current_ < 0) return;
    Entry& e = entries_[static_cast<std::size_t>(current_)];
    e.title = text(IDC_TCHT_TITLE);
    const int k = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_KIND))->GetCurSel();
    // No selection keeps the old kind; the mark style and the pointer below follow the same rule.
    if (k >= 0) e.kind = k;
    BOOL ok = FALSE;
    const UINT w = GetDlgItemInt(IDC_TCHT_WIDTH, &ok, FALSE);
    // Keeps the width within 1 to 20: 35 becomes 20, while 0 or an empty field leaves the old
    // width.
    if (ok && w >= 1) e.width = static_cast<int>(w > 20 ? 20 : w);
    e.visible = IsDlgButtonChecked(IDC_TCHT_VISIBLE) == BST_CHECKED;
    e.marks = IsDlgButtonChecked(IDC_TCHT_MARKS) == BST_CHECKED;
    const int ms = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_MARKSTYLE))->GetCurSel();
    if (ms >= 0) e.mark_style = ms;
    const int ps = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_POINTER))->GetCurSel();
    if (ps >= 0) e.pointer = ps;
    // The edit accepts fractions, but the cast cuts them off: 70.9 becomes 70.
    e.bar_width = static_cast<int>(number(IDC_TCHT_BARWIDTH, e.bar_width));
    e.pie_auto = IsDlgButtonChecked(IDC_TCHT_PIEAUTO) == BST_CHECKED;
    e.function = static_cast<int>(number(IDC_TCHT_FUNCTION, e.function));
    e.period = number(IDC_TCHT_PERIOD, e.period);
    e.source = text(IDC_TCHT_SOURCE);
}

void CTCHTPropertiesDlg::load_axis(int i) {
    // A row outside axes_, such as the -1 of an empty selection, becomes -1. The controls then
    // keep their contents, and store_axis() ignores them.
    axis_ = i >= 0 && i < static_cast<int>(axes_.size()) ? i : -1;
    if (axis_ < 0) return;
    const AxisEntry& e = axes_[static_cast<std::size_t>(axis_)];
    CheckDlgButton(IDC_TCHT_AXAUTO, e.automatic ? BST_CHECKED : BST_UNCHECKED);
    // The limits are shown for an automatic axis too, so they are at hand when the box is
    // unchecked.
    SetDlgItemText(IDC_TCHT_AXMIN, number_text(e.min).c_str());
    SetDlgItemText(IDC_TCHT_AXMAX, number_text(e.max).c_str());
    SetDlgItemText(IDC_TCHT_AXINC, number_text(e.increment).c_str());
    SetDlgItemText(IDC_TCHT_AXTITLE, e.title.c_str());
    CheckDlgButton(IDC_TCHT_AXLABELS, e.labels ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_TCHT_AXVALFMT, e.value_format.c_str());
    SetDlgItemText(IDC_TCHT_AXDATEFMT, e.date_format.c_str());
    CheckDlgButton(IDC_TCHT_AXGRID, e.grid ? BST_CHECKED : BST_UNCHECKED);
    // A negative length converted to UINT would show as a huge number, so it is raised to 0 first.
    SetDlgItemInt(IDC_TCHT_AXTICKS, static_cast<UINT>(std::max(0, e.ticks)), FALSE);
}

void CTCHTPropertiesDlg::store_axis() {
    if (axis_ < 0) return;
    AxisEntry& e = axes_[static_cast<std::size_t>(axis_)];
    e.automatic = IsDlgButtonChecked(IDC_TCHT_AXAUTO) == BST_CHECKED;
    // Minimum and maximum are kept here even if they are out of order; OnOK passes on only an
    // ascending pair.
    e.min = number(IDC_TCHT_AXMIN, e.min);
    e.max = number(IDC_TCHT_AXMAX, e.max);
    e.increment = number(IDC_TCHT_AXINC, e.increment);
    e.title = text(IDC_TCHT_AXTITLE);
    e.labels = IsDlgButtonChecked(IDC_TCHT_AXLABELS) == BST_CHECKED;
    e.value_format = text(IDC_TCHT_AXVALFMT);
    e.date_format = text(IDC_TCHT_AXDATEFMT);
    e.grid = IsDlgButtonChecked(IDC_TCHT_AXGRID) == BST_CHECKED;
    e.ticks = static_cast<int>(number(IDC_TCHT_AXTICKS, e.ticks));
}

void CTCHTPropertiesDlg::load_block(int i) {
    // Four blocks exist, rows 0 to 3; with anything else store_block() has nothing to write to.
    block_ = i >= 0 && i < 4 ? i : -1;
    if (block_ < 0) return;
    const BlockEntry& e = blocks_[block_];
    CheckDlgButton(IDC_TCHT_BLKVISIBLE, e.visible ? BST_CHECKED : BST_UNCHECKED);
    static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_BLKALIGN))->SetCurSel(e.alignment);
    std::string t;
    // Puts a line break between lines but none after the last: "a" and "b" become "a\r\nb". No
    // lines at all give an empty text.
    for (std::size_t k = 0; k < e.lines.size(); ++k) t += (k ? "\r\n" : "") + e.lines[k];
    SetDlgItemText(IDC_TCHT_BLKTEXT, t.c_str());
    // Read back from the control instead of taken from t, so a change the control itself makes to
    // the text does not count as an edit.
    shown_text_ = text(IDC_TCHT_BLKTEXT);
}

void CTCHTPropertiesDlg::store_block() {
    if (block_ < 0) return;
    BlockEntry& e = blocks_[block_];
    e.visible = IsDlgButtonChecked(IDC_TCHT_BLKVISIBLE) == BST_CHECKED;
    const int a = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_BLKALIGN))->GetCurSel();
    // No selection in the alignment combo keeps the stored alignment.
    if (a >= 0) e.alignment = a;
    // One line a line; a last empty line is the end of the text. Text
    // left as shown keeps its lines (an empty line and none look alike).
    const std::string t = text(IDC_TCHT_BLKTEXT);
    if (t == shown_text_) return;
    // The lines are rebuilt from the text. "a\r\n\r\nb" gives "a", an empty line and "b", while
    // "a\r\n" gives only "a".
    e.lines.clear();
    std::string line;
    for (char ch : t) {
        // Dropping the carriage return lets "\r\n" and a bare "\n" both end exactly one line.
        if (ch == '\r') continue;
        if (ch == '\n') {
            e.lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    // The last line has no line break after it, so the loop has not added it yet.
    if (!line.empty()) e.lines.push_back(line);
}

void CTCHTPropertiesDlg::store_pages() {
    // These three calls read the series, axis and block shown now; the ones shown before were
    // stored when the selection moved on. The remaining pages have a single set of values and are
    // read directly below.
    store();
    store_axis();
    store_block();
    legend_.visible = IsDlgButtonChecked(IDC_TCHT_LGVISIBLE) == BST_CHECKED;
    const int la = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_LGALIGN))->GetCurSel();
    // As on the other pages, a combo without a selection leaves the stored value alone.
    if (la >= 0) legend_.alignment = la;
    const int ls = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_LGSTYLE))->GetCurSel();
    if (ls >= 0) legend_.style = ls;
    legend_.checks = IsDlgButtonChecked(IDC_TCHT_LGCHECKS) == BST_CHECKED;
    legend_.transparent = IsDlgButtonChecked(IDC_TCHT_LGTRANSP) == BST_CHECKED;
    panel_.gradient = IsDlgButtonChecked(IDC_TCHT_PNGRAD) == BST_CHECKED;
    const int gd = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_PNGRADDIR))->GetCurSel();
    if (gd >= 0) panel_.direction = gd;
    // Each margin falls back to its own old value, so an unreadable field does not disturb the
    // other three.
    for (int k = 0; k < 4; ++k) panel_.margins[k] = number(IDC_TCHT_PNMARGIN + k, panel_.margins[k]);
    panel_.view3d = IsDlgButtonChecked(IDC_TCHT_PN3D) == BST_CHECKED;
    panel_.wall = IsDlgButtonChecked(IDC_TCHT_PNWALL) == BST_CHECKED;
    per_page_ = static_cast<int>(number(IDC_TCHT_PGPOINTS, per_page_));
    page_ = static_cast<int>(number(IDC_TCHT_PGCURRENT, page_));
}

void CTCHTPropertiesDlg::OnSelectSeries() {
    // Has to come before load(), which moves current_ to the new series and overwrites the
    // controls; the edits of the old series would be lost.
    store();
    load(static_cast<CListBox*>(GetDlgItem(IDC_TCHT_SERIES))->GetCurSel());
}

void CTCHTPropertiesDlg::OnSelectAxis() {
    // axis_ still names the axis being left, although the combo already shows the new row, so the
    // edits go to the right entry.
    store_axis();
    load_axis(static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_AXIS))->GetCurSel());
}

void CTCHTPropertiesDlg::OnSelectBlock() {
    // Stores under the old block_ for the same reason, and before load_block() replaces
    // shown_text_, which tells whether the text was edited.
    store_block();
    load_block(static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_BLOCK))->GetCurSel());
}

void CTCHTPropertiesDlg::OnColour() {
    // Without a series there is no entry to take a colour.
    if (current_ < 0) return;
    Entry& e = entries_[static_cast<std::size_t>(current_)];
    CColorDialog dlg(e.colour, 0, this);
    // The colour goes straight into the entry, as no control holds it for store() to read. The
    // chart still changes only with OK.
    if (dlg.DoModal() == IDOK) e.colour = dlg.GetColor();
}

void CTCHTPropertiesDlg::OnPanelColour() {
    CColorDialog dlg(panel_.colour, 0, this);
    // store_pages() does not read this colour either, so it is kept here at once.
    if (dlg.DoModal() == IDOK) panel_.colour = dlg.GetColor();
}

void CTCHTPropertiesDlg::OnDeleteTool() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TCHT_TOOLS));
    const int sel = list->GetCurSel();
    // No selection gives -1, and then nothing is deleted.
    if (sel < 0 || sel >= static_cast<int>(tools_.size())) return;
    // The list box row is deleted together with the entry, so rows and positions stay in step.
    // With tools 0, 1 and 2, deleting row 1 leaves 0 and 2, and OnOK then removes tool 1 from the
    // chart.
    tools_.erase(tools_.begin() + sel);
    list->DeleteString(static_cast<UINT>(sel));
}

void CTCHTPropertiesDlg::OnOK() {
    // Brings the copies up to date with the controls first, since everything below is written from
    // the copies.
    store_pages();
    try {
        tchart::Chart& c = chart_->chart();
        // The index is checked against the chart's present number of series as well as the copies,
        // because series() is asked for by index.
        for (std::size_t i = 0; i < entries_.size() && static_cast<int>(i) < c.seriesCount(); ++i) {
            tchart::Series& s = c.series(static_cast<int>(i));
            const Entry& e = entries_[i];
            put([&] { return s.title(); }, [&](const std::string& v) { s.setTitle(v); }, e.title);
            // Compared with the drawn colour the entry was filled from, so only a colour picked in
            // the dialog is set.
            if (e.colour != s.drawnColor()) s.setColor(e.colour);
            if (e.kind != s.kind()) c.changeSeriesType(static_cast<int>(i), e.kind);
            put([&] { return s.visible(); }, [&](bool v) { s.setVisible(v); }, e.visible);
            put([&] { return s.lineWidth(); }, [&](int v) { s.setLineWidth(v); }, e.width);
            tchart::Marks& m = s.marks();
            put([&] { return m.visible(); }, [&](bool v) { m.setVisible(v); }, e.marks);
            // The range 0 to 9 matches the ten rows of the mark style combo; the pointer combo has
            // ten rows too.
            put([&] { return m.style(); }, [&](int v) { m.setStyle(v); }, std::clamp(e.mark_style, 0, 9));
            tchart::Pointer& p = s.asLine().pointer();
            put([&] { return p.style(); }, [&](int v) { p.setStyle(v); }, std::clamp(e.pointer, 0, 9));
            put([&] { return s.asBar().widthPercent(); }, [&](int v) { s.asBar().setWidthPercent(v); },
                e.bar_width);
            put([&] { return s.asPie().autoRadius(); }, [&](bool v) { s.asPie().setAutoRadius(v); },
                e.pie_auto);
            put([&] { return s.functionType(); }, [&](int v) { s.setFunctionType(v); }, e.function);
            put([&] { return s.function().period(); }, [&](double v) { s.function().setPeriod(v); },
                e.period);
            // Joins the present names as the constructor did, so an untouched source compares
            // equal and is not set again.
            std::string was;
            for (const std::string& n : s.dataSource()) was += (was.empty() ? "" : ";") + n;
            if (was != e.source) s.setDataSource(e.source);
        }
        for (std::size_t a = 0; a < axes_.size() && static_cast<int>(a) < c.axes().total(); ++a) {
            tchart::Axis& x = c.axes().axis(static_cast<tchart::AxisId>(a));
            const AxisEntry& e = axes_[a];
            put([&] { return x.automatic(); }, [&](bool v) { x.setAutomatic(v); }, e.automatic);
            // Limits are written only for an axis that is not automatic, only when one of them
            // changed, and only when they ascend: 0 and 100 are taken, while 100 and 0, or 5 and
            // 5, leave the axis as it was.
            if (!e.automatic && (e.min != x.userMinimum() || e.max != x.userMaximum()) && e.min < e.max)
                x.setMinMax(e.min, e.max);
            put([&] { return x.increment(); }, [&](double v) { x.setIncrement(v); }, e.increment);
            put([&] { return x.title().text(); }, [&](const std::string& v) { x.title().setText(v); },
                e.title);
            put([&] { return x.labels().visible(); }, [&](bool v) { x.labels().setVisible(v); }, e.labels);
            put([&] { return x.labels().valueFormat(); },
                [&](const std::string& v) { x.labels().setValueFormat(v); }, e.value_format);
            put([&] { return x.labels().dateTimeFormat(); },
                [&](const std::string& v) { x.labels().setDateTimeFormat(v); }, e.date_format);
            put([&] { return x.gridPen().visible(); }, [&](bool v) { x.gridPen().setVisible(v); }, e.grid);
            put([&] { return x.tickLength(); }, [&](int v) { x.setTickLength(v); }, e.ticks);
        }
        // Must keep the order in which the constructor filled blocks_, or one block's text would
        // end up in another.
        tchart::Title* blocks[] = {&c.header(), &c.subTitle(), &c.footer(), &c.subFooter()};
        for (int b = 0; b < 4; ++b) {
            tchart::Title& t = *blocks[b];
            const BlockEntry& e = blocks_[b];
            put([&] { return t.visible(); }, [&](bool v) { t.setVisible(v); }, e.visible);
            put([&] { return t.alignment(); }, [&](int v) { t.setAlignment(v); }, e.alignment);
            std::vector<std::string> was;
            for (int i = 0; i < t.text().count(); ++i) was.push_back(t.text().item(i));
            // The lines are compared as a whole; one edited line replaces them all, since the text
            // is cleared and filled again.
            if (was != e.lines) {
                t.text().clear();
                for (const std::string& l : e.lines) t.text().add(l);
            }
        }
        tchart::Legend& lg = c.legend();
        put([&] { return lg.visible(); }, [&](bool v) { lg.setVisible(v); }, legend_.visible);
        put([&] { return lg.alignment(); }, [&](int v) { lg.setAlignment(v); }, legend_.alignment);
        put([&] { return lg.style(); }, [&](int v) { lg.setStyle(v); }, legend_.style);
        put([&] { return lg.checkBoxes(); }, [&](bool v) { lg.setCheckBoxes(v); }, legend_.checks);
        put([&] { return lg.transparent(); }, [&](bool v) { lg.setTransparent(v); }, legend_.transparent);
        tchart::Panel& pn = c.panel();
        put([&] { return pn.color(); }, [&](COLORREF v) { pn.setColor(v); }, panel_.colour);
        put([&] { return pn.gradient().visible(); }, [&](bool v) { pn.gradient().setVisible(v); },
            panel_.gradient);
        put([&] { return pn.gradient().direction(); }, [&](int v) { pn.gradient().setDirection(v); },
            panel_.direction);
        const double* m = panel_.margins;
        // The margins share one setter, so a change to any of them writes all four.
        if (m[0] != pn.marginLeft() || m[1] != pn.marginTop() || m[2] != pn.marginRight() ||
            m[3] != pn.marginBottom())
            pn.setMargins(m[0], m[1], m[2], m[3]);
        put([&] { return c.aspect().view3D(); }, [&](bool v) { c.aspect().setView3D(v); }, panel_.view3d);
        put([&] { return c.walls().back().visible(); }, [&](bool v) { c.walls().back().setVisible(v); },
            panel_.wall);
        put([&] { return c.pages().pointsPerPage(); }, [&](int v) { c.pages().setPointsPerPage(v); },
            per_page_);
        // The page is compared after the points per page are set, so with the page the chart has
        // at that point.
        put([&] { return c.pages().currentPage(); }, [&](int v) { c.pages().setCurrentPage(v); }, page_);
        // Tools deleted on the Tools page, the last first.
        for (int i = c.tools().count() - 1; i >= 0; --i)
            if (std::find(tools_.begin(), tools_.end(), i) == tools_.end()) c.tools().remove(i);
    } catch (const tchart::ChartError& e) {
        // What was written before the error stays in the chart; the repaint and the closing of the
        // dialog follow all the same.
        win32::logf("chart: editor: %s", e.what());
    }
    chart_->Repaint();
    // The base class ends the modal loop, and DoModal answers IDOK.
    CDialog::OnOK();
}

void CTCHTChart::ShowEditor(long series) {
    // DoModal returns only once the dialog has closed, so the dialog and its pointer to this chart
    // end before the call does.
    guarded("editor", [&] {
        CTCHTPropertiesDlg dlg(this, series);
        dlg.DoModal();
    });
}

// ---- the editor control ----------------------------------------------------

IMPLEMENT_DYNAMIC(CTCHTeeEditor, CWnd)

void CTCHTeeEditor::take_saved() {
    // Without a window there is nothing to read yet, and the flag stays unset so that a later call
    // tries again. Once the window exists, the saved properties are read a single time.
    if (saved_taken_ || !m_hWnd) return;
    saved_taken_ = true;
    // The property on the window points to the saved data; a control without it keeps its present
    // settings.
    const auto* a = static_cast<const mx::asset_res*>(::GetPropA(m_hWnd, tcview::kSavedPropertiesProp));
    if (!a) return;
    const auto kv = tcview::parse_saved_properties(reinterpret_cast<const char*>(a->data), a->size);
    // A title set by the program wins over the saved one, even if it was set before the window
    // existed.
    if (const auto it = kv.find("title"); it != kv.end() && !title_set_) title_ = it->second;
}

void CTCHTeeEditor::SetChartLink(long link) {
    take_saved();
    link_ = link;
    // The link is kept even if it names no chart now, because Show() looks it up again; the log
    // line is only a hint.
    if (link && !CTCHTChart::FromChartLink(link)) win32::logf("chart: editor: link %ld names no chart", link);
}

void CTCHTeeEditor::SetTitle(LPCSTR title) {
    take_saved();
    // A null title counts as an empty one, with which the dialog keeps its template title.
    title_ = title ? title : "";
    title_set_ = true;
}

std::string CTCHTeeEditor::GetTitle() {
    // Lets a saved title be answered even if nothing else has been called before.
    take_saved();
    return title_;
}

INT_PTR CTCHTeeEditor::Show() {
    take_saved();
    // The chart is looked up at each showing and not stored, so a link set before its chart exists
    // can still work.
    CTCHTChart* chart = CTCHTChart::FromChartLink(link_);
    if (!chart) {
        win32::logf("chart: editor: no chart linked");
        return -1;
    }
    // Stays -1 if an exception ends the dialog, the same answer as for a missing chart; otherwise
    // it is DoModal's result.
    INT_PTR answer = -1;
    try {
        CWnd* parent = m_hWnd ? GetParent() : nullptr;
        // The -1 asks for no particular series, so the dialog starts with the first. The control's
        // parent owns the dialog, or the chart window if there is no parent.
        CTCHTPropertiesDlg dlg(chart, -1, parent ? parent : chart, title_);
        answer = dlg.DoModal();
    } catch (const std::exception& e) {
        win32::logf("chart: editor: %s", e.what());
    }
    return answer;
}

// ---- template hosts --------------------------------------------------------

namespace {

// The class ids of templates that host a chart, its editor, its page
// navigator and the editor's panel.
constexpr const char* kChartId = "{B6C10489-FB89-11D4-93C9-006008A7EED4}";
constexpr const char* kEditorId = "{B6C10530-FB89-11D4-93C9-006008A7EED4}";
constexpr const char* kNavigatorId = "{C4BB55C5-9F2C-4B46-86F3-F3BB52A83B4E}";
constexpr const char* kPanelId = "{2C37B0AD-0FF7-4E18-BF8A-B43469A2C414}";

// Replaces the class id named by a template with the readable class name in the window's record. A
// handle without a record is left alone.
void rename(HWND w, const char* cls) {
    if (mx::window_record* r = mx::table_get(w)) r->wndclass = cls;
}

// Makes a bare widget and ignores the style. The editor and its panel use it, as neither shows
// anything in its place on the dialog.
QWidget* make_empty(QWidget* parent, DWORD) { return new mx::Hosted<QWidget>(parent); }

}  // namespace

namespace tcview {

void register_host_classes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a second call adds nothing twice.
    done = true;
    // This function has its own guard, so it does not matter whether the registrar beside the
    // canvas ran earlier; the order of static objects in different source files is not fixed.
    register_chart_window_class();
    register_navigator_window_class();
    mx::ensure_controls();
    mx::register_widget_factory("TChartEditor", &make_empty);
    mx::register_window_class("TChartEditor", []() -> CWnd* { return new CTCHTeeEditor; });
    mx::register_widget_factory("TChartEditorPanel", &make_empty);
    // Pairs a class id with the maker of its widget and a step that runs on the new window. The
    // step is a plain function pointer, so its lambda cannot capture anything.
    struct host {
        const char* id;
        mx::widget_factory widget;
        void (*init)(HWND, const mx::dlg_item&);
    };
    static const host kHosts[] = {
        {kChartId, &make_chart_canvas, [](HWND w, const mx::dlg_item&) { rename(w, "TChart"); }},
        {kNavigatorId, &make_navigator_bar,
         [](HWND w, const mx::dlg_item&) { rename(w, "TChartPageNavigator"); }},
        // The editor is a dialog of its own: its control is never seen.
        {kEditorId, &make_empty,
         [](HWND w, const mx::dlg_item&) {
             // The hidden control remains a real window, so it can still carry saved properties,
             // and Show() can take the dialog's parent from it.
             rename(w, "TChartEditor");
             ::ShowWindow(w, SW_HIDE);
         }},
        // The editor's panel stays empty, hidden and disabled.
        {kPanelId, &make_empty,
         [](HWND w, const mx::dlg_item&) {
             rename(w, "TChartEditorPanel");
             ::ShowWindow(w, SW_HIDE);
             ::EnableWindow(w, FALSE);
         }},
    };
    // Each class is registered under the id itself, which is how templates name it; the init step
    // then gives the window its short name.
    for (const host& h : kHosts) {
        mx::control_class c{};
        c.wndclass = h.id;
        c.widget = h.widget;
        c.proc = &mx::control_default;
        c.object = nullptr;
        c.init = h.init;
        mx::register_control(c);
    }
}

namespace {
struct registrar {
    // Runs during static initialisation, so the classes are known before the program creates its
    // first dialog from a template.
    registrar() { register_host_classes(); }
} g_registrar;
}  // namespace

}  // namespace tcview
