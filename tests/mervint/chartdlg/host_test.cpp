// The chart host on its real templates: 30048 as a child of a top-level
// test window and 30051 as a window of its own with its menu bar. Saved
// properties, placement and the place items, every command by message,
// the popup menu by a right press on the chart, the chart's events (zoom,
// resize, the source caption), the property editor, printing to PDF,
// preview and picture requests, and the main window's Insert Chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/view/tceditor.h"
#include "chartdlg/cbasechart.h"
#include "chartdlgtest.h"
#include "client/client_ids.h"
#include "core/appobjects.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "mfc/base/cmdids.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winapp.h"
#include "pdftools.h"
#include "support/testkit.h"
#include "tempdir.h"

// Runs the chart dialog, as a child of a plain host window and as a window of its own, by
// WM_COMMAND messages and mouse input, and reads the results from the chart model it holds.
// Commands are sent, so their effect is there when command returns; mouse input is followed by a
// pump before the checks. Menus, dialogs and print boxes are answered by a mxtest::responder,
// which has to exist before the action that opens them. Tools and series build up within a test,
// so later steps lean on earlier ones.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A chart dialog of a template, counting the imports it is asked for.
class testchart : public cbasechart {
public:
    // The template number is kept so that create, which takes just a parent, can build either
    // template; one class then serves the child and the viewer.
    explicit testchart(UINT tpl = cbasechart::IDD) : tpl_(tpl) {}
    int create(CWnd* parent) override { return Create(tpl_, parent) ? 0 : -1; }
    void OnFileImportOutput() override { ++imports; }
    int imports = 0;

private:
    UINT tpl_;
};

// The main window of a test application: counts Insert Chart.
class mainwnd : public CWnd {
public:
    int inserts = 0;

protected:
    afx_msg void OnInsert() { ++inserts; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(mainwnd, CWnd)
    ON_COMMAND(ID_CHART_INSERT, &mainwnd::OnInsert)
END_MESSAGE_MAP()

// The settings registry as a list of the test's own items.
struct privatelist {
    // Takes the present list out and starts an empty one; the destructor puts the old one back.
    // Declare it before the settings items of a test, so that they are destroyed first and don't
    // outlive their list.
    cwini* old = winisethead(nullptr);
    ~privatelist() { winisethead(old); }
};

// The chart as the templates save it.
void saved(tchart::Chart& c, int top, int bottom) {
    c.header().setVisible(false);
    c.header().text().clear();
    c.header().text().add("");
    c.footer().setVisible(false);
    c.subTitle().setVisible(false);
    c.subFooter().setVisible(false);
    c.panel().setMargins(3, 5, 3, 5);
    c.pages().setPointsPerPage(10);
    // The sides stay at 15; top and bottom are where the two templates differ, 24 for the child
    // and 16 for the viewer.
    c.printerSettings().setMargins(15, top, 15, bottom);
    // add returns the new tool's index, used at once to reach it. The page number is thus tool 0
    // in a fresh dialog, and the tool counts in the tests start from 1.
    c.tools().tool(c.tools().add(12)).asPageNumber().setText("Page %d of %d");
}

class ChartHostDialog : public ::testing::Test {
protected:
    // The resources are there before the dialogs load their pictures.
    struct sets {
        sets() {
            mx::add_resource_set(&res_common);
            mx::add_resource_set(&res_client);
        }
    } sets_;
    chartdlgtest::fakeviewer viewer;
    CWnd host;
    testchart dlg;
    mxtest::TempDir dir;

    void SetUp() override {
        // The printers of the machine are hidden so that the print tests don't depend on them;
        // TearDown shows them again for other suites.
        mx::set_system_printers_visible(false);
        mx::set_default_printer("");
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                                  CRect(0, 0, 1600, 900), nullptr, 0));
        ASSERT_EQ(dlg.create(&host), 0);
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The child goes first: destroying the host would take the dialog's window along with it.
        if (dlg.m_hWnd) dlg.DestroyWindow();
        host.DestroyWindow();
        mx::set_system_printers_visible(true);
    }
    tchart::Chart& model() { return dlg.chart.chart(); }
    void command(UINT id) { dlg.SendMessage(WM_COMMAND, id, 0); }
    // A line series of n points.
    void points(int n) {
        tchart::Series& s = model().series(model().addSeries(0));
        for (int i = 0; i < n; ++i) s.addXY(i, i % 7);
    }
};

