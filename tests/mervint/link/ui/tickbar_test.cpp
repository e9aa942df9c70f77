// The ticker bar: its pages (golden text, escaping, colours), standing
// messages and their rotation, the status page from the notifier's files,
// the hourly fetches against the stand-in and the time-stamp.
#include <gtest/gtest.h>
#include <utime.h>

#include <string>

#include "support/testkit.h"
#include "textutil/strwarn.h"
#include "link/ui/ctickbardlg.h"
#include "uitest.h"
#include "win32/ui.h"

namespace {

const std::string khead = "<html>\n <head>\n  <title>Ticker Page</title>\n </head>\n";
const std::string kbody =
    "   <div onmousedown='return false;' onselectstart='return false;' oncontextmenu='return false;'>\n    "
    "<b>\n";
const std::string ktail = "    </b>\n   </div>\n  </marquee>\n </body>\n</html>\n";
// The marquee of a page with a message of its own. It differs from scroll() in the height,
// direction and slide behaviour, so a page that picked the wrong kind of marquee fails the
// whole-text comparison.
std::string slide(const std::string& colour) {
    return "  <marquee style= 'font-family:Times New Roman; color:" + colour +
           "; font-size:15px; position:relative; top: -15px; left: -10px;' height= 18 direction= 'up' "
           "behavior= "
           "'slide' scrolldelay=10 scrollamount=2>\n";
}
// The marquee of the usual page, which writepage() uses when the message is null or empty.
std::string scroll(const std::string& colour) {
    return "  <marquee style= 'font-family:Times New Roman; color:" + colour +
           "; font-size:15px; position:relative; top: -15px; left: -10px;' scrolldelay=10 scrollamount=2>\n";
}
std::string body(const std::string& bg) { return " <body bgcolor= '" + bg + "' scroll= 'no'>\n"; }

std::vector<std::string> captions;
void caption(const char* text) { captions.emplace_back(text); }
// A global counter, because the hook function gets no argument through which it could reach the
// fixture; SetUp sets it back to zero.
int newoutputs = 0;
void onnewoutputs() { ++newoutputs; }

class TickerBar : public uitest::LinkUi {
protected:
    // Created in open() and not in SetUp, so that a test can first write a server page or set a
    // hook and then see what the bar does with it at creation.
    std::unique_ptr<ctickbardlg> bar;
    CWnd frame;  // stands for the main frame's caption bar
    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(glob.deploy.homepage, "https://www.merovanix.example/home?a=1&b=2");
        captions.clear();
        newoutputs = 0;
    }
    // The bar goes before the frame because the frame is its parent window, and each window is
    // destroyed before its object. The hooks are static, so a hook left set would still be called
    // by the bar of a later test.
    void TearDown() override {
        if (bar && bar->GetSafeHwnd()) bar->DestroyWindow();
        bar.reset();
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
        ctickbardlg::setcaptionhook(nullptr);
        ctickbardlg::setnewoutputshook(nullptr);
        logout();
        LinkUi::TearDown();
    }
    // A failed ASSERT here returns from open() alone and not from the calling test; bar is still
    // null if the frame could not be created.
    void open() {
        ASSERT_TRUE(
            frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 24), nullptr, 0));
        bar = std::make_unique<ctickbardlg>(&frame);
        ASSERT_TRUE(bar->Create(ctickbardlg::IDD, &frame));
        EXPECT_EQ(ctickbardlg::current(), bar.get());
    }
    std::string tickerpage() const { return location(bar->tickerbrowser()); }
    std::string statuspage() const { return location(bar->statusbrowser()); }
    static std::string location(const CWebBrowser2& b) {
        std::string url = b.get_LocationURL().GetString();
        const std::string scheme = "file://";
        return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
    }
    // Runs one status tick at once instead of waiting for the clock, so a test decides exactly how
    // many ticks have passed.
    void status() { ASSERT_TRUE(mxtest::fire_timer(bar->m_hWnd, ctickbardlg::kstatustimer)); }
    void rotate() { ASSERT_TRUE(mxtest::fire_timer(bar->m_hWnd, ctickbardlg::krotate)); }
};

