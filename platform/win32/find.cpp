/*
 * Lists a folder through Windows-style find handles. FindFirstFileA splits the pattern at its last
 * slash, reads the folder once and keeps the matching names, sorted, behind a handle;
 * FindNextFileA walks that list and FindClose ends the search. The names are thus a snapshot,
 * while attributes, size and times are read only when an entry is returned.
 */
#include "win32/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "win32/files.h"
#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/path.h"
#include "win32/wintime.h"

namespace win32 {
namespace {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Greedy matcher with one back-track point: linear in practice, the same
// answers as the recursive definition.
bool match(const char* p, const char* n) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            // The star first stands for nothing; resume marks where the name continues after it.
            star = p++;
            resume = n;
        } else if (*p == '?' || (*p && lower(*p) == lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            // On a mismatch the latest star takes one more character. With "*ab" and "aab", 'b'
            // fails against the second 'a', resume moves to 1, and "ab" then matches the rest.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

struct find_object : kobject {
    std::string dir;
    std::vector<std::string> names;
    std::size_t next = 0;
};

bool fill(const find_object& f, const std::string& name, LPWIN32_FIND_DATAA data) {
    std::string full = f.dir + "/" + name;
    struct ::stat st;
    // stat fails on a dangling link; lstat then describes the link itself, so it is still listed.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return false;
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = attributes_of(st, name.c_str());
    data->ftLastWriteTime = filetime_from_unix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    data->ftLastAccessTime = filetime_from_unix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    // st_ctim is the time of the last inode change; it fills the creation field.
    data->ftCreationTime = filetime_from_unix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    auto size = static_cast<std::uint64_t>(S_ISDIR(st.st_mode) ? 0 : st.st_size);
    // A size of 5368709120 bytes gives high 1 and low 1073741824.
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    // Copies the terminating null too. The length fits because FindFirstFileA drops names of
    // MAX_PATH or more bytes.
    std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
    return true;
}

bool next_entry(find_object& f, LPWIN32_FIND_DATAA data) {
    // An entry removed since the folder was read makes fill fail and is skipped; next advances
    // either way.
    while (f.next < f.names.size())
        if (fill(f, f.names[f.next++], data)) return true;
    return false;
}

}  // namespace

bool wildmatch_name(const char* pattern, const char* name) noexcept {
    if (!pattern || !name) return false;
    // Taken as "everything", including names without a dot, which the matcher would refuse.
    if (std::strcmp(pattern, "*.*") == 0) return true;
    if (match(pattern, name)) return true;
    // "x.*" also matches "x": the extension may be empty.
    std::size_t len = std::strlen(pattern);
    if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && !std::strchr(name, '.')) {
        std::string head(pattern, len - 2);
        return match(head.c_str(), name);
    }
    return false;
}

}  // namespace win32

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    std::string text;
    if (!pattern || !data || !win32::hostpath_text(pattern, &text) || text.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string::size_type cut = text.find_last_of('/');
    std::string dir = cut == std::string::npos ? "." : (cut == 0 ? "/" : text.substr(0, cut));
    std::string pat = cut == std::string::npos ? text : text.substr(cut + 1);
    if (pat.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto f = std::make_shared<win32::find_object>();
    f->dir = win32::hostpath(dir);
    DIR* d = opendir(f->dir.c_str());
    if (!d) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : win32::error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    while (dirent* e = readdir(d)) {
        if (std::strlen(e->d_name) >= MAX_PATH) continue;  // not representable in the record
        if (win32::wildmatch_name(pat.c_str(), e->d_name)) f->names.push_back(e->d_name);
    }
    closedir(d);
    // readdir has no defined order, so the names are sorted without regard to case. A shorter name
    // precedes a longer one it begins, and the plain comparison settles names differing only in
    // case, such as "A" before "a".
    std::sort(f->names.begin(), f->names.end(), [](const std::string& a, const std::string& b) {
        std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            char x = win32::lower(a[i]), y = win32::lower(b[i]);
            if (x != y) return x < y;
        }
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
    // The first record is filled before a handle exists, so a search without results leaves none
    // to close.
    if (!win32::next_entry(*f, data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = win32::handle_new(f);
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATAA data) {
    auto f = win32::handle_as<win32::find_object>(h);
    if (!f || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!win32::next_entry(*f, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE h) {
    if (!win32::handle_as<win32::find_object>(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(h);
}
