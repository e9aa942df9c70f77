// The navigator's market and event entries on their whole road, in one run
// of the real client against the demo stand-in: each entry's dialog
// opened, a user's choices made and its query sent (the command compared
// byte for byte), the answer fetched through the output queue into the
// output view, and every cell of the sheet in front compared with what
// this suite works out itself from the demo database's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace navmarket {

// An entry on its road: the steps after its dialog opened and before its
// query's button (New, 1463).
struct Road {
    const char* entry;
    const char* steps;
};
const Road kRoads[] = {
    // The two whose defaults are queries: nothing chosen.
    {"Dividend Declarations", ""},
    {"Mergers & Acquisitions", ""},
    // The power industry ticked in the industries' tree.
    {"Capital Expenditure Projects", "pickicon 1025 \"Power\"\n"},
    {"Index Constituents", "pickicon 1676 \"SENSEX\"\n"},
    // Every information type checked (the list's menu: Select All).
    {"Additions & Updations", "listmenu 1009 32900 \"\"\n"},
    // The questions' group opened, the bonus issues ticked.
    {"Changes in Capital", "gridclick 1327 \"Capital Changes\" 1\ngridclick 1327 \"Bonus Issues\" 2\n"},
    // A state ticked in the locations' tree: its districts.
    {"Location of Plants", "pickicon 1012 \"Karnataka\"\n"},
};

std::string drive() {
    std::string d = e2e::kTakeWaitingOutput;
    int sheets = 1;
    for (const Road& r : kRoads)
        d += e2e::entry_road(r.entry, std::string(r.steps) + "click 1463\n", ++sheets);
    return d + e2e::kExitSteps;
}

// A row of the sheet as the test expects it, cell by cell.
using Row = std::vector<std::string>;

// Whether ymd is one of the n days up to the last update.
bool within(int ymd, long n) {
    return ymd <= demofigures::updated() && ymd > demodb::addays(demofigures::updated(), -n);
}

class NavigatorMarket : public e2e::SharedRun<NavigatorMarket> {
protected:
    static void SetUpTestSuite() {
        start({"navigatormarket", e2e::kOutputsResponder, drive(), "", std::chrono::seconds(240), ""});
    }
    // The one command of the verb sent (else how many were).
    static std::string sent(const std::string& verb) { return run_->one_command(verb); }
    static void compare(const std::string& entry, const std::vector<Row>& rows) {
        e2e::expect_cells(*run_, entry, rows);
    }
};
// dividends going ex-dividend in the 15 days up to the database's last
// update, a row a dividend of every company (in the companies' order).
TEST_F(NavigatorMarket, DividendDeclarations) {
    EXPECT_EQ(
        sent("QueryOnDividendDeclarations"),
        "QueryOnDividendDeclarations -l{o} -ol{x}  -exprlist{} -datetype{exdivdt} -refyear{D15} "
        "-outyear{AP} -isoutput{0} -awstmpl{cos.rcs|1} -repeatcompinaws{0} -exchange{BSE} -currency{02} "
        "-annualise{0}");
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"announced", "Announcement Date"},
                                                   {"ex_date", "Ex-dividend Date"},
                                                   {"dividend_type", "Dividend Type"},
                                                   {"dividend_per_share", "Dividend per Share (Rs.)"},
                                                   {"dividend_pct", "Dividend Rate (%)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::dividend& d : db.dividends)
            if (d.cocode == c.code && within(d.exdate, 15))
                rows.push_back({std::to_string(c.code), c.name, demofigures::day(d.announced),
                                demofigures::day(d.exdate), d.kind, demofigures::fixed2(d.pershare),
                                demofigures::fixed2(d.pct)});
    ASSERT_GT(rows.size(), 2u) << "the demo has no dividend in those days";
    compare("Dividend Declarations", rows);
}