TEST_F(TickerBar, PagesAgainstGoldenText) {
    // The home page set in SetUp contains "a=1&b=2", so the usual page has to show "&amp;" twice,
    // in the link target and in the link text.
    const std::string def =
        "    To seek clarification on content and operations, visit \n"
        "     <a href= 'https://www.merovanix.example/home?a=1&amp;b=2' target= '_blank' style= 'color: "
        "#E0FFFF'>"
        "https://www.merovanix.example/home?a=1&amp;b=2</a>\n";
    // A null or unusable background falls back to #657383, and a null, empty or unusable
    // foreground to white. An empty message gives the usual page just as null does, yet the
    // colours passed with it still count, as the RED and BLACK row shows.
    struct row {
        const char* message;
        const char* bg;
        const char* fg;
        std::string want;
    } rows[] = {
        {"Markets open", "GREEN", "#505CD3",
         khead + body("GREEN") + slide("#505CD3") + kbody + "    Markets open\n" + ktail},
        {"Markets open", nullptr, "",
         khead + body("#657383") + slide("white") + kbody + "    Markets open\n" + ktail},
        {nullptr, nullptr, nullptr, khead + body("#657383") + scroll("white") + kbody + def + ktail},
        {"", "RED", "BLACK", khead + body("RED") + scroll("BLACK") + kbody + def + ktail},
        // Markup in a message is text; colours that are not plain names fall back.
        {"<b>M&M</b> \"Ltd\"", "red' onload='x", "#1234567890123456789012",
         khead + body("#657383") + slide("white") + kbody +
             "    &lt;b&gt;M&amp;M&lt;/b&gt; &quot;Ltd&quot;\n" + ktail},
    };
    // The rows share one path, so a page must replace the whole of the one before it; a rest of a
    // longer earlier page would break the comparison.
    for (const row& r : rows) {
        const std::string path = work.file("page.html");
        ASSERT_EQ(ctickbardlg::writepage(path.c_str(), r.message, r.bg, r.fg), 0);
        EXPECT_EQ(mxtest::TempDir::read(path), r.want) << (r.message ? r.message : "null");
    }
    EXPECT_EQ(ctickbardlg::writepage("", "x", nullptr, nullptr), -1);
}

TEST_F(TickerBar, StandingMessagesAndRotation) {
    open();
    const std::string ticker = work.file("ticker");
    EXPECT_EQ(tickerpage(), ticker);
    bar->addmsg("One", 1, "GREEN", "RED");
    bar->addmsg("One", 1, "GREEN", "RED");
    bar->addmsg("One", 1, "GREEN", "BLUE");
    bar->addmsg("Two~x", 1, nullptr, nullptr);
    bar->addmsg("Three", 1, nullptr, nullptr);
    bar->addmsg("Once", -1, nullptr, nullptr);
    // Six calls leave four entries: the exact repeat of "One" is dropped, the one with another
    // foreground is kept as a message of its own, and mode -1 shows "Once" without storing it.
    ASSERT_EQ(bar->count(), 4);
    EXPECT_STREQ(bar->entry(0), "One~GREEN~RED");
    EXPECT_STREQ(bar->entry(1), "One~GREEN~BLUE");
    EXPECT_STREQ(bar->entry(2), "Two~x~~");
    EXPECT_NE(mxtest::TempDir::read(ticker).find("    Once\n"), std::string::npos);
    // Taking the first down moves the last into its place.
    bar->addmsg("One", 0, "GREEN", "RED");
    // Entry 3, "Three", has moved into slot 0, so the order is now Three, One in BLUE, Two~x. The
    // rotation below follows this order, not the order of adding.
    ASSERT_EQ(bar->count(), 3);
    EXPECT_STREQ(bar->entry(0), "Three~~");
    // The rotation: each entry in turn, the one that does not split into
    // three fields skipped, then the default page.
    std::vector<std::string> shown;
    // The third tick meets "Two~x~~", which splits into four fields because of the tilde in its
    // text. It writes no page, so "One" is read a second time; the fourth tick is past the last
    // entry and brings the usual page.
    for (int i = 0; i < 4; ++i) {
        rotate();
        const std::string page = mxtest::TempDir::read(ticker);
        // The text starts 12 characters after the match: four spaces, "<b>", the line break and
        // four more spaces. It is read up to the end of its line.
        const std::size_t at = page.find("    <b>\n    ");
        shown.push_back(page.substr(at + 12, page.find('\n', at + 12) - at - 12));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Three", "One", "One",
                                               "To seek clarification on content and operations, visit "}));
    EXPECT_EQ(bar->rotation(), 0);
    EXPECT_EQ(tickerpage(), ticker);
}

