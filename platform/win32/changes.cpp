/*
 * Keeps one process-wide atomic counter; the release in changed() pairs with the acquire in
 * changes().
 */
#include "win32/changes.h"

#include <atomic>

namespace win32 {
namespace {

std::atomic<std::uint64_t> g_changes{0};

}  // namespace

void changed() noexcept { g_changes.fetch_add(1, std::memory_order_acq_rel); }

std::uint64_t changes() noexcept { return g_changes.load(std::memory_order_acquire); }

}  // namespace win32
