#pragma once
// Files and folders under Windows names, and stdio/POSIX wrappers that take
// Windows-style paths. Every path goes through win32::hostpath().
// Read-only is the owner's write bit; names starting with "." are hidden.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "win32/types.h"

DWORD GetFileAttributesA(LPCSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, it clears the write
// bits; clear, it gives the owner the write bit.
BOOL SetFileAttributesA(LPCSTR path, DWORD attrs);
// The copy keeps the source's permission bits; fail_if_exists refuses an
// existing target with ERROR_FILE_EXISTS.
BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists);
// Fails with ERROR_ALREADY_EXISTS when the target exists; a file is copied
// and deleted when the two are on different file systems.
BOOL MoveFileA(LPCSTR from, LPCSTR to);
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
// A read-only file or a folder is refused with ERROR_ACCESS_DENIED.
BOOL DeleteFileA(LPCSTR path);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attrs);
BOOL RemoveDirectoryA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buf);
BOOL SetCurrentDirectoryA(LPCSTR path);

inline DWORD GetFileAttributes(LPCSTR p) { return GetFileAttributesA(p); }
inline BOOL SetFileAttributes(LPCSTR p, DWORD a) { return SetFileAttributesA(p, a); }
inline BOOL CopyFile(LPCSTR f, LPCSTR t, BOOL x) { return CopyFileA(f, t, x); }
inline BOOL MoveFile(LPCSTR f, LPCSTR t) { return MoveFileA(f, t); }
inline BOOL MoveFileEx(LPCSTR f, LPCSTR t, DWORD x) { return MoveFileExA(f, t, x); }
inline BOOL DeleteFile(LPCSTR p) { return DeleteFileA(p); }
inline BOOL CreateDirectory(LPCSTR p, LPSECURITY_ATTRIBUTES a) { return CreateDirectoryA(p, a); }
inline BOOL RemoveDirectory(LPCSTR p) { return RemoveDirectoryA(p); }
inline DWORD GetCurrentDirectory(DWORD n, LPSTR b) { return GetCurrentDirectoryA(n, b); }
inline BOOL SetCurrentDirectory(LPCSTR p) { return SetCurrentDirectoryA(p); }

namespace win32 {

// stdio and POSIX calls with Windows-style paths. fopen opens close-on-exec.
// rename fails with EEXIST when the target exists, as on Windows. Each
// change they make (fopen or open for writing, remove, unlink, rename,
// rmdir), and each of CopyFile, MoveFile, DeleteFile and RemoveDirectory,
// counts in win32::changes() (changes.h).
std::FILE* fopen(const char* path, const char* mode);
int remove(const char* path);
int unlink(const char* path);
int rename(const char* from, const char* to);
int stat(const char* path, struct ::stat* st);
int mkdir(const char* path);
int rmdir(const char* path);
int access(const char* path, int mode);
int open(const char* path, int flags, int mode = 0666);

// Attributes of a stat record (read-only, hidden by name, directory).
DWORD attributes_of(const struct ::stat& st, const char* name);

// Gives the user's regular files under root (root included) the owner's
// write bit. Follows no links, stays on root's file system, leaves folders
// alone. 0, 2 (root missing) or 5 (root is a link or a change was refused).
int clearreadonly(const char* root);

}  // namespace win32
