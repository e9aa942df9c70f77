/*
 * Works out the user's folders from the environment and answers Windows-style calls for temporary
 * files, special folders and environment variables. The folder functions only build strings;
 * directories are made by ensure_private_dir and, when the create flag is set, by
 * SHGetFolderPathA. GetTempPathA joins the pieces: the cache folder, the private-folder check,
 * then copy_out into the caller's buffer. Folder paths are not kept between calls, so a changed
 * variable shows at the next one.
 */
#include "win32/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win32/lasterror.h"
#include "win32/path.h"

namespace win32 {
namespace {

// An XDG variable counts only when it holds an absolute path.
std::string xdg(const char* var, const char* fallback_under_home) {
    const char* v = std::getenv(var);
    if (v && v[0] == '/') return v;
    // Without a fallback the answer is empty, which runtime_dir tests for.
    if (!fallback_under_home) return std::string();
    return home_dir() + "/" + fallback_under_home;
}

// Makes each folder above the last component: "/a/b/c" makes "/a" and "/a/b", leaving "/a/b/c" to
// the caller. The search starts at 1 so that the leading "/" does not give an empty name.
bool make_parents(const std::string& path) {
    std::string::size_type pos = 1;
    while ((pos = path.find('/', pos)) != std::string::npos) {
        std::string part = path.substr(0, pos++);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// Windows' answer for strings into a caller's buffer: the length, or the
// size needed (terminator included) when the buffer is too small.
DWORD copy_out(const std::string& s, LPSTR buf, DWORD size) {
    // The terminator must fit too: "abc" with size 3 answers 4 and writes nothing, with size 4 it
    // answers 3.
    if (!buf || s.size() + 1 > size) return static_cast<DWORD>(s.size() + 1);
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
}

std::string home_dir() {
    const char* h = std::getenv("HOME");
    if (h && h[0]) return h;
    if (passwd* pw = getpwuid(geteuid())) return pw->pw_dir ? pw->pw_dir : "/";
    return "/";
}

std::string config_dir() { return xdg("XDG_CONFIG_HOME", ".config") + "/merovanix"; }
std::string cache_dir() { return xdg("XDG_CACHE_HOME", ".cache") + "/merovanix"; }
std::string runtime_dir() {
    std::string r = xdg("XDG_RUNTIME_DIR", nullptr);
    // An empty base stays empty; appending to it would name "/merovanix" in the root folder.
    return r.empty() ? r : r + "/merovanix";
}
std::string documents_dir() { return xdg("XDG_DOCUMENTS_DIR", "Documents"); }

bool ensure_private_dir(const char* path) {
    std::string hp = hostpath(path);
    while (hp.size() > 1 && hp.back() == '/') hp.pop_back();
    if (hp.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (!make_parents(hp)) return fail_errno();
    // An existing entry of any kind passes here; the lstat below decides whether it will do.
    if (::mkdir(hp.c_str(), 0700) != 0 && errno != EEXIST) return fail_errno();
    struct stat st;
    // lstat looks at the entry itself, where stat would follow a link and report its target.
    if (lstat(hp.c_str(), &st) != 0) return fail_errno();
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        // A link, a file or another user's folder is never taken for ours.
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The mask takes in the setuid, setgid and sticky bits, so a folder with one of those set is
    // also brought to plain 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(hp.c_str(), 0700) != 0) return fail_errno();
    return true;
}

}  // namespace win32

DWORD GetTempPathA(DWORD size, LPSTR buf) {
    std::string dir = win32::cache_dir() + "/tmp";
    if (!win32::ensure_private_dir(dir)) return 0;
    return win32::copy_out(dir + "/", buf, size);
}

UINT GetTempFileNameA(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR buf) {
    if (!dir || !buf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string base = dir;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
    // Only the low 16 bits go into the name, in upper-case hex without padding: prefix "abcd" and
    // number 0x1A2B give "abc1A2B.TMP".
    auto name_for = [&](UINT n) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
        return base + pre + hex + ".TMP";
    };
    if (unique != 0) {
        std::string name = name_for(unique);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(buf, name.c_str(), name.size() + 1);
        return unique & 0xFFFF;
    }
    // Starts at a varying number and wraps within 16 bits, so the loop tries each number once
    // before giving up.
    UINT start = (static_cast<UINT>(getpid()) ^ static_cast<UINT>(std::rand())) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT n = ((start + i) & 0xFFFF);
        // 0 is the failure answer, so it can't serve as a file's number.
        if (n == 0) continue;
        std::string name = name_for(n);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::string hp = win32::hostpath(name);
        // O_EXCL makes the test for a free name and its creation one step, so two programs can't
        // both get the same file.
        int fd = ::open(hp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            std::memcpy(buf, name.c_str(), name.size() + 1);
            return n;
        }
        // Only a taken name is worth another try; other errors, such as a missing folder, end the
        // search.
        if (errno != EEXIST) {
            win32::fail_errno();
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path) {
    if (!path) return E_INVALIDARG;
    std::string dir;
    // The low byte selects the folder; flags such as CSIDL_FLAG_CREATE lie above it.
    switch (csidl & 0xFF) {
    case CSIDL_PERSONAL: dir = win32::documents_dir(); break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA: dir = win32::config_dir(); break;
    case CSIDL_INTERNET_CACHE: dir = win32::cache_dir(); break;
    case CSIDL_PROFILE: dir = win32::home_dir(); break;
    default: return E_INVALIDARG;
    }
    if (dir.size() >= MAX_PATH) return E_FAIL;
    if (csidl & CSIDL_FLAG_CREATE) {
        // The added "/" makes the loop reach the last component as well as its parents.
        std::string p = dir + "/";
        std::string::size_type pos = 1;
        while ((pos = p.find('/', pos)) != std::string::npos) ::mkdir(p.substr(0, pos++).c_str(), 0700);
    }
    std::memcpy(path, dir.c_str(), dir.size() + 1);
    return S_OK;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buf, DWORD size) {
    const char* v = name ? std::getenv(name) : nullptr;
    if (!v) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return win32::copy_out(v, buf, size);
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
    if (!name || !name[0] || std::strchr(name, '=')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // An empty value sets the variable to empty text; only null removes it.
    int rc = value ? ::setenv(name, value, 1) : ::unsetenv(name);
    return rc == 0 ? TRUE : win32::fail_errno();
}
