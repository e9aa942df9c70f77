// The navigator's segment, energy, deal, product group, index and
// aggregate entries on their roads, in one run of the real client against
// the demo stand-in, with the viewer's windows beside the dialogs as a
// user starts: each entry opened, a user's choices made (a product or a
// source of energy ticked, a deal indicator ticked, a saved group of
// products ticked, an index ticked, an industry and the functions of an
// aggregate chosen over the years the dialog offers), its query sent, its
// output fetched through the output queue into the output view and read
// there cell by cell. The commands are compared with the bytes the
// dialogs build; the sheets with values worked out here from the demo's
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace navproducts {

// The entries' steps: opened, choices made, the query run (the step that
// sends it last).
struct Entry {
    const char* entry;
    const char* steps;
};
const Entry kEntries[] = {
    // Steel billets ticked in the classification's tree.
    {"Business Segments", "pickicon 1046 \"Steel Billets\"\nclick 1463\n"},
    // Coal ticked among the sources of energy.
    {"Energy Consumption", "pickicon 1201 \"Coal\"\nclick 1463\n"},
    // The flat list shown (List View) and Portland cement ticked there.
    {"Product-wise Energy Consumption", "click 1302\npickicon 1345 \"Portland Cement\"\nclick 1463\n"},
    // The deals' group opened, the deal value ticked.
    {"Bulk & Block Deals", "gridclick 1327 \"Deals\" 1\ngridclick 1327 \"Deal Value\" 2\nclick 1463\n"},
    // The user's group "Heavy", kept from an earlier session (kGroups),
    // ticked; the products' capacity ticked.
    {"Structured Search on Products & Raw Materials Groups",
     "pickicon 1323 \"Heavy\"\ngridclick 1377 \"Products\" 1\ngridclick 1377 \"Capacity\" 2\nclick 1463\n"},
    {"Select Indices by Name", "pickicon 1676 \"SENSEX\"\nclick 1463\n"},
    // The steel industry ticked, the indicators' page taken, the dialog's
    // own years kept, sales added and Average ticked alone (the default Sum
    // unticked); then Generate Aggregate.
    {"Aggregate Annual Financial Statements",
     "pickicon 1103 \"Steel\"\nclick 1038\nwait items 1735 1 \"\" 30\n"
     "pickicon 1735 \"Sales\"\nclick 1809\npickicon 1110 \"Sum\"\npickicon 1110 \"Average\"\nclick 1107\n"},
    // The power industry, the dialog's own quarters and the median beside
    // the default Sum.
    {"Aggregate Interim Financial Statements",
     "pickicon 1103 \"Power\"\nclick 1038\nwait items 1735 1 \"\" 30\n"
     "pickicon 1735 \"Sales\"\nclick 1809\npickicon 1110 \"Median\"\nclick 1107\n"},
};

// The user's product groups as the structured search keeps them in the
// working folder: the group "Heavy" of steel billets and Portland cement
// (their classification codes padded to twenty digits).
const char kGroups[] = "SGP\r\nHeavy\r\n01010000000000000000\r\n01050000000000000000\r\nEGP\r\n";

std::string drive() {
    std::string d = e2e::kTakeWaitingOutput;
    int sheets = 1;
    for (const Entry& e : kEntries) d += e2e::entry_road(e.entry, e.steps, ++sheets);
    return d + e2e::kExitSteps;
}

class NavProducts : public e2e::SharedRun<NavProducts> {
protected:
    static void SetUpTestSuite() {
        e2e::RunSpec spec{"navproducts", e2e::kOutputsResponder, drive(), "", std::chrono::seconds(240), ""};
        spec.homefiles = {{"products.pgp", kGroups}};
        start(spec);
    }
    // The commands sent with this verb.
    static std::vector<std::string> sent(const std::string& verb) { return run_->commands(verb); }
};

// The layout cell of a sheet of indices or of aggregates.
const char kPlainLayout[] =
    "GT() GK() RT() RK() FR2 FC2 HR1 HC1 KR0 KC0 XR() XC() SR() SC() QVTRC(0) QVHR() QVHC() OEFLOW(1) "
    "OERC() DERC() COLINFO() WSINFO()";

using Sheet = std::vector<std::vector<std::string>>;

// A number as the grid shows it (a day yyyymmdd too).
std::string number(double v) { return demofigures::fixed2(v); }

// A row of a company: its code, its name, then the cells.
std::vector<std::string> corow(const demodb::company& c, std::vector<std::string> cells) {
    cells.insert(cells.begin(), {std::to_string(c.code), c.name});
    return cells;
}

const demodb::product& productnamed(const std::string& name) {
    const demodb::db& d = demodb::get();
    for (const demodb::product& p : d.products)
        if (p.name == name) return p;
    ADD_FAILURE() << "no product " << name;
    return d.products.front();
}

// The segments of steel billets (the product ticked; its segments alone,
// not "Others") in the last year, with the sales their share makes of the
// company's sales of that year (the one indicator the default list
// names).
TEST_F(NavProducts, BusinessSegments) {
    EXPECT_EQ(sent("QueryOnSegmentwiseInformationNonClubbed"),
              std::vector<std::string>{
                  "QueryOnSegmentwiseInformationNonClubbed -l{o} -ol{x} -qtype{1} -codes{0101} -refyear{L} "
                  "-outyear{AP} -club{0} -reffreq{Annual Finance Standalone} -outfreq{Annual Finance "
                  "Standalone} -exprlist{Segment sales|||c} -awstmpl{cos.rcs|1} -currency{02} -annualise{0} "
                  "-repeatcompinaws{0}"});
    const demodb::db& d = demodb::get();
    ASSERT_EQ(productnamed("Steel Billets").level.substr(0, 4), "0101");
    const std::size_t sales = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
    Sheet want = demofigures::headings(
        {{"segment", "Segment"}, {"segment_year", "Year"}, {"segment_sales", "Segment Sales (Rs. Crore)"}});
    for (std::size_t c = 0; c < d.companies.size(); ++c)
        for (const demodb::segment& s : d.segments) {
            if (s.cocode != d.companies[c].code || s.name != "Steel Billets") continue;
            const double total = d.annual[c].back()[sales];
            want.push_back(corow(d.companies[c], {s.name, demofigures::day(d.years.back()),
                                                  number(std::round(total * s.share * 100.0) / 100.0)}));
        }
    ASSERT_GT(want.size(), 3u) << "the demo has no segment of steel billets";
    e2e::expect_cells(*run_, "Business Segments", want);
}

// The coal each company burnt in the last year (summed over its
// products), in tonnes, and its cost: every column, none ticked.
TEST_F(NavProducts, EnergyConsumption) {
    EXPECT_EQ(sent("QueryOnTotalEnergyConsumption"),
              std::vector<std::string>{
                  "QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{02020000000000000000} -exprlist{} "
                  "-unitinfo{Total energy quantity@All Units} -osctype{1} -refyear{L} -outyear{AP} "
                  "-repeatcompinaws{0} -currency{02} -annualise{0}"});
    const demodb::db& d = demodb::get();
    const demodb::product& coal = productnamed("Coal");
    ASSERT_EQ(coal.level, "02020000000000000000");
    Sheet want = demofigures::headings({{"energy_source", "Source of Energy"},
                                        {"energy_year", "Year"},
                                        {"energy_units", "Units Consumed"},
                                        {"energy_unit", "Unit"},
                                        {"energy_cost", "Cost (Rs. Crore)"}});
    for (const demodb::company& c : d.companies) {
        double units = 0, cost = 0;
        bool burnt = false;
        for (const demodb::energyuse& e : d.energy)
            if (e.cocode == c.code && e.year == d.years.back() &&
                d.products[static_cast<std::size_t>(e.source)].name == coal.name) {
                units += e.quantity;
                cost += e.cost;
                burnt = true;
            }
        if (burnt)
            want.push_back(corow(
                c, {coal.name, demofigures::day(d.years.back()), number(std::round(units * 100.0) / 100.0),
                    coal.unit, number(std::round(cost * 100.0) / 100.0)}));
    }
    ASSERT_GT(want.size(), 3u) << "no company of the demo burnt coal";
    e2e::expect_cells(*run_, "Energy Consumption", want);
}

// The energy the cement companies used to make Portland cement in the
// last year, each source apart (none ticked: every source), with the
// quantity and its unit (the default list's two indicators).
TEST_F(NavProducts, ProductwiseEnergyConsumption) {
    EXPECT_EQ(
        sent("QueryOnProductwiseEnergyConsumption"),
        std::vector<std::string>{
            "QueryOnProductwiseEnergyConsumption -l{o} -ol{x} -prdcodes{0105} -engcodes{} "
            "-exprlist{Quantity|||@Quantity Unit|||} -dispprod{0} -showdata{1} -refyear{L} -outyear{AP} "
            "-awstmpl{cos.rcs|1} -currency{02} -repeatcompinaws{0}"});
    const demodb::db& d = demodb::get();
    const demodb::product& cement = productnamed("Portland Cement");
    ASSERT_EQ(cement.level.substr(0, 4), "0105");
    Sheet want = demofigures::headings({{"product", "Product"},
                                        {"energy_source", "Source of Energy"},
                                        {"energy_year", "Year"},
                                        {"energy_quantity", "Quantity"},
                                        {"energy_unit", "Unit"}});
    for (const demodb::company& c : d.companies)
        for (const demodb::energyuse& e : d.energy) {
            const demodb::product& made = d.products[static_cast<std::size_t>(e.product)];
            if (e.cocode != c.code || e.year != d.years.back() || made.name != cement.name) continue;
            const demodb::product& source = d.products[static_cast<std::size_t>(e.source)];
            want.push_back(corow(
                c, {made.name, source.name, demofigures::day(e.year), number(e.quantity), source.unit}));
        }
    ASSERT_GT(want.size(), 3u) << "the demo's cement makers used no energy";
    e2e::expect_cells(*run_, "Product-wise Energy Consumption", want);
}

// The bulk deals (the dialog's default kind) on the BSE in the 15 days up
// to the database's last update, with their value (quantity times price,
// in crore) the one figure ticked.
TEST_F(NavProducts, BulkAndBlockDeals) {
    EXPECT_EQ(sent("QueryOnBulkBlockDeals"),
              std::vector<std::string>{
                  "QueryOnBulkBlockDeals -l{o} -ol{x} -dealtype{BULK} -exchange{BSE} "
                  "-exprlist{Deal Value|||Rs. Crore} -refyear{D15} -outyear{AP} -awstmpl{cos.rcs|1} "
                  "-repeatcompinaws{0}  -currency{02} -annualise{0}"});
    const demodb::db& d = demodb::get();
    const int updated = std::stoi(d.updated.substr(0, 8));
    Sheet want = demofigures::headings({{"deal_date", "Deal Date"},
                                        {"deal_type", "Deal Type"},
                                        {"deal_client", "Client"},
                                        {"deal_side", "Buy / Sell"},
                                        {"deal_value", "Deal Value (Rs. Crore)"}});
    for (const demodb::company& c : d.companies)
        for (const demodb::deal& x : d.deals)
            if (x.cocode == c.code && x.kind == "Bulk" && x.date <= updated &&
                x.date > demodb::addays(updated, -15))
                want.push_back(corow(c, {demofigures::day(x.date), x.kind, x.client, x.side,
                                         number(std::round(x.quantity * x.price / 1e5) / 100.0)}));
    ASSERT_GT(want.size(), 3u) << "the demo has no bulk deal in those days";
    e2e::expect_cells(*run_, "Bulk & Block Deals", want);
}

// The group "Heavy" queried for the products' capacity: the demo's
// aggregates sheet of the group, one row with its members' codes and its
// name, the number of companies that have a plant of steel billets or of
// Portland cement and their capacities of both summed.
TEST_F(NavProducts, StructuredSearchOnGroups) {
    EXPECT_EQ(sent("QueryOnProductAggregateByGroups"),
              std::vector<std::string>{
                  "QueryOnProductAggregateByGroups -l{o} -ol{x} -groupinfo{Heavy@0101,0105} -refyear{L} "
                  "-outyear{AP} -exprlist{Capacity|||} -unitinfo{} -currency{02} -annualise{0} "
                  "-awstmpl{cos.rcs|1} -category{1} -repeatcompinaws{0}"});
    const demodb::db& d = demodb::get();
    EXPECT_EQ(productnamed("Steel Billets").level, "01010000000000000000");
    EXPECT_EQ(productnamed("Portland Cement").level, "01050000000000000000");
    std::vector<int> makers;
    double capacity = 0;
    for (const demodb::plant& pl : d.plants) {
        const std::string& name = d.products[static_cast<std::size_t>(pl.product)].name;
        if (name != "Steel Billets" && name != "Portland Cement") continue;
        if (std::find(makers.begin(), makers.end(), pl.cocode) == makers.end()) makers.push_back(pl.cocode);
        capacity += pl.capacity;
    }
    ASSERT_GT(makers.size(), 1u) << "the demo has too few plants of the group's products";
    const Sheet want = {{kPlainLayout, "", "count", "capacity"},
                        {"", "Product", "Number of Companies", "Capacity (Sum)"},
                        {"0101,0105", "Heavy", number(static_cast<double>(makers.size())),
                         number(std::round(capacity * 100.0) / 100.0)}};
    e2e::expect_cells(*run_, "Structured Search on Products & Raw Materials Groups", want);
}

// The SENSEX ticked in the indices' tree: a sheet of that one index, its
// values on the last trading day of each March the demo trades in and on
// its last trading day.
TEST_F(NavProducts, SelectIndicesByName) {
    EXPECT_EQ(sent("SelectIndices"),
              std::vector<std::string>{
                  "SelectIndices -l{o} -ol{x} -codes{0301} -flag{MKTWTD} -ot{INDEX} -source{NONE}"});
    const demodb::db& d = demodb::get();
    const auto sensex = std::find_if(d.indices.begin(), d.indices.end(),
                                     [](const demodb::index_t& x) { return x.name == "SENSEX"; });
    ASSERT_NE(sensex, d.indices.end());
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < d.days.size(); ++i) {
        const bool last = i + 1 == d.days.size();
        if (last || (d.days[i] / 100 % 100 == 3 && d.days[i + 1] / 100 % 100 == 4)) ends.push_back(i);
    }
    ASSERT_GE(ends.size(), 2u);
    Sheet want = {{kPlainLayout, ""}, {"", "Index Name"}, {std::to_string(sensex->code), sensex->name}};
    const std::vector<double> series = d.indexseries(*sensex);
    for (std::size_t i : ends) {
        want[0].push_back("index_value");
        want[1].push_back("Index Value " + demodb::monthyear(d.days[i]));
        want[2].push_back(number(series[i]));
    }
    e2e::expect_cells(*run_, "Select Indices by Name", want);
}

