// The date options of the query dialogs' kit: the two boxes written as a
// command's options and a recalled command's four date options read back,
// never cut (a date the box cannot send whole is passed over whole).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/cycombo.h"
#include "kittest.h"
#include "qkit/dateopts.h"
#include "query/crcombo.h"
#include "support/testkit.h"
#include "textutil/cursor.h"

namespace {

using kittest::combo_items;
using kittest::text_of;

// A window with the Query-on (1032) and Output (1440) boxes, as a query
// dialog holds them.
struct datehost {
    CWnd frame;
    cycombo ref{""};
    cycombo out{""};
    datehost() {
        frame.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;
        ref.Create(style, CRect(10, 10, 250, 150), &frame, 1032);
        out.Create(style, CRect(10, 160, 250, 290), &frame, 1440);
    }
    ~datehost() { frame.DestroyWindow(); }
    // Reads text through dateopts::recall; the options it does not take,
    // as "key=value".
    std::vector<std::string> recall(std::string text, cycombo* r, cycombo* o) {
        cparse p;
        p.set(text.data());
        std::vector<std::string> others;
        while (p.skip(" \t"), p.more()) {
            if (dateopts::recall(p, r, o)) continue;
            if (!p.key("-other")) {
                ADD_FAILURE() << "stopped at " << p.pos();
                break;
            }
            char value[20] = "";
            p.field(value);
            others.push_back(std::string(p.lastkey()) + "=" + value);
        }
        return others;
    }
};

// The boxes' texts written as the options, the Query-on box read first.
TEST(DateOptions, WrittenFromTheBoxes) {
    datehost h;
    h.ref.settext("L", 0);
    h.out.settext("AP-1", 0);
    const dateopts::dates d = dateopts::read(h.ref, h.out);
    EXPECT_EQ(dateopts::options(d), " -refyear{L} -outyear{AP-1}");
    cycombo none{""};
    EXPECT_EQ(dateopts::options(dateopts::read(none, none)), " -refyear{} -outyear{}");
    // One box alone: the other is not read, so its history stays as it is.
    datehost one;
    one.ref.settext("T-1", 0);
    one.out.settext("AP", 0);
    EXPECT_EQ(dateopts::refoption(dateopts::readref(one.ref)), " -refyear{T-1}");
    EXPECT_EQ(one.out.GetCount(), 0);
    EXPECT_EQ(dateopts::outoption(dateopts::readout(one.out)), " -outyear{AP}");
    EXPECT_EQ(combo_items(one.out.m_hWnd), "AP");
    EXPECT_STREQ(dateopts::readout(one.out).ref, "");
}

// The history combos (CRCombo) of the Segment and Call Transcripts
// dialogs read the same way: their edit texts, cut to 199 characters, the
// histories left alone; a box without a window reads as "".
TEST(DateOptions, ReadFromHistoryCombos) {
    CWnd frame;
    frame.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
    CRCombo::history_t refs, outs;
    CRCombo ref(&refs), out(&outs);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;
    ref.Create(style, CRect(10, 10, 250, 150), &frame, 1032);
    out.Create(style, CRect(10, 160, 250, 290), &frame, 1440);
    ref.SetWindowText("L");
    out.SetWindowText("AP-1");
    EXPECT_EQ(dateopts::options(dateopts::read(ref, out)), " -refyear{L} -outyear{AP-1}");
    EXPECT_EQ(dateopts::outoption(dateopts::readout(out)), " -outyear{AP-1}");
    EXPECT_STREQ(dateopts::readout(out).ref, "");
    EXPECT_EQ(ref.GetCount(), 0);
    EXPECT_TRUE(refs.empty());
    out.SetWindowText(std::string(250, '2').c_str());
    EXPECT_EQ(std::string(dateopts::readout(out).out), std::string(199, '2'));
    CRCombo none(nullptr);
    EXPECT_EQ(dateopts::options(dateopts::read(none, none)), " -refyear{} -outyear{}");
    frame.DestroyWindow();
}

// Each recalled date option sets the box it names, its value whole;
// other options are left at the cursor.
TEST(DateOptions, RecalledIntoTheirBoxes) {
    datehost h;
    const auto others =
        h.recall("-refyear{L} -other{x} -outyear{AP-1} -refhistory{A@B} -outhistory{C}", &h.ref, &h.out);
    EXPECT_EQ(others, std::vector<std::string>{"-other=x"});
    EXPECT_EQ(text_of(h.ref.m_hWnd), "L");
    EXPECT_EQ(text_of(h.out.m_hWnd), "AP-1");
    char buf[400] = "";
    ASSERT_EQ(h.ref.jointext(buf, sizeof buf, "@"), 0);
    EXPECT_STREQ(buf, "B@A");
    ASSERT_EQ(h.out.jointext(buf, sizeof buf, "@"), 0);
    EXPECT_STREQ(buf, "C");
}

// A date the writer can send whole (199 characters) is taken whole; a
// longer one is passed over whole and the box keeps its text, never cut
// into another date; a history list is taken whole.
TEST(DateOptions, LongValuesAreTakenWholeOrPassedOver) {
    const struct {
        std::string value;
        const char* want;  // null: the value itself
    } rows[] = {
        {std::string(199, '2'), nullptr},
        {std::string(200, '2'), "L"},
        {std::string(2100, '9'), "L"},
        {"", ""},
    };
    for (const auto& r : rows) {
        datehost h;
        h.ref.settext("L", 0);
        h.out.settext("L", 0);
        EXPECT_TRUE(h.recall("-refyear{" + r.value + "} -outyear{" + r.value + "} -other{y}", &h.ref,
                             &h.out) == std::vector<std::string>{"-other=y"});
        const std::string want = r.want ? r.want : r.value;
        EXPECT_EQ(text_of(h.ref.m_hWnd), want) << r.value.size();
        EXPECT_EQ(text_of(h.out.m_hWnd), want) << r.value.size();
    }
    datehost h;
    std::string list;
    for (int i = 0; i < 12; ++i) list += (i ? "@" : "") + std::string(190, static_cast<char>('a' + i));
    h.recall("-refhistory{" + list + "}", &h.ref, &h.out);
    EXPECT_EQ(h.ref.GetCount(), 12);
    char one[dateopts::kdatesize];
    cparse p;
    std::string text = "{" + std::string(250, 'x') + "} -other{z}";
    p.set(text.data());
    EXPECT_FALSE(dateopts::take(p, one, "-refyear"));
    EXPECT_STREQ(one, "");
    p.skip(" ");
    EXPECT_TRUE(p.key("-other"));
}

// Without boxes the values are read and dropped.
TEST(DateOptions, MissingBoxesDropTheValues) {
    std::string text = "-refyear{T} -outhistory{D}";
    cparse p;
    p.set(text.data());
    EXPECT_TRUE(dateopts::recall(p, nullptr, nullptr));
    p.skip(" ");
    EXPECT_TRUE(dateopts::recall(p, nullptr, nullptr));
    EXPECT_FALSE(p.more());
    cycombo detached{""};
    p.set(text.data());
    EXPECT_TRUE(dateopts::recall(p, &detached, &detached));
}

}  // namespace
