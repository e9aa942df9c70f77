#include "win32/ini_cache.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "win32/changes.h"
#include "win32/filestamp.h"
#include "win32/ini_store.h"
#include "win32/path.h"

namespace win32::ini {
namespace {

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool blank(char c) { return c == ' ' || c == '\t'; }

// Trimmed, cut at a zero byte (names compare as C strings) and lower-cased:
// the form the index keeps.
std::string folded(const std::string& name) {
    std::string out = trim(name.substr(0, name.find('\0')));
    for (char& c : out) c = lower(c);
    return out;
}

// Calls f with the folded form of a C-string name, without a heap copy for
// names of ordinary length.
template <class F>
int with_folded(const char* name, F f) {
    std::string_view v(name);
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    char small[128];
    std::string big;
    char* out = small;
    if (v.size() > sizeof small) {
        big.resize(v.size());
        out = big.data();
    }
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = lower(v[i]);
    return f(std::string_view(out, v.size()));
}

using stamp = win32::filestamp;

// The kernel stamps a change with the coarse clock. A file whose change time
// lies at least a tick before the moment `before` (taken before the file was
// opened) shows any later change in its stamp; one changed within the tick
// could change again under the same stamp, so it is not kept. A change time
// of whole seconds means a file system that keeps no finer times: there the
// margin is two seconds.
bool settled(const stamp& s, const timespec& before) {
    timespec tick{};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    std::int64_t margin = s.ctime.tv_nsec == 0 ? 2000000000LL : tick.tv_sec * 1000000000LL + tick.tv_nsec;
    std::int64_t changed = s.ctime.tv_sec * 1000000000LL + s.ctime.tv_nsec;
    std::int64_t now = before.tv_sec * 1000000000LL + before.tv_nsec;
    return changed + margin <= now;
}

// A kept file is taken as it is without a stat() while no event of its
// folder's watch has named it since it was last found unchanged on disk, and
// for at most this long after that look: a change no event shows (through
// another hard link, on a network file system) is seen within it.
constexpr std::int64_t kRecheckNs = 1000000000LL;

// The queue of events is read when this program has changed a file through
// its own functions since the last look (win32::changes()), and otherwise
// at most this often: another program's change is seen within it.
constexpr std::int64_t kLookNs = 50000000LL;

// One watched name: the folder's watch and the name in it.
struct watched {
    int wd = -1;
    std::string name;
};

struct entry {
    std::string path;  // the host path the file was read from
    stamp st;
    std::shared_ptr<const parsed> file;
    std::uint64_t used = 0;
    std::string text;       // the host path text last asked for, before any case match
    watched at, target;     // its own folder, and its target's when it is a link
    bool clean = false;     // found unchanged on disk since the watches were set
    std::int64_t seen = 0;  // the monotonic time of that look
};

std::mutex g_lock;
std::vector<entry> g_files;                   // at most kFiles
std::uint64_t g_reads = 0;                    // the clock of least-recent use
int g_watch = -2;                             // the inotify descriptor; -1 without one, -2 not yet made
std::uint64_t g_changes = ~std::uint64_t{0};  // win32::changes() at the last look at the queue
std::int64_t g_looked = 0;                    // the clock at that look

std::int64_t system_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

std::int64_t (*g_clock)() = system_ns;

// A child of fork() shares the parent's descriptor and its queue of events:
// it makes its own, and trusts nothing it kept until it looks again.
void forked_child() {
    if (g_watch >= 0) ::close(g_watch);
    g_watch = -2;
    g_changes = ~std::uint64_t{0};
    for (entry& e : g_files) e.at = e.target = watched{}, e.clean = false;
    g_lock.unlock();
}

int watcher() {
    if (g_watch == -2) {
        g_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        static const bool hooked = [] {
            pthread_atfork([] { g_lock.lock(); }, [] { g_lock.unlock(); }, forked_child);
            return true;
        }();
        (void)hooked;
    }
    return g_watch;
}

bool uses(const entry& e, int wd) { return e.at.wd == wd || e.target.wd == wd; }

// Drops the folder watch when no kept file needs it any more.
void release(int wd) {
    if (wd < 0 || g_watch < 0) return;
    for (const entry& e : g_files)
        if (uses(e, wd)) return;
    inotify_rm_watch(g_watch, wd);
}

void unwatch(entry& e) {
    int a = e.at.wd, b = e.target.wd;
    e.at = e.target = watched{};
    e.clean = false;
    release(a);
    if (b != a) release(b);
}

// Watches the folder of host path p for changes of its entries; the name is
// matched ignoring case, as the file may have been found that way.
watched watch(const std::string& p) {
    int fd = watcher();
    if (fd < 0 || p.empty() || p[0] != '/') return {};
    std::string::size_type cut = p.find_last_of('/');
    std::string dir = cut == 0 ? std::string("/") : p.substr(0, cut);
    constexpr std::uint32_t kEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                      IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                      IN_ONLYDIR;
    int wd = inotify_add_watch(fd, dir.c_str(), kEvents);
    if (wd < 0) return {};
    return watched{wd, p.substr(cut + 1)};
}

// Takes in the queued events: each kept file they name must be looked at
// again; a folder that went away or moved drops the watches on it.
void drain() {
    if (g_watch < 0) return;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        ssize_t n = ::read(g_watch, buf, sizeof buf);
        if (n <= 0) return;
        for (char* p = buf; p < buf + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + ev->len;
            const bool gone = ev->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT);
            for (entry& e : g_files) {
                if (ev->mask & IN_Q_OVERFLOW) {
                    e.clean = false;
                } else if (gone && uses(e, ev->wd)) {
                    unwatch(e);
                } else if (ev->len > 0) {
                    if ((e.at.wd == ev->wd && name_ieq(ev->name, e.at.name.c_str())) ||
                        (e.target.wd == ev->wd && name_ieq(ev->name, e.target.name.c_str())))
                        e.clean = false;
                }
            }
        }
    }
}

