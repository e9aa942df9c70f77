// cbasechart: construction, binding, start-up, size and destruction, the
// message and event tables.
#include "chartdlg/cbasechart.h"

#include <cstdio>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cmfcribbonbar.h"
#include "settings/cwini.h"
#include "mfc/base/cmdids.h"
#include "settings/cwinitypes.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/screen.h"

// Binds the chart, its editor and its navigator to the dialog's controls, and keeps the window's
// layout, place and menu from start-up to destruction. The asserts tie the numbers in the class to
// the resource identifiers. OnInitDialog fills the layout table and then moves the window, and the
// size messages this causes reach OnSize, which lays out the children. The message and event
// tables route menu commands and chart events to the handlers, and OnDestroy writes the window's
// place when a settings item exists for it.
static_assert(cbasechart::IDD == IDD_CHARTHOST);
static_assert(cbasechart::kviewer == IDD_CHARTVIEWER);
static_assert(cbasechart::kmenu == IDR_CHARTHOST);
static_assert(cbasechart::kpopup == IDR_CHARTPOPUP);
static_assert(cbasechart::kicon == IDI_CHARTHOST);

namespace {

// The settings items of the window's place (registered by nobody in the
// client: a test or a later release may register them).
constexpr char kplacesection[] = "Chart_Viewer";
// The same key is used under both sections: OnInitDialog looks it up under kplacesection,
// OnDestroy under kstoresection.
constexpr char kstoresection[] = "Chart";
constexpr char kplacekey[] = "WinPos";

// The window's rectangle in the coordinates MoveWindow takes: the screen's
// for a top-level window, the parent's client area's for a child.
CRect placeof(CWnd* w) {
    // GetWindowRect answers in screen coordinates, which suit a top-level window only. For a child
    // at screen (130,120) in a parent whose client area starts at (100,80), the result begins at
    // (30,40).
    CRect r;
    w->GetWindowRect(&r);
    CWnd* parent = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr;
    if (parent) parent->ScreenToClient(&r);
    return r;
}

// The top of a window that must not cover the main window's ribbon: at
// least the ribbon's bottom; top itself when there is no ribbon shown.
int belowribbon(int top) {
    // With the ribbon's bottom at 150, a top of 50 becomes 150 and a top of 200 stays.
    cmfcribbonbar* ribbon = theapp.getribbon();
    if (!ribbon || !ribbon->m_hWnd || !ribbon->IsWindowVisible()) return top;
    CRect r;
    ribbon->GetWindowRect(&r);
    return r.bottom > top ? static_cast<int>(r.bottom) : top;
}

}  // namespace

