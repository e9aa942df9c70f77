// The test kit's main and the strict responder.
#include <QApplication>

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "mfc/wnd/qtbridge.h"
#include "support/blackbox.h"
#include "support/testkit.h"

namespace mxtest {

void install_base_responder();

namespace {

std::vector<std::string> g_unexpected;
std::vector<std::string> g_opened;

int strict_code(const mx::modal_request& r) {
    if (r.kind != mx::modal_kind::message_box) return IDCANCEL;
    switch (r.flags & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
    }
}

}  // namespace

mx::modal_reply strict(const mx::modal_request& r) {
    std::string what = std::string(mx::modal_kind_name(r.kind)) + " " + std::to_string(r.template_id) +
                       " \"" + r.caption + "\": " + r.text;
    g_unexpected.push_back(what);
    ADD_FAILURE() << "unexpected modal request: " << what;
    mx::modal_reply reply;
    reply.mode = mx::modal_reply::answer;
    reply.code = strict_code(r);
    reply.command = 0;
    return reply;
}

std::vector<std::string> unexpected_requests() { return g_unexpected; }
std::vector<std::string> opened() { return g_opened; }
std::vector<UINT> beeps() { return mx::beeps(); }
void when_created(int template_id, std::function<void(HWND)> fn) {
    mx::on_template_created(template_id, std::move(fn));
}

namespace {

bool record_open(const char* target) {
    g_opened.push_back(target ? target : "");
    return true;
}

class cleaner : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        g_unexpected.clear();
        g_opened.clear();
        // Every test records its beeps, also after one that switched the
        // recording off.
        mx::record_beeps(true);
        mx::reset_beeps();
        mx::clear_template_hooks();
        install_base_responder();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (HWND w : mx::table_all()) DestroyWindow(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mx::reset_queue();
        install_base_responder();
    }
};

// Whether a thread of Qt's pool is still alive: Qt names them "Thread
// (pooled)" (cut to the 15 characters a thread name holds).
bool pool_thread_alive() {
    DIR* d = opendir("/proc/self/task");
    if (!d) return false;
    bool alive = false;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("Thread (pooled", 0) == 0) alive = true;
    }
    closedir(d);
    return alive;
}

// The pool's end waits for the threads' work, not for the threads: they are
// detached and free their thread data on their way out. A process that ends
// before they are out shows that data as a leak. So the run waits until
// they are gone (at most ten seconds: it never hangs on them).
void wait_pool_threads_gone() {
    // The application's end has already ended the global pool and waited
    // for its work; only the threads' own ends are left.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pool_thread_alive() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace
}  // namespace mxtest

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    mx::platform_start(argc, argv);
    win32::ui_table t = win32::ui();
    t.shell_open = &mxtest::record_open;
    win32::set_ui_table(&t);
    mx::record_beeps(true);
    mxtest::black_box_set_fallback(&mxtest::strict);
    mxtest::black_box_from_env();
    ::testing::UnitTest::GetInstance()->listeners().Append(new mxtest::cleaner);
    int rc = RUN_ALL_TESTS();
    mxtest::black_box_stop();
    mx::platform_stop();
    mxtest::wait_pool_threads_gone();
    win32::set_ui_table(nullptr);
    return rc;
}
