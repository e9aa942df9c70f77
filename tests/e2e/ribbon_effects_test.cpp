// Ribbon commands run where they are enabled, each with its effect read
// back, in one session: a new worksheet takes typed entries, which Undo,
// Redo, Copy Formula, Cut and Paste change and the decimal buttons show
// otherwise; the chart plotter's legend moves and hides; Clear Report
// Cache empties the report folder of the report just fetched; the
// company list loses the company Clear Selected Companies names; the
// planner's Delete Row and Clear take its rows; the currency and exchange
// picked from the ribbon's combos reach the query; the font and size picked
// for a cell come back with it. Each road sits between its own marks,
// and every one of its steps must do its work.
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
    // A new worksheet with three numbers and a formula typed.
    "mark \"worksheet\"\n"
    "tab \"Work Sheet\"\n"
    "wait front casview 30\n"
    "command 0xE100\n"  // New
    "wait front casview 10\n"
    "wait wscell 1 1 \"\" 10\n"
    "focus\n"
    "key 0 \"12{Enter}30{Enter}=A1+A2{Enter}1234.56{Enter}\"\n"
    "wait wscell 4 1 \"1234.56\" 30\n"
    // Undo takes back the last entry only, Redo brings it again.
    "mark \"undo\"\n"
    "command 0xE12B\n"
    "wait wscell 4 1 \"\" 10\n"
    "wscell 3 1\n"
    "mark \"redo\"\n"
    "command 0xE12C\n"
    "wait wscell 4 1 \"1234.56\" 10\n"
    // Copy Formula and Paste: the formula, its references moved along.
    "mark \"copy formula\"\n"
    "select 3 1 3 1\n"
    "cmdstate 32826\n"
    "command 32826\n"
    "select 3 2 3 2\n"
    "command 0xE125\n"
    "wscell 3 2\n"
    "cellshown 3 2\n"
    // Cut empties the cell; Paste puts its value where the cursor is.
    "mark \"cut\"\n"
    "select 1 1 1 1\n"
    "command 0xE123\n"
    "wait wscell 1 1 \"\" 10\n"
    "select 1 3 1 3\n"
    "command 0xE125\n"
    "wait wscell 1 3 \"12\" 10\n"
    "wscell 2 3\n"
    "wscell 3 1\n"
    // The decimals shown of a number in the comma format: one more, then
    // two fewer.
    "mark \"decimals\"\n"
    "select 4 1 4 1\n"
    "command 32804\n"  // Comma
    "cellshown 4 1\n"
    "cmdstate 32805\n"
    "command 32805\n"  // Increase Decimal
    "cellshown 4 1\n"
    "command 32772\n"  // Decrease Decimal
    "command 32772\n"
    "cellshown 4 1\n"
    "wscell 4 1\n"
    // A company handed to the report windows; its price chart, whose
    // lines the chart's Delete All takes away.
    "mark \"chart\"\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n" E2E_DEMO_STEEL_PRICE_CHART
    "charts\n"
    "legend\n"
    "cmdstate 33065\n"
    "command 33065\n"  // Legend, Top
    "legend\n"
    "command 33066\n"  // Legend, None
    "legend\n"
    "command 33063\n"  // Legend, Left
    "legend\n"
    // A report of the company, fetched into the report cache, which Clear
    // Report Cache empties: the command has nothing left to clear.
    "mark \"report cache\"\n"
    "command 32809\n"  // Report Viewer / Chart Plotter
    "wait ready 30\n"
    "key 1160 \"{Up}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "pick 1046 \"Balance Sheet\"\n"
    "wait report \"balsheet\" 30\n"
    "cmdstate 32810\n"
    "command 32810\n"  // Clear Report Cache
    "cmdstate 32810\n"
    // Back in the chart plotter, the company selected in its list and
    // cleared from it.
    "mark \"companies\"\n"
    "command 32809\n"
    "wait ready 30\n"
    "count 1159 \"\"\n"
    "listselect 1159 0 0 \"\"\n"
    "cmdstate 32831\n"
    "command 32831\n"  // Clear Selected Companies
    "wait ready 30\n"
    "count 1159 \"\"\n"
    // Three commands planned; Delete Row takes the selected one from the
    // planner, Clear the rest.
    "mark \"planner\"\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "key 1196 \"Demo\"\n"
    "wait items 1160 60 \"\" 30\n"
    "command 32845\n"  // Plan mode on
    "click 1175\n"     // Add all
    "click 1463\n"     // Send to new OSC
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "click 1463\n"
    "open \"Mergers & Acquisitions\"\n"
    "wait ready 90\n"
    "click 1463\n"
    "command 32845\n"  // Plan mode off
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "count 1236 \"\"\n"
    "listselect 1236 1 1 \"\"\n"
    "cmdstate 32818\n"
    "command 32818\n"  // Delete Row
    "count 1236 \"\"\n"
    "cmdstate 33223\n"
    "command 33223\n"  // Clear
    "count 1236 \"\"\n"
    // The ribbon's combo boxes with a query in front: a currency and an
    // exchange picked go into the query's command.
    "mark \"combos\"\n"
    "command 32845\n"  // Plan mode on
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "ribboncombo 32837\n"
    "ribboncombo 32830\n"
    "click 1463\n"
    "ribboncombo 32837 \"Mln. US dollar\"\n"
    "ribboncombo 32830 \"NSE\"\n"
    "click 1463\n"
    "command 32845\n"  // Plan mode off
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "count 1236 \"\"\n"
    // The worksheet's font and size combos: what is picked for a cell is
    // what they show when the cursor comes back to it, and not for another.
    "mark \"font\"\n"
    "tab \"Work Sheet\"\n"
    "wait front casview 30\n"
    "focus\n"
    "select 1 3 1 3\n"
    "ribboncombo 32904 \"14\"\n"
    "ribboncombo 32907 \"Courier New\"\n"
    "select 2 3 2 3\n"
    "ribboncombo 32904\n"
    "ribboncombo 32907\n"
    "select 1 3 1 3\n"
    "ribboncombo 32904\n"
    "ribboncombo 32907\n"
    "wscell 1 3\n"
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
    static std::vector<const StepLine*> road(const std::string& name) { return e2e::road_steps(*run_, name); }

    // The details of the road's steps whose words start with prefix, in order.
    static std::vector<std::string> details(const std::string& name, const std::string& prefix) {
        return e2e::road_details(*run_, name, prefix);
    }
};

