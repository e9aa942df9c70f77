// The planner's queue page against the stand-in: the queue archive is
// downloaded as the planner does, the page loads "pendnoutq.txt", and its
// colours, boxes, download, abort and legend are driven as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "linktest.h"
#include "mfc/base/restables.h"
#include "link/net/host.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "output/outexec.h"
#include "mfc/wnd/findreplace.h"
#include "planner/batchopdlg.h"
#include "planner/legenddlg.h"
#include "plstandin.h"
#include "query/cqmngr.h"
#include "server/standin.h"
#include "settings/cwini.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "link/ui/csaveqdlg.h"
#include "unzip/unzip.h"
#include "xdg_env.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr COLORREF kgrey = RGB(205, 205, 205);
constexpr COLORREF kwhite = RGB(255, 255, 255);
constexpr COLORREF kblue = RGB(0, 0, 255);

// Records the output actions; the n-th call (1-based) answers lostrc.
class recordingexec : public ccmdexec {
public:
    std::vector<std::string> calls;
    int lostat = 0;
    int lostrc = -10;
    int execlocalcmd(const char* verb, const char* line) override {
        return note(std::string("exec ") + verb, line);
    }
    int loadoutdata(const char* line) override { return note("out", line); }
    int loadawsdata(const char* line) override { return note("aws", line); }
    int loadtxtdata(const char* line) override { return note("txt", line); }

private:
    int note(const std::string& what, const char* line) {
        (void)line;
        calls.push_back(what);
        return static_cast<int>(calls.size()) == lostat ? lostrc : 0;
    }
};

std::string record(int key, const std::string& work, const std::string& status = "OK") {
    std::string r = "SOCU\ncmdkey=" + std::to_string(key) + "\ncommand=GETREP -k{" + std::to_string(key) +
                    "}\nstatus=" + status + "\n";
    if (!work.empty()) r += "cmdwork=" + work + "\n";
    return r + "time=20260101 10:00:00|20260101 10:05:00\ndbupdttime=20260101_100500\nEOCU\n";
}

class BatchOp : public ::testing::Test {
protected:
    mxtest::XdgEnv xdg_;
    mxtest::TempDir fix, run, tmp;
    std::unique_ptr<standin::Server> srv;
    pltest::standinweb net;
    recordingexec exec;
    char oldtmp[cglob::kfolder] = {};
    int oldpending = 0;
    CWnd top;
    std::unique_ptr<cbatchopdlg> page;
    std::size_t ackbase = 0;

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        strncpyz(oldtmp, glob.tmpdir);
        strncpyz(glob.tmpdir, tmp.path().c_str());
        oldpending = glob.pendingcmds;
    }
    void TearDown() override {
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        page.reset();
        if (top.GetSafeHwnd()) top.DestroyWindow();
        glob.install(static_cast<cwebtask*>(nullptr));
        glob.install(static_cast<ccmdexec*>(nullptr));
        strncpyz(glob.tmpdir, oldtmp);
        glob.pendingcmds = oldpending;
    }
    // The server with the queue and title list, the taken key, the queue
    // archive downloaded, then the page opened on it.
    void start(const std::string& queue, const std::string& acked, const std::string& dvtitle = "") {
        mx::link::global_init();
        win32::unzip_register();
        fix.write("users.ini", "[alice]\npassword=pw\nuid=U1\n");
        std::filesystem::create_directories(fix.file("queues"));
        fix.write("queues/outq.txt", queue);
        if (!dvtitle.empty()) fix.write("queues/dvtitle.list", dvtitle);
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        net.login(*srv, tmp.path());
        glob.install(&exec);
        if (!acked.empty()) {
            ASSERT_EQ(net.web->setclientdata("", acked.c_str(), nullptr), 0);
        }
        ASSERT_EQ(net.web->downloadq("-cmdkey[0]~-aggcmdkey[0]", "alloutqf", nullptr, nullptr, nullptr), 0);
        tmp.write("progfile", "new");
        ackbase = srv->brain().client_data().size();
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1300, 600), nullptr, 0));
        page = std::make_unique<cbatchopdlg>();
        page->setqpath(tmp.file("pendnoutq.txt").c_str());
        ASSERT_TRUE(page->Create(cbatchopdlg::IDD, &top));
        page->MoveWindow(0, 0, 1280, 560);
        top.ShowWindow(SW_SHOW);
        page->ShowWindow(SW_SHOW);
        mxtest::fire_timer(page->m_hWnd, cbatchopdlg::kwidthtimer);
        mxtest::pump();
    }
    std::string cell(ROWCOL r, ROWCOL c) { return page->grid().GetValueRowCol(r, c).GetString(); }
    CGXStyle style(ROWCOL r, ROWCOL c) {
        CGXStyle s;
        page->grid().ComposeStyleRowCol(r, c, &s);
        return s;
    }
    // A pixel near the left edge of a cell, away from its text.
    COLORREF pixel(ROWCOL r, ROWCOL c) {
        RECT rc{};
        page->grid().GetCellRect(r, c, &rc);
        const mxtest::image img = mxtest::grab(page->grid().m_hWnd);
        return img.at(rc.left + 2, rc.bottom - 3);
    }
    std::vector<std::string> acks() const {
        std::vector<std::string> out;
        const auto all = srv->brain().client_data();
        for (std::size_t i = ackbase; i < all.size(); ++i) out.push_back(all[i]);
        return out;
    }
};

