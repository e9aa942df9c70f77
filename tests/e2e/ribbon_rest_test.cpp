// The ribbon's remaining commands run where they are enabled, in one
// session, each with its effect read back. The output view's sheet sorted
// by every sort command (the rows and columns read before and after, the
// commands the server was told), printed straight to a PDF, a column
// deleted, zoomed, marked current and cleared. On a worksheet of typed numbers:
// the single and multiple sorts, the font's weight, slant, underline, size
// and angle, the alignments, number formats, shades and colours, Copy,
// Paste and Clear Format, the column's width and the row's height asked
// for, zoom, rows and columns inserted, appended and deleted, Clear Cells,
// the sheet's marks, Clear All and the deletion of several sheets. The
// query builder's Clear and About; the chart plotter's legend, pages and
// click action; Reload with Annualise; Clear All Companies; Freeze
// Reports. The planner saved and loaded locally and remotely, a row
// inserted, the remote batch executed. Each road sits between its own
// marks, and every one of its steps must do its work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client.h"
#include "server/standin.h"

namespace ribbonrest {

using e2e::road_details;
using e2e::road_steps;
using e2e::StepLine;
using words = std::vector<std::string>;

// The command typed into the planner by Insert Row: the dividend query on
// the other exchange, in US dollars.
constexpr char kInserted[] =
    "QueryOnDividendDeclarations -l{o} -ol{x}  -exprlist{} -datetype{exdivdt} -refyear{D15} -outyear{AP} "
    "-isoutput{0} -awstmpl{cos.rcs|1} -repeatcompinaws{0} -exchange{NSE} -currency{03} -annualise{0}";

// A file of the suite's own folder.
std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/ribbon_rest_files/" + name; }

// The steps that read the worksheet's cells rows x cols from the top left,
// row by row.
std::string block(int rows, int cols) {
    std::string out;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) out += "wscell " + std::to_string(r) + " " + std::to_string(c) + "\n";
    return out;
}

// The worksheet: column A 3, 1, 2 and column B 30, 10, 20 typed, then
// sorted, styled, resized, grown and cleared by the ribbon.
std::string worksheet_roads() {
    std::string d =
        "mark \"typed\"\n"
        "tab \"Work Sheet\"\n"
        "wait front casview 30\n"
        "command 0xE100\n"  // New
        "wait front casview 10\n"
        "wait wscell 1 1 \"\" 10\n"
        "focus\n"
        "key 0 \"3{Enter}1{Enter}2{Enter}\"\n"
        "wait wscell 3 1 \"2\" 30\n"
        "select 1 2 1 2\n"
        "key 0 \"30{Enter}10{Enter}20{Enter}\"\n"
        "wait wscell 3 2 \"20\" 30\n" +
        block(3, 2) + "wsstyle 1 1\n";
    // The single-order sorts over the block.
    const struct {
        const char* mark;
        const char* id;
    } sorts[] = {
        {"rows descending", "32864"}, {"columns descending", "32863"}, {"columns ascending", "32862"}};
    for (const auto& s : sorts)
        d += std::string("mark \"") + s.mark + "\"\nselect 1 1 3 2\ncmdstate " + s.id + "\ncommand " + s.id +
             "\n" + block(3, 2);
    d +=
        // Multiple: every column a key, ascending.
        "mark \"multiple rows\"\n"
        "select 1 1 3 2\n"
        "cmdstate 32846\n"
        "command 32846\n"
        "wait dialog \"Select Column(s) order\" 30\n"
        "click 1223 \"Select Column(s) order\"\n"
        "count 1257 \"Select Column(s) order\"\n"
        "click 1 \"Select Column(s) order\"\n"
        "wait nodialog \"Select Column(s) order\" 30\n" +
        block(3, 2) +
        // The columns turned about first, then every row a key, ascending.
        "mark \"multiple columns\"\n"
        "select 1 1 3 2\n"
        "command 32863\n" +
        block(3, 2) +
        "cmdstate 32833\n"
        "command 32833\n"
        "wait dialog \"Select Row(s) order\" 30\n"
        "click 1223 \"Select Row(s) order\"\n"
        "count 1257 \"Select Row(s) order\"\n"
        "click 1 \"Select Row(s) order\"\n"
        "wait nodialog \"Select Row(s) order\" 30\n" +
        block(3, 2) +
        // The font of A1: bold, italic, underlined, then bold again off.
        "mark \"font\"\n"
        "select 1 1 1 1\n"
        "command 32792\n"
        "cmdcheck 32792\n"
        "command 32793\n"
        "cmdcheck 32793\n"
        "command 32794\n"
        "cmdcheck 32794\n"
        "wsstyle 1 1\n"
        "command 32792\n"
        "cmdcheck 32792\n"
        "wsstyle 1 1\n"
        // Its size one up, then two down; its angle one up, then two down.
        "mark \"size and angle\"\n"
        "command 32790\n"
        "wsstyle 1 1\n"
        "command 32791\n"
        "command 32791\n"
        "wsstyle 1 1\n"
        "command 32901\n"
        "wsstyle 1 1\n"
        "command 32806\n"
        "command 32806\n"
        "wsstyle 1 1\n"
        // The alignments, each shown and checked.
        "mark \"align\"\n"
        "command 32801\n"
        "cellshown 1 1\n"
        "cmdcheck 32801\n"
        "command 32800\n"
        "cellshown 1 1\n"
        "cmdcheck 32800\n"
        "command 32799\n"
        "cellshown 1 1\n"
        "cmdcheck 32799\n"
        "cmdcheck 32801\n"
        // The number formats of A2 (2), each shown and checked.
        "mark \"formats\"\n"
        "select 2 1 2 1\n"
        "command 32803\n"
        "cellshown 2 1\n"
        "cmdcheck 32803\n"
        "wsstyle 2 1\n"
        "command 32802\n"
        "cellshown 2 1\n"
        "cmdcheck 32802\n"
        "cmdcheck 32803\n"
        "command 32813\n"
        "cellshown 2 1\n"
        "cmdcheck 32813\n"
        "wscell 2 1\n"
        // The shades and the colours picked for A3.
        "mark \"colours\"\n"
        "select 3 1 3 1\n"
        "command 32797\n"
        "wsstyle 3 1\n"
        "command 32798\n"
        "wsstyle 3 1\n"
        "command 32796\n"
        "command 32795\n"
        "wsstyle 3 1\n"
        // A3's look copied to B3 and cleared there again; B3's value stays.
        "mark \"copy format\"\n"
        "cmdstate 32778\n"
        "command 32778\n"
        "select 3 2 3 2\n"
        "cmdstate 32779\n"
        "command 32779\n"
        "wsstyle 3 2\n"
        "wscell 3 2\n"
        "command 32780\n"
        "wsstyle 3 2\n"
        "wscell 3 2\n"
        // Column A's width and row 1's height as answered.
        "mark \"width and height\"\n"
        "select 1 1 1 1\n"
        "command 32807\n"
        "wait dialog \"Column Width\" 30\n"
        "type 1009 \"150\" \"Column Width\"\n"
        "click 1 \"Column Width\"\n"
        "wait nodialog \"Column Width\" 30\n"
        "command 32774\n"
        "wait dialog \"Row Height\" 30\n"
        "type 1009 \"40\" \"Row Height\"\n"
        "click 1 \"Row Height\"\n"
        "wait nodialog \"Row Height\" 30\n"
        "wsstyle 1 1\n"
        // Zoom in, out twice, normal.
        "mark \"zoom\"\n"
        "command 32868\n"
        "wsstyle 1 1\n"
        "command 32905\n"
        "command 32905\n"
        "wsstyle 1 1\n"
        "command 32867\n"
        "wsstyle 1 1\n"
        // Two rows inserted at row 2, one column at column 1.
        "mark \"insert\"\n"
        "wsstyle 1 1\n"
        "select 2 1 2 1\n"
        "command 32785\n"
        "wait wscell 4 1 \"2\" 30\n"
        "command 32787\n"
        "wait wscell 1 2 \"1\" 30\n" +
        block(5, 3) +
        "wsstyle 1 1\n"
        // A row and a column appended.
        "mark \"append\"\n"
        "command 32820\n"
        "command 32821\n"
        "wsstyle 1 1\n"
        // The empty column A deleted.
        "mark \"delete columns\"\n"
        "select 1 1 5 1\n"
        "command 32924\n" +
        block(5, 2) +
        "wsstyle 1 1\n"
        // Clear Cells over A1:A4: values gone, B untouched.
        "mark \"clear cells\"\n"
        "select 1 1 4 1\n"
        "command 32838\n" +
        block(5, 2) +
        // The sheet's marks: a new sheet is the current one; blank, then current again.
        "mark \"sheet marks\"\n"
        "cmdcheck 32825\n"
        "cmdcheck 32911\n"
        "command 32911\n"
        "cmdcheck 32825\n"
        "cmdcheck 32911\n"
        "command 32825\n"
        "cmdcheck 32825\n"
        "cmdcheck 32911\n"
        // Clear All, its question answered No: the sheet starts anew.
        "mark \"clear all\"\n"
        "cmdstate 0xE121\n"
        "command 0xE121\n" +
        block(5, 2) +
        "wsstyle 1 1\n"
        // A second sheet; both deleted at once.
        "mark \"delete multiple\"\n"
        "command 0xE100\n"
        "wait front casview 10\n"
        "cmdstate 32925\n"
        "cmdstate 32887\n"
        "command 32887\n"
        "wait dialog \"Select Tabs to Delete\" 30\n"
        "click 1223 \"Select Tabs to Delete\"\n"
        "count 1257 \"Select Tabs to Delete\"\n"
        "click 1 \"Select Tabs to Delete\"\n"
        "wait nodialog \"Select Tabs to Delete\" 30\n"
        "cmdstate 32925\n"
        "cmdstate 32887\n";
    return d;
}

