// The last ribbon commands run where they are enabled, in one session,
// each with its effect read back. The query builder's Query Pane hides and
// shows the navigator. On a worksheet of typed numbers: Format Cells with a
// fixed format of two places, Border with the top and bottom lines,
// Conditional Format with a rule that fills the cells above a value, Page
// Setup with margins that the print to a PDF then keeps, Print Setup. In
// the report viewer on a company's price chart: Export as Image to a
// bitmap of the size asked for, Properties retitling the series, lines
// drawn with the right button and deleted, Toggle Screen, Download and
// Upload of the user's chart template (uploaded once more from the query
// builder), the ids the output view's chart sheet shares (Point, No Grid
// Lines), Iterate Views from another window; on a report: the zoom. In the
// planner: Copy to Planner, Find and View Text Directory. Last a layout
// composed by Select Layout Template and opened by Load Layout Template.
// Each road sits between its own marks, and every one of its steps must do
// its work.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client.h"

namespace ribbonlast {

using e2e::replaced;
using e2e::road_details;
using e2e::road_steps;
using e2e::slurp;
using e2e::StepLine;
using words = std::vector<std::string>;

// A file of the suite's own folder.
std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/ribbon_last_files/" + name; }

// The query builder: the navigator hidden and shown again by Query Pane.
constexpr char kQueryRoads[] =
    "mark \"query pane\"\n"
    "tab \"Query Builder\"\n"
    "wait front cqdview 10\n"
    "cmdcheck 32850\n"
    "shown {navbar}\n"
    "command 32850\n"
    "cmdcheck 32850\n"
    "shown {navbar}\n"
    "ribbonclick 1 32850\n"
    "cmdcheck 32850\n"
    "shown {navbar}\n";

// A worksheet of three typed numbers, formatted, bordered, coloured by a
// rule, its margins set and printed.
constexpr char kSheetRoads[] =
    "mark \"typed\"\n"
    "tab \"Work Sheet\"\n"
    "wait front casview 30\n"
    "command 0xE100\n"  // New
    "wait front casview 10\n"
    "wait wscell 1 1 \"\" 10\n"
    "focus\n"
    "key 0 \"1234.5{Enter}10{Enter}20{Enter}\"\n"
    "wait wscell 3 1 \"20\" 30\n"
    // Format Cells: the Format page, "Fixed" with two places.
    "mark \"format cells\"\n"
    "select 1 1 1 1\n"
    "cellshown 1 1\n"
    "cmdstate 32789\n"
    "command 32789\n"
    "wait dialog \"Format Cell(s)\" 30\n"
    "pick 0x3020 \"Format\" \"Format Cell(s)\"\n"
    "key 51084 \"{Home}{Down}{Down}\" \"Format Cell(s)\"\n"
    "type 51086 \"2\" \"Format Cell(s)\"\n"
    "click 1 \"Format Cell(s)\"\n"
    "wait nodialog \"Format Cell(s)\" 30\n"
    "cellshown 1 1\n"
    "wsstyle 1 1\n"
    // Border: solid lines at the top and the bottom of A2.
    "mark \"border\"\n"
    "select 2 1 2 1\n"
    "wsstyle 2 1\n"
    "cmdstate 32808\n"
    "command 32808\n"
    "wait dialog \"Format Cell(s)\" 30\n"
    "key 51030 \"{Home}\" \"Format Cell(s)\"\n"
    "key 51032 \"{Home}\" \"Format Cell(s)\"\n"
    "click 1 \"Format Cell(s)\"\n"
    "wait nodialog \"Format Cell(s)\" 30\n"
    "wsstyle 2 1\n"
    // Conditional Format over A1:A3: above 15, a solid red fill.
    "mark \"conditional format\"\n"
    "select 1 1 3 1\n"
    "cmdstate 32902\n"
    "command 32902\n"
    "wait dialog \"Conditional Formatting\" 30\n"
    "type 1128 \">  (Greater than)\" \"Conditional Formatting\"\n"
    "type 1080 \"15\" \"Conditional Formatting\"\n"
    "click 3001 \"Conditional Formatting\"\n"
    "wait dialog \"Style\" 30\n"
    "pick 0x3020 \"Color\" \"Style\"\n"
    "key 51020 \"{Home}{Down}{Down}\" \"Style\"\n"
    "key 51021 \"{Home}{Down}\" \"Style\"\n"
    "click 1 \"Style\"\n"
    "wait nodialog \"Style\" 30\n"
    "click 1 \"Conditional Formatting\"\n"
    "wait nodialog \"Conditional Formatting\" 30\n"
    "wsstyle 1 1\n"
    "wsstyle 2 1\n"
    "wsstyle 3 1\n"
    // Page Setup answered with margins of 2 inches at the top and 1.5 at
    // the left; the sheet printed to a PDF with them.
    "mark \"page setup\"\n"
    "wspage\n"
    "cmdstate 0xE105\n"
    "command 0xE105\n"
    "wait nodialog \"Page Setup\" 30\n"
    "wspage\n"
    "cmdstate 0xE108\n"
    "command 0xE108\n"
    "wait file \"{sheetpdf}\" \"%%EOF\" 60\n"
    // Print Setup: the print dialog asks for the printer.
    "mark \"print setup\"\n"
    "cmdstate 0xE106\n"
    "command 0xE106\n"
    "wspage\n";

// A company's price chart in the report viewer: exported as an image,
// retitled, lines drawn and deleted, shown alone; a report zoomed; the
// viewer brought back from the worksheet.
constexpr char kViewerRoads[] =
    "mark \"chart\"\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n" E2E_DEMO_STEEL_PRICE_CHART
    "charts\n"
    // Export as Image: a bitmap of 400 by 300 pixels.
    "mark \"export image\"\n"
    "cmdstate 33186\n"
    "command 33186\n"
    "wait file \"{image}\" \"BM\" 30\n"
    // Properties: the chart editor retitles the first series.
    "mark \"properties\"\n"
    "cmdstate 33059\n"
    "command 33059\n"
    "wait dialog \"Chart Properties\" 30\n"
    "key 0x7F01 \"{End}{Home}\" \"Chart Properties\"\n"
    "type 0x7F02 \"Closing price\" \"Chart Properties\"\n"
    "click 1 \"Chart Properties\"\n"
    "wait nodialog \"Chart Properties\" 30\n"
    "charts\n"
    // Two lines drawn with the right button, the first picked and deleted,
    // then all.
    "mark \"lines\"\n"
    "command 33094\n"  // Right Click Action, Line
    "chartlines\n"
    "chartdrag 20 30 80 30\n"
    "chartdrag 20 70 80 70\n"
    "chartlines\n"
    "chartdrag 50 30 50 30\n"
    "chartlines\n"
    "cmdstate 33057\n"
    "command 33057\n"  // Delete, Selected
    "chartlines\n"
    "cmdstate 33058\n"
    "command 33058\n"  // Delete, All
    "chartlines\n"
    "command 33095\n"  // Right Click Action, Scroll
    // Toggle Screen: the chart alone across the window, then back.
    "mark \"toggle screen\"\n"
    "where 1431\n"
    "cmdstate 32828\n"
    "command 32828\n"
    "where 1431\n"
    "command 32828\n"
    "where 1431\n"
    // Download: the demo user's chart template kept on disk; Upload: the
    // kept file sent back to the chart folder.
    "mark \"chart download\"\n"
    "cmdstate 32865\n"
    "command 32865\n"
    "wait dialog \"Download\" 30\n"
    "wait ready 30\n"
    "wait items 1002 1 \"Download\" 30\n"
    "count 1002 \"Download\"\n"
    "listselect 1002 0 0 \"Download\"\n"
    "click 1027 \"Download\"\n"
    "wait nodialog \"Download\" 30\n"
    "wait file \"{cht}\" \"\" 30\n"
    "mark \"chart upload\"\n"
    "cmdstate 32859\n"
    "command 32859\n"
    "wait dialog \"Select Destination Folder\" 30\n"
    "wait window \"usercht\" 30\n"
    "click 1023 \"Select Destination Folder\"\n"
    "wait nodialog \"Select Destination Folder\" 30\n"
    "wait ready 30\n"
    // The chart sent to the output view: there Point (the id of Query
    // Pane) turns its series to points and No Grid Lines (the id of the
    // viewer's Upload) takes its grid lines away.
    "mark \"shared ids\"\n"
    "command 33067\n"  // Export to OSC
    "wait ready 30\n"
    "tab \"Output View\"\n"
    "wait front coutview 30\n"
    "outsheets\n"
    "chartstate\n"
    "ribbonclick 2 32850\n"
    "cmdcheck 32850\n"
    "chartstate\n"
    "ribbonclick 2 32859\n"
    "cmdcheck 32859\n"
    "chartstate\n"
    // Iterate Views from the worksheet: the viewer in front again.
    "mark \"iterate views\"\n"
    "command 32946\n"  // Work Sheet
    "wait front casview 30\n"
    "front\n"
    "command 33170\n"
    "wait front crepview 30\n"
    "front\n"
    // A report zoomed in, out and back.
    "mark \"report zoom\"\n"
    "command 32809\n"  // Report Viewer / Chart Plotter
    "wait ready 30\n"
    "key 1160 \"{Up}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "pick 1046 \"Balance Sheet\"\n"
    "wait report \"balsheet\" 30\n"
    "cmdstate 32868\n"
    "reportzoom\n"
    "command 32868\n"
    "reportzoom\n"
    "command 32905\n"
    "command 32905\n"
    "reportzoom\n"
    "command 32867\n"
    "wait report \"balsheet\" 30\n"
    "reportzoom\n";

// The planner: a sent command copied from its page into the planner, the
// page's find box, the text folder opened.
constexpr char kPlannerRoads[] =
    "mark \"copy to planner\"\n"
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "click 1463\n"
    "wait queued 1 30\n"
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "count 1236 \"\"\n"
    "pick {pltab} \"Commands and Outputs\"\n"
    "gridclick 1001 1 0 \"\"\n"
    "cmdstate 1099\n"
    "command 1099\n"
    "count 1236 \"\"\n"
    "mark \"planner find\"\n"
    "cmdstate 32827\n"
    "command 32827\n"
    "wait dialog \"Find\" 30\n"
    "close \"Find\"\n"
    "wait nodialog \"Find\" 30\n"
    "mark \"text directory\"\n"
    "cmdstate 32953\n"
    "command 32953\n"
    "wait file \"{opened}\" \"userdocs\" 30\n"
    // The chart template kept on disk uploaded again from the query
    // builder, as a user chart, replacing the server's copy.
    "mark \"upload\"\n"
    "tab \"Query Builder\"\n"
    "wait ready 30\n"
    "ribboncombo 32952 \"User Chart\"\n"
    "cmdstate 32950\n"
    "command 32950\n"
    "wait dialog \"Select Destination Folder\" 30\n"
    "wait window \"usercht\" 30\n"
    "click 1023 \"Select Destination Folder\"\n"
    "wait nodialog \"Select Destination Folder\" 30\n"
    "wait ready 30\n";

// A layout of one report window composed by the wizard and saved, then
// chosen by Load Layout Template, which opens its window.
constexpr char kLayoutRoads[] =
    "mark \"layout\"\n"
    "tab \"Report Viewer\"\n"
    "wait ready 30\n"
    "cmdstate 32841\n"
    "command 32841\n"
    "wait dialog \"Viewer Template Wizard\" 30\n"
    "pick 1248 \"Save\" \"Viewer Template Wizard\"\n"
    "type 1040 \"lastdesk\" \"Viewer Template Wizard\"\n"
    "type 1041 \"One report window\" \"Viewer Template Wizard\"\n"
    "click 1 \"Viewer Template Wizard\"\n"
    "wait nodialog \"Viewer Template Wizard\" 30\n"
    "report\n"
    "cmdstate 32842\n"
    "command 32842\n"
    "wait dialog \"Template Viewer Switch\" 30\n"
    "count 1201 \"Template Viewer Switch\"\n"
    "listselect 1201 {userrow} {userrow} \"Template Viewer Switch\"\n"
    "click 1 \"Template Viewer Switch\"\n"
    "wait nodialog \"Template Viewer Switch\" 30\n"
    "wait ready 60\n"
    "report\n";

std::string drive() {
    return std::string(e2e::kTakeWaitingOutput) + kQueryRoads + kSheetRoads + kViewerRoads + kPlannerRoads +
           kLayoutRoads + "mark \"done\"\n" + e2e::kExitSteps;
}

// The demo's waiting output and the notifier's alert; the dialogs the
// commands open, answered with real values.
constexpr char kResponder[] =
    "dialog 0 \"Format Cell(s)\" -> show\n"
    "dialog 0 \"Style\" -> show\n"
    "dialog 65392 \"\" -> show\n"
    "dialog 5018 \"\" -> show\n"
    "dialog 6090 \"\" -> show\n"
    "dialog 375 \"\" -> show\n"
    "dialog 5026 \"\" -> type 1212 \"2\" type 1210 \"1.5\" press IDOK\n"
    "dialog 30050 \"\" -> type 1649 \"400\" type 1650 \"300\" press IDOK\n"
    "dialog 30052 \"\" -> show\n"
    "dialog 100 \"\" -> answer IDOK\n"
    "file * \"Select File to Upload\" -> path \"{cht}\"\n"
    "file * \"\" \"mytrend\" -> path \"{cht}\"\n"
    "msgbox * \"\" \"already exists\" -> answer IDYES\n"
    "msgbox * \"\" \"This will close all\" -> answer IDYES\n"
    "msgbox * \"\" \"successfully uploaded\" -> answer IDOK\n"
    "file * \"\" -> path \"{image}\"\n"
    "print * \"\" -> tofile \"{sheetpdf}\"\n";

// A fake xdg-open that writes what it was asked to open.
bool fakeopener(const std::string& folder, const std::string& record) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/xdg-open";
    if (!e2e::spill(path, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n")) return false;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    return !ec;
}

class RibbonLast : public e2e::SharedRun<RibbonLast> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        if (!fakeopener(work("bin"), work("opened.txt"))) return;
        std::string responder = kResponder;
        responder = replaced(responder, "{image}", work("chart.bmp"));
        responder = replaced(responder, "{sheetpdf}", work("sheet.pdf"));
        responder = replaced(responder, "{cht}", work("mytrend.cht"));
        std::string script = replaced(drive(), "{sheetpdf}", work("sheet.pdf"));
        script = replaced(script, "{image}", work("chart.bmp"));
        script = replaced(script, "{cht}", work("mytrend.cht"));
        script = replaced(script, "{opened}", work("opened.txt"));
        script = replaced(script, "{navbar}", "MxDockPane");
        script = replaced(script, "{pltab}", "1248");
        script = replaced(script, "{userrow}", "1");
        e2e::RunSpec spec{"ribbon_last",
                          std::string(e2e::kOutputsResponder) + responder,
                          script,
                          "",
                          std::chrono::seconds(150),
                          ""};
        const char* path = std::getenv("PATH");
        spec.env.push_back({"PATH", work("bin") + ":" + (path ? path : "/usr/bin:/bin")});
        start(spec);
    }

