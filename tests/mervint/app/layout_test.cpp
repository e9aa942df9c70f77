// Report windows and viewer layouts: how many windows a layout opens, where
// WINPOS puts them, identifiers and hostile names, the default layout, the
// active window and the Freeze Reports flag.
#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"

namespace {

using apptest::AppTest;

// The tests write a layout file, load it by its identifier and then compare the recorded
// containers and the real window rectangles with what the file asks for.
struct Layouts : AppTest {
    // Where the report window of view i stands in the MDI area: l, t, r, b.
    std::vector<int> placed(int i) {
        auto* f = static_cast<CMDIChildWnd*>(views()[static_cast<std::size_t>(i)]->GetParentFrame());
        WINDOWPLACEMENT wp{};
        f->GetWindowPlacement(&wp);
        // The normal position is the restored rectangle, which Windows keeps even while a window
        // is minimised or maximised.
        const RECT& r = wp.rcNormalPosition;
        return {r.left, r.top, r.right, r.bottom};
    }
    // The WINPOS formula on the main window's client area: each value
    // trunc(percent x size) / 100 (10|20|60|90 on 1000 x 500: 100, 100,
    // 600, 450).
    std::vector<int> expected(int l, int t, int r, int b) {
        CRect c;
        frame->GetClientRect(&c);
        const int w = c.Width(), h = c.Height();
        return {l * w / 100, t * h / 100, r * w / 100, b * h / 100};
    }
    std::string setting() {
        char buf[300] = {};
        winifind("On_Merovanix_Start_Up", "ReportChartTemplate")->totext(buf);
        return buf;
    }
};

// The first two lines hold the word container without being container lines, so a loader that
// merely searches for the word would count too many. The real lines carry blanks at both ends to
// show that they are trimmed.
std::string containers(int n) {
    std::string text = "# a comment with a container word\nDESC=ten containers\n";
    for (int i = 1; i <= n; ++i) text += "  ReportContainer -type{R" + std::to_string(i) + "}  \n";
    return text;
}

TEST_F(Layouts, TenContainersOpenEight) {
    // The file asks for ten windows and gives nine WINPOS groups, one more than the eight windows
    // that are opened. The test expects such a list to place no window at all.
    layout("Ten.mqv", containers(10) + "WINPOS=" + std::string("1|1|2|2@") +
                          "1|1|2|2@1|1|2|2@1|1|2|2@1|1|2|2@"
                          "1|1|2|2@1|1|2|2@1|1|2|2@1|1|2|2\n");
    EXPECT_EQ(app.loadlayout("USER-Ten"), 0);
    EXPECT_EQ(app.containercount, 8);
    // This check and the one on views() stop the test on failure, because the lines after them
    // index the lists up to 7.
    ASSERT_EQ(view.containers.size(), 8u);
    EXPECT_EQ(view.containers.front(), "ReportContainer -type{R1}") << "trimmed";
    EXPECT_EQ(view.containers.back(), "ReportContainer -type{R8}");
    ASSERT_EQ(views().size(), 8u);
    // Nine groups: no window is placed at 1% of the area.
    for (int i = 0; i < 8; ++i) EXPECT_NE(placed(i)[0], 10) << i;
    EXPECT_EQ(view.layoutname, "Ten.mqv");
}

TEST_F(Layouts, WinposPlacesWindowsByPercent) {
    // The keywords are written in mixed case on purpose: reportcontainer and winpos must work like
    // their usual spellings. The second group has three numbers instead of four.
    layout("Two.mqv", "ChartContainer -type{A}\nreportcontainer -type{B}\nwinpos=10|20|60|90@5|5|50\n");
    EXPECT_EQ(app.loadlayout("USER-Two.mqv"), 0);
    ASSERT_EQ(views().size(), 2u);
    EXPECT_EQ(placed(0), expected(10, 20, 60, 90));
    // On a client area 1000 wide, 5 percent gives a left edge of 50, which is what the short group
    // would produce if it were used.
    EXPECT_NE(placed(1)[0], 50) << "three numbers: left where it was";
    for (CView* v : views()) EXPECT_GE(static_cast<apptest::tview*>(v)->updates, 1) << "all views updated";
}

TEST_F(Layouts, MaximisedWindowsIgnorePositions) {
    // The setting has to be in place before loadlayout runs, since it decides there whether the
    // WINPOS groups count.
    winisettext("Report_Viewer", "Maximize_Window", "1");
    layout("Two.mqv", "ChartContainer -type{A}\nReportContainer -type{B}\nWINPOS=10|20|60|90@0|0|50|50\n");
    EXPECT_EQ(app.loadlayout("USER-Two"), 0);
    BOOL maximized = FALSE;
    CMDIChildWnd* active = frame->MDIGetActive(&maximized);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(active, views().back()->GetParentFrame());
}

TEST_F(Layouts, ResultsOfLoading) {
    layout("Empty.mqv", "# nothing\nDESC=container-free\n");
    layout("Bad.mqv", "ReportContainer -type{ok}\nChartContainer -type{broken}\n");
    view.containerrc["ChartContainer -type{broken}"] = 5;
    EXPECT_EQ(app.loadlayout("USER-Missing"), -1);
    // A file that exists but has no container line gets the same -1 as a missing file.
    EXPECT_EQ(app.loadlayout("USER-Empty"), -1);
    EXPECT_EQ(app.loadlayout("USER-Bad"), -2) << "the last container failed";
    EXPECT_EQ(views().size(), 2u) << "the windows already opened stay";
    // The query frame is minimised while the viewer takes over.
    CFrameWnd* q = app.getframe(app.querytemplate());
    // The frame is shown in its normal state first, so that finding it minimised afterwards can
    // only come from the load.
    q->ShowWindow(SW_SHOWNORMAL);
    // Without the forced failure the same file loads with 0, so the earlier -2 came from the
    // container and not from the text of the file.
    view.containerrc.clear();
    EXPECT_EQ(app.loadlayout("USER-Bad"), 0);
    WINDOWPLACEMENT wp{};
    static_cast<CMDIChildWnd*>(q)->GetWindowPlacement(&wp);
    EXPECT_TRUE(wp.showCmd == SW_SHOWMINIMIZED || wp.showCmd == SW_MINIMIZE);
}

TEST_F(Layouts, IdentifiersAndHostileNames) {
    const std::string user = glob.userrepsdir, maker = glob.zantrepsdir;
    // A valid identifier is a known prefix in either case, a dash and a plain file name. Later
    // dashes belong to the name, and .mqv is added unless the name already ends in it in either
    // case, so X.MQV stays as it is. Separators, a bare .. and empty names are refused. The last
    // two rows mark the limit on parts between dashes: USER with 19 numbers makes 20 parts and
    // passes, with 20 numbers it makes 21 and fails.
    const struct {
        const char* id;
        int rc;
        std::string path;
    } rows[] = {
        {"USER-Mine", 0, user + "/Mine.mqv"},
        {"user-Mine.mqv", 0, user + "/Mine.mqv"},
        {"USER-a-b-c", 0, user + "/a-b-c.mqv"},
        {"USER-X.MQV", 0, user + "/X.MQV"},
        {"USER-../x", -1, ""},
        {"USER-a/b", -1, ""},
        {"USER-a\\b", -1, ""},
        {"USER-..", -1, ""},
        {"USER-", -1, ""},
        {"USER", -1, ""},
        {"ZANT-../../etc/passwd", -1, ""},
        {"FOO-x", -1, ""},
        {"USER-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17-18-19-20", -1, ""},
        {"USER-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17-18-19", 0,
         user + "/1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17-18-19.mqv"},
    };
    for (const auto& r : rows) {
        // The buffer starts with text in it because a refused identifier must leave an empty path,
        // not whatever the caller had there before.
        char path[cwinappex::kpath] = "dirty";
        int m = -1;
        EXPECT_EQ(layoutpath(path, sizeof path, &m, r.id), r.rc) << r.id;
        EXPECT_EQ(std::string(path), r.path) << r.id;
        if (r.rc == 0) {
            EXPECT_EQ(m, 0) << r.id;
        }
    }
    EXPECT_EQ(app.loadlayout("USER-../x"), -1);
    char path[cwinappex::kpath];
    // Null arguments in the last two places are answered with -1 as well.
    EXPECT_EQ(resolvelayout(path, sizeof path, nullptr, nullptr), -1);
}

TEST_F(Layouts, DefaultLayoutWithoutTheMaster) {
    // An emptied master names no default layout, so the loader falls back to one built-in report
    // container.
    mzantmqv.reset(nullptr);
    app.loaddefaultlayout();
    EXPECT_EQ(view.containers, std::vector<std::string>{"ReportContainer -type{MR-ME-GG}"});
    EXPECT_EQ(views().size(), 1u);
}

TEST_F(Layouts, MakersDefaultLayoutFromTheServer) {
    apptest::Session s;
    std::string master = std::string(apptest::Session::demo()) + "/masters/masters/zantmqv.dt";
    ASSERT_EQ(mzantmqv.reset(master.c_str()), 0);
    ASSERT_EQ(mzantmqv.load(), 0);
    app.showrepviewer();
    EXPECT_EQ(view.containers, (std::vector<std::string>{"ReportContainer -type{MR-ME-GG}",
                                                         "ChartContainer -type{MR-ME-GG}"}));
    EXPECT_TRUE(std::filesystem::exists(std::string(glob.zantrepsdir) + "/DefaultLayout.mqv")) << "fetched";
    // The second window takes the right half: on a width of 1000 its left edge is 500 and its
    // right edge 1000.
    EXPECT_EQ(placed(1), expected(50, 0, 100, 100));
    EXPECT_EQ(view.layoutname, "") << "a maker's layout is not recorded";
    EXPECT_EQ(view.singleupdates, 1);
    // With the master emptied, a second load would open the single fallback container. A count
    // that is still 2 therefore shows that nothing was opened or replaced.
    mzantmqv.reset(nullptr);
    // Windows exist: the viewer is brought forward, nothing opened.
    app.showrepviewer();
    EXPECT_EQ(view.containers.size(), 2u);
}

TEST_F(Layouts, ActiveWindowAndFreeze) {
    layout("Three.mqv", "ReportContainer -type{1}\nReportContainer -type{2}\nReportContainer -type{3}\n");
    ASSERT_EQ(app.loadlayout("USER-Three"), 0);
    std::vector<CView*> v = views();
    ASSERT_EQ(v.size(), 3u);
    v[0]->GetParentFrame()->SetWindowText("Active Report 1");
    v[2]->GetParentFrame()->SetWindowText("Active Report 3");
    // The middle view is marked active although its caption does not say so, to prove that
    // setactiverep clears old marks as well as setting the new one.
    view.active[v[1]] = 1;
    app.setactiverep();
    EXPECT_EQ(view.active[v[0]], 0);
    EXPECT_EQ(view.active[v[1]], 0);
    EXPECT_EQ(view.active[v[2]], 1) << "the last whose caption says so";
    EXPECT_EQ(app.getactiverepview(), v[2]);
    EXPECT_EQ(app.getrepview(), v[2]) << "single-layout flag 0";
    // With the flag at 1 the view's kind decides and the active mark no longer counts. Kind 11 is
    // chosen over kind 3, and once it becomes 17 no view qualifies, not even the active v[2].
    view.single = 1;
    view.kinds[v[0]] = 3;
    view.kinds[v[1]] = 11;
    EXPECT_EQ(app.getrepview(), v[1]);
    view.kinds[v[1]] = 17;
    EXPECT_EQ(app.getrepview(), nullptr);
    freezereports = 1;
    app.applyfreeze();
    for (CView* x : v) EXPECT_EQ(view.allowed[x], 0);
    // Closing the windows also lifts the freeze: the flag returns to 0 and the remaining view is
    // allowed again. From here on only v[1] is still among the views, so the other two pointers
    // must not be used.
    app.closereportwindows(v[1]->GetParentFrame());
    EXPECT_EQ(freezereports, 0);
    EXPECT_EQ(views(), std::vector<CView*>{v[1]}) << "all but the given frame's";
    EXPECT_EQ(view.allowed[v[1]], 1);
}

}  // namespace
