// The query the program opens at its start, as the user's settings name it
// (On_Merovanix_Start_Up / DefaultQueryStartUp): one start of the real
// client against the demo stand-in for each of the 43 names the settings'
// "Query Names" picker offers, one with the setting empty and one with a
// name no query has. Each start is awaited until the program is ready, the
// query window's query read, and the program ended by its own Exit. The
// starts run a few at a time, each with a stand-in of its own.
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

// One start: the setting's text and the run.
struct Start {
    std::string setting;
    std::unique_ptr<ClientRun> run;
    bool made = false;
};

// The lower case of an ASCII text.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

class StartupQueries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> settings(kNames.begin(), kNames.end());
        settings.push_back("");
        settings.push_back(kUnknown);
        // A few at a time: each start is a client and a stand-in.
        constexpr std::size_t kAtOnce = 3;
        for (std::size_t from = 0; from < settings.size(); from += kAtOnce) {
            const std::size_t to = std::min(settings.size(), from + kAtOnce);
            for (std::size_t i = from; i < to; ++i) {
                Start s;
                s.setting = settings[i];
                e2e::RunSpec spec{"startup" + std::to_string(i), kResponder, kDrive, "",
                                  std::chrono::seconds(150),     ""};
                spec.prepare = starting(s.setting);
                s.run = std::make_unique<ClientRun>(std::move(spec));
                s.made = s.run->start();
                starts_.push_back(std::move(s));
            }
            for (std::size_t i = from; i < to; ++i)
                if (starts_[i].made) starts_[i].made = starts_[i].run->finish();
        }
    }
    static void TearDownTestSuite() { starts_.clear(); }

    // The query window's query after the start ("none" or the three texts).
    static std::string shown(const Start& s) {
        const StepLine* q = s.run->step("querykind");
        if (!q) return "no querykind step";
        return q->ok ? q->detail : "failed " + q->detail;
    }
    // Every step did its work and the program ended by its Exit, cleanly.
    static void expect_clean(const Start& s) {
        EXPECT_EQ(s.run->failed_steps(), "");
        e2e::expect_ended_by_exit(*s.run);
        EXPECT_EQ(e2e::joined(s.run->lines_matching("-> unexpected ")), "");
    }
    static inline std::vector<Start> starts_;
};

// Each of the picker's names opens its own query at the start: the
// navigator row of that text (its case aside), the dialog made, the
// program ready.
TEST_F(StartupQueries, EveryPickerNameOpensItsQuery) {
    ASSERT_EQ(starts_.size(), kNames.size() + 2);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const Start& s = starts_[i];
        SCOPED_TRACE(kNames[i]);
        ASSERT_TRUE(s.made) << s.run->why();
        const std::string q = shown(s);
        ASSERT_EQ(q.rfind("\"", 0), 0u) << q;
        EXPECT_EQ(lower(q.substr(1, q.find('"', 1) - 1)), lower(kNames[i])) << q;
        expect_clean(s);
    }
}

// An empty setting opens the annual statements; a name no query has opens
// nothing, and the program is ready all the same.
TEST_F(StartupQueries, EmptyOrUnknownSetting) {
    ASSERT_EQ(starts_.size(), kNames.size() + 2);
    const Start& empty = starts_[kNames.size()];
    ASSERT_TRUE(empty.made) << empty.run->why();
    const std::string q = shown(empty);
    EXPECT_EQ(q.substr(0, q.find('"', 1) + 1), e2e::quoted(kDefault)) << q;
    expect_clean(empty);
    const Start& unknown = starts_[kNames.size() + 1];
    ASSERT_TRUE(unknown.made) << unknown.run->why();
    EXPECT_EQ(shown(unknown), "none");
    expect_clean(unknown);
}

}  // namespace startupqueries
