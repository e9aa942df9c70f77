// The demo's dated records (dividends, mergers, ratings, deals, changes in
// capital, board meetings, directors, bankers and auditors, index
// constituents, segments, plants, projects) answer their queries through the stand-in: each
// command with a selection (companies, sets, dates, kinds, ranges, a
// condition) is compared with the rows this test finds in the demo's
// tables by itself. Dates are counted with the standard calendar from the
// database's fixed last update, 5 Jan 2026.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "demo_answers.h"
#include "server/demo/demo_db.h"

namespace recordstest {

using sttest::day;
using sttest::DemoAnswers;
using sttest::grid;
using sttest::num2;

// Repeated calls must yield the same database object: the ratings case further down keeps pointers
// to table entries from one call and compares them with addresses from another.
const demodb::db& db() { return demodb::get(); }

// yyyymmdd of the day n days before 5 Jan 2026 (the database's update).
int before(int n) {
    using namespace std::chrono;
    // The subtraction runs on a day count, so months and years carry by themselves: before(5) is
    // 20251231. With n of 0 the result is the update day, 20260105.
    const year_month_day d{sys_days{year{2026} / January / 5} - days{n}};
    // Packing year, month and day into one integer lets plain < and >= order dates. A 15-day
    // window then starts at before(14), 20251222, and a 365-day one at before(364), 20250106, both
    // ends included.
    return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(d.day()));
}
// "Dn": the n days up to the update.
bool within(int ymd, int n) { return ymd >= before(n - 1) && ymd <= 20260105; }

// Company codes start at 101 and follow the order of the table, so code 101 is entry 0 and code
// 150 is entry 49. Nothing checks the range: a code below 101 would wrap to a huge index.
std::string nameof(int code) { return db().companies[static_cast<std::size_t>(code - 101)].name; }

using rows = std::vector<std::vector<std::string>>;

// The rows of a company sheet below its headings, ordered as the demo
// orders its companies (a stable sort of the expected rows by code).
rows bycompany(rows r) {
    // The code in column 0 is compared as text, which matches number order only while all codes
    // have equally many digits ("1000" would sort before "101"). Stability matters too: rows of
    // one company keep the order in which the case collected them, and the final comparison checks
    // that order.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return r;
}

// The row of a director's seat, and of a banker's (auditor's, ...) term.
std::vector<std::string> seat(const demodb::director& x) {
    // One flag decides both committee columns, so a seat without a committee shows NA twice,
    // whatever its role field holds. A ceased date of 0 means the seat has not ended and also
    // shows as NA.
    const bool c = !x.committee.empty();
    return {std::to_string(x.cocode),
            nameof(x.cocode),
            x.name,
            x.designation,
            c ? x.committee : "NA",
            c ? x.committeerole : "NA",
            day(x.appointed),
            x.ceased ? day(x.ceased) : "NA"};
}
// Builds the expected row for all four kinds of associate, so the banker, auditor and registrar
// cases share one layout. An end date of 0 stands for a term still running.
std::vector<std::string> term(const demodb::associate& a) {
    const std::map<std::string, std::string> roles = {
        {"B", "Banker"}, {"A", "Auditor"}, {"P", "Auditor's Partner"}, {"R", "Registrar"}};
    // The lookup with at() throws on a role letter outside the map, so a new kind of associate in
    // the demo has to be added there before its rows can be expected.
    return {std::to_string(a.cocode), nameof(a.cocode), roles.at(a.role), a.name, day(a.from),
            a.to ? day(a.to) : "NA"};
}
// These headings must keep the order of the values seat() returns from its third on. The company
// code and name come first in every row and are left out here because the test checks headings
// from the third column.
const std::vector<std::string> kSeat = {"Director Name",         "Designation",  "Committee",
                                        "Committee Designation", "Appointed On", "Ceased On"};
// Goes with term() in the same way: four headings for the four values after the company's code and
// name.
const std::vector<std::string> kTerm = {"Associate", "Name", "From", "To"};

