// Worksheet data from the server into the worksheet window: a finished
// command whose work line names a worksheet output ("rcod"), its report
// code among the stand-in's results and its title in the queue's title
// list. The real server link, local output actions, output queue dialog,
// report-code loader and worksheet window take it the whole way.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "output/outexec.h"
#include "output/outqdlg.h"
#include "output/outqfile.h"
#include "plstandin.h"
#include "server/standin.h"
#include "unzip/unzip.h"
#include "wintest.h"
#include "wstest.h"

namespace wintest {
namespace {

constexpr UINT knewoutputs = 32870;
// A report of two rows and two columns, as the server writes one: its
// counts come first, since until a report sizes it the loader's table
// ends at the home row and the used range's last column (one column on
// an empty sheet), and cells beyond it are not stored.
const char kreport[] =
    "setrowcount 2\n"
    "setcolcount 2\n"
    "setst R0C0r1c1 Region\n"
    "setst R0C1r1c1 Sales\n"
    "setst R1C0r1c1 North\n"
    "setst R1C1r1c1 12.5\n";

class WsRoad : public WindowTest {
protected:
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    pltest::standinweb net;

    void SetUp() override {
        WindowTest::SetUp();
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        std::filesystem::create_directories(fix.file("results"));
        fix.write("queues/wstitle.list", "[WS000001]\ntitle=Quarterly view\n");
        fix.write("results/WS000001.rcod", kreport);
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        net.login(*srv, glob.tmpdir);
        glob.install(static_cast<ccmdexec*>(nullptr));
    }
    void TearDown() override {
        glob.install(static_cast<cwebtask*>(nullptr));
        glob.uiready = 0;
        WindowTest::TearDown();
    }
    static std::string at(casgrid* g, ROWCOL r, ROWCOL c) { return g->GetValueRowCol(r, c).GetString(); }
    // The names of the result downloads of type.
    std::vector<std::string> fetched(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == type) out.push_back(r.field("filename"));
        return out;
    }
};

// The worksheet action alone: the report code comes down as a "qrcod"
// result and lands in the current sheet below its content (ADD) or in a
// new sheet (NEW); a result the server lacks changes nothing.
TEST_F(WsRoad, TheWorksheetActionLoadsTheServersReport) {
    casgrid* first = grids().at(0);
    first->SetValueRange(CGXRange(1, 1), "kept");
    first->SetValueRange(CGXRange(3, 2), "end");
    ccmdexec& exec = getcmdexec();
    ASSERT_EQ(exec.loadawsdata("-work{downloadaws} -awsdata{rcod|WS000001|x|ADD|0|nc12}"), 0);
    EXPECT_EQ(fetched("qrcod"), (std::vector<std::string>{"WS000001"}));
    EXPECT_EQ(tab().getcount(), 1) << "no new sheet";
    EXPECT_EQ(at(first, 3, 2), "end");
    EXPECT_EQ(at(first, 4, 2), "") << "one blank row below the content";
    // From the used range's first column.
    EXPECT_EQ(at(first, 5, 1), "Region");
    EXPECT_EQ(at(first, 5, 2), "Sales");
    EXPECT_EQ(at(first, 6, 1), "North");
    EXPECT_EQ(at(first, 6, 2), "12.5");
    EXPECT_STREQ(first->dataname, "WS000001");
    EXPECT_TRUE(std::filesystem::exists(std::string(glob.tmpdir) + "/WS000001.rcod"));

    // NEW: a sheet of its own, named after the data (no title list here).
    ASSERT_EQ(exec.loadawsdata("-work{downloadaws} -awsdata{rcod|WS000001|x|NEW|0|nc12}"), 0);
    ASSERT_EQ(tab().getcount(), 2);
    EXPECT_EQ(tabtitle(1), "WS000001");
    EXPECT_EQ(at(grids().back(), 2, 1), "Region");

    // Not on the server: nothing is loaded and no sheet is made.
    EXPECT_NE(exec.loadawsdata("-work{downloadaws} -awsdata{rcod|WS000009|x|NEW|0|nc12}"), 0);
    EXPECT_EQ(tab().getcount(), 2);
    EXPECT_EQ(grids().size(), 2u);
}

// "New Outputs": the user ticks the worksheet row; Continue acknowledges its
// key, loads the report into a new tab titled from the title list, from
// row 2, and brings the "Work Sheet" ribbon tab to the front.
TEST_F(WsRoad, NewOutputsContinueOpensTheTitledSheet) {
    asstarted();
    cmfcribbonbar* bar = app.getribbon();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->SetActiveCategory(bar->GetCategory(cwinappex::kcatquery)));
    const long key = srv->brain().add_command("GETWS -q{1}");
    ASSERT_TRUE(srv->brain().complete(key, {"-work{downloadaws} -awsdata{rcod|WS000001|x|NEW|0|nc12}"}));
    {
        mxtest::responder r{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                                 mxtest::fire_timer(h, coutqmngrdlg::ktimer);
                                 auto* d = dynamic_cast<coutqmngrdlg*>(CWnd::FromHandlePermanent(h));
                                 ASSERT_NE(d, nullptr);
                                 ASSERT_EQ(d->grid().GetRowCount(), 1u);
                                 EXPECT_EQ(d->grid().GetValueRowCol(1, outq::kwsfile), CString("WS000001"));
                                 EXPECT_EQ(d->grid().GetValueRowCol(1, outq::kwstitle),
                                           CString("Quarterly view"));
                                 // A row without a sheet output comes unticked: the user ticks it.
                                 EXPECT_EQ(d->grid().GetValueRowCol(1, outq::kwsbox), CString("0"));
                                 d->grid().OnLButtonClickedRowCol(1, outq::kwsbox, 0, CPoint(0, 0));
                                 EXPECT_EQ(d->grid().GetValueRowCol(1, outq::kwsbox), CString("1"));
                                 mxtest::click(h, coutqmngrdlg::kcontinue);
                             }),
                             coutqmngrdlg::IDD}};
        frame->SendMessage(WM_COMMAND, knewoutputs, 0);
        mxtest::pump();
    }
    EXPECT_EQ(srv->brain().acked_key(false), std::to_string(key));
    EXPECT_EQ(fetched("qrcod"), (std::vector<std::string>{"WS000001"}));
    ASSERT_EQ(tab().getcount(), 2);
    EXPECT_EQ(tabtitle(1), "Quarterly view");
    EXPECT_EQ(tab().GetCurSel(), 1);
    casgrid* g = grids().back();
    EXPECT_STREQ(g->tabname, "Quarterly view");
    EXPECT_STREQ(g->dataname, "WS000001");
    EXPECT_EQ(g->ontop, 1);
    EXPECT_EQ(at(g, 1, 1), "") << "the report starts in row 2";
    EXPECT_EQ(at(g, 2, 1), "Region");
    EXPECT_EQ(at(g, 2, 2), "Sales");
    EXPECT_EQ(at(g, 3, 1), "North");
    EXPECT_EQ(at(g, 3, 2), "12.5");
    EXPECT_EQ(at(grids().front(), 2, 1), "") << "the first sheet is untouched";
    EXPECT_EQ(bar->GetCategoryIndex(bar->GetActiveCategory()), cwinappex::kcatworksheet);
    mxtest::pump();
    wstest::shot(frame->m_hWnd, "worksheet_from_server");
}

}  // namespace
}  // namespace wintest
