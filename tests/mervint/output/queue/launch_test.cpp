// The popup-alert manager's runs and the notifier launcher: a recording
// program installed in the notifier's place writes what it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "envvar.h"
#include "mfc/wnd/winmsg.h"
#include "link/net/credcopy.h"
#include "link/net/user.h"
#include "output/opqmngr.h"
#include "output/outlaunch.h"
#include "server/standin.h"
#include "settings/cwini.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "dlogfile.h"
#include "textutil/strings.h"
#include "link/ui/ctimers.h"
#include "xdg_env.h"

namespace {

// One start of the recorder.
struct record {
    // The recorder's arguments in order, the program itself first, so the items begin at index 1.
    std::vector<std::string> argv;
    // The working folder and what came through descriptor 3. A start without a credential is
    // expected to give "-" for fd3.
    std::string cwd, fd3;
    std::string item(const std::string& key) const {
        for (const std::string& a : argv)
            if (a.rfind(key + "=", 0) == 0) return a.substr(key.size() + 1);
        return "<none>";
    }
    bool has(const std::string& key) const { return item(key) != "<none>"; }
};

// Splits the record file into starts, one pass over its lines. The file may be read while a
// recorder is still writing, so a start counts once its "end" line is there, and an unfinished one
// at the tail is dropped. Lines with other beginnings are skipped.
std::vector<record> parse(const std::string& text) {
    std::vector<record> out;
    record cur;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        // A last line without a newline is still taken; the next position then lies past the end
        // and the loop stops.
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(at, nl - at);
        at = nl + 1;
        // The argument begins after the word that follows "argv". In "argv 12 l=alice b" the
        // search from position 5 finds the blank at 7, and the rest from 8 is "l=alice b"; later
        // blanks stay in the value.
        if (line.rfind("argv ", 0) == 0)
            cur.argv.push_back(line.substr(line.find(' ', 5) + 1));
        else if (line.rfind("cwd ", 0) == 0)
            cur.cwd = line.substr(4);
        else if (line.rfind("fd3 ", 0) == 0)
            cur.fd3 = line.substr(4);
        else if (line == "end") {
            out.push_back(cur);
            // A fresh record, or the next start would inherit these arguments.
            cur = record{};
        }
    }
    return out;
}

// Points the global folders, the notifier path, the timers and the user at objects of the fixture,
// and puts the globals and settings back afterwards. The order of the members matters: recfile is
// built from dir, and recvar from recfile.
class LaunchTest : public ::testing::Test {
protected:
    mxtest::XdgEnv xdg_;
    mxtest::TempDir dir;
    std::string recfile = dir.file("starts.txt");
    // The recorder is a separate process, so it learns through the environment where to write.
    mxtest::EnvVar recvar{"OUTQ_RECORD", recfile.c_str()};
    ctimers timers;
    cuser user;
    opqmngr mngr;
    // Settings as they were before the test, keyed "section|key".
    std::map<std::string, std::string> saved;
    char oldtmp[cglob::kfolder] = {}, oldwork[cglob::kfolder] = {}, oldexe[cglob::kfolder] = {},
         olduser[cglob::kfolder] = {}, oldnoq[cglob::kfolder] = {};
    int olddlog = 0;
    std::string tmp;

