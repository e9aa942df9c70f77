// Every ribbon command of every view, once, in one session: the output
// view with the demo's waiting output in it, the report viewer with a
// company the query builder handed it, a new worksheet, the history and
// planner, and the query builder with a dialog open; each tab swept with
// its window in front. Dialogs the commands open are answered as a user
// who changes his mind; a message box no rule expects, a "pending:"
// service or a sanitizer report fails, and the run ends through Exit
// while the query builder's print preview shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client.h"

namespace {

using e2e::ClientRun;
using e2e::StepLine;

// The tabs in the order they are swept, each with the steps that put its
// window in front with something in it, and the commands the sweep leaves
// to the end of the tab (they close what the others work on, or change
// the ribbon: print preview).
struct RibbonTab {
    const char* name;
    const char* before;
    const char* shown;   // the wait, once the tab is up, for its window's content
    const char* except;  // command ids run after the sweep, in this order
    const char* view;    // the class of the tab's own view, which must hold the focus
    int swept;           // the commands the sweep runs (buttons and checks, not menus)
    int enabled;         // of these, the ones enabled with the tab's window in front
};
const RibbonTab kRibbonTabs[] = {
    // The sheet the demo's waiting output left in the output view.
    {"Output View", "", "", "57609 32921 32925 32887", "coutview", 64, 28},
    // The company the query builder's list handed the report windows.
    {"Report Viewer",
     "open \"Select Company by Name\"\nwait ready 90\nkey 1168 \"Demo\"\nclick 1262\n"
     "wait items 1160 1 \"\" 30\nkey 1160 \"{Down}\"\nwait ready 90\n",
     // The chart plotter in front holds the company handed over.
     "wait items 1159 1 \"\" 30\n", "57609", "crepview", 40, 20},
    {"Work Sheet", "tab \"Work Sheet\"\ncommand 0xE100\nwait ready 60\n", "", "57609", "casview", 70, 61},
    {"Commands History", "", "", "", "cbtplview", 14, 8},
    {"Query Builder", "open \"Dividend Declarations\"\nwait ready 90\n", "", "57609", "cqdview", 14, 13},
};

// The three quoted texts of a "front" step's detail: the ribbon's tab, the
// window in front and the focused view's class.
std::vector<std::string> front_words(const std::string& detail) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < detail.size(); ++at) {
        if (detail[at] != '"') continue;
        std::string word;
        for (++at; at < detail.size() && detail[at] != '"'; ++at) {
            if (detail[at] == '\\' && at + 1 < detail.size()) ++at;
            word += detail[at];
        }
        out.push_back(word);
    }
    return out;
}

std::string ribbon_drive() {
    std::string d =
        "wait dialog \"Output Downloader\" 150\n"
        "wait rows 1001 1 \"Output Downloader\" 30\n"
        "click 1003 \"Output Downloader\"\n"
        "wait nodialog \"Output Downloader\" 60\n"
        "wait ready 150\n"
        "wait sheets 1 60\nwait active 10\nwait focused 10\nfront\n";
    for (const RibbonTab& t : kRibbonTabs) {
        d += std::string("mark \"") + t.name + "\"\n" + t.before + "tab \"" + t.name + "\"\n" + t.shown +
             "wait ready 60\nwait active 10\nwait focused 10\nfront\nsnapshot\n";
        std::string except = t.except;
        d += "sweep \"" + std::string(t.name) + "\"" + (except.empty() ? "" : " except " + except) +
             "\nwait ready 60\n";
        for (std::size_t at = 0; at < except.size();) {
            std::size_t end = except.find(' ', at);
            if (end == std::string::npos) end = except.size();
            const std::string id = except.substr(at, end - at);
            d += "command " + id + "\nwait ready 60\n";
            // The preview ends through its own Close button, but the last
            // one is left showing: Exit ends the program from it.
            if (id == "57609")
                d += &t == &std::end(kRibbonTabs)[-1] ? "snapshot\n"
                                                      : "snapshot\nclick 0xE300\nwait ready 60\n";
            at = end + 1;
        }
    }
    d += "exit\n"
         "pause 10000\n"
         "mark \"still running after Exit\"\n"
         "close main\n";
    return d;
}

