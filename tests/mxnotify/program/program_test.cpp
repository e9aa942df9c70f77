// The program `mxnotify` as the client's launcher starts it: a child
// process with the launcher's arguments, against the loopback stand-in,
// offscreen, its dialogs recorded by the black-box transcript. Each test
// has its own work folder and its own runtime, configuration and cache
// folders, so the single-instance lock is the test's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "link/net/credcopy.h"
#include "server/standin.h"
#include "tempdir.h"
#include "win32/handles.h"
#include "win32/process.h"

namespace {

using clk = std::chrono::steady_clock;

// The program answers the black-box responder only in test-hook builds;
// without it the transcript stays empty and a message box would wait.
constexpr bool khooks = MX_TEST_HOOKS_ON;

bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

// The expected page is written out here instead of calling the notifier's own function, so the
// program's file is checked against an independent text.
std::string page(int q, int p) {
    return "<html>\n<body bgcolor=\"blue\" scroll=\"no\">\n<div style= \"position:absolute; top: 1px; "
           "left:1px;\">\n"
           "<p align= \"center\"><font face= \"Arial\" color=\"white\" size=2>Queued: " +
           std::to_string(q) + ", Processing: " + std::to_string(p) +
           "</font></p>\n</div>\n</body>\n</html>\n";
}

// Three bytes make 24 bits, cut into four 6-bit indexes into k. A credential of seven bytes gives
// two full groups and one byte over, so 12 characters ending in two padding signs.
std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap to a huge number for an input shorter
    // than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        // Without the casts a byte of 0x80 or more could be sign-extended and spill over its
        // neighbours' bits.
        const unsigned v =
            (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    // One byte left: its 8 bits fill one index and the top of a second, whose low four bits are
    // zero.
    if (i + 1 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        // Two bytes left: 16 bits spread over three indexes, so one padding sign completes the
        // group.
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// The port in sa is 0, so the system picks a free one and getsockname tells which. Closing the
// socket leaves a port with no listener for the unreachable-server test.
int closedport() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

// How a child ended. With done false the wait ran out and the child was killed, so code is not the
// program's own answer; ms counts from the call of wait, not from the start of the process.
struct ended {
    bool done = false;
    DWORD code = 0;
    long ms = 0;
};

class NotifyProgram : public ::testing::Test {
protected:
    mxtest::TempDir fix, run, t, home;
    std::unique_ptr<standin::Server> srv;
    // Path of the settings file that args passes on. Tests that need other settings rewrite the
    // file before they start the program.
    std::string ini;

    // The environment is set in the test process for the child to inherit, so all of it has to be
    // in place before start. The settings come after the server, because they need its ports.
    void SetUp() override {
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U5\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        // A fatal failure here keeps the test body from running against a server that is not up.
        ASSERT_TRUE(srv->ok()) << srv->error();
        srv->brain().set_logged_in("ann");
        ::mkdir(t.file("downloads").c_str(), 0700);
        // XDG_RUNTIME_DIR is meant to be accessible to its owner alone, hence mode 0700.
        for (const char* d : {"run", "config", "cache"}) ::mkdir(home.file(d).c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", home.file("run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", home.file("cache").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("LSAN_OPTIONS", "suppressions=" MX_LSAN_SUPP, 1);
        // The hidden dialog runs as it does for the user; message boxes get OK.
        const std::string script =
            home.write("responder.txt", "dialog 102 \"\" -> show\nmsgbox * \"\" -> answer IDOK\n");
        ::setenv("MX_TEST_RESPONDER", script.c_str(), 1);
        transcript("transcript.txt");
        ini = home.write("local_settings.ini",
                         "[Connections]\nProfile1=-type{Direct}\nProfile2=-type{Direct}\n" + server());
    }
    // The deployment the client reads too: its access point is the
    // stand-in's https listener, trusted through the deployment's CA file,
    // as in a user's demo run.
    std::string server(const std::string& listener = "https") const {
        // Every listener name but "http" gets the https scheme.
        const std::string scheme = listener == "http" ? "http" : "https";
        return "[Server]\nAccessPoint=" + scheme + "://127.0.0.1:" + std::to_string(srv->port(listener)) +
               "\nCAFile=" + srv->ca_path() + "\n";
    }
    // Applies to programs started afterwards; a child already running keeps the name it was given.
    void transcript(const char* name) { ::setenv("MX_TEST_TRANSCRIPT", home.file(name).c_str(), 1); }
    std::string worker() const { return "127.0.0.1:" + std::to_string(srv->port("https")); }

    // The launcher's arguments; extra ones come last and win.
    std::vector<std::string> args(const std::vector<std::string>& extra,
                                  const std::string& folder = "") const {
        // An empty folder stands for the test's own t. The base list asks for no alert and no
        // credential, and tests that want either append another n or p word.
        std::vector<std::string> a = {MXNOTIFY_EXE,    "t=" + (folder.empty() ? t.path() : folder),
                                      "l=ann",         "u=U5",
                                      "w=" + worker(), "c=Profile1",
                                      "d=5",           "i=" + ini,
                                      "n=0",           "f=newout",
                                      "q=qpage",       "m=5000",
                                      "g=10",          "h=5",
                                      "v=1",           "p=\"_\""};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    // Returns null when the program cannot be started. A valid handle is the caller's until it is
    // passed to wait.
    static HANDLE start(const std::vector<std::string>& argv, const win32::spawn_options& o = {}) {
        return win32::spawn(argv, o);
    }
    // Takes over the handle and closes it, so the caller must not use it again. A child that
    // overruns the timeout is terminated, so that it does not outlive its test holding the lock.
    static ended wait(HANDLE h, int timeout_ms) {
        ended e;
        const auto t0 = clk::now();
        e.done = WaitForSingleObject(h, static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
        e.ms =
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(clk::now() - t0).count());
        if (!e.done) TerminateProcess(h, 9);
        // The exit code has to be fetched while the handle is still open.
        GetExitCodeProcess(h, &e.code);
        CloseHandle(h);
        return e;
    }
    // If the start fails, the default result with done false goes back, and the caller's own check
    // of done then stops the test.
    ended runonce(const std::vector<std::string>& extra, int timeout_ms = 30000) {
        HANDLE h = start(args(extra));
        EXPECT_NE(h, nullptr);
        return h ? wait(h, timeout_ms) : ended{};
    }
    // Fixes the replies to both key requests. The values return in the archive request: 41 and 7
    // become "-cmdkey[41]~-aggcmdkey[7]". A failed ASSERT in here leaves only this helper, not the
    // test that called it.
    void keys(const char* plain, const char* agg) {
        std::string err;
        ASSERT_TRUE(srv->add_rules_text(std::string("rule\nfield type cmdkey\nbody CMDKEY=") + plain +
                                            "\nrule\nfield type aggcmdkey\nbody CMDKEY=" + agg + "\n",
                                        &err))
            << err;
    }
};

TEST_F(NotifyProgram, QueuedCommandWritesThePage) {
    srv->brain().add_command("QueryOne");
    keys("41", "7");
    // A leftover from an earlier empty check; finding a queued command has to remove it.
    t.write("noqtask", "");
    const ended e = runonce({});
    ASSERT_TRUE(e.done);
    EXPECT_EQ(e.code, 0u);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), page(1, 0));
    EXPECT_FALSE(exists(t.file("newout")));
    EXPECT_FALSE(exists(t.file("noqtask")));
    const auto reqs = srv->requests();
    // A fatal check, since the lines below index the first three requests.
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].field("type"), "cmdkey");
    EXPECT_EQ(reqs[1].field("type"), "aggcmdkey");
    EXPECT_EQ(reqs[2].field("type"), "alloutqf");
    EXPECT_EQ(reqs[2].field("guide"), "-cmdkey[41]~-aggcmdkey[7]");
    for (const auto& r : reqs) {
        EXPECT_EQ(r.field("loginid"), "ann");
        EXPECT_EQ(r.field("uid"), "U5");
    }
    // No alert was asked for: no window but the hidden dialog.
    if (!khooks) return;
    const std::string tr = mxtest::TempDir::read(home.file("transcript.txt"));
    // The text the alert test requires has to be absent here.
    EXPECT_EQ(tr.find("created 333"), std::string::npos) << tr;
}

TEST_F(NotifyProgram, NewOutputsShowTheAlertForItsTime) {
    // Completing the command takes it out of the queue, so the alert is expected to report 0
    // queued, 0 running and 1 new output.
    const long k = srv->brain().add_command("QueryOne");
    srv->brain().complete(k, {"-work{x} -outdata{MS1}"});
    const ended e = runonce({"n=1", "d=1"});
    ASSERT_TRUE(e.done);
    EXPECT_EQ(e.code, 0u);
    // d=1 shows the alert for 1000 ms. The bound is a little lower because the clock in wait
    // starts only after the process does.
    EXPECT_GE(e.ms, 900);
    EXPECT_TRUE(exists(t.file("newout")));
    EXPECT_FALSE(exists(t.file("qpage")));
    if (!khooks) return;
    const std::string tr = mxtest::TempDir::read(home.file("transcript.txt"));
    EXPECT_NE(tr.find("created 333"), std::string::npos) << tr;
    EXPECT_NE(tr.find("1011 \"Queries in queue @Server: 0\\nQuery in progress: 0\\nNew Outputs: 1\""),
              std::string::npos)
        << tr;
}

TEST_F(NotifyProgram, SecondRunEndsAtOnce) {
    srv->brain().add_command("QueryOne");
    std::string err;
    // Holding the first reply for 6 seconds keeps the first run, and with it the lock, alive while
    // the second one starts.
    ASSERT_TRUE(srv->add_rules_text("rule\nfield type cmdkey\ndelay 6000\nbody CMDKEY=\n", &err)) << err;
    HANDLE first = start(args({}));
    ASSERT_NE(first, nullptr);
    // The first request shows that the first run is under way. Without this wait the second
    // process might take the lock first and the roles would be swapped.
    ASSERT_TRUE(srv->wait_requests(1, clk::now() + std::chrono::seconds(20)));
    // A separate work folder means that a status file found in it could come only from the second
    // run.
    mxtest::TempDir t2;
    ::mkdir(t2.file("downloads").c_str(), 0700);
    // The second process records to its own file, so the two transcripts do not mix.
    transcript("second.txt");
    const ended second = wait(start(args({}, t2.path())), 20000);
    ASSERT_TRUE(second.done);
    EXPECT_EQ(second.code, 0u);
    EXPECT_LT(second.ms, 5900);  // before the first run's reply came
    // Still the first run's single request: the second sent nothing, and the first is waiting for
    // its reply.
    EXPECT_EQ(srv->requests().size(), 1u);
    EXPECT_FALSE(exists(t2.file("noqtask")));
    EXPECT_FALSE(exists(t2.file("qpage")));
    // The first run must be unharmed by the second: once the delay is over it finishes and writes
    // its page.
    const ended e = wait(first, 30000);
    ASSERT_TRUE(e.done);
    EXPECT_EQ(e.code, 0u);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), page(1, 0));
}

