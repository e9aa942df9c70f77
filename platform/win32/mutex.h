#pragma once
// Named mutexes as a single-instance lock between processes.
//
// CreateMutexA with a name takes a non-blocking flock on
// <runtime>/locks/<name>.lock (runtime: $XDG_RUNTIME_DIR/merovanix, else the
// private $XDG_CACHE_HOME/merovanix). While another process holds it the
// call still answers a handle, with GetLastError() == ERROR_ALREADY_EXISTS.
// The kernel frees the lock when the holder ends, even on a crash; the
// descriptor is close-on-exec, so a started program never inherits it.
#include <string>

#include "win32/types.h"

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attrs, BOOL initial_owner, LPCSTR name);
// The lock stays while the handle is open (a named object exists while a
// handle names it); TRUE for a handle that holds it.
BOOL ReleaseMutex(HANDLE h);
inline HANDLE CreateMutex(LPSECURITY_ATTRIBUTES a, BOOL o, LPCSTR n) { return CreateMutexA(a, o, n); }

namespace win32 {
// The folder of the lock files (created private), "" when none can be made.
std::string lock_dir();
// Whether the handle is a mutex this process holds.
bool mutex_held(HANDLE h);
}  // namespace win32
