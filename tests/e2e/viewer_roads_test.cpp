// Roads through the report viewer, the chart plotter and the query pages'
// own expressions in one run of the real client against the demo
// stand-in, as a user takes them:
// - a demo company handed to the report viewer, its balance sheet run
//   from the report tree, "Report Data Descriptions" opened on it and the
//   report printed to a PDF file, then its key ratios run: both made by
//   the stand-in from the demo database;
// - the technical chart of the company drawn from the chart plotter's
//   templates, its price series those of the demo database;
// - a user-defined expression defined on the Advanced Query page, used
//   in a query, exported, deleted and imported again.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace viewerroads {

using demofigures::figure;
using demofigures::fixed2;
using demofigures::percrore;
using e2e::chart_series;
using e2e::ClientRun;
using e2e::joined;
using e2e::replaced;
using e2e::slurp;
using e2e::step_detail;
using e2e::StepLine;

std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/viewer_roads_files/" + name; }

const char kResponder[] =
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    // Report Data Descriptions: the explorer shows; the drive reads and
    // closes it.
    "dialog 370 \"\" -> show\n"
    // The report printed to a file.
    "print * \"Print\" -> tofile \"{pdf}\"\n"
    // The expression saved: its name, description and unit.
    "dialog 408 \"\" -> type 1019 \"road_turnover\" type 1026 \"Road turnover\" type 1020 \"Times\" press "
    "IDOK\n"
    // Exported to a file, deleted, the file imported again.
    "file * \"Save As\" -> path \"{uma}\"\n"
    "msgbox * \"\" \"Delete user defined expression/s?\" -> answer IDYES\n"
    "file * \"Open\" -> path \"{uma}\"\n"
    "dialog 410 \"\" -> show\n";

const char kDrive[] =
    "wait ready 150\n"
    // A demo company found by its name in the query builder and handed to
    // the report windows.
    "open \"Select Company by Name\"\n"
    "wait ready 90\n" E2E_HAND_OVER_DEMO_STEEL
    // The chart plotter comes in front with the company in its list: a
    // technical chart drawn from its templates.
    "mark \"chart\"\n"
    "tab \"Report Viewer\"\n"
    "wait ready 60\n"
    "wait items 1159 1 \"\" 30\n"
    "front\n"
    "count 1159 \"\"\n"
    "pick 1334 \"Price and Volume\"\n"
    "wait ready 60\n"
    "wait charted 1 10\n"
    "charts all\n"
    "picture \"{chartpng}\"\n"
    // The report viewer in front, the company handed to it again, its
    // balance sheet run from the report tree.
    "mark \"report\"\n"
    "command 32809\n"
    "wait ready 30\n"
    "front\n"
    "key 1160 \"{Up}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "pick 1046 \"Balance Sheet\"\n"
    "wait report \"balsheet\" 30\n"
    "report\n"
    "picture \"{viewerpng}\"\n"
    "click 1006 \"Report Viewer:\"\n"
    "wait dialog \"Expression Explorer\" 30\n"
    "count 1027 \"Expression Explorer\"\n"
    "close \"Expression Explorer\"\n"
    "wait nodialog \"Expression Explorer\" 30\n"
    "command 32920\n"
    "wait ready 30\n"
    // Another report of the tree for the same company.
    "mark \"key ratios\"\n"
    "pick 1046 \"Key Ratios\"\n"
    "wait report \"ratios\" 30\n"
    "report\n"
    "picture \"{ratiospng}\"\n"
    "mark \"report done\"\n"
    "mark \"expression\"\n"
    "open \"Annual Financial Statements\"\n"
    "wait ready 90\n"
    "pick 1324 \"Advanced\"\n"
    "wait ready 30\n"
    "type 1344 \"sales/total_assets\"\n"
    "click 1438 \"by Annual Financial Statements\"\n"
    "wait ready 30\n"
    "picture \"{exprpng}\"\n"
    // Used in a query: checked, shown in the output, sent.
    "mark \"expression used\"\n"
    "click 1741 \"by Annual Financial Statements\"\n"
    "pickicon 1735 \"Road turnover[user_road_turnover]\"\n"
    "click 1809 \"by Annual Financial Statements\"\n"
    "click 1463 \"by Annual Financial Statements\"\n"
    "wait ready 60\n"
    // Exported, deleted, imported from the file again.
    "mark \"expression exported\"\n"
    "pickicon 1735 \"Road turnover[user_road_turnover]\"\n"
    "click 1631 \"by Annual Financial Statements\"\n"
    "pick 1735 \"Road turnover[user_road_turnover]\"\n"
    "click 1750 \"by Annual Financial Statements\"\n"
    "mark \"expression deleted\"\n"
    "snapshot\n"
    "click 1393 \"by Annual Financial Statements\"\n"
    "wait dialog \"Import User-Defined Expressions\" 30\n"
    "wait items 1355 1 \"Import User-Defined Expressions\" 10\n"
    "count 1355 \"Import User-Defined Expressions\"\n"
    "picture \"{impdlgpng}\"\n"
    "menu 32900 \"Import User-Defined Expressions\"\n"
    "click 1359 \"Import User-Defined Expressions\"\n"
    "click 1 \"Import User-Defined Expressions\"\n"
    "wait nodialog \"Import User-Defined Expressions\" 30\n"
    "pick 1735 \"Road turnover[user_road_turnover]\"\n"
    "picture \"{importpng}\"\n"
    "count 1331 \"\"\n"
    "mark \"expression done\"\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class ViewerRoads : public e2e::SharedRun<ViewerRoads> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        std::string responder = replaced(kResponder, "{pdf}", work("balance sheet.pdf"));
        responder = replaced(responder, "{uma}", work("road.uma"));
        std::string drive = replaced(kDrive, "{viewerpng}", work("viewer.png"));
        drive = replaced(drive, "{chartpng}", work("chart.png"));
        drive = replaced(drive, "{ratiospng}", work("ratios.png"));
        drive = replaced(drive, "{exprpng}", work("expression.png"));
        drive = replaced(drive, "{importpng}", work("imported.png"));
        drive = replaced(drive, "{impdlgpng}", work("importdialog.png"));
        start(e2e::RunSpec{"viewer_roads", responder, drive, "", std::chrono::seconds(280), ""});
    }
};

