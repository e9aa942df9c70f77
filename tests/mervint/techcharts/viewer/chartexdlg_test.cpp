// The chart viewer on its real template (30051), offscreen under the
// strict responder: the selection texts and the commands they make, the
// choices that ask for the chart again, the chart-type setting, a type
// change that keeps the series' colours, the service's operations, and a
// real drawing probed in its pixels.
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "chart/model/tcchart.h"
#include "client/client_ids.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "core/svc/svcviewer.h"
#include "fields/ffvf.h"
#include "grid/core/gxcore.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/winapp.h"
#include "rcs/wrcs.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "techcharts/ctchartexdlg.h"

// Both declarations stand outside the unnamed namespace below; inside it they would name new
// objects with internal linkage and never reach the real definitions.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// The viewer with its drawings recorded instead of made (real ones on
// request).
class viewer : public ctchartexdlg {
public:
    // Notes each command with its kind and the chart window current during the call, before any
    // drawing. With real unset the answer 0 passes for a successful drawing, so callers carry on
    // as usual.
    int drawcommand(CGXGridCore* grid, const char* command, int awsdata) override {
        commands.emplace_back(command);
        kinds.push_back(awsdata);
        current = getcurchtwnd();
        return real ? ctchartexdlg::drawcommand(grid, command, awsdata) : 0;
    }
    std::vector<std::string> commands;
    std::vector<int> kinds;
    CWnd* current = nullptr;
    bool real = false;
};

