#pragma once
// Splitting a path into its directory and file-name parts. Both '/' and '\\'
// separate (on Linux too). The file part starts behind the last separator
// that is followed by a non-separator (so a path ending in a separator has
// an empty file part); the directory part ends at the last separator that
// follows a non-separator, where a separator at the very start does not
// count. Without such a separator the directory is "." when the file part
// is not empty, else "".
//   a/b/c -> a/b, c     a//b -> a, b     a/b/ -> a/b, ""
//   c     -> ., c       /x   -> ., x     ""   -> "", ""
//
// Outputs are cut like strncpyz (at most size-1 characters, always
// terminated). A null path counts as empty.
#include <cstddef>

// Stores the directory part into dir and the file part into file (either
// may be null). Returns 0.
int pathsplit(char* dir, int dirsize, char* file, int filesize, const char* path) noexcept;
// The directory / file-name part; return dst.
char* pathdir(char* dst, int size, const char* path) noexcept;
char* pathfile(char* dst, int size, const char* path) noexcept;

template <std::size_t D, std::size_t F>
inline int pathsplit(char (&dir)[D], char (&file)[F], const char* path) noexcept {
    return pathsplit(dir, static_cast<int>(D), file, static_cast<int>(F), path);
}
template <std::size_t N>
inline char* pathdir(char (&dst)[N], const char* path) noexcept {
    return pathdir(dst, static_cast<int>(N), path);
}
template <std::size_t N>
inline char* pathfile(char (&dst)[N], const char* path) noexcept {
    return pathfile(dst, static_cast<int>(N), path);
}

namespace tu {
// The parts as offsets into the path: the directory is path[0, dirlen) or,
// when dirlen is negative, "." (-1) or "" (-2); the file part starts at
// filepos and runs to the end.
struct PathParts {
    int dirlen;
    int filepos;
};
PathParts pathparts(const char* path) noexcept;
}  // namespace tu
