// The start and the end of the program as a user meets them, with real
// mouse clicks and key presses on a real X server: the login (a wrong
// password, then the right one), the start-up's Output Downloader
// continued, the start-up query, a worksheet typed into; an end asked by
// SIGTERM, an unclean end (SIGKILL) and the next starts after them (the
// kept worksheet offered and brought back, the server reached); the
// application button's menu: Setting, About and Exit.
//
// The checks run in order on three starts of the program, each start
// shared by the checks that follow it (see README.md).
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui.h"

namespace {

using e2e::slurp;

namespace fs = std::filesystem;
using gui::Places;
using gui::seconds;

// Template and control ids of the windows the checks look for.
constexpr int kWait = 379;        // the "please wait" message window
constexpr int kDownloader = 332;  // the start-up's Output Downloader
constexpr int kContinue = 1003;   // its Continue button
constexpr int kAbout = 100;       // About, and its build line:
constexpr int kBuildLine = 1097;
// The demo's welcome, the login reply's message.
const char* const kWelcome = "Welcome to the Merovanix demo";
// The worksheet's values typed in the first start, read back in the
// second.
const char* const kTyped[] = {"4711", "12.5"};

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path().filename().string());
    return out;
}

// What the checks share: the screen and the starts, in order.
struct World {
    std::unique_ptr<gui::XScreen> screen;
    std::unique_ptr<gui::Session> first, second, third;
    std::string skip;  // why the suite cannot run here ("" it can)
};

World& world() {
    static World w;
    return w;
}

class StartEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world().screen = gui::open_screen(1024, 768, &world().skip); }
    static void TearDownTestSuite() {
        world().first.reset();
        world().second.reset();
        world().third.reset();
        world().screen.reset();
    }
    void SetUp() override {
        if (!world().skip.empty()) GTEST_SKIP() << world().skip;
    }
    static gui::XScreen& screen() { return *world().screen; }

    // A start of the user "gui" folder's program: the first anew, the later
    // ones on the same home.
    static std::unique_ptr<gui::Session> start(bool again, const std::string& drive = "") {
        e2e::RunSpec spec;
        spec.name = "start_end";
        spec.again = again;
        spec.drive = drive;
        spec.limit = seconds(600);
        auto s = std::make_unique<gui::Session>(screen(), spec);
        if (!s->start()) ADD_FAILURE() << s->run.why();
        return s;
    }
    static std::string password() { return slurp(world().screen ? folder() + "/password" : ""); }
    static std::string folder() { return std::string(MX_E2E_WORK) + "/start_end"; }
    static std::string user() { return folder() + "/home/Users/demo"; }

    // Clicks the middle of a window of the snapshot.
    static void click(const gui::Window* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(screen().click(w->at.cx(), w->at.cy())) << screen().why();
    }
    // The login dialog filled as a user fills it (Session::log_in).
    static void login(gui::Session& s, const std::string& secret) { ASSERT_EQ(s.log_in(secret), ""); }
    // Waits for the login's welcome box and closes it with Enter; with look
    // set, checks that no please-wait window shows with it.
    static void welcome(gui::Session& s, bool look) {
        const Places p = s.wait_places(
            [&](const Places& p) { return msgbox(p) && s.transcript_count(kWelcome) > 0; }, seconds(180));
        ASSERT_TRUE(p.taken) << "no welcome\n" << s.run.transcript_now();
        if (look) {
            EXPECT_EQ(waiting(p), nullptr) << "the welcome stands over the please-wait window";
            screen().grab(folder() + "/welcome.png");
        }
        const gui::Rect* ok = msgbox(p)->button("OK");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(screen().click(ok->cx(), ok->cy()));
    }
    // A visible "please wait" window of the snapshot, or null.
    static const gui::Window* waiting(const Places& p) { return p.find(kWait); }
    // The message box on the screen, or null.
    static const gui::TopLevel* msgbox(const Places& p) { return p.msgbox(); }
    // The shut-down uploaded the user's settings file.
    static bool settings_uploaded(const gui::Session& s) {
        for (const standin::Recorded& r : s.run.requests())
            for (const standin::Part& part : r.parts)
                if (part.data.find("user_settings.ini") != std::string::npos ||
                    part.filename.find("user_settings.ini") != std::string::npos)
                    return true;
        return false;
    }
    // Opens the application button's menu and clicks its item.
    static void app_menu(gui::Session& s, const std::string& item) {
        Places p = s.wait_places([](const Places& p) { return !p.appbutton.empty(); }, seconds(60));
        ASSERT_TRUE(p.taken) << "no application button";
        ASSERT_TRUE(screen().click(p.appbutton.cx(), p.appbutton.cy()));
        p = s.wait_places([&](const Places& p) { return p.item(item) != nullptr; }, seconds(30));
        ASSERT_TRUE(p.taken) << "no menu item " << item;
        const gui::MenuItem* i = p.item(item);
        ASSERT_TRUE(i->enabled) << item;
        ASSERT_TRUE(screen().click(i->at.cx(), i->at.cy()));
    }
};