// The output of a shell command ("" when it cannot run).
std::string command_output(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The rows of a "report" detail's grid texts, each the cells of its columns
// from 1 (column 0 is the row header).
std::vector<std::vector<std::string>> gridrows(const std::string& shown) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t from = shown.find(" \"");
    if (from == std::string::npos) return rows;
    std::string texts = shown.substr(from + 2);
    if (!texts.empty() && texts.back() == '"') texts.pop_back();
    for (std::size_t b = 0; b <= texts.size();) {
        std::size_t e = texts.find("; ", b);
        if (e == std::string::npos) e = texts.size();
        std::vector<std::string> cells;
        std::istringstream in(texts.substr(b, e - b));
        for (std::string c; std::getline(in, c, '|');) cells.push_back(c);
        if (!cells.empty()) cells.erase(cells.begin());
        rows.push_back(cells);
        b = e + 2;
    }
    return rows;
}

// The chart plotter in front with the handed company lists the maker's
// chart templates; picking one fetches it and asks the server for the
// company's prices, and the chart shows them as the demo database has
// them.
TEST_F(ViewerRoads, TechnicalChartShowsTheCompanysPrices) {
    EXPECT_EQ(step_detail(*run_, "count 1159"), "1 rows \"Demo Steel Ltd.\"");
    EXPECT_EQ(step_detail(*run_, "pick 1334"), "\"Price and Volume\"");
    std::string asked;
    for (const standin::Recorded& r : run_->requests())
        if (r.field("work") == "ug" && r.field("type") == "techchart")
            if (const standin::Part* f = r.part("filename")) asked += f->data;
    EXPECT_EQ(asked.rfind("DATA0\nQueryOnStockForChart ", 0), 0u) << asked;
    EXPECT_NE(asked.find(" -cocode{|123} "), std::string::npos) << asked;
    const std::string charts = step_detail(*run_, "charts all");
    // The legends: the company's name (the head of its block) and the
    // template's titles.
    const demodb::db& d = demodb::get();
    const int c = d.coindex(123);
    ASSERT_GE(c, 0);
    const std::string name = d.companies[static_cast<std::size_t>(c)].name;
    const std::vector<double> close = chart_series(charts, name + "{Close - Bse}");
    const std::vector<double> volume = chart_series(charts, name + "{Volume - Bse}");
    ASSERT_FALSE(close.empty()) << charts;
    ASSERT_EQ(volume.size(), close.size()) << charts;
    const auto& days = d.prices[static_cast<std::size_t>(c)];
    ASSERT_LE(close.size(), days.size());
    // The chart's days are the last ones of the database, in order.
    const std::size_t first = days.size() - close.size();
    for (std::size_t i = 0; i < close.size(); ++i) {
        EXPECT_NEAR(close[i], days[first + i].close, 0.005) << "day " << days[first + i].date;
        const double v = days[first + i].volume;
        EXPECT_NEAR(volume[i], v, 1e-5 * v + 0.5) << "day " << days[first + i].date;
    }
}

