// The notifier as a user meets it: the client against the demo stand-in,
// which speaks https only, starts `mxnotify` on its timer; the notifier
// asks the same server over https (the client's CA file, peer checks on)
// and its counts reach the ticker bar's queue box. Two queries are sent
// and stay queued (the demo answers them only after ten minutes); the
// demo's waiting output is left in the downloader, so it is new and the
// NEW OUTPUTS button blinks. Then the output is taken, and a third query
// sent: the notifier's next count, after the output was acknowledged,
// finds nothing new, and the button stays still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client.h"

// A namespace of its own: the suites are built as one unit.
namespace notifierroad {

using e2e::StepLine;

std::string lines(const std::vector<std::string>& all) {
    std::string out;
    for (const std::string& l : all) out += l + "\n";
    return out;
}

const char kNotifierResponder[] =
    // The notifier's hidden dialog runs as it does for a user.
    "dialog 102 \"Merovanix Notification\" -> show\n"
    "dialog 332 \"\" -> show\n"
    "dialog 333 \"\" -> show\n";

const std::string kNotifierDrive = std::string(
                                       "mark \"started\"\n"
                                       // The downloader of start-up closed: the output stays new.
                                       "wait dialog \"Output Downloader\" 150\n"
                                       "wait rows 1001 1 \"Output Downloader\" 30\n"
                                       "close \"Output Downloader\"\n"
                                       "wait nodialog \"Output Downloader\" 60\n"
                                       "wait ready 150\n"
                                       "open \"Dividend Declarations\"\n"
                                       "wait ready 90\n"
                                       "click 1463\n"
                                       "wait ready 90\n"
                                       "open \"Mergers & Acquisitions\"\n"
                                       "wait ready 90\n"
                                       "click 1463\n"
                                       "wait ready 90\n"
                                       "mark \"sent\"\n"
                                       // The client starts the notifier every 30 seconds; the page's whole
                                       // line, so no other count holds it.
                                       "wait queuebox \"Queued: 2, Processing: 0</font>\" 100\n"
                                       "mark \"counted\"\n"
                                       "newoutputs\n") +
                                   // The output taken: the client acknowledges it.
                                   e2e::take_new_output(1) +
                                   "mark \"taken\"\n"
                                   "newoutputs\n"
                                   "open \"Dividend Declarations\"\n"
                                   "wait ready 90\n"
                                   "click 1463\n"
                                   "wait ready 90\n"
                                   "wait queuebox \"Queued: 3, Processing: 0</font>\" 100\n"
                                   "mark \"recounted\"\n"
                                   "newoutputs\n"
                                   "exit\n"
                                   "pause 10000\n"
                                   "mark \"still running after Exit\"\n"
                                   "close main\n";

class NotifierRoad : public e2e::SharedRun<NotifierRoad> {
protected:
    static void SetUpTestSuite() {
        e2e::RunSpec spec{"notifier", kNotifierResponder, kNotifierDrive, "", std::chrono::seconds(280), ""};
        spec.demo_delay_ms = 600000;
        if (!start(spec)) return;
        const StepLine* sent = run_->step("mark \"sent\"");
        const StepLine* counted = run_->step("mark \"counted\"");
        if (sent && counted)
            std::printf("e2e timing: queries sent to the notifier's counts shown %lld ms\n",
                        counted->at - sent->at);
    }
};

// The queue box shows the notifier's page, whose counts only the
// notifier's check of the server's queue can have made: they are the
// stand-in's own, the records still waiting and those being worked on.
TEST_F(NotifierRoad, QueueBoxShowsTheNotifiersCounts) {
    // The last count, after the third query.
    const std::vector<const StepLine*> taken = e2e::road_steps(*run_, "taken");
    ASSERT_FALSE(taken.empty()) << run_->failed_steps();
    const StepLine* wait = nullptr;
    for (const StepLine* s : taken)
        if (s->words.rfind("wait queuebox", 0) == 0) wait = s;
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->ok) << wait->detail << "\n" << lines(run_->lines_matching("102"));
    const StepLine* first = run_->step("wait queuebox");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->words, "wait queuebox \"Queued: 2, Processing: 0</font>\" 100");
    EXPECT_TRUE(first->ok) << first->detail;
    int queued = 0, processing = 0;
    std::string records;
    for (const standin::QueueRecord& r : run_->server()->brain().queue()) {
        queued += r.status == "IN_QUEUE";
        processing += r.status == "PROCESSING";
        records += r.status + " " + r.command + "\n";
    }
    const std::string shown =
        "Queued: " + std::to_string(queued) + ", Processing: " + std::to_string(processing) + "</font>";
    EXPECT_EQ(wait->words, "wait queuebox " + e2e::quoted(shown) + " 100") << records;
    // Those are the three queries sent, each once, in the order sent.
    int queries = 0;
    for (const auto& r : run_->requests())
        if (r.field("work") == "up" && r.field("type") == "query") ++queries;
    EXPECT_EQ(queries, 3);
    std::vector<std::string> waiting;
    for (const standin::QueueRecord& r : run_->server()->brain().queue())
        if (r.status == "IN_QUEUE") waiting.push_back(r.command.substr(0, r.command.find(' ')));
    EXPECT_EQ(waiting, (std::vector<std::string>{"QueryOnDividendDeclarations", "QueryOnMergerAndAcquisition",
                                                 "QueryOnDividendDeclarations"}))
        << records;
}

// The NEW OUTPUTS button blinks while the notifier counts an output that
// was never taken, stops when the client takes it, and stays still after
// the notifier's next count: an output acknowledged is not new again.
TEST_F(NotifierRoad, NewOutputsLightOnlyUntilTheOutputIsTaken) {
    EXPECT_EQ(e2e::road_details(*run_, "counted", "newoutputs"), std::vector<std::string>{"lit"});
    EXPECT_EQ(e2e::road_details(*run_, "taken", "newoutputs"), std::vector<std::string>{"off"});
    EXPECT_EQ(e2e::road_details(*run_, "recounted", "newoutputs"), std::vector<std::string>{"off"})
        << run_->failed_steps();
}

// The notifier ran as the client's child and ended by itself.
TEST_F(NotifierRoad, NotifierRunsAndEnds) {
    EXPECT_FALSE(run_->lines_matching("created 102").empty()) << lines(run_->lines_matching("102"));
    EXPECT_FALSE(run_->lines_matching("destroyed 102").empty()) << lines(run_->lines_matching("102"));
}

TEST_F(NotifierRoad, EndsCleanly) {
    EXPECT_EQ(run_->failed_steps(), "");
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(lines(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace notifierroad
