// The notifier's inputs to the server link.
#include "core/nhost.h"

#include <sys/stat.h>
#include <unistd.h>

#include "shared/frameutil.h"
#include "link/net/credcopy.h"
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace notify {

namespace {

// The host part of "host[:port]" or "[v6]:port".
std::string hostpart(const char* worker) {
    // "[::1]:8080" gives "[::1]" with its brackets, and "host:80" gives "host". A bracket that is
    // never closed returns the text whole, and null counts as empty.
    std::string w = worker ? worker : "";
    if (!w.empty() && w[0] == '[') {
        const size_t close = w.find(']');
        return close == std::string::npos ? w : w.substr(0, close + 1);
    }
    const size_t colon = w.find(':');
    return colon == std::string::npos ? w : w.substr(0, colon);
}

}  // namespace

const char* workerscheme(const char* worker, const settings::cdeploy& d) {
    const std::string host = hostpart(worker);
    const bool loopback = settings::loopbackhost(host.c_str()) || strieq(host.c_str(), "localhost");
    // Both conditions are needed: a loopback worker still gets https when the access point's
    // scheme is anything but http.
    return strieq(d.apscheme, "http") && loopback ? "http" : "https";
}

int nhost::tempdir(char* buf, int size) {
    // buf is filled in either case, with an empty string when the answer is -1.
    strncpyz(buf, a_.t.c_str(), size);
    return a_.t.empty() ? -1 : 0;
}

mx::link::connsettings nhost::settings() {
    mx::link::connsettings cs;
    // h and g are passed on as they are, so finishargs must already have replaced values of 0 or
    // less.
    cs.conntimeout = static_cast<int>(a_.h);
    cs.timeout = static_cast<int>(a_.g);
    cs.verifypeer = a_.v;
    // A negative m becomes 0.
    cs.minrate = static_cast<std::int32_t>(a_.m > 0 ? a_.m : 0);
    cs.lowspeedtime = 60;
    return cs;
}

int nhost::storedprofile(const char* name, char* buf, int size) {
    cwini* item = name ? winifind("Connections", name) : nullptr;
    // buf is left untouched when the name is null or unknown.
    if (!item) return -1;
    buf[0] = 0;
    item->totext(buf, size, nullptr);
    return 0;
}

void nhost::firstprofile(char* buf, int size) {
    strncpyz(buf, a_.c.empty() ? "Profile1" : a_.c.c_str(), size);
}

void nhost::proxylogin(const char* profile, char* user, int usize, char* password, int psize) {
    // Returning here leaves user and password as the caller set them.
    if (!profile || !*profile || a_.cred.empty()) return;
    mx::link::credsplit(a_.cred.c_str(), user, usize, password, psize);
}

int nhost::proxyforurl(char* buf, int size, const char* script) { return getproxyforurl(buf, size, script); }

int nhost::ensurecafile(const char* path) {
    // The mask 022 covers the write bits of group and others: mode 0644 is accepted, 0664 is not.
    // A file failing one of these tests, a link included, leads to the bundle being written, and
    // that call's answer is returned.
    struct ::stat st {};
    if (path && ::lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 022) == 0 && pemfile(path))
        return 0;
    return writecabundle(path, d_.cafile);
}

void nhost::probesites(char* primary, int psize, char* fallback, int fsize) {
    strncpyz(primary, d_.probes[0], psize);
    strncpyz(fallback, d_.probes[1], fsize);
}

void nhost::workerscheme(const char* workerhost, char* buf, int size) {
    // The qualifier is required: inside the class the plain name finds this three-argument member,
    // which hides the function of the namespace.
    strncpyz(buf, notify::workerscheme(workerhost, d_), size);
}

}  // namespace notify
