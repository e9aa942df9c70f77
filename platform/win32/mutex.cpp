#include "win32/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "win32/folders.h"
#include "win32/handles.h"
#include "win32/lasterror.h"

namespace {

struct mutex_object : win32::kobject {
    int fd = -1;  // holds the flock; -1 for a handle that does not hold it
    bool held = false;
    ~mutex_object() override {
        if (fd >= 0) ::close(fd);
    }
};

// Lock-file names keep letters, digits and "._-"; anything else becomes "_",
// so a name can never leave the lock folder.
std::string file_name(const char* name) {
    std::string out;
    for (const char* p = name; *p; ++p) {
        char c = *p;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        out.push_back(ok ? c : '_');
    }
    // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    if (out.empty() || out[0] == '.') out.insert(0, "_");
#pragma GCC diagnostic pop
    return out + ".lock";
}

}  // namespace

namespace win32 {

std::string lock_dir() {
    std::string base = runtime_dir();
    if (base.empty()) base = cache_dir();
    std::string dir = base + "/locks";
    if (!ensure_private_dir(base) || !ensure_private_dir(dir)) return std::string();
    return dir;
}

bool mutex_held(HANDLE h) {
    auto m = handle_as<mutex_object>(h);
    return m && m->held;
}

}  // namespace win32

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
    auto m = std::make_shared<mutex_object>();
    bool existed = false;
    if (name && name[0]) {
        std::string dir = win32::lock_dir();
        if (dir.empty()) return nullptr;
        std::string path = dir + "/" + file_name(name);
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            win32::fail_errno();
            return nullptr;
        }
        int rc;
        do rc = flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            m->fd = fd;
            m->held = true;
        } else if (errno == EWOULDBLOCK) {
            ::close(fd);
            existed = true;
        } else {
            ::close(fd);
            win32::fail_errno();
            return nullptr;
        }
    } else {
        m->held = true;  // an unnamed mutex is private to this process
    }
    HANDLE h = win32::handle_new(m);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE h) {
    if (!win32::mutex_held(h)) {
        SetLastError(win32::handle_get(h) ? ERROR_NOT_OWNER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