// The demo's waiting output shown at start-up (the session's own rules
// close it), the notifier's desktop alert of it.
constexpr char kRibbonFirst[] =
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n";

// After the session's own rules: windows the commands open are answered
// as a user who changes his mind. A message box a command shows beyond
// these is unexpected and fails the suite.
constexpr char kRibbonAnswers[] =
    // What the commands say when there is nothing for them to work on.
    "msgbox * \"\" \"No new outputs to show!\" -> answer IDOK\n"
    "msgbox * \"\" \"No selection to sort on.\" -> answer IDOK\n"
    "msgbox * \"\" \"Please select a command from batch to export to planner!\" -> answer IDOK\n"
    // The output sheet's Copy, Delete Row and Delete Column with nothing
    // selected.
    "msgbox * \"\" \"Please select content to copy\" -> answer IDOK\n"
    "msgbox * \"\" \"Please select row to delete.\" -> answer IDOK\n"
    "msgbox * \"\" \"Please select column to delete.\" -> answer IDOK\n"
    "file * \"\" -> answer IDCANCEL\n"
    "print * \"\" -> answer IDCANCEL\n"
    "colour * \"\" -> answer IDCANCEL\n"
    "folder * \"\" -> answer IDCANCEL\n"
    "menu * \"\" -> command 0\n"
    "dialog * \"\" -> answer IDCANCEL\n";

// Faults the sweep has shown that are not mended yet: the command and a
// part of the transcript line; printed, not failed, until they are gone.
struct RibbonFault {
    const char* command;  // the ribbonclick/command step's id
    const char* line;     // a part of the unexpected line
};
const std::vector<RibbonFault> kRibbonRibbonFaults = {};

bool ribbon_known(const std::string& words, const std::string& line) {
    for (const RibbonFault& k : kRibbonRibbonFaults)
        if ((!*k.command || words.find(k.command) != std::string::npos) &&
            line.find(k.line) != std::string::npos)
            return true;
    return false;
}

class Ribbon : public e2e::SharedRun<Ribbon> {
protected:
    static void SetUpTestSuite() {
        start({"ribbon", kRibbonFirst, ribbon_drive(), "", std::chrono::seconds(270), kRibbonAnswers});
    }
};

// Every tab step of the drive ran (each tab swept, and the worksheet's
// tab brought up before its New), and every sweep ran its commands.
TEST_F(Ribbon, EveryTabIsSweptWithItsWindowInFront) {
    int tabs = 0, sweeps = 0;
    for (const StepLine& s : run_->steps()) {
        const bool tab = s.words.rfind("tab ", 0) == 0, sweep = s.words.rfind("sweep ", 0) == 0;
        if (!tab && !sweep) continue;
        EXPECT_TRUE(s.ok) << s.words << ": " << s.detail;
        if (sweep && sweeps < static_cast<int>(std::size(kRibbonTabs))) {
            EXPECT_EQ(s.detail, std::to_string(kRibbonTabs[sweeps].swept) + " commands") << s.words;
        }
        tabs += tab, sweeps += sweep;
    }
    int written = 0;
    const std::string drive = ribbon_drive();
    for (std::size_t at = 0; (at = drive.find("\ntab \"", at)) != std::string::npos; ++at) ++written;
    EXPECT_EQ(tabs, written);
    EXPECT_EQ(tabs, static_cast<int>(std::size(kRibbonTabs)) + 1);
    EXPECT_EQ(sweeps, static_cast<int>(std::size(kRibbonTabs)));
}

// The tab shown belongs to the window in front, whose view holds the focus:
// after the start-up, where Continue in the Output Downloader brings the
// output window forward, and before each sweep (the output view's tab was
// seen with the query window in front, so its commands were disabled).
TEST_F(Ribbon, TheTabShownIsTheWindowInFront) {
    const RibbonTab* tab = &kRibbonTabs[0];  // the start-up's: the output's
    int fronts = 0;
    for (const StepLine& s : run_->steps()) {
        for (const RibbonTab& t : kRibbonTabs)
            if (s.words == std::string("mark \"") + t.name + "\"") tab = &t;
        if (s.words != "front") continue;
        ++fronts;
        std::printf("e2e ribbon front: %s\n", s.detail.c_str());
        const std::vector<std::string> w = front_words(s.detail);
        ASSERT_EQ(w.size(), 3u) << s.detail;
        const bool right = w[0].rfind(tab->name, 0) == 0 && !w[1].empty() && w[2] == tab->view;
        if (!right)
            ADD_FAILURE() << "step " << s.number << ": not the window of " << tab->name << " (" << tab->view
                          << ") in front: " << s.detail;
    }
    EXPECT_EQ(fronts, static_cast<int>(std::size(kRibbonTabs)) + 1);
}

