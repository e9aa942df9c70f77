/*
 * Carries out Windows-style file calls with POSIX ones: hostpath translates the path, then the
 * system call runs. The Windows-named functions report failure through the last-error code, the
 * lower-case wrappers through errno. Many calls that change files also raise the change count,
 * mostly through a change_scope that fires on every return. MoveFileA goes through MoveFileExA,
 * which can fall back on CopyFileA and unlink.
 */
#include "win32/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win32/changes.h"
#include "win32/folders.h"
#include "win32/lasterror.h"
#include "win32/path.h"

namespace win32 {
namespace {

// Copies from the current offsets until read returns 0. A write may take only part of the buffer,
// so the inner loop resumes at done: after 40000 of 65536 bytes it writes the remaining 25536. On
// false, errno is that of the failed call and the target may be partly written.
bool copy_fd(int in, int out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
    }
}

// rename that refuses an existing target.
int rename_noreplace(const std::string& from, const std::string& to) {
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // EINVAL and ENOSYS are what renameat2 gives when the file system or the kernel lacks the
    // flag; only these go on to the fallback. EEXIST returns here.
    if (rc == 0 || (errno != EINVAL && errno != ENOSYS)) return rc;
    struct ::stat st;
    // lstat rather than stat, so a dangling link at the target also counts as existing.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

// A null name skips the hidden test. Only the last component counts: "/home/.cfg" is hidden,
// "/home/.cfg/a" is not.
DWORD attributes_of(const struct ::stat& st, const char* name) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    else
        a |= FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    if (name) {
        const char* base = std::strrchr(name, '/');
        base = base ? base + 1 : name;
        if (base[0] == '.' && std::strcmp(base, ".") != 0 && std::strcmp(base, "..") != 0)
            a |= FILE_ATTRIBUTE_HIDDEN;
    }
    return a;
}

std::FILE* fopen(const char* path, const char* mode) {
    if (!mode) {
        errno = EINVAL;
        return nullptr;
    }
    std::string hp = hostpath(path);
    if (hp.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    std::string m = mode;
    // 'e' is glibc's close-on-exec letter: "rb" becomes "rbe".
    if (m.find('e') == std::string::npos) m += 'e';
    std::FILE* f = ::fopen(hp.c_str(), m.c_str());
    // A mode that can write contains w, a or +. The count rises even when the open failed.
    if (m.find_first_of("wa+") != std::string::npos) changed();
    return f;
}

int remove(const char* path) {
    change_scope noted;
    return ::remove(hostpath(path).c_str());
}
int unlink(const char* path) {
    change_scope noted;
    return ::unlink(hostpath(path).c_str());
}
int rename(const char* from, const char* to) {
    change_scope noted;
    return rename_noreplace(hostpath(from), hostpath(to));
}
int stat(const char* path, struct ::stat* st) { return ::stat(hostpath(path).c_str(), st); }
int mkdir(const char* path) { return ::mkdir(hostpath(path).c_str(), 0777); }
int rmdir(const char* path) {
    change_scope noted;
    return ::rmdir(hostpath(path).c_str());
}
int access(const char* path, int mode) { return ::access(hostpath(path).c_str(), mode); }
int open(const char* path, int flags, int mode) {
    const int fd = ::open(hostpath(path).c_str(), flags | O_CLOEXEC, mode);
    // O_RDONLY sets none of these bits, so a plain read leaves the count alone.
    if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) changed();
    return fd;
}

}  // namespace win32

