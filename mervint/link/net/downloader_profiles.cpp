// cdownloader: construction, the progress window's texts and flags, and the
// connection profiles (current profile, stored forms, connection guide).
#include <cstdio>
#include <cstring>

#include "link/net/connguide.h"
#include "link/net/downloader.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

using mx::link::connprofile;

// Keeps the current profile's name beside in-memory copies of two stored profile forms, and builds
// option texts from them. A null h selects the process-wide host. host_ has to be set before the
// body runs, because the first profile's name and both stored forms are read through it; later
// lookups use the copies, which updateini rewrites together with the host's.
cdownloader::cdownloader(mx::link::host* h) noexcept : host_(h ? h : &mx::link::gethost()) {
    host_->firstprofile(curprof, kName);
    readstored();
}

void cdownloader::readstored() noexcept {
    char masked[kText];
    host_->storedprofile("Profile1", prof1_connsett, kText);
    host_->storedprofile("Profile2", prof2_connsett, kText);
    dlog("prof1_connsett %s", mx::link::maskprofile(masked, kText, prof1_connsett));
    dlog("prof2_connsett %s", mx::link::maskprofile(masked, kText, prof2_connsett));
}

cdownloader::~cdownloader() { dlog("cdownloader::~cdownloader()"); }

int cdownloader::init() noexcept {
    dlog("cdownloader::init()");
    return 0;
}

int cdownloader::fini() noexcept {
    dlog("cdownloader::fini()");
    return 0;
}

int cdownloader::settitle(const char* text) noexcept {
    if (!text || !*text) return -1;
    strncpyz(title, text);
    return 0;
}

// Both flags are taken before the text is checked, so a call with empty text answers -1 and still
// changes them, while the earlier message stays.
int cdownloader::setstatusmsg(const char* text, int abortflag, int showflag) noexcept {
    abortbtn = abortflag;
    showwnd = showflag;
    if (!text || !*text) return -1;
    strncpyz(statusmsg, text);
    return 0;
}

// The old text goes first: null or empty input leaves conndata empty and storedprofiles as it was.
int cdownloader::setconndata(const char* text) noexcept {
    conndata[0] = '\0';
    if (!text || !*text) return -1;
    strncpyz(conndata, text);
    storedprofiles = 0;
    return 0;
}

int cdownloader::getconnsetting(char* buf, int size) noexcept {
    if (!buf) return -1;
    if (!curprof[0]) strncpyz(curprof, "Profile1");
    const char* stored = strieq(curprof, "Profile1")   ? prof1_connsett
                         : strieq(curprof, "Profile2") ? prof2_connsett
                                                       : nullptr;
    // With Profile2 current and "X" stored, buf gets "-profile{Profile2} X". Any name other than
    // the two leaves buf untouched and still answers 0, so the result does not tell whether buf
    // was filled.
    if (stored && size > 0)
        std::snprintf(buf, static_cast<std::size_t>(size), "-profile{%s} %s", curprof, stored);
    return 0;
}

int cdownloader::getaltconnsetting(char* buf, int size) noexcept {
    if (!buf) return -1;
    // The switch outlasts this call: Profile1 gives way to Profile2, and any other name, even an
    // empty one, to Profile1.
    strncpyz(curprof, strieq(curprof, "Profile1") ? "Profile2" : "Profile1");
    return getconnsetting(buf, size);
}

int cdownloader::validateconntype(const char* type) noexcept {
    static constexpr const char* kTypes[] = {"Direct", "Authenticated", "Non-Authenticated",
                                             "Auto-Config Script"};
    if (!type) return -1;
    for (const char* t : kTypes)
        if (strieq(type, t)) return 0;
    return -1;
}

int cdownloader::updateini(const char* profile, const char* method) noexcept {
    dlog("cdownloader::updateini prof %s atype %s", profile ? profile : "null", method ? method : "null");
    char* member = !profile                      ? nullptr
                   : strieq(profile, "Profile1") ? prof1_connsett
                   : strieq(profile, "Profile2") ? prof2_connsett
                                                 : nullptr;
    connprofile p;
    // The stored form is parsed first so that the new one is built from its fields and the method.
    // An unknown or null profile starts from empty text and changes no copy, but the host is still
    // called.
    mx::link::readprofile(&p, member ? member : "");
    char stored[kText];
    mx::link::storedform(stored, kText, p, method);
    if (member) strncpyz(member, stored, kText);
    host_->updateprofile(profile ? profile : "", stored);
    return 0;
}

int cdownloader::makeconnguide(const char* text, const char* method) noexcept {
    connprofile p;
    mx::link::readprofile(&p, text);
    mx::link::guideform(connguide, kText, p, method);
    dlog("-profile{%s} -type{%s} -ip{%s} -port{%d} -script{%s} -auth{%d} -proxyauthtype{%s} -uname{%s}",
         p.profile, p.type, p.ip, static_cast<int>(p.port), p.script, static_cast<int>(p.auth),
         method ? method : "", p.uname);
    return 0;
}

int cdownloader::getconnguide(char* buf, int size) noexcept {
    strncpyz(buf, connguide, size);
    return 0;
}

int cdownloader::setprogresscb(curl_xferinfo_callback fn, void* data) noexcept {
    // Both settings live on the easy handle, and ez.init() resets them, so this belongs after init
    // and before the transfer. Without a handle neither is set, though the answer is still 0.
    ez.setprogressfn(fn);
    ez.setprogressdata(data);
    return 0;
}
