#pragma once
// What tells one state of a file from another: the file itself (device and
// inode), its size and its times of change, as stat finds them. Whoever
// keeps what it read from a file compares the stamp it took then with the
// file's stamp now.
#include <sys/stat.h>
#include <time.h>

#include "win32/files.h"

namespace win32 {

struct filestamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    filestamp() = default;
    explicit filestamp(const struct stat& st)
        : dev(st.st_dev), ino(st.st_ino), size(st.st_size), mtime(st.st_mtim), ctime(st.st_ctim) {}
    bool operator==(const filestamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// The stamp of the file a Windows-style path names: true with *out, or
// false when stat fails.
inline bool stampof(const char* path, filestamp* out) {
    struct ::stat st {};
    if (!path || !*path || win32::stat(path, &st) != 0) return false;
    *out = filestamp(st);
    return true;
}

}  // namespace win32