// The demo's waiting output in the output view: its rows and columns
// sorted by the ribbon, one and several keys at a time, a column deleted,
// the sheet made the current one, its cells cleared.
std::string output_roads() {
    std::string d =
        "tab \"Query Builder\"\n"
        "wait front cqdview 10\n"
        "wait focused 10\n"
        "tab \"Output View\"\n"
        "wait front coutview 10\n"
        "wait focused 10\n";
    // Rows 3 to 6 (the companies) sorted by column 3 (the older sales);
    // columns 3 and 4 (the two years) by row 4 (the second company); the
    // dialog's keys, every one offered, ascending. The sheet is read before
    // and after each command.
    const std::string single = "\nwait sheets 1 30\ncells\n";
    auto multi = [](const char* id, const char* caption) {
        const std::string c = std::string("\"") + caption + "\"";
        return std::string("cmdstate ") + id + "\ncommand " + id + "\nwait dialog " + c + " 30\nclick 1223 " +
               c + "\ncount 1257 " + c + "\nclick 1 " + c + "\nwait nodialog " + c +
               " 30\nwait sheets 1 30\ncells\n";
    };
    d += "mark \"output rows descending\"\n"
         "cells\n"
         "focus\n"
         "select 3 3 6 3\n"
         "cmdstate 32864\n"
         "command 32864" +
         single +
         "mark \"output columns descending\"\n"
         "focus\n"
         "select 4 3 4 4\n"
         "cmdstate 32863\n"
         "command 32863" +
         single + "mark \"output multiple columns\"\nfocus\n" + multi("32833", "Advance sort on columns") +
         "mark \"output columns ascending\"\n"
         "focus\n"
         "select 4 3 4 4\n"
         "command 32863" +
         single +
         "focus\n"
         "select 4 3 4 4\n"
         "cmdstate 32862\n"
         "command 32862" +
         single + "mark \"output multiple rows\"\nfocus\n" + multi("32846", "Advance sort on rows");
    d +=
        // The sheet zoomed in, out twice and back to normal.
        "mark \"output zoom\"\n"
        "focus\n"
        "gridzoom\n"
        "cmdstate 32868\n"
        "command 32868\n"
        "gridzoom\n"
        "command 32905\n"
        "command 32905\n"
        "gridzoom\n"
        "command 32867\n"
        "gridzoom\n"
        // Row Sorting and Column Sorting themselves: ascending at the
        // first press, descending at the next.
        "mark \"output row sorting\"\n"
        "focus\n"
        "select 3 3 6 3\n"
        "cmdstate 32832\n"
        "command 32832\n"
        "wait sheets 1 30\n"
        "cells\n"
        "focus\n"
        "select 3 3 6 3\n"
        "command 32832\n"
        "wait sheets 1 30\n"
        "cells\n"
        "mark \"output column sorting\"\n"
        "focus\n"
        "select 4 3 4 4\n"
        "cmdstate 32834\n"
        "command 32834\n"
        "wait sheets 1 30\n"
        "cells\n"
        "focus\n"
        "select 4 3 4 4\n"
        "command 32834\n"
        "wait sheets 1 30\n"
        "cells\n"
        // The sheet printed straight away: without a default printer the
        // print dialog asks, answered with a PDF file.
        "mark \"output print direct\"\n"
        "cmdstate 0xE108\n"
        "command 0xE108\n"
        "wait file \"{printed}\" \"%%EOF\" 60\n"
        // Column 3 deleted.
        "mark \"output delete columns\"\n"
        "focus\n"
        "select 3 3 6 3\n"
        "cmdstate 32924\n"
        "command 32924\n"
        "wait sheets 1 30\n"
        "cells\n"
        // The sheet made the current one.
        "mark \"output current sheet\"\n"
        "cmdcheck 32909\n"
        "command 32909\n"
        "cmdcheck 32909\n"
        // Its cells cleared.
        "mark \"output clear all\"\n"
        "cmdstate 32921\n"
        "command 32921\n"
        "cells\n";
    return d;
}

