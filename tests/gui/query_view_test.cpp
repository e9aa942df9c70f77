// The Query Builder on a small screen (1024x768) as a user meets it with
// a real mouse and keyboard: a query dialog larger than its view opened
// from the navigator and its send button reached through the view's
// scroll bars (the wheel, a click on a bar) and pressed; quick clicks on a
// send button (the window comes back at once, clicks that queued behind a
// send start none); the ribbon's key tips and the frame's accelerators,
// each key acting once.
//
// The checks run in order on one start of the program (see README.md).
// The stand-in answers each query send after a while, as a busy server
// does, so that clicks made meanwhile queue behind it.
#include <algorithm>
#include <filesystem>

#include "gui.h"

namespace queryview {

using gui::Places;
using gui::Rect;
using gui::seconds;

constexpr int kDownloader = 332, kContinue = 1003;  // the start-up's Output Downloader
constexpr int kAddress = 30059;                     // the "Address" query dialog
constexpr int kPincodes = 1000;                     // its pincode field
constexpr int kSendNew = 1463;                      // "Send to new OSC"
constexpr int kNote = 379;                          // the note "... triggered successfully!"
constexpr int kPaneList = 1002;                     // a navigator page's list of queries
const char* const kAddressGroup = "Company Address and Identity Indicators";
const char* const kAddressVerb = "QueryOnAddressByPincode";
// How long the stand-in takes to answer a query send.
const char* const kSlowSends =
    "rule\n"
    "field kall worker\n"
    "field work up\n"
    "field type query\n"
    "delay 1500\n"
    "body DATA0\\nSTATUS=OK\\nDATA2\\n\n";

struct World {
    std::unique_ptr<gui::XScreen> screen;
    std::unique_ptr<gui::Session> run;
    std::string skip;  // why the suite cannot run here ("" it can)
};

World& world() {
    static World w;
    return w;
}

class QueryView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world().screen = gui::open_screen(1024, 768, &world().skip); }
    static void TearDownTestSuite() {
        world().run.reset();
        world().screen.reset();
    }
    void SetUp() override {
        if (!world().skip.empty()) GTEST_SKIP() << world().skip;
    }
    static gui::XScreen& screen() { return *world().screen; }
    static std::string folder() { return std::string(MX_E2E_WORK) + "/query_view"; }
    static void grab(const std::string& name) { screen().grab(folder() + "/" + name + ".png"); }

    // The commands the stand-in took whose first word is verb.
    static int sends(const std::string& verb) {
        const std::vector<std::string> all = world().run->run.sent_commands_now();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const std::string& c) { return c.rfind(verb, 0) == 0; }));
    }
    static std::string commands() {
        std::string out;
        for (const std::string& c : world().run->run.sent_commands_now()) out += c + "\n";
        return out;
    }
    // The query view showing the Address dialog (the window the dialog
    // lies in), or null.
    static const gui::Window* scrolled_view(const Places& p) {
        for (std::size_t i = 0; i < p.windows.size(); ++i) {
            if (!p.windows[i].visible || p.windows[i].id != kAddress) continue;
            for (std::size_t j = i; j-- > 0;)
                if (p.windows[j].depth < p.windows[i].depth)
                    return p.windows[j].visible ? &p.windows[j] : nullptr;
        }
        return nullptr;
    }
    // The part of the view its bars leave: the place of the dialog shown.
    static Rect shown_area(const gui::Window& view) {
        Rect r = view.at;
        if (const Rect* v = view.part("vertical scroll bar")) r.w = v->x - r.x;
        if (const Rect* h = view.part("horizontal scroll bar")) r.h = h->y - r.y;
        return r;
    }
    static bool inside(const Rect& in, const Rect& r) {
        return r.x >= in.x && r.y >= in.y && r.x + r.w <= in.x + in.w && r.y + r.h <= in.y + in.h;
    }
    // The Address dialog's send button where the view shows all of it.
    static bool send_shown(const Places& p) {
        const gui::Window* view = scrolled_view(p);
        const gui::Window* send = p.find(kSendNew, "Button", "Send to");
        return view && send && inside(shown_area(*view), send->at);
    }
};