std::string sheet(int key, const char* file, const char* type = "Company Sheet") {
    return record(key, std::string("-work{displaydata} -outdata{|") + file + "|" + type + "|t|0}");
}

TEST_F(BatchOp, NewRowsGreyAndTickedGroupsKeepOnlyTheLastBox) {
    start(sheet(9, "A") + sheet(10, "B") + sheet(11, "C") + sheet(12, "B") + record(13, "", "IN_QUEUE"),
          "10");
    ASSERT_EQ(page->grid().GetRowCount(), 5u);
    EXPECT_EQ(page->lastcmdkey(), 10);
    EXPECT_EQ(cell(0, 1), "List of Commands (5)");
    struct {
        ROWCOL row;
        bool box;
        const char* value;
        COLORREF back;
    } want[] = {
        {1, true, "0", kwhite},   // 9: seen
        {2, false, "B", kwhite},  // 10: superseded by 12, seen
        {3, true, "1", kgrey},    // 11: new
        {4, true, "1", kgrey},    // 12: new, the group's last
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.row);
        EXPECT_EQ(style(w.row, plio::qsheetbox).GetControl() == GX_IDS_CTRL_CHECKBOX3D, w.box);
        EXPECT_EQ(cell(w.row, plio::qsheetbox), w.value);
        EXPECT_EQ(pixel(w.row, plio::qerror), w.back);
    }
    EXPECT_TRUE(style(2, plio::qsheetbox).GetReadOnly());
    EXPECT_TRUE(style(5, plio::qsheetbox).GetReadOnly());
    EXPECT_EQ(cell(5, plio::qstatus), "IN_QUEUE");
    EXPECT_EQ(cell(3, plio::qdbtime), "20260101 10:05:00");
    for (ROWCOL c : {2u, 3u, 4u, 7u, 11u, 14u, 17u, 19u, 20u}) EXPECT_TRUE(page->grid().IsColHidden(c)) << c;
    // On the first access point hidden columns cannot be dragged open.
    const int apn = glob.apn;
    glob.apn = 0;
    EXPECT_FALSE(page->grid().OnTrackColWidth(2));
    glob.apn = apn;
    // Widths after the timer: W x p / 100 without text outputs.
    CRect rc;
    page->grid().GetClientRect(&rc);
    EXPECT_EQ(page->grid().GetColWidth(1), rc.Width() * 23 / 100);
    EXPECT_EQ(page->grid().GetColWidth(12), rc.Width() * 7 / 100);
    EXPECT_FALSE(page->GetDlgItem(cbatchopdlg::kshowtext)->IsWindowEnabled());
}

