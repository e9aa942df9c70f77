// Queries of the demo's holdings and market records on their roads, in
// one run of the real client against the demo stand-in: the main product
// steel billets ticked in the tree of "Main Product / Services Group" and
// sent; the equity owners of the holders' dialog searched on the server
// and sent with their holding ticked, and names pasted into its found list
// checked on the server. Each answer is fetched through the output queue
// into the output view and read there cell by cell against rows worked
// out here from the demo's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client.h"
#include "demofigures.h"
#include "server/demo/demo_compute.h"
#include "server/demo/demo_db.h"
#include "server/packing.h"

namespace recordsroad {

using e2e::StepLine;

const char* const kResponder = e2e::kOutputsResponder;

// The main product's road: steel billets ticked in the products' tree
// and sent.
const char kProductSteps[] = "pickicon 1029 \"Steel Billets\"\nclick 1463\n";

// The holders' road: the server's equity owners found by a pattern, every
// one found added; names pasted into the found list (its context menu's
// Clear, then Paste), of which the server knows one; the holding ticked
// under its opened group (the query asks for one) and sent.
const char kHolderSteps[] =
    "type 1168 \"FUND\"\n"
    "click 1262\n"
    "wait items 1160 1 \"\" 30\n"
    "count 1160 \"\"\n"
    "click 1175\n"
    "listmenu 1160 33159 \"\"\n"
    "clip \"demo overseas fund|No Such Holder Ltd\"\n"
    "listmenu 1160 33158 \"\"\n"
    "gridclick 1327 \"Holders\" 1\n"
    "gridclick 1327 \"Holding\" 2\n"
    "click 1463\n";

const char kProductEntry[] = "Main Product / Services Group";
const char kHolderEntry[] = "Equity Holding of Promoters & Major Investors";

const std::string kDrive = e2e::kTakeWaitingOutput + e2e::entry_road(kProductEntry, kProductSteps, 2) +
                           e2e::entry_road(kHolderEntry, kHolderSteps, 3) + e2e::kExitSteps;

class RecordsRoad : public e2e::SharedRun<RecordsRoad> {
protected:
    static void SetUpTestSuite() {
        start({"recordsroad", kResponder, kDrive, "", std::chrono::seconds(240), ""});
    }
    // The detail of the step with these words ("" when it failed or is
    // missing).
    static std::string detail(const std::string& words) {
        const StepLine* s = run_->step(words);
        return s && s->ok ? s->detail : "";
    }
};

// The dialog's command reaches the server with the product's code.
TEST_F(RecordsRoad, TheTickedProductIsSent) {
    std::vector<std::string> sent;
    for (const std::string& c : run_->sent_commands())
        if (c.rfind("QueryOnMainProductServiceGroup ", 0) == 0) sent.push_back(c);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("-prdcodes{0101"), std::string::npos) << sent[0];
}

// The output view shows the companies whose main product is steel
// billets, in the demo's order of companies: the column names and
// headings, then a row a company with its code, its name, its main
// product and its NIC group.
TEST_F(RecordsRoad, TheCompaniesOfTheProductReachTheOutputView) {
    const demodb::db& db = demodb::get();
    std::vector<std::vector<std::string>> rows =
        demofigures::headings({{"main_product", "Main Product"}, {"nic_group", "NIC Group"}});
    for (const demodb::company& c : db.companies) {
        const std::string& product = db.products[static_cast<std::size_t>(c.industry)].name;
        if (product == "Steel Billets")
            rows.push_back({std::to_string(c.code), c.name, product,
                            db.industries[static_cast<std::size_t>(c.nic)].name});
    }
    ASSERT_GT(rows.size(), 3u) << "the demo has too few makers of steel billets";
    e2e::expect_cells(*run_, kProductEntry, rows);
}

// The holders' dialog finds the demo's funds on the server and sends
// their codes and types (in the selected list's order).
TEST_F(RecordsRoad, TheHoldersFoundOnTheServerAreSent) {
    const demodb::db& db = demodb::get();
    std::vector<std::string> funds;
    for (const demodb::holder& h : db.holders)
        if (h.name.find("Fund") != std::string::npos) funds.push_back(std::to_string(h.code) + "," + h.type);
    const std::string found = detail("count 1160 \"\"");
    EXPECT_EQ(found.rfind(std::to_string(funds.size()) + " rows \"", 0), 0u) << found;
    std::vector<std::string> sent;
    for (const std::string& c : run_->sent_commands())
        if (c.rfind("QueryOnEquityHoldersInformation ", 0) == 0) sent.push_back(c);
    ASSERT_EQ(sent.size(), 1u);
    const std::size_t at = sent[0].find("-codes{"), end = sent[0].find('}', at);
    ASSERT_NE(at, std::string::npos) << sent[0];
    const std::string codes = "|" + sent[0].substr(at + 7, end - at - 7) + "|";
    for (const std::string& f : funds) EXPECT_NE(codes.find("|" + f + "|"), std::string::npos) << sent[0];
    EXPECT_EQ(std::count(codes.begin(), codes.end(), '|'), static_cast<long>(funds.size()) + 1) << sent[0];
}

// Pasted names are checked on the server: the demo's holder comes back
// under its own name, the unknown name is left out.
TEST_F(RecordsRoad, PastedNamesAreCheckedOnTheServer) {
    std::string known;
    for (const demodb::holder& h : demodb::get().holders)
        if (h.name == "Demo Overseas Fund") known = h.name;
    ASSERT_FALSE(known.empty()) << "the demo has no holder of that name";
    EXPECT_EQ(detail("listmenu 1160 33158 \"\""), "1 rows " + e2e::quoted(known));
}

