// textfit: the drive's gate and the checks of texts in their places.
#include "textfit.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace textfit {

namespace {

// The detail of a drive outcome line ("drive N WORDS -> ok DETAIL (MS ms)
// @T"): DETAIL, or "failed WHY".
std::string detail(const std::string& line) {
    // Worked through: "drive 4 heads main -> ok X (12 ms) @9" is cut after the arrow to "ok X (12
    // ms) @9", then before the timing to "ok X", and "X" is returned. A line without an arrow
    // gives "".
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) return "";
    std::string rest = line.substr(arrow + 4);
    // Searched from the end, so a parenthesis inside the detail itself is kept.
    const std::size_t timing = rest.rfind(" (");
    if (timing != std::string::npos) rest.resize(timing);
    // A step that succeeds with no detail returns "ok" rather than "", because Gate::ask takes an
    // empty result to mean that the step was never seen.
    if (rest.rfind("ok", 0) == 0) return rest.size() > 3 ? rest.substr(3) : "ok";
    return rest;
}

// The words of a drive line after "drive N ".
std::string words(const std::string& line) {
    if (line.rfind("drive ", 0) != 0) return "";
    // The search starts at 6, just past "drive ", and so finds the blank after the number: "drive
    // 12 heads main" gives "heads main". The outcome after the arrow stays in the result.
    const std::size_t blank = line.find(' ', 6);
    return blank == std::string::npos ? "" : line.substr(blank + 1);
}

}  // namespace

// Lets the drive into the group of steps held by word, then waits for the group's first step that
// begins with verb. A failed step returns its "failed" text, which isn't empty, so only a step
// that never showed up marks the gate as stuck; from then on each ask returns "" at once.
std::string Gate::ask(gui::Session& s, const std::string& word, const std::string& verb, gui::seconds limit) {
    // A group that never ran holds the drive's later ones up: they are not
    // waited for.
    if (stuck_) return "";
    {
        // Words are appended, so those given earlier stay in the file. The block closes the
        // stream, which flushes the word to disk before the wait below starts; otherwise the drive
        // could be waited for without having been let through.
        std::ofstream f(path_, std::ios::app);
        f << word << "\n";
    }
    const std::string got = outcome(s, word, verb, 0, limit);
    stuck_ = got.empty();
    return got;
}

// Finds the step number nth, counted from 0, among those beginning with verb in the group that
// word opens. Returns its detail, or "" when it doesn't show within the limit.
std::string Gate::outcome(gui::Session& s, const std::string& word, const std::string& verb, int nth,
                          gui::seconds limit) {
    // The drive writes a step's words as given, quoting those with blanks.
    const auto gate = [&](const std::string& w) {
        return w.rfind("wait file ", 0) == 0 && w.find(path_) != std::string::npos;
    };
    const auto opens = [&](const std::string& w) {
        // Accepts the path and word either both bare or both quoted. The blank required after the
        // word keeps a gate whose word is merely longer, say "planner2", from matching "planner".
        return gate(w) && (w.find(path_ + " " + word + " ") != std::string::npos ||
                           w.find(path_ + "\" \"" + word + "\" ") != std::string::npos);
    };
    std::string got;
    s.wait_for(
        [&] {
            // Each poll reads the whole transcript afresh, so open and seen start over with it and
            // no step is counted twice.
            std::istringstream in(s.run.transcript_now());
            std::string line;
            bool open = false;
            int seen = 0;
            while (std::getline(in, line)) {
                const std::string w = words(line);
                // Lines without an arrow carry no outcome yet and are passed over, for gates and
                // steps alike.
                if (w.empty() || w.find(" -> ") == std::string::npos) continue;
                if (!open) {
                    open = opens(w);
                    continue;
                }
                // The next gate ends the group.
                if (gate(w)) return false;
                // The count goes up only for lines that match verb, since && skips the right side
                // otherwise. With nth 1, the first match leaves seen at 1 and the second is taken.
                if (w.rfind(verb, 0) == 0 && seen++ == nth) {
                    got = detail(line);
                    return true;
                }
            }
            return false;
        },
        limit);
    return got;
}

