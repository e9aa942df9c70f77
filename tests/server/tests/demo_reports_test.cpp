// The demo's reports through the stand-in, as the report viewer and the
// Expression Explorer ask for them ("genrep" and "genee"): each report of
// the demo's tree for a few companies, compared cell by cell with what
// this test computes itself from the demo database's statements; the data
// descriptions of each report; and the answers to a company, report,
// shade, set or currency the demo does not have, or a set file the user
// has not saved. A set's, a user's saved set's or an index's report holds
// the sums of its companies' figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo_session.h"
#include "server/demo/demo_db.h"

namespace reportstest {

using sttest::DemoSession;

// Hands out the one demo database that the expectations are worked from. Pointers kept in
// `figures` point into its rows, so it has to stay put while a test runs.
const demodb::db& db() { return demodb::get(); }

// The statement figures of a company in a period, and in the one before;
// of several companies (a set, an index) their sums, none for a figure per
// share.
struct figures {
    // One row per member company, in the order the caller pushed them. The numbers in a row stand
    // in the same order as the names in the indicator list, which is how `at` finds a column.
    std::vector<const std::vector<double>*> now;
    std::vector<const std::vector<double>*> before;  // empty for the first period
    // Chooses the indicator list that names the columns. It must agree with the table the rows
    // came from: annual rows read with the interim list would give figures under the wrong names.
    bool quarterly;
    double operator()(const char* name) const { return at(now, name); }
    // NAN for the first period carries through the arithmetic of a rule, so a row that needs the
    // year before comes out as not a number and is expected as "NA" without a check in the rule
    // itself.
    double prior(const char* name) const { return before.empty() ? NAN : at(before, name); }
    // Looks the name up in the indicator list and adds that column over the rows. With one row the
    // sum is just the company's own figure; with rows of 40, 25 and 10 it is 75. With no rows it
    // would be 0, which is why the report test insists on having members first.
    double at(const std::vector<const std::vector<double>*>& rows, const char* name) const {
        const auto& list = quarterly ? demodb::interiminds() : demodb::annualinds();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (std::string(list[i].name) != name) continue;
            // Amounts per share cannot be added across companies. A ratio built on one, such as
            // Dividend Payout, therefore turns into NAN for a set with several companies, while a
            // single company keeps its value.
            if (rows.size() > 1 && std::string(list[i].unit) == "Rs.") return NAN;
            double sum = 0;
            for (const auto* v : rows) sum += (*v)[i];
            return sum;
        }
        // Records a failure but lets the test run on, so a misspelt name in a rule is reported by
        // name. The NAN after it makes the cell expected as "NA".
        ADD_FAILURE() << "no indicator " << name;
        return NAN;
    }
};

using rule = std::function<double(const figures&)>;
// One row of a report as the test expects it: the heading in column 0 and the rule that works out
// the other columns from a period's figures.
struct line {
    std::string title;
    bool money;  // follows the currency
    // Gives the value in crore for money rows. The currency factor is applied by the caller, so a
    // rule must not scale anything itself.
    rule value;
};

