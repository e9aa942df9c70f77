/*
 * Keeps one process-wide list of resource set pointers and answers string lookups from it. Sets
 * are searched in the order they were added, so the earlier set wins when two hold the same id.
 * LoadStringA takes its text from find_string and copies as much as fits the caller's buffer.
 */
#include "mfc/base/resources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mfc/base/textcodec.h"

namespace mx {
namespace {

std::vector<const resource_set*>& sets() {
    static std::vector<const resource_set*> s;
    return s;
}

}  // namespace

void add_resource_set(const resource_set* set) noexcept {
    if (!set) return;
    auto& s = sets();
    if (std::find(s.begin(), s.end(), set) == s.end()) s.push_back(set);
}

void reset_resource_sets() noexcept { sets().clear(); }

std::size_t resource_sets(const resource_set** out, std::size_t max) noexcept {
    std::size_t n = 0;
    for (const resource_set* s : sets()) {
        // Counting goes on past max, so the result may exceed the number of pointers stored.
        if (out && n < max) out[n] = s;
        ++n;
    }
    return n;
}

const char* find_string(UINT id) noexcept {
    for (const resource_set* set : sets()) {
        const string_res* b = set->strings;
        const string_res* e = b + set->string_count;
        const string_res* it =
            std::lower_bound(b, e, id, [](const string_res& r, UINT v) { return r.id < v; });
        // lower_bound may stop at a larger id, so equality is still checked.
        if (it != e && it->id == id) return it->text;
    }
    return nullptr;
}

}  // namespace mx

int LoadStringA(HINSTANCE, UINT id, LPSTR buf, int size) noexcept {
    if (!buf || size <= 0) return 0;
    const char* text = mx::find_string(id);
    if (!text) {
        buf[0] = '\0';
        return 0;
    }
    // A cut copy never splits a UTF-8 sequence.
    std::size_t n = mx::utf8_cut(text, std::strlen(text), static_cast<std::size_t>(size) - 1);
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
