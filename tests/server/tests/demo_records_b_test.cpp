// The demo's ownership changes, shareholding pattern, holders, index
// changes, insider trades, debt prices, listings, main products and
// energy, and the annual reports' texts answer their queries through the stand-in: each command with a
// selection (companies, classes, holders, quarters, ranges) is compared with the rows this test finds in the
// demo's tables by itself. Dates are counted with the standard calendar from the database's fixed last
// update, 5 Jan 2026.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <set>

#include "demo_answers.h"
#include "server/demo/demo_db.h"

namespace recordsbtest {

using sttest::day;
using sttest::DemoAnswers;
using sttest::grid;
using sttest::num2;

// Each expected row below is read from this one database object, and its tables refer to each
// other by position (a quarter, an index, a holder or a product is stored as a place in another
// table), so reordering one table changes what the others mean.
const demodb::db& db() { return demodb::get(); }

// yyyymmdd of the day n days before 5 Jan 2026 (the database's update).
int before(int n) {
    using namespace std::chrono;
    // The step back is made on a day count and only then turned into year, month and day, so it
    // crosses month and year ends by itself: before(5) is 31 Dec 2025, not a day zero of January.
    const year_month_day d{sys_days{year{2026} / January / 5} - days{n}};
    // Packing as year * 10000 + month * 100 + day keeps dates in calendar order as plain numbers,
    // so ranges can be tested with <= and >=. For 31 Dec 2025 this gives 20251231.
    return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(d.day()));
}
// "Dn": the n days up to the update.
bool within(int ymd, int n) { return ymd >= before(n - 1) && ymd <= 20260105; }

// Company codes start at 101 and follow the table's order without gaps, so a code's place is code
// - 101 (110 is at place 9). Nothing checks the range: a code below 101 would wrap to a huge
// index. The shareholding, annual, interim and price tables are reached with the same subtraction.
const demodb::company& co(int code) { return db().companies[static_cast<std::size_t>(code - 101)]; }
std::string nameof(int code) { return co(code).name; }
std::string lead(int code) { return std::to_string(code); }

using rows = std::vector<std::vector<std::string>>;

// The rows of a company sheet below its headings, ordered as the demo
// orders its companies (a stable sort of the expected rows by code).
rows bycompany(rows r) {
    // The code in the first cell is compared as text, which agrees with number order as long as
    // all codes have the same number of digits. The sort has to be stable: rows of one company
    // keep the order in which the table gave them, and check compares that order too.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return r;
}

// One command and the answer it should get. The expected rows are a function, not a ready table,
// so check computes them under the case's own trace, after the command has been answered.
struct tcase {
    const char* what;
    std::string command;
    std::vector<std::string> headings;  // after "Company Name"
    std::function<rows()> expected;
};

// Sends each case's command and compares the answer's headings and rows
// (each case finds something).
void check(DemoAnswers& t, const std::vector<tcase>& cases) {
    // A failed ASSERT in this loop leaves only this function: the remaining cases of the list are
    // skipped, but the calling test goes on, for instance to its refuses call.
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        const standin::QueueRecord rec = t.ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = t.sheet(rec);
        // Row 0 stands above the headings, row 1 holds the headings and the data starts at row 2.
        // The size must be known before g[1] is read, or a short answer would be indexed past its
        // end.
        ASSERT_GE(g.size(), 2u);
        EXPECT_EQ(g[1][1], "Company Name");
        // The first two columns, the company's code and name, are the same in each case, so the
        // cases list only the headings after them. A row's cell number is therefore the heading's
        // place in that list plus 2.
        EXPECT_EQ(std::vector<std::string>(g[1].begin() + 2, g[1].end()), c.headings);
        // An answer and an expectation that are both empty would compare equal, so the emptiness
        // of the expected rows is tested as a failure of its own.
        const rows want = c.expected();
        EXPECT_FALSE(want.empty()) << "a selection that finds nothing proves little";
        // The comparison is cell by cell on text and in order, so an expected row has to be
        // formatted with the same day and num2 helpers and sorted as the answer is.
        EXPECT_EQ(rows(g.begin() + 2, g.end()), want);
    }
}

// Commands the families cannot read are refused with the reason, never
// answered with an empty sheet.
void refuses(DemoAnswers& t, const std::vector<std::pair<std::string, std::string>>& cases) {
    // These checks are all EXPECTs, so one command that is wrongly accepted doesn't keep the later
    // ones from being tried.
    for (const auto& [command, reason] : cases) {
        SCOPED_TRACE(command);
        const auto rec = t.ask(command);
        EXPECT_EQ(rec.status, "NOTOK");
        // The reason is searched for anywhere in the message, so a case needs to give only the
        // part that matters, such as the rejected piece of the command, and the wording around it
        // may change.
        EXPECT_NE(rec.errormsg.find(reason), std::string::npos) << rec.errormsg;
        EXPECT_TRUE(rec.cmdworks.empty());
    }
}

// ---- ownership ----------------------------------------------------------------------

const std::vector<std::string> kShp = {"Quarter", "Promoters' Holding (%)",
                                       "Foreign Institutional Investors' Holding (%)",
                                       "Mutual Funds' Holding (%)", "Public Holding (%)"};
// Holder rows follow these headings after the code and name, so the name is cell 2, the type 3,
// the quarter 4 and the percentage 5. The case that filters on x[5] depends on this order.
const std::vector<std::string> kHolders = {"Holder Name", "Holder Type", "Quarter", "Holding (%)"};

// Here q is a place in the quarters table, not a date. The shareholding table is addressed by
// company, then by quarter, then by the four kinds of holder.
std::vector<std::string> pattern(int code, std::size_t q) {
    const auto& s = db().shareholding[static_cast<std::size_t>(code - 101)][q];
    // The four values are stored in the order of the kShp headings: promoters, foreign
    // institutions, mutual funds, public. Cases that want fewer columns cut this row short or read
    // the values themselves.
    return {lead(code), nameof(code), day(db().quarters[q]), num2(s[0]), num2(s[1]), num2(s[2]), num2(s[3])};
}

