// The chart output sheet on the real chart control: made through the
// registry, its verbs read back from the chart model, printing twice to
// PDF, the status texts of mouse moves, a click bringing it to front and
// the arrow keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/rtc.h"
#include "mfc/base/restables.h"
#include "mfc/frame/statusbar.h"
#include "mfc/wnd/print.h"
#include "output/outdvchart.h"
#include "pdftools.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "win32/ui.h"
#include "textutil/strwarn.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A page that counts its paints.
struct page : CWnd {
    int paints = 0;
    afx_msg void OnPaint() {
        // Needed even though nothing is drawn: it validates the update region. Without it WM_PAINT
        // would keep coming and the count would mean nothing.
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(page, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class ChartSheet : public ::testing::Test {
protected:
    CWnd host;
    page pg;
    CMFCStatusBar bar;
    // The application's main window from before the test; SetUp puts host in its place and
    // TearDown puts it back.
    CWnd* oldmain = nullptr;
    mxtest::TempDir dir;
    // Sheets that TearDown releases. A test that frees a sheet itself must take it out of here
    // first.
    std::vector<coutdvchart*> made;

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 520),
                                  nullptr, 0));
        ASSERT_TRUE(pg.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 660, 440), &host, 5064));
        static const UINT panes[] = {ID_SEPARATOR};
        ASSERT_TRUE(bar.Create(&host));
        // The single pane has index 0, the one the mouse test reads.
        ASSERT_TRUE(bar.SetIndicators(panes, 1));
        oldmain = theapp.m_pMainWnd;
        theapp.m_pMainWnd = &host;
    }
    void TearDown() override {
        // The sheets go while the page they sit on still exists; destroying host takes the page
        // with it.
        for (coutdvchart* s : made) s->release();
        // Put back before host is destroyed, so that the application does not keep a pointer to a
        // dead window.
        theapp.m_pMainWnd = oldmain;
        host.DestroyWindow();
        mxtest::pump();
    }
    // A sheet made by the registry on the page, 600 x 400, with three line
    // series of twelve points over 0..22 ("Sales" the first, labelled).
    coutdvchart* makesheet() {
        cvu::cv* unit = nullptr;
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // On failure the caller gets nullptr and has to check it.
        EXPECT_EQ(rtccreate(rtcout, "Chart", &unit, &pg, "Chart|outdu"), 0);
        auto* s = dynamic_cast<coutdvchart*>(unit);
        if (!s) return nullptr;
        made.push_back(s);
        cvu::cmd(s, "setparent", static_cast<CWnd*>(&pg));
        s->MoveWindow(0, 0, 600, 400);
        tchart::Chart& c = s->chart();
        for (int k = 0; k < 3; ++k) {
            // Point i of series k lies at x = 2i, y = (7i + 3k) % 10 + 1, so y runs from 1 to 10.
            // Point 3 of "Sales" is x 6, y 2, label "Q3", which the mouse test looks for.
            tchart::Series& series = c.series(c.addSeries(1));
            if (k == 0) series.setTitle("Sales");
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            for (int i = 0; i < 12; ++i)
                series.addXY(i * 2, (i * 7 + k * 3) % 10 + 1, "Q" + std::to_string(i));
            MX_STRING_WARNINGS_ON
        }
        return s;
    }
};

