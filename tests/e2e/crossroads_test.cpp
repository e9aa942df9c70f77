// More roads across subsystems in one run of the real client against the
// demo stand-in, as a user takes them:
// - the demo's waiting output shown, a block of its numbers charted in
//   the chart viewer, the chart exported to the output view as a chart
//   sheet, the block copied into a new worksheet that is saved, charted
//   again from the worksheet's selection and saved as an Excel workbook,
//   which LibreOffice reads back with the output's numbers;
// - "Select Company by Name" finding the demo companies for a typed
//   "Demo";
// - the batch planner: three commands planned (the found companies and
//   two navigator defaults), saved to a batch file and run.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client.h"
#include "server/demo/demo_db.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

namespace crossroads {

using e2e::ClientRun;
using e2e::joined;
using e2e::replaced;
using e2e::slurp;
using e2e::step_detail;
using e2e::StepLine;

std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/crossroads_files/" + name; }

const char kResponder[] =
    // The downloader the client offers after the login: the drive continues it.
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    "file * \"Save As\" -> path \"{charted}\"\n"
    "file * \"Export to Excel\" -> path \"{book}\"\n"
    "file * \"\" -> path \"{batch}\"\n";

const char kDrive[] =
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 1 60\n"
    // Output -> chart -> worksheet: the numbers of two columns of the
    // four companies (rows 3 to 6, columns 3 and 4).
    "mark \"chart\"\n"
    "tab \"Query Builder\"\n"
    "tab \"Output View\"\n"
    "focus\n"
    "gridcell 3 3\n"
    "gridcell 6 4\n"
    "select 3 3 6 4\n"
    "command 32931\n"  // Insert Chart
    "wait ready 30\n"
    "charts\n"
    "command 57634\n"                // Copy
    "menu 33067 \"Chart Viewer\"\n"  // Export to Output Sheet
    "outsheets\n"
    "tab \"Work Sheet\"\n"
    "wait front casview 30\n"
    "command 0xE100\n"  // New
    "wait ready 30\n"
    // The new worksheet is activated after the events of the moment.
    "wait front \"WS Sheet\" 30\n"
    "focus\n"
    // Its scroll bars clicked: an arrow each way, the trough, back an arrow.
    "gridbar horz more\n"
    "gridbar vert more\n"
    "gridbar vert trough\n"
    "gridbar vert less\n"
    "command 0xE125\n"  // Paste
    "gridcell 1 1\n"
    "gridcell 4 2\n"
    "select 1 1 4 2\n"
    "command 32931\n"  // Insert Chart, from the worksheet
    "wait ready 30\n"
    "charts\n"
    "command 0xE103\n"  // Save
    "command 32816\n"   // Save as Excel
    "mark \"chart done\"\n"
    // Select Company by Name finds the demo companies as typed.
    "open \"Select Company by Name\"\n"
    "wait ready 90\n"
    "key 1196 \"Demo\"\n"
    "wait items 1160 60 \"\" 30\n"
    "count 1160 \"\"\n"
    // The batch planner: three commands planned, saved, run.
    "mark \"planner\"\n"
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
    "command 32812\n"  // Save to the local disk
    "listselect 1236 0 -1 \"\"\n"
    "mark \"run\"\n"
    "command 1242\n"  // Run
    // The queue page, loaded from the queue the stand-in gives, shows the
    // three commands run after the demo's waiting output, each done.
    "wait queuedone 4 90\n"
    "queue\n"
    "picture \"{queuepicture}\"\n"
    "mark \"planner done\"\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class CrossRoads : public e2e::SharedRun<CrossRoads> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        std::string responder = replaced(kResponder, "{charted}", work("charted.aws"));
        responder = replaced(responder, "{batch}", work("planned.bt"));
        responder = replaced(responder, "{book}", work("charted.xlsx"));
        const std::string drive = replaced(kDrive, "{queuepicture}", work("queue.png"));
        e2e::RunSpec spec{"crossroads", responder, drive, "", std::chrono::seconds(280), ""};
        // The demo answers a queued command as soon as the queue is asked
        // for after it (the runs' default): the planner's queue page loads
        // the queue once, right after its commands ran, and shows each
        // finished.
        start(spec);
    }
};

