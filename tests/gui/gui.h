#pragma once
// A run of the real client of this build on a real X server (XScreen),
// against the stand-in, driven with real input: the e2e suites' ClientRun
// started on the display with every dialog and message box shown for real
// (the notifier's desktop alert answered), and what the test needs to
// point the mouse: the places of windows, tabs and menu items the program
// writes into its transcript when asked (MX_TEST_PLACES,
// tests/support/blackbox.h). Every wait has a limit and polls; none
// sleeps a fixed time.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client.h"
#include "xscreen.h"

namespace gui {

using seconds = std::chrono::seconds;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
    bool empty() const { return w <= 0 || h <= 0; }
};

struct Window {
    int depth = 0;
    int id = 0;
    std::string cls, text;
    bool visible = false;
    Rect at;
    bool main = false;  // the main window or one of its descendants
    // What shows inside it that is no window: a list's rows, an outlook
    // bar's page buttons, a tab strip's tabs, a scroll view's bars, the
    // ribbon's key tips (text, place on the screen).
    std::vector<std::pair<std::string, Rect>> parts;
    // The width from its left edge that a part's text needs to read whole,
    // by the part's text (the rows of lists and list boxes).
    std::map<std::string, int> needs;
    // The place of the part whose text, without "&", starts so; null none.
    const Rect* part(const std::string& text) const;
    // The place of the first part whose text holds text (a grid's row by a
    // cell: "|Steel|"); null none.
    const Rect* holding(const std::string& text) const;
};

struct MenuItem {
    std::string text;
    Rect at;
    bool enabled = false;
};

struct Menu {
    std::string title;
    Rect at;
    std::vector<MenuItem> items;
};

// An element of the ribbon's tab shown (a button, a check box, a combo).
struct Element {
    int id = 0;
    std::string text;
    Rect at;
    bool enabled = false;
};

struct TopLevel {
    std::string cls, title;
    Rect at;
    std::vector<std::pair<std::string, Rect>> buttons;  // text ("&" marks kept), place
    // The place of the button whose text, without "&", starts so; null none.
    const Rect* button(const std::string& text) const;
};

// One snapshot of the running program.
struct Places {
    bool taken = false;
    std::string caption;  // the main window's ("" none)
    std::vector<Window> windows;
    std::vector<std::pair<std::string, Rect>> tabs;
    std::vector<Element> elements;  // of the ribbon tab shown
    // The panels of the tab shown that show as one button each (a narrow
    // bar's), with whether their drop-down is open.
    std::vector<std::pair<std::string, Rect>> panels;
    Rect appbutton;
    std::vector<TopLevel> toplevels;
    std::vector<Menu> menus;

    // The first visible window of that id (any id: 0) whose class holds cls
    // and whose text holds text; null when none.
    const Window* find(int id, const std::string& cls = "", const std::string& text = "") const;
    // The part (Window::parts) of a visible window of that id (any id: 0)
    // whose text, without "&", starts so; null when none shows.
    const Rect* part(int id, const std::string& text) const;
    // The ribbon tab whose name starts so; null when none shows.
    const Rect* tab(const std::string& name) const;
    // The element of command id on the ribbon tab shown; null when none
    // shows.
    const Element* element(int id) const;
    // The collapsed panel whose name starts so; null when none shows.
    const Rect* panel(const std::string& name) const;
    // The enabled or disabled item of an open menu whose text, without its
    // "&" marks, starts so; null when none.
    const MenuItem* item(const std::string& text) const;
    // The message box on the screen, or null.
    const TopLevel* msgbox() const;
    // The element of the ribbon tab shown whose text, without "&", starts
    // so; null when none shows.
    const Element* element(const std::string& text) const;
};

// The lines of one snapshot (from "snapshot" to "snapshot end").
Places parse_places(const std::string& lines);

// The responder rules of a gui run: everything shows for real but the
// notifier's desktop alert, which is answered.
std::string show_everything();

// A program run on the screen. spec's environment gets the display, the
// xcb platform and places; its responder rules come before
// show_everything().
class Session {
public:
    Session(XScreen& screen, e2e::RunSpec spec);

    bool start() { return run.start(); }
    // The snapshot taken after this call, null-taken when none came within
    // the limit.
    Places places(seconds limit = seconds(30));
    // Polls cond (about ten times a second) until it holds or the limit
    // passes; false then, or when the program ended meanwhile and
    // while_running is set.
    bool wait_for(const std::function<bool()>& cond, seconds limit, bool while_running = true);
    // Snapshots until one satisfies cond; its places, or untaken ones.
    Places wait_places(const std::function<bool(const Places&)>& cond, seconds limit);
    // The program has ended (its status read by run.finish()).
    bool ended() const;
    // Number of transcript lines that hold part.
    int transcript_count(const std::string& part) const;
    // The login dialog filled as a user fills it: a click into each field,
    // its text selected and typed over ("demo" and secret), Enter. "" or
    // why not (no login dialog within three minutes, a tool failed).
    std::string log_in(const std::string& secret);
    // The demo account's password of this run.
    std::string password() const;

    XScreen& screen;
    e2e::ClientRun run;
};

}  // namespace gui
