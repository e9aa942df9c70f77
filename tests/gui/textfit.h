#pragma once
// textfit (texts that fit, and the drive's gate): what the gui suites ask
// of the program's own drive while they act as a user, and the checks
// that a text reads whole in its place.
//
// Gate: a drive script's groups of steps each begin with
//   wait file "GATE" "WORD" SECONDS
// ask() writes WORD into the gate file and answers the outcome of the
// verb the group runs (the detail of its "-> ok" line, "failed WHY", or
// "" when none came within the limit; then the drive waits behind it, and
// later asks answer "" at once).
//
// Places of texts: the drive's "heads" tells each grid title with the room
// it needs and the room it has; the snapshot's list and list box rows
// carry the width their text needs ("needs N", Window::needs); a page's
// marquee is given as "marquee TEXT" (the line where it stands) and
// "marquee room" (where the page shows it).
#include <string>
#include <vector>

#include "gui.h"

namespace textfit {

class Gate {
public:
    explicit Gate(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // Opens the group of word and answers its verb's outcome (the first
    // step after the gate whose words start with verb).
    std::string ask(gui::Session& s, const std::string& word, const std::string& verb,
                    gui::seconds limit = gui::seconds(180));
    // The outcome of the nth step (from 0) starting with verb in the group
    // of word, waited for up to the limit; "" none.
    std::string outcome(gui::Session& s, const std::string& word, const std::string& verb, int nth = 0,
                        gui::seconds limit = gui::seconds(180));

private:
    std::string path_;
    bool stuck_ = false;  // a group's verb never came: the drive waits before it
};

// A grid's column title as "heads" tells it.
struct Title {
    std::string text;
    int need_w = 0, need_h = 0, room_w = 0, room_h = 0;
    bool fits() const { return need_w <= room_w && need_h <= room_h; }
};
std::vector<Title> titles(const std::string& heads);
// The first title holding text is there and reads whole.
bool whole(const std::vector<Title>& all, const std::string& text);
// The titles that do not read whole, with their needs and rooms ("" none).
std::string cut(const std::vector<Title>& all);

// The rows of the snapshot's visible lists and list boxes whose text
// needs more than the width their row shows ("" none); rows of dashes
// alone (separators) are left out. Only windows of id (any: 0).
std::string cut_rows(const gui::Places& p, int id = 0);
// The row starting with text shows, and reads whole.
bool row_whole(const gui::Places& p, const std::string& text, int id = 0);

// The ticker's marquee: its line and where it stands, and its room.
struct Marquee {
    bool found = false;
    std::string text;
    gui::Rect at, room;
};
Marquee marquee(const gui::Places& p);

// Clicks the element of command id on the ribbon tab shown; when it does
// not show, its panel (name) shows as one button first: that is clicked,
// and the element in its drop-down.
void click_element(gui::Session& s, int id, const std::string& panel);

// Steps shared by the suites that read the texts of the main windows,
// each on a started session (gui::Session, its drive holding kStartDrive
// first and kEndDrive last, "{gate}" replaced by the gate's path), each
// leaving the program as it found it; pictures go into folder.
extern const char* const kStartDrive;
extern const char* const kEndDrive;
// The login typed, the welcome clicked away; the start-up Output
// Downloader's column titles ("OSC / OSI Download" among them) read
// whole, then Continue clicked and the program ready.
void start(gui::Session& s, Gate& gate, const std::string& folder);
// The navigator's titles read whole, "Select Companies in Pre-defined
// Sets" among them once its page is clicked open.
void navigator(gui::Session& s, const std::string& folder);
// The planner's grids read their column titles whole.
void planner(gui::Session& s, Gate& gate, const std::string& folder);
// The settings dialog from the application button's menu: every section's
// name reads whole, "On_Merovanix_Start_Up" among them, and the grid's
// heading "Click Below to Change Settings"; Escape closes it.
void settings(gui::Session& s, Gate& gate, const std::string& folder);
// Freeze Reports clicked on: its notice in the ticker reads whole (a line
// wider than its room moves left until its end shows); clicked off again.
void ticker(gui::Session& s, const std::string& folder);

}  // namespace textfit