// The main window: Insert Chart charts the test's grid again, as the
// output view does.
class mainwnd : public CWnd {
public:
    CWnd* dlg = nullptr;
    CGXGridCore* grid = nullptr;
    int inserts = 0;

protected:
    // Counts every insert, even while dlg is null and nothing can be charted. The kind 0 passed on
    // makes the drawing a ChartFromGridData command, whatever kind the chart had before.
    afx_msg void OnInsert() {
        ++inserts;
        if (dlg && grid) svc::viewer().chartfromsel(dlg, grid, 0, nullptr);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(mainwnd, CWnd)
    ON_COMMAND(ID_CHART_INSERT, &mainwnd::OnInsert)
END_MESSAGE_MAP()

class ChartViewer : public ::testing::Test {
protected:
    // Declared first so that its constructor runs before the other members are built and before
    // SetUp makes a window: the resource sets are registered by the time a dialog template is
    // looked up.
    struct sets {
        sets() {
            mx::add_resource_set(&res_common);
            mx::add_resource_set(&res_client);
        }
    } sets_;
    mxtest::TempDir dir;
    mainwnd main;
    CWnd* was = nullptr;
    CGXGridCore grid;

    void SetUp() override {
        ASSERT_TRUE(
            main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        was = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &main;
        main.grid = &grid;
        grid.SetRowCount(10);
        grid.SetColCount(8);
    }
    // The application gets its former main window back before this one is destroyed, so it does
    // not point at a dead window in between.
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = was;
        main.DestroyWindow();
    }
    // A sheet pair at dir/name with the given header rows and columns.
    std::string sheet(const char* name, int hr, int hc) {
        // Returns the path without a suffix, the form selectiontext takes; the pair is base.f and
        // base.v. The checks here are EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        const std::string base = dir.file(name);
        chfvkv::cffvf f((base + ".f").c_str(), (base + ".v").c_str());
        cwrcs w(&f);
        EXPECT_EQ(w.load(), 0);
        w.sethead(0, 0);
        w.setst(1, 1, "x");
        w.setfr(hr + 1);
        w.setfc(hc + 1);
        w.sethr(hr);
        w.sethc(hc);
        EXPECT_EQ(w.save(0), 0);
        return base;
    }
    void open(viewer& v) {
        ASSERT_EQ(v.create(nullptr), 0);
        main.dlg = &v;
    }
    static std::string seltext(CGXGridCore& g, const char* path) {
        char text[ctchartexdlg::kseltext];
        return ctchartexdlg::selectiontext(&g, path, text, sizeof text) ? text : "<none>";
    }
};

// Ranges are built as top, left, bottom, right but written as left, top, right, bottom: rows 2 to
// 4 of columns 2 to 3 give "2, 2, 3, 4". Selected ranges win over the current cell, which counts
// only when none is selected.
TEST_F(ChartViewer, SelectionTexts) {
    const std::string two = sheet("two", 2, 1);
    const struct {
        const char* what;
        std::vector<CGXRange> ranges;
        ROWCOL row, col;  // the current cell (0: none)
        bool withsheet;
        const char* want;
    } cases[] = {
        {"one cell", {}, 5, 3, false, "3, 5, 3, 5"},
        {"one cell, sheet given", {}, 5, 3, true, "3, 5, 3, 5"},
        {"two ranges in the grid's order",
         {CGXRange(2, 2, 4, 3), CGXRange(6, 5, 7, 5)},
         2,
         2,
         false,
         "2, 2, 3, 4|5, 6, 5, 7"},
        {"whole columns under two header rows", {CGXRange().SetCols(2, 3)}, 1, 2, true, "2, 3, 3, 10"},
        {"whole columns without a sheet", {CGXRange().SetCols(2, 3)}, 1, 2, false, "2, 0, 3, 0"},
        {"whole rows right of one header column", {CGXRange().SetRows(4, 5)}, 4, 1, true, "2, 4, 8, 5"},
        {"a missing sheet pair counts no headers", {CGXRange().SetCols(4)}, 1, 4, true, "4, 1, 4, 10"},
        {"nothing selected, no current cell", {}, 0, 0, false, "<none>"},
    };
    // A fresh grid for each case keeps selections from adding up. Its 10 rows and 8 columns close
    // the open ends once a sheet path is given: columns 2 to 3 under two header rows become "2, 3,
    // 3, 10", rows 4 to 5 right of one header column "2, 4, 8, 5".
    for (const auto& c : cases) {
        CGXGridCore g;
        g.SetRowCount(10);
        g.SetColCount(8);
        if (c.row) g.SetCurrentCell(c.row, c.col, 0);
        for (const CGXRange& r : c.ranges) g.SelectRange(r, TRUE, FALSE);
        // A path without files behind it is not the same as a null path: column 4 then runs from
        // row 1 to row 10, while a null path leaves the open ends as 0.
        const std::string path =
            std::string(c.what) == "a missing sheet pair counts no headers" ? dir.file("none") : two;
        EXPECT_EQ(seltext(g, c.withsheet ? path.c_str() : nullptr), c.want) << c.what;
    }
}

// Selects 40 ranges, four in each of ten rows, far more than fit in 199 characters. A range such
// as "1, 1, 2, 1" takes 11 with its bar, so 18 of them make 197 and the next must be dropped
// whole.
TEST_F(ChartViewer, LongSelectionsKeepWholeRanges) {
    for (ROWCOL r = 1; r <= 10; ++r)
        for (ROWCOL c = 1; c <= 8; c += 2) grid.SelectRange(CGXRange(r, c, r, c + 1), TRUE, FALSE);
    const std::string text = seltext(grid, nullptr);
    ASSERT_LE(text.size(), 199u);
    EXPECT_GT(text.size(), 180u);
    // Every part is a whole range of four numbers.
    std::size_t start = 0;
    int parts = 0;
    // The test is <= so that a text ending in a bar, or an empty one, gets a pass with an empty
    // part, which fails the four-number check.
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string part =
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int a, b, c, d;
        EXPECT_EQ(std::sscanf(part.c_str(), "%d, %d, %d, %d", &a, &b, &c, &d), 4) << part;
        ++parts;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    EXPECT_EQ(text.substr(0, 11), "1, 1, 2, 1|");
    EXPECT_GT(parts, 10);
}

TEST_F(ChartViewer, OpensWithColumnAndDrawsTheCommands) {
    viewer v;
    open(v);
    EXPECT_EQ(v.IsDlgButtonChecked(ctchartexdlg::kcolumn), static_cast<UINT>(BST_CHECKED));
    // open() sets main.dlg only after create has returned, so this insert is counted but charts
    // nothing.
    EXPECT_EQ(main.inserts, 1) << "the Column command ran at the start";
    CString caption;
    v.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Chart Viewer");
    const DWORD style = v.GetStyle();
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(v.m_hWnd, ctchartexdlg::knavigator)));
    ASSERT_EQ(v.typebox.GetCount(), 6);
    EXPECT_EQ(v.typebox.GetCurSel(), 0);
    // Item data carries the type code, which differs from the position: entry 2 draws as
    // srstype{4} below.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<int>(v.typebox.GetItemData(i)), ctchartexdlg::ktypes[i].type);

