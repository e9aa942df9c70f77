// Chart windows offscreen: pixels of a grab, the events raised through
// sink maps (the chart's own map before its parent's), errors caught at
// the window's edge, the "TChart" template control and the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/view/tceditor.h"
#include "chart/view/tchtchart.h"
#include "common/platformlog.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"

namespace {

// Drives a live chart window with mouse and key input and checks the outcome in three places: the
// model's values, the pixels of a grab, and the strings that event handlers push into a shared
// log. The fixture puts a sheet inside a winhost, and both map events of the same control id, so
// one click can be logged by each in turn. Probe points mostly come from the model's own calcXPos,
// calcYPos and axis positions, which have to be read again after a change that moves the layout.
// The editor tests arm a responder first, because ShowEditor runs a modal dialog.
constexpr UINT kWindowChartId = 1431;
const COLORREF kPanel = RGB(240, 240, 240);
const COLORREF kRed = RGB(255, 0, 0);

// One log for the whole program, made at first use; SetUp empties it, so a test sees only its own
// events.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// A chart that handles its own click, as an output sheet does.
struct sheet : CTCHTChart {
    // When set, onclick logs its line and then fails, which lets a test send an error out of an
    // event handler.
    bool fail = false;
    void onclick() {
        events().push_back("sheet 3");
        if (fail) chart().series(99);  // the control's own failure
    }
    // Arrow keys scroll the bottom axis, as an output sheet's do.
    afx_msg void OnKeyDown(UINT vk, UINT, UINT) {
        // The handler does not pass keys on to the base class, so other keys end here without
        // effect.
        if (vk == VK_RIGHT) chart().axes().bottom().scroll(10.0, true);
        if (vk == VK_F2) chart().header().text().item(7);  // a failure in a subclass's handler
    }
    DECLARE_EVENTSINK_MAP()
    DECLARE_MESSAGE_MAP()
};

// Both maps name CTCHTChart as their base, so messages and events without an entry here are looked
// up there next.
BEGIN_MESSAGE_MAP(sheet, CTCHTChart)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(sheet, CTCHTChart)
    ON_EVENT(sheet, kWindowChartId, 3, onclick, VTS_NONE)
END_EVENTSINK_MAP()

// The paints whose content changed (event 1), counted apart from events().
int& paints() {
    // SetUp leaves this count alone; a test that counts paints sets it to 0 itself.
    static int n = 0;
    return n;
}

// The parent window with a map for all three events and the paints.
struct winhost : CWnd {
    void painted() { ++paints(); }
    void click() { events().push_back("host 3"); }
    // The text keeps the order of the arguments: a shift-click on point 4 of series 0 gives "host
    // 7 0 4 1 1 x,y".
    void series_click(long s, long i, long button, long shift, long x, long y) {
        events().push_back("host 7 " + std::to_string(s) + " " + std::to_string(i) + " " +
                           std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(x) +
                           "," + std::to_string(y));
    }
    void move(long shift, long x, long y) {
        events().push_back("host 20 " + std::to_string(shift) + " " + std::to_string(x) + "," +
                           std::to_string(y));
    }
    DECLARE_EVENTSINK_MAP()
};

// Each VTS list must agree with its handler's parameters in number and type, six longs for
// series_click and three for move, because the arguments are unpacked by that list.
BEGIN_EVENTSINK_MAP(winhost, CWnd)
    ON_EVENT(winhost, kWindowChartId, 1, painted, VTS_NONE)
    ON_EVENT(winhost, kWindowChartId, 3, click, VTS_NONE)
    ON_EVENT(winhost, kWindowChartId, 7, series_click, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    ON_EVENT(winhost, kWindowChartId, 20, move, VTS_I4 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

struct ChartWindow : ::testing::Test {
    winhost top;
    sheet chart;
    void SetUp() override {
        events().clear();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "chart host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        // The id must be kWindowChartId, or the entries in the two sink maps would not match this
        // control.
        ASSERT_TRUE(
            chart.Create("", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 600, 400), &top, kWindowChartId));
    }
    void TearDown() override {
        // The child goes first, since destroying the parent would take the child's window with it.
        chart.DestroyWindow();
        top.DestroyWindow();
    }
    tchart::Chart& model() { return chart.chart(); }
    // Adds bars of heights 4, 6 and 8 at x = 1, 2 and 3. The grid lines are hidden so that a probe
    // beside a bar meets the bare panel and not a line.
    tchart::Series& bars(COLORREF colour) {
        tchart::Series& s = model().series(model().addSeries(1));
        s.setColor(colour);
        for (int i = 1; i <= 3; ++i) s.addXY(i, 2 * i + 2);
        model().axes().left().gridPen().setVisible(false);
        model().axes().bottom().gridPen().setVisible(false);
        return s;
    }
    // Sums the three channels: kPanel gives 720 and is not dark, but kRed gives 255 and is, so
    // count only where no bar can stand.
    static bool dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300; }
};

TEST_F(ChartWindow, ClientSizeIsTheCanvasAndLayoutHoldsBeforePaint) {
    CRect r;
    chart.GetClientRect(&r);
    EXPECT_EQ(model().canvas().width(), r.Width());
    EXPECT_EQ(model().canvas().height(), r.Height());
    // A hidden window gets no paint, so the new size has to reach the canvas and the layout
    // through the move alone.
    chart.ShowWindow(SW_HIDE);
    chart.MoveWindow(0, 0, 300, 200);
    EXPECT_EQ(model().canvas().width(), 300) << "hidden windows answer their size too";
    EXPECT_LT(model().axes().right().position(), 300);
    // The size an output sheet creates its chart with.
    chart.ShowWindow(SW_SHOW);
    // One pixel leaves no room for a plot; adding bars and painting them must still work.
    chart.MoveWindow(0, 0, 1, 1);
    bars(RGB(255, 0, 0));
    EXPECT_EQ(mxtest::grab(chart.m_hWnd).width, 1);
}

TEST_F(ChartWindow, PointsAddedAfterAPaintArePaintedUnasked) {
    // A chart drawn into a window already on screen, as the chart viewer
    // draws a selection again (Row, Column, a new selection): cleared,
    // painted at once with nothing in it, then filled by commands that ask
    // for no paint.
    bars(kRed);
    paints() = 0;
    chart.UpdateWindow();
    // The waits step through exact counts: 1 for the bars, 2 for the emptied chart, 3 for the
    // refilled one. Waiting here keeps the first paint from being taken for the second.
    ASSERT_TRUE(mxtest::run_until([] { return paints() == 1; }));
    model().removeAllSeries();
    model().internalRepaint();
    ASSERT_TRUE(mxtest::run_until([] { return paints() == 2; })) << "the empty chart shown";
    tchart::Series& line = model().series(model().addSeries(0));
    line.addNullXY(0, 0, "Company Name");
    line.add(4059.03, "Sales Mar 2024");
    line.add(4513.68, "Sales Mar 2025");
    EXPECT_TRUE(mxtest::run_until([] { return paints() == 3; }))
        << "the filled chart shown without a repaint asked";
}

TEST_F(ChartWindow, BarsAndTheDepthFace) {
    tchart::Series& s = bars(kRed);
    // calcXPos and calcYPos take a point's index, not its x value, so 1 is the middle bar, of
    // height 6.
    const int x = s.calcXPos(1), top = s.calcYPos(1), base = model().axes().bottom().position();
    // Halfway between the middles of the second and third bars, where the panel shows through.
    const int beside = (s.calcXPos(1) + s.calcXPos(2)) / 2;
    mxtest::image flat = mxtest::grab(chart.m_hWnd);
    EXPECT_EQ(flat.at(x, (top + base) / 2), kRed) << "inside the bar";
    EXPECT_EQ(flat.at(beside, (top + base) / 2), kPanel) << "beside it";
    EXPECT_EQ(flat.at(x + 4, top - 4), kPanel) << "no depth in 2D";

    model().aspect().setView3D(true);
    // Turning on 3D moves the plot, so the 2D positions no longer hold. The probe 4 pixels right
    // and 4 up from the bar's top is the same as before, and now meets the darker face.
    const int top3 = s.calcYPos(1), x3 = s.calcXPos(1);
    mxtest::image deep = mxtest::grab(chart.m_hWnd);
    EXPECT_EQ(deep.at(x3, top3 + 4), kRed);
    EXPECT_EQ(deep.at(x3 + 4, top3 - 4), RGB(204, 0, 0)) << "the depth face above the bar's top";
}

TEST_F(ChartWindow, LegendOnTopAndFooterOnTheRight) {
    tchart::Series& s = bars(kRed);
    s.setTitle("Volume");
    // The plot's top while the legend still has its default place, kept to compare with the one
    // after the move.
    const int plot_top_right = model().axes().top().position();
    model().legend().setAlignment(2);
    const int plot_top = model().axes().top().position();
    EXPECT_GT(plot_top, plot_top_right) << "the legend takes room above the plot";
    mxtest::image img = mxtest::grab(chart.m_hWnd);
    int white = 0;
    // Only pure white counts, so the panel at 240 adds nothing to the sum.
    for (int y = 0; y < plot_top; ++y)
        for (int x = 0; x < img.width; ++x) white += img.at(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 200) << "the legend's box above the plot";

    // Counts dark pixels in the last 30 rows and 80 columns. Looking at the same corner under both
    // alignments shows that the text itself moved there.
    auto dark_corner = [&](const mxtest::image& im) {
        int n = 0;
        for (int y = im.height - 30; y < im.height; ++y)
            for (int x = im.width - 80; x < im.width; ++x) n += dark(im.at(x, y));
        return n;
    };
    model().footer().text().add("SOURCE: Merovanix, Maker");
    model().footer().setAlignment(0);
    EXPECT_EQ(dark_corner(mxtest::grab(chart.m_hWnd)), 0);
    model().footer().setAlignment(1);
    EXPECT_GT(dark_corner(mxtest::grab(chart.m_hWnd)), 20) << "right-aligned footer text";
}

TEST_F(ChartWindow, DefaultCanvasBrushKeepsThePanel) {
    bars(kRed);
    const mxtest::image before = mxtest::grab(chart.m_hWnd);
    EXPECT_EQ(before.at(3, 3), kPanel);
    model().canvas().brush().setColor(tchart::kDefaultColour);
    // Whole pictures are compared here, so a change anywhere in the chart would show, not just at
    // the probed corner.
    EXPECT_EQ(mxtest::grab(chart.m_hWnd).pixels, before.pixels);
    model().canvas().brush().setColor(RGB(0, 0, 255));
    EXPECT_EQ(mxtest::grab(chart.m_hWnd).at(3, 3), RGB(0, 0, 255));
}

TEST_F(ChartWindow, ClicksAndMovesRaiseEventsOwnMapFirst) {
    tchart::Series& line = model().series(model().addSeries(0));
    // Even points lie at 0 and odd ones at 10, a zigzag with wide gaps between the lines.
    for (int i = 0; i < 10; ++i) line.addXY(i, i % 2 ? 10 : 0);
    // Empty plot: above the low points, below the high ones, off the lines.
    const int ex = (line.calcXPos(0) + line.calcXPos(1)) / 2;
    // Six pixels under the height of point 1, but halfway across to point 0, where the line has
    // already dropped to half height. The check for -1 makes sure the spot hits no point before
    // the click relies on it.
    const int ey = line.calcYPos(1) + 6;
    ASSERT_EQ(line.clicked(ex, ey), -1);
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 123, 45));
    EXPECT_EQ(events(), (std::vector<std::string>{"host 20 0 123,45"}));
    events().clear();
    ASSERT_TRUE(mxtest::click_at(chart.m_hWnd, ex, ey));
    EXPECT_EQ(events(), (std::vector<std::string>{"sheet 3", "host 3"}));

    events().clear();
    const int px = line.calcXPos(4), py = line.calcYPos(4);
    ASSERT_TRUE(mxtest::click_at(chart.m_hWnd, px, py, MK_LBUTTON, MK_SHIFT));
    // Series 0, point 4, button 1, shift 1, then the place. The sheet has no entry for event 7, so
    // only the host logs it, ahead of the plain click that both receive.
    const std::string hit = "host 7 0 4 1 1 " + std::to_string(px) + "," + std::to_string(py);
    EXPECT_EQ(events(), (std::vector<std::string>{hit, "sheet 3", "host 3"}));
}