// The query builder's company search cleared by Clear, then searched
// again. The chart plotter with a company's price chart: the legend's other two
// places, the pages and the right click's action; the report viewer's
// profit and loss account reloaded with Annualise on and off; the plotter's companies all
// cleared.
constexpr char kViewerRoads[] =
    "mark \"query clear\"\n"
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "key 1168 \"Demo Steel\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "count 1160 \"\"\n"
    "cmdstate 32921\n"
    "command 32921\n"  // Clear
    "count 1160 \"\"\n"
    "mark \"chart plotter\"\n" E2E_DEMO_STEEL_PRICE_CHART
    "legend\n"
    "cmdstate 33062\n"
    "command 33062\n"  // Legend, Right
    "legend\n"
    "cmdcheck 33062\n"
    "command 33064\n"  // Legend, Bottom
    "legend\n"
    "cmdcheck 33064\n"
    "cmdcheck 33062\n"
    "command 33061\n"  // Pages, Multi
    "cmdcheck 33061\n"
    "command 33060\n"  // Pages, Single
    "cmdcheck 33060\n"
    "cmdcheck 33061\n"
    "command 33094\n"  // Right Click Action, Line
    "cmdcheck 33094\n"
    "command 33095\n"  // Right Click Action, Scroll
    "cmdcheck 33095\n"
    "cmdcheck 33094\n"
    "mark \"annualise\"\n"
    "command 32809\n"  // Report Viewer / Chart Plotter
    "wait ready 30\n"
    "key 1160 \"{Up}\"\n"
    "wait items 1201 1 \"\" 30\n"
    "pick 1046 \"Profit & Loss\"\n"
    "wait report \"profitloss\" 30\n"
    "cmdstate 32822\n"
    "command 32822\n"  // Annualise on
    "cmdstate 32814\n"
    "command 32814\n"  // Reload Report
    "wait ready 30\n"
    "wait report \"profitloss\" 30\n"
    "command 32822\n"  // Annualise off
    "command 32814\n"
    "wait ready 30\n"
    "wait report \"profitloss\" 30\n"
    "mark \"clear all companies\"\n"
    "command 32809\n"
    "wait ready 30\n"
    "count 1159 \"\"\n"
    "cmdstate 32823\n"
    "command 32823\n"  // Clear All Companies
    "wait ready 30\n"
    "count 1159 \"\"\n"
    "cmdstate 32823\n"
    // Freeze Reports on and off again: its check and the ticker's line.
    "mark \"freeze reports\"\n"
    "cmdcheck 32836\n"
    "command 32836\n"
    "cmdcheck 32836\n"
    "ticker\n"
    "command 32836\n"
    "cmdcheck 32836\n"
    "ticker\n";

// A command planned; the planner saved to a local file, cleared and
// loaded from the file again; saved to remote storage, cleared and loaded
// from there; the remote file executed.
constexpr char kPlannerRoads[] =
    "mark \"planner local\"\n"
    "command 32845\n"  // Plan mode on
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "click 1463\n"
    // A planned command reaches the planner once the output queue is read.
    "wait planned 1 30\n"
    "command 32845\n"  // Plan mode off
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "count 1236 \"\"\n"
    "cmdstate 32812\n"
    "command 32812\n"  // Save to Local Disk
    "command 33223\n"  // Clear
    "count 1236 \"\"\n"
    "cmdstate 32910\n"
    "command 32910\n"  // Load from Local Disk
    "count 1236 \"\"\n"
    "mark \"planner remote\"\n"
    "command 32906\n"  // Save to Remote Storage
    "wait dialog \"Save File\" 30\n"
    "wait ready 30\n"
    // The dialog reads its listing a moment after it opens and then puts
    // the default name back: the name is typed once the tree is there.
    "wait items 1000 1 \"Save File\" 30\n"
    "type 1005 \"restplan\" \"Save File\"\n"
    "click 1769 \"Save File\"\n"
    "wait nodialog \"Save File\" 30\n"
    "wait ready 30\n"
    "command 33223\n"  // Clear
    "count 1236 \"\"\n"
    "cmdstate 32913\n"
    "command 32913\n"  // Load from Remote Storage
    "wait dialog \"Load File\" 30\n"
    "wait ready 30\n"
    "wait items 1002 1 \"Load File\" 30\n"
    "count 1002 \"Load File\"\n"
    "listselect 1002 0 0 \"Load File\"\n"
    "click 1026 \"Load File\"\n"
    "wait nodialog \"Load File\" 30\n"
    "wait ready 30\n"
    "count 1236 \"\"\n"
    "mark \"planner insert row\"\n"
    "listselect 1236 0 0 \"\"\n"
    "cmdstate 32819\n"
    "command 32819\n"  // Insert Row
    "wait items 1236 2 \"\" 30\n"
    "count 1236 \"\"\n"
    "mark \"execute file\"\n"
    "cmdstate 1226\n"
    "command 1226\n"  // Execute File
    "wait dialog \"batch execution\" 30\n"
    "wait ready 30\n"
    "wait items 1002 1 \"batch execution\" 30\n"
    "count 1002 \"batch execution\"\n"
    "listselect 1002 0 0 \"batch execution\"\n"
    "click 1026 \"batch execution\"\n"
    "wait nodialog \"batch execution\" 30\n"
    "wait ready 30\n";

// The query builder's About; its Print, which the query window never
// prints, disabled there; its Query Panel button, which the panel combo
// stands beside, enabled.
constexpr char kQueryRoads[] =
    "mark \"query about\"\n"
    "tab \"Query Builder\"\n"
    "wait front cqdview 10\n"
    "cmdstate 5\n"
    "command 5\n"  // About
    "cmdstate 8\n"
    "cmdstate 0xE108\n";

std::string drive() {
    return e2e::replaced(std::string(e2e::kTakeWaitingOutput) + output_roads(), "{printed}",
                         work("sheet.pdf")) +
           worksheet_roads() + kViewerRoads + kPlannerRoads + kQueryRoads + "mark \"done\"\n" +
           e2e::kExitSteps;
}

