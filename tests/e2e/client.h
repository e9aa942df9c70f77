#pragma once
// One run of the real client of this build against the stand-in with the
// demo data set: a fresh work folder, the stand-in in this process, the
// client's home with its settings, the black box's responder and drive
// scripts, the client started as its own process and awaited, then what
// it left behind (transcript, output, debug logs, the stand-in's record).
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server/standin.h"

namespace e2e {

// A file's bytes ("" when it cannot be read).
std::string slurp(const std::string& path);
// Writes the file anew with these bytes; false when it could not be written.
bool spill(const std::string& path, const std::string& bytes);
// The lines, each ended by a line feed.
std::string joined(const std::vector<std::string>& lines);
// The text with every occurrence of what replaced by with.
std::string replaced(std::string text, const std::string& what, const std::string& with);
// The text in quotes as the transcript writes it (\" \\ \n \r \t escaped;
// other control characters are not expected in a message).
std::string quoted(const std::string& text);

// Whether LibreOffice's soffice is at hand (a suite that reads its
// workbooks back skips without it).
bool have_soffice();
// The rows of the workbook's first sheet as LibreOffice reads it (its
// headless conversion to CSV, written under scratch with a profile of its
// own there), each without its line end; empty when it cannot be read.
std::vector<std::string> workbook_rows(const std::string& book, const std::string& scratch);

// The values of a saved worksheet's bytes, in order: its records are a
// 1-byte type, a 4-byte little-endian length and the bytes, the value
// records of type 11. A record cut short ends the list.
std::vector<std::string> worksheet_values(const std::string& bytes);

// The notifier's desktop alert of the demo's new output: the notifier the
// client starts is a process of its own (its hidden main dialog 102),
// which shows the alert whenever its check finds the output, so the
// alert's line may fall into any step of a run. The responders answer it;
// a step's checks of the client's own windows pass it over.
bool notifier_alert(const std::string& line);

// Pieces of a drive that takes the demo's outputs into the output view:
// the responder (the Output Downloader shown, the notifier's alert
// answered); the start, which takes the demo's waiting output and waits for
// its sheet; New Outputs asked for and the output offered taken, until the
// output view holds `sheets` sheets; and Exit, after which a program still
// running leaves its mark.
extern const char kOutputsResponder[];
extern const char kTakeWaitingOutput[];
std::string take_new_output(int sheets);
extern const char kExitSteps[];
class ClientRun;
// The report requests' (type "genrep") guides, each as its options of the
// keys given ("-report_code{" ...), "KEY...}" joined by blanks, in order;
// a guide lacking one reads "? GUIDE".
std::vector<std::string> report_options(const ClientRun& run, std::initializer_list<const char*> keys);
// The detail of the nth step whose words start with prefix ("" none;
// "failed " before the detail of a step that failed).
std::string step_detail(const ClientRun& run, const std::string& prefix, int nth = 0);
// The numbers of a series in a "charts all" detail ("TITLE[N]=a,b,...").
std::vector<double> chart_series(const std::string& charts, const std::string& title);
// In the Select Company by Name dialog in front: Demo Steel found and
// handed to the report windows. A literal, so that a drive written as one
// constant can take it in.
#define E2E_HAND_OVER_DEMO_STEEL  \
    "key 1168 \"Demo Steel\"\n"   \
    "click 1262\n"                \
    "wait items 1160 1 \"\" 30\n" \
    "key 1160 \"{Down}\"\n"       \
    "wait ready 90\n"
// The same, then the Report Viewer's plotter in front with its Price and
// Volume chart drawn.
#define E2E_DEMO_STEEL_PRICE_CHART     \
    E2E_HAND_OVER_DEMO_STEEL           \
    "tab \"Report Viewer\"\n"          \
    "wait ready 60\n"                  \
    "wait items 1159 1 \"\" 30\n"      \
    "pick 1334 \"Price and Volume\"\n" \
    "wait ready 60\n"                  \
    "wait charted 1 10\n"
// One navigator entry's road: marked by its name, opened, its steps (the
// last sends its query), New Outputs taken until the output view holds
// `sheets` sheets, and the sheet in front read (cells).
std::string entry_road(const std::string& entry, const std::string& steps, int sheets);

// The detail a "cells" step writes of these rows ("ROWSxCOLS", then each
// row's cells quoted, a " |" before each row).
std::string cells_text(const std::vector<std::vector<std::string>>& rows);
// A "cells" detail parted at " | ": the size, then a line a row.
std::vector<std::string> cells_lines(const std::string& detail);
class ClientRun;
// Compares the sheet the first "cells" step after the mark read with the
// rows expected: the size, then row by row (so a difference names its
// row), then the whole.
void expect_cells(const ClientRun& run, const std::string& mark,
                  const std::vector<std::vector<std::string>>& rows);
// The layout cell of a demo sheet of companies (codes in column 0, names
// in column 1, the data from row 2 and column 2).
extern const char kCompanyLayout[];

struct RunSpec {
    std::string name;                 // the work folder's name under the suite's root
    std::string responder;            // extra responder rules, before the session's own
    std::string drive;                // the drive script ("{transcript}": the transcript's path)
    std::string rules;                // stand-in rules (tests/server/README.md), "" none
    std::chrono::seconds limit{150};  // the client is stopped after this
    std::string fallback;             // responder rules after the session's own
    std::string connections{};        // more "key=value" lines of the ini's [Connections]
    // Changes the run's copy of the demo fixture before the stand-in loads
    // it (more results, queue records); "" or why not.
    std::function<std::string(const std::string& fixture)> prepare{};
    // The demo's time to answer a queued command. None by default: a
    // queued command is answered when the queue is next asked for, so a
    // drive that sends and then asks for its output finds it however fast
    // the client runs (a fixed time let a Release build ask too early).
    int demo_delay_ms = 0;
    // Files in the client's home before it starts (path under the home,
    // contents), as an earlier session left them.
    std::vector<std::pair<std::string, std::string>> homefiles{};
    // Variables of the client's environment over the run's own (a real
    // display: "DISPLAY" and "QT_QPA_PLATFORM" "xcb").
    std::vector<std::pair<std::string, std::string>> env{};
    // A later start of the same user: the work folder of the run of this
    // name keeps its home (settings, user folders, what the last run left
    // there); the stand-in starts anew with a fresh copy of the fixture.
    bool again = false;
    // The host of the stand-in's addresses in the settings' [Server]
    // section (access point, probes, articles, home page).
    std::string serverhost = "127.0.0.1";
    // The first connection profile of the settings; the stand-in's
    // placeholders ({http}, {proxy} ...) are replaced.
    std::string profile1 = "-type{Direct}";
};

struct StepLine {
    int number = 0;
    std::string words;  // the step as the transcript shows it
    bool ok = false;
    std::string detail;  // after "ok " or "failed "
    long long ms = 0;    // the step's time
    long long at = 0;    // since the drive was read
    // The transcript's other lines written while the step ran (after the
    // previous step's line), windows of snapshots left out.
    std::vector<std::string> during;
};

class ClientRun {
public:
    explicit ClientRun(RunSpec spec);
    ~ClientRun();
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // Sets up, starts and awaits the client; false with why() when the run
    // could not be made (the client's own failures are for the checks).
    bool run();
    // The same in two halves, for a test that acts on the running client:
    // start() sets up and starts it (false with why()); finish() awaits its
    // end, stopping it once the limit has passed since the start, and reads
    // what it left. finish() without a start answers false.
    bool start();
    bool finish();
    // The running client's process id (0 before the start and after the end).
    int pid() const { return pid_; }
    // The transcript as written so far.
    std::string transcript_now() const;
    // The stand-in's record so far.
    std::vector<standin::Recorded> requests_now() const;
    const std::string& why() const { return why_; }

