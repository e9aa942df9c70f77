/*
 * Exercises named mutexes as locks that hold between handles and between processes, each backed by
 * a ".lock" file kept open while the name is held. The tests find that file through /proc/self/fd,
 * fork a child that holds a name until it is killed, and check where the lock folder lies.
 * CreateMutexA hands back a handle even when the name is taken, so the outcome is read from
 * GetLastError straight after the call, before another call can change it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/mutex.h"
#include "xdg_env.h"

namespace {

// Whether a descriptor of this process names a path ending in suffix and,
// if so, whether it is close-on-exec.
int find_fd(const std::string& suffix, bool* cloexec) {
    DIR* d = opendir("/proc/self/fd");
    int found = -1;
    // When opendir fails, the condition yields null at once, so the function answers -1 and leaves
    // *cloexec as it was.
    while (dirent* e = d ? readdir(d) : nullptr) {
        char target[4096];
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink does not end the text with a zero, so the returned length builds the string.
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        std::string t(target, static_cast<std::size_t>(n));
        if (t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // The scan goes on after a match, so with several matching descriptors the last one
            // read decides both results.
            found = std::atoi(e->d_name);
            *cloexec = (fcntl(found, F_GETFD) & FD_CLOEXEC) != 0;
        }
    }
    if (d) closedir(d);
    return found;
}

TEST(NamedMutex, SecondHolderSeesAlreadyExists) {
    mxtest::XdgEnv env;
    HANDLE a = CreateMutexA(nullptr, TRUE, "ZANT_MEROVANIX20230331");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    bool cloexec = false;
    EXPECT_GE(find_fd("/locks/ZANT_MEROVANIX20230331.lock", &cloexec), 0);
    EXPECT_TRUE(cloexec);  // a started program never inherits the lock

    HANDLE b = CreateMutexA(nullptr, TRUE, "ZANT_MEROVANIX20230331");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // b was opened on a name already held, so it owns nothing to release, yet its handle still has
    // to be closed.
    EXPECT_FALSE(ReleaseMutex(b));
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_TRUE(ReleaseMutex(a));
    EXPECT_TRUE(CloseHandle(a));
    HANDLE c = CreateMutexA(nullptr, TRUE, "ZANT_MEROVANIX20230331");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(c);
    // A name cannot leave the lock folder.
    HANDLE d = CreateMutexA(nullptr, TRUE, "../../evil");
    // A name with separators still has to give a handle; it is not simply refused.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(access((env.dir().path() + "/evil.lock").c_str(), F_OK), -1);
    CloseHandle(d);
}

TEST(NamedMutex, HeldByAnotherProcessUntilItIsKilled) {
    mxtest::XdgEnv env;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        HANDLE h = CreateMutexA(nullptr, TRUE, "instance");
        char ok = (h && GetLastError() == ERROR_SUCCESS) ? '1' : '0';
        // _exit leaves without running the exit handlers and output buffers copied from the
        // parent.
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        // The child must stay here holding its handle; returning would run the rest of the tests
        // twice.
        for (;;) pause();
    }
    // With the parent's write end closed, a child that dies early gives end of file, so the read
    // below fails instead of blocking.
    close(ready[1]);
    pollfd pf{ready[0], POLLIN, 0};
    ASSERT_EQ(poll(&pf, 1, 10000), 1);  // deadline, not a fixed sleep
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    EXPECT_EQ(ok, '1');

    HANDLE h = CreateMutexA(nullptr, TRUE, "instance");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(h);

    kill(child, SIGKILL);
    int st = 0;
    // Waiting for the child to be gone matters: kill only sends the signal, and the next create
    // could otherwise still find the name held.
    ASSERT_EQ(waitpid(child, &st, 0), child);
    h = CreateMutexA(nullptr, TRUE, "instance");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // the kernel freed the lock
    CloseHandle(h);
}

TEST(NamedMutex, LockFolderFallsBackToPrivateCache) {
    mxtest::XdgEnv env;
    unsetenv("XDG_RUNTIME_DIR");
    std::string dir = win32::lock_dir();
    EXPECT_EQ(dir, env.dir().path() + "/cache/merovanix/locks");
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
