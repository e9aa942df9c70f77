// The tab control: add texts, key texts, the qualifier's call order for
// the program and the user, page areas, the repaint-once timer and destroy.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "frame/ctabctrl.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

// Records every slot with the tab index.
class tabrecorder : public ctabctrl::cqualifier {
public:
    // Runs parallel to keys: entry n of one belongs to the same call as entry n of the other.
    std::vector<std::string> log;
    std::vector<std::string> keys;
    // A null key is stored as an empty string, since building a std::string from null is not
    // allowed.
    void note(const char* what, int i, const char* key) {
        log.push_back(std::string(what) + " " + std::to_string(i));
        keys.push_back(key ? key : "");
    }
    int resize(int i, LPARAM, const char* k, int, int, int, int) override { return note("resize", i, k), 0; }
    int selecting(int i, LPARAM, const char* k) override { return note("selecting", i, k), 0; }
    // show answers 7 and activate 5 so that a test can tell whose result comes out: selectitem(1)
    // returns 7, while additem returns 0 in spite of the 5.
    int show(int i, LPARAM, const char* k) override { return note("show", i, k), 7; }
    int hide(int i, LPARAM, const char* k) override { return note("hide", i, k), 0; }
    int lbuttondown(int i, LPARAM, const char* k, UINT, int, int, int, int, int) override {
        return note("lbuttondown", i, k), 0;
    }
    int activate(int i, LPARAM, const char* k) override { return note("activate", i, k), 5; }
    int destroy(int i, LPARAM, const char* k) override { return note("destroy", i, k), 0; }
};

struct tabhost {
    CWnd parent;
    tabrecorder q;
    // Declared after q, whose address it takes, so q is built first and destroyed later and is
    // there for the whole life of the tab control.
    ctabctrl tab{"test", &q, nullptr, -1, 5, 5, 5, 5};
    explicit tabhost(DWORD style = 0, const char* titles = "A|B|C") {
        parent.CreateEx(0, nullptr, "tabs", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
        tab.Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 390, 290), &parent, 1000);
        int page = 0;
        // Splits the titles at each bar and numbers the pages from 0: "A|B|C" adds "|0||A",
        // "|1||B" and "|2||C". An empty string adds no tab.
        for (const char* p = titles; *p;) {
            const char* e = std::strchr(p, '|');
            std::string t(p, e ? e - p : std::strlen(p));
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            tab.additem(("|" + std::to_string(page++) + "||" + t).c_str());
            MX_STRING_WARNINGS_ON
            p = e ? e + 1 : p + t.size();
        }
        // Forgets the calls made while filling the control, so a test sees only those it causes
        // itself.
        q.log.clear();
        q.keys.clear();
    }
};

// Writes the tabs in index order as title=page, for example "A=0,B=1,C=2", so one comparison
// covers order, titles and pages.
std::string titles(const ctabctrl& t) {
    std::string s;
    char buf[200];
    for (int i = 0; i < t.getcount(); ++i)
        s += std::string(i ? "," : "") + t.gettitle(buf, i) + "=" + std::to_string(t.getpage(i));
    return s;
}

TEST(TabCtrl, AddTextsTable) {
    // The first character of an add text is its delimiter, followed by page, position and title.
    // An empty, negative or too large position appends, and a text with too few fields is refused.
    // With ';' as delimiter a title may contain a bar.
    struct {
        const char* text;
        int result;
        const char* after;
    } cases[] = {
        {"|7||Summary", 0, "A=0,B=1,C=2,Summary=7"},  {"|7|0|Summary", 0, "Summary=7,A=0,B=1,C=2"},
        {"|7|9|Summary", 0, "A=0,B=1,C=2,Summary=7"}, {"|7|-3|Summary", 0, "A=0,B=1,C=2,Summary=7"},
        {"|7|1|Summary", 0, "A=0,Summary=7,B=1,C=2"}, {"|7|Summary", -1, "A=0,B=1,C=2"},
        {";-4;;x|y", 0, "A=0,B=1,C=2,x|y=-4"},
    };
    for (const auto& c : cases) {
        tabhost h;
        EXPECT_EQ(h.tab.additem(c.text), c.result) << c.text;
        EXPECT_EQ(titles(h.tab), c.after) << c.text;
        // A successful add reports the new tab to activate, whatever it answers.
        EXPECT_EQ(h.q.log.size(), c.result == 0 ? 1u : 0u) << c.text;
    }
}