    int status() const { return status_; }  // exit status, or 128 + signal
    bool timed_out() const { return timed_out_; }
    long long run_ms() const { return run_ms_; }
    const std::string& transcript() const { return transcript_; }
    const std::string& output() const { return output_; }  // standard output and error
    // Both debug logs (before and after the login) joined.
    const std::string& debuglog() const { return debuglog_; }
    const std::vector<standin::Recorded>& requests() const { return requests_; }
    const std::vector<StepLine>& steps() const { return steps_; }
    const std::string& folder() const { return folder_; }
    standin::Server* server() { return server_.get(); }

    // The transcript lines that are not the drive's own or the window list's.
    std::vector<std::string> lines_matching(const std::string& part) const;
    // The modal windows no responder rule expected, a line each
    // ("WORDS: LINE", the step they came up in); "" when there were none.
    std::string unexpected_modals() const;
    // The steps that failed, a line each ("WORDS: WHY"), but for the mark a
    // drive writes when the program is still running after its Exit.
    std::string failed_steps() const;
    // The first step whose words start with prefix, or null.
    const StepLine* step(const std::string& prefix) const;
    // The commands of every query file the client sent, in order (one entry
    // a command line between DATA0 and DATA2).
    std::vector<std::string> sent_commands() const;
    // The same of the stand-in's record so far (while the client runs).
    std::vector<std::string> sent_commands_now() const;
    // The commands sent whose first word is verb, in order.
    std::vector<std::string> commands(const std::string& verb) const;
    // The one command of the verb sent, else how many were.
    std::string one_command(const std::string& verb) const;
    // The first "cells" step after the drive's mark of that name (mark
    // "NAME" or mark NAME), or null.
    const StepLine* cells_after(const std::string& mark) const;
    // Sanitizer reports in the client's output ("" none).
    std::string sanitizer_report() const;
    // Lines "pending: ..." of the debug logs.
    std::vector<std::string> pending_lines() const;

private:
    RunSpec spec_;
    std::string why_, folder_, transcript_, output_, debuglog_;
    std::unique_ptr<standin::Server> server_;
    std::vector<standin::Recorded> requests_;
    std::vector<StepLine> steps_;
    int status_ = -1;
    int pid_ = 0;
    std::chrono::steady_clock::time_point started_{};
    bool timed_out_ = false;
    long long run_ms_ = 0;
};

// The transcript's drive lines ("drive N WORDS -> ok|failed ... (MS ms) @T").
std::vector<StepLine> parse_steps(const std::string& transcript);

// A road of a drive: the steps after its mark ("mark \"NAME\"" or "mark
// NAME") up to the next mark, in order (none when the mark is missing).
std::vector<const StepLine*> road_steps(const ClientRun& run, const std::string& mark);
// The details of the road's steps whose words start with prefix, in order.
std::vector<std::string> road_details(const ClientRun& run, const std::string& mark,
                                      const std::string& prefix);

// The run ended by its Exit: in time, with status 0, no sanitizer report,
// and the program gone before the drive's mark after Exit.
void expect_ended_by_exit(const ClientRun& run);

// The fixture of a suite whose tests all read one program run: the suite's
// SetUpTestSuite makes it with start(), every test first asks that it was
// made. Suite is the fixture itself, so each suite has its own run.
template <class Suite>
class SharedRun : public ::testing::Test {
protected:
    // Makes and awaits the run, prints its time and status; false when it
    // could not be made.
    static bool start(RunSpec spec) {
        const std::string name = spec.name;
        run_ = new ClientRun(std::move(spec));
        made_ = run_->run();
        if (made_)
            std::printf("e2e %s: %lld ms in all, status %d%s\n", name.c_str(), run_->run_ms(), run_->status(),
                        run_->timed_out() ? " (timed out)" : "");
        return made_;
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(made_) << run_->why(); }
    static inline ClientRun* run_ = nullptr;
    static inline bool made_ = false;
};

}  // namespace e2e
