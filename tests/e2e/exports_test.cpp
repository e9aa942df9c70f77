// The output view's file dialogs, exports and Find in one run of the real
// client against the demo stand-in, as a user takes them:
// - the demo's output continued into the view, its first company's row
//   selected, Save as Excel: the real file dialog comes up, takes a full
//   path typed over the offered name and Enter; LibreOffice reads the
//   workbook back: the sheet once, headings first, the selected row not
//   written above it;
// - rows 3-4 selected and rows 4-5 added with Ctrl, Save as Excel with
//   Selection: the workbook holds the three rows once each, in order;
// - Save as Excel again to the same path: the dialog asks before it
//   replaces the file; No keeps the dialog, Escape closes it, the file
//   stays as it was;
// - Save as Text with a short name typed: the file of that name (with the
//   default extension) in the user's folder, pipe delimited;
// - Find "Demo" and Find Next four times: the current cell goes from
//   company to company down the names and round to the first again.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "client.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

// A namespace of its own: the suites are built as one unit.
namespace exports {

using e2e::ClientRun;
using e2e::joined;
using e2e::replaced;
using e2e::slurp;
using e2e::StepLine;

std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/exports_files/" + name; }

const char kResponder[] =
    // The downloader the client offers after the login: the drive continues it.
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> show\n"
    // The exports' file dialogs show as they do for a user.
    "file 5023 \"Export to Excel\" -> show\n"
    "file 5023 \"Save As Text\" -> show\n"
    // The question before the workbook is replaced: No.
    "msgbox * \"Export to Excel\" \"already exists\" -> answer IDNO\n";

const char kDrive[] =
    "mark \"started\"\n"
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 90\n"
    "wait ready 60\n"
    "tab \"Query Builder\"\n"
    "wait front cqdview 10\nwait focused 10\n"
    "tab \"Output View\"\n"
    "wait front coutview 10\nwait focused 10\n"
    // The first company's row selected, then the whole sheet to a workbook
    // at a path typed over the offered name.
    "focus\n"
    "select 3 1 3 4\n"
    "command 32816\n"
    "wait dialog \"Export to Excel\" 30\n"
    "key 0 \"{book}{Enter}\"\n"
    "wait nodialog \"Export to Excel\" 30\n"
    "mark \"exported\"\n"
    // The same path again: asked, No, then Escape.
    "command 32816\n"
    "wait dialog \"Export to Excel\" 30\n"
    "key 0 \"{book}{Enter}\"\n"
    "key 0 \"{Esc}\"\n"
    "wait nodialog \"Export to Excel\" 30\n"
    "mark \"not replaced\"\n"
    // Rows 3-4 and, added with Ctrl, rows 4-5 selected, then Save as
    // Excel with Selection chosen in the dialog.
    "focus\n"
    "select 3 1 4 4\n"
    "select 4 1 5 4 add\n"
    "command 32816\n"
    "wait dialog \"Export to Excel\" 30\n"
    "key 0 \"{rows}\"\n"
    "click 1100 \"Export to Excel\"\n"
    "click 1 \"Export to Excel\"\n"
    "wait nodialog \"Export to Excel\" 30\n"
    "mark \"selection exported\"\n"
    // Tab walks the dialog's controls and its pane's, and out of the pane
    // again.
    "command 32816\n"
    "wait dialog \"Export to Excel\" 30\n"
    "mark \"tabs\"\n"
    "focusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Tab}\"\nfocusid\n"
    "key 0 \"{Esc}\"\n"
    "wait nodialog \"Export to Excel\" 30\n"
    // A short name for the text file.
    "command 32844\n"
    "wait dialog \"Save As Text\" 30\n"
    "key 0 \"zz{Enter}\"\n"
    "wait nodialog \"Save As Text\" 30\n"
    "mark \"text saved\"\n"
    // Find from the first name, then Find Next.
    "focus\n"
    "select 3 2 3 2\n"
    "command 32927\n"
    "wait dialog \"Find\" 30\n"
    "type 1152 \"Demo\" \"Find\"\n"
    "click 1 \"Find\"\ncurrent\n"
    "click 1 \"Find\"\ncurrent\n"
    "click 1 \"Find\"\ncurrent\n"
    "click 1 \"Find\"\ncurrent\n"
    "close \"Find\"\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class Exports : public e2e::SharedRun<Exports> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        start({"exports", kResponder,
               replaced(replaced(kDrive, "{book}", work("sel.xlsx")), "{rows}", work("rows.xlsx")), "",
               std::chrono::seconds(240), ""});
    }
};