// The demo company handed from the query builder's list runs the balance
// sheet picked in the report tree: the last five years of the company's
// balance sheet in the viewer's grid, as the database has them.
TEST_F(ViewerRoads, ReportOfTheHandedCompanyRuns) {
    const std::string shown = step_detail(*run_, "report");
    EXPECT_EQ(shown.rfind("\"balsheet~SA\" of \"123 DEMO STEEL LTD.\" 11x6 ", 0), 0u) << shown;
    const auto rows = gridrows(shown);
    ASSERT_GE(rows.size(), 12u) << shown;
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{percrore(*run_) == 10 ? "Rs. Million" : "Rs. Crore", "Mar 2021",
                                        "Mar 2022", "Mar 2023", "Mar 2024", "Mar 2025"}));
    const char* const items[][2] = {{"Net Worth", "net_worth"},
                                    {"Borrowings", "borrowings"},
                                    {"Total Liabilities", "total_liabilities"},
                                    {"Total Assets", "total_assets"}};
    for (const auto& it : items) {
        std::vector<std::string> want = {it[0]};
        for (std::size_t back = 5; back-- > 0;)
            want.push_back(fixed2(figure(123, it[1], back) * percrore(*run_)));
        bool found = false;
        for (const auto& r : rows) found = found || r == want;
        EXPECT_TRUE(found) << it[0] << " as " << joined(want) << " in " << shown;
    }
}

// Key Ratios picked next in the tree runs for the same company: each ratio
// the database's statements give, year by year.
TEST_F(ViewerRoads, AnotherReportOfTheTreeRunsForTheCompany) {
    const std::string shown = step_detail(*run_, "report", 1);
    EXPECT_EQ(shown.rfind("\"ratios~DEF\" of \"123 DEMO STEEL LTD.\" 11x6 ", 0), 0u) << shown;
    const auto rows = gridrows(shown);
    ASSERT_GE(rows.size(), 12u) << shown;
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"", "Mar 2021", "Mar 2022", "Mar 2023", "Mar 2024", "Mar 2025"}));
    const struct {
        const char* title;
        double (*value)(std::size_t back);
    } ratios[] = {
        {"Return on Net Worth",
         [](std::size_t b) { return 100 * figure(123, "pat", b) / figure(123, "net_worth", b); }},
        {"Debt to Equity",
         [](std::size_t b) { return figure(123, "borrowings", b) / figure(123, "net_worth", b); }},
        {"Current Ratio",
         [](std::size_t b) {
             return figure(123, "current_assets", b) / figure(123, "current_liabilities", b);
         }},
        {"Sales Growth",
         [](std::size_t b) { return 100 * (figure(123, "sales", b) / figure(123, "sales", b + 1) - 1); }},
    };
    for (const auto& r : ratios) {
        const std::vector<std::string>* row = nullptr;
        for (const auto& x : rows)
            if (!x.empty() && x[0] == r.title) row = &x;
        ASSERT_NE(row, nullptr) << r.title << " in " << shown;
        ASSERT_EQ(row->size(), 6u) << shown;
        for (std::size_t back = 0; back < 5; ++back)
            EXPECT_NEAR(std::atof((*row)[5 - back].c_str()), r.value(back), 0.0051) << r.title << " " << back;
    }
    // Not the balance sheet's figures.
    EXPECT_EQ(shown.find("Total Assets"), std::string::npos) << shown;
}

// "Report Data Descriptions" opens the Expression Explorer on the report
// shown: it asks the server for the report's indicators and lists them.
TEST_F(ViewerRoads, DataDescriptionsListTheReportsIndicators) {
    EXPECT_EQ(step_detail(*run_, "count 1027"),
              "10 rows \"Share Capital\" \"Reserves and Surplus\" \"Net Worth\" \"Borrowings\" \"Current "
              "Liabilities and Provisions\" \"Total Liabilities\" \"Net Fixed Assets\" \"Investments\" "
              "\"Current Assets\" \"Total Assets\"");
    std::string guides;
    for (const standin::Recorded& r : run_->requests())
        if (r.field("type") == "genee") guides += r.field("guide") + "\n";
    EXPECT_EQ(guides.rfind("-report_code{balsheet} -report_shade{SA} -cocode{123} ", 0), 0u) << guides;
}

