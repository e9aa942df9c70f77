/*
 * Allocates, resizes, shares and frees blocks through cmrf::gmrf while that pointer is set, and
 * through the C heap otherwise. The choice is made anew on each call, so a block must be freed
 * under the same setting it was allocated under.
 */
#include "expr/ealloc.h"

#include <cstdlib>

#include "mem/mrf.h"

namespace cev {

cmrf::cbase* eallocator() noexcept { return cmrf::gmrf; }

void* ecalloc(int count, int size) noexcept {
    if (count < 0 || size < 0) return nullptr;
    if (cmrf::cbase* a = cmrf::gmrf) {
        void* p = nullptr;
        return a->alloc(&p, count, size) == 0 ? p : nullptr;
    }
    return std::calloc(static_cast<std::size_t>(count ? count : 1),
                       static_cast<std::size_t>(size ? size : 1));
}

void* erealloc(void* block, int count, int size) noexcept {
    if (count < 0 || size < 0) return nullptr;
    if (cmrf::cbase* a = cmrf::gmrf) {
        void* p = block;
        return a->realloc(&p, count, size) == 0 ? p : nullptr;
    }
    const std::size_t n = static_cast<std::size_t>(count) * static_cast<std::size_t>(size);
    // A size of 0 is raised to 1, because realloc with 0 may free the block and return null.
    return std::realloc(block, n ? n : 1);
}

void* eshare(void* block) noexcept {
    if (cmrf::cbase* a = cmrf::gmrf) {
        void* p = nullptr;
        void* src = block;
        return a->share(&p, &src, 0) == 0 ? p : nullptr;
    }
    return block;
}

int efree(void* block) noexcept {
    if (!block) return 0;
    if (cmrf::cbase* a = cmrf::gmrf) {
        void* p = block;
        a->release(&p);
        return 0;
    }
    std::free(block);
    return 0;
}

}  // namespace cev
