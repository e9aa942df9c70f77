// The demo's registers (additions and updates, addresses, incorporation,
// subsidiaries, related parties, schedules of investments, the banks'
// exposures, approvals of external borrowing) answer their queries
// through the stand-in: each command with a selection is compared with
// the rows this test finds in the demo's tables by itself. Dates are
// counted with the standard calendar from the database's fixed last
// update, 5 Jan 2026.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo_answers.h"
#include "server/demo/demo_db.h"

namespace registerstest {

using sttest::day;
using sttest::DemoAnswers;
using sttest::grid;
using sttest::num2;

// Every expected row below is worked out from these tables, apart from the path that answers the
// commands.
const demodb::db& db() { return demodb::get(); }

// yyyymmdd of the day n days before 5 Jan 2026 (the database's update).
int before(int n) {
    using namespace std::chrono;
    // The subtraction is done on sys_days, a plain count of days, so month and year ends need no
    // care: before(6) steps back over New Year to 30 Dec 2025.
    const year_month_day d{sys_days{year{2026} / January / 5} - days{n}};
    // month and day convert explicitly to unsigned and no further, hence the double casts. 30 Dec
    // 2025 becomes 2025 * 10000 + 12 * 100 + 30 = 20251230, and numbers of this form compare in
    // the order of their dates.
    return static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(d.day()));
}
// "Dn": the n days up to the update.
bool within(int ymd, int n) { return ymd >= before(n - 1) && ymd <= 20260105; }