// Each case pairs a command with a function that filters the demo's tables directly, without going
// through the command's parser. The loop at the end sends the commands one by one and compares
// headings and rows, so a new selection needs only a new entry in the table.
TEST_F(DemoAnswers, DatedRecordsAnswerTheirQueries) {
    struct tcase {
        const char* what;
        std::string command;
        std::vector<std::string> headings;  // after "Company Name"
        // Held as a function so that the rows are worked out only when the loop reaches the case,
        // after its command has been answered.
        std::function<rows()> expected;
    };
    // The option values in a command and the constants in its function describe the same selection
    // twice. Change both together, or the case compares two different questions.
    const std::vector<tcase> cases = {
        {"dividends traded ex-dividend in the last 15 days (the navigator's default query)",
         "QueryOnDividendDeclarations -l{o} -ol{x}  -exprlist{} -datetype{exdivdt} -refyear{D15} "
         "-outyear{AP} "
         "-isoutput{0} -awstmpl{cos.rcs|1} -repeatcompinaws{0} -exchange{BSE} -currency{02} -annualise{0}",
         {"Announcement Date", "Ex-dividend Date", "Dividend Type", "Dividend per Share (Rs.)",
          "Dividend Rate (%)"},
         [] {
             // The ex-dividend date decides here, not the announcement date, because the command's
             // date type is exdivdt. The window runs from 22 Dec 2025 to 5 Jan 2026. The empty
             // expression list brings both amount columns.
             rows r;
             for (const auto& d : db().dividends)
                 if (within(d.exdate, 15))
                     r.push_back({std::to_string(d.cocode), nameof(d.cocode), day(d.announced), day(d.exdate),
                                  d.kind, num2(d.pershare), num2(d.pct)});
             return bycompany(r);
         }},
        {"dividends announced in 2024 at a rate of 50% or more, the rate alone",
         "QueryOnDividendDeclarations -l{o} -ol{x}  -exprlist{Dividend Rate|50||%} -datetype{divanndt} "
         "-refyear{2024} -outyear{AP}",
         {"Announcement Date", "Ex-dividend Date", "Dividend Type", "Dividend Rate (%)"},
         [] {
             // Integer division leaves the year: 20240517 / 10000 is 2024. The lower bound of 50
             // is included and the blank upper bound leaves the range open. As the command names
             // one expression, the amount per share is not among the columns.
             rows r;
             for (const auto& d : db().dividends)
                 if (d.announced / 10000 == 2024 && d.pct >= 50)
                     r.push_back({std::to_string(d.cocode), nameof(d.cocode), day(d.announced), day(d.exdate),
                                  d.kind, num2(d.pct)});
             return bycompany(r);
         }},
        {"dividends of the steel set's companies with a condition on the amount",
         "QueryOnDividendDeclarations -l{o} -ol{x} -zantsets{S01} -exprlist{} -datetype{divanndt} "
         "-refyear{2023 - 2025} -expr{dividend_per_share > 5}",
         {"Announcement Date", "Ex-dividend Date", "Dividend Type", "Dividend per Share (Rs.)",
          "Dividend Rate (%)"},
         [] {
             // The set and the condition must both hold. The condition is strict, so a dividend of
             // exactly 5 is left out, and the year range covers both end years in full.
             rows r;
             for (const auto& d : db().dividends) {
                 // A company's industry field is a position in the industries table, so the name
                 // is reached in two steps: from code to company, then from company to industry.
                 const auto& co = db().companies[static_cast<std::size_t>(d.cocode - 101)];
                 if (db().industries[co.industry].name == "Steel" && d.announced >= 20230101 &&
                     d.announced <= 20251231 && d.pershare > 5)
                     r.push_back({std::to_string(d.cocode), co.name, day(d.announced), day(d.exdate), d.kind,
                                  num2(d.pershare), num2(d.pct)});
             }
             return bycompany(r);
         }},
        {"acquirers of shares in the last year (the navigator's default query)",
         "QueryOnMergerAndAcquisition -l{o} -ol{x} -indcode{} -mngr{} -cotype{Acquire} -dealtype{AS} "
         "-exprlist{Cash Consideration|||C} -refyear{D365} -outyear{AP} -awstmpl{cos.rcs|1} "
         "-repeatcompinaws{0} -currency{02} -annualise{0}",
         {"Deal Date", "Role", "Other Party", "Deal Type", "Lead Manager", "Cash Consideration (Rs. Crore)"},
         [] {
             // Only the acquirer's side is asked for, so each deal gives one row, filed under the
             // acquirer with the target as the other party.
             rows r;
             for (const auto& m : db().mergers)
                 if (m.dealtype == "AS" && within(m.date, 365))
                     r.push_back({std::to_string(m.acquirer), nameof(m.acquirer), day(m.date), "Acquirer",
                                  nameof(m.target), "Acquisition of Shares", m.manager, num2(m.cash)});
             return bycompany(r);
         }},
        {"either side of every deal of three years with a value of 500 or more",
         "QueryOnMergerAndAcquisition -l{o} -ol{x} -cotype{Either} -exprlist{Deal Value|500||Crore} "
         "-refyear{2023 - 2025}",
         {"Deal Date", "Role", "Other Party", "Deal Type", "Lead Manager", "Deal Value (Rs. Crore)"},
         [] {
             // With either side asked for, one deal gives two rows: one under the acquirer and one
             // under the target, each naming the other. Sorting by company then moves the two
             // apart.
             rows r;
             const std::map<std::string, std::string> kinds = {
                 {"AS", "Acquisition of Shares"}, {"A", "Sale of Assets"}, {"M", "Merger"}};
             // No date is tested here, so the case relies on every deal worth 500 or more in the
             // table falling within the years the command names.
             for (const auto& m : db().mergers)
                 if (m.value >= 500) {
                     // A lead manager is expected only for acquisitions of shares. The other two
                     // kinds of deal show NA, even if the record holds a manager.
                     const std::string lead = m.dealtype == "AS" ? m.manager : "NA";
                     r.push_back({std::to_string(m.acquirer), nameof(m.acquirer), day(m.date), "Acquirer",
                                  nameof(m.target), kinds.at(m.dealtype), lead, num2(m.value)});
                     // The same deal seen from the other side: the two companies swap places while
                     // date, kind, manager and value stay the same.
                     r.push_back({std::to_string(m.target), nameof(m.target), day(m.date), "Target",
                                  nameof(m.acquirer), kinds.at(m.dealtype), lead, num2(m.value)});
                 }
             return bycompany(r);
         }},
        {"debenture ratings of one agency",
         "QueryOnCreditRatings -l{o} -ol{x}  -agency{Demo Ratings} -instcode{0102*} -ratinggrd{} "
         "-ratingstatus{} -refyear{ALL} -outyear{AP}",
         {"Rating Date", "Rating Agency", "Instrument", "Rating", "Rating Status"},
         [] {
             // Instrument code 0102* is matched here by the name Debentures. The grade, the status
             // and the date stay open, as the command leaves the first two blank and asks for all
             // dates.
             rows r;
             for (const auto& x : db().ratings)
                 if (x.agency == "Demo Ratings" && x.instrument == "Debentures")
                     r.push_back({std::to_string(x.cocode), nameof(x.cocode), day(x.date), x.agency,
                                  x.instrument, x.grade, x.status});
             return bycompany(r);
         }},
        {"the latest rating of each instrument of the companies named, graded AAA or AA+, reaffirmed",
         "QueryOnLatestCreditRatings -l{o} -ol{x}  -cocodes{102|105|111|114|117|120|123|126|129|132|135} "
         "-agency{} -instcode{} -ratinggrd{AAA|AA+|AA|AA-} -ratingstatus{02000000000000} -refyear{L}",
         {"Rating Date", "Rating Agency", "Instrument", "Rating", "Rating Status"},
         [] {
             // This list repeats the codes in the command and has to change with it.
             const std::vector<int> named = {102, 105, 111, 114, 117, 120, 123, 126, 129, 132, 135};
             // The key is company, agency and instrument together, so a company rated by two
             // agencies on one instrument keeps a row for each. The pointers refer to entries of
             // the database's own table, which must stay in place until the second pass.
             std::map<std::tuple<int, std::string, std::string>, const demodb::rating*> newest;
             for (const auto& x : db().ratings) {
                 const bool grade =
                     x.grade == "AAA" || x.grade == "AA+" || x.grade == "AA" || x.grade == "AA-";
                 // The filters come before the search for the newest, so the result is the latest
                 // rating among those that match, not the latest of all. A reaffirmed AA of 2023
                 // is still expected when a downgrade followed in 2024.
                 if (std::find(named.begin(), named.end(), x.cocode) == named.end() || !grade ||
                     x.status != "Reaffirmed")
                     continue;
                 // Looking up a new key creates a null pointer, which the next line replaces with
                 // the current rating. The comparison is strict, so of two ratings with the same
                 // date the one earlier in the table stays.
                 auto& n = newest[{x.cocode, x.agency, x.instrument}];
                 if (!n || n->date < x.date) n = &x;
             }
             rows r;
             // A second pass over the table, rather than over the map, gives the rows in table
             // order, which the stable sort then keeps within each company. Comparing addresses
             // picks exactly the entry chosen above, and the count test keeps at() from throwing
             // for keys that were never stored.
             for (const auto& x : db().ratings)
                 if (newest.count({x.cocode, x.agency, x.instrument}) &&
                     newest.at({x.cocode, x.agency, x.instrument}) == &x)
                     r.push_back({std::to_string(x.cocode), nameof(x.cocode), day(x.date), x.agency,
                                  x.instrument, x.grade, x.status});
             return bycompany(r);
         }},
        {"bulk deals of the last 15 days on the BSE",
         "QueryOnBulkBlockDeals -l{o} -ol{x} -dealtype{BULK} -exchange{BSE} -exprlist{} -refyear{D15} "
         "-outyear{AP} -awstmpl{stkdcos.rcs|1} -repeatcompinaws{0}  -currency{INR} -annualise{0}",
         {"Deal Date", "Deal Type", "Client", "Buy / Sell", "Quantity (Nos)", "Price (Rs.)",
          "Deal Value (Rs. Crore)"},
         [] {
             // The deal value is not stored but worked out: quantity times price in rupees,
             // divided by 1e7 for crore. So 100000 shares at Rs. 250 make 2.50.
             rows r;
             for (const auto& d : db().deals)
                 if (d.kind == "Bulk" && within(d.date, 15))
                     r.push_back({std::to_string(d.cocode), nameof(d.cocode), day(d.date), d.kind, d.client,
                                  d.side, num2(d.quantity), num2(d.price), num2(d.quantity * d.price / 1e7)});
             return bycompany(r);
         }},
        {"deals of either kind worth 10 to 1000 crore in 2025",
         "QueryOnBulkBlockDeals -l{o} -ol{x} -dealtype{BOTH} -exchange{BOTH} -exprlist{Deal "
         "Value|10|1000|Rs. Cr} "
         "-refyear{2025} -outyear{AP}",
         {"Deal Date", "Deal Type", "Client", "Buy / Sell", "Deal Value (Rs. Crore)"},
         [] {
             rows r;
             for (const auto& d : db().deals) {
                 // The value is rounded to two decimals before it meets the limits, so the test is
                 // on the figure shown. A deal of Rs. 99,960,000 is 9.996 crore, rounds to 10.00
                 // and is kept. Both limits are included.
                 const double value = std::round(d.quantity * d.price / 1e5) / 100.0;
                 if (d.date / 10000 == 2025 && value >= 10 && value <= 1000)
                     r.push_back({std::to_string(d.cocode), nameof(d.cocode), day(d.date), d.kind, d.client,
                                  d.side, num2(value)});
             }
             return bycompany(r);
         }},
        {"deals on the NSE: the demo's deals are all on the BSE",
         "QueryOnBulkBlockDeals -l{o} -ol{x} -dealtype{BOTH} -exchange{NSE} -exprlist{} -refyear{ALL}",
         {"Deal Date", "Deal Type", "Client", "Buy / Sell", "Quantity (Nos)", "Price (Rs.)",
          "Deal Value (Rs. Crore)"},
         [] { return rows{}; }},
        {"bonus issues of every day",
         "QueryOnChangesInCapital -l{o} -ol{x} -question{Bonus Issues|||} -refyear{ALL} -exchange{BSE} "
         "-currency{INR}",
         {"Date of Change", "Kind of Change", "Shares Issued (Crore)", "Issue Price (Rs.)"},
         [] {
             // The kind alone selects, since the command asks for all dates. The price column is
             // still expected for a bonus issue, with whatever the record holds.
             rows r;
             for (const auto& c : db().capchanges)
                 if (c.kind == "Bonus")
                     r.push_back({std::to_string(c.cocode), nameof(c.cocode), day(c.date), c.kind,
                                  num2(c.shares), num2(c.price)});
             return bycompany(r);
         }},
        {"every change in capital of the first half of 2024 in the steel and power sets",
         "QueryOnChangesInCapital -l{o} -ol{x} -zantsets{0101|0102} -question{All Changes in Capital|||} "
         "-refyear{202401 - 202406}",
         {"Date of Change", "Kind of Change", "Shares Issued (Crore)", "Issue Price (Rs.)"},
         [] {
             rows r;
             for (const auto& c : db().capchanges) {
                 const auto& co = db().companies[static_cast<std::size_t>(c.cocode - 101)];
                 // The industry's own code is compared here, not its position in the table. Codes
                 // 1 and 2 are the industries behind sets 0101 and 0102.
                 const int ind = db().industries[co.industry].code;
                 // A range given in months covers its last month whole, so 202406 reaches 30 June
                 // 2024.
                 if ((ind == 1 || ind == 2) && c.date >= 20240101 && c.date <= 20240630)
                     r.push_back({std::to_string(c.cocode), co.name, day(c.date), c.kind, num2(c.shares),
                                  num2(c.price)});
             }
             return bycompany(r);
         }},
        {"board meetings on a bonus issue or fund raising in the last 15 days",
         "QueryOnBoardMeetings -l{o} -ol{x} -event{03,05} -refyear{D15} -exchange{BSE} -annualise{0}",
         {"Meeting Date", "Purpose"},
         [] {
             // Purposes are stored as two-character text, so the leading zero counts. The two
             // codes joined by a comma in the command mean either one, and each meeting gives one
             // row.
             rows r;
             for (const auto& m : db().meetings)
                 if ((m.purpose == "03" || m.purpose == "05") && within(m.date, 15))
                     r.push_back({std::to_string(m.cocode), nameof(m.cocode), day(m.date),
                                  m.purpose == "03" ? "Bonus Issue" : "Fund Raising"});
             return bycompany(r);
         }},
        {"every board meeting of two companies in May 2025",
         "QueryOnBoardMeetings -l{o} -ol{x} -cocodes{110|145} -event{} -refyear{202505}",
         {"Meeting Date", "Purpose"},
         [] {
             // The blank event option selects all purposes, so every code met needs its label
             // here. An unknown code makes at() throw.
             const std::map<std::string, std::string> purposes = {{"01", "Financial Results"},
                                                                  {"02", "Dividend"},
                                                                  {"03", "Bonus Issue"},
                                                                  {"04", "Buyback"},
                                                                  {"05", "Fund Raising"}};
             rows r;
             for (const auto& m : db().meetings)
                 if ((m.cocode == 110 || m.cocode == 145) && m.date / 100 == 202505)
                     r.push_back(
                         {std::to_string(m.cocode), nameof(m.cocode), day(m.date), purposes.at(m.purpose)});
             return bycompany(r);
         }},
        {"directors who took their seats in the last 15 days",
         "QueryOnNewDirectors -l{o} -ol{x}  -names{} -qt{D} -refyear{D15} -outyear{AP}", kSeat,
         [] {
             // Only the date of appointment counts, so a director who took a seat in the window
             // and has already left it is still expected, with the end date in the last column.
             rows r;
             for (const auto& x : db().directors)
                 if (within(x.appointed, 15)) r.push_back(seat(x));
             return bycompany(r);
         }},
        {"directors who left in 2025",
         "QueryOnDroppedDirectors -l{o} -ol{x}  -names{} -qt{D} -refyear{2025} -outyear{AP}", kSeat,
         [] {
             // A seat that has not ended needs no test of its own: its ceased date of 0 gives year
             // 0, which never equals 2025.
             rows r;
             for (const auto& x : db().directors)
                 if (x.ceased / 10000 == 2025) r.push_back(seat(x));
             return bycompany(r);
         }},
        {"nominee and independent directors (category 02) serving on 1 Jan 2025 in the banking set",
         "QueryOnDirectorDesigCat -l{o} -ol{x} -zantsets{0107} -categories{02*} -refyear{20250101}", kSeat,
         [] {
             rows r;
             for (const auto& x : db().directors) {
                 const auto& co = db().companies[static_cast<std::size_t>(x.cocode - 101)];
                 // Category 02* is matched through these two designations. If the demo gains
                 // another designation in that category, it has to be added here.
                 const bool nonexec =
                     x.designation == "Independent Director" || x.designation == "Nominee Director";
                 // Serving on a day means appointed on or before it and not ceased before it, so a
                 // seat ending on 1 Jan 2025 itself still counts. The test for 0 is needed because
                 // an open seat's date of 0 would otherwise look like an early end.
                 if (db().industries[co.industry].name == "Banking" && nonexec && x.appointed <= 20250101 &&
                     (x.ceased == 0 || x.ceased >= 20250101))
                     r.push_back(seat(x));
             }
             return bycompany(r);
         }},
        {"chairmen of two companies by designation",
         "QueryOnDirectorDesig -l{o} -ol{x} -cocodes{104|150}  -designations{Chairman|Managing Director} "
         "-refyear{L}",
         kSeat,
         [] {
             // Either designation is enough, at either company. Dates are not tested, so a seat
             // that has ended would be expected as well.
             rows r;
             for (const auto& x : db().directors)
                 if ((x.cocode == 104 || x.cocode == 150) &&
                     (x.designation == "Chairman" || x.designation == "Managing Director"))
                     r.push_back(seat(x));
             return bycompany(r);
         }},
        {"members of audit committees",
         "QueryOnCommitteenameanddesignation -l{o} -ol{x} -names{} -committee{Audit Committee} "
         "-designations{Member} -refyear{L}",
         kSeat,
         [] {
             // Committee and role must match on the same record: a chairman of the audit
             // committee, or a member of another committee, is left out.
             rows r;
             for (const auto& x : db().directors)
                 if (x.committee == "Audit Committee" && x.committeerole == "Member") r.push_back(seat(x));
             return bycompany(r);
         }},
        {"a director found by name, as the names dialog sends it (upper case)",
         "QueryOnAllDirectors -l{o} -ol{x}  -names{" +
             [] {
                 // The name is taken from the table while the list of cases is being built, so the
                 // command follows the demo's data. The table needs at least eight directors for
                 // this. The copy leaves the database's own spelling unchanged.
                 std::string n = db().directors[7].name;
                 // The cast to unsigned char is required because toupper is undefined for negative
                 // values other than EOF, which a plain char can hold for letters outside ASCII.
                 for (char& ch : n) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                 return n;
             }() +
             "} -qt{D} -refyear{L} -outyear{AP}",
         kSeat,
         [] {
             // The sheet must show the name as the table spells it, not in the upper case that was
             // sent. If several seats carry this name, each gives a row.
             rows r;
             for (const auto& x : db().directors)
                 if (x.name == db().directors[7].name) r.push_back(seat(x));
             return bycompany(r);
         }},
        {"companies of two bankers",
         "QueryOnAllBankers -l{o} -ol{x} -names{DEMO GANGA BANK|Demo Indus Bank} -qt{B} -refyear{L} "
         "-outyear{AP} "
         "-awstmpl{barbcos.rcs|1}",
         kTerm,
         [] {
             // One bank is sent in upper case and one as stored, so both spellings have to match.
             // The role is tested as well, since bankers, auditors and registrars share one table.
             rows r;
             for (const auto& a : db().associates)
                 if (a.role == "B" && (a.name == "Demo Ganga Bank" || a.name == "Demo Indus Bank"))
                     r.push_back(term(a));
             return bycompany(r);
         }},
        {"auditors appointed in the last 15 days",
         "QueryOnNewAuditors -l{o} -ol{x} -names{} -qt{A} -refyear{D15} -outyear{AP}", kTerm,
         [] {
             // The start of the term decides. The end date plays no part and only fills the last
             // column.
             rows r;
             for (const auto& a : db().associates)
                 if (a.role == "A" && within(a.from, 15)) r.push_back(term(a));
             return bycompany(r);
         }},
        {"auditors that left in 2025",
         "QueryOnDroppedAuditors -l{o} -ol{x} -names{} -qt{A} -refyear{2025} -outyear{AP}", kTerm,
         [] {
             // A term still running has an end date of 0, hence year 0, and drops out without a
             // separate test.
             rows r;
             for (const auto& a : db().associates)
                 if (a.role == "A" && a.to / 10000 == 2025) r.push_back(term(a));
             return bycompany(r);
         }},
        {"a registrar's companies among the steel set's",
         "QueryOnRegistrars -l{o} -ol{x} -zantsets{0101} -names{Demo Share Registrars} -qt{R} "
         "-awstmpl{barrcos.rcs|1}",
         kTerm,
         [] {
             rows r;
             for (const auto& a : db().associates) {
                 // The associate's record holds only a company code, so membership of the set is
                 // found through the company's industry, here code 1 for set 0101.
                 const auto& co = db().companies[static_cast<std::size_t>(a.cocode - 101)];
                 if (a.role == "R" && a.name == "Demo Share Registrars" &&
                     db().industries[co.industry].code == 1)
                     r.push_back(term(a));
             }
             return bycompany(r);
         }},
        {"the Sensex's constituents with their weights and market values on the last day",
         "QueryOnIndexConstituents -l{o} -ol{x}   -indcode{0301}   -ot{COMPANY} -source{NONE} "
         "-awstmpl{cos.rcs|1}",
         {"Index", "Weight (%)", "Market Capitalisation (Rs. Crore)"},
         [] {
             // The case takes the first index of the table to be the one the command's code 0301
             // selects, so the order of the indices matters.
             const demodb::index_t& ix = db().indices[0];
             // Market value is the last close times the shares, rounded to two decimals. The
             // rounding comes before the sum, so the weights rest on the same figures as the value
             // column. The company's price list must not be empty, as back() reads its last entry.
             auto mv = [](int code) {
                 const std::size_t c = static_cast<std::size_t>(code - 101);
                 return std::round(db().prices[c].back().close * db().companies[c].shares * 100.0) / 100.0;
             };
             // The total has to be complete before the first row is made, since every weight is a
             // share of it: 300 out of 1200 gives 25.00.
             double total = 0;
             for (int code : ix.constituents) total += mv(code);
             rows r;
             for (int code : ix.constituents)
                 r.push_back({std::to_string(code), nameof(code), ix.name, num2(mv(code) / total * 100.0),
                              num2(mv(code))});
             return bycompany(r);
         }},
        {"which of four companies are in an index, by the index's own code, weights alone",
         "QueryOnIndexConstituentsData -l{o} -ol{x} -cocodes{101|102|103|104} -indcode{5001|5002} "
         "-exprlist{Weight|||%}",
         {"Index", "Weight (%)"},
         [] {
             rows r;
             for (const auto& ix : db().indices) {
                 // The weight is measured against the whole index, not against the four companies
                 // asked for. That is why this sum runs over all constituents and the limit on the
                 // code comes only in the next loop.
                 double total = 0;
                 for (int code : ix.constituents) {
                     const std::size_t c = static_cast<std::size_t>(code - 101);
                     total +=
                         std::round(db().prices[c].back().close * db().companies[c].shares * 100.0) / 100.0;
                 }
                 // A company in both indices gets two rows, and they stay in the order of the
                 // indices after the sort by company.
                 for (int code : ix.constituents)
                     if (code <= 104) {
                         const std::size_t c = static_cast<std::size_t>(code - 101);
                         const double mv =
                             std::round(db().prices[c].back().close * db().companies[c].shares * 100.0) /
                             100.0;
                         r.push_back({std::to_string(code), nameof(code), ix.name, num2(mv / total * 100.0)});
                     }
             }
             return bycompany(r);
         }},
        {"steel billet segments in Mar 2024",
         "QueryOnSegmentwiseInformationNonClubbed -l{o} -ol{x} -codes{0101*} -refyear{202403} -outyear{AP}",
         {"Segment", "Year", "Share of Sales (%)", "Segment Sales (Rs. Crore)"},
         [] {
             // The annual figures are addressed by company, year and indicator, so the position of
             // "sales" is looked up by name rather than fixed.
             const std::size_t sales =
                 static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
             rows r;
             // The share is stored as a fraction: 0.4 shows as 40.00 and takes 800 out of sales of
             // 2000. Year entry 8 belongs to the year ended 31 Mar 2024, so the index and the date
             // in the row must change together.
             for (const auto& s : db().segments)
                 if (s.name == "Steel Billets")
                     r.push_back(
                         {std::to_string(s.cocode), nameof(s.cocode), s.name, day(20240331),
                          num2(s.share * 100.0),
                          num2(db().annual[static_cast<std::size_t>(s.cocode - 101)][8][sales] * s.share)});
             return bycompany(r);
         }},
        {"every segment of three companies in the latest year",
         "QueryOnSegmentwiseInformationClubbed -l{o} -ol{x} -cocodes{130|131|132} -refyear{L} -club{1}",
         {"Segment", "Year", "Share of Sales (%)", "Segment Sales (Rs. Crore)"},
         [] {
             // The latest year is entry 9, ended 31 Mar 2025. If the demo gains a year, both the
             // index and the date below have to move.
             const std::size_t sales =
                 static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
             rows r;
             // Each segment keeps its own row, although the command asks for the clubbed form. A
             // company with three segments gives three rows.
             for (const auto& s : db().segments)
                 if (s.cocode >= 130 && s.cocode <= 132)
                     r.push_back(
                         {std::to_string(s.cocode), nameof(s.cocode), s.name, day(20250331),
                          num2(s.share * 100.0),
                          num2(db().annual[static_cast<std::size_t>(s.cocode - 101)][9][sales] * s.share)});
             return bycompany(r);
         }},
        {"plants using raw materials in the first state's districts that hold a registered office",
         "QueryOnLocationOfPlants -l{o} -ol{x} -prdcodes{02*} -distcode{01*} -awstmpl{plc.rcs|1}",
         {"Product", "Location", "Capacity", "Unit"},
         [] {
             rows r;
             // Product and district are stored as positions in their tables, counted from 0,
             // unlike company codes, which need 101 taken off.
             for (const auto& p : db().plants) {
                 const auto& pr = db().products[static_cast<std::size_t>(p.product)];
                 const std::string& place = db().districts[static_cast<std::size_t>(p.district)];
                 // A district with a registered office, in the first state.
                 bool first = false;
                 // The state is found through the companies, by matching the city of a registered
                 // office with the district's name. A district without one stays false and its
                 // plants are left out. There is no early exit, so with several companies in one
                 // city the last of them decides.
                 for (const auto& c : db().companies)
                     if (c.city == place) first = c.state == db().states[0];
                 if (pr.raw && first)
                     r.push_back({std::to_string(p.cocode), nameof(p.cocode), pr.name, place,
                                  num2(p.capacity), pr.unit});
             }
             return bycompany(r);
         }},
        {"capital expenditure projects of the steel and power industries",
         "QueryOnCapex -l{o} -ol{x} -industries{0101|0102} -awstmpl{capcos.rcs|1} -repeatcompinaws{0}",
         {"Project", "Status", "Location", "Announced On", "Cost (Rs. Crore)"},
         [] {
             // All projects of the two industries are expected, whatever their status or date, as
             // the command limits neither.
             rows r;
             for (const auto& p : db().projects) {
                 const auto& co = db().companies[static_cast<std::size_t>(p.cocode - 101)];
                 const int ind = db().industries[co.industry].code;
                 if (ind == 1 || ind == 2)
                     r.push_back({std::to_string(p.cocode), co.name, p.project, p.status,
                                  db().districts[static_cast<std::size_t>(p.district)], day(p.announced),
                                  num2(p.cost)});
             }
             return bycompany(r);
         }},
    };
    for (const tcase& c : cases) {
        // Adds the case's description to any failure below, which would otherwise point only to
        // the shared loop.
        SCOPED_TRACE(c.what);
        // From here the order matters: the status is checked before the sheet is read, so a
        // refused command fails with its error message and not with a confusing difference in
        // rows.
        const standin::QueueRecord rec = ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        const grid g = sheet(rec);
        // Row 1 holds the headings and is read next, so its presence is asserted. An empty answer
        // must still have it, as the NSE case shows: no records, but full headings. A failed
        // assertion ends the whole test, and the later cases are not run.
        ASSERT_GE(g.size(), 2u);
        // The first two columns, code and company name, are common to all sheets, so each case
        // lists only what follows them.
        std::vector<std::string> headings(g[1].begin() + 2, g[1].end());
        EXPECT_EQ(g[1][1], "Company Name");
        EXPECT_EQ(headings, c.headings);
        const rows want = c.expected();
        const rows got(g.begin() + 2, g.end());
        // The comparison is exact: number of rows, their order and the text of every cell,
        // including the decimals and the form of the dates.
        EXPECT_EQ(got, want);
    }
}