// A message taken down (mode 0) leaves the ticker when it is the one on
// show: the usual page comes instead, in the file and on the screen. Taken
// down while another shows (another text or colour is another message), the
// one on show stays and its page is not written over.
TEST_F(TickerBar, TakingDownTheMessageOnShowBringsTheUsualPage) {
    open();
    const std::string ticker = work.file("ticker");
    // Asks both the file and the text in the browser, since a page that was rewritten but not
    // loaded again would leave the old message on the screen.
    const auto shows = [&](const std::string& text) {
        return mxtest::TempDir::read(ticker).find(text) != std::string::npos &&
               std::string(bar->tickerbrowser().shown_text().GetString()).find(text) != std::string::npos;
    };
    const std::string usual = "To seek clarification on content and operations";
    bar->addmsg("Loading A", -1, "#505CD3", nullptr);
    EXPECT_STREQ(bar->onshow(), "Loading A~#505CD3~");
    ASSERT_TRUE(shows("Loading A"));
    // Each differs from the message on show in another way: the same text in another background,
    // another text in the same background, and both changed.
    struct other {
        const char* message;
        const char* colour;
    } others[] = {{"Loading A", "RED"}, {"Loading B", "#505CD3"}, {"Failed to load A", "RED"}};
    for (const other& o : others) {
        bar->addmsg(o.message, 0, o.colour, nullptr);
        EXPECT_TRUE(shows("Loading A")) << o.message << " " << o.colour;
        EXPECT_STREQ(bar->onshow(), "Loading A~#505CD3~");
    }
    // Text and colours all match now, so the message goes although mode -1 never put it among the
    // standing ones; onshow() turns empty with it.
    bar->addmsg("Loading A", 0, "#505CD3", nullptr);
    EXPECT_STREQ(bar->onshow(), "");
    EXPECT_TRUE(shows(usual));
    EXPECT_FALSE(shows("Loading A"));
    // A standing message taken down while it shows goes the same way.
    bar->addmsg("Planner ON", 1, "#505CD3", nullptr);
    EXPECT_TRUE(shows("Planner ON"));
    bar->addmsg("Planner ON", 0, "#505CD3", nullptr);
    EXPECT_EQ(bar->count(), 0);
    EXPECT_TRUE(shows(usual));
}

TEST_F(TickerBar, FiftyStandingMessagesAtMost) {
    open();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 51; ++i) bar->addmsg(("m" + std::to_string(i)).c_str(), 1, nullptr, nullptr);
    // Fifty-one different texts, m0 to m50, were added, one more than the table holds.
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(bar->count(), ctickbardlg::kmaxmsgs);
    // The message that found no free slot is still shown once; it is merely not kept for the
    // rotation.
    EXPECT_NE(mxtest::TempDir::read(work.file("ticker")).find("    m50\n"), std::string::npos);
}