// Rows are written a block at a time: every row of a long queue, across
// the blocks' edges, gets each cell's style.
TEST_F(BatchOp, LongQueueGivesEveryCellItsStyle) {
    std::string queue;
    for (int k = 1; k <= 150; ++k) {
        // Every fifth row shares one of three files; every seventh has a text output.
        const std::string file = k % 5 == 0 ? "SH" + std::to_string(k % 3) : "S" + std::to_string(k);
        std::string work = "-work{displaydata} -outdata{|" + file + "|Company Sheet|t|0} -awsdata{|W" +
                           std::to_string(k) + "|x}";
        if (k % 7 == 0) work += " -txtdata{|srv||t" + std::to_string(k) + ".txt|ADD}";
        queue += record(k, work);
    }
    start(queue, "75");
    ASSERT_EQ(page->grid().GetRowCount(), 150u);
    const auto& rows = page->rows().rows;
    ASSERT_EQ(rows.size(), 150u);
    for (ROWCOL r = 1; r <= 150; ++r) {
        SCOPED_TRACE(r);
        const plio::qrow& q = rows[r - 1];
        EXPECT_EQ(cell(r, plio::qcmdkey), std::to_string(r));
        EXPECT_EQ(cell(r, plio::qshown), "GETREP -k{" + std::to_string(r) + "}");
        const struct {
            ROWCOL col;
            plio::cellkind kind;
            const std::string& label;
        } boxes[] = {{plio::qsheetbox, q.sheet, q.sheetlabel},
                     {plio::qwsbox, q.ws, q.wslabel},
                     {plio::qtextbox, q.text, q.textlabel}};
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.col);
            const CGXStyle s = style(r, b.col);
            EXPECT_EQ(cell(r, b.col), q.cell[b.col]);
            if (b.kind == plio::cellkind::box) {
                EXPECT_EQ(s.GetControl(), GX_IDS_CTRL_CHECKBOX3D);
                EXPECT_EQ(std::string(s.GetChoiceList().GetString()), b.label);
                EXPECT_FALSE(b.label.empty());
            } else {
                EXPECT_NE(s.GetControl(), GX_IDS_CTRL_CHECKBOX3D);
                EXPECT_TRUE(s.GetReadOnly());
            }
            EXPECT_EQ(s.GetInterior().GetColor() == kgrey, r > 75);
        }
        EXPECT_EQ(q.ws, plio::cellkind::box);
        EXPECT_EQ(q.text, r % 7 == 0 ? plio::cellkind::box : plio::cellkind::readonly);
        EXPECT_TRUE(style(r, plio::qshown).GetReadOnly());
        EXPECT_EQ(style(r, plio::qshown).GetInterior().GetColor() == kgrey, r > 75);
        EXPECT_EQ(style(r, plio::qstatus).GetHorizontalAlignment(), static_cast<DWORD>(DT_CENTER));
        EXPECT_NE(style(r, plio::qwork).GetInterior().GetColor(), kgrey);
        EXPECT_EQ(cell(r, plio::qtitle), q.cell[plio::qoutfile]);
    }
}

// A queue of n records from key first with every kind of row: no outputs,
// groups on shared files, text outputs (when text), no worksheet, three
// output types; with inqueue a record still queued (the stale flag).
std::string mixedqueue(int first, int n, bool text, bool inqueue) {
    static const char* const kinds[] = {"Company Sheet", "Index Sheet", "Other Sheet"};
    std::string queue;
    for (int k = first; k < first + n; ++k) {
        if (k % 11 == 0) {
            queue += record(k, "");
            continue;
        }
        const std::string file = k % 5 == 0 ? "SH" + std::to_string(k % 3) : "S" + std::to_string(k);
        std::string work = "-work{displaydata} -outdata{|" + file + "|" + kinds[k % 3] + "|t|0}";
        if (k % 4 != 0) work += " -awsdata{|W" + std::to_string(k) + "|x}";
        if (text && k % 7 == 0)
            work += " -txtdata{|srv" + std::to_string(k) + "||t" + std::to_string(k) + ".txt|ADD}";
        queue += record(k, work);
    }
    return inqueue ? queue + record(first + n, "", "IN_QUEUE") : queue;
}

// The titles of the mixed queue's files: all but every fourth sheet
// current (so rows of different colours meet), and one shared file.
std::string mixedtitles(int n) {
    std::string t = "[SH1]\ntitle=Shared\niscurrent=1\n";
    for (int k = 1; k <= n; ++k)
        t += "[S" + std::to_string(k) + "]\ntitle=T" + std::to_string(k) + (k % 4 ? "\niscurrent=1\n" : "\n");
    return t;
}

