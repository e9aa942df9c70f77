// System colours and metrics, the desktop window, the palette made from
// the colour table, beeps and the template-creation hooks.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <map>

#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/screen.h"

namespace {

// The classic colour table, indexed by COLOR_*.
const COLORREF kSysColors[] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 0, 0),        // desktop
    RGB(153, 180, 209),  // active caption
    RGB(191, 205, 219),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(0, 0, 0),        // caption text
    RGB(180, 180, 180),  // active border
    RGB(244, 247, 252),  // inactive border
    RGB(171, 171, 171),  // application workspace
    RGB(51, 153, 255),   // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(67, 78, 84),     // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3D dark shadow
    RGB(227, 227, 227),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(181, 181, 181),  // (unused slot)
    RGB(0, 102, 204),    // hot light
    RGB(185, 209, 234),  // gradient active caption
    RGB(215, 228, 242),  // gradient inactive caption
    RGB(51, 153, 255),   // menu highlight
    RGB(240, 240, 240),  // menu bar
};
// Taken from the table itself, so a row added at its end widens the range that GetSysColor and
// GetSysColorBrush accept.
constexpr int kSysColorCount = static_cast<int>(sizeof kSysColors / sizeof kSysColors[0]);

// Filled in by the first GetDesktopWindow call; until then is_desktop answers false for every
// handle.
HWND g_desktop = nullptr;
bool g_record_beeps = false;
std::vector<UINT> g_beeps;
std::vector<std::pair<int, std::function<void(HWND)>>> g_template_hooks;

}  // namespace

// An index outside the table answers 0, which is also the value of black, so a caller cannot tell
// the two apart by the result. Index 15, for example, reads the button face row.
DWORD GetSysColor(int index) { return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
    // One brush per colour, never deleted (as on Windows).
    static std::map<int, HBRUSH> brushes;
    if (index < 0 || index >= kSysColorCount) return nullptr;
    auto it = brushes.find(index);
    // The cached handle is looked up again before use: if it no longer names a brush, a new one is
    // made below and replaces it in the map.
    if (it != brushes.end() && mx::gdi_get(it->second, OBJ_BRUSH)) return it->second;
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_BRUSH;
    o->stock = true;
    o->brush = LOGBRUSH{BS_SOLID, kSysColors[index], 0};
    HBRUSH h = static_cast<HBRUSH>(mx::gdi_new(o));
    brushes[index] = h;
    return h;
}

int GetSystemMetrics(int index) {
    // Sizes that depend on the screen are derived from this rectangle; the others are fixed
    // numbers. The worked values below assume 1920 x 1080.
    QRect s = mx::screen_qrect();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return s.width();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return s.height();
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXFULLSCREEN:
    // The full-screen width is 1920 and the maximized width is 1920 + 16 = 1936.
    case SM_CXMAXIMIZED: return s.width() + (index == SM_CXMAXIMIZED ? 16 : 0);
    // 1080 - 40 - 23 = 1017; the 23 equals the answer for SM_CYCAPTION, so the two should change
    // together.
    case SM_CYFULLSCREEN: return s.height() - 40 - 23;
    // 1080 - 40 + 16 = 1056; the 16 matches the amount added to the maximized width.
    case SM_CYMAXIMIZED: return s.height() - 40 + 16;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXFRAME:
    case SM_CYFRAME: return 8;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXSIZE:
    case SM_CYSIZE: return 22;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CMONITORS: return 1;
    // An index not listed answers 0, the same as the virtual screen's origin above.
    default: return 0;
    }
}

HWND GetDesktopWindow() {
    // The desktop is a table record without a widget, so code that gets it from table_get must
    // expect a null widget. It is made on first use, and again under a new handle if the old one
    // no longer resolves.
    if (!mx::table_get(g_desktop))
        g_desktop = mx::table_add(nullptr, "#32769", WS_POPUP | WS_VISIBLE, 0, 0, nullptr, nullptr);
    return g_desktop;
}

BOOL GetCursorPos(LPPOINT p) {
    if (!p) return FALSE;
    QPoint c = QCursor::pos();
    p->x = c.x();
    p->y = c.y();
    return TRUE;
}

BOOL MessageBeep(UINT type) {
    // While recording is on, the type is stored and no sound is made, with or without an
    // application object.
    if (g_record_beeps) {
        g_beeps.push_back(type);
        return TRUE;
    }
    // Without an application object the beep is skipped, but the call still reports success.
    if (QCoreApplication::instance()) QApplication::beep();
    return TRUE;
}

