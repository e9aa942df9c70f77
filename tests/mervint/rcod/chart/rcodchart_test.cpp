// The chart target: its table of charts on real chart windows, clearing,
// deleting and resetting, the chart-line route, and the option, colour
// and font texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "mfc/wnd/afxwin.h"
#include "rcod/rcodchart.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

// Records every chart line the target sends, as sent.
struct Tap {
    std::vector<std::string> lines;
    // The tap is static in the target's class and keeps this object's address, so a Tap must stay
    // where it was made, and a second one would take over from the first.
    Tap() {
        crcod::crcodchart::settap([](void* ctx, const cchart*,
                                     const char* line) { static_cast<Tap*>(ctx)->lines.emplace_back(line); },
                                  this);
    }
    // Without this the next line sent would be written into a destroyed object.
    ~Tap() { crcod::crcodchart::settap(nullptr, nullptr); }
};

// Charts are real child windows here, so the fixture needs a real top window as their parent; the
// tests then check windows as well as table entries.
struct RcodChart : ::testing::Test {
    CWnd top;
    crcod::crcodchart target;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "report host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
    }
    // The target destroys its charts while their parent still exists; destroying the parent first
    // would take the child windows away under the target.
    void TearDown() override {
        target.reset();
        top.DestroyWindow();
    }
    // Answers the index of the last chart added, or -1 if one is refused. Options that name no
    // chart also answer 0, so chartcount() is needed to tell that from a first chart.
    int add(const char* options) {
        return target.addchart(options, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &top, 10, nullptr);
    }
    // Counts the direct children of the top window, whoever made them: a test's own chart window
    // counts along with the target's.
    int children() {
        int n = 0;
        for (HWND w = ::GetWindow(top.m_hWnd, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) ++n;
        return n;
    }
};

TEST_F(RcodChart, AddsChartsByName) {
    EXPECT_EQ(add(nullptr), -1);
    EXPECT_EQ(add(""), -1);
    EXPECT_EQ(add("-title{no chart here}"), 0);
    EXPECT_EQ(target.chartcount(), 0);
    // Two names in one text make two charts, and the answer is the index of the second.
    EXPECT_EQ(add("-chartobj{c0} -other{1} -chartobj{c1}"), 1);
    EXPECT_EQ(target.chartcount(), 2);
    EXPECT_EQ(children(), 2);
    // The refused empty name uses up no entry: the next chart added gets index 2.
    EXPECT_EQ(add("-chartobj{}"), -1);
    const std::string names[] = {"c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(add(("-chartobj{" + names[i] + "}").c_str()), i + 2);
    // The table holds ten charts, c0 to c9, and is full here.
    EXPECT_EQ(add("-chartobj{c10}"), -1) << "the eleventh";
    for (int i = 0; i < 10; ++i) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        EXPECT_EQ(std::string(target.nameat(i)), "c" + std::to_string(i));
        MX_STRING_WARNINGS_ON
        ASSERT_NE(target.chartat(i), nullptr);
        ASSERT_NE(target.chartat(i)->ctrl, nullptr);
    }
    EXPECT_EQ(target.chartat(10), nullptr);
    EXPECT_EQ(target.nameat(-1), nullptr);
    EXPECT_EQ(target.findchart("c3"), target.chartat(3));
    EXPECT_EQ(target.findchart("C3"), nullptr) << "names match exactly";
    EXPECT_EQ(target.findchart(""), nullptr);
    // A later name replaces the chart found so far only if it is in the table: "nosuch" leaves c1
    // standing, while c4 takes its place.
    EXPECT_EQ(target.findchartobj("-chartobj{c1} -x{2} -chartobj{nosuch}"), target.chartat(1));
    EXPECT_EQ(target.findchartobj("-chartobj{c1} -chartobj{c4}"), target.chartat(4));
    EXPECT_EQ(target.findchartobj("-title{c1}"), nullptr);
}

// Names keep 19 characters. The lookup by option text must cut at the same width, or a chart with
// a longer name could not be found by the name it was given.
TEST_F(RcodChart, LongNamesAreCutToTheirWidth) {
    const std::string name(40, 'n');
    EXPECT_EQ(add(("-chartobj{" + name + "}").c_str()), 0);
    EXPECT_EQ(std::string(target.nameat(0)), name.substr(0, 19));
    EXPECT_EQ(target.findchartobj(("-chartobj{" + name + "}").c_str()), target.chartat(0));
}

