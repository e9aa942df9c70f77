#pragma once
// Finding a program's own resources by name and type, as the Windows
// resource calls do, over the registered resource sets' assets. Names and
// types compare ignoring case; "#123" and MAKEINTRESOURCE(123) name id 123.
// Numeric types: RT_CURSOR, RT_BITMAP, RT_ICON (and RT_GROUP_ICON),
// RT_RCDATA; any other type is a text ("OTHT").
//
// The data of a resource lives as long as the program: LockResource's
// pointer needs no unlocking and FreeResource does nothing.
#include "win32/types.h"

struct mx_handle_HRSRC {
    int unused;
};
typedef mx_handle_HRSRC* HRSRC;

#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif
#ifndef RT_CURSOR
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#endif
#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

namespace mx {
struct asset_res;
// The asset a resource handle names, or null.
const asset_res* resource_asset(HRSRC res) noexcept;
}  // namespace mx

// The resource of that name and type, or null (GetLastError:
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND). The
// module is ignored: a program's resources are its registered sets.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) noexcept;
// A handle for LockResource; null for a null or unknown resource.
HGLOBAL LoadResource(HMODULE module, HRSRC res) noexcept;
// The resource's size in bytes; 0 for an empty or unknown resource.
DWORD SizeofResource(HMODULE module, HRSRC res) noexcept;
// The resource's bytes (read-only); null for an unknown handle or an
// empty resource.
LPVOID LockResource(HGLOBAL loaded) noexcept;
BOOL FreeResource(HGLOBAL loaded) noexcept;

inline HRSRC FindResource(HMODULE m, LPCSTR n, LPCSTR t) noexcept { return FindResourceA(m, n, t); }