// The holders' rows of holder codes at quarter q: set "ALL", "NEW" (not
// held at q-1) or "DROPPED" (held at q-1, not at q; shown as at q-1).
rows holders(const std::set<int>& codes, std::size_t q, const std::string& set) {
    // A holding counts as held when a record exists for the company, the holder and the quarter;
    // its percentage isn't looked at. The holder here is its place in the holders table, not its
    // code.
    auto held = [](int cocode, int holder, std::size_t quarter) {
        for (const auto& h : db().holdings)
            if (h.cocode == cocode && h.holder == holder && static_cast<std::size_t>(h.quarter) == quarter)
                return true;
        return false;
    };
    rows r;
    for (const auto& h : db().holdings) {
        // A holding stores the holder's place in the table, while the callers pass the holders'
        // codes (501, 511 and so on), so the record has to be fetched before the code can be
        // compared.
        const auto& x = db().holders[static_cast<std::size_t>(h.holder)];
        if (!codes.count(x.code)) continue;
        const std::size_t at = static_cast<std::size_t>(h.quarter);
        // Anything other than "ALL" and "NEW" is treated as "DROPPED". Both of these compare with
        // q - 1, so q must be at least 1: at 0 the unsigned subtraction wraps. For q = 6, DROPPED
        // takes the records of quarter 5 that have no partner in quarter 6, and NEW takes the
        // records of 6 that have none in 5.
        const bool keep = set == "ALL"   ? at == q
                          : set == "NEW" ? at == q && !held(h.cocode, h.holder, q - 1)
                                         : at == q - 1 && !held(h.cocode, h.holder, q);
        if (keep)
            r.push_back(
                {lead(h.cocode), nameof(h.cocode), x.name, x.type, day(db().quarters[at]), num2(h.pct)});
    }
    return bycompany(r);
}

TEST_F(DemoAnswers, OwnershipAndHoldersAnswerTheirQueries) {
    // The place of the newest quarter, which the cases expect -refyear{L} to mean. The lambdas
    // copy it, as they run later inside check.
    const std::size_t last = db().quarters.size() - 1;
    check(*this,
          {
              {"companies that moved into or out of the foreign and central government classes",
               "QueryOnChangeInOwnerShip -l{o} -ol{x} -ownercodes{020000000000|03*}  -awstmpl{sheet.rcs|1} "
               "-refyear{L}",
               {"Changed On", "Ownership Before", "Ownership After"},
               [] {
                   // Classes 1 and 2 are places in the owners table. A change qualifies if either
                   // side is one of them, and a move between the two is still one row. No date is
                   // tested, so the case expects -refyear{L} to leave the changes of all dates in
                   // the answer.
                   rows r;
                   for (const auto& c : db().ownchanges)
                       if (c.from == 1 || c.from == 2 || c.to == 1 || c.to == 2)
                           r.push_back({lead(c.cocode), nameof(c.cocode), day(c.date),
                                        db().owners[static_cast<std::size_t>(c.from)],
                                        db().owners[static_cast<std::size_t>(c.to)]});
                   return bycompany(r);
               }},
              {"every change of 2025",
               "QueryOnChangeInOwnerShip -l{o} -ol{x} -ownercodes{01*|02*|03*|04*|05*} -refyear{2025}",
               {"Changed On", "Ownership Before", "Ownership After"},
               [] {
                   // Dividing a yyyymmdd date by 10000 leaves the year: 20250331 becomes 2025. The
                   // classes aren't tested here, because the command's five patterns are expected
                   // to cover every class a change of that year has.
                   rows r;
                   for (const auto& c : db().ownchanges)
                       if (c.date / 10000 == 2025)
                           r.push_back({lead(c.cocode), nameof(c.cocode), day(c.date),
                                        db().owners[static_cast<std::size_t>(c.from)],
                                        db().owners[static_cast<std::size_t>(c.to)]});
                   return bycompany(r);
               }},
              {"the latest shareholding pattern where the promoters hold half or more (the dialog's query)",
               "QueryOnEquityOwnership -l{o} -ol{x} -ficexprlist{Promoters Holding|S|50|100|%} "
               "-exprlist{Promoters' Holding|50||%} -refyear{L}",
               {"Quarter", "Promoters' Holding (%)"},
               [last] {
                   // The limit includes its lower end, so a company at exactly 50 is in. The test
                   // is made on the stored value, not on the text that num2 prints.
                   rows r;
                   for (const auto& c : db().companies)
                       if (db().shareholding[static_cast<std::size_t>(c.code - 101)][last][0] >= 50) {
                           // Only the first four of the pattern's seven cells are kept (code,
                           // name, quarter, promoters), since a condition on one holding is
                           // expected to bring that column alone into the sheet.
                           const auto p = pattern(c.code, last);
                           r.push_back({p[0], p[1], p[2], p[3]});
                       }
                   return r;
               }},
              {"the Advanced Query page's condition and display expressions over the latest quarter",
               "QueryOnEquityOwnership -l{o} -ol{x} -expr{promoters_pct > 50 and fii_pct > 10} "
               "-exprhead{promoters_pct$Promoters' Holding$$$%@fii_pct + mf_pct$Institutions$$$%} "
               "-refyear{L} -outyear{AP}",
               {"Quarter", "Promoters' Holding (%)", "Institutions (%)"},
               [last] {
                   // Unlike the dialog's condition above, this expression uses a strict "greater
                   // than": promoters at exactly 50 are in the former answer and out of this one.
                   // The second column is a computed one, so the two holdings are added first and
                   // formatted once.
                   rows r;
                   for (const auto& c : db().companies) {
                       const auto& s = db().shareholding[static_cast<std::size_t>(c.code - 101)][last];
                       if (s[0] > 50 && s[1] > 10)
                           r.push_back({lead(c.code), nameof(c.code), day(db().quarters[last]), num2(s[0]),
                                        num2(s[1] + s[2])});
                   }
                   return r;
               }},
              {"the four quarters of 2024 of two companies",
               "QueryOnEquityOwnership -l{o} -ol{x} -cocodes{101|102} -refyear{2024}", kShp,
               [] {
                   // With no condition in the command all four holdings are shown. Rows run
                   // through one company's quarters before the next company starts, which is
                   // already the demo's order, so no sort is needed.
                   rows r;
                   for (int code : {101, 102})
                       for (std::size_t q = 0; q < db().quarters.size(); ++q)
                           if (db().quarters[q] / 10000 == 2024) r.push_back(pattern(code, q));
                   return r;
               }},
              {"the foreign funds' holdings of the latest quarter",
               "QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{511,Foreign Institutional "
               "Investors|512,Foreign Institutional Investors} -holderset{ALL} -refyear{L}",
               kHolders,
               [last] {
                   return holders({511, 512}, last, "ALL");
               }},
              {"the foreign funds and mutual funds that came in in the latest quarter",
               "QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{511,Foreign Institutional "
               "Investors|512,Foreign Institutional Investors|521,Mutual Funds|522,Mutual Funds} "
               "-holderset{NEW} "
               "-refyear{L}",
               kHolders,
               [last] {
                   // New means new for each single fund: a holding of fund 512 counts even if 511
                   // already held the same company in the quarter before.
                   return holders({511, 512, 521, 522}, last, "NEW");
               }},
              {"the funds that went out in the quarter to Jun 2025",
               "QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{512,Foreign Institutional "
               "Investors|522,Mutual Funds} -holderset{DROPPED} -refyear{202506}",
               kHolders,
               [] {
                   // Place 6 must be the quarter to Jun 2025, as the command names 202506. If a
                   // quarter were added at the front of the table, this number would have to move
                   // with it. The rows themselves show the date and percentage of place 5, the
                   // last quarter in which the fund still held the shares.
                   return holders({512, 522}, 6, "DROPPED");
               }},
              {"a promoter holding company's holdings of half or more",
               "QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{501,Promoters} -holderset{ALL} "
               "-exprlist{Holding|50||%} -refyear{L}",
               kHolders,
               [last] {
                   // The holders function knows nothing of percentages, so the limit is applied
                   // afterwards by reading cell 5 back from its text. The comparison is thus made
                   // on the printed figure, unlike the promoters' case, which uses the stored one.
                   rows r = holders({501}, last, "ALL");
                   r.erase(
                       std::remove_if(r.begin(), r.end(), [](const auto& x) { return std::stod(x[5]) < 50; }),
                       r.end());
                   return r;
               }},
          });
    // Each refused command has one bad part: a range of the L1,L3 kind, a year without quarters,
    // an unknown holder set and an unknown holder code. Where the part itself is the expected
    // text, the message has to tell the user which one it was.
    refuses(*this,
            {{"QueryOnChangeInOwnerShip -l{o} -ol{x} -ownercodes{0202} -refyear{L1,L3}", "L1"},
             {"QueryOnEquityOwnership -l{o} -ol{x} -refyear{2019}", "no quarter"},
             {"QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{501,Promoters} -holderset{SOME}", "SOME"},
             {"QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{999,Promoters} -holderset{ALL}", "999"}});
}

