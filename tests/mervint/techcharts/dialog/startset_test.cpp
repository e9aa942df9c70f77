// Start sets fetched from the stand-in: the user's set downloaded beside
// the user's own keyed file and the industry set asked for by its guide,
// both read into the company list; a set the server lacks; and set lines
// the list never takes.
#include <filesystem>
#include <string>

#include "tchartdlgtest.h"

namespace {

using tchartdlgtest::TchartTest;
using Startset = TchartTest;

// The server's copies: the user's set and the industry 0201's company set
// (the stand-in names a file of a guide by the guide, "{" and "}" as "_").
void sets(const mxtest::TempDir& fix) {
    std::filesystem::create_directories(fix.file("userfiles/usersets"));
    std::filesystem::create_directories(fix.file("files/getcofromcset"));
    fix.write("userfiles/usersets/set1.psu", "10\n;\n99\n35\n");
    fix.write("files/getcofromcset/-zantset_0201_", "20\n");
}

TEST_F(Startset, ServerCopiesFillTheList) {
    apptest::Session s(sets);
    dir.write("set1.psu", "20\n");  // the user's own keyed file of that name
    ctchartdlg* d = openchart("ChartContainer -type{ME-GG} -startset{USER|set1.psu}");
    ASSERT_NE(d, nullptr);
    const struct {
        const char* set;   // null: the container line's
        const char* type;  // the download asked for
        const char* filename;
        const char* guide;  // null: none sent
        const char* local;  // where the copy lands
        const char* rows;
    } cases[] = {
        {nullptr, "usersets", "set1.psu", nullptr, "set1.psu.psu", "Acme Alpha/10\nAcme Gamma/35\n"},
        {"ZANT|BANKS", "getcofromcset", "", "-zantset{0201}", "cs0201.psc", "Acme Beta/20\n"},
    };
    for (const auto& c : cases) {
        if (c.set) {
            d->clearallcompanies();
            s.srv->clear();
            EXPECT_EQ(d->loadstartset(c.set), 0) << c.set;
        }
        EXPECT_EQ(rows(d), c.rows) << c.type;
        for (int r = 0; r < d->entities.GetItemCount(); ++r) EXPECT_EQ(d->entities.GetItemData(r), 0u) << r;
        const auto posts = s.posts(c.type);
        ASSERT_EQ(posts.size(), 1u) << c.type;
        EXPECT_EQ(posts[0].field("filename"), c.filename) << c.type;
        EXPECT_EQ(posts[0].has_field("guide"), c.guide != nullptr) << c.type;
        if (c.guide) {
            EXPECT_EQ(posts[0].field("guide"), c.guide);
        }
        EXPECT_EQ(posts[0].field("ext"), "bz2") << c.type;
        EXPECT_EQ(posts[0].status, 200) << c.type;
        EXPECT_TRUE(std::filesystem::exists(dir.file(c.local))) << c.local;
    }
    shot(d->m_hWnd, "startset_list");
    EXPECT_EQ(mxtest::TempDir::read(dir.file("set1.psu")), "20\n") << "the user's own file is never replaced";
    EXPECT_EQ(mxtest::TempDir::read(dir.file("set1.psu.psu")), "10\n;\n99\n35\n");

    // A set the server does not have: nothing to read, the list unchanged.
    s.srv->clear();
    EXPECT_EQ(d->loadstartset("USER|gone.psu"), -1);
    EXPECT_EQ(s.posts("usersets").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone.psu.psu")));
    EXPECT_EQ(rows(d), "Acme Beta/20\n");
}

TEST_F(Startset, LinesTheListNeverTakes) {
    ctchartdlg* d = openchart("ChartContainer -type{ME}");
    ASSERT_NE(d, nullptr);
    const struct {
        std::string bytes;
        const char* rows;
    } cases[] = {
        // A line too long to read is skipped whole: its tail is no code.
        {std::string(2100, ' ') + "10\n20\n", "Acme Beta/20\n"},
        // A code with "|" would make the record four parts: not added.
        {"10|x\n35\n", "Acme Gamma/35\n"},
    };
    for (const auto& c : cases) {
        dir.write("lines", c.bytes);
        d->clearallcompanies();
        EXPECT_EQ(d->loadstartset("USER|lines"), 0);
        EXPECT_EQ(rows(d), c.rows) << c.bytes.substr(0, 40);
    }
}

}  // namespace
