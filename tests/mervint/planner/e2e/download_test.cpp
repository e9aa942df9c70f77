// The queue page's download end to end: three outputs finished on the
// stand-in (a sheet, a worksheet, a text), the queue archive downloaded as
// the planner does, the page on it, and Download through the real output
// actions: keys acknowledged in row order, the sheet shown in the output
// view, the worksheet handed to the worksheet service (a recorder here),
// the text written into the text folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cmdtest.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcworksheet.h"
#include "gridtest.h"
#include "output/outdvgrid.h"
#include "output/outexec.h"
#include "planner/batchopdlg.h"
#include "plstandin.h"
#include "server/standin.h"
#include "settings/cwini.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"

namespace {

// The worksheet loader's calls, with whether the report code was down.
struct recordingsheets : svcworksheet {
    struct call {
        std::string type, namea, nameb;
        int mode;
        bool present;
    };
    std::vector<call> calls;
    int loadsheet(const char* type, const char* namea, const char* nameb, int mode) override {
        const std::string code = std::string(glob.tmpdir) + "/" + namea + ".rcod";
        calls.push_back({type, namea, nameb, mode, std::filesystem::exists(code)});
        return 0;
    }
};

class PlannerDownload : public cmdtest::CmdTest {
protected:
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    pltest::standinweb net;
    recordingsheets sheets;
    CWnd top;
    std::unique_ptr<cbatchopdlg> page;
    std::string textdir;
    char olddir[1024] = "";
    long ksheet = 0, kws = 0, ktext = 0;

    void SetUp() override {
        CmdTest::SetUp();
        // The ribbon's tabs as the start-up numbers them.
        glob.catquery = cwinappex::kcatquery;
        glob.catoutput = cwinappex::kcatoutput;
        glob.catreport = cwinappex::kcatreport;
        glob.catworksheet = cwinappex::kcatworksheet;
        glob.catplanner = cwinappex::kcatplanner;
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        std::filesystem::create_directories(fix.file("results"));
        fix.write("queues/dvtitle.list", "[MS000123]\ntitle=Sales and profit\n");
        const gridtest::table sales = {
            {"", "", ""},
            {"", "Name", "Sales"},
            {"C1", "Gamma", "r:7.5"},
            {"C2", "Alpha", "r:1.25"},
        };
        gridtest::writesheet(fix.file("results/MS000123"), sales);
        fix.write("results/WS000001.rcod", "setst R0C0r1c1 x\n");
        fix.write("results/TX000001.txt", "line one\nline two\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        net.login(*srv, glob.tmpdir);
        glob.install(static_cast<ccmdexec*>(nullptr));
        svc::install(&sheets);
        textdir = dir.file("texts");
        if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) item->totext(olddir);
        winisettext("On_Merovanix_Start_Up", "Text_Dir", textdir.c_str());
        ksheet = srv->brain().add_command("GETREP -sales{1}");
        kws = srv->brain().add_command("GETWS -q{1}");
        ktext = srv->brain().add_command("GETTXT -q{1}");
        ASSERT_TRUE(
            srv->brain().complete(ksheet, {"-work{displaydata} -outdata{|MS000123|Company Sheet|Sales|0}"}));
        ASSERT_TRUE(srv->brain().complete(kws, {"-work{downloadaws} -awsdata{rcod|WS000001|x|NEW|0|nc5}"}));
        ASSERT_TRUE(
            srv->brain().complete(ktext, {"-work{displaydata} -txtdata{txt|TX000001|x|out.txt|REPLACE}"}));
    }
    void TearDown() override {
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        page.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        winisettext("On_Merovanix_Start_Up", "Text_Dir", olddir);
        svc::install(static_cast<svcworksheet*>(nullptr));
        glob.install(static_cast<cwebtask*>(nullptr));
        CmdTest::TearDown();
    }
    // The queue archive as the planner downloads it, and the page on it.
    void openpage() {
        ASSERT_EQ(net.web->downloadq("-cmdkey[0]~-aggcmdkey[0]", "alloutqf", nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1300, 600), nullptr, 0));
        page = std::make_unique<cbatchopdlg>();
        page->setqpath((std::string(glob.tmpdir) + "/pendnoutq.txt").c_str());
        ASSERT_TRUE(page->Create(cbatchopdlg::IDD, &top));
        page->MoveWindow(0, 0, 1280, 560);
        top.ShowWindow(SW_SHOW);
        page->ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    std::string cell(ROWCOL r, ROWCOL c) { return page->grid().GetValueRowCol(r, c).GetString(); }
    void tick(ROWCOL r, ROWCOL c) { page->grid().SetValueRange(CGXRange(r, c), "1"); }
    std::vector<std::string> fetched() const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("work") == "gd" && !r.field("filename").empty() && r.field("type") != "alloutqf")
                out.push_back(r.field("type") + " " + r.field("filename"));
        return out;
    }
};

