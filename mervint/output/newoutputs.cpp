// "New Outputs" (ID_NEWOUTPUTS): the queue of finished commands fetched and
// the output queue dialog opened on it, registered for the frames' routes
// (mfc/frame/cmdreg.h) and as the ticker bar's button.
#include "output/newoutputs.h"

#include <cstdio>
#include <cstring>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/svc/svcoutput.h"
#include "link/net/webtask.h"
#include "link/ui/ctickbardlg.h"
#include "mfc/frame/cmdreg.h"
#include "mfc/wnd/cursor.h"
#include "win32/files.h"

namespace {

constexpr int kname = cwinappex::kname;
constexpr int kpath = cwinappex::kpath;
constexpr char knoqueue[] = "Failed to download the new outputs.\nUnable to connect to Merovanix Server!";

// The guide of the queue request, "-cmdkey[k]~-aggcmdkey[a]" with the keys
// that came; false when neither came.
bool queueguide(cwebtask& web, char* guide, int size) {
    guide[0] = '\0';
    bool any = false;
    char key[kname + 1] = {};
    if (web.getcmdkey(key, sizeof key, nullptr) == 0) {
        std::snprintf(guide, static_cast<std::size_t>(size), "-cmdkey[%s]", key[0] ? key : "0");
        any = true;
    }
    key[0] = '\0';
    if (web.getcmdkey(key, sizeof key, "aggcmdkey") == 0) {
        const std::size_t n = std::strlen(guide);
        std::snprintf(guide + n, static_cast<std::size_t>(size) - n, "%s-aggcmdkey[%s]", n ? "~" : "",
                      key[0] ? key : "0");
        any = true;
    }
    return any;
}

void run() { outq::newoutputs(0); }

const mx::cmdreg knewoutputs(ID_NEWOUTPUTS, &run);

// The ticker bar's NEW OUTPUTS button runs the same command.
struct tickbarhook {
    tickbarhook() noexcept { ctickbardlg::setnewoutputshook(&run); }
} hook;

}  // namespace

namespace outq {

int newoutputs(int startup) noexcept {
    CWaitCursor wait;
    cmsgdlg msg;
    bool shown = false;
    if (startup) {
        if (theapp.m_pMainWnd) glob.uiready = 0;
        if (msg.Create(cmsgdlg::IDD)) {
            shown = true;
            msg.ShowWindow(SW_SHOW);
            msg.setmsg("Downloading previous session data...");
            msg.SetRedraw(FALSE);
        }
    }
    int rc = -1;
    cwebtask* web = glob.webtask();
    char guide[2 * kname + 40];
    if (web && queueguide(*web, guide, sizeof guide)) {
        char outq[2 * kpath], aggoutq[2 * kpath];
        std::snprintf(outq, sizeof outq, "%s/outq.txt", glob.tmpdir);
        std::snprintf(aggoutq, sizeof aggoutq, "%s/aggoutq.txt", glob.tmpdir);
        ::DeleteFileA(outq);
        ::DeleteFileA(aggoutq);
        const int got = web->downloadq(guide, "alloutqf", nullptr, nullptr, nullptr);
        if (shown) msg.ShowWindow(SW_HIDE);
        if (got == 0) {
            svc::output().outqueuedlg(outq, aggoutq, 1, nullptr);
            rc = 0;
        } else if (web->errorreply != 2 && web->downloader().ez.curlrc != CURLE_OPERATION_TIMEDOUT) {
            // A queue that did not come is not "no new outputs": the user
            // is told, unless the server link showed its own box (an error
            // reply, a time-out).
            AfxMessageBox(knoqueue, MB_OK | MB_ICONSTOP);
        }
    }
    if (shown) {
        msg.SetRedraw(TRUE);
        msg.DestroyWindow();
    }
    if (startup && theapp.m_pMainWnd) glob.uiready = 1;
    return rc;
}

}  // namespace outq