// Reads the queue when this program changed a file since the last look or
// the last look is kLookNs old. The count is taken before the queue is
// read: a change counted after it is looked for again.
void look(std::int64_t now, bool always) {
    const std::uint64_t n = changes();
    if (!always && n == g_changes && now - g_looked < kLookNs) return;
    drain();
    g_changes = n;
    g_looked = now;
}

// The kept file of host path text `text` when it can be taken without a
// look at the disk; *hpath gets its host path.
std::shared_ptr<const parsed> quick(std::string* hpath) {
    if (hpath->empty() || (*hpath)[0] != '/') return nullptr;  // a relative path follows the working folder
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_watch < 0) return nullptr;
    const std::int64_t now = g_clock();
    look(now, false);
    for (entry& e : g_files) {
        if (e.text != *hpath) continue;
        if (!e.clean || now - e.seen >= kRecheckNs) return nullptr;
        e.used = ++g_reads;
        *hpath = e.path;
        return e.file;
    }
    return nullptr;
}

const std::shared_ptr<const parsed>& empty_file() {
    static const std::shared_ptr<const parsed> none = std::make_shared<const parsed>(doc{});
    return none;
}

// The kept file when its stamp is s. The stamp was taken after the watches
// were set (a kept file starts unclean), so from here on an event shows
// any change.
std::shared_ptr<const parsed> lookup(const std::string& text, const std::string& hpath, const stamp& s) {
    std::lock_guard<std::mutex> guard(g_lock);
    const std::int64_t now = g_clock();
    look(now, true);
    for (entry& e : g_files) {
        if (e.path != hpath) continue;
        if (!(e.st == s)) return nullptr;
        e.used = ++g_reads;
        e.text = text;
        e.clean = e.at.wd >= 0;
        e.seen = now;
        return e.file;
    }
    return nullptr;
}

void keep(const std::string& text, const std::string& hpath, const stamp& s,
          const std::shared_ptr<const parsed>& file) {
    std::lock_guard<std::mutex> guard(g_lock);
    entry* slot = nullptr;
    for (entry& e : g_files)
        if (e.path == hpath) slot = &e;
    if (!slot && g_files.size() < kFiles) slot = &g_files.emplace_back();
    if (!slot) {
        slot = &g_files.front();
        for (entry& e : g_files)
            if (e.used < slot->used) slot = &e;
    }
    entry fresh;
    fresh.path = hpath;
    fresh.st = s;
    fresh.file = file;
    fresh.used = ++g_reads;
    fresh.text = text;
    fresh.at = watch(hpath);
    if (fresh.at.wd >= 0) {
        char real[PATH_MAX];
        if (realpath(hpath.c_str(), real) && hpath != real) fresh.target = watch(real);
    }
    std::swap(*slot, fresh);
    unwatch(fresh);  // the watches of the file it replaces, if no other needs them
}