TEST_F(ChartHostDialog, BothTemplatesCarryTheirSavedProperties) {
    const struct {
        UINT tpl;
        int width, height;
        int top, bottom;  // print margins
    } rows[] = {{cbasechart::IDD, 610, 463, 24, 24}, {cbasechart::kviewer, 726, 455, 16, 16}};
    for (const auto& r : rows) {
        testchart d(r.tpl);
        ASSERT_EQ(d.create(r.tpl == cbasechart::IDD ? &host : nullptr), 0);
        tchart::Chart& c = d.chart.chart();
        // A fresh chart given the saved properties is compared as a whole, so a compared property
        // that the dialog sets and saved doesn't list fails the test too.
        tchart::Chart expected;
        saved(expected, r.top, r.bottom);
        EXPECT_TRUE(c == expected) << r.tpl;
        EXPECT_EQ(c.printerSettings().marginTop(), r.top);
        // The template's places, less what the menu bar of a window of
        // its own takes from the client area (the layout follows it).
        d.ShowWindow(SW_SHOW);
        mxtest::pump();
        CRect client;
        d.GetClientRect(&client);
        // 310 x 13/8 is the client height without a menu bar; what the viewer's client area lacks
        // of it is the bar, and the chart is lower by the same amount. The child loses nothing.
        const int bar = r.tpl == cbasechart::IDD ? 0 : mx::mul_div(310, 13, 8) - client.Height();
        EXPECT_EQ(c.canvas().width(), r.width) << r.tpl;
        EXPECT_EQ(c.canvas().height(), r.height - bar) << r.tpl;
        EXPECT_EQ(d.navigator.Property("width"), "80");
        EXPECT_EQ(d.navigator.Property("height"), "18");
        EXPECT_EQ(d.editor.GetTitle(), "Properties");
        EXPECT_EQ(d.navigator.GetChartLink(), d.chart.GetChartLink()) << "linked at start-up";
        EXPECT_EQ(d.editor.GetChartLink(), d.chart.GetChartLink());
        ASSERT_NE(d.GetMenu(), nullptr) << "menu 295 set";
        EXPECT_EQ(d.GetMenu()->GetMenuItemCount(), 3);
        d.DestroyWindow();
    }
    CWnd* panel = dlg.GetDlgItem(1623);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_FALSE(panel->IsWindowEnabled());
}

TEST_F(ChartHostDialog, PlacedAgainstTheRightEdgeOrAtTheSavedPlace) {
    {
        testchart viewerdlg(cbasechart::kviewer);
        ASSERT_EQ(viewerdlg.create(nullptr), 0);
        CRect r;
        viewerdlg.GetWindowRect(&r);
        EXPECT_EQ(r.left, ::GetSystemMetrics(SM_CXSCREEN) - r.Width()) << "flush with the right edge";
        viewerdlg.DestroyWindow();
    }
    CRect child;
    dlg.GetWindowRect(&child);
    host.ScreenToClient(&child);
    // The left edge comes from the screen's width of 1920, not from the parent's 1600, and is then
    // used as a place in the parent.
    EXPECT_EQ(child.left, 1920 - child.Width()) << "a child in its parent's coordinates";

    privatelist list;
    // Two items, because the viewer opens at the place in the first and has left its last place in
    // the second once it is destroyed. The four numbers are left, top, width and height; of
    // 100:50:640:480 the corner is used on opening and the width of 640 is not.
    cwinirt place("Chart_Viewer", "WinPos", nullptr, "100:50:640:480", 0);
    cwinirt store("Chart", "WinPos", nullptr, "0:0:0:0", 0);
    testchart viewerdlg(cbasechart::kviewer);
    ASSERT_EQ(viewerdlg.create(nullptr), 0);
    CRect r;
    viewerdlg.GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(100, 50));
    EXPECT_NE(r.Width(), 640) << "its own size kept";
    viewerdlg.MoveWindow(30, 40, r.Width(), r.Height());
    viewerdlg.DestroyWindow();
    const cwinirt::crt* kept = store.getrect();
    EXPECT_EQ(kept->a, 30);
    EXPECT_EQ(kept->b, 40);
    EXPECT_EQ(kept->c, r.Width());
    EXPECT_EQ(kept->d, r.Height());
}