// What each report should hold, written out here on its own.
const std::map<std::string, std::vector<line>>& expected() {
    static const std::map<std::string, std::vector<line>> m = {
        {"balsheet",
         {{"Share Capital", true, [](const figures& f) { return f("share_capital"); }},
          {"Reserves and Surplus", true, [](const figures& f) { return f("reserves"); }},
          {"Net Worth", true, [](const figures& f) { return f("share_capital") + f("reserves"); }},
          {"Borrowings", true, [](const figures& f) { return f("borrowings"); }},
          {"Current Liabilities and Provisions", true,
           [](const figures& f) { return f("current_liabilities"); }},
          {"Total Liabilities", true,
           [](const figures& f) { return f("net_worth") + f("borrowings") + f("current_liabilities"); }},
          {"Net Fixed Assets", true, [](const figures& f) { return f("net_fixed_assets"); }},
          {"Investments", true, [](const figures& f) { return f("investments"); }},
          {"Current Assets", true, [](const figures& f) { return f("current_assets"); }},
          {"Total Assets", true,
           [](const figures& f) { return f("net_fixed_assets") + f("investments") + f("current_assets"); }}}},
        {"profitloss",
         {{"Sales", true, [](const figures& f) { return f("sales"); }},
          {"Other Income", true, [](const figures& f) { return f("other_income"); }},
          {"Total Income", true, [](const figures& f) { return f("total_income"); }},
          {"Raw Material Cost", true, [](const figures& f) { return f("raw_material_cost"); }},
          {"Employee Cost", true, [](const figures& f) { return f("employee_cost"); }},
          {"Other Expenses", true, [](const figures& f) { return f("other_expenses"); }},
          {"PBDIT", true, [](const figures& f) { return f("pbdit"); }},
          {"Depreciation", true, [](const figures& f) { return f("depreciation"); }},
          {"Interest", true, [](const figures& f) { return f("interest"); }},
          {"Profit before Tax", true, [](const figures& f) { return f("pbt"); }},
          {"Tax", true, [](const figures& f) { return f("tax"); }},
          {"Profit after Tax", true, [](const figures& f) { return f("pbt") - f("tax"); }},
          {"Earnings per Share", false, [](const figures& f) { return f("eps"); }},
          {"Dividend per Share", false, [](const figures& f) { return f("dividend_per_share"); }}}},
        {"profitloss_quarterly",
         {{"Sales", true, [](const figures& f) { return f("q_sales"); }},
          {"Total Income", true, [](const figures& f) { return f("q_total_income"); }},
          {"PBDIT", true, [](const figures& f) { return f("q_pbdit"); }},
          {"Depreciation", true, [](const figures& f) { return f("q_depreciation"); }},
          {"Interest", true, [](const figures& f) { return f("q_interest"); }},
          {"Profit before Tax", true, [](const figures& f) { return f("q_pbt"); }},
          {"Tax", true, [](const figures& f) { return f("q_tax"); }},
          {"Profit after Tax", true, [](const figures& f) { return f("q_pat"); }},
          {"Operating Margin", false, [](const figures& f) { return 100 * f("q_pbdit") / f("q_sales"); }}}},
        {"cashflow",
         {{"Profit after Tax", true, [](const figures& f) { return f("pat"); }},
          {"Depreciation", true, [](const figures& f) { return f("depreciation"); }},
          {"Increase in Working Capital", true,
           [](const figures& f) {
               // Working capital is current assets less current liabilities, and this is its
               // change over the year. Assets going from 100 to 120 and liabilities from 45 to 50
               // give 120 - 100 - 50 + 45 = 15.
               return f("current_assets") - f.prior("current_assets") - f("current_liabilities") +
                      f.prior("current_liabilities");
           }},
          {"Cash from Operations", true,
           [](const figures& f) {
               // Profit with depreciation added back, less the increase in working capital of the
               // row above. With a profit of 30, depreciation of 10 and that increase of 15, the
               // result is 25.
               return f("pat") + f("depreciation") - f("current_assets") + f.prior("current_assets") +
                      f("current_liabilities") - f.prior("current_liabilities");
           }},
          {"Capital Expenditure", true,
           [](const figures& f) {
               // Depreciation has already lowered the closing assets, so it is added back to find
               // what was spent. Net fixed assets going from 200 to 210 after depreciation of 10
               // mean spending of 20.
               return f("net_fixed_assets") + f("depreciation") - f.prior("net_fixed_assets");
           }},
          {"Cash from Investing", true,
           [](const figures& f) {
               // The capital expenditure and the rise in investments, both as money going out.
               // With assets from 200 to 210, depreciation of 10 and investments from 40 to 45, it
               // is 200 + 40 - 210 - 10 - 45 = -25.
               return f.prior("net_fixed_assets") + f.prior("investments") - f("net_fixed_assets") -
                      f("depreciation") - f("investments");
           }},
          // What the year's profit did not add to the reserves.
          {"Dividend Paid", true,
           [](const figures& f) { return f("pat") + f.prior("reserves") - f("reserves"); }},
          {"Cash from Financing", true,
           [](const figures& f) {
               // New borrowings plus the part of the change in net worth that profit does not
               // explain. Borrowings from 80 to 90 and net worth from 150 to 172 with a profit of
               // 30 give 10 + 22 - 30 = 2: ten borrowed, eight paid out.
               return f("borrowings") - f.prior("borrowings") + f("net_worth") - f.prior("net_worth") -
                      f("pat");
           }}}},
        {"ratios",
         {{"Operating Margin", false, [](const figures& f) { return 100 * f("pbdit") / f("sales"); }},
          {"Net Profit Margin", false, [](const figures& f) { return 100 * f("pat") / f("sales"); }},
          {"Return on Net Worth", false, [](const figures& f) { return 100 * f("pat") / f("net_worth"); }},
          {"Return on Assets", false, [](const figures& f) { return 100 * f("pat") / f("total_assets"); }},
          {"Debt to Equity", false, [](const figures& f) { return f("borrowings") / f("net_worth"); }},
          {"Current Ratio", false,
           [](const figures& f) { return f("current_assets") / f("current_liabilities"); }},
          {"Interest Cover", false, [](const figures& f) { return f("pbdit") / f("interest"); }},
          {"Asset Turnover", false, [](const figures& f) { return f("sales") / f("total_assets"); }},
          {"Sales Growth", false,
           [](const figures& f) { return 100 * (f("sales") - f.prior("sales")) / f.prior("sales"); }},
          {"Dividend Payout", false,
           [](const figures& f) { return 100 * f("dividend_per_share") / f("eps"); }}}},
    };
    return m;
}

