// The planner's history page inside a real planner against the stand-in:
// the spans it asks for, the rows and titles of the history file, a second
// load replacing the first, and the text export read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "linktest.h"
#include "mfc/base/restables.h"
#include "link/net/host.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "planner/batchopdlg.h"
#include "planner/bthstdlg.h"
#include "planner/btpldlg.h"
#include "plstandin.h"
#include "server/standin.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "tplwrap/xlwrap.h"
#include "unzip/unzip.h"
#include "win32/clock.h"
#include "xdg_env.h"

// Both sets are defined outside this file; SetUp registers them before a test creates any window.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// 31 March 2026, noon UTC.
std::int64_t march31() { return 1774958400LL * 1000000; }

// Builds one history record, from SOCU to EOCU. Calls can be joined with + to make a history of
// several rows. The sheet goes between bars in the -outdata part of cmdwork, from where the page
// takes it for column 8 and for the title lookup.
std::string hist(const std::string& command, const std::string& sheet, const std::string& status = "OK") {
    return "SOCU\ncommand=" + command + "\nqtcmdtxt=\nstatus=" + status +
           "\ncmdwork=-work{displaydata} -outdata{|" + sheet +
           "|Company Sheet}\ntime=20260301 10:00:00|20260301 10:01:00\nEOCU\n";
}

// Each test calls start() first with its own history, then drives the page by its methods and
// reads the results from the grid or from the server's request log. The fixture changes
// process-wide state (the temp folder, the wall clock, the web task), so whatever SetUp or start()
// alters there must be undone in TearDown.
class HistoryPage : public ::testing::Test {
protected:
    mxtest::XdgEnv xdg_;
    // fix holds the files the server answers from, run is the server's second folder, and tmp
    // stands in for the program's temp folder.
    mxtest::TempDir fix, run, tmp;
    std::unique_ptr<standin::Server> srv;
    pltest::standinweb net;
    char oldtmp[cglob::kfolder] = {};
    CWnd top;
    std::unique_ptr<cbtpldlg> planner;
    // Not owned: it comes from planner->page(1) and must not be used once the planner is gone.
    cbthstdlg* page = nullptr;

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        strncpyz(oldtmp, glob.tmpdir);
        strncpyz(glob.tmpdir, tmp.path().c_str());
        // The period spans expected below, such as 20260330-20260331 for one day, hold only while
        // the clock stands on this day.
        win32::set_wallclock_source(&march31);
    }
    // The planner is a child of top, so it goes first, and its window is destroyed before its
    // object. The checks are needed because a failed ASSERT in start() can leave either window
    // uncreated.
    void TearDown() override {
        if (planner && planner->GetSafeHwnd()) planner->DestroyWindow();
        planner.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        glob.install(static_cast<cwebtask*>(nullptr));
        strncpyz(glob.tmpdir, oldtmp);
        win32::set_wallclock_source(nullptr);
    }
    // The order matters: the fixture files are written before the server starts, the login needs
    // the running server, and the planner is created only after the login. An empty history still
    // writes an empty file, while an empty queue writes none.
    void start(const std::string& history, const std::string& queue = "") {
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        fix.write("queues/outqhist.txt", history);
        if (!queue.empty()) fix.write("queues/outq.txt", queue);
        // Only S1 has a title here, so a record with another sheet shows what the page does
        // without one.
        fix.write("queues/dvtitle.list", "[S1]\ntitle=Sheet one\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        net.login(*srv, tmp.path());
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 700), nullptr, 0));
        planner = std::make_unique<cbtpldlg>();
        ASSERT_TRUE(planner->Create(cbtpldlg::IDD, &top));
        top.ShowWindow(SW_SHOW);
        planner->ShowWindow(SW_SHOW);
        // Tab 1 is the history page and tab 0 the queue page. The pump lets the pending window
        // messages run before the page is used.
        planner->tab.selectitem(1);
        mxtest::pump();
        page = dynamic_cast<cbthstdlg*>(planner->page(1));
        ASSERT_NE(page, nullptr);
    }
    // The span texts of the history requests, in order.
    std::vector<std::string> spans() const {
        std::vector<std::string> out;
        // A load that the page refuses sends no request, so tests prove a refusal by this list
        // staying as it was.
        for (const auto& r : srv->requests())
            if (r.field("type") == "outqhistf") out.push_back(r.field("guide"));
        return out;
    }
    // Row 0 is the header row and column 0 the row header, so data starts at 1, 1.
    std::string cell(ROWCOL r, ROWCOL c) { return page->grid().GetValueRowCol(r, c).GetString(); }
};

