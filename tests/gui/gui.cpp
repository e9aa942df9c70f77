// Session and Places: the program's snapshot read back, the waits.
#include "gui.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace gui {

namespace {

using clock = std::chrono::steady_clock;

// Reads the words of one transcript line: bare words, numbers and quoted
// texts (with the transcript's escapes).
class Words {
public:
    // Keeps a reference to the line, not a copy, so the string must outlive the reader and stay
    // unchanged while it is read. The calls share one position, so fields come out in the order
    // they were written.
    explicit Words(const std::string& line) : s_(line) {}
    bool word(std::string* out) {
        skip();
        if (at_ >= s_.size()) return false;
        if (s_[at_] == '"') return quoted(out);
        const std::size_t end = s_.find(' ', at_);
        *out = s_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
        at_ = end == std::string::npos ? s_.size() : end;
        return true;
    }
    // Takes a whole word or nothing: "12" gives 12, while "12a" and an empty quoted text fail. The
    // word is used up even when the call fails.
    bool number(int* out) {
        std::string w;
        if (!word(&w) || w.empty()) return false;
        char* end = nullptr;
        const long v = std::strtol(w.c_str(), &end, 10);
        if (!end || *end) return false;
        *out = static_cast<int>(v);
        return true;
    }
    // The && chain reads x, y, w, h in that order and stops at the first failure, leaving the
    // fields already read changed.
    bool rect(Rect* r) { return number(&r->x) && number(&r->y) && number(&r->w) && number(&r->h); }

private:
    void skip() {
        while (at_ < s_.size() && s_[at_] == ' ') ++at_;
    }
    // Starts on the opening quote and leaves the position just past the closing one. A text
    // without a closing quote returns false, with what was read so far in out.
    bool quoted(std::string* out) {
        out->clear();
        for (++at_; at_ < s_.size(); ++at_) {
            char c = s_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\' && at_ + 1 < s_.size()) {
                c = s_[++at_];
                if (c == 'n') {
                    c = '\n';
                } else if (c == 'r') {
                    c = '\r';
                } else if (c == 't') {
                    c = '\t';
                } else if (c == 'x' && at_ + 2 < s_.size()) {
                    // Two hex digits follow the x: \x41 becomes "A". The loop's own increment then
                    // steps past the second digit.
                    c = static_cast<char>(std::stoi(s_.substr(at_ + 1, 2), nullptr, 16));
                    at_ += 2;
                }
            }
            out->push_back(c);
        }
        return false;
    }
    const std::string& s_;
    std::size_t at_ = 0;
};

// Drops every "&", so "&Open" compares as "Open". Callers strip only the stored text; a search
// text that itself holds "&" can therefore never match.
std::string unmarked(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}

}  // namespace

// The default empty cls and text are found in any string, so they filter nothing. The pointer
// leads into this object's vector: it is good only while the Places lives and its windows are not
// changed.
const Window* Places::find(int id, const std::string& cls, const std::string& text) const {
    for (const Window& w : windows)
        if (w.visible && (id == 0 || w.id == id) && w.cls.find(cls) != std::string::npos &&
            w.text.find(text) != std::string::npos)
            return &w;
    return nullptr;
}

// rfind with position 0 can match only at the start, which makes it a prefix test: "Open" matches
// "&Open file" but not "Reopen". The first match in written order wins.
const Rect* Window::part(const std::string& text) const {
    for (const auto& [t, r] : parts)
        if (unmarked(t).rfind(text, 0) == 0) return &r;
    return nullptr;
}

// Compares the text as stored, with its "&" marks, unlike part().
const Rect* Window::holding(const std::string& text) const {
    for (const auto& [t, r] : parts)
        if (t.find(text) != std::string::npos) return &r;
    return nullptr;
}