// The start on the small screen: the login typed, the welcome and the
// start-up's Output Downloader clicked away.
TEST_F(QueryView, TheProgramStartsOnASmallScreen) {
    e2e::RunSpec spec;
    spec.name = "query_view";
    spec.rules = kSlowSends;
    spec.limit = seconds(800);
    spec.drive =
        "wait rows 1001 1 \"Output Downloader\" 500\n"
        "wait nodialog \"Output Downloader\" 500\n"
        "wait ready 300\n";
    world().run = std::make_unique<gui::Session>(screen(), spec);
    gui::Session& s = *world().run;
    ASSERT_TRUE(s.start()) << s.run.why();
    ASSERT_EQ(s.log_in(s.password()), "");
    Places p =
        s.wait_places([](const Places& p) { return p.msgbox() && p.msgbox()->button("OK"); }, seconds(180));
    ASSERT_TRUE(p.taken) << "no welcome\n" << s.run.transcript_now();
    const Rect* ok = p.msgbox()->button("OK");
    ASSERT_TRUE(screen().click(ok->cx(), ok->cy()));
    ASSERT_TRUE(
        s.wait_for([&] { return s.transcript_count("wait rows 1001 1 \"Output Downloader\" 500 -> ok") > 0; },
                   seconds(180)))
        << s.run.transcript_now();
    p = s.places();
    const gui::Window* next = p.find(kContinue, "Button");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(screen().click(next->at.cx(), next->at.cy()));
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wait ready 300 -> ok") > 0; }, seconds(300)))
        << s.run.transcript_now();
}