TEST_F(PlannerDownload, OutputsLandInTheViewTheWorksheetsAndTheTextFolder) {
    openpage();
    ASSERT_EQ(page->grid().GetRowCount(), 3u);
    EXPECT_EQ(cell(1, plio::qcmdkey), std::to_string(ksheet));
    EXPECT_EQ(cell(1, plio::qsheetbox), "1") << "a new sheet comes ticked";
    // The user ticks the worksheet and the text.
    tick(2, plio::qwsbox);
    tick(3, plio::qtextbox);
    EXPECT_EQ(page->download(), 3);

    // Each new key acknowledged, in row order; each output fetched once.
    std::vector<std::string> acks;
    for (const std::string& g : srv->brain().client_data())
        if (g.find("cmdkey[") != std::string::npos) acks.push_back(g);
    EXPECT_EQ(acks, (std::vector<std::string>{"-cmdkey[" + std::to_string(ksheet) + "]",
                                              "-cmdkey[" + std::to_string(kws) + "]",
                                              "-cmdkey[" + std::to_string(ktext) + "]"}));
    EXPECT_EQ(fetched(), (std::vector<std::string>{"rcs MS000123", "qrcod WS000001", "qtxt TX000001"}));
    // Unticked once loaded.
    EXPECT_EQ(cell(1, plio::qsheetbox), "0");
    EXPECT_EQ(cell(2, plio::qwsbox), "0");
    EXPECT_EQ(cell(3, plio::qtextbox), "0");

    // The sheet in the output view, with its title and rows.
    ASSERT_EQ(view->dlg.tab.getcount(), 1);
    coutv* shown = view->getontop();
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(shown->title, "Sales and profit");
    auto* grid = dynamic_cast<coutdvgrid*>(shown);
    ASSERT_NE(grid, nullptr);
    std::string names;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= grid->GetColCount(); ++c)
            names += std::string(grid->GetValueRowCol(r, c).GetString()) + "|";
    for (const char* n : {"Gamma", "Alpha"}) EXPECT_NE(names.find(n), std::string::npos) << names;

    // The worksheet handed over with its report code already down.
    ASSERT_EQ(sheets.calls.size(), 1u);
    EXPECT_EQ(sheets.calls[0].type, "rcod");
    EXPECT_EQ(sheets.calls[0].namea, "WS000001");
    EXPECT_EQ(sheets.calls[0].nameb, "x");
    EXPECT_EQ(sheets.calls[0].mode, 0);
    EXPECT_TRUE(sheets.calls[0].present);

    // The text replaced into the text folder.
    EXPECT_EQ(mxtest::TempDir::read(textdir + "/out.txt"), "line one\nline two\n");
    EXPECT_STREQ(glob.textdir, textdir.c_str());
    // The worksheet was the last kind ticked: its ribbon tab is in front.
    cmfcribbonbar* bar = app.getribbon();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetActiveCategory(), bar->GetCategory(glob.ribboncategory.worksheet));
}

// A result the server lacks: a warning names it, the row stays ticked and
// its key unacknowledged (the server offers it again), the next rows
// still load.
TEST_F(PlannerDownload, AMissingResultKeepsItsTickAndTheRestLoads) {
    std::filesystem::remove(run.file("results/MS000123.f"));
    std::filesystem::remove(run.file("results/MS000123.v"));
    openpage();
    tick(3, plio::qtextbox);
    {
        mxtest::responder r{{mx::modal_kind::message_box, "Warning",
                             "[MS000123] file download failed due to a Server Error", mxtest::answer(IDOK)}};
        EXPECT_EQ(page->download(), 2);
    }
    for (const std::string& g : srv->brain().client_data())
        EXPECT_EQ(g.find("cmdkey["), std::string::npos) << g;
    EXPECT_EQ(cell(1, plio::qsheetbox), "1");
    EXPECT_EQ(view->dlg.tab.getcount(), 0);
    EXPECT_EQ(mxtest::TempDir::read(textdir + "/out.txt"), "line one\nline two\n");
}

// A queue whose database time is newer than the held one shows it in the
// main frame's caption pane and keeps it; an older one changes neither.
TEST_F(PlannerDownload, ANewerDatabaseTimeShowsInTheCaption) {
    strncpyz(glob.dbtimestamp, "20000101_000000");
    const long k = srv->brain().add_command("GETREP -late{1}");
    ASSERT_TRUE(srv->brain().complete_at(k, {"-work{displaydata} -outdata{|MS000123|Company Sheet|Sales|0}"},
                                         "20991231 23:00:00|20991231 23:59:58", "20991231_235958"));
    openpage();
    CMFCStatusBar* bar = frame->getstatusbar();
    EXPECT_STREQ(bar->GetPaneText(1).GetString(), "Database Timestamp: 31 Dec 2099,(23:59:58)");
    EXPECT_STREQ(glob.dbtimestamp, "20991231_235958");
    frame->setcaptiontext("kept");
    ASSERT_EQ(page->refresh(), 0);
    EXPECT_STREQ(bar->GetPaneText(1).GetString(), "kept") << "the same time again is not newer";
}

}  // namespace
