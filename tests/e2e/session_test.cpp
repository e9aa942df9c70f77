// One whole session of the client as a user drives it: the login, the
// demo's waiting output continued into the output view, every service of
// the core installed, every navigator entry opened and its query run with
// nothing chosen (refused by the dialog's own check, or its default query
// sent), then a few entries with choices made in their dialogs (the
// commands compared at the stand-in byte for byte), their outputs fetched
// through the output queue into the output view, then the program's own
// Exit. Nothing in the run may meet an unexpected modal window, a
// "pending:" service or a sanitizer report.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "client.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

namespace {

using e2e::ClientRun;
using e2e::StepLine;

// The query dialog's own check with nothing chosen: "No %s selected." [6],
// "To execute this query at least one %s should be selected..." [13], the
// indicator's [31].
std::string nothing(const std::string& what) { return "No " + what + " selected. [6]"; }
std::string atleast(const std::string& what) {
    return "To execute this query at least one " + what +
           " should be selected.\nPlease select at least one " + what + " and execute the query again. [13]";
}
const std::string kNoIndicator =
    "To execute this query at least one indicator should be selected.\nPlease select one or more "
    "indicators and execute the query again. [31]";

// Every navigator entry in navigator order, the button that runs its query
// (New, 1463, where the dialog has one) and what it says with nothing
// chosen; "" where the default query is sent (default_queries.txt). The
// aggregates' "Generate Aggregate" (1107) stays disabled until indicators
// are chosen: their query with nothing chosen is "Check Availability".
struct NavigatorEntry {
    const char* entry;
    int button;
    std::string refusal;
};
const NavigatorEntry kEntries[] = {
    {"Select Company by Name", 1463, nothing("company")},
    {"Select Companies in Pre-defined Sets", 1463, nothing("set")},
    // The batch explorer's Execute.
    {"Execute Zant / User Batches", 1061, nothing("batch")},
    {"Address", 1463,
     "To execute this query select at least one State/District or enter Pincode/s, or a text pattern to "
     "search in  Address. [17]"},
    {"Year of Incorporation", 1463,
     "To execute this query at least one entry of a year in yyyy format is required.\nMake valid entries in "
     "the From/To boxes provided. [7]"},
    {"Identity Indicators", 1463, kNoIndicator},
    {"Ownership Classification", 1463, atleast("ownership group")},
    {"Equity Ownership", 1463, kNoIndicator},
    {"Equity Holding of Promoters & Major Investors", 1463, nothing("Promoter/Major Investor")},
    {"Name of Director / Manager", 1463, nothing("Director/Manager")},
    {"Designation of Director / Manager", 1463, atleast("Designation category")},
    {"Committee Name & Designation", 1463,
     atleast("Committee Name or Director Name or Director designation")},
    {"Bankers, Auditors & Registrars", 1463, nothing("Bankers")},
    {"Subsidiaries", 1463, nothing("Subsidiaries")},
    {"Board Meetings", 1463, atleast("Meeting purpose")},
    {"Related Party Transactions", 1463, nothing("Party type or Indicator")},
    {"Annual Financial Statements", 1463, kNoIndicator},
    {"Annual Financial Statements - Ind AS", 1463, kNoIndicator},
    {"Interim Financial Statements", 1463, kNoIndicator},
    {"Financial Statements - Combined", 1463, kNoIndicator},
    {"Industry-wise Exposure of Banks", 1463,
     "Please select at least one industry\nOR\nPlease select some expression with valid range."},
    {"RBI Approval of ECB", 1463,
     atleast("Instrument or Approval Route or some expression with valid range")},
    {"Credit Ratings", 1463, nothing("agency")},
    {"Schedule of Investments", 1463, atleast("company")},
    // The filters' option is on at the start: no set, and no filter chosen.
    {"Aggregate Annual Financial Statements", 1100, atleast("Industry or Ownership or Index code")},
    {"Aggregate Interim Financial Statements", 1100, atleast("Industry or Ownership or Index code")},
    {"Stock Prices & Ratios", 1463, kNoIndicator},
    {"Bulk & Block Deals", 1463, kNoIndicator},
    {"Dividend Declarations", 1463, ""},
    {"Index Constituents", 1463, atleast("Index")},
    {"Changes in Capital", 1463, "Select one question"},
    {"Location of Plants", 1463, atleast("Products/Services or Location")},
    {"Main Product / Services Group", 1463, "Select at least one Product Name or NIC Name."},
    {"Products & Raw Materials", 1463, nothing("product")},
    {"Structured Search on Products & Raw Materials Groups", 1463, atleast("group name")},
    {"Business Segments", 1463, atleast("Product/Services")},
    {"Energy Consumption", 1463, atleast("Source of Energy")},
    {"Product-wise Energy Consumption", 1463, atleast("Product or Source of Energy")},
    {"Capital Expenditure Projects", 1463, atleast("Industry")},
    {"Mergers & Acquisitions", 1463, ""},
    {"Additions & Updations", 1463, atleast("information type")},
    {"Select Indices by Name", 1463, nothing("index")},
    {"Index Numbers", 1463, kNoIndicator},
};

static_assert(std::size(kEntries) == 43, "the navigator has 43 entries");

// What a query sent shows while its button's step runs.
constexpr char kSentMark[] = "Synchronizing command at server...";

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
    // The demo account's waiting output, continued as the smoke run does.
    std::string d = std::string(e2e::kTakeWaitingOutput) +
                    "cell 3 2\n"
                    "services\n"
                    "snapshot\n"
                    "entries\n";
    // Every entry opened and its query run with nothing chosen.
    for (const NavigatorEntry& e : kEntries) {
        d += std::string("open \"") + e.entry + "\"\nwait ready 90\n";
        // The aggregates' Generate Aggregate, disabled, does nothing.
        if (e.button == 1100) d += "click 1107\n";
        d += "click " + std::to_string(e.button) + "\nwait ready 90\n";
    }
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

// The program's navigator is the table's, entry for entry.
TEST_F(Session, TheTableHoldsEveryNavigatorEntry) {
    const StepLine* s = run_->step("entries");
    ASSERT_NE(s, nullptr);
    std::string want = std::to_string(std::size(kEntries)) + " entries";
    for (const NavigatorEntry& e : kEntries) want += " " + e2e::quoted(e.entry);
    EXPECT_EQ(s->detail, want);
}

// Every entry's dialog opens cleanly, and its query with nothing chosen
// is refused by the dialog's own check, which says so in a message box of
// its own words and sends nothing; the entries whose defaults are queries
// send them (and say nothing).
TEST_F(Session, EveryNavigatorEntryOpensAndRunsItsQuery) {
    const std::vector<StepLine>& steps = run_->steps();
    std::size_t at = 0;
    for (const NavigatorEntry& e : kEntries) {
        SCOPED_TRACE(e.entry);
        // The transcript quotes a step's words that hold blanks.
        const std::string open = std::string("open ") + e2e::quoted(e.entry),
                          bare = std::string("open ") + e.entry;
        while (at < steps.size() && steps[at].words != open && steps[at].words != bare) ++at;
        ASSERT_LT(at, steps.size()) << "not opened";
        const StepLine& opened = steps[at];
        EXPECT_TRUE(opened.ok) << opened.detail;
        for (const std::string& line : opened.during)
            EXPECT_EQ(line.find("-> unexpected "), std::string::npos) << line;
        // The button's step, after the wait for the loaded dialog (and the
        // aggregates' disabled Generate Aggregate).
        const std::string click = "click " + std::to_string(e.button);
        std::size_t c = at + 1;
        for (; c < steps.size() && steps[c].words.rfind("open ", 0) != 0; ++c) {
            if (steps[c].words.rfind("click ", 0) != 0) continue;
            EXPECT_TRUE(steps[c].ok) << steps[c].words << ": " << steps[c].detail;
            std::string modal;
            bool sent = false;
            for (const std::string& line : steps[c].during) {
                if (line.rfind("modal ", 0) == 0 && !e2e::notifier_alert(line)) modal += line + "\n";
                sent = sent || line.find(kSentMark) != std::string::npos;
            }
            if (steps[c].words != click) {
                EXPECT_EQ(modal, "") << steps[c].words;
                EXPECT_FALSE(sent) << steps[c].words;
                continue;
            }
            if (e.refusal.empty()) {
                EXPECT_EQ(modal, "");
                EXPECT_TRUE(sent) << "the default query was not sent";
            } else {
                EXPECT_EQ(modal, "modal msgbox 0 \"\" " + e2e::quoted(e.refusal) + " -> answer IDOK\n");
                EXPECT_FALSE(sent) << "a query was sent with nothing chosen";
            }
            break;
        }
        EXPECT_LT(c, steps.size()) << "no " << click << " after the dialog opened";
        at = c;
    }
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

// What the output view shows of a sheet pair of the stand-in: the text of
// the sheet's cell (row, col) and its size, as a "cell" step tells them
// ("\"TEXT\" of ROWSxCOLS"; grid row 1 and column 1 are the sheet's row
// and column 0); "" when the pair cannot be read.
std::string shown_cell(const std::string& base, int row, int col) {
    chfvkv::cffvf files((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs sheet(&files);
    if (sheet.load() != 0) return "";
    sheet.sethead(0, 0);
    char text[512] = "";
    if (sheet.getst(text, row - 1, col - 1) < 0) return "";
    std::string out =
        e2e::quoted(text) + " of " + std::to_string(sheet.nrows()) + "x" + std::to_string(sheet.ncols());
    sheet.save(0);
    return out;
}

// The demo's waiting output at start-up and the outputs of the commands
// sent come through the output queue into the output view: the sheet in
// front shows the stand-in's result in its first data row (row 3: the
// indicator names and the headings above it; column 2: column 1 holds the
// codes), at the result's size: first the waiting output, then the output
// of the last command sent (the newest result: the last one fetched).
TEST_F(Session, OutputsReachTheOutputView) {
    const std::string results = run_->folder() + "/standin/results/";
    std::string newest;
    for (const auto& f : std::filesystem::directory_iterator(results)) {
        const std::string name = f.path().stem().string();
        if (f.path().extension() == ".f" && name.rfind("dm", 0) == 0 && name > newest) newest = name;
    }
    ASSERT_FALSE(newest.empty()) << "no result computed";
    const std::string want[] = {shown_cell(results + "demo1", 3, 2), shown_cell(results + newest, 3, 2)};
    std::size_t cells = 0;
    for (const StepLine& s : run_->steps()) {
        if (s.words != "cell 3 2") continue;
        ASSERT_LT(cells, std::size(want));
        EXPECT_TRUE(s.ok) << s.detail;
        EXPECT_EQ(s.detail, want[cells]) << (cells ? newest : "demo1");
        ++cells;
    }
    EXPECT_EQ(cells, std::size(want));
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

TEST_F(Session, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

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
