// Roads across subsystems in one run of the real client against the demo
// stand-in, as a user takes them:
// - the demo's waiting output continued from the downloader into the
//   output view, then sorted, a row deleted, its tab renamed and the sheet
//   saved as a user set: each change reaches the stand-in as its two lines
//   ("MakeOntopSheet -rcsname{demo1}" and the change) and the demo server
//   carries them out; the user set then chosen in "Select Companies in
//   Pre-defined Sets" and its query sent: the command names the set, and
//   its output holds the set's companies;
// - a worksheet filled by key presses (numbers, a text, a formula), saved,
//   its sheet deleted, the file opened again and exported to Excel, the
//   workbook read back by LibreOffice; whole numbers typed into a new
//   worksheet and sorted by the ribbon's ascending row sort;
// - the notifier the client starts on its timer, run against the stand-in.
// The run ends by the program's own Exit; the timings of the roads are
// printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

// A namespace of its own: the suites are built as one unit.
namespace roads {

using e2e::ClientRun;
using e2e::joined;
using e2e::replaced;
using e2e::slurp;
using e2e::StepLine;

// The work folder's files the run's dialogs are answered with.
std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/roads_files/" + name; }

// Dialogs answered as the user would; {typed}, {book}: the files.
const char kRoadsResponder[] =
    // The downloader the client offers after the login: the drive continues it.
    "dialog 332 \"\" -> show\n"
    // The notifier the client starts on its timer runs as it does for a
    // user and ends by itself (the outputs were taken: no alert to show).
    "dialog 102 \"Merovanix Notification\" -> show\n"
    // Rename OSC Sheet.
    "dialog 5009 \"\" -> type 1156 \"Sorted demo\" press IDOK\n"
    // Save as User Set: name and description, Save.
    "dialog 30052 \"\" -> type 1005 \"roadset\" type 1750 \"Road set\" press 1769\n"
    // The worksheet's files.
    "file * \"Save As\" -> path \"{typed}\"\n"
    "file * \"Open\" -> path \"{typed}\"\n"
    "file 5023 \"Export to Excel\" -> path \"{book}\"\n";

const std::string kRoadsDrive = std::string("mark \"started\"\n") +
                                "wait dialog \"Output Downloader\" 150\n"
                                "wait rows 1001 1 \"Output Downloader\" 30\n"
                                "click 1003 \"Output Downloader\"\n"
                                "wait nodialog \"Output Downloader\" 90\n"
                                "wait ready 60\n"
                                "mark \"output shown\"\n"
                                // The output view's sheet: a data cell, then its commands.
                                // (The ribbon shows "Output View" after the downloader while the query
                                // window is in front: a click on another tab first brings it.)
                                "tab \"Query Builder\"\n"
                                "wait front cqdview 10\nwait focused 10\n"
                                "tab \"Output View\"\n"
                                "wait front coutview 10\nwait focused 10\n"
                                "focus\n"
                                "key 0 \"{Down}{Down}{Down}{Right}{Right}\"\n"
                                "command 32861\n"  // Row Sorting, Ascending
                                // The sort loads the sheet again (before its command returns): a data
                                // cell anew once the sheet in front holds its rows.
                                "wait sheets 1 30\n"
                                "focus\n"
                                "key 0 \"{Down}{Down}{Down}\"\n"
                                "command 32923\n"  // Delete Rows
                                "command 33003\n"  // Rename OSC Sheet
                                "command 32932\n"  // Save as User Set
                                // Each command went to the server before its step ended; the rename's
                                // box is gone.
                                "wait file \"{transcript}\" \"destroyed 5009\" 30\n"
                                "wait ready 60\n"
                                "mark \"sheet commands sent\"\n"
                                // A worksheet typed, saved, deleted, opened again and exported.
                                "tab \"Work Sheet\"\n"
                                "wait front casview 30\n"
                                "command 0xE100\n"  // New
                                "wait front casview 10\nwait wscell 1 1 \"\" 10\n"
                                "focus\n"
                                "key 0 \"12{Enter}30{Enter}=A1+A2{Enter}demo text{Enter}\"\n"
                                "command 0xE103\n"  // Save
                                "command 32925\n"   // Delete Sheet (Selected Sheet)
                                "command 0xE101\n"  // Open
                                "wait wscell 1 1 \"12\" 30\n"
                                "command 32816\n"  // Save as Excel
                                "mark \"worksheet done\"\n"
                                // Whole numbers typed into a new worksheet, sorted ascending.
                                "command 0xE100\n"  // New
                                "wait front casview 10\nwait wscell 1 1 \"\" 10\n"
                                "focus\n"
                                "key 0 \"30{Enter}-7{Enter}1000000{Enter}12{Enter}\"\n"
                                "select 1 1 4 1\n"
                                "command 32861\n"  // Row Sorting, Ascending
                                "gridcell 1 1\ngridcell 2 1\ngridcell 3 1\ngridcell 4 1\n"
                                "mark \"worksheet sorted\"\n"
                                // The user set saved from the sheet, chosen among the user's sets and
                                // its companies asked for in a new output sheet.
                                "open \"Select Companies in Pre-defined Sets\"\n"
                                "wait ready 90\n"
                                "wait window \"Send to &new OS\" 60\n"
                                "wait items 1622 1 \"\" 60\n"
                                "pickicon 1622 \"roadset\"\n"
                                "click 1463\n"
                                "mark \"set sent\"\n" +
                                e2e::take_new_output(2) +
                                "cells\n"
                                // The notifier the client starts on its timer shows its desktop alert.
                                "wait file \"{transcript}\" \"destroyed 102\" 120\n"
                                "exit\n"
                                "pause 15000\n"
                                "mark \"still running after Exit\"\n"
                                "close main\n";

class Roads : public e2e::SharedRun<Roads> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        std::string responder = replaced(kRoadsResponder, "{typed}", work("typed.aws"));
        responder = replaced(responder, "{book}", work("typed.xlsx"));
        if (!start({"roads", responder, kRoadsDrive, "", std::chrono::seconds(280), ""})) return;
        const StepLine* shown = run_->step("mark \"output shown\"");
        const StepLine* started = run_->step("mark \"started\"");
        if (started && shown)
            std::printf("e2e timing: login to the output in the view %lld ms\n", shown->at - started->at);
        for (const StepLine& s : run_->steps())
            if (s.words.rfind("command ", 0) == 0 || s.words.rfind("click ", 0) == 0)
                std::printf("e2e timing: %s %lld ms\n", s.words.c_str(), s.ms);
    }
};

