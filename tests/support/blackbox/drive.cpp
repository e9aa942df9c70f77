// The black box's drive (see blackbox_drive.h): the script's steps run one
// a tick of a timer in the application's loop, also inside the loops of
// modal windows, so a step can act on a dialog an earlier step opened.
#include "support/blackbox_drive.h"

#include <strings.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "mfc/frame/cmdui.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/ctldefs.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winapp.h"
#include "support/blackbox.h"

namespace mxtest {

namespace {

using steady = std::chrono::steady_clock;

// At most one step is started a tick, so 50 plain steps take about a second at the least (50 * 20
// ms).
constexpr int kTickMs = 20;
// Used where a wait does not end in a positive number of its own.
constexpr int kDefaultWaitSeconds = 60;
constexpr UINT kAppExit = 0xE141;     // ID_APP_EXIT
constexpr int kRibbonBarId = 0xE806;  // AFX_IDW_RIBBON_BAR

// words is never empty: parse_script() and drive_insert() drop empty lines, and the rest of the
// code reads words[0] unchecked. line counts from 1 in the script; an inserted step keeps 0, and
// one made by a sweep has the sweep's line.
struct step {
    int line = 0;
    std::vector<std::string> words;  // words[0]: the verb
};

// The one state all the functions here share. Steps that have run stay in the list; next only
// moves past them, and new steps are put in at next, so the indexes of steps already run do not
// shift.
struct drive_state {
    std::vector<step> steps;
    std::size_t next = 0;
    // All ones when no wait is polled. tick() compares it with the step's index to set wait_start
    // only on the first poll of a wait.
    std::size_t waiting = static_cast<std::size_t>(-1);  // the wait step being polled
    steady::time_point wait_start;
    steady::time_point t0 = steady::now();
    std::map<std::string, drive_verb> verbs;
    std::map<std::string, drive_condition> conditions;
    QTimer* timer = nullptr;
    int number = 0;
    bool ended = false;
    // A condition may run an event loop of its own, whose ticks must not ask a condition again or
    // go on to another step.
    bool busy = false;  // a wait's condition is being asked
    // A count and not a flag, as steps nest: a click that opened a modal window is still acting
    // (1) while a command runs inside that window's loop (2).
    int acting = 0;     // steps whose action has not returned yet
};
// Built at the first call, so verbs and conditions can be registered at any time, also before
// main(). That first call also sets t0, the zero of the "@" times in the log.
drive_state& ds() {
    static drive_state s;
    return s;
}

long long ms_since(steady::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - t).count();
}

// ---- the script -------------------------------------------------------------

bool split_line(const std::string& line, std::vector<std::string>* out, std::string* why) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // A # starts a comment only where a word could start: in a#b it is part of the word, since
        // the last branch below reads on to the next blank.
        if (c == '#') break;
        std::string w;
        // A quoted word may hold blanks and may be empty (""). A quote in the middle of a bare
        // word is an ordinary character.
        if (c == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == '\\' && i + 1 < line.size()) {
                    const char e = line[++i];
                    d = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                }
                w += d;
            }
            if (!closed) return *why = "unterminated text", false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out->push_back(std::move(w));
    }
    return true;
}

// The whole word has to be a number, so 12a is refused. Base 0 takes 16, 0x10 and 020 as the same
// value. The empty word is turned away first, as strtol would leave end on its terminator and it
// would pass as 0. *v may be written even when the answer is false.
bool parse_number(const std::string& w, long* v) {
    if (w.empty()) return false;
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 0);
    return end && *end == '\0';
}

// drive_add_verb() refuses these words. tick() and do_action() test them before the registered
// verbs, so a word added to either belongs here too.
const std::set<std::string>& builtin_words() {
    static const std::set<std::string> words = {"wait", "command",     "tab",      "sweep", "click",
                                                "type", "key",         "snapshot", "mark",  "pause",
                                                "exit", "ribbonclick", "close",    "menu",  "postcommand"};
    return words;
}