// The host path of a Windows path (its text in *hpath already) and the
// state of what it names, with one look at the disk when the name exists as
// spelled. False when the path names nothing that stat() can see.
bool locate(const char* file, const std::string& text, std::string* hpath, struct stat* st) {
    if (::stat(hpath->c_str(), st) == 0) return true;
    *hpath = hostpath(file);  // the name in another case, when there is one
    return *hpath != text && ::stat(hpath->c_str(), st) == 0;
}

}  // namespace

parsed::parsed(doc d) : doc_(std::move(d)) {
    const std::vector<line>& ls = doc_.lines();
    int current = -1;  // ordinal of the section being indexed; -1 for a later duplicate
    for (std::size_t i = 0; i < ls.size(); ++i) {
        if (ls[i].kind == line::section) {
            auto [it, fresh] = sections_.emplace(folded(ls[i].name), static_cast<int>(heads_.size()));
            current = fresh ? it->second : -1;
            if (fresh) {
                heads_.push_back(static_cast<int>(i));
                keys_.emplace_back();
            }
        } else if (ls[i].kind == line::key && current >= 0) {
            keys_[static_cast<std::size_t>(current)].emplace(folded(ls[i].name), static_cast<int>(i));
        }
    }
}

int parsed::section_of(const char* name) const {
    return with_folded(name, [this](std::string_view n) {
        auto it = sections_.find(n);
        return it == sections_.end() ? -1 : it->second;
    });
}

int parsed::find_section(const char* name) const {
    int s = section_of(name);
    return s < 0 ? -1 : heads_[static_cast<std::size_t>(s)];
}

int parsed::find_key(const char* section, const char* key) const {
    int s = section_of(section);
    if (s < 0) return -1;
    const name_map& keys = keys_[static_cast<std::size_t>(s)];
    return with_folded(key, [&keys](std::string_view n) {
        auto it = keys.find(n);
        return it == keys.end() ? -1 : it->second;
    });
}

std::string_view parsed::value_at(int index) const {
    std::string_view t = doc_.lines()[static_cast<std::size_t>(index)].text;
    std::string_view v = t.substr(t.find('=') + 1);
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

std::shared_ptr<const parsed> cached(const char* file, std::string* hpath, bool* found) {
    *found = false;
    if (!hostpath_text(file, hpath) || hpath->empty()) {
        hpath->clear();
        return empty_file();
    }
    if (auto hit = quick(hpath)) {
        *found = true;
        return hit;
    }
    const std::string text = *hpath;
    struct stat st;
    if (!locate(file, text, hpath, &st) || !S_ISREG(st.st_mode)) return empty_file();
    if (auto hit = lookup(text, *hpath, stamp(st))) {
        *found = true;
        return hit;
    }
    timespec before{};
    clock_gettime(CLOCK_REALTIME_COARSE, &before);
    std::string bytes;
    if (!read_file(*hpath, &bytes, &st)) return empty_file();
    doc d;
    d.parse(bytes);
    auto made = std::make_shared<const parsed>(std::move(d));
    if (settled(stamp(st), before))
        keep(text, *hpath, stamp(st), made);
    else
        forget(*hpath);
    *found = true;
    return made;
}

void forget(const std::string& hpath) {
    std::lock_guard<std::mutex> guard(g_lock);
    for (std::size_t i = 0; i < g_files.size(); ++i) {
        if (g_files[i].path != hpath) continue;
        entry gone = std::move(g_files[i]);
        g_files.erase(g_files.begin() + static_cast<std::ptrdiff_t>(i));
        unwatch(gone);
        return;
    }
}

void set_clock(std::int64_t (*now)()) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_clock = now ? now : system_ns;
    g_changes = ~std::uint64_t{0};
}

}  // namespace win32::ini
