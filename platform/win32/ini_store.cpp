/*
 * Joins the ini files on disk with the changes queued for them. An IniBatch registers its host
 * path in g_batches, batch_collect appends to that queue, and read lays the queue over a copy of
 * the cached file. commit takes the queue and hands it to rewrite, which applies it under a lock
 * file and renames a finished temporary file over the old one. g_batch_lock guards the map and is
 * not held while rewrite works on the file.
 */
#include "win32/ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "win32/filelock.h"
#include "win32/ini.h"
#include "win32/lasterror.h"
#include "win32/path.h"

namespace win32::ini {
namespace {

std::mutex g_batch_lock;
std::map<std::string, std::vector<change>> g_batches;  // host path -> pending changes
// Changes only under g_batch_lock; it spares read the lock while no batch is live.
std::atomic<int> g_live_batches{0};                    // g_batches.size(), read without the lock

// Appends to *out, so the caller passes an empty string to get just the file. A read broken off by
// a signal is tried again.
bool read_all(int fd, std::string* out) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out->append(buf, static_cast<std::size_t>(n));
    }
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked for; the loop goes on from where it stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "/a/b" gives "/a" and "b", "/a" gives "/" and "a", and a bare "a" gives "." and "a".
void split(const std::string& path, std::string* dir, std::string* name) {
    std::string::size_type cut = path.find_last_of('/');
    if (cut == std::string::npos) {
        *dir = ".";
        *name = path;
    } else {
        *dir = cut == 0 ? "/" : path.substr(0, cut);
        *name = path.substr(cut + 1);
    }
}

std::atomic<unsigned> g_tmp_serial{0};

}  // namespace

bool read_file(const std::string& hpath, std::string* bytes, struct stat* st) {
    int fd = ::open(hpath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The state comes from the open descriptor, so it belongs to the file being read even if the
    // path is replaced meanwhile.
    bool ok = fstat(fd, st) == 0 && S_ISREG(st->st_mode) && read_all(fd, bytes);
    ::close(fd);
    return ok;
}

std::shared_ptr<const parsed> read(const char* file, bool* found) {
    thread_local std::string hpath;  // keeps its room from read to read
    std::shared_ptr<const parsed> on_disk = cached(file, &hpath, found);
    if (hpath.empty() || g_live_batches.load() == 0) return on_disk;
    std::lock_guard<std::mutex> guard(g_batch_lock);
    auto it = g_batches.find(hpath);
    if (it == g_batches.end() || it->second.empty()) return on_disk;
    // The snapshot is shared and const, so the queued changes go into a copy.
    doc d = on_disk->lines();
    for (const change& c : it->second) d.apply(c);
    *found = true;
    return std::make_shared<const parsed>(std::move(d));
}

// False means that no batch is live for the path and the caller must write the change itself.
bool batch_collect(const std::string& hpath, const change& c) {
    std::lock_guard<std::mutex> guard(g_batch_lock);
    auto it = g_batches.find(hpath);
    if (it == g_batches.end()) return false;
    it->second.push_back(c);
    return true;
}

bool rewrite(const std::string& hpath, const std::vector<change>& changes) {
    if (changes.empty()) return true;
    std::string target = hpath;
    // Write through a link to the file it names, so the link stays.
    struct stat lst;
    if (lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string dir, name;
    split(target, &dir, &name);
    // The lock is a file of its own because the rename below puts a new file in the target's
    // place, and a lock on the old one would no longer keep others out. Its name comes from the
    // resolved target, so writers through a link and through the real name meet at the same lock.
    file_lock lock(dir + "/." + name + ".lock");
    if (!lock.held()) return fail_errno();

    std::string bytes;
    struct stat st;
    bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (existed && !read_file(target, &bytes, &st)) return fail_errno();
    doc d;
    d.parse(bytes);
    bool changed = false;
    // apply stands first in the expression; the other way round, the changes after the first
    // effective one would be skipped.
    for (const change& c : changes) changed = d.apply(c) || changed;
    if (!changed && existed) return true;
    if (!changed && !existed) {
        // Deleting from a missing file leaves no file; a write of nothing new
        // into a missing file still creates it.
        bool any_write = false;
        for (const change& c : changes) any_write = any_write || (c.has_key && c.has_value);
        if (!any_write) return true;
    }

    std::string tmp;
    int fd = -1;
    // The process id and the serial keep temporary names apart between processes and threads. A
    // name left over from before gives EEXIST and the next serial is tried; other errors end the
    // call.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u", static_cast<long>(getpid()), g_tmp_serial++);
        tmp = dir + "/." + name + suffix;
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return fail_errno();
    }
    if (fd < 0) return fail_errno();
    bool ok = write_all(fd, d.render());
    // The mode given to open is narrowed by the umask, so the old file's permission bits are
    // copied explicitly.
    if (ok && existed) ok = fchmod(fd, st.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the file's name on
    // incomplete contents.
    if (ok) ok = fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    // Source and target are in the same directory, so the rename replaces the file in one step: a
    // reader opens either the old file or the complete new one.
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        SetLastError(error_from_errno(err));
        return false;
    }
    // The file may have been read under the link's name as well as its own, so both are dropped.
    forget(hpath);
    if (target != hpath) forget(target);
    return true;
}

}  // namespace win32::ini

namespace win32 {

IniBatch::IniBatch(const char* file) : path_(hostpath(file)) {
    if (path_.empty()) return;
    std::lock_guard<std::mutex> guard(ini::g_batch_lock);
    // emplace does nothing when the path already has a batch. A second IniBatch on it is then no
    // owner: its commit and destructor leave the queue to the first.
    owner_ = ini::g_batches.emplace(path_, std::vector<ini::change>{}).second;
    if (owner_) ++ini::g_live_batches;
}

IniBatch::~IniBatch() {
    // Runs before the lock is taken here, because commit locks the same non-recursive mutex.
    commit();
    if (!owner_) return;
    std::lock_guard<std::mutex> guard(ini::g_batch_lock);
    ini::g_batches.erase(path_);
    --ini::g_live_batches;
}

bool IniBatch::commit() {
    if (!owner_) return true;
    std::vector<ini::change> pending;
    {
        std::lock_guard<std::mutex> guard(ini::g_batch_lock);
        auto it = ini::g_batches.find(path_);
        if (it == ini::g_batches.end()) return true;
        // Takes the queue and leaves an empty one, so the batch goes on collecting after a commit.
        pending.swap(it->second);
    }
    return ini::rewrite(path_, pending);
}

}  // namespace win32
