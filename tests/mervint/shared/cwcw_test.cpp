// The application identity table.
#include <gtest/gtest.h>

#include <string>

#include "shared/cwcw.h"

TEST(Cwcw, NameIsCut) {
    EXPECT_STREQ(cwcw("zuzadidu").name(), "zuzadidu");
    EXPECT_STREQ(cwcw(nullptr).name(), "");
    // The 26 letters are cut to 19.
    EXPECT_STREQ(cwcw("abcdefghijklmnopqrstuvwxyz").name(), "abcdefghijklmnopqrs");
    cwcw app("zuzadidu");
    EXPECT_EQ(app.pname, app.idname);
}

// The defaults -5, -6 and "def" occur in no row, so a result shows whether it came from the table
// or from the caller. A found row may well hold 0, which is not replaced by the default.
TEST(Cwcw, LookupTable) {
    struct Case {
        const char* app;
        const char* item;
        int resid;         // getresid with default -5
        int value;         // getvalue with default -6
        const char* text;  // gettext with default "def"
        int has;
    } cases[] = {
        {"zuzadidu", "appname", 0, 0, "Merovan", 1},
        {"ZUZADIDU", "APPNAME", 0, 0, "Merovan", 1},
        {"zuzadidu", "query", 130, 0, nullptr, 1},
        {"zuzadidu", "output", 140, 0, nullptr, 1},
        {"zuzadidu", "asheet", 142, 0, nullptr, 1},
        {"zuzadidu", "chart", 0, 0, nullptr, 1},
        {"zuzadidu", "batchplan", 163, 0, nullptr, 1},
        {"zuzadidu", "splash", 407, 0, nullptr, 1},
        {"zuzadidu", "Splash_WS", 416, 0, nullptr, 1},
        {"zuzadidu", "report", -5, -6, "def", 0},
        {"zezadaru", "query", 130, 0, nullptr, 1},
        {"zezadaru", "output", -5, -6, "def", 0},
        // The caller's text is the subject, not a pattern.
        {"zuzadid*", "query", -5, -6, "def", 0},
        {"zuzadidu", "q*", -5, -6, "def", 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.app) + "/" + c.item;
        EXPECT_EQ(cwcw::getresid(c.app, c.item, "*", -5), c.resid) << what;
        EXPECT_EQ(cwcw::getvalue(c.app, c.item, "*", -6), c.value) << what;
        const char* text = cwcw::gettext(c.app, c.item, "*", "def");
        // A row that is found but has no text gives null; "def" is returned only when there is no
        // row.
        if (c.text)
            EXPECT_STREQ(text, c.text) << what;
        else
            EXPECT_EQ(text, nullptr) << what;
        EXPECT_EQ(cwcw::has(c.app, c.item, "*"), c.has) << what;
        EXPECT_EQ(cwcw::find(c.app, c.item, "*") != nullptr, c.has == 1) << what;
    }
    // The rows are found in order and the sub-item is matched too.
    EXPECT_EQ(cwcw::find("zuzadidu", "query", "anything"), &cwcw::rows()[1]);
    EXPECT_EQ(cwcw::find("zuzadidu", "query", nullptr), nullptr);
    // A row with a null app ends the table, which is what stops this loop; the end row is not
    // counted.
    int rows = 0;
    while (cwcw::rows()[rows].app) ++rows;
    EXPECT_EQ(rows, 9);
}

// The first row shows that a stored 0 wins even though the table has "query". Values other than 0
// and 1 count as not looked up, and the answer is written back to the cache.
TEST(Cwcw, CachedHas) {
    struct Case {
        int stored;
        const char* item;
        int want;
    } cases[] = {
        {0, "query", 0},  // a stored answer is kept
        {1, "report", 1},
        {-1, "query", 1},  // anything else is looked up again
        {7, "report", 0},
    };
    for (const Case& c : cases) {
        int cache = c.stored;
        EXPECT_EQ(cwcw::has(&cache, "zuzadidu", c.item, "*"), c.want) << c.stored << c.item;
        EXPECT_EQ(cache, c.want);
    }
}
