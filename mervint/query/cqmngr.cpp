// cqmngr: the queue files, their records and their posts.
#include "query/cqmngr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "core/checks/checks.h"
#include "link/net/webtask.h"
#include "streams/fstat.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "link/ui/ctimers.h"
#include "win32/files.h"
#include "win32/path.h"

namespace {

// "%s\\name" of folder into out; false (out emptied) when it does not fit.
bool queuepath(char (&out)[cqmngr::kpath], const char* folder, const char* name) noexcept {
    const int n = std::snprintf(out, sizeof out, "%s\\%s", folder ? folder : "", name);
    if (n < 0 || n >= static_cast<int>(sizeof out)) {
        out[0] = 0;
        return false;
    }
    return true;
}

// Whether one of the lines of text (n bytes, split at line feeds) is,
// with blanks and tabs around it, "DATA0" or "DATA2" in any case: the
// server would take it as the end or start of a record.
bool hasmarkerline(const char* text, std::size_t n) noexcept {
    for (std::size_t from = 0; from <= n;) {
        const void* lf = std::memchr(text + from, '\n', n - from);
        const std::size_t to = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : n;
        std::size_t a = from, b = to;
        while (a < b && tu::isblank(text[a])) ++a;
        while (b > a && tu::isblank(text[b - 1])) --b;
        if (b - a == 5 && memieq(text + a, "DATA", 4) && (text[a + 4] == '0' || text[a + 4] == '2'))
            return true;
        from = to + 1;
    }
    return false;
}

int initqueue(cqmngr::cqueue& q, const char* name) noexcept {
    char path[cqmngr::kpath];
    bool fits = queuepath(path, glob.userdir, name);
    if (q.setpath(path) != 0) fits = false;
    q.sethasdata(fits && fstatq(path, "fexist") && fstatq(path, "stat st_size") > 0 ? 1 : 0);
    q.setretries(0);
    if (!fits) ::dlog("cqmngr::init(): the path of %s does not fit", name);
    return fits ? 0 : -1;
}

}  // namespace

int cqmngr::cqueue::post() { return -1; }

int cqmngr::cqueue::setpath(const char* path) noexcept {
    if (!path) path = "";
    path_[0] = host_[0] = 0;
    if (std::strlen(path) >= sizeof path_) return -1;
    try {
        const std::string host = path[0] ? win32::hostpath(path) : std::string();
        if (host.size() >= sizeof host_) return -1;
        strncpyz(host_, host.c_str());
    } catch (...) {
        return -1;
    }
    strncpyz(path_, path);
    return 0;
}

