/*
 * Turns a text into something the desktop may open, or into an error code. ShellExecuteA hands its
 * text to shell_open_decision, and only a 0 from there sends the resulting target on to the opener
 * held in win32::ui(). xdg_open starts such a target as a separate process. url_encode and
 * build_url stand apart from that path and assemble the addresses that callers want opened.
 */
#include "win32/shellexec.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/path.h"
#include "win32/process.h"
#include "win32/ui.h"

namespace win32 {
namespace {

// Only s is folded to lower case, so prefix must be given in lower case. A shorter s stops at its
// terminator, which differs from the prefix letter.
bool starts_ci(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix) {
        char a = (*s >= 'A' && *s <= 'Z') ? static_cast<char>(*s - 'A' + 'a') : *s;
        if (a != *prefix) return false;
    }
    return true;
}

// "scheme:" at the start (letters, digits, "+-." after a letter, two or
// more characters, so a drive letter is not a scheme).
bool has_scheme(const char* s) {
    if (!((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))) return false;
    const char* p = s + 1;
    while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '+' ||
           *p == '-' || *p == '.')
        ++p;
    // "C:\\x" has its colon at offset 1 and is no scheme; "file:" has it at 4 and is one.
    return *p == ':' && p - s >= 2;
}

}  // namespace

// The tests run from address to scheme to disk, and *target is written only when the answer is 0.
int shell_open_decision(const char* verb, const char* file, std::string* target) {
    // A null or empty verb counts as "open"; the comparison is case-sensitive, so "Open" is
    // refused.
    if (verb && verb[0] && std::strcmp(verb, "open") != 0) return SE_ERR_ACCESSDENIED;
    if (!file || !file[0]) return SE_ERR_FNF;
    if (starts_ci(file, "http://") || starts_ci(file, "https://")) {
        // An address with control characters or blanks is not passed on.
        for (const char* p = file; *p; ++p)
            if (static_cast<unsigned char>(*p) <= ' ' || *p == 0x7f) return SE_ERR_ACCESSDENIED;
        *target = file;
        return 0;
    }
    // Must follow the http test, because "http:" is a scheme too.
    if (has_scheme(file)) return SE_ERR_ACCESSDENIED;  // file:, mailto:, javascript: ...
    std::string hp = hostpath(file);
    struct stat st;
    if (hp.empty() || ::stat(hp.c_str(), &st) != 0) return SE_ERR_FNF;
    // Folders skip these tests: their execute bits mean that they may be entered. A file with mode
    // 0755 is refused, one with 0644 goes on to the suffix test.
    if (!S_ISDIR(st.st_mode)) {
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) return SE_ERR_ACCESSDENIED;
        static const char* const kRefused[] = {".exe", ".bat",     ".cmd", ".com",
                                               ".sh",  ".desktop", ".jar", ".py"};
        for (const char* ext : kRefused) {
            std::size_t n = std::strlen(ext);
            if (hp.size() >= n && name_ieq(hp.c_str() + hp.size() - n, ext)) return SE_ERR_ACCESSDENIED;
        }
    }
    // "docs/a.txt" under "/home/u" becomes "/home/u/docs/a.txt". The leading slash also keeps a
    // file name such as "-x" from being refused by xdg_open.
    if (hp[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) return SE_ERR_FNF;
        hp = std::string(cwd) + "/" + hp;
        std::free(cwd);
    }
    *target = hp;
    return 0;
}

bool xdg_open(const char* target) {
    // A leading "-" would be read by xdg-open as an option.
    if (!target || !target[0] || target[0] == '-') return false;
    spawn_options opt;
    opt.new_session = true;
    HANDLE h = spawn({"xdg-open", target}, opt);
    if (!h) return false;
    CloseHandle(h);  // reaped when it ends
    return true;
}

std::string url_encode(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15; byte 0xE9 gives "%E9", a blank "%20".
    for (unsigned char c : value) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string build_url(const std::string& base,
                      const std::vector<std::pair<std::string, std::string>>& query) {
    std::string out = base;
    char sep = base.find('?') == std::string::npos ? '?' : '&';
    // A base ending in "?" or "&" already has its separator, so the first pair follows directly:
    // "a?" and x=1 give "a?x=1".
    if (sep == '&' && !base.empty() && (base.back() == '?' || base.back() == '&')) sep = '\0';
    for (const auto& [name, value] : query) {
        if (sep) out.push_back(sep);
        out += name;
        out.push_back('=');
        out += url_encode(value);
        sep = '&';
    }
    return out;
}

}  // namespace win32

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT) {
    std::string target;
    int rc = win32::shell_open_decision(verb, file, &target);
    if (rc == 0 && !win32::ui().shell_open(target.c_str())) rc = SE_ERR_NOASSOC;
    // 42 is merely a value above 32. On failure the last error takes the code itself (2 or 5), but
    // 31 is reported as ERROR_FILE_NOT_FOUND.
    if (rc == 0)
        rc = 42;
    else
        SetLastError(static_cast<DWORD>(rc == SE_ERR_NOASSOC ? ERROR_FILE_NOT_FOUND : rc));
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(rc));
}