// Stops at the first bad line and names it as path:line: reason. Apart from a bare wait, a step's
// verb and arguments are not checked here but when the step runs.
bool parse_script(const std::string& path, std::vector<step>* steps, std::string* error) {
    std::ifstream f(path);
    if (!f) return *error = path + ": cannot read", false;
    std::string line;
    int number = 0;
    while (std::getline(f, line)) {
        ++number;
        // Reading a file with CRLF line ends can leave the \r, which split_line() would take as
        // part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        step s;
        s.line = number;
        std::string why;
        if (!split_line(line, &s.words, &why))
            return *error = path + ":" + std::to_string(number) + ": " + why, false;
        // Blank and comment lines give no step but have been counted, so the line numbers match an
        // editor's.
        if (s.words.empty()) continue;
        // condition() reads words[1] without asking, so a wait alone on its line must not get into
        // the list.
        if (s.words[0] == "wait" && s.words.size() < 2)
            return *error = path + ":" + std::to_string(number) + ": wait needs a condition", false;
        steps->push_back(std::move(s));
    }
    return true;
}

// Words that are empty or hold a blank, a quote, a backslash or a line break are quoted, so the
// log shows where each word begins and ends.
std::string shown(const step& s) {
    std::string out;
    for (std::size_t i = 0; i < s.words.size(); ++i) {
        if (i) out += ' ';
        const std::string& w = s.words[i];
        const bool plain = !w.empty() && w.find_first_of(" \t\"\\\n") == std::string::npos;
        out += plain ? w : black_box_quote(w);
    }
    return out;
}

// An empty why means success, and detail is shown only then. A line reads: drive 3 command 100 ->
// ok (12 ms) @4512, where 12 ms is the step's own time and 4512 the milliseconds since t0.
void outcome(int number, const step& s, const std::string& why, const std::string& detail, long long ms) {
    std::string line = "drive " + std::to_string(number) + " " + shown(s) + " -> ";
    line += why.empty() ? "ok" : "failed " + why;
    if (why.empty() && !detail.empty()) line += " " + detail;
    line += " (" + std::to_string(ms) + " ms) @" + std::to_string(ms_since(ds().t0));
    black_box_note(line);
}

// ---- windows ------------------------------------------------------------------

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Visible top-level windows other than the main window, in table order.
std::vector<HWND> visible_dialogs() {
    std::vector<HWND> out;
    CWnd* main = AfxGetMainWnd();
    HWND mainw = main ? main->m_hWnd : nullptr;
    for (HWND h : mx::table_all()) {
        mx::window_record* r = mx::table_get(h);
        if (!r || !r->widget || h == mainw || r->destroying) continue;
        // isWindow() leaves out the child controls, which stand in the same table.
        if (!r->widget->isWindow() || !r->widget->isVisible()) continue;
        out.push_back(h);
    }
    return out;
}

bool any_window_text(const std::string& part, bool top_only) {
    // dialog and nodialog ask only the top-level windows besides the main one. Otherwise every
    // visible window counts, the main window and single controls included, so a label's text is
    // found too.
    if (top_only) {
        for (HWND h : visible_dialogs())
            if (mx::window_record* r = mx::table_get(h); r && contains(r->text, part)) return true;
        return false;
    }
    for (HWND h : mx::table_all()) {
        mx::window_record* r = mx::table_get(h);
        if (r && r->widget && r->widget->isVisible() && contains(r->text, part)) return true;
    }
    return false;
}

// A visible descendant with the id (children first, then their children).
// With button, only a button of the class "Button" (a click's target where
// a static of another page shares the id).
HWND child_with_id(HWND parent, int id, int depth = 0, bool button = false) {
    // The depth limit ends the search after nine levels of children (depth 0 to 8).
    mx::window_record* r = mx::table_get(parent);
    if (!r || depth > 8) return nullptr;
    for (HWND c : r->children)
        if (mx::window_record* k = mx::table_get(c);
            k && k->id == id && k->widget && k->widget->isVisible() &&
            (!button || strcasecmp(k->wndclass.c_str(), "Button") == 0))
            return c;
    for (HWND c : r->children)
        if (HWND found = child_with_id(c, id, depth + 1, button)) return found;
    return nullptr;
}

// The control ID of the topmost dialog that has one: a modal window first,
// then the visible dialogs (the last made first), then any visible window
// holding such a control (a dialog inside a view). caption narrows it.
HWND find_control(int id, const std::string& caption, bool button = false) {
    // A window can be in this list up to three times, as modal, as dialog and as a plain table
    // entry. That does no harm: the first hit returns, so only the first place counts.
    std::vector<HWND> order;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        for (HWND h : mx::table_all())
            if (mx::window_record* r = mx::table_get(h); r && r->widget == modal) order.push_back(h);
    }
    std::vector<HWND> tops = visible_dialogs();
    order.insert(order.end(), tops.rbegin(), tops.rend());
    std::vector<HWND> all = mx::table_all();
    order.insert(order.end(), all.rbegin(), all.rend());
    for (HWND h : order) {
        mx::window_record* r = mx::table_get(h);
        // The list was made from handles alone, so each window is checked again here; the table's
        // full list also brings hidden ones.
        if (!r || !r->widget || !r->widget->isVisible() || r->destroying) continue;
        if (!caption.empty() && !contains(r->text, caption)) continue;
        // A click goes to a button of the id where the window has one.
        if (button)
            if (HWND c = child_with_id(h, id, 0, true)) return c;
        // For a click this is the second choice within the same window: a static with the id in
        // the topmost window still wins over a button in a window below it.
        if (HWND c = child_with_id(h, id)) return c;
    }
    return nullptr;
}

