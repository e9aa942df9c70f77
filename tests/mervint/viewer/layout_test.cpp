// The layout file's position line: the round trip through loadlayout and
// closing the windows, one position line after every close, maker layouts
// never written, a read-only folder and a maximised frame leave the file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/cglob.h"
#include "settings/cwini.h"
#include "viewertest.h"

namespace {

using mx::modal_kind;
using viewertest::ViewerTest;

using Layout = ViewerTest;

constexpr char kbody[] =
    "DESC=my layout\r\n"
    "   # a blank-led comment\r\n"
    "ReportContainer -report_code{ZANT|R1|DEF} -cocode{C1} -iscompany{0} -type{SR-SE}\r\n"
    "  ChartContainer -template{ZANT|T1} -iscompany{0} -startset{USER|mine} -type{SR-ME-GG}\r\n"
    "ReportContainer -type{MR-ME-GG}\r\n";

std::string userfile(const char* name) { return std::string(glob.userrepsdir) + "/" + name; }

// Closing the windows the user's way: one Yes.
void closeall(crepview* v) {
    mxtest::responder r({{modal_kind::message_box, "", crepchildframe::kquestion, mxtest::answer(IDYES)}});
    v->GetParentFrame()->SendMessage(WM_CLOSE);
    mxtest::pump();
}

TEST_F(Layout, RoundTrip) {
    layoutfile("my-layout.mqv", kbody);
    ASSERT_EQ(app.loadlayout("USER-my-layout"), 0);
    std::vector<crepview*> v = views();
    ASSERT_EQ(v.size(), 3u);
    CRect client;
    frame->GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const CRect rects[] = {{0, 0, w / 2, h / 2}, {w / 2, 0, w, h / 2}, {100, h / 2, 600, h}};
    for (std::size_t i = 0; i < 3; ++i)
        v[i]->GetParentFrame()->MoveWindow(rects[i].left, rects[i].top, rects[i].Width(), rects[i].Height());
    mxtest::pump();
    closeall(v[2]);
    ASSERT_TRUE(views().empty());

    std::string want = std::string(kbody).replace(std::string(kbody).find("   # a"), 3, "");
    want.replace(want.find("  ChartContainer"), 2, "");
    want += "WINPOS=";
    for (std::size_t i = 0; i < 3; ++i) {
        char group[200];
        std::snprintf(group, sizeof group, "%s%lf|%lf|%lf|%lf", i ? "@" : "", rects[i].left * 100.0 / w,
                      rects[i].top * 100.0 / h, rects[i].right * 100.0 / w, rects[i].bottom * 100.0 / h);
        want += group;
    }
    const std::string written = readfile(userfile("my-layout.mqv"));
    EXPECT_EQ(written, want);
    EXPECT_FALSE(std::filesystem::exists(userfile("temp.mqv~"))) << "no temporary file left";

    // Loading again puts every frame back within a pixel; a second close
    // leaves one position line.
    ASSERT_EQ(app.loadlayout("USER-my-layout"), 0);
    v = views();
    ASSERT_EQ(v.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        CRect r;
        v[i]->GetParentFrame()->GetWindowRect(&r);
        v[i]->GetParentFrame()->GetParent()->ScreenToClient(&r);
        EXPECT_NEAR(r.left, rects[i].left, 1) << i;
        EXPECT_NEAR(r.top, rects[i].top, 1) << i;
        EXPECT_NEAR(r.right, rects[i].right, 1) << i;
        EXPECT_NEAR(r.bottom, rects[i].bottom, 1) << i;
    }
    closeall(v[0]);
    const std::string again = readfile(userfile("my-layout.mqv"));
    EXPECT_EQ(again.find("WINPOS="), again.rfind("WINPOS="));
    EXPECT_EQ(again.substr(0, again.find("WINPOS=")), written.substr(0, written.find("WINPOS=")));
}

TEST_F(Layout, MakerLayoutsAreNeverWritten) {
    const std::string maker = std::string(glob.zantrepsdir) + "/Maker.mqv";
    std::ofstream(maker, std::ios::binary) << "ReportContainer -type{SR}\n";
    // The maker's layout opens as a default window would: no layout name.
    ASSERT_EQ(app.openrepwindow("ReportContainer -type{SR}"), 0);
    char name[200] = "x";
    doc()->getlayoutname(name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(doc()->savewinpos(), -1);
    closeall(views()[0]);
    EXPECT_EQ(readfile(maker), "ReportContainer -type{SR}\n");
}

TEST_F(Layout, NothingWrittenWhenItCannotBe) {
    layoutfile("ro.mqv", "ReportContainer -type{SR}\nWINPOS=1|1|50|50");
    const std::string before = readfile(userfile("ro.mqv"));
    ASSERT_EQ(app.loadlayout("USER-ro"), 0);
    // A folder that takes no new file: the layout stays as it was.
    if (::geteuid() != 0) {
        ::chmod(glob.userrepsdir, 0555);
        EXPECT_EQ(doc()->savewinpos(), -1);
        ::chmod(glob.userrepsdir, 0755);
        EXPECT_EQ(readfile(userfile("ro.mqv")), before);
    }
    // A maximised frame that starts the close saves nothing.
    auto* f = static_cast<CMDIChildWnd*>(views()[0]->GetParentFrame());
    f->MDIMaximize();
    mxtest::pump();
    closeall(views()[0]);
    EXPECT_EQ(readfile(userfile("ro.mqv")), before);
}

TEST_F(Layout, EmptyMainWindowWritesNoNumbers) {
    layoutfile("flat.mqv", "ReportContainer -type{SR}\n");
    ASSERT_EQ(app.loadlayout("USER-flat"), 0);
    CMDIFrameWnd* main = app.getmainfrm();
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(doc()->savewinpos(), -1) << "no main window: no positions";
    app.m_pMainWnd = main;
    EXPECT_EQ(readfile(userfile("flat.mqv")), "ReportContainer -type{SR}\n");
}

}  // namespace
