// Roads through the start-up: the single-instance lock (given up, or
// released during the waits), a working folder that cannot be written, /g,
// and the connection dialog's three answers after a failed probe.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "envvar.h"
#include "core/cglob.h"
#include "chtfile/ctchtfile.h"
#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/mutex.h"
#include "win32/process.h"

namespace {

using apptest::AppTest;
using mx::modal_kind;
namespace fs = std::filesystem;

// The main window's service: the main frame, a login dialog that records
// its calls, the start-up query.
struct mainwnd : apptest::classes<svcmainwnd> {
    int logins = 0;
    int loginanswer = IDCANCEL;
    std::vector<std::string> queries;
    CFrameWnd* newmainframe() override { return new apptest::mainframe; }
    int logindialog(CWnd*) override {
        ++logins;
        return loginanswer;
    }
    int startquery(CFrameWnd*, const char* title) override {
        queries.emplace_back(title);
        return 0;
    }
};

int pauses = 0;
std::function<void()> onpause;

class StartUp : public AppTest {
protected:
    // The instance lock lives under the runtime folder: one of this test's
    // own, so start-up tests running in parallel processes never share it.
    mxtest::TempDir rundir;
    mxtest::EnvVar runtime{"XDG_RUNTIME_DIR", rundir.path().c_str()};
    mainwnd mw;
    mxtest::TempDir work;
    std::string oldcwd = fs::current_path().string();
    std::vector<std::string> args{"merovanix"};
    std::vector<char*> argv;
    int oldargc = __argc;
    char** oldargv = __argv;

    void SetUp() override {
        AppTest::SetUp();
        app.m_pMainWnd = nullptr;
        app.settingsloaded = 0;
        pauses = 0;
        onpause = nullptr;
        app.lockpause = [](unsigned) {
            ++pauses;
            if (onpause) onpause();
        };
        app.lockwaitms = 1;
        fs::current_path(work.path());
    }
    void TearDown() override {
        if (app.lock) CloseHandle(static_cast<HANDLE>(app.lock));
        app.lock = nullptr;
        app.lockpause = nullptr;
        app.lockwaitms = 5000;
        if (app.m_pMainWnd && app.m_pMainWnd != frame && app.m_pMainWnd->m_hWnd)
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        mxtest::pump();
        __argc = oldargc;
        __argv = oldargv;
        fs::current_path(oldcwd);
        app.cmdinfo = CCmdLineInfo();
        app.takeswitches();
        app.exitcode = 0;
        AppTest::TearDown();
    }
    BOOL start(std::initializer_list<const char*> switches = {}) {
        for (const char* s : switches) args.emplace_back(s);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        __argc = static_cast<int>(args.size());
        __argv = argv.data();
        app.cmdinfo = CCmdLineInfo();
        return app.InitInstance();
    }
    // A second process holding the lock until killed.
    static HANDLE holdlock() {
        const std::string path = win32::lock_dir() + "/" + theapp.mutexname + ".lock";
        // The sleeper lets go of the test's output, so that the test's end
        // does not wait for it after the holder is killed.
        HANDLE h =
            win32::spawn({"flock", "-o", path, "sh", "-c", "exec sleep 30 </dev/null >/dev/null 2>&1"});
        // Held once this process's own try fails (a loaded machine may take
        // a while to start the holder).
        for (int i = 0; i < 1000; ++i) {
            HANDLE probe = CreateMutexA(nullptr, TRUE, theapp.mutexname);
            const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
            CloseHandle(probe);
            if (held) break;
            ::usleep(10000);
        }
        return h;
    }
    static void release(HANDLE h) {
        TerminateProcess(h, 1);
        WaitForSingleObject(h, 5000);
        CloseHandle(h);
        // Free once the system has closed the holder's descriptors, which a
        // loaded machine may do a moment after the process is gone.
        for (int i = 0; i < 500; ++i) {
            HANDLE probe = CreateMutexA(nullptr, TRUE, theapp.mutexname);
            const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
            CloseHandle(probe);
            if (!held) break;
            ::usleep(10000);
        }
    }
};

TEST_F(StartUp, ProfilesOnlyEndsAfterTheDialog) {
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), 376}});
    EXPECT_FALSE(start({"/g"}));
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(app.settingsloaded, 1);
    EXPECT_EQ(app.ExitInstance(), 0) << "/g is a normal end";
    EXPECT_TRUE(fs::exists(work.file("local_settings.ini")));
    EXPECT_EQ(std::string(glob.workdir), work.path());
}