// The selections above find something in the demo, and not everything:
// the demo keeps records on both sides of each choice.
TEST(DemoRecords, TheDemoHasRecordsOnBothSidesOfEachChoice) {
    // Takes any of the tables and a condition on its entries, so the cases below can share it
    // although their record types differ.
    auto count = [](const auto& table, auto pred) { return std::count_if(table.begin(), table.end(), pred); };
    struct tcase {
        const char* what;
        // Both are signed so that they compare without a mix of signs. The table sizes are cast
        // explicitly because a braced initializer does not accept the narrowing from an unsigned
        // size.
        long in, all;
    };
    // The conditions repeat filters of the query cases. When a filter or its window changes there,
    // the count here should follow, or it no longer speaks for that case.
    const tcase cases[] = {
        {"dividends ex in the last 15 days",
         count(db().dividends, [](const auto& d) { return within(d.exdate, 15); }),
         static_cast<long>(db().dividends.size())},
        {"dividends announced in the last 15 days",
         count(db().dividends, [](const auto& d) { return within(d.announced, 15); }),
         static_cast<long>(db().dividends.size())},
        {"share acquisitions of the last year",
         count(db().mergers, [](const auto& m) { return m.dealtype == "AS" && within(m.date, 365); }),
         static_cast<long>(db().mergers.size())},
        {"deals of the last 15 days", count(db().deals, [](const auto& d) { return within(d.date, 15); }),
         static_cast<long>(db().deals.size())},
        {"debenture ratings", count(db().ratings, [](const auto& r) { return r.instrument == "Debentures"; }),
         static_cast<long>(db().ratings.size())},
        {"bonus issues", count(db().capchanges, [](const auto& c) { return c.kind == "Bonus"; }),
         static_cast<long>(db().capchanges.size())},
        {"bonus or fund raising meetings of the last 15 days",
         count(db().meetings,
               [](const auto& m) { return (m.purpose == "03" || m.purpose == "05") && within(m.date, 15); }),
         static_cast<long>(db().meetings.size())},
        {"directors seated in the last 15 days",
         count(db().directors, [](const auto& x) { return within(x.appointed, 15); }),
         static_cast<long>(db().directors.size())},
        {"auditors appointed in the last 15 days",
         count(db().associates, [](const auto& a) { return a.role == "A" && within(a.from, 15); }),
         static_cast<long>(db().associates.size())},
        {"steel and power projects",
         count(db().projects,
               [](const auto& p) {
                   // This compares the industry's position in the table, 0 or 1, whereas the
                   // project query above compares the industry's code, 1 or 2.
                   return db().companies[static_cast<std::size_t>(p.cocode - 101)].industry < 2;
               }),
         static_cast<long>(db().projects.size())},
        {"steel billet segments",
         count(db().segments, [](const auto& s) { return s.name == "Steel Billets"; }),
         static_cast<long>(db().segments.size())},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // With a count of 0, an answer that finds nothing would pass the query test. With a count
        // equal to the whole table, an answer that ignores the selection would pass. Strictly
        // between the two, both mistakes show.
        EXPECT_GT(c.in, 0);
        EXPECT_LT(c.in, c.all);
    }
}

