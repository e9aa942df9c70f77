// Every query dialog of the navigator opened in the demo, as a user opens
// it, and the lists, grids and trees it fills from the masters counted:
// a list that a dialog fills from a master file of the demo must not stay
// empty (a master written under other index or column names than the
// dialog reads leaves it empty, silently).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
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
    for (const char* entry : kSearched)
        d += std::string("open \"") + entry +
             "\"\nwait ready 90\ntype 1168 \"*\"\nclick 1262\nwait items 1160 1 \"\" 30\ncount 1160 \"\"\n";
    d += "exit\n"
         "pause 10000\n"
         "mark \"still running after Exit\"\n"
         "close main\n";
    return d;
}

// The lists, grids and trees each dialog fills from its masters (field
// lists, data masters, set and template masters), by control id.
const std::map<std::string, std::vector<int>> kFilled = {
    {"Select Companies in Pre-defined Sets", {1564}},
    {"Execute Zant / User Batches", {1084}},
    {"Address", {1327}},
    {"Year of Incorporation", {1025}},
    {"Identity Indicators", {1327}},
    {"Ownership Classification", {1369}},
    {"Equity Ownership", {1653}},
    {"Equity Holding of Promoters & Major Investors", {1327}},
    {"Name of Director / Manager", {1327}},
    {"Designation of Director / Manager", {1327, 1046}},
    {"Committee Name & Designation", {1040, 1041}},
    {"Board Meetings", {1201}},
    {"Related Party Transactions", {1350, 1327}},
    {"Annual Financial Statements", {1752, 1653}},
    {"Annual Financial Statements - Ind AS", {1752, 1653}},
    {"Interim Financial Statements", {1653}},
    {"Financial Statements - Combined", {1752, 1653}},
    {"Industry-wise Exposure of Banks", {1046, 1327}},
    {"RBI Approval of ECB", {1050, 1051, 1327}},
    {"Credit Ratings", {1350, 1349, 1447, 1446}},
    {"Schedule of Investments", {1327, 1009}},
    {"Aggregate Annual Financial Statements", {1103, 1104, 1106}},
    {"Aggregate Interim Financial Statements", {1103, 1104, 1106}},
    {"Stock Prices & Ratios", {1653}},
    {"Bulk & Block Deals", {1327}},
    {"Dividend Declarations", {1744}},
    {"Index Constituents", {1676}},
    {"Changes in Capital", {1327}},
    {"Location of Plants", {1012, 1006}},
    {"Main Product / Services Group", {1029, 1017}},
    {"Products & Raw Materials", {1046, 1029}},
    {"Structured Search on Products & Raw Materials Groups", {1046, 1323, 1377}},
    {"Business Segments", {1046, 1472}},
    {"Energy Consumption", {1201, 1327}},
    {"Product-wise Energy Consumption", {1046, 1201}},
    {"Capital Expenditure Projects", {1025}},
    {"Mergers & Acquisitions", {1046, 1201}},
    {"Additions & Updations", {1009}},
    // The classification tree ("02", "03") and the VORSA tree ("04").
    {"Select Indices by Name", {1676, 1673}},
    {"Index Numbers", {1327}},
};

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
    for (const auto& [entry, ids] : kFilled) {
        SCOPED_TRACE(entry);
        const auto it = got.find(entry);
        ASSERT_NE(it, got.end()) << "the dialog did not open";
        for (int id : ids) {
            const auto row = it->second.find(id);
            ASSERT_NE(row, it->second.end()) << "no list " << id;
            EXPECT_GT(row->second, 0) << "list " << id << " stayed empty";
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
    for (const StepLine& s : run_->steps()) {
        if (s.words.rfind("open ", 0) == 0) entry = entryof(s.words);
        if (s.words.rfind("count 1160", 0) != 0) continue;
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
}

}  // namespace masterlists
