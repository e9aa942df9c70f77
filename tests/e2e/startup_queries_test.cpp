// The query the program opens at its start, as the user's settings name it
// (On_Merovanix_Start_Up / DefaultQueryStartUp): one start of the real
// client against the demo stand-in for each of the 43 names the settings'
// "Query Names" picker offers, one with the setting empty and one with a
// name no query has. Each start is awaited until the program is ready, the
// query window's query read, and the program ended by its own Exit. The
// starts run a few at a time, each with a stand-in of its own, in five
// parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client.h"

// A namespace of its own: the suites are built as one unit.
namespace startupqueries {

using e2e::ClientRun;
using e2e::StepLine;

// The names of the settings' picker, in its order.
const std::array<const char*, 43> kNames = {
    "Select Company by Name",
    "Select Companies in Pre-defined Sets",
    "Execute ZANT / User Batches",
    "Address",
    "Year of Incorporation",
    "Identity Indicators",
    "Ownership Classification",
    "Equity Ownership",
    "Equity Holding of Promoters & Major Investors",
    "Name of Director / Manager",
    "Designation of Director / Manager",
    "Committee Name & Designation",
    "Bankers, Auditors & Registrars",
    "Subsidiaries",
    "Board Meetings",
    "Related Party Transactions",
    "Annual Financial Statements",
    "Annual Financial Statements - Ind AS",
    "Interim Financial Statements",
    "Financial Statements - Combined",
    "Industry-wise Exposure of Banks",
    "RBI Approval of ECB",
    "Credit Ratings",
    "Schedule of Investments",
    "Stock Prices & Ratios",
    "Bulk & Block Deals",
    "Dividend Declarations",
    "Index Constituents",
    "Changes in Capital",
    "Location of Plants",
    "Main Product / Services Group",
    "Products & Raw Materials",
    "Structured Search on Products & Raw Materials Groups",
    "Business Segments",
    "Energy Consumption",
    "Product-wise Energy Consumption",
    "Capital Expenditure Projects",
    "Mergers & Acquisitions",
    "Additions & Updations",
    "Select Indices by Name",
    "Index Numbers",
    "Aggregate Annual Financial Statements",
    "Aggregate Interim Financial Statements",
};

// The setting empty opens this one.
constexpr char kDefault[] = "Annual Financial Statements";
// A name no query has.
constexpr char kUnknown[] = "No Such Query";

// The notifier's alert, should its check find the demo's waiting output
// (the downloader's offer of it is cancelled by the session's own rule).
const char kResponder[] = "dialog 102 \"Merovanix Notification\" -> answer IDOK\n";

const std::string kDrive = std::string("wait ready 150\nquerykind\n") + e2e::kExitSteps;

// The run's copy of the demo's profile names the start-up query.
std::function<std::string(const std::string&)> starting(const std::string& name) {
    return [name](const std::string& fixture) -> std::string {
        const std::string path = fixture + "/profile/demo/user_settings.ini";
        const std::string settings = e2e::slurp(path);
        if (settings.find("[On_Merovanix_Start_Up]\n") == std::string::npos)
            return "no start-up section in " + path;
        if (settings.find("DefaultQueryStartUp=") != std::string::npos)
            return "the demo's profile names a start-up query already";
        return e2e::spill(path, e2e::replaced(settings, "[On_Merovanix_Start_Up]\n",
                                              "[On_Merovanix_Start_Up]\nDefaultQueryStartUp=" + name + "\n"))
                   ? ""
                   : "cannot write " + path;
    };
}

// The lower case of an ASCII text.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Every setting a start: the 43 names, the empty setting, the unknown name.
std::vector<std::string> settings() {
    std::vector<std::string> all(kNames.begin(), kNames.end());
    all.push_back("");
    all.push_back(kUnknown);
    return all;
}

// The starts come in parts, one a test (and a CTest entry), each within
// its time limit on a loaded machine.
constexpr std::size_t kParts = 5;

// The query window's query after the start ("none" or the three texts).
std::string shown(const ClientRun& run) {
    const StepLine* q = run.step("querykind");
    if (!q) return "no querykind step";
    return q->ok ? q->detail : "failed " + q->detail;
}

class StartupQueries : public ::testing::TestWithParam<std::size_t> {};

// Each of the picker's names opens its own query at the start: the
// navigator row of that text (its case aside), the dialog made, the
// program ready. An empty setting opens the annual statements; a name no
// query has opens nothing, and the program is ready all the same. Every
// start ends by the program's Exit, cleanly.
TEST_P(StartupQueries, EachSettingOpensItsQuery) {
    const std::vector<std::string> all = settings();
    const std::size_t per = (all.size() + kParts - 1) / kParts;
    const std::size_t first = GetParam() * per, last = std::min(all.size(), first + per);
    ASSERT_LT(first, last);
    // A few at a time: each start is a client and a stand-in.
    constexpr std::size_t kAtOnce = 3;
    for (std::size_t from = first; from < last; from += kAtOnce) {
        std::vector<std::unique_ptr<ClientRun>> runs;
        std::vector<bool> made;
        const std::size_t to = std::min(last, from + kAtOnce);
        for (std::size_t i = from; i < to; ++i) {
            e2e::RunSpec spec{"startup" + std::to_string(i), kResponder, kDrive, "",
                              std::chrono::seconds(150),     ""};
            spec.prepare = starting(all[i]);
            runs.push_back(std::make_unique<ClientRun>(std::move(spec)));
            made.push_back(runs.back()->start());
        }
        for (std::size_t k = 0; k < runs.size(); ++k)
            if (made[k]) made[k] = runs[k]->finish();
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const std::size_t i = from + k;
            const ClientRun& run = *runs[k];
            SCOPED_TRACE("setting \"" + all[i] + "\"");
            ASSERT_TRUE(made[k]) << run.why();
            const std::string q = shown(run);
            if (i < kNames.size()) {
                ASSERT_EQ(q.rfind("\"", 0), 0u) << q;
                EXPECT_EQ(lower(q.substr(1, q.find('"', 1) - 1)), lower(kNames[i])) << q;
            } else if (all[i].empty()) {
                EXPECT_EQ(q.substr(0, q.find('"', 1) + 1), e2e::quoted(kDefault)) << q;
            } else {
                EXPECT_EQ(q, "none");
            }
            EXPECT_EQ(run.failed_steps(), "");
            e2e::expect_ended_by_exit(run);
            EXPECT_EQ(e2e::joined(run.lines_matching("-> unexpected ")), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, StartupQueries, ::testing::Range<std::size_t>(0, kParts));

}  // namespace startupqueries