// Reads entries of the form "Name" 80x14 in 100x20: the size the text needs, then the room it has.
// The first malformed entry ends the reading, and the titles before it are still returned.
std::vector<Title> titles(const std::string& heads) {
    std::vector<Title> out;
    std::size_t at = 0;
    while ((at = heads.find('"', at)) != std::string::npos) {
        Title t;
        std::size_t i = at + 1;
        for (; i < heads.size() && heads[i] != '"'; ++i) {
            // A backslash is dropped and the character after it taken as it is, so an escaped
            // quote doesn't end the title.
            if (heads[i] == '\\' && i + 1 < heads.size()) ++i;
            t.text += heads[i];
        }
        if (i >= heads.size()) break;
        if (std::sscanf(heads.c_str() + i + 1, " %dx%d in %dx%d", &t.need_w, &t.need_h, &t.room_w,
                        &t.room_h) != 4)
            break;
        out.push_back(t);
        at = heads.find('"', i + 1);
        if (at == std::string::npos) break;
    }
    return out;
}

// The first title containing text decides. A title that isn't there counts as not whole, so a
// check also fails when the heads were never read.
bool whole(const std::vector<Title>& all, const std::string& text) {
    for (const Title& t : all)
        if (t.text.find(text) != std::string::npos) return t.fits();
    return false;
}

// Lists the titles that don't fit, one a line. An empty list of titles gives "" as well, so
// callers must check separately that something was measured.
std::string cut(const std::vector<Title>& all) {
    std::string out;
    for (const Title& t : all)
        if (!t.fits())
            out += "\"" + t.text + "\" needs " + std::to_string(t.need_w) + "x" + std::to_string(t.need_h) +
                   " in " + std::to_string(t.room_w) + "x" + std::to_string(t.room_h) + "\n";
    return out;
}

// Lists the visible rows wider than their place; id 0 takes in every window. A need equal to the
// width still fits.
std::string cut_rows(const gui::Places& p, int id) {
    std::string out;
    for (const gui::Window& w : p.windows) {
        if (!w.visible || (id != 0 && w.id != id)) continue;
        for (const auto& [text, at] : w.parts) {
            const auto need = w.needs.find(text);
            // Rows without a measured width can't be judged and are skipped, as are empty texts
            // and those made of dashes only.
            if (need == w.needs.end() || text.find_first_not_of('-') == std::string::npos) continue;
            if (need->second > at.w)
                out += "\"" + text + "\" needs " + std::to_string(need->second) + " in " +
                       std::to_string(at.w) + " (window " + std::to_string(w.id) + ")\n";
        }
    }
    return out;
}

// Judges the first visible row that starts with text. Unlike cut_rows, it returns false for a row
// that is missing or has no measured width, so the two are used together.
bool row_whole(const gui::Places& p, const std::string& text, int id) {
    for (const gui::Window& w : p.windows) {
        if (!w.visible || (id != 0 && w.id != id)) continue;
        for (const auto& [t, at] : w.parts) {
            if (t.rfind(text, 0) != 0) continue;
            const auto need = w.needs.find(t);
            return need != w.needs.end() && need->second <= at.w;
        }
    }
    return false;
}

// Collects the ticker's line and the room it runs in from the parts of the windows. Without a
// line, found stays false and the text empty.
Marquee marquee(const gui::Places& p) {
    Marquee m;
    for (const gui::Window& w : p.windows) {
        if (!w.visible) continue;
        for (const auto& [t, at] : w.parts) {
            // Tested first, because "marquee room" also starts with the prefix of the line's own
            // part.
            if (t == "marquee room") {
                m.room = at;
            } else if (t.rfind("marquee ", 0) == 0) {
                m.found = true;
                m.text = t.substr(8);
                m.at = at;
            }
        }
        // Checked only after all parts of the window, so the room is picked up even when it is
        // listed after the line.
        if (m.found) return m;
    }
    return m;
}

namespace {

constexpr int kContinue = 1003;  // the start-up Output Downloader's Continue
constexpr int kFreeze = 32836;   // Freeze Reports
constexpr int kSettings = 5024;  // the settings dialog
constexpr int kSections = 1206;  // its list of sections

using gui::Places;
using gui::Rect;
using gui::seconds;

// A failed ASSERT here returns from click alone; the caller carries on unless it checks for the
// failure itself.
void click(gui::Session& s, const Rect& r) { ASSERT_TRUE(s.screen.click(r.cx(), r.cy())) << s.screen.why(); }
void grab(gui::Session& s, const std::string& folder, const std::string& name) {
    s.screen.grab(folder + "/" + name + ".png");
}

}  // namespace