// Mended: a target going away no longer leaves the chart windows it made.
TEST_F(RcodChart, DestructorDestroysOwnCharts) {
    CTCHTChart theirs;
    ASSERT_TRUE(theirs.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 78));
    cchart given(&theirs);
    // The raw handle is kept because the chart object is gone after the block, when the window is
    // asked for.
    HWND made = nullptr;
    {
        crcod::crcodchart t;
        ASSERT_EQ(t.addchart("-chartobj{a}", WS_CHILD, RECT{0, 0, 50, 50}, &top, 10, nullptr), 0);
        made = t.chartat(0)->ctrl->m_hWnd;
        crcod::crcodchart dialog;
        // A chart handed in this way stays the caller's: the end of the dialog target must not
        // destroy its window, while t destroys the one it made.
        dialog.setdefchart(&given);
    }
    EXPECT_FALSE(::IsWindow(made));
    EXPECT_TRUE(::IsWindow(theirs.m_hWnd));
    theirs.DestroyWindow();
}

TEST(RcodChartIds, CellControls) {
    // Cells 0 to 5 map to 3023 to 3028 and their neighbours on both sides to -1. The loop starts
    // at -1, hence the index i + 1.
    const int want[] = {-1, 3023, 3024, 3025, 3026, 3027, 3028, -1, -1};
    for (int i = -1; i < 8; ++i) EXPECT_EQ(crcod::crcodchart::cellcontrolid(i), want[i + 1]) << i;
}

// A chart whose window could not be made leaves its entry empty.
TEST(RcodChartWindowless, RefusedWithoutWindow) {
    // A WS_CHILD window cannot be made without a parent, so the null parent forces the failure.
    crcod::crcodchart t;
    EXPECT_EQ(t.addchart("-chartobj{a}", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 10, nullptr),
              -1);
    EXPECT_EQ(t.chartat(0), nullptr);
    EXPECT_EQ(t.chartcount(), 0);
}

