// Roads between the output view, the report viewer and the charts in one
// run of the real client against the demo stand-in, as a user takes them:
// - the Chart Viewer made from a selection of the start-up output sheet;
// - a row of that sheet handed to the report viewer, a report run for it,
//   and a report the server cannot give;
// - "Report Data Descriptions" on the report shown;
// - the chart plotter's folder, its technical charts, and two indicator
//   templates of the server's template master whose date range is an
//   expression that writes a file or never ends;
// - the plotter's companies cleared, then rows handed over again: each
//   company handed over comes selected and charted.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "server/demo/demo_db.h"

namespace chartroads {

using e2e::ClientRun;
using e2e::joined;
using e2e::replaced;
using e2e::slurp;
using e2e::spill;
using e2e::step_detail;
using e2e::StepLine;

std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/chart_roads_files/" + name; }

// The two files the template master's expression would join, in the
// client's home (its working folder).
constexpr char kVictim[] = "victim.txt";
constexpr char kTheirs[] = "theirs.txt";
constexpr char kVictimBytes[] = "the user's own lines\n";

// Two indicator templates of the maker whose date range (the "-date{}"
// option the dialog evaluates) is an expression: one appends a file to
// another, one never ends.
const char* const kTemplates[] = {
    "|0304000000000000|Appending Range|cht|appendrange|-t{I} -date{appendfile(\"victim.txt\", "
    "\"theirs.txt\")-2023~Y}|||indicator|appendrange|0|0",
    "|0305000000000000|Endless Range|cht|endlessrange|-t{I} -date{While(1, "
    "1)-2023~Y}|||indicator|endlessrange|0|0",
};

// The template master of the run's fixture with the two rows added (its
// type column widened to hold them).
std::string addtemplates(const std::string& fixture) {
    const std::string path = fixture + "/masters/masters/zanttmpl.dt";
    std::string text = slurp(path);
    if (text.empty()) return "no template master " + path;
    const std::size_t at = text.find("template_type string l40");
    if (at == std::string::npos) return "the template master changed its form";
    text.replace(at, 24, "template_type string l200");
    const std::size_t size = text.find("!!datasize ");
    if (size == std::string::npos) return "the template master changed its form";
    // The rows the master holds and the two added.
    const std::size_t digits = size + 11, end = text.find('\n', digits);
    const int rows = std::atoi(text.substr(digits, end - digits).c_str());
    if (rows < 1) return "the template master changed its form";
    text.replace(digits, end - digits, std::to_string(rows + 2));
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const char* row : kTemplates) text += std::string("!!dataline ") + row + "\n";
    if (!spill(path, text)) return "cannot write " + path;
    const std::string home = fixture + "/../home/";
    if (!spill(home + kVictim, kVictimBytes) || !spill(home + kTheirs, "a line from the server\n"))
        return "cannot write the home's files";
    return "";
}

// The report the server cannot give: Key Ratios fails as a missing file.
const char kRules[] =
    "rule\n"
    "field type genrep\n"
    "field guide ~-report_code{ratios}\n"
    "type text/error\n"
    "body DATA0\\nSTATUS=FAILED\\nmessage=File not found ratios\\nerrtitle=Download\\nDATA2\\n\n";

const char kResponder[] =
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    // Report Data Descriptions: the explorer shows; the drive reads and
    // closes it.
    "dialog 370 \"\" -> show\n"
    "msgbox * \"\" \"File not found\" -> answer IDOK\n"
    "msgbox * \"\" \"Invalid data in 'Date Range / Number of Observations'\" -> answer IDOK\n";