// Options the families cannot read are refused with the reason, never
// answered with an empty sheet.
TEST_F(DemoAnswers, DatedRecordsRefuseOptionsTheyCannotRead) {
    // Each command has one option that cannot be read, among them an unknown period, a range that
    // runs backwards, a set that does not exist and a condition that breaks off after its
    // operator. The reason is a piece of that option's own text.
    const struct {
        const char* command;
        const char* reason;
    } cases[] = {
        {"QueryOnDividendDeclarations -l{o} -ol{x} -exprlist{} -datetype{exdivdt} -refyear{Q9}", "Q9"},
        {"QueryOnDividendDeclarations -l{o} -ol{x} -exprlist{} -datetype{paydt} -refyear{D15}", "paydt"},
        {"QueryOnMergerAndAcquisition -l{o} -ol{x} -cotype{Bystander} -dealtype{AS} -refyear{D365}",
         "Bystander"},
        {"QueryOnBulkBlockDeals -l{o} -ol{x} -dealtype{HUGE} -exchange{BSE} -refyear{D15}", "HUGE"},
        {"QueryOnBoardMeetings -l{o} -ol{x} -event{} -refyear{2025 - 2024}", "2025 - 2024"},
        {"QueryOnCreditRatings -l{o} -ol{x} -zantsets{0199} -agency{} -refyear{ALL}", "0199"},
        {"QueryOnChangesInCapital -l{o} -ol{x} -question{x} -refyear{ALL} -expr{change_shares >}",
         "change_shares"},
    };
    // The checks in this loop do not stop the test, so one command that is wrongly accepted does
    // not hide the results of the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto rec = ask(c.command);
        EXPECT_EQ(rec.status, "NOTOK");
        // Only the offending text has to appear in the message, so its wording can change freely
        // as long as it still names what was refused.
        EXPECT_NE(rec.errormsg.find(c.reason), std::string::npos) << rec.errormsg;
        // A refused command must leave no output behind, so that a caller cannot take a partial or
        // empty result for an answer.
        EXPECT_TRUE(rec.cmdworks.empty());
    }
}

}  // namespace recordstest