TEST_F(StartUp, LockReleasedDuringTheWaits) {
    HANDLE holder = holdlock();
    onpause = [&] {
        if (pauses == 2) release(holder);
    };
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), 376}});
    EXPECT_FALSE(start({"/g"}));
    EXPECT_EQ(pauses, 2) << "went on after the try that followed the release";
    EXPECT_TRUE(win32::mutex_held(static_cast<HANDLE>(app.lock)));
}

TEST_F(StartUp, LockHeldGivesUpAfterSixWaits) {
    HANDLE holder = holdlock();
    EXPECT_FALSE(start({"/g"}));  // no dialog: the strict responder would fail
    release(holder);
    EXPECT_EQ(pauses, 7) << "six waits and the failure text's pause";
    EXPECT_EQ(app.lock, nullptr);
    EXPECT_EQ(app.settingsloaded, 0) << "nothing after the lock ran";
    EXPECT_EQ(app.ExitInstance(), 1);
}

TEST_F(StartUp, WorkingFolderNotWritable) {
    // A folder in which nobody can create a file.
    fs::current_path("/proc/self");
    mxtest::responder r(
        {{modal_kind::message_box, "", "] Working Directory Is Write protected !!!", mxtest::answer(IDOK)}});
    EXPECT_FALSE(start());
    EXPECT_EQ(app.settingsloaded, 0);
    EXPECT_EQ(app.ExitInstance(), 1);
}

// The probe fails (nothing answers at the deployment's addresses): the
// connection dialog decides.
TEST_F(StartUp, ConnectionDialogAnswers) {
    const struct {
        int answer;
        int logins;
        bool waitdialog;  // the worker wait runs (and is cancelled)
    } rows[] = {{2, 0, false}, {1, 1, false}, {3, 0, true}};
    apptest::logfile trace;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        mw.logins = 0;
        if (app.lock) CloseHandle(static_cast<HANDLE>(app.lock));
        app.lock = nullptr;
        args.resize(1);
        argv.clear();
        BOOL ok;
        if (row.waitdialog) {
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(row.answer), 417},
                                 {modal_kind::dialog, "", "", mxtest::answer(IDCANCEL)}});
            ok = start({"/s"});
        } else {
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(row.answer), 417}});
            ok = start({"/s"});
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(mw.logins, row.logins);
        ASSERT_NE(app.m_pMainWnd, nullptr) << trace.text();
        CString caption;
        app.m_pMainWnd->GetWindowText(caption);
        EXPECT_EQ(std::string(caption.GetString()), "Merovanix (3.00)");
        EXPECT_EQ(app.ExitInstance(), 1);
        app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        mxtest::pump();
    }
}

// /m reaches the chart template file: every template passes its product
// check; without it the check is back, against the identity's display name.
TEST_F(StartUp, TemplateCheckSwitchReachesTheTemplateFile) {
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), 376}});
    EXPECT_FALSE(start({"/m", "/g"}));
    EXPECT_EQ(app.notplcheck, 1);
    EXPECT_EQ(ctchtfile::checkoverride(), 1);
    EXPECT_EQ(ctchtfile::checkproduct(7, "19", "Another Product"), 0);
    EXPECT_STREQ(ctchtfile::displayname(), "Merovan");
    EXPECT_EQ(app.ExitInstance(), 0);
    app.cmdinfo = CCmdLineInfo();
    app.takeswitches();
    EXPECT_EQ(ctchtfile::checkoverride(), 0);
    EXPECT_EQ(ctchtfile::checkproduct(7, "19", "MEROVAN"), 0);
}

}  // namespace
