// The application's message filter, the inactivity count, session expiry
// (both answers), the restart and the closing of the view units.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "mfc/wnd/qtbridge.h"
#include "settings/cwini.h"
#include "link/ui/ctimers.h"

namespace {

using apptest::AppTest;
using mx::modal_kind;

// Reads a setting back as text. The zeroed buffer makes an unknown key come back as an empty
// string, so a missing item and an empty one look the same to the caller.
std::string setting(const char* section, const char* key) {
    char buf[200] = {};
    if (cwini* item = winifind(section, key)) item->totext(buf, sizeof buf, nullptr);
    return buf;
}

// Destroyed units per kind, through a registry entry of the kind.
struct unitlog {
    // Kind names in the order the units were destroyed. The log is one static object for the whole
    // process, so SetUp has to clear it before each test.
    std::vector<std::string> destroyed;
};
unitlog& log() {
    static unitlog l;
    return l;
}
// Stands in for a real kind's registry entry. destroy() ignores the unit it is given and notes
// only the entry's own name, which is why the dummy address from walkunits() is enough as a unit.
struct recorder : crtc {
    recorder(crtc** list, const char* name) : crtc(list, name, 0) {}
    int destroy(cvu::cv*) noexcept override {
        log().destroyed.emplace_back(name());
        return 0;
    }
};
// The array is static so that the entries are built once, on the first call, and stay alive for
// later tests; calling this from each SetUp adds nothing more.
void registerkinds() {
    static recorder kinds[] = {{&rtcout, "Company Sheet"},       {&rtcout, "Index Sheet"},
                               {&rtcout, "Aggregates Sheet"},    {&rtcout, "Aggregate Indicator Sheet"},
                               {&rtcout, "Text Sheet"},          {&rtcaws, "WS Sheet"},
                               {&rtcqd, "Dividend Declarations"}};
    (void)kinds;
}

// The output service with units in three lists.
struct units : apptest::classes<svcoutput> {
    std::vector<std::string> walked;
    // Hands the visitor one dummy address for every unit; only the kind name tells them apart.
    // "Unknown Sheet" has no entry in registerkinds(), so the walk also covers a kind that cannot
    // be found there.
    int walkunits(const char* list, unitvisit fn, void* data) override {
        walked.emplace_back(list);
        static char unit;
        auto* u = reinterpret_cast<cvu::cv*>(&unit);
        std::vector<const char*> kinds;
        if (std::strcmp(list, "outdu") == 0)
            kinds = {"Company Sheet", "Text Sheet", "Index Sheet", "Unknown Sheet"};
        if (std::strcmp(list, "awsdu") == 0) kinds = {"WS Sheet"};
        if (std::strcmp(list, "qddu") == 0) kinds = {"Dividend Declarations"};
        for (const char* k : kinds) fn(data, u, k);
        return static_cast<int>(kinds.size());
    }
};

// A main window that records the close it is sent.
class closerec : public CWnd {
public:
    // Goes up only when the posted WM_CLOSE is dispatched, so a test must pump before reading it.
    // The handler does not destroy the window, which leaves that to TearDown.
    int closes = 0;
    afx_msg void OnClose() { ++closes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(closerec, CWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class Session : public AppTest {
protected:
    units out;
    closerec main;
    ctimers timers;  // the service the expiry stops (not the process's)
    CWnd* saved = nullptr;
    void SetUp() override {
        AppTest::SetUp();
        registerkinds();
        log().destroyed.clear();
        // An expired session refuses every further message, so a flag left over from an earlier
        // test would make all counts return 1.
        glob.expired = 0;
        app.inactivity = 0;
        // Starts as "1" so that both the switch to "0" during the expiry box and the return to "1"
        // afterwards can be seen.
        winisettext("On_Merovanix_Start_Up", "ShowPopupAlerts", "1");
        std::snprintf(glob.settingsini, sizeof glob.settingsini, "%s", folder("settings.ini").c_str());
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        // Must be in place before a test lets the session expire, because the expiry stops
        // whichever timer service is installed.
        glob.install(&timers);
        saved = app.m_pMainWnd;
        app.m_pMainWnd = &main;
    }
    // The application gets its old main window back before this one is destroyed, and the cast
    // picks the install() overload for timers. The quit flag is cleared because a quit posted by
    // one test would still be pending in the next.
    void TearDown() override {
        app.m_pMainWnd = saved;
        glob.install(static_cast<ctimers*>(nullptr));
        if (main.m_hWnd) main.DestroyWindow();
        glob.expired = 0;
        app.inactivity = 0;
        mx::clear_quit();
        AppTest::TearDown();
    }
    // Calls the filter directly, without the message queue. The result is 0 while the session runs
    // and 1 once it has expired.
    int count(UINT message) {
        MSG m{};
        m.hwnd = main.m_hWnd;
        m.message = message;
        return app.countmessage(&m);
    }
};

TEST_F(Session, MessagesCountOrReset) {
    const struct {
        UINT message;
        bool resets;
    } rows[] = {{WM_KEYDOWN, true},     {WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, true},
                {WM_RBUTTONDOWN, true}, {WM_RBUTTONUP, true},   {WM_MBUTTONUP, true},
                {WM_MOUSEWHEEL, true},  {WM_MOUSEMOVE, false},  {WM_MBUTTONDOWN, false},
                {WM_SYSKEYDOWN, false}, {WM_TIMER, false},      {WM_PAINT, false},
                {WM_USER + 5, false},   {WM_KEYUP, false}};
    // Each row starts from 7, so a reset gives 0 and a counted message gives 8. The middle button
    // resets on its release but not on its press, and a system key press only counts.
    for (const auto& r : rows) {
        app.inactivity = 7;
        EXPECT_EQ(count(r.message), 0);
        EXPECT_EQ(app.inactivity, r.resets ? 0 : 8) << r.message;
    }
    // A missing message is counted.
    app.inactivity = 7;
    EXPECT_EQ(app.countmessage(nullptr), 0);
    EXPECT_EQ(app.inactivity, 8);
}

TEST_F(Session, InactivityStartRecordedOnFirstCount) {
    glob.expirytext[0] = '\0';
    app.inactivity = 0;
    count(WM_MOUSEMOVE);
    EXPECT_EQ(app.inactivity, 1);
    // The text was emptied above, so finding " at " shows that the step from 0 to 1 wrote the
    // start time.
    const std::string start = glob.expirytext;
    EXPECT_NE(start.find(" at "), std::string::npos) << start;
    // 4,499,999 counted and then a key: no expiry, the count starts again.
    app.inactivity = cwinappex::kexpirycount - 1;
    // One more counted message would reach the limit; the key resets the count instead of adding
    // to it.
    count(WM_KEYDOWN);
    EXPECT_EQ(glob.expired, 0);
    EXPECT_EQ(app.inactivity, 0);
}

// Without a main window the filter returns 0 and leaves the count at 3; it only writes the trace
// line.
TEST_F(Session, NoMainWindowCountsNothing) {
    apptest::logfile trace;
    app.m_pMainWnd = nullptr;
    app.inactivity = 3;
    EXPECT_EQ(app.countmessage(nullptr), 0);
    EXPECT_EQ(app.inactivity, 3);
    EXPECT_NE(trace.text().find("MAINFRAME NO LONGER EXISTS!"), std::string::npos);
}

// Posted messages through the platform's filter: mouse moves count, a
// press resets, a middle-button down counts; the last count expires the
// session; No closes the units and posts the close and the quit.
TEST_F(Session, ExpiryAnsweredNo) {
    apptest::logfile trace;
    // Keeps the value "unset" if the box never appears, so a callback that did not run cannot pass
    // for "0".
    std::string popups = "unset";
    mxtest::responder r(
        {{modal_kind::message_box, "", "Your Merovanix Session has Expired due to inactivity since\n[",
          mxtest::run([&](HWND box) {
              // Has to be read inside the callback, while the box is open, since the setting is
              // back at "1" by the time the count returns.
              popups = setting("On_Merovanix_Start_Up", "ShowPopupAlerts");
              mxtest::click(box, IDNO);
          }),
          -1, MB_YESNO | MB_ICONSTOP}});
    // The mouse move brings the count to the limit less 3, then the press sets it to 0.
    app.inactivity = cwinappex::kexpirycount - 4;
    main.PostMessage(WM_MOUSEMOVE);
    main.PostMessage(WM_LBUTTONDOWN);
    mxtest::pump();
    EXPECT_EQ(app.inactivity, 0) << "the press reset the count";
    // From the limit less 2, the move and the middle-button press are the two counts that reach
    // the limit, so the box opens inside this pump.
    app.inactivity = cwinappex::kexpirycount - 2;
    main.PostMessage(WM_MOUSEMOVE);
    main.PostMessage(WM_MBUTTONDOWN);
    mxtest::pump();
    EXPECT_EQ(glob.expired, 1);
    EXPECT_EQ(popups, "0") << "no popup alerts while the box shows";
    EXPECT_EQ(setting("On_Merovanix_Start_Up", "ShowPopupAlerts"), "1");
    EXPECT_EQ(timers.exiting(), 1) << "the timer service stopped";
    // "Text Sheet" is walked and has a registry entry, yet it is not among the destroyed units;
    // "Unknown Sheet" has no entry at all.
    const std::vector<std::string> want = {"Company Sheet", "Index Sheet", "WS Sheet",
                                           "Dividend Declarations"};
    EXPECT_EQ(log().destroyed, want);
    EXPECT_EQ(out.walked, (std::vector<std::string>{"outdu", "awsdu", "qddu"}));
    mxtest::pump();
    EXPECT_EQ(main.closes, 1);
    EXPECT_TRUE(mx::quit_pending(nullptr));
    EXPECT_NE(trace.text().find("Merovanix Session terminated at "), std::string::npos);
    // Expired is final: nothing is counted, nothing pre-translated.
    const int n = app.inactivity;
    EXPECT_EQ(count(WM_MOUSEMOVE), 1);
    EXPECT_EQ(count(WM_KEYDOWN), 1);
    EXPECT_EQ(app.inactivity, n);
    MSG m{};
    m.hwnd = main.m_hWnd;
    m.message = WM_KEYDOWN;
    EXPECT_FALSE(app.PreTranslateMessage(&m));
}

// Yes: the program starts itself with the original arguments one by one,
// without the login switch, in the working folder, and this one closes.
TEST_F(Session, ExpiryAnsweredYesRestarts) {
    mxtest::TempDir dir;
    const std::string prog = dir.file("restarted.sh"), out = dir.file("argv.txt");
    {
        std::ofstream f(prog);
        // The script writes its arguments and folder to a .part file and renames it at the end, so
        // the output file exists only once it is complete.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".part'\npwd >> '"
          << out << ".part'\nmv '" << out << ".part' '" << out << "'\n";
    }
    ::chmod(prog.c_str(), 0755);
    std::snprintf(app.restartprogram, sizeof app.restartprogram, "%s", prog.c_str());
    std::snprintf(glob.workdir, sizeof glob.workdir, "%s", dir.path().c_str());
    // Of these, /d, /s and "/r 1" are passed on. The program name is left out, and so are both w
    // arguments, whatever their case and whether they begin with a slash or a dash. "/r 1" must
    // arrive as one argument, space included.
    char a0[] = "merovanix", a1[] = "/d", a2[] = "/s", a3[] = "/wdemo:secret", a4[] = "-Wx", a5[] = "/r 1";
    char* args[] = {a0, a1, a2, a3, a4, a5, nullptr};
    const int oldc = __argc;
    char** oldv = __argv;
    __argc = 6;
    __argv = args;
    mxtest::responder r(
        {{modal_kind::message_box, "", "Would you like to Restart Merovanix?", mxtest::answer(IDYES)}});
    app.inactivity = cwinappex::kexpirycount - 1;
    count(WM_MOUSEMOVE);
    // Put back before the first ASSERT, which could leave the test early with __argv pointing at
    // these local arrays.
    __argc = oldc;
    __argv = oldv;
    app.restartprogram[0] = '\0';
    // The restarted program is a separate process, so its output has to be waited for.
    ASSERT_TRUE(mxtest::run_until([&] { return std::filesystem::exists(out); }, 5000));
    EXPECT_EQ(mxtest::TempDir::read(out), "/d\n/s\n/r 1\n" + dir.path() + "\n");
    EXPECT_EQ(log().destroyed.size(), 4u) << "the units close as well";
    mxtest::pump();
    EXPECT_EQ(main.closes, 1);
    EXPECT_TRUE(mx::quit_pending(nullptr));
}

// A program that cannot be started: logged, and the client closes all
// the same.
TEST_F(Session, RestartFailureStillCloses) {
    apptest::logfile trace;
    std::snprintf(app.restartprogram, sizeof app.restartprogram, "%s", folder("missing/program").c_str());
    // Called directly, with no expiry box, so the closing seen below belongs to restart() itself
    // and does not depend on the start succeeding.
    app.restart();
    app.restartprogram[0] = '\0';
    EXPECT_NE(trace.text().find("Restart failed"), std::string::npos);
    EXPECT_EQ(log().destroyed.size(), 4u);
    mxtest::pump();
    EXPECT_EQ(main.closes, 1);
}

}  // namespace