namespace mx {

// With no application object, or on Qt's offscreen platform, the screen is a fixed 1920 x 1080, so
// metrics and layout there do not depend on the machine. The same size stands in when Qt reports
// no primary screen.
QRect screen_qrect() {
    if (!QGuiApplication::instance() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return QRect(0, 0, 1920, 1080);
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

QRect work_area(QPoint near) {
    // In the fixed-size case the whole screen counts as work area; nothing is taken off for panels
    // or task bars.
    if (!QGuiApplication::instance() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return screen_qrect();
    // A point that lies on no screen, such as in a gap between monitors, falls back to the primary
    // screen.
    QScreen* s = QGuiApplication::screenAt(near);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : screen_qrect();
}

// Shrinks first, then moves. With an area of 1920 x 1080 at (0, 0), a 300 x 200 rectangle at
// (1800, -20) keeps its size; its left is clamped to 1920 - 300 = 1620 and its top to 0.
QRect fit_into(const QRect& r, const QRect& area) {
    if (area.isEmpty()) return r;
    // The size must be limited before the clamps: a rectangle wider than the area would give
    // std::clamp an upper bound below its lower one, which is undefined.
    QRect out(r.topLeft(), r.size().boundedTo(area.size()));
    out.moveLeft(std::clamp(out.left(), area.left(), area.left() + area.width() - out.width()));
    out.moveTop(std::clamp(out.top(), area.top(), area.top() + area.height() - out.height()));
    return out;
}

// Only compares and never creates the desktop; the table lookup rejects a handle whose record has
// been removed.
bool is_desktop(HWND w) { return w && w == g_desktop && table_get(w); }

// The palette of the classic table, so widgets and GetSysColor agree.
void install_palette() {
    auto c = [](int i) { return qcolor(GetSysColor(i)); };
    // Starts from the current palette, so roles not set below keep their colours.
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, c(COLOR_BTNFACE));
    p.setColor(QPalette::Button, c(COLOR_BTNFACE));
    p.setColor(QPalette::WindowText, c(COLOR_WINDOWTEXT));
    p.setColor(QPalette::ButtonText, c(COLOR_BTNTEXT));
    p.setColor(QPalette::Base, c(COLOR_WINDOW));
    p.setColor(QPalette::AlternateBase, c(COLOR_BTNFACE));
    p.setColor(QPalette::Text, c(COLOR_WINDOWTEXT));
    p.setColor(QPalette::Highlight, c(COLOR_HIGHLIGHT));
    p.setColor(QPalette::HighlightedText, c(COLOR_HIGHLIGHTTEXT));
    p.setColor(QPalette::ToolTipBase, c(COLOR_INFOBK));
    p.setColor(QPalette::ToolTipText, c(COLOR_INFOTEXT));
    p.setColor(QPalette::Light, c(COLOR_BTNHIGHLIGHT));
    p.setColor(QPalette::Midlight, c(COLOR_3DLIGHT));
    p.setColor(QPalette::Mid, c(COLOR_BTNSHADOW));
    p.setColor(QPalette::Dark, c(COLOR_3DDKSHADOW));
    p.setColor(QPalette::Link, c(COLOR_HOTLIGHT));
    // setColor without a group writes all groups, the disabled one included, so these three grey
    // entries must come after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, c(COLOR_GRAYTEXT));
    p.setColor(QPalette::Disabled, QPalette::WindowText, c(COLOR_GRAYTEXT));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c(COLOR_GRAYTEXT));
    QApplication::setPalette(p);
}

void record_beeps(bool on) { g_record_beeps = on; }
// Answers a copy. Turning recording off keeps what was recorded; only reset_beeps empties the
// list.
std::vector<UINT> beeps() { return g_beeps; }
void reset_beeps() { g_beeps.clear(); }

void on_template_created(int template_id, std::function<void(HWND)> fn) {
    // An empty function is not stored, because calling it later would throw.
    if (fn) g_template_hooks.emplace_back(template_id, std::move(fn));
}
void template_created(int template_id, HWND w) {
    // A hook may register others or clear them: run a copy.
    auto hooks = g_template_hooks;
    // Hooks run in the order they were registered. The window is looked up before each one, since
    // an earlier hook may have destroyed it. Because of the copy, hooks added or cleared meanwhile
    // take effect from the next creation.
    for (auto& h : hooks)
        if (h.first == template_id && table_get(w)) h.second(w);
}
void clear_template_hooks() { g_template_hooks.clear(); }

}  // namespace mx