// The demo's waiting output and the notifier's alert; the dialogs the
// commands open, answered with real values.
constexpr char kResponder[] =
    "dialog 5014 \"\" -> show\n"
    "dialog 5022 \"\" -> show\n"
    "dialog 342 \"\" -> type 1627 \"2\" type 1628 \"1\" press IDOK\n"
    "dialog 335 \"\" -> show\n"
    "colour * \"\" -> colour 0x808000\n"
    "msgbox * \"\" \"Save changes made to this file\" -> answer IDNO\n"
    "dialog 30052 \"\" -> show\n"
    "dialog 100 \"\" -> answer IDOK\n"
    "dialog 5034 \"\" -> type 1244 \"{inserted}\" press IDOK\n"
    "dialog 378 \"\" -> answer IDOK\n"
    "print * \"\" -> tofile \"{printed}\"\n"
    "file * \"Save Planner File As\" -> path \"{plan}\"\n"
    "file * \"Load File\" -> path \"{plan}\"\n";

class RibbonRest : public e2e::SharedRun<RibbonRest> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        std::string responder = e2e::replaced(kResponder, "{plan}", work("plan.bt"));
        responder = e2e::replaced(responder, "{printed}", work("sheet.pdf"));
        responder = e2e::replaced(responder, "{inserted}", kInserted);
        start({"ribbon_rest", std::string(e2e::kOutputsResponder) + responder, drive(), "",
               std::chrono::seconds(240), ""});
    }
    static words details(const std::string& mark, const std::string& prefix) {
        return road_details(*run_, mark, prefix);
    }
    // The road's worksheet cells read, as quoted texts, one list a block.
    static std::vector<words> blocks(const std::string& mark, std::size_t size) {
        std::vector<words> out;
        for (const StepLine* s : road_steps(*run_, mark)) {
            if (s->words.rfind("wscell ", 0) != 0) continue;
            if (out.empty() || out.back().size() == size) out.emplace_back();
            out.back().push_back(s->detail);
        }
        return out;
    }
};

TEST_F(RibbonRest, EveryRoadRanAndEveryStepDidItsWork) {
    for (const char* name : {"typed",
                             "rows descending",
                             "columns descending",
                             "columns ascending",
                             "multiple rows",
                             "multiple columns",
                             "font",
                             "size and angle",
                             "align",
                             "formats",
                             "colours",
                             "copy format",
                             "width and height",
                             "zoom",
                             "insert",
                             "append",
                             "delete columns",
                             "clear cells",
                             "sheet marks",
                             "clear all",
                             "delete multiple"}) {
        SCOPED_TRACE(name);
        const std::vector<const StepLine*> steps = road_steps(*run_, name);
        EXPECT_FALSE(steps.empty());
        for (const StepLine* s : steps) EXPECT_TRUE(s->ok) << s->words << ": " << s->detail;
    }
    EXPECT_EQ(run_->failed_steps(), "");
}

// ---- the worksheet ----------------------------------------------------------------

// The typed block as a user expects the ribbon to leave it: rows or columns
// ordered by every column (row) in turn, numbers compared as numbers.
using sheet = std::vector<std::vector<std::string>>;

bool numeric(const std::string& t, double* v) {
    char* end = nullptr;
    *v = std::strtod(t.c_str(), &end);
    return !t.empty() && end && *end == '\0';
}

// -1, 0, 1 as a sort compares two cells: numbers by value, else as text.
int compare(const std::string& a, const std::string& b) {
    double x = 0, y = 0;
    if (numeric(a, &x) && numeric(b, &y)) return x < y ? -1 : x > y ? 1 : 0;
    return a < b ? -1 : a > b ? 1 : 0;
}

sheet transposed(const sheet& s) {
    sheet out(s.empty() ? 0 : s[0].size(), std::vector<std::string>(s.size()));
    for (std::size_t r = 0; r < s.size(); ++r)
        for (std::size_t c = 0; c < s[r].size(); ++c) out[c][r] = s[r][c];
    return out;
}

// Rows from..end ordered by the keys (column indexes) in turn.
sheet rowsorted(sheet s, std::size_t from, const std::vector<std::size_t>& keys, bool descending) {
    std::stable_sort(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(),
                     [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                         for (std::size_t k : keys) {
                             const int c = compare(a[k], b[k]);
                             if (c != 0) return descending ? c > 0 : c < 0;
                         }
                         return false;
                     });
    return s;
}

sheet colsorted(const sheet& s, std::size_t from, const std::vector<std::size_t>& keys, bool descending) {
    return transposed(rowsorted(transposed(s), from, keys, descending));
}

// The cells row by row, quoted as a "wscell" step gives them.
words flat(const sheet& s) {
    words out;
    for (const auto& row : s)
        for (const auto& cell : row) out.push_back(e2e::quoted(cell));
    return out;
}

// The single sorts order the selected block by each of its columns (rows)
// in turn; the multiple sorts, every key offered taken ascending, do the
// same; the dialogs offered every column (row) of the selection.
TEST_F(RibbonRest, WorksheetSortsOrderTheSelectedBlock) {
    const sheet typed = {{"3", "30"}, {"1", "10"}, {"2", "20"}};
    const std::vector<std::size_t> both = {0, 1}, rows3 = {0, 1, 2};
    const sheet rowsdown = rowsorted(typed, 0, both, true);
    const sheet colsdown = colsorted(rowsdown, 0, rows3, true);
    const sheet colsup = colsorted(colsdown, 0, rows3, false);
    const sheet multirows = rowsorted(colsup, 0, both, false);
    const sheet turned = colsorted(multirows, 0, rows3, true);
    const sheet multicols = colsorted(turned, 0, rows3, false);
    const struct {
        const char* mark;
        std::vector<sheet> reads;
    } roads[] = {{"typed", {typed}},
                 {"rows descending", {rowsdown}},
                 {"columns descending", {colsdown}},
                 {"columns ascending", {colsup}},
                 {"multiple rows", {multirows}},
                 {"multiple columns", {turned, multicols}}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.mark);
        std::vector<words> want;
        for (const sheet& x : r.reads) want.push_back(flat(x));
        EXPECT_EQ(blocks(r.mark, 6), want);
    }
    for (const char* id : {"32864", "32863", "32862"}) {
        bool seen = false;
        for (const char* mark : {"rows descending", "columns descending", "columns ascending"})
            for (const std::string& d : details(mark, std::string("cmdstate ") + id)) seen = d == "enabled";
        EXPECT_TRUE(seen) << id;
    }
    EXPECT_EQ(details("multiple rows", "count 1257"), words{"2 rows \"Column 1\" \"Column 2\""});
    EXPECT_EQ(details("multiple columns", "count 1257"), words{"3 rows \"Row 1\" \"Row 2\" \"Row 3\""});
    EXPECT_EQ(details("multiple rows", "cmdstate 32846"), words{"enabled"});
    EXPECT_EQ(details("multiple columns", "cmdstate 32833"), words{"enabled"});
}

