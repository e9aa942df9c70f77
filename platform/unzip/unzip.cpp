// Wiz_SingleEntryUnzip over libzip.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "unzip/unzip.h"
#include "win32/changes.h"
#include "win32/find.h"
#include "win32/log.h"
#include "win32/path.h"

namespace {

using win32::unzip_caps;

// One archive entry as survey recorded it. size and csize are what the archive declares;
// read_member later holds the real data to size.
struct member {
    zip_uint64_t index = 0;
    std::string name;                // as stored
    std::vector<std::string> parts;  // where it goes under the destination
    bool folder = false;
    std::uint64_t size = 0;
    std::uint64_t csize = 0;
    std::int64_t mtime = 0;
    bool encrypted = false;
};

// Owns one descriptor, with -1 for none. After release() the caller must close it.
class fd_guard {
public:
    explicit fd_guard(int fd = -1) : fd_(fd) {}
    ~fd_guard() {
        if (fd_ >= 0) ::close(fd_);
    }
    fd_guard(const fd_guard&) = delete;
    fd_guard& operator=(const fd_guard&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The state of one Wiz_SingleEntryUnzip call. The destructor closes the archive without writing to
// it, so each early return is covered.
struct call {
    zip_t* za = nullptr;
    const DCL* dcl = nullptr;
    LPUSERFUNCTIONS uf = nullptr;
    unzip_caps caps;
    // Bytes of the members read in full so far, held against the total cap.
    std::uint64_t written = 0;
    int replace_all = 0;  // 1 yes to all, -1 no to all

    ~call() {
        if (za) zip_discard(za);
    }

    // The callback gets a writable copy, so it cannot change the caller's string.
    void print(const std::string& text) const {
        if (!uf || !uf->print || text.empty()) return;
        std::string copy = text;
        uf->print(copy.data(), static_cast<unsigned long>(copy.size()));
    }
    void say(const char* what, const std::string& name) const {
        if (dcl->fQuiet == 0) print(std::string(what) + name + "\n");
    }
};

// Joins the first n parts: {"a", "b", "c"} with n = 2 gives "a/b", and n = 0 gives an empty
// string.
std::string join(const std::vector<std::string>& parts, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n && i < parts.size(); ++i) s += (i ? "/" : "") + parts[i];
    return s;
}

bool matches(const std::string& name, int n, char** pats) {
    std::string norm = name;
    for (char& c : norm)
        if (c == '\\') c = '/';
    for (int i = 0; i < n; ++i) {
        if (!pats || !pats[i]) continue;
        std::string p = pats[i];
        for (char& c : p)
            if (c == '\\') c = '/';
        if (win32::wildmatch_name(p.c_str(), norm.c_str())) return true;
    }
    return false;
}

// A member whose Unix mode names a link, a device, a pipe or a socket.
bool special_file(zip_t* za, zip_uint64_t i) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    // Without attributes, or with those of another system, there is no Unix mode to judge, so the
    // entry counts as ordinary.
    if (zip_file_get_external_attributes(za, i, 0, &opsys, &attr) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    // The Unix mode is in the upper 16 bits. A mode of 0120777 masks to 0120000, a symbolic link,
    // and is refused. A type of 0 passes, as the mode then names no kind.
    mode_t type = static_cast<mode_t>((attr >> 16) & S_IFMT);
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Reads every member, checks names, kinds and caps. 0 or a refusal.
int survey(call& c, std::vector<member>* all) {
    // Runs over the whole archive before selection, so one refused member stops the call even if
    // the patterns would have left it out.
    zip_int64_t n = zip_get_num_entries(c.za, 0);
    if (n < 0) return UZ_BADZIP;
    if (static_cast<std::uint64_t>(n) > c.caps.members) {
        win32::logf("unzip: %lld members are more than the cap", static_cast<long long>(n));
        return UZ_CAP;
    }
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(n); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(c.za, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return UZ_BADZIP;
        member m;
        m.index = i;
        m.name = st.name;
        // A size the archive does not give becomes 0, and read_member then refuses the member at
        // its first byte.
        m.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        m.csize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        m.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<std::int64_t>(st.mtime) : 0;
        m.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        char last = m.name.empty() ? '\0' : m.name.back();
        m.folder = last == '/' || last == '\\';
        if (!win32::unzip_detail::member_parts(m.name.c_str(), &m.parts)) {
            win32::logf("unzip: refused member name %s", m.name.c_str());
            return UZ_UNSAFE;
        }
        if (special_file(c.za, i)) {
            win32::logf("unzip: refused link or device member %s", m.name.c_str());
            return UZ_UNSAFE;
        }
        total += m.size;
        // True when size is greater than ratio * csize, worked out by division so the product
        // cannot overflow. With a ratio of 100 and csize 10, a size of 1000 passes (10 equals 10,
        // remainder 0) while 1005 fails on its remainder of 5. Members up to ratio_floor are
        // exempt, and above it a csize of 0 always fails.
        bool ratio_broken =
            m.size > c.caps.ratio_floor && (m.csize == 0 || m.size / c.caps.ratio > m.csize ||
                                            (m.size / c.caps.ratio == m.csize && m.size % c.caps.ratio));
        if (m.size > c.caps.member_bytes || total > c.caps.total_bytes || ratio_broken) {
            win32::logf("unzip: member %s breaks a size cap", m.name.c_str());
            return UZ_CAP;
        }
        all->push_back(std::move(m));
    }
    return UZ_OK;
}

// Where a selected member lands: its parts, or (without folder names) its
// last part; folders then have no place.
std::vector<std::string> target_parts(const call& c, const member& m) {
    // For "a/b.txt" this is a/b.txt with ndflag set and b.txt without. In the second case members
    // from different folders can land on one name, and the later one then goes through
    // may_replace.
    if (c.dcl->ndflag || m.parts.empty()) return m.parts;
    if (m.folder) return {};
    return {m.parts.back()};
}

// Before anything is written: no selected member may go through or onto a
// link, nor meet a file where it needs a folder.
int check_destination(const call& c, int dest, const std::vector<const member*>& sel) {
    for (const member* m : sel) {
        std::vector<std::string> parts = target_parts(c, *m);
        // Walks each prefix in turn: for a/b/c.txt it looks at a, then a/b, then a/b/c.txt.
        for (std::size_t k = 1; k <= parts.size(); ++k) {
            struct stat st;
            std::string prefix = join(parts, k);
            if (fstatat(dest, prefix.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;  // the rest is new
            if (S_ISLNK(st.st_mode)) {
                win32::logf("unzip: %s meets a link in the destination", m->name.c_str());
                return UZ_UNSAFE;
            }
            // Each part but the last must be a folder; the last one only when the member itself is
            // a folder.
            bool need_folder = k < parts.size() || m->folder;
            if (need_folder && !S_ISDIR(st.st_mode)) return UZ_WRITE;
            if (!need_folder && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? UZ_WRITE : UZ_UNSAFE;
        }
    }
    return UZ_OK;
}

// Opens (making them) the folders parts[0..n) under dest, following no link.
int open_folders(int dest, const std::vector<std::string>& parts, std::size_t n) {
    // Works on a duplicate, so the loop can close each folder it leaves while dest stays open. The
    // caller owns the result, which for n = 0 is the duplicate itself.
    int fd = ::dup(dest);
    for (std::size_t i = 0; fd >= 0 && i < n; ++i) {
        // Opened one part at a time because O_NOFOLLOW guards only the last component of a path; a
        // joined path could pass through a link in the middle.
        int next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            // EEXIST is accepted since another process may have made the folder meanwhile. The
            // open that follows still insists on a real folder.
            if (::mkdirat(fd, parts[i].c_str(), 0777) != 0 && errno != EEXIST) {
                ::close(fd);
                return -1;
            }
            next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        ::close(fd);
        fd = next;
    }
    return fd;
}

// Returns null with the reason in *err. For an encrypted member a missing callback, a declined
// prompt and a failed open all give UZ_PASSWORD.
zip_file_t* open_member(call& c, const member& m, int* err) {
    *err = UZ_OK;
    zip_file_t* zf = nullptr;
    if (m.encrypted) {
        char pw[256] = {};
        if (!c.uf || !c.uf->password || !c.uf->password(pw, sizeof pw, "Password:", m.name.c_str())) {
            *err = UZ_PASSWORD;
            return nullptr;
        }
        // Ends the string even if the callback filled the whole buffer.
        pw[sizeof pw - 1] = '\0';
        zf = zip_fopen_index_encrypted(c.za, m.index, 0, pw);
        std::memset(pw, 0, sizeof pw);
        if (!zf) *err = UZ_PASSWORD;
        return zf;
    }
    zf = zip_fopen_index(c.za, m.index, 0);
    if (!zf) *err = UZ_BADZIP;
    return zf;
}

// Reads a member through sink(bytes, n) (sink false stops with UZ_WRITE).
// The count may not pass the declared size, the member cap or the total cap.
template <class Sink>
int read_member(call& c, const member& m, Sink sink) {
    int err = UZ_OK;
    zip_file_t* zf = open_member(c, m, &err);
    if (!zf) return err;
    std::uint64_t count = 0;
    std::vector<char> buf(64 * 1024);
    int result = UZ_OK;
    for (;;) {
        zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        // libzip checks the CRC as it reads, so a damaged member shows up here as a read error.
        if (n < 0) {
            result = UZ_CRC;
            break;
        }
        if (n == 0) break;
        count += static_cast<std::uint64_t>(n);
        // Checked before the sink sees the bytes, so the excess is not written. If 70000 bytes are
        // declared and reads bring 65536 and then 5000, the count of 70536 stops the second block.
        if (count > m.size || count > c.caps.member_bytes || c.written + count > c.caps.total_bytes) {
            win32::logf("unzip: member %s holds more bytes than it declared", m.name.c_str());
            result = UZ_OVERRUN;
            break;
        }
        if (!sink(buf.data(), static_cast<std::size_t>(n))) {
            result = UZ_WRITE;
            break;
        }
    }
    zip_fclose(zf);
    // Data that ends short of the declared size is an error too. Only a complete member adds to
    // the running total.
    if (result == UZ_OK && count != m.size) result = UZ_CRC;
    if (result == UZ_OK) c.written += count;
    return result;
}

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure, or the loop could go round forever.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Whether an existing file is to be replaced.
bool may_replace(call& c, const member& m, int folder, const std::string& leaf, const std::string& shown) {
    // The rules apply in order: the age test comes first, so neither noflag nor an earlier "all"
    // brings back an older member. The user is asked only when no setting and no earlier answer
    // decides, and without a callback the existing file stays.
    struct stat st;
    if (fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
    // Equal times keep the existing file. A member without a time has mtime 0, so a file dated
    // 1970 or later stays.
    if (c.dcl->ExtractOnlyNewer && st.st_mtime >= m.mtime) return false;
    if (c.dcl->noflag || c.replace_all > 0) return true;
    if (c.replace_all < 0 || !c.uf || !c.uf->replace) return false;
    std::string path = shown;
    switch (c.uf->replace(path.data())) {
    case UZ_REPLACE_YES: return true;
    // Kept in the call state, so the user is not asked again for later members.
    case UZ_REPLACE_ALL: c.replace_all = 1; return true;
    case UZ_REPLACE_NONE: c.replace_all = -1; return false;
    default: return false;
    }
}

int extract_one(call& c, int dest, const std::string& dest_shown, const member& m) {
    win32::change_scope noted;  // whatever was made, replaced or left behind
    std::vector<std::string> parts = target_parts(c, m);
    // A folder member has no place when folder names are dropped, so it is skipped as a success.
    if (parts.empty()) return UZ_OK;
    if (m.folder) {
        fd_guard f(open_folders(dest, parts, parts.size()));
        // A link or a plain file where a folder is needed makes the open fail with ELOOP or
        // ENOTDIR, which is told apart from an ordinary write failure.
        return f.get() >= 0 ? UZ_OK : (errno == ELOOP || errno == ENOTDIR ? UZ_UNSAFE : UZ_WRITE);
    }
    const std::string& leaf = parts.back();
    if (c.dcl->nfflag) {
        // Freshen: only files that exist; no folder is made for others.
        struct stat st;
        if (fstatat(dest, join(parts, parts.size()).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return UZ_OK;
    }
    // Opens the parent only. From here on the leaf is reached through this descriptor, not by
    // walking the path again.
    fd_guard folder(open_folders(dest, parts, parts.size() - 1));
    if (folder.get() < 0) return errno == ELOOP || errno == ENOTDIR ? UZ_UNSAFE : UZ_WRITE;
    std::string shown = dest_shown + "/" + join(parts, parts.size());
    struct stat st;
    // Looked at again although check_destination passed, since an earlier member of this run may
    // have put something here.
    if (fstatat(folder.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) return S_ISLNK(st.st_mode) ? UZ_UNSAFE : UZ_WRITE;
        if (!may_replace(c, m, folder.get(), leaf, shown)) return UZ_OK;
    }
    // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    // For report.txt in process 42 this is ".report.txt.42.part". The cut at 180 leaves room for
    // the additions within the usual 255-byte limit on names. It lies in the target's folder, so
    // the final rename stays on one file system.
    std::string tmp = "." + leaf.substr(0, 180) + "." + std::to_string(::getpid()) + ".part";
#pragma GCC diagnostic pop
    ::unlinkat(folder.get(), tmp.c_str(), 0);
    fd_guard out(
        ::openat(folder.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.get() < 0) return UZ_WRITE;
    // Taken out of the guard because the result of close matters below; the guard would ignore it.
    int fd = out.release();
    int r = read_member(c, m, [fd](const char* p, std::size_t n) { return write_all(fd, p, n); });
    // An mtime of 0 means the archive gave none, so the file keeps the current time. It is set
    // before the rename, so the file appears under its name already dated.
    if (r == UZ_OK && m.mtime > 0) {
        struct timespec times[2] = {{m.mtime, 0}, {m.mtime, 0}};
        futimens(fd, times);
    }
    // close can report a write error that came late, so a failure here also keeps the file from
    // being renamed into place.
    if (::close(fd) != 0 && r == UZ_OK) r = UZ_WRITE;
    // The partial file never takes the member's name.
    if (r == UZ_OK && ::renameat(folder.get(), tmp.c_str(), folder.get(), leaf.c_str()) != 0) r = UZ_WRITE;
    if (r != UZ_OK) {
        ::unlinkat(folder.get(), tmp.c_str(), 0);
        return r;
    }
    c.say("  inflating: ", shown);
    return UZ_OK;
}

// Makes each level in turn: "/a/b" makes /a, then /a/b. EEXIST is accepted even for a plain file,
// because the final open with O_DIRECTORY refuses one. Returns a descriptor the caller owns, or
// -1.
int make_destination(const std::string& dir) {
    std::string path;
    std::size_t pos = 0;
    while (pos < dir.size()) {
        std::size_t end = dir.find('/', pos + 1);
        if (end == std::string::npos) end = dir.size();
        path = dir.substr(0, end);
        pos = end;
        if (path.empty() || path == "/") continue;
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    }
    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

// Surveys the archive, selects members, then lists, tests or prints, or extracts them. The flags
// are tried in that order, so nvflag wins over ntflag and ncflag, and none of the three touches
// the destination. The first failure ends the call with its code.
int Wiz_SingleEntryUnzip(int ifnc, char** ifnv, int xfnc, char** xfnv, LPDCL dcl, LPUSERFUNCTIONS uf) {
    if (!dcl || !dcl->lpszZipFN || !*dcl->lpszZipFN || ifnc < 0 || xfnc < 0) return UZ_PARAM;
    call c;
    c.dcl = dcl;
    c.uf = uf;
    c.caps = win32::unzip_current_caps();
    std::string zippath = win32::hostpath(dcl->lpszZipFN);
    if (zippath.empty()) return UZ_NOZIP;
    int zerr = 0;
    c.za = zip_open(zippath.c_str(), ZIP_RDONLY, &zerr);
    if (!c.za) {
        win32::logf("unzip: cannot open %s (libzip error %d)", zippath.c_str(), zerr);
        return (zerr == ZIP_ER_NOZIP || zerr == ZIP_ER_INCONS) ? UZ_BADZIP : UZ_NOZIP;
    }
    std::vector<member> all;
    int r = survey(c, &all);
    if (r != UZ_OK) return r;

    // Holds pointers into all, which must not grow or move from here on.
    std::vector<const member*> sel;
    for (const member& m : all) {
        // No include patterns means everything is included. An exclude pattern wins over an
        // include.
        if (ifnc > 0 && !matches(m.name, ifnc, ifnv)) continue;
        if (xfnc > 0 && matches(m.name, xfnc, xfnv)) continue;
        sel.push_back(&m);
    }
    // Only unmatched include patterns are an error; an empty archive, or one excluded in full,
    // goes on and succeeds.
    if (ifnc > 0 && sel.empty()) return UZ_NOMATCH;

    // Printed whatever fQuiet says, and before the mode is chosen, so it can come along with a
    // listing, a test or an extraction.
    if (dcl->nzflag) {
        int len = 0;
        const char* comment = zip_get_archive_comment(c.za, &len, ZIP_FL_ENC_RAW);
        if (comment && len > 0) c.print(std::string(comment, static_cast<std::size_t>(len)) + "\n");
    }

    if (dcl->nvflag) {
        for (const member* m : sel) {
            // Listing uses the surveyed figures alone and reads no member data, so no password is
            // asked for.
            if (uf && uf->message) uf->message(m->name.c_str(), m->size, m->csize, m->mtime);
            if (dcl->fQuiet == 0) c.print(std::to_string(m->size) + "  " + m->name + "\n");
        }
        return UZ_OK;
    }

    if (dcl->ntflag || dcl->ncflag) {
        for (const member* m : sel) {
            if (m->folder) continue;
            // Reads through the same checks as extraction, so sizes, caps and CRC are tested. The
            // sink returns true each time, so UZ_WRITE cannot come from here.
            r = read_member(c, *m, [&](const char* p, std::size_t n) {
                if (dcl->ncflag) c.print(std::string(p, n));
                return true;
            });
            if (r != UZ_OK) {
                win32::logf("unzip: member %s failed its test (%d)", m->name.c_str(), r);
                return r;
            }
            if (dcl->ntflag) c.say("    testing: ", m->name + "   OK");
        }
        return UZ_OK;
    }

    std::string dest =
        (dcl->lpszExtractDir && *dcl->lpszExtractDir) ? win32::hostpath(dcl->lpszExtractDir) : ".";
    if (dest.empty()) return UZ_PARAM;
    fd_guard destfd(make_destination(dest));
    if (destfd.get() < 0) {
        win32::logf("unzip: cannot use the folder %s", dest.c_str());
        return UZ_WRITE;
    }
    // The whole selection is checked before the first member is written, so a conflict already
    // present stops the run with no member extracted.
    r = check_destination(c, destfd.get(), sel);
    if (r != UZ_OK) return r;
    while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
    // Stops at the first failure. Members extracted before it stay in place.
    for (const member* m : sel) {
        r = extract_one(c, destfd.get(), dest, *m);
        if (r != UZ_OK) {
            win32::logf("unzip: member %s not extracted (%d)", m->name.c_str(), r);
            return r;
        }
    }
    return UZ_OK;
}