// ---- keys -----------------------------------------------------------------------

struct named_key {
    const char* name;
    int key;
};
// Names are matched exactly, case included. send_keys() uses them for {Enter} and the like,
// press_chord() for the key after the modifiers.
constexpr named_key kKeys[] = {
    {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},    {"Esc", Qt::Key_Escape},     {"Up", Qt::Key_Up},
    {"Down", Qt::Key_Down},    {"Left", Qt::Key_Left},  {"Right", Qt::Key_Right},    {"Home", Qt::Key_Home},
    {"End", Qt::Key_End},      {"Del", Qt::Key_Delete}, {"Back", Qt::Key_Backspace}, {"F2", Qt::Key_F2}};

// Both events are delivered before this returns. If the key opens a modal window, the release is
// sent only once that window's loop has ended.
void press(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &up);
}

// {Ctrl+K}, {Alt+K}, {Ctrl+Shift+K} (K a letter, a digit or a named key) and
// {Alt} alone: the modifier keys go down first and up last, as typed.
std::string press_chord(QWidget* w, const std::string& name) {
    static const struct {
        const char* prefix;
        int key;
        Qt::KeyboardModifier mod;
    } kMods[] = {{"Ctrl+", Qt::Key_Control, Qt::ControlModifier},
                 {"Shift+", Qt::Key_Shift, Qt::ShiftModifier},
                 {"Alt+", Qt::Key_Alt, Qt::AltModifier}};
    // Alt has no "+" after it here and so matches no prefix below; it goes down and up by itself.
    if (name == "Alt") {
        press(w, Qt::Key_Alt, QString(), Qt::AltModifier);
        return "";
    }
    std::string rest = name;
    std::vector<int> held;
    Qt::KeyboardModifiers mods;
    // Goes round until no prefix is left, so the modifiers may come in any order. Shift+Ctrl+K
    // loses Shift+ in the first round and Ctrl+ in the second; the third finds nothing and ends
    // with K. Each key-down carries the modifiers held so far, its own included.
    for (bool more = true; more;) {
        more = false;
        for (const auto& m : kMods)
            if (rest.rfind(m.prefix, 0) == 0) {
                rest = rest.substr(std::strlen(m.prefix));
                mods |= m.mod;
                held.push_back(m.key);
                QKeyEvent down(QEvent::KeyPress, m.key, mods);
                QCoreApplication::sendEvent(w, &down);
                more = true;
            }
    }
    int key = 0;
    // Qt's key codes for letters and digits are the ASCII codes of the capitals and digits, so k
    // becomes 75, Qt::Key_K.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        key = std::toupper(static_cast<unsigned char>(rest[0]));
    for (const auto& e : kKeys)
        if (rest == e.name) key = e.key;
    // A chord needs at least one modifier. A name in braces that is neither in kKeys nor a chord,
    // such as {Foo}, ends up here.
    if (held.empty() || !key) return "unknown key {" + name + "}";
    press(w, key, QString(), mods);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        QKeyEvent up(QEvent::KeyRelease, *it, mods);
        QCoreApplication::sendEvent(w, &up);
    }
    return "";
}

// Answers an empty string or the reason it stopped; keys before the bad part have been sent by
// then. In ab{Enter} the widget gets A, B and Return. A { always opens a name, as there is no
// escape for it.
std::string send_keys(QWidget* w, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{') {
            const std::size_t end = keys.find('}', i);
            if (end == std::string::npos) return "unclosed { in keys";
            const std::string name = keys.substr(i + 1, end - i - 1);
            const named_key* k = nullptr;
            for (const auto& e : kKeys)
                if (name == e.name) k = &e;
            if (!k) {
                if (std::string why = press_chord(w, name); !why.empty()) return why;
                i = end;
                continue;
            }
            // Enter and Tab carry the character a keyboard would give with them, since a widget
            // may go by the text and not by the key code.
            const QString text = k->key == Qt::Key_Return ? QStringLiteral("\r")
                                 : k->key == Qt::Key_Tab  ? QStringLiteral("\t")
                                                          : QString();
            press(w, k->key, text);
            i = end;
            continue;
        }
        // Each byte counts as one Latin-1 character. The key code is that of the capital while the
        // text keeps its case: a is sent as key 65 with the text "a".
        const QChar c = QChar::fromLatin1(keys[i]);
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        press(w, key, QString(c));
    }
    return "";
}