// One field of a "wsstyle" detail: the face (quoted), the size, the font
// letters, or the value after "NAME=" (the sheet's size after "of").
std::string field(const std::string& detail, const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    const std::size_t close = detail.find('"', 1);
    if (close == std::string::npos) return "?";
    parts.push_back(detail.substr(0, close + 1));
    at = close + 2;
    while (at < detail.size()) {
        const std::size_t end = detail.find(' ', at);
        parts.push_back(detail.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (name == "face") return parts[0];
    if (name == "size") return parts.size() > 1 ? parts[1] : "?";
    if (name == "font") return parts.size() > 2 ? parts[2] : "?";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (name == "of" && parts[i] == "of" && i + 1 < parts.size()) return parts[i + 1];
        if (parts[i].rfind(name + "=", 0) == 0) return parts[i].substr(name.size() + 1);
    }
    return "?";
}

words fields(const words& details, const std::string& name) {
    words out;
    for (const std::string& d : details) out.push_back(field(d, name));
    return out;
}

// Bold, Italic and Underline each set on the cell and checked; Bold again
// takes the weight off only. Font size one up and down twice; the angle ten
// degrees up, then down twice (round through 0 to 350).
TEST_F(RibbonRest, WorksheetFontCommandsChangeTheCellsFont) {
    const words typed = details("typed", "wsstyle 1 1");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(field(typed[0], "font"), "---");
    EXPECT_EQ(field(typed[0], "angle"), "0");
    EXPECT_EQ(details("font", "cmdcheck 32792"), (words{"enabled checked", "enabled unchecked"}));
    EXPECT_EQ(details("font", "cmdcheck 32793"), words{"enabled checked"});
    EXPECT_EQ(details("font", "cmdcheck 32794"), words{"enabled checked"});
    EXPECT_EQ(fields(details("font", "wsstyle 1 1"), "font"), (words{"biu", "-iu"}));
    const int size = std::atoi(field(typed[0], "size").c_str());
    ASSERT_GT(size, 2);
    const words sa = details("size and angle", "wsstyle 1 1");
    EXPECT_EQ(fields(sa, "size"), (words{std::to_string(size + 1), std::to_string(size - 1),
                                         std::to_string(size - 1), std::to_string(size - 1)}));
    EXPECT_EQ(fields(sa, "angle"), (words{"0", "0", "10", "350"}));
    // Neither touched the face, the colours or the value.
    EXPECT_EQ(fields(sa, "face"), words(4, field(typed[0], "face")));
    EXPECT_EQ(fields(sa, "fill"), words(4, field(typed[0], "fill")));
}

// The alignments show the value where they say, each checked while it
// holds; the number formats show 2 as a user reads it, the value kept.
TEST_F(RibbonRest, WorksheetAlignmentsAndFormatsShowTheValue) {
    // A1 holds 1 after the sorts.
    EXPECT_EQ(details("align", "cellshown 1 1"), (words{"\"1\" right", "\"1\" center", "\"1\" left"}));
    EXPECT_EQ(details("align", "cmdcheck 32801"), (words{"enabled checked", "enabled unchecked"}));
    EXPECT_EQ(details("align", "cmdcheck 32800"), words{"enabled checked"});
    EXPECT_EQ(details("align", "cmdcheck 32799"), words{"enabled checked"});
    // A2 holds 2; the percent format's places as the cell has them.
    const words style = details("formats", "wsstyle 2 1");
    ASSERT_EQ(style.size(), 1u);
    EXPECT_EQ(field(style[0], "places"), "0");
    EXPECT_EQ(details("formats", "cellshown 2 1"), (words{"\"200%\" right", "\"$2\" right", "\"2\" right"}));
    EXPECT_EQ(details("formats", "cmdcheck 32803"), (words{"enabled checked", "enabled unchecked"}));
    EXPECT_EQ(details("formats", "cmdcheck 32802"), words{"enabled checked"});
    EXPECT_EQ(details("formats", "cmdcheck 32813"), words{"enabled checked"});
    EXPECT_EQ(details("formats", "wscell 2 1"), words{"\"2\""});
}

// The shades fill the cell light and dark grey; Fill Color and Font Color
// take the colour picked (0x808000, blue-green) for the fill and the text;
// Copy Format and Paste Format give B3 that look with its own value, and
// Clear Format takes it back to the sheet's standard look.
TEST_F(RibbonRest, WorksheetColoursAndFormatsCopyAndClear) {
    const words typed = details("typed", "wsstyle 1 1");
    ASSERT_EQ(typed.size(), 1u);
    const words c = details("colours", "wsstyle 3 1");
    EXPECT_EQ(fields(c, "fill"), (words{"#C0C0C0", "#808080", "#008080"}));
    EXPECT_EQ(fields(c, "text"), (words{field(typed[0], "text"), field(typed[0], "text"), "#008080"}));
    const words copied = details("copy format", "wsstyle 3 2");
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(field(copied[0], "fill"), "#008080");
    EXPECT_EQ(field(copied[0], "text"), "#008080");
    EXPECT_EQ(field(copied[1], "fill"), field(typed[0], "fill"));
    EXPECT_EQ(field(copied[1], "text"), field(typed[0], "text"));
    EXPECT_EQ(details("copy format", "wscell 3 2"), (words{"\"30\"", "\"30\""}));
    EXPECT_EQ(details("copy format", "cmdstate 32778"), words{"enabled"});
    EXPECT_EQ(details("copy format", "cmdstate 32779"), words{"enabled"});
}

// The width and height typed into the prompts; zoom in by a tenth, out
// twice, back to normal.
TEST_F(RibbonRest, WorksheetSizesAndZoom) {
    const words wh = details("width and height", "wsstyle 1 1");
    ASSERT_EQ(wh.size(), 1u);
    EXPECT_EQ(field(wh[0], "width"), "150");
    EXPECT_EQ(field(wh[0], "height"), "40");
    EXPECT_EQ(fields(details("zoom", "wsstyle 1 1"), "zoom"), (words{"110", "90", "100"}));
}

// Two rows inserted at row 2 and a column at column 1 (the insert dialog's
// answer), a row and a column appended, the empty column deleted again,
// then Clear Cells over A1:A4; the sheet's size follows each. Clear All,
// its question answered No, leaves a fresh sheet of the standard size and
// look.
TEST_F(RibbonRest, WorksheetRowsAndColumnsInsertedAppendedDeletedCleared) {
    const sheet before = {{"1", "10"}, {"2", "20"}, {"3", "30"}};
    sheet inserted = {before[0], {"", ""}, {"", ""}, before[1], before[2]};
    sheet deleted = inserted;
    for (auto& row : inserted) row.insert(row.begin(), "");
    sheet cleared = deleted;
    for (std::size_t r = 0; r < 4; ++r) cleared[r][0] = "";
    const sheet empty(5, std::vector<std::string>(2, ""));
    EXPECT_EQ(blocks("insert", 15), std::vector<words>{flat(inserted)});
    EXPECT_EQ(blocks("delete columns", 10), std::vector<words>{flat(deleted)});
    EXPECT_EQ(blocks("clear cells", 10), std::vector<words>{flat(cleared)});
    EXPECT_EQ(blocks("clear all", 10), std::vector<words>{flat(empty)});
    const words typed = details("typed", "wsstyle 1 1");
    ASSERT_EQ(typed.size(), 1u);
    const std::string size = field(typed[0], "of");
    const std::size_t x = size.find('x');
    ASSERT_NE(x, std::string::npos);
    const int rows = std::atoi(size.substr(0, x).c_str()), cols = std::atoi(size.substr(x + 1).c_str());
    auto dims = [](int r, int c) { return std::to_string(r) + "x" + std::to_string(c); };
    EXPECT_EQ(fields(details("insert", "wsstyle 1 1"), "of"),
              (words{dims(rows, cols), dims(rows + 2, cols + 1)}));
    EXPECT_EQ(fields(details("append", "wsstyle 1 1"), "of"), words{dims(rows + 3, cols + 2)});
    EXPECT_EQ(fields(details("delete columns", "wsstyle 1 1"), "of"), words{dims(rows + 3, cols + 1)});
    const words fresh = details("clear all", "wsstyle 1 1");
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0], typed[0]);
    EXPECT_EQ(details("clear all", "cmdstate 0xE121"), words{"enabled"});
}

