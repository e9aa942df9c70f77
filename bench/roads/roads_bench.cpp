// The roads of a whole client run, timed from the black box's transcript of
// the real client (built with the drive) against the demo stand-in, whose
// queue also holds a finished output of 100,000 rows by 12 columns
// (MX_ROADS_ROWS rows; tests/e2e/bigoutput.h):
// - roads_start: the client's start to its login dialog, against the start
//   of a bare Qt window (this program started again with --bare-window:
//   an application, a shown window, the end) timed the same way;
//   informational, target <= 30.
// - roads_load100k: the user's wait from Continue in the output downloader,
//   which downloads the demo's waiting outputs (four companies, and the
//   100,000 rows) and loads them into the output view's grid, until the
//   big sheet is in front with its rows, against a raw read of the same
//   sheet pair (every cell read and formatted); target <= 4 (under a
//   second on a machine whose raw read takes a quarter of one).
// - roads_ready: the login to the start-up's end (the downloader's offer
//   of the waiting outputs), against the bare window's start; target <= 8
//   (a quarter of a second where the bare window takes 30 ms: instant for a
//   server on the same machine). Of the 0.17-0.22 s it takes, the start-up's
//   wait notice stands 50 ms by design, the 19 requests of the start-up
//   (each its own connection, TLS resumed) take 45-80 ms and the windows
//   opened after the login 60-90 ms.
// - roads_query: opening a query dialog ("Identity Indicators"), against
//   the bare window's start; informational, target <= 30.
// - roads_load1m: the Continue road with an output of 1,000,000 rows
//   (MX_ROADS_BIG rows; 0 leaves it out), one client run after the rounds,
//   against a raw read of that pair; informational, target <= 10: it shows
//   how the road grows past the sizes a user waits for.
// Best of the rounds (MX_ROADS_ROUNDS, default 3). With --check the
// program exits 1 when a ratio misses its target.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bigoutput.h"
#include "client.h"
#include "common/benchutil.h"
#include "common/sheetread.h"

