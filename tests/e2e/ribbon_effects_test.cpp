// Ribbon commands run where they are enabled, each with its effect read
// back, in one session: a new worksheet takes typed entries, which Undo,
// Redo, Cut and Paste change and the decimal buttons show otherwise; the
// report windows' company list loses the company Clear Selected Companies
// names; Clear Report Cache empties the report folder. Each road sits
// between its own marks, and every one of its steps must do its work.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client.h"

namespace {

using e2e::StepLine;

constexpr char kEffectsDrive[] =
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 1 60\n"
    // A new worksheet with three entries typed.
    "mark \"worksheet\"\n"
    "tab \"Work Sheet\"\n"
    "wait front casview 30\n"
    "command 0xE100\n"  // New
    "wait front casview 10\n"
    "wait wscell 1 1 \"\" 10\n"
    "focus\n"
    "key 0 \"12{Enter}30{Enter}12.5{Enter}\"\n"
    "wait wscell 3 1 \"12.5\" 30\n"
    // Undo takes back the last entry only, Redo brings it again.
    "mark \"undo\"\n"
    "command 0xE12B\n"
    "wait wscell 3 1 \"\" 10\n"
    "wscell 2 1\n"
    "mark \"redo\"\n"
    "command 0xE12C\n"
    "wait wscell 3 1 \"12.5\" 10\n"
    // Cut empties the cell; Paste puts its value where the cursor is.
    "mark \"cut\"\n"
    "select 1 1 1 1\n"
    "command 0xE123\n"
    "wait wscell 1 1 \"\" 10\n"
    "select 1 2 1 2\n"
    "command 0xE125\n"
    "wait wscell 1 2 \"12\" 10\n"
    // The decimals shown of a number: one more, then two fewer.
    "mark \"decimals\"\n"
    "select 3 1 3 1\n"
    "cellshown 3 1\n"
    "command 32805\n"  // Increase Decimal
    "cellshown 3 1\n"
    "command 32772\n"  // Decrease Decimal
    "command 32772\n"
    "cellshown 3 1\n"
    "wscell 3 1\n"
    // A company handed to the report windows, then cleared from their list.
    "mark \"companies\"\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "key 1168 \"Demo\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "key 1160 \"{Down}\"\n"
    "wait ready 90\n"
    "tab \"Report Viewer\"\n"
    "wait items 1159 1 \"\" 30\n"
    "wait ready 60\n"
    "count 1159 \"\"\n"
    "listselect 1159 0 0 \"\"\n"
    "cmdstate 32831\n"
    "command 32831\n"  // Clear Selected Companies
    "wait ready 30\n"
    "count 1159 \"\"\n"
    // The cached reports deleted: the command has nothing left to clear.
    "mark \"report cache\"\n"
    "cmdstate 32810\n"
    "command 32810\n"  // Clear Report Cache
    "cmdstate 32810\n"
    "mark \"done\"\n"
    "exit\n"
    "pause 10000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

// The demo's waiting output shown at start-up, the notifier's desktop
// alert of it; any other window is unexpected.
constexpr char kEffectsFirst[] =
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n";

class RibbonEffects : public e2e::SharedRun<RibbonEffects> {
protected:
    static void SetUpTestSuite() {
        start({"ribbon_effects", kEffectsFirst, kEffectsDrive, "", std::chrono::seconds(240), ""});
    }

    // The steps after the mark up to the next mark.
    static std::vector<const StepLine*> road(const std::string& name) {
        std::vector<const StepLine*> out;
        bool in = false;
        for (const StepLine& s : run_->steps()) {
            const bool mark = s.words.rfind("mark ", 0) == 0;
            if (mark && in) break;
            if (in) out.push_back(&s);
            if (mark && s.words == "mark \"" + name + "\"") in = true;
        }
        return out;
    }