    grid.SetCurrentCell(5, 3, 0);
    v.commands.clear();
    EXPECT_EQ(v.chartfromsel(&grid, 0, nullptr), 0);
    // SetCurSel sends no CBN_SELCHANGE, so nothing is drawn here; the new type shows in the next
    // command.
    v.typebox.SetCurSel(2);  // Point
    EXPECT_EQ(v.chartfromsel(&grid, 1, nullptr), 0);
    // Row and the date axis ask the main window, which charts the grid again.
    mxtest::click(v.m_hWnd, ctchartexdlg::krow);
    mxtest::click(v.m_hWnd, ctchartexdlg::kdateaxis);
    // Refused before any drawing, which is why the list below ends at four commands. Row stays
    // chosen when the date axis is clicked, so the fourth has both flags at 1.
    EXPECT_EQ(v.chartfromsel(nullptr, 0, nullptr), -1);
    const std::vector<std::string> want = {
        "ChartFromGridData -selerect_ltrb{3, 5, 3, 5} -isrowwise{0} -isxdtaxis{0} -srstype{0}",
        "ChartFromAwsData -selerect_ltrb{3, 5, 3, 5} -isrowwise{0} -isxdtaxis{0} -srstype{4}",
        "ChartFromGridData -selerect_ltrb{3, 5, 3, 5} -isrowwise{1} -isxdtaxis{0} -srstype{4}",
        "ChartFromGridData -selerect_ltrb{3, 5, 3, 5} -isrowwise{1} -isxdtaxis{1} -srstype{4}",
    };
    EXPECT_EQ(v.commands, want);
    // Unlike commands, kinds was not cleared, so exactly four entries also show that opening the
    // viewer drew nothing.
    EXPECT_EQ(v.kinds, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(v.current, &v) << "the viewer is the current chart window while it draws";
    EXPECT_EQ(getcurchtwnd(), nullptr) << "and no longer afterwards";
    // Enter does nothing.
    v.SendMessage(WM_COMMAND, IDOK, 0);
    // IDOK ends a dialog by default; the window must outlast it.
    EXPECT_TRUE(v.m_hWnd != nullptr);
    v.DestroyWindow();
}

TEST_F(ChartViewer, TypeSettingPicksAnEntryByItsExactText) {
    const struct {
        const char* setting;
        int entry;
    } cases[] = {{"Fast Line", 5}, {"fast line", 0}, {"Pie", 4}, {"FastLine", 0}};
    for (const auto& c : cases) {
        // Swaps in an empty settings list for one case. Being declared before item and the viewer,
        // it is destroyed after both, and only then does the former list return.
        struct privatelist {
            cwini* old = winisethead(nullptr);
            ~privatelist() { winisethead(old); }
        } list;
        char text[200] = "";
        cwinict item("Chart_Viewer", "Type", text, sizeof text, "Line", 0);
        ASSERT_EQ(item.fromtext(c.setting), 0);
        ASSERT_STREQ(text, c.setting);
        viewer v;
        open(v);
        // A setting that matches no entry falls back to entry 0: "fast line" fails by case,
        // "FastLine" by the missing blank.
        EXPECT_EQ(v.typebox.GetCurSel(), c.entry) << c.setting;
        v.DestroyWindow();
    }
}

TEST_F(ChartViewer, TypeChangeKeepsTheColours) {
    viewer v;
    open(v);
    tchart::Chart& c = v.chart.chart();
    const COLORREF colours[] = {RGB(200, 10, 10), RGB(10, 150, 20)};
    for (COLORREF colour : colours) {
        tchart::Series& s = c.series(c.addSeries(0));
        s.setColor(colour);
        s.setColorEachPoint(true);
        for (int i = 0; i < 5; ++i) s.addXY(i, i + 1);
    }
    const struct {
        int entry;
        int kind;
        bool eachpoint;
    } cases[] = {{1, 1, false}, {4, 5, true}, {5, 6, false}, {3, 3, false}};
    for (const auto& k : cases) {
        // Set again before each change, since an earlier case may have left it false; a false
        // found afterwards was therefore written by the type change itself. Among these entries
        // only 4, the pie, keeps it true.
        for (int i = 0; i < 2; ++i) c.series(i).setColorEachPoint(true);
        v.typebox.SetCurSel(k.entry);
        // Sent by hand, as the combo box would after a user's choice, because SetCurSel alone does
        // not notify the dialog.
        v.SendMessage(WM_COMMAND, MAKEWPARAM(ctchartexdlg::ktype, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(v.typebox.m_hWnd));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c.series(i).kind(), k.kind) << k.entry;
            EXPECT_EQ(c.series(i).color(), colours[i]) << k.entry;
            EXPECT_EQ(c.series(i).colorEachPoint(), k.eachpoint) << k.entry;
            EXPECT_EQ(c.series(i).count(), 5) << "the points stay";
        }
    }
    v.DestroyWindow();
}