// ---- index changes, insider trades, debt prices ---------------------------------------

std::vector<std::string> change(const demodb::indexchange& c) {
    // The stored index is a place in the indices table. It is neither the dialog's code (0301) nor
    // the index's own code (5002), both of which the commands use.
    return {lead(c.cocode), nameof(c.cocode), db().indices[static_cast<std::size_t>(c.index)].name,
            c.included ? "Included" : "Excluded", day(c.date)};
}
// The value is in crore (ten million rupees) with two decimals: dividing by 1e5 gives hundredths
// of a crore, which are rounded and then divided by 100. 12345 shares at 250 make 3086250 rupees,
// 30.8625 hundredths, rounded to 31, so 0.31. Any kind but "SAST" is shown as insider trading.
std::vector<std::string> trade(const demodb::insidertrade& t) {
    return {lead(t.cocode),
            nameof(t.cocode),
            day(t.date),
            t.name,
            t.kind == "SAST" ? "Substantial Acquisition" : "Insider Trading",
            t.side,
            num2(t.quantity),
            num2(t.price),
            num2(std::round(t.quantity * t.price / 1e5) / 100.0)};
}
const std::vector<std::string> kChange = {"Index", "Change", "Change Date"};
// Counted with the code and name in front, quantity is cell 6, price 7 and value 8. The case that
// shows the value alone picks its cells by these numbers.
const std::vector<std::string> kTrade = {"Trade Date",       "Acquirer / Seller", "Kind",
                                         "Buy / Sell",       "Quantity (Nos)",    "Price (Rs.)",
                                         "Value (Rs. Crore)"};
const std::vector<std::string> kDebt = {"ISIN", "Security Type", "Price Date", "Price (Rs.)", "Yield (%)"};

std::string lower(std::string s) {
    // The character is taken as unsigned char because std::tolower is undefined for negative
    // values, which a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST_F(DemoAnswers, IndexChangesInsiderTradesAndDebtPricesAnswerTheirQueries) {
    // The name is taken from the data, so the case follows the demo if its names change. It needs
    // a first record to exist, and that person must have at least one insider buy, or check
    // reports the case as finding nothing.
    const std::string someone = db().insidertrades.front().name;
    // The debt case looks for these two ISINs among the debt securities, so the codes stored with
    // companies 110 and 150 have to be those of their securities.
    const std::string isin110 = co(110).isin, isin150 = co(150).isin;
    check(*this,
          {
              {"every change of the first index (the dialog's query)",
               "QueryOnChangesInIndexConstituents -l{o} -ol{x}   -indcode{0301}   ", kChange,
               [] {
                   // The dialog's code 0301 stands for the first index, which is place 0 in the
                   // table. The command has no period, so changes of all dates are expected.
                   rows r;
                   for (const auto& c : db().indexchanges)
                       if (c.index == 0) r.push_back(change(c));
                   return bycompany(r);
               }},
              {"the midcap's changes of 2025 by its own code",
               "QueryOnChangesInIndexConstituents -l{o} -ol{x} -indcode{5002} -refyear{2025}", kChange,
               [] {
                   // Here the index is found by its own code through the table, not by its place,
                   // so the case doesn't depend on where the midcap stands.
                   rows r;
                   for (const auto& c : db().indexchanges)
                       if (db().indices[static_cast<std::size_t>(c.index)].code == 5002 &&
                           c.date / 10000 == 2025)
                           r.push_back(change(c));
                   return bycompany(r);
               }},
              {"insiders' trades of the last 15 days",
               "QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{} -dealtype{BOTH} -qtype{INSD} "
               "-exprlist{} -refyear{D15} -outyear{AP}",
               kTrade,
               [] {
                   // The update day itself counts as the first of the 15, so the window runs from
                   // 22 Dec 2025 to 5 Jan 2026, both included. A trade of 21 Dec is out.
                   rows r;
                   for (const auto& t : db().insidertrades)
                       if (t.kind == "INSD" && within(t.date, 15)) r.push_back(trade(t));
                   return bycompany(r);
               }},
              {"one insider's buys, the name in another case",
               "QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{" + lower(someone) +
                   "} -dealtype{BUY} -qtype{INSD} -refyear{ALL}",
               kTrade,
               [someone] {
                   // The name is compared exactly here although the command sends it in small
                   // letters: the answer must ignore the case when matching but show the name as
                   // it is stored.
                   rows r;
                   for (const auto& t : db().insidertrades)
                       if (t.name == someone && t.side == "Buy" && t.kind == "INSD") r.push_back(trade(t));
                   return bycompany(r);
               }},
              {"substantial acquisitions of 2024 and 2025 worth a crore or more, the value alone",
               "QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{} -dealtype{BOTH} -qtype{SAST} "
               "-exprlist{Value|1||Rs. Crore} -refyear{2024 - 2025}",
               {"Trade Date", "Acquirer / Seller", "Kind", "Buy / Sell", "Value (Rs. Crore)"},
               [] {
                   // The limit is applied to the value as shown, after rounding. 9960000 rupees
                   // are 99.6 hundredths, round to 1.00 crore and are in; 9940000 round to 0.99
                   // and are out. The years aren't tested, so the case holds only while the demo's
                   // acquisitions all lie in 2024 and 2025.
                   rows r;
                   for (const auto& t : db().insidertrades)
                       if (t.kind == "SAST" && std::round(t.quantity * t.price / 1e5) / 100.0 >= 1) {
                           // The nine cells of a full row are cut to seven by leaving out 6 and 7,
                           // the quantity and the price, as a condition on the value brings in the
                           // value column only.
                           auto x = trade(t);
                           r.push_back({x[0], x[1], x[2], x[3], x[4], x[5], x[8]});
                       }
                   return bycompany(r);
               }},
              {"every security's prices of the last 15 days (the dialog's query)",
               "QueryOnDebtSecurityPrices -l{o} -ol{x}  -refyear{D15}  -outyear{AP}  -exprlist{} "
               "-awstmpl{debtcos.rcs|1} -repeatcompinaws{0} -isincode{} -currency{INR} -annualise{0}",
               kDebt,
               [] {
                   rows r;
                   for (const auto& p : db().debtprices) {
                       // A price record knows just its security's place. The company, the ISIN and
                       // the type all come from the security.
                       const auto& s = db().debtsecs[static_cast<std::size_t>(p.sec)];
                       if (within(p.date, 15))
                           r.push_back({lead(s.cocode), nameof(s.cocode), s.isin, s.type, day(p.date),
                                        num2(p.price), num2(p.yield)});
                   }
                   return bycompany(r);
               }},
              {"two securities' yields of 8% or more in Dec 2025",
               "QueryOnDebtSecurityPrices -l{o} -ol{x} -refyear{202512} -exprlist{Yield|8||%} -isincode{" +
                   isin110 + "|" + isin150 + "}",
               {"ISIN", "Security Type", "Price Date", "Yield (%)"},
               [isin110, isin150] {
                   // Dividing the date by 100 leaves year and month, so 20251215 becomes 202512.
                   // The yield is compared as stored and includes 8 itself. The price column is
                   // missing from these rows because the command's only condition is on the yield.
                   rows r;
                   for (const auto& p : db().debtprices) {
                       const auto& s = db().debtsecs[static_cast<std::size_t>(p.sec)];
                       if ((s.isin == isin110 || s.isin == isin150) && p.date / 100 == 202512 && p.yield >= 8)
                           r.push_back({lead(s.cocode), nameof(s.cocode), s.isin, s.type, day(p.date),
                                        num2(p.yield)});
                   }
                   return bycompany(r);
               }},
          });
    // In the last command the period is a valid one (the case above uses D15 too), so the refusal
    // has to come from the unknown ISIN. An ISIN that isn't in the demo must not be answered as a
    // selection with no rows.
    refuses(
        *this,
        {{"QueryOnChangesInIndexConstituents -l{o} -ol{x} -indcode{0301} -refyear{Q1}", "Q1"},
         {"QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{} -dealtype{HOLD} -qtype{INSD}", "HOLD"},
         {"QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{} -dealtype{BUY} -qtype{XYZ}", "XYZ"},
         {"QueryOnDebtSecurityPrices -l{o} -ol{x} -refyear{D15} -isincode{ZZ0000000011}", "ZZ0000000011"}});
}

