// The file store: <configuration folder>/secrets, mode 0600, in the private
// configuration folder (0700). One line a secret, key and value written as
// hex so any byte survives. Changes are read, change, write a new file,
// rename, under a lock on "secrets.lock", because the client and the
// notifier share the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "secret/secret.h"
#include "secret/secret_store.h"
#include "win32/filelock.h"
#include "win32/folders.h"
#include "win32/log.h"
#include "win32/path.h"

namespace win32::secret_detail {
namespace {

using secret_map = std::map<std::string, std::string>;
// parse has no special case for this line. The word before its space has 17 characters, an odd
// count that from_hex refuses, so the line is dropped like a damaged one. A new header must also
// fail as hex, or it would be read as a secret.
constexpr const char kHeader[] = "merovanix-secrets 1\n";

// The loop variable is unsigned so that bytes above 127 do not give a negative index. Byte 74
// becomes "4a": 74 >> 4 is 4 and 74 & 15 is 10.
std::string to_hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "4a" back into 4 * 16 + 10 = 74. On false, out may hold the bytes decoded before the bad
// digit, so callers must drop it.
bool from_hex(const std::string& s, std::string* out) {
    if (s.size() % 2) return false;
    out->clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = hexval(s[i]), lo = hexval(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// A last line without a newline is still read, and when a key appears twice the later line wins. A
// line that ends right after its space is a key with an empty value.
void parse(const std::string& text, secret_map* m) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        std::size_t sp = line.find(' ');
        std::string k, v;
        if (sp == std::string::npos || !from_hex(line.substr(0, sp), &k) ||
            !from_hex(line.substr(sp + 1), &v))
            continue;  // the header and damaged lines
        (*m)[k] = v;
    }
}

// Reads the store. A missing file is an empty store. The file must be a
// regular file of ours; wider permission bits are narrowed to 0600.
bool load(const std::string& path, secret_map* m) {
    m->clear();
    // O_NOFOLLOW makes the open fail when the path itself is a symbolic link, so the store is not
    // read through one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        logf("secret store: cannot read %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st;
    // The checks use the open descriptor, not the path, so the file that was checked is the one
    // that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        logf("secret store: %s is not a private file of this user", path.c_str());
        ::close(fd);
        return false;
    }
    if ((st.st_mode & 077) != 0) fchmod(fd, 0600);
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    parse(text, m);
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from off until all are out. An
// interrupted call is tried again.
bool write_all(int fd, const std::string& s) {
    std::size_t off = 0;
    while (off < s.size()) {
        ssize_t n = ::write(fd, s.data() + off, s.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        off += static_cast<std::size_t>(n);
    }
    return true;
}

// Callers must hold the folder lock, because the temporary name is fixed. An empty map removes the
// file, which load then reads as an empty store. Otherwise the full text goes to a new file that
// is renamed over the old one, so a reader sees either the old contents or the new, not a mixture.
bool store(const std::string& path, const secret_map& m) {
    if (m.empty()) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
        return true;
    }
    std::string text = kHeader;
    for (const auto& [k, v] : m) text += to_hex(k) + " " + to_hex(v) + "\n";
    std::string tmp = path + ".new";
    ::unlink(tmp.c_str());
    // With O_EXCL the open succeeds only if it creates the file, so a leftover or a link under
    // this name is not written through.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        logf("secret store: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // The umask can take bits from the mode given to open, so it is set again here. fsync comes
    // before the rename so that after a crash the real name does not stand for data that never
    // reached the disk.
    bool ok = fchmod(fd, 0600) == 0 && write_all(fd, text) && fsync(fd) == 0;
    // close stands first in the expression so the descriptor is released even when an earlier step
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        logf("secret store: cannot write %s", path.c_str());
        ::unlink(tmp.c_str());
    }
    return ok;
}

// Holds the folder's lock for one change; the folder is made private first.
class locked_store {
public:
    // When the folder cannot be made private, lock_ stays empty and path_ too, so ok() must be
    // asked before path() is used.
    locked_store() {
        std::string dir = hostpath(config_dir());
        if (!ensure_private_dir(dir)) {
            logf("secret store: the configuration folder %s is not private", dir.c_str());
            return;
        }
        path_ = hostpath(secret_file_path());
        // The lock sits on a file of its own because store replaces the secrets file by rename; a
        // lock on that file would stay with the old one.
        lock_.emplace(path_ + ".lock");
    }
    locked_store(const locked_store&) = delete;
    locked_store& operator=(const locked_store&) = delete;
    bool ok() const { return lock_ && lock_->held(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::optional<file_lock> lock_;
};

}  // namespace

bool file_put(const std::string& key, const std::string& value) noexcept {
    locked_store ls;
    secret_map m;
    // The store is read only after the lock is held. Read earlier, it could miss another process's
    // change, and store would then write that change away.
    if (!ls.ok() || !load(ls.path(), &m)) return false;
    m[key] = value;
    return store(ls.path(), m);
}

// Takes no lock, since writers swap in a whole file by rename. *value is left alone when the key
// is not found.
bool file_get(const std::string& key, std::string* value) noexcept {
    secret_map m;
    if (!load(hostpath(secret_file_path()), &m)) return false;
    auto it = m.find(key);
    if (it == m.end()) return false;
    *value = it->second;
    return true;
}

bool file_erase(const std::string& key) noexcept {
    secret_map m;
    // Nothing to do when there is no file (no folder is made for it).
    struct stat st;
    // An error other than a missing file goes on to the locked path, where load reports it.
    if (::lstat(hostpath(secret_file_path()).c_str(), &st) != 0 && errno == ENOENT) return true;
    locked_store ls;
    if (!ls.ok() || !load(ls.path(), &m)) return false;
    // A key that is not there counts as erased, and the file is not rewritten.
    if (m.erase(key) == 0) return true;
    return store(ls.path(), m);
}

}  // namespace win32::secret_detail