    void SetUp() override {
        // The globals outlive the test, so their values are kept before the first of them is
        // overwritten.
        strncpyz(oldtmp, glob.tmpdir);
        strncpyz(oldwork, glob.workdir);
        strncpyz(oldexe, glob.notifierexe);
        strncpyz(olduser, glob.userdir);
        strncpyz(oldnoq, glob.noqtaskfile);
        olddlog = glob.dlogon;
        // Folders with blanks arrive whole.
        tmp = dir.path() + "/user tmp";
        std::filesystem::create_directories(tmp);
        std::filesystem::create_directories(dir.path() + "/work dir");
        strncpyz(glob.tmpdir, tmp.c_str());
        strncpyz(glob.workdir, (dir.path() + "/work dir").c_str());
        strncpyz(glob.userdir, dir.path().c_str());
        strncpyz(glob.noqtaskfile, (tmp + "/noqtask").c_str());
        strncpyz(glob.notifierexe, OUTQ_RECORDER);
        glob.dlogon = 0;
        // The manager's timer lands in this list, where period() can read it back.
        glob.install(&timers);
        user.setloginid("alice b");
        user.setuid("U1");
        user.setworker("127.0.0.1:4433 x=1");
        glob.install(&user);
        // Tests start without a credential; those that need one set it themselves.
        mx::link::clearcredcopy();
        set("On_Merovanix_Start_Up", "ShowPopupAlerts", "1");
        set("On_Merovanix_Start_Up", "DisableAllNotifications", "0");
        set("On_Merovanix_Start_Up", "PopupAlertsFrequencySecs", "45");
        set("On_Merovanix_Start_Up", "PopupAlertsDisplayTimeSecs", "7");
        set("Connections", "Timeout(minutes)", "6");
        set("Connections", "Con_Timeout(secs)", "20");
        set("Connections", "Verify_Peer", "1");
    }
    void TearDown() override {
        // Timers are stopped and both pointers withdrawn first, because the objects behind them
        // die with the fixture while glob lives on.
        timers.stopall();
        glob.install(static_cast<ctimers*>(nullptr));
        glob.install(static_cast<cuser*>(nullptr));
        for (const auto& [k, v] : saved) {
            // The first bar ends the section name, so a section must not contain one.
            const std::size_t bar = k.find('|');
            winisettext(k.substr(0, bar).c_str(), k.substr(bar + 1).c_str(), v.c_str());
        }
        mx::link::clearcredcopy();
        strncpyz(glob.tmpdir, oldtmp);
        strncpyz(glob.workdir, oldwork);
        strncpyz(glob.notifierexe, oldexe);
        strncpyz(glob.userdir, olduser);
        strncpyz(glob.noqtaskfile, oldnoq);
        glob.dlogon = olddlog;
    }
    // Changes a setting and remembers its old text on the first change alone. A test that sets the
    // frequency to "20" after SetUp's "45" therefore still gets the text from before SetUp back.
    void set(const char* section, const char* key, const char* text) {
        const std::string k = std::string(section) + "|" + key;
        if (!saved.count(k)) {
            char old[2000] = "";
            // A setting that is not found is remembered as empty text.
            if (cwini* item = winifind(section, key)) item->totext(old);
            saved[k] = old;
        }
        winisettext(section, key, text);
    }
    // The current text of a setting, or an empty string when it is not found.
    std::string get(const char* section, const char* key) {
        char text[2000] = "";
        if (cwini* item = winifind(section, key)) item->totext(text);
        return text;
    }
    // One run of the timer's callback: its result.
    int run() { return opqmngr::cbtm(&mngr, opqmngr::ktimer, 1, 0); }
    // The period in milliseconds of the manager's timer. Call it after run() or init(), which put
    // the timer in the list; run() alone is enough.
    unsigned period() const { return timers.at(timers.find(opqmngr::ktimer)).period; }
    // The starts recorded so far, after waiting for n of them.
    std::vector<record> starts(std::size_t n) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<record> r;
        // The file is read before the clock is looked at, so there is at least one read. After ten
        // seconds the result may hold fewer than n starts, and callers check the size themselves.
        while ((r = parse(mxtest::TempDir::read(recfile))).size() < n &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return r;
    }
    // Proves that the runs before started nothing: one run more that must
    // start the recorder (alerts on, the recorder installed, no marker),
    // told apart by its display time, whose record is awaited; the records
    // then hold that start alone. A start of the runs before was made
    // before it, so its record would come first; a check right after those
    // runs could not tell a start that had not written yet.
    void expect_no_earlier_start() {
        set("On_Merovanix_Start_Up", "DisableAllNotifications", "0");
        set("On_Merovanix_Start_Up", "ShowPopupAlerts", "1");
        set("On_Merovanix_Start_Up", "PopupAlertsFrequencySecs", "45");
        set("On_Merovanix_Start_Up", "PopupAlertsDisplayTimeSecs", "9");
        // The runs before may have pointed this at a missing program or left the noqtask file, and
        // either would stop the run that follows.
        strncpyz(glob.notifierexe, OUTQ_RECORDER);
        std::filesystem::remove(glob.noqtaskfile);
        EXPECT_EQ(run(), 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<record> r;
        // Holds r by reference, so each call judges the latest read.
        auto marked = [&r] {
            return std::any_of(r.begin(), r.end(), [](const record& x) { return x.item("d") == "9"; });
        };
        // The comma makes each round read the file first and then test the fresh records.
        while (r = parse(mxtest::TempDir::read(recfile)), !marked() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(marked()) << "the last run started nothing";
        EXPECT_EQ(r.size(), 1u) << mxtest::TempDir::read(recfile);
    }
};

// Turns the frequency text and a number of seconds into timer milliseconds.
TEST(OpqPeriods, FirstPeriodAndCap) {
    const struct {
        const char* text;
        unsigned ms;
    } firsts[] = {
        {"45", 45000},
        {" 45\t", 45000},
        {"", 0},
        {"0", 0},
        {"abc", 40000},
        {"4x", 40000},
        {"-5", 40000},
        {"99999999999999999999999", INT_MAX},
        {"2147484", INT_MAX},
        {"2147483", 2147483000u},
    };
    // Blanks around the number are accepted, and empty text or "0" gives 0. Text that is not a
    // plain number, a sign included, falls back to 40 seconds. The cap lies between the last two
    // rows: 2147483 * 1000 = 2147483000 still fits below INT_MAX (2147483647), while 2147484 *
    // 1000 does not.
    for (const auto& f : firsts) EXPECT_EQ(opqmngr::firstperiod(f.text), f.ms) << f.text;
    // A negative number gives 0 here, whereas the text "-5" above gives the 40 second fallback.
    EXPECT_EQ(opqmngr::periodms(-3), 0u);
    EXPECT_EQ(opqmngr::periodms(30), 30000u);
    // Multiplying this by 1000 would overflow long long, so the cap cannot rest on comparing the
    // finished product.
    EXPECT_EQ(opqmngr::periodms(LLONG_MAX), static_cast<unsigned>(INT_MAX));
}

TEST_F(LaunchTest, ItemsPipeAndPeriod) {
    mx::link::setcredcopy("proxy user", "s3cret pass");
    mxtest::DlogFile log;
    // With dlogon at 0 no "o" item is expected; the next test sets it to 1 and finds the item.
    glob.dlogon = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(period(), 45000u);
    const auto r = starts(1);
    ASSERT_EQ(r.size(), 1u);
    const record& s = r[0];
    // The order is part of the check, since each argument is compared with the key at its place.
    const std::vector<std::string> keys = {"t", "l", "u", "w", "c", "d", "i", "n",
                                           "f", "q", "m", "g", "h", "v", "p"};
    ASSERT_EQ(s.argv.size(), keys.size() + 1);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.argv[i + 1].substr(0, 2), keys[i] + "=");
    EXPECT_EQ(s.item("t"), tmp);
    EXPECT_EQ(s.item("l"), "alice b");
    EXPECT_EQ(s.item("u"), "U1");
    EXPECT_EQ(s.item("w"), "127.0.0.1:4433 x=1");
    EXPECT_EQ(s.item("d"), "7");
    EXPECT_EQ(s.item("i"), dir.path() + "/work dir/local_settings.ini");
    EXPECT_EQ(s.item("f"), "progfile");
    EXPECT_EQ(s.item("q"), "pendstat");
    EXPECT_EQ(s.item("m"), std::to_string(glob.minrate));
    // The setting is in minutes and the item in seconds: 6 * 60 = 360. The connection timeout
    // below is already in seconds and passes unchanged.
    EXPECT_EQ(s.item("g"), "360");
    EXPECT_EQ(s.item("h"), "20");
    EXPECT_EQ(s.item("v"), "1");
    // The argument names just the descriptor; the credential itself is read from fd3 below.
    EXPECT_EQ(s.item("p"), "@fd:3");
    EXPECT_FALSE(s.has("o"));
    // The notifier is started in the caller's current folder, not in the work folder.
    EXPECT_EQ(s.cwd, std::filesystem::current_path().string());
    // The secret is on the pipe only.
    char plain[mx::link::kCredCopy];
    // The pipe carries the scrambled form, which opens to user and password joined by a colon.
    mx::link::credunscramble(plain, sizeof plain, s.fd3.c_str());
    EXPECT_STREQ(plain, "proxy user:s3cret pass");
    const std::string logtext = log.text();
    for (const std::string& a : s.argv) {
        EXPECT_EQ(a.find("s3cret"), std::string::npos);
        // The scrambled form can be turned back, so it must stay out of the arguments and the log
        // just as the plain password must.
        EXPECT_EQ(a.find(mx::link::credcopy()), std::string::npos);
    }
    EXPECT_EQ(logtext.find("s3cret"), std::string::npos);
    EXPECT_EQ(logtext.find(mx::link::credcopy()), std::string::npos);
    EXPECT_NE(logtext.find("opqmngr.cbtm(id[22222] count[1])"), std::string::npos);
    EXPECT_NE(logtext.find("AFTER  "), std::string::npos);
}

TEST_F(LaunchTest, EmptyCredentialAndDebugLogFolder) {
    glob.dlogon = 1;
    EXPECT_EQ(run(), 0);
    const auto r = starts(1);
    ASSERT_EQ(r.size(), 1u);
    // Without a credential the item is an underscore with its quotes as part of the text, and no
    // pipe is handed over.
    EXPECT_EQ(r[0].item("p"), "\"_\"");
    EXPECT_EQ(r[0].item("o"), dir.path());
    EXPECT_EQ(r[0].argv.back().substr(0, 2), "o=");
    EXPECT_EQ(r[0].fd3, "-");
}

TEST_F(LaunchTest, LowFrequencySwitchesAlertsOffOnce) {
    set("On_Merovanix_Start_Up", "PopupAlertsFrequencySecs", "20");
    {
        mxtest::responder box{{mx::modal_kind::message_box, "MEROVANIX ALERTS DISABLED!",
                               "increase the time interval to more than or equal to 30 seconds",
                               mxtest::answer(IDOK)}};
        // 20 is below the limit of 30 seconds, so this run asks for the box and turns the alerts
        // off instead of starting the notifier.
        EXPECT_EQ(run(), 0);
    }
    // The timer keeps the period that was asked for, 20 * 1000, although alerts are now off.
    EXPECT_EQ(period(), 20000u);
    // These two settings are what keeps the later runs quiet.
    EXPECT_EQ(get("On_Merovanix_Start_Up", "DisableAllNotifications"), "1");
    EXPECT_EQ(get("On_Merovanix_Start_Up", "ShowPopupAlerts"), "0");
    // Later runs: no box, nothing started, the period stays.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(period(), 20000u);
    expect_no_earlier_start();
}

TEST_F(LaunchTest, ZeroFrequencyRunsAtOnceThenEveryFortySeconds) {
    set("On_Merovanix_Start_Up", "PopupAlertsFrequencySecs", "0");
    // init() arms the timer with a period of 0, so the first run is due at once.
    EXPECT_EQ(mngr.init(), 0);
    EXPECT_EQ(mngr.started(), 1);
    EXPECT_EQ(period(), 0u);
    {
        mxtest::responder box{
            {mx::modal_kind::message_box, "MEROVANIX ALERTS DISABLED!", "", mxtest::answer(IDOK)}};
        EXPECT_EQ(run(), 0);
    }
    // The run replaces the period of 0 by 40 seconds, or the timer would stay due without pause.
    EXPECT_EQ(period(), 40000u);
    EXPECT_EQ(mngr.fini(), 0);
}

TEST_F(LaunchTest, NotANumberStartsAfterFortySeconds) {
    // The settings file's text, as the user wrote it.
    char oldini[cglob::kfolder];
    // SetUp does not keep this global, so the test saves and restores it itself.
    strncpyz(oldini, glob.settingsini);
    strncpyz(
        glob.settingsini,
        dir.write("local_settings.ini", "[On_Merovanix_Start_Up]\nPopupAlertsFrequencySecs=abc\n").c_str());
    set("On_Merovanix_Start_Up", "PopupAlertsFrequencySecs", "abc");
    EXPECT_EQ(mngr.init(), 0);
    EXPECT_EQ(period(), 40000u);
    mngr.fini();
    strncpyz(glob.settingsini, oldini);
}

TEST_F(LaunchTest, NothingStartsWhileNoqtaskOrDisabledOrMissing) {
    // This is the file noqtaskfile names; being there is enough, as it is empty.
    dir.write("user tmp/noqtask", "");
    EXPECT_EQ(run(), 0);
    // The period is set even when the run starts nothing.
    EXPECT_EQ(period(), 45000u);
    std::filesystem::remove(glob.noqtaskfile);
    set("On_Merovanix_Start_Up", "DisableAllNotifications", "1");
    EXPECT_EQ(run(), 0);
    set("On_Merovanix_Start_Up", "DisableAllNotifications", "0");
    // A notifier that is not installed: one debug line, nothing written.
    const std::string missing = dir.file("not-there");
    strncpyz(glob.notifierexe, missing.c_str());
    mxtest::DlogFile log;
    EXPECT_EQ(run(), 0);
    EXPECT_NE(log.text().find("is not installed"), std::string::npos);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(tmp)) left.push_back(e.path().filename());
    // The noqtask file was removed above, so whatever is found here would have been left by the
    // run.
    EXPECT_TRUE(left.empty());
    expect_no_earlier_start();
}