TEST_F(TickerBar, ServerPageOfTodayShows) {
    // Written just before opening, so its date is that of today and the bar starts with this page
    // instead of its own.
    const std::string server = work.write("tmp/msgticker", "<html><body>News</body></html>\n");
    open();
    EXPECT_EQ(tickerpage(), server);
    EXPECT_EQ(ctickbardlg::isstale(server.c_str()), 0);
    // Puts the file's times years into the past. An empty path counts as stale too, so a caller
    // needs no separate check for it.
    const utimbuf old{1000000000, 1000000000};
    ::utime(server.c_str(), &old);
    EXPECT_EQ(ctickbardlg::isstale(server.c_str()), 1);
    EXPECT_EQ(ctickbardlg::isstale(""), 1);
    bar->addmsg(nullptr, -1, nullptr, nullptr);
    EXPECT_EQ(tickerpage(), work.file("ticker"));
}

TEST_F(TickerBar, StatusFromTheNotifierFiles) {
    open();
    const std::string prog = tmp + "/progfile", pend = tmp + "/pendstat", alerts = tmp + "/dis_alerts";
    // Neither notifier file exists yet, so the bar writes a page of its own with zero counts and
    // reports state 2.
    status();
    EXPECT_EQ(bar->laststate(), 2);
    EXPECT_EQ(statuspage(), alerts);
    EXPECT_NE(mxtest::TempDir::read(alerts).find(">Queued: 0, Processing: 0<"), std::string::npos);
    EXPECT_EQ(bar->shownicon(), bar->plainicon());
    // New outputs: the button alternates every second.
    work.write("tmp/progfile", "");
    std::vector<HICON> icons;
    // The button was plain before the loop, so three ticks give lit, plain, lit. The existence of
    // progfile is enough for this, as the file is empty.
    for (int i = 0; i < 3; ++i) {
        status();
        icons.push_back(bar->shownicon());
    }
    EXPECT_EQ(icons, (std::vector<HICON>{bar->liticon(), bar->plainicon(), bar->liticon()}));
    // The notifier's page is shown, and again when it changes.
    work.write("tmp/pendstat", "<html>Queued: 2</html>");
    status();
    EXPECT_EQ(statuspage(), pend);
    // Moves the browser away by hand. The next tick leaves it there because pendstat has not
    // changed, which shows that the page is not loaded again on every tick; the new file time
    // below is what brings it back.
    bar->statusbrowser().Navigate(alerts.c_str());
    status();
    EXPECT_EQ(statuspage(), alerts);
    const utimbuf later{2000000000, 2000000000};
    ::utime(pend.c_str(), &later);
    status();
    EXPECT_EQ(statuspage(), pend);
    // Alerts switched off: the bar's own page, the plain button.
    winisettext("On_Merovanix_Start_Up", "DisableAllNotifications", "1");
    status();
    EXPECT_EQ(bar->laststate(), 1);
    EXPECT_NE(mxtest::TempDir::read(alerts).find(">All Alerts Disabled<"), std::string::npos);
    EXPECT_EQ(bar->shownicon(), bar->plainicon());
    // progfile is still there, so without the switch this second tick could have lit the button.
    status();
    EXPECT_EQ(bar->shownicon(), bar->plainicon());
    winisettext("On_Merovanix_Start_Up", "DisableAllNotifications", "0");
    ::unlink(pend.c_str());
    status();
    EXPECT_EQ(bar->laststate(), 2);
    EXPECT_NE(mxtest::TempDir::read(alerts).find(">Queued: 0, Processing: 0<"), std::string::npos);
}

TEST_F(TickerBar, NewOutputsButtonRunsTheCommand) {
    // Set before opening; the click then goes through the button's command to this function.
    ctickbardlg::setnewoutputshook(onnewoutputs);
    open();
    mxtest::click(bar->m_hWnd, ctickbardlg::knewoutputs);
    EXPECT_EQ(newoutputs, 1);
}

