// Member names, the caps and the module registration.
#include <mutex>

#include "unzip/unzip.h"
#include "win32/module.h"

namespace win32 {
namespace {
// Holds the caps behind one lock, so a reader on another thread gets a complete set and not a
// half-written one, splits member names into folder parts while refusing absolute and climbing
// ones, and enters the unpacking function in the module table.
std::mutex g_caps_lock;
unzip_caps g_caps;
}  // namespace

void unzip_set_caps(const unzip_caps& caps) {
    std::lock_guard<std::mutex> g(g_caps_lock);
    g_caps = caps;
}
void unzip_reset_caps() { unzip_set_caps(unzip_caps()); }
unzip_caps unzip_current_caps() {
    std::lock_guard<std::mutex> g(g_caps_lock);
    return g_caps;
}

bool unzip_register() {
    return register_proc("UNZIP32.DLL", "Wiz_SingleEntryUnzip",
                         reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&Wiz_SingleEntryUnzip)));
}

namespace unzip_detail {

bool member_parts(const char* name, std::vector<std::string>* parts) {
    parts->clear();
    if (!name || !*name) return false;
    std::string n = name;
    for (char& c : n)
        if (c == '\\') c = '/';
    // "/x", "\\x" and "\\\\host\\x" are absolute; "C:x" and "C:\\x" name a drive.
    if (n[0] == '/') return false;
    char c0 = n[0];
    if (n.size() >= 2 && n[1] == ':' && ((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z'))) return false;
    std::size_t pos = 0;
    // The bound includes n.size(), where substr still works and gives an empty part: "a/./b//"
    // yields "a" and "b".
    while (pos <= n.size()) {
        std::size_t end = n.find('/', pos);
        if (end == std::string::npos) end = n.size();
        std::string part = n.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        // Parts found earlier stay in the list, so it counts only after true: "a/../b" returns
        // false with "a" left in it.
        if (part == "..") return false;
        parts->push_back(part);
    }
    return true;
}

}  // namespace unzip_detail
}  // namespace win32