// Clicks an element directly when it shows, or first clicks its panel and waits for the element to
// appear. The position always comes from the latest snapshot.
void click_element(gui::Session& s, int id, const std::string& panel) {
    Places p = s.wait_places([&](const Places& p) { return p.element(id) || p.panel(panel); }, seconds(60));
    ASSERT_TRUE(p.taken) << "neither element " << id << " nor its panel " << panel << " shows";
    if (!p.element(id)) {
        click(s, *p.panel(panel));
        p = s.wait_places([&](const Places& p) { return p.element(id) != nullptr; }, seconds(60));
        ASSERT_TRUE(p.taken) << "the panel " << panel << " does not show element " << id;
    }
    ASSERT_TRUE(p.element(id)->enabled) << "element " << id << " is disabled";
    click(s, p.element(id)->at);
}

// The texts of the steps and the gate's word must match what start() looks for in the transcript.
// The heads step comes before the wait for the dialog to go, so it measures the dialog while it is
// open.
const char* const kStartDrive =
    "wait rows 1001 1 \"Output Downloader\" 500\n"
    "wait file \"{gate}\" \"downloader\" 900\n"
    "heads \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 500\n"
    "wait ready 300\n";
// The drive takes its steps in order, so planner() has to ask before settings(): until "planner"
// is given, the "settings" gate isn't reached.
const char* const kEndDrive =
    "wait file \"{gate}\" \"planner\" 900\n"
    "heads \"main\"\n"
    "wait file \"{gate}\" \"settings\" 900\n"
    "heads \"Settings\"\n";

void start(gui::Session& s, Gate& gate, const std::string& folder) {
    ASSERT_TRUE(s.start()) << s.run.why();
    ASSERT_EQ(s.log_in(s.password()), "");
    Places p =
        s.wait_places([](const Places& p) { return p.msgbox() && p.msgbox()->button("OK"); }, seconds(180));
    ASSERT_TRUE(p.taken) << "no welcome\n" << s.run.transcript_now();
    click(s, *p.msgbox()->button("OK"));
    ASSERT_TRUE(
        s.wait_for([&] { return s.transcript_count("wait rows 1001 1 \"Output Downloader\" 500 -> ok") > 0; },
                   seconds(180)))
        << s.run.transcript_now();
    grab(s, folder, "downloader");
    // Asked before Continue is clicked, since that click closes the dialog whose titles are
    // measured.
    const std::string heads = gate.ask(s, "downloader", "heads");
    const std::vector<Title> all = titles(heads);
    // A known title must be found and fit; the empty result of cut alone would also pass with no
    // titles at all.
    EXPECT_TRUE(whole(all, "OSC / OSI Download")) << heads;
    EXPECT_EQ(cut(all), "") << heads;
    p = s.places();
    const gui::Window* next = p.find(kContinue, "Button");
    ASSERT_NE(next, nullptr);
    click(s, next->at);
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wait ready 300 -> ok") > 0; }, seconds(300)))
        << s.run.transcript_now();
}

