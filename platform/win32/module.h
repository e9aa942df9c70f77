#pragma once
// The program's own path and a small table of "modules": the few library
// names the program loads, with the entries it asks them for.
//   "ntdll.dll"    present, exports nothing (so no "wine_get_version")
//   "kernel32"     "IsWow64Process" (TRUE on a 64-bit build)
//   "UNZIP32.DLL"  entries registered by the unzip layer
//   "zantsys2.bin" "DllRegisterServer", which succeeds
// Other names fail with ERROR_MOD_NOT_FOUND (126). Names compare ignoring
// case, with or without ".dll".
#include <string>

#include "win32/types.h"

// hmod null: the program's path (/proc/self/exe). A cut path answers size
// with ERROR_INSUFFICIENT_BUFFER, as on Windows.
DWORD GetModuleFileNameA(HMODULE hmod, LPSTR buf, DWORD size);
HMODULE GetModuleHandleA(LPCSTR name);
HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE hmod);
FARPROC GetProcAddress(HMODULE hmod, LPCSTR name);
HANDLE GetCurrentProcess();
BOOL IsWow64Process(HANDLE process, PBOOL wow64);
inline DWORD GetModuleFileName(HMODULE m, LPSTR b, DWORD n) { return GetModuleFileNameA(m, b, n); }
inline HMODULE GetModuleHandle(LPCSTR n) { return GetModuleHandleA(n); }
inline HMODULE LoadLibrary(LPCSTR n) { return LoadLibraryA(n); }

namespace win32 {
// The program's own path, "" when unknown.
std::string module_path();
// Adds (or replaces) an entry of a known module; false for an unknown one.
bool register_proc(const char* module, const char* name, FARPROC fn);
}  // namespace win32
