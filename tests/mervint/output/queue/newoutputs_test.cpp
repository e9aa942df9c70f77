// "New Outputs", the output library's command, in the application suites'
// test application against the stand-in (the demo data set): on the
// frame's route, the guide the two command keys make and the queue dialog
// it opens on the downloaded files; the start-up's call, which marks the UI
// busy meanwhile; and the ticker bar's button, which runs the same command.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apptest.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "link/ui/ctickbardlg.h"
#include "output/newoutputs.h"
#include "textutil/strings.h"

namespace {

namespace fs = std::filesystem;

// The output queue dialog, recorded.
struct outputs : apptest::classes<svcoutput> {
    std::vector<std::string> dialogs;
    int outqueuedlg(const char* a, const char* b, int flag, CWnd* parent) override {
        dialogs.push_back(std::string(a) + "|" + b + "|" + std::to_string(flag) + (parent ? "|parent" : ""));
        return IDOK;
    }
};

// The server's answer to a key request: the key, or a refusal for null.
std::string keyrule(const char* type, const char* key) {
    return std::string("rule\nfield type ") + type + "\nbody " +
           (key ? std::string("DATA0\\nCMDKEY=") + key + "\\nDATA2\\n" : "DATA0\\nSTATUS=NOTOK\\nDATA2\\n") +
           "\n";
}

class NewOutputs : public apptest::AppTest {
protected:
    outputs out;
    void command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
};

// The guide for the four combinations of the two keys.
TEST_F(NewOutputs, Guide) {
    CCmdUI ui;
    ui.m_nID = ID_NEWOUTPUTS;
    ui.DoUpdate(frame, TRUE);
    EXPECT_TRUE(ui.m_enabled) << "enabled on the frame's route without the application mapping it";
    const struct {
        const char* key;  // null: the request fails
        const char* aggkey;
        const char* guide;  // null: nothing asked, nothing shown
    } rows[] = {{"7", "9", "-cmdkey[7]~-aggcmdkey[9]"},
                {"", "", "-cmdkey[0]~-aggcmdkey[0]"},
                {nullptr, "9", "-aggcmdkey[9]"},
                {"7", nullptr, "-cmdkey[7]"},
                {nullptr, nullptr, nullptr}};
    for (const auto& r : rows) {
        apptest::Session s;
        s.rules(keyrule("cmdkey", r.key) + keyrule("aggcmdkey", r.aggkey));
        out.dialogs.clear();
        std::ofstream(folder("tmp") + "/outq.txt") << "old";
        command(ID_NEWOUTPUTS);
        const auto posts = s.posts("alloutqf");
        if (!r.guide) {
            EXPECT_TRUE(posts.empty());
            EXPECT_TRUE(out.dialogs.empty());
            EXPECT_TRUE(fs::exists(folder("tmp") + "/outq.txt"));
            continue;
        }
        ASSERT_EQ(posts.size(), 1u) << r.guide;
        std::string guide;
        for (const auto& p : posts[0].parts)
            if (p.name == "guide") guide = p.data;
        EXPECT_EQ(guide, r.guide);
        ASSERT_EQ(out.dialogs.size(), 1u);
        EXPECT_EQ(out.dialogs[0], folder("tmp") + "/outq.txt|" + folder("tmp") + "/aggoutq.txt|1");
    }
}

TEST_F(NewOutputs, PreviousSessionOutputsMarkTheUiBusy) {
    apptest::Session s;
    int during = -1;
    struct probe : outputs {
        int* seen;
        int outqueuedlg(const char*, const char*, int, CWnd*) override {
            *seen = glob.uiready;
            return IDOK;
        }
    } p;
    p.seen = &during;
    glob.uiready = 1;
    EXPECT_EQ(outq::newoutputs(1), 0);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(glob.uiready, 1);
}

// The ticker bar's NEW OUTPUTS button: the output library set the bar's
// hook, so the click fetches the queue and opens the dialog.
TEST_F(NewOutputs, TickerBarButtonRunsTheCommand) {
    apptest::Session s;
    s.rules(keyrule("cmdkey", "7") + keyrule("aggcmdkey", "9"));
    char workdir[sizeof glob.workdir];
    strncpyz(workdir, glob.workdir);
    strncpyz(glob.workdir, folder("tmp").c_str());
    CWnd caption;
    ASSERT_TRUE(
        caption.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 24), nullptr, 0));
    auto bar = std::make_unique<ctickbardlg>(&caption);
    ASSERT_TRUE(bar->Create(ctickbardlg::IDD, &caption));
    mxtest::click(bar->m_hWnd, ctickbardlg::knewoutputs);
    EXPECT_EQ(s.posts("alloutqf").size(), 1u);
    ASSERT_EQ(out.dialogs.size(), 1u);
    EXPECT_EQ(out.dialogs[0], folder("tmp") + "/outq.txt|" + folder("tmp") + "/aggoutq.txt|1");
    bar->DestroyWindow();
    bar.reset();
    caption.DestroyWindow();
    strncpyz(glob.workdir, workdir);
}

}  // namespace