namespace {

int rows() { return static_cast<int>(mxbench::envsize("MX_ROADS_ROWS", 100000)); }
int bigrows() {
    const char* v = std::getenv("MX_ROADS_BIG");
    return v && std::atoll(v) <= 0 ? 0 : static_cast<int>(mxbench::envsize("MX_ROADS_BIG", 1000000));
}

// The baseline: every cell of the pair read and formatted.
std::size_t readall(const std::string& base) { return mxbench::sheettexts(base).size(); }

const char kDrive[] =
    "mark \"started\"\n"
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 2 \"Output Downloader\" 60\n"
    "pause 3000\n"
    "mark \"continue\"\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 600\n"
    "wait sheets 2 600\n"
    "mark \"shown\"\n"
    "wait ready 120\n"
    "open \"Identity Indicators\"\n"
    "wait ready 90\n"
    "exit\n"
    "pause 15000\n"
    "close main\n";

struct roadtimes {
    double start = 0, ready = 0, load = 0, query = 0;  // seconds
};

roadtimes clientrun(int round, int nrows) {
    e2e::RunSpec spec;
    spec.name = "bench" + std::to_string(round);
    spec.responder =
        "dialog 332 \"\" -> show\n"
        "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
        "msgbox * \"\" \"[6]\" -> answer IDOK\n";
    spec.drive = kDrive;
    spec.limit = std::chrono::seconds(1200);
    spec.prepare = [nrows](const std::string& fixture) { return e2e::add_big_output(fixture, nrows); };
    e2e::ClientRun run(spec);
    if (!run.run()) mxbench::fail("the run could not be made: %s", run.why().c_str());
    for (const e2e::StepLine& s : run.steps())
        if (!s.ok) mxbench::fail("step \"%s\" failed: %s", s.words.c_str(), s.detail.c_str());
    const e2e::StepLine* started = run.step("mark started");
    const e2e::StepLine* cont = run.step("mark continue");
    const e2e::StepLine* shown = run.step("mark shown");
    const e2e::StepLine* offered = run.step("wait dialog");
    const e2e::StepLine* open = run.step("open ");
    if (!started || !cont || !shown || !offered || !open) {
        // How the client ended and what it wrote last, to tell a crash or
        // a stall from a drive that went another way.
        const auto tail = [](const std::string& text) {
            return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
        };
        std::fprintf(stderr, "client status %d%s\n-- transcript (end):\n%s\n-- client output (end):\n%s\n",
                     run.status(), run.timed_out() ? " (timed out)" : "", tail(run.transcript()).c_str(),
                     tail(run.output()).c_str());
        mxbench::fail("the transcript lacks the step %s", !started   ? "\"mark started\""
                                                          : !offered ? "\"wait dialog\""
                                                          : !cont    ? "\"mark continue\""
                                                          : !shown   ? "\"mark shown\""
                                                                     : "\"open\"");
    }
    roadtimes t;
    t.start = started->at / 1000.0;
    t.ready = (offered->at - started->at) / 1000.0;
    t.load = (shown->at - cont->at) / 1000.0;
    t.query = open->ms / 1000.0;
    return t;
}

// This program started again as a bare Qt window: fork to its end.
double barewindow(const char* self) {
    const auto t0 = mxbench::steady::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(self, self, "--bare-window", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) mxbench::fail("the bare window did not end well");
    return mxbench::elapsed(t0, mxbench::steady::now());
}

int showbare(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(800, 600);
    w.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc > 1 && std::string(argv[1]) == "--bare-window") return showbare(argc, argv);
    const bool check = mxbench::takeflag(argc, argv, "--check");
    const int rounds = static_cast<int>(mxbench::envsize("MX_ROADS_ROUNDS", 3));
    // The client runs live in folders named by their round: a second
    // program run at the same time (two benchmark runs side by side) would
    // wipe them under this one's clients, so it waits for this one to end.
    std::filesystem::create_directories(MX_E2E_WORK);
    const int lock = ::open(MX_E2E_WORK "/.roads-lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) mxbench::fail("cannot lock %s", MX_E2E_WORK);
    mxbench::scratch dir("roads");
    const std::string base = dir.path("big100k");
    if (!e2e::write_big_pair(base, rows())) mxbench::fail("cannot write %s", base.c_str());

    double bare = 1e30, raw = 1e30;
    roadtimes best{1e30, 1e30, 1e30, 1e30};
    for (int round = 0; round < rounds; ++round) {
        bare = std::min(bare, barewindow(argv[0]));
        raw = std::min(raw, mxbench::seconds([&] { readall(base); }));
        const roadtimes t = clientrun(round, rows());
        best.start = std::min(best.start, t.start);
        best.ready = std::min(best.ready, t.ready);
        best.load = std::min(best.load, t.load);
        best.query = std::min(best.query, t.query);
    }
    std::vector<mxbench::pairline> lines = {
        {"roads_start (start to login dialog / bare window)", 30.0, best.start, bare},
        {"roads_ready (login to start-up end / bare window)", 8.0, best.ready, bare},
        {"roads_load100k (Continue, 100,000 rows / raw read)", 4.0, best.load, raw},
        {"roads_query (open a query dialog / bare window)", 30.0, best.query, bare},
    };
    if (bigrows() > 0) {
        const std::string bigbase = dir.path("big1m");
        if (!e2e::write_big_pair(bigbase, bigrows())) mxbench::fail("cannot write %s", bigbase.c_str());
        const double bigraw = mxbench::seconds([&] { readall(bigbase); });
        const roadtimes t = clientrun(rounds, bigrows());
        lines.push_back({"roads_load1m (Continue, 1,000,000 rows / raw read)", 10.0, t.load, bigraw});
    }
    return mxbench::report(lines, check);
}