// The numbers of a result sheet pair, read through the sheet store: the
// block of rows and columns from (row, col) (the sheet's own numbering),
// a row of numbers each; empty when the pair cannot be read or a cell of
// the block holds no number.
std::vector<std::vector<double>> sheet_block(const std::string& base, int row, int col, int rows, int cols) {
    chfvkv::cffvf files((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs sheet(&files);
    if (sheet.load() != 0) return {};
    sheet.sethead(0, 0);
    std::vector<std::vector<double>> out(static_cast<std::size_t>(rows));
    bool whole = true;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double d = 0;
            whole = whole && sheet.getsd(&d, row + r, col + c) == 0;
            out[static_cast<std::size_t>(r)].push_back(d);
        }
    sheet.save(0);
    return whole ? out : std::vector<std::vector<double>>{};
}

// The output's block (rows 3 to 6, columns 3 and 4) charted: two series of
// four points, from the block's first to its last number.
TEST_F(CrossRoads, OutputSelectionIsChartedAndExported) {
    const std::string first = step_detail(*run_, "gridcell 3 3"), last = step_detail(*run_, "gridcell 6 4");
    ASSERT_EQ(first.rfind("\"", 0), 0u) << first;
    const std::string a = first.substr(1, first.find('"', 1) - 1), b = last.substr(1, last.find('"', 1) - 1);
    const std::string chart = step_detail(*run_, "charts");
    // Each series named by its column's heading.
    EXPECT_EQ(chart.rfind("\"Chart Viewer\" 2 series: Sales Mar 2024[4]=" + a + ",", 0), 0u) << chart;
    EXPECT_NE(chart.find("; Sales Mar 2025[4]="), std::string::npos) << chart;
    EXPECT_NE(chart.find("," + b + " |"), std::string::npos) << chart;
    // Export to Output Sheet: a chart sheet in front of the company sheet.
    EXPECT_EQ(step_detail(*run_, "outsheets"), "\"Chart\",\"Company Sheet\"");
}

// The block copied into a new worksheet holds the numbers, charts the same
// series from the worksheet's selection, and is saved.
TEST_F(CrossRoads, WorksheetHoldsTheCopiedNumbers) {
    const std::string first = step_detail(*run_, "gridcell 3 3"), last = step_detail(*run_, "gridcell 6 4");
    EXPECT_EQ(step_detail(*run_, "gridcell 1 1").substr(0, first.find(" of ")),
              first.substr(0, first.find(" of ")));
    EXPECT_EQ(step_detail(*run_, "gridcell 4 2").substr(0, last.find(" of ")),
              last.substr(0, last.find(" of ")));
    const std::string output = step_detail(*run_, "charts", 0), sheet = step_detail(*run_, "charts", 1);
    const std::string series = output.substr(0, output.find(" | "));
    ASSERT_NE(series.find("2 series"), std::string::npos) << output;
    // The viewer drew the worksheet's block: the same values as the
    // output's (the worksheet's block has no headings to name them).
    for (std::size_t at = series.find("[4]="); at != std::string::npos; at = series.find("[4]=", at + 1))
        EXPECT_NE(sheet.find(series.substr(at, series.find_first_of(";|", at) - at)), std::string::npos)
            << series << " in " << sheet;
    // The saved worksheet holds the block's numbers as the output shows
    // them (two decimals), row by row, and nothing else.
    const std::vector<std::vector<double>> block =
        sheet_block(run_->folder() + "/fixture/results/demo1", 2, 2, 4, 2);
    ASSERT_EQ(block.size(), 4u) << "the demo's waiting output has no such block";
    std::vector<std::string> want;
    for (const std::vector<double>& row : block)
        for (const double v : row) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f", v);
            want.push_back(text);
        }
    EXPECT_EQ(e2e::worksheet_values(slurp(work("charted.aws"))), want);
}

// The fields of a CSV line as LibreOffice writes them (a field in quotes
// may hold commas; "" stands for a quote).
std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            out.back() += '"', ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The worksheet that holds the output's block, saved as an Excel workbook:
// LibreOffice reads back the block alone, four rows of two numbers, each
// the number of the output's cell (the demo's waiting output, rows 3 to 6
// and columns 3 and 4 of the view: the result's rows 2 to 5 and columns 2
// and 3), as far as the cell shows its digits.
// A click on a scroll bar moves the sheet: once every click was put back
// before the grid read it. The trough moves by the rows the window shows.
TEST_F(CrossRoads, WorksheetScrollBarsMoveTheSheet) {
    const auto place = [&](const char* words) {
        unsigned top = 0, left = 0;
        const std::string d = step_detail(*run_, words);
        EXPECT_EQ(std::sscanf(d.c_str(), "top %u left %u", &top, &left), 2) << words << ": " << d;
        return std::make_pair(top, left);
    };
    EXPECT_EQ(place("gridbar horz more"), std::make_pair(1u, 2u));
    EXPECT_EQ(place("gridbar vert more"), std::make_pair(2u, 2u));
    const auto paged = place("gridbar vert trough");
    EXPECT_GT(paged.first, 10u) << "a page of rows";
    EXPECT_EQ(paged.second, 2u);
    EXPECT_EQ(place("gridbar vert less"), std::make_pair(paged.first - 1, 2u));
}