// An aggregates sheet of one industry: a column for each period of the
// indicator and each function (sum, avg, median), the values of the
// industry's companies that have one, rounded to two decimals.
Sheet aggregatesheet(const std::string& industry, const std::vector<demodb::indicator>& inds,
                     const char* indicator, const std::vector<int>& ends,
                     const std::vector<std::vector<std::vector<double>>>& table, int from, int to,
                     const std::vector<std::string>& funcs) {
    const demodb::db& d = demodb::get();
    const auto ind = std::find_if(d.industries.begin(), d.industries.end(),
                                  [&](const demodb::industry& i) { return i.name == industry; });
    EXPECT_NE(ind, d.industries.end()) << industry;
    if (ind == d.industries.end()) return {};
    const std::size_t i = static_cast<std::size_t>(demodb::findind(inds, indicator));
    Sheet want = {{kPlainLayout, ""}, {"", "Set Name"}, {ind->gpcode, ind->name}};
    for (std::size_t p = 0; p < ends.size(); ++p) {
        if (ends[p] / 100 < from || ends[p] / 100 > to) continue;
        std::vector<double> values;
        for (std::size_t c = 0; c < d.companies.size(); ++c)
            if (d.companies[c].industry == static_cast<int>(ind - d.industries.begin()) &&
                !std::isnan(table[c][p][i]))
                values.push_back(table[c][p][i]);
        if (values.size() < 2) {
            ADD_FAILURE() << industry << " has too few values at " << ends[p];
            continue;
        }
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double v : values) sum += v;
        for (const std::string& f : funcs) {
            const std::size_t m = values.size() / 2;
            const double v = f == "Sum"          ? sum
                             : f == "Average"    ? sum / static_cast<double>(values.size())
                             : values.size() % 2 ? values[m]
                                                 : (values[m - 1] + values[m]) / 2.0;
            want[0].push_back(indicator);
            want[1].push_back(std::string(inds[i].desc) + " " + demodb::monthyear(ends[p]) + " (" + f + ")");
            want[2].push_back(number(std::round(v * 100.0) / 100.0));
        }
    }
    return want;
}

