// The navigator's company entries on their whole road, in one run of the
// real client against the demo stand-in: each dialog opened, the choices
// a user makes (a name searched, a set ticked, years typed, indicators
// ticked, purposes marked), its query sent, the answer fetched through
// the output downloader and read cell by cell in the sheet in front. The
// commands are compared byte for byte; every cell of each sheet is
// compared with what this file computes from the demo database's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_db.h"

namespace navcompany {

using e2e::StepLine;
using Sheet = std::vector<std::vector<std::string>>;

// An entry's road: the steps after its dialog opened and before New
// (1463), and the command it sends.
struct Road {
    const char* entry;
    const char* steps;
    const char* command;
};

const Road kRoads[] = {
    // Two purposes marked, the meetings of 2025. First: a list of the
    // same id in a dialog opened before would take the drive's clicks.
    {"Board Meetings",
     "type 1032 \"2025\"\npickicon 1201 \"Dividend\" \"\"\npickicon 1201 \"Bonus "
     "Issue\" "
     "\"\"\n",
     "QueryOnBoardMeetings -l{o} -ol{x} -event{02,03} -refyear{2025} -exchange{BSE} -annualise{0} "
     "-awstmpl{cos.rcs|1} -repeatcompinaws{0}"},
    // The companies found for a typed name, every one added.
    {"Select Company by Name",
     "key 1196 \"Demo Chandra\"\nwait items 1160 6 \"\" 30\ncount 1160 \"\"\nclick 1175\n",
     "SelectCompanies -l{o} -ol{x} -codes{107|152|121|138|114|145}"},
    // The maker's steel industry set ticked.
    {"Select Companies in Pre-defined Sets", "wait items 1564 2 \"\" 60\npickicon 1564 \"Steel\"\n",
     "SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0101} -usersets{}"},
    // The companies incorporated from 1990 to 2000.
    {"Year of Incorporation", "type 1271 \"1990\"\ntype 1273 \"2000\"\n",
     "QueryOnIncorporationYear -l{o} -ol{x} -incorpyr{1990,2000} -awstmpl{cos.rcs|1}"},
    // The registered offices whose address holds a text.
    {"Address", "type 1412 \"Floor 3\"\n",
     "QueryOnAddressByPincode -l{o} -ol{x}  -atype{Registered Office} -pin{} -address{Floor 3} "
     "-awstmpl{cos.rcs|1} -exprlist{} -currency{02} -annualise{0}"},
    // Two identity indicators ticked under their opened group.
    {"Identity Indicators",
     "gridclick 1327 \"Identity\" 1\ngridclick 1327 \"Industry\" 2\ngridclick 1327 \"Year of Incorporation\" "
     "2\n",
     "QueryOnBasicInformation -l{o} -ol{x} -exprlist{Industry|||@Year of Incorporation|||} "
     "-awstmpl{cos.rcs|1} -currency{02} -annualise{0}"},
    // One ownership group ticked in the tree.
    {"Ownership Classification", "pickicon 1369 \"Private (Indian)\"\n",
     "QueryOnOwnerShip -l{o} -ol{x} -ownercodes{010000000000}  -awstmpl{cos.rcs|1} -refyear{L} -showall{0} "
     "-repeatcompinaws{0}"},
    // The promoters' holding ticked for the companies ("C").
    {"Equity Ownership", "gridclick 1653 \"Shareholding\" 1\ngridclick 1653 \"Promoters' Holding\" 4\n",
     "QueryOnEquityOwnership -l{o} -ol{x} -ficexprlist{Promoters' Holding|C|||%} -refyear{L} -outyear{AP} "
     "-ot{COMPANY} -source{NONE} -exchange{BSE} -currency{02} -annualise{0}"},
    // The directors found on the server for a typed name, every one added.
    {"Name of Director / Manager",
     "type 1168 \"Bina\"\nclick 1262\nwait items 1160 6 \"\" 30\ncount 1160 \"\"\nclick 1175\n",
     "QueryOnAllDirectors -l{o} -ol{x} -names{Bina Iyer|Bina Joshi|Bina Kapoor|Bina Nair|Bina Rao|Bina Sen} "
     "-qt{D} -refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} -exprlist{} -repeatcompinaws{0} -currency{02} "
     "-annualise{0}"},
    // The chairmen of the audit committees (a committee and a role marked).
    {"Committee Name & Designation", "pickicon 1040 \"Audit Committee\"\npickicon 1041 \"Chairman\"\n",
     "QueryOnCommitteenameanddesignation -l{o} -ol{x} -names{} -committee{Audit Committee} "
     "-designations{Chairman} "
     "-refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} -repeatcompinaws{0}"},
    // The bankers found on the server for a typed name.
    {"Bankers, Auditors & Registrars",
     "type 1168 \"DEMO J\"\nclick 1262\nwait items 1160 1 \"\" 30\ncount 1160 \"\"\nclick 1175\n",
     "QueryOnAllBankers -l{o} -ol{x} -names{Demo Jamuna Bank} -qt{B} -refyear{L} -outyear{AP} "
     "-awstmpl{cos.rcs|1} "
     "-repeatcompinaws{0}"},
    // The subsidiaries found on the server for a typed name.
    {"Subsidiaries",
     "type 1168 \"DEMO GANGA\"\nclick 1262\nwait items 1160 1 \"\" 30\ncount 1160 \"\"\nclick 1175\n",
     "QueryOnAllSubsidiaries -l{o} -ol{x}  -names{Demo Ganga Motors Subsidiary Ltd|Demo Ganga Pharma "
     "Subsidiary "
     "Ltd} -option{All} -qt{S} -refyear{L} -outyear{AP} -awstmpl{cos.rcs|1} -repeatcompinaws{0}"},
};

std::string drive() {
    std::string d = e2e::kTakeWaitingOutput;
    int sheets = 1;
    for (const Road& r : kRoads)
        d += std::string("open \"") + r.entry + "\"\nwait ready 90\n" + r.steps +
             "click 1463\nwait ready 90\n" + e2e::take_new_output(++sheets) + "mark \"" + r.entry +
             "\"\ncells\n";
    return d + e2e::kExitSteps;
}

class NavigatorCompany : public e2e::SharedRun<NavigatorCompany> {
protected:
    static void SetUpTestSuite() {
        start({"navcompany", e2e::kOutputsResponder, drive(), "", std::chrono::seconds(240), ""});
    }

