// cglob command hand-over: the batch planner in plan mode, else the query
// queue and the server.
#include <cstring>

#include "core/cglob.h"
#include "core/checks/checks.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcquery.h"
#include "core/svc/svcserver.h"
#include "textutil/dlog.h"
#include "textutil/paths.h"
#include "win32/files.h"

// Hands query commands over by two routes. In plan mode sendcmd leaves the command to plancmd;
// otherwise it queues the command, lets queuedcmd delete the marker file and set aggmark, and only
// then sends the queue. A failed queueput skips both the update and the send, so the state changes
// only for a command that is really queued. runcmdsync instead posts a prepared file through the
// server service.
int cglob::sendcmd(const char* cmd, int plan) noexcept {
    if (!cmd) return 0;
    if (plan) return plancmd(cmd);
    corechecks::cmsgscope window(corechecks::ksyncing);
    int rc = svc::query().queueput(cmd);
    if (rc == 0) {
        queuedcmd(cmd);
        rc = svc::query().queuesend();
    }
    return rc;
}

int cglob::plancmd(const char* cmd) noexcept {
    if (!cmd) return 0;
    if (!plannerfound) {
        // The search is repeated on each call until a planner turns up; from then on the stored
        // pointer is reused.
        planner = svc::planner().findplanner();
        if (planner) plannerfound = 1;
    }
    if (!plannerfound) {
        // Dropping the command silently would tell the caller it was planned.
        ::dlog("sendcmd(): no batch planner to take the command, rc= %d", -1);
        return -1;
    }
    svc::planner().addcmds(planner, cmd);
    return 0;
}

void cglob::queuedcmd(const char* cmd) noexcept {
    if (noqtaskfile[0]) win32::unlink(noqtaskfile);
    setaggflag(cmd);
}

void cglob::setaggflag(const char* cmd) noexcept {
    const bool agg =
        cmd && (std::strstr(cmd, "QueryOnFinanceAggregate") || std::strstr(cmd, "QueryOnInterimAggregate"));
    aggmark = agg ? 'Y' : 'N';
}

int cglob::runcmdsync(const char* path) noexcept {
    if (!path || !*path) return 0;
    corechecks::cmsgscope window(corechecks::ksyncing);
    char dir[kfolder], file[kfolder];
    pathsplit(dir, file, path);
    char reply[2000] = {};
    // Any non-zero result becomes -1, and the reply text is dropped.
    return svc::server().sendquery(dir, file, reply, static_cast<int>(sizeof reply)) == 0 ? 0 : -1;
}
