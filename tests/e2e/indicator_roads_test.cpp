// The chart plotter's indicator charts, each in one run of the real client
// against the demo stand-in, as a user takes it: a demo company found by
// its name and handed to the report windows, then "Key Figures" (in another
// run "Quarterly Key Figures") picked in the plotter's templates. The
// plotter asks the server for the chart ("indchart") and draws the report
// code of its answer: the company's sales of the last ten years (eight
// quarters), as the demo database has them. Each run ends by the program's
// own Exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "server/demo/demo_db.h"

namespace indicatorroads {

using e2e::chart_series;
using e2e::ClientRun;
using e2e::step_detail;
using e2e::StepLine;

const char kResponder[] =
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    // The server's reason for a chart it cannot draw.
    "msgbox * \"\" \"No figures of\" -> answer IDOK\n";

const char kDrive[] =
    "wait ready 150\n"
    // A demo company found by its name in the query builder and handed to
    // the report windows.
    "open \"Select Company by Name\"\n"
    "wait ready 90\n" E2E_HAND_OVER_DEMO_STEEL
    // The chart plotter in front with the company in its list: the
    // indicator chart of a template of the server's template master.
    "mark \"key figures\"\n"
    "tab \"Report Viewer\"\n"
    "wait ready 60\n"
    "wait items 1159 1 \"\" 30\n"
    "front\n"
    "count 1159 \"\"\n"
    "pick 1334 \"{template}\"\n"
    "wait ready 60\n"
    "wait charted 1 30\n"
    "charts all\n"
    "axes\n"
    // A range of years the database does not have: the server's reason
    // is shown, and the chart is left empty.
    "mark \"no period\"\n"
    "type 1690 \"2030-2031\" \"Chart Plotter:\"\n"
    "click 1169 \"Chart Plotter:\"\n"
    "wait file \"{transcript}\" \"No figures of\" 30\n"
    "wait ready 30\n"
    "charts\n"
    "mark \"charted\"\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

std::string drive(const std::string& name) { return e2e::replaced(kDrive, "{template}", name); }

class IndicatorRoads : public e2e::SharedRun<IndicatorRoads> {
protected:
    static void SetUpTestSuite() {
        start(e2e::RunSpec{"indicator_roads", kResponder, drive("Key Figures"), "", std::chrono::seconds(200),
                           ""});
    }
};

class IndicatorRoadsQuarterly : public e2e::SharedRun<IndicatorRoadsQuarterly> {
protected:
    static void SetUpTestSuite() {
        start(e2e::RunSpec{"indicator_roads_quarterly", kResponder, drive("Quarterly Key Figures"), "",
                           std::chrono::seconds(200), ""});
    }
};

// The indicator chart commands the client uploaded.
std::vector<std::string> asked(const ClientRun& run) {
    std::vector<std::string> out;
    for (const standin::Recorded& r : run.requests())
        if (r.field("work") == "ug" && r.field("type") == "indchart")
            if (const standin::Part* f = r.part("filename")) out.push_back(f->data);
    return out;
}

// What a template's run should show: the template, what the command
// holds, the series' title (in Rs. Crore) and its values in Rs. Crore.
struct road {
    const char* title;
    std::vector<std::string> parts;
    const char* series;
    std::vector<double> figures;
};

// Picking the template asks the server once for the company's chart of the
// template's first indicator over its periods, and the plotter shows one
// series, the company's figures period by period as the database has them
// (in the currency the client asked for), nothing else.
void check(const ClientRun& run, const road& r) {
    EXPECT_EQ(step_detail(run, "count 1159"), "1 rows \"Demo Steel Ltd.\"");
    EXPECT_EQ(step_detail(run, "pick 1334"), "\"" + std::string(r.title) + "\"");
    const std::vector<std::string> commands = asked(run);
    ASSERT_FALSE(commands.empty());
    const std::string& c = commands[0];
    EXPECT_EQ(c.rfind("DATA0\nIndicatorChart -iszant{1} -rptfile{", 0), 0u) << c;
    EXPECT_NE(c.find("-gtitle{" + std::string(r.title) + "} "), std::string::npos) << c;
    for (const std::string& part : r.parts) EXPECT_NE(c.find(part), std::string::npos) << part << " in " << c;
    const bool millions = c.find("-currency{Rs. Million}") != std::string::npos;
    EXPECT_TRUE(millions || c.find("-currency{Rs. Crore}") != std::string::npos) << c;

    const std::string charts = step_detail(run, "charts all");
    EXPECT_NE(charts.find(" 1 series: "), std::string::npos) << charts;
    const std::vector<double> shown =
        chart_series(charts, std::string(r.series) + (millions ? " (Rs. Million)" : " (Rs. Crore)"));
    ASSERT_EQ(shown.size(), r.figures.size()) << charts;
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], r.figures[i] * (millions ? 10 : 1), 0.005) << "period " << i;

    // The value axis spans the points, none cut off at its ends.
    const std::string axes = step_detail(run, "axes");
    double lo = 0, hi = 0;
    ASSERT_EQ(std::sscanf(axes.c_str(), "left %lf to %lf", &lo, &hi), 2) << axes;
    for (double v : shown) {
        EXPECT_LT(lo, v) << axes;
        EXPECT_GT(hi, v) << axes;
    }
}

