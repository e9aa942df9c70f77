// Containment of a path in a folder.
#include "win32/pathwithin.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace win32 {

namespace {

// The resolved form of an existing path, or "".
std::string resolved(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

// Any failure on the way, an exception such as bad_alloc included, gives 0, so a path that cannot
// be worked out counts as outside.
int path_within(const char* path, const char* root) noexcept {
    try {
        if (!path || !*path || !root || !*root) return 0;
        const std::string base = resolved(root);
        if (base.empty()) return 0;
        std::string abs = path;
        if (abs[0] != '/') {
            char cwd[PATH_MAX];
            if (!::getcwd(cwd, sizeof cwd)) return 0;
            abs = std::string(cwd) + "/" + abs;
        }
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < abs.size();) {
            const std::size_t j = abs.find('/', i);
            const std::size_t e = j == std::string::npos ? abs.size() : j;
            if (e > i) parts.push_back(abs.substr(i, e - i));
            i = e + 1;
        }
        // The longest prefix that exists, resolved.
        std::string head;
        std::size_t k = parts.size();
        // Drops components from the end until realpath succeeds. If /srv/app exists and
        // /srv/app/new/x.txt is asked for, k goes 4, 3, 2, and "new" and "x.txt" are left for the
        // text pass below. At k == 0 the prefix is "/", which ends the search.
        for (;; --k) {
            std::string prefix = "/";
            for (std::size_t i = 0; i < k; ++i) prefix += (i ? "/" : "") + parts[i];
            head = resolved(prefix);
            if (!head.empty() || k == 0) break;
        }
        if (head.empty()) return 0;
        std::vector<std::string> rest;
        for (std::size_t i = k; i < parts.size(); ++i) {
            if (parts[i] == ".") continue;
            if (parts[i] == "..") {
                // With nothing left in rest, ".." would step above head: new/../x is accepted as
                // x, new/../../x is refused.
                if (rest.empty()) return 0;
                rest.pop_back();
                continue;
            }
            rest.push_back(parts[i]);
        }
        std::string full = head;
        for (const std::string& r : rest) full += (full == "/" ? "" : "/") + r;
        if (full == base) return 1;
        // The closing slash makes the match end at a component border, so /srv/application is not
        // inside /srv/app. A root of "/" already ends in one.
        const std::string prefix = base == "/" ? base : base + "/";
        return full.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace win32
