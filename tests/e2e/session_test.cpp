// One whole session of the client as a user drives it: the login, the
// demo's waiting output continued into the output view, every service of
// the core installed, every navigator entry opened and its default query
// sent, then a few entries with choices made in their dialogs (the
// commands compared at the stand-in byte for byte), their outputs fetched
// through the output queue into the output view, then the program's own
// Exit. Nothing in the run may meet an unexpected modal window, a
// "pending:" service or a sanitizer report.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "client.h"

namespace {

using e2e::ClientRun;
using e2e::StepLine;

// The entries whose dialogs cannot open yet: the demo data set lacks their
// master files (the demo masters are being made); each is an expected
// failure until then, and an entry that opens cleanly must leave the list.
const std::set<std::string> kMastersMissing = {};

// Entries whose dialogs send a command once a few choices are made: the
// steps after the dialog opened and before New (1463). Their commands
// follow the default queries in default_queries.txt, in this order.
struct QueryChoice {
    const char* entry;
    const char* steps;
};
const QueryChoice kQueryChoices[] = {
    // Searched by announcement date instead of the ex-dividend date.
    {"Dividend Declarations", "click 1725\n"},
    // Targets instead of acquirers, of mergers instead of share deals.
    {"Mergers & Acquisitions", "click 1024\nclick 1040\n"},
    // The "Query On Name" tab: a product's alias searched within the
    // names, every name found added (the alias and the product's own).
    {"Products & Raw Materials", "key 1248 \"{Right}\"\ntype 1168 \"BILLETS\"\nclick 1262\nclick 1175\n"},
};

std::string session_drive() {
    std::string d =
        "mark \"started\"\n"
        // The demo account's waiting output, continued as the smoke run does.
        "wait dialog \"Output Downloader\" 150\n"
        "wait rows 1001 1 \"Output Downloader\" 30\n"
        "click 1003 \"Output Downloader\"\n"
        "wait nodialog \"Output Downloader\" 60\n"
        "wait ready 150\n"
        "wait sheets 1 60\n"
        "cell 3 2\n"
        "services\n"
        "snapshot\n"
        "navigator click 1463\n"
        "wait ready 90\n";
    for (const QueryChoice& c : kQueryChoices)
        d += std::string("mark \"choices\"\nopen \"") + c.entry + "\"\nwait ready 90\n" + c.steps +
             "click 1463\nwait ready 90\n";
    // The outputs of the commands sent, fetched through the output queue.
    d += "mark \"outputs\"\n"
         "command 32870\n"
         "wait dialog \"Output Downloader\" 60\n"
         "wait rows 1001 1 \"Output Downloader\" 30\n"
         "click 1003 \"Output Downloader\"\n"
         "wait nodialog \"Output Downloader\" 60\n"
         "wait ready 90\n"
         "wait sheets 2 60\n"
         "cell 3 2\n"
         "snapshot\n"
         "exit\n"
         // Should Exit leave the program running, the user's close box ends
         // the session after a while, so the leak check still sees all of it
         // (and ExitCommandEndsTheProgram fails on the mark).
         "pause 10000\n"
         "mark \"still running after Exit\"\n"
         "close main\n";
    return d;
}

// The default query of an entry with nothing chosen: the dialog's own
// check tells the user what to choose.
constexpr char kValidation[] =
    // The notifier the client starts shows its desktop alert of the demo's
    // new output.
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    "msgbox * \"\" \"[6]\" -> answer IDOK\n"
    "msgbox * \"\" \"[13]\" -> answer IDOK\n"
    "msgbox * \"\" \"[31]\" -> answer IDOK\n"
    "msgbox * \"\" \"Select at least one\" -> answer IDOK\n"
    "msgbox * \"\" \"Please select at least one industry\" -> answer IDOK\n"
    "msgbox * \"\" \"Select one question\" -> answer IDOK\n"
    "msgbox * \"\" \"[7]\" -> answer IDOK\n"
    "msgbox * \"\" \"[17]\" -> answer IDOK\n"
    // The demo's waiting output at start-up, and the outputs asked for.
    "dialog 332 \"\" -> show\n";

// Faults the suite has shown and others are mending: printed, not failed,
// until they are gone (then take them off).
const std::vector<const char*> kSessionKnownFaults = {};

bool session_known(const std::string& line) {
    for (const char* k : kSessionKnownFaults)
        if (line.find(k) != std::string::npos) return true;
    return false;
}

std::string session_read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class Session : public e2e::SharedRun<Session> {
protected:
    static void SetUpTestSuite() {
        if (!start({"session", kValidation, session_drive(), "", std::chrono::seconds(270), ""})) return;
        const StepLine* started = run_->step("mark");
        const StepLine* ready = run_->step("wait ready");
        if (started) std::printf("e2e timing: start to login dialog %lld ms\n", started->at);
        if (started && ready) std::printf("e2e timing: login to ready %lld ms\n", ready->at - started->at);
        long long total = 0, most = 0;
        int n = 0;
        for (const StepLine& s : run_->steps())
            if (s.words.rfind("open ", 0) == 0) total += s.ms, most = std::max(most, s.ms), ++n;
        if (n)
            std::printf("e2e timing: open a query dialog %lld ms on average, %lld ms at most (%d)\n",
                        total / n, most, n);
    }
};

std::string session_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST_F(Session, LogsInAndGetsReady) {
    const StepLine* ready = run_->step("wait ready");
    ASSERT_NE(ready, nullptr) << run_->transcript();
    EXPECT_TRUE(ready->ok) << ready->detail << "\n" << session_lines(ready->during);
    bool lg = false, lgwr = false;
    for (const auto& r : run_->requests()) {
        lg = lg || r.field("work") == "lg";
        lgwr = lgwr || r.field("work") == "lgwr";
    }
    EXPECT_TRUE(lg && lgwr);
}

TEST_F(Session, EveryServiceOfTheCoreIsASubsystems) {
    const StepLine* s = run_->step("services");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->ok) << s->detail;
}

