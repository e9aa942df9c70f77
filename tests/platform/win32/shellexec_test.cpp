/*
 * Tests the rules for handing a file or address to the desktop, and the building of the addresses
 * themselves. shell_open_decision judges a request without opening it, while ShellExecuteA is run
 * against a null backend that records what it was asked to open. The URL helpers are checked on
 * plain strings.
 */
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "tempdir.h"
#include "win32/shellexec.h"
#include "win32/ui.h"

namespace {

TEST(ShellOpen, DecidesWhatMayBeOpened) {
    mxtest::TempDir td;
    std::string doc = td.write("report.pdf", "x");
    std::string prog = td.write("run.sh", "x");
    chmod(prog.c_str(), 0755);
    // Written just like report.pdf, so only its name can cause the refusal, and the upper case
    // shows that the extension is compared ignoring case.
    std::string exe = td.write("setup.EXE", "x");
    struct {
        std::string file;
        const char* verb;
        // 0 allows the request; 2 and 5 are ShellExecute's codes for file not found and access
        // denied.
        int want;
    } cases[] = {
        {"https://example.com/p?kall=wdbinfo&vname=mervint", "open", 0},
        {"HTTP://example.com/", nullptr, 0},
        {"http://example.com/a b", "open", 5},  // blanks or control characters
        {"file:///etc/passwd", "open", 5},
        {"javascript:alert(1)", "open", 5},
        {"mailto:x@example.com", "open", 5},
        {doc, "open", 0},
        {td.path(), "open", 0},  // folders open
        {td.file("missing.pdf"), "open", 2},
        {prog, "open", 5},  // programs never start
        {exe, "open", 5},
        {"C:\\x\\y.pdf", "open", 2},
        {doc, "print", 5},
        {"", "open", 2},
    };
    for (auto& c : cases) {
        std::string target;
        EXPECT_EQ(win32::shell_open_decision(c.verb, c.file.c_str(), &target), c.want) << c.file;
    }
    std::string target;
    ASSERT_EQ(win32::shell_open_decision("open", (td.path() + "\\report.pdf").c_str(), &target), 0);
    // The target receives the converted host path, not the text the caller passed.
    EXPECT_EQ(target, doc);
}

TEST(ShellOpen, GoesThroughTheOpenerOfTheUiTable) {
    win32::reset_null_backend();
    HINSTANCE r = ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success as any value above 32, dressed up as a handle.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(r), 32);
    r = ShellExecuteA(nullptr, "open", "ftp://example.com/", nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(r), 5);
    // The refused ftp address must not reach the opener, so just one entry is recorded.
    EXPECT_EQ(win32::null_opened(), (std::vector<std::string>{"https://example.com/"}));
    win32::reset_null_backend();
}

TEST(BuildUrl, EncodesValues) {
    // é is two bytes in UTF-8, so it becomes two escapes, while ~ may stand as it is.
    EXPECT_EQ(win32::url_encode("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
    EXPECT_EQ(win32::build_url("https://h/x.php", {{"kall", "wmerv_peercat"}, {"value", "A&B"}}),
              "https://h/x.php?kall=wmerv_peercat&value=A%26B");
    // The address already has a query, so the first added pair is joined with & instead of ?.
    EXPECT_EQ(win32::build_url("https://h/x.php?a=1", {{"fldno", "12"}}), "https://h/x.php?a=1&fldno=12");
}

}  // namespace