TEST_F(ChartWindow, ErrorsStopAtTheWindowsEdge) {
    tchart::Series& line = model().series(model().addSeries(0));
    line.addXY(0, 0);
    line.addXY(1, 1);
    chart.fail = true;
    // The log runs around the click alone, so the single line expected is the error caught from
    // onclick.
    mxtest::PlatformLog::start();
    ASSERT_TRUE(mxtest::click_at(chart.m_hWnd, 5, 5));
    mxtest::PlatformLog::stop();
    // An ASSERT, because the next check reads lines()[0].
    ASSERT_EQ(mxtest::PlatformLog::lines().size(), 1u);
    EXPECT_NE(mxtest::PlatformLog::lines()[0].find("series 99"), std::string::npos);
    // The window goes on, also after a failure in the subclass's own map.
    mxtest::PlatformLog::start();
    // F2 fails inside a message handler, where the click above failed inside an event handler;
    // both have to be caught and logged once.
    ASSERT_TRUE(mxtest::press_key(chart.m_hWnd, VK_F2));
    mxtest::PlatformLog::stop();
    EXPECT_EQ(mxtest::PlatformLog::lines().size(), 1u);
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 10, 10));
    EXPECT_EQ(events().back(), "host 20 0 10,10");
    // The data ends at 1 and the arrow key scrolls by 10, so an unlimited scroll would give a
    // maximum of 10.5; the range must stop at 1.
    model().axes().bottom().setMinMax(0, 0.5);
    ASSERT_TRUE(mxtest::press_key(chart.m_hWnd, VK_RIGHT));
    EXPECT_EQ(model().axes().bottom().maximum(), 1) << "scrolled up to the data's end";
}