TEST_F(Ribbon, EveryCommandRunsWithoutAnUnexpectedModal) {
    int ran = 0, disabled = 0;
    std::string trouble;
    // Per tab: the commands its sweep ran and found disabled.
    std::vector<std::pair<int, int>> pertab(std::size(kRibbonTabs));
    std::size_t tab = 0;
    for (const StepLine& s : run_->steps()) {
        for (std::size_t i = 0; i < std::size(kRibbonTabs); ++i)
            if (s.words == std::string("mark \"") + kRibbonTabs[i].name + "\"") tab = i;
        const bool click = s.words.rfind("ribbonclick ", 0) == 0, command = s.words.rfind("command ", 0) == 0;
        if (!click && !command) continue;
        if (!s.ok) trouble += s.words + ": " + s.detail + "\n";
        const bool off = s.detail.find(" disabled") != std::string::npos;
        if (off)
            ++disabled;
        else
            ++ran;
        if (click) ++(off ? pertab[tab].second : pertab[tab].first);
        for (const std::string& line : s.during) {
            if (line.find("-> unexpected ") == std::string::npos) continue;
            if (ribbon_known(s.words, line))
                std::printf("e2e ribbon known fault (%s %s): %s\n", s.words.c_str(), s.detail.c_str(),
                            line.c_str());
            else
                trouble += s.words + " " + s.detail + ": " + line + "\n";
        }
    }
    std::printf("e2e ribbon: %d commands ran, %d disabled\n", ran, disabled);
    for (std::size_t i = 0; i < std::size(kRibbonTabs); ++i)
        std::printf("e2e ribbon sweep of %s: %d enabled, %d disabled\n", kRibbonTabs[i].name, pertab[i].first,
                    pertab[i].second);
    int swept = 0;
    for (std::size_t i = 0; i < std::size(kRibbonTabs); ++i) {
        EXPECT_EQ(pertab[i].first, kRibbonTabs[i].enabled) << kRibbonTabs[i].name << ": enabled";
        EXPECT_EQ(pertab[i].first + pertab[i].second, kRibbonTabs[i].swept) << kRibbonTabs[i].name;
        swept += kRibbonTabs[i].swept;
    }
    // The sweeps' commands and the drive's own (those each tab left to its
    // end, the worksheet's New).
    int written = 0;
    const std::string drive = ribbon_drive();
    for (std::size_t at = 0; (at = drive.find("\ncommand ", at)) != std::string::npos; ++at) ++written;
    EXPECT_EQ(ran + disabled, swept + written);
    EXPECT_EQ(trouble, "");
}

TEST_F(Ribbon, NoUnexpectedModalOutsideTheCommands) {
    std::string trouble;
    for (const StepLine& s : run_->steps()) {
        if (s.words.rfind("ribbonclick ", 0) == 0 || s.words.rfind("command ", 0) == 0) continue;
        for (const std::string& line : s.during)
            if (line.find("-> unexpected ") != std::string::npos && !ribbon_known(s.words, line))
                trouble += s.words + ": " + line + "\n";
    }
    EXPECT_EQ(trouble, "");
}

TEST_F(Ribbon, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(Ribbon, NoOperationIsPending) {
    std::string lines;
    for (const std::string& l : run_->pending_lines()) lines += l + "\n";
    EXPECT_EQ(lines, "");
}

TEST_F(Ribbon, NoSanitizerReport) { EXPECT_EQ(run_->sanitizer_report(), ""); }

TEST_F(Ribbon, EndsThroughExit) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    const StepLine* exit = run_->step("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->ok) << exit->detail;
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
    EXPECT_NE(run_->debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
}

}  // namespace