    // The command sent of the entry's verb (the golden line's first word),
    // or why there is none or more than one.
    static std::string sent(const Road& road) {
        const std::string verb = std::string(road.command).substr(0, std::string(road.command).find(' ') + 1);
        std::vector<std::string> found;
        for (const std::string& c : run_->sent_commands())
            if (c.rfind(verb, 0) == 0) found.push_back(c);
        return found.size() == 1 ? found[0] : std::to_string(found.size()) + " commands " + verb;
    }

    // The cells of the sheet read after the entry's mark.
    static std::string cells(const char* entry) {
        const std::string mark = "mark " + e2e::quoted(entry);
        bool after = false;
        for (const StepLine& s : run_->steps()) {
            if (s.words == mark || s.words == "mark " + std::string(entry)) after = true;
            if (after && s.words == "cells") return s.ok ? s.detail : "failed " + s.detail;
        }
        return "no cells read after " + mark;
    }

    static const Road& road(const std::string& entry) {
        for (const Road& r : kRoads)
            if (entry == r.entry) return r;
        static const Road none{"", "", ""};
        return none;
    }

    // Checks the entry's command and its sheet against the expected one.
    static void check(const std::string& entry, const Sheet& expected);
};

// ---- the sheets as the grid shows them ------------------------------------------

// The first cell of every sheet of the stand-in: the sheet's properties.
const char kSheetHead[] =
    "GT() GK() RT() RK() FR2 FC2 HR1 HC1 KR0 KC0 XR() XC() SR() SC() QVTRC(0) QVHR() QVHC() OEFLOW(1) "
    "OERC(-2) DERC(-1) COLINFO() WSINFO()";

// The rows of a "cells" detail ("RxC | \"a\" \"b\" | ..."), the texts
// unquoted; the size apart.
Sheet parsecells(const std::string& detail, std::string* size) {
    Sheet out;
    const std::size_t bar = detail.find(" |");
    *size = detail.substr(0, bar);
    if (bar == std::string::npos) return out;
    for (std::size_t i = bar + 1; i < detail.size(); ++i) {
        const char ch = detail[i];
        if (ch == '|') {
            out.emplace_back();
        } else if (ch == '"' && !out.empty()) {
            std::string text;
            for (++i; i < detail.size() && detail[i] != '"'; ++i) {
                if (detail[i] == '\\' && i + 1 < detail.size()) {
                    const char e = detail[++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                } else {
                    text += detail[i];
                }
            }
            out.back().push_back(text);
        }
    }
    return out;
}

// A number as the grid shows the stand-in's numbers (two decimals); a
// missing one is an empty cell.
std::string num(double v) { return std::isnan(v) ? "" : demofigures::fixed2(v); }

// A sheet of companies: the properties, the field names and the headings
// over the rows; each row the company's code and name, then its cells.
struct SheetMaker {
    Sheet sheet;
    SheetMaker(const std::vector<std::string>& fields, const std::vector<std::string>& headings) {
        sheet.push_back({kSheetHead, "company_name"});
        sheet.push_back({"", "Company Name"});
        sheet[0].insert(sheet[0].end(), fields.begin(), fields.end());
        sheet[1].insert(sheet[1].end(), headings.begin(), headings.end());
    }
    void add(const demodb::company& c, const std::vector<std::string>& cells) {
        sheet.push_back({std::to_string(c.code), c.name});
        sheet.back().insert(sheet.back().end(), cells.begin(), cells.end());
    }
};

void NavigatorCompany::check(const std::string& entry, const Sheet& expected) {
    const Road& r = road(entry);
    ASSERT_NE(r.command[0], '\0') << entry;
    EXPECT_EQ(sent(r), r.command);
    const std::string detail = cells(r.entry);
    std::string size;
    const Sheet shown = parsecells(detail, &size);
    const std::size_t cols = expected.empty() ? 0 : expected[0].size();
    EXPECT_EQ(size, std::to_string(expected.size()) + "x" + std::to_string(cols)) << detail.substr(0, 2000);
    ASSERT_EQ(shown.size(), expected.size()) << detail.substr(0, 2000);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], expected[i]) << "sheet row " << i;
}