// A wrong password is told in a message box over nothing else: the
// "please wait" window of the check is gone by then. The login dialog
// then comes back.
TEST_F(StartEnd, AWrongPasswordIsToldAfterTheWaitWindow) {
    // The drive tells when the downloader's list has filled, and when the
    // program is ready again after it.
    world().first = start(false,
                          "wait rows 1001 1 \"Output Downloader\" 500\n"
                          "wait nodialog \"Output Downloader\" 500\n"
                          "wait ready 300\n");
    ASSERT_TRUE(world().first) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().first;
    login(s, "not-the-password");
    const Places p = s.wait_places([](const Places& p) { return msgbox(p) != nullptr; }, seconds(120));
    ASSERT_TRUE(p.taken) << "no message box\n" << s.run.transcript_now();
    EXPECT_EQ(waiting(p), nullptr) << "the message box stands over the please-wait window";
    screen().grab(folder() + "/wrong-password.png");
    ASSERT_TRUE(screen().key({"Return"}));
}

// The right password: the welcome (the demo's login message, a plain
// notice shown in an OK box) comes once the please-wait window is gone;
// then the start-up offers the waiting outputs.
TEST_F(StartEnd, TheWelcomeComesAfterTheWaitWindow) {
    ASSERT_TRUE(world().first) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().first;
    login(s, password().substr(0, password().find('\n')));
    welcome(s, true);
}

// Continue in the start-up's Output Downloader, clicked, shows the output;
// the Query Builder's tab then shows the start-up query's dialog, not an
// empty area under its caption.
TEST_F(StartEnd, AfterContinueTheStartUpQueryShows) {
    ASSERT_TRUE(world().first) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().first;
    Places p = s.wait_places(
        [](const Places& p) { return p.find(kDownloader) && p.find(kContinue, "Button"); }, seconds(180));
    ASSERT_TRUE(p.taken) << "no Output Downloader\n" << s.run.transcript_now();
    // Its list fills a moment after it opens: Continue takes the rows
    // ticked by then, so the click waits for a row of the demo's outputs.
    ASSERT_TRUE(
        s.wait_for([&] { return s.transcript_count("wait rows 1001 1 \"Output Downloader\" 500 -> ok") > 0; },
                   seconds(60)));
    p = s.places();
    screen().grab(folder() + "/downloader.png");
    click(p.find(kContinue, "Button"));
    p = s.wait_places([](const Places& p) { return !p.find(kDownloader) && p.tab("Query Builder"); },
                      seconds(120));
    ASSERT_TRUE(p.taken) << "the downloader stays\n" << s.run.transcript_now();
    // The output is loaded and the program ready: the query tab, clicked,
    // shows the start-up query's dialog (its indicator tree and buttons).
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wait ready 300 -> ok") > 0; }, seconds(300)));
    const gui::Rect* tab = p.tab("Query Builder");
    ASSERT_TRUE(screen().click(tab->cx(), tab->cy()));
    p = s.wait_places([](const Places& p) { return p.find(0, "Button", "nselect Indicators") != nullptr; },
                      seconds(60));
    screen().grab(folder() + "/query-builder.png");
    ASSERT_TRUE(p.taken) << "the start-up query's dialog does not show";
}