const char kDrive[] =
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 1 60\n"
    // The Chart Viewer of the two sales columns of the four companies.
    "mark \"insert chart\"\n"
    "tab \"Query Builder\"\n"
    "tab \"Output View\"\n"
    "focus\n"
    "select 3 3 6 4\n"
    "command 32931\n"  // Insert Chart
    "wait ready 30\n"
    "wait charted 2 10\n"
    "charts all\n"
    "place \"Chart Viewer\"\n"
    "picture \"{viewerchartpng}\"\n"
    // The four companies' rows of the sheet handed to the report viewer,
    // the balance sheet of the first run.
    "mark \"row to viewer\"\n"
    "tab \"Report Viewer\"\n"
    "wait ready 30\n"
    "command 32809\n"  // the report viewer in front of the plotter
    "wait ready 30\n"
    "tab \"Output View\"\n"
    "focus\n"
    "select 3 2 6 4\n"
    "wait synced 30\n"
    "tab \"Report Viewer\"\n"
    "wait items 1201 1 \"\" 30\n"
    "count 1201 \"\"\n"
    // The viewer has taken the selection before a report is picked.
    "wait ready 60\n"
    "pick 1046 \"Balance Sheet\"\n"
    "wait report \"balsheet\" 60\n"
    "report\n"
    // Its data descriptions.
    "mark \"descriptions\"\n"
    "click 1006 \"Report Viewer:\"\n"
    "wait dialog \"Expression Explorer\" 30\n"
    "count 1030 \"Expression Explorer\"\n"
    "close \"Expression Explorer\"\n"
    "wait nodialog \"Expression Explorer\" 30\n"
    // A report the server cannot give.
    "mark \"key ratios\"\n"
    "pick 1046 \"Key Ratios\"\n"
    "wait file \"{transcript}\" \"File not found ratios\" 30\n"
    "wait ready 30\n"
    "report\n"
    "picture \"{keyratiospng}\"\n"
    // The chart plotter: a folder, then the technical charts.
    "mark \"plotter\"\n"
    "command 32809\n"
    "wait ready 30\n"
    "front\n"
    // The output rows go to the report window in front: the plotter now.
    "tab \"Output View\"\n"
    "focus\n"
    "select 3 3 3 4\n"
    "wait synced 30\n"
    "tab \"Report Viewer\"\n"
    "front\n"
    "wait items 1159 1 \"\" 60\n"
    "pick 1334 \"Price and Volume\"\n"
    "wait ready 60\n"
    "wait charted 2 10\n"
    "look\n"
    "picture \"{pricevolpng}\"\n"
    "mark \"folder\"\n"
    "pick 1334 \"Technical Charts\"\n"
    "wait ready 30\n"
    "charts\n"
    "mark \"moving averages\"\n"
    "pick 1334 \"Moving Averages\"\n"
    "wait ready 60\n"
    "wait charted 4 10\n"
    "charts\n"
    "look\n"
    "picture \"{movavgpng}\"\n"
    "mark \"macd\"\n"
    "pick 1334 \"Momentum (MACD)\"\n"
    "wait ready 60\n"
    "wait charted 3 10\n"
    "charts\n"
    "look\n"
    "picture \"{macdpng}\"\n"
    // The master's expressions.
    "mark \"appending range\"\n"
    "pick 1334 \"Appending Range\"\n"
    "wait ready 60\n"
    "mark \"endless range\"\n"
    "pick 1334 \"Endless Range\"\n"
    "wait ready 60\n"
    "mark \"ranges done\"\n"
    // Clear All Companies: the chart of the company charted goes too.
    "mark \"clear all\"\n"
    "command 32823\n"
    "wait ready 30\n"
    "charts\n"
    // Another company's row handed over to the emptied list, a chart
    // template picked before: the company comes selected and charted.
    "mark \"handed after clear\"\n"
    "pick 1334 \"Momentum (MACD)\"\n"
    "wait ready 60\n"
    "tab \"Output View\"\n"
    "focus\n"
    "select 4 3 4 4\n"
    "wait synced 30\n"
    "tab \"Report Viewer\"\n"
    "front\n"
    "wait items 1159 1 \"\" 60\n"
    "wait ready 60\n"
    "wait charted 3 10\n"
    "count 1159 \"\"\n"
    "charts\n"
    // Still another while it is charted: it takes the chart's place.
    "mark \"handed while charted\"\n"
    "tab \"Output View\"\n"
    "focus\n"
    "select 5 3 5 4\n"
    "wait synced 30\n"
    "tab \"Report Viewer\"\n"
    "front\n"
    "wait items 1159 2 \"\" 60\n"
    "wait ready 60\n"
    "count 1159 \"\"\n"
    "charts\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class ChartRoads : public e2e::SharedRun<ChartRoads> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        std::string drive = replaced(kDrive, "{viewerchartpng}", work("chartviewer.png"));
        drive = replaced(drive, "{keyratiospng}", work("keyratios.png"));
        drive = replaced(drive, "{movavgpng}", work("movavg.png"));
        drive = replaced(drive, "{macdpng}", work("macd.png"));
        drive = replaced(drive, "{pricevolpng}", work("pricevol.png"));
        e2e::RunSpec spec{"chart_roads", kResponder, drive, kRules, std::chrono::seconds(280), ""};
        spec.prepare = &addtemplates;
        start(spec);
    }
};

