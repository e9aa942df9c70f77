// The stand-in windows of standin.h.
#include "win32/standin.h"

#include <cstdint>
#include <string>
#include <vector>

#include "win32/path.h"

namespace win32 {

namespace {

struct standin {
    std::uintptr_t id;
    std::string wndclass;
    standin_show_fn show;
};

std::vector<standin>& table() {
    static std::vector<standin> t;
    return t;
}
std::uintptr_t g_next = 0;

standin* find_id(HWND w) {
    for (standin& s : table())
        if (s.id == reinterpret_cast<std::uintptr_t>(w)) return &s;
    return nullptr;
}

}  // namespace

HWND standin_add(const char* wndclass, standin_show_fn show) noexcept {
    if (!wndclass || table().size() >= 4096) return nullptr;
    // Slots 0xF000-0xFFFF with generation 0, cycling, skipping ids in use.
    std::uintptr_t id;
    // The first id is 0xF001, and 0xF000 follows 0xFFFF. The size limit above equals the 4096
    // possible ids, so one is free and the loop ends.
    do {
        g_next = (g_next + 1) & 0xFFF;
        id = 0xF000 | g_next;
    } while (find_id(reinterpret_cast<HWND>(id)));
    // Copying the class name or growing the vector may throw, which must not leave a noexcept
    // function.
    try {
        table().push_back(standin{id, wndclass, show});
    } catch (...) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(id);
}

void standin_remove(HWND w) noexcept {
    auto& t = table();
    for (auto it = t.begin(); it != t.end(); ++it)
        if (it->id == reinterpret_cast<std::uintptr_t>(w)) {
            t.erase(it);
            return;
        }
}

HWND standin_find(const char* wndclass) noexcept {
    if (!wndclass) return nullptr;
    auto& t = table();
    for (auto it = t.rbegin(); it != t.rend(); ++it)
        if (name_ieq(it->wndclass.c_str(), wndclass)) return reinterpret_cast<HWND>(it->id);
    return nullptr;
}

bool standin_is(HWND w) noexcept { return w && find_id(w) != nullptr; }

bool standin_show(HWND w, bool visible) noexcept {
    standin* s = find_id(w);
    if (!s) return false;
    if (s->show) s->show(visible);
    return true;
}

}  // namespace win32
