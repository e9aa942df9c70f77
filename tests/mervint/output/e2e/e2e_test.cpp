// The road of one output: two commands finished on the stand-in, "New
// Outputs" (command 32870) fetches the keys and the queue archive and
// opens the output queue dialog; Continue acknowledges the picked key,
// downloads the sheet and shows it in the output view.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cmdtest.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "gridtest.h"
#include "linktest.h"
#include "mfc/base/cmdids.h"
#include "office_fixture.h"
#include "pdftools.h"
#include "link/net/host.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "client/client_ids.h"
#include "output/outdvgrid.h"
#include "output/outqdlg.h"
#include "output/outv.h"
#include "server/packing.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"

namespace {

constexpr UINT knewoutputs = 32870;

class RoadTest : public cmdtest::CmdTest {
protected:
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost nethost;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;
    long k1 = 0, k2 = 0;

    void SetUp() override {
        CmdTest::SetUp();
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        fix.write("queues/dvtitle.list", "[MS000123]\ntitle=Sales and profit\niscurrent=1\n");
        std::filesystem::create_directories(fix.file("results"));
        // MS000123 as a pair, MS000124 as a prepared archive.
        const gridtest::table sales = {
            {"", "", "", ""},
            {"", "Name", "Sales", "Staff"},
            {"C1", "Gamma", "r:7.5", "n:10"},
            {"C2", "Alpha", "r:1.25", "n:30"},
            {"C3", "Beta", "r:3.5", "n:20"},
        };
        gridtest::writesheet(fix.file("results/MS000123"), sales);
        gridtest::writesheet(dir.file("MS000124"), sales);
        fix.write("results/MS000124.zip",
                  standin::zip_pack({{"MS000124.f", mxtest::TempDir::read(dir.file("MS000124.f"))},
                                     {"MS000124.v", mxtest::TempDir::read(dir.file("MS000124.v"))}}));
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        nethost.temp = glob.tmpdir;
        nethost.cabundle = mxtest::TempDir::read(srv->ca_path());
        nethost.primary = "127.0.0.1:" + std::to_string(srv->port("https"));
        nethost.fallback = nethost.primary;
        nethost.loginaddr = srv->url("https") + "/divuro/bin/sr.php";
        nethost.curaddr = nethost.loginaddr;
        nethost.messages = false;
        nethost.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
        dl = std::make_unique<cdownloader>(&nethost);
        user = std::make_unique<cuser>();
        web = std::make_unique<cwebtask>(*user, *dl);
        srv->brain().set_logged_in("alice");
        user->setloginid("alice");
        user->setuid("U1");
        user->setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
        glob.install(web.get());
        glob.install(static_cast<ccmdexec*>(nullptr));
        k1 = srv->brain().add_command("GETREP -sales{1}");
        k2 = srv->brain().add_command("GETREP -indices{1}");
        ASSERT_TRUE(
            srv->brain().complete(k1, {"-work{displaydata} -outdata{|MS000123|Company Sheet|Sales|0}"}));
        ASSERT_TRUE(
            srv->brain().complete(k2, {"-work{displaydata} -outdata{|MS000124|Index Sheet|Indices|0}"}));
    }
    void TearDown() override {
        glob.install(static_cast<cwebtask*>(nullptr));
        glob.install(static_cast<ccmdexec*>(nullptr));
        CmdTest::TearDown();
    }
    // "New Outputs" with the dialog driven after its fill.
    void newoutputs(std::function<void(coutqmngrdlg&, HWND)> drive) {
        mxtest::responder r{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                                 mxtest::fire_timer(h, coutqmngrdlg::ktimer);
                                 auto* d = dynamic_cast<coutqmngrdlg*>(CWnd::FromHandlePermanent(h));
                                 ASSERT_NE(d, nullptr);
                                 drive(*d, h);
                             }),
                             coutqmngrdlg::IDD}};
        command(knewoutputs);
        mxtest::pump();
    }
    std::vector<std::string> fetched() const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == "rcs") out.push_back(r.field("filename"));
        return out;
    }
    std::vector<std::string> acks() const {
        std::vector<std::string> out;
        for (const std::string& g : srv->brain().client_data())
            if (g.find("cmdkey[") != std::string::npos) out.push_back(g);
        return out;
    }
};