// The worker is spoken to in the scheme of the client's access point: over
// https (whatever the maker's domain) trusting the built-in bundle plus
// the deployment's CA file, written as "<t>/cacert.crt"; plain http only
// behind a plain http loopback access point.
TEST_F(NotifyProgram, SchemeOfTheClientsAccessPoint) {
    // The middle row makes the worker's host the maker domain as well, to show that this does not
    // change the scheme.
    const struct {
        const char* listener;
        const char* maker;
    } cases[] = {{"https", ""}, {"https", "MakerDomain=127.0.0.1\n"}, {"http", ""}};
    const std::string ca = mxtest::TempDir::read(srv->ca_path());
    ASSERT_FALSE(ca.empty());
    std::size_t seen = 0;
    for (const auto& c : cases) {
        // Each row adds a command and none is completed, so the last run finds three queued, as
        // the final page check expects.
        srv->brain().add_command("QueryOne");
        // The maker line follows the text from server() and therefore falls into the [Server]
        // section.
        ini = home.write("local_settings.ini",
                         "[Connections]\nProfile1=-type{Direct}\n" + server(c.listener) + c.maker);
        ::unlink(t.file("cacert.crt").c_str());
        // The worker must match the listener of this row, so it overrides the https one from args.
        // The CA file was deleted just before, so one found afterwards was written by this run.
        const ended e = runonce({"w=127.0.0.1:" + std::to_string(srv->port(c.listener))});
        ASSERT_TRUE(e.done);
        EXPECT_EQ(e.code, 0u);
        const auto reqs = srv->requests();
        ASSERT_EQ(reqs.size(), seen + 3) << c.listener << " " << c.maker;
        for (; seen < reqs.size(); ++seen) {
            EXPECT_EQ(reqs[seen].listener, c.listener) << c.maker;
        }
        if (std::string(c.listener) == "https") {
            // A search, not a comparison, because the deployment's authority is only part of the
            // file.
            EXPECT_NE(mxtest::TempDir::read(t.file("cacert.crt")).find(ca), std::string::npos);
        }
    }
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), page(3, 0));
}

