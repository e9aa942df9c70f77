// Roads of the real client against the demo stand-in that once lost or
// mangled the user's work, in one run:
// - mailing labels of three companies of the demo's output sheet: the
//   label document holds their names and addresses from the company
//   master, as LibreOffice reads it;
// - "Equity Ownership": the demo user's own expression ticked in the
//   second check column ("C") is sent with that column's code;
// - "Product-wise Energy Consumption": "&And" with the quantity "1.2.3" is
//   refused with the query message, as the other buttons refuse it, and
//   nothing goes out;
// - the planner's queue page with two queries an earlier session left
//   queued: "Queries queued to send" opens the query send dialog, the
//   second query ticked is sent, the first stays queued and is shown so.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

namespace mends {

using e2e::ClientRun;
using e2e::joined;
using e2e::slurp;
using e2e::StepLine;

std::string work(const std::string& name) { return std::string(MX_E2E_WORK) + "/mends_files/" + name; }

const char kResponder[] =
    // The downloader the client offers after the login: the drive continues it.
    "dialog 332 \"\" -> show\n"
    "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
    // The quantity check of "&And".
    "msgbox * \"\" \"1.2.3\" -> answer IDOK\n"
    // The query send dialog: the drive ticks and sends.
    "dialog 334 \"\" -> show\n";

// The queries an earlier session left in the query queue file.
const std::string kQueued1 = "SelectCompanies -l{o} -ol{x} -codes{123|124}";
const std::string kQueued2 = "SelectCompanies -l{o} -ol{x} -codes{125}";

const char kDrive[] =
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 1 60\n"
    // The planner's queue page, before any query goes out (each query
    // sent posts the whole queue file): the queries queued to send.
    "tab \"Commands History\"\n"
    "wait ready 30\n"
    "click 1169\n"  // Refresh
    "wait ready 60\n"
    "queue\n"
    "click 1006\n"  // Queries queued to send
    "wait dialog \"SAVE QURIES\" 30\n"
    "gridclick 1001 2 2 \"SAVE QURIES\"\n"
    "click 1010 \"SAVE QURIES\"\n"  // send
    "wait nodialog \"SAVE QURIES\" 60\n"
    "wait ready 60\n"
    "queue\n"
    "mark \"queued done\"\n"
    // Mailing labels of the first three companies of the sheet.
    "mark \"labels\"\n"
    "tab \"Query Builder\"\n"
    "tab \"Output View\"\n"
    "focus\n"
    "select 3 3 5 3\n"
    "command 32954\n"  // Mailing Labels
    "wait ready 60\n"
    "mark \"labels done\"\n"
    // Equity Ownership: the user's expression ticked in column "C".
    "open \"Equity Ownership\"\n"
    "wait ready 90\n"
    "gridclick 1653 \"User-defined Expressions\" 1\n"
    "gridclick 1653 \"user_inst_pct\" 4\n"
    "click 1463\n"  // New
    "wait ready 60\n"
    "mark \"equity done\"\n"
    // Product-wise Energy Consumption: "&And" with a bad quantity.
    "open \"Product-wise Energy Consumption\"\n"
    "wait ready 90\n"
    "click 1808\n"  // Companies in OS
    "type 1566 \"1.2.3\"\n"
    "click 1075\n"  // &And
    "wait ready 30\n"
    "mark \"energy done\"\n"
    "exit\n"
    "pause 15000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class Mends : public e2e::SharedRun<Mends> {
protected:
    static void SetUpTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(work(""), ec);
        std::filesystem::create_directories(work(""), ec);
        e2e::RunSpec spec{"mends", kResponder, kDrive, "", std::chrono::seconds(240), ""};
        spec.homefiles = {
            {"Users/demo/qqueue.que", "DATA0\n" + kQueued1 + "\nDATA2\nDATA0\n" + kQueued2 + "\nDATA2\n"}};
        start(spec);
    }
};

