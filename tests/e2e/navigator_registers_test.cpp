// The navigator's register entries on their whole road, in one run of the
// real client against the demo stand-in: each dialog opened, the choices a
// user makes there (a category, a party type and an indicator, an
// industry, an instrument and a route, an agency, a security type, a
// price or index indicator), its query sent and compared byte for byte,
// the answer fetched through the output queue into the output view and
// every cell of the sheet in front compared with what this file works out
// from the demo database's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace navregisters {

using e2e::StepLine;

// An entry's road: the steps after its dialog opened and before New
// (1463), and the command it sends. A control whose id the report tree
// shares (1046) is reached by the caption of the frame that shows the
// dialog.
struct Road {
    const char* entry;
    const char* steps;
    const char* command;
};

const Road kRoads[] = {
    // The whole-time directors' category marked in the categories' tree.
    {"Designation of Director / Manager",
     "wait items 1046 2 \"Designation of Director\" 60\npickicon 1046 \"Whole-time\" \"Designation of "
     "Director\"\n",
     "QueryOnDirectorDesigCat -l{o} -ol{x}  -categories{0102}  -refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} "
     "-exprlist{} -repeatcompinaws{0} -exchange{BSE} -currency{02} -annualise{0}"},
    // The associates checked among the party types and the sales to
    // related parties ticked under their opened group: the query needs an
    // indicator of its list.
    {"Related Party Transactions",
     "wait items 1350 2 \"\" 60\npickicon 1350 \"Associate\"\nwait items 1327 1 \"\" 60\n"
     "gridclick 1327 \"Related Parties\" 1\ngridclick 1327 \"Sales to Related Parties\" 2\n",
     "QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{03} -partyname{Individual Party} "
     "-exprlist{Sales to Related Parties|||Rs. Crore} -refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} "
     "-repeatcompinaws{0} -exchange{BSE} -currency{02} -annualise{0}"},
    // The power industry marked in the industries' tree.
    {"Industry-wise Exposure of Banks",
     "wait items 1046 2 \"Exposure of Bank\" 60\npickicon 1046 \"Power\" \"Exposure of Bank\"\n",
     "QueryOnBanksIndustrywiseExposure -l{o} -ol{x} -indcode{0102} -exprlist{} -awstmpl{cos.rcs|1} "
     "-refyear{L} "
     "-outyear{AP} -repeatcompinaws{0} -currency{02} -annualise{0}"},
    // The commercial borrowings approved by the automatic route, of the
    // twelve months up to the last update (the dialog's date).
    {"RBI Approval of ECB", "wait items 1050 2 \"\" 60\npickicon 1050 \"ECB\"\npickicon 1051 \"AUTOMATIC\"\n",
     "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{ECB} -route{AUTOMATIC} -refyear{M12} -outyear{AP} "
     "-awstmpl{cos.rcs|1} -currency{02} -annualise{0} -repeatcompinaws{0}"},
    // One agency's ratings of the year up to the last update.
    {"Credit Ratings", "wait items 1350 2 \"\" 60\npickicon 1350 \"Demo Ratings\"\n",
     "QueryOnCreditRatings -l{o} -ol{x}  -agency{Demo Ratings} -instcode{} -ratinggrd{} -ratingstatus{} "
     "-refyear{D365} -outyear{AP} -awstmpl{cos.rcs|1} -repeatcompinaws{0} -currency{02}"},
    // The equity shares marked in the security types' tree.
    {"Schedule of Investments", "wait items 1009 2 \"\" 60\npickicon 1009 \"Equity Shares\"\n",
     "QueryOnInvestmentSchedule -l{o} -ol{x}  -type{02} -refyear{L}  -outyear{AP}  -exprlist{} "
     "-awstmpl{cos.rcs|1} -repeatcompinaws{0} -invscos{} -exchange{BSE} -currency{02} -annualise{0}"},
    // The closing price ticked (standalone) under its opened group.
    {"Stock Prices & Ratios",
     "wait items 1653 1 \"\" 60\ngridclick 1653 \"Prices\" 1\ngridclick 1653 \"Closing Price\" 3\n",
     "QueryOnStockPricesAndRatios -l{o} -ol{x} -ficexprlist{Closing Price|S|||Rs.} -reffreq{Daily} "
     "-outfreq{Daily} -refprox{Exact_Date} -outprox{Exact_Date} -refyear{L} -outyear{AP} -ot{COMPANY} "
     "-source{NONE} -currency{02} -annualise{0}"},
    // The index value ticked under its opened group.
    {"Index Numbers",
     "wait items 1327 1 \"\" 60\ngridclick 1327 \"Index Numbers\" 1\ngridclick 1327 \"Index Value\" 2\n",
     "QueryOnIndexNumbers -l{o} -ol{x} -exprlist{Index Value|||Points} -reffreq{Daily} -outfreq{Daily} "
     "-refprox{Exact_Date} -outprox{Exact_Date} -refyear{T} -outyear{AP} -ot{INDEX} -source{NONE} "
     "-exchange{BSE} -currency{02} -annualise{0}"},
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

// A number as the sheet shows it (none: an empty cell).
std::string number(double v) { return std::isnan(v) ? "" : demofigures::fixed2(v); }

// The first day of the n months up to the last update: the day after the
// same day n months before (the month's last when it is shorter).
int monthsfrom(long n) {
    const int u = demofigures::updated();
    const long m = u / 10000 * 12L + u / 100 % 100 - 1 - n;
    const int y = static_cast<int>(m / 12), mo = static_cast<int>(m % 12) + 1;
    const int next = mo == 12 ? (y + 1) * 10000 + 101 : y * 10000 + (mo + 1) * 100 + 1;
    const int last = demodb::addays(next, -1) % 100;
    return demodb::addays(y * 10000 + mo * 100 + std::min(u % 100, last), 1);
}

class NavRegisters : public e2e::SharedRun<NavRegisters> {
protected:
    static void SetUpTestSuite() {
        start({"navregisters", e2e::kOutputsResponder, drive(), "", std::chrono::seconds(280), ""});
    }
    // The one command of the verb sent (else how many were).
    static std::string sent(const std::string& verb) { return run_->one_command(verb); }
    static void compare(const std::string& entry, const std::vector<Row>& rows) {
        e2e::expect_cells(*run_, entry, rows);
    }
};

// Each entry sent its one query, byte for byte as its dialog builds it
// from the choices made.
TEST_F(NavRegisters, CommandsSent) {
    for (const Road& r : kRoads) {
        const std::string golden = r.command, verb = golden.substr(0, golden.find(' '));
        EXPECT_EQ(sent(verb), golden) << r.entry;
    }
}

// No entry's road met a message box: no choice refused (a tick answered
// by "at least one indicator should be selected", a category missing), no
// output missing when New Outputs was asked for.
TEST_F(NavRegisters, NoRoadIsRefused) {
    bool on = false;
    std::string boxes;
    for (const StepLine& s : run_->steps()) {
        on = on || s.words == "mark " + e2e::quoted(kRoads[0].entry);
        if (!on) continue;
        for (const std::string& l : s.during)
            if (l.rfind("modal msgbox", 0) == 0) boxes += s.words + ": " + l + "\n";
    }
    EXPECT_EQ(boxes, "");
}

// The seats of whole-time directors (category 0102), held on any day (the
// date "L"), a row a seat in the companies' order.
TEST_F(NavRegisters, DesignationOfDirector) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"director_name", "Director Name"},
                                                   {"designation", "Designation"},
                                                   {"committee", "Committee"},
                                                   {"committee_role", "Committee Designation"},
                                                   {"appointed", "Appointed On"},
                                                   {"ceased", "Ceased On"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::director& x : db.directors)
            if (x.cocode == c.code && x.designation == "Whole-time Director")
                rows.push_back({std::to_string(c.code), c.name, x.name, x.designation, x.committee,
                                x.committee.empty() ? "" : x.committeerole, demofigures::day(x.appointed),
                                x.ceased ? demofigures::day(x.ceased) : ""});
    ASSERT_GT(rows.size(), 2u) << "the demo has no whole-time director";
    compare("Designation of Director / Manager", rows);
}