void navigator(gui::Session& s, const std::string& folder) {
    Places p = s.wait_places([](const Places& p) { return p.tab("Query Builder") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken);
    click(s, *p.tab("Query Builder"));
    p = s.wait_places([](const Places& p) { return p.part(0, "Companies and Sets") != nullptr; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "no navigator page Companies and Sets";
    click(s, *p.part(0, "Companies and Sets"));
    p = s.wait_places(
        [](const Places& p) { return p.part(0, "Select Companies in Pre-defined Sets") != nullptr; },
        seconds(60));
    ASSERT_TRUE(p.taken) << "no navigator row Select Companies in Pre-defined Sets";
    grab(s, folder, "navigator");
    EXPECT_EQ(cut_rows(p), "");
    // Covers what cut_rows lets through: this row must have been measured.
    EXPECT_TRUE(row_whole(p, "Select Companies in Pre-defined Sets"));
}

void planner(gui::Session& s, Gate& gate, const std::string& folder) {
    Places p =
        s.wait_places([](const Places& p) { return p.tab("Commands History") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken);
    click(s, *p.tab("Commands History"));
    p = s.wait_places([](const Places& p) { return p.caption.find("Planner") != std::string::npos; },
                      seconds(60));
    EXPECT_TRUE(p.taken) << "the planner does not come in front";
    // Its page laid out (a grid across most of the window) and its columns
    // fitted to their titles (wider than the 64 pixels a grid gives a
    // column before), and one more round through the program for what
    // that layout posted.
    p = s.wait_places(
        [&](const Places& p) {
            for (const gui::Window& w : p.windows) {
                // On a screen 1024 pixels wide, the grid must be wider than 768.
                if (!w.main || !w.visible || w.cls != "GXWND" || w.at.w <= s.screen.width() * 3 / 4) continue;
                int wide = 0;
                for (const auto& [text, at] : w.parts) wide += text.rfind("column ", 0) == 0 && at.w > 70;
                // At least two columns must be over 70 pixels; one alone isn't enough.
                if (wide > 1) return true;
            }
            return false;
        },
        seconds(60));
    EXPECT_TRUE(p.taken) << "the planner's grid does not spread across the window with its columns fitted";
    s.places();
    const std::string heads = gate.ask(s, "planner", "heads");
    grab(s, folder, "planner");
    const std::vector<Title> all = titles(heads);
    // Without this, an unanswered gate would pass the next check, as cut gives "" for no titles.
    ASSERT_FALSE(all.empty()) << heads;
    EXPECT_EQ(cut(all), "") << heads;
}

void settings(gui::Session& s, Gate& gate, const std::string& folder) {
    Places p = s.wait_places([](const Places& p) { return !p.appbutton.empty(); }, seconds(60));
    ASSERT_TRUE(p.taken);
    click(s, p.appbutton);
    p = s.wait_places([](const Places& p) { return p.item("Setting") != nullptr; }, seconds(30));
    ASSERT_TRUE(p.taken) << "no menu item Setting";
    click(s, p.item("Setting")->at);
    p = s.wait_places([](const Places& p) { return p.part(kSections, "On_Merovanix_Start_Up") != nullptr; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "no settings dialog with its sections";
    grab(s, folder, "settings");
    EXPECT_TRUE(row_whole(p, "On_Merovanix_Start_Up", kSections)) << cut_rows(p, kSections);
    EXPECT_EQ(cut_rows(p, kSections), "");
    // The dialog has to stay open until the gate is answered, so Escape comes after this.
    const std::string heads = gate.ask(s, "settings", "heads");
    EXPECT_TRUE(whole(titles(heads), "Click Below to Change Settings")) << heads;
    ASSERT_TRUE(s.screen.key({"Escape"}));
    p = s.wait_places([](const Places& p) { return !p.find(kSettings); }, seconds(30));
    EXPECT_TRUE(p.taken) << "the settings dialog stays";
}

void ticker(gui::Session& s, const std::string& folder) {
    Places p = s.wait_places([](const Places& p) { return p.tab("Report Viewer") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken);
    click(s, *p.tab("Report Viewer"));
    // Stops the check here if the click failed, instead of waiting for a notice that can't come.
    ASSERT_NO_FATAL_FAILURE(click_element(s, kFreeze, "Layout"));
    const std::string notice = "Reports / Charts processing disabled";
    p = s.wait_places([&](const Places& p) { return marquee(p).text.rfind(notice, 0) == 0; }, seconds(60));
    ASSERT_TRUE(p.taken) << "the ticker does not show the notice: " << marquee(s.places()).text;
    grab(s, folder, "ticker");
    // Copied out before p is replaced below; its widths serve the message if the end never shows.
    const Marquee m = marquee(p);
    EXPECT_GT(m.at.w, 0);
    EXPECT_GT(m.room.w, 0);
    // The line's end comes into its room (at once when it fits).
    p = s.wait_places(
        [&](const Places& p) {
            const Marquee now = marquee(p);
            return now.text.rfind(notice, 0) == 0 && now.at.x + now.at.w <= now.room.x + now.room.w &&
                   now.at.x + now.at.w > now.room.x;
        },
        seconds(90));
    EXPECT_TRUE(p.taken) << "the end of the ticker's line never shows: " << m.at.w << " wide in " << m.room.w;
    grab(s, folder, "ticker-end");
    click_element(s, kFreeze, "Layout");
}

}  // namespace textfit
