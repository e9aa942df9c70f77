#include "win32/path.h"

#include <gtest/gtest.h>

TEST(HostPath, TurnsBackslashesAndCollapsesRuns) {
    struct { const char* in; const char* out; } cases[] = {
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"dir//dvtitle.list", "dir/dvtitle.list"},
        {"dir\\\\x", "dir/x"},
        {"/abs/path", "/abs/path"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(win32::hostpath(c.in), c.out) << c.in;
    EXPECT_EQ(win32::hostpath(static_cast<const char*>(nullptr)), "");
}
