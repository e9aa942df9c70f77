// The output queue dialog against the stand-in: the queue archive is
// downloaded as the "New Outputs" command does, the dialog runs modally
// under the strict responder and its local actions go to a recording
// executor.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "dlogfile.h"
#include "linktest.h"
#include "mfc/base/restables.h"
#include "link/net/user.h"
#include "link/net/host.h"
#include "link/net/webtask.h"
#include "unzip/unzip.h"
#include "output/outexec.h"
#include "output/outqdlg.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "xdg_env.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// Records the actions the dialog asks for; the n-th action (1-based)
// answers lostat's failure lostrc.
class recordingexec : public ccmdexec {
public:
    // One entry per request in call order, as "out MS121"; a call that is made to fail is listed
    // too.
    std::vector<std::string> calls;
    // Zero means no failure, because the count compared with it is already at least 1 at the first
    // call.
    int lostat = 0;
    // The default result is the one the dialog words as "Connection Loss"; other failures set
    // their own code.
    int lostrc = -10;
    // The verb goes into the entry here, so a displaydata line for MS8 is recorded as "exec
    // displaydata MS8".
    int execlocalcmd(const char* verb, const char* line) override {
        return note(std::string("exec ") + verb, line);
    }
    int loadoutdata(const char* line) override { return note("out", line); }
    int loadawsdata(const char* line) override { return note("aws", line); }
    int loadtxtdata(const char* line) override { return note("txt", line); }

private:
    // Shortens a work line to its data name. "-outdata{" is 9 characters and the leading bar one
    // more, so at + 10 is where the name starts: "-outdata{|MS121|Company Sheet|t|0}" gives
    // "MS121". A line without an -outdata part is kept whole, and a null line counts as empty.
    int note(const std::string& what, const char* line) {
        std::string l = line ? line : "";
        const std::size_t at = l.find("-outdata{");
        calls.push_back(what + " " +
                        (at == std::string::npos ? l : l.substr(at + 10, l.find('|', at + 10) - at - 10)));
        // The entry is pushed before this comparison, which makes size() the 1-based number of the
        // current call.
        return static_cast<int>(calls.size()) == lostat ? lostrc : 0;
    }
};

// A finished record of the ordinary queue for the fixture.
std::string record(int key, const std::string& work, const std::string& command = "GETREP -x{1}") {
    // Gives one SOCU to EOCU block. The two halves of time around the bar are the start and end
    // that the grid shows in columns 8 and 9.
    return "SOCU\ncmdkey=" + std::to_string(key) + "\ncommand=" + command + "\nstatus=OK\ncmdwork=" + work +
           "\ntime=20260101 10:00:00|20260101 10:05:00\ndbupdttime=20260101_100500\nEOCU\n";
}

// The data name follows from the key, 121 giving MS121, so a test can tell from a recorded call
// which row it came from.
std::string sheetwork(int key) {
    return "-work{displaydata} -outdata{|MS" + std::to_string(key) + "|Company Sheet|t|0}";
}

// Owns the server, the client objects and the folders of one test. SetUp only prepares the
// globals; the test body must call start before it makes a dialog, since start installs the web
// task and downloads the files.
class OutqTest : public ::testing::Test {
protected:
    mxtest::XdgEnv xdg_;
    // fix holds the server's data files, run is the server's second folder, and tmp is the
    // client's side, where the queue files and the marker lie.
    mxtest::TempDir fix, run, tmp;
    std::unique_ptr<standin::Server> srv;
    linktest::testhost nethost;
    // The web task is built on user and dl, and dl on nethost. Members are destroyed in reverse
    // order, so keep this order of declaration: web goes first, then user, dl and nethost.
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;
    recordingexec exec;
    // Copies of the two glob strings the tests change, taken in SetUp and put back in TearDown.
    char oldtmp[cglob::kfolder] = {};
    char oldkey[cglob::ktext] = {};
    std::size_t ackbase = 0;  // acknowledgements before the dialog