// Mergers & Acquisitions with nothing chosen: the companies that acquired
// shares of another in the year up to the last update, with the cash
// paid (the one figure the default list names).
TEST_F(NavigatorMarket, MergersAndAcquisitions) {
    EXPECT_EQ(sent("QueryOnMergerAndAcquisition"),
              "QueryOnMergerAndAcquisition -l{o} -ol{x} -indcode{} -mngr{} -cotype{Acquire} -dealtype{AS} "
              "-exprlist{Cash Consideration|||C} -refyear{D365} -outyear{AP} -awstmpl{cos.rcs|1} "
              "-repeatcompinaws{0} -currency{02} -annualise{0}");
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"deal_date", "Deal Date"},
                                                   {"role", "Role"},
                                                   {"other_party", "Other Party"},
                                                   {"deal_type", "Deal Type"},
                                                   {"lead_manager", "Lead Manager"},
                                                   {"cash_consideration", "Cash Consideration (Rs. Crore)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::merger& m : db.mergers)
            if (m.acquirer == c.code && m.dealtype == "AS" && within(m.date, 365))
                rows.push_back({std::to_string(c.code), c.name, demofigures::day(m.date), "Acquirer",
                                db.findco(m.target)->name, "Acquisition of Shares", m.manager,
                                demofigures::fixed2(m.cash)});
    ASSERT_GT(rows.size(), 2u) << "the demo has no such deal";
    compare("Mergers & Acquisitions", rows);
}

// Capital Expenditure Projects of the power companies (the industry
// ticked in the tree): every project of theirs, whenever announced.
TEST_F(NavigatorMarket, CapitalExpenditureProjects) {
    EXPECT_EQ(sent("QueryOnCapex"),
              "QueryOnCapex -l{o} -ol{x} -industries{0102} -awstmpl{cos.rcs|1} "
              "-repeatcompinaws{0} -currency{02} -annualise{0}");
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"project", "Project"},
                                                   {"project_status", "Status"},
                                                   {"project_location", "Location"},
                                                   {"project_announced", "Announced On"},
                                                   {"project_cost", "Cost (Rs. Crore)"}});
    for (const demodb::company& c : db.companies) {
        if (db.industries[static_cast<std::size_t>(c.industry)].name != "Power") continue;
        for (const demodb::capex& p : db.projects)
            if (p.cocode == c.code)
                rows.push_back({std::to_string(c.code), c.name, p.project, p.status,
                                db.districts[static_cast<std::size_t>(p.district)],
                                demofigures::day(p.announced), demofigures::fixed2(p.cost)});
    }
    ASSERT_GT(rows.size(), 2u) << "the demo's power companies have no project";
    compare("Capital Expenditure Projects", rows);
}

// Index Constituents of the SENSEX (ticked in the indices' tree): its
// companies, each with its market value on the last trading day (its
// close times its shares) and its part of the index's whole.
TEST_F(NavigatorMarket, IndexConstituents) {
    EXPECT_EQ(sent("QueryOnIndexConstituents"),
              "QueryOnIndexConstituents -l{o} -ol{x}   -indcode{0301}   -ot{COMPANY} -source{NONE} ");
    const demodb::db& db = demodb::get();
    const demodb::index_t* sensex = nullptr;
    for (const demodb::index_t& ix : db.indices)
        if (ix.name == "SENSEX") sensex = &ix;
    ASSERT_NE(sensex, nullptr);
    auto value = [&](int code) {
        const std::size_t c = static_cast<std::size_t>(db.coindex(code));
        return std::round(db.prices[c].back().close * db.companies[c].shares * 100.0) / 100.0;
    };
    double whole = 0;
    for (int code : sensex->constituents) whole += value(code);
    std::vector<Row> rows = demofigures::headings({{"index_name", "Index"},
                                                   {"weight", "Weight (%)"},
                                                   {"market_cap", "Market Capitalisation (Rs. Crore)"}});
    for (const demodb::company& c : db.companies)
        if (std::find(sensex->constituents.begin(), sensex->constituents.end(), c.code) !=
            sensex->constituents.end())
            rows.push_back({std::to_string(c.code), c.name, "SENSEX",
                            demofigures::fixed2(value(c.code) / whole * 100.0),
                            demofigures::fixed2(value(c.code))});
    EXPECT_EQ(rows.size(), sensex->constituents.size() + 2);
    compare("Index Constituents", rows);
}

