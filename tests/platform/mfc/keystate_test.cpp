// GetKeyState of the modifiers as the program's key messages leave it: a
// modifier released while a window outside the table had the keyboard (a
// popup menu opened by Alt+F takes the Alt release) is not taken as held by
// the next key, whose own modifiers tell which are down.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "mfckit.h"
#include "support/testkit.h"

namespace {

using mfctest::widget;

void send(HWND w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent e(type, key, mods, text);
    QApplication::sendEvent(widget(w), &e);
}

TEST(KeyState, AModifierReleasedElsewhereIsNotHeldByTheNextKey) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "keys", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    top.ShowWindow(SW_SHOW);
    const struct {
        const char* how;
        int modifier;                // pressed here, released elsewhere
        Qt::KeyboardModifier flag;   // its flag
        Qt::KeyboardModifiers next;  // the next key's modifiers
        bool alt, ctrl, shift;       // GetKeyState at the next key
    } rows[] = {
        {"Alt, then Ctrl+N", Qt::Key_Alt, Qt::AltModifier, Qt::ControlModifier, false, true, false},
        {"Ctrl, then N", Qt::Key_Control, Qt::ControlModifier, Qt::NoModifier, false, false, false},
        {"Shift, then Alt+N", Qt::Key_Shift, Qt::ShiftModifier, Qt::AltModifier, true, false, false},
        {"Alt, then Alt+Shift+N", Qt::Key_Alt, Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier, true,
         false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        send(top.m_hWnd, QEvent::KeyPress, r.modifier, r.flag);
        ASSERT_LT(GetKeyState(r.modifier == Qt::Key_Alt       ? VK_MENU
                              : r.modifier == Qt::Key_Control ? VK_CONTROL
                                                              : VK_SHIFT),
                  0);
        // Its release goes to another window; the next key comes here.
        send(top.m_hWnd, QEvent::KeyPress, Qt::Key_N, r.next);
        EXPECT_EQ(GetKeyState(VK_MENU) < 0, r.alt);
        EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, r.ctrl);
        EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, r.shift);
        send(top.m_hWnd, QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier);
    }
    top.DestroyWindow();
}

// A Qt edit of the window's own (the ribbon's trigger field) passes Ctrl's
// press on to the window but keeps its release: the release still counts,
// so the next letter typed there is a letter, not Ctrl and the letter (an
// accelerator that swallowed every "n" after a Ctrl+A).
TEST(KeyState, AModifierReleasedInAnEditOfQtsOwnIsLetGo) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "keys", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    top.ShowWindow(SW_SHOW);
    auto* edit = new QLineEdit(widget(top.m_hWnd));
    edit->show();
    edit->setFocus();
    const auto key = [edit](QEvent::Type type, int k, Qt::KeyboardModifiers mods, const QString& text = {}) {
        QKeyEvent e(type, k, mods, text);
        QApplication::sendEvent(edit, &e);
    };
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    key(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(edit->text(), "n");
    key(QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier, "n");
    top.DestroyWindow();
}

}  // namespace