TEST_F(ChartWindow, DragsZoomUndoAndPan) {
    tchart::Series& line = model().series(model().addSeries(0));
    // Each point has y equal to x, so both axes span 0 to 100.
    for (int i = 0; i <= 100; ++i) line.addXY(i, i);
    const tchart::Axis& bottom = model().axes().bottom();
    // The corners of the drag in pixels, standing for x from 20 to 60 and y from 80 down to 10.
    // Pixels are whole numbers, hence the tolerance of 0.5 when the range is read back.
    const int l = bottom.calcPosValue(20), r = bottom.calcPosValue(60);
    const int t = model().axes().left().calcPosValue(80), b = model().axes().left().calcPosValue(10);
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, l, t));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, (l + r) / 2, (t + b) / 2, MK_LBUTTON));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, r, b, MK_LBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, r, b));
    EXPECT_TRUE(model().zoom().isZoomed());
    EXPECT_NEAR(bottom.minimum(), 20, 0.5);
    EXPECT_NEAR(bottom.maximum(), 60, 0.5);
    EXPECT_EQ(std::count(events().begin(), events().end(), "host 3"), 0) << "a drag is no click";

    // A right drag to the left moves the range up (panning, both ways).
    const double before = bottom.minimum();
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, 300, 200, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 250, 200, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, 250, 200, MK_RBUTTON));
    EXPECT_GT(bottom.minimum(), before);
    model().scroll().setEnable(2);  // vertical only now
    // The same drag as before, 50 pixels to the left, must now leave the horizontal range exactly
    // as it is.
    const double min2 = bottom.minimum();
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, 300, 200, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, 250, 200, MK_RBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, 250, 200, MK_RBUTTON));
    EXPECT_EQ(bottom.minimum(), min2);

    // The first drag in reverse, up and to the left, undoes the zoom. The minimum returns to 0, so
    // the pan made in between is undone too.
    ASSERT_TRUE(mxtest::mouse_press(chart.m_hWnd, r, b));
    ASSERT_TRUE(mxtest::mouse_move(chart.m_hWnd, l, t, MK_LBUTTON));
    ASSERT_TRUE(mxtest::mouse_release(chart.m_hWnd, l, t));
    EXPECT_FALSE(model().zoom().isZoomed());
    EXPECT_EQ(bottom.minimum(), 0);
}