TEST_F(LaunchTest, ClientInFrontGetsNoAlert) {
    CWnd main, other;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 300, 200), nullptr, 0));
    // Placed to the right of the first window, so the two do not overlap.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(400, 0, 700, 200), nullptr, 0));
    CWnd* oldmain = theapp.m_pMainWnd;
    theapp.m_pMainWnd = &main;
    ::SetForegroundWindow(main.GetSafeHwnd());
    // The change of the foreground window may take effect later, so it is awaited before the run
    // looks at it.
    mxtest::run_until([&] { return ::GetForegroundWindow() == main.GetSafeHwnd(); });
    ASSERT_EQ(::GetForegroundWindow(), main.GetSafeHwnd());
    EXPECT_EQ(run(), 0);
    // The notifiers record themselves as they start: the first one's record
    // is awaited before the second starts, so the order is the runs' order.
    const auto first = starts(1);
    ::SetForegroundWindow(other.GetSafeHwnd());
    mxtest::run_until([&] { return ::GetForegroundWindow() == other.GetSafeHwnd(); });
    EXPECT_EQ(run(), 0);
    const auto r = starts(2);
    // Put back before the ASSERTs below, since a failed one leaves the test at once.
    theapp.m_pMainWnd = oldmain;
    main.DestroyWindow();
    other.DestroyWindow();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(r.size(), 2u);
    // The client's window was in front for the first run and another window for the second; the
    // item tells the two apart.
    EXPECT_EQ(r[0].item("n"), "0");
    EXPECT_EQ(r[1].item("n"), "1");
}