TEST_F(ChartHostDialog, ViewCommandsSetPagesAndLegend) {
    // The rows run in order on one chart and build on each other. 33066 hides the legend and keeps
    // its alignment, and the next legend command shows it again: after the third row it is hidden
    // with 1, after the fourth visible with 2.
    const struct {
        UINT id;
        int perpage;  // -1: not looked at
        bool visible;
        int alignment;
    } rows[] = {
        {33061, 50, true, 1}, {33060, 0, true, 1},  {33066, -1, false, 1}, {33065, -1, true, 2},
        {33063, -1, true, 0}, {33064, -1, true, 3}, {33066, -1, false, 3}, {33062, -1, true, 1},
    };
    for (const auto& r : rows) {
        command(r.id);
        if (r.perpage >= 0) {
            EXPECT_EQ(model().pages().pointsPerPage(), r.perpage) << r.id;
        }
        EXPECT_EQ(model().legend().visible(), r.visible) << r.id;
        EXPECT_EQ(model().legend().alignment(), r.alignment) << r.id;
    }
}

TEST_F(ChartHostDialog, LineCommandsActOnTheFirstLineDrawingTool) {
    tchart::Tools& tools = model().tools();
    command(33057);  // no line tool: nothing
    command(33058);
    model().scroll().setEnable(0);
    command(33095);
    EXPECT_EQ(model().scroll().enable(), 3) << "Scroll without a line tool";

    // A crosshair goes in before the line tool, so the commands have to find the line tool by its
    // kind and not by a fixed index.
    tools.add(0);
    command(33094);
    ASSERT_EQ(tools.count(), 3) << "a line tool added after the page number and the crosshair";
    tchart::Tool& line = tools.tool(2);
    EXPECT_EQ(line.kind(), 3);
    EXPECT_TRUE(line.active());
    EXPECT_EQ(line.button, 2);
    command(33094);
    EXPECT_EQ(tools.count(), 3) << "Draw Line reuses the tool";

    // Three lines at 0, 1 and 2, with the middle one selected. 33057 deletes the selected one and
    // leaves two; 33058 then deletes the rest.
    for (int i = 0; i < 3; ++i) line.asDrawLine().lines().add({0, double(i), 1, double(i)});
    line.asDrawLine().select(1);
    command(33057);
    EXPECT_EQ(line.asDrawLine().lines().count(), 2);
    command(33058);
    EXPECT_EQ(line.asDrawLine().lines().count(), 0);

    model().scroll().setEnable(1);
    command(33095);
    EXPECT_EQ(tools.count(), 2) << "Scroll removes the line tool";
    EXPECT_EQ(model().scroll().enable(), 3);
}

TEST_F(ChartHostDialog, BothImportItemsReachTheImport) {
    command(32825);
    command(33072);
    EXPECT_EQ(dlg.imports, 2);
}