// The sales of each company to each of its associates in the last year
// end (the date "L"), the ticked indicator beside the register's own
// columns.
TEST_F(NavRegisters, RelatedPartyTransactions) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"related_party", "Related Party"},
                                                   {"party_type", "Party Type"},
                                                   {"rp_year", "Year"},
                                                   {"rp_sales", "Sales to Related Parties (Rs. Crore)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::relparty& p : db.relparties)
            if (p.cocode == c.code && p.type == "03" && p.year == db.years.back())
                rows.push_back({std::to_string(c.code), c.name, p.name, "Associate", demofigures::day(p.year),
                                number(p.sales)});
    ASSERT_GT(rows.size(), 2u) << "the demo has no associate's trade";
    compare("Related Party Transactions", rows);
}

// The banks' lending to the power industry at the last year end.
TEST_F(NavRegisters, IndustryWiseExposure) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings(
        {{"exposure_industry", "Industry"}, {"exposure_year", "Year"}, {"exposure", "Exposure (Rs. Crore)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::exposure& x : db.exposures) {
            const demodb::industry& i = db.industries[static_cast<std::size_t>(x.industry)];
            if (x.cocode == c.code && i.name == "Power" && x.year == db.years.back())
                rows.push_back(
                    {std::to_string(c.code), c.name, i.name, demofigures::day(x.year), number(x.amount)});
        }
    ASSERT_GT(rows.size(), 2u) << "no bank of the demo lends to power";
    compare("Industry-wise Exposure of Banks", rows);
}

// The approvals of commercial borrowing by the automatic route given in
// the twelve months up to the last update.
TEST_F(NavRegisters, RbiApprovalOfEcb) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"ecb_date", "Approval Date"},
                                                   {"ecb_instrument", "Instrument"},
                                                   {"ecb_route", "Route"},
                                                   {"ecb_amount", "Amount Approved (Mln. US dollar)"},
                                                   {"ecb_purpose", "Purpose"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::ecbapproval& e : db.ecbs)
            if (e.cocode == c.code && e.instrument == "ECB" && e.route == "AUTOMATIC" &&
                e.date >= monthsfrom(12) && e.date <= demofigures::updated())
                rows.push_back({std::to_string(c.code), c.name, demofigures::day(e.date), e.instrument,
                                e.route, number(e.amount), e.purpose});
    ASSERT_GT(rows.size(), 2u) << "the demo has no such approval in the year";
    compare("RBI Approval of ECB", rows);
}

