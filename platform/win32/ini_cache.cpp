#include "win32/ini_cache.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <mutex>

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

// What tells one state of a file from another.
struct stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};

    explicit stamp(const struct stat& st)
        : dev(st.st_dev), ino(st.st_ino), size(st.st_size), mtime(st.st_mtim), ctime(st.st_ctim) {}
    bool operator==(const stamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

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

struct entry {
    std::string path;
    stamp st;
    std::shared_ptr<const parsed> file;
    std::uint64_t used = 0;
};

std::mutex g_lock;
std::vector<entry> g_files;  // at most kFiles
std::uint64_t g_reads = 0;   // the clock of least-recent use

const std::shared_ptr<const parsed>& empty_file() {
    static const std::shared_ptr<const parsed> none = std::make_shared<const parsed>(doc{});
    return none;
}

std::shared_ptr<const parsed> lookup(const std::string& hpath, const stamp& s) {
    std::lock_guard<std::mutex> guard(g_lock);
    for (entry& e : g_files) {
        if (e.path != hpath) continue;
        if (!(e.st == s)) return nullptr;
        e.used = ++g_reads;
        return e.file;
    }
    return nullptr;
}

void keep(const std::string& hpath, const stamp& s, const std::shared_ptr<const parsed>& file) {
    std::lock_guard<std::mutex> guard(g_lock);
    entry* slot = nullptr;
    for (entry& e : g_files)
        if (e.path == hpath) slot = &e;
    if (!slot && g_files.size() < kFiles) slot = &g_files.emplace_back(entry{hpath, s, nullptr, 0});
    if (!slot) {
        slot = &g_files.front();
        for (entry& e : g_files)
            if (e.used < slot->used) slot = &e;
    }
    *slot = entry{hpath, s, file, ++g_reads};
}

// The host path of a Windows path and the state of what it names, with one
// look at the disk when the name exists as spelled. False when the path
// names nothing that stat() can see.
bool locate(const char* file, std::string* hpath, struct stat* st) {
    if (!hostpath_text(file, hpath) || hpath->empty()) {
        hpath->clear();
        return false;
    }
    if (::stat(hpath->c_str(), st) == 0) return true;
    std::string text = *hpath;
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
    struct stat st;
    if (!locate(file, hpath, &st) || !S_ISREG(st.st_mode)) return empty_file();
    if (auto hit = lookup(*hpath, stamp(st))) {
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
        keep(*hpath, stamp(st), made);
    else
        forget(*hpath);
    *found = true;
    return made;
}

void forget(const std::string& hpath) {
    std::lock_guard<std::mutex> guard(g_lock);
    for (std::size_t i = 0; i < g_files.size(); ++i) {
        if (g_files[i].path != hpath) continue;
        g_files.erase(g_files.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

}  // namespace win32::ini
