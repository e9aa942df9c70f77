// Query dialogs as a user sends from them, in one run of the real client
// against the demo stand-in:
// - a send gives the window back at once: its note "triggered
//   successfully" is still up when the program takes the next step;
// - clicks queued behind a send (a triple click on New Sheet) send once;
// - a set ticked in "Select Companies in Pre-defined Sets" is sent;
// - an indicator ticked in "Index Numbers" is sent;
// - a sheet tab renamed to a text with braces is refused with a message
//   that says why, and nothing is sent.
// The commands are read at the stand-in, the messages from the transcript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client.h"

namespace querysend {

using e2e::ClientRun;
using e2e::StepLine;

const char kResponder[] =
    // The demo's waiting output at start-up: the drive continues it.
    "dialog 332 \"\" -> show\n"
    // The notifier the client starts beside itself.
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    // Rename OSC Sheet, to a text the server's command cannot carry.
    "dialog 5009 \"\" -> type 1156 \"Q{1}\" press IDOK\n"
    "msgbox * \"\" \"cannot contain the braces\" -> answer IDOK\n";

// What the drive does once the waiting output is in.
const char kSteps[] =
    // One send: the program is back while its note still shows.
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    // The dialog shows once its masters loaded.
    "wait window \"Send to &new OS\" 60\n"
    "click 1463\n"
    "wait window \"triggered successfully\" 3\n"
    // A triple click queued behind the send it starts.
    "clicks 1463 3\n"
    // A maker set ticked and sent.
    "open \"Select Companies in Pre-defined Sets\"\n"
    "wait ready 90\n"
    "wait window \"Send to &new OS\" 60\n"
    "wait items 1564 2 \"\" 60\n"
    "pickicon 1564 \"Steel\"\n"
    "count 1753 \"\"\n"
    "click 1463\n"
    "mark \"sets sent\"\n"
    // An index indicator ticked under its opened group and sent.
    "open \"Index Numbers\"\n"
    "wait ready 90\n"
    "wait window \"Send to &new OS\" 60\n"
    "wait items 1327 2 \"\" 60\n"
    "gridclick 1327 \"Index Numbers\" 1\n"
    "gridclick 1327 \"Index Value\" 2\n"
    "click 1463\n"
    "mark \"index sent\"\n"
    // The output view's tab renamed, last: the drive's next steps run
    // while its boxes are up.
    "tab \"Output View\"\n"
    "command 33003\n"
    "wait file \"{transcript}\" \"The sheet keeps its name\" 30\n"
    "exit\n"
    "pause 10000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";
const std::string kDrive = e2e::kTakeWaitingOutput + std::string(kSteps);

class QuerySend : public e2e::SharedRun<QuerySend> {
protected:
    static void SetUpTestSuite() {
        start({"querysend", kResponder, kDrive, "", std::chrono::seconds(270), ""});
    }

    // The commands sent whose first line starts with verb.
    static std::vector<std::string> sent(const std::string& verb) {
        std::vector<std::string> out;
        for (const std::string& c : run_->sent_commands())
            if (c.rfind(verb, 0) == 0) out.push_back(c);
        return out;
    }
    static std::string lines(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& l : v) out += l + "\n";
        return out;
    }
    // The success notes a step showed.
    static std::size_t notes(const StepLine& s) {
        std::size_t n = 0;
        for (const std::string& l : during(s, "text 379 "))
            if (l.find("triggered successfully") != std::string::npos) ++n;
        return n;
    }
    // The transcript lines of the step that start with prefix.
    static std::vector<std::string> during(const StepLine& s, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& l : s.during)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// The send returns while its note is shown (it used to hold the thread for
// the note's four seconds and close it before the program went on).
TEST_F(QuerySend, SendGivesTheWindowBackAtOnce) {
    const StepLine* click = run_->step("click 1463");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->ok) << click->detail;
    EXPECT_EQ(notes(*click), 1u) << lines(click->during);
    const StepLine* note = run_->step("wait window \"triggered successfully\"");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->ok) << note->detail;
}