// ---- listings, main products, energy ---------------------------------------------------

const demodb::product& product(int at) { return db().products[static_cast<std::size_t>(at)]; }
// A name that isn't found gives the first product and no error, so names passed here have to be
// spelled as in the table. Energy sources such as coal and electricity are products of the same
// table.
const demodb::product& productnamed(const std::string& name) {
    for (const auto& p : db().products)
        if (p.name == name) return p;
    return db().products.front();
}

// The energy of the companies summed over their products, by company,
// year and source, in the order first met.
rows totals(const std::function<bool(const demodb::energyuse&)>& keep, bool unitsonly) {
    // The map alone would give the sums back in key order, that is by year and then by the
    // source's place. This list remembers in which order the keys were first met, which is the
    // order the rows need.
    std::vector<std::tuple<int, int, int>> order;
    std::map<std::tuple<int, int, int>, std::pair<double, double>> sums;
    for (const auto& e : db().energy)
        if (keep(e)) {
            const auto key = std::make_tuple(e.cocode, e.year, e.source);
            // The key must be looked up before the next line, since sums[key] creates a missing
            // entry with zeros and the key would then never reach the order list.
            if (!sums.count(key)) order.push_back(key);
            // Records of one company, year and source that differ only in the product fall
            // together: uses of 300 and 200 tonnes for two products become one row of 500.
            sums[key].first += e.quantity;
            sums[key].second += e.cost;
        }
    rows r;
    for (const auto& key : order) {
        const auto& [cocode, year, source] = key;
        std::vector<std::string> x = {lead(cocode), nameof(cocode),        product(source).name,
                                      day(year),    num2(sums[key].first), product(source).unit};
        // A condition on the units narrows the sheet to them, so such cases ask for rows without
        // the cost. Cell 4 is the quantity either way, because the cost comes last.
        if (!unitsonly) x.push_back(num2(sums[key].second));
        r.push_back(x);
    }
    return bycompany(r);
}