TEST_F(CrossRoads, WorksheetSavedAsExcelHoldsTheOutputsNumbers) {
    if (!e2e::have_soffice()) GTEST_SKIP() << "no soffice";
    const std::vector<std::vector<double>> want =
        sheet_block(run_->folder() + "/fixture/results/demo1", 2, 2, 4, 2);
    ASSERT_EQ(want.size(), 4u) << "the demo's waiting output has no such block";
    const std::string book = work("charted.xlsx");
    ASSERT_FALSE(slurp(book).empty()) << joined(run_->lines_matching("modal"));
    const std::vector<std::string> rows = e2e::workbook_rows(book, work("lo"));
    ASSERT_EQ(rows.size(), want.size()) << joined(rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> fields = csv_fields(rows[r]);
        ASSERT_EQ(fields.size(), 2u) << rows[r];
        for (std::size_t c = 0; c < fields.size(); ++c) {
            std::string digits;
            for (const char ch : fields[c])
                if (ch != ',') digits += ch;
            char* end = nullptr;
            const double got = std::strtod(digits.c_str(), &end);
            ASSERT_TRUE(!digits.empty() && *end == 0) << "no number: " << rows[r];
            const std::size_t point = digits.find('.');
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
            EXPECT_NEAR(got, want[r][c], 0.5 * std::pow(10.0, -decimals) + 1e-9)
                << "row " << r << ": " << rows[r];
        }
    }
}

// "Select Company by Name" finds every demo company whose name holds the
// typed "Demo", its case aside: the names upper case, in their order, the
// count step showing the first 20 of them.
// The demo companies whose names hold "Demo", its case aside, as the
// search lists them: name (upper case) and code, in the names' order.
std::vector<std::pair<std::string, int>> found_by_name() {
    std::vector<std::pair<std::string, int>> found;
    for (const demodb::company& c : demodb::get().companies) {
        std::string upper = c.name;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (upper.find("DEMO") != std::string::npos) found.emplace_back(upper, c.code);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(CrossRoads, CompanyNamesAreFoundAsTyped) {
    const std::vector<std::pair<std::string, int>> found = found_by_name();
    ASSERT_FALSE(found.empty());
    std::string want = std::to_string(found.size()) + " rows";
    for (std::size_t i = 0; i < found.size() && i < 20; ++i) want += " " + e2e::quoted(found[i].first);
    EXPECT_EQ(step_detail(*run_, "count 1160"), want);
}

// Three commands planned in plan mode (none sent then), listed in the
// planner in order, saved to a batch file and run: they reach the
// stand-in in the planner's order.
TEST_F(CrossRoads, PlannedCommandsAreSavedAndRunInOrder) {
    const char* const verbs[] = {"SelectCompanies ", "QueryOnDividendDeclarations ",
                                 "QueryOnMergerAndAcquisition "};
    const std::vector<std::string> sent = run_->sent_commands();
    ASSERT_EQ(sent.size(), 3u) << joined(sent);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sent[i].rfind(verbs[i], 0), 0u) << sent[i];
    // The companies found, all added, in the list's order.
    std::string codes;
    for (const auto& [name, code] : found_by_name())
        codes += (codes.empty() ? "" : "|") + std::to_string(code);
    EXPECT_EQ(sent[0], "SelectCompanies -l{o} -ol{x} -codes{" + codes + "}");
    // Three in all: nothing went out while they were planned; the planner
    // listed them as they went, in order.
    std::string listed = "3 rows";
    for (const std::string& c : sent) listed += " " + e2e::quoted(c);
    EXPECT_EQ(step_detail(*run_, "count 1236"), listed);
    const std::string batch = slurp(work("planned.bt"));
    for (const std::string& c : sent) EXPECT_NE(batch.find(c), std::string::npos) << c;
    // The planner's queue page shows the queue the stand-in gives, each
    // record's command and status: the demo's waiting output and the three
    // run, each done.
    const std::vector<standin::QueueRecord> records = run_->server()->brain().queue();
    ASSERT_EQ(records.size(), 4u);
    std::string queue = std::to_string(records.size()) + " rows";
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].status, "OK") << records[i].command;
        if (i > 0) {
            EXPECT_EQ(records[i].command, sent[i - 1]);
        }
        queue += " " + e2e::quoted(records[i].command) + " " + e2e::quoted(records[i].status);
    }
    EXPECT_EQ(step_detail(*run_, "queue"), queue);
}

TEST_F(CrossRoads, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(CrossRoads, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->pending_lines()), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace crossroads