// The label document the client handed over, read by LibreOffice: three
// labels, each a demo company's name and its address as the company
// master holds it ("<code> Demo Towers", ..., pincode 400000 + code).
TEST_F(Mends, MailingLabelsCarryTheAddresses) {
    const std::string folder = run_->folder() + "/xdg/documents/Merovanix";
    std::string doc;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("Labels", 0) == 0) doc = e.path().string();
    ASSERT_FALSE(doc.empty()) << "no label document in " << folder;
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    const std::string out = work("converted");
    const std::string cmd = "soffice --headless --norestore -env:UserInstallation=file://" +
                            work("lo-profile") + " --convert-to txt:Text --outdir '" + out + "' '" + doc +
                            "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string stem = std::filesystem::path(doc).stem().string();
    const std::string text = slurp(out + "/" + stem + ".txt");
    ASSERT_FALSE(text.empty()) << "LibreOffice reads the labels";
    EXPECT_EQ(text.find("MERGEFIELD"), std::string::npos);
    std::set<int> codes;
    for (std::size_t at = 0; (at = text.find(" Demo Towers", at)) != std::string::npos; ++at) {
        std::size_t start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
        ASSERT_LT(start, at) << text;
        const int code = std::atoi(text.substr(start, at - start).c_str());
        codes.insert(code);
        // The label's name before its address, its pincode after it.
        const std::size_t to = text.rfind("To,", start);
        ASSERT_NE(to, std::string::npos) << text;
        EXPECT_NE(text.substr(to, start - to).find("DEMO "), std::string::npos) << text.substr(to, 200);
        EXPECT_NE(text.find(std::to_string(400000 + code), at), std::string::npos) << code;
    }
    // The companies of the rows selected: the result's rows 2 to 4 (the
    // view's rows 3 to 5), their codes in column 0.
    std::set<int> want;
    {
        const std::string base = run_->folder() + "/fixture/results/demo1";
        chfvkv::cffvf files((base + ".f").c_str(), (base + ".v").c_str());
        cwrcs sheet(&files);
        ASSERT_EQ(sheet.load(), 0) << base;
        sheet.sethead(0, 0);
        for (int r = 2; r <= 4; ++r) {
            char code[64] = "";
            double number = 0;
            if (sheet.getst(code, r, 0) == 0)
                want.insert(std::atoi(code));
            else if (sheet.getsd(&number, r, 0) == 0)
                want.insert(static_cast<int>(number));
        }
        sheet.save(0);
    }
    ASSERT_EQ(want.size(), 3u);
    EXPECT_EQ(codes, want) << text;
}

// The user's expression ticked in the second check column goes with that
// column's code.
TEST_F(Mends, EquityOwnershipTicksTheUsersExpressionInAnyColumn) {
    const StepLine* tick = run_->step("gridclick 1653 user_inst_pct 4");
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->ok) << tick->detail;
    const std::string ticked = "\"1\"";
    EXPECT_EQ(tick->detail.substr(tick->detail.size() - std::min(tick->detail.size(), ticked.size())), ticked)
        << tick->detail;
    bool sent = false;
    for (const std::string& c : run_->sent_commands())
        if (c.rfind("QueryOnEquityOwnership ", 0) == 0) {
            sent = true;
            EXPECT_NE(c.find("-ficexprlist{user_inst_pct|C|"), std::string::npos) << c;
        }
    EXPECT_TRUE(sent) << joined(run_->sent_commands());
}

// "&And" checks the quantity as the other buttons do: the message, and no
// command with it.
TEST_F(Mends, EnergyAndRefusesABadQuantity) {
    EXPECT_FALSE(run_->lines_matching("1.2.3").empty()) << "the query message";
    for (const std::string& c : run_->sent_commands()) EXPECT_EQ(c.find("1.2.3"), std::string::npos) << c;
}

// The query send dialog from the queue page: the ticked query is posted
// alone, the other stays queued, shown as not yet sent, and goes with the
// next query the user sends: nothing queued is lost.
TEST_F(Mends, QueuedQueriesAreSentFromThePlanner) {
    std::vector<std::string> pages;
    for (const StepLine& s : run_->steps())
        if (s.words == "queue") pages.push_back(s.detail);
    ASSERT_EQ(pages.size(), 2u);
    const std::string pending = "\" \"Not Yet Sent To Server\"";
    EXPECT_NE(pages[0].find(kQueued2 + pending), std::string::npos) << pages[0];
    EXPECT_FALSE(run_->lines_matching("created 334").empty()) << "the query send dialog";
    const std::vector<std::string> sent = run_->sent_commands();
    // The ticked query, then the one left queued with the road's one query
    // (Equity Ownership's): nothing else went out.
    ASSERT_EQ(sent.size(), 3u) << joined(sent);
    EXPECT_EQ(sent[0], kQueued2) << joined(sent);
    EXPECT_EQ(sent[2].rfind("QueryOnEquityOwnership ", 0), 0u) << joined(sent);
    EXPECT_NE(pages[1].find(kQueued1 + pending), std::string::npos) << pages[1];
    EXPECT_EQ(pages[1].find(kQueued2 + pending), std::string::npos) << pages[1];
    EXPECT_EQ(sent[1], kQueued1) << "sent with the next query\n" << joined(sent);
}

TEST_F(Mends, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(Mends, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
}

}  // namespace mends