// Values typed into a worksheet with the keyboard: the Work Sheet tab
// clicked, a cell clicked, the values typed, each ended by Enter.
TEST_F(StartEnd, ValuesAreTypedIntoAWorksheet) {
    ASSERT_TRUE(world().first) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().first;
    Places p = s.wait_places([](const Places& p) { return p.tab("Work Sheet") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken);
    const gui::Rect* tab = p.tab("Work Sheet");
    ASSERT_TRUE(screen().click(tab->cx(), tab->cy()));
    p = s.wait_places([](const Places& p) { return p.find(0, "GXWND") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no worksheet grid shows";
    const gui::Window* grid = p.find(0, "GXWND");
    // The first cell: a click into the grid, then Ctrl+Home and Home.
    ASSERT_TRUE(screen().click(grid->at.x + grid->at.w / 3, grid->at.y + grid->at.h / 3));
    ASSERT_TRUE(screen().key({"ctrl+Home", "Home"}));
    for (const char* v : kTyped) {
        ASSERT_TRUE(screen().type(v));
        ASSERT_TRUE(screen().key({"Return"}));
    }
    screen().grab(folder() + "/worksheet.png");
}

// SIGTERM (Ctrl+C on scripts/run, a session's end) ends the program as
// its close box does: the shut-down runs (the settings are uploaded, the
// temporary folder emptied, the log's last line written) and the typed
// worksheet is kept for the next start.
TEST_F(StartEnd, SigtermEndsTheProgramCleanly) {
    ASSERT_TRUE(world().first) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().first;
    ASSERT_GT(s.run.pid(), 0);
    ASSERT_EQ(::kill(s.run.pid(), SIGTERM), 0);
    ASSERT_TRUE(s.run.finish()) << s.run.why();
    EXPECT_FALSE(s.run.timed_out());
    EXPECT_EQ(s.run.status(), 0) << s.run.output();
    EXPECT_EQ(s.run.sanitizer_report(), "");
    EXPECT_NE(s.run.debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
    EXPECT_TRUE(settings_uploaded(s)) << "the user's settings were not uploaded";
    EXPECT_EQ(files_in(user() + "/tmp"), std::vector<std::string>{}) << "the temporary folder is not empty";
    EXPECT_FALSE(files_in(user() + "/awsrecovery").empty()) << "the typed worksheet was not kept";
}

// The next start offers the kept worksheet once the start-up is over;
// Yes, clicked, brings the typed values back into a sheet.
TEST_F(StartEnd, TheNextStartOffersTheKeptWorksheet) {
    const std::string gate = folder() + "/gate";
    fs::remove(gate);
    // The drive reads the sheet's cells once the test opens the gate.
    world().second = start(true, "wait file \"" + gate + "\" \"cells\" 500\nwscell 1 1\nwscell 2 1\n");
    ASSERT_TRUE(world().second) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().second;
    login(s, password().substr(0, password().find('\n')));
    welcome(s, false);
    Places p;
    // The downloader offers the demo's outputs again: closed for now.
    p = s.wait_places([](const Places& p) { return p.find(kDownloader) != nullptr; }, seconds(180));
    ASSERT_TRUE(p.taken) << "no Output Downloader\n" << s.run.transcript_now();
    ASSERT_TRUE(screen().key({"Escape"}));
    p = s.wait_places(
        [](const Places& p) {
            const gui::TopLevel* box = msgbox(p);
            return box && box->button("Yes");
        },
        seconds(120));
    ASSERT_TRUE(p.taken) << "no offer of the kept worksheet\n" << s.run.transcript_now();
    EXPECT_EQ(s.transcript_count("Worksheets with unsaved changes were kept when Merovanix last ended (1)"),
              1);
    const gui::Rect* yes = msgbox(p)->button("Yes");
    ASSERT_TRUE(screen().click(yes->cx(), yes->cy()));
    std::ofstream(gate) << "cells\n";
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wscell 2 1 -> ") > 0; }, seconds(60)));
    screen().grab(folder() + "/recovered.png");
    for (int row : {1, 2}) {
        const std::string want = "wscell " + std::to_string(row) + " 1 -> ok \"" + kTyped[row - 1] + "\"";
        EXPECT_EQ(s.transcript_count(want), 1) << want << "\n" << s.run.transcript_now();
    }
    EXPECT_TRUE(files_in(user() + "/awsrecovery").empty()) << "the offered file stays";
}

// An unclean end (SIGKILL) leaves the temporary folder as it was, with the
// CA bundle of this run's server.
TEST_F(StartEnd, AKilledRunLeavesItsFilesBehind) {
    ASSERT_TRUE(world().second) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().second;
    ASSERT_GT(s.run.pid(), 0);
    ASSERT_EQ(::kill(s.run.pid(), SIGKILL), 0);
    ASSERT_TRUE(s.run.finish()) << s.run.why();
    EXPECT_EQ(s.run.status(), 128 + SIGKILL);
    const std::vector<std::string> left = files_in(user() + "/tmp");
    EXPECT_NE(std::find(left.begin(), left.end(), "cacert.crt"), left.end());
}

// The start after it reaches the server after the login: the CA bundle
// left behind names the last run's server (each stand-in has its own
// authority) and is written anew, not trusted.
TEST_F(StartEnd, TheStartAfterAnUncleanEndReachesTheServer) {
    world().third = start(true,
                          "wait rows 1001 1 \"Output Downloader\" 500\n"
                          "wait nodialog \"Output Downloader\" 500\n"
                          "wait ready 300\n");
    ASSERT_TRUE(world().third) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().third;
    login(s, password().substr(0, password().find('\n')));
    welcome(s, false);
    Places p;
    p = s.wait_places([](const Places& p) { return p.find(kDownloader) != nullptr; }, seconds(180));
    ASSERT_TRUE(p.taken) << "no Output Downloader\n" << s.run.transcript_now();
    EXPECT_EQ(s.transcript_count("certificate"), 0) << s.run.transcript_now();
    // Continue, clicked: the road after which the application menu's
    // items were freed under their own click.
    ASSERT_TRUE(
        s.wait_for([&] { return s.transcript_count("wait rows 1001 1 \"Output Downloader\" 500 -> ok") > 0; },
                   seconds(60)));
    p = s.places();
    click(p.find(kContinue, "Button"));
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wait ready 300 -> ok") > 0; }, seconds(300)));
}

// Every item of the application button's menu runs from a real click
// without its action being freed under it: Setting and About open their
// dialogs (About with the one build date, the one the login sent), Exit
// ends the program through its shut-down.
TEST_F(StartEnd, TheApplicationMenuRunsSettingAboutAndExit) {
    ASSERT_TRUE(world().third) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().third;
    app_menu(s, "Setting");
    Places p = s.wait_places(
        [](const Places& p) {
            for (const gui::Window& w : p.windows)
                if (!w.main && w.visible && w.depth == 0) return true;
            return false;
        },
        seconds(60));
    ASSERT_TRUE(p.taken) << "no settings window\n" << s.run.transcript_now();
    screen().grab(folder() + "/settings.png");
    ASSERT_TRUE(screen().key({"Escape"}));
    ASSERT_TRUE(s.wait_places(
                     [](const Places& p) {
                         for (const gui::Window& w : p.windows)
                             if (!w.main && w.visible && w.depth == 0) return false;
                         return true;
                     },
                     seconds(60))
                    .taken);

    app_menu(s, "About");
    p = s.wait_places([](const Places& p) { return p.find(kAbout) != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no About\n" << s.run.transcript_now();
    std::string builddt;
    for (const standin::Recorded& r : s.run.requests_now())
        if (r.field("work") == "lg") builddt = r.field("builddt");
    ASSERT_EQ(builddt.size(), 8u);
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string date = builddt.substr(6, 2) + " " + kMonths[std::stoi(builddt.substr(4, 2)) - 1] + " " +
                             builddt.substr(0, 4);
    EXPECT_EQ(s.transcript_count("text " + std::to_string(kAbout) + " " + std::to_string(kBuildLine) +
                                 " \"Build Date: " + date),
              1)
        << s.run.transcript_now();
    ASSERT_TRUE(screen().key({"Return"}));
    ASSERT_TRUE(s.wait_places([](const Places& p) { return p.find(kAbout) == nullptr; }, seconds(60)).taken);

    app_menu(s, "Exit");
    ASSERT_TRUE(s.wait_for([&] { return s.ended(); }, seconds(120), false)) << "the program did not end";
    ASSERT_TRUE(s.run.finish()) << s.run.why();
    EXPECT_EQ(s.run.status(), 0) << s.run.output();
    EXPECT_EQ(s.run.sanitizer_report(), "");
    EXPECT_NE(s.run.debuglog().find("APPLICATION EXITING NORMALLY"), std::string::npos);
    EXPECT_TRUE(settings_uploaded(s)) << "the user's settings were not uploaded";
    EXPECT_EQ(files_in(user() + "/tmp"), std::vector<std::string>{}) << "the temporary folder is not empty";
}

}  // namespace
