// Posted messages, quitting, timers, pre-translation and idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

// Runs the message queue through posting, quitting, timers, filtering and idle work. Handlers
// append a line to the shared log g_delivered, and the tests compare that log with the expected
// order. The fixture clears the log and creates a window w before each test body. A test posts
// messages or sets timers first, then turns the loop through the mxtest helpers, because posted
// messages wait for the loop. Later tests put an application object and a filtering window in the
// way of the same messages.
std::vector<std::string> g_delivered;

class CQueueWnd : public CWnd {
public:
    int timer_ticks = 0;
    bool post_in_handler = false;
    bool kill_in_timer = false;

protected:
    // Logs the message before it posts another, and logs "posted 99" only once PostMessage has
    // returned. If posting delivered at once, "app 99" would stand before "posted 99". Only wp 1
    // posts, so handling 99 does not start a chain.
    afx_msg LRESULT OnApp(WPARAM wp, LPARAM) {
        g_delivered.push_back("app " + std::to_string(wp));
        if (post_in_handler && wp == 1) {
            PostMessage(WM_APP, 99);
            g_delivered.push_back("posted 99");
        }
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR id) {
        ++timer_ticks;
        g_delivered.push_back("timer " + std::to_string(id));
        if (kill_in_timer) KillTimer(id);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CQueueWnd, CWnd)
    ON_MESSAGE(WM_APP, &CQueueWnd::OnApp)
    ON_WM_TIMER()
END_MESSAGE_MAP()

struct hook {
    // Kills its own timer before opening the box: the box runs a nested loop in which the 10 ms
    // timer would fire again and open a second box.
    static void proc(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        g_box_answer = AfxMessageBox("stop?", MB_OKCANCEL);
    }
    // Static because the timer procedure has no object to store its result in; the test reads it
    // after the loop has ended.
    static inline int g_box_answer = 0;
};

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is global and outlives a test, so entries from an earlier test must go before
        // the window can add new ones.
        g_delivered.clear();
        ASSERT_TRUE(w.CreateEx(0, nullptr, "q", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    }
    CQueueWnd w;
};

TEST_F(QueueTest, PostedMessagesKeepOrderAndWaitForTheLoop) {
    w.post_in_handler = true;
    for (WPARAM i = 1; i <= 3; ++i) ASSERT_TRUE(w.PostMessage(WM_APP, i));
    EXPECT_TRUE(g_delivered.empty());  // nothing is delivered inside the posting call
    // Five entries are three posted messages, the "posted 99" note and the late 99.
    ASSERT_TRUE(mxtest::run_until([] { return g_delivered.size() == 5; }));
    // 99 was posted while 1 was handled: it comes after the handler and
    // after the messages posted before it.
    EXPECT_EQ(g_delivered, (std::vector<std::string>{"app 1", "posted 99", "app 2", "app 3", "app 99"}));
}

TEST_F(QueueTest, MessagesForADeadWindowAreDropped) {
    CQueueWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "o", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    HWND dead = other.m_hWnd;
    // Queued while the window still lives, then destroyed before the loop runs. Message 6 for w
    // shows that only the dead window's entries leave the queue.
    other.PostMessage(WM_APP, 5);
    w.PostMessage(WM_APP, 6);
    other.DestroyWindow();
    EXPECT_FALSE(::IsWindow(dead));
    EXPECT_FALSE(PostMessageA(dead, WM_APP, 7, 0));
    mxtest::pump();
    EXPECT_EQ(g_delivered, (std::vector<std::string>{"app 6"}));
}

TEST_F(QueueTest, QuitEndsModalLoopsFromTheInside) {
    mx::modal_loop outer;
    // Registers a loop that lives on this stack frame, so it must be unregistered again before the
    // test returns.
    mx::set_main_loop(&outer);
    // A message box whose loop sees the quit: it ends with its cancel
    // answer, then the main loop ends with the quit code.
    mxtest::responder r(
        {{mx::modal_kind::message_box, "", "stop?", mxtest::run([](HWND) { PostQuitMessage(4); })}});
    // Set before run(), which blocks until the quit. The timer opens the box from inside the outer
    // loop, and the responder posts quit code 4 while the box is up.
    SetTimer(nullptr, 0, 10, &hook::proc);
    int code = outer.run();
    mx::set_main_loop(nullptr);
    EXPECT_EQ(hook::g_box_answer, IDCANCEL);
    EXPECT_EQ(code, 4);
    // The outer loop must have consumed the quit; one left behind would end the loops of later
    // tests.
    int pending = 0;
    EXPECT_FALSE(mx::quit_pending(&pending));
}

TEST_F(QueueTest, TimersRestartStopAndFireInsideModalLoops) {
    // Restart: a long period replaced by a short one fires soon.
    ASSERT_EQ(w.SetTimer(1, 60000), 1u);
    ASSERT_EQ(w.SetTimer(1, 1), 1u);  // under 10 ms becomes 10 ms
    ASSERT_TRUE(mxtest::run_until([&] { return w.timer_ticks >= 1; }, 1000));
    EXPECT_TRUE(w.KillTimer(1));
    int ticks = w.timer_ticks;
    EXPECT_FALSE(w.KillTimer(1));
    // Nothing after KillTimer.
    mxtest::run_until([] { return false; }, 60);
    EXPECT_EQ(w.timer_ticks, ticks);
    EXPECT_FALSE(mxtest::fire_timer(w.m_hWnd, 1));

    // A timer keeps firing inside a message box's loop.
    w.timer_ticks = 0;
    // The box is clicked only after two ticks, so those ticks must have arrived while the box's
    // own loop was running.
    w.SetTimer(2, 10);
    CQueueWnd* pw = &w;
    mxtest::responder r({{mx::modal_kind::message_box, "", "wait", mxtest::run([pw](HWND box) {
                              mxtest::run_until([pw] { return pw->timer_ticks >= 2; }, 1000);
                              mxtest::click(box, IDOK);
                          })}});
    EXPECT_EQ(w.MessageBox("wait", "t", MB_OK), IDOK);
    EXPECT_GE(w.timer_ticks, 2);
    w.KillTimer(2);

    // Timers die with their window.
    w.SetTimer(3, 10);
    // Keeps the handle, since the window object gives it up on destruction.
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_FALSE(mxtest::fire_timer(h, 3));
}

TEST_F(QueueTest, ThreadTimersAnswerFreshIdsAndCallTheirProcedure) {
    // Static so that the lambda can reach it without a capture; only a lambda without captures
    // converts to a TIMERPROC. It is cleared because it survives a repeated run.
    static std::vector<UINT_PTR> seen;
    seen.clear();
    TIMERPROC proc = [](HWND w, UINT msg, UINT_PTR id, DWORD) {
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
        seen.push_back(id);
    };
    // Without a window the requested id is not used: asking twice for 22222 gives two different
    // ids. The long period keeps the timers from firing on their own, so only fire_timer triggers
    // one.
    UINT_PTR a = SetTimer(nullptr, 22222, 60000, proc);
    UINT_PTR b = SetTimer(nullptr, 22222, 60000, proc);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mxtest::fire_timer(nullptr, b));
    EXPECT_EQ(seen, (std::vector<UINT_PTR>{b}));
    // No window owns these timers, so none would take them along when it is destroyed.
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
    EXPECT_FALSE(mxtest::fire_timer(nullptr, b));
}