TEST_F(ChartHostDialog, PopupMenuOnARightPressAddsAndRemovesTools) {
    points(5);
    HWND chart = dlg.chart.m_hWnd;
    auto rightpress = [&](int x, int y) {
        mxtest::mouse_press(chart, x, y, MK_RBUTTON);
        mxtest::mouse_release(chart, x, y, MK_RBUTTON);
        mxtest::pump();
    };
    tchart::Tools& tools = model().tools();
    {
        // Answers are used in order, one for each press: 33168 twice, then 33173 twice. Repeating
        // a command adds no second tool of its kind, so the count goes from 1, the page number, to
        // 3.
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "Add &Crosshair", mxtest::command(33168)},
                             {mx::modal_kind::popup_menu, "", "", mxtest::command(33168)},
                             {mx::modal_kind::popup_menu, "", "Delete Mark &Tips", mxtest::command(33173)},
                             {mx::modal_kind::popup_menu, "", "", mxtest::command(33173)}});
        for (int i = 0; i < 4; ++i) rightpress(200, 150);
        EXPECT_EQ(r.seen(), 4u);
    }
    ASSERT_EQ(tools.count(), 3) << "one crosshair and one mark tips tool";
    EXPECT_EQ(tools.tool(1).kind(), 0);
    EXPECT_EQ(tools.tool(1).asCrosshair().series(), 0);
    EXPECT_EQ(tools.tool(1).unnamed(2), 1);
    EXPECT_EQ(tools.tool(2).kind(), 8);
    EXPECT_EQ(tools.tool(2).unnamed(3), 5);
    EXPECT_EQ(tools.tool(2).unnamed(2), 9);

    // A left or middle press shows no menu and keeps the popup point.
    dlg.popup = CPoint(7, 8);
    mxtest::mouse_press(chart, 50, 60, MK_MBUTTON);
    mxtest::mouse_release(chart, 50, 60, MK_MBUTTON);
    mxtest::pump();
    EXPECT_EQ(dlg.popup, CPoint(7, 8));

    {
        // Each press needs two answers, the menu's and then the dialog's. The first annotation is
        // typed and accepted, the second cancelled, so the two presses add one tool, at 240, 130.
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "", mxtest::command(33101)},
                             {mx::modal_kind::dialog, "Annotation Text", "", mxtest::run([](HWND h) {
                                  CWnd::FromHandle(h)->SetDlgItemText(1009, "Peak");
                                  mxtest::click(h, IDOK);
                              }),
                              335},
                             {mx::modal_kind::popup_menu, "", "", mxtest::command(33101)},
                             {mx::modal_kind::dialog, "Annotation Text", "", mxtest::answer(IDCANCEL), 335}});
        rightpress(240, 130);
        rightpress(100, 100);
        EXPECT_EQ(r.seen(), 4u);
    }
    ASSERT_EQ(tools.count(), 4) << "Cancel adds nothing";
    tchart::Tool& note = tools.tool(3);
    EXPECT_EQ(note.kind(), 10);
    EXPECT_EQ(note.text, "Peak");
    EXPECT_EQ(note.left, 240) << "at the click's chart place";
    EXPECT_EQ(note.top, 130);
    // 65280 is 0x00FF00, and a COLORREF keeps green in the middle byte, so the text is pure green.
    EXPECT_EQ(note.font.color(), static_cast<COLORREF>(65280));

    // Two crosshairs side by side both go; deleting none still works.
    tools.add(0);
    command(33171);
    command(33171);
    command(33172);
    for (int i = 0; i < tools.count(); ++i) {
        EXPECT_NE(tools.tool(i).kind(), 0);
        EXPECT_NE(tools.tool(i).kind(), 8);
    }
    // The viewer stub answers for the annotation dialog; what is checked is that it got this
    // chart's tools and this dialog as the parent.
    viewer.annoteanswer = 1;
    command(33103);
    ASSERT_EQ(viewer.annotes.size(), 1u);
    EXPECT_EQ(viewer.annotes[0].first, &tools);
    EXPECT_EQ(viewer.annotes[0].second, &dlg);
    // The annotation is the last tool here, so removing it leaves none, and the next 33103 must
    // not ask the viewer.
    tools.remove(tools.count() - 1);
    command(33103);
    EXPECT_EQ(viewer.annotes.size(), 1u) << "no annotation, no dialog";
}

