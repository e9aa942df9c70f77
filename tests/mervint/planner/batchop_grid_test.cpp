// The queue page's grid inside a real planner against the stand-in, driven
// as a user would: the command menu by row status, the executed-options
// panel it fills, clicks with modifier keys, the Delete and Ctrl+arrow
// keys, the invalid-plan-command message and the database time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/cglob.h"
#include "linktest.h"
#include "mfc/base/restables.h"
#include "link/net/webtask.h"
#include "planner/batchopdlg.h"
#include "planner/btpldlg.h"
#include "plstandin.h"
#include "server/standin.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"
#include "xdg_env.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A finished or waiting record; qtext "" leaves the qtcmdtxt line out.
std::string rec(int key, const std::string& status, const std::string& qtext, const std::string& db = "") {
    std::string r = "SOCU\ncmdkey=" + std::to_string(key) + "\ncommand=SortRows " + std::to_string(key) +
                    "\nstatus=" + status + "\n";
    if (!qtext.empty()) r += "qtcmdtxt=" + qtext + "\n";
    r += "cmdwork=-work{displaydata} -outdata{|F" + std::to_string(key) + "|Company Sheet|t|0}\n";
    if (!db.empty()) r += "dbupdttime=" + db + "\n";
    return r + "EOCU\n";
}

class QueueGrid : public ::testing::Test {
protected:
    mxtest::XdgEnv xdg_;
    mxtest::TempDir fix, run, tmp;
    std::unique_ptr<standin::Server> srv;
    pltest::standinweb net;
    char oldtmp[cglob::kfolder] = {};
    char oldstamp[sizeof glob.dbtimestamp] = {};
    CWnd top;
    std::unique_ptr<cbtpldlg> planner;
    cbatchopdlg* page = nullptr;

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        strncpyz(oldtmp, glob.tmpdir);
        strncpyz(glob.tmpdir, tmp.path().c_str());
        strncpyz(oldstamp, glob.dbtimestamp);
    }
    void TearDown() override {
        if (planner && planner->GetSafeHwnd()) planner->DestroyWindow();
        planner.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        glob.install(static_cast<cwebtask*>(nullptr));
        strncpyz(glob.tmpdir, oldtmp);
        strncpyz(glob.dbtimestamp, oldstamp);
    }
    void start(const std::string& queue) {
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        fix.write("queues/outq.txt", queue);
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        net.login(*srv, tmp.path());
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 700), nullptr, 0));
        planner = std::make_unique<cbtpldlg>();
        ASSERT_TRUE(planner->Create(cbtpldlg::IDD, &top));
        top.ShowWindow(SW_SHOW);
        planner->ShowWindow(SW_SHOW);
        mxtest::pump();
        page = dynamic_cast<cbatchopdlg*>(planner->page(0));
        ASSERT_NE(page, nullptr);
        mxtest::fire_timer(page->m_hWnd, cbatchopdlg::kwidthtimer);
        mxtest::pump();
    }
    CGXGridWnd& grid() { return page->grid(); }
    std::string cell(ROWCOL r, ROWCOL c) { return grid().GetValueRowCol(r, c).GetString(); }
    // The centre of a cell in grid client coordinates.
    CPoint centre(ROWCOL r, ROWCOL c) {
        RECT rc{};
        EXPECT_TRUE(grid().GetCellRect(r, c, &rc));
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
};

// "View Information " is offered for NOTOK rows and for OK rows with a
// query text; it fills the executed-options panel (442) with the row's
// query text and command. The other items stay on for a command cell.
TEST_F(QueueGrid, MenuOffersViewInformationByStatus) {
    start(rec(1, "IN_QUEUE", "Finance#a") + rec(2, "NOTOK", "Finance#b") + rec(3, "OK", "Finance#c") +
          rec(4, "OK", "") + rec(5, " OK ", "Finance#e"));
    ASSERT_EQ(grid().GetRowCount(), 5u);
    const struct {
        ROWCOL row;
        bool info;
    } want[] = {{1, false}, {2, true}, {3, true}, {4, false}, {5, true}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.row);
        bool info = false, add = false;
        const int before = planner->rowcount();
        mxtest::responder r{{mx::modal_kind::popup_menu, "", "View Information ", mxtest::run([&](HWND) {
                                 info = mxtest::pick_menu(cbtpldlg::kcmdinfo);
                                 if (!info) add = mxtest::pick_menu(cbtpldlg::kcmdadd);
                             })}};
        grid().OnRButtonClickedRowCol(w.row, plio::qshown, 0, centre(w.row, plio::qshown));
        EXPECT_EQ(info, w.info);
        if (!w.info) {
            EXPECT_TRUE(add) << "Add To Planner stays on";
            EXPECT_EQ(planner->rowcount(), before + 1);
            continue;
        }
        ASSERT_TRUE(planner->cmdinfo.GetSafeHwnd());
        EXPECT_TRUE(planner->cmdinfo.IsWindowVisible());
        CString command;
        planner->cmdinfo.GetDlgItemText(csscryptdlg::kcommand, command);
        EXPECT_EQ(std::string(command.GetString()), cell(w.row, plio::qcommand));
    }
}