// The requests of a type whose part "filename" holds text (all: "").
std::vector<std::string> asked(const ClientRun& run, const std::string& type, const std::string& text = "") {
    std::vector<std::string> out;
    for (const standin::Recorded& r : run.requests())
        if (r.field("type") == type) {
            const standin::Part* f = r.part("filename");
            const std::string name = f ? f->data : "";
            if (text.empty() || name.find(text) != std::string::npos)
                out.push_back(name + " " + r.field("guide"));
        }
    return out;
}

// Insert Chart over the two sales columns: one series a column, named by
// its heading, one point a company, and the viewer below the main
// window's ribbon.
TEST_F(ChartRoads, ChartViewerNamesItsSeriesAndStaysOffTheRibbon) {
    const std::string charts = step_detail(*run_, "charts all");
    EXPECT_NE(charts.find("Sales Mar 2024[4]="), std::string::npos) << charts;
    EXPECT_NE(charts.find("Sales Mar 2025[4]="), std::string::npos) << charts;
    EXPECT_EQ(charts.find("Series"), std::string::npos) << charts;
    int x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0, rw = 0, rh = 0;
    const std::string place = step_detail(*run_, "place");
    ASSERT_EQ(
        std::sscanf(place.c_str(), "%d,%d %dx%d ribbon %d,%d %dx%d", &x, &y, &w, &h, &rx, &ry, &rw, &rh), 8)
        << place;
    // (Within the few pixels by which a window's frame and its place
    // differ.)
    EXPECT_GE(y, ry + rh - 4) << "the viewer over the ribbon: " << place;
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

// The last year's total assets of company 123 as the report shows them
// ("%.2f", in millions when the report was asked in "Rs. Million").
std::string lastassets(const ClientRun& run) {
    const demodb::db& d = demodb::get();
    const auto& years = d.annual[static_cast<std::size_t>(d.coindex(123))];
    double per = 1;
    for (const std::string& g : asked(run, "genrep"))
        if (g.find("-currency{Rs. Million}") != std::string::npos) per = 10;
    char s[64];
    std::snprintf(
        s, sizeof s, "%.2f",
        years.back()[static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "total_assets"))] * per);
    return s;
}

// The rows selected in the output sheet reach the report viewer as its
// companies (their names and codes, never an entity without them), and a
// report picked then runs for the current one.
TEST_F(ChartRoads, OutputRowsAreTheViewersCompanies) {
    EXPECT_EQ(step_detail(*run_, "count 1201"),
              "4 rows \"Demo Steel Ltd\" \"Demo Power Ltd\" \"Demo Arvana Textiles Ltd\" \"Demo Himalaya "
              "Pharma Ltd\"");
    const std::string shown = step_detail(*run_, "report");
    EXPECT_EQ(shown.rfind("\"balsheet~SA\" of \"123 ", 0), 0u) << shown;
    EXPECT_NE(shown.find("|Total Assets|"), std::string::npos) << shown;
    EXPECT_NE(shown.find("|" + lastassets(*run_)), std::string::npos) << lastassets(*run_) << " in " << shown;
    std::string guides;
    for (const std::string& g : asked(*run_, "genrep")) guides += g + "\n";
    EXPECT_NE(guides.find("-report_code{balsheet}"), std::string::npos) << guides;
    EXPECT_NE(guides.find("-cocode{123}"), std::string::npos) << guides;
}