// "Address" (larger than the view both ways at this size), opened from
// the navigator: its send button lies beyond the view's lower right corner.
// The wheel scrolls the dialog up, a click on the horizontal bar beside its
// handle scrolls it left, until the button shows whole; a pincode typed and
// the button clicked, the query reaches the server.
TEST_F(QueryView, ATallQueryDialogIsSentThroughItsScrollBars) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    // The query window comes in front with the start-up query's dialog.
    Places p = s.wait_places([](const Places& p) { return p.tab("Query Builder") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken);
    const Rect* tab = p.tab("Query Builder");
    ASSERT_TRUE(screen().click(tab->cx(), tab->cy()));
    p = s.wait_places(
        [](const Places& p) {
            return p.find(0, "Button", "nselect Indicators") != nullptr &&
                   p.part(0, kAddressGroup) != nullptr;
        },
        seconds(60));
    ASSERT_TRUE(p.taken) << "no start-up query and navigator page " << kAddressGroup;
    const Rect* group = p.part(0, kAddressGroup);
    ASSERT_TRUE(screen().click(group->cx(), group->cy()));
    p = s.wait_places([](const Places& p) { return p.part(kPaneList, "Address") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no navigator row Address";
    const Rect* row = p.part(kPaneList, "Address");
    ASSERT_TRUE(screen().click(row->cx(), row->cy()));
    p = s.wait_places(
        [](const Places& p) {
            return p.find(kAddress) && p.find(kSendNew, "Button", "Send to") && scrolled_view(p);
        },
        seconds(120));
    ASSERT_TRUE(p.taken) << "the Address dialog does not show with its send button and the view's bars";
    grab("address");
    const gui::Window* view = scrolled_view(p);
    ASSERT_NE(view->part("vertical scroll bar"), nullptr);
    ASSERT_NE(view->part("horizontal scroll bar"), nullptr);
    const Rect area = shown_area(*view);
    ASSERT_FALSE(send_shown(p)) << "the view already shows the send button: nothing to scroll";

    // The pincode, typed into its field at the dialog's top.
    const gui::Window* pins = p.find(kPincodes, "Edit");
    ASSERT_NE(pins, nullptr);
    ASSERT_TRUE(inside(area, pins->at));
    ASSERT_TRUE(screen().click(pins->at.cx(), pins->at.cy()));
    ASSERT_TRUE(screen().type("400001"));

    // Down by the wheel over the dialog's empty room, a few notches a turn.
    const gui::Window* send = p.find(kSendNew, "Button", "Send to");
    const int below = send->at.y + send->at.h - (area.y + area.h);
    bool down = below <= 0;
    for (int turn = 0; turn < 10 && !down; ++turn) {
        ASSERT_TRUE(screen().clicks(area.x + 20, area.y + area.h * 3 / 4, 5, 3));
        p = s.places();
        send = p.find(kSendNew, "Button", "Send to");
        ASSERT_NE(send, nullptr);
        down = send->at.y + send->at.h <= area.y + area.h;
    }
    ASSERT_TRUE(down) << "the wheel did not bring the send button up into the view";
    EXPECT_GE(send->at.y, area.y);
    // Left by clicks on the horizontal bar's trough near its right end.
    const Rect* hbar = scrolled_view(p)->part("horizontal scroll bar");
    ASSERT_NE(hbar, nullptr);
    for (int click = 0; click < 10 && !send_shown(p); ++click) {
        ASSERT_TRUE(screen().click(hbar->x + hbar->w - hbar->h * 2, hbar->cy()));
        p = s.places();
    }
    grab("address-scrolled");
    ASSERT_TRUE(send_shown(p)) << "the bar's clicks did not bring the send button into the view";

    send = p.find(kSendNew, "Button", "Send to");
    ASSERT_TRUE(screen().click(send->at.cx(), send->at.cy()));
    ASSERT_TRUE(s.wait_for([] { return sends(kAddressVerb) >= 1; }, seconds(60))) << commands();
    const std::vector<std::string> all = s.run.sent_commands_now();
    const auto sent = std::find_if(all.begin(), all.end(),
                                   [](const std::string& c) { return c.rfind(kAddressVerb, 0) == 0; });
    ASSERT_NE(sent, all.end());
    EXPECT_NE(sent->find("-pin{400001}"), std::string::npos) << *sent;
}

// Three quick clicks on the send button while the server takes its time:
// the first sends, the two queued behind its send are dropped, also once
// the note has closed; a click after the send returned (the note still
// up) sends again at once; and a ribbon tab clicked at once acts while the
// note shows.
TEST_F(QueryView, QuickClicksOnSendSendOnceAndTheWindowComesBackAtOnce) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    // The note of the last check's send gone.
    Places p = s.wait_places([](const Places& p) { return !p.find(kNote) && send_shown(p); }, seconds(60));
    ASSERT_TRUE(p.taken) << "the send button is not in view";
    const int before = sends(kAddressVerb);
    const std::string note = "triggered successfully";
    const int notes = s.transcript_count(note);
    const gui::Window* send = p.find(kSendNew, "Button", "Send to");
    const int x = send->at.cx(), y = send->at.cy();
    ASSERT_TRUE(screen().clicks(x, y, 1, 3));
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count(note) > notes; }, seconds(60)))
        << s.run.transcript_now();
    EXPECT_EQ(sends(kAddressVerb), before + 1) << commands();
    // The note is up: a click now finds the window ready and sends again.
    ASSERT_TRUE(screen().click(x, y));
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count(note) > notes + 1; }, seconds(60)))
        << s.run.transcript_now();
    // A ribbon tab clicked at once is taken while the note still shows.
    p = s.places();
    const Rect* tab = p.tab("Output View");
    ASSERT_NE(tab, nullptr);
    const std::string caption = p.caption;
    ASSERT_TRUE(screen().click(tab->cx(), tab->cy()));
    p = s.wait_places([&](const Places& p) { return p.caption != caption; }, seconds(30));
    ASSERT_TRUE(p.taken) << "the Output View tab did not act";
    EXPECT_NE(p.find(kNote), nullptr) << "the tab acted only after the note had closed";
    grab("tab-under-note");
    // Once the notes have closed, nothing that queued is sent late.
    p = s.wait_places([](const Places& p) { return !p.find(kNote); }, seconds(60));
    ASSERT_TRUE(p.taken) << "the note stays";
    s.places();
    EXPECT_EQ(sends(kAddressVerb), before + 2) << commands();
}

// The key tips shown now: (key, place).
std::vector<std::pair<std::string, Rect>> keytips(const Places& p) {
    std::vector<std::pair<std::string, Rect>> out;
    for (const gui::Window& w : p.windows)
        for (const auto& [text, at] : w.parts)
            if (text.rfind("key tip ", 0) == 0) out.emplace_back(text.substr(8), at);
    return out;
}