// With Right Click Action "Line" a right drag draws a line and its press
// pops no menu (the menu would take the drag); with "Scroll" the menu is
// back.
TEST_F(ChartHostDialog, RightDragDrawsALineWithoutTheMenuInLineMode) {
    points(5);
    HWND chart = dlg.chart.m_hWnd;
    command(33094);
    tchart::Tools& tools = model().tools();
    int k = -1;
    for (int i = 0; i < tools.count(); ++i)
        if (tools.tool(i).kind() == 3) k = i;
    ASSERT_GE(k, 0);
    // A menu opened without a responder is listed as an unexpected request. Comparing the size
    // before and after shows that none came, whatever earlier steps left there.
    const std::size_t before = mxtest::unexpected_requests().size();
    mxtest::mouse_press(chart, 120, 100, MK_RBUTTON);
    mxtest::mouse_move(chart, 200, 140);
    mxtest::mouse_move(chart, 280, 180);
    mxtest::mouse_release(chart, 280, 180, MK_RBUTTON);
    mxtest::pump();
    EXPECT_EQ(mxtest::unexpected_requests().size(), before) << "no menu while the right button draws";
    EXPECT_EQ(tools.tool(k).asDrawLine().lines().count(), 1);
    command(33095);
    mxtest::responder menu({{mx::modal_kind::popup_menu, "", "", mxtest::answer(0)}});
    mxtest::mouse_press(chart, 120, 100, MK_RBUTTON);
    mxtest::mouse_release(chart, 120, 100, MK_RBUTTON);
    mxtest::pump();
    EXPECT_EQ(menu.seen(), 1u);
}

TEST_F(ChartHostDialog, ZoomAndResizeResetDraggedMarks) {
    points(20);
    tchart::Series& s = model().series(0);
    s.marks().setVisible(true);
    // The tool of kind 1 is tied to series 0; the test then sets an offset of 12, -9 itself in
    // place of a drag by the mouse.
    model().tools().tool(model().tools().add(1)).asMarksDrag().setSeries(0);
    mxtest::pump();
    HWND chart = dlg.chart.m_hWnd;
    auto moved = [&] {
        int dx = 0, dy = 0;
        s.marks().offset(3, &dx, &dy);
        return dx != 0 || dy != 0;
    };

    s.marks().setOffset(3, 12, -9);
    // Dragging down and to the right zooms in; the later drag up and to the left takes the zoom
    // back.
    mxtest::mouse_press(chart, 150, 100);
    mxtest::mouse_move(chart, 300, 250);
    mxtest::mouse_release(chart, 300, 250);
    mxtest::pump();
    EXPECT_TRUE(model().zoom().isZoomed());
    EXPECT_FALSE(moved()) << "a zoom resets the marks";

    mxtest::mouse_press(chart, 300, 250);
    mxtest::mouse_move(chart, 100, 80);
    mxtest::mouse_release(chart, 100, 80);
    mxtest::pump();
    EXPECT_FALSE(model().zoom().isZoomed()) << "the drag back undoes the zoom";

    // Set again, because the zoom has put the offset back to 0 and the resize needs something to
    // reset.
    s.marks().setOffset(3, 12, -9);
    CRect r;
    dlg.GetWindowRect(&r);
    host.ScreenToClient(&r);
    dlg.MoveWindow(r.left, r.top, r.Width() - 60, r.Height() - 40);
    mxtest::pump();
    EXPECT_FALSE(moved()) << "a resize resets the marks";
}

