// cdownloader::download: the attempts through the profiles, the tries of
// each attempt, and what one try sets up.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "link/net/connguide.h"
#include "link/net/credcopy.h"
#include "link/net/downloader.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/path.h"
#include "win32/ui.h"

namespace {

constexpr int kAttempts = 5;
constexpr int kTries = 2;
constexpr int kDefaultConnTimeout = 30;
constexpr int kDefaultTimeout = 300;

constexpr const char* kTimedOut =
    "Download Operation timed out!\nPlease increase the Timeout duration in settings and try again.";

bool ishttps(const char* url) noexcept { return stristr(url, "https:") != nullptr; }

// A connection that broke off mid-way: reset while sending or receiving,
// closed before any reply or before the declared length.
bool brokenoff(int curlrc) noexcept {
    return curlrc == CURLE_PARTIAL_FILE || curlrc == CURLE_GOT_NOTHING || curlrc == CURLE_SEND_ERROR ||
           curlrc == CURLE_RECV_ERROR;
}

// The method to try after a 407, from the proxy's offers.
const char* nextmethod(const char* offers) noexcept {
    if (stristr(offers, "NTLM") || stristr(offers, "Negotiate") || stristr(offers, "kerberos")) return "NTLM";
    if (stristr(offers, "digest")) return "DIGEST";
    if (stristr(offers, "basic")) return "BASIC";
    return "ANY";
}

// A CA bundle is trusted only as a regular file of this user that nobody
// else may write.
bool trustedfile(const std::string& path) noexcept {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

struct cdownloader::attempt {
    const char* dest;
    int mode;
    int count = 1;             // the attempt counter, 1 to 6
    bool ended = false;        // 404, 23, 28 or 42: no further try or attempt
    bool again = false;        // the try asks for one more try
    bool creds = false;        // proxy credentials are in use
    bool scriptnoted = false;  // a script's direct connection was reported
    int lastrc = 0;            // libcurl's code of the last try that ran
    mx::link::connprofile p;
    char method[kName]{};
};

void cdownloader::send(const char* fmt, ...) noexcept {
    char line[kText * 2];
    va_list ap;
    va_start(ap, fmt);
    tu::vsnprintf_c(line, sizeof line, fmt, ap);
    va_end(ap);
    cb_(ctx_, line);
}

int cdownloader::download(const char* dest, const char* url, const char* form, statuscb cb, void* ctx,
                          int mode) noexcept {
    {
        char masked[kForm];
        dlogentr("cdownloader::download(url %s, frmvarguide %.150s)", url ? url : "null",
                 mx::link::maskform(masked, kForm, form));
    }
    if (busy) {
        dlogquit("cdownloader::download %d", -1);
        return -1;
    }
    strncpyz(url_, url);
    strncpyz(form_, form);
    parts_ = nullptr;
    nparts_ = 0;
    return transfer(dest, cb, ctx, mode);
}

int cdownloader::download(const char* dest, const char* url, const mx::link::formpart* parts, int n,
                          statuscb cb, void* ctx, int mode) noexcept {
    {
        char text[kForm];
        char masked[kForm];
        mx::link::formtext(text, kForm, parts, n);
        dlogentr("cdownloader::download(url %s, frmvarguide %.150s)", url ? url : "null",
                 mx::link::maskform(masked, kForm, text));
    }
    if (busy) {
        dlogquit("cdownloader::download %d", -1);
        return -1;
    }
    strncpyz(url_, url);
    form_[0] = '\0';
    parts_ = n > 0 ? parts : nullptr;
    nparts_ = parts_ ? n : 0;
    return transfer(dest, cb, ctx, mode);
}

// The attempts of one transfer, once its url and form are set.
int cdownloader::transfer(const char* dest, statuscb cb, void* ctx, int mode) noexcept {
    busy = 1;
    confirmed = 0;
    connlost = 0;
    timedout = 0;
    const bool owncb = cb && ctx;
    cb_ = owncb ? cb : &cdownloader::errorlog;
    ctx_ = owncb ? ctx : this;
    if (!dest) dest = "";
    openprogress();

    attempt a;
    a.dest = dest;
    a.mode = mode;
    int result = -1;
    for (;;) {
        int r = runattempt(a);
        if (r == 0) {
            // The transfer is done; an error reply goes to the caller first.
            strncpyz(dwnlftype, ez.hinfo.contentype);
            dlog("ez.hinfo.contentype[%s]", dwnlftype);
            if (std::strstr(dwnlftype, "error") && owncb) {
                cb_(ctx_, dest);
                win32::unlink(dest);
                result = -1;
            } else {
                result = 0;
                send("DOWNLOAD$Download Successful with: \"%s\"", a.p.profile);
            }
            ++a.count;
            break;
        }
        ++a.count;
        if (a.ended) {
            // A failed transfer leaves nothing at the destination: no error
            // page, no partial body.
            win32::unlink(dest);
            break;
        }
        if (host_->conntypeinerror())
            send("count:%d CONNERR$Cannot establish connection with: \"%s\" [%s]", a.count, a.p.profile,
                 a.p.type);
        else
            send("count:%d CONNERR$Cannot establish connection with: \"%s\"", a.count, a.p.profile);
        if (a.count > kAttempts) {
            win32::unlink(dest);
            break;
        }
    }

    closeprogress();
    if (mode == 99) {
        if (result == 0) confirmed = 1;
        if (confirmed) {
            if (storedprofiles == 1)
                updateini(curprof, a.method);
            else
                makeconnguide(conndata, a.method);
        }
    }
    if (mode == 1 && result == 0 && win32::access(dest, F_OK) != 0) result = -1;
    connlost = result != 0 && brokenoff(a.lastrc) ? 1 : 0;
    timedout = result != 0 && a.lastrc == CURLE_OPERATION_TIMEDOUT ? 1 : 0;
    if (connlost) dlog("Connection lost: curlrc %d", a.lastrc);
    busy = 0;
    parts_ = nullptr;
    nparts_ = 0;
    dlogquit("cdownloader::download %d", result);
    return result;
}

// One attempt: the profile text, then up to two tries. 0 when the last try
// succeeded; -1 otherwise (a.ended when nothing more may be tried).
int cdownloader::runattempt(attempt& a) noexcept {
    char text[kText];
    text[0] = '\0';
    if (conndata[0])
        strncpyz(text, conndata);
    else if (a.count == 1)
        getconnsetting(text, kText);
    else
        getaltconnsetting(text, kText);
    confirmed = 0;
    {
        char cut[kText], masked[kText];
        strncpyz(cut, text);
        if (char* up = std::strstr(cut, "-upass{")) *up = '\0';
        dlog("Profile Settings %s", mx::link::maskprofile(masked, kText, cut));
    }
    mx::link::readprofile(&a.p, text);
    a.scriptnoted = false;
    if (validateconntype(a.p.type) != 0) {
        dlog("Not Valid Connection Type : %s", a.p.type);
        return -1;
    }
    send("PROFILE$Download Data Using Connection Profile: \"%s\" [%s]", a.p.profile, a.p.type);
    strncpyz(a.method, a.p.proxyauthtype[0] ? a.p.proxyauthtype : "BASIC");
    int result = -1;
    for (int t = 1; t <= kTries; ++t) {
        result = runtry(a, t);
        if (result == 0 || a.ended || !a.again) break;
    }
    return result;
}

int cdownloader::runtry(attempt& a, int trynum) noexcept {
    a.again = false;
    const mx::link::connsettings cs = host_->settings();
    ez.init();
    ez.seterrbuf();
    ez.lowspeedtime = cs.lowspeedtime;
    ez.setminbytesdwnld(cs.minrate);
    setprogresscb(&cdownloader::progress, this);
    ez.setconntimeout(cs.conntimeout >= 0 ? cs.conntimeout : kDefaultConnTimeout);
    ez.settimeout(cs.timeout >= 0 ? cs.timeout : kDefaultTimeout);
    ez.clearform();
    ez.clearheaders();
    ez.clearformpost();

    const bool https = ishttps(url_);
    if (https) setcafile();
    setproxyfor(a);
    ez.seturl(url_);
    if (parts_)
        walkparts();
    else if (form_[0])
        walkform();
    win32::unlink(a.dest);
    // Verification is on unless the user switched it off; a missing
    // setting means on.
    const long verify = https && cs.verifypeer != 0 ? 1 : 0;
    ez.setpeerverify(verify);

    int rc = ez.performtofile(a.dest, "binary");
    dlog("ret %d destpath %s count %d", rc, a.dest, a.count);
    int result = rc == 0 ? 0 : -1;
    // The transfer's own code decides below; the certificate log lines
    // must not stand in for it.
    a.lastrc = ez.curlrc;
    if (verify) {
        ez.logsslverify();
        if (cs.logcerts) ez.logcertinfo();
    }
    ez.curlrc = a.lastrc;
    dlog("curlrc %d", ez.curlrc);
    aftertry(a, result);
    // The handle stays for the next try and transfer (its CA store and TLS
    // sessions); the destructor frees it.
    ez.release();
    dlog("tryauthtypecnt %d %d", trynum, kTries);
    return result;
}

// What the try's outcome says: status lines, and whether to try again.
void cdownloader::aftertry(attempt& a, int& result) noexcept {
    if (ez.errtext[0]) {
        send("CURLURL$Error in Downloading %s", url_);
        send("CURLERR$Error : %s", ez.errtext);
        result = -1;
    }
    const int status = ez.hinfo.status;
    if (status != 200) {
        send("HTTPURL$Error in Downloading %s", url_);
        send("HTTPERR$HTTP Status %d : %s", status, ez.hinfo.statustext);
        result = -1;
        if (status == 407 && a.creds) {
            strncpyz(a.method, nextmethod(ez.hinfo.authtype));
            dlog("set auth type %s", a.method);
            a.again = true;
        } else if (status == 404) {
            a.ended = true;
        }
    }
    if (status == 200 && result == -1) a.again = true;
    if (result == -1 && (ez.curlrc == CURLE_WRITE_ERROR || ez.curlrc == CURLE_OPERATION_TIMEDOUT ||
                         ez.curlrc == CURLE_ABORTED_BY_CALLBACK)) {
        a.ended = true;
        a.again = false;
        if (ez.curlrc == CURLE_OPERATION_TIMEDOUT && host_->maymessage())
            MessageBoxA(nullptr, kTimedOut, nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
}

void cdownloader::setproxyfor(attempt& a) noexcept {
    a.creds = false;
    char proxy[cezcurl::kProxy] = "";
    if (streq(a.p.type, "Auto-Config Script")) {
        // The script's answer is a proxy list in WinHTTP's form
        // ("h:p;https://h2:p2"); a transfer takes its first entry. A script
        // that cannot be read or run leaves the connection direct.
        const int rc = host_->proxyforurl(proxy, sizeof proxy, a.p.script);
        if (rc != 0) proxy[0] = '\0';
        proxy[std::strcspn(proxy, "; ")] = '\0';
        ez.setproxy(proxy);
        if (!proxy[0] && !a.scriptnoted) {
            if (rc != 0)
                send("PROFILE$Proxy auto-config script \"%s\" could not be evaluated: connecting directly",
                     a.p.script);
            else
                send("PROFILE$Proxy auto-config script \"%s\" names a direct connection", a.p.script);
            a.scriptnoted = true;
        }
        a.creds = a.p.auth == 1;
    } else if (strieq(a.p.type, "Authenticated") || strieq(a.p.type, "Non-Authenticated")) {
        std::snprintf(proxy, sizeof proxy, "%s:%ld", a.p.ip, static_cast<long>(a.p.port));
        ez.setproxy(proxy);
        a.creds = strieq(a.p.type, "Authenticated");
    } else {
        // Direct means direct, whatever proxy the environment names.
        ez.setproxy("");
    }
    if (!a.creds) return;
    char user[cezcurl::kProxyLogin] = "";
    char pass[cezcurl::kProxyLogin] = "";
    if (a.p.uname[0] || a.p.upass[0]) {
        strncpyz(user, a.p.uname);
        strncpyz(pass, a.p.upass);
    } else {
        host_->proxylogin(a.p.profile, user, sizeof user, pass, sizeof pass);
    }
    mx::link::setcredcopy(user, pass);
    ez.setproxyuserpwd(user, pass);
    std::memset(pass, 0, sizeof pass);
    ez.setauthtype(a.method);
    send("CURLURL$Authentication Type Used: %s", a.method);
}

// capath: "<temp>/cacert.crt" when it is a file only this user can write;
// otherwise the host writes it anew. Without one, libcurl's system store
// serves (capath stays empty).
void cdownloader::setcafile() noexcept {
    char tmp[1024];
    if (host_->tempdir(tmp, sizeof tmp) != 0) tmp[0] = '\0';
    std::string path;
    try {
        path = win32::hostpath(std::string(tmp) + "/cacert.crt");
    } catch (...) {
        path.clear();
    }
    if (!tmp[0] || path.empty() || path.size() >= static_cast<std::size_t>(cezcurl::kCapath)) {
        dlog("Using CA certificate %s", "");
        return;
    }
    if (!trustedfile(path)) {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
        if (host_->ensurecafile(path.c_str()) != 0 || !trustedfile(path)) path.clear();
    }
    strncpyz(ez.capath, path.c_str());
    dlog("Using CA certificate %s", ez.capath);
}
