// The report viewer, the charts and the texts of the main windows as a
// user meets them on a small screen (1024x768), with real clicks: an
// output row clicked and handed to the report viewer (its company by
// name, a report clicked and fetched), rows charted by Insert Chart (the
// viewer inside the main window, its series named and drawn at once), the
// technical charts read (the volume's labels apart from the price's, the
// studies drawn in colours that stand out from white, every legend entry
// named); and the texts that must read whole: the downloader's and the
// planner's column titles, the navigator's titles, the ticker's line, the
// settings' sections and heading.
//
// The checks run in order on one start of the program (see README.md).
// What only the program knows (a grid's cell on the screen, the room a
// title needs, a chart's series) its drive tells when the test asks: the
// test writes a word into the gate file, the drive's step waiting for it
// goes on with the words after it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui.h"
#include "textfit.h"

namespace reportchart {

using gui::Places;
using gui::Rect;
using gui::seconds;

constexpr int kReports = 1046;       // its tree of reports
constexpr int kCharts = 1334;        // the chart plotter's tree of charts
constexpr int kViewerFront = 32809;  // the report viewer or the plotter in front
constexpr int kInsertChart = 32931;  // the output view's Insert Chart

// The drive: each group of steps waits for its word in the gate file.
const std::string kDrive = std::string(textfit::kStartDrive) +
                           "wait file \"{gate}\" \"row\" 900\n"
                           "cellrect 3 0\n"
                           "wait file \"{gate}\" \"viewer\" 900\n"
                           "wait items 1201 1 \"\" 120\n"
                           "count 1201 \"\"\n"
                           "wait file \"{gate}\" \"report\" 900\n"
                           "wait report \"balsheet\" 120\n"
                           "report\n"
                           "wait file \"{gate}\" \"rows\" 900\n"
                           "cellrect 3 0\n"
                           "cellrect 6 0\n"
                           "wait file \"{gate}\" \"chart\" 900\n"
                           "wait charted 2 120\n"
                           "charts all\n"
                           "look\n"
                           "labels\n"
                           "place \"Chart Viewer\"\n"
                           "wait file \"{gate}\" \"plotrow\" 900\n"
                           "cellrect 3 0\n"
                           "wait file \"{gate}\" \"plotted\" 900\n"
                           "wait charted 2 120\n"
                           "charts\n"
                           "look\n"
                           "wait file \"{gate}\" \"averages\" 900\n"
                           "wait charted 4 120\n"
                           "charts\n"
                           "look\n"
                           "wait file \"{gate}\" \"macd\" 900\n"
                           "wait charted 3 120\n"
                           "charts\n"
                           "look\n" +
                           textfit::kEndDrive;

struct World {
    std::unique_ptr<gui::XScreen> screen;
    std::unique_ptr<gui::Session> run;
    std::unique_ptr<textfit::Gate> gate;
    std::string skip;  // why the suite cannot run here ("" it can)
};

World& world() {
    static World w;
    return w;
}

class ReportChart : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world().screen = gui::open_screen(1024, 768, &world().skip); }
    static void TearDownTestSuite() {
        world().gate.reset();
        world().run.reset();
        world().screen.reset();
    }
    void SetUp() override {
        if (!world().skip.empty()) GTEST_SKIP() << world().skip;
    }
    static gui::XScreen& screen() { return *world().screen; }
    static gui::Session& session() { return *world().run; }
    static textfit::Gate& gate() { return *world().gate; }
    static std::string folder() { return std::string(MX_E2E_WORK) + "/report_chart"; }
    static void grab(const std::string& name) { screen().grab(folder() + "/" + name + ".png"); }
    static void click(const Rect& r) { ASSERT_TRUE(screen().click(r.cx(), r.cy())) << screen().why(); }

    // The stand-in's requests of a type whose guide holds text.
    static int asked(const std::string& type, const std::string& text) {
        int n = 0;
        for (const standin::Recorded& r : session().run.requests_now())
            if (r.field("type") == type && r.field("guide").find(text) != std::string::npos) ++n;
        return n;
    }
};