// A work folder that is a link, or missing, ends the run before anything
// is sent or written.
TEST_F(NotifyProgram, BadWorkFolderTouchesNothing) {
    // With a command waiting, a run that wrongly went ahead would leave a page behind and be
    // noticed.
    srv->brain().add_command("QueryOne");
    // The link leads to the real work folder, so following it would show as files in t, which is
    // checked below.
    ASSERT_EQ(::symlink(t.path().c_str(), home.file("link").c_str()), 0);
    for (const std::string& folder : {home.file("link"), home.file("missing")}) {
        HANDLE h = start(args({}, folder));
        ASSERT_NE(h, nullptr);
        const ended e = wait(h, 20000);
        ASSERT_TRUE(e.done);
        // A refused folder also ends with 0, so the exit code says nothing here; the requests and
        // files do.
        EXPECT_EQ(e.code, 0u);
    }
    EXPECT_TRUE(srv->requests().empty());
    EXPECT_FALSE(exists(t.file("qpage")));
    EXPECT_FALSE(exists(t.file("noqtask")));
    EXPECT_FALSE(exists(home.file("missing")));
}

// A failed check leaves the last known state: the client keeps checking.
TEST_F(NotifyProgram, UnreachableServerChangesNoStatusFile) {
    // The text is unlike any page the program writes, so even a rewrite with fresh counts would
    // show.
    t.write("qpage", "last page");
    t.write("newout", "");
    // The short limits let the failing check end quickly instead of using the 10 and 5 seconds of
    // args.
    const ended e = runonce({"w=127.0.0.1:" + std::to_string(closedport()), "g=2", "h=1"});
    ASSERT_TRUE(e.done);
    EXPECT_EQ(e.code, 0u);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), "last page");
    EXPECT_TRUE(exists(t.file("newout")));
    EXPECT_FALSE(exists(t.file("noqtask")));
}