// The years the aggregate dialogs start with: the three year ends (the
// four quarter ends before and the last) up to the latest of the
// statements, as "yyyymm - yyyymm".
std::pair<int, int> defaultyears(int latest, int back) {
    return {(latest / 10000 - back) * 100 + latest / 100 % 100, latest / 100};
}
std::string yearstext(std::pair<int, int> years) {
    return std::to_string(years.first) + " - " + std::to_string(years.second);
}

// The steel companies' sales averaged (the one function ticked) for each
// year end of the dialog's own years, as the aggregates sheet shows them
// in the output view.
TEST_F(NavProducts, AggregateAnnualStatements) {
    const demodb::db& d = demodb::get();
    const std::pair<int, int> years = defaultyears(d.years.back(), 2);
    EXPECT_EQ(sent("QueryOnFinanceAggregate"),
              std::vector<std::string>{
                  "QueryOnFinanceAggregate  -l{o} -ol{x} -indcode{0101} -ownercodes{} -yrwise{all_year} "
                  "-expr{} -exprhead{sales$Sales$$$Rs. Crore} -aggfunc{mean} -refyear{" +
                  yearstext(years) +
                  "} -nrollingyr{2} -ncommonyr{0} -mergco{0} -method{recordwise} -currency{02} "
                  "-shadowmnth{1} -pullingmnth{0}"});
    const Sheet want = aggregatesheet("Steel", demodb::annualinds(), "sales", d.years, d.annual, years.first,
                                      years.second, {"Average"});
    ASSERT_EQ(want.at(0).size(), 2u + 3u);
    e2e::expect_cells(*run_, "Aggregate Annual Financial Statements", want);
}