// ---- the ribbon -----------------------------------------------------------------

CMFCRibbonBar* ribbon() {
    // Null while there is no main window, or when the control with that id is not a ribbon bar.
    // category_named() accepts such a null bar and answers null in turn.
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd) return nullptr;
    return DYNAMIC_DOWNCAST(CMFCRibbonBar, main->GetDlgItem(kRibbonBarId));
}

// Takes null as empty and cuts blanks at the end only.
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

CMFCRibbonCategory* category_named(CMFCRibbonBar* bar, const std::string& name) {
    // The name given may be just the beginning of the tab's name; the first category that fits is
    // taken, so Ho finds Home if no earlier tab starts that way.
    for (int i = 0; bar && i < bar->GetCategoryCount(); ++i)
        if (CMFCRibbonCategory* c = bar->GetCategory(i);
            c && trimmed(c->GetName()).rfind(trimmed(name.c_str()), 0) == 0)
            return c;
    return nullptr;
}

// ---- the steps --------------------------------------------------------------------

// The trailing number of seconds of a wait, if any (taken off args).
int wait_seconds(std::vector<std::string>* args) {
    // From wait dialog Save 10 this takes the 10 and leaves the rest. A number at the end is
    // always read as the seconds, so to wait for the text 42 the script has to add a time: wait
    // dialog 42 60.
    long v = 0;
    if (!args->empty() && parse_number(args->back(), &v) && v > 0) {
        args->pop_back();
        return static_cast<int>(v);
    }
    return kDefaultWaitSeconds;
}

// A file that cannot be opened counts as not holding the text, so a wait can begin before the
// program has made the file. It is read anew at each poll.
bool file_holds(const std::string& path, const std::string& text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    return contains(ss.str(), text);
}

// Answers 1 held, 0 not yet, -1 cannot be asked (why set).
int condition(const std::vector<std::string>& words, std::string* why) {
    // words[0] is still the verb wait; the condition's own arguments start at words[2].
    const std::string& c = words[1];
    std::vector<std::string> args(words.begin() + 2, words.end());
    if (c == "dialog" || c == "nodialog" || c == "window") {
        if (args.empty()) return *why = c + " needs a text", -1;
        const bool any = any_window_text(args[0], c != "window");
        // nodialog holds at once when no such window is up, also when none has appeared yet.
        return (c == "nodialog" ? !any : any) ? 1 : 0;
    }
    if (c == "file") {
        if (args.size() < 2) return *why = "file needs a path and a text", -1;
        return file_holds(args[0], args[1]) ? 1 : 0;
    }
    // Registered conditions come before ready, so a program can give ready its own meaning. The
    // words tested above cannot be replaced.
    auto it = ds().conditions.find(c);
    if (it == ds().conditions.end()) {
        if (c == "ready") {
            CWnd* main = AfxGetMainWnd();
            return main && main->m_hWnd && main->IsWindowVisible() ? 1 : 0;
        }
        return *why = "unknown condition " + c, -1;
    }
    return it->second(args) ? 1 : 0;
}