// The worksheet window's tab strip (its sheets), or null.
const gui::Window* sheet_strip(const Places& p) {
    for (const gui::Window& w : p.windows)
        if (w.main && w.visible && w.cls == "SysTabControl32" && w.part("WS-")) return &w;
    return nullptr;
}

// The sheets' tabs that show, left to right.
std::vector<std::string> sheet_tabs(const Places& p) {
    std::vector<std::string> out;
    if (const gui::Window* strip = sheet_strip(p))
        for (const auto& [text, at] : strip->parts)
            if (text.rfind("WS-", 0) == 0) out.push_back(text);
    return out;
}

// A window beside the main one shows (a dialog, Qt's own file dialog).
bool another_window(const Places& p) {
    for (const gui::Window& w : p.windows)
        if (!w.main && w.visible && w.depth == 0) return true;
    return !p.toplevels.empty();
}

// Alt, pressed and released alone, shows the key tips of the ribbon's
// tabs; the key of the Work Sheet tab's tip picks that tab; Escape steps
// back out of the tips. Alt+F opens the application menu, Escape closes
// it.
TEST_F(QueryView, AltShowsTheKeyTipsAndATabsKeyPicksTheTab) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    Places p =
        s.wait_places([](const Places& p) { return p.tab("Work Sheet") && !p.find(kNote); }, seconds(60));
    ASSERT_TRUE(p.taken);
    ASSERT_TRUE(keytips(p).empty());
    const Rect sheet = *p.tab("Work Sheet");
    const std::string caption = p.caption;
    ASSERT_TRUE(screen().key({"alt"}));
    p = s.wait_places([](const Places& p) { return !keytips(p).empty(); }, seconds(30));
    ASSERT_TRUE(p.taken) << "Alt shows no key tips";
    grab("keytips");
    // The tip standing on the Work Sheet tab.
    std::string key;
    for (const auto& [k, at] : keytips(p))
        if (at.cx() >= sheet.x && at.cx() < sheet.x + sheet.w && at.cy() >= sheet.y &&
            at.cy() <= sheet.y + sheet.h * 2)
            key = k;
    ASSERT_FALSE(key.empty()) << "no key tip on the Work Sheet tab";
    // Typed as the tip shows it: the capital letter, with Shift.
    ASSERT_TRUE(screen().type(key));
    p = s.wait_places([&](const Places& p) { return p.caption != caption; }, seconds(30));
    ASSERT_TRUE(p.taken) << "the key " << key << " did not pick the Work Sheet tab";
    for (int step = 0; step < 3 && !keytips(p).empty(); ++step) {
        ASSERT_TRUE(screen().key({"Escape"}));
        p = s.places();
    }
    EXPECT_TRUE(keytips(p).empty()) << "Escape does not end the key tips";

    ASSERT_TRUE(screen().key({"alt+f"}));
    p = s.wait_places([](const Places& p) { return p.item("Exit") != nullptr; }, seconds(30));
    ASSERT_TRUE(p.taken) << "Alt+F does not open the application menu";
    grab("alt-f");
    ASSERT_TRUE(screen().key({"Escape"}));
    p = s.wait_places([](const Places& p) { return p.menus.empty(); }, seconds(30));
    ASSERT_TRUE(p.taken) << "the application menu stays";
    EXPECT_TRUE(keytips(p).empty());
}