TEST_F(ChartHostDialog, SourceCaptionReplacesTheFirstSubfooterLineAndSettles) {
    tchart::Title& foot = model().subFooter();
    foot.text().clear();
    foot.text().add("first");
    foot.text().add("second");
    foot.font().setBold(true);
    points(3);
    mxtest::pump();
    model().series(0).addXY(3, 4);
    model().repaint();
    mxtest::run_until([&] { return foot.text().item(0) == sourcecaption; });
    ASSERT_EQ(foot.text().count(), 2);
    EXPECT_EQ(foot.text().item(0), sourcecaption);
    EXPECT_EQ(foot.text().item(1), "second");
    EXPECT_EQ(foot.font().name(), "Arial");
    EXPECT_EQ(foot.font().size(), 8);
    EXPECT_FALSE(foot.font().bold());
    EXPECT_FALSE(foot.font().italic());
    EXPECT_EQ(foot.alignment(), 0);
    EXPECT_EQ(model().canvas().unnamed(0x0609), 255);
    mxtest::pump();
    // Setting the caption changes the chart, and a change can lead to another repaint. If it were
    // set anew each time, the two would go round without end; an unchanged generation over two
    // pumps shows that they stop.
    const unsigned long settled = model().generation();
    mxtest::pump();
    mxtest::pump();
    EXPECT_EQ(model().generation(), settled) << "the caption settles";

    foot.text().clear();
    model().series(0).addXY(4, 1);
    model().repaint();
    mxtest::run_until([&] { return foot.text().count() == 1; });
    ASSERT_EQ(foot.text().count(), 1) << "added to a subfooter without lines";
    EXPECT_EQ(foot.text().item(0), sourcecaption);
}

TEST_F(ChartHostDialog, PropertiesShowTheEditorUnderItsOwnCaption) {
    const auto bottom = [](HWND h) {
        CWnd* d = CWnd::FromHandle(h);
        CString caption;
        d->GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), "Chart Properties");
        auto* box = static_cast<CComboBox*>(d->GetDlgItem(IDC_TCHT_LGALIGN));
        // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand; without it the
        // dialog would not be told of the choice.
        box->SetCurSel(3);
        d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TCHT_LGALIGN, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box->m_hWnd));
    };
    {
        // The same choice of 3 is made in both runs of the editor; OK carries it over to the chart
        // and Cancel drops it.
        mxtest::responder r({{mx::modal_kind::dialog, "Chart Properties", "", mxtest::run([&](HWND h) {
                                  bottom(h);
                                  mxtest::click(h, IDCANCEL);
                              }),
                              static_cast<int>(IDD_TCHT_EDITOR)}});
        command(33059);
    }
    EXPECT_EQ(model().legend().alignment(), 1) << "Cancel changes nothing";
    {
        mxtest::responder r({{mx::modal_kind::dialog, "Chart Properties", "", mxtest::run([&](HWND h) {
                                  bottom(h);
                                  mxtest::click(h, IDOK);
                              }),
                              static_cast<int>(IDD_TCHT_EDITOR)}});
        command(33059);
    }
    EXPECT_EQ(model().legend().alignment(), 3);
    EXPECT_TRUE(dlg.editor.Options().GetSwitch(0x10));
    EXPECT_TRUE(dlg.editor.Object7().GetSwitch(6));
}

TEST_F(ChartHostDialog, PrintsTheWholeChartOrEachPage) {
    // 120 points at 50 a page make 50, 50 and 20, so three pages; 0 a page puts the whole chart on
    // one. The last row prints pages 2 to 3 by printpages, which gives two.
    const struct {
        UINT via;  // a command, or 0 for pages 2 to 3
        int perpage;
        int pages;
    } rows[] = {{33127, 0, 1}, {33127, 50, 3}, {0, 50, 2}};
    int n = 0;
    for (const auto& r : rows) {
        while (model().seriesCount() > 0) model().removeSeries(0);
        points(120);
        model().pages().setPointsPerPage(r.perpage);
        const std::string pdf = dir.file("print" + std::to_string(n++) + ".pdf");
        mx::modal_reply to_file = mxtest::answer(IDOK);
        // Sends the print to a PDF file of this row's own, whose pages can then be counted, and
        // needs no printer.
        to_file.print_to_file = true;
        to_file.paths = {pdf};
        {
            mxtest::responder resp({{mx::modal_kind::print_dialog, "", "", to_file}});
            if (r.via)
                command(r.via);
            else
                EXPECT_EQ(dlg.printpages(2, 3), 0);
        }
        EXPECT_EQ(mxtest::pdf_pages(pdf), r.pages) << r.perpage;
    }
}

