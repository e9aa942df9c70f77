// A query sent around a download of the output queue, in one run of the
// real client against the demo stand-in: Dividend Declarations is sent,
// New Outputs is clicked, and Mergers & Acquisitions' send is clicked while
// the queue archive the click asked for is still on its way (the stand-in
// holds it until the test sees the click done). The program holds its
// window while the transfer runs, so that click is not taken; the user
// clicks again once the window is back. Both queries must reach the server
// once each, both outputs come into the output view and the planner's
// queue page list both commands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client.h"
#include "server/standin.h"

namespace senddownload {

using e2e::ClientRun;
using e2e::StepLine;

const char kResponder[] =
    // A send refused, or no output to offer: answered, so that the run goes
    // on and the checks say what went wrong.
    "msgbox * \"\" \"Failed to trigger\" -> answer IDOK\n"
    "msgbox * \"\" \"No new outputs\" -> answer IDOK\n";

// Every queue archive asked for from the drive's mark on waits at the
// stand-in until the test releases it.
const char kRules[] =
    "rule\n"
    "field kall worker\n"
    "field type alloutqf\n"
    "hold archive\n";
const char kHold[] = "archive";

const char kSteps[] =
    "mark \"first sent\"\n"
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "wait window \"Send to &new OS\" 60\n"
    "click 1463\n"
    "open \"Mergers & Acquisitions\"\n"
    "wait ready 90\n"
    "wait window \"Send to &new OS\" 60\n"
    // New Outputs clicked as a user clicks it: the steps after it run
    // while its transfers pump the program's messages.
    "mark \"during download\"\n"
    "wait file \"{armed}\" \"armed\" 60\n"
    "postcommand 32870\n"
    "wait transfer \"Downloading session data\" 60\n"
    "click 1463\n"
    "mark \"sent during download\"\n"
    // The archive released: the first output offered and taken.
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 90\n"
    "wait sheets 2 60\n"
    // The window given back, the second query sent again; its output taken.
    "mark \"second output\"\n"
    "open \"Mergers & Acquisitions\"\n"
    "wait ready 90\n"
    "wait window \"Send to &new OS\" 60\n"
    "click 1463\n"
    "wait querysent 60\n";

const char kPlannerSteps[] =
    "mark \"planner\"\n"
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "click 1169\n"  // Refresh
    "wait ready 60\n"
    "queue\n";

// A file of the suite's own folder.
std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/senddownload_files/" + name; }

std::string drive() {
    return std::string(e2e::kTakeWaitingOutput) + kSteps + e2e::take_new_output(3) + kPlannerSteps +
           e2e::kExitSteps;
}

class SendDuringDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        run_ = new ClientRun({"senddownload", std::string(e2e::kOutputsResponder) + kResponder,
                              e2e::replaced(drive(), "{armed}", work("armed")), "", std::chrono::seconds(270),
                              ""});
        made_ = run_->start();
        if (!made_) return;
        // Once the drive is at its mark, the next queue archive is held and
        // the drive told to go on; the archive goes once the second send is
        // done (or the drive went past it or gave up).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(200);
        bool armed = false;
        while (std::chrono::steady_clock::now() < until) {
            const std::string t = run_->transcript_now();
            if (!armed && t.find("mark \"during download\"") != std::string::npos) {
                std::string err;
                EXPECT_TRUE(run_->server()->add_rules_text(kRules, &err)) << err;
                e2e::spill(work("armed"), "armed\n");
                armed = true;
            }
            if (t.find("mark \"sent during download\"") != std::string::npos ||
                t.find("drive end") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        run_->server()->release(kHold);
        made_ = run_->finish();
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(made_) << (run_ ? run_->why() : "no run"); }

    static std::vector<std::string> details(const std::string& mark, const std::string& prefix) {
        return e2e::road_details(*run_, mark, prefix);
    }

    static inline ClientRun* run_ = nullptr;
    static inline bool made_ = false;
};

TEST_F(SendDuringDownload, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

// The click while the archive was held met the window the transfer holds:
// nothing was sent then, and nothing refused. The click after it sent the
// second query: both commands went once each, in order, the second after
// the held archive.
TEST_F(SendDuringDownload, BothQueriesReachTheServer) {
    const std::vector<std::string> during = details("during download", "click 1463");
    EXPECT_EQ(during, std::vector<std::string>{"disabled"});
    const std::vector<std::string> again = details("second output", "click 1463");
    EXPECT_EQ(again, std::vector<std::string>{""});
    EXPECT_TRUE(run_->lines_matching("Failed to trigger").empty());
    const std::vector<std::string> sent = run_->sent_commands();
    ASSERT_EQ(sent.size(), 2u) << e2e::joined(sent);
    EXPECT_EQ(sent[0].rfind("QueryOnDividendDeclarations ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("QueryOnMergerAndAcquisition ", 0), 0u) << sent[1];
    // The second query's post follows the archive asked for after the
    // first query's post (the held one).
    std::size_t first = 0, held = 0, second = 0;
    const std::vector<standin::Recorded>& reqs = run_->requests();
    for (std::size_t i = 0; i < reqs.size(); ++i) {
        const std::string type = reqs[i].field("type");
        if (type == "query") (first == 0 ? first : second) = i;
        if (type == "alloutqf" && first != 0 && held == 0) held = i;
    }
    EXPECT_LT(first, held);
    EXPECT_LT(held, second);
}

// Both outputs came into the output view: each query's sheet was fetched.
TEST_F(SendDuringDownload, BothOutputsAreTaken) {
    std::vector<std::string> names;
    for (const auto& rec : run_->server()->brain().queue()) {
        if (rec.command.rfind("QueryOnDividendDeclarations ", 0) != 0 &&
            rec.command.rfind("QueryOnMergerAndAcquisition ", 0) != 0)
            continue;
        EXPECT_EQ(rec.status, "OK") << rec.command << " " << rec.errormsg;
        char name[16];
        std::snprintf(name, sizeof name, "dm%06ld", rec.cmdkey);
        names.push_back(name);
    }
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& n : names) {
        bool fetched = false;
        for (const auto& r : run_->requests())
            fetched =
                fetched || (r.field("type") == "rcs" && r.field("filename").find(n) != std::string::npos);
        EXPECT_TRUE(fetched) << n;
    }
    const StepLine* three = run_->step("wait sheets 3");
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->ok) << three->detail;
}

// The planner's queue page lists both commands, finished.
TEST_F(SendDuringDownload, PlannerQueueListsBoth) {
    const std::vector<std::string> pages = details("planner", "queue");
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    EXPECT_NE(page.find("\"QueryOnDividendDeclarations "), std::string::npos) << page;
    EXPECT_NE(page.find("\"QueryOnMergerAndAcquisition "), std::string::npos) << page;
    EXPECT_EQ(page.find("Not Yet Sent"), std::string::npos) << page;
}

TEST_F(SendDuringDownload, EndsCleanly) {
    e2e::expect_ended_by_exit(*run_);
    EXPECT_EQ(e2e::joined(run_->lines_matching("-> unexpected ")), "");
}

}  // namespace senddownload
