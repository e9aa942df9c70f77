// The navigator's statement, product and batch entries on their roads, in
// one run of the real client against the demo stand-in: each entry opened,
// an indicator ticked (a product's names searched, a ready batch ticked),
// its query sent, its output fetched through the output queue into the
// output view and read there cell by cell. The commands are compared with
// the bytes the dialogs build; the sheets with values worked out here from
// the demo's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace navfinance {

// The entries' steps: opened, choices made, the query run (the step that
// sends it last).
struct Entry {
    const char* entry;
    std::string steps;
};

// The statement pages' grid (1653) read as it shows before a tick, with
// it, with it taken back and with it again (HeaderRowsShowOnce).
std::string tickuntick(const std::string& item) {
    const std::string rows = "gridrows 1653\n", tick = "pickicon 1752 \"" + item + "\"\n";
    return rows + tick + rows + tick + rows + tick + rows;
}

const Entry kEntries[] = {
    {"Annual Financial Statements", tickuntick("Sales") + "click 1463\n"},
    {"Annual Financial Statements - Ind AS", "pickicon 1752 \"Profit after Tax\"\nclick 1463\n"},
    {"Interim Financial Statements",
     "gridclick 1653 \"Income\" 1\ngridclick 1653 \"Sales (Quarter)\" 3\nclick 1463\n"},
    // The year of the query typed: the year ending in March 2024.
    {"Financial Statements - Combined", tickuntick("Sales") + "type 1032 \"2024\"\nclick 1463\n"},
    // A ready batch of the maker ticked and executed.
    {"Execute Zant / User Batches", "pickicon 1084 \"Large Steel Companies\"\nclick 1061\n"},
    // The "Query On Name" tab: the names found for BILLETS all added.
    {"Products & Raw Materials",
     "key 1248 \"{Right}\"\ntype 1168 \"BILLETS\"\nclick 1262\nclick 1175\nclick 1463\n"},
};

std::string drive() {
    std::string d = e2e::kTakeWaitingOutput;
    int sheets = 1;
    for (const Entry& e : kEntries) d += e2e::entry_road(e.entry, e.steps, ++sheets);
    return d + e2e::kExitSteps;
}

class NavFinance : public e2e::SharedRun<NavFinance> {
protected:
    static void SetUpTestSuite() {
        start({"navfinance", e2e::kOutputsResponder, drive(), "", std::chrono::seconds(280), ""});
    }
    // The commands sent with this verb.
    static std::vector<std::string> sent(const std::string& verb) { return run_->commands(verb); }
};

using Sheet = std::vector<std::vector<std::string>>;

// A number as the grid shows it.
std::string number(double v) { return std::isnan(v) ? "N.A." : demofigures::fixed2(v); }

// A sheet of companies: the two heading rows, then a row a company (code,
// name, its cells).
Sheet companysheet(const std::vector<std::string>& codes, const std::vector<std::string>& headings,
                   const std::vector<std::pair<const demodb::company*, std::vector<std::string>>>& rows) {
    Sheet s;
    std::vector<std::string> top = {e2e::kCompanyLayout, "company_name"}, head = {"", "Company Name"};
    top.insert(top.end(), codes.begin(), codes.end());
    head.insert(head.end(), headings.begin(), headings.end());
    s.push_back(top);
    s.push_back(head);
    for (const auto& [co, cells] : rows) {
        std::vector<std::string> r = {std::to_string(co->code), co->name};
        r.insert(r.end(), cells.begin(), cells.end());
        s.push_back(r);
    }
    return s;
}

// An annual indicator of every company at a year end (back from the last:
// 0 the last), those whose value is at least from (NaN: every one).
Sheet annualsheet(const char* name, std::size_t back, double from = NAN) {
    const demodb::db& d = demodb::get();
    const int i = demodb::findind(demodb::annualinds(), name);
    const std::size_t y = d.years.size() - 1 - back;
    std::vector<std::pair<const demodb::company*, std::vector<std::string>>> rows;
    for (std::size_t c = 0; c < d.companies.size(); ++c) {
        const double v = d.annual[c][y][static_cast<std::size_t>(i)];
        if (!std::isnan(from) && !(v >= from)) continue;
        rows.push_back({&d.companies[c], {number(v)}});
    }
    return companysheet({name},
                        {std::string(demodb::annualinds()[static_cast<std::size_t>(i)].desc) + " " +
                         demodb::monthyear(d.years[y])},
                        rows);
}

const std::string kStatementEnd = " -ot{COMPANY} -source{NONE} -exchange{BSE} -currency{02} -annualise{0}";

// Sales of every company in the last year the demo holds.
TEST_F(NavFinance, AnnualStatements) {
    EXPECT_EQ(sent("QueryOnFinanceStatements"),
              std::vector<std::string>{"QueryOnFinanceStatements -l{o} -ol{x} -qt{fc} "
                                       "-ficexprlist{Sales|S|Rs. Crore||Rs. Crore} -refyear{L} -outyear{AP}" +
                                       kStatementEnd});
    e2e::expect_cells(*run_, "Annual Financial Statements", annualsheet("sales", 0));
}