// The cells of a report code file: "setst RrCcr1c1 text" by (r, c); the
// year list; the counts.
struct report {
    // Row 0 holds the period headings and column 0 the titles; figures start at (1, 1). The tests
    // read with `at`, which throws for a cell the report did not send, so a missing cell fails the
    // test instead of passing as empty text.
    std::map<std::pair<int, int>, std::string> cells;
    std::string yearlist;
    // Stays -1 when the reply has no count line, as with an error message, so the size checks fail
    // before a cell is looked up.
    int rows = -1, cols = -1;
};

// Goes through the reply line by line and passes over lines it does not know. A cell set twice
// keeps its last text.
report readreport(const std::string& text) {
    report r;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        // Cuts at 8, not 9, to keep the colon. "YearList:20240331:20250331" becomes
        // ":20240331:20250331", the form the test builds with a colon before each date.
        if (l.rfind("YearList:", 0) == 0) r.yearlist = l.substr(8);
        if (l.rfind("setrowcount ", 0) == 0) r.rows = std::atoi(l.c_str() + 12);
        if (l.rfind("setcolcount ", 0) == 0) r.cols = std::atoi(l.c_str() + 12);
        if (l.rfind("setst R", 0) != 0) continue;
        // `atoi` stops at the first character that is not a digit, so in "setst R3C2r1c1 'Net
        // Worth'" it reads 3 from offset 7 and the column's 2 from just after the 'C'.
        const int row = std::atoi(l.c_str() + 7);
        const int col = std::atoi(l.c_str() + l.find('C', 7) + 1);
        // The search starts at 7 to get past the space after "setst". The text may hold spaces of
        // its own, so everything after the next space is taken.
        std::string t = l.substr(l.find(' ', 7) + 1);
        // Only a pair of quotes is removed; the length check keeps a text that is a single quote
        // from counting as both ends.
        if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
        r.cells[{row, col}] = t;
    }
    return r;
}

// Logs in before each test and adds the two requests the tests share: saving a user's set, and
// fetching a reply as plain text.
struct DemoReports : DemoSession {
    void SetUp() override {
        DemoSession::SetUp();
        // A failed login is fatal here, so the test body is not run against a session that was
        // refused.
        ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    }
    // A report file or an information file as the client takes it (bzip2).
    // Saves a set of the companies codes as the set dialog does, through the
    // stand-in's user-file command.
    void saveset(const std::string& path, const std::string& codes) {
        // The codes travel as one text with '|' between them, exactly as given, so a test can save
        // duplicates or codes out of range. A fatal failure here leaves only this helper; the
        // calling test goes on and then fails on its report.
        ASSERT_TRUE(sttest::has(send({"UserSetsCmd -op{saveuserset} -destpath{" + path + "} -codes{" + codes +
                                      "} -filedesc{Saved}"})
                                    .body,
                                "STATUS=OK"))
            << path;
    }
    // Returns the text of the reply whether it is a report or an error. Pass `got` when the
    // content type matters too, since the text alone does not tell the two apart.
    std::string fetch(const char* type, const std::string& guide, sttest::Got* got = nullptr) {
        const sttest::Got g = gd(type, "", "bz2", guide);
        if (got) *got = g;
        // An error reply is returned as it came, before unpacking, since it is read as plain text
        // and not as bzip2 data.
        if (g.content_type.find("error") != std::string::npos) return g.body;
        return sttest::bz2_unpack(g.body);
    }
};

