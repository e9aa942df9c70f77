// Destroyed windows while a handler pumps: every pump frees the widgets of
// the windows destroyed before it, so a handler that shows and closes
// progress windows in a loop holds no memory for them; a window whose
// handler or Qt event is still running is spared until it returns.
#include <QApplication>
#include <QMetaObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"
#include "win32/ui.h"

// The sanitizer runtime's count of heap bytes in use (GCC ships no header
// that declares it); weak, so that it is null in a program without the
// runtime. The tests' own sources may be built without instrumentation while
// the program still runs under the runtime, so it is looked for, not assumed.
extern "C" __attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

// The memory the process holds, in KiB: the resident size from
// /proc/self/status. AddressSanitizer keeps freed blocks resident in its
// quarantine (up to 256 MB), so under it the heap's bytes in use stand in.
long held_kib() {
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

qsizetype live_widgets() { return QApplication::allWidgets().size(); }

// A modal loop that a queued call ends as soon as it runs.
void run_modal_loop() {
    mx::modal_loop loop;
    QMetaObject::invokeMethod(
        qApp, [&loop] { loop.end(0); }, Qt::QueuedConnection);
    loop.run();
}

// A window that runs a test's code in its handlers.
class CHandlerWnd : public CWnd {
public:
    std::function<void()> body;  // for WM_APP and WM_LBUTTONDOWN

protected:
    afx_msg LRESULT OnApp(WPARAM, LPARAM) {
        body();
        return 0;
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { body(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHandlerWnd, CWnd)
    ON_MESSAGE(WM_APP, &CHandlerWnd::OnApp)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// One progress window as a download shows it: created with its bar,
// pumped, destroyed, pumped.
void show_progress(const std::function<void()>& pump, DWORD visible) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Downloading", WS_POPUP | WS_CAPTION | visible,
                               CRect(0, 0, 240, 60), nullptr, 0));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 230, 30), &frame, 1));
    bar.SetPos(40);
    pump();
    frame.DestroyWindow();
    pump();
}

TEST(LifetimeTest, EveryPumpFreesTheWindowsDestroyedBeforeIt) {
    struct row {
        const char* pump;
        std::function<void()> run;
        DWORD visible;
        int cycles;  // the counts are exact; memory needs many windows
    };
    const row rows[] = {
        {"AfxPumpPendingMessages", [] { AfxPumpPendingMessages(); }, 0, 10000},
        {"AfxPumpPendingMessages, shown", [] { AfxPumpPendingMessages(); }, WS_VISIBLE, 300},
        {"PeekMessage",
         [] {
             MSG m;
             PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
         },
         WS_VISIBLE, 300},
        {"win32::pump", [] { win32::pump(); }, WS_VISIBLE, 300},
        {"modal loop", &run_modal_loop, WS_VISIBLE, 300},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.pump);
        // All the cycles run inside one handler, as a download command's do.
        CHandlerWnd w;
        ASSERT_TRUE(w.CreateEx(0, nullptr, "handler", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        bool ran = false;
        w.body = [&] {
            const int warm = t.cycles / 10;
            for (int i = 0; i < warm; ++i) show_progress(t.run, t.visible);
            const qsizetype widgets = live_widgets();
            const std::size_t handles = mx::table_all().size();
            const long kib = held_kib();
            for (int i = warm; i < t.cycles; ++i) show_progress(t.run, t.visible);
            EXPECT_EQ(live_widgets(), widgets);
            EXPECT_EQ(mx::table_all().size(), handles);
            EXPECT_LT(held_kib() - kib, 5 * 1024) << "KiB held after " << t.cycles - warm << " windows";
            ran = true;
        };
        w.PostMessage(WM_APP);
        mxtest::pump();
        EXPECT_TRUE(ran);
    }
}

TEST(LifetimeTest, AWindowIsNotFreedWhileItsHandlerRuns) {
    struct row {
        const char* what;
        bool child_destroys_top;  // else the window destroys itself
        bool by_click;            // a Qt mouse event on the stack, else a posted message
        std::function<void()> pump;
    };
    const row rows[] = {
        {"itself in its click, then a pump", false, true, [] { AfxPumpPendingMessages(); }},
        {"itself in a posted message, then a modal loop", false, false, &run_modal_loop},
        {"its parent from a child's click, then a pump", true, true, [] { AfxPumpPendingMessages(); }},
        {"its parent from a child's message, then a modal loop", true, false, &run_modal_loop},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.what);
        CWnd top;
        CHandlerWnd self;
        if (t.child_destroys_top) {
            ASSERT_TRUE(
                top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
            ASSERT_TRUE(self.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 7));
        } else {
            ASSERT_TRUE(
                self.CreateEx(0, nullptr, "self", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
        }
        CWnd& victim = t.child_destroys_top ? top : self;
        QPointer<QWidget> handler_widget = mx::table_get(self.m_hWnd)->widget.data();
        QPointer<QWidget> victim_widget = mx::table_get(victim.m_hWnd)->widget.data();
        bool ran = false;
        self.body = [&] {
            victim.DestroyWindow();
            t.pump();
            // The widgets under the running handler are still there.
            EXPECT_FALSE(handler_widget.isNull());
            EXPECT_FALSE(victim_widget.isNull());
            ran = true;
        };
        if (t.by_click)
            ASSERT_TRUE(mxtest::mouse_press(self.m_hWnd, 5, 5));
        else
            ASSERT_TRUE(self.PostMessage(WM_APP) && mxtest::run_until([&] { return ran; }));
        ASSERT_TRUE(ran);
        EXPECT_FALSE(::IsWindow(self.m_hWnd));
        mxtest::pump();
        EXPECT_TRUE(victim_widget.isNull());
        EXPECT_TRUE(handler_widget.isNull());
    }
}

}  // namespace
