#include "win32/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "flockwait.h"
#include "tempdir.h"
#include "win32/ini.h"

namespace {

// Whether another open file description can take the lock now.
bool free_now(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return ok;
}

// The descriptor of this process that has path open, or -1.
int fd_of(const std::string& path) {
    for (int fd = 0; fd < 1024; ++fd) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0 && path == std::string(target, static_cast<std::size_t>(n))) return fd;
    }
    return -1;
}

TEST(FileLock, ExcludesOthersUntilItGoes) {
    mxtest::TempDir td;
    std::string path = td.file("x.lock");
    {
        win32::file_lock lock(path);
        ASSERT_TRUE(lock.held());
        EXPECT_FALSE(free_now(path));
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        int fd = fd_of(path);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);  // a started program never holds it
    }
    EXPECT_TRUE(free_now(path));
    EXPECT_EQ(access(path.c_str(), F_OK), 0);  // the lock file stays
}

TEST(FileLock, RefusesALink) {
    mxtest::TempDir td;
    std::string path = td.file("x.lock"), target = td.file("elsewhere");
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    errno = 0;
    win32::file_lock lock(path);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(errno, ELOOP);
    EXPECT_NE(access(target.c_str(), F_OK), 0);
}

// A private-profile write waits while another holds ".<name>.lock" beside
// the file.
TEST(FileLock, IniWritesWaitForTheLock) {
    mxtest::TempDir td;
    std::string f = td.write("s.ini", "[S]\r\nk=1\r\n");
    std::optional<win32::file_lock> lock(std::in_place, td.file(".s.ini.lock"));
    ASSERT_TRUE(lock->held());
    std::atomic<bool> written{false};
    std::thread writer([&] {
        WritePrivateProfileStringA("S", "k", "2", f.c_str());
        written = true;
    });
    // The writer waits on the lock, and has not written meanwhile.
    EXPECT_TRUE(mxtest::flock_waiter(td.file(".s.ini.lock"), [&] { return written.load(); }))
        << "the write did not wait for the lock";
    EXPECT_EQ(mxtest::TempDir::read(f), "[S]\r\nk=1\r\n");
    lock.reset();
    writer.join();
    EXPECT_EQ(mxtest::TempDir::read(f), "[S]\r\nk=2\r\n");
}

}  // namespace