// The output's sheet as a workbook shows it: from the demo's result, the
// headings' row, then each company's row, its name and its numbers with
// the two decimals the view shows (the codes' column left out).
std::vector<std::string> sheet_rows(const std::string& base) {
    chfvkv::cffvf files((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs sheet(&files);
    if (sheet.load() != 0) return {};
    sheet.sethead(0, 0);
    std::vector<std::string> rows;
    for (int r = 1; r < sheet.nrows(); ++r) {
        std::string line;
        for (int c = 1; c < sheet.ncols(); ++c) {
            char text[512] = "";
            double number = 0;
            if (r > 1 && c > 1 && sheet.getsd(&number, r, c) == 0)
                std::snprintf(text, sizeof text, "%.2f", number);
            else if (sheet.getst(text, r, c) != 0)
                text[0] = 0;
            line += (c > 1 ? "," : "") + std::string(text);
        }
        rows.push_back(line);
    }
    sheet.save(0);
    return rows;
}

// The sheet once, headings first, whatever row was selected.
TEST_F(Exports, WorkbookHoldsTheSheetOnceWithASelectedRow) {
    if (!e2e::have_soffice()) GTEST_SKIP() << "no soffice";
    const std::string book = work("sel.xlsx");
    ASSERT_FALSE(slurp(book).empty()) << joined(run_->lines_matching("modal"));
    const std::vector<std::string> want = sheet_rows(run_->folder() + "/fixture/results/demo1");
    ASSERT_GE(want.size(), 2u) << "the demo's waiting output has no rows";
    EXPECT_EQ(e2e::workbook_rows(book, work("lo")), want);
}

// Rows 3-4 and 4-5 selected: the first three companies' rows, row 4 once
// (its leading columns, as far as the selection reaches).
TEST_F(Exports, OverlappingSelectionWritesEachRowOnce) {
    if (!e2e::have_soffice()) GTEST_SKIP() << "no soffice";
    const std::string book = work("rows.xlsx");
    ASSERT_FALSE(slurp(book).empty()) << joined(run_->lines_matching("modal"));
    const std::vector<std::string> want = sheet_rows(run_->folder() + "/fixture/results/demo1");
    ASSERT_GE(want.size(), 4u) << "the demo's waiting output has fewer than three companies";
    const std::vector<std::string> got = e2e::workbook_rows(book, work("lo-rows"));
    ASSERT_EQ(got.size(), 3u) << joined(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FALSE(got[i].empty()) << i;
        EXPECT_EQ(want[i + 1].rfind(got[i], 0), 0u) << got[i] << " is not the start of " << want[i + 1];
    }
}

// The second export to the same path asked before replacing it; No kept
// the file, Escape closed the dialog.
TEST_F(Exports, ReplacingAFileIsAskedFirst) {
    EXPECT_FALSE(run_->lines_matching("already exists").empty()) << joined(run_->lines_matching("modal"));
    const StepLine* closed = run_->step("mark \"not replaced\"");
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->ok);
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(work("sel.xlsx.xlsx"), ec));
}

// "zz" typed over the offered "Text1.txt" names the file zz.txt in the
// user's folder.
TEST_F(Exports, TypedNameReplacesTheOfferedOne) {
    std::string found, wrong;
    for (const auto& e : std::filesystem::recursive_directory_iterator(run_->folder())) {
        const std::string n = e.path().filename().string();
        if (n == "zz.txt") found = e.path().string();
        if (n.find("Text1.txtzz") != std::string::npos) wrong = e.path().string();
    }
    EXPECT_EQ(wrong, "");
    ASSERT_NE(found, "") << joined(run_->lines_matching("Save As Text"));
    const std::string text = slurp(found);
    EXPECT_NE(text.find("Demo Steel Ltd|"), std::string::npos) << text;
}

// Find Next goes on down the names and round to the first again.
TEST_F(Exports, FindNextGoesFromCompanyToCompany) {
    std::vector<std::string> cells;
    for (const StepLine& s : run_->steps())
        if (s.words == "current")
            cells.push_back(s.detail.substr(0, s.detail.find(' ', s.detail.find(' ') + 1)));
    EXPECT_EQ(cells, (std::vector<std::string>{"4 2", "5 2", "6 2", "3 2"}));
}

// Tab from the file name walks the dialog's controls, into the pane of
// the export's choice (1227 "Entire File" checked) and out of it again,
// never staying on one control.
TEST_F(Exports, TabWalksThroughTheExportsPaneAndOut) {
    const std::vector<std::string> seen = e2e::road_details(*run_, "tabs", "focusid");
    ASSERT_EQ(seen.size(), 11u) << joined(seen);
    std::set<std::string> controls;
    std::size_t pane = seen.size();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        controls.insert(seen[i]);
        if (i > 0) EXPECT_NE(seen[i], seen[i - 1]) << "Tab " << i << " stayed: " << joined(seen);
        if (seen[i].rfind("1227 ", 0) == 0 && pane == seen.size()) pane = i;
    }
    ASSERT_LT(pane, seen.size() - 1) << "Tab never reached the pane: " << joined(seen);
    EXPECT_EQ(seen[pane + 1].rfind("1227 ", 0), std::string::npos) << joined(seen);
    EXPECT_GE(controls.size(), 6u) << joined(seen);
}

TEST_F(Exports, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(Exports, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
}

}  // namespace exports
