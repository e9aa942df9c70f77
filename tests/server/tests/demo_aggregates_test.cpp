// The demo's aggregates honour their selection: the industries or the
// user's set they are asked for, the owner classes and indices that narrow
// the companies counted, the condition, the periods and each function
// asked (sum, average, median, number of companies). Each answer is
// compared with what this test computes from the demo's statements. Index
// numbers honour the indices picked, the range on the query-on day and the
// output dates at their frequency, compared with index values this test
// computes from the constituents' prices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <sstream>
#include <utility>

#include "demo_answers.h"
#include "server/demo/demo_db.h"

namespace aggregatestest {

using sttest::DemoAnswers;
using sttest::grid;
using sttest::num2;

// Recomputes from the demo's own tables what its aggregate, index and availability commands should
// answer, and compares the sheets cell by cell. The small functions turn table rows into lists,
// sums and index values; the tests pair a command with expected rows, send it with ask() and read
// the answer with sheet(). In these sheets two rows and two columns come before the figures, hence
// the many offsets of 2. The tables are addressed by position: company, then year, quarter or day,
// then indicator, with company codes counting up from 101 in table order.
const demodb::db& db() { return demodb::get(); }

// The result is used as an index without a check, so the name has to be one of the annual
// indicators.
std::size_t annual(const char* n) {
    return static_cast<std::size_t>(demodb::findind(demodb::annualinds(), n));
}

// The four functions over the values, as a statistics text book has them.
double sumof(const std::vector<double>& v) {
    // An empty list sums to 0, which is what an industry without a matching company is expected to
    // show.
    double s = 0;
    for (double x : v) s += x;
    return s;
}
// Takes a copy, as sorting would disturb the caller's order. Needs at least one value. With 1, 5,
// 2, 9 the sorted middle pair is 2 and 5, giving 3.5; with 3, 1, 2 it is the single middle value
// 2.
double medianof(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A company passes: row c of the demo's companies.
using pick = std::function<bool(std::size_t c)>;

// The values of indicator ind in year y of the companies picked.
std::vector<double> values(const pick& p, const char* ind, std::size_t y) {
    // Adds one entry for each company picked, in table order, so the size of the list is also the
    // number of companies the count function should report.
    std::vector<double> v;
    for (std::size_t c = 0; c < db().companies.size(); ++c)
        if (p(c)) v.push_back(db().annual[c][y][annual(ind)]);
    return v;
}

// A company holds the position of its industry, not its code; the tests compare names because
// those are what the sheets show.
bool inindustry(std::size_t c, const char* name) {
    return db().industries[static_cast<std::size_t>(db().companies[c].industry)].name == name;
}

TEST_F(DemoAnswers, AggregatesHonourTheirSelection) {
    // One expected line of the sheet: the name in column 1 and the figures from column 2 on.
    struct row {
        std::string name;
        std::vector<double> cells;
    };
    // The headings cover the figure columns only. The expected rows are a function, so that they
    // are computed when their case runs.
    struct tcase {
        const char* what;
        const char* command;
        std::vector<std::string> headings;
        std::function<std::vector<row>()> expected;
    };
    const tcase cases[] = {
        {"two industries, every function, sales of Mar 2025",
         "QueryOnFinanceAggregate -l{o} -ol{} -indcode{0101|0105} -ownercodes{} -exprlist{sales|||} "
         "-refyear{202503} -aggfunc{sum|mean|median|count}",
         {"Sales Mar 2025 (Sum)", "Sales Mar 2025 (Average)", "Sales Mar 2025 (Median)",
          "Sales Mar 2025 (Number of Companies)"},
         [] {
             // Codes 0101 and 0105 stand for Steel and Cement, and the rows follow the order of
             // the codes in the command. Year position 9 is Mar 2025.
             std::vector<row> out;
             for (const char* name : {"Steel", "Cement"}) {
                 const auto v = values([name](std::size_t c) { return inindustry(c, name); }, "sales", 9);
                 // The cells follow the order of -aggfunc: sum, mean, median, count.
                 out.push_back({name,
                                {sumof(v), sumof(v) / static_cast<double>(v.size()), medianof(v),
                                 static_cast<double>(v.size())}});
             }
             return out;
         }},
        {"all industries as one row, foreign private companies counted, two years",
         "QueryOnFinanceAggregate -l{o} -ol{} -indcode{01} -ownercodes{02} -exprlist{pat|||} "
         "-refyear{202403} -outyear{202403,202503} -aggfunc{sum|count}",
         {"Profit after Tax Mar 2024 (Sum)", "Profit after Tax Mar 2024 (Number of Companies)",
          "Profit after Tax Mar 2025 (Sum)", "Profit after Tax Mar 2025 (Number of Companies)"},
         [] {
             // The command gives the owner class as code 02, while the table is matched by the
             // class's name.
             const pick foreign = [](std::size_t c) {
                 return db().owners[db().companies[c].owner] == "Private (Foreign)";
             };
             // Positions 8 and 9 are Mar 2024 and Mar 2025. The columns go year by year with the
             // functions inside each year, and -outyear, not the single -refyear, sets the years
             // shown.
             const auto a = values(foreign, "pat", 8), b = values(foreign, "pat", 9);
             return std::vector<row>{
                 {"All Industries",
                  {sumof(a), static_cast<double>(a.size()), sumof(b), static_cast<double>(b.size())}}};
         }},
        {"each industry, the Sensex's constituents only",
         "QueryOnFinanceAggregate -l{o} -ol{} -indcode{} -ownercodes{} -indexcode{0301} -exprlist{sales|||} "
         "-refyear{202503}",
         {"Sales Mar 2025 (Sum)"},
         [] {
             // An empty -indcode asks for a row per industry, in table order. No -aggfunc is
             // given, and the heading shows that the sum is the default.
             std::vector<row> out;
             // The first index is the Sensex, asked for as 0301. Its constituents are company
             // codes, so they are compared with the code and not with the row.
             const auto& in = db().indices[0].constituents;
             for (const auto& ind : db().industries)
                 out.push_back({ind.name,
                                {sumof(values(
                                    [&](std::size_t c) {
                                        return inindustry(c, ind.name.c_str()) &&
                                               std::find(in.begin(), in.end(), db().companies[c].code) !=
                                                   in.end();
                                    },
                                    "sales", 9))}});
             return out;
         }},
        {"the companies with sales above 1000 in the last year asked",
         "QueryOnFinanceAggregate -l{o} -ol{} -indcode{0106} -exprlist{total_assets|||} -refyear{202503} "
         "-expr{sales > 1000} -aggfunc{median}",
         {"Total Assets Mar 2025 (Median)"},
         [] {
             // The condition is tested on sales of the same year as the total assets, position 9,
             // and decides which companies enter the median.
             return std::vector<row>{{"Software",
                                      {medianof(values(
                                          [](std::size_t c) {
                                              return inindustry(c, "Software") &&
                                                     db().annual[c][9][annual("sales")] > 1000;
                                          },
                                          "total_assets", 9))}}};
         }},
        {"an interim average of one industry",
         "QueryOnInterimAggregate -l{o} -ol{} -indcode{0102} -exprlist{q_sales|||} -refyear{202509} "
         "-aggfunc{mean}",
         {"Sales (Quarter) Sep 2025 (Average)"},
         [] {
             // Quarter position 7 is Sep 2025 and indicator 0 is the quarter's sales, as the
             // expected heading says.
             std::vector<double> v;
             for (std::size_t c = 0; c < db().companies.size(); ++c)
                 if (inindustry(c, "Power")) v.push_back(db().interim[c][7][0]);
             return std::vector<row>{{"Power", {sumof(v) / static_cast<double>(v.size())}}};
         }},
        {"the products of the first two classes: their makers and capacities, not financial sums",
         "QueryOnProductAggregateByGroups -l{o} -ol{x} -codes{0101|0102} -refyear{Q} -outyear{AP}",
         {"Number of Companies", "Capacity (Sum)"},
         [] {
             // Worked out from the plants: a company with two plants of 10 and 20 for one product
             // counts as one maker, while the capacity grows by 30.
             std::vector<row> out;
             for (const char* name : {"Steel Billets", "Electricity"}) {
                 std::vector<int> makers;
                 double capacity = 0;
                 for (const auto& p : db().plants)
                     if (db().products[static_cast<std::size_t>(p.product)].name == name) {
                         if (std::find(makers.begin(), makers.end(), p.cocode) == makers.end())
                             makers.push_back(p.cocode);
                         // Outside the test for a new maker, so that a further plant of a known
                         // maker still adds its capacity.
                         capacity += p.capacity;
                     }
                 out.push_back({name, {static_cast<double>(makers.size()), capacity}});
             }
             return out;
         }},
        {"the user's groups as the group dialog sends them: a row a group, its makers counted once",
         "QueryOnProductAggregateByGroups -l{o} -ol{x} -groupinfo{Heavy@0101,0105*|Power@0102} -refyear{L} "
         "-outyear{AP} -exprlist{Capacity|||} -unitinfo{} -category{1}",
         {"Number of Companies", "Capacity (Sum)"},
         [] {
             std::vector<row> out;
             // Spells out -groupinfo: groups are parted by a bar, the name stands before the @ and
             // the product codes after it. Codes 0101 and 0105 are the products of Heavy, 0102 the
             // one of Power.
             const std::vector<std::pair<const char*, std::vector<std::string>>> groups = {
                 {"Heavy", {"Steel Billets", "Portland Cement"}}, {"Power", {"Electricity"}}};
             for (const auto& [group, members] : groups) {
                 // Kept per group rather than per product: a company that makes both billets and
                 // cement counts once in Heavy.
                 std::vector<int> makers;
                 double capacity = 0;
                 for (const auto& p : db().plants) {
                     const std::string& name = db().products[static_cast<std::size_t>(p.product)].name;
                     if (std::find(members.begin(), members.end(), name) == members.end()) continue;
                     if (std::find(makers.begin(), makers.end(), p.cocode) == makers.end())
                         makers.push_back(p.cocode);
                     capacity += p.capacity;
                 }
                 out.push_back({group, {static_cast<double>(makers.size()), capacity}});
             }
             return out;
         }},
        {"raw materials used by the steel set's companies",
         "QueryOnRawMaterialAggregateByGroups -l{o} -ol{x} -zantsets{0101} -refyear{Q} -outyear{AP}",
         {"Number of Companies"},
         [] {
             // Each raw material gets a row, even with no steel company using it; its count is
             // then 0.
             std::vector<row> out;
             for (std::size_t k = 0; k < db().products.size(); ++k) {
                 if (!db().products[k].raw) continue;
                 std::vector<int> users;
                 // The set narrows the companies, not the materials. The company's row is its code
                 // less 101, so code 105 is row 4.
                 for (const auto& p : db().plants)
                     if (p.product == static_cast<int>(k) &&
                         inindustry(static_cast<std::size_t>(p.cocode - 101), "Steel") &&
                         std::find(users.begin(), users.end(), p.cocode) == users.end())
                         users.push_back(p.cocode);
                 out.push_back({db().products[k].name, {static_cast<double>(users.size())}});
             }
             return out;
         }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // The record carries the outcome; the sheet itself is fetched from it by sheet().
        const standin::QueueRecord rec = ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        std::string kind;
        const grid g = sheet(rec, &kind);
        EXPECT_EQ(kind, "Aggregates Sheet");
        // Guards the lines below, which read g[1] and subtract 2 from the unsigned size.
        ASSERT_GE(g.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(g[1].begin() + 2, g[1].end()), c.headings);
        const std::vector<row> want = c.expected();
        // Fatal, because the loop indexes the answer by the expected rows.
        ASSERT_EQ(g.size() - 2, want.size());
        for (std::size_t r = 0; r < want.size(); ++r) {
            EXPECT_EQ(g[2 + r][1], want[r].name);
            ASSERT_EQ(g[2 + r].size() - 2, want[r].cells.size());
            // A figure rounded to two decimals can be off by 0.005; the tolerance leaves just a
            // little more than that.
            for (std::size_t k = 0; k < want[r].cells.size(); ++k)
                EXPECT_NEAR(std::stod(g[2 + r][2 + k]), want[r].cells[k], 0.006) << want[r].name << " " << k;
        }
    }
}

TEST_F(DemoAnswers, AnAggregateItCannotReadIsRefusedWithTheReason) {
    // The reason is the piece of the command that the message has to quote, so the user can see
    // what to correct: an unknown function, an unknown code, a condition cut short, a group
    // without a name and one without products. One bad group refuses the command even when another
    // is well formed.
    const struct {
        const char* command;
        const char* reason;
    } cases[] = {
        {"QueryOnFinanceAggregate -l{o} -ol{} -indcode{0101} -exprlist{sales|||} -aggfunc{mode}", "mode"},
        {"QueryOnFinanceAggregate -l{o} -ol{} -indcode{0199} -exprlist{sales|||}", "0199"},
        {"QueryOnFinanceAggregate -l{o} -ol{} -indcode{0101} -exprlist{sales|||} -expr{sales >}", "sales >"},
        {"QueryOnProductAggregateByGroups -l{o} -ol{x} -groupinfo{Heavy@0101|@0105}", "@0105"},
        {"QueryOnProductAggregateByGroups -l{o} -ol{x} -groupinfo{Heavy}", "Heavy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto rec = ask(c.command);
        EXPECT_EQ(rec.status, "NOTOK");
        EXPECT_NE(rec.errormsg.find(c.reason), std::string::npos) << rec.errormsg;
    }
}

// The value of index x on trading day k: the constituents' market value
// against the first day's, on a base of 1000.
double indexvalue(std::size_t x, std::size_t k) {
    // Example: two constituents worth 120 and 100 on day k, and 110 and 90 on the first day, give
    // 1000 * 220 / 200 = 1100. Day 0 itself gives 1000.
    double now = 0, first = 0;
    for (int code : db().indices[x].constituents) {
        // Constituents are company codes, and prices and companies are indexed by row: code 101 is
        // row 0.
        const std::size_t c = static_cast<std::size_t>(code - 101);
        now += db().prices[c][k].close * db().companies[c].shares;
        first += db().prices[c][0].close * db().companies[c].shares;
    }
    return 1000.0 * now / first;
}

// An index's high (low) of a day: its constituents' highs (lows) weighted
// as its value, on the same base.
double indexextreme(std::size_t x, std::size_t k, bool high) {
    // The base stays the first day's close for highs and lows too, so the figures share a scale
    // with indexvalue() and can be subtracted from each other. On day 0 the high may therefore lie
    // above 1000.
    double now = 0, first = 0;
    for (int code : db().indices[x].constituents) {
        const std::size_t c = static_cast<std::size_t>(code - 101);
        now += (high ? db().prices[c][k].high : db().prices[c][k].low) * db().companies[c].shares;
        first += db().prices[c][0].close * db().companies[c].shares;
    }
    return 1000.0 * now / first;
}

bool friday(int ymd) {
    using namespace std::chrono;
    // Takes the date apart by its digits: 20251205 gives year 2025, month 12 and day 5, a Friday.
    const year_month_day d{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                           day{static_cast<unsigned>(ymd % 100)}};
    return weekday{sys_days{d}} == Friday;
}

TEST_F(DemoAnswers, IndexNumbersHonourTheIndexTheRangeAndThePeriod) {
    struct tcase {
        const char* what;
        const char* command;
        // Positions in the demo's list of indices: 0 is the Sensex and 1 the midcap, whatever code
        // the command used for them.
        std::vector<std::size_t> indices;          // rows expected, in order
        // Restates the period and frequency of the command as a test on one trading day; the
        // expected columns are the days it accepts.
        std::function<bool(std::size_t k)> shown;  // the trading days shown
    };
    // The last case accepts k + 5 > last, that is the five days from last - 4 to last. Written as
    // a sum it cannot wrap below zero, as last - 5 could with unsigned numbers.
    const std::size_t last = db().days.size() - 1;
    const tcase cases[] = {
        {"the midcap's Fridays of December 2025",
         "QueryOnIndexNumbers -l{o} -ol{x} -exprlist{Closing Value|||Points} -reffreq{Daily} "
         "-outfreq{Weekly} "
         "-refyear{T} -outyear{202512} -indcode{0302} -ot{INDEX} -source{NONE}",
         {1},
         [](std::size_t k) { return db().days[k] / 100 == 202512 && friday(db().days[k]); }},
        {"the Sensex by its own code at each month's last trading day of 2025",
         "QueryOnIndexNumbers -l{o} -ol{x} -exprlist{} -outfreq{Monthly} -refyear{T} -outyear{2025} "
         "-indcode{5001}",
         {0},
         [](std::size_t k) {
             // A day closes its month when no day follows or the next one lies in another month:
             // 20250131 followed by 20250203 compares 202501 with 202502. The check for the end
             // comes first, so that days[k + 1] is not read past the list.
             return db().days[k] / 10000 == 2025 &&
                    (k + 1 == db().days.size() || db().days[k + 1] / 100 != db().days[k] / 100);
         }},
        {"every index whose value on the last day is within the range, the last five days",
         "QueryOnIndexNumbers -l{o} -ol{x} -exprlist{Closing Value|0|1000000|Points} -outfreq{Daily} "
         "-refyear{T} "
         "-outyear{D7}",
         {0, 1},
         [last](std::size_t k) { return k + 5 > last; }},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const standin::QueueRecord rec = ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        std::string kind;
        const grid g = sheet(rec, &kind);
        EXPECT_EQ(kind, "Index Sheet");
        std::vector<std::size_t> days;
        for (std::size_t k = 0; k < db().days.size(); ++k)
            if (c.shown(k)) days.push_back(k);
        // Without a day to show, the column checks below would pass without comparing anything.
        ASSERT_FALSE(days.empty());
        ASSERT_EQ(g.size(), 2 + c.indices.size());
        for (std::size_t r = 0; r < c.indices.size(); ++r) {
            EXPECT_EQ(g[2 + r][1], db().indices[c.indices[r]].name);
            // Checks that no further day was sent, before the cells are read by position.
            ASSERT_EQ(g[2 + r].size(), 2 + days.size());
            for (std::size_t j = 0; j < days.size(); ++j) {
                EXPECT_EQ(g[1][2 + j], "Index Value " + std::to_string(db().days[days[j]]));
                EXPECT_NEAR(std::stod(g[2 + r][2 + j]), indexvalue(c.indices[r], days[j]), 0.006);
            }
        }
    }
    // A range no index is in keeps none; a frequency the server does not
    // know is refused.
    const auto none = ask("QueryOnIndexNumbers -l{o} -ol{x} -exprlist{Closing Value|0|1|Points} -refyear{T}");
    // An empty selection is a valid answer: the status is OK and the sheet keeps just its two
    // heading rows.
    ASSERT_EQ(none.status, "OK") << none.errormsg;
    EXPECT_EQ(sheet(none).size(), 2u);
    const auto bad = ask("QueryOnIndexNumbers -l{o} -ol{x} -exprlist{} -outfreq{Hourly} -refyear{T}");
    EXPECT_EQ(bad.status, "NOTOK");
    EXPECT_NE(bad.errormsg.find("Hourly"), std::string::npos) << bad.errormsg;
}

// The figures ticked in the Index Numbers dialog are the columns, figure by
// figure, on the days of the output date: "L" the latest trading day alone
// (it used to answer the index value of every trading day, whatever was
// ticked); a range on a figure keeps the indices inside it on the query-on
// day; a figure the demo lacks is refused with its name.
TEST_F(DemoAnswers, IndexNumbersAnswerTheFiguresAskedAtTheDatesAsked) {
    const std::size_t last = db().days.size() - 1;
    const std::string day = std::to_string(db().days[last]);
    // Shared by the commands of this test, so that they differ in nothing but -exprlist. It starts
    // with a blank because it follows the closing brace of that list.
    const std::string tail =
        " -reffreq{Daily} -outfreq{Daily} -refprox{Exact_Date} -outprox{Exact_Date} -refyear{T} "
        "-outyear{L} -ot{INDEX} -source{NONE} -exchange{BSE} -currency{02} -annualise{0}";
    // These fix the day to the latest one, which leaves the index as the single argument the table
    // of cases needs.
    const auto high = [last](std::size_t x) { return indexextreme(x, last, true); };
    const auto low = [last](std::size_t x) { return indexextreme(x, last, false); };
    const auto value = [last](std::size_t x) { return indexvalue(x, last); };
    // Halfway between the two highs, so that one index passes and the other does not, without a
    // fixed number that would depend on the demo's prices.
    const double cut = (high(0) + high(1)) / 2;  // between the two indices' highs
    // Finds out which of the two is the higher, as the test does not assume it.
    const std::size_t above = high(0) > cut ? 0 : 1;
    struct tcase {
        std::string what, exprlist;
        std::vector<std::size_t> indices;
        std::vector<std::string> headings;
        // One function for each heading, in the same order; the loop below uses one column number
        // for both.
        std::vector<std::function<double(std::size_t)>> figures;
    };
    // In -exprlist the figures are parted by @, and the fields within a figure by bars: name,
    // lower limit, upper limit, unit. Empty limits keep all indices. A figure may be given by its
    // title or, as in the second case, by its identifier.
    const std::vector<tcase> cases = {
        {"the high and the low at the latest day",
         "Index High|||Points@Index Low|||Points",
         {0, 1},
         {"Index High " + day, "Index Low " + day},
         {high, low}},
        {"by their names, the value first",
         "index_value|||@index_low|||",
         {0, 1},
         {"Index Value " + day, "Index Low " + day},
         {value, low}},
        {"the range of the day", "Index Range|||Points", {0, 1}, {"Index Range " + day}, {[&](std::size_t x) {
             // The range is the day's high less its low, both on the index's base.
             return high(x) - low(x);
         }}},
        {"a high above the cut",
         "Index High|" + std::to_string(cut) + "||Points",
         {above},
         {"Index High " + day},
         {high}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rec = ask("QueryOnIndexNumbers -l{o} -ol{x} -exprlist{" + c.exprlist + "}" + tail);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = sheet(rec);
        ASSERT_EQ(g.size(), 2 + c.indices.size());
        // Fatal, and it also shows that no day but the latest was answered.
        ASSERT_EQ(g[1].size(), 2 + c.headings.size());
        for (std::size_t j = 0; j < c.headings.size(); ++j) EXPECT_EQ(g[1][2 + j], c.headings[j]);
        for (std::size_t r = 0; r < c.indices.size(); ++r) {
            EXPECT_EQ(g[2 + r][1], db().indices[c.indices[r]].name);
            // Wider than the 0.006 used elsewhere: the range is a difference, and two figures
            // rounded to two decimals can together be off by 0.01.
            for (std::size_t j = 0; j < c.figures.size(); ++j)
                EXPECT_NEAR(std::stod(g[2 + r][2 + j]), c.figures[j](c.indices[r]), 0.011) << c.headings[j];
        }
    }
    // The figure's name has to come back in the message, so the refusal can be traced to the entry
    // that caused it.
    const auto bad = ask("QueryOnIndexNumbers -l{o} -ol{x} -exprlist{Index Volume|||}" + tail);
    EXPECT_EQ(bad.status, "NOTOK");
    EXPECT_NE(bad.errormsg.find("Index Volume"), std::string::npos) << bad.errormsg;
}

// The aggregate dialogs' availability check runs its own conversation:
// the command uploaded ("runchkavl"), its status asked
// ("chkavlqtstatus"), the result record downloaded ("aggchkavbl") and the
// two sheets it names. The main sheet counts, for each industry, the
// companies of the sets picked with a value of each indicator and year;
// the constituents sheet holds those companies and values.
TEST_F(DemoAnswers, TheAvailabilityCheckCountsTheCompaniesWithData) {
    // Sends text as an uploaded file, with the type telling the server what to do with it. Both
    // the command and the later status question take this way.
    auto ug = [this](const char* type, const std::string& file) {
        return post({{"kall", "worker", ""},
                     {"work", "ug", ""},
                     {"loginid", "demo", ""},
                     {"uid", "D1", ""},
                     {"ext", "txt", ""},
                     {"type", type, ""},
                     {"filename", file, "chkavlcmd.txt"},
                     {"guide", "", ""}});
    };
    // The result record of a check, after its status reads done.
    auto check = [&](const std::string& command) {
        // The reply to the first upload is the tracking text, and it is sent back as it is as the
        // file of the second.
        const auto track = ug("runchkavl", command + "\n");
        EXPECT_FALSE(track.body.empty());
        // The status is asked once and has to read done at that first question; there is no
        // waiting loop.
        EXPECT_NE(ug("chkavlqtstatus", track.body).body.find("status=DONE"), std::string::npos);
        return gd("aggchkavbl", "aggchkavbl.txt", "txt", "").body;
    };
    // Periods and indicators are listed as the answer should show them, which for the second case
    // also states the defaults: its command names neither.
    struct tcase {
        const char* what;
        std::string command;
        const char* set;                   // the industry's set code
        bool interim;                      // the interim statements
        std::vector<const char*> inds;     // in the order of the demo's indicators
        std::vector<std::size_t> periods;  // indices into the years or quarters
    };
    // The periods are counted back from the latest, so the range 202303 - 202503 becomes ly - 2,
    // ly - 1 and ly.
    const std::size_t ly = db().years.size() - 1, lq = db().quarters.size() - 1;
    const tcase cases[] = {
        {"by indicator: sales and profit of the three years of a range of the steel makers",
         "QueryOnFinanceDataAvailability  -l{o} -ol{x} -zantsets{0101} -expr{sales,pat} "
         "-exprhead{x} -refyear{202303 - 202503} -ncommonyr{0} -mergco{0} -method{indicatorwise} "
         "-currency{02}",
         "0101",
         false,
         {"sales", "pat"},
         {ly - 2, ly - 1, ly}},
        {"by statement: the last quarter of the cement makers",
         "QueryOnInterimDataAvailability  -l{o} -ol{x} -zantsets{0105} -ncommonyr{0} -mergco{0} "
         "-method{recordwise} -currency{02}",
         "0105",
         true,
         {"q_sales", "q_pat"},
         {lq}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = check(c.command);
        ASSERT_NE(record.find("status=OK"), std::string::npos) << record;
        const std::size_t at = record.find("-datasheet{");
        ASSERT_NE(at, std::string::npos) << record;
        std::vector<std::string> items;
        // The 11 is the length of "-datasheet{". The text from there to the closing brace is split
        // at the bars.
        std::stringstream in(record.substr(at + 11, record.find('}', at) - at - 11));
        for (std::string item; std::getline(in, item, '|');) items.push_back(item);
        // Fatal, as items 2 and 5 are used as the names of the main sheet and the constituents
        // sheet.
        ASSERT_EQ(items.size(), 6u) << record;
        const auto& inds = c.interim ? demodb::interiminds() : demodb::annualinds();
        const auto& ends = c.interim ? db().quarters : db().years;
        // Hides the choice between annual and interim tables from the checks below. A figure a
        // company lacks is NaN here.
        auto value = [&](std::size_t co, std::size_t k, const char* ind) {
            const auto i = static_cast<std::size_t>(demodb::findind(inds, ind));
            return c.interim ? db().interim[co][k][i] : db().annual[co][k][i];
        };
        // Indicators outside, periods inside: sales for three years, then profit for three. The
        // loops that count j below have to run in this same order.
        std::vector<std::string> heads;
        for (const char* ind : c.inds)
            for (std::size_t k : c.periods)
                heads.push_back(std::string(inds[static_cast<std::size_t>(demodb::findind(inds, ind))].desc) +
                                " " + demodb::monthyear(ends[k]));
        // Rows, not codes, of the companies whose industry carries the set's code. Their table
        // order is also the expected order of the constituents sheet.
        std::vector<std::size_t> cos;
        for (std::size_t co = 0; co < db().companies.size(); ++co)
            if (db().industries[static_cast<std::size_t>(db().companies[co].industry)].gpcode == c.set)
                cos.push_back(co);
        ASSERT_FALSE(cos.empty());
        // The main sheet: each industry, the number of the set's companies
        // in it with a value.
        const auto zip = gd("rcs", items[2] + "," + items[5], "zip", "");
        // Both sheets were asked for in one archive, by two names joined with a comma. Each
        // consists of a .f and a .v member, written out side by side under the base name that
        // load() is given.
        for (const std::string& n : {items[2], items[5]})
            for (const char* sfx : {".f", ".v"}) got.write(n + sfx, member(zip.body, n + sfx));
        const grid main = sttest::load(got, items[2]);
        // All industries get a row, including those outside the set, whose counts are then 0.
        ASSERT_EQ(main.size(), 2 + db().industries.size());
        for (std::size_t j = 0; j < heads.size(); ++j)
            EXPECT_EQ(main[1][2 + j], heads[j] + " (Number of Companies)");
        for (std::size_t g = 0; g < db().industries.size(); ++g) {
            EXPECT_EQ(main[2 + g][1], db().industries[g].name);
            std::size_t j = 0;
            for (const char* ind : c.inds)
                for (std::size_t k : c.periods) {
                    // Adds 1 for a company of the set that belongs to this industry and has the
                    // figure; a NaN adds nothing.
                    int n = 0;
                    for (std::size_t co : cos)
                        n += db().companies[co].industry == static_cast<int>(g) &&
                             !std::isnan(value(co, k, ind));
                    // Compared as text through num2, so the way the number is written counts too.
                    EXPECT_EQ(main[2 + g][2 + j++], num2(n));
                }
        }
        // The constituents: the set's companies with their values.
        const grid each = sttest::load(got, items[5]);
        ASSERT_EQ(each.size(), 2 + cos.size());
        for (std::size_t r = 0; r < cos.size(); ++r) {
            // The first column holds the company's code, which the main sheet's checks leave
            // aside.
            EXPECT_EQ(each[2 + r][0], std::to_string(db().companies[cos[r]].code));
            std::size_t j = 0;
            for (const char* ind : c.inds)
                for (std::size_t k : c.periods) EXPECT_EQ(each[2 + r][2 + j++], num2(value(cos[r], k, ind)));
        }
    }
    // A set the demo lacks: the record says why and names no sheet.
    const std::string bad = check(
        "QueryOnFinanceDataAvailability  -l{o} -ol{x} -zantsets{0199} "
        "-method{recordwise}");
    EXPECT_NE(bad.find("status=NOTOK"), std::string::npos) << bad;
    EXPECT_NE(bad.find("0199"), std::string::npos) << bad;
    EXPECT_EQ(bad.find("-datasheet"), std::string::npos) << bad;
}

}  // namespace aggregatestest