TEST_F(ChartSheet, CreationNeedsANameAndAType) {
    struct row {
        const char* text;
        int rc;
    };
    // The text must have exactly two parts, name and type, split by a bar; one part, three parts
    // and an empty text are refused.
    for (const row& r : {row{"Chart|outdu", 0}, row{"Chart", -1}, row{"Chart|outdu|x", -1}, row{"", -1}}) {
        // Starts as a pointer that is not null, so the check below proves that a refused creation
        // sets it to null and does not merely leave it alone.
        cvu::cv* unit = reinterpret_cast<cvu::cv*>(1);
        EXPECT_EQ(rtccreate(rtcout, "Chart", &unit, &pg, r.text), r.rc) << r.text;
        if (r.rc != 0) {
            EXPECT_EQ(unit, nullptr) << r.text;  // freed by the factory (the sanitizer sees leaks)
            continue;
        }
        auto* s = dynamic_cast<coutdvchart*>(unit);
        ASSERT_NE(s, nullptr);
        // Noted before the ASSERTs that follow, so that the sheet is released even when one of
        // them ends the test.
        made.push_back(s);
        EXPECT_STREQ(s->name(), "Chart");
        EXPECT_STREQ(s->type(), "outdu");
        CWnd* w = nullptr;
        EXPECT_EQ(s->getcwnd(&w), 0);
        ASSERT_NE(w, nullptr);
        EXPECT_NE(dynamic_cast<CTCHTChart*>(w), nullptr);
        EXPECT_EQ(w->GetDlgCtrlID(), 1431);
        EXPECT_EQ(w->GetParent(), &pg);
        EXPECT_EQ(s->getcwnd(nullptr), -1);
        // Verbs no class of the sheet knows.
        char buf[coutv::kpath] = {};
        EXPECT_EQ(cvu::cmdr(s, buf, "getrcspath"), -1);
        EXPECT_EQ(cvu::cmd(s, "update", ""), -1);
        EXPECT_EQ(cvu::cmd(s, "Canzoom"), -1);
    }
}

TEST_F(ChartSheet, VerbsReadBackFromTheChart) {
    coutdvchart* s = makesheet();
    ASSERT_NE(s, nullptr);
    tchart::Chart& c = s->chart();
    // A mixed start tells the two toggles apart: shhoriaxis flips the grid of the left axis and
    // shvertaxis that of the bottom axis, each leaving the other as it was.
    c.axes().left().gridPen().setVisible(false);
    c.axes().bottom().gridPen().setVisible(true);
    // Taken before any zoom: zoomin must end up inside this range, and zoomout must start below
    // it.
    const double bmin = c.axes().bottom().minimum(), bmax = c.axes().bottom().maximum();
    const auto legend = [&c](bool shown, int at) {
        return c.legend().visible() == shown && c.legend().alignment() == at;
    };
    struct step {
        const char* verb;
        // -1 could not stand for "none", as it is a real argument: legend -1 hides the legend.
        int arg;  // -100: none
        int rc;
        std::function<bool()> check;
    };
    // The rows share one chart and build on each other, so their order matters. The first shlegend
    // finds place 2 because legend 2 came earlier, and the second 3dview undoes the first. canzoom
    // answers 0 for lines, but -1 once the series are of type 5 or the chart is empty.
    const step steps[] = {
        {"canzoom", -100, 0, [] { return true; }},
        {"legend", 2, 0, [&] { return legend(true, 2); }},
        {"legend", -1, 0, [&] { return !c.legend().visible(); }},
        {"shlegend", -100, 0, [&] { return legend(true, 2); }},  // again at its last place
        {"legend", 0, 0, [&] { return legend(true, 0); }},
        {"shlegend", -100, 0, [&] { return !c.legend().visible(); }},
        {"shhoriaxis", -100, 0,
         [&] { return c.axes().left().gridPen().visible() && c.axes().bottom().gridPen().visible(); }},
        {"shvertaxis", -100, 0,
         [&] { return c.axes().left().gridPen().visible() && !c.axes().bottom().gridPen().visible(); }},
        {"shhoriaxis", -100, 0, [&] { return !c.axes().left().gridPen().visible(); }},
        {"shbothaxis", -100, 0,
         [&] { return c.axes().left().gridPen().visible() && c.axes().bottom().gridPen().visible(); }},
        {"shnoneaxis", -100, 0,
         [&] { return !c.axes().left().gridPen().visible() && !c.axes().bottom().gridPen().visible(); }},
        {"3dview", -100, 0, [&] { return c.aspect().view3D(); }},
        {"3dview", -100, 0, [&] { return !c.aspect().view3D(); }},
        {"zoomin", -100, 0,
         [&] {
             return c.zoom().isZoomed() && c.axes().bottom().minimum() > bmin &&
                    c.axes().bottom().maximum() < bmax;
         }},
        {"zoomnormal", -100, 0, [&] { return !c.zoom().isZoomed() && c.axes().bottom().automatic(); }},
        {"zoomout", -100, 0, [&] { return c.zoom().isZoomed() && c.axes().bottom().minimum() < bmin; }},
        {"zoomnormal", -100, 0, [&] { return !c.zoom().isZoomed(); }},
        {"type", 0, 0,
         [&] {
             // Changing the type converts the three series in place: each becomes kind 0 with
             // visible points of style 1, and the count stays 3.
             for (int i = 0; i < 3; ++i) {
                 const tchart::Pointer& p = c.series(i).asLine().pointer();
                 if (c.series(i).kind() != 0 || !p.visible() || p.style() != 1) return false;
             }
             return c.seriesCount() == 3;
         }},
        {"canzoom", -100, 0, [] { return true; }},
        {"type", 5, 0, [&] { return c.series(2).kind() == 5 && c.series(0).kind() == 5; }},
        {"canzoom", -100, -1, [] { return true; }},
        {"type", 1, 0, [&] { return c.series(1).kind() == 1; }},
        {"copy", -100, 0, [] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }},
        // A legend place the control refuses is the verb's -1, not a crash.
        {"legend", 7, -1, [] { return true; }},
        {"clear", -100, 0,
         [&] { return c.seriesCount() == 0 && c.header().text().item(0) == "Empty" && s->canprint() == 0; }},
        {"canzoom", -100, -1, [] { return true; }},
    };
    for (const step& st : steps) {
        const int rc = st.arg == -100 ? cvu::cmd(s, st.verb) : cvu::cmd(s, st.verb, st.arg);
        EXPECT_EQ(rc, st.rc) << st.verb << " " << st.arg;
        // Checked right after its verb, since the next row changes the same chart again.
        EXPECT_TRUE(st.check()) << st.verb << " " << st.arg;
    }
    EXPECT_EQ(s->activate(1), 0);
    // The editor opens modally with no series chosen.
    mxtest::responder editor{{mx::modal_kind::dialog, "Chart Properties", "", mxtest::answer(IDCANCEL)}};
    EXPECT_EQ(cvu::cmd(s, "charteditor"), 0);
    // The return value alone would not show that the editor opened; the count of requests does.
    EXPECT_EQ(editor.seen(), 1u);
}