// The rows written as the page shows them, each cell with one write of its
// whole style: value, lock, alignment, box and colours.
void writeasoneeach(CGXGridWnd& g, const plio::qfile& q, bool textflag, bool stale) {
    g.SetRowCount(0);
    g.SetColCount(plio::qcols);
    g.SetRowCount(static_cast<ROWCOL>(q.rows.size()));
    for (ROWCOL row = 1; row <= q.rows.size(); ++row) {
        const plio::qrow& r = q.rows[row - 1];
        for (ROWCOL c = 1; c <= plio::qcols; ++c) {
            const plio::cellkind kind = c == plio::qsheetbox  ? r.sheet
                                        : c == plio::qwsbox   ? r.ws
                                        : c == plio::qtextbox ? r.text
                                                              : plio::cellkind::plain;
            CGXStyle s;
            if (!r.cell[c].empty()) s.SetValue(r.cell[c].c_str());
            if (c <= plio::qoutfile) s.SetReadOnly(TRUE);
            if (c >= plio::qstatus)
                s.SetHorizontalAlignment(c == plio::qtextbox && textflag ? DT_LEFT : DT_CENTER);
            if (kind == plio::cellkind::box) {
                const std::string& label = c == plio::qsheetbox ? r.sheetlabel
                                           : c == plio::qwsbox  ? r.wslabel
                                                                : r.textlabel;
                s.SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList(label.c_str());
            } else if (kind == plio::cellkind::readonly) {
                s.SetReadOnly(TRUE);
            }
            if (c <= plio::qtextbox) {
                if (r.isnew) s.SetInterior(kgrey);
                if (r.current && stale) s.SetTextColor(r.colour);
                if (r.current && !stale) s.SetInterior(r.colour).SetTextColor(kwhite);
            }
            g.SetStyleRange(CGXRange(row, c), s);
        }
    }
}

// Each cell of the page's grid holds exactly the style (value and
// attributes) one write of its whole style gives, and no other cell is
// stored.
void expectasoneeach(cbatchopdlg& page, bool stale) {
    const plio::qfile& q = page.rows();
    ASSERT_EQ(page.grid().GetRowCount(), q.rows.size());
    CGXGridWnd want;
    want.OnGridInitialUpdate();
    writeasoneeach(want, q, page.textflag() != 0, stale);
    // The page's grid also stores its header row's cells, columns 0-20.
    EXPECT_EQ(page.grid().GetStoredCellCount() - page.grid().GetColCount() - 1, want.GetStoredCellCount());
    int misses = 0;
    for (ROWCOL r = 1; r <= q.rows.size() && misses < 5; ++r) {
        for (ROWCOL col = 0; col <= plio::qcols; ++col) {
            CGXStyle got, exp;
            EXPECT_EQ(page.grid().GetStyleRowCol(r, col, got, gxCopy, 0),
                      want.GetStyleRowCol(r, col, exp, gxCopy, 0));
            if (!(got == exp)) {
                ADD_FAILURE() << "row " << r << " column " << col << " differs, values \""
                              << got.GetValue().GetString() << "\" against \"" << exp.GetValue().GetString()
                              << "\"";
                ++misses;
            }
        }
    }
}

// A load and loads over it, each cell as one write of its whole style:
// across the edges of the blocks the page writes at a time, for every kind
// of row; the text column stays left-aligned once text outputs came.
TEST_F(BatchOp, EveryCellAsOneWriteOfItsWholeStyle) {
    start(mixedqueue(1, 150, true, false), "75", mixedtitles(160));
    ASSERT_EQ(glob.pendingcmds, 0);
    ASSERT_EQ(page->textflag(), 1);
    {
        SCOPED_TRACE("served");
        expectasoneeach(*page, false);
    }
    const struct {
        const char* name;
        std::string queue;
    } loads[] = {
        {"fewer over more", mixedqueue(60, 40, true, false)},
        {"more over fewer", mixedqueue(1, 140, false, false)},
        {"empty file", ""},
        {"bare record", "SOCU\nEOCU\n"},
        {"same again", mixedqueue(1, 150, true, false)},
        {"same again twice", mixedqueue(1, 150, true, false)},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.name);
        tmp.write("again.txt", l.queue);
        ASSERT_EQ(page->loadq(tmp.file("again.txt").c_str()), 0);
        expectasoneeach(*page, false);
    }
}

// The same with a command still queued (current sheets coloured on their
// text), first without text outputs (the text column centred), then with.
TEST_F(BatchOp, EveryCellAsOneWriteOfItsWholeStyleWhenStale) {
    start(mixedqueue(1, 30, false, true), "75", mixedtitles(160));
    ASSERT_EQ(glob.pendingcmds, 1);
    ASSERT_EQ(page->textflag(), 0);
    {
        SCOPED_TRACE("served");
        expectasoneeach(*page, true);
    }
    tmp.write("again.txt", mixedqueue(1, 140, true, true));
    ASSERT_EQ(page->loadq(tmp.file("again.txt").c_str()), 0);
    ASSERT_EQ(page->textflag(), 1);
    expectasoneeach(*page, true);
}