    // The fixture's queue, then the server; acked "" leaves the key unset.
    void start(const std::string& outq, const std::string& acked, const std::string& dvtitle = "") {
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        fix.write("queues/outq.txt", outq);
        if (!dvtitle.empty()) fix.write("queues/dvtitle.list", dvtitle);
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        // The same folder as glob.tmpdir, and the one makedialog takes outq.txt and aggoutq.txt
        // from.
        nethost.temp = tmp.path();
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
        // No login is performed. The server is told that alice is logged in, and the client gets
        // the same name and the uid U1 that users.ini gives her.
        srv->brain().set_logged_in("alice");
        user->setloginid("alice");
        user->setuid("U1");
        user->setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
        // glob is given plain pointers to objects the fixture owns, so TearDown has to take them
        // out again before the members are destroyed.
        glob.install(web.get());
        glob.install(&exec);
        if (!acked.empty()) {
            ASSERT_EQ(web->setclientdata("", acked.c_str(), nullptr), 0);
        }
        // What "New Outputs" does before it opens the dialog.
        ASSERT_EQ(web->downloadq("-cmdkey[0]~-aggcmdkey[0]", "alloutqf", nullptr, nullptr, nullptr), 0);
        // Stands for the new-outputs marker. The dialog removes it or leaves it depending on how
        // the downloads and acknowledgements went, which progfile() reports.
        tmp.write("progfile", "new");
        // Taken last, after the acknowledged key was set above, so that acks() returns only what
        // the dialog itself sends.
        ackbase = srv->brain().client_data().size();
    }
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        // The old values must be saved before the next lines overwrite the folder.
        strncpyz(oldtmp, glob.tmpdir);
        strncpyz(oldkey, glob.cmdkey);
        strncpyz(glob.tmpdir, tmp.path().c_str());
        // A static member outlives each dialog, so without the reset a value from an earlier test
        // would show in this one.
        coutqmngrdlg::outputsdownloaded = 0;
    }
    void TearDown() override {
        // The casts pick the overload; a bare nullptr would fit both the web task's and the
        // executor's install.
        glob.install(static_cast<cwebtask*>(nullptr));
        glob.install(static_cast<ccmdexec*>(nullptr));
        strncpyz(glob.tmpdir, oldtmp);
        strncpyz(glob.cmdkey, oldkey);
    }
    // The dialog on the downloaded files.
    std::unique_ptr<coutqmngrdlg> makedialog() {
        // The same file names and the same flag 1 that the "New Outputs" command passes, here
        // without a parent window.
        return std::make_unique<coutqmngrdlg>(tmp.file("outq.txt").c_str(), tmp.file("aggoutq.txt").c_str(),
                                              1, nullptr);
    }
    // The responder's entry that runs the dialog: the fill, then drive.
    static mxtest::expect driven(coutqmngrdlg& dlg, std::function<void(coutqmngrdlg&, HWND)> drive) {
        // The lambda keeps a reference to dlg but its own copy of drive, so the dialog must live
        // until DoModal has returned while the callback may be a temporary.
        return {mx::modal_kind::dialog, "", "", mxtest::run([&dlg, drive](HWND h) {
                    // The rows are filled by this timer's handler. Firing it by hand means the
                    // grid is complete when drive starts, without waiting for the clock.
                    mxtest::fire_timer(h, coutqmngrdlg::ktimer);
                    drive(dlg, h);
                }),
                coutqmngrdlg::IDD};
    }
    // For runs in which the dialog is the only window expected. A test that also expects a message
    // box builds its own responder with further entries.
    INT_PTR rundialog(std::function<void(coutqmngrdlg&, HWND)> drive) {
        auto dlg = makedialog();
        mxtest::responder r{driven(*dlg, drive)};
        return dlg->DoModal();
    }
    // Row 0 and column 0 are the headers, so the records start at row 1. A ticked box reads "1"
    // and an unticked one "0".
    static std::string cell(coutqmngrdlg& d, ROWCOL r, ROWCOL c) {
        return d.grid().GetValueRowCol(r, c).GetString();
    }
    // Composing gives the style in effect, including what the cell inherits from its row, its
    // column and the table, not just what was set on the cell.
    static CGXStyle style(coutqmngrdlg& d, ROWCOL r, ROWCOL c) {
        CGXStyle s;
        d.grid().ComposeStyleRowCol(r, c, &s);
        return s;
    }
    // Keeps the order of sending and skips other client data. The search text is also part of
    // "-aggcmdkey[", so an acknowledgement of the aggregate queue would be returned as well.
    std::vector<std::string> acks() const {
        std::vector<std::string> out;
        const auto all = srv->brain().client_data();
        for (std::size_t i = ackbase; i < all.size(); ++i)
            if (all[i].find("cmdkey[") != std::string::npos) out.push_back(all[i]);
        return out;
    }
    bool progfile() const { return std::filesystem::exists(tmp.file("progfile")); }
};