TEST_F(ChartSheet, DeleteFreesARegisteredSheetOnly) {
    coutdvchart* s = makesheet();
    ASSERT_NE(s, nullptr);
    cvu::cmd(s, "setname", "Not A Kind");
    // Under a name that is no registered kind, delete refuses and the sheet lives on, so it can be
    // renamed and deleted below.
    EXPECT_EQ(cvu::cmd(s, "delete"), -1);
    cvu::cmd(s, "setname", "Chart");
    // The handle is kept apart because s must not be used once delete has succeeded.
    const HWND w = s->GetSafeHwnd();
    // Emptied before the delete, or TearDown would release the freed sheet a second time.
    made.clear();
    EXPECT_EQ(cvu::cmd(s, "delete"), 0);
    EXPECT_FALSE(::IsWindow(w));
    cvu::cudlr walk(cvu::koutputlist);
    // This was the only sheet alive, so after the delete the list has no valid last entry.
    EXPECT_FALSE(walk.isvalid(walk.down(cvu::cudlr::end))) << "the unit left its list";
}

TEST_F(ChartSheet, SavefileKeepsAPathAndWritesNothing) {
    coutdvchart* s = makesheet();
    ASSERT_NE(s, nullptr);
    const std::string path = dir.file("kept.cof");
    EXPECT_EQ(s->savefile(nullptr), -1);
    EXPECT_EQ(s->savefile(""), -1);
    // Success means just that the path is remembered; the failing fopen below shows that no file
    // was made.
    EXPECT_EQ(s->savefile(path.c_str()), 0);
    EXPECT_EQ(std::string(s->pathtext), path);
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(f, nullptr) << "no empty chart file";
    if (f) std::fclose(f);
    // Clearing the sheet also forgets the path kept by savefile.
    s->clear();
    EXPECT_EQ(std::string(s->pathtext), "");
}