// Clicks nothing itself: it puts one ribbonclick step into the script for each command of the tab,
// so each click gets its own tick, log line and result.
std::string do_sweep(const step& s, std::string* detail) {
    if (s.words.size() < 2) return "sweep needs a tab";
    CMFCRibbonBar* bar = ribbon();
    CMFCRibbonCategory* cat = category_named(bar, s.words[1]);
    if (!cat) return "no ribbon tab " + s.words[1];
    std::set<long> except;
    // The word except is only for the reader. In sweep Home except 100 0x65 the ids 100 and 101
    // are left out.
    for (std::size_t i = 2; i < s.words.size(); ++i) {
        long v = 0;
        if (s.words[i] == "except") continue;
        if (!parse_number(s.words[i], &v)) return "bad command id " + s.words[i];
        except.insert(v);
    }
    std::vector<CMFCRibbonBaseElement*> elements;
    cat->GetElements(elements);
    std::vector<step> added;
    std::set<UINT> seen;
    const int index = bar->GetCategoryIndex(cat);
    for (CMFCRibbonBaseElement* e : elements) {
        const UINT id = e->GetID();
        // A command that stands on the tab twice is clicked once, and elements with the id 0 or
        // all ones give neither a step nor a log line.
        if (id == 0 || id == static_cast<UINT>(-1) || seen.count(id)) continue;
        seen.insert(id);
        const std::string kind = e->kind();
        auto* button = DYNAMIC_DOWNCAST(CMFCRibbonButton, e);
        // An element with sub-items would open a menu; a split button has a command of its own
        // besides its menu and is kept.
        const bool menu = e->GetSubItemCount() > 0 && !(button && button->is_split());
        if (except.count(static_cast<long>(id)) || (kind != "button" && kind != "check") || menu) {
            black_box_note("drive sweep " + std::to_string(id) + " " +
                           black_box_quote(e->GetText() ? e->GetText() : "") + " skipped");
            continue;
        }
        step t;
        t.line = s.line;
        t.words = {"ribbonclick", std::to_string(index), std::to_string(id)};
        added.push_back(std::move(t));
    }
    *detail = std::to_string(added.size()) + " commands";
    // tick() has already moved next past the sweep, so the clicks run right after it. With the
    // sweep at index 4 and three commands, they take 5, 6 and 7, and the old step 5 becomes 8.
    auto& steps = ds().steps;
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(ds().next), added.begin(), added.end());
    return "";
}

std::string do_ribbonclick(const step& s, std::string* detail) {
    long index = 0, id = 0;
    if (s.words.size() != 3 || !parse_number(s.words[1], &index) || !parse_number(s.words[2], &id))
        return "ribbonclick needs a tab index and a command id";
    CMFCRibbonBar* bar = ribbon();
    CMFCRibbonCategory* cat = bar ? bar->GetCategory(static_cast<int>(index)) : nullptr;
    CMFCRibbonBaseElement* e = cat ? cat->FindByID(static_cast<UINT>(id)) : nullptr;
    if (!e) return "no ribbon element " + std::to_string(id);
    // Brings the commands' state up to date first, so that IsDisabled() does not answer from
    // before the last step.
    mx::update_command_ui();
    *detail = black_box_quote(e->GetText() ? e->GetText() : "");
    // A disabled command is a success with the word disabled in its detail, so a sweep goes over
    // it without reporting a failure.
    if (e->IsDisabled()) {
        *detail += " disabled";
        return "";
    }
    e->OnClick();
    return "";
}