TEST(TabCtrl, KeyTextDelimiters) {
    tabhost h(0, "Plain|a");
    struct {
        const char* title;
        const char* key;
    } cases[] = {
        {"Plain", "|9|2|Plain"},
        {"a|b", ".9.2.a|b"},
        {"a|b.c", "~9~2~a|b.c"},
        {"|.~!@#$%^&*_=;:,?", "A9A2A|.~!@#$%^&*_=;:,?"},
    };
    for (const auto& c : cases) {
        tabhost t(0, "");
        // The backquote occurs in none of the titles, so it can delimit them all. Three adds are
        // needed because the key is asked for index 2.
        t.tab.additem((std::string("`9``") + c.title).c_str());
        t.tab.additem((std::string("`9``") + c.title).c_str());
        t.tab.additem((std::string("`9``") + c.title).c_str());
        char key[200];
        ASSERT_EQ(t.tab.makekey(key, 2), 0);
        // A key holds page, index and title behind a delimiter that the title does not contain: a
        // bar for "Plain", a dot once the title has a bar, and the letter A when the punctuation
        // marks in the last title are all taken.
        EXPECT_STREQ(key, c.key);
    }
    char key[200] = "x";
    // A bad index must empty the buffer too, which is why it starts as "x".
    EXPECT_EQ(h.tab.makekey(key, 5), -1);
    EXPECT_STREQ(key, "");
}

// A page of 20 digits and a title of 199 characters would pass the key's
// 200 characters: the key is cut at the title's tail instead.
TEST(TabCtrl, LongKeyIsCutAtTheTitle) {
    tabhost h(0, "");
    std::string title(199, 'x');
    ASSERT_EQ(h.tab.additem(("|" + std::to_string(LLONG_MIN) + "||" + title).c_str()), 0);
    EXPECT_EQ(h.tab.getpage(0), static_cast<LPARAM>(LLONG_MIN));
    char key[ctabctrl::kkeysize];
    ASSERT_EQ(h.tab.makekey(key, 0), 0);
    std::string want = "|" + std::to_string(LLONG_MIN) + "|0|" + title;
    // The front part takes 24 characters: 20 for the page with its sign, one for the index and
    // three bars. Of the 199 that fit beside the terminator, 175 are left for the title.
    EXPECT_EQ(std::string(key), want.substr(0, ctabctrl::kkeysize - 1));
}

TEST(TabCtrl, PagesKeepPointerWideValues) {
    tabhost h(0, "");
    CWnd* w = &h.parent;
    // The pointer travels through the add text as a decimal number, so it must be parsed at full
    // pointer width; going through an int would lose its upper half on a 64-bit build.
    LPARAM page = reinterpret_cast<LPARAM>(w);
    h.tab.additem(("|" + std::to_string(page) + "||sheet").c_str());
    EXPECT_EQ(h.tab.getpage(0), page);
    EXPECT_EQ(h.tab.getpage(3), -1);  // the default page
}

TEST(TabCtrl, SelectItemOrder) {
    tabhost h;
    EXPECT_EQ(h.tab.selectitem(1), 7);
    // The new tab is announced before anything is hidden, then every other page is hidden, not
    // just the one shown before, and the chosen page is shown last.
    EXPECT_EQ(h.q.log, (std::vector<std::string>{"selecting 1", "hide 0", "hide 2", "show 1"}));
    EXPECT_EQ(h.tab.GetCurSel(), 1);
    EXPECT_EQ(h.q.keys.back(), "|1|1|B");
}

