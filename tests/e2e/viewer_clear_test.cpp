// The report viewer's entity list cleared in one run of the real client
// against the demo stand-in, as a user takes the road: two demo companies
// handed to the viewer from Select Company by Name, one clicked and its
// key ratios run, the list cleared from the ribbon (the selected
// companies, then all), two other companies selected on the demo's output
// sheet and the viewer in front again, then one of them clicked. The
// removed company's report leaves the grid and is never asked for again,
// the grid keeps its place, and the company clicked last is the one run.
// Then a layout of the user's (a window of the tree and the list, a window
// of the grid alone) loaded, a company handed over and a report picked:
// Clear All Companies in the list's window empties the grid window too.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client.h"
#include "server/demo/demo_db.h"

namespace viewerclear {

using e2e::step_detail;

const char kDrive[] =
    // The report viewer in front, two companies found by their names and
    // handed to it.
    "mark \"handed\"\n"
    "tab \"Report Viewer\"\n"
    "wait ready 60\n"
    "command 32809\n"
    "wait ready 30\n"
    "front\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "type 1168 \"Demo Arvana Bank\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "key 1160 \"{Down}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "type 1168 \"Demo Bellary Foods\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "key 1160 \"{Down}\"\n"
    "wait items 1201 2 \"\" 30\n"
    "tab \"Report Viewer\"\n"
    "wait ready 60\n"
    "front\n"
    "count 1201 \"\"\n"
    // The bank clicked, its key ratios picked and shown.
    "mark \"bank\"\n"
    "pickicon 1201 \"Arvana\"\n"
    "wait ready 30\n"
    "pick 1046 \"Key Ratios\"\n"
    "wait report \"ratios\" 30\n"
    "report\n"
    "where 1319\n"
    // The ribbon's Clear Selected Companies, then Clear All Companies.
    "mark \"cleared\"\n"
    "command 32831\n"
    "command 32823\n"
    "wait ready 30\n"
    "count 1201 \"\"\n"
    "report\n"
    // Two companies of the output sheet selected (a click, then a shift
    // click down to the next row), the viewer in front again.
    "mark \"output\"\n"
    "tab \"Output View\"\n"
    "wait ready 30\n"
    "focus\n"
    "select 3 1 3 1\n"
    "select 3 1 4 1\n"
    "tab \"Report Viewer\"\n"
    "wait ready 30\n"
    "wait items 1201 2 \"\" 30\n"
    "count 1201 \"\"\n"
    "report\n"
    "where 1319\n"
    // The second of them clicked: its ratios come.
    "mark \"clicked\"\n"
    "pickicon 1201 \"Power\"\n"
    "wait report \"ratios\" 30\n"
    "report\n"
    "mark \"done\"\n"
    // A layout of the user's: a window of the report tree and the entity
    // list beside a window of the grid alone, which shows the report
    // picked in the first for the company handed to it.
    "mark \"layout\"\n"
    "command 32842\n"
    "wait dialog \"Template Viewer Switch\" 30\n"
    "count 1201 \"Template Viewer Switch\"\n"
    "listselect 1201 1 1 \"Template Viewer Switch\"\n"
    "click 1 \"Template Viewer Switch\"\n"
    "wait nodialog \"Template Viewer Switch\" 30\n"
    "wait ready 60\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "type 1168 \"Demo Arvana Bank\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "key 1160 \"{Down}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "tab \"Report Viewer\"\n"
    "wait ready 60\n"
    "pickicon 1201 \"Arvana\"\n"
    "wait ready 30\n"
    "wait front \"Entity list\" 30\n"
    "pick 1046 \"Key Ratios\"\n"
    "wait report \"ratios\" 30\n"
    "report\n"
    // Clear All Companies in the list's window: the grid window lets the
    // company go as well.
    "mark \"layout cleared\"\n"
    "front\n"
    "command 32823\n"
    "wait ready 30\n"
    "count 1201 \"\"\n"
    "report\n";

// The user's layout: the tree and the list on the left, the grid alone on
// the right.
const char kLayout[] =
    "DESC=Tree and list, grid\r\n"
    "ReportContainer -type{MR-ME}\r\n"
    "ReportContainer -type{GG}\r\n"
    "WINPOS=0.000000|0.000000|40.000000|100.000000@40.000000|0.000000|100.000000|100.000000\r\n";

// Load Layout Template's list shows; the report windows open are closed
// first.
const char kResponder[] =
    "dialog 375 \"\" -> show\n"
    "msgbox * \"\" \"This will close all\" -> answer IDYES\n";

class ViewerClear : public e2e::SharedRun<ViewerClear> {
protected:
    static void SetUpTestSuite() {
        e2e::RunSpec spec{"viewer_clear",
                          std::string(e2e::kOutputsResponder) + kResponder,
                          std::string(e2e::kTakeWaitingOutput) + kDrive + e2e::kExitSteps,
                          "",
                          std::chrono::seconds(240),
                          ""};
        spec.homefiles = {{"Users/demo/userreps/clearing.mqv", kLayout}};
        start(spec);
    }
    // The detail of the first step of the road after the mark whose words
    // start with prefix ("" none).
    static std::string after(const std::string& mark, const std::string& prefix) {
        const std::vector<std::string> d = e2e::road_details(*run_, mark, prefix);
        return d.empty() ? "" : d.front();
    }
};

// The code of the demo company whose name starts with prefix (0 none).
int codeof(const std::string& prefix) {
    for (const demodb::company& c : demodb::get().companies)
        if (c.name.rfind(prefix, 0) == 0) return c.code;
    return 0;
}

// The top and the height of a "where" detail ("X,Y WxH"), "?" when it
// reads otherwise.
std::string topandheight(const std::string& where) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(where.c_str(), "%d,%d %dx%d", &x, &y, &w, &h) != 4) return "? " + where;
    return std::to_string(y) + " " + std::to_string(h);
}