// A dialog template with a "TChart" custom control.
const mx::dlg_item kItems[] = {
    {"TChart", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, static_cast<int>(kWindowChartId), "", 7, 7, 200, 120,
     nullptr, 0, 0},
};
const mx::dlg_template kTemplates[] = {
    {0x7E10, "Chart dialog", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 214, 134, false, "MS Sans Serif", 8,
     true, kItems, 1},
};
// Lives as long as the program, so the pointer handed to add_resource_set stays good after the
// test ends.
const mx::resource_set kSet = {"chart-test-dialogs", nullptr, 0, kTemplates, 1, nullptr, 0};

TEST(ChartTemplate, CustomControlHostsAChartAndSubclassingAttaches) {
    // Comes before Create, which finds template 0x7E10 by its number in the added resources.
    mx::add_resource_set(&kSet);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(0x7E10u));
    EXPECT_NE(dynamic_cast<CTCHTChart*>(dlg.GetDlgItem(kWindowChartId)), nullptr);
    sheet attached;
    // From here the dialog's control belongs to attached, so the series is added and the window
    // grabbed through it.
    ASSERT_TRUE(attached.SubclassDlgItem(kWindowChartId, &dlg));
    tchart::Series& s = attached.chart().series(attached.chart().addSeries(1));
    s.setColor(kRed);
    s.addXY(1, 10);
    EXPECT_EQ(attached.chart().canvas().width(), 300) << "200 dialog units at 6 pixels per 4";
    const mxtest::image img = mxtest::grab(attached.m_hWnd);
    EXPECT_EQ(img.at(s.calcXPos(0), (s.calcYPos(0) + attached.chart().axes().bottom().position()) / 2), kRed);
    attached.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(ChartWindow, EditorAppliesOnOkOnly) {
    tchart::Series& a = bars(kRed);
    tchart::Series& b = model().series(model().addSeries(0));
    b.setTitle("Close");
    {
        // The responder is armed before ShowEditor, which returns only once the dialog is closed.
        // Its checks use EXPECT so that a failed one still gets to the click that closes the
        // dialog; the block ends its life before the next one is armed.
        mxtest::responder r({{mx::modal_kind::dialog, "Chart Properties", "", mxtest::run([](HWND h) {
                                  CWnd* dlg = CWnd::FromHandle(h);
                                  auto* list = static_cast<CListBox*>(dlg->GetDlgItem(IDC_TCHT_SERIES));
                                  EXPECT_EQ(list->GetCurSel(), 1);
                                  EXPECT_EQ(list->GetCount(), 2);
                                  CString t;
                                  dlg->GetDlgItemText(IDC_TCHT_TITLE, t);
                                  EXPECT_STREQ(t.GetString(), "Close");
                                  dlg->SetDlgItemText(IDC_TCHT_TITLE, "Price");
                                  // The position in the kind list is the series kind itself:
                                  // choosing entry 3 must give kind() 3 after OK.
                                  static_cast<CComboBox*>(dlg->GetDlgItem(IDC_TCHT_KIND))->SetCurSel(3);
                                  dlg->CheckDlgButton(IDC_TCHT_MARKS, BST_CHECKED);
                                  mxtest::click(h, IDOK);
                              }),
                              static_cast<int>(IDD_TCHT_EDITOR)}});
        chart.ShowEditor(1);
    }
    EXPECT_EQ(b.title(), "Price");
    EXPECT_EQ(b.kind(), 3);
    EXPECT_TRUE(b.marks().visible());
    EXPECT_EQ(a.kind(), 1);
    {
        mxtest::responder r(
            {{mx::modal_kind::dialog, "Chart Properties", "", mxtest::run([](HWND h) {
                  CWnd* dlg = CWnd::FromHandle(h);
                  // No series asked for: the first is chosen and described.
                  EXPECT_EQ(static_cast<CListBox*>(dlg->GetDlgItem(IDC_TCHT_SERIES))->GetCurSel(), 0);
                  EXPECT_TRUE(dlg->GetDlgItem(IDC_TCHT_TITLE)->IsWindowEnabled());
                  EXPECT_EQ(static_cast<CComboBox*>(dlg->GetDlgItem(IDC_TCHT_KIND))->GetCurSel(), 1);
                  dlg->SetDlgItemText(IDC_TCHT_TITLE, "Ignored");
                  mxtest::click(h, IDCANCEL);
              }),
              static_cast<int>(IDD_TCHT_EDITOR)}});
        chart.ShowEditor(-1);
    }
    // The first series never had a title, so an empty one shows that Cancel dropped "Ignored".
    EXPECT_EQ(a.title(), "");
}