TEST_F(HistoryPage, OpensOnTheRangeWithFifteenDays) {
    start("");
    EXPECT_EQ(page->IsDlgButtonChecked(cbthstdlg::krange), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(page->GetDlgItem(cbthstdlg::kloadrange)->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(cbthstdlg::kloadperiod)->IsWindowEnabled());
    // Nothing is loaded yet; the button comes on once a history with rows is in.
    EXPECT_FALSE(page->GetDlgItem(cbthstdlg::ktext)->IsWindowEnabled());
    EXPECT_EQ(page->grid().GetColCount(), 9u);
    EXPECT_EQ(cell(0, 5), "Error Message\n(For Status NOTOK)");
    // Without a chosen period radio the period load refuses.
    mxtest::responder r{
        {mx::modal_kind::message_box, "", "Please enter / select a valid date range!", mxtest::answer(IDOK)}};
    // Called directly because its button is disabled at this point. The responder above must be
    // alive during the call to answer the message box.
    page->loadperiod();
    EXPECT_TRUE(spans().empty());
}

// The row of the spans stays on the page and shows its texts whole, and
// the grid shows all its columns, on a page narrower than the row its
// anchors centre (a 1024-pixel screen) as on a wide one.
TEST_F(HistoryPage, SpanRowFitsThePageAndShowsItsTexts) {
    start("");
    // Listed from left to right; the overlap check below depends on this order.
    const int ids[] = {cbthstdlg::krange,   cbthstdlg::kfromlabel, cbthstdlg::kfrom,
                       cbthstdlg::kfromcal, cbthstdlg::ktolabel,   cbthstdlg::kto,
                       cbthstdlg::ktocal,   cbthstdlg::kloadrange, 1090,
                       cbthstdlg::kperiod,  cbthstdlg::kperiods,   cbthstdlg::kloadperiod};
    for (int width : {1000, 1300, 1900}) {
        SCOPED_TRACE(width);
        page->MoveWindow(0, 0, width, 400);
        mxtest::pump();
        // The grid's columns share its width: all of them show.
        CRect grid;
        page->grid().GetClientRect(&grid);
        int columns = 0;
        // Starts at 0 to count the row header too. The sum may fall at most 12 pixels short of the
        // client width: for 980 pixels, 968 to 980 pass.
        for (ROWCOL c = 0; c <= page->grid().GetColCount(); ++c) columns += page->grid().GetColWidth(c);
        EXPECT_LE(columns, grid.Width());
        EXPECT_GE(columns, grid.Width() - 12);
        // Right edge of the control before. Starting at 0 also catches a first control pushed off
        // the left side of the page.
        int right = 0;
        for (int id : ids) {
            CWnd* w = page->GetDlgItem(id);
            ASSERT_NE(w, nullptr) << id;
            CRect r;
            w->GetWindowRect(&r);
            page->ScreenToClient(&r);
            EXPECT_GE(r.left, right) << id << " overlaps the control before it";
            EXPECT_LE(r.right, width) << id;
            right = r.right;
            // These controls are checked for place only, not for their text. The test comes after
            // right is updated, so they still count for the overlap of the next control.
            if (id == cbthstdlg::kfrom || id == cbthstdlg::kto || id == cbthstdlg::kperiods ||
                id == cbthstdlg::kfromcal || id == cbthstdlg::ktocal)
                continue;
            CString text;
            w->GetWindowText(text);
            CClientDC dc(w);
            // Without the control's own font the text would be measured in the default font of the
            // DC. The old font goes back before the DC is released.
            CFont* was = dc.SelectObject(w->GetFont());
            const int extent = static_cast<int>(dc.GetTextExtent(text).cx);
            dc.SelectObject(was);
            EXPECT_GE(r.Width(), extent) << id << " cuts \"" << text.GetString() << "\"";
        }
    }
}

TEST_F(HistoryPage, PeriodsAndRangesGiveTheirSpans) {
    start(hist("GETREP -a{1}", "S1"));
    // CheckDlgButton changes the mark without sending a click, so enableperiod() and, further
    // down, enablerange() are called by hand.
    page->CheckDlgButton(cbthstdlg::krange, BST_UNCHECKED);
    page->CheckDlgButton(cbthstdlg::kperiod, BST_CHECKED);
    page->enableperiod();
    auto* list = static_cast<CComboBox*>(page->GetDlgItem(cbthstdlg::kperiods));
    ASSERT_EQ(list->GetCurSel(), 2);
    list->SetCurSel(3);  // "1 Month" on 31 March: the end of February
    page->loadperiod();
    list->SetCurSel(0);  // "1 Day": yesterday
    page->loadperiod();
    page->CheckDlgButton(cbthstdlg::krange, BST_CHECKED);
    page->CheckDlgButton(cbthstdlg::kperiod, BST_UNCHECKED);
    page->enablerange();
    // Dates are day first: 05/03/2026 becomes 20260305. With the other side empty the span stays
    // open, as "20260305-".
    page->SetDlgItemText(cbthstdlg::kfrom, "05/03/2026");
    page->loadrange();  // one side only
    page->SetDlgItemText(cbthstdlg::kto, "01/03/2026");
    {
        // The block ends this responder before the next one is set up for a different message.
        mxtest::responder r{
            {mx::modal_kind::message_box, "", "From Date is greater than to date", mxtest::answer(IDOK)}};
        page->loadrange();  // said, and loaded all the same
    }
    EXPECT_EQ(spans(), (std::vector<std::string>{"20260228-20260331", "20260330-20260331", "20260305-",
                                                 "20260305-20260301"}));
    // Neither side now gives a date, so the load is refused and the count of requests stays at
    // four.
    page->SetDlgItemText(cbthstdlg::kfrom, "");
    page->SetDlgItemText(cbthstdlg::kto, "not a date");
    mxtest::responder r{
        {mx::modal_kind::message_box, "", "Please enter valid date range!", mxtest::answer(IDOK)}};
    page->loadrange();
    EXPECT_EQ(spans().size(), 4u);
}

TEST_F(HistoryPage, RowsTitlesAndASecondLoadReplacingTheFirst) {
    // The first command holds a "#", which the grid shows as "|". The second record names S9,
    // which has no title, so its title cell falls back to the sheet name.
    start(hist("GETREP -a{1}#x", "S1") + hist("GETREP -b{2}", "S9", "NOTOK"));
    EXPECT_EQ(page->request("20260301-20260331"), 0);
    ASSERT_EQ(page->grid().GetRowCount(), 2u);
    // The header of column 1 carries the number of rows loaded.
    EXPECT_EQ(cell(0, 1), "List of Commands (2)");
    EXPECT_EQ(cell(1, 1), "GETREP -a{1}|x");
    EXPECT_EQ(cell(1, 9), "Sheet one");
    EXPECT_EQ(cell(2, 9), "S9");
    EXPECT_EQ(cell(2, 4), "NOTOK");
    EXPECT_TRUE(page->GetDlgItem(cbthstdlg::ktext)->IsWindowEnabled());
    // A history whose first record has no command: the old rows still go.
    mxtest::TempDir files;
    const std::string second = files.write("h2.txt", "SOCU\nstatus=OK\nEOCU\n");
    ASSERT_EQ(page->loadhistory(second.c_str()), 0);
    ASSERT_EQ(page->grid().GetRowCount(), 1u);
    EXPECT_EQ(cell(1, 4), "OK");
    const std::string third = files.write("h3.txt", "SOCU\ncommand=c\nEOCU\n");
    ASSERT_EQ(page->loadhistory(third.c_str()), 0);
    // One row, not two: the third file replaced the second instead of adding to it.
    EXPECT_EQ(page->grid().GetRowCount(), 1u);
    EXPECT_EQ(cell(1, 1), "c");
}

TEST_F(HistoryPage, TextExportWritesEveryCellHiddenOnesToo) {
    start(hist("GETREP -a{1}", "S1"));
    ASSERT_EQ(page->request("20260301-20260331"), 0);
    mxtest::TempDir out;
    const std::string path = out.file("h.txt");
    ASSERT_EQ(page->writetext(path.c_str(), "|"), 0);
    std::ifstream in(path);
    std::vector<std::string> lines;
    // getline drops only the line feed, so a carriage return is cut here; without one, find gives
    // npos and the line stays whole.
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find('\r')));
    ASSERT_EQ(lines.size(), 2u);
    // The line break inside the column 5 header comes out as a space, which keeps the header on
    // one line. Ten fields are written: the row header, then columns 1 to 9.
    EXPECT_EQ(lines[0],
              "|List of Commands (1)|List of Commands|List of Commands|Status of Execution|"
              "Error Message (For Status NOTOK)|Start Time [yyyymmdd hh:mm:ss]|"
              "End Time [yyyymmdd hh:mm:ss]|OSC / OSI Download|Title");
    EXPECT_EQ(lines[1], "1|GETREP -a{1}|GETREP -a{1}||OK||20260301 10:00:00|20260301 10:01:00|S1|Sheet one");
    // The folder does not exist and is not created, so the export reports -1.
    EXPECT_EQ(page->writetext(out.file("missing/dir/h.txt").c_str(), "\t"), -1);
}

