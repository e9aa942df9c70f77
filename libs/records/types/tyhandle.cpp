// The descriptor handle table.
#include "types/tyhandle.h"

namespace ctymod {

namespace {

// Maps descriptors to small integers and back through a fixed table that only grows and is
// searched linearly.
constinit const cty* ghandles[kTyHandleMax] = {};
constinit int gcount = 0;

}  // namespace

std::int32_t tyhandle(const cty* d) noexcept {
    if (!d) return 0;
    for (int i = 0; i < gcount; ++i)
        if (ghandles[i] == d) return i + 1;
    if (gcount >= kTyHandleMax) return 0;
    // The increment precedes the return, so the first descriptor gets 1, not 0.
    ghandles[gcount++] = d;
    return gcount;
}

cty* tyfromhandle(std::int32_t h) noexcept {
    if (h <= 0 || h > gcount) return nullptr;
    return const_cast<cty*>(ghandles[h - 1]);
}

}  // namespace ctymod
