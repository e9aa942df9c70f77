// The chart plotter's indicator chart in one run of the real client
// against the demo stand-in, as a user takes it: a demo company found by
// its name and handed to the report windows, then "Key Figures" picked in
// the plotter's templates. The plotter asks the server for the chart
// ("indchart") and draws the report code of its answer: the company's
// sales of the last ten years, as the demo database has them. The run ends
// by the program's own Exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace indicatorroads {

using demofigures::figure;
using e2e::ClientRun;
using e2e::StepLine;

const char kResponder[] = "dialog 102 \"Merovanix Notification\" -> answer IDOK\n";

const char kDrive[] =
    "wait ready 150\n"
    // A demo company found by its name in the query builder and handed to
    // the report windows.
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "key 1168 \"Demo Steel\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "key 1160 \"{Down}\"\n"
    "wait ready 90\n"
    // The chart plotter in front with the company in its list: the
    // indicator chart of a template of the server's template master.
    "mark \"key figures\"\n"
    "tab \"Report Viewer\"\n"
    "wait ready 60\n"
    "wait items 1159 1 \"\" 30\n"
    "front\n"
    "count 1159 \"\"\n"
    "pick 1334 \"Key Figures\"\n"
    "wait ready 60\n"
    "wait charted 1 30\n"
    "charts all\n"
    "mark \"charted\"\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class IndicatorRoads : public e2e::SharedRun<IndicatorRoads> {
protected:
    static void SetUpTestSuite() {
        start(e2e::RunSpec{"indicator_roads", kResponder, kDrive, "", std::chrono::seconds(200), ""});
    }
};

// The detail of the first step whose words start with prefix.
std::string detail(const ClientRun& run, const std::string& prefix) {
    for (const StepLine& s : run.steps())
        if (s.words.rfind(prefix, 0) == 0) return s.ok ? s.detail : "failed " + s.detail;
    return "";
}

// The numbers of a series in a "charts all" detail ("TITLE[N]=a,b,...").
std::vector<double> series(const std::string& charts, const std::string& title) {
    std::vector<double> out;
    const std::size_t at = charts.find(title + "[");
    if (at == std::string::npos) return out;
    const std::size_t eq = charts.find("]=", at);
    std::istringstream in(charts.substr(eq + 2, charts.find_first_of(";|", eq) - eq - 2));
    for (std::string v; std::getline(in, v, ',');) out.push_back(std::atof(v.c_str()));
    return out;
}

// The indicator chart commands the client uploaded.
std::vector<std::string> asked(const ClientRun& run) {
    std::vector<std::string> out;
    for (const standin::Recorded& r : run.requests())
        if (r.field("work") == "ug" && r.field("type") == "indchart")
            if (const standin::Part* f = r.part("filename")) out.push_back(f->data);
    return out;
}

// Picking "Key Figures" asks the server once for the company's chart of
// the template's first indicator over its ten years, and the plotter shows
// one series, the company's sales year by year as the database has them
// (in the currency the client asked for), nothing else.
TEST_F(IndicatorRoads, KeyFiguresShowTheCompanysSales) {
    EXPECT_EQ(detail(*run_, "count 1159"), "1 rows \"Demo Steel Ltd.\"");
    EXPECT_EQ(detail(*run_, "pick 1334"), "\"Key Figures\"");
    const std::vector<std::string> commands = asked(*run_);
    ASSERT_EQ(commands.size(), 1u);
    const std::string& c = commands[0];
    EXPECT_EQ(c.rfind("DATA0\nIndicatorChart -iszant{1} -rptfile{keyfig}", 0), 0u) << c;
    for (const char* part : {"-cocode{123} ", "-gfreq{Y} ", "-gtitle{Key Figures} ", "-gdate{10} ",
                             "-seriesdata{@Series 1|sales|Sales|Bar|", "@Series 2|None|None|Bar|"})
        EXPECT_NE(c.find(part), std::string::npos) << part << " in " << c;
    const bool millions = c.find("-currency{Rs. Million}") != std::string::npos;
    EXPECT_TRUE(millions || c.find("-currency{Rs. Crore}") != std::string::npos) << c;

    const std::string charts = detail(*run_, "charts all");
    EXPECT_NE(charts.find(" 1 series: "), std::string::npos) << charts;
    const std::vector<double> sales = series(charts, millions ? "Sales (Rs. Million)" : "Sales (Rs. Crore)");
    const std::vector<int>& years = demodb::get().years;
    ASSERT_EQ(sales.size(), years.size()) << charts;
    for (std::size_t i = 0; i < sales.size(); ++i)
        EXPECT_NEAR(sales[i], figure(123, "sales", years.size() - 1 - i) * (millions ? 10 : 1), 0.005)
            << "year " << years[i];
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

}  // namespace indicatorroads