TEST_F(NavFinance, IndAsStatements) {
    EXPECT_EQ(sent("QueryOnINDASStatements"),
              std::vector<std::string>{"QueryOnINDASStatements -l{o} -ol{x} -qt{iac} "
                                       "-ficexprlist{Profit after Tax|S|Rs. Crore||Rs. Crore} -refyear{L} "
                                       "-outyear{AP}" +
                                       kStatementEnd});
    e2e::expect_cells(*run_, "Annual Financial Statements - Ind AS", annualsheet("pat", 0));
}

// The quarter's sales of every company in the last quarter.
TEST_F(NavFinance, InterimStatements) {
    const demodb::db& d = demodb::get();
    // Standalone results, the page's first grid.
    EXPECT_EQ(
        sent("QueryOnInterimStatements"),
        std::vector<std::string>{"QueryOnInterimStatements -l{o} -ol{x} -qt{ic} "
                                 "-ficexprlist{Sales (Quarter)|S|||Rs. Crore} -refyear{L} -outyear{AP}" +
                                 kStatementEnd + " -type{SA}"});
    const int i = demodb::findind(demodb::interiminds(), "q_sales");
    std::vector<std::pair<const demodb::company*, std::vector<std::string>>> rows;
    for (std::size_t c = 0; c < d.companies.size(); ++c)
        rows.push_back({&d.companies[c], {number(d.interim[c].back()[static_cast<std::size_t>(i)])}});
    e2e::expect_cells(
        *run_, "Interim Financial Statements",
        companysheet({"q_sales"}, {"Sales (Quarter) " + demodb::monthyear(d.quarters.back())}, rows));
}

// The combined statements' sales of the year ending in March 2024.
TEST_F(NavFinance, CombinedStatements) {
    EXPECT_EQ(sent("QueryOnCSFinanceStatements"),
              std::vector<std::string>{"QueryOnCSFinanceStatements -l{o} -ol{x} "
                                       "-ficexprlist{Sales|S|Rs. Crore||Rs. Crore} -refyear{2024}" +
                                       kStatementEnd});
    e2e::expect_cells(*run_, "Financial Statements - Combined", annualsheet("sales", 1));
}

// The ready batch "Large Steel Companies" runs on the server: its command
// (the companies with sales of 1,000 crore or more in March 2025) answers
// with its own output.
TEST_F(NavFinance, ReadyBatch) {
    EXPECT_EQ(sent("RunBatch"), std::vector<std::string>{"RunBatch -zantbatch{0101}"});
    e2e::expect_cells(*run_, "Execute Zant / User Batches", annualsheet("sales", 0, 1000));
}

// The companies with a plant of steel billets (the alias BILLETS and the
// name found): the products they make of those, and their capacity.
TEST_F(NavFinance, ProductsByName) {
    EXPECT_EQ(sent("QueryOnProductNames"),
              std::vector<std::string>{
                  "QueryOnProductNames -l{o} -ol{x}  -category{1} -names{BILLETS|STEEL BILLETS} -exprlist{} "
                  "-unitinfo{Capacity@All Units|Production@All Units|Sales@All Units|OpStock@All "
                  "Units|ClStock@All Units} -refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} -repeatcompinaws{0} "
                  "-currency{02} -annualise{0}"});
    const demodb::db& d = demodb::get();
    std::vector<std::pair<const demodb::company*, std::vector<std::string>>> rows;
    for (const demodb::company& co : d.companies) {
        double capacity = 0;
        bool has = false;
        for (const demodb::plant& p : d.plants) {
            const demodb::product& pr = d.products[static_cast<std::size_t>(p.product)];
            if (p.cocode != co.code || pr.raw || (pr.name != "Steel Billets" && pr.alias != "BILLETS"))
                continue;
            capacity += p.capacity;
            has = true;
        }
        if (has) rows.push_back({&co, {"Steel Billets", number(std::round(capacity * 100.0) / 100.0)}});
    }
    ASSERT_FALSE(rows.empty());
    e2e::expect_cells(*run_, "Products & Raw Materials",
                      companysheet({"product", "capacity"}, {"Products", "Capacity"}, rows));
}

// The statement grids show their header rows (the groups, the
// sub-labels) once: with no indicator ticked nothing more, with one its
// row right under them; the sub-labels are never drawn a second time.
TEST_F(NavFinance, HeaderRowsShowOnce) {
    const std::vector<std::string> want = {"0 1", "0 1 2", "0 1", "0 1 2"};
    for (const char* entry : {"Annual Financial Statements", "Financial Statements - Combined"})
        EXPECT_EQ(e2e::road_details(*run_, entry, "gridrows"), want) << entry;
}

TEST_F(NavFinance, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(NavFinance, EndsCleanly) { e2e::expect_ended_by_exit(*run_); }

}  // namespace navfinance