TEST_F(DemoReports, EveryReportHoldsItsCompanysFiguresForItsYears) {
    const struct {
        const char* file;
        const char* shade;
        const char* entity;  // a company's code, a set's or a user's set file (isagg 1), an index's
        bool agg;
        const char* currency;
        // What is asked for, which can differ from the periods shown. -1 gives five years or eight
        // quarters, one year of a quarterly report gives four quarters, and 2147483647 gives ten
        // years.
        int years;   // -noofyears
        int shown;   // periods shown
        // One crore is ten million, so Rs. Million cases have 10 here and Rs. Crore cases 1. It
        // must be changed together with `currency`.
        double per;  // currency units per crore
    } cases[] = {
        {"balsheet", "SA", "123", false, "Rs. Crore", -1, 5, 1},
        {"balsheet", "SA", "160", false, "Rs. Million", 10, 10, 10},
        {"balsheet", "SA", "110", false, "Rs. Crore", 2147483647, 10, 1},
        {"balsheet", "SA", "S01", true, "Rs. Crore", -1, 5, 1},
        {"profitloss", "SA", "140", false, "Rs. Million", 3, 3, 10},
        {"profitloss", "SA", "5001", false, "Rs. Crore", -1, 5, 1},
        {"profitloss_quarterly", "SA", "101", false, "Rs. Crore", -1, 8, 1},
        {"profitloss_quarterly", "SA", "133", false, "Rs. Crore", 1, 4, 1},
        {"cashflow", "SA", "124", false, "Rs. Crore", -1, 5, 1},
        {"cashflow", "SA", "150", false, "Rs. Million", 10, 10, 10},
        {"ratios", "DEF", "125", false, "Rs. Million", -1, 5, 1},
        {"ratios", "DEF", "158", false, "Rs. Crore", 2, 2, 1},
        {"ratios", "DEF", "S01", true, "Rs. Crore", -1, 5, 1},
        {"ratios", "DEF", "5002", false, "Rs. Crore", -1, 5, 1},
        {"balsheet", "SA", "usersets/mine/pick.psu", true, "Rs. Million", -1, 5, 10},
        {"profitloss_quarterly", "SA", "usersets/mine/pick.psu", true, "Rs. Crore", -1, 8, 1},
        {"ratios", "DEF", "usersets/mine/pick.psu", true, "Rs. Crore", 3, 3, 1},
    };
    // The user's own set, 103 named twice: each company counts once.
    const std::vector<int> picked = {101, 103, 150};
    // Has to come before the loop, as the last three cases ask for this file. The company named
    // twice would show up as a doubled share in the sums if it were counted twice.
    saveset("usersets/mine/pick.psu", "150|103|101|103");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + c.entity);
        // The companies whose figures the report holds: the company, the
        // steel companies of the maker's "Steel Set", the user's set's
        // companies, an index's constituents.
        std::vector<std::size_t> members;
        // Collects positions in the company list, not codes, because the annual and interim tables
        // are indexed by position.
        for (std::size_t x = 0; x < db().companies.size(); ++x) {
            const demodb::company& co = db().companies[x];
            const std::string industry = db().industries[static_cast<std::size_t>(co.industry)].name;
            // Codes are compared as text, since the entity may also be a set's name or a path. An
            // index's code matches no company by itself; its members come in through the
            // constituents below.
            bool in = std::to_string(co.code) == c.entity ||
                      (std::string(c.entity) == "S01" && industry == "Steel") ||
                      (std::string(c.entity) == "usersets/mine/pick.psu" &&
                       std::find(picked.begin(), picked.end(), co.code) != picked.end());
            for (const demodb::index_t& ix : db().indices)
                for (int k : ix.constituents)
                    in = in || (std::to_string(ix.code) == c.entity && k == co.code);
            if (in) members.push_back(x);
        }
        // Without members the sums would be 0 and the rows would be compared with nothing
        // meaningful.
        ASSERT_FALSE(members.empty());
        const std::string guide = std::string("ExecuteReport -report_code{") + c.file + "} -rep_shade{" +
                                  c.shade + "} -isagg{" + (c.agg ? "1" : "0") + "} -cocode{" + c.entity +
                                  "} -currency{" + c.currency +
                                  "} -exchange{BSE} -isannualise{0} -noofyears{" + std::to_string(c.years) +
                                  "} -desc{Report:Basis-Standalone:Demo}";
        const report r = readreport(fetch("genrep", guide));
        const std::vector<line>& want = expected().at(c.file);
        // One more row than there are lines, for the headings, and below one more column than
        // periods, for the titles. These checks are fatal because the loops after them rely on
        // that layout.
        ASSERT_EQ(r.rows, static_cast<int>(want.size()) + 1);
        ASSERT_EQ(r.cols, c.shown + 1);
        const bool quarterly = std::string(c.file).find("quarterly") != std::string::npos;
        const std::vector<int>& ends = quarterly ? db().quarters : db().years;
        // The newest periods are the ones shown. With ten periods and five shown, `first` is 5 and
        // period 5 lands in column 1. `shown` must not exceed the number of periods, or this
        // unsigned subtraction wraps round.
        const std::size_t first = ends.size() - static_cast<std::size_t>(c.shown);
        std::string years;
        for (std::size_t k = first; k < ends.size(); ++k) {
            years += ":" + std::to_string(ends[k]);
            const int col = static_cast<int>(k - first) + 1;
            static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            // Period ends are numbers of the form yyyymmdd. For 20250331, 20250331 / 100 % 100 is
            // 3, which picks "Mar", and 20250331 / 10000 is 2025, so the heading is "Mar 2025".
            EXPECT_EQ(r.cells.at({0, col}),
                      std::string(months[ends[k] / 100 % 100 - 1]) + " " + std::to_string(ends[k] / 10000));
            figures f{{}, {}, quarterly};
            for (std::size_t m : members) {
                const auto& table = quarterly ? db().interim[m] : db().annual[m];
                f.now.push_back(&table[k]);
                // The period before is taken from the database even when the report does not show
                // it, so the first column of a five-year cash flow can still have its changes.
                // Only the database's very first period is left without one.
                if (k > 0) f.before.push_back(&table[k - 1]);
            }
            for (std::size_t i = 0; i < want.size(); ++i) {
                SCOPED_TRACE(want[i].title + " " + std::to_string(ends[k]));
                const int row = static_cast<int>(i) + 1;
                EXPECT_EQ(r.cells.at({row, 0}), want[i].title);
                // The currency factor goes on money rows only; ratios and amounts per share read
                // the same in Rs. Million as in Rs. Crore.
                const double v = want[i].value(f) * (want[i].money ? c.per : 1);
                // Compared below as a number with some slack: half a unit of the second decimal, a
                // tiny part of the value, and 0.02 crore for each company. For three companies in
                // Rs. Million the last part is 0.02 * 10 * 3 = 0.6.
                const std::string got = r.cells.at({row, col});
                // Catches both NAN, from a missing prior period or a sum per share, and the
                // infinity of a division by zero.
                if (!std::isfinite(v)) {
                    EXPECT_EQ(got, "NA");
                    continue;
                }
                // The statements' own figures are rounded to paise.
                EXPECT_NEAR(std::atof(got.c_str()), v,
                            0.0051 + std::fabs(v) * 1e-9 + 0.02 * c.per * static_cast<double>(members.size()))
                    << got;
            }
        }
        // Checks that the list names the same periods as the columns, oldest first, with none
        // besides.
        EXPECT_EQ(r.yearlist, years);
    }
}