// Whether text holds part, case ignored.
bool holds(const std::string& text, const std::string& part) {
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// The identity columns of the company sheets: field, heading, value.
struct Identity {
    const char* field;
    const char* heading;
    std::function<std::string(const demodb::company&)> value;
};
std::vector<Identity> identity() {
    const demodb::db& d = demodb::get();
    return {
        {"industry", "Industry", [&d](const demodb::company& c) { return d.industries[c.industry].name; }},
        {"business_group", "Business Group", [&d](const demodb::company& c) { return d.groups[c.group]; }},
        {"ownership", "Ownership", [&d](const demodb::company& c) { return d.owners[c.owner]; }},
        {"city", "City", [](const demodb::company& c) { return c.city; }},
        {"state", "State", [](const demodb::company& c) { return c.state; }},
        {"incorporation_year", "Year of Incorporation",
         [](const demodb::company& c) { return std::to_string(c.incyear); }},
        {"isin", "ISIN", [](const demodb::company& c) { return c.isin; }},
        {"face_value", "Face Value (Rs.)", [](const demodb::company& c) { return num(c.facevalue); }},
        {"auditor", "Auditor", [](const demodb::company& c) { return c.auditor; }},
        {"banker", "Banker", [](const demodb::company& c) { return c.banker; }},
        {"registrar", "Registrar", [](const demodb::company& c) { return c.registrar; }},
    };
}

// The companies that pass, in the demo's order, with the identity columns
// named (all when names is empty).
Sheet identitysheet(const std::function<bool(const demodb::company&)>& pass,
                    const std::vector<std::string>& names) {
    std::vector<Identity> cols;
    for (const Identity& i : identity())
        if (names.empty() || std::find(names.begin(), names.end(), i.field) != names.end()) cols.push_back(i);
    std::vector<std::string> fields, headings;
    for (const Identity& i : cols) {
        fields.push_back(i.field);
        headings.push_back(i.heading);
    }
    SheetMaker m(fields, headings);
    for (const demodb::company& c : demodb::get().companies) {
        if (!pass(c)) continue;
        std::vector<std::string> cells;
        for (const Identity& i : cols) cells.push_back(i.value(c));
        m.add(c, cells);
    }
    return m.sheet;
}

// ---- the entries ----------------------------------------------------------------

// The companies whose names begin with the typed text, all identity columns.
TEST_F(NavigatorCompany, SelectCompanyByName) {
    const Sheet expected =
        identitysheet([](const demodb::company& c) { return c.name.rfind("Demo Chandra", 0) == 0; }, {});
    ASSERT_EQ(expected.size(), 2u + 6u);
    check("Select Company by Name", expected);
}

// The companies of the maker's steel industry set (its code "0101" the
// industry's group code).
TEST_F(NavigatorCompany, SelectCompaniesInPredefinedSets) {
    const demodb::db& d = demodb::get();
    const Sheet expected = identitysheet(
        [&d](const demodb::company& c) {
            return d.industries[c.industry].gpcode == "0101" && d.industries[c.industry].name == "Steel";
        },
        {});
    ASSERT_GT(expected.size(), 3u);
    check("Select Companies in Pre-defined Sets", expected);
}

// The companies incorporated from 1990 to 2000, with their age in the
// year of the database's last update and the age group of the category
// master ("Up to 10 years", "11 to 25 years", "26 to 50 years", "Above
// 50 years").
TEST_F(NavigatorCompany, YearOfIncorporation) {
    const demodb::db& d = demodb::get();
    const int now = std::atoi(d.updated.substr(0, 4).c_str());
    SheetMaker m({"incorporation_year", "age", "age_group"},
                 {"Year of Incorporation", "Age (Years)", "Age Group"});
    for (const demodb::company& c : d.companies) {
        if (c.incyear < 1990 || c.incyear > 2000) continue;
        const int age = now - c.incyear;
        const char* group = age <= 10   ? "Up to 10 years"
                            : age <= 25 ? "11 to 25 years"
                            : age <= 50 ? "26 to 50 years"
                                        : "Above 50 years";
        m.add(c, {std::to_string(c.incyear), num(age), group});
    }
    ASSERT_GT(m.sheet.size(), 3u);
    check("Year of Incorporation", m.sheet);
}

// The registered offices whose address (its lines, city and state) holds
// the text: an office is "<code> Demo Towers, Floor <last digit + 1>,
// <district> District" in the company master, its pincode 400000 and
// the code.
TEST_F(NavigatorCompany, Address) {
    const demodb::db& d = demodb::get();
    SheetMaker m({"address", "pincode", "city", "state", "district"},
                 {"Address", "Pincode", "City", "State", "District"});
    for (const demodb::company& c : d.companies) {
        const std::string& district = d.districts[static_cast<std::size_t>(c.district)];
        const std::string lines = std::to_string(c.code) + " Demo Towers, Floor " +
                                  std::to_string(c.code % 10 + 1) + ", " + district + " District";
        if (!holds(lines + ", " + c.city + ", " + c.state, "Floor 3")) continue;
        m.add(c, {lines, std::to_string(400000 + c.code), c.city, c.state, district});
    }
    ASSERT_GT(m.sheet.size(), 3u);
    check("Address", m.sheet);
}

// Every company with the two indicators ticked (no range given).
TEST_F(NavigatorCompany, IdentityIndicators) {
    const Sheet expected =
        identitysheet([](const demodb::company&) { return true; }, {"industry", "incorporation_year"});
    ASSERT_EQ(expected.size(), 2u + demodb::get().companies.size());
    check("Identity Indicators", expected);
}

// The companies of the owner class ticked (group "01" of the ownership
// master: the first class), with their class.
TEST_F(NavigatorCompany, OwnershipClassification) {
    const demodb::db& d = demodb::get();
    ASSERT_EQ(d.owners.at(0), "Private (Indian)");
    const Sheet expected =
        identitysheet([](const demodb::company& c) { return c.owner == 0; }, {"ownership"});
    ASSERT_GT(expected.size(), 3u);
    check("Ownership Classification", expected);
}

// The promoters' part of each company's equity at the latest quarter.
TEST_F(NavigatorCompany, EquityOwnership) {
    const demodb::db& d = demodb::get();
    SheetMaker m({"quarter", "promoters_pct"}, {"Quarter", "Promoters' Holding (%)"});
    const std::size_t q = d.quarters.size() - 1;
    for (std::size_t c = 0; c < d.companies.size(); ++c)
        m.add(d.companies[c], {demofigures::day(d.quarters[q]), num(d.shareholding[c][q][0])});
    check("Equity Ownership", m.sheet);
}

// The seats of the directors found for the typed name (every seat: the
// query-on date is the latest, every day), company by company.
TEST_F(NavigatorCompany, NameOfDirector) {
    const demodb::db& d = demodb::get();
    SheetMaker m(
        {"director_name", "designation", "committee", "committee_role", "appointed", "ceased"},
        {"Director Name", "Designation", "Committee", "Committee Designation", "Appointed On", "Ceased On"});
    std::vector<std::string> names;
    for (const demodb::director& x : d.directors)
        if (x.name.rfind("Bina", 0) == 0) names.push_back(x.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    ASSERT_EQ(names.size(), 6u);
    for (const demodb::company& c : d.companies)
        for (const demodb::director& x : d.directors) {
            if (x.cocode != c.code || x.name.rfind("Bina", 0) != 0) continue;
            m.add(c, {x.name, x.designation, x.committee, x.committee.empty() ? "" : x.committeerole,
                      demofigures::day(x.appointed), x.ceased ? demofigures::day(x.ceased) : ""});
        }
    ASSERT_GT(m.sheet.size(), 3u);
    check("Name of Director / Manager", m.sheet);
}

// The seats of the audit committees' chairmen.
TEST_F(NavigatorCompany, CommitteeNameAndDesignation) {
    const demodb::db& d = demodb::get();
    SheetMaker m(
        {"director_name", "designation", "committee", "committee_role", "appointed", "ceased"},
        {"Director Name", "Designation", "Committee", "Committee Designation", "Appointed On", "Ceased On"});
    for (const demodb::company& c : d.companies)
        for (const demodb::director& x : d.directors) {
            if (x.cocode != c.code || x.committee != "Audit Committee" || x.committeerole != "Chairman")
                continue;
            m.add(c, {x.name, x.designation, x.committee, x.committeerole, demofigures::day(x.appointed),
                      x.ceased ? demofigures::day(x.ceased) : ""});
        }
    ASSERT_GT(m.sheet.size(), 3u);
    check("Committee Name & Designation", m.sheet);
}

// The terms of the bank found as banker, every term.
TEST_F(NavigatorCompany, BankersAuditorsAndRegistrars) {
    const demodb::db& d = demodb::get();
    SheetMaker m({"associate_role", "associate_name", "serving_from", "serving_to"},
                 {"Associate", "Name", "From", "To"});
    for (const demodb::company& c : d.companies)
        for (const demodb::associate& a : d.associates) {
            if (a.cocode != c.code || a.role != "B" || a.name != "Demo Jamuna Bank") continue;
            m.add(c, {"Banker", a.name, demofigures::day(a.from), a.to ? demofigures::day(a.to) : ""});
        }
    ASSERT_GT(m.sheet.size(), 3u);
    check("Bankers, Auditors & Registrars", m.sheet);
}

// The subsidiaries of the names found on the server for the typed text
// (the subsidiaries' master: the demo's own subsidiaries), each held on
// some day.
TEST_F(NavigatorCompany, Subsidiaries) {
    const demodb::db& d = demodb::get();
    const std::vector<std::string> found = {"Demo Ganga Motors Subsidiary Ltd",
                                            "Demo Ganga Pharma Subsidiary Ltd"};
    SheetMaker m({"subsidiary", "holding", "subsidiary_from", "subsidiary_to"},
                 {"Subsidiary", "Holding (%)", "Since", "Until"});
    for (const demodb::company& c : d.companies)
        for (const demodb::subsidiary& x : d.subsidiaries) {
            if (x.cocode != c.code || std::find(found.begin(), found.end(), x.name) == found.end()) continue;
            m.add(c, {x.name, num(x.holding), demofigures::day(x.from), x.to ? demofigures::day(x.to) : ""});
        }
    ASSERT_EQ(m.sheet.size(), 4u);
    check("Subsidiaries", m.sheet);
}

// The board meetings of 2025 for a dividend or a bonus issue (the
// purposes' list: "01" financial results ... "05" fund raising).
TEST_F(NavigatorCompany, BoardMeetings) {
    const demodb::db& d = demodb::get();
    const char* const purposes[] = {"Financial Results", "Dividend", "Bonus Issue", "Buyback",
                                    "Fund Raising"};
    SheetMaker m({"meeting_date", "purpose"}, {"Meeting Date", "Purpose"});
    for (const demodb::company& c : d.companies)
        for (const demodb::boardmeeting& x : d.meetings) {
            if (x.cocode != c.code || x.date / 10000 != 2025 || (x.purpose != "02" && x.purpose != "03"))
                continue;
            m.add(c, {demofigures::day(x.date), purposes[std::atoi(x.purpose.c_str()) - 1]});
        }
    ASSERT_GT(m.sheet.size(), 3u);
    check("Board Meetings", m.sheet);
}

TEST_F(NavigatorCompany, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(NavigatorCompany, EndsCleanly) { e2e::expect_ended_by_exit(*run_); }

}  // namespace navcompany
