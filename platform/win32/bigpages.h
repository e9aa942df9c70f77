#pragma once
// Large areas of memory offered for huge pages (what asking Windows for
// large pages stands for): a fresh area of megabytes that is then touched
// all over otherwise costs a page fault for every 4 KB.
#include <cstddef>

namespace win32 {

// A hint only: the whole pages of [area, area + size) are offered to the
// system for huge pages where it has them. Areas under 4 MB are left alone.
void offerhugepages(void* area, std::size_t size) noexcept;

}  // namespace win32