TEST_F(NotifyProgram, DebugLog) {
    srv->brain().add_command("QueryOne");
    ended e;
    if (khooks) {
        // A log folder that cannot hold the file: the message, and the run goes on.
        const std::string notafolder = home.write("plain", "x");
        // The log folder is a regular file, so no file can be created beneath it. This part needs
        // the test hooks, because otherwise nobody would answer the message box.
        e = runonce({"o=" + notafolder});
        ASSERT_TRUE(e.done);
        EXPECT_EQ(e.code, 0u);
        const std::string tr = mxtest::TempDir::read(home.file("transcript.txt"));
        EXPECT_NE(tr.find("Unable to create log file at :\\n" + notafolder + "/mvqtalklog.txt."),
                  std::string::npos)
            << tr;
        // The page proves that the check still ran after the message was answered.
        EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), page(1, 0));
    }

    ::mkdir(home.file("user").c_str(), 0700);
    e = runonce({"o=" + home.file("user")});
    ASSERT_TRUE(e.done);
    const std::string log = mxtest::TempDir::read(home.file("user/mvqtalklog.txt"));
    EXPECT_NE(log.find("BUILD DATE: "), std::string::npos) << log;
    EXPECT_NE(log.find("Created on "), std::string::npos) << log;
}

// The proxy credential comes on descriptor 3: it reaches the proxy, never
// the command line or the log.
TEST_F(NotifyProgram, CredentialOnDescriptor3) {
    srv->brain().add_command("QueryOne");
    // args selects Profile1, so this setting sends the run through the authenticating proxy.
    ini = home.write("local_settings.ini",
                     "[Connections]\nProfile1=-type{Authenticated} -ip{127.0.0.1} -port{" +
                         std::to_string(srv->port("proxy")) + "}\nProfile2=-type{Direct}\n" + server());
    standin::ProxyConfig pc;
    pc.mode = standin::ProxyAuth::basic;
    pc.user = "pu";
    pc.password = "pw!x";
    srv->set_proxy(pc);
    std::string err;
    // The rule serves one archive reply with a single queued record, which leads to the same page
    // as the command added above. Its delay of 1500 ms keeps the program alive while its command
    // line is read.
    ASSERT_TRUE(srv->add_rules_text(
        "rule\nfield type alloutqf\ndelay 1500\ntimes 1\n"
        "zip-member pendnoutq.txt SOCU\\nstatus=IN_QUEUE\\nEOCU\\n\ntype application/zip\n",
        &err))
        << err;
    ::mkdir(home.file("user").c_str(), 0700);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    win32::spawn_options o;
    // The child gets the pipe's read end as its descriptor 3, the number that the p word names.
    o.fds = {{3, fds[0]}};
    HANDLE h = start(args({"p=@fd:3", "o=" + home.file("user")}), o);
    ASSERT_NE(h, nullptr);
    ::close(fds[0]);
    char scrambled[mx::link::kCredCopy];
    mx::link::credscramble(scrambled, sizeof scrambled, "pu:pw!x");
    // The program reads the descriptor to its end, so the close after this write is what lets it
    // go on.
    ASSERT_GT(::write(fds[1], scrambled, std::strlen(scrambled)), 0);
    ::close(fds[1]);
    // The running program's command line (read once its own is in place;
    // the queue reply is held back meanwhile).
    const std::string proc = "/proc/" + std::to_string(GetProcessId(h)) + "/cmdline";
    std::string cmdline;
    // Up to 100 tries 10 ms apart, about one second and so within the delayed reply. Just after
    // the start, the entry may not yet show the program's own arguments.
    for (int i = 0; i < 100 && cmdline.find("p=@fd:3") == std::string::npos; ++i) {
        if (i) ::usleep(10000);
        cmdline = mxtest::TempDir::read(proc);
    }
    EXPECT_NE(cmdline.find("p=@fd:3"), std::string::npos);
    EXPECT_EQ(cmdline.find("pw!x"), std::string::npos);
    // The scrambled form has to stay off the command line too, since it can be turned back into
    // the plain text.
    EXPECT_EQ(cmdline.find(scrambled), std::string::npos);
    const ended e = wait(h, 30000);
    ASSERT_TRUE(e.done);
    EXPECT_EQ(e.code, 0u);
    // One matching request is enough: an HTTP client may first ask without credentials and send
    // them only after the proxy demands them.
    bool authorised = false;
    for (const auto& r : srv->requests())
        if (r.listener == "proxy" && r.header("Proxy-Authorization") == "Basic " + base64("pu:pw!x"))
            authorised = true;
    EXPECT_TRUE(authorised);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qpage")), page(1, 0));
    const std::string log = mxtest::TempDir::read(home.file("user/mvqtalklog.txt"));
    // Checked first, because the password's absence from an empty log would prove nothing.
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("pw!x"), std::string::npos);
}

}  // namespace
