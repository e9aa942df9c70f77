// The chart object itself: custom-axis records and their lookup, the font
// description, type words and study names, dates, and who owns the window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "core/svc/svcviewer.h"
#include "mfc/wnd/afxwin.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

// getpropxy answers 0 and writes the number, or answers -1 and leaves the caller's variable alone.
// The 77 put in beforehand makes an untouched variable visible.
TEST(ChartRecords, Lookup) {
    cchart c(nullptr);
    int out = 77;
    EXPECT_EQ(c.getpropxy("c1", "X", &out), -1) << "an empty table";
    EXPECT_EQ(out, 77);
    // The stored -1 equals the failure status, so a caller has to look at the status, not at the
    // number, to know whether the lookup worked.
    ASSERT_EQ(c.addrecord("c1", -1, 2), 0);
    // A second record under a name already present is accepted and takes its own slot, but lookups
    // stop at the first: "C1" X gives -1, never 5.
    ASSERT_EQ(c.addrecord("c1", 5, 6), 0);
    ASSERT_EQ(c.addrecord("a|b", 3, 4), 0);
    // A record is kept as one text, name|x|y, which is why a name that itself holds "|" can be
    // stored but not found again.
    EXPECT_STREQ(c.record(0), "c1|-1|2");
    EXPECT_EQ(c.recordcount(), 3);
    struct row {
        const char* name;
        const char* dir;
        int answer;
        int out;
    } rows[] = {
        {"C1", "X", 0, -1},  // a stored -1, the first of two records of one name
        {"c1", "y", 0, 2},   {"c2", "X", -1, 77},
        {"c1", "Z", -1, 77}, {"a|b", "X", -1, 77},  // a name holding "|" splits into four words
        {"", "X", -1, 77},
    };
    for (const row& r : rows) {
        // Set afresh for each row, otherwise a failed lookup would show the number the row before
        // it left.
        out = 77;
        EXPECT_EQ(c.getpropxy(r.name, r.dir, &out), r.answer) << r.name << " " << r.dir;
        EXPECT_EQ(out, r.out) << r.name << " " << r.dir;
    }
    // The name exists here; only the missing place for the answer makes it fail.
    EXPECT_EQ(c.getpropxy("c1", "X", nullptr), -1);
}

TEST(ChartRecords, TwentySlotsAndLongNames) {
    cchart c(nullptr);
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < cchart::kRecords; ++i)
        ASSERT_EQ(c.addrecord(("n" + std::to_string(i)).c_str(), i, 100 + i), 0);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(c.addrecord("n20", 1, 1), -1) << "no twenty-first slot";
    // The last slot must still answer after the refused add: record n19 was stored with y = 100 +
    // 19 = 119.
    int out = -5;
    EXPECT_EQ(c.getpropxy("n19", "Y", &out), 0);
    EXPECT_EQ(out, 119);
    EXPECT_EQ(c.getpropxy("n20", "Y", &out), -1);

    cchart d(nullptr);
    // 195 letters and "|10|20" make 201 characters, too many for a record, so the add is refused
    // whole.
    const std::string longname(195, 'q');
    EXPECT_EQ(d.addrecord(longname.c_str(), 10, 20), -1) << "a record cut short would lose its numbers";
    // An empty table counts -1, not 0, both after a refused first add and after clearrecords.
    EXPECT_EQ(d.recordcount(), -1);
    d.clearrecords();
    EXPECT_EQ(d.recordcount(), -1);
}

// The description is read by position: two characters of size, one for italic, one for bold, the
// rest is the face. So "9 bArial" takes "9 " as the size, finds "b" in the italic place and "A" in
// the bold place, neither of which counts, and leaves "rial".
TEST(ChartReaders, FontDescriptions) {
    struct row {
        const char* desc;
        int size, italic, bold;
        const char* face;
    } rows[] = {
        {"10ibArial", 10, 1, 1, "Arial"},
        {"12--Times New Roman", 12, 0, 0, "Times New Roman"},
        {"9 bArial", 9, 0, 0, "rial"},
        {"08-BCourier New", 8, 0, 1, "Courier New"},
        {" 8I-  Sans ", 8, 1, 0, "  Sans "},
        {"", 0, 0, 0, ""},
        {"1", 1, 0, 0, ""},
        {"xxib", 0, 1, 1, ""},
    };
    for (const row& r : rows) {
        int size = -1, italic = -1, bold = -1;
        // Filled with 'z' so that a face left unwritten or without its closing zero fails the
        // comparison, above all in the rows that expect "".
        char face[cchart::kFontSize];
        std::memset(face, 'z', sizeof face);
        // Malformed descriptions answer 0 too; what is missing or unreadable comes out as zero or
        // an empty face.
        EXPECT_EQ(cchart::parsefont(r.desc, &italic, &bold, &size, face), 0);
        EXPECT_EQ(size, r.size) << r.desc;
        EXPECT_EQ(italic, r.italic) << r.desc;
        EXPECT_EQ(bold, r.bold) << r.desc;
        EXPECT_STREQ(face, r.face) << r.desc;
    }
    char face[cchart::kFontSize];
    // Of the 304 characters 199 are read; less the four of size and style, that leaves 195 for the
    // face. The null pointers show that a caller may ask for the face alone.
    const std::string big = "10ib" + std::string(300, 'F');
    cchart::parsefont(big.c_str(), nullptr, nullptr, nullptr, face);
    EXPECT_EQ(std::strlen(face), 195u) << "the description counts 199 characters";
}