TEST_F(ChartViewer, ServiceMakesShowsAndHidesTheViewer) {
    // newchartexdlg hands over an object without a window, createchartexdlg makes the window, and
    // the test destroys the window and then deletes the object.
    svcviewer& s = svc::viewer();
    CWnd* made = s.newchartexdlg();
    ASSERT_NE(dynamic_cast<ctchartexdlg*>(made), nullptr);
    main.dlg = made;
    ASSERT_EQ(s.createchartexdlg(made, nullptr), TRUE);
    EXPECT_EQ(s.createchartexdlg(made, nullptr), TRUE) << "a made window stands";
    EXPECT_EQ(s.chartvisible(made), 0);
    // Shown before the controls are hidden: IsWindowVisible is false for any child of a hidden
    // window, so the checks below would otherwise prove nothing.
    EXPECT_EQ(s.showchart(made), 0);
    EXPECT_EQ(s.chartvisible(made), 1);
    EXPECT_EQ(s.hidechartcontrols(made), 0);
    for (UINT id : {1594u, 1316u, 1595u, 1339u, 1342u, 1441u})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(made->m_hWnd, static_cast<int>(id)))) << id;
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(made->m_hWnd, ctchartexdlg::kchart)));
    EXPECT_EQ(s.chartfromsel(made, nullptr, 0, nullptr), -1);
    EXPECT_EQ(s.plotrcs(made, nullptr, 0, 0, 1), -1);
    // A sheet store plotted with its type: the viewer stays current.
    const std::string base = sheet("plot", 0, 0);
    {
        chfvkv::cffvf f((base + ".f").c_str(), (base + ".v").c_str());
        cwrcs w(&f);
        ASSERT_EQ(w.load(), 0);
        w.sethead(0, 0);
        for (int r = 2; r <= 6; ++r) w.setsd(r, 1, r * 2.0);
        ASSERT_EQ(w.save(0), 0);
        ASSERT_EQ(w.load(), 0);
        EXPECT_EQ(s.plotrcs(made, &w, 0, 0, 1), 0);
        w.save(0);
    }
    EXPECT_EQ(getcurchtwnd(), made);
    // plotrcs leaves the viewer current, whereas chartfromsel ends with none. It is cleared here
    // so that the global pointer does not outlive the object deleted below.
    setcurchtwnd(nullptr);
    auto* v = static_cast<ctchartexdlg*>(made);
    ASSERT_GE(v->chart.chart().seriesCount(), 1);
    EXPECT_EQ(v->chart.chart().series(0).kind(), 1) << "a bar chart";
    made->DestroyWindow();
    delete made;
}

// A real drawing of a worksheet selection: the series' colour shows inside
// the chart.
TEST_F(ChartViewer, DrawsTheSelection) {
    const char* cells[4][3] = {{"", "H2", "H3"}, {"L2", "4", "9"}, {"L3", "7", "2"}, {"L4", "5", "6"}};
    grid.SetRowCount(4);
    grid.SetColCount(3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetValueRange(CGXRange(static_cast<ROWCOL>(r + 1), static_cast<ROWCOL>(c + 1)), cells[r][c]);
    viewer v;
    v.real = true;
    open(v);
    v.ShowWindow(SW_SHOW);
    v.typebox.SetCurSel(1);  // Bar
    // Only the six numbers are selected, leaving out the header row and column; the two columns
    // give the two series.
    grid.SelectRange(CGXRange(2, 2, 4, 3), TRUE, FALSE);
    ASSERT_EQ(v.chartfromsel(&grid, 1, nullptr), 0);
    tchart::Chart& c = v.chart.chart();
    ASSERT_EQ(c.seriesCount(), 2);
    EXPECT_EQ(c.series(0).kind(), 1);
    const COLORREF red = RGB(220, 0, 0);
    // Coloured after the drawing, so the pending paint must be pumped through before the window is
    // grabbed.
    c.series(0).setColor(red);
    mxtest::pump();
    const mxtest::image im = mxtest::grab(v.chart.m_hWnd);
    ASSERT_GT(im.width, 0);
    int hits = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) hits += im.at(x, y) == red;
    EXPECT_GT(hits, 200) << "the bars of the first series";
    // The picture is written only when MX_RENDER_DIR is set. The directory must exist, as save
    // does not create it and its failure fails the test.
    if (const char* out = std::getenv("MX_RENDER_DIR")) {
        const mxtest::image all = mxtest::grab(v.m_hWnd);
        QImage q(all.width, all.height, QImage::Format_RGB32);
        for (int y = 0; y < all.height; ++y)
            for (int x = 0; x < all.width; ++x) {
                // COLORREF keeps red in the lowest byte and QRgb keeps blue there, so the channels
                // are taken apart and put together again.
                const COLORREF p = all.at(x, y);
                q.setPixel(x, y, qRgb(GetRValue(p), GetGValue(p), GetBValue(p)));
            }
        EXPECT_TRUE(q.save((std::string(out) + "/chartviewer.png").c_str()));
    }
    v.DestroyWindow();
}

}  // namespace