class CFilterApp : public CWinApp {
public:
    std::vector<UINT> seen;
    bool drop_app = false;
    int idle_calls = 0;
    // Records the message before deciding, so dropped ones are logged too. What is not dropped
    // goes on to the base class, which is how a window's own filter gets its turn.
    BOOL PreTranslateMessage(MSG* m) override {
        seen.push_back(m->message);
        if (drop_app && m->message == WM_APP) return TRUE;
        return CWinApp::PreTranslateMessage(m);
    }
    // TRUE asks for another idle call, so one round is n = 0, 1 and 2: three calls.
    BOOL OnIdle(LONG n) override {
        ++idle_calls;
        return n < 2;
    }
};

class CPreWnd : public CQueueWnd {
public:
    BOOL PreTranslateMessage(MSG* m) override {
        if (m->message == WM_APP && m->wParam == 42) return TRUE;
        return FALSE;
    }
};

TEST_F(QueueTest, PreTranslationSeesQueuedMessagesAndCanDropThem) {
    // Never handed to the pump: constructing a CWinApp is what makes it the current application.
    CFilterApp app;
    CPreWnd pre;
    ASSERT_TRUE(pre.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    pre.PostMessage(WM_APP, 42);  // dropped by the window's own filter
    pre.PostMessage(WM_APP, 43);
    pre.SendMessage(WM_APP, 44);  // sent messages are not pre-translated
    mxtest::pump();
    EXPECT_EQ(g_delivered, (std::vector<std::string>{"app 44", "app 43"}));
    // The two entries are 42 and 43: the application sees 42 before the window's filter drops it,
    // while the sent 44 bypasses both.
    EXPECT_EQ(app.seen, (std::vector<UINT>{WM_APP, WM_APP}));

    // Input and timer ticks go through it too.
    app.seen.clear();
    pre.ShowWindow(SW_SHOW);
    mxtest::mouse_press(pre.m_hWnd, 5, 5);
    mxtest::mouse_release(pre.m_hWnd, 5, 5);
    pre.SetTimer(9, 10);
    EXPECT_TRUE(mxtest::fire_timer(pre.m_hWnd, 9));
    std::vector<UINT> want{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_TIMER};
    std::vector<UINT> got;
    // Showing the window and using the mouse may queue other messages, so only the three kinds of
    // interest are compared.
    for (UINT m : app.seen)
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_TIMER) got.push_back(m);
    EXPECT_EQ(got, want);

    app.drop_app = true;
    g_delivered.clear();
    w.PostMessage(WM_APP, 1);
    mxtest::pump();
    EXPECT_TRUE(g_delivered.empty());
}