TEST_F(RcodChart, ClearSendsTheDefaults) {
    int result = 5;
    // With a number the target handles the command itself and puts -1 into result; without one,
    // below, the command is not recognised and result keeps its 5.
    EXPECT_EQ(target.exec(result, "clearchart -1"), -1) << "no chart";
    EXPECT_EQ(result, -1);
    result = 5;
    EXPECT_EQ(target.exec(result, "clearchart"), -1) << "the base's: unknown";
    EXPECT_EQ(result, 5);

    ASSERT_EQ(add("-chartobj{a}"), 0);
    cchart* c = target.chartat(0);
    // 255 is pure red, as the low byte of a Windows colour is red. Panel and pixel must differ
    // from white before the clearing, or the checks after it would prove nothing.
    ASSERT_EQ(c->runcmd("bgcolor 255"), 0);
    ASSERT_EQ(c->runcmd("add_series Line def def"), 0);
    EXPECT_EQ(mxtest::grab(c->ctrl->m_hWnd).at(2, 2), RGB(255, 0, 0)) << "the probe sees the panel";
    Tap tap;
    EXPECT_EQ(target.exec(result, "clearchart 0"), 0);
    // The comparison fixes the order as well as the text of the lines, so a default added to or
    // moved within clearing has to be changed here too.
    EXPECT_EQ(tap.lines, (std::vector<std::string>{"clear", "chart3Dview 0", "lyautomax 0", "lyautomin 0",
                                                   "legendpos bottom", "legfontsrscolor 1", "legsyblw 5",
                                                   "legendstyle seriesname", "legbgvisible 0", "ptsperpage 0",
                                                   "chtint_repaint", "chtzoom 0 4 Left"}));
    tchart::Chart& m = c->ctrl->chart();
    // 16777215 is 0xFFFFFF, white. No line in the list above names a background colour, so the red
    // must be undone by the listed lines themselves.
    EXPECT_EQ(m.panel().color(), 16777215u);
    // The panel's corner, outside the plot, paints white.
    const mxtest::image shot = mxtest::grab(c->ctrl->m_hWnd);
    // Makes sure the point (2, 2) lies inside the picture before it is read.
    ASSERT_GT(shot.width, 4);
    EXPECT_EQ(shot.at(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(m.seriesCount(), 0);
    // Entry 1 is empty and 10 lies past the table; both are refused alike.
    EXPECT_EQ(target.clearchart(1), -1);
    EXPECT_EQ(target.clearchart(10), -1);
}

TEST_F(RcodChart, DeleteDestroysOnlyOwnCharts) {
    CTCHTChart theirs;
    ASSERT_TRUE(theirs.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 78));
    cchart given(&theirs);
    crcod::crcodchart dialog;
    // The given chart goes into entry 0 under the fixed name "TheChart", and its window stays the
    // caller's.
    dialog.bind(&given);
    EXPECT_EQ(std::string(dialog.nameat(0)), "TheChart");
    EXPECT_EQ(dialog.addchart("-chartobj{more}", WS_CHILD, RECT{0, 0, 50, 50}, &top, 10, nullptr), -1)
        << "entry 0 is taken";
    // Reset empties the entry and leaves the window alone, as the chart was handed in and not made
    // here; the command below shows that it still works.
    dialog.reset();
    EXPECT_EQ(dialog.chartat(0), nullptr);
    EXPECT_TRUE(::IsWindow(theirs.m_hWnd)) << "the caller's chart survives reset";
    EXPECT_EQ(given.runcmd("add_series Line def def"), 0);

    ASSERT_EQ(add("-chartobj{a} -chartobj{b}"), 1);
    // The caller's window and the two just made.
    EXPECT_EQ(children(), 3);
    HWND a = target.chartat(0)->ctrl->m_hWnd;
    // Deleting destroys the window and empties entry and name, but moves no other chart and does
    // not lower the count. So the next chart added gets index 2, not the free 0.
    EXPECT_EQ(target.deletechart(0), 0);
    EXPECT_FALSE(::IsWindow(a));
    EXPECT_EQ(children(), 2);
    EXPECT_EQ(target.chartat(0), nullptr);
    EXPECT_EQ(std::string(target.nameat(0)), "");
    EXPECT_EQ(target.chartcount(), 2) << "the count stays";
    // The entry is already empty, so a second deletion is refused.
    EXPECT_EQ(target.deletechart(0), -1);
    EXPECT_EQ(add("-chartobj{c}"), 2);
    // An index of -1 deletes the target's remaining charts; the one child left is the caller's
    // window.
    EXPECT_EQ(target.deletechart(-1), 0);
    EXPECT_EQ(children(), 1);
    // Reset also sets the count back to 0, which deleting does not, so the next chart starts at
    // index 0 again.
    target.reset();
    EXPECT_EQ(target.chartcount(), 0);
    EXPECT_EQ(add("-chartobj{d}"), 0);
    theirs.DestroyWindow();
}

// The parts are red, green and blue from the low byte up, each taken modulo 256: 256:257:258
// becomes 0, 1, 2, that is 256 + 131072. A text with fewer than three parts gives 536870912, which
// lies above the 24 bits of a colour. A part of -1 gives the same if minusdefault is set, and
// otherwise goes into the sum with its sign.
TEST(RcodChartTexts, Colours) {
    const struct {
        const char* text;
        bool minusdefault;
        int want;
    } cases[] = {
        {"255:0:0", true, 255},
        {"0:230:230", true, 0 + 230 * 256 + 230 * 65536},
        {"256:257:258", true, 0 + 256 + 2 * 65536},
        {"-1:0:0", true, 536870912},
        {"0:0:-1", true, 536870912},
        {"1:2", true, 536870912},
        {"", true, 536870912},
        {"1:2", false, 536870912},
        {"-1:0:0", false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crcod::crcodchart::colour(c.text, c.minusdefault), c.want) << c.text;
    EXPECT_EQ(crcod::crcodchart::colour(nullptr), 536870912);
}

// The text is the size in two places, then i or a blank, then b or a blank, then the name. The
// fixed places matter: size 8 has to be written with a blank before it.
TEST(RcodChartTexts, Fonts) {
    const struct {
        int size;
        bool italic, bold;
        const char* name;
        const char* want;
    } cases[] = {
        {10, true, true, "Arial", "10ibArial"},
        {8, false, false, "Arial", " 8  Arial"},
        {10, false, false, "Times", "10  Times"},
        {12, false, true, "", "12 b"},
    };
    for (const auto& c : cases) {
        char buf[200];
        EXPECT_STREQ(crcod::crcodchart::fonttext(buf, sizeof buf, c.size, c.italic, c.bold, c.name), c.want);
    }
    // Six bytes hold five characters and the closing zero, so the name is cut after its first
    // letter.
    char small[6];
    EXPECT_STREQ(crcod::crcodchart::fonttext(small, sizeof small, 10, true, true, "Arial"), "10ibA");
}

// The value -9999999 marks a destination the reader did not write. An opening bracket ends at its
// partner, another character at its next occurrence, and an open value at the end of the text.
// Numbers need no brackets: the reader goes on to the next sign or digit.
TEST(RcodChartTexts, Options) {
    const struct {
        const char* text;
        const char* name;
        int ix;
        double x;
    } cases[] = {
        {"-chartobj{c1} -seriesix{2} -xdata{3.5}", "c1", 2, 3.5},
        {"-chartobj(c1)-seriesix 7", "c1", 7, -9999999},
        {"-chartobj\"a b\" -seriesix{1} -seriesix{4}", "a b", 4, -9999999},  // last wins
        {"-chartobj'x' -xdata{-2e1}", "x", -9999999, -20},
        {"-chartobj|p q|", "p q", -9999999, -9999999},
        {"-chartobj{open", "open", -9999999, -9999999},
        {"-title{-seriesix{5}}", "", 5, -9999999},  // unknown text is stepped over
        {"-seriesix{abc}", "", -9999999, -9999999},
        {"-seriesix{-}-xdata{1}", "", -9999999, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char name[20] = "";
        int ix = -9999999;
        double x = -9999999;
        const crcod::crcodchart::option opts[] = {
            {"-chartobj", 't', name, sizeof name},
            {"-seriesix", 'i', &ix, 0},
            {"-xdata", 'd', &x, 0},
        };
        crcod::crcodchart::readoptions(c.text, opts, 3);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(ix, c.ix);
        EXPECT_EQ(x, c.x);
    }
}

// The option reader as its rule states it, one character at a time: at
// each position (after blanks and tabs) each name in turn, compared
// character by character, else one character stepped over. Numbers go
// through readint and readreal, which their own tests hold to strtoll and
// strtod.
unsigned readbyrule(const char* text, const crcod::crcodchart::option* opts, int n) {
    // One bit for each option met, set even if no value could be read for it.
    unsigned seen = 0;
    if (!text) return seen;
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return seen;
        int k = 0;
        size_t len = 0;
        // The first name in list order wins, not the longest: with "-t" listed before "-title",
        // the text "-title{b}" is read as "-t". A name starting with a blank cannot match, as
        // blanks were skipped before.
        for (; k < n; ++k) {
            const char* name = opts[k].name;
            size_t i = 0;
            while (name[i] && name[i] == p[i]) ++i;
            // An empty name would match at every position, so it is ruled out by i > 0.
            if (i > 0 && !name[i]) {
                len = i;
                break;
            }
        }
        if (k == n) {
            ++p;
            continue;
        }
        p += len;
        // Options past the first 32 are read like the others but leave no mark, as a shift by 32
        // or more is undefined for this type.
        if (k < 32) seen |= 1u << k;
        const crcod::crcodchart::option& o = opts[k];
        if (o.kind == 't') {
            while (*p == ' ' || *p == '\t') ++p;
            auto* dst = static_cast<char*>(o.dst);
            // The text ends right after the name: the destination becomes an empty string, and the
            // loop returns at its next turn.
            if (!*p) {
                if (o.size > 0) dst[0] = 0;
                continue;
            }
            // A character that opens no bracket closes itself. When "-t" has matched in
            // "-title{b}-ti", the value opens with i and runs to the next i, giving "tle{b}-t".
            const char close = *p == '(' ? ')' : *p == '[' ? ']' : *p == '{' ? '}' : *p;
            const char* v = p + 1;
            // Brackets inside a value are not counted: the first closing one ends it.
            const char* e = std::strchr(v, close);
            if (!e) e = v + std::strlen(v);
            if (o.size > 0) {
                // Leaves room for the closing zero: "text" in a destination of size 4 becomes
                // "tex".
                const size_t cut = std::min<size_t>(e - v, static_cast<size_t>(o.size - 1));
                std::memcpy(dst, v, cut);
                dst[cut] = 0;
            }
            p = *e ? e + 1 : e;
        } else {
            while (*p && *p != '-' && *p != '+' && !(*p >= '0' && *p <= '9')) ++p;
            // No sign or digit up to the end of the text: the destination keeps its value, and
            // nothing is left to read.
            if (!*p) return seen;
            char* e = nullptr;
            if (o.kind == 'i') {
                const int v = crcod::crcodchart::readint(p, &e);
                // A lone sign is no number and must not overwrite an earlier value.
                if (e > p) *static_cast<int*>(o.dst) = v;
            } else {
                const double v = crcod::crcodchart::readreal(p, &e);
                if (e > p) *static_cast<double*>(o.dst) = v;
            }
            // Going on by one character keeps the loop moving after a lone sign. In
            // "-xdata{x}-ydata" that sign is the one in front of ydata, so the second option is
            // not recognised.
            p = e > p ? e : p + 1;
        }
    }
}

// Every destination of a list of options, made for both readers alike.
struct OptionDsts {
    std::vector<std::string> texts;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<crcod::crcodchart::option> opts;
    // The options hold addresses inside the three vectors, so these get their full size first and
    // must not grow later. A copy of the object would still point into the original.
    OptionDsts(const std::vector<std::pair<const char*, char>>& names, int textsize) {
        // Filled with # to the full size, so that a write behind the closing zero shows up when
        // the strings are compared. At least one character is kept, so a size of 0 still has an
        // address.
        texts.assign(names.size(), std::string(static_cast<size_t>(textsize > 0 ? textsize : 1), '#'));
        ints.assign(names.size(), -9999999);
        reals.assign(names.size(), -9999999);
        for (size_t k = 0; k < names.size(); ++k) {
            const char kind = names[k].second;
            void* dst = kind == 't'   ? static_cast<void*>(texts[k].data())
                        : kind == 'i' ? static_cast<void*>(&ints[k])
                                      : static_cast<void*>(&reals[k]);
            opts.emplace_back(names[k].first, kind, dst, textsize);
        }
    }
};

// The option lists of the keywords' shapes and the edges of the reader:
// names sharing "-" or not, prefixes of one another, one character, empty,
// starting with a blank, long, and more than 32 options.
std::vector<std::vector<std::pair<const char*, char>>> optionlists() {
    std::vector<std::vector<std::pair<const char*, char>>> lists = {
        {{"-chartobj", 't'},
         {"-seriesix", 'i'},
         {"-isdate", 'i'},
         {"-xdata", 'd'},
         {"-ydata", 'd'},
         {"-title", 't'},
         {"-color", 't'}},
        {{"-chartobj", 't'},
         {"axisname", 't'},
         {"-r", 'i'},
         {"-g", 'i'},
         {"-b", 'i'},
         {"-startvalue", 'i'},
         {"-endvalue", 'i'},
         {"-drawbehind", 'i'}},
        {{"-t", 't'}, {"-title", 't'}, {"-", 'i'}, {"-ti", 'd'}},
        {{"x", 'i'},
         {"", 't'},
         {" y", 'i'},
         {"xy", 'd'},
         {"-averyveryverylongname", 't'},
         {"-abcdefgh", 'i'},
         {"-abcdefg", 'i'},
         {"-abcd", 'd'},
         {"-abc", 'i'}},
        {{"", 'i'}, {" -a", 't'}},
        {{"\t", 'i'}},
    };
    // 36 options "-o0" ... "-o35", then past the first 32 the edges again.
    static std::vector<std::string> many;
    // The lists carry plain pointers into these strings, so the strings are static and filled just
    // once; adding to them later could move them and leave earlier lists with dead pointers.
    if (many.empty()) {
        for (int k = 0; k < 36; ++k) many.push_back("-o" + std::to_string(k));
        for (const char* edge : {" -a", "x", "", "\tb", "-title", "-o1", "-"}) many.push_back(edge);
    }
    std::vector<std::pair<const char*, char>> big;
    // The kinds take turns as text, integer and real. As "-o3" comes before "-o33", the text
    // "-o33{3}" is read as "-o3" with a value opened by the character 3, which gives "{".
    for (size_t k = 0; k < many.size(); ++k) big.emplace_back(many[k].c_str(), "tid"[k % 3]);
    lists.push_back(big);
    return lists;
}

void expectsamereading(const char* text, const std::vector<std::pair<const char*, char>>& names,
                       int textsize) {
    // Three separate sets of destinations, so that no reader sees what another has written.
    OptionDsts fast(names, textsize), indexed(names, textsize), rule(names, textsize);
    const int n = static_cast<int>(names.size());
    const unsigned a = crcod::crcodchart::readoptions(text, fast.opts.data(), n);
    // The index made once, from other options with the same names.
    const crcod::crcodchart::optionindex index(rule.opts.data(), n);
    // The index was built from the options of the rule's set but fills this one, so it may depend
    // on the names and must not hold on to destinations.
    const unsigned i = crcod::crcodchart::readoptions(text, indexed.opts.data(), index);
    const unsigned b = readbyrule(text, rule.opts.data(), n);
    SCOPED_TRACE(std::string("text \"") + text + "\", first name \"" + names[0].first + "\"");
    EXPECT_EQ(a, b);
    EXPECT_EQ(i, b);
    for (const OptionDsts* got : {&fast, &indexed}) {
        // Compares the whole buffers, including what lies behind the closing zero.
        EXPECT_EQ(got->texts, rule.texts);
        EXPECT_EQ(got->ints, rule.ints);
        // Compared as bytes, because a NaN is unequal to itself and 0.0 equals -0.0 under ==.
        for (size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(std::memcmp(&got->reals[k], &rule.reals[k], sizeof(double)), 0)
                << names[k].first << ": " << got->reals[k] << " against " << rule.reals[k];
    }
}

// The reader keeps its rule while it steps over positions by their first
// characters, picks names by their second and compares them a word at a
// time: the same options seen and the same values, byte for byte, on a
// table of texts and on texts put together from pieces at random.
TEST(RcodChartTexts, OptionsAsTheirRuleReadsThem) {
    const char* const texts[] = {
        "",
        "-chartobj{TheChart}-seriesix{0}-isdate{1}-xdata{200000}-ydata{24.500000}",
        " \t-chartobj (c) -seriesix 3 -xdata{-2e1}-ydata{+.5}-title[a b]-color{1:2:3}",
        "-chartobj{c}-chartobj{d}-seriesix{1}-seriesix{-}-xdata{x}-ydata",
        "-chartobj",
        "-chartob",
        "-seriesix{",
        "-title{open",
        "-title|p q|-isdate{2147483648}-xdata{nan}-ydata{-inf}",
        "--chartobj{x}-c-s-i-x-y-t",
        "axisname{left}-r{255}-g{-1}-b{256}-startvalue{-5}-endvalue{5}-drawbehind{1}-rx",
        "-t{a}-title{b}-ti{1.5}-{7}-tix",
        "x1 xy2.5 y3 -averyveryverylongname{long} -abcdefgh9 -abcdefg8 -abcd7 -abc6 -ab5",
        "-averyveryverylongnam{cut}-abcdefg -abcdefgh",
        " -a{b} -a",
        "-o0{t}-o1{1}-o2{2.5}-o33{3}-o34{4.5}-o35{u}-o3{v}-o36{7}",
        " -a{v} \tb{w}\t\tb x5 -title{t} -{4} -o1{2}",
        "\t\t",
        "- - - -",
        "{}{}{}",
        "-chartobj{\xe9\xff}-seriesix{\x80}",
    };
    const auto lists = optionlists();
    for (const char* t : texts)
        for (const auto& names : lists)
            for (int size : {200, 4, 1}) expectsamereading(t, names, size);

    // Texts of pieces: names and their beginnings, values in brackets or
    // bare, blanks, signs and stray characters.
    std::vector<std::string> pieces = {
        "{",  "}",  "(",   ")",   "[",    "]",   "|",   " ",   "\t",      "-",      "+",     ".", "0",   "7",
        "12", "-3", "2.5", "1e3", "0x1F", "nan", "abc", "{1}", "{-4.25}", "{text}", "(x y)", "e", "\xe9"};
    for (const auto& names : lists) {
        for (const auto& [name, kind] : names) {
            (void)kind;
            const std::string whole = name;
            // The name without its last character gives near misses, which a reader comparing
            // several characters at once could take for a match.
            pieces.push_back(whole);
            if (whole.size() > 1) pieces.push_back(whole.substr(0, whole.size() - 1));
        }
    }
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 rnd(20261215);
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        // From 0 to 11 pieces; with 0 the text is empty.
        const int count = static_cast<int>(rnd() % 12);
        for (int j = 0; j < count; ++j) text += pieces[rnd() % pieces.size()];
        const auto& names = lists[rnd() % lists.size()];
        // Size 200 holds a short value whole, while 3 cuts after two characters.
        expectsamereading(text.c_str(), names, rnd() % 2 ? 200 : 3);
    }
}

// Both setters change the one name that crcodcaxis() returns. The first check needs the starting
// value "def", so a test running earlier in the same process must not leave another name behind.
TEST(RcodChartTexts, CustomAxisNameIsProcessWide) {
    EXPECT_STREQ(crcodcaxis(), "def");
    crcodsetdef("axis1");
    EXPECT_STREQ(crcodcaxis(), "axis1");
    // The name keeps 59 characters of the 80.
    crcodsetcaxis(std::string(80, 'a').c_str());
    EXPECT_EQ(std::string(crcodcaxis()), std::string(59, 'a'));
    // Puts the starting value back for whatever runs later in the process.
    crcodsetcaxis("def");
}

}  // namespace