DWORD GetFileAttributesA(LPCSTR path) {
    std::string hp = win32::hostpath(path);
    struct ::stat st;
    if (hp.empty() || ::stat(hp.c_str(), &st) != 0) {
        // stat did not run for an empty path, so errno has to be set for fail_errno.
        if (hp.empty()) errno = ENOENT;
        win32::fail_errno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return win32::attributes_of(st, hp.c_str());
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attrs) {
    std::string hp = win32::hostpath(path);
    struct ::stat st;
    if (::stat(hp.c_str(), &st) != 0) return win32::fail_errno();
    mode_t m = st.st_mode & 07777;
    // Read-only takes the write bit from all three classes (0664 becomes 0444); clearing it gives
    // the bit back to the owner alone (0444 becomes 0644).
    m = (attrs & FILE_ATTRIBUTE_READONLY) ? (m & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (m | S_IWUSR);
    return ::chmod(hp.c_str(), m) == 0 ? TRUE : win32::fail_errno();
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
    win32::change_scope noted;
    std::string src = win32::hostpath(from), dst = win32::hostpath(to);
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return win32::fail_errno();
    struct ::stat st, dt;
    // Opening a folder with O_RDONLY succeeds, so folders have to be refused here.
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::stat(dst.c_str(), &dt) == 0) {
        if (fail_if_exists) {
            ::close(in);
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Has to come before the open below: when both names reach one inode, as hard links do,
        // O_TRUNC would empty the source.
        if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino) {  // copying a file onto itself
            ::close(in);
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    // O_EXCL also refuses a target that appeared after the stat above; open then fails with
    // EEXIST.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fail_if_exists ? O_EXCL : O_TRUNC);
    int out = ::open(dst.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        int err = errno;
        ::close(in);
        SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : win32::error_from_errno(err));
        return FALSE;
    }
    // The umask cuts the mode given to open, and an existing target keeps its old mode, so fchmod
    // sets the source's bits exactly.
    bool ok = win32::copy_fd(in, out) && fchmod(out, st.st_mode & 07777) == 0;
    int err = errno;
    ::close(in);
    // close stands before the && so that it runs even when the copy has failed.
    ok = (::close(out) == 0) && ok;
    if (!ok) {
        SetLastError(win32::error_from_errno(err));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    win32::change_scope noted;
    std::string src = win32::hostpath(from), dst = win32::hostpath(to);
    if (src.empty() || dst.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    int rc = (flags & MOVEFILE_REPLACE_EXISTING) ? ::rename(src.c_str(), dst.c_str())
                                                 : win32::rename_noreplace(src, dst);
    if (rc == 0) return TRUE;
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        // Reached when the two paths are on different file systems. The source is unlinked only
        // after a complete copy, so a failed copy leaves it in place. CopyFileA refuses folders,
        // so a folder cannot be moved this way.
        if (!CopyFileA(src.c_str(), dst.c_str(), (flags & MOVEFILE_REPLACE_EXISTING) ? FALSE : TRUE))
            return FALSE;
        return ::unlink(src.c_str()) == 0 ? TRUE : win32::fail_errno();
    }
    return win32::fail_errno();
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL DeleteFileA(LPCSTR path) {
    win32::change_scope noted;
    std::string hp = win32::hostpath(path);
    struct ::stat st;
    if (hp.empty() || ::lstat(hp.c_str(), &st) != 0) {
        if (hp.empty()) errno = ENOENT;
        return win32::fail_errno();
    }
    // unlink itself checks the parent folder's permissions, not the file's, so the read-only rule
    // has to be applied here. Because of lstat a link is judged as itself, and its target is left
    // alone.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return ::unlink(hp.c_str()) == 0 ? TRUE : win32::fail_errno();
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    std::string hp = win32::hostpath(path);
    if (hp.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (::mkdir(hp.c_str(), 0777) == 0) return TRUE;
    // mkdir gives ENOENT when a parent folder is missing.
    if (errno == ENOENT) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return win32::fail_errno();
}

BOOL RemoveDirectoryA(LPCSTR path) {
    win32::change_scope noted;
    std::string hp = win32::hostpath(path);
    return ::rmdir(hp.c_str()) == 0 ? TRUE : win32::fail_errno();
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buf) {
    // With a null buffer and size 0, glibc's getcwd allocates the result, hence the free below.
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
        win32::fail_errno();
        return 0;
    }
    std::string s = cwd;
    std::free(cwd);
    return win32::copy_out(s, buf, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    std::string hp = win32::hostpath(path);
    // The working directory belongs to the whole process, so relative paths change for all its
    // threads.
    return ::chdir(hp.c_str()) == 0 ? TRUE : win32::fail_errno();
}
