// The client's own "OTHT" resources written to files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "shared/frameutil.h"
#include "mfc/base/resfind.h"
#include "textutil/dlog.h"
#include "win32/files.h"

namespace {

// Writes all bytes to a new, uniquely named file beside path and renames
// it over path: the client and the notifier may write the same file at
// once, and neither may ever see (or leave) a partial file. 0 or -1.
int writewhole(const char* path, const unsigned char* data, DWORD size) noexcept {
    static unsigned serial = 0;
    char tmp[2048];
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        std::snprintf(tmp, sizeof tmp, "%s.%ld.%u.tmp", path, static_cast<long>(getpid()), ++serial);
        fd = win32::open(tmp, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    DWORD done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<DWORD>(n);
    }
    const bool ok = ::close(fd) == 0 && done == size;
    if (ok && MoveFileExA(tmp, path, MOVEFILE_REPLACE_EXISTING)) return 0;
    win32::unlink(tmp);
    return -1;
}

}  // namespace

int extractresource(const char* path, const char* name) noexcept {
    dlogentr("res-extract(%s %s)", path ? path : "null", name ? name : "null");
    int rc = -1;
    HRSRC res = name ? FindResourceA(nullptr, name, "OTHT") : nullptr;
    HGLOBAL loaded = res ? LoadResource(nullptr, res) : nullptr;
    const DWORD size = res ? SizeofResource(nullptr, res) : 0;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data && size > 0) {
        rc = path ? writewhole(path, static_cast<const unsigned char*>(data), size) : -1;
        if (rc != 0) dlog("Cannot write to %s", path ? path : "null");
    } else {
        dlog("Resource Size Null");
        if (!res)
            dlog("HRES Null");
        else if (!loaded)
            dlog("HGBL Null");
    }
    dlogquit("res-extract: %d", rc);
    return rc;
}