int cqmngr::cqueue::putrec(const char* cmd) noexcept {
    if (!path_[0] || !host_[0]) return -1;
    // The record: "DATA0", the command without CR and TAB (its line feeds
    // stay: a sheet command is two lines), "DATA2", each with its line
    // feed. Nothing is written for a command one of whose lines would read
    // as a record marker.
    static char record[6 + kcommand + 6];
    std::memcpy(record, "DATA0\n", 6);
    int n = 6;
    const int end = 6 + kcommand - 1;
    for (const char* p = cmd ? cmd : ""; *p && n < end; ++p)
        if (*p != '\r' && *p != '\t') record[n++] = *p;
    if (hasmarkerline(record + 6, static_cast<std::size_t>(n - 6))) {
        ::dlog("cqmngr::putrec(): a line of the command reads as a record marker; nothing queued");
        return -1;
    }
    std::memcpy(record + n, "\nDATA2\n", 7);
    n += 7;
    const int fd = ::open(host_, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const bool ok = ::write(fd, record, static_cast<std::size_t>(n)) == n;
    ::close(fd);
    if (!ok) return -1;
    hasdata_ = 1;
    return 0;
}

int cqmngr::cqueue::send() {
    if (linkbusy()) {
        // The record waits in the file; a post now would be refused by the
        // link and, on its last attempt, drop the file with every record.
        ::dlog("cqmngr::send(): the link is busy; the queue goes once it is free");
        hasdata_ = 1;
        return owner_ && owner_->sendlater() == 0 ? 0 : -1;
    }
    busy_ = 1;
    const int attempts = 1 + retries_;
    int rc = -1;
    for (int made = 0; rc != 0 && made < attempts; ++made) {
        lastattempt_ = made + 1 == attempts ? 1 : 0;
        rc = post();
    }
    lastattempt_ = 1;
    if (rc == 0) {
        hasdata_ = 0;
        if (path_[0]) win32::unlink(path_);
    }
    busy_ = 0;
    return rc == 0 ? 0 : -1;
}

int cqmngr::cqueue::sendkept() {
    if (!hasdata_ || busy_) return 0;
    if (linkbusy()) return 1;
    busy_ = 1;
    lastattempt_ = 0;
    const int rc = post();
    lastattempt_ = 1;
    if (rc == 0) {
        hasdata_ = 0;
        if (path_[0]) win32::unlink(path_);
    } else {
        ::dlog("cqmngr::sendkept(): the post failed; the queue stays for the next send");
    }
    busy_ = 0;
    return rc == 0 ? 0 : -1;
}

void cqmngr::cqueue::setretries(int n) noexcept {
    const long long a = n < 0 ? -static_cast<long long>(n) : n;
    retries_ = a > 10 ? 10 : static_cast<int>(a);
}

int cqmngr::cqqueue::linkbusy() { return getclientwebtask().downloader().busy ? 1 : 0; }

int cqmngr::cqqueue::post() {
    char reply[kreply] = {};
    if (getclientwebtask().sendquery(reply, kreply, glob.userdir, "qqueue.que", 0) == 0) {
        glob.querysent = 1;
        return 0;
    }
    glob.querysent = 0;
    char path[kpath];
    if (lastattempt_ && queuepath(path, glob.userdir, "qqueue.que")) win32::unlink(path);
    return -1;
}

cqmngr::~cqmngr() { reset(); }

int cqmngr::init() noexcept {
    const int r = initqueue(rq, "rqueue.que");
    const int q = initqueue(qq, "qqueue.que");
    settimes();
    return r == 0 && q == 0 ? 0 : -1;
}

int cqmngr::settimes() noexcept {
    gettimers().kill(kslot);
    return 0;
}

int cqmngr::sendlater() noexcept {
    auto tick = [](void* data, int id, int, std::int64_t) -> int {
        auto* m = static_cast<cqmngr*>(data);
        // A busy link: the next tick looks again. The slot stops before a
        // post, whose transfer pumps the ticks.
        if (m && m->qq.hasdata() && (m->qq.linkbusy() || m->qq.busy())) return 0;
        gettimers().kill(id);
        return m ? m->qq.sendkept() : -1;
    };
    return gettimers().arm(nullptr, kslot, kdeferms, tick, this, 2) == 0 ? 0 : -1;
}

void cqmngr::reset() noexcept {
    for (cqueue* q : {static_cast<cqueue*>(&rq), static_cast<cqueue*>(&qq)}) {
        q->setpath("");
        q->sethasdata(0);
        q->setretries(0);
    }
    gettimers().kill(kslot);
}

int cqmngr::submit(const char* cmd, int plan) {
    if (!cmd) return 0;
    if (plan) return glob.plancmd(cmd);
    corechecks::cmsgscope window(corechecks::ksyncing);
    const int rc = put(cmd);
    if (rc != 0) return rc;
    glob.queuedcmd(cmd);
    return qq.send();
}

cqmngr& getqmngr() noexcept {
    // The timer service is made first so that it outlives the manager,
    // whose destructor stops slot 22222.
    gettimers();
    static cqmngr manager;
    if (glob.queue() != &manager) glob.install(&manager);
    return manager;
}