// Items are joined as key, "=" and value with no quoting, so blanks and further equal signs stay
// as they are.
TEST(OutLaunch, ArgumentVectorOrder) {
    outlaunch::items it;
    it.t = "a b";
    it.l = "x y=1";
    it.n = 1;
    it.m = 5000;
    it.g = 300;
    it.h = 30;
    it.v = 1;
    const auto a = outlaunch::argv("/bin/n", it, "@fd:3");
    // The program and 15 items; "o" is left out while it is empty.
    ASSERT_EQ(a.size(), 16u);
    EXPECT_EQ(a[0], "/bin/n");
    EXPECT_EQ(a[1], "t=a b");
    EXPECT_EQ(a[2], "l=x y=1");
    EXPECT_EQ(a[15], "p=@fd:3");
    it.o = "/u";
    // Once set, "o" follows "p" at the very end, so the places of the other items do not move.
    EXPECT_EQ(outlaunch::argv("/bin/n", it, "\"_\"").back(), "o=/u");
}

// The road of an alert: the launcher starts the installed notifier, which
// asks the stand-in about the user's commands, finds a new output and
// leaves the new-outputs marker in the temporary folder; the credential
// travels on its pipe and the notifier takes it.
TEST_F(LaunchTest, InstalledNotifierLeavesTheMarker) {
    mxtest::TempDir fix, srvrun;
    fix.write("users.ini", "[alice b]\npassword=pw\nuid=U1\n");
    standin::Server srv(standin::Options{fix.path(), srvrun.path(), true, {}});
    ASSERT_TRUE(srv.ok()) << srv.error();
    srv.brain().set_logged_in("alice b");
    const long k = srv.brain().add_command("QueryOne");
    // A finished command with output data is what gives the notifier something new to find.
    ASSERT_TRUE(srv.brain().complete(k, {"-work{displaydata} -outdata{|MS1|Company Sheet|t|0}"}));
    // The server the client speaks https to, as a user's: the notifier
    // does the same, trusting the deployment's authority.
    const std::string https = "127.0.0.1:" + std::to_string(srv.port("https"));
    user.setworker(https.c_str());
    dir.write(
        "work dir/local_settings.ini",
        "[Connections]\nProfile1=-type{Direct}\nProfile2=-type{Direct}\n[Server]\nAccessPoint=https://" +
            https + "\nCAFile=" + srv.ca_path() + "\n");
    std::filesystem::create_directories(tmp + "/downloads");
    set("On_Merovanix_Start_Up", "ShowPopupAlerts", "0");
    // The notifier runs as its own process with nobody to answer it, so its dialog and message
    // boxes are answered from this script.
    mxtest::EnvVar responder{
        "MX_TEST_RESPONDER",
        dir.write("responder.txt", "dialog 102 \"\" -> show\nmsgbox * \"\" -> answer IDOK\n").c_str()};
    mxtest::EnvVar lsan{"LSAN_OPTIONS", "suppressions=" MX_LSAN_SUPP};
    strncpyz(glob.notifierexe, MXNOTIFY_EXE);
    mx::link::setcredcopy("proxy user", "s3cret pass");
    // ShowPopupAlerts is 0 here and the notifier is still expected to start.
    // DisableAllNotifications, which SetUp left at 0, is the setting that holds a start back.
    EXPECT_EQ(run(), 0);
    // The name is the one the launcher passes as the "f" item, in the folder passed as "t".
    const std::string marker = tmp + "/progfile";
    // Longer than the wait for the recorder, because the notifier first has to talk to the server
    // over https.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(marker));
    bool asked = false;
    // Each matching request overwrites the result, so the last one decides; it must have come
    // through the https listener with the user's login and uid.
    for (const auto& r : srv.requests())
        if (r.field("type") == "alloutqf")
            asked = r.listener == "https" && r.field("loginid") == "alice b" && r.field("uid") == "U1";
    EXPECT_TRUE(asked);
}

TEST_F(LaunchTest, OutputManagerPaths) {
    copmngr m;
    // Put there so that the check below shows init() clearing it.
    strncpyz(m.outq.lastkey, "12");
    EXPECT_EQ(m.init(), 0);
    // Both queue files are placed in the work folder, whose blank stays in the path.
    EXPECT_EQ(std::string(m.outq.path), dir.path() + "/work dir/outq.txt");
    EXPECT_EQ(std::string(m.repq.path), dir.path() + "/work dir/repq.txt");
    EXPECT_STREQ(m.outq.lastkey, "");
    EXPECT_EQ(m.fini(), 0);
}

}  // namespace