TEST_F(HistoryPage, ExcelExportReadsBackAndRefusesOverlongPaths) {
    start(hist("GETREP -a{1}", "S1"));
    ASSERT_EQ(page->request("20260301-20260331"), 0);
    mxtest::TempDir out;
    const std::string path = out.file("h.xlsx");
    ASSERT_EQ(page->writeexcel(path.c_str(), 1), 0);
    {
        cxlwrap xl;
        ASSERT_EQ(xl.openworkbook(path.c_str(), 0), 0);
        char text[200];
        // Sheet rows and columns count from 1 and include the grid's headers, so grid row 1 is
        // sheet row 2 and grid column 1 is sheet column 2. Grid column 9 would be 10, less the two
        // hidden columns gives 8.
        EXPECT_EQ(xl.gettext(2, 2, text), 0);
        EXPECT_STREQ(text, "GETREP -a{1}");
        // The grid's copy leaves its hidden columns (2 and 3) out.
        EXPECT_EQ(xl.gettext(2, 8, text), 0);
        EXPECT_STREQ(text, "Sheet one");
        xl.saveas(0);
    }
    // A path of 260 characters would have to be cut: nothing is written.
    const std::string longpath = out.path() + "/" + std::string(259 - out.path().size(), 'x') + ".xlsx";
    EXPECT_EQ(page->writeexcel(longpath.c_str(), 1), -1);
    // Looks for the name cut to 259 characters, the most a 260-character buffer holds with its end
    // mark; the next line looks for the full name.
    EXPECT_FALSE(std::filesystem::exists(longpath.substr(0, 259)));
    EXPECT_FALSE(std::filesystem::exists(longpath));
}