// A new sheet is the current one; Blank Sheet and Current Sheet each mark
// it so, their checks following.
TEST_F(RibbonRest, WorksheetSheetMarks) {
    EXPECT_EQ(details("sheet marks", "cmdcheck 32825"),
              (words{"enabled checked", "enabled unchecked", "enabled checked"}));
    EXPECT_EQ(details("sheet marks", "cmdcheck 32911"),
              (words{"enabled unchecked", "enabled checked", "enabled unchecked"}));
}

// Delete Multiple Sheets lists every sheet of the worksheet view; all of
// them chosen and deleted, no sheet is left to delete.
TEST_F(RibbonRest, WorksheetSeveralSheetsDeletedAtOnce) {
    EXPECT_EQ(details("delete multiple", "count 1257"),
              words{"3 rows \"WS-Sheet2\" \"WS-Sheet1\" \"WS-Sheet0\""});
    EXPECT_EQ(details("delete multiple", "cmdstate 32925"), (words{"enabled", "disabled"}));
    EXPECT_EQ(details("delete multiple", "cmdstate 32887"), (words{"enabled", "disabled"}));
}

// ---- the output view --------------------------------------------------------------

// A "cells" detail as rows of texts ("ROWSxCOLS", then " |" before each
// row of quoted cells).
sheet cellsof(const std::string& detail) {
    sheet out;
    std::size_t at = detail.find(" |");
    while (at != std::string::npos && at < detail.size()) {
        out.emplace_back();
        at += 2;
        while (at < detail.size() && detail.compare(at, 2, " |") != 0) {
            if (detail[at] == ' ') {
                ++at;
                continue;
            }
            if (detail[at] != '"') return {{"? " + detail}};
            std::string cell;
            for (++at; at < detail.size() && detail[at] != '"'; ++at) {
                if (detail[at] == '\\' && at + 1 < detail.size()) ++at;
                cell += detail[at];
            }
            ++at;
            out.back().push_back(cell);
        }
    }
    return out;
}

// The sheets a road read, in order.
std::vector<sheet> sheetsof(const words& reads) {
    std::vector<sheet> out;
    for (const std::string& d : reads) out.push_back(cellsof(d));
    return out;
}

// The demo's output sheet (two heading rows, codes and names before two
// years of sales) sorted by the ribbon: each road's sheet after a command
// is the one before it, ordered as the command says. The companies' rows
// by the older year's sales, descending; the two years' columns by the
// second company's row; the multiple sorts by every key the dialog offers,
// ascending, which it offered in the sheet's order.
TEST_F(RibbonRest, OutputSortsOrderTheSheet) {
    const std::vector<sheet> down = sheetsof(details("output rows descending", "cells"));
    ASSERT_EQ(down.size(), 2u);
    ASSERT_EQ(down[0].size(), 6u);
    ASSERT_EQ(down[0][1].size(), 4u);
    EXPECT_EQ(down[1], rowsorted(down[0], 2, {2}, true));
    EXPECT_NE(down[1], down[0]);

    const std::vector<sheet> cols = sheetsof(details("output columns descending", "cells"));
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_EQ(cols[0], colsorted(down[1], 2, {3}, true));
    EXPECT_NE(cols[0], down[1]);

    // Every row a key from the headings down, ascending.
    const std::vector<sheet> multicols = sheetsof(details("output multiple columns", "cells"));
    ASSERT_EQ(multicols.size(), 1u);
    EXPECT_EQ(multicols[0], colsorted(cols[0], 2, {1, 2, 3, 4, 5}, false));
    EXPECT_NE(multicols[0], cols[0]);
    words offered = {"1. Company Name"};
    for (std::size_t r = 2; r < cols[0].size(); ++r)
        offered.push_back(std::to_string(r) + ". " + cols[0][r][1]);
    words quoted;
    for (const std::string& o : offered) quoted.push_back(e2e::quoted(o));
    std::string list = std::to_string(offered.size()) + " rows";
    for (const std::string& q : quoted) list += " " + q;
    EXPECT_EQ(details("output multiple columns", "count 1257"), words{list});

    // Turned about, then back ascending.
    const std::vector<sheet> up = sheetsof(details("output columns ascending", "cells"));
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], colsorted(multicols[0], 2, {3}, true));
    EXPECT_EQ(up[1], colsorted(up[0], 2, {3}, false));
    EXPECT_NE(up[1], up[0]);

    // Every column a key from the names on, ascending.
    const std::vector<sheet> multirows = sheetsof(details("output multiple rows", "cells"));
    ASSERT_EQ(multirows.size(), 1u);
    EXPECT_EQ(multirows[0], rowsorted(up[1], 2, {1, 2, 3}, false));
    EXPECT_NE(multirows[0], up[1]);
    std::string heads = "3 rows";
    for (std::size_t c = 1; c < 4; ++c) heads += " " + e2e::quoted(std::to_string(c) + ". " + up[1][1][c]);
    EXPECT_EQ(details("output multiple rows", "count 1257"), words{heads});

    // Row Sorting, pressed twice: ascending by the selected column, then
    // descending; Column Sorting the same by the selected row.
    const std::vector<sheet> rowsorting = sheetsof(details("output row sorting", "cells"));
    ASSERT_EQ(rowsorting.size(), 2u);
    EXPECT_EQ(rowsorting[0], rowsorted(multirows[0], 2, {2}, false));
    EXPECT_NE(rowsorting[0], multirows[0]);
    EXPECT_EQ(rowsorting[1], rowsorted(rowsorting[0], 2, {2}, true));
    const std::vector<sheet> colsorting = sheetsof(details("output column sorting", "cells"));
    ASSERT_EQ(colsorting.size(), 2u);
    EXPECT_EQ(colsorting[0], colsorted(rowsorting[1], 2, {3}, false));
    EXPECT_EQ(colsorting[1], colsorted(colsorting[0], 2, {3}, true));
    EXPECT_NE(colsorting[1], colsorting[0]);

    for (const auto& [mark, id] :
         std::vector<std::pair<std::string, std::string>>{{"output rows descending", "32864"},
                                                          {"output columns descending", "32863"},
                                                          {"output columns ascending", "32862"},
                                                          {"output multiple columns", "32833"},
                                                          {"output multiple rows", "32846"},
                                                          {"output row sorting", "32832"},
                                                          {"output column sorting", "32834"}})
        EXPECT_EQ(details(mark, "cmdstate " + id), words{"enabled"}) << mark;
    // Each sort told the server, its rows and columns counted from the
    // first after the headings, its keys from the first after the codes.
    EXPECT_EQ(run_->commands("SortRows"), (words{"SortRows -fromrow{1} -rows{4} -bycol{dsc 2}",
                                                 "SortRows -fromrow{1} -rows{4} -bycol{asc 1|asc 2|asc 3}",
                                                 "SortRows -fromrow{1} -rows{4} -bycol{asc 2}",
                                                 "SortRows -fromrow{1} -rows{4} -bycol{dsc 2}"}));
    EXPECT_EQ(
        run_->commands("SortCols"),
        (words{"SortCols -fromcol{1} -cols{2} -byrow{dsc 3}",
               "SortCols -fromcol{1} -cols{2} -byrow{asc 1|asc 2|asc 3|asc 4|asc 5}",
               "SortCols -fromcol{1} -cols{2} -byrow{dsc 3}", "SortCols -fromcol{1} -cols{2} -byrow{asc 3}",
               "SortCols -fromcol{1} -cols{2} -byrow{asc 3}",
               "SortCols -fromcol{1} -cols{2} -byrow{dsc 3}"}));
}

