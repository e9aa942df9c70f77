// The walker over the units of one type.
#include <cstring>

#include "core/vu/cvu.h"
#include "textutil/strings.h"

namespace cvu {

cudlr::cudlr() noexcept : filter_{} {}

cudlr::cudlr(const char* type) noexcept : filter_{} { strncpyz(filter_, type); }

cudlr::~cudlr() = default;

int cudlr::matches(const cv* unit) const noexcept {
    return unit && (!filter_[0] || std::strcmp(unit->type(), filter_) == 0) ? 1 : 0;
}

int cudlr::count() const noexcept {
    int n = 0;
    for (const cv* u = cv::head(); u; u = u->next()) n += matches(u);
    return n;
}

std::intptr_t cudlr::first() const noexcept {
    for (const cv* u = cv::head(); u; u = u->next())
        if (matches(u)) return toitem(u);
    return end;
}

std::intptr_t cudlr::upof(std::intptr_t) const noexcept { return end; }

std::intptr_t cudlr::downof(std::intptr_t item) const noexcept {
    return isnone(item) ? first() : rightof(item);
}

std::intptr_t cudlr::rightof(std::intptr_t item) const noexcept {
    // The item is looked up by address before its link is read, so an item
    // that is no (longer a) unit gives none.
    if (isnone(item) || !cv::islinked(tocv(item))) return end;
    for (const cv* u = tocv(item)->next(); u; u = u->next())
        if (matches(u)) return toitem(u);
    return end;
}

std::intptr_t cudlr::leftof(std::intptr_t item) const noexcept {
    if (isnone(item)) return end;
    std::intptr_t last = end;
    for (const cv* u = cv::head(); u; u = u->next()) {
        if (toitem(u) == item) return last;
        if (matches(u)) last = toitem(u);
    }
    return end;
}

}  // namespace cvu