TEST_F(RoadTest, NewOutputsToSheets) {
    cmfcribbonbar* ribbon = app.getribbon();
    ASSERT_NE(ribbon, nullptr);
    ribbon->SetActiveCategory(ribbon->GetCategory(0));
    if (!ribbon->IsMinimized()) ribbon->ToggleMimimizeState();
    strncpyz(glob.dbtimestamp, "20000101_000000");
    // 1. Both rows ticked and shaded; the user unticks k2 and continues.
    newoutputs([&](coutqmngrdlg& d, HWND h) {
        ASSERT_EQ(d.grid().GetRowCount(), 2u);
        for (ROWCOL r = 1; r <= 2; ++r) EXPECT_EQ(d.grid().GetValueRowCol(r, 11), "1") << r;
        d.grid().OnLButtonClickedRowCol(2, 11, 0, CPoint(0, 0));
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[" + std::to_string(k1) + "]"}));
    // The queue's database timestamp is newer than the held one.
    EXPECT_EQ(srv->brain().queue()[0].dbupdttime, glob.dbtimestamp);
    // A minimised ribbon came back with the output view's tab in front.
    cmfcribbonbar* bar = app.getribbon();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsMinimized());
    ASSERT_NE(bar->GetCategory(glob.ribboncategory.output), nullptr);
    EXPECT_NE(bar->GetCategory(glob.ribboncategory.output), bar->GetCategory(0));
    EXPECT_EQ(bar->GetActiveCategory(), bar->GetCategory(glob.ribboncategory.output));
    EXPECT_EQ(fetched(), (std::vector<std::string>{"MS000123"}));
    ASSERT_EQ(view->dlg.tab.getcount(), 1);
    coutv* top = view->getontop();
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->title, "Sales and profit");
    EXPECT_EQ(top->status, 2) << "the current sheet of its kind";
    auto* grid = dynamic_cast<coutdvgrid*>(top);
    ASSERT_NE(grid, nullptr);
    std::string names;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= grid->GetColCount(); ++c)
            names += std::string(grid->GetValueRowCol(r, c).GetString()) + "|";
    for (const char* n : {"Gamma", "Alpha", "Beta"}) EXPECT_NE(names.find(n), std::string::npos) << names;

    // 2. k2 is offered again, ticked; Continue shows the prepared archive.
    newoutputs([&](coutqmngrdlg& d, HWND h) {
        ASSERT_EQ(d.grid().GetRowCount(), 1u);
        EXPECT_EQ(d.grid().GetValueRowCol(1, 4), CString(std::to_string(k2).c_str()));
        EXPECT_EQ(d.grid().GetValueRowCol(1, 11), "1");
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    EXPECT_EQ(fetched(), (std::vector<std::string>{"MS000123", "MS000124"}));
    EXPECT_EQ(view->dlg.tab.getcount(), 2);
    EXPECT_EQ(acks().back(), "-cmdkey[" + std::to_string(k2) + "]");

    // 3. Back on the company sheet: the real column sorted ascending; the
    // change is handed to the command sender as one text.
    sent().clear();
    view->dlg.tab.activatepage(0);
    mxtest::pump();
    ASSERT_EQ(view->getontop(), top);
    CGXRange col;
    col.SetCols(3, 3);
    grid->SelectRange(col, TRUE);
    command(ID_TOOLS_SORTRASC);
    mxtest::pump();
    std::vector<std::string> order;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r) {
        const std::string v = grid->GetValueRowCol(r, 2).GetString();
        if (v == "Alpha" || v == "Beta" || v == "Gamma") order.push_back(v);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    const gridtest::table back = gridtest::readsheet(std::string(glob.tmpdir) + "/MS000123");
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[2][1], "Alpha");
    EXPECT_EQ(back[3][1], "Beta");
    EXPECT_EQ(back[4][1], "Gamma");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].first,
              "MakeOntopSheet -rcsname{MS000123}\nSortRows -fromrow{1} -rows{3} -bycol{asc 2}");
    EXPECT_EQ(sent()[0].second, 0);

    // 4. Save as Text (pipe): the heading line and the sorted rows; Save as
    // Excel (entire file): LibreOffice reads the same cells back.
    const std::string textfile = std::string(glob.userdir) + "/Text1.txt";
    {
        mxtest::responder r({cmdtest::savedialog("Save As Text", false)});
        command(ID_FILE_SAVETEXT);
    }
    std::vector<std::string> lines;
    {
        std::string text = mxtest::TempDir::read(textfile), line;
        for (char c : text) {
            if (c == '\r') continue;
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty()) lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Name|Sales|Staff");
    EXPECT_EQ(lines[1].substr(0, 6), "Alpha|");
    EXPECT_EQ(lines[2].substr(0, 5), "Beta|");
    EXPECT_EQ(lines[3].substr(0, 6), "Gamma|");
    const std::string book = std::string(glob.userdir) + "/Book1.xlsx";
    {
        mxtest::responder r({cmdtest::savedialog("Export to Excel", false)});
        command(ID_FILE_EXCEL);
    }
    const std::string csv = officetest::convert(book, "csv", "csv", dir);
    ASSERT_FALSE(csv.empty()) << book;
    const std::string cells = mxtest::TempDir::read(csv);
    std::size_t a = cells.find("Alpha"), b = cells.find("Beta"), g = cells.find("Gamma");
    ASSERT_NE(a, std::string::npos) << cells;
    EXPECT_TRUE(a < b && b < g) << cells;
    // Numbers as numbers: the sales of Alpha read 1.25.
    const std::string alpharow = cells.substr(a, cells.find('\n', a) - a);
    EXPECT_NE(alpharow.find("1.25"), std::string::npos) << alpharow;

    // 5. Print to a file with the alert answered Yes: the names in order.
    const std::string pdf = dir.file("road.pdf");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", cmdtest::printto(pdf)},
                             {mx::modal_kind::message_box, "Print Alert", "", mxtest::answer(IDYES)}});
        command(ID_FILE_PRINTBT);
    }
    ASSERT_GE(mxtest::pdf_pages(pdf), 1);
    const std::string printed = mxtest::pdf_text(pdf, 1);
    a = printed.find("Alpha");
    b = printed.find("Beta");
    g = printed.find("Gamma");
    ASSERT_NE(a, std::string::npos) << printed;
    EXPECT_TRUE(a < b && b < g) << printed;
}

