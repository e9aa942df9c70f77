// The date combo: add modes, the maximum of entries, both filters, the
// length cut, settext with and without insertion, jointext and splittext.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/cycombo.h"
#include "kittest.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

using kittest::combo_items;
using kittest::text_of;

// A window with one combo, as a query dialog holds it.
struct combohost {
    CWnd frame;
    cycombo combo;
    explicit combohost(const char* filter = nullptr) : combo(filter) {
        frame.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, CRect(10, 10, 250, 150),
                     &frame, 1032);
    }
    ~combohost() { frame.DestroyWindow(); }
    std::string items() { return combo_items(combo.m_hWnd); }
    // Types text into the edit box as the user would (focus first).
    void type(const char* text) {
        combo.SetFocus();
        mxtest::type_text(combo.m_hWnd, text);
        mxtest::pump();
    }
    std::pair<int, int> sel() {
        DWORD s = combo.GetEditSel();
        return {LOWORD(s), HIWORD(s)};
    }
};

TEST(YearCombo, Defaults) {
    combohost h;
    EXPECT_STREQ(h.combo.getfilter(), "");
    EXPECT_EQ(h.combo.getmaxitems(), 20);
    EXPECT_EQ(h.combo.getmaxlen(), 200);
    EXPECT_EQ(h.combo.getaddmode(), 1);
    EXPECT_EQ(h.combo.selstart(), -1);
    EXPECT_EQ(h.combo.selend(), -1);
    std::string longfilter = "!" + std::string(500, ',');
    cycombo cut(longfilter.c_str());
    EXPECT_EQ(std::strlen(cut.getfilter()), 399u);
}

TEST(YearCombo, AddModes) {
    combohost h;
    struct row {
        const char* text;
        int mode;
        const char* items;
    } rows[] = {
        {"Jan 2020", 1, "Jan 2020"},           {"JAN 2020", 1, "Jan 2020"},   // equal ignoring case
        {"JAN 2020", 0, "JAN 2020|Jan 2020"},                                 // always, at the top
        {"Feb 2020", 2, "JAN 2020|Jan 2020"},                                 // other modes never
        {"Feb 2020", -1, "JAN 2020|Jan 2020"}, {"", 0, "JAN 2020|Jan 2020"},  // an empty text never
        {"2019", 1, "2019|JAN 2020|Jan 2020"},                                // first, whatever the order
    };
    for (const auto& r : rows) {
        EXPECT_EQ(h.combo.additem(r.text, r.mode), 0);
        EXPECT_EQ(h.items(), r.items) << r.text << " mode " << r.mode;
    }
    // The 21st text drops the oldest.
    combohost full;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i <= 20; ++i) full.combo.additem(("t" + std::to_string(i)).c_str(), 1);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(full.combo.GetCount(), 20);
    std::string items = full.items();
    EXPECT_EQ(items.substr(0, 4), "t20|");
    EXPECT_EQ(items.substr(items.size() - 3), "|t1");
}

TEST(YearCombo, FiltersAndLength) {
    struct row {
        const char* filter;
        const char* typed;
        const char* shown;
    } rows[] = {
        {"!,-", "ab,c-d", "abcd"},
        {"!-,~^'@${}", "a{b}c$", "abc"},
        {"=0123456789JANFEBMRPYULYSOCTVD/.", "12 JanG/2020.", "12J/2020."},
        {"", "a,b-c", "a,b-c"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.filter);
        combohost h(r.filter);
        h.type(r.typed);
        EXPECT_EQ(text_of(h.combo.m_hWnd), r.shown);
    }
    // Typed or pasted, a text longer than the maximum keeps its first 200.
    combohost h;
    std::string paste;
    for (int i = 0; i < 250; ++i) paste += static_cast<char>('a' + i % 26);
    h.combo.SetFocus();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, paste.size() + 1);
    std::memcpy(::GlobalLock(block), paste.c_str(), paste.size() + 1);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
    mxtest::press_key(h.combo.m_hWnd, 'V', MK_CONTROL);
    mxtest::pump();
    EXPECT_EQ(text_of(h.combo.m_hWnd), paste.substr(0, 200));
    h.combo.setmaxlen(5);
    h.type("x");
    EXPECT_EQ(text_of(h.combo.m_hWnd), paste.substr(0, 5));
}

TEST(YearCombo, SetTextAndTheSavedSelection) {
    combohost h;
    // Without insertion: replaced, the caret at the end.
    EXPECT_EQ(h.combo.settext("2020", 0), 0);
    EXPECT_EQ(text_of(h.combo.m_hWnd), "2020");
    EXPECT_EQ(h.sel(), std::make_pair(4, 4));
    EXPECT_EQ(h.combo.settext(nullptr, 0), -1);
    // A caret at the end stays at the end of the new text.
    h.combo.SetEditSel(4, 4);
    h.combo.savesel();
    EXPECT_EQ(h.combo.settext(" 2021", 1), 0);
    EXPECT_EQ(text_of(h.combo.m_hWnd), "2020 2021");
    EXPECT_EQ(h.sel(), std::make_pair(9, 9));
    // A caret in the middle: inserted there, the caret back before it.
    h.combo.SetEditSel(2, 2);
    h.combo.savesel();
    EXPECT_EQ(h.combo.settext("xx", 1), 0);
    EXPECT_EQ(text_of(h.combo.m_hWnd), "20xx20 2021");
    EXPECT_EQ(h.sel(), std::make_pair(2, 2));
    // A selection is replaced.
    h.combo.SetEditSel(0, 4);
    h.combo.savesel();
    h.combo.settext("19", 1);
    EXPECT_EQ(text_of(h.combo.m_hWnd), "1920 2021");
    // gettext remembers the text with the add mode.
    char buf[6];
    EXPECT_EQ(h.combo.gettext(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "1920 ");
    EXPECT_EQ(h.items(), "1920 ");
    EXPECT_EQ(h.combo.gettext(nullptr, 5), -1);
    EXPECT_EQ(h.combo.remember(0), 0);
    EXPECT_EQ(h.items(), "1920 2021|1920 ");
}

TEST(YearCombo, JoinAndSplit) {
    combohost h;
    EXPECT_EQ(h.combo.splittext("a|bb|ccc", "|"), 0);
    EXPECT_EQ(h.items(), "ccc|bb|a") << "the last part ends up first";
    char buf[100];
    EXPECT_EQ(h.combo.jointext(buf, sizeof buf, "|"), 0);
    EXPECT_STREQ(buf, "ccc|bb|a");
    char small[8];
    EXPECT_EQ(h.combo.jointext(small, sizeof small, "|"), -2);
    EXPECT_STREQ(small, "ccc|bb");
    EXPECT_EQ(h.combo.jointext(nullptr, 8, "|"), -1);
    EXPECT_EQ(h.combo.splittext("", "|"), 0);
    EXPECT_EQ(h.combo.GetCount(), 3);
    // More than 200 parts: the first 200 are remembered.
    combohost many;
    many.combo.setmaxitems(1000);
    std::string text;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 230; ++i) text += (i ? ";" : "") + std::string("p") + std::to_string(i);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(many.combo.splittext(text.c_str(), ";"), 0);
    EXPECT_EQ(many.combo.GetCount(), 200);
    EXPECT_EQ(many.items().substr(0, 5), "p199|");
}

}  // namespace