TEST_F(DemoReports, DataDescriptionsNameEachReportsIndicators) {
    for (const auto& [file, want] : expected()) {
        SCOPED_TRACE(file);
        // The shade has to be one the report has, or the request is refused: "DEF" for the ratios,
        // "SA" for the others in the map.
        const std::string shade = file == "ratios" ? "DEF" : "SA";
        const std::string text = fetch("genee", "-report_code{" + file + "} -report_shade{" + shade +
                                                    "} -cocode{123} -currency{Rs. Crore} -isannualise{0} "
                                                    "-toplist -isee{0}");
        std::string titles;
        for (const line& l : want) titles += "|" + l.title;
        std::string listed;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("TL:", 0) == 0) {
                // Skips "TL:" and the bar after it, so that the first word is a title and not an
                // empty one.
                std::istringstream words(l.substr(4));
                int n = 0;
                // Titles alternate with a second field, so the words at even places are kept. In
                // "TL:|Sales|x|Tax|y" those are words 0 and 2, giving "|Sales|Tax". Comparing the
                // joined text checks the order as well as the names.
                for (std::string w; std::getline(words, w, '|'); ++n)
                    if (n % 2 == 0) listed += "|" + w;
            }
        EXPECT_NE(text.find("ST:1\n"), std::string::npos) << text;
        EXPECT_EQ(listed, titles) << text;
    }
}