TEST_F(BatchOp, CurrentSheetColoursFollowTheStaleFlag) {
    const std::string titles = "[A]\ntitle=Alpha\niscurrent=1\n";
    // Nothing pending: the current sheet's interior is blue, text white.
    start(sheet(5, "A"), "5", titles);
    EXPECT_EQ(glob.pendingcmds, 0);
    EXPECT_EQ(cell(1, plio::qtitle), "Alpha");
    EXPECT_EQ(pixel(1, plio::qerror), kblue);
    EXPECT_EQ(style(1, plio::qstatus).GetTextColor(), kwhite);
}

TEST_F(BatchOp, StaleCurrentSheetIsBlueTextOnWhite) {
    start(sheet(5, "A") + record(6, "", "IN_QUEUE"), "5", "[A]\niscurrent=1\n");
    EXPECT_EQ(glob.pendingcmds, 1);
    EXPECT_EQ(pixel(1, plio::qerror), kwhite);
    EXPECT_EQ(style(1, plio::qstatus).GetTextColor(), kblue);
    EXPECT_EQ(cell(1, plio::qtitle), "A");
}

TEST_F(BatchOp, DownloadAcknowledgesNewKeysAndUnticksWhatLoaded) {
    start(sheet(3, "S") + record(4, "-work{displaydata} -outdata{|T|Company Sheet} -awsdata{|W|x}") +
              sheet(5, "U"),
          "3");
    // Row 1 is seen: the user ticks it; rows 2 and 3 came ticked.
    page->grid().SetValueRange(CGXRange(1, plio::qsheetbox), "1");
    EXPECT_EQ(page->download(), 3);
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out", "exec displaydata", "out"}));
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[4]", "-cmdkey[5]"}));
    for (ROWCOL r : {1u, 3u}) EXPECT_EQ(cell(r, plio::qsheetbox), "0") << r;
    EXPECT_EQ(cell(2, plio::qsheetbox), "0");
    EXPECT_EQ(cell(2, plio::qwsbox), "0");
    EXPECT_FALSE(std::filesystem::exists(tmp.file("progfile")));
}

// A download that ends the downloads: its result and its warning's words.
struct Stop {
    int rc;
    const char* why;
};

class BatchOpStops : public BatchOp, public ::testing::WithParamInterface<Stop> {};

TEST_P(BatchOpStops, TheDownloadAndKeepsTheTicks) {
    // A lost connection, or a transfer that ran past its time limit (the
    // next would most likely wait as long).
    start(sheet(3, "S") + sheet(4, "T") + sheet(5, "U"), "2");
    exec.lostat = 2;
    exec.lostrc = GetParam().rc;
    mxtest::responder r{{mx::modal_kind::message_box, "Warning",
                         std::string("[T] file download failed due to ") + GetParam().why,
                         mxtest::answer(IDOK)}};
    EXPECT_EQ(page->download(), 2);
    EXPECT_EQ(cell(1, plio::qsheetbox), "0");
    EXPECT_EQ(cell(2, plio::qsheetbox), "1");
    EXPECT_EQ(cell(3, plio::qsheetbox), "1");
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[3]"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, BatchOpStops,
                         ::testing::Values(Stop{cwebtask::kConnectionLoss, "Connection Loss"},
                                           Stop{ccmdexec::kfetchtimedout, "a Time-out"}),
                         [](const ::testing::TestParamInfo<Stop>& p) {
                             return std::string(p.param.rc == cwebtask::kConnectionLoss ? "ConnectionLoss"
                                                                                        : "TimeOut");
                         });

TEST_F(BatchOp, ServerErrorWarnsKeepsTheTickAndAcknowledgesNothingPastIt) {
    // A download the server answered with an error or with bytes that are
    // no output: a warning in its own words; the next rows still load.
    start(sheet(3, "S") + sheet(4, "T") + sheet(5, "U"), "2");
    exec.lostat = 2;
    exec.lostrc = ccmdexec::kfetchfailed;
    {
        mxtest::responder r{{mx::modal_kind::message_box, "Warning",
                             "[T] file download failed due to a Server Error", mxtest::answer(IDOK)}};
        EXPECT_EQ(page->download(), 3);
    }
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out", "out", "out"}));
    EXPECT_EQ(cell(1, plio::qsheetbox), "0");
    EXPECT_EQ(cell(2, plio::qsheetbox), "1");
    EXPECT_EQ(cell(3, plio::qsheetbox), "0");
    // The output before it is acknowledged; the one that failed is not, nor
    // the one after it, whose key would take the failed one off the
    // server's offer.
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[3]"}));
    EXPECT_EQ(page->lastcmdkey(), 3);
    // The download again, the server working: the output is acknowledged
    // once it came, and only once.
    exec.lostat = 0;
    EXPECT_EQ(page->download(), 1);
    EXPECT_EQ(acks(), (std::vector<std::string>{"-cmdkey[3]", "-cmdkey[4]"}));
    EXPECT_EQ(cell(2, plio::qsheetbox), "0");
    EXPECT_EQ(page->lastcmdkey(), 4);
    page->grid().SetValueRange(CGXRange(2, plio::qsheetbox), "1");
    EXPECT_EQ(page->download(), 1);
    EXPECT_EQ(acks().size(), 2u);
}