TEST_F(DemoAnswers, ListingsMainProductsAndEnergyAnswerTheirQueries) {
    // The energy commands are built with the codes the demo itself gives to these sources, so the
    // test doesn't fix them.
    const std::string electricity = productnamed("Electricity").level, coal = productnamed("Coal").level;
    const int latest = db().years.back();
    check(*this,
          {
              {"the companies of the BSE A and T groups, a flag in small letters",
               "QueryOnListingGroups -l{o} -ol{x} -bseflag{A,t} -nse{0} -awstmpl{sheet.rcs|1}",
               {"BSE Group", "Listed on the NSE"},
               [] {
                   // The command's small t has to select the same group as T. The rows aren't
                   // sorted, so the listings table is expected to be in company order already.
                   rows r;
                   for (const auto& l : db().listings)
                       if (l.bsegroup == "A" || l.bsegroup == "T")
                           r.push_back({lead(l.cocode), nameof(l.cocode), "BSE " + l.bsegroup + " Group",
                                        l.nse ? "Yes" : "No"});
                   return r;
               }},
              {"the companies the NSE lists, of the steel set",
               "QueryOnListingGroups -l{o} -ol{x} -zantsets{S01} -bseflag{} -nse{1} -awstmpl{sheet.rcs|1}",
               {"BSE Group", "Listed on the NSE"},
               [] {
                   // Two selections work together: the company set S01, which stands for the steel
                   // industry, and the NSE flag. The empty group list sets no limit. As only
                   // listed companies pass, the last cell can be a fixed "Yes".
                   rows r;
                   for (const auto& l : db().listings)
                       if (l.nse && db().industries[co(l.cocode).industry].name == "Steel")
                           r.push_back(
                               {lead(l.cocode), nameof(l.cocode), "BSE " + l.bsegroup + " Group", "Yes"});
                   return r;
               }},
              {"companies whose main product is steel billets or cotton yarn (the dialog's query)",
               "QueryOnMainProductServiceGroup -l{o} -ol{x}  -niccodes{} -prdcodes{0101|0103} -refyear{L} ",
               {"Main Product", "NIC Group"},
               [] {
                   // A company's industry number is used as a place in both the industries and the
                   // products tables, so the two have to stay in step: the entry at a place in one
                   // belongs to the entry at that place in the other. The NIC group has a number
                   // of its own.
                   rows r;
                   for (const auto& c : db().companies) {
                       const auto& p = product(c.industry);
                       if (p.name == "Steel Billets" || p.name == "Cotton Yarn")
                           r.push_back({lead(c.code), c.name, p.name, db().industries[c.nic].name});
                   }
                   return r;
               }},
              {"companies of the power and cement NIC groups, or making steel billets",
               "QueryOnMainProductServiceGroup -l{o} -ol{x}  -niccodes{0200000000|05} -prdcodes{0101} "
               "-refyear{L}",
               {"Main Product", "NIC Group"},
               [] {
                   // The two code lists widen each other: a company is in if its group or its
                   // product matches, and one that matches both still gives a single row. The
                   // group is given once in its long form, 0200000000, and once as the short 05,
                   // and both must be understood.
                   rows r;
                   for (const auto& c : db().companies) {
                       const int nic = db().industries[c.nic].code;
                       if (nic == 2 || nic == 5 || product(c.industry).name == "Steel Billets")
                           r.push_back(
                               {lead(c.code), c.name, product(c.industry).name, db().industries[c.nic].name});
                   }
                   return r;
               }},
              {"electricity consumed in the latest year (the dialog's query)",
               "QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{" + electricity +
                   "} -exprlist{} -unitinfo{Total energy quantity@All Units} -osctype{1} -refyear{L} "
                   "-outyear{AP} "
                   "-repeatcompinaws{0}",
               {"Source of Energy", "Year", "Units Consumed", "Unit", "Cost (Rs. Crore)"},
               [latest] {
                   return totals(
                       [latest](const auto& e) {
                           return e.year == latest && product(e.source).name == "Electricity";
                       },
                       false);
               }},
              {"energy measured in tonnes in the years to Mar 2023 and Mar 2024, units of 5000 or more",
               "QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{} -exprlist{Units Consumed|5000||} "
               "-unitinfo{Total energy quantity@Tonnes} -osctype{1} -refyear{2023 - 2024}",
               {"Source of Energy", "Year", "Units Consumed", "Unit"},
               [] {
                   // The years are stored as the full date of the year end, so the range is
                   // written as whole calendar years, which takes in year ends such as 20230331
                   // and 20240331. No source is named in the command; the unit alone chooses the
                   // sources.
                   rows r = totals(
                       [](const auto& e) {
                           return product(e.source).unit == "Tonnes" && e.year >= 20230101 &&
                                  e.year <= 20241231;
                       },
                       true);
                   // The limit is applied after the summing, so it concerns the company's total:
                   // two uses of 3000 tonnes pass as 6000, though neither would by itself. It
                   // reads the quantity back from its printed text.
                   r.erase(std::remove_if(r.begin(), r.end(),
                                          [](const auto& x) { return std::stod(x[4]) < 5000; }),
                           r.end());
                   return r;
               }},
              {"the coal of steel billets and cement in the latest year, product by product",
               "QueryOnProductwiseEnergyConsumption -l{o} -ol{x} -prdcodes{0101|0105} -engcodes{" + coal +
                   "} -exprlist{} -refyear{L}",
               {"Product", "Source of Energy", "Year", "Quantity", "Unit", "Cost (Rs. Crore)"},
               [latest] {
                   // This command keeps the products apart, so the records are listed one by one
                   // and totals isn't used. The source and the unit are written as fixed words
                   // because the condition lets only coal through.
                   rows r;
                   for (const auto& e : db().energy) {
                       const auto& p = product(e.product);
                       if (e.year == latest && product(e.source).name == "Coal" &&
                           (p.name == "Steel Billets" || p.name == "Portland Cement"))
                           r.push_back({lead(e.cocode), nameof(e.cocode), p.name, "Coal", day(e.year),
                                        num2(e.quantity), "Tonnes", num2(e.cost)});
                   }
                   return bycompany(r);
               }},
          });
    // In the first command X is a known group and only Y is refused, so the message must name the
    // bad flag and not the whole list. The last one checks that a range written backwards is
    // refused, not turned round or answered with nothing.
    refuses(*this,
            {{"QueryOnListingGroups -l{o} -ol{x} -bseflag{X,Y} -nse{2}", "\"Y\""},
             {"QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{E01} -refyear{L}", "E01"},
             {"QueryOnTotalEnergyConsumption -l{o} -ol{x} -engcodes{} -unitinfo{Total energy "
              "quantity@Litres} -refyear{L}",
              "Litres"},
             {"QueryOnMainProductServiceGroup -l{o} -ol{x} -niccodes{} -prdcodes{0101} -refyear{2025 - 2024}",
              "2025 - 2024"}});
}

// ---- the annual reports' texts -----------------------------------------------------------

