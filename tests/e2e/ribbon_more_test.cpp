// More ribbon commands, combos and application-menu items run where they
// are enabled, in one session, each with its effect read back: the
// application menu's windows brought forward, its About box and the
// version notice; a worksheet saved under a new name and opened again,
// and its print preview; a cell style saved and picked for another cell;
// a planner row saved to remote storage (what the stand-in stored) and
// downloaded again through the file-type combo's kind; the observation
// combo's count in the report requests; a favourite report added from
// the tree's menu and cleared by the ribbon for good; reports printed to a
// PDF and exported to a workbook by Multi Print / Export, read back by
// pdftotext and LibreOffice; a chart exported to the output view, turned
// to 3D and back, and a series deleted from it. Each road sits between its
// own marks, and every one of its steps must do its work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "demofigures.h"

namespace ribbonmore {

using demofigures::figure;
using demofigures::fixed2;
using demofigures::percrore;
using e2e::replaced;
using e2e::slurp;
using e2e::spill;
using e2e::StepLine;

std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/ribbon_more_files/" + name; }

constexpr char kDrive[] =
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 1 60\n"
    // The application menu's windows, About and the version notice.
    "mark \"app menu\"\n"
    "command 32946\n"  // Work Sheet
    "wait front casview 30\n"
    "front\n"
    "command 32945\n"  // Output View
    "wait front coutview 30\n"
    "front\n"
    "command 32944\n"  // Query View
    "wait front cqdview 30\n"
    "front\n"
    "cmdstate 13\n"
    "command 13\n"      // Version Information
    "command 0xE140\n"  // About
    // A worksheet saved under a name of its own, closed, opened again.
    "mark \"save as\"\n"
    "tab \"Work Sheet\"\n"
    "wait front casview 30\n"
    "command 0xE100\n"  // New
    "wait front casview 10\n"
    "wait wscell 1 1 \"\" 10\n"
    "focus\n"
    "key 0 \"7{Enter}35{Enter}=A1*A2{Enter}\"\n"
    "wait wscell 3 1 \"=A1*A2\" 30\n"
    "cmdstate 0xE104\n"
    "command 0xE104\n"  // Save As
    "front\n"
    "command 32925\n"   // Delete Sheet (Selected Sheet)
    "command 0xE101\n"  // Open
    "wait wscell 3 1 \"=A1*A2\" 30\n"
    "front\n"
    "focus\n"
    "wscell 1 1\n"
    "wscell 2 1\n"
    "cellshown 3 1\n"
    // The worksheet's print preview, shown and closed from its tool bar.
    "mark \"print preview\"\n"
    "cmdstate 0xE109\n"
    "command 0xE109\n"  // Print Preview
    "wait file \"{transcript}\" \"created 30723\" 30\n"
    "click 0xE300\n"  // Close
    "wait file \"{transcript}\" \"destroyed 30723\" 30\n"
    "wait front casview 30\n"
    "front\n"
    // Shown again and closed by Escape, then once more and closed by Alt
    // with the Close button's letter.
    "mark \"preview keys\"\n"
    "command 0xE109\n"
    "front\n"
    "key 0 \"{Esc}\"\n"
    "wait front casview 30\n"
    "front\n"
    "command 0xE109\n"
    "front\n"
    "key 0 \"{Alt+C}\"\n"
    "wait front casview 30\n"
    "front\n"
    // A cell's style saved under a name; picked for another cell.
    "mark \"style\"\n"
    "select 1 1 1 1\n"
    "ribboncombo 32904 \"16\"\n"
    "ribboncombo 32907 \"Courier New\"\n"
    "cmdstate 1005\n"
    "command 1005\n"  // Save Style
    "wait file \"{transcript}\" \"destroyed 335\" 10\n"
    "ribboncombo 32903\n"
    "select 2 1 2 1\n"
    "ribboncombo 32904\n"
    "ribboncombo 32907\n"
    "ribboncombo 32903 \"Heading\"\n"
    "select 1 2 1 2\n"
    "select 2 1 2 1\n"
    "ribboncombo 32904\n"
    "ribboncombo 32907\n"
    "wscell 2 1\n"
    // A planned command saved to remote storage.
    "mark \"remote save\"\n"
    "command 32845\n"  // Plan mode on
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "click 1463\n"
    "command 32845\n"  // Plan mode off
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "count 1236 \"\"\n"
    "cmdstate 32906\n"
    "command 32906\n"  // Save to Remote Storage
    "wait dialog \"Save File\" 30\n"
    "wait ready 30\n"
    // The dialog reads its listing a moment after it opens and then puts
    // the default name back: the name is typed once the tree is there.
    "wait items 1000 1 \"Save File\" 30\n"
    "type 1005 \"keptplan\" \"Save File\"\n"
    "click 1769 \"Save File\"\n"
    "wait nodialog \"Save File\" 30\n"
    "wait ready 30\n"
    // The file-type combo's kind is the one the download lists.
    "mark \"file type\"\n"
    "tab \"Query Builder\"\n"
    "wait ready 30\n"
    "ribboncombo 32952\n"
    "ribboncombo 32952 \"User Batch\"\n"
    "command 32951\n"  // Download
    "wait dialog \"Download\" 30\n"
    "wait ready 30\n"
    "wait items 1000 1 \"Download\" 30\n"
    "count 1000 \"Download\"\n"
    "count 1002 \"Download\"\n"
    "listselect 1002 0 0 \"Download\"\n"
    "click 1027 \"Download\"\n"
    "wait nodialog \"Download\" 30\n"
    // A company's price chart exported to the output view.
    "mark \"chart export\"\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n" E2E_DEMO_STEEL_PRICE_CHART
    "cmdstate 33067\n"
    "command 33067\n"  // Export to OSC
    "wait ready 30\n"
    "outsheets\n"
    // The observation combo's count in the next report's request.
    "mark \"observation\"\n"
    "command 32809\n"  // Report Viewer / Chart Plotter
    "wait ready 30\n"
    "key 1160 \"{Up}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "tab \"Report Viewer\"\n"
    "wait ready 30\n"
    "pick 1046 \"Balance Sheet\"\n"
    "wait report \"balsheet\" 30\n"
    "ribboncombo 33230\n"
    "ribboncombo 33230 \"5\"\n"
    "report\n"
    // The report shown made a favourite from the tree's menu; the
    // favourites folder emptied by the ribbon.
    "mark \"favourites\"\n"
    "count 1046 \"\"\n"
    "rpick 1046 \"Balance Sheet\"\n"  // Add to Favourites
    "count 1046 \"\"\n"
    "cmdstate 32908\n"
    "command 32908\n"  // Clear Favourite Report
    "count 1046 \"\"\n"
    // The reports of a folder of the tree printed to a file and exported
    // to a workbook.
    "mark \"multi\"\n"
    "count 1201 \"\"\n"
    "pick 1046 \"Financials\"\n"
    "wait ready 30\n"
    "cmdstate 33099\n"
    "command 33099\n"  // Multi Print / Export
    "wait dialog \"Multiple Report\" 30\n"
    "count 1201 \"Multiple Report\"\n"
    "listselect 1201 1 1 \"Multiple Report\"\n"
    "click 1609 \"Multiple Report\"\n"  // Print
    "wait file \"{printed}\" \"%%EOF\" 60\n"
    "wait nodialog \"Printing 1 reports\" 60\n"
    "listselect 1201 0 1 \"Multiple Report\"\n"
    "click 7 \"Multiple Report\"\n"  // Export to Excel
    "wait file \"{transcript}\" \"Exporting report-2 out of 2\" 60\n"
    "wait nodialog \"Exporting to Excel\" 60\n"
    "close \"Multiple Report\"\n"
    "wait nodialog \"Multiple Report\" 30\n"
    // The chart sheet in the output view: 3D on, then off.
    "mark \"3d\"\n"
    "tab \"Output View\"\n"
    "wait front coutview 30\n"
    "outsheets\n"
    "aspect\n"
    "cmdstate 32869\n"  // Change Type
    "cmdstate 32847\n"  // Change Type, Line
    "cmdstate 32871\n"
    "command 32871\n"  // 3D Chart
    "aspect\n"
    "command 32871\n"
    "aspect\n"
    // Delete Series on the chart sheet: the series picked in its list goes.
    "mark \"delete series\"\n"
    "charts\n"
    "cmdstate 32971\n"
    "command 32971\n"  // Delete Series
    "wait dialog \"Delete series\" 30\n"
    "key 1415 \"{Home}\" \"Delete series\"\n"
    "click 1 \"Delete series\"\n"
    "charts\n"
    "close\n"
    "wait file \"{transcript}\" \"destroyed 5050\" 30\n"
    "charts\n"
    // The chart sheet's Chart Editor: the first series chosen from the
    // keyboard, its title typed, OK.
    "mark \"chart editor\"\n"
    "cmdstate 32930\n"
    "command 32930\n"  // Chart Editor
    "wait dialog \"Chart Properties\" 30\n"
    "key 0x7F01 \"{End}{Home}\" \"Chart Properties\"\n"
    "type 0x7F02 \"Traded volume\" \"Chart Properties\"\n"
    "click 1 \"Chart Properties\"\n"
    "wait nodialog \"Chart Properties\" 30\n"
    "charts\n"
    // Every item of the chart menus pressed on the ribbon, its check and
    // the chart's state read after each (the steps come from kMenuItems).
    "mark \"chart menus\"\n"
    "chartstate\n"
    "{chartmenus}"
    "mark \"done\"\n"
    "exit\n"
    "pause 10000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

// The demo's waiting output shown at start-up, the notifier's alert, and
// the dialogs the commands open, answered as a user would.
constexpr char kResponder[] =
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    "dialog 420 \"\" -> answer IDOK\n"
    "dialog 100 \"\" -> answer IDOK\n"
    "file * \"Save As\" \"keptplan\" -> path \"{downloaded}\"\n"
    "file * \"Save As\" \"Untitled\" -> path \"{saved}\"\n"
    "file * \"Save As\" -> path \"{book}\"\n"
    "file * \"Open\" -> path \"{saved}\"\n"
    "dialog 335 \"\" -> type 1009 \"Heading\" press IDOK\n"
    "dialog 30052 \"\" -> show\n"
    "dialog 318 \"\" -> show\n"
    "dialog 5050 \"\" -> show\n"
    "dialog 65392 \"\" -> show\n"
    "menu * \"\" -> command 33242\n"
    "print * \"\" -> tofile \"{printed}\"\n"
    "colour * \"\" -> colour 0x808000\n";

// The demo's user with an update message of its kind.
std::string withmessage(const std::string& fixture) {
    const std::string path = fixture + "/users.ini";
    std::string text = slurp(path);
    if (text.find("errtitle=Login\n") == std::string::npos) return "the users file changed its form";
    text = replaced(text, "errtitle=Login\n", "errtitle=Login\nmsgtype=Minor Update\n");
    return spill(path, text) ? "" : "cannot write " + path;
}

// The chart menus' items in the order the road presses them, the check
// each shows afterwards and the state of the sheet's chart then (as the
// drive's chartstate gives it). The sheet holds one series of traded
// volumes, without opens, highs or lows: Candle and High-Low are disabled,
// as is Point and Figure, and a press changes nothing. Show Marks shows
// them in the style the series keeps (8, its dates).
struct menuitem {
    int id;
    const char* label;
    const char* check;
    const char* after;
};
const menuitem kMenuItems[] = {
    {32855, "Bar", "enabled checked", "type=bar legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32847, "Line", "enabled checked", "type=line legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32848, "Area", "enabled checked", "type=area legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    // A pie colours its slices apart; the point after it takes one colour.
    {32849, "Pie", "enabled checked", "type=pie+each legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32850, "Point", "enabled checked", "type=point legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32860, "Line Plot", "enabled checked",
     "type=line legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32961, "Bar Plot", "enabled checked", "type=bar legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32962, "Area Plot", "enabled checked",
     "type=area legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32963, "Pie Plot", "enabled checked",
     "type=pie+each legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32968, "Volume", "enabled checked", "type=volume legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32964, "Candle", "disabled unchecked",
     "type=volume legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32967, "High-Low", "disabled unchecked",
     "type=volume legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32969, "Point and Figure", "disabled unchecked",
     "type=volume legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32851, "Show Legend", "enabled unchecked",
     "type=volume legend=none grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32852, "Top", "enabled checked", "type=volume legend=top grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32853, "Bottom", "enabled checked", "type=volume legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32854, "Left", "enabled checked", "type=volume legend=left grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32856, "Right", "enabled checked", "type=volume legend=right grid=h marks=- labels=lbrt back=#FFFFFF"},
    {32857, "Horizontal", "enabled unchecked",
     "type=volume legend=right grid=none marks=- labels=lbrt back=#FFFFFF"},
    {32858, "Vertical", "enabled checked",
     "type=volume legend=right grid=v marks=- labels=lbrt back=#FFFFFF"},
    {32857, "Horizontal", "enabled checked",
     "type=volume legend=right grid=hv marks=- labels=lbrt back=#FFFFFF"},
    {32859, "No Grid Lines", "enabled checked",
     "type=volume legend=right grid=none marks=- labels=lbrt back=#FFFFFF"},
    {32970, "Show Marks", "enabled checked",
     "type=volume legend=right grid=none marks=8 labels=lbrt back=#FFFFFF"},
    {32973, "Labels", "enabled checked",
     "type=volume legend=right grid=none marks=label labels=lbrt back=#FFFFFF"},
    {32974, "Percent", "enabled checked",
     "type=volume legend=right grid=none marks=percent labels=lbrt back=#FFFFFF"},
    {32972, "Values", "enabled checked",
     "type=volume legend=right grid=none marks=value labels=lbrt back=#FFFFFF"},
    {32975, "Left Axis", "enabled unchecked",
     "type=volume legend=right grid=none marks=value labels=brt back=#FFFFFF"},
    {32976, "Bottom Axis", "enabled unchecked",
     "type=volume legend=right grid=none marks=value labels=rt back=#FFFFFF"},
    {32977, "Right Axis", "enabled unchecked",
     "type=volume legend=right grid=none marks=value labels=t back=#FFFFFF"},
    {32978, "Top Axis", "enabled unchecked",
     "type=volume legend=right grid=none marks=value labels=none back=#FFFFFF"},
    {32975, "Left Axis", "enabled checked",
     "type=volume legend=right grid=none marks=value labels=l back=#FFFFFF"},
    {32979, "Colour", "enabled checked",
     "type=volume legend=right grid=none marks=value labels=l back=#008080"},
    {32980, "Gradient", "enabled checked",
     "type=volume legend=right grid=none marks=value labels=l back=#008080+gradient"},
    {32990, "No Background", "enabled checked",
     "type=volume legend=right grid=none marks=value labels=l back=none"},
};

// The drive's steps for kMenuItems: each pressed on the "Output View " tab.
std::string chartmenusteps() {
    std::string out;
    for (const menuitem& m : kMenuItems) {
        const std::string id = std::to_string(m.id);
        out += "ribbonclick 2 " + id + "\ncmdcheck " + id + "\nchartstate\n";
    }
    return out;
}

class RibbonMore : public e2e::SharedRun<RibbonMore> {
    friend struct RibbonMoreAccess;

protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        std::string responder =
            replaced(replaced(kResponder, "{saved}", work("kept.aws")), "{downloaded}", work("keptplan.bt"));
        responder =
            replaced(replaced(responder, "{book}", work("reports.xlsx")), "{printed}", work("reports.pdf"));
        e2e::RunSpec spec{"ribbon_more", responder, kDrive, "", std::chrono::seconds(240), ""};
        spec.prepare = &withmessage;
        spec.drive = replaced(spec.drive, "{printed}", work("reports.pdf"));
        spec.drive = replaced(spec.drive, "{chartmenus}", chartmenusteps());
        start(spec);
    }

    // The steps after the mark up to the next mark.
    static std::vector<const StepLine*> road(const std::string& name) { return e2e::road_steps(*run_, name); }

    // The transcript lines starting with part written while the road's step
    // whose words are step ran.
    static std::vector<std::string> during(const std::string& name, const std::string& step,
                                           const std::string& part) {
        std::vector<std::string> out;
        for (const StepLine* s : road(name))
            if (s->words == step)
                for (const std::string& line : s->during)
                    if (line.rfind(part, 0) == 0 && !e2e::notifier_alert(line)) out.push_back(line);
        return out;
    }

    // The details of the road's steps whose words start with prefix, in order.
    static std::vector<std::string> details(const std::string& name, const std::string& prefix) {
        return e2e::road_details(*run_, name, prefix);
    }
};

// The suite's readers for the helpers outside its tests.
struct RibbonMoreAccess {
    static const e2e::ClientRun* run() { return RibbonMore::run_; }
    static std::vector<std::string> details(const std::string& name, const std::string& prefix) {
        return RibbonMore::details(name, prefix);
    }
};

TEST_F(RibbonMore, EveryRoadRanAndEveryStepDidItsWork) {
    for (const char* name :
         {"app menu", "save as", "style", "remote save", "file type", "chart export", "observation",
          "favourites", "multi", "3d", "delete series", "print preview", "chart editor", "chart menus"}) {
        SCOPED_TRACE(name);
        const std::vector<const StepLine*> steps = road(name);
        EXPECT_FALSE(steps.empty());
        for (const StepLine* s : steps) EXPECT_TRUE(s->ok) << s->words << ": " << s->detail;
    }
    EXPECT_EQ(run_->failed_steps(), "");
}

// The application menu's three windows each come to the front with their
// ribbon tab; Version Information (enabled, the user having an update
// message) shows the notice, About its box.
TEST_F(RibbonMore, ApplicationMenuBringsItsWindowsAndBoxes) {
    using words = std::vector<std::string>;
    EXPECT_EQ(
        details("app menu", "front"),
        (words{"\"Work Sheet\" \"Work Sheet\" \"casview\"", "\"Output View \" \"Output View\" \"coutview\"",
               "\"Query Builder\" \"Financial Statements : Companies by Annual Financial Statements\" "
               "\"cqdview\""}));
    EXPECT_EQ(details("app menu", "cmdstate 13"), words{"enabled"});
    EXPECT_EQ(during("app menu", "command 13", "modal "),
              words{"modal dialog 420 \"Legend Information\" \"\" -> answer IDOK"});
    EXPECT_EQ(during("app menu", "command 0xE140", "modal "),
              words{"modal dialog 100 \"About Merovanix\" \"\" -> answer IDOK"});
}

// Save As writes the worksheet to the path the dialog gave; with the sheet
// deleted, Open brings back its numbers and its formula, shown computed.
TEST_F(RibbonMore, SaveAsWritesTheSheetThatOpenBringsBack) {
    using words = std::vector<std::string>;
    EXPECT_EQ(details("save as", "cmdstate 0xE104"), words{"enabled"});
    EXPECT_EQ(during("save as", "command 0xE104", "modal "),
              words{"modal file 0 \"Save As\" \"Untitled\" -> path " + e2e::quoted(work("kept.aws"))});
    // The file holds what was typed, the formula as a formula.
    EXPECT_EQ(e2e::worksheet_values(slurp(work("kept.aws"))), (words{"7", "35", "=A1*A2"}));
    EXPECT_EQ(details("save as", "wscell 1 1"), words{"\"7\""});
    EXPECT_EQ(details("save as", "wscell 2 1"), words{"\"35\""});
    EXPECT_EQ(details("save as", "cellshown 3 1"), words{"\"245\" right"});
}

// Save Style keeps the cell's font and size under the name typed; the name
// is in the style box, and picked there for another cell it gives that
// cell the font and size (the boxes show them when the cursor is back on
// it), its value untouched. "style.ini" holds the one style.
// Print Preview shows the worksheet's first page with its tool bar; the
// tool bar's Close brings the worksheet back in front.
TEST_F(RibbonMore, PrintPreviewShowsThePageAndCloses) {
    using words = std::vector<std::string>;
    EXPECT_EQ(details("print preview", "cmdstate 0xE109"), words{"enabled"});
    EXPECT_EQ(during("print preview", "command 0xE109", "text 30723 "),
              (words{"text 30723 30978 \"Page 1\"", "text 30723 58113 \"&Two Page\""}));
    EXPECT_EQ(details("print preview", "front"), words{"\"Work Sheet\" \"WS Sheet\" \"casview\""});
}

// Escape closes the preview, and so does Alt+C (Close): the preview holds
// the main window (no tab, no child in front) until the key, then the
// worksheet is back in front with the keyboard.
TEST_F(RibbonMore, PrintPreviewClosesByItsKeys) {
    using words = std::vector<std::string>;
    const std::string preview = "\"\" \"\" \"\"", sheet = "\"Work Sheet\" \"WS Sheet\" \"casview\"";
    EXPECT_EQ(details("preview keys", "front"), (words{preview, sheet, preview, sheet}));
    for (const StepLine* s : e2e::road_steps(*run_, "preview keys"))
        EXPECT_TRUE(s->ok) << s->words << ": " << s->detail;
}

TEST_F(RibbonMore, SavedStyleIsPickedForAnotherCell) {
    auto shown = [](const std::vector<std::string>& d) {
        std::vector<std::string> out;
        for (const std::string& x : d) out.push_back(x.substr(0, x.find(" of ")));
        return out;
    };
    using words = std::vector<std::string>;
    EXPECT_EQ(details("style", "cmdstate 1005"), words{"enabled"});
    EXPECT_EQ(details("style", "ribboncombo 32903"),
              (words{"\"\" of 1: \"Heading\"", "\"Heading\" of 1: \"Heading\""}));
    EXPECT_EQ(shown(details("style", "ribboncombo 32904")), (words{"\"16\"", "\"10\"", "\"16\""}));
    EXPECT_EQ(shown(details("style", "ribboncombo 32907")),
              (words{"\"Courier New\"", "\"Arial\"", "\"Courier New\""}));
    EXPECT_EQ(details("style", "wscell 2 1"), words{"\"35\""});
    const std::string ini = slurp(run_->folder() + "/home/style.ini");
    EXPECT_EQ(ini.rfind("Heading|fname: 'Courier New' fsize: 16 ", 0), 0u) << ini;
    EXPECT_EQ(ini.find('\n'), ini.size() - 1) << ini;
}

// The command planned, as the planner lists it.
std::string plannedcommand() {
    const std::vector<std::string> counts = RibbonMoreAccess::details("remote save", "count 1236");
    if (counts.size() != 1 || counts[0].rfind("1 rows \"", 0) != 0 || counts[0].back() != '"') return "";
    return counts[0].substr(8, counts[0].size() - 9);
}

// Save to Remote Storage uploads the planner's rows under the name typed:
// the stand-in receives the command with its line end and stores it.
TEST_F(RibbonMore, RemoteStorageReceivesThePlannedRows) {
    const std::string planned = plannedcommand();
    ASSERT_EQ(planned.rfind("QueryOnDividendDeclarations ", 0), 0u) << planned;
    EXPECT_EQ(details("remote save", "cmdstate 32906"), std::vector<std::string>{"enabled"});
    std::vector<std::string> uploads;
    for (const standin::Recorded& r : run_->requests())
        if (r.field("work") == "up" && r.field("type") == "ubatch") {
            const standin::Part* f = r.part("filename");
            uploads.push_back(r.field("guide") + " " + (f ? f->data : ""));
        }
    EXPECT_EQ(uploads, std::vector<std::string>{"ubatch/keptplan.bt " + planned + "\r\n"});
    EXPECT_EQ(slurp(run_->folder() + "/standin/userfiles/ubatch/keptplan.bt"), planned + "\r\n");
}

// The file-type combo offers the four kinds; with "User Batch" picked the
// download lists the batch saved before, and downloading it writes the
// local file (the client's keyed container) holding the planned rows.
TEST_F(RibbonMore, FileTypeComboPicksTheKindDownloaded) {
    using words = std::vector<std::string>;
    const std::string kinds = " of 4: \"User Set\" \"User Batch\" \"User Template\" \"User Chart\"";
    EXPECT_EQ(details("file type", "ribboncombo 32952"),
              (words{"\"User Set\"" + kinds, "\"User Batch\"" + kinds}));
    EXPECT_EQ(details("file type", "count 1002"), words{"1 rows \"keptplan.bt\""});
    words downloads;
    for (const standin::Recorded& r : run_->requests())
        if (r.field("work") == "gd" && r.field("type") == "ubatch" && r.field("guide") != "listing")
            downloads.push_back(r.field("filename"));
    EXPECT_EQ(downloads, words{"ubatch/keptplan.bt"});
    const std::string planned = plannedcommand();
    ASSERT_FALSE(planned.empty());
    EXPECT_NE(slurp(work("keptplan.bt")).find(std::string("ubatch") + '\0' + planned + "\r\n"),
              std::string::npos);
}

// One row of a demo report: its title, the annual indicator it shows, and
// whether it is money (in the currency asked) or per share (in rupees).
struct reportrow {
    const char* title;
    const char* name;
    bool money;
};

const reportrow kBalanceSheet[] = {{"Share Capital", "share_capital", true},
                                   {"Reserves and Surplus", "reserves", true},
                                   {"Net Worth", "net_worth", true},
                                   {"Borrowings", "borrowings", true},
                                   {"Current Liabilities and Provisions", "current_liabilities", true},
                                   {"Total Liabilities", "total_liabilities", true},
                                   {"Net Fixed Assets", "net_fixed_assets", true},
                                   {"Investments", "investments", true},
                                   {"Current Assets", "current_assets", true},
                                   {"Total Assets", "total_assets", true}};

const reportrow kProfitLoss[] = {{"Sales", "sales", true},
                                 {"Other Income", "other_income", true},
                                 {"Total Income", "total_income", true},
                                 {"Raw Material Cost", "raw_material_cost", true},
                                 {"Employee Cost", "employee_cost", true},
                                 {"Other Expenses", "other_expenses", true},
                                 {"PBDIT", "pbdit", true},
                                 {"Depreciation", "depreciation", true},
                                 {"Interest", "interest", true},
                                 {"Profit before Tax", "pbt", true},
                                 {"Tax", "tax", true},
                                 {"Profit after Tax", "pat", true},
                                 {"Earnings per Share", "eps", false},
                                 {"Dividend per Share", "dividend_per_share", false}};

// The cells of a demo report of the demo company 123 as the database has
// it: the unit and the last five years, then each row's title and its
// figures of those years, oldest first, to two places.
template <std::size_t N>
std::vector<std::vector<std::string>> reportcells(const reportrow (&rows)[N]) {
    const double scale = percrore(*RibbonMoreAccess::run());
    std::vector<std::vector<std::string>> out{{scale == 10 ? "Rs. Million" : "Rs. Crore", "Mar 2021",
                                               "Mar 2022", "Mar 2023", "Mar 2024", "Mar 2025"}};
    for (const reportrow& r : rows) {
        std::vector<std::string> cells{r.title};
        for (std::size_t back = 5; back-- > 0;)
            cells.push_back(fixed2(figure(123, r.name, back) * (r.money ? scale : 1)));
        out.push_back(cells);
    }
    return out;
}

// The cells joined by between.
std::string joinedcells(const std::vector<std::string>& cells, const char* between) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? between : "") + cells[i];
    return out;
}