// Answers an empty string when the step is done, else the reason it failed. It may take long to
// return: a step that opens a modal window stays in here until the window closes.
std::string do_action(const step& s, std::string* detail) {
    const std::string& v = s.words[0];
    const std::vector<std::string> args(s.words.begin() + 1, s.words.end());
    CWnd* main = AfxGetMainWnd();
    long n = 0;
    if (v == "command") {
        if (args.size() != 1 || !parse_number(args[0], &n)) return "command needs an id";
        if (!main || !main->m_hWnd) return "no main window";
        // Sent, so this returns only when the command's handler has. Steps after it run meanwhile
        // only if the handler opens a modal window.
        main->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(n), 0), 0);
        return "";
    }
    if (v == "postcommand") {
        if (args.size() != 1 || !parse_number(args[0], &n)) return "postcommand needs an id";
        if (!main || !main->m_hWnd) return "no main window";
        // Posted, so the step ends at once; its ok says only that the command is queued, not that
        // it has run.
        main->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(n), 0), 0);
        return "";
    }
    if (v == "exit") {
        if (!main || !main->m_hWnd) return "no main window";
        // Posted, so that this step can return and write its log line before the program begins to
        // close.
        main->PostMessage(WM_COMMAND, MAKEWPARAM(kAppExit, 0), 0);
        return "";
    }
    if (v == "tab") {
        if (args.size() != 1) return "tab needs a name";
        CMFCRibbonBar* bar = ribbon();
        CMFCRibbonCategory* cat = category_named(bar, args[0]);
        if (!cat) return "no ribbon tab " + args[0];
        if (!bar->SetActiveCategory(cat)) return "the ribbon refused the tab";
        return "";
    }
    if (v == "sweep") return do_sweep(s, detail);
    if (v == "ribbonclick") return do_ribbonclick(s, detail);
    if (v == "click" || v == "type" || v == "key") {
        // The word after the needed ones is an optional caption that narrows the window: click 1
        // Save, or type 100 "some text" Save.
        const std::size_t need = v == "click" ? 1 : 2;
        if (args.size() < need || !parse_number(args[0], &n)) return v + " needs a control id";
        const std::string caption = args.size() > need ? args[need] : "";
        if (v == "key" && n == 0) {
            // Where a typed key goes: an open pop-up (a menu, a drop-down)
            // holds the keyboard, else the focus.
            QWidget* w = QApplication::activePopupWidget();
            // A pop-up without a focus widget gets the keys itself.
            if (w && w->focusWidget()) w = w->focusWidget();
            if (!w) w = QApplication::focusWidget();
            if (!w) return "no focus";
            return send_keys(w, args[1]);
        }
        HWND c = find_control(static_cast<int>(n), caption, v == "click");
        if (!c) return "no visible control " + args[0];
        if (v == "type") {
            ::SetWindowTextA(c, args[1].c_str());
            return "";
        }
        if (v == "key") {
            mx::window_record* r = mx::table_get(c);
            if (!r || !r->widget) return "the control has no widget";
            r->widget->setFocus();
            return send_keys(r->widget, args[1]);
        }
        mx::window_record* r = mx::table_get(c);
        const bool button = r && strcasecmp(r->wndclass.c_str(), "Button") == 0;
        if (button) {
            // A button the program holds disabled (itself or its window, as
            // while a transfer's progress window shows) takes no click: the
            // step says so, as a user sees it.
            if (r->widget && !r->widget->isEnabled()) *detail = "disabled";
            ::SendMessageA(c, BM_CLICK, 0, 0);
        } else {
            // Other controls are not sent BM_CLICK. Their parent is told instead, in the form of a
            // Win32 control notification: the id in the low word, BN_CLICKED in the high word and
            // the control's handle in lParam.
            HWND parent = r ? r->parent : nullptr;
            ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(n), BN_CLICKED),
                           reinterpret_cast<LPARAM>(c));
        }
        return "";
    }
    if (v == "menu") {
        if (args.size() != 2 || !parse_number(args[0], &n)) return "menu needs a command id and a caption";
        // No menu is opened: the command goes straight to the window made last whose text holds
        // the caption. The main window is not among these; command serves that one.
        std::vector<HWND> tops = visible_dialogs();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            mx::window_record* r = mx::table_get(*it);
            if (!r || !contains(r->text, args[1])) continue;
            *detail = black_box_quote(r->text);
            ::SendMessageA(*it, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(n), 0), 0);
            return "";
        }
        return "no visible window holding " + args[1];
    }
    if (v == "close") {
        HWND target = nullptr;
        const std::string caption = args.empty() ? "" : args[0];
        // close main means the main window. Without a caption the active modal window is taken,
        // else the dialog made last, since every text contains the empty one. With a caption only
        // the text decides, and a modal window has no precedence.
        if (caption == "main" && main && main->m_hWnd) target = main->m_hWnd;
        if (QWidget* modal = QApplication::activeModalWidget(); !target && modal && caption.empty()) {
            for (HWND h : mx::table_all())
                if (mx::window_record* r = mx::table_get(h); r && r->widget == modal) target = h;
        }
        if (!target) {
            std::vector<HWND> tops = visible_dialogs();
            for (auto it = tops.rbegin(); it != tops.rend() && !target; ++it)
                if (mx::window_record* r = mx::table_get(*it); r && contains(r->text, caption)) target = *it;
        }
        if (!target) return "no window to close";
        // The text is read before WM_CLOSE is sent, as the window's record may be gone afterwards.
        if (mx::window_record* r = mx::table_get(target)) *detail = black_box_quote(r->text);
        ::SendMessageA(target, WM_CLOSE, 0, 0);
        return "";
    }
    if (v == "snapshot") {
        black_box_snapshot_now();
        return "";
    }
    // Does nothing but appear in the log with its words, to divide it into parts.
    if (v == "mark") return "";
    if (v == "pause") {
        if (args.size() != 1 || !parse_number(args[0], &n) || n < 0) return "pause needs milliseconds";
        return "";
    }
    // Reached only by words none of the tests above took. A registered verb answers the same way:
    // empty for success, else the reason.
    auto it = ds().verbs.find(v);
    if (it == ds().verbs.end()) return "unknown step " + v;
    return it->second(args, detail);
}

void start_timer();