TEST_F(BatchOp, HeaderClickTogglesEveryWritableBoxOfTheColumn) {
    start(sheet(3, "S") + sheet(4, "T") + sheet(5, "S"), "3");
    // The last sheet row (3) holds "1": the header click clears them all.
    page->grid().OnLButtonClickedRowCol(0, plio::qsheetbox, 0, CPoint(0, 0));
    EXPECT_EQ(cell(2, plio::qsheetbox), "0");
    EXPECT_EQ(cell(3, plio::qsheetbox), "0");
    EXPECT_EQ(cell(1, plio::qsheetbox), "S");  // superseded: read-only, kept
    page->grid().OnLButtonClickedRowCol(0, plio::qsheetbox, 0, CPoint(0, 0));
    EXPECT_EQ(cell(2, plio::qsheetbox), "1");
    EXPECT_EQ(cell(3, plio::qsheetbox), "1");
}

TEST_F(BatchOp, FindWrapsAndPassesOverHiddenColumns) {
    start(sheet(3, "S") + sheet(4, "T"), "9");
    // "GETREP -k{4}" sits in the hidden column 2 and, shown, in column 1.
    page->grid().SetCurrentCell(2, 5);
    EXPECT_EQ(page->findnext("-k{4}", FALSE), 1);
    ROWCOL r = 0, c = 0;
    page->grid().GetCurrentCell(&r, &c);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(c, 1u);
    mxtest::responder resp{
        {mx::modal_kind::message_box, "Find", "Cannot find 'nowhere'", mxtest::answer(IDOK)}};
    EXPECT_EQ(page->findnext("nowhere", FALSE), 0);
}

// Find Next that finds nothing: once its message is answered, the keyboard
// is back in the find box, so Escape closes it and a new text can be typed.
TEST_F(BatchOp, FindBoxKeepsTheKeyboardAfterCannotFind) {
    start(sheet(3, "S") + sheet(4, "T"), "9");
    page->showfind();
    mxtest::pump();
    const HWND find = ::FindWindowA(nullptr, "Find");
    ASSERT_NE(find, nullptr);
    const HWND what = ::GetDlgItem(find, CFindReplaceDialog::kwhat);
    ASSERT_TRUE(mxtest::type_text(what, "nowhere"));
    ASSERT_EQ(::GetFocus(), what);
    HWND boxowner = nullptr;
    {
        mxtest::responder resp{
            {mx::modal_kind::message_box, "Find", "Cannot find 'nowhere'", mxtest::run([&boxowner](HWND box) {
                 boxowner = ::GetWindow(box, GW_OWNER);
                 EXPECT_TRUE(mxtest::click(box, IDOK));
             })}};
        ASSERT_TRUE(mxtest::press_key(what, VK_RETURN));
        mxtest::pump();
    }
    EXPECT_EQ(boxowner, find);
    EXPECT_EQ(::GetFocus(), what);
    ASSERT_TRUE(mxtest::press_key(::GetFocus(), VK_ESCAPE));
    mxtest::pump();
    EXPECT_FALSE(::IsWindow(find));
    EXPECT_EQ(page->findshown(), 0);
}

TEST_F(BatchOp, AbortPostsTheGuideThenRefreshes) {
    start(sheet(3, "S"), "3");
    mxtest::responder r{
        {mx::modal_kind::message_box, "", "This will abort all queries", mxtest::answer(IDYES)}};
    page->abortall();
    const auto all = acks();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "-abort");
    EXPECT_EQ(page->grid().GetRowCount(), 1u);
}