TEST(TabCtrl, UserClickRunsTheSameSequence) {
    tabhost h;
    // Selects another tab first, so that the click on tab 2 is a real change of selection.
    h.tab.selectitem(0);
    h.q.log.clear();
    RECT r{};
    ASSERT_TRUE(h.tab.GetItemRect(2, &r));
    ASSERT_TRUE(mxtest::click_at(h.tab.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    mxtest::pump();
    EXPECT_EQ(h.q.log,
              (std::vector<std::string>{"lbuttondown 2", "selecting 2", "hide 0", "hide 1", "show 2"}));
    EXPECT_EQ(h.tab.GetCurSel(), 2);
    // Beside the last tab: no qualifier call.
    h.q.log.clear();
    // The control is 380 pixels wide, so x = 370 is still inside it but right of the three short
    // tabs.
    ASSERT_TRUE(mxtest::click_at(h.tab.m_hWnd, 370, (r.top + r.bottom) / 2));
    EXPECT_TRUE(h.q.log.empty());
}

TEST(TabCtrl, PageAreasBySide) {
    struct {
        DWORD style;
        char side;
    } cases[] = {{0, 'T'}, {TCS_BOTTOM, 'B'}, {TCS_VERTICAL, 'L'}, {TCS_VERTICAL | TCS_RIGHT, 'R'}};
    for (const auto& c : cases) {
        tabhost h(c.style);
        CRect client;
        h.tab.GetClientRect(&client);
        // Starts as the whole client area and is pushed in to the furthest tab edge on the tabs'
        // side. The page area is what remains, less the inset of 5 that the host gives on each
        // side.
        CRect edge = client;
        for (int i = 0; i < 3; ++i) {
            CRect r;
            h.tab.GetItemRect(i, &r);
            if (c.side == 'T') edge.top = std::max(edge.top, r.bottom);
            if (c.side == 'B') edge.bottom = std::min(edge.bottom, r.top);
            if (c.side == 'L') edge.left = std::max(edge.left, r.right);
            if (c.side == 'R') edge.right = std::min(edge.right, r.left);
        }
        int l, t, r, b;
        h.tab.getpagerect(&l, &t, &r, &b);
        EXPECT_EQ(CRect(l, t, r, b), CRect(edge.left + 5, edge.top + 5, edge.right - 5, edge.bottom - 5))
            << c.side;
        EXPECT_NE(edge, client) << c.side << ": the tabs take room on their side";
    }
}

TEST(TabCtrl, ResizeFitsEveryPage) {
    tabhost h;
    h.tab.MoveWindow(0, 0, 300, 200);
    // Each page is fitted, the hidden ones included, so a page already has the right size when it
    // is shown later.
    EXPECT_EQ(h.q.log, (std::vector<std::string>{"resize 0", "resize 1", "resize 2"}));
}

// Counts its paints.
class paintprobe : public CWnd {
public:
    int paints = 0;
    afx_msg void OnPaint() {
        ++paints;
        // The constructor and destructor of CPaintDC validate the window. Without them Windows
        // would keep sending WM_PAINT and the count would mean nothing.
        CPaintDC dc(this);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(paintprobe, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(TabCtrl, RepaintsItsWindowOnce) {
    tabhost h;
    paintprobe probe;
    probe.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, CRect(600, 100, 700, 200), nullptr, 0);
    h.tab.setrepaintwnd(&probe);
    // Lets the paints left over from creating the windows run first; the counter is then cleared
    // just before the timer fires.
    mxtest::pump();
    for (int i = 0; i < 5; ++i) h.tab.SendMessage(WM_PAINT);
    probe.paints = 0;
    ASSERT_TRUE(mxtest::fire_timer(h.tab.m_hWnd, ctabctrl::krepainttimer));
    mxtest::pump();
    EXPECT_EQ(h.tab.getpaintcount(), 1);
    EXPECT_EQ(probe.paints, 1);
    // Later paints start no timer.
    probe.paints = 0;
    for (int i = 0; i < 5; ++i) h.tab.SendMessage(WM_PAINT);
    // The result is not checked, since by now there may be no timer to fire; what counts is that
    // the probe stays unpainted.
    mxtest::fire_timer(h.tab.m_hWnd, ctabctrl::krepainttimer);
    mxtest::pump();
    EXPECT_EQ(probe.paints, 0);
}

TEST(TabCtrl, DestroyInIndexOrder) {
    tabhost h;
    h.tab.DestroyWindow();
    // The log belongs to the host object and not to the window, so it can still be read after the
    // window is destroyed.
    EXPECT_EQ(h.q.log, (std::vector<std::string>{"destroy 0", "destroy 1", "destroy 2"}));
}

// A unit without windows gets the verbs of the default qualifier.
class verbunit : public cvu::cv {
public:
    std::vector<std::string> verbs;
    // Flattens a call into one text, the verb followed by its whole-number arguments, such as
    // "re-size 1 2 3 4".
    int exec(void*, const char* verb, cvu::argcur& args) noexcept override {
        std::string s = verb;
        while (args.left() > 0) s += " " + std::to_string(args.nexti());
        verbs.push_back(s);
        return 0;
    }
};

class unitqualifier : public ctabctrl::cqualifier {
public:
    ctabctrl* tab = nullptr;
    verbunit units[2];
    int gettabctrl(ctabctrl** c) override { return *c = tab, 0; }
    int getpage(cvu::cv** unit, LPARAM page) override {
        // The page number is used directly as an index into units, so anything but 0 and 1 must be
        // turned away first, with a null unit and -1.
        if (page < 0 || page > 1) return *unit = nullptr, -1;
        return *unit = &units[page], 0;
    }
};

TEST(TabCtrl, DefaultQualifierReachesUnits) {
    CWnd parent;
    parent.CreateEx(0, nullptr, "tabs", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0);
    unitqualifier q;
    ctabctrl tab("units", &q, nullptr, -1, 5, 5, 5, 5);
    // The control needs the qualifier's address and the qualifier the control's, so this link can
    // only be set once both exist, and it is set before the first tab is added.
    q.tab = &tab;
    tab.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &parent, 1000);
    tab.additem("|0||One");
    int l, t, r, b;
    tab.getpagerect(&l, &t, &r, &b);
    std::string size = "re-size " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) +
                       " " + std::to_string(b);
    // Adding the first tab also activates it, so its unit is told to show and is then given the
    // page area.
    EXPECT_EQ(q.units[0].verbs, (std::vector<std::string>{"show", size}));
    tab.additem("|1||Two");
    // The second tab becomes the active one when it is added, which hides the unit of the first.
    EXPECT_EQ(q.units[0].verbs.back(), "hide");
    // The base qualifier does nothing visible.
    ctabctrl bare;
    bare.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &parent, 1001);
    EXPECT_EQ(bare.additem("|0||One"), 0);
    EXPECT_EQ(bare.GetCurSel(), 0);
}

}  // namespace
