// Faults after the login, on the roads a user takes once the program is
// up: a query sent, the queue asked for its outputs, a master fetched for
// a dialog, an output downloaded into the Output View (from the Output
// Downloader and from the planner's queue page) and a report run.
// One client run a fault kind serves every road: while the run goes on,
// the test puts the fault in the stand-in's rules just before a road and
// takes it out once the program has answered it, so each fault meets one
// road at a time and the next road finds a working server again.
// Each road ends in the program's own message, the program goes on working
// (the road taken again succeeds) and nothing queued or saved is lost: no
// output is acknowledged while a fault is in place, none twice, and every
// query the program sent is queued once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "client.h"

namespace afterlogin {

using e2e::ClientRun;
using e2e::slurp;

// A road: the rule lines that pick its requests, the drive lines that
// make the program ask, and the lines that take the road again and see it
// succeed once the server works.
struct Road {
    const char* name;
    const char* match;  // rule lines matching the road's requests
    const char* act;    // drive lines that take the road (the fault in place)
    const char* again;  // drive lines that take it again and wait for its success
    const char* says;   // the message box the fault ends in ("{why}": the fault's word for it)
};

// A fault: the rule lines that give it.
struct Fault {
    const char* name;
    const char* reply;
    const char* roads;             // the roads it meets, blank separated
    const char* connections = "";  // more lines of the settings' [Connections]
    // What a failed output download blames: the connection when it broke
    // off, the server when it answered with an error or with bytes that
    // are no output.
    const char* why = "Connection Loss";
    // The longest a road's message may take once the road is taken, and
    // the client's whole run.
    int answer_secs = 60;
    int run_secs = 280;
    // A message box every road shows for the fault ("" none), and the roads
    // that show only it (their own message would say the same again).
    const char* alsosays = "";
    const char* onlyalso = "";
};

const Fault kFaults[] = {
    // The server answers with an error status (the downloader tries its
    // other profiles first), or with bytes that are not the protocol's
    // answer but hold both marker lines of a reply file.
    {"Status500", "status 500\nbody Internal Server Error\n", "send poll download masters report planner", "",
     "a Server Error"},
    {"Garbage", "body STATUS\\x00\\xff==\\nDATA2\\nDATA0\\n\\x01\\x02garbage\n",
     "send poll download masters report planner", "", "a Server Error"},
    {"Dropped", "cut\nbody DATA0\\nSTATUS=OK\\nDATA2\\n0123456789abcdef0123456789abcdef\n",
     "send poll download masters report planner"},
    {"ServerGone", "drop\n", "send poll download masters report planner"},
    // A reply that never comes within the shortest time-out the settings
    // offer (one minute): each road waits its minute out, and the server
    // link says it timed out (for the queue that is the whole message).
    {"Timeout", "delay 100000\n", "send poll download masters report planner",
     "Con_Timeout(secs)=10\nTimeout(minutes)=1\n", "a Time-out", 150, 900,
     "Download Operation timed out!\nPlease increase the Timeout duration in settings and try again.",
     "poll"},
};

const Road kRoads[] = {
    // A query sent: its dialog's Send to new OSC; sent again, the note of
    // success shows.
    {"send", "field work up\nfield type query\n",
     "open \"Dividend Declarations\"\n"
     "wait ready 90\n"
     "wait window \"Send to &new OS\" 60\n"
     "click 1463\n",
     "click 1463\n"
     "wait window \"triggered successfully\" 10\n",
     "Failed to trigger 'Companies by Dividend Declarations' query.\nUnable to connect to Merovanix Server!"},
    // The queue asked for new outputs (New Outputs); asked again, the
    // output of the query sent is offered.
    {"poll", "field type alloutqf\n", "command 32870\n",
     "command 32870\n"
     "wait dialog \"Output Downloader\" 60\n"
     "wait rows 1001 1 \"Output Downloader\" 30\n",
     "Failed to download the new outputs.\nUnable to connect to Merovanix Server!"},
    // The offered output downloaded (Continue); offered again and
    // downloaded, it reaches the Output View as a sheet of its own.
    {"download", "field type rcs\n",
     "click 1003 \"Output Downloader\"\n"
     "wait nodialog \"Output Downloader\" 150\n",
     "command 32870\n"
     "wait dialog \"Output Downloader\" 60\n"
     "wait rows 1001 1 \"Output Downloader\" 30\n"
     "click 1003 \"Output Downloader\"\n"
     "wait nodialog \"Output Downloader\" 60\n"
     "wait sheets 2 60\n",
     "[dm000002] file download failed due to {why}"},
    // A query dialog opened for the first time fetches its masters; opened
    // again, it loads them.
    {"masters", "field type version\n",
     "open \"Mergers & Acquisitions\"\n"
     "wait ready 90\n",
     "open \"Mergers & Acquisitions\"\n"
     "wait ready 90\n"
     "wait window \"Send to &new OS\" 60\n",
     "CRITICAL ERRORS:\n - Failed to download master files relevant to 'Companies by Mergers and "
     "Acquisitions'.\nPlease click on the Query Name again to attempt a reload!"},
    // A company's balance sheet run in the report viewer (picked while
    // the company handed over comes a second time, which must not swallow
    // the pick); run again, it shows.
    {"report", "field type genrep\n",
     "open \"Select Company by Name\"\n"
     "wait ready 90\n" E2E_HAND_OVER_DEMO_STEEL "tab \"Report Viewer\"\n"
     "wait ready 60\n"
     "command 32809\n"
     "wait ready 30\n"
     "front\n"
     "key 1160 \"{Up}\"\n"
     "wait items 1201 1 \"\" 30\n"
     "pick 1046 \"Balance Sheet\"\n"
     "wait ready 60\n",
     "pick 1046 \"Balance Sheet\"\n"
     "wait report \"balsheet\" 60\n",
     "Failed to load the report 'Balance Sheet' of 'DEMO STEEL LTD.'.\nUnable to connect to Merovanix "
     "Server!"},
    // A query's output downloaded from the planner's queue page: the
    // default query of "Mergers & Acquisitions" sent (its masters came on
    // the masters road), the page refreshed until it shows the output
    // done and ticked as new, then Download; downloaded again, it reaches
    // the Output View as a sheet of its own.
    {"planner", "field type rcs\n",
     "open \"Mergers & Acquisitions\"\n"
     "wait ready 90\n"
     "wait window \"Send to &new OS\" 60\n"
     "click 1463\n"
     "wait ready 60\n"
     "tab \"Commands History\"\n"
     "wait ready 30\n"
     "click 1169\n"  // Refresh
     "wait ready 60\n"
     "wait queuedone 3 60\n"
     "queue\n"
     "click 1004\n"  // Download
     "wait ready 60\n",
     "tab \"Commands History\"\n"
     "wait ready 30\n"
     "click 1004\n"
     "wait ready 60\n"
     "wait sheets 3 60\n",
     "[dm000003] file download failed due to {why}"},
};

// The steps of one run: the start-up's waiting output continued, then
// every road armed, taken, lifted and taken again.
std::vector<Road> roads_of(const Fault& f) {
    std::vector<Road> out;
    const std::string names = std::string(" ") + f.roads + " ";
    for (const Road& r : kRoads)
        if (names.find(std::string(" ") + r.name + " ") != std::string::npos) out.push_back(r);
    return out;
}

std::string drive(const std::string& signal, const Fault& f) {
    std::string d = e2e::kTakeWaitingOutput;
    for (const Road& r : roads_of(f)) {
        d += std::string("mark \"arm ") + r.name + "\"\n";
        d += "wait file \"" + signal + "\" \"armed " + r.name + "\" 30\n";
        d += r.act;
        d += std::string("mark \"taken ") + r.name + "\"\n";
        d += "wait file \"" + signal + "\" \"lifted " + r.name + "\" 150\n";
        d += r.again;
        d += std::string("mark \"again ") + r.name + "\"\n";
    }
    d += "exit\n"
         "pause 15000\n"
         "close main\n";
    return d;
}

const char kResponder[] =
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    "msgbox * \"\" -> answer IDOK\n";

// What the program showed on one road while the fault was in place.
struct Seen {
    std::vector<std::string> lines;             // transcript lines between the arm and the lift
    bool answered = false;                      // a message box came
    std::vector<standin::Recorded> requests{};  // what the stand-in received meanwhile
};

// The client still runs (an ended one is left for finish() to reap).
bool alive(const ClientRun& run) {
    if (run.pid() == 0) return false;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(run.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

bool append(const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::app);
    out << line << "\n";
    return static_cast<bool>(out.flush());
}

// The message boxes a road shows under the fault, as the transcript
// quotes them.
std::vector<std::string> boxes_of(const Fault& f, const Road& r) {
    std::vector<std::string> boxes;
    if (*f.alsosays) boxes.push_back(e2e::quoted(f.alsosays));
    if ((std::string(" ") + f.onlyalso + " ").find(std::string(" ") + r.name + " ") == std::string::npos)
        boxes.push_back(e2e::quoted(e2e::replaced(r.says, "{why}", f.why)));
    return boxes;
}

// A message box saying says among the lines.
bool shown(const std::vector<std::string>& lines, const std::string& says) {
    for (const std::string& l : lines)
        if (l.find("modal msgbox") != std::string::npos && l.find(says) != std::string::npos) return true;
    return false;
}

// The transcript's lines from from on, but for the texts and the windows
// made and destroyed.
std::vector<std::string> linesfrom(const std::string& t, std::size_t from) {
    std::vector<std::string> lines;
    std::size_t p = from;
    while (p < t.size()) {
        std::size_t e = t.find('\n', p);
        if (e == std::string::npos) e = t.size();
        const std::string line = t.substr(p, e - p);
        if (line.rfind("text ", 0) != 0 && line.rfind("created ", 0) != 0 && line.rfind("destroyed ", 0) != 0)
            lines.push_back(line);
        p = e + 1;
    }
    return lines;
}

// Watches the running client: arms a road's fault when the drive asks,
// lifts it once the road was taken and every message box the fault gives
// it came (or a limit passed), until the client ends.
std::map<std::string, Seen> steer(ClientRun& run, const Fault& f, const std::string& signal) {
    std::map<std::string, Seen> seen;
    using clock = std::chrono::steady_clock;
    for (const Road& r : roads_of(f)) {
        const std::string arm = std::string("mark \"arm ") + r.name + "\"";
        const std::string taken = std::string("mark \"taken ") + r.name + "\"";
        auto until = clock::now() + std::chrono::seconds(200);
        const auto answer = std::chrono::seconds(f.answer_secs);
        std::string t;
        while (clock::now() < until && alive(run) &&
               (t = run.transcript_now()).find(arm) == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::size_t from = t.find(arm);
        if (from == std::string::npos) break;
        std::string err;
        const std::size_t before = run.requests_now().size();
        const std::string rule = std::string("rule\n") + r.match + f.reply;
        EXPECT_TRUE(run.server()->add_rules_text(rule, &err)) << err;
        append(signal, std::string("armed ") + r.name);
        // The fault answered: the road taken, and its message boxes after
        // the arming (a box the road's own step answered comes before the
        // mark; one from a later task soon after it; a road may show two,
        // one after the other).
        until = clock::now() + std::max(answer, std::chrono::seconds(150));
        const std::vector<std::string> boxes = boxes_of(f, r);
        bool done = false;
        while (clock::now() < until && alive(run) && !done) {
            t = run.transcript_now();
            const std::size_t at = t.find(taken, from);
            // Once the road is taken its message has a limited time to
            // come: a 500 is tried on every connection profile first, which
            // a loaded machine takes its time over.
            if (at != std::string::npos && until - clock::now() > answer) until = clock::now() + answer;
            done = at != std::string::npos;
            if (done) {
                const std::vector<std::string> lines = linesfrom(t, from);
                for (const std::string& says : boxes) done = done && shown(lines, says);
            }
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        run.server()->clear_rules();
        Seen& s = seen[r.name];
        s.answered = done;
        const std::vector<standin::Recorded> all = run.requests_now();
        if (all.size() > before)
            s.requests.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        s.lines = linesfrom(t, from);
        append(signal, std::string("lifted ") + r.name);
    }
    return seen;
}

class AfterLoginFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(AfterLoginFaults, EachRoadSaysSoAndWorksAgain) {
    const Fault& f = GetParam();
    const std::string name = std::string("afterlogin_") + f.name;
    const std::string signal = std::string(MX_E2E_WORK) + "/" + name + ".signal";
    std::filesystem::remove(signal);
    append(signal, "start");
    ClientRun run(
        {name, kResponder, drive(signal, f), "", std::chrono::seconds(f.run_secs), "", f.connections});
    ASSERT_TRUE(run.start()) << run.why();
    const std::map<std::string, Seen> seen = steer(run, f, signal);
    ASSERT_TRUE(run.finish()) << run.why();
    std::printf("e2e after-login fault %s: %lld ms, status %d\n", f.name, run.run_ms(), run.status());
    for (const auto& [road, s] : seen) {
        std::printf("  road %s: %s\n", road.c_str(), s.answered ? "message" : "no message");
        for (const std::string& l : s.lines) std::printf("    %s\n", l.c_str());
    }
    for (const auto& r : run.requests())
        std::printf("  req %lld %d %s %s %s %s\n", static_cast<long long>(r.time_usec / 1000), r.status,
                    r.field("work").c_str(), r.field("type").c_str(), r.field("filename").c_str(),
                    r.field("guide").substr(0, 60).c_str());
    // The run: every step did its work, the program ended by its Exit.
    EXPECT_FALSE(run.timed_out()) << run.transcript();
    EXPECT_EQ(run.status(), 0) << run.output().substr(0, 4000);
    EXPECT_EQ(run.sanitizer_report(), "");
    EXPECT_EQ(run.failed_steps(), "");
    std::string unexpected;
    for (const std::string& l : run.lines_matching("-> unexpected ")) unexpected += l + "\n";
    EXPECT_EQ(unexpected, "");
    // Each road ended in the program's message for the fault, and nothing
    // was acknowledged while the fault was in place.
    for (const Road& r : roads_of(f)) {
        const auto it = seen.find(r.name);
        ASSERT_NE(it, seen.end()) << r.name << " was not taken";
        for (const std::string& says : boxes_of(f, r))
            EXPECT_TRUE(shown(it->second.lines, says)) << r.name << ": no message box " << says << ":\n"
                                                       << e2e::joined(it->second.lines);
        for (const auto& q : it->second.requests)
            EXPECT_NE(q.field("work"), "sd")
                << r.name << ": acknowledged under the fault: " << q.field("guide");
    }
    // No output acknowledged twice: the one the fault met is acknowledged
    // once it came.
    std::map<std::string, int> acks;
    for (const auto& q : run.requests())
        if (q.field("work") == "sd" && q.status == 200) ++acks[q.field("guide")];
    for (const auto& [guide, n] : acks) EXPECT_EQ(n, 1) << guide;
    if (seen.count("download")) {
        EXPECT_EQ(acks.count("-cmdkey[2]"), 1u) << "the output the fault met, once it came";
    }
    if (seen.count("planner")) {
        EXPECT_EQ(acks.count("-cmdkey[3]"), 1u) << "the planner's output the fault met, once it came";
    }
    // The query sent once the fault was lifted is queued once; the one the
    // fault met is not queued. No command is queued twice.
    const std::vector<std::string> sent = run.sent_commands();
    ASSERT_FALSE(sent.empty());
    std::map<std::string, int> queued;
    for (const auto& rec : run.server()->brain().queue()) ++queued[rec.command];
    EXPECT_EQ(queued[sent.back()], 1) << sent.back();
    for (const auto& [command, n] : queued) EXPECT_LE(n, 1) << command;
    // The sheet of the start-up's output, downloaded before the faults, is
    // as the server gave it.
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(run.folder() + "/home", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file != "demo1.f" && file != "demo1.v") continue;
        EXPECT_EQ(slurp(it->path().string()), slurp(run.folder() + "/fixture/results/" + file)) << it->path();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AfterLoginFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

}  // namespace afterlogin
