#include "win32/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace win32 {
namespace {

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Looks for a name in folder dir equal to name ignoring case; the
// smallest such name (byte order) wins, so the answer does not depend on
// the order of the directory.
bool find_ignoring_case(const std::string& dir, const std::string& name, std::string* found) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (!name_ieq(e->d_name, name.c_str())) continue;
        if (!any || *found > e->d_name) *found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

inline bool separator(char c) { return c == '\\' || c == '/'; }

// A root that exists only on Windows: a drive letter ("C:\\x"), or two
// separators in front, either slash in any mix: a network share
// ("\\\\server\\share"), a long or device path ("\\\\?\\C:\\x",
// "\\\\.\\COM1").
bool windows_root(const char* path) {
    bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (letter && path[1] == ':') return true;
    return separator(path[0]) && separator(path[1]);
}

}  // namespace

bool name_ieq(const char* a, const char* b) noexcept {
    if (!a || !b) return a == b;
    for (;; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
        if (!*a) return true;
    }
}

bool hostpath_text(const char* path, std::string* out) {
    out->clear();
    if (!path) return true;
    if (windows_root(path)) return false;
    out->resize(std::strlen(path));
    std::size_t n = 0;
    for (const char* p = path; *p; ++p) {
        char c = (*p == '\\') ? '/' : *p;
        if (c == '/' && n > 0 && (*out)[n - 1] == '/') continue;
        (*out)[n++] = c;
    }
    out->resize(n);
    return true;
}

std::string hostpath(const char* path) {
    std::string out;
    if (!hostpath_text(path, &out)) return std::string();
    if (out.empty()) return out;
    struct stat st;
    if (lstat(out.c_str(), &st) == 0 || errno != ENOENT) return out;
    // The last component is missing: look for it ignoring case in its folder.
    std::string::size_type cut = out.find_last_of('/');
    if (cut == out.size() - 1) return out;  // "dir/": nothing to match
    std::string dir = (cut == std::string::npos) ? std::string() : out.substr(0, cut == 0 ? 1 : cut);
    std::string name = (cut == std::string::npos) ? out : out.substr(cut + 1);
    if (name == "." || name == "..") return out;
    std::string found;
    if (!find_ignoring_case(dir, name, &found)) return out;
    if (cut == std::string::npos) return found;
    return (cut == 0 ? std::string("/") : dir + "/") + found;
}

}  // namespace win32