// Three clicks queued at once on New Sheet: the first sends, the two that
// waited behind its send are dropped.
TEST_F(QuerySend, QueuedClicksSendOnce) {
    const StepLine* clicks = run_->step("clicks 1463 3");
    ASSERT_NE(clicks, nullptr);
    EXPECT_TRUE(clicks->ok) << clicks->detail;
    EXPECT_EQ(notes(*clicks), 1u) << lines(clicks->during);
    // The single click before and the triple click: two sends in all.
    EXPECT_EQ(sent("QueryOnDividendDeclarations").size(), 2u) << lines(run_->sent_commands());
}

// "Steel" (the demo's first industry set, 01 01) ticked in the maker sets
// reaches the server by its code, with no "No set selected." box.
TEST_F(QuerySend, TickedSetIsSent) {
    const StepLine* pick = run_->step("pickicon 1564 Steel");
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->ok) << pick->detail;
    // The selected sets list shows it.
    const StepLine* chosen = run_->step("count 1753");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->detail, "1 rows \"Steel\"");
    const StepLine* send = run_->step("mark \"sets sent\"");
    ASSERT_NE(send, nullptr);
    std::string boxes;
    for (const StepLine& s : run_->steps())
        for (const std::string& l : during(s, "modal msgbox")) boxes += l + "\n";
    EXPECT_EQ(boxes.find("No set selected"), std::string::npos) << boxes;
    EXPECT_EQ(sent("SelectCompaniesByClassification"),
              (std::vector<std::string>{
                  "SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0101} -usersets{}"}))
        << lines(run_->sent_commands());
}

// "Index Value" ticked under its opened group "Index Numbers", with the
// dialog's dates, is sent (the box "Please reduce some selections" used to
// refuse it: the demo's list was of the grouped pages' kind).
TEST_F(QuerySend, TickedIndexIndicatorIsSent) {
    for (const char* words : {"gridclick 1327 \"Index Numbers\" 1", "gridclick 1327 \"Index Value\" 2"}) {
        const StepLine* s = run_->step(words);
        ASSERT_NE(s, nullptr) << words;
        EXPECT_TRUE(s->ok) << words << ": " << s->detail;
    }
    const StepLine* send = run_->step("mark \"index sent\"");
    ASSERT_NE(send, nullptr);
    bool after = false;
    for (const StepLine& s : run_->steps()) {
        after = after || s.words.rfind("open \"Index Numbers\"", 0) == 0;
        if (after) {
            EXPECT_TRUE(during(s, "modal msgbox").empty()) << s.words << ": " << lines(s.during);
        }
        if (s.words == "mark \"index sent\"") break;
    }
    const std::vector<std::string> sent = QuerySend::sent("QueryOnIndexNumbers");
    ASSERT_EQ(sent.size(), 1u) << lines(run_->sent_commands());
    EXPECT_NE(sent[0].find(" -exprlist{Index Value|"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(" -refyear{T} -outyear{AP}"), std::string::npos) << sent[0];
}

// A tab text with braces is refused with a message naming the braces, and
// no rename reaches the server.
TEST_F(QuerySend, RenameWithBracesIsExplained) {
    const StepLine* rename = run_->step("command 33003");
    ASSERT_NE(rename, nullptr);
    const std::vector<std::string> boxes = during(*rename, "modal msgbox");
    ASSERT_EQ(boxes.size(), 1u) << lines(rename->during);
    EXPECT_NE(boxes[0].find("cannot contain the braces"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("-> answer IDOK"), std::string::npos) << boxes[0];
    for (const std::string& c : run_->sent_commands())
        EXPECT_EQ(c.find("RenameSheet"), std::string::npos) << c;
}

TEST_F(QuerySend, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(QuerySend, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(lines(run_->pending_lines()), "");
    EXPECT_EQ(lines(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace querysend