// Words match whole and without regard to case: "BAR" is 1, while "Bars" and "Line " with its
// trailing space are -1.
TEST(ChartReaders, TypeWordsAndStudyNames) {
    struct row {
        const char* word;
        int type;
    } types[] = {{"Line", 0},       {"bar", 1},     {"BAR", 1},     {"HorizBar", 2},
                 {"pie", 5},        {"Candle", 11}, {"volume", 14}, {"HighLow", 32},
                 {"HorizLine", 37}, {"Bars", -1},   {"", -1},       {"Line ", -1}};
    for (const row& r : types) EXPECT_EQ(cchart::seriestype(r.word), r.type) << r.word;
    // Two spellings of the simple average lead to the same kind, 8, but an abbreviation such as
    // "SMA" is not recognised.
    row studies[] = {{"Simple Moving Average", 8},
                     {"simple mov. avg", 8},
                     {"Exponential Moving Average", 18},
                     {"rsi", 12},
                     {"MACD", 21},
                     {"Bollinger Bands", 23},
                     {"TRENDLINES", 13},
                     {"Weighted Moving Average", -1},
                     {"CCI", -1},
                     {"Japanese Candle Sticks", -1},
                     {"SMA", -1}};
    for (const row& r : studies) EXPECT_EQ(cchart::studykind(r.word), r.type) << r.word;
}

// The number is read as yyyymmdd with its fraction dropped and turned into days counted from 30
// December 1899, so 18991231 is day 1. Zero is accepted as day 0, though it names no date.
TEST(ChartReaders, Dates) {
    struct row {
        double v;
        int answer;
        double day;
    } rows[] = {
        {20090630, 0, 39994}, {20230315, 0, 45000}, {20230315.9, 0, 45000}, {0, 0, 0},
        {0.7, 0, 0},          {18991230, 0, 0},     {18991231, 0, 1},       {20000229, 0, 36585},
        {20090231, -1, -7},   {20091301, -1, -7},   {731, -1, -7},          {-20090630, -1, -7},
        {1e12, -1, -7},
    };
    for (const row& r : rows) {
        // No row expects -7 from a good date, so finding it afterwards proves that a refused date
        // wrote nothing.
        double day = -7;
        EXPECT_EQ(cchart::oledate(r.v, &day), r.answer) << r.v;
        EXPECT_EQ(day, r.day) << r.v;
    }
}

// The creating constructor owns its window; the other owns nothing.
TEST(ChartObject, CreatesAndDestroysItsWindow) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                             nullptr, 0));
    HWND made = nullptr;
    {
        const std::string text(300, 'T');
        cchart c(WS_CHILD | WS_VISIBLE, RECT{10, 20, 210, 170}, &top, 77, text.c_str());
        ASSERT_NE(c.ctrl, nullptr);
        // Kept apart because both c.ctrl and c itself are gone by the time the window is checked.
        made = c.ctrl->m_hWnd;
        ASSERT_TRUE(::IsWindow(made));
        char cls[32] = {};
        ::GetClassNameA(made, cls, sizeof cls);
        EXPECT_STREQ(cls, "TChart");
        EXPECT_EQ(::GetDlgCtrlID(made), 77);
        CRect r;
        c.ctrl->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates; the rectangle given at creation was
        // relative to the parent's client area.
        top.ScreenToClient(&r);
        EXPECT_EQ(r, CRect(10, 20, 210, 170));
        char got[400] = {};
        ::GetWindowTextA(made, got, sizeof got);
        EXPECT_EQ(std::strlen(got), 199u);
        EXPECT_EQ(c.runcmd("add_series Line def def"), 0);
        c.ctrl = nullptr;  // a holder pointing it elsewhere does not keep the window alive
    }
    EXPECT_FALSE(::IsWindow(made)) << "the destructor destroyed the window it made";

    CTCHTChart theirs;
    ASSERT_TRUE(theirs.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 78));
    { cchart over(&theirs); }
    EXPECT_TRUE(::IsWindow(theirs.m_hWnd)) << "over an existing control nothing is destroyed";
    {
        cchart nameless(WS_CHILD, RECT{0, 0, 50, 50}, &top, 79, nullptr);
        ASSERT_NE(nameless.ctrl, nullptr);
        // Starts as "x" so that the empty title has to be written by the call to pass.
        char got[8] = "x";
        ::GetWindowTextA(nameless.ctrl->m_hWnd, got, sizeof got);
        EXPECT_STREQ(got, "") << "a null text";
    }
    theirs.DestroyWindow();
    {
        // The parent goes first: the object still frees its wrapper.
        cchart orphaned(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &top, 80, "late");
        ASSERT_NE(orphaned.ctrl, nullptr);
        // Windows destroys child windows with their parent, and MFC then clears the wrapper's
        // handle. The wrapper itself lives on until orphaned leaves the scope, so ctrl may still
        // be read on the next line.
        top.DestroyWindow();
        EXPECT_EQ(orphaned.ctrl->m_hWnd, nullptr);
    }
}

TEST(ChartObject, FailedCreationLeavesNoControl) {
    // A child window without a parent cannot be made.
    cchart c(WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 5, "orphan");
    EXPECT_EQ(c.ctrl, nullptr);
    // With no control the object stays usable and refuses each of these commands with -1.
    EXPECT_EQ(c.runcmd("clear"), -1);
    EXPECT_EQ(c.runcmd("add_series Line def def"), -1);
}

}  // namespace

namespace {

// The start-up's step makes the shared object through the viewer service;
// before a control is set it answers -1 to every command.
TEST(ChartShared, StartUpMakesTheSharedObjectOverNoControl) {
    // This has to come before sharedchart(), which hands out the object that this step makes.
    ASSERT_EQ(svc::viewer().makechart(), 0);
    cchart& shared = sharedchart();
    EXPECT_EQ(shared.ctrl, nullptr);
    EXPECT_EQ(shared.runcmd("clear"), -1);
    EXPECT_EQ(shared.runcmd("xyadd 0 * 1 2"), -1);
}

}  // namespace
