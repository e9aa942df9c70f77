// The proxy that a proxy auto-configuration script names for the maker's
// web site.
#include "shared/frameutil.h"
#include "textutil/strings.h"
#include "winhttp/winhttp.h"

namespace {

// A placeholder under a reserved domain until the deployment sets the
// maker's address.
constexpr char kPlaceholder[] = "http://www.merovanix.invalid/";
char maker[256] = "http://www.merovanix.invalid/";

// The text as a wide text (at most n-1 units); false when it cannot be
// converted.
bool widen(const char* text, WCHAR* out, int n) noexcept {
    if (MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, out, n) > 0) return true;
    out[0] = 0;
    return false;
}

}  // namespace

void setmakeraddress(const char* address) noexcept { strncpyz(maker, address ? address : kPlaceholder); }

const char* makeraddress() noexcept { return maker; }

int getproxyforurl(char* dst, int size, const char* scripturl) noexcept {
    WCHAR agent[256];
    WCHAR script[2048];
    if (!widen(maker, agent, 256)) return -1;
    HINTERNET session =
        WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session) return -1;
    int rc = -1;
    WINHTTP_AUTOPROXY_OPTIONS options{};
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    options.fAutoLogonIfChallenged = FALSE;
    WINHTTP_PROXY_INFO info{};
    if (widen(scripturl ? scripturl : "", script, 2048)) {
        options.lpszAutoConfigUrl = script;
        if (WinHttpGetProxyForUrl(session, agent, &options, &info)) {
            if (dst && size > 0) {
                char list[4096] = {};
                if (info.lpszProxy && WideCharToMultiByte(CP_THREAD_ACP, 0, info.lpszProxy, -1, list,
                                                          sizeof list, nullptr, nullptr) <= 0)
                    list[0] = 0;
                strncpyz(dst, list, size);
            }
            rc = 0;
        }
        if (info.lpszProxy) GlobalFree(info.lpszProxy);
        if (info.lpszProxyBypass) GlobalFree(info.lpszProxyBypass);
    }
    WinHttpCloseHandle(session);
    return rc;
}