// A window of that id without such a part does not end the search; later windows with the same id
// are tried too.
const Rect* Places::part(int id, const std::string& text) const {
    for (const Window& w : windows)
        if (w.visible && (id == 0 || w.id == id))
            if (const Rect* r = w.part(text)) return r;
    return nullptr;
}

const Rect* TopLevel::button(const std::string& text) const {
    for (const auto& [t, r] : buttons)
        if (unmarked(t).rfind(text, 0) == 0) return &r;
    return nullptr;
}

const Rect* Places::tab(const std::string& name) const {
    for (const auto& [n, r] : tabs)
        if (n.rfind(name, 0) == 0) return &r;
    return nullptr;
}

const Element* Places::element(int id) const {
    for (const Element& e : elements)
        if (e.id == id) return &e;
    return nullptr;
}

const Rect* Places::panel(const std::string& name) const {
    for (const auto& [n, r] : panels)
        if (n.rfind(name, 0) == 0) return &r;
    return nullptr;
}

// Searches the menus in the order the snapshot lists them and ignores the enabled state, so a
// caller about to click has to check it.
const MenuItem* Places::item(const std::string& text) const {
    for (const Menu& m : menus)
        for (const MenuItem& i : m.items)
            if (unmarked(i.text).rfind(text, 0) == 0) return &i;
    return nullptr;
}

const Element* Places::element(const std::string& text) const {
    for (const Element& e : elements)
        if (unmarked(e.text).rfind(text, 0) == 0) return &e;
    return nullptr;
}

const TopLevel* Places::msgbox() const {
    for (const TopLevel& t : toplevels)
        if (t.cls.find("MessageBox") != std::string::npos) return &t;
    return nullptr;
}

// Each line's first word selects its kind. Lines that belong to something, such as part, button
// and item, attach to the last window, toplevel or menu read, so line order carries the structure.
// Lines with missing fields are mostly dropped without an error.
Places parse_places(const std::string& lines) {
    Places p;
    std::istringstream in(lines);
    std::string line;
    bool in_main = false, seen_root = false;
    while (std::getline(in, line)) {
        Words w(line);
        std::string kind;
        if (!w.word(&kind)) continue;
        if (kind == "snapshot") {
            std::string what;
            if (!w.word(&what)) continue;
            if (what == "end") {
                // Set only at the end line, so a text that was cut off returns what was parsed but
                // stays untaken.
                p.taken = true;
                break;
            }
            in_main = what != "none";
            if (in_main) p.caption = what;
        } else if (kind == "window") {
            Window win;
            std::string shown;
            if (!w.number(&win.depth) || !w.number(&win.id) || !w.word(&win.cls) || !w.word(&win.text) ||
                !w.word(&shown))
                continue;
            win.visible = shown == "visible";
            // The result is ignored on purpose of the format's looseness: a window without a full
            // place is still kept.
            w.rect(&win.at);
            // A second window at depth 0 is one beside the main window.
            if (win.depth == 0 && seen_root) in_main = false;
            // Depths 0, 1, 0, 1 after a captioned snapshot line give main as true, true, false,
            // false: the second root clears in_main, and its descendants inherit that.
            seen_root = seen_root || win.depth == 0;
            win.main = in_main;
            p.windows.push_back(win);
        } else if (kind == "part") {
            std::string text;
            Rect r;
            if (!p.windows.empty() && w.word(&text) && w.rect(&r)) {
                p.windows.back().parts.emplace_back(text, r);
                std::string word;
                int needs = 0;
                // The needs field is optional. When two parts share a text, both stay in parts,
                // but the map keeps the later width.
                if (w.word(&word) && word == "needs" && w.number(&needs))
                    p.windows.back().needs[text] = needs;
            }
        } else if (kind == "tab") {
            std::string name;
            Rect r;
            if (w.word(&name) && w.rect(&r)) p.tabs.emplace_back(name, r);
            in_main = false;
        } else if (kind == "panel") {
            std::string name;
            Rect r;
            if (w.word(&name) && w.rect(&r)) p.panels.emplace_back(name, r);
            in_main = false;
        } else if (kind == "element") {
            Element e;
            std::string state;
            if (w.number(&e.id) && w.word(&e.text) && w.rect(&e.at) && w.word(&state)) {
                e.enabled = state == "enabled";
                p.elements.push_back(e);
            }
            in_main = false;
        } else if (kind == "appbutton") {
            w.rect(&p.appbutton);
            in_main = false;
        } else if (kind == "toplevel") {
            TopLevel t;
            if (w.word(&t.cls) && w.word(&t.title) && w.rect(&t.at)) p.toplevels.push_back(t);
        } else if (kind == "button" && !p.toplevels.empty()) {
            std::string text;
            Rect r;
            if (w.word(&text) && w.rect(&r)) p.toplevels.back().buttons.emplace_back(text, r);
        } else if (kind == "menu") {
            Menu m;
            if (w.word(&m.title) && w.rect(&m.at)) p.menus.push_back(m);
        } else if (kind == "item" && !p.menus.empty()) {
            MenuItem i;
            std::string state;
            if (w.word(&i.text) && w.rect(&i.at) && w.word(&state)) {
                i.enabled = state == "enabled";
                p.menus.back().items.push_back(i);
            }
        } else if (kind != "picture") {
            in_main = false;
        }
    }
    return p;
}