// Each road was driven to its end, and each of its steps did its work:
// the waits after the commands are their effects (a cell emptied, a value
// back, a value pasted).
TEST_F(RibbonEffects, EveryRoadRanAndEveryStepDidItsWork) {
    for (const char* name : {"worksheet", "undo", "redo", "copy formula", "cut", "decimals", "chart",
                             "report cache", "companies"}) {
        SCOPED_TRACE(name);
        const std::vector<const StepLine*> steps = road(name);
        EXPECT_FALSE(steps.empty());
        for (const StepLine* s : steps) EXPECT_TRUE(s->ok) << s->words << ": " << s->detail;
    }
    EXPECT_EQ(run_->failed_steps(), "");
}

// What the worksheet's commands left in the cells, read back after each:
// Undo took back the last entry and left the formula before it; Copy
// Formula, pasted one column to the right, carried the formula with its
// references moved along (its cells empty, it shows 0); Cut and Paste
// moved one value and touched no other cell.
TEST_F(RibbonEffects, WorksheetEditsLeaveTheCellsAsAUserExpects) {
    struct want {
        const char* road;
        const char* step;
        std::vector<std::string> details;
    };
    const want wants[] = {
        {"undo", "wscell 3 1", {"\"=A1+A2\""}},
        {"copy formula", "cmdstate 32826", {"enabled"}},
        {"copy formula", "wscell 3 2", {"\"=B1+B2\""}},
        {"copy formula", "cellshown 3 2", {"\"0\" right"}},
        {"cut", "wscell 2 3", {"\"\""}},
        {"cut", "wscell 3 1", {"\"=A1+A2\""}},
    };
    for (const want& w : wants) EXPECT_EQ(details(w.road, w.step), w.details) << w.road << ": " << w.step;
}