TEST_F(ChartSheet, PrintingTwiceLeavesTheFooterAsItWas) {
    coutdvchart* s = makesheet();
    ASSERT_NE(s, nullptr);
    tchart::Title& footer = s->chart().footer();
    footer.text().add("Own footer");
    const std::vector<std::string> before = {footer.text().item(0)};
    // Hides the printers of the machine, so that the test does not depend on what is installed
    // there.
    mx::set_system_printers_visible(false);
    mx::set_default_printer("");
    for (int i = 0; i < 2; ++i) {
        const std::string pdf = dir.file("print" + std::to_string(i) + ".pdf");
        mx::modal_reply tofile;
        tofile.mode = mx::modal_reply::answer;
        tofile.code = IDOK;
        // Answers the print dialog with OK and output to a file, so the pages land in a PDF that
        // can be read back.
        tofile.print_to_file = true;
        tofile.paths = {pdf};
        {
            mxtest::responder r({{mx::modal_kind::print_dialog, "", "", tofile}});
            EXPECT_EQ(s->print(), 0);
        }
        // Printing adds a source line that shows up in the PDF. It must be gone again afterwards:
        // if it stayed, the count here would be 2.
        ASSERT_EQ(footer.text().count(), 1) << i;
        EXPECT_EQ(footer.text().item(0), before[0]);
        EXPECT_EQ(footer.alignment(), 1);
        const std::string text = mxtest::pdf_text(pdf);
        // Comes after the footer checks, so these have run for the first print even where the tool
        // is missing.
        if (text.empty()) GTEST_SKIP() << "pdftotext is missing";
        EXPECT_NE(text.find("SOURCE: Merovanix, ZANT"), std::string::npos) << text;
        EXPECT_NE(text.find("Own footer"), std::string::npos);
    }
}

TEST_F(ChartSheet, MouseMoveWritesThePointIntoTheStatusBar) {
    coutdvchart* s = makesheet();
    ASSERT_NE(s, nullptr);
    tchart::Chart& c = s->chart();
    ASSERT_EQ(cvu::cmd(s, "type", 0), 0);
    // An odd colour, set so that the check after the moves can see it go back to the default.
    c.canvas().brush().setColor(RGB(1, 2, 3));
    const tchart::Series& sales = c.series(0);
    const int px = sales.calcXPos(3), py = sales.calcYPos(3);
    const tchart::Axes& a = c.axes();
    // Inside the plot but on no point: the first series' axis values.
    const int ex = (a.left().position() + a.right().position()) / 2;
    const int ey = a.top().position() + 3;
    char empty[80];
    // Built with the series' own conversions and cut to whole numbers, so the expected text
    // follows the plot's layout instead of fixed figures.
    std::snprintf(empty, sizeof empty, " X axis: %ld Y axis: %ld",
                  static_cast<long>(sales.xScreenToValue(ex)), static_cast<long>(sales.yScreenToValue(ey)));
    struct row {
        int x, y;
        std::string want;
    };
    // Left of the plot and below it the text is "Ready". On a point it names series, label and
    // value: point 3 of "Sales" has (3 * 7) % 10 + 1 = 2.
    const row rows[] = {
        {a.left().position() - 5, (a.top().position() + a.bottom().position()) / 2, "Ready"},
        {ex, a.bottom().position() + 4, "Ready"},
        {px, py, "Series: Sales,   Q3  Y axis: 2.000 "},
        {ex, ey, empty},
    };
    for (const row& r : rows) {
        ASSERT_TRUE(mxtest::mouse_move(s->GetSafeHwnd(), r.x, r.y));
        mxtest::pump();
        EXPECT_EQ(std::string(s->statustext), r.want) << r.x << "," << r.y;
        EXPECT_EQ(std::string(bar.GetPaneText(0).GetString()), r.want);
    }
    EXPECT_EQ(c.canvas().brush().color(), tchart::kDefaultColour);

    // A date axis: 44197 is 1 January 2021 (OLE day numbers), 44259 is
    // 4 March 2021.
    c.removeAllSeries();
    tchart::Series& d = c.series(c.addSeries(0));
    d.xValues().setDateTime(true);
    // Point 2 is 44197 + 2 * 31 = 44259 with the value 12, which the text shows as day-month-year
    // without leading zeros.
    for (int i = 0; i < 5; ++i) d.addXY(44197 + i * 31, 10 + i);
    c.axes().bottom().setDateTime(true);
    // Called directly, with no mouse message, so just the text is tested here and not the status
    // bar.
    s->statusat(s->statustext, sizeof s->statustext, d.calcXPos(2), d.calcYPos(2));
    EXPECT_EQ(std::string(s->statustext), " X axis: 4-3-2021  Y axis: 12.000 ");
}

