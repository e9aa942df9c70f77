#pragma once
// The one place where a path built the Windows way ("a\\b\\c.txt") becomes a
// path the operating system understands. Every call in this project that
// hands a path to the OS goes through hostpath().
#include <string>

namespace win32 {

// Turns every '\\' into '/' and collapses runs of separators into one
// ("dir//x.list" -> "dir/x.list"); a null path gives "".
// A path that starts with a drive letter ("C:\\x") or with two separators
// (a network share "\\\\server\\share", "\\\\?\\C:\\x", "\\\\.\\COM1",
// "//server/share") names nothing here and gives "", so the call that uses
// it fails as for a missing file.
// When the last component does not exist but its folder does, a name in
// that folder equal to it ignoring case is used instead, as Windows' file
// system would find it ("Local_Settings.INI" finds "local_settings.ini").
std::string hostpath(const char* path);
inline std::string hostpath(const std::string& path) { return hostpath(path.c_str()); }

// The textual part of hostpath() alone: separators turned and collapsed,
// drive letters and leading double separators refused (answers false), no
// look at the disk.
bool hostpath_text(const char* path, std::string* out);

// ASCII case-insensitive equality of two names, as Windows compares file
// names, sections and keys.
bool name_ieq(const char* a, const char* b) noexcept;

}  // namespace win32
