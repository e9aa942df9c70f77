// The shut-down.
#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "grid/core/gxinit.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// The query queue's two files in the temporary folder, only when the
// folder is known (never relative to "/").
void deletequeuefiles() {
    if (!glob.tmpdir[0]) return;
    delfiles(glob.tmpdir, "qqueue", "que");
    delfiles(glob.tmpdir, "rqueue", "que");
}

}  // namespace

int cwinappex::ExitInstance() {
    if (settingsloaded) {
        AfxOleTerm();
        char ini[2 * kpath];
        std::snprintf(ini, sizeof ini, "%s/local_settings.ini", glob.workdir);
        strncpyz(glob.settingsini, ini);
        setregionaldate();
        if (!glob.expired) closeunits();
        deletetemplates();
        deletequeuefiles();
        delfiles(glob.dldir, "*", "*");
        delfiles(glob.tmpdir, "*", "*");
        delfiles(glob.userrepsdir, "*", "rcod");
        // The server link's downloader lives for the process; the masters
        // the dialogs shared and the report executor go.
        delete commaster;
        commaster = nullptr;
        delete aliasmaster;
        aliasmaster = nullptr;
        freecsectex();
        delfiles(glob.tmpdir, "MS*", "dat");
        delfiles(glob.tmpdir, "*", "f");
        delfiles(glob.tmpdir, "*", "v");
        endsession();
        GXTerminate();
        // The notifier is installed beside the client and stays.
    }
    dlog("APPLICATION EXITING NORMALLY...");
    const int base = CWinAppEx::ExitInstance();
    return exitcode ? exitcode : base;
}
