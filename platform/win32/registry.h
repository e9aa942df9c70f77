#pragma once
// The registry stand-in. Keys and values live in "registry.ini" in the
// configuration folder: a section per key path
// ("HKEY_CURRENT_USER\\Software\\ZANT\\Products\\..."), a line per value, "@" for the default value, and the
// value text typed as sz:, dword: (8 hex digits) or binary: (hex bytes).
// A few keys answer from the system instead:
//   HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion  ProductName =
//       PRETTY_NAME of os-release
//   HKCR\TeeChart.ChartGrid\clsid (default) = the chart control's class id
//   HKCR\[Wow6432Node\]CLSID\<id>\InprocServer32 (default) = this program
#include <string>

#include "win32/types.h"

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD options, REGSAM sam, PHKEY out);
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD reserved, LPSTR cls, DWORD options, REGSAM sam,
                        LPSECURITY_ATTRIBUTES sa, PHKEY out, LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);
// data null: *cb receives the size. Too small a buffer: ERROR_MORE_DATA and
// the size in *cb. A text's size counts its terminator.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD cb);
// The default value of a subkey, as a text.
LSTATUS RegQueryValueA(HKEY key, LPCSTR subkey, LPSTR value, PLONG cb);
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD cb);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);

inline LSTATUS RegOpenKeyEx(HKEY k, LPCSTR s, DWORD o, REGSAM m, PHKEY r) {
    return RegOpenKeyExA(k, s, o, m, r);
}
inline LSTATUS RegQueryValueEx(HKEY k, LPCSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD c) {
    return RegQueryValueExA(k, n, r, t, d, c);
}
inline LSTATUS RegQueryValue(HKEY k, LPCSTR s, LPSTR v, PLONG c) { return RegQueryValueA(k, s, v, c); }
inline LSTATUS RegSetValueEx(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD c) {
    return RegSetValueExA(k, n, r, t, d, c);
}

namespace win32 {
// The file behind the registry.
std::string registry_file();
// The chart control's class id that HKCR answers.
extern const char kChartClassId[];
}  // namespace win32