// A release on a download box toggles it; with Ctrl or Shift held it keeps
// its value.
TEST_F(QueueGrid, ModifierClicksKeepTheBox) {
    start(rec(1, "OK", "Finance#a") + rec(2, "OK", "Finance#b"));
    ASSERT_TRUE(static_cast<cbatchopdlg::coutqgrid&>(grid()).isbox(1, plio::qsheetbox));
    const std::string was = cell(1, plio::qsheetbox);
    const std::string other = was == "1" ? "0" : "1";
    const CPoint p = centre(1, plio::qsheetbox);
    const struct {
        UINT mods;
        std::string after;
    } steps[] = {{MK_CONTROL, was}, {MK_SHIFT, was}, {0, other}, {MK_CONTROL, other}, {0, was}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mods);
        ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, p.x, p.y, MK_LBUTTON, s.mods));
        mxtest::pump();
        EXPECT_EQ(cell(1, plio::qsheetbox), s.after);
    }
}

// Delete changes nothing; Ctrl+Up and Ctrl+Left go to the first row and
// the first column of the current cell.
TEST_F(QueueGrid, DeleteIsSwallowedAndCtrlArrowsGoToTheFirstCells) {
    start(rec(1, "OK", "Finance#a") + rec(2, "OK", "Finance#b") + rec(3, "OK", "Finance#c"));
    grid().SetFocus();
    grid().SetCurrentCell(3, plio::qstatus);
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_DELETE));
    EXPECT_EQ(cell(3, plio::qstatus), "OK");
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_UP, MK_CONTROL));
    ASSERT_TRUE(grid().GetCurrentCell(&r, &c));
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(c, static_cast<ROWCOL>(plio::qstatus));
    grid().SetCurrentCell(2, plio::qstatus);
    ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_LEFT, MK_CONTROL));
    ASSERT_TRUE(grid().GetCurrentCell(&r, &c));
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(c, 1u);
}

// After the planner refused a special command, the next left release in
// the grid says so once, on any cell.
TEST_F(QueueGrid, InvalidPlanCommandOnTheNextRelease) {
    start(rec(1, "OK", "Finance#a"));
    ASSERT_EQ(planner->isspecialcmd("UserAbortAll"), 1);
    ASSERT_EQ(planner->getspecial(), 1);
    const CPoint p = centre(1, plio::qstatus);
    {
        mxtest::responder r{{mx::modal_kind::message_box, "", "Invalid Plan Command!", mxtest::answer(IDOK)}};
        ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, p.x, p.y));
        mxtest::pump();
    }
    EXPECT_EQ(planner->getspecial(), 0);
    // Nothing more at the next release.
    ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, p.x, p.y));
    mxtest::pump();
}

// The queue's database time replaces the stored one only when it is newer
// (the last record's time counts).
TEST_F(QueueGrid, NewerDatabaseTimeIsKept) {
    strncpyz(glob.dbtimestamp, "20260101_090000");
    start(rec(1, "OK", "a", "20250101_120000") + rec(2, "OK", "b", "20260102_093005"));
    EXPECT_STREQ(glob.dbtimestamp, "20260102_093005");
    EXPECT_EQ(cell(2, plio::qdbtime), "20260102 09:30:05");
    // An older time leaves it.
    fix.write("queues/outq.txt", rec(1, "OK", "a", "20251231_235959"));
    ASSERT_EQ(page->refresh(), 0);
    EXPECT_STREQ(glob.dbtimestamp, "20260102_093005");
}

}  // namespace