// Zoom In takes the sheet a third larger, Zoom Out a quarter smaller (each
// of the zoom it finds), Zoom Normal back to 100.
TEST_F(RibbonRest, OutputZoom) {
    const int in = 100 + 100 * 33 / 100, out1 = in - in / 4, out2 = out1 - out1 / 4;
    EXPECT_EQ(details("output zoom", "gridzoom"),
              (words{"100", std::to_string(in), std::to_string(out2), "100"}));
    EXPECT_EQ(details("output zoom", "cmdstate 32868"), words{"enabled"});
}

// Print Direct, asked where to print (no default printer), wrote the
// sheet in front to the PDF file answered: every company's name and both
// years' sales as the sheet shows them, as pdftotext reads the file.
TEST_F(RibbonRest, OutputPrintDirectWritesTheSheet) {
    EXPECT_EQ(details("output print direct", "cmdstate 0xE108"), words{"enabled"});
    const std::vector<sheet> shown = sheetsof(details("output column sorting", "cells"));
    ASSERT_EQ(shown.size(), 2u);
    const std::string pdf = e2e::slurp(work("sheet.pdf"));
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    const std::string text = work("sheet.txt");
    ASSERT_EQ(std::system(("pdftotext -layout '" + work("sheet.pdf") + "' '" + text + "'").c_str()), 0);
    const std::string read = e2e::slurp(text);
    for (std::size_t r = 2; r < shown[1].size(); ++r)
        for (std::size_t c = 1; c < shown[1][r].size(); ++c)
            EXPECT_NE(read.find(shown[1][r][c]), std::string::npos) << shown[1][r][c] << "\n" << read;
}

// Delete Columns takes the selected column (the older year) out of the
// sheet; Set Current Sheet checks the sheet and tells the server; Clear All
// empties it.
TEST_F(RibbonRest, OutputColumnDeletedSheetMarkedAndCleared) {
    const std::vector<sheet> before = sheetsof(details("output column sorting", "cells"));
    const std::vector<sheet> after = sheetsof(details("output delete columns", "cells"));
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 1u);
    sheet want = before[1];
    for (auto& row : want) row.erase(row.begin() + 2);
    EXPECT_EQ(after[0], want);
    EXPECT_EQ(details("output delete columns", "cmdstate 32924"), words{"enabled"});
    EXPECT_EQ(details("output current sheet", "cmdcheck 32909"),
              (words{"enabled unchecked", "enabled checked"}));
    EXPECT_EQ(run_->commands("MakeCurrentSheet").size(), 1u);
    EXPECT_EQ(details("output clear all", "cmdstate 32921"), words{"enabled"});
    EXPECT_EQ(details("output clear all", "cells"), words{"0x0"});
}

// ---- the report viewer and chart plotter ------------------------------------------

// The legend goes where its command says, the check following; Pages and
// Right Click Action each check the one picked and clear the other.
TEST_F(RibbonRest, ChartPlotterLegendPagesAndClickAction) {
    EXPECT_EQ(details("chart plotter", "legend"), (words{"bottom", "right", "bottom"}));
    EXPECT_EQ(details("chart plotter", "cmdstate 33062"), words{"enabled"});
    EXPECT_EQ(details("chart plotter", "cmdcheck 33062"), (words{"enabled checked", "enabled unchecked"}));
    EXPECT_EQ(details("chart plotter", "cmdcheck 33064"), words{"enabled checked"});
    EXPECT_EQ(details("chart plotter", "cmdcheck 33061"), (words{"enabled checked", "enabled unchecked"}));
    EXPECT_EQ(details("chart plotter", "cmdcheck 33060"), words{"enabled checked"});
    EXPECT_EQ(details("chart plotter", "cmdcheck 33094"), (words{"enabled checked", "enabled unchecked"}));
    EXPECT_EQ(details("chart plotter", "cmdcheck 33095"), words{"enabled checked"});
}

// The profit and loss account (a report the client keeps no copy of)
// asked for as shown, then reloaded with Annualise on and again with it
// off: each reload asks the server anew, with the mode as it stands.
TEST_F(RibbonRest, ReloadAsksAgainWithTheAnnualiseMode) {
    const words asked = e2e::report_options(*run_, {"-report_code{", "-isannualise{"});
    EXPECT_EQ(asked,
              (words{"-report_code{profitloss} -isannualise{0}", "-report_code{profitloss} -isannualise{1}",
                     "-report_code{profitloss} -isannualise{0}"}));
    EXPECT_EQ(details("annualise", "cmdstate 32822"), words{"enabled"});
    EXPECT_EQ(details("annualise", "cmdstate 32814"), words{"enabled"});
}

