// cezcurl: the handle, the request settings and proxy authentication.
#include "link/net/ezcurl.h"

#include <cstring>

#include "textutil/dlog.h"
#include "textutil/strings.h"

cezcurl::cezcurl() noexcept = default;

// Destroying the object ends its transfers' resources too, so an early
// return of a caller leaks neither the handle nor the form.
cezcurl::~cezcurl() {
    cleanup();
    clearform();
    clearheaders();
}

int cezcurl::setcode(CURLcode rc) noexcept {
    curlrc = static_cast<int>(rc);
    return rc == CURLE_OK ? 0 : -1;
}

int cezcurl::needhandle() noexcept {
    if (curl) return 0;
    curlrc = CURLE_BAD_FUNCTION_ARGUMENT;
    return -1;
}

int cezcurl::init() noexcept {
    url[0] = '\0';
    errtext[0] = '\0';
    capath[0] = '\0';
    // A handle already made is set back to libcurl's defaults and kept: it
    // holds the certificate store read from the CA file and the TLS
    // sessions of earlier transfers, which a new handle would read and
    // negotiate again (tens of milliseconds a transfer).
    if (curl)
        curl_easy_reset(curl);
    else
        curl = curl_easy_init();
    if (!curl) return -1;
    // No connection is kept after its transfer (perform drops the one an
    // NTLM handshake left open): libcurl sends a request again when a kept
    // connection closes before any answer, and a command must never reach
    // the server twice. Within a transfer an authentication round still
    // goes over its connection, as NTLM needs.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // Every handle: no signals, HTTP/1.1 (the header record reads only
    // HTTP/1.x status lines), http and https only, and no proxy from the
    // environment: a profile sets one, or the connection is direct.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    return 0;
}

int cezcurl::release() noexcept {
    url[0] = '\0';
    errtext[0] = '\0';
    capath[0] = '\0';
    return 0;
}

int cezcurl::cleanup() noexcept {
    url[0] = '\0';
    errtext[0] = '\0';
    capath[0] = '\0';
    if (curl) curl_easy_cleanup(curl);
    curl = nullptr;
    castore_ = caseen{};
    caasked_ = caseen{};
    return 0;
}

int cezcurl::seturl(const char* text) noexcept {
    strncpyz(url, text);
    if (needhandle() == 0 && setcode(curl_easy_setopt(curl, CURLOPT_URL, url)) == 0) {
        // A redirect never leaves https for http.
        const char* redir = stricmpn(url, "https:", 6) == 0 ? "https" : "http,https";
        setcode(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redir));
    }
    return 0;
}

int cezcurl::setproxy(const char* text) noexcept {
    strncpyz(proxy, text);
    if (needhandle() == 0) setcode(curl_easy_setopt(curl, CURLOPT_PROXY, proxy));
    return 0;
}

int cezcurl::setlogin() noexcept {
    if (needhandle() != 0) return -1;
    if (setcode(curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyuser)) != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxypass));
}

int cezcurl::setproxyuserpwd(const char* text) noexcept {
    if (!text) text = "";
    const char* colon = std::strchr(text, ':');
    if (!colon) return setproxyuserpwd(text, "");
    char user[kProxyLogin];
    long n = colon - text;
    if (n > kProxyLogin - 1) n = kProxyLogin - 1;
    std::memcpy(user, text, static_cast<std::size_t>(n));
    user[n] = '\0';
    return setproxyuserpwd(user, colon + 1);
}

int cezcurl::setproxyuserpwd(const char* user, const char* password) noexcept {
    strncpyz(proxyuser, user);
    strncpyz(proxypass, password);
    setlogin();
    return 0;
}

namespace {

struct authname {
    const char* name;
    unsigned long auth;
};

// The methods by name (compared ignoring case). "DIGEST" means any method
// the proxy offers; Negotiate and Kerberos fall back to NTLM.
constexpr authname kAuthNames[] = {
    {"NTLM", CURLAUTH_NTLM},
    {"BASIC", CURLAUTH_BASIC},
    {"DIGEST", CURLAUTH_ANY},
    {"Negotiate", CURLAUTH_NEGOTIATE | CURLAUTH_NTLM},
    {"kerberos", CURLAUTH_NEGOTIATE | CURLAUTH_NTLM},
    {"ANY", CURLAUTH_ANY},
};

}  // namespace

int cezcurl::setauthtype(const char* name) noexcept {
    dlog("cezcurl::setauthtype %s", name ? name : "null");
    if (!name) return 0;
    for (const authname& a : kAuthNames) {
        if (!strieq(name, a.name)) continue;
        setlogin();
        if (needhandle() == 0) setcode(curl_easy_setopt(curl, CURLOPT_PROXYAUTH, a.auth));
        break;
    }
    return 0;
}

int cezcurl::setpeerverify(long flag) noexcept {
    dlog("cezcurl::setpeerverify(isverify %ld)", flag);
    if (needhandle() != 0) return -1;
    bool peer = setcode(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, flag)) == 0;
    return setcode(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, (peer && flag) ? 2L : 0L));
}

int cezcurl::setconntimeout(long seconds) noexcept {
    if (needhandle() != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds));
}

int cezcurl::settimeout(long seconds) noexcept {
    if (needhandle() != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds));
}

int cezcurl::setminbytesdwnld(long nbytes) noexcept {
    dlog("cezcurl::setminbytesdwnld(nbytes[%ld])", nbytes);
    if (needhandle() != 0) return -1;
    if (nbytes <= 0) {
        // No limit: libcurl checks the speed only with both values set.
        setcode(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 0L));
        return setcode(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 0L));
    }
    if (setcode(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, nbytes)) != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowspeedtime)));
}

int cezcurl::seterrbuf() noexcept {
    if (needhandle() != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errtext));
}

int cezcurl::setprogressfn(curl_xferinfo_callback fn) noexcept {
    if (needhandle() != 0) return -1;
    if (setcode(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L)) != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, fn));
}

int cezcurl::setprogressdata(void* data) noexcept {
    if (needhandle() != 0) return -1;
    return setcode(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, data));
}
