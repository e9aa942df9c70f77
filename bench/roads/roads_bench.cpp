// The roads of a whole client run, timed from the black box's transcript of
// the real client (built with the drive) against the demo stand-in, whose
// queue also holds a finished output of 100,000 rows by 12 columns:
// - roads_start: the client's start to its login dialog, against the start
//   of a bare Qt window (this program started again with --bare-window:
//   an application, a shown window, the end) timed the same way;
//   informational, target <= 30.
// - roads_load100k: Continue in the output downloader, which downloads the
//   demo's waiting outputs (four companies, and the 100,000 rows) and loads
//   them into the output view's grid, against a raw read of the same sheet
//   pair (every cell read and formatted); target <= 12.
// - roads_ready and roads_query: the login to the start-up's end (the
//   downloader's offer of the waiting outputs) and opening a query dialog
//   ("Identity Indicators"), printed against the bare window's start;
//   informational, target <= 30.
// Best of the rounds (MX_ROADS_ROUNDS, default 3). With --check the
// program exits 1 when a ratio misses its target.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "client.h"
#include "common/benchutil.h"
#include "common/sheetread.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

namespace {

constexpr int kcols = 12;

int rows() { return static_cast<int>(mxbench::envsize("MX_ROADS_ROWS", 100000)); }

// A company sheet pair as the output grid loads them: two fixed rows and
// columns, one header row and column.
bool writepair(const std::string& base) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    if (w.load() != 0) return false;
    w.setfr(2);
    w.setfc(2);
    w.sethr(1);
    w.sethc(1);
    w.applyspec();
    w.sethead(0, 0);
    for (int c = 2; c < kcols; ++c) {
        w.setst(0, c, ("ind" + std::to_string(c)).c_str());
        w.setst(1, c, ("Indicator " + std::to_string(c)).c_str());
    }
    mxbench::xorshift rnd{0x51ED270B27A4D1C3ull};
    for (int r = 2; r < rows() + 2; ++r) {
        w.setst(r, 0, std::to_string(100000 + r).c_str());
        w.setst(r, 1, ("Company " + std::to_string(r * 7919 % 100003)).c_str());
        for (int c = 2; c < kcols; ++c) {
            std::uint32_t x;
            rnd.fill(&x, sizeof x);
            if (c % 2)
                w.setsd(r, c, (x % 1000000) / 100.0);
            else
                w.setsl(r, c, static_cast<std::int32_t>(x % 100000));
        }
    }
    return w.save(0) == 0;
}

// The baseline: every cell of the pair read and formatted.
std::size_t readall(const std::string& base) { return mxbench::sheettexts(base).size(); }

// The big output in the run's fixture: its sheet pair among the results
// and a finished record in the queue the stand-in loads.
std::string addbig(const std::string& fixture) {
    if (!writepair(fixture + "/results/big100k")) return "cannot write the 100,000-row pair";
    std::ofstream q(fixture + "/queues/outq.txt", std::ios::app);
    q << "SOCU\ncmdkey=2\ncommand=QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||Rs. Crore} "
         "-refyear{202503}\n"
         "qtcmdtxt=Annual Financial Statements: 100,000 rows\nstatus=OK\nerrormsg=\n"
         "cmdwork=-work{displaydata} -outdata{|big100k|Company Sheet|Annual Financial Statements|0}\n"
         "time=20260105 10:16:02|20260105 10:16:09\ndbupdttime=20260105_101609\nEOCU\n";
    return q ? "" : "cannot add the queue record";
}

const char kDrive[] =
    "mark \"started\"\n"
    "wait dialog \"Output Downloader\" 150\n"
    "pause 3000\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 300\n"
    "wait ready 120\n"
    "open \"Identity Indicators\"\n"
    "wait ready 90\n"
    "exit\n"
    "pause 15000\n"
    "close main\n";

struct roadtimes {
    double start = 0, ready = 0, load = 0, query = 0;  // seconds
};

roadtimes clientrun(int round) {
    e2e::RunSpec spec;
    spec.name = "bench" + std::to_string(round);
    spec.responder =
        "dialog 332 \"\" -> show\n"
        "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
        "msgbox * \"\" \"[6]\" -> answer IDOK\n";
    spec.drive = kDrive;
    spec.limit = std::chrono::seconds(600);
    spec.prepare = &addbig;
    e2e::ClientRun run(spec);
    if (!run.run()) mxbench::fail("the run could not be made: %s", run.why().c_str());
    for (const e2e::StepLine& s : run.steps())
        if (!s.ok) mxbench::fail("step \"%s\" failed: %s", s.words.c_str(), s.detail.c_str());
    const e2e::StepLine* started = run.step("mark");
    const e2e::StepLine* cont = run.step("click 1003");
    const e2e::StepLine* offered = run.step("wait dialog");
    const e2e::StepLine* open = run.step("open ");
    if (!started || !cont || !offered || !open) mxbench::fail("the transcript lacks steps");
    roadtimes t;
    t.start = started->at / 1000.0;
    t.ready = (offered->at - started->at) / 1000.0;
    t.load = cont->ms / 1000.0;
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
    mxbench::scratch dir("roads");
    const std::string base = dir.path("big100k");
    if (!writepair(base)) mxbench::fail("cannot write %s", base.c_str());

    double bare = 1e30, raw = 1e30;
    roadtimes best{1e30, 1e30, 1e30, 1e30};
    for (int round = 0; round < rounds; ++round) {
        bare = std::min(bare, barewindow(argv[0]));
        raw = std::min(raw, mxbench::seconds([&] { readall(base); }));
        const roadtimes t = clientrun(round);
        best.start = std::min(best.start, t.start);
        best.ready = std::min(best.ready, t.ready);
        best.load = std::min(best.load, t.load);
        best.query = std::min(best.query, t.query);
    }
    const std::vector<mxbench::pairline> lines = {
        {"roads_start (start to login dialog / bare window)", 30.0, best.start, bare},
        {"roads_ready (login to start-up end / bare window)", 30.0, best.ready, bare},
        {"roads_load100k (Continue, 100,000 rows / raw read)", 12.0, best.load, raw},
        {"roads_query (open a query dialog / bare window)", 30.0, best.query, bare},
    };
    return mxbench::report(lines, check);
}