// The company's figures of an indicator in every period, oldest first.
std::vector<double> figures(const std::vector<std::vector<std::vector<double>>>& table,
                            const std::vector<demodb::indicator>& inds, const char* name) {
    const demodb::db& d = demodb::get();
    std::vector<double> out;
    for (const auto& period : table[static_cast<std::size_t>(d.coindex(123))])
        out.push_back(period[static_cast<std::size_t>(demodb::findind(inds, name))]);
    return out;
}

TEST_F(IndicatorRoads, KeyFiguresShowTheCompanysSales) {
    check(*run_, {"Key Figures",
                  {"-rptfile{keyfig}", "-cocode{123} ", "-gfreq{Y} ", "-gdate{10} ",
                   "-seriesdata{@Series 1|sales|Sales|Bar|", "@Series 2|None|None|Bar|"},
                  "Sales",
                  figures(demodb::get().annual, demodb::annualinds(), "sales")});
}

// A range without a period of the database: the client shows the
// server's reason in a message box titled by its errtitle, and draws
// nothing.
TEST_F(IndicatorRoads, AChartTheServerCannotDrawIsExplained) {
    const std::vector<std::string> commands = asked(*run_);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_NE(commands[1].find(" -gfreq{} "), std::string::npos) << commands[1];
    EXPECT_NE(commands[1].find(" -gdate{2030-2031} "), std::string::npos) << commands[1];
    const std::string said = e2e::joined(run_->lines_matching("No figures of"));
    EXPECT_NE(said.find("Merovanix - Chart"), std::string::npos) << said;
    EXPECT_NE(said.find("No figures of Sales from 2030-2031"), std::string::npos) << said;
    const std::string after = step_detail(*run_, "charts", 1);
    EXPECT_NE(after.find(" 0 series"), std::string::npos) << after;
}

TEST_F(IndicatorRoads, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(IndicatorRoads, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(e2e::joined(run_->pending_lines()), "");
    EXPECT_EQ(e2e::joined(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

TEST_F(IndicatorRoadsQuarterly, QuarterlyKeyFiguresShowTheCompanysQuarterlySales) {
    check(*run_, {"Quarterly Key Figures",
                  {"-rptfile{quarter}", "-cocode{123} ", "-gfreq{Q} ", "-gdate{8} ",
                   "-seriesdata{@Series 1|q_sales|Quarterly Sales|Bar|", "@Series 2|None|None|Bar|"},
                  "Quarterly Sales",
                  figures(demodb::get().interim, demodb::interiminds(), "q_sales")});
}

TEST_F(IndicatorRoadsQuarterly, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(IndicatorRoadsQuarterly, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace indicatorroads