// One agency's ratings of the 365 days up to the last update, of every
// instrument, grade and status.
TEST_F(NavRegisters, CreditRatings) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"rating_date", "Rating Date"},
                                                   {"agency", "Rating Agency"},
                                                   {"instrument", "Instrument"},
                                                   {"grade", "Rating"},
                                                   {"rating_status", "Rating Status"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::rating& r : db.ratings)
            if (r.cocode == c.code && r.agency == "Demo Ratings" && r.date <= demofigures::updated() &&
                r.date > demodb::addays(demofigures::updated(), -365))
                rows.push_back({std::to_string(c.code), c.name, demofigures::day(r.date), r.agency,
                                r.instrument, r.grade, r.status});
    ASSERT_GT(rows.size(), 2u) << "the agency rated nothing in the year";
    compare("Credit Ratings", rows);
}

// The investments in equity shares (security type 02) at the last year
// end, in any company.
TEST_F(NavRegisters, ScheduleOfInvestments) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows = demofigures::headings({{"investee", "Company Invested In"},
                                                   {"security_type", "Security Type"},
                                                   {"investment_year", "Year"},
                                                   {"investment_value", "Book Value (Rs. Crore)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::investment& v : db.investments)
            if (v.cocode == c.code && v.sectype.rfind("02", 0) == 0 && v.year == db.years.back())
                rows.push_back({std::to_string(c.code), c.name, db.findco(v.investee)->name, "Equity Shares",
                                demofigures::day(v.year), number(v.value)});
    ASSERT_GT(rows.size(), 2u) << "the demo has no investment in shares";
    compare("Schedule of Investments", rows);
}

// Every company's closing price on the last trading day.
TEST_F(NavRegisters, StockPrices) {
    const demodb::db& db = demodb::get();
    std::vector<Row> rows =
        demofigures::headings({{"close_price", "Closing Price " + demodb::monthyear(db.days.back())}});
    for (std::size_t c = 0; c < db.companies.size(); ++c)
        rows.push_back({std::to_string(db.companies[c].code), db.companies[c].name,
                        number(db.prices[c][db.days.size() - 1].close)});
    compare("Stock Prices & Ratios", rows);
}

// Every index's value on each trading day (the dialog's daily output
// over all dates): the market value of its constituents (close times
// shares) against the first day's, on a base of 1000.
TEST_F(NavRegisters, IndexNumbers) {
    const demodb::db& db = demodb::get();
    Row names =
            {"GT() GK() RT() RK() FR2 FC2 HR1 HC1 KR0 KC0 XR() XC() SR() SC() QVTRC(0) QVHR() QVHC() "
             "OEFLOW(1) OERC() DERC() COLINFO() WSINFO()",
             ""},
        heads = {"", "Index Name"};
    for (int d : db.days) {
        names.push_back("index_value");
        heads.push_back("Index Value " + std::to_string(d));
    }
    std::vector<Row> rows = {names, heads};
    for (const demodb::index_t& ix : db.indices) {
        Row row = {std::to_string(ix.code), ix.name};
        double base = 0;
        for (std::size_t d = 0; d < db.days.size(); ++d) {
            double value = 0;
            for (int code : ix.constituents)
                if (const int c = db.coindex(code); c >= 0)
                    value += db.prices[static_cast<std::size_t>(c)][d].close *
                             db.companies[static_cast<std::size_t>(c)].shares;
            if (d == 0) base = value > 0 ? value : 1;
            row.push_back(number(std::round(1000.0 * value / base * 100.0) / 100.0));
        }
        rows.push_back(row);
    }
    ASSERT_GT(rows.size(), 2u);
    compare("Index Numbers", rows);
}

TEST_F(NavRegisters, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(NavRegisters, EndsCleanly) { e2e::expect_ended_by_exit(*run_); }

}  // namespace navregisters
