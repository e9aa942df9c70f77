#pragma once
// win32::file_lock: an exclusive flock on a lock file, held for the life of
// the object, so that the programs sharing a file (the client and the
// notifier) take turns changing it. The caller names the lock file, one per
// guarded file; it is made when missing (0600, never through a link) and
// left in place. Its descriptor is close-on-exec, so a started program
// never inherits the lock; closing it, or the death of the process, frees
// the lock. Failure shows as held() false, with errno from the call that
// failed.
#include <string>

namespace win32 {

class file_lock {
public:
    // Waits until the lock on lock_path is ours.
    explicit file_lock(const std::string& lock_path) noexcept;
    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

    bool held() const noexcept { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace win32
