// The row memory: regions of 2 MiB, each mapped on a boundary of its size
// and marked for huge pages, cut into blocks by a moving pointer; freed
// blocks wait in a list per size (in steps of 16 bytes) for reuse. Under
// the address sanitizer a block is poisoned while it is free, so a use
// after it was given back is still caught.
#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

#include "grid/core/gxstore.h"

#if defined(__SANITIZE_ADDRESS__)
#define MX_ROWMEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MX_ROWMEM_ASAN 1
#endif
#endif
#ifdef MX_ROWMEM_ASAN
#include <sanitizer/asan_interface.h>
#define ROWMEM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ROWMEM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ROWMEM_POISON(p, n) ((void)(p), (void)(n))
#define ROWMEM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace gx::rowmem {

namespace {

constexpr std::size_t kRegion = std::size_t{2} << 20;
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargest / kStep + 1;

std::size_t rounded(std::size_t bytes) noexcept { return (bytes + kStep - 1) / kStep * kStep; }

struct pool {
    std::mutex lock;
    std::array<void*, kClasses> free{};  // by size / kStep; linked through each block's first word
    char* next = nullptr;                // the current region's untaken part
    std::size_t left = 0;
    std::size_t regions = 0;

    // A region on a boundary of its size (so huge pages can back it); null
    // when the system has none.
    static char* map_region() noexcept {
        void* p = ::mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t aligned = (at + kRegion - 1) & ~(kRegion - 1);
        if (aligned > at) ::munmap(p, aligned - at);
        const std::uintptr_t end = at + 2 * kRegion, used = aligned + kRegion;
        if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
#ifdef MADV_HUGEPAGE
        ::madvise(reinterpret_cast<void*>(aligned), kRegion, MADV_HUGEPAGE);
#endif
        ROWMEM_POISON(reinterpret_cast<void*>(aligned), kRegion);
        return reinterpret_cast<char*>(aligned);
    }

    void push(void* p, std::size_t size) noexcept {
        ROWMEM_UNPOISON(p, sizeof(void*));
        *static_cast<void**>(p) = free[size / kStep];
        ROWMEM_POISON(p, size);
        free[size / kStep] = p;
    }

    void* take(std::size_t size) {
        const std::lock_guard<std::mutex> hold(lock);
        if (void* p = free[size / kStep]) {
            ROWMEM_UNPOISON(p, size);
            free[size / kStep] = *static_cast<void**>(p);
            return p;
        }
        if (size > left) {
            char* r = map_region();
            if (!r) throw std::bad_alloc();
            // What is left of the old region serves a smaller request.
            if (left >= kStep) push(next, left / kStep * kStep);
            next = r;
            left = kRegion;
            ++regions;
        }
        void* p = next;
        next += size;
        left -= size;
        ROWMEM_UNPOISON(p, size);
        return p;
    }

    void give(void* p, std::size_t size) noexcept {
        const std::lock_guard<std::mutex> hold(lock);
        push(p, size);
    }
};

pool& the_pool() {
    // Never destroyed: blocks may be given back by objects destroyed at exit.
    static pool* const p = new pool;
    return *p;
}

}  // namespace

void* take(std::size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    return the_pool().take(bytes == 0 ? kStep : rounded(bytes));
}

void give(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    the_pool().give(p, bytes == 0 ? kStep : rounded(bytes));
}

std::size_t region_bytes() noexcept {
    pool& p = the_pool();
    const std::lock_guard<std::mutex> hold(p.lock);
    return p.regions * kRegion;
}

}  // namespace gx::rowmem
