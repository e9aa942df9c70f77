#pragma once
// The memory of the private-profile functions: each ini file parsed once,
// with its section and key names indexed, and kept per host path while the
// file on disk stays the same (device, inode, size, modification and change
// times to the nanosecond). A write through these functions forgets the file
// at once. At most kFiles files are kept; the least recently read goes
// first. Safe from any thread: readers share a parsed file, which never
// changes once made. A missing or unreadable file reads as an empty one.
//
// Where the system has inotify, the folder of each kept file (given by an
// absolute path) is watched, and a read of a file that no event has named
// since it was last found unchanged costs no look at the disk at all. The
// queue of events is read again when this program has changed a file
// through its own file functions (win32/changes.h) since the last look, so
// such a change is seen at the next read; otherwise at most once every 50
// milliseconds, so another program's change is seen within them. A change
// that no event shows (through another hard link, on a network file system,
// a folder link pointed elsewhere) is seen within a second, when a kept file
// is looked at on disk again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win32/ini_doc.h"

namespace win32::ini {

inline constexpr std::size_t kFiles = 8;

// A parsed file with its names indexed. Names compare as doc's do: blanks
// trimmed, ASCII case ignored, the first of equal names wins.
class parsed {
public:
    explicit parsed(doc d);

    const doc& lines() const { return doc_; }
    // The head line of the section so named, or -1.
    int find_section(const char* name) const;
    // The line of the key so named in that section, or -1.
    int find_key(const char* section, const char* key) const;
    // doc::value_at as a view into the line.
    std::string_view value_at(int index) const;

private:
    struct name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using name_map = std::unordered_map<std::string, int, name_hash, std::equal_to<>>;

    // The ordinal of the section so named, or -1.
    int section_of(const char* name) const;

    doc doc_;
    name_map sections_;           // folded name -> ordinal of its first head
    std::vector<int> heads_;      // ordinal -> line of the head
    std::vector<name_map> keys_;  // ordinal -> folded key -> line of its first key
};

// The file that Windows path `file` names, as it is on disk now: *hpath gets
// its host path ("" for a path that names nothing), *found whether it could
// be read. Never null.
std::shared_ptr<const parsed> cached(const char* file, std::string* hpath, bool* found);
// Drops the file at host path hpath from the cache.
void forget(const std::string& hpath);
// The monotonic clock the cache goes by, in nanoseconds: tests put their own
// in; null puts the system's back.
void set_clock(std::int64_t (*now)());

}  // namespace win32::ini
