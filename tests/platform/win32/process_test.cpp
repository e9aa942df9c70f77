/*
 * Covers the path from a Windows command line to a running child process. Splitting is tested on
 * its own first; then children are started through win32::spawn, which takes an argument vector,
 * and through CreateProcessA, which takes command text. The resulting handles go through the wait,
 * exit code and close calls. Children report back through files in a temporary folder or through a
 * pipe, so each check on their output comes after the wait that sees them end.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tempdir.h"
#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/process.h"

namespace {

using strings = std::vector<std::string>;

TEST(CommandLine, SplitsByWindowsRules) {
    struct {
        const char* in;
        strings want;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" arg", {"C:\\Program Files\\x.exe", "arg"}},
        {" k=v p=1", {"", "k=v", "p=1"}},  // leading blank: empty program word
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\\\\b", {"p", "a\\\\b"}},        // backslashes not before a quote stay
        {"p a\\\"b", {"p", "a\"b"}},          // 2n+1 backslashes: n and a quote
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},  // 2n backslashes: n, quote toggles
        {"p \"a\"\"b\"", {"p", "a\"b"}},      // "" inside quotes
        {"p \"\"", {"p", ""}},
        {"p\ta\t\tb", {"p", "a", "b"}},
    };
    for (auto& c : cases) EXPECT_EQ(win32::split_command_line(c.in), c.want) << c.in;
    // A null line gives no words at all, unlike a leading blank, which gives an empty first word.
    EXPECT_TRUE(win32::split_command_line(nullptr).empty());
}

TEST(Spawn, ExitCodeWaitAndTimeOut) {
    HANDLE h = win32::spawn({"sh", "-c", "exit 7"});
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(h);

    h = win32::spawn({"sleep", "30"});
    ASSERT_NE(h, nullptr);
    // 50 ms is far below the 30 s sleep, so the wait has to run out while the child lives.
    EXPECT_EQ(WaitForSingleObject(h, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    // The call succeeds for a running process too; only this special code tells that it has not
    // ended.
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(TerminateProcess(h, 3));
    // The wait comes before the code is read, since a terminated process may take a moment to end.
    EXPECT_EQ(WaitForSingleObject(h, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(h, &code));
    EXPECT_EQ(code, 3u);
    CloseHandle(h);
}

TEST(Spawn, CreateProcessFindsProgramsAndRefusesBatchFiles) {
    mxtest::TempDir td;
    // "x.exe" is also tried as "x"; the command line is an argument vector.
    std::string prog = td.write("tool", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/out\"\n");
    chmod(prog.c_str(), 0755);
    // Kept in a std::string because CreateProcessA takes a writable buffer for the command line.
    std::string cmd = "tool.exe \"a b\" ';rm -rf x' $HOME";
    STARTUPINFOA si{};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA((prog + ".exe").c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    // One successful call hands out two handles, and the caller has to close both.
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    // Single quotes do not group under Windows' rules, and no shell sees the text.
    EXPECT_EQ(mxtest::TempDir::read(td.file("out")), "a b|';rm|-rf|x'|$HOME|");

    std::string bat = td.write("run.bat", "@echo off\n");
    // With the execute bit set, the refusal below must come from the kind of file and not from its
    // permissions.
    chmod(bat.c_str(), 0755);
    EXPECT_FALSE(
        CreateProcessA(bat.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    // Without an application name, the program is taken from the first word of the command line.
    EXPECT_FALSE(CreateProcessA(nullptr, const_cast<char*>("no-such-program-x1"), nullptr, nullptr, FALSE, 0,
                                nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Spawn, WorkingFolderAndPassedDescriptorOnly) {
    mxtest::TempDir td;
    int p[2];
    ASSERT_EQ(pipe(p), 0);  // not close-on-exec: must still not leak
    int extra[2];
    // This pipe is not mentioned in the options, so neither end may show up in the child.
    ASSERT_EQ(pipe(extra), 0);
    win32::spawn_options opt;
    opt.cwd = td.path();
    // Child number first, then the parent's descriptor: what the script writes to 3 arrives at
    // p[0].
    opt.fds = {{3, p[1]}};
    opt.new_session = true;
    // The names "where" and "fds" are relative, so the files land in opt.cwd.
    std::string script = "echo secret >&3; pwd > where; ls /proc/self/fd > fds";
    HANDLE h = win32::spawn({"sh", "-c", script}, opt);
    ASSERT_NE(h, nullptr);
    // Closed only after the spawn, which needs it. Left open, it would make the read below block
    // if the child wrote nothing.
    close(p[1]);
    EXPECT_EQ(WaitForSingleObject(h, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(h);
    char buf[32] = {};
    EXPECT_EQ(read(p[0], buf, sizeof buf - 1), 7);
    EXPECT_STREQ(buf, "secret\n");
    close(p[0]);
    close(extra[0]);
    close(extra[1]);
    char real[4096];
    // pwd may print the path with symbolic links resolved, so the expected one is resolved as
    // well.
    ASSERT_NE(realpath(td.path().c_str(), real), nullptr);
    EXPECT_EQ(mxtest::TempDir::read(td.file("where")), std::string(real) + "\n");
    // 0, 1, 2, 3 and the one ls opens for /proc/self/fd
    std::string fds = mxtest::TempDir::read(td.file("fds"));
    // An inherited end of either pipe would add a number to this list.
    EXPECT_EQ(fds, "0\n1\n2\n3\n4\n") << fds;
}

}  // namespace