// Keys 119 to 122 in grid rows 1 to 4, which makes the key of row r equal to 118 + r.
std::string fourrecords() {
    std::string q;
    for (int k = 119; k <= 122; ++k) q += record(k, sheetwork(k));
    return q;
}

// With 120 acknowledged, rows 3 and 4 (keys 121 and 122) are new. The fifth record has no work
// line, and the title list knows only MS121.
TEST_F(OutqTest, NewRowsTickedShadedAndContinued) {
    start(fourrecords() + record(123, "", "NOWORK a|b"), "120", "[MS121]\ntitle=Sales and profit\n");
    const INT_PTR rc = rundialog([&](coutqmngrdlg& d, HWND h) {
        ASSERT_EQ(d.grid().GetRowCount(), 5u);
        for (ROWCOL r = 1; r <= 4; ++r) {
            // Row 3 has key 118 + 3 = 121, the first one above the acknowledged 120.
            const bool isnew = r >= 3;
            EXPECT_EQ(cell(d, r, 4), std::to_string(118 + r));
            EXPECT_EQ(cell(d, r, 11), isnew ? "1" : "0") << r;
            // Old rows get a box as well; it merely starts unticked, so the user can fetch an
            // output again.
            EXPECT_EQ(style(d, r, 11).GetControl(), GX_IDS_CTRL_CHECKBOX3D);
            // The text beside the box is the data name, kept in the style's choice list, while the
            // cell's value is only the tick.
            EXPECT_EQ(style(d, r, 11).GetChoiceList(), CString(("MS" + std::to_string(118 + r)).c_str()));
            // The shade is read from column 5. GetIncludeInterior comes first because a style
            // without an interior of its own has no colour to compare.
            EXPECT_EQ(style(d, r, 5).GetIncludeInterior() &&
                          style(d, r, 5).GetInterior().GetColor() == RGB(205, 205, 205),
                      isnew)
                << r;
            EXPECT_EQ(cell(d, r, 8), "20260101 10:00:00");
            EXPECT_EQ(cell(d, r, 9), "20260101 10:05:00");
        }
        // The title comes from dvtitle.list. MS122 has no entry there, so its data name is shown
        // in place of a title.
        EXPECT_EQ(cell(d, 3, 12), "Sales and profit");
        EXPECT_EQ(cell(d, 4, 12), "MS122");
        // The record without work: no box, the command's bar shown as #.
        EXPECT_NE(style(d, 5, 11).GetControl(), GX_IDS_CTRL_CHECKBOX3D);
        EXPECT_EQ(cell(d, 5, 1), "NOWORK a#b");
        // Hidden columns must also refuse tracking, or the user could drag them open.
        for (ROWCOL c : {2u, 3u, 4u, 10u, 13u, 16u, 18u, 19u, 20u}) {
            EXPECT_TRUE(d.grid().IsColHidden(c)) << c;
            EXPECT_FALSE(d.grid().OnTrackColWidth(c)) << c;
        }
        // Column 17 holds the text output boxes. No record here has a -txtdata part, so the column
        // gets no width.
        EXPECT_EQ(d.grid().GetColWidth(17), 0);
        // The box cell refuses editing; its value changes through the click handler instead.
        EXPECT_FALSE(d.grid().OnStartEditing(3, 11));
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    EXPECT_EQ(rc, IDOK);
    // Only the two ticked rows are fetched, from the top down, and each is acknowledged by its own
    // key.
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out MS121", "out MS122"}));
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[121]", "-cmdkey[122]"}));
    EXPECT_FALSE(progfile());
    // The key kept on the client is that of the fifth record, although the last acknowledgement
    // sent was 122.
    EXPECT_STREQ(glob.cmdkey, "123");
    // Two outputs were fetched and the value is 1, so this is a flag and not a count.
    EXPECT_EQ(coutqmngrdlg::outputsdownloaded, 1);
}

// Rows 3 and 4 start ticked because their keys are above 120. Once all boxes are off, Continue
// fetches nothing but still sends the newest key.
TEST_F(OutqTest, NothingTickedAcknowledgesTheNewestOnly) {
    start(fourrecords(), "120");
    rundialog([&](coutqmngrdlg& d, HWND h) {
        // A click on the sheet header unticks the column (its check row holds "1").
        d.grid().OnLButtonClickedRowCol(0, 11, 0, CPoint(0, 0));
        for (ROWCOL r = 1; r <= 4; ++r) EXPECT_EQ(cell(d, r, 11), "0");
        // A plain click toggles a box once; with Ctrl it does not.
        d.grid().OnLButtonClickedRowCol(2, 11, 0, CPoint(0, 0));
        // The handler is called directly here, which tests its toggle apart from the grid's own
        // mouse handling.
        EXPECT_EQ(cell(d, 2, 11), "1");
        d.grid().OnLButtonClickedRowCol(2, 11, MK_CONTROL, CPoint(0, 0));
        EXPECT_EQ(cell(d, 2, 11), "1");
        d.grid().OnLButtonClickedRowCol(2, 11, 0, CPoint(0, 0));
        EXPECT_EQ(cell(d, 2, 11), "0");
        // The user's clicks on the box: once each.
        RECT rc{};
        // The cell's rectangle is needed because the next clicks go to the grid's window at a
        // point, 8 pixels in from the left edge and halfway down.
        ASSERT_TRUE(d.grid().GetCellRect(2, 11, &rc));
        const HWND g = d.grid().GetSafeHwnd();
        mxtest::click_at(g, rc.left + 8, (rc.top + rc.bottom) / 2);
        // If the box control and the click handler both toggled, the value would be back at "0"
        // after one click.
        EXPECT_EQ(cell(d, 2, 11), "1");
        mxtest::click_at(g, rc.left + 8, (rc.top + rc.bottom) / 2);
        EXPECT_EQ(cell(d, 2, 11), "0");
        // Keys: Ctrl+Up to row 1, Ctrl+Left to column 1, Delete empties nothing.
        d.grid().SetCurrentCell(3, 11);
        mxtest::press_key(g, VK_DELETE);
        EXPECT_EQ(cell(d, 3, 11), "0");
        mxtest::press_key(g, VK_UP, MK_CONTROL);
        ROWCOL row = 0, col = 0;
        d.grid().GetCurrentCell(&row, &col);
        EXPECT_EQ(row, 1u);
        EXPECT_EQ(col, 11u);
        mxtest::press_key(g, VK_LEFT, MK_CONTROL);
        d.grid().GetCurrentCell(&row, &col);
        EXPECT_EQ(row, 1u);
        EXPECT_EQ(col, 1u);
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    EXPECT_TRUE(exec.calls.empty());
    // Key 121 is new as well but gets no acknowledgement of its own; the single one carries 122.
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[122]"}));
    // Nothing was fetched, so the marker stays even though an acknowledgement went out.
    EXPECT_TRUE(progfile());
    EXPECT_EQ(coutqmngrdlg::outputsdownloaded, 0);
}

TEST_F(OutqTest, PickedBoxesChooseTheAction) {
    // No key is acknowledged. Row 1 has a sheet, a worksheet and a text part, row 2 only a
    // worksheet, row 3 only a text, and row 4 a sheet and a worksheet.
    start(record(5, sheetwork(5) + " -awsdata{rcod|w5|b|NEW|x|nc3} -txtdata{txt|q55|b|report.txt|ADD}") +
              record(6, "-work{displaydata} -awsdata{rcod|w6|b|NEW|x|nc3}") +
              record(7, "-work{displaydata} -txtdata{txt|q57|b|r7.txt|REPLACE}") +
              record(8, sheetwork(8) + " -awsdata{rcod|w8|b|NEW}"),
          "");
    rundialog([&](coutqmngrdlg& d, HWND h) {
        // The label is made from the text part: ADD becomes "Append to", followed by the file name
        // and the q55 field.
        EXPECT_EQ(style(d, 1, 17).GetChoiceList(), CString("Append to 'report.txt' [q55]"));
        EXPECT_GT(d.grid().GetColWidth(17), 0);
        // Rows without a sheet come unticked: the user ticks them.
        EXPECT_EQ(cell(d, 2, 14), "0");
        EXPECT_EQ(cell(d, 3, 17), "0");
        d.grid().OnLButtonClickedRowCol(2, 14, 0, CPoint(0, 0));
        d.grid().OnLButtonClickedRowCol(3, 17, 0, CPoint(0, 0));
        // Row 1: worksheet and text, not the sheet: only the worksheet runs.
        d.grid().OnLButtonClickedRowCol(1, 11, 0, CPoint(0, 0));
        EXPECT_EQ(cell(d, 1, 11), "0");
        // Unticking the sheet leaves the row's other two boxes as the fill set them.
        EXPECT_EQ(cell(d, 1, 14), "1");
        EXPECT_EQ(cell(d, 1, 17), "1");
        mxtest::click(h, coutqmngrdlg::kcontinue);
    });
    // Row 1 is recorded as "aws MS5" because its line has an -outdata part to shorten; rows 2 and
    // 3 have none and appear whole. Row 4, with neither its sheet nor its worksheet unticked, runs
    // the verb of its -work part through execlocalcmd.
    EXPECT_EQ(exec.calls,
              (std::vector<std::string>{"aws MS5", "aws -work{displaydata} -awsdata{rcod|w6|b|NEW|x|nc3}",
                                        "txt -work{displaydata} -txtdata{txt|q57|b|r7.txt|REPLACE}",
                                        "exec displaydata MS8"}));
    // Row 1 had two boxes ticked, yet its key is sent once.
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[5]", "-cmdkey[6]", "-cmdkey[7]", "-cmdkey[8]"}));
}

// With 118 acknowledged all four rows are new and ticked. The second call fails, so MS121 and
// MS122 are not tried.
TEST_F(OutqTest, ConnectionLossStopsTheDownloads) {
    start(fourrecords(), "118");
    exec.lostat = 2;
    auto dlg = makedialog();
    mxtest::responder r{
        driven(*dlg, [](coutqmngrdlg&, HWND h) { mxtest::click(h, coutqmngrdlg::kcontinue); }),
        {mx::modal_kind::message_box, "Warning", "[MS120] file download failed due to Connection Loss",
         mxtest::answer(IDOK)},
    };
    // The dialog still ends with IDOK; the failure shows only in the warning and in what was left
    // unacknowledged.
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out MS119", "out MS120"}));
    // The output that did not come stays new on the server, to be offered again.
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[119]"}));
    // One output did arrive before the loss, and that is enough for the marker to go. When the
    // first download fails, it stays.
    EXPECT_FALSE(progfile());
}

// A download that failed otherwise than by a lost connection: its result
// and its warning's words.
struct Failed {
    int rc;
    // Completes the sentence "file download failed due to ", so the words bring their own article.
    const char* why;
};

// Joins the fixture with the parameter, so that the test below can use start, driven and acks as
// the plain tests do.
class OutqFailed : public OutqTest, public ::testing::WithParamInterface<Failed> {};

TEST_P(OutqFailed, StopsTheDownloadsUnacknowledged) {
    // A download the server answered with an error or with bytes that are
    // no output, or one that ran past its time limit: the same as a lost
    // connection, in its own words.
    start(fourrecords(), "118");
    // The very first download fails, so no earlier success can have sent an acknowledgement or
    // removed the marker.
    exec.lostat = 1;
    exec.lostrc = GetParam().rc;
    auto dlg = makedialog();
    mxtest::responder r{
        driven(*dlg, [](coutqmngrdlg&, HWND h) { mxtest::click(h, coutqmngrdlg::kcontinue); }),
        {mx::modal_kind::message_box, "Warning",
         std::string("[MS119] file download failed due to ") + GetParam().why, mxtest::answer(IDOK)},
    };
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out MS119"}));
    // Nothing acknowledged: every picked output is offered again, the
    // new-outputs marker stays.
    EXPECT_EQ(acks(), (std::vector<std::string>{}));
    EXPECT_TRUE(progfile());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutqFailed,
                         ::testing::Values(Failed{ccmdexec::kfetchfailed, "a Server Error"},
                                           Failed{ccmdexec::kfetchtimedout, "a Time-out"}),
                         [](const ::testing::TestParamInfo<Failed>& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // warning's words cannot serve. Every code but kfetchfailed is named
                             // TimeOut; a third kind needs a branch of its own, since names must
                             // not repeat.
                             return std::string(p.param.rc == ccmdexec::kfetchfailed ? "ServerError"
                                                                                     : "TimeOut");
                         });

TEST_F(OutqTest, AnOutputThatCannotBeLoadedSaysSo) {
    // The client's own executor: a sheet part with two of its four fields
    // is not fetched, and the user is told which output and why; the next
    // row still loads its sheet.
    start(record(1, "-work{displaydata} -outdata{|demo1|rcs}") +
              record(2, "-work{displaydata} -outdata{|../up|Company Sheet|t|0}"),
          "");
    // Replaces the recording executor that start installed, so that the real checks of the work
    // line run.
    ccmdexec real;
    glob.install(&real);
    auto dlg = makedialog();
    // The responder's entries follow the order of the rows: the box for demo1, then the one for
    // ../up. A download failure ends the loop, but a line that cannot be loaded does not.
    mxtest::responder r{
        driven(*dlg,
               [](coutqmngrdlg& d, HWND h) {
                   EXPECT_EQ(cell(d, 1, 11), "1");
                   EXPECT_EQ(cell(d, 2, 11), "1");
                   mxtest::click(h, coutqmngrdlg::kcontinue);
               }),
        {mx::modal_kind::message_box, "",
         "Unable to load output 'demo1': the output queue gives 2 of the 4 fields it needs (data name, sheet "
         "kind, "
         "title, number)",
         mxtest::answer(IDOK)},
        {mx::modal_kind::message_box, "",
         "Unable to load output '../up': its data name is not a plain file name", mxtest::answer(IDOK)},
    };
    EXPECT_EQ(dlg->DoModal(), IDOK);
    // Both keys are taken; nothing was asked for the outputs themselves.
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[1]", "-cmdkey[2]"}));
    // Looks through every part of every request the server recorded, which shows that both lines
    // were refused on the client before a request for them was made.
    for (const standin::Recorded& q : srv->requests())
        for (const standin::Part& part : q.parts) {
            EXPECT_EQ(part.data.find("demo1"), std::string::npos) << q.target;
            EXPECT_EQ(part.data.find("../up"), std::string::npos) << q.target;
        }
}

TEST_F(OutqTest, FailedAcknowledgementKeepsTheMarker) {
    start(fourrecords(), "120");
    // Added after start on purpose: start sends client data itself, and that request must still
    // succeed.
    srv->add_rules_text("rule\nfield work sd\nbody DATA0\\nSTATUS=FAILED\\nmessage=refused\\nDATA2\\n\n");
    rundialog([&](coutqmngrdlg&, HWND h) { mxtest::click(h, coutqmngrdlg::kcontinue); });
    // The refused acknowledgement of 121 does not stop the download of MS122.
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out MS121", "out MS122"}));
    EXPECT_TRUE(acks().empty());
    EXPECT_TRUE(progfile());
}

TEST_F(OutqTest, KeyRequestFailsAllRowsNew) {
    start(fourrecords(), "120");
    // The connection is dropped when the dialog asks for the acknowledged key. Without that key no
    // row can be told to be old, so 119 and 120 come ticked too.
    srv->add_rules_text("rule\nfield type cmdkey\ndrop\n");
    mxtest::DlogFile log;
    rundialog([&](coutqmngrdlg& d, HWND) {
        for (ROWCOL r = 1; r <= 4; ++r) EXPECT_EQ(cell(d, r, 11), "1") << r;
        // Ends the dialog without Continue, so that nothing is fetched or acknowledged.
        d.EndDialog(IDCANCEL);
    });
    EXPECT_NE(log.text().find("Cannot download cmdkey."), std::string::npos) << log.text();
    EXPECT_TRUE(acks().empty());
}

TEST_F(OutqTest, EmptyWorkLinesOpenNothing) {
    // The file has records, but neither work line holds more than blanks.
    start(record(1, "") + record(2, "  "), "");
    coutqmngrdlg dlg(tmp.file("outq.txt").c_str(), tmp.file("aggoutq.txt").c_str(), 1, nullptr);
    mxtest::responder r{
        {mx::modal_kind::dialog, "", "", mxtest::run([](HWND) {}), coutqmngrdlg::IDD},
        {mx::modal_kind::message_box, "", "No new outputs to show!", mxtest::answer(IDOK)},
    };
    // The callback does nothing, so the result shows that the dialog closed by itself after the
    // message.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(acks().empty());
    EXPECT_TRUE(progfile());
}

TEST_F(OutqTest, EnterStaysEscapeAndCloseEnd) {
    start(fourrecords(), "120");
    {
        auto dlg = makedialog();
        mxtest::responder r{driven(*dlg, [](coutqmngrdlg&, HWND h) {
            mxtest::press_key(h, VK_RETURN);
            // Lets posted messages be handled first; otherwise a close caused by Enter might not
            // have taken effect when IsWindow is asked.
            mxtest::pump();
            EXPECT_TRUE(::IsWindow(h));
            mxtest::press_key(h, VK_ESCAPE);
        })};
        EXPECT_EQ(dlg->DoModal(), IDCANCEL);
        // Escape and the close box both return IDCANCEL; closed() is what tells them apart, 0 here
        // and 1 for the box.
        EXPECT_EQ(dlg->closed(), 0);
    }
    {
        auto dlg = makedialog();
        mxtest::responder r{driven(*dlg, [](coutqmngrdlg&, HWND h) { mxtest::close_box(h); })};
        EXPECT_EQ(dlg->DoModal(), IDCANCEL);
        EXPECT_EQ(dlg->closed(), 1);
    }
    // Neither way of leaving fetches, acknowledges or clears the marker, so the outputs are
    // offered again next time.
    EXPECT_TRUE(exec.calls.empty());
    EXPECT_TRUE(acks().empty());
    EXPECT_TRUE(progfile());
}

}  // namespace
