/*
 * Answers the WinHTTP proxy calls from the desktop's settings and from proxy auto-config scripts,
 * without opening a connection itself. A session is a handle that the script lookup checks before
 * anything else; the desktop query needs none. The lookup narrows its wide arguments to UTF-8,
 * fetches and runs the script, turns the answer into a proxy list and widens that for the caller.
 * Failures come back as FALSE with the last error set, and log lines pass through a shared record
 * of texts already seen, so repeated calls do not repeat them.
 */
#include "winhttp/winhttp.h"

#include <cstring>
#include <memory>
#include <string>

#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/log.h"
#include "winhttp/pac.h"
#include "winhttp/proxy.h"

namespace {

struct session : win32::kobject {
    std::u16string agent;
    DWORD access = WINHTTP_ACCESS_TYPE_NO_PROXY;
};

// A wide copy of a byte text in a GlobalAlloc block (freed by the caller
// with GlobalFree); null for an empty text or no memory.
LPWSTR global_wide(const std::string& s, bool keep_empty = false) {
    if (s.empty() && !keep_empty) return nullptr;
    // The count includes the terminator. A kept empty text needs just that one WCHAR, which
    // GMEM_ZEROINIT already supplies.
    int n = s.empty() ? 1 : MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    if (n <= 0) return nullptr;
    auto* w = static_cast<LPWSTR>(
        GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<std::size_t>(n) * sizeof(WCHAR)));
    if (!w) return nullptr;
    if (!s.empty()) MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w, n);
    return w;
}

// Null and empty both give an empty string. The text is measured first, then converted into a
// buffer of that size.
std::string narrow(LPCWSTR w) {
    if (!w || !*w) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    // n counts the terminator, which must not stay inside the std::string.
    s.resize(static_cast<std::size_t>(n - 1));
    return s;
}

// An address for the log: "user:password@" goes.
std::string without_credentials(std::string url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find('/', start);
    std::size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at != std::string::npos && at >= start) url.erase(start, at + 1 - start);
    return url;
}

}  // namespace

HINTERNET WinHttpOpen(LPCWSTR agent, DWORD access_type, LPCWSTR, LPCWSTR, DWORD) {
    if (access_type != WINHTTP_ACCESS_TYPE_DEFAULT_PROXY && access_type != WINHTTP_ACCESS_TYPE_NO_PROXY &&
        access_type != WINHTTP_ACCESS_TYPE_NAMED_PROXY &&
        access_type != WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto s = std::make_shared<session>();
    if (agent) s->agent = agent;
    s->access = access_type;
    HANDLE h = win32::handle_new(s);
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

BOOL WinHttpCloseHandle(HINTERNET h) {
    // The type is checked first, so a handle that is not a session is refused without being
    // dropped.
    if (!win32::handle_as<session>(h) || !win32::handle_drop(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WinHttpGetProxyForUrl(HINTERNET h, LPCWSTR url, WINHTTP_AUTOPROXY_OPTIONS* options,
                           WINHTTP_PROXY_INFO* info) {
    if (!win32::handle_as<session>(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!url || !*url || !options || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(options->dwFlags & WINHTTP_AUTOPROXY_CONFIG_URL) || !options->lpszAutoConfigUrl ||
        !*options->lpszAutoConfigUrl) {
        // Discovery of a script (WPAD) is not offered: the callers name one.
        if (win32::proxy_detail::script_first_seen("(automatic detection)"))
            win32::logf("proxy auto-detection is not supported; using a direct connection");
        SetLastError(ERROR_WINHTTP_AUTODETECTION_FAILED);
        return FALSE;
    }
    const std::string address = narrow(options->lpszAutoConfigUrl);
    // Only for the log and its keys; the script is fetched with the full address.
    const std::string shown = without_credentials(address);
    const std::string target = narrow(url);
    const win32::pac_limits limits;
    std::string text, answer, why, list;
    DWORD error = 0;
    // Each step needs the output of the one before, so the chain stops at the first failure, with
    // why and error describing that step.
    if (!win32::pac_script(address, limits, &text, &why)) {
        why = "cannot be read: " + why;
        error = ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT;
    } else if (!win32::pac_run(text, target, win32::pac_host(target), limits, &answer, &why)) {
        error = ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    } else if (!win32::pac_winhttp_list(answer, &list)) {
        why = "answered \"" + answer + "\", which names neither a proxy nor DIRECT";
        error = ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    }
    if (error) {
        // The reason is part of the key, so the same script failing in another way is logged
        // again.
        if (win32::proxy_detail::script_first_seen(shown + " failed " + why))
            win32::logf("proxy auto-config script %s %s; using a direct connection", shown.c_str(),
                        why.c_str());
        // Set after logging, so that nothing done there can replace the code the caller reads.
        SetLastError(error);
        return FALSE;
    }
    // The key holds the target too: a script gets one line for each different pair of address and
    // list.
    if (win32::proxy_detail::script_first_seen(shown + " names " + list + " for " + target))
        win32::logf("proxy auto-config script %s answers \"%s\" for %s", shown.c_str(), answer.c_str(),
                    without_credentials(target).c_str());
    // An empty list is a success here and means a direct connection; info is written on this path
    // only.
    info->dwAccessType = list.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    // Keeps an empty text as an allocated block, so the caller has one to free for a direct answer
    // as well.
    info->lpszProxy = global_wide(list, true);
    info->lpszProxyBypass = nullptr;
    return TRUE;
}

BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config) {
    if (!config) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    win32::proxy_config c = win32::discover_proxy();
    config->fAutoDetect = c.auto_detect ? TRUE : FALSE;
    // Each text gets a block of its own, to be freed separately; an empty setting gives null, as
    // keep_empty is off.
    config->lpszAutoConfigUrl = global_wide(c.script);
    config->lpszProxy = global_wide(c.proxy);
    config->lpszProxyBypass = global_wide(c.bypass);
    return TRUE;
}
