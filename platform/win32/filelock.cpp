/*
 * Opens or creates the lock file, then blocks in flock until the lock is granted, retrying after
 * signals.
 */
#include "win32/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace win32 {

file_lock::file_lock(const std::string& lock_path) noexcept {
    fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd_);
        // Makes held() false and keeps the destructor from closing the descriptor again.
        fd_ = -1;
        errno = err;
        return;
    }
}

file_lock::~file_lock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

}  // namespace win32