// The funds' holdings reach the output view: a row for each holding of a
// fund in the latest quarter end, the companies in the demo's order and
// each company's holders in the order of the demo's holdings, with the
// holder's name and type, the quarter and its part of the equity (the
// one figure ticked).
TEST_F(RecordsRoad, TheFundsHoldingsReachTheOutputView) {
    const demodb::db& db = demodb::get();
    const int last = static_cast<int>(db.quarters.size()) - 1;
    std::vector<std::vector<std::string>> rows = demofigures::headings({{"holder_name", "Holder Name"},
                                                                        {"holder_type", "Holder Type"},
                                                                        {"holding_quarter", "Quarter"},
                                                                        {"holding_pct", "Holding (%)"}});
    for (const demodb::company& c : db.companies)
        for (const demodb::holding& h : db.holdings) {
            const demodb::holder& x = db.holders[static_cast<std::size_t>(h.holder)];
            if (h.cocode == c.code && h.quarter == last && x.name.find("Fund") != std::string::npos)
                rows.push_back({std::to_string(c.code), c.name, x.name, x.type,
                                demofigures::day(db.quarters.back()),
                                std::isnan(h.pct) ? "" : demofigures::fixed2(h.pct)});
        }
    ASSERT_GT(rows.size(), 3u) << "the demo's funds hold too little";
    e2e::expect_cells(*run_, kHolderEntry, rows);
}

TEST_F(RecordsRoad, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

TEST_F(RecordsRoad, EndsCleanly) { e2e::expect_ended_by_exit(*run_); }

// The call transcripts on their road to the output view: the demo's answer
// to the transcripts dialog's command for the latest call of each company,
// finished on the server beside the demo's waiting output, downloaded at
// start-up and read in the sheet in front.
const char kTranscriptsCommand[] = "CallTranscripts -l{o} -ol{x}-outyear{LO1} ";

std::string addtranscripts(const std::string& fixture) {
    const std::string name = "calls1", base = fixture + "/results/" + name;
    std::error_code ec;
    std::filesystem::create_directories(fixture + "/results", ec);
    const democompute::answer a = democompute::query(kTranscriptsCommand, base);
    if (!a.ok || !a.sheet) return "the demo did not answer the transcripts: " + a.error;
    std::string f, v;
    if (!standin::read_file(base + ".f", f) || !standin::read_file(base + ".v", v) ||
        !standin::write_file(base + ".zip",
                             standin::zip_pack({{name + ".f", std::move(f)}, {name + ".v", std::move(v)}})))
        return "cannot write the transcripts' archive";
    std::ofstream q(fixture + "/queues/outq.txt", std::ios::app);
    q << "SOCU\ncmdkey=3\ncommand=" << kTranscriptsCommand << "\nqtcmdtxt=Call Transcripts: the latest\n"
      << "status=OK\nerrormsg=\ncmdwork=-work{displaydata} -outdata{|" << name << "|" << a.kind << "|"
      << a.title << "|0}\ntime=20260105 10:17:02|20260105 10:17:09\ndbupdttime=20260105_101709\nEOCU\n";
    return q ? "" : "cannot add the queue record";
}

const char kTranscriptsDrive[] =
    "mark \"started\"\n"
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 2 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    "wait sheets 2 60\n"
    "outsheets\n"
    "cell 2 5\n"
    "cell 3 2\n"
    "cell 3 5\n"
    "exit\n"
    "pause 10000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class TranscriptsRoad : public e2e::SharedRun<TranscriptsRoad> {
protected:
    static void SetUpTestSuite() {
        e2e::RunSpec spec{"transcriptsroad",         kResponder, kTranscriptsDrive, "",
                          std::chrono::seconds(180), ""};
        spec.prepare = &addtranscripts;
        start(spec);
    }
    static std::string detail(const std::string& words) {
        const StepLine* s = run_->step(words);
        return s && s->ok ? s->detail : "";
    }
};

// The transcripts reach the output view as text: a row for each company
// with a call on its quarters' results (the demo's companies whose code
// leaves 2 over by 3 hold none), the transcript a sentence of its own
// column.
TEST_F(TranscriptsRoad, TheTranscriptsReachTheOutputViewAsText) {
    const demodb::db& db = demodb::get();
    std::vector<const demodb::company*> called;
    for (const demodb::company& c : db.companies) {
        if (c.code % 3 == 2) continue;
        for (const demodb::boardmeeting& m : db.meetings)
            if (m.cocode == c.code && m.purpose == "01") {
                called.push_back(&c);
                break;
            }
    }
    ASSERT_FALSE(called.empty());
    const std::string size = " of " + std::to_string(called.size() + 2) + "x5";
    EXPECT_EQ(detail("cell 2 5"), e2e::quoted("Transcript") + size) << detail("outsheets");
    EXPECT_EQ(detail("cell 3 2"), e2e::quoted(called.front()->name) + size);
    const std::string text = detail("cell 3 5");
    EXPECT_EQ(text.rfind("\"Call on the results of the quarter to ", 0), 0u) << text;
    EXPECT_NE(text.find(" crore.\" of "), std::string::npos) << text;
}

TEST_F(TranscriptsRoad, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

}  // namespace recordsroad