// Clear All Companies empties the plotter's list (the company charted and
// the one the output sheet's cursor handed over), and has nothing left to
// clear.
TEST_F(RibbonRest, ClearAllCompaniesEmptiesThePlotter) {
    // Which company the cursor hands over follows the sheet's order after
    // the sorts before: one demo company beside the one charted.
    const words counts = details("clear all companies", "count 1159");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_TRUE(counts[0].rfind("2 rows \"Demo ", 0) == 0 && counts[0].ends_with("\" \"Demo Steel Ltd.\"") &&
                counts[0] != "2 rows \"Demo Steel Ltd.\" \"Demo Steel Ltd.\"")
        << counts[0];
    EXPECT_EQ(counts[1], "0 rows");
    EXPECT_EQ(details("clear all companies", "cmdstate 32823"), (words{"enabled", "disabled"}));
}

// Freeze Reports checks itself and tells the user on the ticker that the
// report windows stop following the company picked; pressed again, the
// check goes and the ticker says processing is back.
TEST_F(RibbonRest, FreezeReportsTogglesWithItsNotice) {
    EXPECT_EQ(details("freeze reports", "cmdcheck 32836"),
              (words{"enabled unchecked", "enabled checked", "enabled unchecked"}));
    const words ticker = details("freeze reports", "ticker");
    ASSERT_EQ(ticker.size(), 2u);
    EXPECT_NE(ticker[0].find("Reports / Charts processing disabled. Uncheck 'Freeze Reports' under 'Report / "
                             "Chart Viewer' category to exit this state."),
              std::string::npos)
        << ticker[0];
    EXPECT_EQ(ticker[1].find("processing disabled"), std::string::npos) << ticker[1];
    EXPECT_NE(ticker[1].find("Reports / Charts processing enabled."), std::string::npos) << ticker[1];
}

// ---- the planner ---------------------------------------------------------------------

// The planner's rows: the commands' first words, after "N rows".
words planned(const std::string& detail) {
    words out;
    const std::size_t rows = detail.find(" rows");
    if (rows == std::string::npos) return {"? " + detail};
    out.push_back(detail.substr(0, rows));
    for (std::size_t at = detail.find(" \"", rows); at != std::string::npos;
         at = detail.find(" \"", at + 2)) {
        const std::size_t end = detail.find_first_of(" \"", at + 2);
        if (end == std::string::npos) break;
        out.push_back(detail.substr(at + 2, end - at - 2));
        // Past the row's closing quote.
        at = detail.find('"', end);
        if (at == std::string::npos) break;
    }
    return out;
}

// The command planned comes back whole from the local file and from
// remote storage, each time after Clear emptied the planner; the local
// file is on the disk.
TEST_F(RibbonRest, PlannerSavedClearedAndLoadedBack) {
    const words local = details("planner local", "count 1236");
    ASSERT_EQ(local.size(), 3u);
    EXPECT_EQ(planned(local[0]), (words{"1", "QueryOnDividendDeclarations"}));
    EXPECT_EQ(local[1], "0 rows");
    EXPECT_EQ(local[2], local[0]);
    EXPECT_EQ(details("planner local", "cmdstate 32812"), words{"enabled"});
    EXPECT_EQ(details("planner local", "cmdstate 32910"), words{"enabled"});
    EXPECT_GT(e2e::slurp(work("plan.bt")).size(), 0u);
    const words remote = details("planner remote", "count 1236");
    ASSERT_EQ(remote.size(), 2u);
    EXPECT_EQ(remote[0], "0 rows");
    EXPECT_EQ(remote[1], local[0]);
    EXPECT_EQ(details("planner remote", "count 1002"), words{"1 rows \"restplan.bt\""});
    EXPECT_EQ(details("planner remote", "cmdstate 32913"), words{"enabled"});
}

// Insert Row asks for a command, has the server check it (its verdict
// confirmed) and puts it above the selected row.
TEST_F(RibbonRest, PlannerInsertRowAddsTheCommandTyped) {
    EXPECT_EQ(details("planner insert row", "cmdstate 32819"), words{"enabled"});
    const words rows = details("planner insert row", "count 1236");
    ASSERT_EQ(rows.size(), 1u);
    const words remote = details("planner remote", "count 1236");
    ASSERT_EQ(remote.size(), 2u);
    const std::string before = remote[1].substr(remote[1].find(" rows") + 5);
    EXPECT_EQ(rows[0], "2 rows " + e2e::quoted(kInserted) + before);
}

// Execute File offers the batch kept on the server and runs the one
// picked there.
TEST_F(RibbonRest, ExecuteFileRunsTheRemoteBatch) {
    EXPECT_EQ(details("execute file", "count 1002"), words{"1 rows \"restplan.bt\""});
    EXPECT_EQ(run_->commands("RunBatch"), words{"RunBatch -userbatch{ubatch/restplan.bt}"});
}

// ---- the query builder -------------------------------------------------------------

// Clear empties the company search's results and its search field: the
// same name typed again finds the company again (the chart plotter's road).
TEST_F(RibbonRest, QueryClearEmptiesTheSearch) {
    EXPECT_EQ(details("query clear", "count 1160"), (words{"1 rows \"DEMO STEEL LTD\"", "0 rows"}));
    EXPECT_EQ(details("query clear", "cmdstate 32921"), words{"enabled"});
    const std::vector<const StepLine*> plotter = road_steps(*run_, "chart plotter");
    ASSERT_GE(plotter.size(), 3u);
    EXPECT_EQ(plotter[0]->words, "key 1168 \"Demo Steel\"");
    EXPECT_EQ(plotter[2]->words, "wait items 1160 1 \"\" 30");
    EXPECT_TRUE(plotter[2]->ok);
}

// The query tab's About shows the program's box; its Print is disabled in
// the query window (it has nothing to print), the Query Panel button
// enabled.
TEST_F(RibbonRest, QueryAboutAndPrint) {
    EXPECT_EQ(details("query about", "cmdstate 5"), words{"enabled"});
    const std::vector<const StepLine*> steps = road_steps(*run_, "query about");
    std::string modal;
    for (const StepLine* s : steps)
        if (s->words == "command 5")
            for (const std::string& line : s->during)
                if (line.rfind("modal ", 0) == 0 && !e2e::notifier_alert(line)) modal += line + "\n";
    EXPECT_EQ(modal, "modal dialog 100 \"About Merovanix\" \"\" -> answer IDOK\n");
    EXPECT_EQ(details("query about", "cmdstate 0xE108"), words{"disabled"});
    EXPECT_EQ(details("query about", "cmdstate 8"), words{"enabled"});
}

TEST_F(RibbonRest, NoUnexpectedModal) { EXPECT_EQ(run_->unexpected_modals(), ""); }

TEST_F(RibbonRest, EndsThroughExit) { e2e::expect_ended_by_exit(*run_); }

}  // namespace ribbonrest