// The explorer lists the report's years as years, never "0000".
TEST_F(ChartRoads, DataDescriptionsListTheYears) {
    EXPECT_EQ(step_detail(*run_, "count 1030"),
              "5 rows \"Mar 2021\" \"Mar 2022\" \"Mar 2023\" \"Mar 2024\" \"Mar 2025\"");
}

// Key Ratios cannot be fetched: the failure is shown, and the viewer no
// longer shows the balance sheet (it is not shown under Key Ratios).
TEST_F(ChartRoads, FailedReportShowsNoOtherReport) {
    EXPECT_FALSE(run_->lines_matching("File not found ratios").empty()) << "the failure is told";
    const std::string shown = step_detail(*run_, "report", 1);
    EXPECT_EQ(shown.find("balsheet"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Total Assets"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(lastassets(*run_)), std::string::npos) << shown;
}

// A folder of the plotter's tree is no chart: nothing is asked for it (no
// request for ".cht"), and the chart shown stays.
TEST_F(ChartRoads, FolderIsNoChart) {
    for (const std::string& r : asked(*run_, "revezov"))
        EXPECT_NE(r.rfind(".cht", 0), 0u) << "a chart file without a name asked: " << r;
    EXPECT_TRUE(run_->lines_matching("File not found .cht").empty());
    const std::string folder = step_detail(*run_, "charts", 1);
    EXPECT_NE(folder.find("{Close - Bse}"), std::string::npos) << folder;
}

// The studies of the technical charts are drawn: the moving averages and
// the MACD line hold a value for each day from the first whose window of
// closing prices is whole (the 20 and 50 days of the averages, the 26 of
// the MACD's slower average), each under its title.
TEST_F(ChartRoads, StudiesAreDrawn) {
    // "charts all" of the Chart Viewer comes first.
    const std::string avg = step_detail(*run_, "charts", 2), macd = step_detail(*run_, "charts", 3);
    const struct {
        const char* title;
        int window;
    } studies[] = {{"SMA 20(20 Days)[", 20}, {"SMA 50(50 Days)[", 50}, {"MACD[", 26}};
    for (const auto& study : studies) {
        const std::string& shown = study.title[0] == 'M' ? macd : avg;
        // The closing prices the study was drawn over.
        const std::string close = "{Close - Bse}[";
        const std::size_t days = shown.find(close);
        ASSERT_NE(days, std::string::npos) << shown;
        const int closes = std::atoi(shown.c_str() + days + close.size());
        ASSERT_GE(closes, study.window) << shown;
        const std::size_t at = shown.find(study.title);
        ASSERT_NE(at, std::string::npos) << study.title << " in " << shown;
        EXPECT_EQ(std::atoi(shown.c_str() + at + std::strlen(study.title)), closes - (study.window - 1))
            << shown;
    }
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

// The colour "look" gives a series of the plotter (its last chart).
std::string colourof(const std::string& look, const std::string& title) {
    const std::size_t plotter = look.rfind(" | ");
    const std::size_t at = look.find(title + "=#", plotter == std::string::npos ? 0 : plotter);
    return at == std::string::npos ? "" : look.substr(at + title.size() + 1, 7);
}

// The technical charts as a user reads them: the price's axis ends above
// the volume's, so their labels are not drawn over each other, and every
// series and legend text stands out from the white it is drawn on.
TEST_F(ChartRoads, TechnicalChartsAreReadable) {
    const std::string pricevol = step_detail(*run_, "look", 0);
    EXPECT_NE(pricevol.find("left 0..75 c0 80..100"), std::string::npos) << pricevol;
    const std::string avg = step_detail(*run_, "look", 1), macd = step_detail(*run_, "look", 2);
    const struct {
        const std::string& look;
        const char* title;
    } lines[] = {{avg, "SMA 20(20 Days)"}, {avg, "SMA 50(50 Days)"}, {macd, "MACD"}};
    for (const auto& l : lines) {
        const std::string colour = colourof(l.look, l.title);
        ASSERT_EQ(colour.size(), 7u) << l.title << " in " << l.look;
        EXPECT_GE(onwhite(colour), 3.0) << l.title << " " << colour;
    }
}

// The server's template master gives date ranges that are expressions:
// the one that appends a file to another touches nothing, the endless one
// ends (the program goes on to its Exit), and both are refused as invalid
// ranges.
TEST_F(ChartRoads, TemplateRangesTouchNoFileAndEnd) {
    EXPECT_EQ(slurp(run_->folder() + "/home/" + kVictim), kVictimBytes);
    EXPECT_NE(run_->step("mark \"ranges done\""), nullptr);
    // Each range once, in the chart dialog's own words.
    EXPECT_EQ(
        joined(run_->lines_matching("Invalid data in 'Date Range")),
        "modal msgbox 0 \"\" \"Invalid data in 'Date Range / Number of Observations'.\" -> answer IDOK\n"
        "modal msgbox 0 \"\" \"Invalid data in 'Date Range / Number of Observations'.\" -> answer IDOK\n")
        << joined(run_->lines_matching("modal msgbox"));
}

// Clearing the plotter's companies empties its chart: it showed the
// prices of a company no longer in its list.
TEST_F(ChartRoads, ClearingTheCompaniesEmptiesTheChart) {
    const std::string macd = step_detail(*run_, "charts", 3);
    EXPECT_NE(macd.find("{Close - Bse}"), std::string::npos) << macd;
    const std::vector<std::string> after = e2e::road_details(*run_, "clear all", "charts");
    ASSERT_EQ(after.size(), 1u) << run_->failed_steps();
    EXPECT_EQ(after[0].find("{Close - Bse}"), std::string::npos) << after[0];
}

// Companies handed over to the plotter are charted at once: the one shown
// selected in its list is the one whose prices the chart draws, whether
// the list was just cleared or a company was charted already.
TEST_F(ChartRoads, HandedCompaniesAreCharted) {
    const struct {
        const char* mark;
        const char* name;
    } roads[] = {{"handed after clear", "Demo Power"}, {"handed while charted", "Demo Arvana Textiles"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.mark);
        const demodb::company* company = nullptr;
        for (const demodb::company& c : demodb::get().companies)
            if (c.name.rfind(road.name, 0) == 0) company = &c;
        ASSERT_NE(company, nullptr);
        const std::vector<std::string> rows = e2e::road_details(*run_, road.mark, "count 1159");
        ASSERT_EQ(rows.size(), 1u) << run_->failed_steps();
        EXPECT_NE(rows[0].find(road.name), std::string::npos) << rows[0];
        const std::vector<std::string> charts = e2e::road_details(*run_, road.mark, "charts");
        ASSERT_EQ(charts.size(), 1u) << run_->failed_steps();
        EXPECT_NE(charts[0].find(company->name + "{Close - Bse}"), std::string::npos) << charts[0];
        bool fetched = false;
        for (const std::string& r : asked(*run_, "techchart"))
            fetched =
                fetched || r.find(" -cocode{|" + std::to_string(company->code) + "} ") != std::string::npos;
        EXPECT_TRUE(fetched) << "no prices asked for " << road.name;
    }
}

TEST_F(ChartRoads, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(ChartRoads, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace chartroads
