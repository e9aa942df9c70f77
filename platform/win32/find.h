#pragma once
// Wildcard search of a folder with Windows' rules: "*" and "?", case
// ignored, "*.*" matches every name, a trailing ".*" also matches a name
// without extension; results come sorted (case ignored), "." and ".."
// included as Windows lists them.
#include "win32/types.h"

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE h);
inline HANDLE FindFirstFile(LPCSTR p, LPWIN32_FIND_DATAA d) { return FindFirstFileA(p, d); }
inline BOOL FindNextFile(HANDLE h, LPWIN32_FIND_DATAA d) { return FindNextFileA(h, d); }

namespace win32 {
// Whether a file name matches a Windows wildcard pattern.
bool wildmatch_name(const char* pattern, const char* name) noexcept;
}  // namespace win32