// 1234.56 in the comma format with so many decimals, as a spreadsheet
// shows it: thousands grouped, rounded half away from zero.
std::string comma_text(double v, int places) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", places, v + (v < 0 ? -1 : 1) * 1e-9);
    std::string text = digits;
    const std::size_t point = text.find('.');
    std::size_t end = point == std::string::npos ? text.size() : point;
    for (std::size_t at = end; at > 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

// The comma format shows the number with its grouping; Increase Decimal
// shows one decimal more, Decrease Decimal (twice) one fewer than before
// and never fewer than none; the value held stays as typed.
TEST_F(RibbonEffects, DecimalsChangeWhatIsShownNotTheValue) {
    const std::vector<std::string> shown = details("decimals", "cellshown 4 1");
    ASSERT_EQ(shown.size(), 3u);
    // "TEXT" left|center|right: the digits after the point.
    auto text = [](const std::string& d) {
        const std::size_t close = d.find('"', 1);
        return d.empty() || d[0] != '"' || close == std::string::npos ? d : d.substr(1, close - 1);
    };
    const std::string before = text(shown[0]);
    const std::size_t point = before.find('.');
    const int places = point == std::string::npos ? 0 : static_cast<int>(before.size() - point - 1);
    EXPECT_EQ(before, comma_text(1234.56, places));
    EXPECT_EQ(text(shown[1]), comma_text(1234.56, places + 1));
    EXPECT_EQ(text(shown[2]), comma_text(1234.56, places > 0 ? places - 1 : 0));
    EXPECT_EQ(details("decimals", "cmdstate 32805"), std::vector<std::string>{"enabled"});
    EXPECT_EQ(details("decimals", "wscell 4 1"), std::vector<std::string>{"\"1234.56\""});
}

// The chart plotter's legend commands move the legend of the chart in
// front, or hide it, each as its check says.
TEST_F(RibbonEffects, LegendCommandsPlaceTheLegend) {
    EXPECT_EQ(details("chart", "cmdstate 33065"), std::vector<std::string>{"enabled"});
    // As the chart came, then after Top, None and Left.
    EXPECT_EQ(details("chart", "legend"), (std::vector<std::string>{"bottom", "top", "none", "left"}));
    const std::vector<std::string> charts = details("chart", "charts");
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_NE(charts[0].find(" 2 series: Demo Steel Ltd{Close - Bse}"), std::string::npos) << charts[0];
}

// Clear Report Cache is enabled while the report folder holds a cached
// report (the balance sheet just fetched), and once it ran none is left.
TEST_F(RibbonEffects, ClearReportCacheEmptiesTheFolder) {
    EXPECT_EQ(details("report cache", "cmdstate 32810"), (std::vector<std::string>{"enabled", "disabled"}));
}

// The company list held the company, and the command (enabled with it
// selected) emptied it.
TEST_F(RibbonEffects, ClearSelectedCompaniesEmptiesTheList) {
    const std::vector<std::string> counts = details("companies", "count 1159");
    EXPECT_EQ(counts, (std::vector<std::string>{"1 rows \"Demo Steel Ltd.\"", "0 rows"}));
    EXPECT_EQ(details("companies", "cmdstate 32831"), std::vector<std::string>{"enabled"});
}

// A count's rows: the command word of each (the text before its first
// blank), in order, after "N rows".
std::vector<std::string> planned(const std::string& detail) {
    std::vector<std::string> out;
    const std::size_t rows = detail.find(" rows");
    if (rows == std::string::npos) return {"? " + detail};
    out.push_back(detail.substr(0, rows));
    for (std::size_t at = detail.find('"', rows); at != std::string::npos; at = detail.find('"', at)) {
        const std::size_t end = detail.find_first_of(" \"", at + 1);
        if (end == std::string::npos) break;
        out.push_back(detail.substr(at + 1, end - at - 1));
        at = detail.find('"', end);  // the closing quote
        if (at == std::string::npos) break;
        ++at;
    }
    return out;
}

// The planner held the three commands planned, in order; Delete Row (the
// second selected) took that one only, Clear took the others.
TEST_F(RibbonEffects, PlannerDeleteRowAndClearTakeTheirRows) {
    const std::vector<std::string> counts = details("planner", "count 1236");
    ASSERT_EQ(counts.size(), 3u);
    using words = std::vector<std::string>;
    EXPECT_EQ(planned(counts[0]),
              (words{"3", "SelectCompanies", "QueryOnDividendDeclarations", "QueryOnMergerAndAcquisition"}));
    EXPECT_EQ(planned(counts[1]), (words{"2", "SelectCompanies", "QueryOnMergerAndAcquisition"}));
    EXPECT_EQ(planned(counts[2]), words{"0"});
    EXPECT_EQ(details("planner", "cmdstate 32818"), words{"enabled"});
    EXPECT_EQ(details("planner", "cmdstate 33223"), words{"enabled"});
}

// The currency and exchange combos show the session's settings, offer
// their lists, and what a user picks from them goes into the next query
// sent (the currency by its number in the list, from 01).
TEST_F(RibbonEffects, CurrencyAndExchangePickedGoIntoTheQuery) {
    using words = std::vector<std::string>;
    EXPECT_EQ(
        details("combos", "ribboncombo 32837"),
        (words{"\"Rs. Million\" of 4: \"Rs. Crore\" \"Rs. Million\" \"Mln. US dollar\" \"Mln. Euro\"",
               "\"Mln. US dollar\" of 4: \"Rs. Crore\" \"Rs. Million\" \"Mln. US dollar\" \"Mln. Euro\""}));
    EXPECT_EQ(details("combos", "ribboncombo 32830"),
              (words{"\"BSE\" of 2: \"BSE\" \"NSE\"", "\"NSE\" of 2: \"BSE\" \"NSE\""}));
    const words counts = details("combos", "count 1236");
    ASSERT_EQ(counts.size(), 1u);
    const std::string& planned = counts[0];
    ASSERT_EQ(planned.rfind("2 rows ", 0), 0u) << planned;
    const std::size_t second = planned.find("\" \"QueryOnDividendDeclarations ");
    ASSERT_NE(second, std::string::npos) << planned;
    const std::string before = planned.substr(0, second), after = planned.substr(second);
    EXPECT_NE(before.find(" -exchange{BSE} -currency{02} "), std::string::npos) << before;
    EXPECT_NE(after.find(" -exchange{NSE} -currency{03} "), std::string::npos) << after;
}

// The font and size picked from the worksheet's combos belong to the
// cell they were picked for: the boxes show another cell's own (the
// sheet's default) when the cursor moves there, and the picked ones again
// when it comes back; the cell's value stays.
TEST_F(RibbonEffects, FontAndSizePickedBelongToTheirCell) {
    auto shown = [](const std::vector<std::string>& d) {
        std::vector<std::string> out;
        for (const std::string& x : d) out.push_back(x.substr(0, x.find(" of ")));
        return out;
    };
    using words = std::vector<std::string>;
    EXPECT_EQ(shown(details("font", "ribboncombo 32904")), (words{"\"14\"", "\"10\"", "\"14\""}));
    EXPECT_EQ(shown(details("font", "ribboncombo 32907")),
              (words{"\"Courier New\"", "\"Arial\"", "\"Courier New\""}));
    EXPECT_EQ(details("font", "wscell 1 3"), words{"\"12\""});
}

TEST_F(RibbonEffects, NoUnexpectedModal) { EXPECT_EQ(run_->unexpected_modals(), ""); }

TEST_F(RibbonEffects, NoSanitizerReport) { EXPECT_EQ(run_->sanitizer_report(), ""); }

TEST_F(RibbonEffects, EndsThroughExit) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
    EXPECT_NE(run_->debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
}

}  // namespace