TEST_F(ViewerClear, TheClickedCompanysReportShows) {
    const int bank = codeof("Demo Arvana Bank");
    ASSERT_GT(bank, 0);
    EXPECT_EQ(after("handed", "count 1201"), "2 rows \"Demo Arvana Bank Ltd.\" \"Demo Bellary Foods Ltd.\"");
    EXPECT_EQ(
        after("bank", "report").rfind("\"ratios~DEF\" of \"" + std::to_string(bank) + " DEMO ARVANA BANK", 0),
        0u)
        << after("bank", "report");
}

// Cleared, the list is empty and so is the grid: the bank's figures are
// not left under an empty list, nor under the companies handed over next.
TEST_F(ViewerClear, ClearingTheListEmptiesTheGrid) {
    EXPECT_EQ(after("cleared", "count 1201"), "0 rows");
    EXPECT_EQ(after("cleared", "report"), "\"~\" of \" \" 0x0 \"\"");
    EXPECT_EQ(after("output", "count 1201"), "2 rows \"Demo Steel Ltd\" \"Demo Power Ltd\"");
    EXPECT_EQ(after("output", "report"), "\"~\" of \" \" 0x0 \"\"");
}

// The removed bank is asked for once, before it was removed; the report
// asked for afterwards is the clicked company's. (The user's layout then
// asks for the bank once more, handed over again, and never after its
// Clear All Companies.)
TEST_F(ViewerClear, OnlyTheCurrentCompanyIsAskedFor) {
    const int bank = codeof("Demo Arvana Bank"), power = codeof("Demo Power");
    ASSERT_GT(bank, 0);
    ASSERT_GT(power, 0);
    const std::vector<std::string> asked = e2e::report_options(*run_, {"-cocode{"});
    EXPECT_EQ(asked, (std::vector<std::string>{"-cocode{" + std::to_string(bank) + "}",
                                               "-cocode{" + std::to_string(power) + "}",
                                               "-cocode{" + std::to_string(bank) + "}"}));
    EXPECT_EQ(
        after("clicked", "report").rfind("\"ratios~DEF\" of \"" + std::to_string(power) + " DEMO POWER", 0),
        0u)
        << after("clicked", "report");
}

// The grid stays where it stood while the report showed: no blank band
// opens above it when the viewer comes in front again.
TEST_F(ViewerClear, TheGridKeepsItsPlace) {
    const std::string before = after("bank", "where 1319");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(topandheight(after("output", "where 1319")), topandheight(before));
}

// In the user's layout the grid window shows the report of the company
// the list's window holds; Clear All Companies there empties that grid
// too: it read the company from the selection the list had published.
TEST_F(ViewerClear, ClearingTheListEmptiesTheGridWindow) {
    const int bank = codeof("Demo Arvana Bank");
    ASSERT_GT(bank, 0);
    EXPECT_EQ(after("layout", "count 1201"), "2 rows \"DefaultLayout\" \"clearing\"");
    const std::string shown = after("layout", "report");
    EXPECT_NE(shown.find("\"ratios~DEF\" of \"" + std::to_string(bank) + " DEMO ARVANA BANK"),
              std::string::npos)
        << shown;
    EXPECT_EQ(after("layout cleared", "count 1201"), "0 rows");
    const std::string cleared = after("layout cleared", "report");
    EXPECT_EQ(cleared.find("ratios"), std::string::npos) << cleared;
    EXPECT_EQ(cleared.find("DEMO ARVANA BANK"), std::string::npos) << cleared;
}

TEST_F(ViewerClear, EveryStepDidItsWork) {
    EXPECT_EQ(run_->failed_steps(), "");
    EXPECT_EQ(run_->unexpected_modals(), "");
    e2e::expect_ended_by_exit(*run_);
}

}  // namespace viewerclear
