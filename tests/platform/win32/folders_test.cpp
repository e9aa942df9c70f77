/*
 * Checks where the Windows folder and environment functions lead on this platform: temporary files
 * and application data land in merovanix folders below the test's own XDG directories. The
 * temporary folder must be private, so the tests also plant wide modes and links and expect them
 * to be narrowed or refused. Buffers that are too small are answered with the size needed,
 * counting the final zero.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win32/folders.h"
#include "win32/lasterror.h"
#include "xdg_env.h"

namespace {

TEST(TempPath, PrivateFolderUnderTheCache) {
    mxtest::XdgEnv env;
    setenv("TMP", "/tmp", 1);  // ignored
    char buf[MAX_PATH];
    DWORD n = GetTempPathA(sizeof buf, buf);
    std::string want = env.dir().path() + "/cache/merovanix/tmp/";
    // The returned length leaves out the final zero, and the path ends in a slash, so a file name
    // can be appended directly.
    EXPECT_EQ(std::string(buf, n), want);
    struct stat st;
    ASSERT_EQ(lstat(want.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The buffer must stay as it was after this refusal, since GetTempFileNameA below still uses
    // the path in it.
    EXPECT_EQ(GetTempPathA(3, buf), want.size() + 1);  // too small: the size needed
    unsetenv("TMP");

    char name[MAX_PATH];
    UINT u = GetTempFileNameA(buf, "mxq", 0, name);
    EXPECT_NE(u, 0u);
    EXPECT_EQ(std::strncmp(name, want.c_str(), want.size()), 0);
    EXPECT_EQ(access(name, F_OK), 0);  // created
    // A nonzero number is used as given, in hexadecimal, and the prefix is cut to three
    // characters: "abcdef" with 0x1A gives "abc1A.TMP".
    EXPECT_EQ(GetTempFileNameA(buf, "abcdef", 0x1A, name), 0x1Au);
    EXPECT_EQ(std::string(name), want + "abc1A.TMP");
}

TEST(TempPath, PrivateFolderChecks) {
    mxtest::XdgEnv env;
    std::string base = env.dir().path();
    std::string wide = base + "/wide";
    mkdir(wide.c_str(), 0777);
    // The mode passed to mkdir is reduced by the umask, so chmod makes the folder really open to
    // all.
    chmod(wide.c_str(), 0777);
    EXPECT_TRUE(win32::ensure_private_dir(wide));  // ours: narrowed
    struct stat st;
    stat(wide.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string link = base + "/link";
    symlink(wide.c_str(), link.c_str());
    EXPECT_FALSE(win32::ensure_private_dir(link));  // links are refused
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A planted link in place of the temporary folder is refused too.
    mkdir((base + "/cache").c_str(), 0700);
    symlink(wide.c_str(), (base + "/cache/merovanix").c_str());
    mkdir((wide + "/tmp").c_str(), 0700);
    EXPECT_TRUE(win32::ensure_private_dir(base + "/cache/merovanix/tmp"));  // parents may be links
    // Swaps the linked parent for a real folder and makes "tmp" itself the link, the case that
    // must fail.
    unlink((base + "/cache/merovanix").c_str());
    mkdir((base + "/cache/merovanix").c_str(), 0700);
    symlink(wide.c_str(), (base + "/cache/merovanix/tmp").c_str());
    char buf[MAX_PATH];
    EXPECT_EQ(GetTempPathA(sizeof buf, buf), 0u);
}

TEST(Environment, GetAndSet) {
    char buf[8];
    ASSERT_TRUE(SetEnvironmentVariableA("MX_TEST_VAR", "value"));
    EXPECT_EQ(GetEnvironmentVariableA("MX_TEST_VAR", buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "value");
    // "value" has 5 characters and needs 6 bytes with its zero, so a size of 5 is one short.
    EXPECT_EQ(GetEnvironmentVariableA("MX_TEST_VAR", buf, 5), 6u);  // too small: size needed
    ASSERT_TRUE(SetEnvironmentVariableA("MX_TEST_VAR", nullptr));
    EXPECT_EQ(GetEnvironmentVariableA("MX_TEST_VAR", buf, sizeof buf), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(SpecialFolders, MapToXdg) {
    mxtest::XdgEnv env;
    char path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
    EXPECT_EQ(std::string(path), env.dir().path() + "/config/merovanix");
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7F, nullptr, 0, path), E_INVALIDARG);
}

}  // namespace