// Print, answered with Print to File, writes the report as a PDF: a PDF
// with pages that holds the report's words (read back by poppler's tools
// when they are installed).
TEST_F(ViewerRoads, ReportPrintsToAPdfFile) {
    const std::string pdf = work("balance sheet.pdf");
    const std::string bytes = slurp(pdf);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u) << joined(run_->lines_matching("modal print"));
    if (!have("pdfinfo") || !have("pdftotext")) {
        EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
        GTEST_SKIP() << "no poppler tools: the page count and text are not read back";
    }
    const std::string info = command_output("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // The balance sheet fits one page.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 1) << info;
    const std::string text = command_output("pdftotext '" + pdf + "' -");
    const std::string assets = fixed2(figure(123, "total_assets", 0) * percrore(*run_));
    for (const std::string& word : {std::string("Total Assets"), assets, std::string("Net Worth")})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

// A user-defined expression defined on the Advanced Query page, shown in
// a query's output, exported to a file, deleted and imported from the file
// again: each step reaches the server as the page builds it, and the
// expression is back in the page's tree.
TEST_F(ViewerRoads, ExpressionIsDefinedUsedExportedDeletedAndImported) {
    std::vector<std::string> sent;
    for (const std::string& c : run_->sent_commands())
        if (c.rfind("UserExprCmd ", 0) == 0 || c.find("user_road_turnover") != std::string::npos)
            sent.push_back(c);
    const char* const add =
        "UserExprCmd -op{add} -macname{user_road_turnover} -macdesc{Road turnover} "
        "-macvalue{(sales/total_assets)} "
        "-macunit{Times}  -type{fin}";
    const std::vector<std::string> want = {
        add,
        "QueryOnFinanceStatements -l{o} -ol{x} -qt{fc} -expr{} -exprhead{user_road_turnover$Road "
        "turnover$$$Times} "
        "-refyear{L} -outyear{AP} -ot{COMPANY} -source{NONE} -refmths{Annual Finance Standalone} "
        "-outmths{Annual Finance Standalone} -exchange{BSE} -currency{02} -annualise{0}",
        "UserExprCmd -op{delete} -macname{user_road_turnover} -type{fin}",
        // Done of the import: the server's set cleared, then the page's
        // expressions in tree order, the imported one last.
        "UserExprCmd -op{clearall} -type{fin}",
    };
    // The page's other expressions: the demo user's own of the kind, a
    // line each in the run's copy of the user's file.
    std::istringstream own(slurp(run_->folder() + "/fixture/files/usermac/usermac/finu.uma"));
    std::size_t others = 0;
    for (std::string line; std::getline(own, line);) others += !line.empty();
    ASSERT_GT(others, 0u) << "the demo user has no expression of the kind";
    ASSERT_EQ(sent.size(), want.size() + others + 1) << joined(sent);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(sent[i], want[i]) << i;
    for (std::size_t i = want.size(); i < want.size() + others; ++i)
        EXPECT_EQ(sent[i].rfind("UserExprCmd -op{add} -macname{user_", 0), 0u) << sent[i];
    EXPECT_EQ(sent.back(), add) << joined(sent);
    // The exported file held the expression, the import listed it, and it
    // is in the page's tree again.
    EXPECT_EQ(step_detail(*run_, "count 1355"), "1 rows \"user_road_turnover\"");
    EXPECT_EQ(step_detail(*run_, "pick 1735", 1), "\"Road turnover[user_road_turnover]\"");
    // The delete took the expression's display row out of the grid; the
    // import brought the expression back, not the row.
    EXPECT_EQ(step_detail(*run_, "count 1331"), "0 rows");
    // The demo server carried out every expression command: those the
    // program's exit came before are answered now, whatever their delay.
    run_->server()->brain().set_compute(true, 0);
    run_->server()->brain().advance();
    std::string refused;
    for (const auto& rec : run_->server()->brain().queue())
        if (rec.command.rfind("UserExprCmd ", 0) == 0 && rec.status != "OK")
            refused += rec.command + ": " + rec.status + " " + rec.errormsg + "\n";
    EXPECT_EQ(refused, "");
}

TEST_F(ViewerRoads, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(ViewerRoads, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->pending_lines()), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace viewerroads
