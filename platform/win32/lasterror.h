#pragma once
// The thread's last error code, as the Windows calls of this layer leave it.
#include "win32/types.h"

DWORD GetLastError();
void SetLastError(DWORD code);

namespace win32 {
// Windows error code for an errno value (ENOENT -> ERROR_FILE_NOT_FOUND ...).
DWORD error_from_errno(int err);
// Sets the last error from errno and answers FALSE, for failing calls.
BOOL fail_errno();
}  // namespace win32
