#pragma once
// The path guard of the kits' file functions: a settable check asked before
// a kit function touches a path. None is installed by default (every path
// is allowed); a host that runs programs it did not write installs one.
namespace cev {

// (context, path as the program gave it, 1 for a write or delete, 0 for a
// read or a test) -> 1 to allow, 0 to refuse.
using pathguardfn = int (*)(void* context, const char* path, int write);

// Installs fn with its context (null fn: no guard); the previous guard
// through old / oldcontext when given.
void setpathguard(pathguardfn fn, void* context, pathguardfn* old = nullptr,
                  void** oldcontext = nullptr) noexcept;
// 1 when the path may be touched: no guard, or the guard allows it. A null
// path is refused while a guard is installed.
int pathallowed(const char* path, int write) noexcept;

}  // namespace cev