// The report tab's observation box offers its counts; the report fetched
// before the pick asks for the default, those fetched after it (the profit
// and loss account, by the print and the export below; the balance sheet
// exported is the one already fetched) for the count picked. The report
// shown is the company's balance sheet as the demo database has it.
TEST_F(RibbonMore, ObservationPickedGoesIntoTheReportRequests) {
    using words = std::vector<std::string>;
    const std::string counts =
        " of 25: \"Default\" \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\" \"9\" \"10\" \"11\" \"12\" "
        "\"13\" "
        "\"14\" \"15\" \"16\" \"17\" \"18\" \"19\"";
    EXPECT_EQ(details("observation", "ribboncombo 33230"), (words{"\"Default\"" + counts, "\"5\"" + counts}));
    const words asked = e2e::report_options(*run_, {"-report_code{", "-rep_shade{", "-noofyears{"});
    EXPECT_EQ(asked, (words{"-report_code{balsheet} -rep_shade{SA} -noofyears{-1}",
                            "-report_code{profitloss} -rep_shade{SA} -noofyears{5}",
                            "-report_code{profitloss} -rep_shade{SA} -noofyears{5}"}));
    std::string shown = "\"balsheet~SA\" of \"123 DEMO STEEL LTD.\" 11x6 \"||||||";
    for (const std::vector<std::string>& cells : reportcells(kBalanceSheet))
        shown += "; |" + joinedcells(cells, "|");
    EXPECT_EQ(details("observation", "report"), words{shown + "\""});
}