    // The details of the road's steps whose words start with prefix, in order.
    static std::vector<std::string> details(const std::string& name, const std::string& prefix) {
        std::vector<std::string> out;
        for (const StepLine* s : road(name))
            if (s->words.rfind(prefix, 0) == 0) out.push_back(s->detail);
        return out;
    }
};

// Each road was driven to its end, and each of its steps did its work:
// the waits after the commands are their effects (a cell emptied, a value
// back, a value pasted).
TEST_F(RibbonEffects, EveryRoadRanAndEveryStepDidItsWork) {
    for (const char* name : {"worksheet", "undo", "redo", "cut", "decimals", "companies", "report cache"}) {
        SCOPED_TRACE(name);
        const std::vector<const StepLine*> steps = road(name);
        EXPECT_FALSE(steps.empty());
        for (const StepLine* s : steps) EXPECT_TRUE(s->ok) << s->words << ": " << s->detail;
    }
    EXPECT_EQ(run_->failed_steps(), "");
}

// Undo takes back the last entry and leaves the one before it.
TEST_F(RibbonEffects, UndoTakesBackTheLastEntryOnly) {
    EXPECT_EQ(details("undo", "wscell 2 1"), std::vector<std::string>{"\"30\""});
}

// The number's decimals: Increase Decimal shows one more digit after the
// point, Decrease Decimal twice one fewer than that; the value held stays.
TEST_F(RibbonEffects, DecimalsChangeWhatIsShownNotTheValue) {
    const std::vector<std::string> shown = details("decimals", "cellshown 3 1");
    ASSERT_EQ(shown.size(), 3u);
    std::printf("e2e ribbon effects decimals: %s | %s | %s\n", shown[0].c_str(), shown[1].c_str(),
                shown[2].c_str());
    // "TEXT" left|center|right: the digits after the point.
    auto places = [](const std::string& d) -> int {
        const std::size_t close = d.find('"', 1);
        if (d.empty() || d[0] != '"' || close == std::string::npos) return -1;
        const std::string text = d.substr(1, close - 1);
        const std::size_t point = text.find('.');
        return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    };
    const int before = places(shown[0]);
    ASSERT_GE(before, 0) << shown[0];
    EXPECT_EQ(places(shown[1]), before + 1) << shown[1];
    EXPECT_EQ(places(shown[2]), before > 0 ? before - 1 : 0) << shown[2];
    EXPECT_EQ(details("decimals", "wscell 3 1"), std::vector<std::string>{"\"12.5\""});
}

// The company list held the company, and the command (enabled with it
// selected) emptied it.
TEST_F(RibbonEffects, ClearSelectedCompaniesEmptiesTheList) {
    const std::vector<std::string> counts = details("companies", "count 1159");
    ASSERT_EQ(counts.size(), 2u);
    std::printf("e2e ribbon effects companies: %s | %s\n", counts[0].c_str(), counts[1].c_str());
    EXPECT_EQ(counts[0].rfind("1 ", 0), 0u) << counts[0];
    EXPECT_EQ(counts[1].rfind("0", 0), 0u) << counts[1];
    EXPECT_EQ(details("companies", "cmdstate 32831"), std::vector<std::string>{"enabled"});
}

// Clear Report Cache is enabled while the report folder holds cached
// reports, and once it ran none are left.
TEST_F(RibbonEffects, ClearReportCacheEmptiesTheFolder) {
    EXPECT_EQ(details("report cache", "cmdstate 32810"), (std::vector<std::string>{"enabled", "disabled"}));
}

TEST_F(RibbonEffects, NoUnexpectedModal) {
    std::string trouble;
    for (const StepLine& s : run_->steps())
        for (const std::string& line : s.during)
            if (line.find("-> unexpected ") != std::string::npos) trouble += s.words + ": " + line + "\n";
    EXPECT_EQ(trouble, "");
}

TEST_F(RibbonEffects, NoSanitizerReport) { EXPECT_EQ(run_->sanitizer_report(), ""); }

TEST_F(RibbonEffects, EndsThroughExit) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
    EXPECT_NE(run_->debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
}

}  // namespace