TEST_F(HistoryPage, QueuePageHandsCommandsToThePlanner) {
    start("",
          "SOCU\ncmdkey=1\ncommand=SortRows 1\nstatus=OK\nEOCU\nSOCU\ncmdkey=2\ncommand=SortRows 2\n"
          "status=OK\nEOCU\n");
    auto* queue = dynamic_cast<cbatchopdlg*>(planner->page(0));
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->grid().GetRowCount(), 2u);
    // A double-click on the shown command adds it; elsewhere nothing.
    queue->grid().OnLButtonDblClkRowCol(2, 1, 0, CPoint(0, 0));
    ASSERT_EQ(planner->rowcount(), 1);
    EXPECT_EQ(planner->list.GetItemText(0, 0), CString("SortRows 2"));
    // Copy to Planner: the selected rows in order.
    queue->grid().SelectRange(CGXRange().SetRows(1, 2));
    EXPECT_EQ(queue->copytoplanner(), 2);
    // The copy adds to the list: one row from the double-click plus two copied, with the first
    // copied one at index 1.
    EXPECT_EQ(planner->rowcount(), 3);
    EXPECT_EQ(planner->list.GetItemText(1, 0), CString("SortRows 1"));
    // Clears the selection, so the copy has nothing to take: it shows the message and returns 0.
    queue->grid().SetSelection(0);
    mxtest::responder r{{mx::modal_kind::message_box, "",
                         "Please select a command from batch to export to planner!", mxtest::answer(IDOK)}};
    EXPECT_EQ(queue->copytoplanner(), 0);
}

}  // namespace