TEST_F(QueueTest, IdleRunsAfterInputUntilFalse) {
    CFilterApp app;
    w.ShowWindow(SW_SHOW);
    // Lets the idle round caused by showing the window run out before counting starts.
    mxtest::run_until([] { return false; }, 20);
    app.idle_calls = 0;
    w.PostMessage(WM_APP, 1);
    ASSERT_TRUE(mxtest::run_until([&] { return app.idle_calls >= 3; }, 1000));
    mxtest::run_until([] { return false; }, 30);
    EXPECT_EQ(app.idle_calls, 3);  // n = 0, 1 answer TRUE, n = 2 FALSE; then it rests
    app.idle_calls = 0;
    mxtest::click_at(w.m_hWnd, 4, 4);
    ASSERT_TRUE(mxtest::run_until([&] { return app.idle_calls >= 3; }, 1000));
}

TEST_F(QueueTest, PeekMessageReportsAPendingQuit) {
    MSG m{};
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    PostQuitMessage(7);
    // The pump answers FALSE for the quit but leaves it in place, so the peek below can still
    // fetch it. Once PM_REMOVE has taken it, pumping answers TRUE again.
    EXPECT_FALSE(AfxPumpPendingMessages());
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(AfxPumpPendingMessages());
    // Registered message names ignore case, and their ids start at 0xC000.
    EXPECT_EQ(RegisterWindowMessage("MX_TEST_MSG"), RegisterWindowMessage("mx_test_msg"));
    EXPECT_GE(RegisterWindowMessage("MX_TEST_MSG"), 0xC000u);
}

}  // namespace