// The query files the stand-in received, each as its lines between the
// markers.
std::vector<std::vector<std::string>> query_files(const ClientRun& run) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : run.requests()) {
        if (r.field("work") != "up" || r.field("type") != "query") continue;
        const auto* p = r.part("filename");
        if (!p) continue;
        std::vector<std::string> lines;
        std::istringstream in(p->data);
        for (std::string line; std::getline(in, line);)
            if (line != "DATA0" && line != "DATA2") lines.push_back(line);
        out.push_back(lines);
    }
    return out;
}

TEST_F(Roads, SheetCommandsReachTheServerAsTwoLines) {
    const auto files = query_files(*run_);
    struct want {
        const char* what;
        const char* change;  // the second line starts so
    };
    const want wants[] = {
        {"sort", "SortRows -fromrow{"},
        {"delete rows", "DeleteRows -info{"},
        {"rename", "RenameSheet -tabname{Sorted demo}"},
        {"user set", "UserSetsCmd -op{saveuserset} -destpath{usersets/roadset.psu} -filedesc{Road set}"},
    };
    std::string all;
    for (const auto& f : files) all += joined(f) + "--\n";
    for (const want& w : wants) {
        SCOPED_TRACE(w.what);
        bool found = false;
        for (const auto& f : files) {
            if (f.size() < 2 || f[1].rfind(w.change, 0) != 0) continue;
            found = true;
            EXPECT_EQ(f.size(), 2u) << joined(f);
            EXPECT_EQ(f[0], "MakeOntopSheet -rcsname{demo1}");
        }
        EXPECT_TRUE(found) << all;
    }
    // The demo server took each line as a command of its own and did it
    // (those the program's exit came before answered now, whatever their
    // delay).
    run_->server()->brain().set_compute(true, 0);
    run_->server()->brain().advance();
    std::string refused;
    for (const auto& rec : run_->server()->brain().queue())
        if (rec.status == "NOTOK") refused += rec.command + ": " + rec.errormsg + "\n";
    EXPECT_EQ(refused, "");
}

// The company codes of a result sheet pair, read through the sheet store:
// column 0 of the rows below the fixed ones.
std::vector<std::string> sheet_codes(const std::string& base) {
    std::vector<std::string> out;
    chfvkv::cffvf store((base + ".f").c_str(), (base + ".v").c_str());
    cwrcs sheet(&store);
    if (sheet.load() != 0) return out;
    const int fixed = sheet.getfixedrows();
    sheet.sethead(0, 0);
    for (int r = fixed; r < sheet.nrows(); ++r) {
        char text[200] = "";
        double d = 0;
        if (sheet.getst(text, sizeof text, r, 0) == 0)
            out.push_back(text);
        else if (sheet.getsd(&d, r, 0) == 0)
            out.push_back(std::to_string(static_cast<long long>(d)));
    }
    sheet.save(0);
    return out;
}