TEST_F(ChartHostDialog, PreviewAndPictureAskForTheirWindows) {
    mxtest::responder r(
        {{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), AFX_IDD_PREVIEW_TOOLBAR},
         {mx::modal_kind::dialog, "Export Chart As Image", "", mxtest::answer(IDCANCEL), 30050}});
    command(ID_FILE_PRINT_PREVIEW);
    command(33186);
    EXPECT_EQ(r.seen(), 2u);
}

TEST_F(ChartHostDialog, ViewerMenuBarCarriesTheCommands) {
    testchart v(cbasechart::kviewer);
    ASSERT_EQ(v.create(nullptr), 0);
    v.ShowWindow(SW_SHOW);
    CMenu* bar = v.GetMenu();
    ASSERT_NE(bar, nullptr);
    CString text;
    const char* titles[] = {"&File", "&Edit", "&View"};
    for (int i = 0; i < 3; ++i) {
        bar->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        EXPECT_STREQ(text.GetString(), titles[i]);
    }
    CMenu* file = bar->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // GetMenuItemID answers 0 for a separator, so the zeros fix where the groups of the File menu
    // are divided.
    const UINT ids[] = {33072, 33067, 33186, 0, 33127, ID_FILE_PRINT_PREVIEW, 0, IDCANCEL};
    ASSERT_EQ(file->GetMenuItemCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(file->GetMenuItemID(i), ids[i]) << i;
    CRect client;
    v.GetClientRect(&client);
    CRect outer;
    v.GetWindowRect(&outer);
    EXPECT_LT(client.Height(), outer.Height()) << "the bar takes room";
    // Chosen items come as commands from no control.
    v.SendMessage(WM_COMMAND, MAKEWPARAM(33065, 0), 0);
    v.SendMessage(WM_COMMAND, MAKEWPARAM(33061, 0), 0);
    EXPECT_EQ(v.chart.chart().legend().alignment(), 2);
    EXPECT_EQ(v.chart.chart().pages().pointsPerPage(), 50);
    v.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    mxtest::pump();
    // A window destroyed and one merely hidden both pass; m_hWnd is looked at first, as
    // IsWindowVisible needs a window.
    EXPECT_FALSE(v.m_hWnd && v.IsWindowVisible()) << "Close ends the window";
    if (v.m_hWnd) v.DestroyWindow();
}

TEST_F(ChartHostDialog, InsertChartReachesTheMainWindow) {
    mainwnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    // The application's main window is kept and put back before main is destroyed, or the
    // application would be left with a pointer to a local that is gone.
    CWnd* was = app->m_pMainWnd;
    app->m_pMainWnd = &main;
    // No pump lies between this call and the count, so the command has to reach the main window
    // before insertchart returns.
    EXPECT_EQ(dlg.insertchart(), 0);
    app->m_pMainWnd = was;
    EXPECT_EQ(main.inserts, 1);
    main.DestroyWindow();
}

TEST_F(ChartHostDialog, BaseReplotAndLayoutTable) {
    EXPECT_EQ(dlg.replot(), -1);
    EXPECT_EQ(dlg.getmaxanchors(), 40);
    // The address of the dialog's own counter is returned, so a write through it changes the count
    // itself.
    EXPECT_EQ(dlg.getanchorcount(), &dlg.anchorcount);
    EXPECT_GT(dlg.anchorcount, 30) << "filled from the template's controls";
    // The layout follows a resize: the chart keeps its right margin.
    CRect before, after, dr;
    dlg.chart.GetWindowRect(&before);
    dlg.GetWindowRect(&dr);
    host.ScreenToClient(&dr);
    // Wider by 100 at the same left edge and height, so the chart's right edge has to move by
    // exactly 100 on the screen.
    dlg.MoveWindow(dr.left, dr.top, dr.Width() + 100, dr.Height());
    mxtest::pump();
    dlg.chart.GetWindowRect(&after);
    EXPECT_EQ(after.right - before.right, 100);
}

}  // namespace