// A report made a favourite from the tree's menu adds a row to the tree;
// Clear Favourite Report takes it away, and the empty list is what the
// user's favourites file holds and what the server receives at exit: the
// favourite does not come back in the next session.
TEST_F(RibbonMore, ClearFavouriteReportEmptiesTheFavouritesForGood) {
    using words = std::vector<std::string>;
    EXPECT_EQ(details("favourites", "count 1046"), (words{"7 rows", "8 rows", "7 rows"}));
    EXPECT_EQ(details("favourites", "cmdstate 32908"), words{"enabled"});
    words uploads;
    for (const standin::Recorded& r : run_->requests())
        if (r.field("work") == "up" && r.field("type") == "userreps") {
            const standin::Part* f = r.part("filename");
            uploads.push_back(r.field("guide") + " " + std::to_string(f ? f->data.size() : 0) + " bytes");
        }
    EXPECT_EQ(uploads, words{"userreps/favreps.dat 0 bytes"});
    EXPECT_EQ(slurp(run_->folder() + "/standin/userfiles/userreps/favreps.dat"), "");
    EXPECT_EQ(slurp(run_->folder() + "/home/Users/demo/userreps/favreps.dat"), "");
}

// The lines of a text file, line ends (LF or CRLF) taken off, blank lines
// and blanks around each line left out.
std::vector<std::string> textlines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t a = line.find_first_not_of(" \t\r\f"), b = line.find_last_not_of(" \t\r\f");
        if (a != std::string::npos) out.push_back(line.substr(a, b - a + 1));
    }
    return out;
}

