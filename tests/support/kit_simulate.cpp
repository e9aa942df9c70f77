// User simulation (mouse, keys to a widget or through the application's
// input path) and pixel grabs on the hosted widgets.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstring>

#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace mxtest {
namespace {

// Null when the table has no record for w or the record holds no widget. The simulation functions
// turn that into false, and grab() into an empty image.
QWidget* widget_of(HWND w) {
    mx::window_record* r = mx::table_get(w);
    return r ? r->widget.data() : nullptr;
}
// With several bits set the right button wins over the middle one; anything else, 0 included,
// counts as the left button.
Qt::MouseButton button_of(UINT b) {
    if (b & MK_RBUTTON) return Qt::RightButton;
    if (b & MK_MBUTTON) return Qt::MiddleButton;
    return Qt::LeftButton;
}
Qt::KeyboardModifiers mods_of(UINT m) {
    Qt::KeyboardModifiers k;
    if (m & MK_SHIFT) k |= Qt::ShiftModifier;
    if (m & MK_CONTROL) k |= Qt::ControlModifier;
    if (m & kAlt) k |= Qt::AltModifier;
    return k;
}

Qt::Key key_of_vk(UINT vk) {
    static const struct {
        UINT vk;
        Qt::Key key;
    } kKeys[] = {{VK_RETURN, Qt::Key_Return},  {VK_ESCAPE, Qt::Key_Escape},   {VK_TAB, Qt::Key_Tab},
                 {VK_BACK, Qt::Key_Backspace}, {VK_DELETE, Qt::Key_Delete},   {VK_UP, Qt::Key_Up},
                 {VK_DOWN, Qt::Key_Down},      {VK_LEFT, Qt::Key_Left},       {VK_RIGHT, Qt::Key_Right},
                 {VK_HOME, Qt::Key_Home},      {VK_END, Qt::Key_End},         {VK_PRIOR, Qt::Key_PageUp},
                 {VK_NEXT, Qt::Key_PageDown},  {VK_SPACE, Qt::Key_Space},     {VK_INSERT, Qt::Key_Insert},
                 {VK_SHIFT, Qt::Key_Shift},    {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt}};
    // Both ranges run without gaps, so the offset carries over: VK_F5 is VK_F1 + 4 and gives
    // Qt::Key_F1 + 4, which is Qt::Key_F5.
    if (vk >= VK_F1 && vk <= VK_F12) return static_cast<Qt::Key>(Qt::Key_F1 + (vk - VK_F1));
    // Digits and capital letters have the same value as virtual key, as ASCII character and as
    // Qt::Key, so a cast is enough.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<Qt::Key>(vk);
    for (const auto& k : kKeys)
        if (k.vk == vk) return k.key;
    return Qt::Key_unknown;
}

// The key of a character on a US keyboard, and whether Shift gives it.
struct us_key {
    Qt::Key key;
    bool shift;
};
us_key key_of_char(char c) {
    static const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
    static const char kPlain[] = "`1234567890-=[]\\;',./";
    if (c >= 'A' && c <= 'Z') return {static_cast<Qt::Key>(c), true};
    // Qt names letter keys by their capitals: 'c' gives 'c' - 'a' + 'A', that is Qt::Key_C,
    // without Shift.
    if (c >= 'a' && c <= 'z') return {static_cast<Qt::Key>(c - 'a' + 'A'), false};
    if (c == ' ') return {Qt::Key_Space, false};
    // strchr also finds the terminating zero of its string, so c is tested first; otherwise a zero
    // character would pass as a shifted sign.
    if (c && std::strchr(kShifted, c)) return {static_cast<Qt::Key>(c), true};
    if (c && std::strchr(kPlain, c)) return {static_cast<Qt::Key>(c), false};
    return {Qt::Key_unknown, false};
}

// The native window of w's top-level window (made when it first shows).
QWindow* window_of(HWND w) {
    QWidget* q = widget_of(w);
    return q ? q->window()->windowHandle() : nullptr;
}

}  // namespace

bool run_until(const std::function<bool()>& pred, int timeout_ms) {
    // A condition that already holds returns at once, without any event being processed.
    if (pred()) return true;
    // A real loop (not processEvents with a time limit), so the loop sleeps
    // between events and idle processing runs as it does in the program.
    QDeadlineTimer deadline(timeout_ms);
    QEventLoop loop;
    QTimer tick;
    bool ok = false;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Each tick asks pred before it looks at the deadline, so a condition that comes true just
        // as the time runs out still counts as met.
        if (pred()) {
            ok = true;
            loop.quit();
        } else if (deadline.hasExpired()) {
            loop.quit();
        }
    });
    tick.start(2);
    loop.exec();
    // The loop can also end without the timer's quit(), for instance when the application exits,
    // so pred gets a last chance here.
    return ok || pred();
}

void pump() { AfxPumpPendingMessages(); }