// The explorer's level for a year: the indicator's value and the values
// its rule reads, in the currency asked for (the explorer sends the code
// of the currency list, "02" for Rs. Million).
TEST_F(DemoReports, DataDescriptionsShowHowAFigureIsMade) {
    // Turns code 131 into position 30, which relies on the companies being stored in code order
    // from 101 without a gap. The last year must be the 20250331 that the request names.
    const std::size_t co = 131 - 101, y = db().years.size() - 1;
    const figures f{{&db().annual[co][y]}, {&db().annual[co][y - 1]}, false};
    const std::string text =
        fetch("genee",
              "-report_code{ratios} -report_shade{DEF} -cocode{131} -currency{02} -isannualise{0} "
              "-year{20250331} -indicator{Return on Net Worth} -tabnum{0} -tablist -butterfly -botlist "
              "-topexpr");
    char want[200];
    // The ratio comes first, then the two figures it reads, one level down. Only those two are
    // multiplied by 10 for Rs. Million: a profit of 12 on a net worth of 80 gives 15.00, 120.00
    // and 800.00. The match is on the exact text, so rounding to two decimals has to agree too.
    std::snprintf(want, sizeof want,
                  "~|D|0|1|Return on Net Worth|R|%.2f~|D|1|0|pat|R|%.2f~|D|1|0|net_worth|R|%.2f",
                  100 * f("pat") / f("net_worth"), 10 * f("pat"), 10 * f("net_worth"));
    EXPECT_NE(text.find("ST:1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TA:1\n"), std::string::npos) << text;
    // The closing newline makes this the whole line, so a further figure listed after the net
    // worth would fail the test.
    EXPECT_NE(text.find(std::string("BF:") + want + "\n"), std::string::npos) << want << "\n" << text;
    EXPECT_NE(text.find("TE:Return on Net Worth = "), std::string::npos) << text;
}

