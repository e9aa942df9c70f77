#include "win32/path.h"

#include <gtest/gtest.h>

#include "tempdir.h"

TEST(HostPath, TurnsBackslashesAndCollapsesRuns) {
    struct { const char* in; const char* out; } cases[] = {
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"dir//dvtitle.list", "dir/dvtitle.list"},
        {"dir\\\\x", "dir/x"},
        {"/abs/path", "/abs/path"},
        {"C:\\windows\\system32\\ping.exe", ""},  // drive letters name nothing
        {"c:", ""},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(win32::hostpath(c.in), c.out) << c.in;
    EXPECT_EQ(win32::hostpath(static_cast<const char*>(nullptr)), "");
}

TEST(HostPath, MissingLastComponentMatchedIgnoringCase) {
    mxtest::TempDir td;
    td.write("local_settings.ini", "x");
    std::string base = td.path();
    EXPECT_EQ(win32::hostpath(base + "\\Local_Settings.INI"), base + "/local_settings.ini");
    EXPECT_EQ(win32::hostpath(base + "/local_settings.ini"), base + "/local_settings.ini");
    EXPECT_EQ(win32::hostpath(base + "/other.ini"), base + "/other.ini");         // no match: unchanged
    EXPECT_EQ(win32::hostpath(base + "/NOPE/x.ini"), base + "/NOPE/x.ini");       // only the last component
}