    static std::vector<std::string> details(const std::string& mark, const std::string& prefix) {
        return road_details(*run_, mark, prefix);
    }
};

// A file's little-endian 32-bit number at offset (0 when it is too short).
std::int32_t le32(const std::string& bytes, std::size_t at) {
    if (bytes.size() < at + 4) return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// The output of a shell command ("" when it cannot run).
std::string shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST_F(RibbonLast, EveryRoadRanAndEveryStepDidItsWork) {
    for (const char* name :
         {"query pane",    "typed",         "format cells",    "border",       "conditional format",
          "page setup",    "print setup",   "chart",           "export image", "properties",
          "lines",         "toggle screen", "chart download",  "chart upload", "shared ids",
          "iterate views", "report zoom",   "copy to planner", "planner find", "text directory",
          "upload",        "layout"}) {
        SCOPED_TRACE(name);
        const std::vector<const StepLine*> steps = road_steps(*run_, name);
        EXPECT_FALSE(steps.empty());
        for (const StepLine* s : steps) EXPECT_TRUE(s->ok) << s->words << ": " << s->detail;
    }
    EXPECT_EQ(run_->failed_steps(), "");
}

// Query Pane unchecks and hides the query navigator, the ribbon's own
// button checks and shows it again.
TEST_F(RibbonLast, QueryPaneHidesAndShowsTheNavigator) {
    EXPECT_EQ(details("query pane", "cmdcheck 32850"),
              (words{"enabled checked", "enabled unchecked", "enabled checked"}));
    const words panes = details("query pane", "shown ");
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(std::atoi(panes[1].c_str()), std::atoi(panes[0].c_str()) - 1) << "the navigator hidden";
    EXPECT_EQ(panes[2], panes[0]) << "and shown again";
}

// Format Cells answered with "Fixed" and two places: the cell shows
// 1234.50 and keeps the format.
TEST_F(RibbonLast, FormatCellsGivesTheCellItsNumberFormat) {
    EXPECT_EQ(details("format cells", "cmdstate 32789"), words{"enabled"});
    EXPECT_EQ(details("format cells", "cellshown 1 1"), (words{"\"1234.5\" right", "\"1234.50\" right"}));
    const words style = details("format cells", "wsstyle 1 1");
    ASSERT_EQ(style.size(), 1u);
    EXPECT_NE(style[0].find(" format=2 places=2 "), std::string::npos) << style[0];
}

// Border with solid lines at the top and the bottom: the cell has those
// two sides.
TEST_F(RibbonLast, BorderDrawsTheSidesChosen) {
    EXPECT_EQ(details("border", "cmdstate 32808"), words{"enabled"});
    const words style = details("border", "wsstyle 2 1");
    ASSERT_EQ(style.size(), 2u);
    EXPECT_NE(style[0].find(" border=- "), std::string::npos) << style[0];
    EXPECT_NE(style[1].find(" border=tb "), std::string::npos) << style[1];
}

// Conditional Format "greater than 15" with a solid red fill: 1234.5 and
// 20 turn red, 10 keeps its white; the other looks stay.
TEST_F(RibbonLast, ConditionalFormatFillsTheCellsThatMeetTheRule) {
    EXPECT_EQ(details("conditional format", "cmdstate 32902"), words{"enabled"});
    const words a1 = details("conditional format", "wsstyle 1 1"),
                a2 = details("conditional format", "wsstyle 2 1"),
                a3 = details("conditional format", "wsstyle 3 1");
    ASSERT_EQ(a1.size() + a2.size() + a3.size(), 3u);
    EXPECT_NE(a1[0].find(" fill=#FF0000 border=- format=2 places=2 "), std::string::npos) << a1[0];
    EXPECT_NE(a2[0].find(" fill=#FFFFFF border=tb "), std::string::npos) << a2[0];
    EXPECT_NE(a3[0].find(" fill=#FF0000 border=- format=0 "), std::string::npos) << a3[0];
}

// Page Setup answered with a top margin of 2 inches and a left one of
// 1.5: the sheet keeps them in points, and its print to a PDF sets its
// first cell's text that far in (pdftotext reads where each word stands).
TEST_F(RibbonLast, PageSetupMarginsAreKeptAndPrinted) {
    EXPECT_EQ(details("page setup", "cmdstate 0xE105"), words{"enabled"});
    EXPECT_EQ(details("page setup", "wspage"),
              (words{"margins=72,72,72,72 frame=0 lines=11 headers=00 centre=00",
                     "margins=144,108,72,72 frame=0 lines=11 headers=00 centre=00"}));
    const std::string bbox = shell("pdftotext -f 1 -l 1 -bbox '" + work("sheet.pdf") + "' - 2>/dev/null");
    if (bbox.empty()) GTEST_SKIP() << "pdftotext is not at hand";
    const std::size_t at = bbox.find(">1234.50<");
    ASSERT_NE(at, std::string::npos) << bbox.substr(0, 2000);
    const std::size_t open = bbox.rfind("<word", at);
    ASSERT_NE(open, std::string::npos);
    const std::string word = bbox.substr(open, at - open);
    const auto attr = [&](const char* name) {
        const std::size_t p = word.find(std::string(name) + "=\"");
        return p == std::string::npos ? -1.0 : std::atof(word.c_str() + p + std::strlen(name) + 2);
    };
    EXPECT_GE(attr("yMin"), 144.0) << word;
    EXPECT_LT(attr("yMin"), 144.0 + 72.0) << word;
    EXPECT_GE(attr("xMin"), 108.0) << word;
    EXPECT_LT(attr("xMin"), 108.0 + 144.0) << word;
}

// Print Setup asks for the printer with the print dialog; a PDF is no
// printer to keep, and the sheet's page settings stay.
TEST_F(RibbonLast, PrintSetupAsksForThePrinter) {
    EXPECT_EQ(details("print setup", "cmdstate 0xE106"), words{"enabled"});
    EXPECT_EQ(run_->lines_matching("modal print 0 \"Print Setup\"").size(), 1u);
    EXPECT_EQ(details("print setup", "wspage"),
              words{"margins=144,108,72,72 frame=0 lines=11 headers=00 centre=00"});
}

// Export as Image writes a bitmap of the size typed: its header's width
// and height (a bottom-up bitmap has a positive height, a top-down one a
// negative).
TEST_F(RibbonLast, ExportAsImageWritesABitmapOfTheSizeAsked) {
    EXPECT_EQ(details("export image", "cmdstate 33186"), words{"enabled"});
    const std::string bmp = slurp(work("chart.bmp"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<std::size_t>(le32(bmp, 2)), bmp.size()) << "the file's size in its header";
    EXPECT_EQ(le32(bmp, 18), 400);
    EXPECT_EQ(std::abs(le32(bmp, 22)), 300);
}

// Properties opens the chart editor: the first series retitled there is
// retitled on the chart.
TEST_F(RibbonLast, PropertiesRetitlesTheSeries) {
    EXPECT_EQ(details("properties", "cmdstate 33059"), words{"enabled"});
    const words charts = details("properties", "charts");
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_NE(charts[0].find("2 series: Closing price[261]=42.61,"), std::string::npos) << charts[0];
    const words before = details("chart", "charts");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_NE(before[0].find("2 series: Demo Steel Ltd{Close - Bse}[261]=42.61,"), std::string::npos)
        << before[0];
}

// With Right Click Action "Line" two right drags draw two lines without
// the chart's menu; a right click on the first picks it, Delete Selected
// takes it and Delete All the other.
TEST_F(RibbonLast, LinesDrawnAreDeletedOneAndAll) {
    EXPECT_EQ(details("lines", "chartlines"),
              (words{"0 lines", "2 lines", "2 lines selected 0", "1 lines", "0 lines"}));
    EXPECT_EQ(details("lines", "cmdstate 3305"), (words{"enabled", "enabled"}));
    for (const StepLine* s : road_steps(*run_, "lines"))
        for (const std::string& line : s->during)
            EXPECT_EQ(line.rfind("modal menu", 0), std::string::npos) << s->words << ": " << line;
}

// Toggle Screen widens the chart across the window and puts it back.
TEST_F(RibbonLast, ToggleScreenShowsTheChartAlone) {
    EXPECT_EQ(details("toggle screen", "cmdstate 32828"), words{"enabled"});
    const words places = details("toggle screen", "where 1431");
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[2], places[0]);
    EXPECT_NE(places[1], places[0]);
    EXPECT_EQ(places[1].rfind("0,", 0), 0u) << places[1];
}

// Download keeps the demo user's chart template on disk as the server has
// it; Upload in the viewer and in the query builder (as a user chart)
// send that file back, replacing the server's copy each time.
TEST_F(RibbonLast, DownloadAndUploadCarryTheChartTemplate) {
    EXPECT_EQ(details("chart download", "cmdstate 32865"), words{"enabled"});
    EXPECT_EQ(details("chart download", "count 1002"), words{"1 rows \"mytrend.cht\""});
    const std::string kept = slurp(work("mytrend.cht"));
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(details("chart upload", "cmdstate 32859"), words{"enabled"});
    EXPECT_EQ(details("upload", "cmdstate 32950"), words{"enabled"});
    words uploads;
    std::string sent;
    for (const standin::Recorded& r : run_->requests())
        if (r.field("work") == "up" && r.field("type") == "usercht") {
            uploads.push_back(r.field("guide"));
            if (const standin::Part* f = r.part("filename")) sent = f->data;
        }
    EXPECT_EQ(uploads, (words{"usercht/mytrend.cht", "usercht/mytrend.cht"}));
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(slurp(run_->folder() + "/standin/userfiles/usercht/mytrend.cht"), sent);
    EXPECT_EQ(run_->lines_matching("modal msgbox 0 \"\" \"File 'mytrend.cht' successfully uploaded").size(),
              2u);
}

// 32850 and 32859 are the output view's Point and No Grid Lines on a chart
// sheet: the sheet's chart turns to points, then loses its grid lines.
TEST_F(RibbonLast, SharedIdsActOnTheOutputChartThere) {
    const words states = details("shared ids", "chartstate");
    ASSERT_EQ(states.size(), 3u);
    const auto last = [](const std::string& s) { return s.substr(s.rfind(" | ") + 3); };
    EXPECT_EQ(last(states[0]), "type=line,volume legend=bottom grid=h marks=-,- labels=lbrt back=#FFFFFF");
    EXPECT_EQ(last(states[1]), "type=point,point legend=bottom grid=h marks=-,- labels=lbrt back=#FFFFFF");
    EXPECT_EQ(last(states[2]), "type=point,point legend=bottom grid=none marks=-,- labels=lbrt back=#FFFFFF");
    EXPECT_EQ(details("shared ids", "cmdcheck"), (words{"enabled checked", "enabled checked"}));
}

// Iterate Views from the worksheet brings the viewer and its tab forward.
TEST_F(RibbonLast, IterateViewsBringsTheViewerForward) {
    const words fronts = details("iterate views", "front");
    ASSERT_EQ(fronts.size(), 2u);
    EXPECT_EQ(fronts[0], "\"Work Sheet\" \"Work Sheet\" \"casview\"");
    EXPECT_EQ(fronts[1].rfind("\"Report Viewer/Chart Plotter\" ", 0), 0u) << fronts[1];
}

// The report's zoom: in by a third, out by a quarter twice, normal again.
TEST_F(RibbonLast, ZoomChangesTheReportsScale) {
    EXPECT_EQ(details("report zoom", "cmdstate 32868"), words{"enabled"});
    EXPECT_EQ(details("report zoom", "reportzoom"), (words{"100", "133", "75", "100"}));
}

// Copy to Planner takes the row picked on the page of commands and
// outputs into the planner.
TEST_F(RibbonLast, CopyToPlannerTakesThePickedCommand) {
    EXPECT_EQ(details("copy to planner", "cmdstate 1099"), words{"enabled"});
    const words counts = details("copy to planner", "count 1236");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], "0 rows");
    EXPECT_EQ(counts[1].rfind("1 rows \"QueryOnFinanceStatements ", 0), 0u) << counts[1];
    EXPECT_EQ(run_->lines_matching("modal msgbox 0 \"\" \"Please select a command").size(), 0u);
}

