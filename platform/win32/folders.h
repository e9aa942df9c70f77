#pragma once
// The user's folders (XDG base folders), the temporary folder, private
// folder checks, Windows' special folders and environment variables.
#include <string>

#include "win32/types.h"

namespace win32 {

// $HOME (else the password entry's home).
std::string home_dir();
// $XDG_CONFIG_HOME/merovanix, default ~/.config/merovanix (not created).
std::string config_dir();
// $XDG_CACHE_HOME/merovanix, default ~/.cache/merovanix (not created).
std::string cache_dir();
// $XDG_RUNTIME_DIR/merovanix, or "" without XDG_RUNTIME_DIR (not created).
std::string runtime_dir();
// $XDG_DOCUMENTS_DIR, default ~/Documents.
std::string documents_dir();

// Makes sure path is a private folder: creates it (and missing parents)
// with mode 0700, then checks that it is a real folder (not a link) owned
// by this user; a folder of ours with wider bits is narrowed to 0700.
// False (last error ERROR_ACCESS_DENIED or from errno) when it cannot be.
bool ensure_private_dir(const char* path);

// Windows' answer for a text into a caller's buffer: the length, or the
// size needed (terminator included) when it does not fit (nothing written).
DWORD copy_out(const std::string& s, LPSTR buf, DWORD size);
inline bool ensure_private_dir(const std::string& path) { return ensure_private_dir(path.c_str()); }

}  // namespace win32

// $XDG_CACHE_HOME/merovanix/tmp/, created private (0700), with a trailing
// "/". TMP and TEMP are not consulted, so fixed names the program writes
// there never land in a folder other users share. Answers the length, or
// the size needed (terminator included) when buf is too small, or 0.
DWORD GetTempPathA(DWORD size, LPSTR buf);
// dir/<up to 3 prefix chars><hex>.TMP into buf (MAX_PATH characters).
// unique 0: a free number is chosen and the empty file created; otherwise
// that number is used and nothing is created. Answers the number, or 0.
UINT GetTempFileNameA(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR buf);
// Documents (CSIDL_PERSONAL), configuration (CSIDL_APPDATA,
// CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA) and the cache
// (CSIDL_INTERNET_CACHE) into a MAX_PATH buffer; E_INVALIDARG otherwise.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE token, DWORD flags, LPSTR path);

// Answers the length, or the size needed (terminator included) when buf is
// too small, or 0 with ERROR_ENVVAR_NOT_FOUND.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buf, DWORD size);
// value null removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);

inline DWORD GetTempPath(DWORD n, LPSTR b) { return GetTempPathA(n, b); }
inline UINT GetTempFileName(LPCSTR d, LPCSTR p, UINT u, LPSTR b) { return GetTempFileNameA(d, p, u, b); }
inline HRESULT SHGetFolderPath(HWND w, int c, HANDLE t, DWORD f, LPSTR p) {
    return SHGetFolderPathA(w, c, t, f, p);
}
inline DWORD GetEnvironmentVariable(LPCSTR n, LPSTR b, DWORD s) { return GetEnvironmentVariableA(n, b, s); }
inline BOOL SetEnvironmentVariable(LPCSTR n, LPCSTR v) { return SetEnvironmentVariableA(n, v); }