// A figure as LibreOffice writes a number of the General format: no
// trailing zeros after the point, and no point without them.
std::string general(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// The rows of a demo report as a CSV of LibreOffice gives them.
template <std::size_t N>
std::vector<std::string> csvrows(const reportrow (&rows)[N]) {
    std::vector<std::string> out;
    for (std::vector<std::string> cells : reportcells(rows)) {
        if (!out.empty())
            for (std::size_t i = 1; i < cells.size(); ++i) cells[i] = general(cells[i]);
        out.push_back(joinedcells(cells, ","));
    }
    return out;
}

// Multi Print / Export lists the reports of the folder picked (the
// financial statements, each in its shade); the one printed (the profit and
// loss account) is in the PDF as pdftotext reads it, and the two exported
// (the balance sheet and the profit and loss account) are the workbook's
// two sheets as LibreOffice reads them, each with the report's rows and the
// values the demo database gives.
TEST_F(RibbonMore, MultiPrintAndExportWriteTheReports) {
    EXPECT_EQ(details("multi", "cmdstate 33099"), std::vector<std::string>{"enabled"});
    EXPECT_EQ(details("multi", "count 1201 \"Multiple"),
              std::vector<std::string>{"3 rows \"Balance Sheet(Basis-Standalone)\" \"Profit & "
                                       "Loss(Basis-Standalone)\" \"Cash Flow(Basis-Standalone)\""});
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string text = work("reports.txt");
        ASSERT_EQ(std::system(("pdftotext -layout '" + work("reports.pdf") + "' '" + text + "'").c_str()), 0);
        std::vector<std::string> lines = textlines(slurp(text));
        for (std::string& l : lines) {
            std::string squeezed;
            for (char c : l)
                if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
            l = squeezed;
        }
        std::vector<std::string> want;
        for (const std::vector<std::string>& cells : reportcells(kProfitLoss))
            want.push_back(joinedcells(cells, " "));
        want.push_back("SOURCE: Merovanix, ZANT");
        EXPECT_EQ(lines, want);
    }
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    const std::string out = work("csv");
    const std::string cmd =
        "soffice --headless --norestore -env:UserInstallation=file://" + work("lo-profile") +
        " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,"
        "false,-1' --outdir '" +
        out + "' '" + work("reports.xlsx") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(textlines(slurp(out + "/reports-Sheet1.csv")), csvrows(kBalanceSheet));
    EXPECT_EQ(textlines(slurp(out + "/reports-Sheet2.csv")), csvrows(kProfitLoss));
}