std::string two(double v) {
    char buf[64];
    // The length limit means that a number too long for the buffer is cut off and can't run past
    // its end. Two decimals are always written, so 5 becomes "5.00".
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
// The values are addressed by company, then by the year's place, then by the indicator's place,
// which is looked up by name on each call. The name has to be one that annualinds lists.
double annual(int code, std::size_t y, const char* name) {
    return db().annual[static_cast<std::size_t>(code - 101)][y]
                      [static_cast<std::size_t>(demodb::findind(demodb::annualinds(), name))];
}
const std::vector<std::string> kText = {"Year", "Section", "Text"};

TEST_F(DemoAnswers, AnnualReportTextsAnswerTheirQueries) {
    const std::size_t last = db().years.size() - 1;
    check(
        *this,
        {
            {"two companies' performance in the latest year",
             "QueryOnCompanyText -l{o} -ol{x} -cocodes{101|102} -refyear{L}", kText,
             [last] {
                 rows r;
                 for (int code : {101, 102}) {
                     // The growth needs the year before, so the demo must have at least two years.
                     // Sales of 110 after 100 give (110 / 100 - 1) * 100, printed as 10.00%. The
                     // wording of the sentence is fixed, so a fall would show as a negative
                     // percentage.
                     const double s = annual(code, last, "sales"), b = annual(code, last - 1, "sales");
                     r.push_back({lead(code), nameof(code), day(db().years[last]), "Financial Performance",
                                  "Sales were Rs. " + two(s) + " crore, " + two((s / b - 1) * 100) +
                                      "% more than the year before; profit after tax was Rs. " +
                                      two(annual(code, last, "pat")) + " crore."});
                 }
                 return r;
             }},
            {"the steel set's boards at the year ends of 2024 and 2025",
             "QueryOnCorporateGovernanceText -l{o} -ol{x} -zantsets{S01} -refyear{2024 - 2025}", kText,
             [] {
                 rows r;
                 for (const auto& c : db().companies) {
                     if (db().industries[c.industry].name != "Steel") continue;
                     for (int end : {20240331, 20250331}) {
                         // A director counts if appointed on or before the year end and not yet
                         // gone by then; a ceased date of 0 means still in office. Someone who
                         // ceased on 20240331 is no longer counted for that day, while someone
                         // appointed on it is.
                         int all = 0, independent = 0;
                         for (const auto& x : db().directors)
                             if (x.cocode == c.code && x.appointed <= end &&
                                 (x.ceased == 0 || x.ceased > end)) {
                                 ++all;
                                 // The comparison adds 1 when it holds and 0 when it doesn't, so
                                 // the independent directors are counted as a part of all.
                                 independent += x.designation == "Independent Director";
                             }
                         r.push_back({lead(c.code), c.name, day(end), "Board of Directors",
                                      "The board had " + std::to_string(all) +
                                          " directors at the year end, " + std::to_string(independent) +
                                          " of them independent."});
                     }
                 }
                 return r;
             }},
            {"the directors' and auditors' reports of two companies that changed their auditors in 2025",
             "QueryOnDirectorText -l{o} -ol{x} -cocodes{110|115} -refyear{202503}", kText,
             [last] {
                 rows r;
                 for (int code : {110, 115}) {
                     // The dividend is read from the newest year while the rows are dated
                     // 20250331, so the newest year of the demo has to be the one that ended on
                     // that day.
                     const double dps = annual(code, last, "dividend_per_share");
                     std::string auditor;
                     // The auditor is the one whose term covers 31 Mar 2025. The last day of a
                     // term is included here, unlike for the directors, so a firm that left on
                     // that very day still audited the year. If several terms matched, the last in
                     // the table would win.
                     for (const auto& a : db().associates)
                         if (a.cocode == code && a.role == "A" && a.from <= 20250331 &&
                             (a.to == 0 || a.to >= 20250331))
                             auditor = a.name;
                     r.push_back({lead(code), nameof(code), day(20250331), "Directors' Report",
                                  dps > 0
                                      ? "The directors recommend a dividend of Rs. " + two(dps) + " a share."
                                      : std::string("The directors do not recommend a dividend.")});
                     // Each company gives two rows, its directors' report first. Both carry the
                     // same code and date, so this order is part of what is checked.
                     r.push_back({lead(code), nameof(code), day(20250331), "Auditors' Report",
                                  auditor + " audited the accounts of the year."});
                 }
                 return r;
             }},
            {"the energy passages of three companies in the latest year",
             "QueryOnEnergyText -l{o} -ol{x} -cocodes{101|123|124} -refyear{L}", kText,
             [] {
                 // Each energy record has its own passage and nothing is summed: a company that
                 // uses one source for two products gets two sentences. Only the final sort brings
                 // the rows into company order.
                 rows r;
                 for (const auto& e : db().energy)
                     if ((e.cocode == 101 || e.cocode == 123 || e.cocode == 124) &&
                         e.year == db().years.back()) {
                         const auto& s = db().products[static_cast<std::size_t>(e.source)];
                         r.push_back({lead(e.cocode), nameof(e.cocode), day(e.year), "Conservation of Energy",
                                      "The company consumed " + two(e.quantity) + " " + s.unit + " of " +
                                          s.name + " at a cost of Rs. " + two(e.cost) + " crore."});
                     }
                 return bycompany(r);
             }},
        });
    refuses(*this, {{"QueryOnCompanyText -l{o} -ol{x} -refyear{X9}", "X9"}});
}

// ---- the index selection dialog's trees ------------------------------------------------

// "SelectIndices" answers the indices of the codes the dialog's trees
// send: the classification's "03xx" and the VORSA family's "04xx" (the
// same indices), a subtree as its code and "*", or the index's own code.
TEST_F(DemoAnswers, SelectIndicesAnswersTheIndicesOfBothTrees) {
    const auto& ix = db().indices;
    // The expected indices are given as places in the indices table, in the order the answer
    // should list them. The cases mix the two trees, a subtree with its star and a code, 0201,
    // which must add nothing beyond the first index.
    const struct {
        const char* codes;
        std::vector<std::size_t> want;
    } cases[] = {
        {"04*", {0, 1}},
        {"0402", {1}},
        {"0301|0402", {0, 1}},
        {"0201|0401", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        const auto rec = ask(std::string("SelectIndices -l{o} -ol{x} -codes{") + c.codes +
                             "} -flag{MKTWTD} -ot{INDEX} -source{NONE}");
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = sheet(rec);
        ASSERT_GE(g.size(), 2u);
        rows got, want;
        // Only the first two cells, the index's own code and its name, are compared. The answer
        // must carry that own code, not the dialog's code that was sent.
        for (std::size_t r = 2; r < g.size(); ++r) got.push_back({g[r][0], g[r][1]});
        for (std::size_t x : c.want) want.push_back({std::to_string(ix[x].code), ix[x].name});
        EXPECT_EQ(got, want);
    }
}

// The calls' transcripts of a company: the results meetings' days, one a
// quarter in order.
rows calls(int code) {
    rows r;
    // This counts the results meetings met so far and so pairs them with the quarters: the first
    // such meeting belongs to quarter 0, the second to quarter 1. It works only if a company's
    // meetings stand in date order in the table.
    std::size_t q = 0;
    const auto& in = db().interim[static_cast<std::size_t>(code - 101)];
    const std::size_t sales = static_cast<std::size_t>(demodb::findind(demodb::interiminds(), "q_sales")),
                      pat = static_cast<std::size_t>(demodb::findind(demodb::interiminds(), "q_pat"));
    // Every third company has no transcripts. 101 % 3 is 2, so company 101 gives no rows, while
    // 102 and 103 do.
    if (code % 3 == 2) return r;
    for (const auto& m : db().meetings)
        if (m.cocode == code && m.purpose == "01" && q < db().quarters.size()) {
            const int quarter = db().quarters[q];
            r.push_back({lead(code), nameof(code), day(m.date), day(quarter),
                         "Call on the results of the quarter to " + demodb::monthyear(quarter) +
                             ": sales were Rs. " + two(in[q][sales]) + " crore and profit after tax Rs. " +
                             two(in[q][pat]) + " crore."});
            // The count moves on only after a results meeting. A meeting with another purpose must
            // not use up a quarter, or all later calls would be paired with wrong figures.
            ++q;
        }
    return r;
}

TEST_F(DemoAnswers, CallTranscriptsAnswerTheirQueries) {
    const std::vector<std::string> head = {"Call Date", "Quarter", "Transcript"};
    check(*this,
          {
              {"the two latest calls of each company (the dialog's command, its date right after a brace)",
               "CallTranscripts -l{o} -ol{x}-outyear{LO2} ", head,
               [] {
                   // The missing space after -ol{x} in the command is intended: the dialog sends
                   // it like this, and the answer must still find the period.
                   rows r;
                   for (const auto& c : db().companies) {
                       const rows all = calls(c.code);
                       // The last two calls are taken, or all of them when there are fewer. The
                       // size test comes first because stepping back two places from the end of a
                       // shorter list is undefined.
                       r.insert(r.end(), all.size() > 2 ? all.end() - 2 : all.begin(), all.end());
                   }
                   return r;
               }},
              {"two companies' calls of 2025",
               "CallTranscripts -l{o} -ol{x} -cocodes{101|103} -outyear{2025}", head,
               [] {
                   // The period selects by the date of the call in cell 2, whose text begins with
                   // the year, and not by the quarter the call is about. Company 101 has no calls,
                   // so all the rows here come from 103; the case also shows that a chosen company
                   // without calls does no harm.
                   rows r;
                   for (int code : {101, 103})
                       for (const auto& x : calls(code))
                           if (x[2].rfind("2025", 0) == 0) r.push_back(x);
                   return r;
               }},
          });
    refuses(*this, {{"CallTranscripts -l{o} -ol{x}-outyear{Q7} ", "Q7"}});
}

// The holders' dialog finds the demo's equity owners by the beginning of
// a name (a pattern search: anywhere in it), of a type or of every type,
// one "type|name|code" a line as the dialog reads them.
TEST_F(DemoAnswers, EquityOwnersAreFoundByName) {
    // Each search comes with a condition that says which holders it should find. The text DEMO
    // must match names beginning with "Demo", so case is ignored. The last search expects an empty
    // answer, which shows that without the pattern flag a word inside a name isn't found.
    const struct {
        const char* guide;
        std::function<bool(const demodb::holder&)> want;
    } cases[] = {
        {"-searchstr{DEMO} -eqownertype{ALL} -ispatternsrch{0}",
         [](const demodb::holder& h) { return h.name.rfind("Demo", 0) == 0; }},
        {"-searchstr{*fund*} -eqownertype{Mutual Funds} -ispatternsrch{1}",
         [](const demodb::holder& h) {
             return h.type == "Mutual Funds" && h.name.find("Fund") != std::string::npos;
         }},
        {"-searchstr{HOLD} -eqownertype{ALL} -ispatternsrch{0}", [](const demodb::holder&) { return false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guide);
        const auto got = gd("searcheqowners", "", "bz2", c.guide);
        // The lines are built in the order of the holders table, and the comparison covers the
        // whole text, so the order, the separators and the line end of the last entry all count.
        // The answer arrives compressed and is unpacked first.
        std::string want;
        for (const auto& h : db().holders)
            if (c.want(h)) want += h.type + "|" + h.name + "|" + std::to_string(h.code) + "\n";
        EXPECT_EQ(sttest::bz2_unpack(got.body), want);
    }
}

// The annual reports' texts and the call transcripts come in a kind the
// client's output view makes (its text and transcript kinds it never
// makes), the text a column of its own.
TEST_F(DemoAnswers, TextsComeAsSheetsTheOutputViewMakes) {
    // One command of each of the four text kinds. The transcripts are asked for without choosing a
    // company, since 101, which the others use, has none.
    for (const char* command : {"QueryOnCompanyText -l{o} -ol{x} -cocodes{101} -refyear{L}",
                                "QueryOnCorporateGovernanceText -l{o} -ol{x} -cocodes{101} -refyear{L}",
                                "QueryOnDirectorText -l{o} -ol{x} -cocodes{101} -refyear{L}",
                                "CallTranscripts -l{o} -ol{x}-outyear{LO1} "}) {
        SCOPED_TRACE(command);
        const standin::QueueRecord rec = ask(command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        std::string kind;
        const grid g = sheet(rec, &kind);
        EXPECT_EQ(kind, "Company Sheet");
        // At least one data row is needed here, as the next line reads g[2]. The search for a
        // space there is a simple sign that the last column holds a sentence and not a code or a
        // number.
        ASSERT_GE(g.size(), 3u);
        EXPECT_NE(g[2].back().find(' '), std::string::npos) << g[2].back();
    }
}

// The VORSA family of the index selection ("04", "04xx") names the same
// indices as the index classification ("03", "03xx"): the constituents
// and their changes of the twin codes are those of the indices.
TEST_F(DemoAnswers, TheVorsaCodesPickTheSameIndices) {
    ASSERT_GE(db().indices.size(), 2u);
    // The market capitalisation is the newest close times the shares, rounded to two decimals:
    // 123.456 becomes 123.46. The weights are computed from these rounded values, so the order of
    // the steps matters for the last digit. Each company needs at least one price.
    const auto mv = [](int code) {
        const std::size_t c = static_cast<std::size_t>(code - 101);
        return std::round(db().prices[c].back().close * db().companies[c].shares * 100.0) / 100.0;
    };
    const auto members = [mv](std::size_t x) {
        const demodb::index_t& ix = db().indices[x];
        // The total has to be complete before any weight can be written, so the constituents are
        // gone through twice. Two companies worth 300 and 100 get weights of 75 and 25.
        double total = 0;
        for (int code : ix.constituents) total += mv(code);
        rows r;
        for (int code : ix.constituents)
            r.push_back({lead(code), nameof(code), ix.name, num2(mv(code) / total * 100.0), num2(mv(code))});
        return r;
    };
    // The condition receives the index's place in the table, so place 0 is asked for as 0301 or
    // 0401 and place 1 as 0302 or 0402.
    const auto changes = [](auto pred) {
        rows r;
        for (const auto& c : db().indexchanges)
            if (pred(static_cast<std::size_t>(c.index))) r.push_back(change(c));
        return bycompany(r);
    };
    const std::vector<std::string> kMembers = {"Index", "Weight (%)", "Market Capitalisation (Rs. Crore)"};
    check(*this,
          {
              {"the second index's constituents by its VORSA twin",
               "QueryOnIndexConstituents -l{o} -ol{x}   -indcode{0402}   -ot{COMPANY} -source{NONE} ",
               kMembers, [&] { return bycompany(members(1)); }},
              {"every index's constituents by the VORSA family",
               "QueryOnIndexConstituents -l{o} -ol{x} -indcode{04} -ot{COMPANY} -source{NONE} ", kMembers,
               [&] {
                   // A company in several indices has one row for each. They are added index by
                   // index, and the stable sort keeps that order within the company.
                   rows r;
                   for (std::size_t x = 0; x < db().indices.size(); ++x)
                       for (auto& row : members(x)) r.push_back(row);
                   return bycompany(r);
               }},
              {"the second index's changes by its VORSA twin",
               "QueryOnChangesInIndexConstituents -l{o} -ol{x}   -indcode{0402}   ", kChange,
               [&] { return changes([](std::size_t x) { return x == 1; }); }},
              {"the first index's changes by both of its codes (each change once)",
               "QueryOnChangesInIndexConstituents -l{o} -ol{x} -indcode{0301|0401} ", kChange,
               [&] { return changes([](std::size_t x) { return x == 0; }); }},
          });
}

// The holders' dialog's check of pasted names (upper-cased, one a line)
// and of recalled "code,type" lines: the known owners come back in the
// order asked as "type|name|code", an unknown one is left out, and the
// owner type of the guide narrows the names.
TEST_F(DemoAnswers, PastedAndRecalledEquityOwnersAreChecked) {
    // This sends what the dialog sends: a form in which the pasted text travels as a file and the
    // rest as plain fields. Within this test the name hides the check function used by the others.
    const auto check = [this](const std::string& upload, const std::string& guide) {
        return post({{"kall", "worker", ""},
                     {"loginid", "demo", ""},
                     {"uid", "D1", ""},
                     {"work", "ug", ""},
                     {"ext", "txt", ""},
                     {"type", "validateeqowners", ""},
                     {"filename", upload, "tmp.txt"},
                     {"guide", guide, ""}});
    };
    const auto upper = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    const auto line = [](const demodb::holder& h) {
        return h.type + "|" + h.name + "|" + std::to_string(h.code) + "\n";
    };
    ASSERT_GE(db().holders.size(), 3u);
    // The first and the last holder are used for the name cases and the second one for the code
    // case. With at least three holders these are three different records.
    const demodb::holder &a = db().holders[0], &b = db().holders[db().holders.size() - 1],
                         &c = db().holders[1];
    // The narrowing case asks for the first holder with the last one's type and expects nothing.
    // If both had the same type, that expectation would be wrong, so the test stops here.
    ASSERT_NE(a.type, b.type);
    // The first case asks for the last holder before the first, so an answer in table order would
    // fail. The second ends its line with a carriage return, which must not become part of the
    // name. The last sends one code three times over: right, as an unknown number, and with a
    // wrong type; only the first may come back.
    const struct {
        std::string upload, guide, want;
    } cases[] = {
        {upper(b.name) + "\nNO SUCH HOLDER LTD\n" + upper(a.name) + "\n", "-eqownertype[ALL]",
         line(b) + line(a)},
        {upper(a.name) + "\r\n", "-eqownertype[" + a.type + "]", line(a)},
        {upper(a.name) + "\n", "-eqownertype[" + b.type + "]", ""},
        {std::to_string(c.code) + "," + c.type + "\n99999," + c.type + "\n" + std::to_string(c.code) +
             ",No Such Type\n",
         " -isvalidatecode[1]", line(c)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.upload + k.guide);
        const auto got = check(k.upload, k.guide);
        EXPECT_NE(got.content_type.find("txt"), std::string::npos) << got.content_type;
        EXPECT_EQ(got.body, k.want);
    }
}

// The selections above find something in the demo, and not everything.
TEST(DemoRecordsB, TheDemoHasRecordsOnBothSidesOfEachChoice) {
    auto count = [](const auto& table, auto pred) {
        return static_cast<long>(std::count_if(table.begin(), table.end(), pred));
    };
    const std::size_t last = db().quarters.size() - 1;
    // Sets are used so that a company with many trades or energy records is counted once, which
    // makes the numbers comparable with the number of companies.
    std::set<int> traders, burners;
    for (const auto& t : db().insidertrades) traders.insert(t.cocode);
    for (const auto& e : db().energy)
        if (product(e.source).name == "Coal") burners.insert(e.cocode);
    // Each row that holders returns has cells, so this is the number of rows, that is of the
    // companies the holder newly holds or has dropped.
    auto fresh = [last](int code, const std::string& set) {
        long n = 0;
        for (const auto& r : holders({code}, last, set)) n += !r.empty();
        return n;
    };
    // The two numbers are how many records a selection takes and how many it could take. This type
    // hides the tcase of the same name above for the rest of the test.
    struct tcase {
        const char* what;
        long in, all;
    };
    const tcase cases[] = {
        {"ownership changes of 2025",
         count(db().ownchanges, [](const auto& c) { return c.date / 10000 == 2025; }),
         static_cast<long>(db().ownchanges.size())},
        {"companies that changed class", static_cast<long>(db().ownchanges.size()),
         static_cast<long>(db().companies.size())},
        {"promoters holding half or more",
         count(db().shareholding, [last](const auto& s) { return s[last][0] >= 50; }),
         static_cast<long>(db().shareholding.size())},
        {"the second foreign fund's new holdings", fresh(512, "NEW"),
         count(db().holdings, [last](const auto& h) { return h.quarter == static_cast<int>(last); })},
        {"the second foreign fund's dropped holdings", fresh(512, "DROPPED"),
         count(db().holdings, [last](const auto& h) { return h.quarter == static_cast<int>(last); })},
        {"changes of the midcap in 2025",
         count(db().indexchanges, [](const auto& c) { return c.index == 1 && c.date / 10000 == 2025; }),
         static_cast<long>(db().indexchanges.size())},
        {"insiders' trades of the last 15 days",
         count(db().insidertrades, [](const auto& t) { return t.kind == "INSD" && within(t.date, 15); }),
         static_cast<long>(db().insidertrades.size())},
        {"companies with insiders' trades", static_cast<long>(traders.size()),
         static_cast<long>(db().companies.size())},
        {"debt yields of 8% or more in Dec 2025",
         count(db().debtprices, [](const auto& p) { return p.date / 100 == 202512 && p.yield >= 8; }),
         count(db().debtprices, [](const auto& p) { return p.date / 100 == 202512; })},
        {"companies in the BSE A and T groups",
         count(db().listings, [](const auto& l) { return l.bsegroup == "A" || l.bsegroup == "T"; }),
         static_cast<long>(db().listings.size())},
        {"companies the NSE lists", count(db().listings, [](const auto& l) { return l.nse; }),
         static_cast<long>(db().listings.size())},
        {"energy records of coal",
         count(db().energy, [](const auto& e) { return product(e.source).name == "Coal"; }),
         static_cast<long>(db().energy.size())},
        {"companies burning coal", static_cast<long>(burners.size()),
         static_cast<long>(db().companies.size())},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both limits are strict. With 0 the selection would find nothing, and with the full
        // number an answer that ignored the selection altogether would still look right, so in
        // either case the query tests above would prove less than they seem to.
        EXPECT_GT(c.in, 0);
        EXPECT_LT(c.in, c.all);
    }
}

}  // namespace recordsbtest