TEST_F(BatchOp, LegendSamplesInTheirColours) {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    const COLORREF purple = RGB(163, 73, 164), black = RGB(0, 0, 0);
    struct {
        COLORREF back, text;
        const char* info;
    } want[] = {{kgrey, black, "Unseen output / index sheets"},
                {kwhite, black, "Seen output / index sheet"},
                {kblue, kwhite, "Current output sheet"},
                {kgrey, kblue, "Stale current unseen output sheet"},
                {kwhite, kblue, "Stale current seen output sheet"},
                {purple, kwhite, "Current index sheet"},
                {kgrey, purple, "Stale current unseen index sheet"},
                {kwhite, purple, "Stale current seen index sheet"}};
    mxtest::responder r{{mx::modal_kind::dialog, "Legend Information", "", mxtest::run([&](HWND h) {
                             auto* dlg = static_cast<clegenddlg*>(CWnd::FromHandle(h));
                             auto& g = dlg->grid();
                             ASSERT_EQ(g.GetRowCount(), 8u);
                             EXPECT_EQ(g.GetValueRowCol(0, 1), CString("Colour code"));
                             EXPECT_FALSE(g.OnTrackColWidth(1));
                             EXPECT_FALSE(g.OnStartEditing(1, 1));
                             const mxtest::image img = mxtest::grab(g.m_hWnd);
                             for (ROWCOL i = 1; i <= 8; ++i) {
                                 SCOPED_TRACE(i);
                                 RECT rc{};
                                 g.GetCellRect(i, 1, &rc);
                                 EXPECT_EQ(img.at(rc.left + 2, rc.bottom - 3), want[i - 1].back);
                                 CGXStyle s;
                                 g.ComposeStyleRowCol(i, 1, &s);
                                 EXPECT_EQ(s.GetTextColor(), want[i - 1].text);
                                 EXPECT_EQ(g.GetValueRowCol(i, 1), CString("filename"));
                                 EXPECT_EQ(g.GetValueRowCol(i, 2), CString(want[i - 1].info));
                             }
                             dlg->EndDialog(IDOK);
                         }),
                         clegenddlg::IDD}};
    clegenddlg dlg(nullptr);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(BatchOp, FailedAcknowledgementKeepsTheNewOutputsMarker) {
    start(sheet(3, "S"), "2");
    srv->add_rules_text("rule\nfield work sd\ndrop\n");
    EXPECT_EQ(page->download(), 1);
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"out"}));
    // The server still counts the output as new: the marker stays.
    EXPECT_TRUE(std::filesystem::exists(tmp.file("progfile")));
}

TEST_F(BatchOp, FailedAbortSaysSoAndStillRefreshes) {
    start(sheet(3, "S"), "3");
    srv->add_rules_text("rule\nfield work sd\nfield guide -abort\ndrop\n");
    std::filesystem::remove(tmp.file("pendnoutq.txt"));
    mxtest::responder r{
        {mx::modal_kind::message_box, "", "This will abort all queries", mxtest::answer(IDYES)},
        {mx::modal_kind::message_box, "", "Failed to abort queries", mxtest::answer(IDOK)}};
    page->abortall();
    // The refresh brought the queue file back.
    EXPECT_TRUE(std::filesystem::exists(tmp.file("pendnoutq.txt")));
    EXPECT_EQ(page->grid().GetRowCount(), 1u);
}

TEST_F(BatchOp, PendingLinesAreCountedAndBlue) {
    cqmngr qm;
    ASSERT_EQ(qm.qq.setpath(tmp.file("qqueue.que").c_str()), 0);
    tmp.write("qqueue.que", "DATA0\r\n  GETREP #a#b \r\ndata2\r\n");
    glob.install(&qm);
    start(sheet(3, "S"), "3");
    glob.install(static_cast<cqmngr*>(nullptr));
    ASSERT_EQ(page->grid().GetRowCount(), 2u);
    EXPECT_EQ(cell(0, 1), "List of Commands (2)");
    EXPECT_EQ(cell(2, plio::qcommand), "GETREP #a#b");
    EXPECT_EQ(cell(2, plio::qshown), "GETREP |a|b");
    EXPECT_EQ(cell(2, plio::qstatus), "Not Yet Sent To Server");
    EXPECT_EQ(style(2, plio::qshown).GetTextColor(), kblue);
    EXPECT_TRUE(page->GetDlgItem(cbatchopdlg::kqueued)->IsWindowVisible());
    // Without a send file the button stays hidden after a load.
    page->loadq(tmp.file("pendnoutq.txt").c_str());
    EXPECT_FALSE(page->GetDlgItem(cbatchopdlg::kqueued)->IsWindowVisible());
    EXPECT_EQ(cell(0, 1), "List of Commands (1)");
}

// The server link's query post, recorded: the bytes of the file posted.
class queryrecorder : public svcserver {
public:
    void tickermsg(const char*, int, const char*, const char*) override {}
    int editconnection(CWnd*, const char*, char*, int) override { return IDCANCEL; }
    const char* loginid() override { return "alice"; }
    int sendquery(const char* folder, const char* file, char*, int) override {
        posted.push_back(mxtest::TempDir::read(std::string(folder) + "/" + file));
        return 0;
    }
    std::vector<std::string> posted;
};

