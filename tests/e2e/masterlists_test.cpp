// Every query dialog of the navigator opened in the demo, as a user opens
// it, and the lists, grids and trees it fills from the masters counted
// against the demo database: a master written under other index or column
// names than the dialog reads, or a dialog that reads it wrong, leaves a
// list empty or short, silently.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "masterfigures.h"
#include "server/demo/demo_db.h"

namespace masterlists {

using e2e::StepLine;

const char* const kResponder = e2e::kOutputsResponder;

// The dialogs whose lists fill from a master once a search runs: "*" in
// the pattern box (1168) and Search (1262) list every name of the master
// in the found list (1160).
const char* const kSearched[] = {"Select Company by Name", "Name of Director / Manager",
                                 "Bankers, Auditors & Registrars", "Subsidiaries"};

std::string drive() {
    std::string d = std::string(e2e::kTakeWaitingOutput) +
                    "navigator lists\n"
                    "mark \"searches\"\n";
    for (const char* entry : kSearched) {
        d += std::string("open \"") + entry +
             "\"\nwait ready 90\ntype 1168 \"*\"\nclick 1262\nwait items 1160 1 \"\" 30\ncount 1160 \"\"\n";
        // The companies' Clear (1591) takes the rows a search found, with
        // no import path typed.
        if (entry == kSearched[0]) d += "click 1591\ncount 1160 \"\"\n";
    }
    d += "exit\n"
         "pause 10000\n"
         "mark \"still running after Exit\"\n"
         "close main\n";
    return d;
}

// The lists, grids and trees each dialog fills from its masters (field
// lists, data masters, set and template masters), by control id, with the
// rows or items each holds once the dialog has read them (a tree's items
// at every level), worked out from the demo database.
std::map<std::string, std::map<int, long>> filled() {
    using namespace masterfigures;
    const demodb::db& d = demodb::get();
    const long industries = static_cast<long>(d.industries.size());
    // The user's expressions of the demo, by the page that shows them: two
    // of the annual statements, one each of the others.
    const long annual = annualrows(), annualuser = userrows(2), oneuser = userrows(1);
    const long interim = indicatorrows(demodb::interiminds()), prices = indicatorrows(demodb::priceinds());
    const long energy = energysources();
    return {
        {"Select Companies in Pre-defined Sets", {{1564, setrows()}}},
        // "Ready Batches" and its two batches.
        {"Execute Zant / User Batches", {{1084, 3}}},
        // City, state and district.
        {"Address", {{1327, grouprows(3)}}},
        // The four age groups, without the groups' own record.
        {"Year of Incorporation", {{1025, 4}}},
        // The twelve identity fields.
        {"Identity Indicators", {{1327, grouprows(12)}}},
        {"Ownership Classification", {{1369, ownerrows()}}},
        // The four parts of the shareholding pattern.
        {"Equity Ownership", {{1653, kLabelRow + grouprows(4) + oneuser}}},
        // The holder's name and holding.
        {"Equity Holding of Promoters & Major Investors", {{1327, grouprows(2)}}},
        // The director's name and designation.
        {"Name of Director / Manager", {{1327, grouprows(2)}}},
        // The designation; the two categories and their two kinds each.
        {"Designation of Director / Manager", {{1327, grouprows(1)}, {1046, 2 * grouprows(2)}}},
        {"Committee Name & Designation",
         {{1040, distinct(d.directors, &demodb::director::committee) - 1},  // less "" (no committee)
          {1041, distinct(d.directors, &demodb::director::committeerole)}}},
        // The five purposes of the meetings ("01" to "05").
        {"Board Meetings", {{1201, 5}}},
        // The four types of related parties; sales and purchases.
        {"Related Party Transactions", {{1350, 4}, {1327, grouprows(2) + oneuser}}},
        // The indicator tree; the statement grid holds only what is ticked.
        {"Annual Financial Statements", {{1752, annual + annualuser}, {1653, kLabelRow}}},
        {"Annual Financial Statements - Ind AS", {{1752, annual + oneuser}, {1653, kLabelRow}}},
        {"Interim Financial Statements", {{1653, kLabelRow + interim + oneuser}}},
        {"Financial Statements - Combined", {{1752, annual}, {1653, kLabelRow}}},
        // The industries' tree; the exposure.
        {"Industry-wise Exposure of Banks", {{1046, industryrows()}, {1327, grouprows(1)}}},
        // The amount approved and its purpose.
        {"RBI Approval of ECB",
         {{1050, distinct(d.ecbs, &demodb::ecbapproval::instrument)},
          {1051, distinct(d.ecbs, &demodb::ecbapproval::route)},
          {1327, grouprows(2)}}},
        // The agencies and the grades of the agencies' scale; the rated
        // debt instruments (their class, long term loans and debentures);
        // the four statuses (assigned, reaffirmed, upgraded, downgraded).
        {"Credit Ratings",
         {{1350, distinct(d.ratings, &demodb::rating::agency)},
          {1349, 7},
          {1447, 1 + distinct(d.ratings, &demodb::rating::instrument)},
          {1446, 4}}},
        // The book value; the security types (debt instruments with their
        // two kinds, equity shares).
        {"Schedule of Investments", {{1327, grouprows(1)}, {1009, grouprows(2) + 1}}},
        // The industries, the owners, the index classification and the
        // user's sets (the demo user has none: the store's folder alone).
        {"Aggregate Annual Financial Statements",
         {{1103, industryrows()}, {1104, ownerrows()}, {1105, classificationrows()}, {1106, 1}}},
        {"Aggregate Interim Financial Statements",
         {{1103, industryrows()}, {1104, ownerrows()}, {1105, classificationrows()}, {1106, 1}}},
        {"Stock Prices & Ratios", {{1653, kLabelRow + prices + oneuser}}},
        // Quantity, price and value of a deal.
        {"Bulk & Block Deals", {{1327, grouprows(3)}}},
        // The dividend per share and its rate.
        {"Dividend Declarations", {{1744, grouprows(2)}}},
        {"Index Constituents", {{1676, classificationrows()}}},
        // All changes, bonus issues and rights issues.
        {"Changes in Capital", {{1327, grouprows(3)}}},
        {"Location of Plants", {{1012, locationrows()}, {1006, classrows()}}},
        {"Main Product / Services Group", {{1029, classrows()}, {1017, industries}}},
        // The classification; capacity and production.
        {"Products & Raw Materials", {{1046, classrows()}, {1029, grouprows(2)}}},
        // The classification; the one group the dialog opens with; capacity
        // and production.
        {"Structured Search on Products & Raw Materials Groups",
         {{1046, classrows()}, {1323, 1}, {1377, grouprows(2)}}},
        // The classification; segment sales and share of sales.
        {"Business Segments", {{1046, classrows()}, {1472, grouprows(2)}}},
        // The sources of energy; units consumed and cost.
        {"Energy Consumption", {{1201, energy}, {1327, grouprows(2)}}},
        {"Product-wise Energy Consumption", {{1046, classrows()}, {1201, energy}}},
        {"Capital Expenditure Projects", {{1025, industryrows()}}},
        // The industries; the deals' lead managers.
        {"Mergers & Acquisitions",
         {{1046, industryrows()}, {1201, distinct(d.mergers, &demodb::merger::manager)}}},
        {"Additions & Updations", {{1009, distinct(d.updations, &demodb::updation::type)}}},
        {"Select Indices by Name", {{1676, classificationrows()}, {1673, vorsarows()}}},
        // Value, high and low.
        {"Index Numbers", {{1327, grouprows(3) + oneuser}}},
    };
}

class MasterLists : public e2e::SharedRun<MasterLists> {
protected:
    static void SetUpTestSuite() {
        start({"masterlists", kResponder, drive(), "", std::chrono::seconds(270), ""});
    }
};

// The entry of an "open" step's words ("open \"Address\"" gives Address).
std::string entryof(const std::string& words) {
    std::string e = words.substr(5);
    if (e.size() >= 2 && e.front() == '"' && e.back() == '"') e = e.substr(1, e.size() - 2);
    return e;
}

// Each navigator entry with the rows of its dialog's lists, by id.
std::map<std::string, std::map<int, long>> entries(const std::vector<StepLine>& steps) {
    std::map<std::string, std::map<int, long>> out;
    std::string entry;
    for (const StepLine& s : steps) {
        if (s.words.rfind("open ", 0) == 0) entry = entryof(s.words);
        if (s.words != "lists" || entry.empty() || !s.ok) continue;
        std::istringstream in(s.detail);
        for (std::string item; in >> item;)
            if (const std::size_t eq = item.find('='); eq != std::string::npos)
                out[entry][std::stoi(item.substr(0, eq))] = std::stol(item.substr(eq + 1));
    }
    return out;
}

TEST_F(MasterLists, EveryDialogFillsItsListsFromTheMasters) {
    const auto got = entries(run_->steps());
    for (const auto& [entry, lists] : filled()) {
        SCOPED_TRACE(entry);
        const auto it = got.find(entry);
        ASSERT_NE(it, got.end()) << "the dialog did not open";
        for (const auto& [id, rows] : lists) {
            const auto row = it->second.find(id);
            ASSERT_NE(row, it->second.end()) << "no list " << id;
            EXPECT_EQ(row->second, rows) << "list " << id;
        }
    }
}

// The names each search's master holds, from the demo database: the
// companies' (upper case), the directors', the bankers' and the
// subsidiaries' that are no company of the demo, each once, in order.
std::vector<std::string> master_names(const std::string& entry) {
    const demodb::db& d = demodb::get();
    std::set<std::string> names;
    if (entry == "Select Company by Name")
        for (const demodb::company& c : d.companies) {
            std::string upper = c.name;
            for (char& ch : upper)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            names.insert(upper);
        }
    if (entry == "Name of Director / Manager")
        for (const demodb::director& r : d.directors) names.insert(r.name);
    if (entry == "Bankers, Auditors & Registrars")
        for (const demodb::associate& a : d.associates)
            if (a.role == "B") names.insert(a.name);
    if (entry == "Subsidiaries")
        for (const demodb::subsidiary& s : d.subsidiaries)
            if (s.subcode == 0) names.insert(s.name);  // a company of the demo is no name of the master
    return {names.begin(), names.end()};
}

// The name searches find every name of their masters: the count, and the
// first 20 names the count step shows.
TEST_F(MasterLists, NameSearchesFindTheMastersNames) {
    std::string entry;
    std::set<std::string> counted;
    bool cleared = false;
    for (const StepLine& s : run_->steps()) {
        if (s.words.rfind("open ", 0) == 0) entry = entryof(s.words);
        if (s.words.rfind("click 1591", 0) == 0) {
            EXPECT_TRUE(s.ok) << s.detail;
            EXPECT_EQ(s.detail, "") << "Clear with found rows";
            cleared = true;
            continue;
        }
        if (s.words.rfind("count 1160", 0) != 0) continue;
        if (cleared) {
            EXPECT_EQ(s.detail, "0 rows") << "after Clear";
            cleared = false;
            continue;
        }
        SCOPED_TRACE(entry);
        counted.insert(entry);
        const std::vector<std::string> names = master_names(entry);
        ASSERT_FALSE(names.empty()) << "the demo has no such names";
        std::string want = std::to_string(names.size()) + " rows";
        for (std::size_t i = 0; i < names.size() && i < 20; ++i) want += " " + e2e::quoted(names[i]);
        EXPECT_TRUE(s.ok) << s.detail;
        EXPECT_EQ(s.detail, want);
    }
    for (const char* e : kSearched) EXPECT_EQ(counted.count(e), 1u) << e;
    EXPECT_FALSE(cleared) << "no count after Clear";
}

}  // namespace masterlists