// A chart exported to the output view is its chart sheet in front: 3D
// Chart turns that chart (and no other) to three dimensions and back.
// "Change Type" and its items are enabled with the chart sheet in front.
TEST_F(RibbonMore, ThreeDimensionalChartTogglesTheSheetsChart) {
    using words = std::vector<std::string>;
    EXPECT_EQ(details("chart export", "cmdstate 33067"), words{"enabled"});
    EXPECT_EQ(details("chart export", "outsheets"), words{"\"Chart\",\"Company Sheet\""});
    EXPECT_EQ(details("3d", "cmdstate 32869"), words{"enabled"});
    EXPECT_EQ(details("3d", "cmdstate 32847"), words{"enabled"});
    EXPECT_EQ(details("3d", "cmdstate 32871"), words{"enabled"});
    EXPECT_EQ(details("3d", "aspect"), (words{"2d 2d", "2d 3d", "2d 2d"}));
}

// Each item of the chart menus, pressed on the ribbon, changes the sheet's
// chart as its label says and shows its check; the plotter's chart keeps
// its state throughout.
TEST_F(RibbonMore, ChartMenusChangeTheSheetsChart) {
    const std::vector<const StepLine*> steps = road("chart menus");
    ASSERT_EQ(steps.size(), 1 + 3 * std::size(kMenuItems));
    const std::string first = steps[0]->detail;
    const std::size_t bar = first.find(" | ");
    ASSERT_NE(bar, std::string::npos) << first;
    const std::string plotter = first.substr(0, bar);
    EXPECT_EQ(first.substr(bar + 3), "type=volume legend=bottom grid=h marks=- labels=lbrt back=#FFFFFF");
    for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
        const menuitem& m = kMenuItems[i];
        SCOPED_TRACE(m.label);
        const StepLine* click = steps[1 + 3 * i];
        EXPECT_EQ(click->words, "ribbonclick 2 " + std::to_string(m.id));
        EXPECT_EQ(click->detail.rfind("\"" + std::string(m.label) + "\"", 0), 0u) << click->detail;
        EXPECT_EQ(steps[2 + 3 * i]->detail, m.check);
        const std::string state = steps[3 + 3 * i]->detail;
        EXPECT_EQ(state, plotter + " | " + m.after);
    }
    EXPECT_EQ(during("chart menus", "ribbonclick 2 32979", "modal "),
              std::vector<std::string>{"modal colour 0 \"Color\" \"\" -> colour 0x808000"});
}

