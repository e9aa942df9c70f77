#pragma once
// ncheck (one queue check): the four queue files of "<t>/downloads" are
// deleted, the plain and the aggregate command keys asked for, the queue
// archive "alloutqf" downloaded into that folder with the guide
// "-cmdkey[..]~-aggcmdkey[..]" (only when both keys came), and the files
// counted. A successful check writes the status files (nstatus.h); a
// failed one changes none of them, so the client keeps checking and no
// output that finishes meanwhile goes unannounced.
#include <string>

#include "core/nargs.h"
#include "settings/deploy.h"

namespace notify {

struct checkresult {
    int ok = 0;          // the download succeeded
    int queued = 0;      // Q
    int processing = 0;  // P
    int newoutputs = 0;  // N
    int rc = -1;         // the last server call's status
};

// The work folder t: an existing folder owned by the user, not a link. Its
// "downloads" folder is made (0700) when missing. 0, or -1 (the run must
// touch nothing).
int workfolder(const nargs& a);

// The check over the server link (the host must be installed by the
// caller or given); nothing is sent for a worker that is not a host.
checkresult checkqueue(const nargs& a, const settings::cdeploy& d);

// The alert's display time in milliseconds from d: "" gives 5000, a d
// that is no number 0, else d x 1000 counted in 64 bits, at least 0 and at
// most one hour.
int displayms(const std::string& d);

// "Queries in queue @Server: %d\nQuery in progress: %d\nNew Outputs: %d".
void alerttext(char* buf, int size, const checkresult& r);

}  // namespace notify