TEST_F(ChartSheet, ClickBringsTheSheetToFrontAndRepaintsItsPage) {
    coutdvchart* first = makesheet();
    coutdvchart* second = makesheet();
    ASSERT_TRUE(first && second);
    // Puts the first sheet in front, so that the click on the second has something to change.
    EXPECT_EQ(first->makeontop(), 0);
    mxtest::pump();
    // Counted after the pump, when the paints caused by making and ordering the sheets are done.
    const int paints = pg.paints;
    ASSERT_TRUE(mxtest::click_at(second->GetSafeHwnd(), 5, 5));
    mxtest::pump();
    EXPECT_EQ(second->ontop, 1);
    EXPECT_EQ(first->ontop, 0);
    EXPECT_GT(pg.paints, paints);
    // Already in front: no repaint is asked.
    const int again = pg.paints;
    ASSERT_TRUE(mxtest::click_at(second->GetSafeHwnd(), 5, 5));
    mxtest::pump();
    EXPECT_EQ(pg.paints, again);
}

TEST_F(ChartSheet, ArrowKeysScrollTheAxesWithinTheData) {
    coutdvchart* s = makesheet();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(cvu::cmd(s, "type", 0), 0);  // lines: the axes reach the data exactly
    tchart::Chart& c = s->chart();
    c.axes().bottom().setMinMax(2, 8);  // the data run from 0 to 22
    c.axes().left().setMinMax(3, 6);    // and from 1 to 10
    // Set to 0 so that the last check can show Escape bringing it back to 3.
    c.scroll().setEnable(0);
    struct row {
        UINT key;
        double bmin, bmax, lmin, lmax;
    };
    // Each row starts where the one before ended. Right moves 2..8 by 10 to 12..18; another 10
    // would pass the data's end at 22, so the range stops at 16..22 with its width of 6 kept, and
    // a third press changes nothing. Down goes to higher values on the left axis, up to lower
    // ones, within 1 to 10.
    const row rows[] = {
        {VK_RIGHT, 12, 18, 3, 6}, {VK_RIGHT, 16, 22, 3, 6}, {VK_RIGHT, 16, 22, 3, 6}, {VK_LEFT, 6, 12, 3, 6},
        {VK_LEFT, 0, 6, 3, 6},    {VK_DOWN, 0, 6, 7, 10},   {VK_UP, 0, 6, 1, 4},
    };
    for (const row& r : rows) {
        // SendMessage returns after the key has been handled, so the axes can be read at once
        // without a pump.
        s->SendMessage(WM_KEYDOWN, r.key, 0);
        EXPECT_DOUBLE_EQ(c.axes().bottom().minimum(), r.bmin) << r.key;
        EXPECT_DOUBLE_EQ(c.axes().bottom().maximum(), r.bmax) << r.key;
        EXPECT_DOUBLE_EQ(c.axes().left().minimum(), r.lmin) << r.key;
        EXPECT_DOUBLE_EQ(c.axes().left().maximum(), r.lmax) << r.key;
    }
    s->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(c.scroll().enable(), 3);
}

}  // namespace