// The event goes straight to w's widget at widget coordinates. As in the other mouse functions,
// true means that the widget was there, not that it reacted to the event.
bool mouse_press(HWND w, int x, int y, UINT button, UINT mods) {
    QWidget* q = widget_of(w);
    if (!q) return false;
    QTest::mousePress(q, button_of(button), mods_of(mods), QPoint(x, y));
    return true;
}
bool mouse_release(HWND w, int x, int y, UINT button, UINT mods) {
    QWidget* q = widget_of(w);
    if (!q) return false;
    QTest::mouseRelease(q, button_of(button), mods_of(mods), QPoint(x, y));
    return true;
}
bool mouse_move(HWND w, int x, int y, UINT) {
    QWidget* q = widget_of(w);
    if (!q) return false;
    QTest::mouseMove(q, QPoint(x, y));
    return true;
}
bool click_at(HWND w, int x, int y, UINT button, UINT mods) {
    QWidget* q = widget_of(w);
    if (!q) return false;
    QTest::mouseClick(q, button_of(button), mods_of(mods), QPoint(x, y));
    return true;
}
bool double_click_at(HWND w, int x, int y, UINT button, UINT mods) {
    QWidget* q = widget_of(w);
    if (!q) return false;
    QTest::mouseDClick(q, button_of(button), mods_of(mods), QPoint(x, y));
    return true;
}

bool click(HWND w, int id) {
    // A real child window gets a mouse click at its centre. Only when no child has the id are the
    // Qt buttons below w searched by their mxid property.
    if (HWND child = ::GetDlgItem(w, id)) {
        QWidget* q = widget_of(child);
        if (!q) return false;
        QTest::mouseClick(q, Qt::LeftButton, Qt::NoModifier, q->rect().center());
        return true;
    }
    QWidget* q = widget_of(w);
    if (!q) return false;
    for (QAbstractButton* b : q->findChildren<QAbstractButton*>())
        if (b->property("mxid").toInt() == id) {
            // This activates the button without a mouse position. QAbstractButton::click() does
            // nothing on a disabled button, so true only says that the button was found.
            b->click();
            return true;
        }
    return false;
}

// The keys go to w's own widget whichever widget has the focus; keyboard_type() is the one that
// follows the focus.
bool type_text(HWND w, const char* utf8) {
    QWidget* q = widget_of(w);
    if (!q || !utf8) return false;
    QTest::keyClicks(q, QString::fromUtf8(utf8));
    return true;
}

bool press_key(HWND w, UINT vk, UINT mods) {
    QWidget* q = widget_of(w);
    const Qt::Key key = key_of_vk(vk);
    if (!q || key == Qt::Key_unknown) return false;
    QTest::keyClick(q, key, mods_of(mods));
    return true;
}

bool keyboard_type(HWND w, const char* ascii) {
    QWindow* win = window_of(w);
    if (!win || !ascii) return false;
    for (const char* p = ascii; *p; ++p) {
        const us_key k = key_of_char(*p);
        // A character without a key, such as a line feed, stops the typing here; the characters
        // before it have already been delivered.
        if (k.key == Qt::Key_unknown) return false;
        // With Shift, the kit presses Shift first and releases it last.
        QTest::sendKeyEvent(QTest::Click, win, k.key, QString(QChar::fromLatin1(*p)),
                            k.shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return true;
}

bool keyboard_key(HWND w, UINT vk, UINT mods) {
    QWindow* win = window_of(w);
    const Qt::Key key = key_of_vk(vk);
    if (!win || key == Qt::Key_unknown) return false;
    // The characters Return, Escape, Tab, Backspace and Space give, as the
    // window system gives them.
    QString text;
    // With Control held the text stays empty, so the receiver has only the key and the modifiers
    // to go by.
    if (!(mods & MK_CONTROL)) {
        switch (key) {
        case Qt::Key_Return: text = QStringLiteral("\r"); break;
        case Qt::Key_Escape: text = QString(QChar(0x1b)); break;
        case Qt::Key_Tab: text = QStringLiteral("\t"); break;
        case Qt::Key_Backspace: text = QString(QChar(0x08)); break;
        case Qt::Key_Space: text = QStringLiteral(" "); break;
        default: break;
        }
    }
    QTest::sendKeyEvent(QTest::Click, win, key, text, mods_of(mods));
    return true;
}

bool pick_menu(UINT cmd) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    // Searches depth first. An entry that opens a submenu is only descended into and never matched
    // itself, so cmd has to belong to a final entry.
    std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->menu()) {
                if (QAction* s = find(a->menu())) return s;
            } else if (!a->isSeparator() && a->data().toULongLong() == cmd) {
                return a;
            }
        }
        return nullptr;
    };
    QAction* a = find(menu);
    // An unknown or disabled command leaves the menu open, so a test can still pick another one or
    // close it.
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    menu->close();
    return true;
}

bool close_box(HWND w) {
    QWidget* q = widget_of(w);
    if (!q) return false;
    // The widget may refuse to close; true only says that the request was made.
    q->close();
    return true;
}

bool fire_timer(HWND w, UINT_PTR id) { return mx::fire_timer_now(w, id); }

image grab(HWND w) {
    image out;
    QWidget* q = widget_of(w);
    if (!q) return out;
    QImage img = q->grab().toImage().convertToFormat(QImage::Format_RGB32);
    out.width = img.width();
    out.height = img.height();
    // The cast comes before the multiplication, so the product is computed as size_t and not as
    // int.
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            QRgb p = img.pixel(x, y);
            // Rows lie one after the other from the top, as image::at() reads them: with a width
            // of 10, pixel (3, 2) is at 2 * 10 + 3 = 23.
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = RGB(qRed(p), qGreen(p), qBlue(p));
        }
    return out;
}

}  // namespace mxtest
