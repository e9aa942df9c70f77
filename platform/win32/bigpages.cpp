/*
 * Trims a memory area to whole 4 KB pages and hands it to madvise as a huge-page hint.
 */
#include "win32/bigpages.h"

#include <sys/mman.h>

#include <cstdint>

namespace win32 {

void offerhugepages(void* area, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kPage = 4096, kLarge = std::uintptr_t{2} << 20;
    if (!area || size < 2 * kLarge) return;
    // The start rounds up and the end down, leaving out partly covered pages.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(area) + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(area) + size) & ~(kPage - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)area;
    (void)size;
#endif
}

}  // namespace win32