// Find shows the page's find box; View Text Directory hands the text
// folder to the desktop's opener.
TEST_F(RibbonLast, FindAndTextDirectoryOpenTheirWindows) {
    EXPECT_EQ(details("planner find", "cmdstate 32827"), words{"enabled"});
    EXPECT_EQ(details("planner find", "close"), words{"\"Find\""});
    EXPECT_EQ(details("text directory", "cmdstate 32953"), words{"enabled"});
    EXPECT_EQ(slurp(work("opened.txt")), run_->folder() + "/home/Users/demo/userdocs\n");
}

// Select Layout Template saves the layout composed; Load Layout Template
// lists it, closes the report windows (the question answered Yes) and
// opens the layout's one empty report window.
TEST_F(RibbonLast, LayoutTemplateSavedAndLoaded) {
    EXPECT_EQ(details("layout", "cmdstate 3284"), (words{"enabled", "enabled"}));
    const std::string mqv = slurp(run_->folder() + "/home/Users/demo/userreps/lastdesk.mqv");
    EXPECT_EQ(mqv.rfind("DESC=One report window\r\nReportContainer -type{MR-ME-GG}\r\nWINPOS=", 0), 0u)
        << mqv;
    EXPECT_EQ(details("layout", "count 1201"), words{"2 rows \"DefaultLayout\" \"lastdesk\""});
    const words reports = details("layout", "report");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rfind("\"balsheet~SA\" of \"123 DEMO STEEL LTD.\"", 0), 0u) << reports[0];
    EXPECT_EQ(reports[1], "\"~\" of \" \" 0x0 \"\"");
    EXPECT_NE(slurp(run_->folder() + "/standin/profile/demo/user_settings.ini")
                  .find("ReportChartTemplate=USER-lastdesk"),
              std::string::npos);
}

TEST_F(RibbonLast, NoUnexpectedModal) { EXPECT_EQ(run_->lines_matching("-> unexpected"), words{}); }

TEST_F(RibbonLast, NoSanitizerReport) { EXPECT_EQ(run_->sanitizer_report(), ""); }

TEST_F(RibbonLast, EndsThroughExit) { e2e::expect_ended_by_exit(*run_); }

}  // namespace ribbonlast
