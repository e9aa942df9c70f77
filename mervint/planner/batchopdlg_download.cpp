// cbatchopdlg::download: the ticked outputs of the queue page downloaded
// through the client's output actions, behind a progress window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "frame/clpd.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "output/outexec.h"
#include "planner/batchopdlg.h"
#include "settings/cwini.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/shellexec.h"

namespace {

// A row with a ticked cell and which of its cells are ticked.
struct pick {
    ROWCOL row;
    bool sheet, ws, text;
};

// The ribbon restored and the category of the last ticked kind in front
// (1 output sheet, 2 worksheet, -1 none).
void showribbon(int target) {
    cmfcribbonbar* bar = theapp.getribbon();
    if (!bar) return;
    if (bar->IsMinimized()) bar->ToggleMimimizeState();
    const int cat = target == 1   ? glob.ribboncategory.output
                    : target == 2 ? glob.ribboncategory.worksheet
                                  : -1;
    if (cat < 0) return;
    if (CMFCRibbonCategory* c = bar->GetCategory(cat)) bar->SetActiveCategory(c);
}

// The text folder of the settings opened in the file manager.
void opentextdir() {
    char dir[1024] = "";
    if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) item->totext(dir);
    if (!dir[0]) return;
    strncpyz(glob.textdir, dir);
    if (win32::access(dir, F_OK) == 0) ::ShellExecuteA(nullptr, "open", dir, nullptr, nullptr, SW_RESTORE);
}

}  // namespace

int cbatchopdlg::download() {
    CWaitCursor wait;
    std::vector<pick> picks;
    int target = -1;
    for (ROWCOL r = 1; r <= grid_.GetRowCount(); ++r) {
        const pick p{r, grid_.isticked(r, plio::qsheetbox) != 0, grid_.isticked(r, plio::qwsbox) != 0,
                     grid_.isticked(r, plio::qtextbox) != 0};
        if (!p.sheet && !p.ws && !p.text) continue;
        if (p.sheet) target = 1;
        if (p.ws) target = 2;
        picks.push_back(p);
    }
    if (picks.empty()) {
        showribbon(-1);
        return 0;
    }
    ccmdexec& exec = glob.exec() ? *glob.exec() : getcmdexec();
    cwebtask* web = glob.webtask();
    clpd pd(this);
    const bool shown = pd.create() != 0;
    if (shown) {
        pd.setmsg("Downloading Output files", clpd::kcaptiontype);
        pd.startanim(7);
        pd.setrange(0, static_cast<int>(picks.size()), 8, 0);
        pd.setstep(1, 8);
        if (CWnd* stop = pd.GetDlgItem(2)) stop->ShowWindow(SW_HIDE);
        pd.ShowWindow(SW_SHOW);
    }
    int handled = 0, acked = 0, textdone = 0;
    bool failed = false;  // a download failed: no later key is acknowledged
    for (const pick& p : picks) {
        if (shown && pd.stop) break;
        const std::string key = grid_.GetValueRowCol(p.row, plio::qcmdkey).GetString();
        char line[400];
        std::snprintf(line, sizeof line, "Processing command no %lu", static_cast<unsigned long>(p.row));
        const std::string sheet = grid_.GetValueRowCol(p.row, plio::qoutfile).GetString();
        const std::string wsfile = grid_.GetValueRowCol(p.row, plio::qwsfile).GetString();
        const std::string textout = grid_.GetValueRowCol(p.row, plio::qtextout).GetString();
        const std::string work = grid_.GetValueRowCol(p.row, plio::qwork).GetString();
        std::string textname;
        {
            const std::size_t a = textout.find('|');
            const std::size_t b = a == std::string::npos ? a : textout.find('|', a + 1);
            if (a != std::string::npos)
                textname = textout.substr(a + 1, b == std::string::npos ? b : b - a - 1);
        }
        int rc = 0;
        std::string lost;
        std::vector<ROWCOL> untick;
        if (p.sheet && (p.ws || p.text)) {
            std::string msg = line;
            msg += " (" + sheet + " and " + (!wsfile.empty() ? wsfile : textout) + " file...)";
            if (shown) pd.setmsg(msg.c_str(), 5);
            rc = exec.execlocalcmd(grid_.GetValueRowCol(p.row, plio::qverb).GetString(), work.c_str());
            lost = sheet;
            untick = {plio::qsheetbox, plio::qwsbox, plio::qtextbox};
        } else {
            const ROWCOL col = p.sheet ? plio::qsheetbox : p.ws ? plio::qwsbox : plio::qtextbox;
            const std::string& name = p.sheet ? sheet : p.ws ? wsfile : textname;
            const std::string msg = std::string(line) + " (" + name + " file...)";
            if (shown) pd.setmsg(msg.c_str(), 5);
            rc = p.sheet ? exec.loadoutdata(work.c_str())
                 : p.ws  ? exec.loadawsdata(work.c_str())
                         : exec.loadtxtdata(work.c_str());
            lost = name;
            untick = {col};
        }
        if (rc == 0) {
            for (ROWCOL c : untick) {
                if (!grid_.isticked(p.row, c)) continue;
                grid_.SetValueRange(CGXRange(p.row, c), "0", gxOverride, 0, 0);
                if (c == plio::qtextbox) textdone = 1;
            }
        }
        ++handled;
        if (shown) pd.stepit(8, 0);
        // A download that failed gets a warning naming the output: the
        // connection broke off or the transfer ran past its time limit
        // (which ends the downloads: the next would most likely wait as
        // long), or the server answered with an error or with bytes that
        // are no output (the next rows still load: another output may well
        // come).
        const char* why = ccmdexec::failure(rc);
        // The server offers no command at or below an acknowledged key
        // again: a row's newer key is acknowledged once its action ran; a
        // row whose download failed is not, and neither is any row after
        // it, so that the failed one stays offered. Only an acknowledgement
        // the server took counts (and lets the new-outputs marker go); the
        // page then holds that key as taken, so a row downloaded again is
        // not acknowledged twice.
        if (why) failed = true;
        if (!failed && web) {
            const long k = std::atol(key.c_str());
            if (k > lastcmdkey_ && web->setclientdata("", key.c_str(), nullptr) == 0) {
                acked = 1;
                lastcmdkey_ = k;
            }
        }
        if (why) {
            char msg[2200];
            std::snprintf(msg, sizeof msg, "[%s] file download failed due to %s", lost.c_str(), why);
            MessageBox(msg, "Warning", MB_OK | MB_ICONWARNING);
            if (rc == cwebtask::kConnectionLoss || rc == ccmdexec::kfetchtimedout) break;
        }
    }
    if (shown) pd.DestroyWindow();
    grid_.Redraw();
    showribbon(target);
    if (textdone && IsDlgButtonChecked(kshowtext) == BST_CHECKED) opentextdir();
    if (acked) {
        // The notifier's new-outputs marker.
        char marker[2 * cglob::kfolder];
        std::snprintf(marker, sizeof marker, "%s/%s", glob.tmpdir, glob.progfile);
        if (win32::access(marker, F_OK) == 0) win32::unlink(marker);
    }
    return handled;
}
