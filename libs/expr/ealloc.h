#pragma once
// Memory functions of the evaluator: through the process's counted-block
// allocator (cmrf::gmrf) when one is installed, else the C library.
namespace cmrf {
class cbase;
}

namespace cev {

// A zeroed block of count x size bytes, or null.
void* ecalloc(int count, int size) noexcept;
// A block of the new shape keeping the leading bytes, or null (the old block
// then stays valid).
void* erealloc(void* block, int count, int size) noexcept;
// One more holder of the block (the C library: the block itself).
void* eshare(void* block) noexcept;
// Releases the block; 0.
int efree(void* block) noexcept;
// The allocator in use, or null for the C library.
cmrf::cbase* eallocator() noexcept;

}  // namespace cev