// Runs at most one step a call. wait and pause never block: they are looked at again each tick
// until they hold or run out. Any other step acts at once. A failed step is logged and the script
// goes on.
void tick() {
    drive_state& d = ds();
    if (d.ended || d.busy) return;
    // While a step acts, the next ones wait, unless it opened a modal
    // window (its loop ticks here): a progress loop is not the user's turn.
    if (d.acting > 0 && !QApplication::activeModalWidget()) return;
    // This is final, so steps inserted later do not run. The line can come before the result of a
    // step that is still inside a modal window.
    if (d.next >= d.steps.size()) {
        d.ended = true;
        if (d.timer) d.timer->stop();
        black_box_note("drive end");
        return;
    }
    const std::size_t at = d.next;
    // A copy, because the action may insert steps (a sweep does), and a growing vector would move
    // the element away from under a reference.
    const step s = d.steps[at];
    if (s.words[0] == "wait" || s.words[0] == "pause") {
        if (d.waiting != at) {
            d.waiting = at;
            d.wait_start = steady::now();
        }
        std::string why;
        int held = 0;
        long limit = 0;
        // One reading of the clock for both questions: a pause read at its
        // last millisecond and again past it would count as a time-out.
        long long elapsed = ms_since(d.wait_start);
        if (s.words[0] == "pause") {
            // A pause without a number has the limit 0 and ends on its first tick. pause 500 ends
            // on the first tick at 500 ms or later, so usually a little over.
            parse_number(s.words.size() > 1 ? s.words[1] : "0", &limit);
            held = elapsed >= limit ? 1 : 0;
        } else {
            std::vector<std::string> args = s.words;
            // Works on a copy and takes the seconds off it, so the condition does not see them
            // while the log still shows the whole step.
            limit = 1000L * wait_seconds(&args);
            d.busy = true;
            held = condition(args, &why);
            d.busy = false;
            // Read again because asking may itself take time, which counts toward the limit.
            elapsed = ms_since(d.wait_start);
        }
        // With a limit of 60000 ms, a condition not yet held at 59980 is asked again and at 60000
        // it times out. An answer of -1 goes past both lines and ends the wait at once with its
        // own reason.
        if (held == 0 && elapsed < limit) return;
        if (held == 0) why = "timed out";
        if (d.next != at) return;  // a nested tick went on meanwhile
        d.next = at + 1;
        d.waiting = static_cast<std::size_t>(-1);
        outcome(++d.number, s, held == 1 ? "" : why, "", ms_since(d.wait_start));
        return;
    }
    // Moved on before the action, so a tick inside the action takes the following step and not
    // this one again, and inserted steps land right behind this one.
    d.next = at + 1;
    // Kept in a local, as nested steps raise the counter. If step 4 opens a modal window and 5 and
    // 6 run inside it, their lines come first and then that of 4, with its right number and its
    // whole time.
    const int number = ++d.number;
    const steady::time_point start = steady::now();
    // Qt does not fire a timer again while its own timeout runs: a step
    // hands the ticks to a fresh timer first, so the next steps can run
    // inside the loop of a modal window it opens.
    QTimer* running = d.timer;
    start_timer();
    if (running) {
        running->stop();
        // This function runs in that timer's own timeout signal, so it must not be deleted on the
        // spot.
        running->deleteLater();
    }
    std::string detail;
    ++d.acting;
    const std::string why = do_action(s, &detail);
    --d.acting;
    outcome(number, s, why, detail, ms_since(start));
}

// Replaces d.timer without stopping the old one, which is up to the caller. The application owns
// the timer as its parent.
void start_timer() {
    drive_state& d = ds();
    d.timer = new QTimer(QCoreApplication::instance());
    d.timer->setInterval(kTickMs);
    QObject::connect(d.timer, &QTimer::timeout, [] { tick(); });
    d.timer->start();
}

// A second call finds the timer and does nothing. A script without steps starts no timer and logs
// neither a start nor an end.
void start_ticks() {
    drive_state& d = ds();
    if (d.timer || d.steps.empty()) return;
    start_timer();
    black_box_note("drive start @" + std::to_string(ms_since(d.t0)));
}

}  // namespace

// A built-in word is ignored without a message; a word registered before gets the new function.
void drive_add_verb(const std::string& word, drive_verb fn) {
    if (!builtin_words().count(word)) ds().verbs[word] = std::move(fn);
}

void drive_add_condition(const std::string& word, drive_condition fn) {
    ds().conditions[word] = std::move(fn);
}

