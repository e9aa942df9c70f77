// The installed host, the built-in basichost and libcurl's process set-up.
#include "link/net/host.h"

#include <curl/curl.h>

#include "textutil/strings.h"
#include "win32/folders.h"

namespace mx::link {

namespace {

host* g_host = nullptr;

basichost& builtin() noexcept {
    static basichost h;
    return h;
}

}  // namespace

int basichost::tempdir(char* buf, int size) {
    char path[1024];
    DWORD n = GetTempPathA(sizeof path, path);
    if (n == 0 || n >= sizeof path) return -1;
    strncpyz(buf, path, size);
    return 0;
}

int basichost::storedprofile(const char*, char*, int) { return -1; }

void basichost::firstprofile(char* buf, int size) { strncpyz(buf, "", size); }

int basichost::proxyforurl(char* buf, int size, const char*) {
    // A host without a script engine of its own: a direct connection.
    strncpyz(buf, "", size);
    return 0;
}

void basichost::probesites(char* primary, int psize, char* fallback, int fsize) {
    strncpyz(primary, "probe.merovanix.invalid", psize);
    strncpyz(fallback, "probe2.merovanix.invalid", fsize);
}

// A worker of a deployment whose access points use https gets https: the
// posts to it carry the password.
void basichost::workerscheme(const char*, char* buf, int size) {
    char product[200] = "", address[2000] = "";
    const bool http =
        curpoint(product, sizeof product, address, sizeof address) == 0 && stricmpn(address, "http:", 5) == 0;
    strncpyz(buf, http ? "http" : "https", size);
}

void basichost::articleserver(char* buf, int size) { strncpyz(buf, "", size); }

void sethost(host* h) noexcept { g_host = h; }

host& gethost() noexcept { return g_host ? *g_host : builtin(); }

void global_init() noexcept {
    // A function-local static is made once, also when threads race.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

}  // namespace mx::link