TEST_F(Session, EveryNavigatorEntryOpensItsDialog) {
    int opened = 0;
    for (const StepLine& s : run_->steps()) {
        if (s.words.rfind("open ", 0) != 0) continue;
        std::string entry = s.words.substr(5);
        if (entry.size() >= 2 && entry.front() == '"') entry = entry.substr(1, entry.size() - 2);
        std::string trouble;
        if (!s.ok) trouble = "failed " + s.detail;
        for (const std::string& line : s.during)
            if (line.find("-> unexpected ") != std::string::npos && !session_known(line))
                trouble += "\n  " + line;
        const bool expected = kMastersMissing.count(entry) > 0;
        if (expected) {
            EXPECT_FALSE(trouble.empty()) << entry << " opens cleanly now: take it off kMastersMissing";
            continue;
        }
        EXPECT_TRUE(trouble.empty()) << entry << ": " << trouble;
        ++opened;
    }
    EXPECT_GE(opened, 1);
}

TEST_F(Session, DefaultQueriesReachTheStandInAsBuilt) {
    std::string expected;
    std::istringstream golden(session_read(std::string(MX_E2E_SOURCE) + "/default_queries.txt"));
    for (std::string line; std::getline(golden, line);)
        if (!line.empty() && line[0] != '#') expected += line + "\n";
    std::string got;
    for (const std::string& c : run_->sent_commands()) got += c + "\n";
    EXPECT_EQ(got, expected);
}

// Every choice made sends its command (the bytes are the golden file's).
TEST_F(Session, EveryChoiceSendsACommand) {
    std::size_t next = 0;
    bool choosing = false;
    std::string entry;
    for (const StepLine& s : run_->steps()) {
        if (s.words == "mark choices") choosing = true;
        if (s.words == "mark outputs") break;
        if (!choosing) continue;
        if (s.words.rfind("open ", 0) == 0) {
            entry = s.words.substr(5);
            EXPECT_TRUE(s.ok) << s.words << ": " << s.detail;
        }
        if (s.words != "click 1463") continue;
        ASSERT_LT(next, std::size(kQueryChoices));
        EXPECT_EQ(entry, std::string("\"") + kQueryChoices[next].entry + "\"");
        std::string modal;
        for (const std::string& line : s.during)
            if (line.rfind("modal msgbox", 0) == 0) modal += "\n  " + line;
        EXPECT_TRUE(s.ok && modal.empty()) << entry << ": " << s.detail << modal;
        ++next;
    }
    EXPECT_EQ(next, std::size(kQueryChoices));
}

// The demo's waiting output at start-up and the outputs of the commands
// sent come through the output queue into the output view: the sheet in
// front names a demo company in its first data row (row 3: the indicator
// names and the headings above it; column 2: column 1 holds the codes).
TEST_F(Session, OutputsReachTheOutputView) {
    int cells = 0;
    for (const StepLine& s : run_->steps()) {
        if (s.words != "cell 3 2") continue;
        ++cells;
        EXPECT_TRUE(s.ok) << s.detail;
        EXPECT_EQ(s.detail.rfind("\"Demo ", 0), 0u) << s.detail;
    }
    EXPECT_EQ(cells, 2);
}

TEST_F(Session, NoUnexpectedModalWindow) {
    std::string outside;
    for (const StepLine& s : run_->steps()) {
        if (s.words.rfind("open ", 0) == 0) continue;  // told per entry
        for (const std::string& line : s.during) {
            if (line.find("-> unexpected ") == std::string::npos) continue;
            if (session_known(line))
                std::printf("e2e known fault (%s): %s\n", s.words.c_str(), line.c_str());
            else
                outside += s.words + ": " + line + "\n";
        }
    }
    EXPECT_EQ(outside, "");
}

TEST_F(Session, NoOperationIsPending) { EXPECT_EQ(session_lines(run_->pending_lines()), ""); }

TEST_F(Session, NoSanitizerReport) { EXPECT_EQ(run_->sanitizer_report(), ""); }

TEST_F(Session, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    const StepLine* exit = run_->step("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->ok) << exit->detail;
    EXPECT_NE(run_->debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
}

// File > Exit (57665) has no handler on the program's route yet: enable
// this once it has.
TEST_F(Session, ExitCommandEndsTheProgram) {
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace
