// cdownloader: the connection probe, the default status callback and the
// process's one downloader.
#include <cstdio>

#include "link/net/downloader.h"
#include "textutil/dlog.h"
#include "win32/files.h"

// Tests the connection by fetching a small icon over https through the ordinary download call. The
// second site the host names is tried only after the first fails, and the result is that of the
// last attempt.
int cdownloader::checkconnection(statuscb cb, void* ctx) noexcept {
    char tmp[1024];
    // With no temp directory the prefix is empty and the path becomes "\trial.ico".
    if (host_->tempdir(tmp, sizeof tmp) != 0) tmp[0] = '\0';
    char dest[1100];
    std::snprintf(dest, sizeof dest, "%s\\trial.ico", tmp);
    char primary[300] = "", fallback[300] = "";
    host_->probesites(primary, sizeof primary, fallback, sizeof fallback);
    char url[400];
    std::snprintf(url, sizeof url, "https://%s/favicon.ico", primary);
    int r = download(dest, url, nullptr, cb, ctx, 99);
    if (r != 0) {
        std::snprintf(url, sizeof url, "https://%s/favicon.ico", fallback);
        r = download(dest, url, nullptr, cb, ctx, 99);
    }
    // Only the result matters, so the fetched icon is deleted.
    if (r == 0) win32::unlink(dest);
    return r;
}

int cdownloader::errorlog(void*, const char* text) noexcept {
    dlog("%s", text ? text : "");
    return 0;
}

cdownloader& getdownloader() noexcept {
    static cdownloader d;
    return d;
}
