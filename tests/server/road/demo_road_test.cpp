// The demo's finished query reaches the output view through the real output
// queue: the demo data set as scripts/run makes it, "New Outputs" (command
// 32870) offers the finished record of key 1 with its sheet box ticked,
// Continue acknowledges key 1, downloads "demo1" into the temporary folder
// and the output view shows it with the database's names and numbers. A
// query queued afterwards is answered by the stand-in and reaches the view
// the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cmdtest.h"
#include "core/cglob.h"
#include "linktest.h"
#include "link/net/host.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "output/outdvgrid.h"
#include "output/outqdlg.h"
#include "output/outv.h"
#include "server/demo/demo_db.h"
#include "server/outqdrive.h"
#include "server/standin.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"

namespace {

using demoroad::knewoutputs;

std::string num2(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

}  // namespace

class DemoRoad : public cmdtest::CmdTest {
protected:
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost nethost;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;

    void SetUp() override {
        CmdTest::SetUp();
        mx::link::global_init();
        win32::unzip_register();
        std::filesystem::copy(
            MX_DEMO_FIXTURE, fix.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string cmd = std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + fix.path() + "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}},
                                                "Road-Run-7");
        ASSERT_TRUE(srv->ok()) << srv->error();
        srv->brain().set_compute(true, 0);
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
        srv->brain().set_logged_in("demo");
        user->setloginid("demo");
        user->setuid("D1");
        user->setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
        glob.install(web.get());
        glob.install(static_cast<ccmdexec*>(nullptr));
    }
    void TearDown() override {
        glob.install(static_cast<cwebtask*>(nullptr));
        glob.install(static_cast<ccmdexec*>(nullptr));
        CmdTest::TearDown();
    }
    // "New Outputs" with the dialog driven after its fill.
    void newoutputs(std::function<void(coutqmngrdlg&, HWND)> drive) {
        demoroad::newoutputs([&] { command(knewoutputs); }, drive);
    }
    std::vector<std::string> fetched() const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == "rcs") out.push_back(r.field("filename"));
        return out;
    }
    // Every cell text of the grid sheet on top, joined by "|".
    std::string cells() {
        auto* grid = dynamic_cast<coutdvgrid*>(view->getontop());
        if (!grid) return "<no grid>";
        std::string out;
        for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
            for (ROWCOL c = 1; c <= grid->GetColCount(); ++c)
                out += std::string(grid->GetValueRowCol(r, c).GetString()) + "|";
        return out;
    }
};

TEST_F(DemoRoad, TheQueuedDemoOutputAndASentQueryShowInTheOutputView) {
    const demodb::db& d = demodb::get();
    const auto sales = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
    newoutputs([&](coutqmngrdlg& q, HWND h) {
        ASSERT_EQ(q.grid().GetRowCount(), 1u);
        EXPECT_EQ(q.grid().GetValueRowCol(1, 4), "1");
        EXPECT_EQ(q.grid().GetValueRowCol(1, 11), "1") << "the sheet box ticked";
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    EXPECT_EQ(srv->brain().acked_key(), "1");
    EXPECT_EQ(fetched(), (std::vector<std::string>{"demo1"}));
    EXPECT_TRUE(std::filesystem::exists(std::string(glob.tmpdir) + "/demo1.f"));
    ASSERT_EQ(view->dlg.tab.getcount(), 1);
    std::string shown = cells();
    EXPECT_NE(shown.find("Demo Steel Ltd"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Sales Mar 2025"), std::string::npos) << shown;
    EXPECT_NE(shown.find(num2(d.annual[22][9][sales])), std::string::npos) << shown;

    // A query queued now is computed and offered as the next output.
    srv->brain().add_command(
        "QueryOnFinanceStatements -l{o} -ol{} -exprlist{pat|||} -refyear{202503} -cocodes{130}");
    newoutputs([&](coutqmngrdlg& q, HWND h) {
        ASSERT_EQ(q.grid().GetRowCount(), 1u);
        EXPECT_EQ(q.grid().GetValueRowCol(1, 5), "OK");
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    ASSERT_EQ(fetched().size(), 2u);
    EXPECT_EQ(view->dlg.tab.getcount(), 2);
    shown = cells();
    const auto pat = static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "pat"));
    EXPECT_NE(shown.find(d.companies[29].name), std::string::npos) << shown;
    EXPECT_NE(shown.find(num2(d.annual[29][9][pat])), std::string::npos) << shown;
}