// The editor opens on the first series; the series list takes the
// keyboard: with the focus on it, Home and Down choose a series, and the
// page's fields then describe and edit it.
TEST_F(ChartWindow, EditorSeriesListTakesKeys) {
    tchart::Series& a = bars(kRed);
    a.setTitle("Open");
    tchart::Series& b = model().series(model().addSeries(0));
    b.setTitle("Close");
    mxtest::responder r({{mx::modal_kind::dialog, "Chart Properties", "", mxtest::run([](HWND h) {
                              CWnd* dlg = CWnd::FromHandle(h);
                              auto* list = static_cast<CListBox*>(dlg->GetDlgItem(IDC_TCHT_SERIES));
                              CString t;
                              dlg->GetDlgItemText(IDC_TCHT_TITLE, t);
                              EXPECT_STREQ(t.GetString(), "Open");
                              // Home is pressed with the first series already chosen and must keep
                              // it; Down then moves to the second.
                              list->SetFocus();
                              mxtest::keyboard_key(list->m_hWnd, VK_HOME);
                              EXPECT_EQ(list->GetCurSel(), 0);
                              mxtest::keyboard_key(list->m_hWnd, VK_DOWN);
                              EXPECT_EQ(list->GetCurSel(), 1);
                              EXPECT_TRUE(dlg->GetDlgItem(IDC_TCHT_TITLE)->IsWindowEnabled());
                              // The title field must have been filled anew by the key alone, as no
                              // click chose the second series.
                              dlg->GetDlgItemText(IDC_TCHT_TITLE, t);
                              EXPECT_STREQ(t.GetString(), "Close");
                              dlg->SetDlgItemText(IDC_TCHT_TITLE, "Price");
                              mxtest::click(h, IDOK);
                          }),
                          static_cast<int>(IDD_TCHT_EDITOR)}});
    chart.ShowEditor(-1);
    // The edit goes to the series chosen by key, b, and the one the editor opened on keeps its
    // title.
    EXPECT_EQ(a.title(), "Open");
    EXPECT_EQ(b.title(), "Price");
}

}  // namespace