// Adds what the fetches need: a user the server knows, a time-stamp file and a ticker page, all
// put in place before a test calls startserver(). Login stays with the tests, because one of them
// checks the refresh without a user.
class TickerFetch : public TickerBar {
protected:
    win32::ui_table saved{};
    void SetUp() override {
        TickerBar::SetUp();
        saved = win32::ui();
        win32::ui_table t = saved;
        // There is no real main window in this test, so the table entry is made to say that there
        // is one; TearDown puts the saved table back.
        t.has_main_window = [] { return true; };
        win32::set_ui_table(&t);
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        uitest::put(fix, "files/getlastupdtstr/default", "20240131_235959\n");
        // Leading blanks, a tag in capitals and a CRLF are there on purpose, so that the test for
        // HTML has to accept all three.
        uitest::put(fix, "masters/masters/msgticker", "  <HTML>\r\n<body>Server news</body></html>\n");
    }
    void TearDown() override {
        win32::set_ui_table(&saved);
        TickerBar::TearDown();
    }
    // Reads the server's record, so startserver() must have run first.
    int posts() const {
        int n = 0;
        for (const auto& r : srv->requests()) n += r.method == "POST" ? 1 : 0;
        return n;
    }
};

TEST_F(TickerFetch, TimeStampGoesToTheStatusBar) {
    startserver();
    login();
    ctickbardlg::setcaptionhook(caption);
    open();
    EXPECT_EQ(bar->fetchtimestamp(), 0);
    // The stamp 20240131_235959 is read as year, month, day and time, giving 31 Jan 2024 and
    // 23:59:59. The line break at the end of the file does not reach the stored stamp.
    EXPECT_EQ(captions, (std::vector<std::string>{"Database Timestamp: 31 Jan 2024,(23:59:59)"}));
    EXPECT_STREQ(glob.dbtimestamp, "20240131_235959");
}

TEST_F(TickerFetch, ServerPageKeptWhenItIsHtml) {
    startserver();
    login();
    open();
    EXPECT_EQ(bar->fetchmsgticker(), 0);
    EXPECT_EQ(mxtest::TempDir::read(tmp + "/msgticker"), "  <HTML>\r\n<body>Server news</body></html>\n");
}

TEST_F(TickerFetch, ServerPageRemovedWhenItIsNot) {
    // Replaces the page from SetUp before the server starts. It does contain a tag, but "hello"
    // stands in front of it, so the text is not taken for a page.
    uitest::put(fix, "masters/masters/msgticker", "hello\n<html>\n");
    startserver();
    login();
    open();
    bar->fetchmsgticker();
    EXPECT_FALSE(uitest::exists(tmp + "/msgticker"));
}

TEST_F(TickerFetch, FailedFetchRemovesTheLocalPage) {
    ::unlink(fix.file("masters/masters/msgticker").c_str());
    startserver();
    login();
    // An older local page, to show that a failed fetch deletes it and does not leave outdated news
    // behind.
    work.write("tmp/msgticker", "<html>old</html>\n");
    open();
    EXPECT_EQ(bar->fetchmsgticker(), -1);
    EXPECT_FALSE(uitest::exists(tmp + "/msgticker"));
}

TEST_F(TickerFetch, HourlyRefreshNeedsAUserAndAnIdleDownloader) {
    startserver();
    open();
    // Taken after opening, so that requests made by the opening itself do not count as part of a
    // refresh.
    const int before = posts();
    ASSERT_TRUE(mxtest::fire_timer(bar->m_hWnd, ctickbardlg::khourly));
    EXPECT_EQ(posts(), before);
    login();
    // The downloader is shared by the whole client, so the flag is put back right after the tick;
    // the last tick then has both a user and an idle downloader. That tick fetches the page and
    // the stamp, hence the check for more posts rather than an exact number.
    getdownloader().busy = 1;
    ASSERT_TRUE(mxtest::fire_timer(bar->m_hWnd, ctickbardlg::khourly));
    getdownloader().busy = 0;
    EXPECT_EQ(posts(), before);
    ASSERT_TRUE(mxtest::fire_timer(bar->m_hWnd, ctickbardlg::khourly));
    EXPECT_GT(posts(), before);
    EXPECT_TRUE(uitest::exists(tmp + "/msgticker"));
    EXPECT_STREQ(glob.dbtimestamp, "20240131_235959");
}

}  // namespace