// The steps go in before the next one to run and keep their order. If one acting step calls this
// twice, the second batch runs before the first.
void drive_insert(const std::vector<std::vector<std::string>>& steps) {
    std::vector<step> added;
    for (const auto& words : steps) {
        if (words.empty()) continue;
        step s;
        s.words = words;
        added.push_back(std::move(s));
    }
    auto& all = ds().steps;
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(std::min(ds().next, all.size())), added.begin(),
               added.end());
}

// The script is read into a local list, so a failure leaves the present steps alone. Success
// replaces the whole list, steps inserted earlier included. Nothing runs yet: start_ticks() is
// handed over to be called later. error may be null.
bool drive_start(const std::string& script, std::string* error) {
    std::vector<step> steps;
    std::string why;
    if (!parse_script(script, &steps, &why)) {
        if (error) *error = why;
        return false;
    }
    ds().steps = std::move(steps);
    ds().next = 0;
    black_box_on_running(&start_ticks);
    return true;
}

// False both when no script is named and when it cannot be loaded; only the second prints a
// message.
bool drive_from_env() {
    const char* script = std::getenv("MX_TEST_DRIVE");
    if (!script || !*script) return false;
    std::string error;
    if (!drive_start(script, &error)) {
        std::fprintf(stderr, "black-box drive: %s\n", error.c_str());
        return false;
    }
    return true;
}

// x and y count from the widget's own corner. The events go straight to this widget, even where a
// child of it lies at the point. The release lists no button as held, as Qt gives the state after
// the event.
bool drive_click_at(HWND w, int x, int y) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget) return false;
    QWidget* widget = r->widget;
    const QPointF local(x, y), global = widget->mapToGlobal(local);
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
    return true;
}

bool drive_right_click_at(HWND w, int x, int y) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget) return false;
    QWidget* widget = r->widget;
    const QPointF local(x, y), global = widget->mapToGlobal(local);
    // The real pointer is moved too, since a handler may ask QCursor for the place, for example to
    // open a menu there.
    QCursor::setPos(global.toPoint());
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
    return true;
}

// Press at the first point, release at the second, all within this call. With both points the same
// no move is sent and it is a plain right click.
bool drive_right_drag(HWND w, int x0, int y0, int x1, int y1) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget) return false;
    QWidget* widget = r->widget;
    const QPointF from(x0, y0), to(x1, y1);
    QCursor::setPos(widget->mapToGlobal(from).toPoint());
    QMouseEvent down(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::RightButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    // The pointer passes through the middle on its way, as a hand moves it.
    if (from != to)
        for (const QPointF& at : {(from + to) / 2, to}) {
            // A move names no button as its cause but lists the right one as held. From (10, 10)
            // to (30, 50) the moves are at (20, 30) and (30, 50).
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::RightButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
        }
    QMouseEvent up(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
    return true;
}

// part 0 is the arrow at the start, 1 the arrow at the end and 2 the stretch just before the end
// arrow. On a vertical bar 200 high and 16 wide these are clicks at 8, 192 and 168 from the top.
bool drive_click_bar(HWND w, bool vertical, int part) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget || part < 0 || part > 2) return false;
    const Qt::Orientation want = vertical ? Qt::Vertical : Qt::Horizontal;
    // Looks through all descendants, and the first visible bar of the wanted direction takes the
    // click. The events go to the bar itself, so the point is in its coordinates.
    for (QScrollBar* bar : r->widget->findChildren<QScrollBar*>()) {
        if (!bar->isVisible() || bar->orientation() != want) continue;
        const int length = vertical ? bar->height() : bar->width();
        const int thick = vertical ? bar->width() : bar->height();
        // The arrows are about as long as the bar is thick.
        const int along = part == 0 ? thick / 2 : part == 1 ? length - thick / 2 : length - thick * 2;
        const QPoint in = vertical ? QPoint(thick / 2, along) : QPoint(along, thick / 2);
        const QPointF global = bar->mapToGlobal(QPointF(in));
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(in), global, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(in), global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &up);
        return true;
    }
    return false;
}

bool drive_queue_clicks(HWND w, int x, int y, int n) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget) return false;
    QWidget* widget = r->widget;
    const QPointF local(x, y), global = widget->mapToGlobal(local);
    for (int i = 0; i < n; ++i) {
        // Posted events have to be made with new, as Qt's queue takes them over and deletes them.
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    // All the clicks are queued before the first is delivered, so a handler that runs the event
    // loop meets the rest while still at work on the first.
    QCoreApplication::sendPostedEvents(widget);
    return true;
}

}  // namespace mxtest
