#pragma once
// 32-bit handles of type descriptors, for byte layouts that keep a
// descriptor in four bytes (a schema's type entry). A handle is an index
// into one process-wide table of descriptors, plus one; 0 stands for no
// descriptor. A descriptor keeps its handle for the life of the process.
#include <cstdint>

#include "types/ty.h"

namespace ctymod {

// Room of the handle table.
inline constexpr int kTyHandleMax = 4096;

// The descriptor's handle, entering it in the table on first use; 0 for a
// null descriptor or when the table is full.
std::int32_t tyhandle(const cty* d) noexcept;
// The descriptor of a handle; null for 0 or a handle never given out.
cty* tyfromhandle(std::int32_t h) noexcept;

}  // namespace ctymod