// Additions & Updations with every information type checked (the list's
// Select All): the additions and updates of the week up to the last
// update, each named as the types' master names its code.
TEST_F(NavigatorMarket, AdditionsAndUpdations) {
    EXPECT_EQ(sent("QueryOnAdditionsAndUpdations"),
              "QueryOnAdditionsAndUpdations -l{o} -ol{x} -infotype{NEW|FIN|PRC} -refyear{D7} -exchange{BSE} "
              "-currency{02}  -ot{COMPANY} -source{NONE}");
    const demodb::db& db = demodb::get();
    const std::pair<const char*, const char*> types[] = {
        {"NEW", "New Companies"}, {"FIN", "Updated Annual Statements"}, {"PRC", "Updated Prices"}};
    std::vector<Row> rows =
        demofigures::headings({{"info_type", "Information Type"}, {"updated_on", "Updated On"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::updation& u : db.updations) {
            if (u.cocode != c.code || !within(u.date, 7)) continue;
            std::string what;
            for (const auto& [code, name] : types)
                if (u.type == code) what = name;
            ASSERT_FALSE(what.empty()) << "an update of the type " << u.type;
            rows.push_back({std::to_string(c.code), c.name, what, demofigures::day(u.date)});
        }
    ASSERT_GT(rows.size(), 2u) << "the demo has no update in the week";
    compare("Additions & Updations", rows);
}

// Changes in Capital, the question of the bonus issues ticked in its
// grid: every bonus issue, whenever made, with its shares and price.
TEST_F(NavigatorMarket, ChangesInCapital) {
    EXPECT_EQ(sent("QueryOnChangesInCapital"),
              "QueryOnChangesInCapital -l{o} -ol{x} -question{Bonus Issues|||} -refyear{ALL} -exchange{BSE} "
              "-currency{02} -annualise{0} -awstmpl{cos.rcs|1} -repeatcompinaws{0}");
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"change_date", "Date of Change"},
                                                   {"change_kind", "Kind of Change"},
                                                   {"change_shares", "Shares Issued (Crore)"},
                                                   {"issue_price", "Issue Price (Rs.)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::capchange& k : db.capchanges)
            if (k.cocode == c.code && k.kind == "Bonus")
                rows.push_back({std::to_string(c.code), c.name, demofigures::day(k.date), "Bonus",
                                demofigures::fixed2(k.shares), demofigures::fixed2(k.price)});
    ASSERT_GT(rows.size(), 2u) << "the demo has no bonus issue";
    compare("Changes in Capital", rows);
}

// Location of Plants, the state of Karnataka ticked in the locations'
// tree: every plant (of a product or a raw material) in its districts
// that hold a registered office (the districts the master lists), with
// its capacity and the product's unit.
TEST_F(NavigatorMarket, LocationOfPlants) {
    EXPECT_EQ(sent("QueryOnLocationOfPlants"),
              "QueryOnLocationOfPlants -l{o} -ol{x} -prdcodes{} -distcode{03} "
              "-awstmpl{cos.rcs|1} -repeatcompinaws{0}");
    const demodb::db& db = demodb::get();
    auto state = [&](const std::string& district) {
        for (const demodb::company& c : db.companies)
            if (c.city == district) return c.state;
        return std::string();
    };
    std::vector<Row> rows = demofigures::headings(
        {{"product", "Product"}, {"location", "Location"}, {"capacity", "Capacity"}, {"unit", "Unit"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::plant& p : db.plants) {
            const std::string& district = db.districts[static_cast<std::size_t>(p.district)];
            if (p.cocode != c.code || state(district) != "Karnataka") continue;
            const demodb::product& made = db.products[static_cast<std::size_t>(p.product)];
            rows.push_back({std::to_string(c.code), c.name, made.name, district,
                            demofigures::fixed2(p.capacity), made.unit});
        }
    ASSERT_GT(rows.size(), 2u) << "the demo has no plant in Karnataka";
    compare("Location of Plants", rows);
}

TEST_F(NavigatorMarket, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(NavigatorMarket, EndsCleanly) { e2e::expect_ended_by_exit(*run_); }

}  // namespace navmarket