// The server drops the connection while a picked sheet downloads: the link
// answers a lost connection, the dialog says so for that sheet and visits
// no further row; its key is not acknowledged, so New Outputs offers the
// sheet again.
TEST_F(RoadTest, DroppedDownloadIsAConnectionLoss) {
    ASSERT_TRUE(srv->add_rules_text("rule\nfield type rcs\ndrop\n"));
    mxtest::responder r{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                             mxtest::fire_timer(h, coutqmngrdlg::ktimer);
                             auto* d = dynamic_cast<coutqmngrdlg*>(CWnd::FromHandlePermanent(h));
                             ASSERT_NE(d, nullptr);
                             ASSERT_EQ(d->grid().GetRowCount(), 2u);
                             mxtest::click(h, coutqmngrdlg::kcontinue);
                         }),
                         coutqmngrdlg::IDD},
                        {mx::modal_kind::message_box, "Warning",
                         "[MS000123] file download failed due to Connection Loss", mxtest::answer(IDOK)}};
    command(knewoutputs);
    mxtest::pump();
    const std::vector<std::string> names = fetched();
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) EXPECT_EQ(n, "MS000123") << "the next row is not visited";
    EXPECT_EQ(acks(), std::vector<std::string>{});
    EXPECT_EQ(view->dlg.tab.getcount(), 0) << "nothing shown";
}

// Another window of the main frame, in front under the output view's tab
// as the start-up left the query window: the tab's switch alone would not
// bring the output window forward, as its tab shows already.
class OtherView : public CView {
    DECLARE_DYNCREATE(OtherView)
protected:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(OtherView, CView)

// Continue brings the window of the output forward with its view focused
// and its tab shown, also when the output's tab showed already over
// another window, and leaves no pick of the user's for the next window to
// get the focus.
TEST_F(RoadTest, ContinueBringsTheOutputWindowForward) {
    CMultiDocTemplate other(IDR_MAINFRM, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                            RUNTIME_CLASS(OtherView));
    CDocument* doc = other.OpenDocumentFile(nullptr, TRUE);
    ASSERT_NE(doc, nullptr);
    mxtest::pump();
    auto* otherframe = dynamic_cast<CMDIChildWnd*>(frame->MDIGetActive());
    ASSERT_NE(otherframe, nullptr);
    ASSERT_NE(otherframe, view->GetParentFrame());
    cmfcribbonbar* bar = app.getribbon();
    ASSERT_NE(bar, nullptr);
    CMFCRibbonCategory* outputtab = bar->GetCategory(glob.ribboncategory.output);
    ASSERT_TRUE(bar->SetActiveCategory(outputtab));
    frame->MDIActivate(otherframe);
    mxtest::pump();
    ASSERT_EQ(frame->MDIGetActive(), otherframe);
    ASSERT_EQ(bar->GetActiveCategory(), outputtab);
    newoutputs([&](coutqmngrdlg& d, HWND h) {
        ASSERT_EQ(d.grid().GetRowCount(), 2u);
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    ASSERT_EQ(view->dlg.tab.getcount(), 2);
    EXPECT_EQ(frame->MDIGetActive(), view->GetParentFrame()) << "the output window in front";
    EXPECT_EQ(bar->GetActiveCategory(), outputtab);
    CWnd* focus = CWnd::GetFocus();
    EXPECT_TRUE(focus && (focus == view || view->IsChild(focus))) << "the output view holds the focus";
    EXPECT_EQ(glob.nocatswitch, 0) << "no pick of the user's left for the next window";
    doc->OnCloseDocument();
    mxtest::pump();
}

}  // namespace