// Delete Series takes the series picked in its list (the first, the close
// price) from the output view's chart sheet, and from no other chart.
TEST_F(RibbonMore, DeleteSeriesTakesThePickedSeries) {
    EXPECT_EQ(details("delete series", "cmdstate 32971"), std::vector<std::string>{"enabled"});
    const std::vector<std::string> charts = details("delete series", "charts");
    ASSERT_EQ(charts.size(), 3u);
    const std::string plotter = "\"Chart Plotter: Chart list, Entity list, Chart display\" 2 series: ";
    const std::string close = "Demo Steel Ltd{Close - Bse}[261]=",
                      volume = "Demo Steel Ltd{Volume - Bse}[261]=";
    std::vector<std::string> sheets;
    for (const std::string& c : charts) {
        const std::size_t bar = c.find(" | \"Output View\" ");
        ASSERT_NE(bar, std::string::npos) << c;
        EXPECT_EQ(c.rfind(plotter + close, 0), 0u) << c;
        EXPECT_EQ(c.substr(0, bar), charts[0].substr(0, charts[0].find(" | ")))
            << "the plotter's chart changed";
        const std::string sheet = c.substr(bar + 3);
        // The sheet's chart: its count of series and its first series.
        sheets.push_back(sheet.substr(0, sheet.find('=') + 1));
    }
    EXPECT_EQ(sheets, (std::vector<std::string>{"\"Output View\" 2 series: " + close,
                                                "\"Output View\" 1 series: " + volume,
                                                "\"Output View\" 1 series: " + volume}));
}

