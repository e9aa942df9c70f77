#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "win32/files.h"
#include "win32/path.h"

namespace win32 {
namespace {

// Walks a folder opened as dirfd; answers false when a change was refused.
bool walk(int dirfd, dev_t dev, uid_t me, int depth) {
    if (depth > 256) return true;  // deeper than any real tree: stop quietly
    DIR* d = fdopendir(dirfd);
    if (!d) {
        ::close(dirfd);
        return false;
    }
    bool ok = true;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
        struct stat st;
        if (fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (st.st_dev != dev) continue;  // another file system: left alone
        if (S_ISREG(st.st_mode)) {
            if (st.st_uid == me && !(st.st_mode & S_IWUSR) &&
                fchmodat(dirfd, e->d_name, (st.st_mode & 07777) | S_IWUSR, 0) != 0)
                ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            int sub = openat(dirfd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) ok = walk(sub, dev, me, depth + 1) && ok;
        }
    }
    closedir(d);  // closes dirfd
    return ok;
}

}  // namespace

int clearreadonly(const char* root) {
    std::string hp = hostpath(root);
    struct stat st;
    if (hp.empty() || ::lstat(hp.c_str(), &st) != 0) return 2;
    if (S_ISLNK(st.st_mode)) return 5;  // links are never followed, not even the root
    uid_t me = geteuid();
    if (S_ISREG(st.st_mode)) {
        if (st.st_uid != me) return 5;
        if (!(st.st_mode & S_IWUSR) && ::chmod(hp.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return 5;
        return 0;
    }
    if (!S_ISDIR(st.st_mode)) return 5;
    int fd = ::open(hp.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 2 : 5;
    return walk(fd, st.st_dev, me, 0) ? 0 : 5;
}

}  // namespace win32