// In a worksheet, Ctrl+N makes one new sheet, Ctrl+S asks once where to
// save it and Ctrl+O once which file to open: a key taken twice (by the
// frame and by the window in front) would make two sheets or ask twice.
TEST_F(QueryView, CtrlNSAndOReachTheWorksheetOnce) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    Places p =
        s.wait_places([](const Places& p) { return p.tab("Work Sheet") && p.menus.empty(); }, seconds(60));
    ASSERT_TRUE(p.taken);
    // The worksheet in front, by a click on its tab.
    const Rect* tab = p.tab("Work Sheet");
    ASSERT_TRUE(screen().click(tab->cx(), tab->cy()));
    p = s.wait_places(
        [](const Places& p) { return p.caption.find("[Work Sheet]") != std::string::npos && sheet_strip(p); },
        seconds(60));
    ASSERT_TRUE(p.taken) << "no worksheet shows";
    const gui::Window* grid = p.find(0, "GXWND");
    ASSERT_TRUE(grid && grid->main);
    const Rect cell{grid->at.x + grid->at.w / 3, grid->at.y + grid->at.h / 3, 1, 1};
    ASSERT_TRUE(screen().click(cell.x, cell.y));
    const std::size_t sheets = sheet_tabs(p).size();
    ASSERT_TRUE(screen().key({"ctrl+n"}));
    p = s.wait_places([&](const Places& p) { return sheet_tabs(p).size() > sheets; }, seconds(60));
    ASSERT_TRUE(p.taken) << "Ctrl+N made no sheet";
    // One more round through the program: a second sheet would be made
    // by now.
    p = s.places();
    EXPECT_EQ(sheet_tabs(p).size(), sheets + 1) << "Ctrl+N made more than one sheet";
    grab("ctrl-n");

    for (const char* key : {"ctrl+s", "ctrl+o"}) {
        SCOPED_TRACE(key);
        const int asked = s.transcript_count("modal file ");
        ASSERT_TRUE(screen().click(cell.x, cell.y));
        ASSERT_TRUE(screen().key({key}));
        ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("modal file ") > asked; }, seconds(60)))
            << key << " asked for no file\n"
            << s.run.transcript_now().substr(
                   s.run.transcript_now().size() > 3000 ? s.run.transcript_now().size() - 3000 : 0);
        // The file dialog shows for real: Escape closes it.
        p = s.wait_places([](const Places& p) { return another_window(p); }, seconds(30));
        ASSERT_TRUE(p.taken) << "no file dialog shows";
        grab(std::string("file-") + key);
        ASSERT_TRUE(screen().key({"Escape"}));
        p = s.wait_places([](const Places& p) { return !another_window(p); }, seconds(30));
        ASSERT_TRUE(p.taken) << "the file dialog stays";
        p = s.places();
        EXPECT_EQ(s.transcript_count("modal file "), asked + 1) << key << " asked twice";
    }
}

// Sheets added by Ctrl+N until their tabs do not fit the strip: the
// strip shows its arrows, and clicks on them bring the first sheet's tab
// back into sight and then the last one's.
TEST_F(QueryView, TheSheetTabsScrollByClicksOnTheirArrows) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    Places p =
        s.wait_places([](const Places& p) { return sheet_strip(p) && !another_window(p); }, seconds(60));
    ASSERT_TRUE(p.taken) << "no worksheet shows";
    const std::string first = sheet_tabs(p).front();
    const gui::Window* grid = p.find(0, "GXWND");
    ASSERT_TRUE(grid && grid->main);
    ASSERT_TRUE(screen().click(grid->at.x + grid->at.w / 3, grid->at.y + grid->at.h / 3));
    // More sheets than the strip's width holds at this screen size, the
    // keys typed at once.
    ASSERT_TRUE(screen().key(std::vector<std::string>(14, "ctrl+n")));
    std::vector<std::string> last;
    p = s.wait_places(
        [&](const Places& p) {
            if (!sheet_strip(p) || !sheet_strip(p)->part("scroll forward")) return false;
            // Every key taken: the strip as the snapshot before.
            const bool same = sheet_tabs(p) == last;
            last = sheet_tabs(p);
            return same;
        },
        seconds(120));
    ASSERT_TRUE(p.taken) << "the strip shows no arrows";
    grab("sheet-tabs");
    // The newest sheet is current and in sight: the first is out of it.
    ASSERT_NE(sheet_tabs(p).front(), first);
    const std::string newest = sheet_tabs(p).back();
    const Rect back = *sheet_strip(p)->part("scroll back");
    ASSERT_TRUE(screen().clicks(back.cx(), back.cy(), 1, 20));
    p = s.wait_places([&](const Places& p) { return sheet_strip(p) && sheet_tabs(p).front() == first; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "the back arrow does not bring the first sheet back";
    grab("sheet-tabs-back");
    const Rect forward = *sheet_strip(p)->part("scroll forward");
    ASSERT_TRUE(screen().clicks(forward.cx(), forward.cy(), 1, 20));
    p = s.wait_places([&](const Places& p) { return sheet_strip(p) && sheet_tabs(p).back() == newest; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "the forward arrow does not bring the last sheet back";
}

}  // namespace queryview