// The chart sheet's Chart Editor opens on its first series, chosen again
// from the keyboard; the title typed there is that series' title after OK,
// on the sheet's chart and no other.
TEST_F(RibbonMore, ChartEditorRetitlesTheSheetsSeries) {
    EXPECT_EQ(details("chart editor", "cmdstate 32930"), std::vector<std::string>{"enabled"});
    const std::vector<std::string> charts = details("chart editor", "charts");
    ASSERT_EQ(charts.size(), 1u);
    const std::string plotter = "\"Chart Plotter: Chart list, Entity list, Chart display\" 2 series: ";
    EXPECT_EQ(charts[0].rfind(plotter + "Demo Steel Ltd{Close - Bse}[261]=", 0), 0u) << charts[0];
    EXPECT_NE(charts[0].find(" | \"Output View\" 1 series: Traded volume[261]="), std::string::npos)
        << charts[0];
}

TEST_F(RibbonMore, NoUnexpectedModal) { EXPECT_EQ(run_->unexpected_modals(), ""); }

TEST_F(RibbonMore, NoSanitizerReport) { EXPECT_EQ(run_->sanitizer_report(), ""); }

TEST_F(RibbonMore, EndsThroughExit) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
    EXPECT_NE(run_->debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
}

}  // namespace ribbonmore
