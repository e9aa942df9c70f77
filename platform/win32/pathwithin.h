#pragma once
// Containment of a path in a folder, for guards that keep programs inside
// the application's own folders.
namespace win32 {

// 1 when path (made absolute against the working folder) lies inside root
// or is root itself, else 0. The longest existing prefix of the path is
// resolved with realpath (symbolic links and ".." followed), the rest is
// normalised by text ("." dropped, ".." taking back a component of the
// rest); a ".." that would climb out of the rest is refused. root must
// exist. A null or empty path or root gives 0.
int path_within(const char* path, const char* root) noexcept;

}  // namespace win32
