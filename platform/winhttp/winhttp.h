#pragma once
// The WinHTTP calls the program makes: a session handle and the user's proxy
// configuration. Texts are wide (WCHAR) and allocated with GlobalAlloc; the
// caller frees each non-null text with GlobalFree.
#include "win32/types.h"
#include "win32/ui.h"
#include "winhttp/wide.h"

typedef LPVOID HINTERNET;

#define WINHTTP_ACCESS_TYPE_DEFAULT_PROXY 0
#define WINHTTP_ACCESS_TYPE_NO_PROXY 1
#define WINHTTP_ACCESS_TYPE_NAMED_PROXY 3
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#define WINHTTP_NO_PROXY_NAME nullptr
#define WINHTTP_NO_PROXY_BYPASS nullptr
#define WINHTTP_AUTOPROXY_AUTO_DETECT 0x00000001
#define WINHTTP_AUTOPROXY_CONFIG_URL 0x00000002
#define WINHTTP_AUTO_DETECT_TYPE_DHCP 0x00000001
#define WINHTTP_AUTO_DETECT_TYPE_DNS_A 0x00000002
#define ERROR_WINHTTP_INVALID_URL 12005L
#define ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT 12166L
#define ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT 12167L
#define ERROR_WINHTTP_AUTODETECTION_FAILED 12180L

struct WINHTTP_CURRENT_USER_IE_PROXY_CONFIG {
    BOOL fAutoDetect;
    LPWSTR lpszAutoConfigUrl;
    LPWSTR lpszProxy;
    LPWSTR lpszProxyBypass;
};
struct WINHTTP_AUTOPROXY_OPTIONS {
    DWORD dwFlags;
    DWORD dwAutoDetectFlags;
    LPCWSTR lpszAutoConfigUrl;
    LPVOID lpvReserved;
    DWORD dwReserved;
    BOOL fAutoLogonIfChallenged;
};
struct WINHTTP_PROXY_INFO {
    DWORD dwAccessType;
    LPWSTR lpszProxy;
    LPWSTR lpszProxyBypass;
};

// A session handle; the agent is kept, nothing is connected. Null with
// ERROR_INVALID_PARAMETER for an unknown access type.
HINTERNET WinHttpOpen(LPCWSTR agent, DWORD access_type, LPCWSTR proxy, LPCWSTR bypass, DWORD flags);
BOOL WinHttpCloseHandle(HINTERNET h);
// Runs the proxy auto-config script that options name (see winhttp/pac.h)
// for url. Success: WINHTTP_ACCESS_TYPE_NAMED_PROXY with the proxy list
// ("host:port;https://host:port;socks4://host:port", in the script's
// order, up to its first DIRECT), or WINHTTP_ACCESS_TYPE_NO_PROXY with an
// empty proxy text when the script answers DIRECT first. FALSE for a bad
// handle or missing arguments; ERROR_WINHTTP_AUTODETECTION_FAILED without
// a script address (discovery is not offered);
// ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT when the script cannot be read;
// ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT when it fails, overruns its budget or
// answers nothing usable. Each answer and each failure is logged once per
// script address (credentials left out), a failure with its reason and
// "using a direct connection".
BOOL WinHttpGetProxyForUrl(HINTERNET session, LPCWSTR url, WINHTTP_AUTOPROXY_OPTIONS* options,
                           WINHTTP_PROXY_INFO* info);
// The desktop's proxy settings (see winhttp/proxy.h), with credentials
// stripped: the proxy text is "host:port" when http and https share one
// proxy, else "http=h:p;https=h:p" (a part only for the protocols that have
// one); the bypass list is ";"-separated. Texts that are not set are null.
BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* config);