// The power companies' quarterly sales summed and their median for each
// quarter of the dialog's own months (the year up to the latest quarter).
TEST_F(NavProducts, AggregateInterimStatements) {
    const demodb::db& d = demodb::get();
    const std::pair<int, int> months = defaultyears(d.quarters.back(), 1);
    EXPECT_EQ(sent("QueryOnInterimAggregate"),
              std::vector<std::string>{
                  "QueryOnInterimAggregate  -l{o} -ol{x} -indcode{0102} -ownercodes{} -yrwise{all_year} "
                  "-expr{} -exprhead{q_sales$Sales (Quarter)$$$Rs. Crore} -aggfunc{sum|median} -refyear{" +
                  yearstext(months) +
                  "} -nrollingyr{2} -ncommonyr{0} -mergco{0} -method{recordwise} -currency{02} "
                  "-shadowmnth{1} -pullingmnth{0} -refmths{Annual Interim Standalone}"});
    const Sheet want = aggregatesheet("Power", demodb::interiminds(), "q_sales", d.quarters, d.interim,
                                      months.first, months.second, {"Sum", "Median"});
    ASSERT_EQ(want.at(0).size(), 2u + 5u * 2u);
    e2e::expect_cells(*run_, "Aggregate Interim Financial Statements", want);
}

TEST_F(NavProducts, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(NavProducts, EndsCleanly) { e2e::expect_ended_by_exit(*run_); }

}  // namespace navproducts
