// The status files one successful check leaves in the work folder.
#include "core/nstatus.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tempdir.h"

namespace {

bool pathexists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

// The page is spelled out byte by byte, not taken from statuspage. The table below compares files
// with statuspage itself and so would not notice a change in its text.
constexpr char kpage[] =
    "<html>\n"
    "<body bgcolor=\"blue\" scroll=\"no\">\n"
    "<div style= \"position:absolute; top: 1px; left:1px;\">\n"
    "<p align= \"center\"><font face= \"Arial\" color=\"white\" size=2>Queued: 1, Processing: 0</font></p>\n"
    "</div>\n"
    "</body>\n"
    "</html>\n";

// Queued or running commands lead to the page, new outputs to the marker, and noqtask appears when
// all three counts are 0. Page and marker are independent, as the row 3, 1, 2 shows.
TEST(NotifyStatus, Branches) {
    const struct {
        int q, p, n;
        bool page, marker, noqtask;
    } cases[] = {
        {1, 0, 0, true, false, false},  // queued only
        {0, 1, 0, true, false, false},  // running only
        {0, 0, 2, false, true, false},  // new outputs only
        {3, 1, 2, true, true, false},   // everything
        {0, 0, 0, false, false, true},  // nothing
    };
    for (const auto& c : cases) {
        mxtest::TempDir t;
        // The state of an earlier run: every file present.
        t.write("page.htm", "old");
        // With every file there beforehand, a false column means the call removed the file, not
        // merely that it did not write it.
        t.write("newout", "");
        t.write("noqtask", "");
        notify::writestatus(t.path(), "newout", "page.htm", c.q, c.p, c.n);
        EXPECT_EQ(pathexists(t.file("page.htm")), c.page) << c.q << c.p << c.n;
        EXPECT_EQ(pathexists(t.file("newout")), c.marker) << c.q << c.p << c.n;
        EXPECT_EQ(pathexists(t.file("noqtask")), c.noqtask) << c.q << c.p << c.n;
        if (c.page) {
            EXPECT_EQ(mxtest::TempDir::read(t.file("page.htm")), notify::statuspage(c.q, c.p));
        }
        if (c.marker) {
            // The marker speaks by being there; its content stays empty.
            EXPECT_EQ(mxtest::TempDir::read(t.file("newout")), "");
        }
    }
}

TEST(NotifyStatus, PageBytes) {
    EXPECT_EQ(notify::statuspage(1, 0), kpage);
    mxtest::TempDir t;
    notify::writestatus(t.path(), "nf", "qp", 1, 0, 0);
    EXPECT_EQ(mxtest::TempDir::read(t.file("qp")), kpage);
    // Nothing but the page is left behind (no temporary file).
    EXPECT_FALSE(pathexists(t.file("nf")));
    // These two calls go from nothing to one queued command in the same folder, so noqtask has to
    // appear and then go again.
    notify::writestatus(t.path(), "nf", "qp", 0, 0, 0);
    EXPECT_TRUE(pathexists(t.file("noqtask")));
    notify::writestatus(t.path(), "nf", "qp", 1, 0, 0);
    EXPECT_FALSE(pathexists(t.file("noqtask")));
}

// A status name is a bare file name of 1 to 19 characters. "noqtask" is refused because
// writestatus uses that name for its own marker.
TEST(NotifyStatus, Names) {
    const struct {
        std::string name;
        int ok;
    } cases[] = {
        {"newout.flag", 1},
        {std::string(19, 'a'), 1},
        {std::string(20, 'a'), 0},
        {"", 0},
        {"noqtask", 0},
        {"../x", 0},
        {"a/b", 0},
        {"a\\b", 0},
        {".", 0},
        {"..", 0},
        {"a\nb", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(notify::statusname(c.name), c.ok) << c.name;
}

// The victim lies directly beside t, so "../victim" seen from t names exactly that file. Simply
// joining folder and name would hit it.
TEST(NotifyStatus, BadNamesLeaveTheirFileAlone) {
    mxtest::TempDir outer;
    outer.write("victim", "keep");
    ::mkdir(outer.file("t").c_str(), 0700);
    const std::string t = outer.file("t");
    // A marker name that climbs out of t: nothing outside t is touched.
    notify::writestatus(t, "../victim", "page", 0, 0, 1);
    EXPECT_EQ(mxtest::TempDir::read(outer.file("victim")), "keep");
    notify::writestatus(t, "mark", "../victim", 1, 0, 0);
    EXPECT_EQ(mxtest::TempDir::read(outer.file("victim")), "keep");
    // The valid marker name gets no file either, since this call reports no new outputs.
    EXPECT_TRUE(pathexists(t + "/mark") == false);
    // The same name for both: neither file is written.
    notify::writestatus(t, "same", "same", 1, 0, 1);
    // The counts 1, 0, 1 ask for both a page and a marker, which here would claim the same path.
    EXPECT_FALSE(pathexists(t + "/same"));
}

}  // namespace