std::string show_everything() {
    return "# The notifier's desktop alert is answered: it would take the focus.\n"
           "dialog 102 \"Merovanix Notification\" -> answer IDOK\n"
           "msgbox * \"\" -> show\n"
           "dialog * \"\" -> show\n"
           "menu * \"\" -> show\n"
           "file * \"\" -> show\n"
           "colour * \"\" -> show\n"
           "folder * \"\" -> show\n"
           "print * \"\" -> show\n";
}

namespace {

// Works on its own copy of spec and returns it, so the caller's settings are not touched.
e2e::RunSpec on_screen(const XScreen& screen, e2e::RunSpec spec) {
    spec.env.emplace_back("DISPLAY", screen.display());
    spec.env.emplace_back("QT_QPA_PLATFORM", "xcb");
    spec.env.emplace_back("MX_TEST_PLACES", "1");
    // The screen is grabbed from the display; snapshots save no picture.
    spec.env.emplace_back("MX_TEST_PICTURE", "");
    // The keyboard library of the X platform reads its atom names with
    // strndup() up to their length, not to a terminating zero: the address
    // sanitizer's strict string checks would take that for an overflow.
    // The run's other options stay; the later setting wins.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // With "detect_leaks=0" already set this gives "detect_leaks=0:strict_string_checks=0"; with
    // the variable unset or empty, no leading colon is written.
    spec.env.emplace_back("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                              "strict_string_checks=0");
    // Appended without a separator, so a responder text passed in has to end with a newline, or
    // its last rule would run into the first line here.
    spec.responder += show_everything();
    return spec;
}

}  // namespace

// Only prepares the run; start() launches it. The screen is held by reference and must outlive the
// session.
Session::Session(XScreen& s, e2e::RunSpec spec) : screen(s), run(on_screen(s, std::move(spec))) {}

// Reads the state from /proc without reaping the child. A missing entry yields an empty line and
// counts as ended, and so does a zombie (Z), which keeps its entry until its parent waits for it.
bool Session::ended() const {
    if (run.pid() <= 0) return true;
    std::ifstream f("/proc/" + std::to_string(run.pid()) + "/stat");
    std::string stat;
    std::getline(f, stat);
    // The command name stands in parentheses and may itself hold spaces or ")", so the last ") "
    // is sought: in "12 (a) b) S 1" the state is the S two characters after it.
    const std::size_t paren = stat.rfind(") ");
    return paren == std::string::npos || stat.size() < paren + 3 || stat[paren + 2] == 'Z' ||
           stat[paren + 2] == 'X';
}

bool Session::wait_for(const std::function<bool()>& cond, seconds limit, bool while_running) {
    const clock::time_point end = clock::now() + limit;
    for (;;) {
        // Checked before the exit and the limit, so a condition that already holds succeeds even
        // after the program ended or with a zero limit. A slow cond can overrun the limit, since
        // the clock is read only between calls.
        if (cond()) return true;
        if ((while_running && ended()) || clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

Places Session::places(seconds limit) {
    // SIGUSR1 ends a program that has not taken it yet: the black box
    // takes it before the program writes its first transcript line.
    if (!wait_for([&] { return !run.transcript_now().empty(); }, limit)) return {};
    // Measured before the signal is sent, so that a quick answer is not missed and an older
    // snapshot is not taken for the new one.
    const std::size_t from = run.transcript_now().size();
    if (run.pid() <= 0 || ::kill(run.pid(), SIGUSR1) != 0) return {};
    Places p;
    wait_for(
        [&] {
            const std::string t = run.transcript_now();
            // Starts one character early because the newline ending the old text is part of the
            // pattern: with from at 100, that newline is at 99.
            const std::size_t at = t.find("\nsnapshot ", from > 0 ? from - 1 : 0);
            const std::size_t start = from == 0 && t.rfind("snapshot ", 0) == 0 ? 0 : at;
            if (start == std::string::npos) return false;
            const std::size_t end = t.find("\nsnapshot end", start);
            if (end == std::string::npos) return false;
            // The 14 covers the 13 characters of "\nsnapshot end" and the newline after it; substr
            // stops at the end of the text if that is not there yet. The leading newline gives an
            // empty line, which the parser skips.
            p = parse_places(t.substr(start, end + 14 - start));
            return p.taken;
        },
        limit);
    return p;
}

// Each try asks for a fresh snapshot, and cond sees only taken ones. Since places() can itself
// wait, the call may return somewhat after limit.
Places Session::wait_places(const std::function<bool(const Places&)>& cond, seconds limit) {
    Places got;
    const bool ok = wait_for(
        [&] {
            got = places(seconds(10));
            return got.taken && cond(got);
        },
        limit);
    // The last snapshot is discarded on failure, so callers can test taken alone to know whether
    // cond held.
    return ok ? got : Places{};
}

int Session::transcript_count(const std::string& part) const {
    const std::string t = run.transcript_now();
    int n = 0;
    // Moves on by the length of part after each hit, so matches do not overlap: "aa" counts twice
    // in "aaaa".
    for (std::size_t at = t.find(part); at != std::string::npos; at = t.find(part, at + part.size())) ++n;
    return n;
}

std::string Session::log_in(const std::string& secret) {
    // The template and control ids of the login dialog and its fields.
    constexpr int kLogin = 416, kUser = 1820, kPassword = 1741;
    const Places p =
        wait_places([](const Places& p) { return p.find(kLogin) && p.find(kPassword); }, seconds(180));
    if (!p.taken) return "no login dialog\n" + run.transcript_now();
    // Both fields are clicked at places from the same snapshot, so the dialog must not move in
    // between.
    for (const auto& [id, text] : {std::pair<int, std::string>{kUser, "demo"}, {kPassword, secret}}) {
        const Window* field = p.find(id);
        if (!field) return "no login field " + std::to_string(id);
        // The steps stop at the first that fails. Selecting all first makes the typed text replace
        // whatever the field already held.
        if (!screen.click(field->at.cx(), field->at.cy()) || !screen.key({"ctrl+a"}) || !screen.type(text))
            return screen.why();
    }
    return screen.key({"Return"}) ? "" : screen.why();
}

std::string Session::password() const {
    const std::string all = e2e::slurp(run.folder() + "/password");
    // Keeps the first line without its newline; when there is none, find gives npos and the whole
    // text is returned.
    return all.substr(0, all.find('\n'));
}

}  // namespace gui