// The start: the login typed, the welcome clicked away; the start-up
// Output Downloader's column titles read whole, then Continue clicked.
TEST_F(ReportChart, TheDownloadersTitlesReadWholeAndContinueStarts) {
    std::filesystem::create_directories(folder());
    world().gate = std::make_unique<textfit::Gate>(folder() + "/gate");
    e2e::RunSpec spec;
    spec.name = "report_chart";
    spec.limit = seconds(900);
    spec.drive = e2e::replaced(kDrive, "{gate}", gate().path());
    world().run = std::make_unique<gui::Session>(screen(), spec);
    ASSERT_NO_FATAL_FAILURE(textfit::start(session(), gate(), folder()));
}

// The navigator's titles read whole: "Select Companies in Pre-defined
// Sets" among them, once its page is clicked open.
TEST_F(ReportChart, TheNavigatorsTitlesReadWhole) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    ASSERT_NO_FATAL_FAILURE(textfit::navigator(session(), folder()));
}

// "X,Y WxH" of a cell, as the drive's cellrect tells it.
Rect cell(const std::string& where) {
    Rect r;
    if (std::sscanf(where.c_str(), "%d,%d %dx%d", &r.x, &r.y, &r.w, &r.h) != 4) return Rect{};
    return r;
}

// Brings the output sheet in front, by a click on its tab.
void output_view(gui::Session& s) {
    Places p =
        s.wait_places([](const Places& p) { return p.tab("Output View") && p.menus.empty(); }, seconds(60));
    ASSERT_TRUE(p.taken);
    const Rect tab = *p.tab("Output View");
    ASSERT_TRUE(s.screen.click(tab.cx(), tab.cy()));
    p = s.wait_places([](const Places& p) { return p.caption.find("Output View") != std::string::npos; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "the output view does not come in front";
}

// Brings the report viewer (reports) or the chart plotter (plotter) in
// front, by a click on the Report Viewer tab and, when the other one shows,
// on its switch.
void report_window(gui::Session& s, bool plotter) {
    Places p = s.wait_places([](const Places& p) { return p.tab("Report Viewer") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken);
    const Rect tab = *p.tab("Report Viewer");
    ASSERT_TRUE(s.screen.click(tab.cx(), tab.cy()));
    // The caption says which one is in front.
    const auto shown = [plotter](const Places& p) {
        return p.find(plotter ? kCharts : kReports) &&
               (p.caption.find("Chart Plotter") != std::string::npos) == plotter;
    };
    p = s.wait_places([&](const Places& p) { return shown(p) || p.element(kViewerFront) || p.panel("View"); },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "no Report Viewer tab";
    if (shown(p)) return;
    ASSERT_NO_FATAL_FAILURE(textfit::click_element(s, kViewerFront, "View"));
    p = s.wait_places(shown, seconds(60));
    ASSERT_TRUE(p.taken) << "the switch does not bring " << (plotter ? "the plotter" : "the report viewer");
}

// The series of a chart as "charts" tells them: title and values.
std::vector<std::pair<std::string, std::string>> series(const std::string& charts) {
    std::vector<std::pair<std::string, std::string>> out;
    // "CAPTION" N series: T1[n]=v,...; T2[n]=...
    std::size_t at = charts.find(" series: ");
    if (at == std::string::npos) return out;
    std::string rest = charts.substr(at + 9);
    if (const std::size_t bar = rest.find(" | "); bar != std::string::npos) rest.resize(bar);
    std::istringstream in(rest);
    std::string one;
    while (std::getline(in, one, ';')) {
        if (!one.empty() && one[0] == ' ') one.erase(0, 1);
        const std::size_t open = one.find('[');
        if (open == std::string::npos) continue;
        const std::size_t eq = one.find("]=", open);
        out.emplace_back(one.substr(0, open), eq == std::string::npos ? "" : one.substr(eq + 2));
    }
    return out;
}

// The colour "look" gives a series ("#RRGGBB"; "" none), in its last chart.
std::string colourof(const std::string& look, const std::string& title) {
    const std::size_t last = look.rfind(" | ");
    const std::size_t at = look.find(title + "=#", last == std::string::npos ? 0 : last);
    return at == std::string::npos ? "" : look.substr(at + title.size() + 1, 7);
}

// WCAG 2's contrast of a colour "#RRGGBB" against white
// (https://www.w3.org/TR/WCAG21/#dfn-contrast-ratio).
double onwhite(const std::string& hex) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    const auto channel = [](long c) {
        const double s = static_cast<double>(c) / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double l =
        0.2126 * channel((v >> 16) & 255) + 0.7152 * channel((v >> 8) & 255) + 0.0722 * channel(v & 255);
    return 1.05 / (l + 0.05);
}

// The pixels of the screen within r that are coloured (a channel 100
// above another) and those of them that are yellow.
struct Shades {
    int coloured = 0, yellow = 0;
    int other = 0;  // coloured, neither red nor yellow
};
Shades shades_in(gui::XScreen& screen, const Rect& r) {
    Shades out;
    const std::vector<unsigned char> px = screen.pixels();
    if (px.size() < static_cast<std::size_t>(screen.width() * screen.height() * 3)) return out;
    for (int y = std::max(0, r.y); y < std::min(screen.height(), r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(screen.width(), r.x + r.w); ++x) {
            const unsigned char* c = &px[(static_cast<std::size_t>(y) * screen.width() + x) * 3];
            const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
            if (hi - lo <= 100) continue;
            ++out.coloured;
            const bool yellow = c[0] > 180 && c[1] > 180 && c[2] < 100;
            const bool red = c[0] > 150 && c[1] < 100 && c[2] < 100;
            out.yellow += yellow;
            out.other += !yellow && !red;
        }
    return out;
}

// The visible chart window, in the main window (the plotter's) or beside
// it (the Chart Viewer's); null none.
const gui::Window* chart_window(const Places& p, bool main) {
    for (const gui::Window& w : p.windows)
        if (w.visible && w.cls == "TChart" && w.main == main) return &w;
    return nullptr;
}

// A row of the output sheet clicked (its header) reaches the report
// viewer as its company, by name, and no company without a name comes
// with it; a report clicked in the viewer's tree is asked of the server
// for that company and shows.
TEST_F(ReportChart, AnOutputRowClickedIsTheViewersCompanyAndAReportClickedShows) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = session();
    // The output rows go to the report window in front: the viewer.
    ASSERT_NO_FATAL_FAILURE(report_window(s, false));
    ASSERT_NO_FATAL_FAILURE(output_view(s));
    const Rect row = cell(gate().ask(s, "row", "cellrect"));
    ASSERT_FALSE(row.empty()) << "no place of row 3's header";
    click(row);
    ASSERT_NO_FATAL_FAILURE(report_window(s, false));
    const std::string listed = gate().ask(s, "viewer", "count");
    grab("viewer-company");
    EXPECT_EQ(listed.rfind("1 rows ", 0), 0u) << listed;
    EXPECT_EQ(listed.find("\"\""), std::string::npos) << "a company without a name: " << listed;
    EXPECT_NE(listed.find("\"Demo Steel Ltd\""), std::string::npos) << listed;

    // The report's folder opened as a user opens it: clicked, then Right.
    Places p =
        s.wait_places([](const Places& p) { return p.part(kReports, "Financials") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no folder Financials in the viewer's tree";
    if (!p.part(kReports, "Balance Sheet")) {
        click(*p.part(kReports, "Financials"));
        ASSERT_TRUE(screen().key({"Right"}));
    }
    p = s.wait_places([](const Places& p) { return p.part(kReports, "Balance Sheet") != nullptr; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "no report Balance Sheet in the viewer's tree";
    const int before = asked("genrep", "-report_code{balsheet}");
    click(*p.part(kReports, "Balance Sheet"));
    EXPECT_TRUE(s.wait_for([&] { return asked("genrep", "-report_code{balsheet}") > before; }, seconds(120)))
        << "the click asked the server for nothing";
    const std::string shown = gate().ask(s, "report", "report");
    grab("viewer-report");
    EXPECT_NE(shown.find("balsheet"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Total Assets"), std::string::npos) << shown;
}

// Four rows of the output sheet selected by clicks on their headers (the
// second with Shift) and charted by Insert Chart: the Chart Viewer opens
// inside the main window below the ribbon, draws its lines at once in
// colours that stand out from white, names its series by the columns'
// titles and its points by the companies.
TEST_F(ReportChart, InsertChartOverSelectedRowsDrawsNamedLinesInsideTheWindow) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = session();
    ASSERT_NO_FATAL_FAILURE(output_view(s));
    const Rect first = cell(gate().ask(s, "rows", "cellrect"));
    const Rect last = cell(gate().outcome(s, "rows", "cellrect", 1));
    ASSERT_FALSE(first.empty() || last.empty());
    // Dragged from the first row's header to the last one's.
    ASSERT_TRUE(screen().tool({"xdotool", "mousemove", std::to_string(first.cx()), std::to_string(first.cy()),
                               "mousedown", "1", "mousemove", std::to_string(last.cx()),
                               std::to_string(last.cy() - 2), "mousemove", std::to_string(last.cx()),
                               std::to_string(last.cy()), "mouseup", "1"}))
        << screen().why();
    ASSERT_NO_FATAL_FAILURE(textfit::click_element(s, kInsertChart, "Chart"));
    const std::string charts = gate().ask(s, "chart", "charts");
    const std::string labels = gate().outcome(s, "chart", "labels");
    const std::string place = gate().outcome(s, "chart", "place");
    Places p = s.places();
    grab("chart-viewer");
    const std::vector<std::pair<std::string, std::string>> all = series(charts);
    ASSERT_FALSE(all.empty()) << charts;
    for (const auto& [title, values] : all) {
        EXPECT_EQ(title.rfind("Series", 0), std::string::npos) << charts;
        EXPECT_FALSE(title.empty()) << charts;
    }
    const gui::Window* chart = chart_window(p, false);
    ASSERT_NE(chart, nullptr) << "no chart window in the snapshot";
    // The lines on the screen now, without another click: coloured pixels
    // in the plot (its upper three quarters, above the axis' labels and
    // the legend); and none of them yellow, which white would hide.
    const Rect plot{chart->at.x, chart->at.y, chart->at.w, chart->at.h * 3 / 4};
    // (The window shows a moment after it is made: waited for.)
    Shades shades;
    s.wait_for(
        [&] {
            shades = shades_in(screen(), plot);
            return shades.coloured > 200 && shades.yellow == 0;
        },
        seconds(60));
    grab("chart-viewer-drawn");
    EXPECT_GT(shades.coloured, 200) << "no line is drawn";
    EXPECT_EQ(shades.yellow, 0) << "yellow on white";
    for (const char* company : {"\"Demo Steel Ltd\"", "\"Demo Himalaya Pharma Ltd\""})
        EXPECT_NE(labels.find(company), std::string::npos) << labels;
    int x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0, rw = 0, rh = 0;
    ASSERT_EQ(
        std::sscanf(place.c_str(), "%d,%d %dx%d ribbon %d,%d %dx%d", &x, &y, &w, &h, &rx, &ry, &rw, &rh), 8)
        << place;
    // Below the ribbon and inside the screen, within the few pixels of a
    // window's frame.
    EXPECT_GE(y, ry + rh - 4) << place;
    EXPECT_GE(x, -4) << place;
    EXPECT_LE(x + w, screen().width() + 4) << place;
    EXPECT_LE(y + h, screen().height() + 4) << place;
    // The viewer closed again by its menu: File, Close.
    const Rect* file = p.part(0, "menu bar File");
    ASSERT_NE(file, nullptr) << "the Chart Viewer shows no menu bar";
    click(*file);
    p = s.wait_places([](const Places& p) { return p.item("Close") != nullptr; }, seconds(30));
    ASSERT_TRUE(p.taken) << "the Chart Viewer's File menu does not open";
    click(p.item("Close")->at);
    p = s.wait_places([](const Places& p) { return !chart_window(p, false); }, seconds(30));
    EXPECT_TRUE(p.taken) << "the Chart Viewer stays";
}

// The technical charts of the plotter, each clicked in its tree: "Price
// and Volume" keeps the price's axis above the volume's (their labels
// apart); "Moving Averages" draws its averages on the screen in colours
// that stand out from white; every line of "Momentum (MACD)" is named and
// stands out from white.
TEST_F(ReportChart, TechnicalChartsReadWell) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = session();
    ASSERT_NO_FATAL_FAILURE(report_window(s, true));
    // The output row goes to the report window in front: the plotter.
    ASSERT_NO_FATAL_FAILURE(output_view(s));
    const Rect row = cell(gate().ask(s, "plotrow", "cellrect"));
    click(row);
    ASSERT_NO_FATAL_FAILURE(report_window(s, true));
    const struct {
        const char* chart;
        const char* word;
    } steps[] = {
        {"Price and Volume", "plotted"}, {"Moving Averages", "averages"}, {"Momentum (MACD)", "macd"}};
    // The charts' folder opened as a user opens it: clicked, then Right.
    Places p = s.wait_places([](const Places& p) { return p.part(kCharts, "Technical Charts") != nullptr; },
                             seconds(60));
    ASSERT_TRUE(p.taken) << "no folder Technical Charts in the plotter's tree";
    if (!p.part(kCharts, "Price and Volume")) {
        click(*p.part(kCharts, "Technical Charts"));
        ASSERT_TRUE(screen().key({"Right"}));
    }
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chart);
        p = s.wait_places([&](const Places& p) { return p.part(kCharts, step.chart) != nullptr; },
                          seconds(60));
        ASSERT_TRUE(p.taken) << "no chart " << step.chart << " in the plotter's tree";
        click(*p.part(kCharts, step.chart));
        const std::string charts = gate().ask(s, step.word, "charts");
        const std::string look = gate().outcome(s, step.word, "look");
        p = s.places();
        grab(step.word);
        const std::vector<std::pair<std::string, std::string>> all =
            series(charts.substr(charts.rfind(" | ") == std::string::npos ? 0 : charts.rfind(" | ") + 3));
        ASSERT_FALSE(all.empty()) << charts;
        const gui::Window* chart = chart_window(p, true);
        ASSERT_NE(chart, nullptr);
        for (const auto& [title, values] : all) {
            SCOPED_TRACE(title);
            EXPECT_FALSE(title.empty()) << charts;
            const std::string colour = colourof(look, title);
            ASSERT_EQ(colour.size(), 7u) << look;
            EXPECT_GE(onwhite(colour), 3.0) << colour;
        }
        EXPECT_EQ(shades_in(screen(), chart->at).yellow, 0) << "yellow on white";
        if (std::string(step.word) == "plotted") {
            // "left A..B c0 C..D": the price's span ends above the volume's.
            // (A number's "." is no end of it: the spans are split at "..".)
            const auto end_of = [&](const std::string& axis) {
                const std::size_t at = look.rfind(" " + axis + " ");
                const std::size_t dots = at == std::string::npos ? at : look.find("..", at);
                return dots == std::string::npos ? -1.0 : std::strtod(look.c_str() + dots + 2, nullptr);
            };
            const auto start_of = [&](const std::string& axis) {
                const std::size_t at = look.rfind(" " + axis + " ");
                return at == std::string::npos ? -1.0
                                               : std::strtod(look.c_str() + at + axis.size() + 2, nullptr);
            };
            ASSERT_GE(end_of("left"), 0.0) << look;
            ASSERT_GE(start_of("c0"), 0.0) << look;
            EXPECT_LE(end_of("left"), start_of("c0")) << "the price's axis runs into the volume's: " << look;
        }
        if (std::string(step.word) == "averages") {
            for (const auto& [title, values] : all) {
                if (title.rfind("SMA", 0) != 0) continue;
                EXPECT_FALSE(values.empty()) << title;
            }
            // Their lines over the price's red in its pane (the chart's
            // upper half): coloured pixels that are not red.
            const Rect pane{chart->at.x, chart->at.y, chart->at.w, chart->at.h / 2};
            EXPECT_TRUE(s.wait_for([&] { return shades_in(screen(), pane).other > 200; }, seconds(60)))
                << "the averages are not drawn";
        }
    }
}

// The planner's grids read their column titles whole.
TEST_F(ReportChart, ThePlannersTitlesReadWhole) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    ASSERT_NO_FATAL_FAILURE(textfit::planner(session(), gate(), folder()));
}

// The settings dialog, opened from the application button's menu: every
// section's name reads whole in its list, and the grid's heading "Click
// Below to Change Settings" in its header.
TEST_F(ReportChart, TheSettingsReadWhole) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    ASSERT_NO_FATAL_FAILURE(textfit::settings(session(), gate(), folder()));
}

// The ticker's line reads whole: a line wider than its room (Freeze
// Reports' long notice) moves left until its end shows; Freeze Reports is
// clicked off again.
TEST_F(ReportChart, TheTickersLongLineIsReadToItsEnd) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    ASSERT_NO_FATAL_FAILURE(textfit::ticker(session(), folder()));
}

}  // namespace reportchart