// The user set saved from the sheet in front is written in the user's
// store: its description, then companies of that sheet, each still on the
// sheet at the end among them (rows the road deleted may come before or
// after the save).
TEST_F(Roads, UserSetSavedFromTheSheetHoldsItsCompanies) {
    const std::string set = slurp(run_->server()->brain().root() + "/userfiles/usersets/roadset.psu");
    ASSERT_EQ(set.rfind(";Road set\n", 0), 0u) << set;
    std::vector<std::string> saved;
    std::istringstream in(set.substr(10));
    for (std::string line; std::getline(in, line);) saved.push_back(line);
    const std::vector<std::string> first = sheet_codes(run_->folder() + "/fixture/results/demo1");
    const std::vector<std::string> last = sheet_codes(run_->server()->brain().root() + "/results/demo1");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(saved.empty());
    for (const std::string& c : saved)
        EXPECT_NE(std::find(first.begin(), first.end(), c), first.end())
            << c << " is no company of the sheet";
    for (const std::string& c : last)
        EXPECT_NE(std::find(saved.begin(), saved.end(), c), saved.end()) << c << " is missing from the set";
}

// The user set saved from the sheet, chosen in the sets dialog, is the
// set its query names (the maker's sets none), and the new output sheet
// holds its companies, each once, in the set's order: the codes of the
// set file the stand-in keeps.
TEST_F(Roads, SavedUserSetIsTheNextQuerysCompanies) {
    EXPECT_EQ(run_->one_command("SelectCompaniesByClassification"),
              "SelectCompaniesByClassification -l{o} -ol{x} -zantsets{} -usersets{usersets/roadset.psu}");
    const std::string set = slurp(run_->server()->brain().root() + "/userfiles/usersets/roadset.psu");
    std::vector<std::string> saved;
    std::istringstream in(set);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != ';') saved.push_back(line);
    ASSERT_FALSE(saved.empty()) << set;
    const StepLine* cells = run_->cells_after("set sent");
    ASSERT_NE(cells, nullptr);
    ASSERT_TRUE(cells->ok) << cells->detail;
    // Below the two heading rows, the code first in each row.
    const std::vector<std::string> rows = e2e::cells_lines(cells->detail);
    std::vector<std::string> shown;
    for (std::size_t r = 3; r < rows.size(); ++r) {
        const std::size_t open = rows[r].find('"'), close = rows[r].find('"', open + 1);
        ASSERT_NE(close, std::string::npos) << rows[r];
        shown.push_back(rows[r].substr(open + 1, close - open - 1));
    }
    EXPECT_EQ(joined(shown), joined(saved)) << cells->detail;
}

TEST_F(Roads, TypedWorksheetIsSavedAndOpensAgain) {
    const std::string saved = slurp(work("typed.aws"));
    ASSERT_FALSE(saved.empty()) << joined(run_->lines_matching("modal"));
    // Typed numbers stay numbers: no text mark ("'12") in the file.
    const std::vector<std::string> values = e2e::worksheet_values(saved);
    EXPECT_EQ(values, (std::vector<std::string>{"12", "30", "=A1+A2", "demo text"}));
}

// The numbers typed into a new worksheet come back in their order after
// the ribbon's ascending row sort of their column.
TEST_F(Roads, TypedNumbersSortInTheWorksheet) {
    std::string got;
    for (int r = 1; r <= 4; ++r) {
        const StepLine* s = run_->step("gridcell " + std::to_string(r) + " 1");
        ASSERT_NE(s, nullptr) << r;
        got += s->detail.substr(0, s->detail.find(" of ")) + " ";
    }
    EXPECT_EQ(got, "\"-7\" \"12\" \"30\" \"1000000\" ");
}

// LibreOffice reads the workbook exported from the sheet opened again.
TEST_F(Roads, ReopenedWorksheetExportsToExcel) {
    if (!e2e::have_soffice()) GTEST_SKIP() << "no soffice";
    const std::string book = work("typed.xlsx");
    ASSERT_FALSE(slurp(book).empty()) << joined(run_->lines_matching("modal"));
    const std::vector<std::string> rows = e2e::workbook_rows(book, work("lo"));
    EXPECT_EQ(rows, (std::vector<std::string>{"12", "30", "42", "demo text"}));
}

// The notifier the client started on its timer ran and ended by itself:
// its window came and went. The alert's counts, shown only when outputs
// are new (these were taken), are the notifier's own suite's
// (tests/mxnotify).
TEST_F(Roads, NotifierRunsAndEnds) {
    EXPECT_FALSE(run_->lines_matching("created 102").empty()) << joined(run_->lines_matching("102"));
    EXPECT_FALSE(run_->lines_matching("destroyed 102").empty()) << joined(run_->lines_matching("102"));
}

// The expression machine's code listings ("$stop" ends each) never reach
// standard output.
TEST_F(Roads, NoCodeListingsOnStandardOutput) {
    for (const char* mark : {"$stop", "$pope"})
        EXPECT_EQ(run_->output().find(mark), std::string::npos) << mark << " on standard output";
}

TEST_F(Roads, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(Roads, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->pending_lines()), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
    EXPECT_EQ(run_->step("mark \"still running after Exit\""), nullptr);
}

}  // namespace roads