// Relies on the companies standing in the table by code, without gaps, from 101 on: code 124 is
// index 23. The code has to be one of the table's; one below 101 gives a negative difference,
// which the cast turns into a huge index.
const demodb::company& co(int code) { return db().companies[static_cast<std::size_t>(code - 101)]; }
// A name as the pickers send it: in capitals.
std::string upper(std::string s) {
    // std::toupper is defined for values of unsigned char and EOF alone, so a char that may be
    // negative is cast first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

using rows = std::vector<std::vector<std::string>>;

// The rows of a company sheet below its headings, ordered as the demo
// orders its companies (a stable sort of the expected rows by code).
rows bycompany(rows r) {
    // Rows of one company keep the order in which the test found them in the table, so the order
    // within a company is compared too. The key is the code as text, which sorts like the number
    // while all codes have the same count of digits. Each row needs at least its first cell.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return r;
}

// One command and the sheet it has to produce. Tests fill it in place as a braced list, so the
// order of the fields matters.
struct tcase {
    const char* what;
    // Sent as it stands, in the -name{value} form of the dialogs.
    std::string command;
    std::vector<std::string> headings;  // after "Company Name"
    // A function and not a ready table: check runs it after the command has been answered and the
    // headings compared.
    std::function<rows()> expected;
};

// Runs the cases in turn. A failed ASSERT returns from this helper, so the cases after it are
// skipped, but the calling test goes on to its refused commands. A failed EXPECT lets the loop
// continue.
void check(DemoAnswers& t, const std::vector<tcase>& cases) {
    for (const tcase& c : cases) {
        // All cases share the assertions below, so a failure's line alone would not tell which one
        // broke; the trace adds its description to the message.
        SCOPED_TRACE(c.what);
        const standin::QueueRecord rec = t.ask(c.command);
        ASSERT_EQ(rec.status, "OK") << rec.errormsg;
        // The sheet is read after the status check, as an answer that is not OK has no rows to
        // compare.
        const grid g = t.sheet(rec);
        // Guards the accesses to g[1] and g.begin() + 2 below: the headings are in the second row
        // and the companies' rows start at the third.
        ASSERT_GE(g.size(), 2u);
        // The first two columns belong to every sheet, so a case lists its headings from the third
        // on. The second is compared by itself on the next line.
        std::vector<std::string> headings(g[1].begin() + 2, g[1].end());
        EXPECT_EQ(g[1][1], "Company Name");
        EXPECT_EQ(headings, c.headings);
        const rows want = c.expected();
        // An empty expectation would equal an empty sheet and prove nothing, so a selection that
        // no longer finds any record in the tables fails here.
        EXPECT_FALSE(want.empty());
        const rows got(g.begin() + 2, g.end());
        // Compares the cells as text and the rows in order; the expected rows therefore have to go
        // through the same number and date formats as the sheet.
        EXPECT_EQ(got, want);
    }
}

// Commands the families cannot read are refused with the reason, never
// answered with an empty sheet.
void refused(DemoAnswers& t, const std::vector<std::pair<std::string, std::string>>& cases) {
    // The second of each pair is a piece of text that has to occur somewhere in the error message,
    // usually the value that cannot be read.
    for (const auto& [command, reason] : cases) {
        SCOPED_TRACE(command);
        const auto rec = t.ask(command);
        // EXPECT and not ASSERT, so the remaining commands are still tried when one is wrongly
        // accepted.
        EXPECT_EQ(rec.status, "NOTOK");
        EXPECT_NE(rec.errormsg.find(reason), std::string::npos) << rec.errormsg;
        // A refusal must not bring any work along with its message.
        EXPECT_TRUE(rec.cmdworks.empty());
    }
}

// ---- Additions & Updations ---------------------------------------------------------------

std::vector<std::string> update(const demodb::updation& u) {
    // Looked up with at(), which throws on a type not listed, so a new type in the table fails the
    // test and does not become an empty cell.
    const std::map<std::string, std::string> types = {
        {"NEW", "New Companies"}, {"FIN", "Updated Annual Statements"}, {"PRC", "Updated Prices"}};
    // The cells stand in the order of the sheet: code, name, then the two columns named by the
    // test.
    return {std::to_string(u.cocode), co(u.cocode).name, types.at(u.type), day(u.date)};
}

TEST_F(DemoAnswers, AdditionsAndUpdationsAnswerTheirQueries) {
    // Shared by the three cases: choosing types, dates or companies changes the rows and not the
    // columns.
    const std::vector<std::string> cols = {"Information Type", "Updated On"};
    check(
        *this,
        {{"every addition and update of the last week (the dialog's default date)",
          "QueryOnAdditionsAndUpdations -l{o} -ol{x} -infotype{} -refyear{D7} -exchange{BSE} -currency{INR} "
          " -ot{COMPANY} -source{NONE}",
          cols,
          [] {
              // D7 counts the day of the update itself: within(date, 7) starts at before(6), so
              // the window is 30 Dec 2025 to 5 Jan 2026.
              rows r;
              for (const auto& u : db().updations)
                  if (within(u.date, 7)) r.push_back(update(u));
              // The loop follows the order of the table of updates, which need not be that of the
              // companies.
              return bycompany(r);
          }},
         {"new companies and updated statements on days picked in the calendar",
          "QueryOnAdditionsAndUpdations -l{o} -ol{x} -infotype{new|FIN} -refyear{22/12/2025 "
          "01/06/2025 - 30/09/2025}",
          cols,
          [] {
              // The date list joins its parts with "or": the single day 22 Dec 2025, or the range
              // with both its ends. 30 Sep 2025 is in and 1 Oct 2025 is out. The type "new" is
              // sent in small letters and has to find NEW all the same.
              rows r;
              for (const auto& u : db().updations)
                  if ((u.type == "NEW" || u.type == "FIN") &&
                      (u.date == 20251222 || (u.date >= 20250601 && u.date <= 20250930)))
                      r.push_back(update(u));
              return bycompany(r);
          }},
         {"revised prices of December 2025 of four companies named",
          "QueryOnAdditionsAndUpdations -l{o} -ol{x} -cocodes{102|108|114|125} -infotype{PRC} "
          "-refyear{202512}",
          cols, [] {
              // A value of six digits is a whole month. Dividing by 100 drops the day, so 20251217
              // gives 202512.
              rows r;
              for (const auto& u : db().updations)
                  if (u.type == "PRC" && u.date / 100 == 202512 &&
                      (u.cocode == 102 || u.cocode == 108 || u.cocode == 114 || u.cocode == 125))
                      r.push_back(update(u));
              return bycompany(r);
          }}});
    // One unreadable element spoils the whole list: ADR is refused although FIN beside it is a
    // known type. The second command has a thirteenth month.
    refused(*this, {{"QueryOnAdditionsAndUpdations -l{o} -ol{x} -infotype{ADR|FIN} -refyear{D7}", "ADR"},
                    {"QueryOnAdditionsAndUpdations -l{o} -ol{x} -infotype{FIN} -refyear{31/13/2025}",
                     "31/13/2025"}});
}

// ---- Address ---------------------------------------------------------------------------------

std::vector<std::string> office(const demodb::company& c) {
    // A company holds its district as an index into this table, not as a name.
    const std::string& district = db().districts[static_cast<std::size_t>(c.district)];
    // The address and pincode follow from the code: company 102 is at "102 Demo Towers, Floor 3"
    // with the pincode 400102. The choices by pincode and floor in the test below rest on this
    // rule.
    return {std::to_string(c.code),
            c.name,
            std::to_string(c.code) + " Demo Towers, Floor " + std::to_string(c.code % 10 + 1) + ", " +
                district + " District",
            std::to_string(400000 + c.code),
            c.city,
            c.state,
            district};
}

TEST_F(DemoAnswers, AddressesAnswerTheirQueries) {
    const std::vector<std::string> cols = {"Address", "Pincode", "City", "State", "District"};
    check(
        *this,
        {{"registered offices of a pincode and a range of pincodes (the dialog's shape)",
          "QueryOnAddressByPincode -l{o} -ol{x}  -atype{Registered Office} -pin{400101,400150-400155} "
          "-address{} -awstmpl{cos.rcs|1} -exprlist{} -currency{INR} -annualise{0}",
          cols,
          [] {
              // The pincode is 400000 plus the code, so 400101 is company 101 and 400150-400155 is
              // 150 to 155, both ends counted.
              rows r;
              for (const auto& c : db().companies)
                  if (c.code == 101 || (c.code >= 150 && c.code <= 155)) r.push_back(office(c));
              // No sort is needed, since the companies' table is already in the order of the
              // codes, as co requires.
              return r;
          }},
         {"the offices in the first state's districts on the third floor, the city alone",
          "QueryOnAddressByDistcode -l{o} -ol{x}  -atype{Registered Office} -sdcodes{01*} -address{FLOOR 3,} "
          "-exprlist{City|||}",
          {"Address", "Pincode", "City"},
          [] {
              // The floor is the last digit of the code plus one, so the third floor means a last
              // digit of 2. The command writes FLOOR in capitals where the address has "Floor", so
              // the search must not depend on case. The state code 01* is expected to stand for
              // the first state of the table.
              rows r;
              for (const auto& c : db().companies)
                  if (c.state == db().states[0] && c.code % 10 == 2) {
                      auto row = office(c);
                      // Naming City in -exprlist leaves out State and District, while Address and
                      // Pincode stay. Five cells remain: code, name, address, pincode and city.
                      row.resize(5);
                      r.push_back(row);
                  }
              return r;
          }}});
    // The first command names an address type other than the registered office. The second puts a
    // pincode of five digits before a range with three parts.
    refused(
        *this,
        {{"QueryOnAddressByPincode -l{o} -ol{x}  -atype{Head Office} -pin{400101} -address{}", "Head Office"},
         {"QueryOnAddressByPincode -l{o} -ol{x}  -atype{Registered Office} -pin{40010,400102-400103-400104} "
          "-address{}",
          "40010"}});
}

// ---- Year of Incorporation ---------------------------------------------------------------

TEST_F(DemoAnswers, IncorporationAnswersItsQueries) {
    const std::vector<std::string> cols = {"Year of Incorporation", "Age (Years)", "Age Group"};
    // The age groups of the category master, by the age in 2026.
    auto group = [](int incyear) {
        // Years alone are subtracted, whatever the month. Each test needs just its upper bound
        // because the younger groups are already dealt with: 2016 gives 10 and the first group,
        // 2015 gives 11 and the second, 2000 gives 26 and the third, 1975 gives 51 and the last.
        const int age = 2026 - incyear;
        return age <= 10   ? "Up to 10 years"
               : age <= 25 ? "11 to 25 years"
               : age <= 50 ? "26 to 50 years"
                           : "Above 50 years";
    };
    // Takes group by value, so the copies of this lambda held by the cases carry what they need.
    auto row = [group](const demodb::company& c) {
        // The year is written by whole and the age by num2; the sheet is compared as text, so the
        // two formats are not interchangeable.
        return std::vector<std::string>{std::to_string(c.code), c.name, sttest::whole(c.incyear),
                                        num2(2026 - c.incyear), group(c.incyear)};
    };
    check(*this, {{"incorporated in the nineties (the dialog's shape)",
                   "QueryOnIncorporationYear -l{o} -ol{x} -incorpyr{1990,2000} -awstmpl{sheet.rcs|1}", cols,
                   [row] {
                       // Both bounds count, so a company of 2000 belongs to the answer as well.
                       rows r;
                       for (const auto& c : db().companies)
                           if (c.incyear >= 1990 && c.incyear <= 2000) r.push_back(row(c));
                       return r;
                   }},
                  {"incorporated from 2005 on, with no upper bound",
                   "QueryOnIncorporationYear -l{o} -ol{x} -incorpyr{2005,} -awstmpl{sheet.rcs|1}", cols,
                   [row] {
                       // Nothing after the comma leaves the range open at the top.
                       rows r;
                       for (const auto& c : db().companies)
                           if (c.incyear >= 2005) r.push_back(row(c));
                       return r;
                   }},
                  {"companies of two age groups among those named",
                   "QueryOnAgeCode -l{o} -ol{x} -cocodes{101|102|103|104|105|106|107|108|109|110} "
                   "-agecode{0402|0404} -awstmpl{sheet.rcs|1}",
                   cols, [row, group] {
                       // The age codes 0402 and 0404 are expected to pick the second and the
                       // fourth group. The ten companies named are 101 to 110, the first codes of
                       // the table, so one comparison covers the list.
                       rows r;
                       for (const auto& c : db().companies) {
                           // group returns a pointer to a literal; as a std::string the
                           // comparisons below look at the text and not at the address.
                           const std::string g = group(c.incyear);
                           if (c.code <= 110 && (g == "11 to 25 years" || g == "Above 50 years"))
                               r.push_back(row(c));
                       }
                       return r;
                   }}});
    // 0409 is refused even though 0401 next to it is a valid group, and a year must consist of
    // digits.
    refused(*this, {{"QueryOnAgeCode -l{o} -ol{x} -agecode{0409|0401}", "0409"},
                    {"QueryOnIncorporationYear -l{o} -ol{x} -incorpyr{19x0,2000}", "19x0"}});
}

// ---- Subsidiaries --------------------------------------------------------------------------

std::vector<std::string> held(const demodb::subsidiary& s) {
    // An end date of 0 marks a subsidiary that is still held, shown as NA.
    return {std::to_string(s.cocode), co(s.cocode).name, s.name,
            num2(s.holding),          day(s.from),       s.to ? day(s.to) : "NA"};
}

TEST_F(DemoAnswers, SubsidiariesAnswerTheirQueries) {
    const std::vector<std::string> cols = {"Subsidiary", "Holding (%)", "Since", "Until"};
    // The subsidiaries' master: "<name without Ltd> Subsidiary Ltd" of
    // every fourth company.
    const std::string steel = co(124).name.substr(0, co(124).name.size() - 4) + " Subsidiary Ltd";
    const std::string other = co(140).name.substr(0, co(140).name.size() - 4) + " Subsidiary Ltd";
    check(*this,
          {{"every subsidiary held on some day (the dialog's shape, no name picked)",
            "QueryOnAllSubsidiaries -l{o} -ol{x}  -names{} -option{All} -qt{S} -refyear{L} -outyear{AP} "
            "-awstmpl{cos.rcs|1} -repeatcompinaws{0}",
            cols,
            [] {
                // No condition at all: with the option All, subsidiaries already given up are
                // listed next to those still held.
                rows r;
                for (const auto& s : db().subsidiaries) r.push_back(held(s));
                return bycompany(r);
            }},
           {"two subsidiaries by name (in capitals) held in 2025",
            "QueryOnAllSubsidiaries -l{o} -ol{x}  -names{" + upper(steel) + "|" + upper(other) +
                "} -option{All} -qt{S} -refyear{2025} -outyear{AP}",
            cols,
            [steel, other] {
                // Held in 2025 means that the two periods overlap: acquired by 31 Dec 2025 and not
                // given up before 1 Jan 2025. One held from 2023 to 10 Jan 2025 counts, one given
                // up on 31 Dec 2024 does not. The names go out in capitals but are compared here
                // as the register spells them.
                rows r;
                for (const auto& s : db().subsidiaries)
                    if ((s.name == steel || s.name == other) && s.from <= 20251231 &&
                        (!s.to || s.to >= 20250101))
                        r.push_back(held(s));
                return bycompany(r);
            }},
           {"subsidiaries acquired in the last 15 days",
            "QueryOnNewSubsidiaries -l{o} -ol{x}  -names{} -option{New} -qt{S} -refyear{D15} -outyear{AP}",
            cols,
            [] {
                // The window opens on 22 Dec 2025, fourteen days before the update, and looks at
                // the day of acquisition alone.
                rows r;
                for (const auto& s : db().subsidiaries)
                    if (within(s.from, 15)) r.push_back(held(s));
                return bycompany(r);
            }},
           {"subsidiaries given up in 2025 of a holding of 60% or more",
            "QueryOnDroppedSubsidiaries -l{o} -ol{x}  -names{} -option{Dropped} -qt{S} -refyear{2025} "
            "-exprlist{Holding|60||%}",
            cols,
            [] {
                // A subsidiary still held has the end 0, and 0 / 10000 is not 2025, so it drops
                // out without a test of its own. A holding of exactly 60 is kept.
                rows r;
                for (const auto& s : db().subsidiaries)
                    if (s.to / 10000 == 2025 && s.holding >= 60) r.push_back(held(s));
                return bycompany(r);
            }},
           {"subsidiaries that are the database's companies, of every company",
            "QueryOnCompanySubsidiaries -l{o} -ol{x}  -refyear{L} -awstmpl{subos.rcs|1} -repeatcompinaws{0}",
            cols, [] {
                // A subcode of 0 means the subsidiary is not a company of the database; any other
                // has to be found there by findco. The rows are still listed under the holding
                // company.
                rows r;
                for (const auto& s : db().subsidiaries)
                    if (s.subcode && db().findco(s.subcode)) r.push_back(held(s));
                return bycompany(r);
            }}});
    // The letter is looked for with its quotation marks, since a bare X could turn up elsewhere in
    // a message.
    refused(*this,
            {{"QueryOnAllSubsidiaries -l{o} -ol{x}  -names{} -option{All} -qt{X} -refyear{L}", "\"X\""},
             {"QueryOnNewSubsidiaries -l{o} -ol{x}  -names{} -option{New} -qt{S} -refyear{Q3}", "Q3"}});
}

// ---- Related Party Transactions ------------------------------------------------------------

TEST_F(DemoAnswers, RelatedPartiesAnswerTheirQueries) {
    // The last column is not stored in the register: it is the sum of the two before it.
    const std::vector<std::string> cols = {"Related Party",
                                           "Party Type",
                                           "Year",
                                           "Sales to Related Parties (Rs. Crore)",
                                           "Purchases from Related Parties (Rs. Crore)",
                                           "Related Party Trade (Rs. Crore)"};
    // Party types are two digits in the register and in -partytype, but words in the sheet. An
    // unlisted type makes at() throw.
    const std::map<std::string, std::string> types = {
        {"01", "Holding Company"}, {"02", "Subsidiary"}, {"03", "Associate"}, {"04", "Key Management"}};
    // Sales and purchases are added before num2 formats the result, so the trade is not a sum of
    // amounts already rounded. The year is a full date, the day it closes, and is written by day.
    auto row = [types](const demodb::relparty& p) {
        return std::vector<std::string>{std::to_string(p.cocode),
                                        co(p.cocode).name,
                                        p.name,
                                        types.at(p.type),
                                        day(p.year),
                                        num2(p.sales),
                                        num2(p.purchases),
                                        num2(p.sales + p.purchases)};
    };
    check(*this,
          {{"each associate and key manager of the latest year (the dialog's shape)",
            "QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{03|04} -partyname{Individual Party} "
            "-exprlist{} -refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} -repeatcompinaws{0} -exchange{BSE} "
            "-currency{INR} -annualise{0}",
            cols,
            [row] {
                // The latest year is the one closing on 31 Mar 2025. With Individual Party each
                // party has a row of its own.
                rows r;
                for (const auto& p : db().relparties)
                    if (p.year == 20250331 && (p.type == "03" || p.type == "04")) r.push_back(row(p));
                return bycompany(r);
            }},
           {"every type summed in Mar 2024 with sales of 150 or more, the sales alone",
            "QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{} -partyname{All Party} "
            "-exprlist{Sales to Related Parties|150||Crore} -refyear{2024}",
            {"Related Party", "Party Type", "Year", "Sales to Related Parties (Rs. Crore)"},
            [types] {
                // Each company's parties of a type are one row.
                std::map<std::pair<int, std::string>, double> sums;
                // The condition on sales applies to the sum, so nothing is filtered yet: parties
                // with 90 and 70 pass together as 160 although neither reaches 150 alone. A new
                // key starts at 0.
                for (const auto& p : db().relparties)
                    if (p.year == 20240331) sums[{p.cocode, p.type}] += p.sales;
                rows r;
                // The sum is rounded to two decimals before it is compared: 149.996 becomes 150.00
                // and is kept. Comparing the raw double could drop a row whose displayed amount
                // meets the limit.
                for (const auto& [key, sales] : sums)
                    if (std::round(sales * 100) / 100 >= 150)
                        r.push_back({std::to_string(key.first), co(key.first).name, "All Parties",
                                     types.at(key.second), day(20240331), num2(sales)});
                // The map is ordered by company code and then by type, so bycompany is not needed.
                return r;
            }},
           {"holding companies' trade of the latest year with a condition on it",
            "QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{01} -partyname{Individual Party} "
            "-expr{rp_trade > 300} -exprhead{} -refyear{L}",
            cols, [row] {
                // The trade is rounded first and the comparison is strict: 300.004 becomes 300.00
                // and stays out, 300.01 is in.
                rows r;
                for (const auto& p : db().relparties)
                    if (p.year == 20250331 && p.type == "01" &&
                        std::round((p.sales + p.purchases) * 100) / 100 > 300)
                        r.push_back(row(p));
                return bycompany(r);
            }}});
    // The second command has a readable year, but one for which the register is expected to have
    // no statements.
    refused(*this, {{"QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{09} -refyear{L}", "09"},
                    {"QueryOnRelatedPartyTransactions -l{o} -ol{x} -partytype{} -refyear{2014}", "year"}});
}

// ---- Schedule of Investments ---------------------------------------------------------------

TEST_F(DemoAnswers, InvestmentsAnswerTheirQueries) {
    const std::vector<std::string> cols = {"Company Invested In", "Security Type", "Year",
                                           "Book Value (Rs. Crore)"};
    // The security types of the register are codes of twenty digits. The choices below depend on
    // their beginning: 01 for debt, 02 for equity.
    const std::map<std::string, std::string> types = {{"01020000000000000000", "Debentures"},
                                                      {"02000000000000000000", "Equity Shares"}};
    // The investee is a company code like the holder's, so co gives both names.
    auto row = [types](const demodb::investment& v) {
        return std::vector<std::string>{std::to_string(v.cocode), co(v.cocode).name, co(v.investee).name,
                                        types.at(v.sectype),      day(v.year),       num2(v.value)};
    };
    // Two companies some company invested in.
    const int first = db().investments.front().investee, second = db().investments.back().investee;
    check(*this,
          {{"every investment of the latest year (the dialog's shape, every company invested in)",
            "QueryOnInvestmentSchedule -l{o} -ol{x}  -type{} -refyear{L}  -outyear{AP}  -exprlist{} "
            "-awstmpl{cos.rcs|1} -repeatcompinaws{0} -invscos{*} -exchange{BSE} -currency{INR} -annualise{0}",
            cols,
            [row] {
                // An empty -type and a star in -invscos leave the year as the one condition.
                rows r;
                for (const auto& v : db().investments)
                    if (v.year == 20250331) r.push_back(row(v));
                return bycompany(r);
            }},
           {"debt instruments of Mar 2024 in two companies",
            "QueryOnInvestmentSchedule -l{o} -ol{x}  -type{01*} -refyear{202403}  -outyear{AP}  -exprlist{} "
            "-invscos{" +
                std::to_string(first) + "|" + std::to_string(second) + "}",
            cols,
            [row, first, second] {
                // The star makes 01 a prefix; rfind with position 0 can match at the start and
                // nowhere else. The month 202403 selects the year closing on 31 Mar 2024, and
                // either of the two investees will do.
                rows r;
                for (const auto& v : db().investments)
                    if (v.year == 20240331 && v.sectype.rfind("01", 0) == 0 &&
                        (v.investee == first || v.investee == second))
                        r.push_back(row(v));
                return bycompany(r);
            }},
           {"equity shares of 500 crore or more in the latest year",
            "QueryOnInvestmentSchedule -l{o} -ol{x}  -type{02000000000000000000} -refyear{L}  -outyear{AP}  "
            "-exprlist{Book Value|500||Crore} -invscos{}",
            cols, [row] {
                // The second digit is enough to tell the two types apart: 02... is equity, 0102...
                // is not. A value of exactly 500 is kept.
                rows r;
                for (const auto& v : db().investments)
                    if (v.year == 20250331 && v.sectype[1] == '2' && v.value >= 500) r.push_back(row(v));
                return bycompany(r);
            }}});
    // 101 is the code of a company in the database, yet it is refused as a company invested in.
    refused(*this, {{"QueryOnInvestmentSchedule -l{o} -ol{x}  -type{03*} -refyear{L} -invscos{*}", "03*"},
                    {"QueryOnInvestmentSchedule -l{o} -ol{x}  -type{} -refyear{L} -invscos{101}", "101"}});
}

// ---- Industry-wise Exposure of Banks ----------------------------------------------------------

TEST_F(DemoAnswers, BanksExposuresAnswerTheirQueries) {
    const std::vector<std::string> cols = {"Industry", "Year", "Exposure (Rs. Crore)"};
    // The industry is held as an index into the industries' table, which supplies the name.
    auto row = [](const demodb::exposure& x) {
        return std::vector<std::string>{std::to_string(x.cocode), co(x.cocode).name,
                                        db().industries[static_cast<std::size_t>(x.industry)].name,
                                        day(x.year), num2(x.amount)};
    };
    // The industry's code is a field of its own and not its index. The command carries it in its
    // last two digits, so 0102 is code 2 and 0101 is code 1.
    auto code = [](const demodb::exposure& x) {
        return db().industries[static_cast<std::size_t>(x.industry)].code;
    };
    check(
        *this,
        {{"the banks' exposure to power and steel (the dialog's shape)",
          "QueryOnBanksIndustrywiseExposure -l{o} -ol{x} -indcode{0102|0101} -exprlist{} -awstmpl{cos.rcs|1} "
          "-refyear{L} -outyear{AP} -repeatcompinaws{0} -currency{INR} -annualise{0}",
          cols,
          [row, code] {
              // The order of the codes in the command, 0102 before 0101, has no effect on the
              // order of the rows.
              rows r;
              for (const auto& x : db().exposures)
                  if (x.year == 20250331 && (code(x) == 1 || code(x) == 2)) r.push_back(row(x));
              return bycompany(r);
          }},
         {"every industry in Mar 2023 with an exposure of 1000 to 3000 crore",
          "QueryOnBanksIndustrywiseExposure -l{o} -ol{x} -indcode{01*} -exprlist{Exposure|1000|3000|Crore} "
          "-refyear{2023} -outyear{AP}",
          cols, [row] {
              // The plain year 2023 stands for the statements of 31 Mar 2023. Both limits of the
              // exposure are included, and 01* covers every industry, so none is tested.
              rows r;
              for (const auto& x : db().exposures)
                  if (x.year == 20230331 && x.amount >= 1000 && x.amount <= 3000) r.push_back(row(x));
              return bycompany(r);
          }}});
    // The first command has an industry code that is not in the table, the second a year later
    // than any in the register.
    refused(*this, {{"QueryOnBanksIndustrywiseExposure -l{o} -ol{x} -indcode{0199} -refyear{L}", "0199"},
                    {"QueryOnBanksIndustrywiseExposure -l{o} -ol{x} -indcode{} -refyear{2030}", "year"}});
}

// ---- RBI Approval of ECB -----------------------------------------------------------------------

TEST_F(DemoAnswers, ExternalBorrowingAnswersItsQueries) {
    const std::vector<std::string> cols = {"Approval Date", "Instrument", "Route",
                                           "Amount Approved (Mln. US dollar)", "Purpose"};
    // Instrument, route and purpose are already text in the register and are copied as they are;
    // date and amount are formatted.
    auto row = [](const demodb::ecbapproval& e) {
        return std::vector<std::string>{
            std::to_string(e.cocode), co(e.cocode).name, day(e.date), e.instrument, e.route,
            num2(e.amount),           e.purpose};
    };
    check(*this,
          {{"every approval of the last 30 days (the dialog's shape, nothing checked)",
            "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{} -route{} -refyear{D30} -outyear{AP} "
            "-awstmpl{cos.rcs|1} -currency{INR} -annualise{0} -repeatcompinaws{0}",
            cols,
            [row] {
                // D30 reaches back to 7 Dec 2025. The empty instrument and route put no condition
                // on the rows.
                rows r;
                for (const auto& e : db().ecbs)
                    if (within(e.date, 30)) r.push_back(row(e));
                return bycompany(r);
            }},
           {"approvals of the last two weeks",
            "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{} -route{} -refyear{W2} -outyear{AP}", cols,
            [row] {
                // W2 is fourteen days with the update's own day among them, so it begins on 23 Dec
                // 2025.
                rows r;
                for (const auto& e : db().ecbs)
                    if (within(e.date, 14)) r.push_back(row(e));
                return bycompany(r);
            }},
           {"ECB approvals of the last twelve months (the dialog's default date): from 6 Jan 2025",
            "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{ECB} -route{} -refyear{M12} -outyear{AP}", cols,
            [row] {
                // Twelve months that end on 5 Jan 2026 begin on 6 Jan 2025; starting on the 5th
                // would count that day of the year twice. No upper limit is tested, because the
                // last test of the file checks that no date is later than the update.
                rows r;
                for (const auto& e : db().ecbs)
                    if (e.instrument == "ECB" && e.date >= 20250106) r.push_back(row(e));
                return bycompany(r);
            }},
           {"convertible bonds by the automatic route, every day",
            "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{FCCB} -route{AUTOMATIC} -refyear{ALL} "
            "-outyear{AP}",
            cols,
            [row] {
                // ALL lifts the condition on the date, which leaves instrument and route.
                rows r;
                for (const auto& e : db().ecbs)
                    if (e.instrument == "FCCB" && e.route == "AUTOMATIC") r.push_back(row(e));
                return bycompany(r);
            }},
           {"approvals of 2023 to 2025 of 100 million dollars or more, the amount alone",
            "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{ECB|FCCB} -route{AUTOMATIC|APPROVAL} "
            "-exprlist{Amount Approved|100||Mln. US dollar} -refyear{2023 - 2025} -outyear{AP}",
            {"Approval Date", "Instrument", "Route", "Amount Approved (Mln. US dollar)"},
            [] {
                // Dividing by 10000 leaves the year, and both end years count. The cells are
                // written out here because row would add the purpose, which -exprlist leaves out
                // by naming the amount alone.
                rows r;
                for (const auto& e : db().ecbs)
                    if (e.amount >= 100 && e.date / 10000 >= 2023 && e.date / 10000 <= 2025)
                        r.push_back({std::to_string(e.cocode), co(e.cocode).name, day(e.date), e.instrument,
                                     e.route, num2(e.amount)});
                return bycompany(r);
            }}});
    // NONE is refused although ECB beside it is valid, and so is a route other than the two used
    // above.
    refused(
        *this,
        {{"QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{ECB|NONE} -route{} -refyear{L}", "NONE"},
         {"QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{} -route{SIDEWAYS} -refyear{L}", "SIDEWAYS"}});
}

// ---- the registers themselves --------------------------------------------------------------

// Every day of the registers is a day of the calendar no later than the
// database's last update, and the choices above find some records of
// each register, never all of them.
TEST(DemoRegisters, TheRegistersHoldDaysOfTheCalendarOnBothSidesOfEachChoice) {
    using namespace std::chrono;
    // Splits the number back into its parts: 20250930 gives 2025, 9 and 30. ok() then rejects days
    // such as 31 September. The day type is written with its full namespace because a plain day
    // would find sttest::day here.
    auto valid = [](int ymd) {
        const year_month_day d{year{ymd / 10000}, month{static_cast<unsigned>(ymd / 100 % 100)},
                               std::chrono::day{static_cast<unsigned>(ymd % 100)}};
        return d.ok() && ymd <= 20260105;
    };
    // Collects the dates of all the registers first, so that one loop can check them by the same
    // rule.
    std::vector<int> every;
    for (const auto& u : db().updations) every.push_back(u.date);
    for (const auto& s : db().subsidiaries) {
        every.push_back(s.from);
        // 0 stands for no end and is not a date, so it must not reach valid.
        if (s.to) {
            every.push_back(s.to);
            // The end has to come strictly after the beginning; equal days fail.
            EXPECT_LT(s.from, s.to) << s.name;
        }
    }
    for (const auto& p : db().relparties) every.push_back(p.year);
    for (const auto& v : db().investments) every.push_back(v.year);
    for (const auto& x : db().exposures) every.push_back(x.year);
    for (const auto& e : db().ecbs) every.push_back(e.date);
    for (int ymd : every) EXPECT_TRUE(valid(ymd)) << ymd;

    // Takes any of the tables together with a condition. The result is cast to long to match the
    // totals below, which are cast from size().
    auto count = [](const auto& table, auto pred) {
        return static_cast<long>(std::count_if(table.begin(), table.end(), pred));
    };
    // Local to this test, where it hides the tcase with the commands at the top of the file.
    struct tcase {
        const char* what;
        // The records that meet the choice, and the size of the whole table.
        long in, all;
    };
    const tcase cases[] = {
        {"updates of the last week", count(db().updations, [](const auto& u) { return within(u.date, 7); }),
         static_cast<long>(db().updations.size())},
        {"revised prices", count(db().updations, [](const auto& u) { return u.type == "PRC"; }),
         static_cast<long>(db().updations.size())},
        {"subsidiaries acquired in the last 15 days",
         count(db().subsidiaries, [](const auto& s) { return within(s.from, 15); }),
         static_cast<long>(db().subsidiaries.size())},
        {"subsidiaries given up", count(db().subsidiaries, [](const auto& s) { return s.to != 0; }),
         static_cast<long>(db().subsidiaries.size())},
        {"companies held as subsidiaries",
         count(db().subsidiaries, [](const auto& s) { return s.subcode != 0; }),
         static_cast<long>(db().subsidiaries.size())},
        {"companies trading with related parties",
         count(db().companies,
               [](const auto& c) {
                   // Counts companies and not their transactions: one with several related parties
                   // counts once.
                   return std::any_of(db().relparties.begin(), db().relparties.end(),
                                      [&c](const auto& p) { return p.cocode == c.code; });
               }),
         static_cast<long>(db().companies.size())},
        {"investments in debentures",
         count(db().investments, [](const auto& v) { return v.sectype.rfind("0102", 0) == 0; }),
         static_cast<long>(db().investments.size())},
        {"exposures to power", count(db().exposures, [](const auto& x) { return x.industry == 1; }),
         static_cast<long>(db().exposures.size())},
        {"approvals of the last 30 days", count(db().ecbs, [](const auto& e) { return within(e.date, 30); }),
         static_cast<long>(db().ecbs.size())},
        {"companies of the nineties",
         count(db().companies, [](const auto& c) { return c.incyear >= 1990 && c.incyear <= 2000; }),
         static_cast<long>(db().companies.size())},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a match, the query for this choice would have nothing to show; an empty table
        // fails here too.
        EXPECT_GT(c.in, 0);
        // If every record matched, an answer that ignored the choice would look the same as a
        // correct one.
        EXPECT_LT(c.in, c.all);
    }
}

}  // namespace registerstest