TEST_F(DemoReports, WhatTheDemoDoesNotHaveIsRefusedWithItsReason) {
    const std::string tail = " -exchange{BSE} -isannualise{0} -noofyears{-1} -desc{x:y:z}";
    // A saved set whose only code is past the codes' range (it is not
    // company 101 of its low bits).
    saveset("usersets/mine/far.psu", "4294967397");
    // Builds a request that is right in everything but the set's path, so the refusal can only be
    // about the set.
    const auto userset = [&tail](const std::string& path) {
        return "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{1} -cocode{" + path +
               "} -currency{Rs. Crore}" + tail;
    };
    const struct {
        const char* type;
        std::string guide;
        // Exactly one of this and `er` is filled in a case, and this one decides which kind of
        // reply is checked.
        const char* message;  // an error reply's message; "" for an answer with "ER:"
        const char* er;
    } cases[] = {
        {"genrep",
         "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{0} -cocode{999} -currency{Rs. Crore}" +
             tail,
         "Unknown company code \"999\"", ""},
        {"genrep",
         "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{0} -cocode{} -currency{Rs. Crore}" +
             tail,
         "Unknown company code \"\"", ""},
        {"genrep",
         "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{0} -cocode{4294967419} "
         "-currency{Rs. Crore}" +
             tail,
         "Unknown company code \"4294967419\"", ""},
        {"genrep",
         "ExecuteReport -report_code{nosuch} -rep_shade{SA} -isagg{0} -cocode{123} -currency{Rs. Crore}" +
             tail,
         "Unknown report \"nosuch\"", ""},
        {"genrep",
         "ExecuteReport -report_code{balsheet} -rep_shade{CO} -isagg{0} -cocode{123} -currency{Rs. Crore}" +
             tail,
         "The report \"Balance Sheet\" has no shade \"CO\"", ""},
        {"genrep",
         "ExecuteReport -report_code{ratios} -rep_shade{DEF} -isagg{1} -cocode{S99} -currency{Rs. Crore}" +
             tail,
         "Unknown set of companies \"S99\"", ""},
        {"genrep", userset("usersets/mine/none.psu"),
         "The user has no set of companies \"usersets/mine/none.psu\"", ""},
        {"genrep", userset("usersets/mine"), "The user has no set of companies \"usersets/mine\"", ""},
        {"genrep", userset("usersets/../mine/far.psu"),
         "The user has no set of companies \"usersets/../mine/far.psu\"", ""},
        {"genrep", userset("usersets/mine/far.psu"),
         "The user's set \"usersets/mine/far.psu\" holds no company of the database", ""},
        {"genee",
         "-report_code{ratios} -report_shade{DEF} -isagg{1} -cocode{usersets/none.psu} -currency{01} "
         "-toplist "
         "-isee{0}",
         "The user has no set of companies \"usersets/none.psu\"", ""},
        {"genrep",
         "ExecuteReport -report_code{ratios} -rep_shade{DEF} -isagg{0} -cocode{123} -currency{Mln. US "
         "dollar}" +
             tail,
         "No figures in \"Mln. US dollar\": the reports are in Rs. Crore or Rs. Million", ""},
        {"genee", "-report_code{ratios} -report_shade{DEF} -cocode{123} -currency{03} -toplist -isee{0}",
         "No figures in \"03\": the reports are in Rs. Crore or Rs. Million", ""},
        {"genee",
         "-report_code{cashflow} -report_shade{SA} -cocode{12x} -currency{Rs. Crore} -toplist -isee{0}",
         "Unknown company code \"12x\"", ""},
        {"genee",
         "-report_code{nosuch} -report_shade{SA} -cocode{123} -currency{Rs. Crore} -toplist -isee{0}",
         "Unknown report \"nosuch\"", ""},
        {"genee",
         "-report_code{balsheet} -report_shade{SA} -cocode{123} -currency{Rs. Crore} -year{20250331} "
         "-indicator{Sales} -tabnum{0} -tablist -butterfly -botlist -topexpr",
         "", "No indicator \"Sales\" in Balance Sheet"},
        {"genee",
         "-report_code{balsheet} -report_shade{SA} -cocode{123} -currency{Rs. Crore} -year{20990331} "
         "-toplist "
         "-tablist -butterfly -botlist -topexpr",
         "", "No figures for 20990331 in Balance Sheet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guide);
        sttest::Got got;
        const std::string text = fetch(c.type, c.guide, &got);
        // An unknown company, report, shade, set or currency fails the whole request, and the
        // reply is an error by its content type.
        if (*c.message) {
            EXPECT_NE(got.content_type.find("error"), std::string::npos) << got.content_type;
            EXPECT_NE(text.find(std::string("message=") + c.message + "\n"), std::string::npos) << text;
            EXPECT_NE(text.find("errtitle=Report\n"), std::string::npos) << text;
        } else {
            // An unknown indicator or year is answered inside a normal reply: ST:0 with the
            // reason, and the report's list of indicators still sent. "Share Capital" is the
            // balance sheet's first title, so a case of this kind for another report would need
            // its own title here.
            EXPECT_EQ(got.content_type.find("error"), std::string::npos) << got.content_type;
            EXPECT_NE(text.find(std::string("ST:0\nER:") + c.er + "\n"), std::string::npos) << text;
            EXPECT_NE(text.find("TL:|Share Capital|"), std::string::npos) << text;
        }
    }
}

}  // namespace reportstest