// "Queries queued to send" opens the query send dialog on the queue file:
// the ticked command is posted, the unticked one stays queued, and the
// page shows it again after its refresh.
TEST_F(BatchOp, QueuedQueriesAreSentFromTheirButton) {
    cqmngr qm;
    ASSERT_EQ(qm.qq.setpath(tmp.file("qqueue.que").c_str()), 0);
    tmp.write("qqueue.que", "DATA0\nQueryOne a\nDATA2\nDATA0\nQueryTwo b\nDATA2\n");
    glob.install(&qm);
    queryrecorder link;
    svc::install(&link);
    start(sheet(3, "S"), "3");
    ASSERT_EQ(page->grid().GetRowCount(), 3u);
    ASSERT_TRUE(page->GetDlgItem(cbatchopdlg::kqueued)->IsWindowVisible());
    mxtest::responder r({{mx::modal_kind::dialog, "SAVE QURIES", "", mxtest::run([](HWND w) {
                              auto* dlg = dynamic_cast<csaveqdlg*>(CWnd::FromHandle(w));
                              ASSERT_NE(dlg, nullptr);
                              ASSERT_EQ(dlg->grid().GetRowCount(), 2u);
                              EXPECT_EQ(dlg->grid().GetValueRowCol(2, 1), CString("QueryTwo b"));
                              dlg->grid().SetValueRange(CGXRange(2, 2), "1");
                              mxtest::click(w, csaveqdlg::ksend);
                          }),
                          csaveqdlg::IDD}});
    ASSERT_TRUE(mxtest::click(page->m_hWnd, cbatchopdlg::kqueued));
    EXPECT_EQ(r.seen(), 1u);
    EXPECT_EQ(link.posted, std::vector<std::string>{"DATA0\nQueryTwo b\nDATA2\n"});
    EXPECT_EQ(mxtest::TempDir::read(tmp.file("qqueue.que")), "DATA0\nQueryOne a\nDATA2\n");
    // The refresh shows the queue's row and the command still waiting.
    ASSERT_EQ(page->grid().GetRowCount(), 2u);
    EXPECT_EQ(cell(2, plio::qcommand), "QueryOne a");
    EXPECT_EQ(cell(2, plio::qstatus), "Not Yet Sent To Server");
    svc::install(nullptr);
    glob.install(static_cast<cqmngr*>(nullptr));
}

// A downloaded text output opens the text folder only while "Show Text
// Directory on Text Download" (1098) is checked; the folder is the setting's.
TEST_F(BatchOp, TextDownloadOpensTheTextFolderOnlyWhenAsked) {
    const std::string dir = tmp.file("texts");
    std::filesystem::create_directories(dir);
    char olddir[1024] = "";
    if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) item->totext(olddir);
    winisettext("On_Merovanix_Start_Up", "Text_Dir", dir.c_str());
    const std::string text = "-work{displaydata} -txtdata{|srv||t5.txt|ADD}";
    start(record(5, text) + record(6, text), "4");
    ASSERT_TRUE(page->GetDlgItem(cbatchopdlg::kshowtext)->IsWindowEnabled());
    const auto opened = mxtest::opened().size();
    // Text-only rows come unticked: the user ticks the first.
    EXPECT_EQ(cell(1, plio::qtextbox), "");
    page->grid().SetValueRange(CGXRange(1, plio::qtextbox), "1");
    // Unchecked: the text loads, the folder stays shut.
    EXPECT_EQ(page->download(), 1);
    EXPECT_EQ(exec.calls, (std::vector<std::string>{"txt"}));
    EXPECT_EQ(cell(1, plio::qtextbox), "0");
    EXPECT_EQ(mxtest::opened().size(), opened);
    // Checked: the folder opens once the text is down.
    page->CheckDlgButton(cbatchopdlg::kshowtext, BST_CHECKED);
    page->grid().SetValueRange(CGXRange(2, plio::qtextbox), "1");
    EXPECT_EQ(page->download(), 1);
    ASSERT_EQ(mxtest::opened().size(), opened + 1);
    EXPECT_EQ(mxtest::opened().back(), dir);
    EXPECT_STREQ(glob.textdir, dir.c_str());
    winisettext("On_Merovanix_Start_Up", "Text_Dir", olddir);
}

}  // namespace
