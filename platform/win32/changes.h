#pragma once
// The count of changes this program has made to files through its own file
// functions: a file opened for writing, a written file closed, a file
// copied, moved, renamed or removed, an archive unpacked. Whoever keeps what
// it read from a file (the private-profile functions) looks at the disk
// again when the count has moved, so this program's own change is seen at
// its next read whatever the clock says. Code that changes a file without
// those functions (the C library on a host path) calls changed() when it is
// done.
#include <cstdint>

namespace win32 {

// Counts one change.
void changed() noexcept;
// The count so far.
std::uint64_t changes() noexcept;

// Counts one change when it goes out of scope: at the end of a function
// that changes files on every road out.
struct change_scope {
    change_scope() = default;
    change_scope(const change_scope&) = delete;
    change_scope& operator=(const change_scope&) = delete;
    ~change_scope() { changed(); }
};

}  // namespace win32
