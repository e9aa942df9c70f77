// One check of the user's command queue.
#include "core/ncheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ncount.h"
#include "core/nhost.h"
#include "core/nstatus.h"
#include "link/net/downloader.h"
#include "link/net/plainname.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "win32/files.h"
#include "win32/path.h"

namespace notify {

namespace {

// Performs one check of the queue, from preparing the folder to the text of the alert. workfolder
// has to succeed before checkqueue, which empties the old queue files, asks for the keys,
// downloads, counts and writes the status files. Its result starts out as failed, and each early
// return hands it back with ok still 0. displayms and alerttext only convert values for the
// display.
const char* const kqueuefiles[] = {"outq.txt", "aggoutq.txt", "pendnoutq.txt", "aggpendnoutq.txt"};

}  // namespace

int workfolder(const nargs& a) {
    if (a.t.empty()) return -1;
    struct ::stat st {};
    const std::string t = win32::hostpath(a.t.c_str());
    // lstat describes a link itself, not its target, so a link to a folder fails the S_ISDIR test.
    if (::lstat(t.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        dlog("work folder %s refused", a.t.c_str());
        return -1;
    }
    const std::string d = t + "/downloads";
    if (::lstat(d.c_str(), &st) != 0) {
        if (::mkdir(d.c_str(), 0700) != 0) return -1;
    } else if (!S_ISDIR(st.st_mode)) {
        return -1;
    }
    return 0;
}

checkresult checkqueue(const nargs& a, const settings::cdeploy& d) {
    checkresult r;
    const std::string dir = a.t + "/downloads";
    // Old files go first, so that one the download does not bring counts as 0 instead of being
    // counted again from the last run.
    for (const char* f : kqueuefiles) win32::unlink((dir + "/" + f).c_str());
    if (!mx::link::workerhost(a.w.c_str())) {
        dlog("worker host %s refused: nothing sent", a.w.c_str());
        return r;
    }
    // Locals are destroyed in reverse order, so host outlives dl, and user and dl outlive web.
    nhost host(a, d);
    cdownloader dl(&host);
    cuser user;
    user.setloginid(a.l.c_str());
    user.setuid(a.u.c_str());
    user.setworker(a.w.c_str());
    cwebtask web(user, dl);

    // Keys hold at most 199 characters, so plain needs at most 208, agg 211 and guide 420 with the
    // "~", which all fit their buffers.
    char key[200] = "", aggkey[200] = "";
    char plain[220] = "", agg[230] = "";
    if (web.getcmdkey(key, sizeof key, nullptr) == 0 && key[0])
        std::snprintf(plain, sizeof plain, "-cmdkey[%s]", key);
    if (web.getcmdkey(aggkey, sizeof aggkey, "aggcmdkey") == 0 && aggkey[0])
        std::snprintf(agg, sizeof agg, "-aggcmdkey[%s]", aggkey);
    char guide[460] = "";
    if (plain[0] && agg[0]) std::snprintf(guide, sizeof guide, "%s~%s", plain, agg);
    r.rc = web.downloadq(guide, "alloutqf", dir.c_str(), nullptr, nullptr);
    if (r.rc != 0) {
        dlog("queue download failed (%d): the status files stay as they are", r.rc);
        return r;
    }
    r.ok = 1;
    r.newoutputs =
        countnewoutputs((dir + "/outq.txt").c_str()) + countnewoutputs((dir + "/aggoutq.txt").c_str());
    // Both calls share r.processing, which is only ever set to 1, so one running command in either
    // file is enough and the order of the calls does not matter.
    r.queued = countqueued(&r.processing, (dir + "/pendnoutq.txt").c_str()) +
               countqueued(&r.processing, (dir + "/aggpendnoutq.txt").c_str());
    writestatus(a.t, a.f, a.q, r.queued, r.processing, r.newoutputs);
    return r;
}

int displayms(const std::string& d) {
    if (d.empty()) return 5000;
    char* end = nullptr;
    const long long secs = std::strtoll(d.c_str(), &end, 10);
    constexpr long long kmax = 3600LL * 1000;
    if (end == d.c_str() || secs <= 0) return 0;
    // The limit is tested in seconds, before multiplying, so a huge number cannot overflow: "7"
    // gives 7000, "3600" and above give 3600000.
    return static_cast<int>(secs >= kmax / 1000 ? kmax : secs * 1000);
}

void alerttext(char* buf, int size, const checkresult& r) {
    std::snprintf(buf, static_cast<size_t>(size),
                  "Queries in queue @Server: %d\nQuery in progress: %d\nNew Outputs: %d", r.queued,
                  r.processing, r.newoutputs);
}

}  // namespace notify
