// querykinds: the global table of query kinds and the navigator maps.
#include "mainwnd/querykinds.h"

#include <cstring>
#include <map>
#include <string>

#include "textutil/dlog.h"
#include "textutil/strings.h"

// Keeps the query catalogue in two forms: a fixed array that append fills and the lookups scan
// from the front, and two maps that mapput fills to translate between display text and item name.
// The forms are filled separately, so appending a record does not make its display text
// translatable. Names returned from the maps point into them and last until reset, which empties
// both forms.
querykind querykinds[kquerykinds];
int nquerykinds = 0;

namespace {

bool refusedlogged = false;

// The two maps, created on first use and kept for the run.
std::map<std::string, std::string>& disp2item() {
    // Built at the first call, so a caller running during static initialisation still finds a live
    // map.
    static std::map<std::string, std::string> m;
    return m;
}
std::map<std::string, std::string>& item2disp() {
    static std::map<std::string, std::string> m;
    return m;
}

bool equalsi(const char* a, const char* b) noexcept {
    const int la = static_cast<int>(std::strlen(a));
    // Equal lengths are required first, so "Bond" does not match "Bonds" as a prefix.
    return la == static_cast<int>(std::strlen(b)) && stricmpn(a, b, la) == 0;
}

}  // namespace

namespace qkinds {

int pageoftitle(const char* title) noexcept {
    if (!title) return -1;
    for (int i = 0; i < kquerypages; ++i)
        if (equalsi(title, kquerypagetitles[i])) return i;
    return -1;
}

int append(const queryrow& row, int page, const char* group) noexcept {
    if (!group || !row.display) return -1;
    const char* item = itemof(row);
    // Both names must match exactly; the same item under a second group gets its own record.
    for (int i = 0; i < nquerykinds; ++i)
        if (std::strcmp(querykinds[i].item, item) == 0 && std::strcmp(querykinds[i].group, group) == 0)
            return 1;
    if (nquerykinds >= kquerykinds) {
        if (!refusedlogged) dlog("querykinds: table full, \"%s\" refused", item);
        refusedlogged = true;
        return -1;
    }
    querykind& k = querykinds[nquerykinds];
    strncpyz(k.description, row.description);
    strncpyz(k.group, group);
    strncpyz(k.display, row.display);
    strncpyz(k.item, item);
    strncpyz(k.masters, row.masters ? row.masters : "");
    k.groupindex = page;
    ++nquerykinds;
    return 0;
}

int find(const char* item) noexcept {
    if (!item) return -1;
    // An item listed under two groups yields the record that was appended first.
    for (int i = 0; i < nquerykinds; ++i)
        if (equalsi(querykinds[i].item, item)) return i;
    return -1;
}

int findexact(const char* item) noexcept {
    if (!item) return -1;
    for (int i = 0; i < nquerykinds; ++i)
        if (std::strcmp(querykinds[i].item, item) == 0) return i;
    return -1;
}

void mapput(const char* display, const char* item) noexcept {
    if (!display || !item) return;
    try {
        // emplace leaves an existing key alone, and each map decides for itself: after ("A", "x")
        // and ("B", "x") both texts give "x", while "x" gives "A".
        disp2item().emplace(display, item);
        item2disp().emplace(item, display);
    } catch (...) {}
}

const char* disptoitem(const char* display) noexcept {
    if (!display) return nullptr;
    try {
        auto it = disp2item().find(display);
        return it == disp2item().end() ? nullptr : it->second.c_str();
    } catch (...) {
        return nullptr;
    }
}

const char* disptoitemi(const char* display) noexcept {
    // The exact key wins over an entry that differs only in case; a null display also gives null
    // here and is stopped by the next check.
    if (const char* item = disptoitem(display)) return item;
    if (!display) return nullptr;
    for (const auto& [disp, item] : disp2item())
        if (equalsi(disp.c_str(), display)) return item.c_str();
    return nullptr;
}

const char* itemtodisp(const char* item) noexcept {
    if (!item) return nullptr;
    try {
        auto it = item2disp().find(item);
        return it == item2disp().end() ? nullptr : it->second.c_str();
    } catch (...) {
        return nullptr;
    }
}

void reset() noexcept {
    // The old records stay in the array but lie beyond the count, out of the lookups' reach.
    nquerykinds = 0;
    refusedlogged = false;
    disp2item().clear();
    item2disp().clear();
}

}  // namespace qkinds
