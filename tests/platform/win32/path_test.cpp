/*
 * Pins down how Windows-style paths become host paths: separators are unified, and forms that have
 * no host meaning turn into an empty string. The first test also goes through GetFileAttributesA,
 * to show that callers of the file functions meet the same refusal. The second covers the lookup
 * that ignores case, which needs real files in a temporary folder.
 */
#include "win32/path.h"

#include "win32/files.h"
#include "win32/lasterror.h"

#include <gtest/gtest.h>

#include "tempdir.h"

TEST(HostPath, TurnsBackslashesAndCollapsesRuns) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\b\\c.txt", "a/b/c.txt"},
        {"dir//dvtitle.list", "dir/dvtitle.list"},
        {"dir\\\\x", "dir/x"},
        {"/abs/path", "/abs/path"},
        {"C:\\windows\\system32\\ping.exe", ""},  // drive letters name nothing
        {"c:", ""},
        {"\\\\server\\share\\f.txt", ""},  // network shares and long or device paths name nothing
        {"\\\\?\\C:\\x", ""},
        {"\\\\.\\COM1", ""},
        {"//server/share", ""},
        {"//?/C:/x", ""},
        {"\\/server/share", ""},
        {"/\\server\\share", ""},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(win32::hostpath(c.in), c.out) << c.in;
    // Put in front of an existing file, each form fails the call as a drive
    // letter does.
    mxtest::TempDir td;
    std::string f = td.write("f.txt", "x");
    std::string back = f;
    for (char& ch : back) ch = ch == '/' ? '\\' : ch;
    // Proves that the file can be reached by its plain name, so the failures below come from the
    // prefix alone.
    ASSERT_NE(GetFileAttributesA(f.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(GetFileAttributesA(("C:" + back).c_str()), INVALID_FILE_ATTRIBUTES);
    const DWORD refused = GetLastError();
    // For /tmp/d/f.txt the first form is //tmp/d/f.txt, which Linux itself would open; it has to
    // be refused before it reaches the system.
    for (const std::string& p : {"/" + f, "\\" + back, "\\\\?" + back, "\\\\." + back, "//?" + f}) {
        // Cleared each time, so that an error left by the previous form cannot pass for this
        // one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileAttributesA(p.c_str()), INVALID_FILE_ATTRIBUTES) << p;
        EXPECT_EQ(GetLastError(), refused) << p;
    }
    EXPECT_EQ(win32::hostpath(static_cast<const char*>(nullptr)), "");
}

TEST(HostPath, MissingLastComponentMatchedIgnoringCase) {
    mxtest::TempDir td;
    td.write("local_settings.ini", "x");
    std::string base = td.path();
    EXPECT_EQ(win32::hostpath(base + "\\Local_Settings.INI"), base + "/local_settings.ini");
    EXPECT_EQ(win32::hostpath(base + "/local_settings.ini"), base + "/local_settings.ini");
    EXPECT_EQ(win32::hostpath(base + "/other.ini"), base + "/other.ini");    // no match: unchanged
    EXPECT_EQ(win32::hostpath(base + "/NOPE/x.ini"), base + "/NOPE/x.ini");  // only the last component
}
