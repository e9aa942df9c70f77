// cwebtask: the common pattern of a post, reply-file names, the worker
// address and the downloader's status callback.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "link/net/connguide.h"
#include "link/net/scanfile.h"
#include "link/net/webtask.h"
#include "streams/cfh.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/clock.h"
#include "win32/files.h"
#include "win32/ui.h"

// Carries one request from form to reply and turns a failed one into text for the user. post()
// brackets the transfer with the downloader's init and fini and hands it errorlog with this object
// as context. errorlog gets either the path of an error reply, whose values go into the session
// record, or a log line, of which a "$Error" one becomes a connection message. errorreply is set
// on that path, so its value belongs to the latest post.
cwebtask::cwebtask(cuser& user, cdownloader& dl) noexcept : user_(user), dl_(dl) {}

// The session around one transfer; the reply name is deleted first.
int cwebtask::post(const char* dest, const char* url, const form& f, int mode) noexcept {
    dl_.init();
    // A file left under this name could otherwise be read as the answer to this request.
    win32::unlink(dest);
    // Reset before the transfer, because errorlog may set it while download runs; a reset
    // afterwards would lose the news that a box was already shown.
    errorreply = 0;
    const int r = dl_.download(dest, url, f.parts, f.n, &cwebtask::errorlog, this, mode);
    dl_.fini();
    return r;
}

void cwebtask::pathf(char* dst, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(dst, kPath, fmt, ap);
    va_end(ap);
}

int cwebtask::tempdir(char* dst) noexcept {
    dst[0] = '\0';
    if (dl_.gethost().tempdir(dst, kPath) != 0) dst[0] = '\0';
    // The host may end the folder with a separator; names add their own.
    std::size_t n = std::strlen(dst);
    while (n > 1 && (dst[n - 1] == '/' || dst[n - 1] == '\\')) dst[--n] = '\0';
    // "/tmp//" has become "/tmp" here, while a lone "/" stays because the loop stops at length 1.
    return dst[0] ? 0 : -1;
}

char* cwebtask::mktmpname(char* dst, int size, const char* folder, const char* prefix,
                          const char* ext) noexcept {
    if (!dst || size <= 0) return dst;
    auto n = static_cast<std::int32_t>(win32::tickcount());
    for (;;) {
        std::snprintf(dst, static_cast<std::size_t>(size), "%s\\%s%08ld%s%s", folder ? folder : "",
                      prefix ? prefix : "", static_cast<long>(n), ext ? "." : "", ext ? ext : "");
        if (win32::access(dst, F_OK) != 0) return dst;
        // The step is made unsigned, since signed overflow is undefined: 2147483647 is followed by
        // -2147483648, which the format prints with its sign.
        n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
    }
}

int cwebtask::getworkerurl(char* dst, int size) noexcept {
    if (!dst || size <= 0) return -1;
    char scheme[16] = "";
    dl_.gethost().workerscheme(user_.getworker(), scheme, sizeof scheme);
    char url[kPath];
    // A worker address cut short could name another host: none then.
    const int written =
        std::snprintf(url, sizeof url, "%s://%s/divuro/bin/sr.php", scheme, user_.getworker());
    // snprintf returns the length the whole text needs without its terminator, so with size 1024
    // an address of 1,023 characters passes and one of 1,024 is refused.
    if (written >= static_cast<int>(sizeof url) || written >= size) {
        dst[0] = 0;
        return -1;
    }
    strncpyz(dst, url, size);
    return 0;
}

// The write test: a file made and deleted in the folder; -1 with the
// message box when it cannot be made.
int cwebtask::writetest(const char* folder) noexcept {
    char probe[kPath];
    std::snprintf(probe, sizeof probe, "%s\\tmp012.txt", folder);
    // Mode "w" empties an existing tmp012.txt and the unlink below removes it, so the name must
    // stay reserved for this test.
    std::FILE* f = win32::fopen(probe, "w");
    if (f) {
        std::fclose(f);
        win32::unlink(probe);
        return 0;
    }
    char text[kPath + 100];
    std::snprintf(text, sizeof text, "Cannot save file to [%s]\nDoes not have write access.", folder);
    dlog("%s", text);
    if (dl_.gethost().maymessage()) MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return -1;
}

namespace {

// An error reply into the session record; the box when the program has a
// main window.
int readerrorreply(cwebtask& w, const char* path) noexcept {
    cab::cfh fh;
    cscanfile sc(fh, path);
    if (sc.open() != 0) {
        dlog("File open fail [%s]", path);
        return -1;
    }
    if (!sc.hasmarkers("DATA0", "DATA2")) {
        dlog("Incomplete file ");
        sc.close();
        return -23;
    }
    cuser& u = w.user();
    // As wide as the record's longest field, message, and reused for each key. getvalue leaves it
    // untouched when a key is missing, so its result must be tested before value[0], or the
    // previous key's text would be stored.
    char value[cuser::kMessage];
    if (sc.getvalue(value, "STATUS", 1)) dlog("STATUS %s", value);
    if (sc.getvalue(value, "uid", 1) && value[0]) u.setuid(value);
    if (sc.getvalue(value, "rstatus", 1) && value[0]) u.setstatus(value);
    if (sc.getvalue(value, "message", 1) && value[0]) {
        u.setmessage(value);
        strncpyz(w.lastsrvmsg, value);
        w.errorreply = 1;
        char title[cuser::kErrtitle] = "";
        sc.getvalue(title, "errtitle", 1);
        if (w.downloader().gethost().maymessage()) {
            w.errorreply = 2;
            if (title[0]) {
                u.seterrtitle(title);
                char caption[cuser::kErrtitle + 20];
                std::snprintf(caption, sizeof caption, "Merovanix - %s", title);
                MessageBoxA(nullptr, w.lastsrvmsg, caption, MB_OK | MB_ICONSTOP);
            } else {
                MessageBoxA(nullptr, w.lastsrvmsg, nullptr, MB_OK);
            }
        }
        // value still holds the message because the title was read into its own buffer.
        if (stristr(value, "multiple login")) cwebtask::multiplelogin = 1;
    }
    if (sc.getvalue(value, "servertime", 1) && value[0]) u.setservertime(value);
    sc.close();
    return 0;
}

}  // namespace

int cwebtask::errorlog(void* ctx, const char* text) noexcept {
    if (!ctx || !text) return 0;
    auto& w = *static_cast<cwebtask*>(ctx);
    dlog("%s", text);
    if (text[0] && win32::access(text, F_OK) == 0) return readerrorreply(w, text);
    if (std::strstr(text, "$Error")) {
        const cezcurl& ez = w.dl_.ez;
        char err[cezcurl::kErr + 2] = "";
        if (ez.errtext[0]) std::snprintf(err, sizeof err, "%s\n", ez.errtext);
        char http[300] = "";
        // Status 404 with the text "Not Found" gives "Not Found[HTTP Status: 404]"; with 200 this
        // part stays empty.
        if (ez.hinfo.status != 200)
            std::snprintf(http, sizeof http, "%s[HTTP Status: %d]", ez.hinfo.statustext, ez.hinfo.status);
        char msg[cuser::kMessage];
        std::snprintf(msg, sizeof msg,
                      "Failed to connect to Merovanix Servers\n\nTechnical Details :\nURL - '%s'\n%s%s",
                      ez.url, err, http);
        w.user_.setmessage(msg);
    }
    return 0;
}
