#pragma once
// The one place where a path built the Windows way ("a\\b\\c.txt") becomes a
// path the operating system understands. Every call in this project that
// hands a path to the OS goes through hostpath().
#include <string>

namespace win32 {

// Turns every '\\' into '/' and collapses runs of separators into one
// ("dir//x.list" -> "dir/x.list"); a null path gives "".
std::string hostpath(const char* path);
inline std::string hostpath(const std::string& path) { return hostpath(path.c_str()); }

}  // namespace win32