// Two import commands share OnImport, and three chart events share resetmarks. Commands not listed
// here go on to the table of cbaserepchart.
BEGIN_MESSAGE_MAP(cbasechart, cbaserepchart)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_FILE_EXPORT_OUTPUTSHEET, &cbasechart::OnFileExportOutput)
    ON_COMMAND(ID_AWS_CURRENT, &cbasechart::OnImport)
    ON_COMMAND(ID_IMPORT_OUTPUTSHEET, &cbasechart::OnImport)
    ON_COMMAND(ID_FILE_EXPORT_CHART_IMAGE, &cbasechart::OnFileExportChart)
    ON_COMMAND(ID_CHART_PRINT, &cbasechart::OnFilePrintSetup)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &cbasechart::OnFilePrintPreview)
    ON_COMMAND(ID_VIEW_PAGES_SINGLE, &cbasechart::OnViewPageSingle)
    ON_COMMAND(ID_VIEW_PAGES_MULTI, &cbasechart::OnViewPageMulti)
    ON_COMMAND(ID_VIEW_LEGEND_RIGHT, &cbasechart::OnViewLegendRight)
    ON_COMMAND(ID_VIEW_LEGEND_LEFT, &cbasechart::OnViewLegendLeft)
    ON_COMMAND(ID_VIEW_LEGEND_BOTTOM, &cbasechart::OnViewLegendBottom)
    ON_COMMAND(ID_VIEW_LEGEND_TOP, &cbasechart::OnViewLegendTop)
    ON_COMMAND(ID_VIEW_LEGEND_NONE, &cbasechart::OnViewLegendNone)
    ON_COMMAND(ID_EDIT_DELSELLINES, &cbasechart::OnEditDelSelLines)
    ON_COMMAND(ID_EDIT_DELALLLINES, &cbasechart::OnEditDelAllLines)
    ON_COMMAND(ID_VIEW_SCROLL, &cbasechart::OnViewScroll)
    ON_COMMAND(ID_VIEW_LINE, &cbasechart::OnViewLine)
    ON_COMMAND(ID_EDIT_PROPERTIES, &cbasechart::OnEditProperties)
    ON_COMMAND(ID_ADD_ANNOTATION, &cbasechart::OnAddAnnotation)
    ON_COMMAND(ID_ADD_CROSSHAIR, &cbasechart::OnAddCrosshair)
    ON_COMMAND(ID_ADD_MARKTIPS, &cbasechart::OnAddMarkTips)
    ON_COMMAND(ID_DEL_ANNOTATION, &cbasechart::OnDelAnnotation)
    ON_COMMAND(ID_DEL_CROSSHAIR, &cbasechart::OnDelCrosshair)
    ON_COMMAND(ID_DEL_MARKTIPS, &cbasechart::OnDelMarkTips)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(cbasechart, cbaserepchart)
    ON_EVENT(cbasechart, 1431, 1, setsourcecaption, VTS_NONE)
    ON_EVENT(cbasechart, 1431, 21, OnChartButton, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    ON_EVENT(cbasechart, 1431, 22, OnChartUnzoom, VTS_NONE)
    ON_EVENT(cbasechart, 1431, 24, resetmarks, VTS_NONE)
    ON_EVENT(cbasechart, 1431, 26, resetmarks, VTS_NONE)
    ON_EVENT(cbasechart, 1431, 27, resetmarks, VTS_NONE)
END_EVENTSINK_MAP()

cbasechart::cbasechart(CWnd* parent)
    : cbaserepchart(static_cast<UINT>(IDD), parent), icon(::LoadIcon(nullptr, MAKEINTRESOURCE(kicon))) {}

cbasechart::~cbasechart() = default;

ardlgentry* cbasechart::getanchors() { return anchors; }

// A derived dialog that answers null here switches the layout off: both OnInitDialog and OnSize
// test for it. One with its own table must override all three getters together, as they are passed
// on as a set.
int* cbasechart::getanchorcount() { return &anchorcount; }

int cbasechart::getmaxanchors() { return maxanchors; }

int cbasechart::replot() { return -1; }

BOOL cbasechart::Create(UINT template_id, CWnd* parent) { return cbaserepchart::Create(template_id, parent); }

// The three wrappers have no window until this has run, so they must not be used before the base's
// part of OnInitDialog is done.
void cbasechart::DoDataExchange(CDataExchange* dx) {
    cbaserepchart::DoDataExchange(dx);
    DDX_Control(dx, kchart, chart);
    DDX_Control(dx, keditor, editor);
    DDX_Control(dx, knavigator, navigator);
}

BOOL cbasechart::OnInitDialog() {
    cbaserepchart::OnInitDialog();
    SetIcon(icon, FALSE);
    if (int* count = getanchorcount()) {
        // A count of 0 has the layout fill its table from the children;
        // the two moves then lay them out for the window's real size.
        *count = 0;
        ardlgonsize(getanchors(), count, getmaxanchors(), m_hWnd, 0, 0);
        CRect r = placeof(this);
        // Moving a window to the size it already has sends no size message, so it is first made
        // two pixels smaller each way and then put back. A 400 by 300 window goes to 398 by 298
        // and returns, and OnSize runs for both.
        MoveWindow(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, TRUE);
        MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    menu.LoadMenu(kmenu);
    SetMenu(&menu);
    const CRect r = placeof(this);
    const int screenw = ::GetSystemMetrics(SM_CXSCREEN);
    // The cast gives null both when the item is missing and when it is of another type; either way
    // the default place is used.
    auto* place = dynamic_cast<cwinirt*>(winifind(kplacesection, kplacekey));
    const cwinirt::crt* saved = place ? place->getrect() : nullptr;
    // Only the saved corner is used, and the window keeps its present size; c and d merely show
    // that the saved rectangle isn't empty. Otherwise the window goes to the right edge, below the
    // ribbon: 800 wide on a 1920 screen puts its left at 1120.
    if (saved && saved->c > 0 && saved->d > 0)
        MoveWindow(saved->a, saved->b, r.Width(), r.Height(), TRUE);
    else
        MoveWindow(screenw - r.Width(), belowribbon(r.top), r.Width(), r.Height(), TRUE);
    SetIcon(icon, FALSE);
    // Both controls get the link of the chart in this dialog, so this must follow the binding of
    // the wrappers.
    navigator.SetChartLink(chart.GetChartLink());
    editor.SetChartLink(chart.GetChartLink());
    return TRUE;
}

void cbasechart::OnSize(UINT type, int cx, int cy) {
    cbaserepchart::OnSize(type, cx, cy);
    if (int* count = getanchorcount()) ardlgonsize(getanchors(), count, getmaxanchors(), m_hWnd, cx, cy);
    // The children may have moved, so the whole client area is repainted, background included.
    Invalidate(TRUE);
}

void cbasechart::OnDestroy() {
    // Read first, while the window still has its handle and its place.
    const CRect r = placeof(this);
    if (cwini* store = winifind(kstoresection, kplacekey)) {
        char text[64];
        // Written as left:top:width:height, for example "1120:150:800:600". Four 32-bit numbers
        // and three colons take at most 47 characters, so the text always fits.
        std::snprintf(text, sizeof text, "%d:%d:%d:%d", static_cast<int>(r.left), static_cast<int>(r.top),
                      static_cast<int>(r.Width()), static_cast<int>(r.Height()));
        winisettext(store, text);
    }
    menu.DestroyMenu();
    cbaserepchart::OnDestroy();
}

// Goes through the virtual OnFileImportOutput, so a derived dialog changes what both import
// commands do by overriding that method, with no table entry of its own.
void cbasechart::OnImport() { OnFileImportOutput(); }
