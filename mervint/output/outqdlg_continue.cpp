// coutqmngrdlg::oncontinue: acknowledging keys and running the picked
// outputs' local actions.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "frame/clpd.h"
#include "link/net/webtask.h"
#include "output/outexec.h"
#include "output/outqdlg.h"
#include "textutil/dlog.h"
#include "win32/files.h"

namespace {

// A picked row and its ticked boxes.
struct pick {
    int row;
    bool sheet, ws, text;
};

// What one picked row ran: the action's answer and the name a lost
// connection names.
struct outcome {
    int rc = 0;
    std::string lost;
};

// Runs the action of a picked row, with its line in the progress window
// (null: none).
outcome runpick(ccmdexec& exec, const pick& p, const outq::row& m, clpd* pd) {
    std::vector<std::string> info;
    outq::splitfields(m.cell[outq::ktextinfo].c_str(), 1, info);
    const char* work = m.cell[outq::kwork].c_str();
    const std::string& name = m.cell[outq::kdataname];
    const std::string& wsfile = m.cell[outq::kwsfile];
    const std::string head = "Processing command no " + std::to_string(p.row) + " (";
    auto say = [&](const std::string& what) {
        if (pd) pd->setmsg((head + what + " file...)").c_str(), 5);
    };
    outcome o;
    if (p.sheet && (p.ws || p.text)) {
        say(name + " and " + (wsfile.empty() ? m.cell[outq::ktextinfo] : wsfile));
        o.rc = exec.execlocalcmd(m.cell[outq::kverb].c_str(), work);
        o.lost = name;
    } else if (p.sheet) {
        say(name);
        o.rc = exec.loadoutdata(work);
        o.lost = name;
    } else if (p.ws) {
        say(wsfile);
        o.rc = exec.loadawsdata(work);
        o.lost = wsfile;
    } else {
        say(info.size() > 1 ? info[1] : std::string());
        o.rc = exec.loadtxtdata(work);
        o.lost = info.empty() ? std::string() : info[0];
    }
    return o;
}

// The ribbon restored and the window of the last picked kind (1 sheet, 2
// worksheet) in front with its view focused and its tab shown; the
// interface counts as ready. The window is brought forward here: the tab's
// switch alone does it only when the tab changes, and would leave another
// window in front under the output's tab when that tab was shown already.
void showribbon(int lastkind) {
    glob.uiready = 1;
    cmfcribbonbar* bar = theapp.getribbon();
    if (!bar) return;
    if (bar->IsMinimized()) bar->ToggleMimimizeState();
    if (lastkind == 1)
        theapp.showoutputfrm();
    else if (lastkind == 2)
        theapp.showworksheetfrm();
}

}  // namespace

void coutqmngrdlg::showpicked() const {
    CDocTemplate* t = picked_ == 1   ? theapp.outputtemplate()
                      : picked_ == 2 ? theapp.worksheettemplate()
                                     : nullptr;
    CFrameWnd* f = t ? theapp.findframe(t) : nullptr;
    if (!f || !f->m_hWnd) return;
    showribbon(picked_);
    if (CView* v = f->GetActiveView(); v && v->m_hWnd) v->SetFocus();
}

int coutqmngrdlg::acknowledge(const char* key, int q) {
    cwebtask* web = glob.webtask();
    if (!web || !key || !*key) return 0;
    const int rc = web->setclientdata("", key, q ? "aggcmdkey" : nullptr);
    if (rc != 0) dlog("Acknowledging command key %s failed (%d)", key, rc);
    return rc == 0 ? 1 : 0;
}

void coutqmngrdlg::oncontinue() {
    // The picked rows: a box of column 11, 14 or 17 holding "1".
    std::vector<pick> picks;
    int lastkind = 0;
    auto ticked = [&](int r, ROWCOL c) {
        return grid_.isbox(static_cast<ROWCOL>(r), c) &&
               grid_.GetValueRowCol(static_cast<ROWCOL>(r), c) == "1";
    };
    for (int r = 1; r <= static_cast<int>(grid_.GetRowCount()); ++r) {
        const pick p{r, ticked(r, outq::ksheetbox), ticked(r, outq::kwsbox), ticked(r, outq::ktextbox)};
        if (!p.sheet && !p.ws && !p.text) continue;
        if (p.sheet) lastkind = 1;
        if (p.ws) lastkind = 2;
        picks.push_back(p);
    }
    int acked = 0;
    if (picks.empty()) {
        // All new commands count as seen.
        for (int q = 0; q < 2; ++q)
            if (model_.newest[q][0]) acknowledge(model_.newest[q], q);
    } else {
        outputsdownloaded = 1;
        ccmdexec& exec = glob.exec() ? *glob.exec() : getcmdexec();
        clpd pd(this);
        const bool shown = pd.create() != 0;
        if (shown) {
            pd.setmsg("Downloading Output files", clpd::kcaptiontype);
            pd.startanim(7);
            pd.setrange(0, static_cast<int>(picks.size()), 8, 0);
            pd.setstep(1, 8);
            if (CWnd* stop = pd.GetDlgItem(IDCANCEL)) stop->ShowWindow(SW_HIDE);
            pd.ShowWindow(SW_SHOW);
        }
        for (const pick& p : picks) {
            if (shown && pd.stop) break;
            const outq::row& m = model_.rows[static_cast<std::size_t>(p.row - 1)];
            const int q = m.queue();
            const outcome o = runpick(exec, p, m, shown ? &pd : nullptr);
            // The server offers no command at or below an acknowledged key
            // again: a row whose download failed (broke off, or brought no
            // output) is left unacknowledged, and so are the rows after it,
            // for New Outputs to offer them again. Only an acknowledgement
            // the server took counts.
            const char* why = ccmdexec::failure(o.rc);
            if (!why && m.key() > model_.acked[q]) acked |= acknowledge(m.cell[outq::kcmdkey].c_str(), q);
            if (shown) pd.stepit(8, 0);
            if (why) {
                char msg[400];
                std::snprintf(msg, sizeof msg, "[%s] file download failed due to %s", o.lost.c_str(), why);
                MessageBox(msg, "Warning", MB_OK | MB_ICONEXCLAMATION);
                break;
            }
        }
        if (shown) pd.DestroyWindow();
    }
    showribbon(lastkind);
    picked_ = lastkind;
    if (acked) {
        // The notifier's new-outputs marker.
        char marker[2 * cglob::kfolder];
        std::snprintf(marker, sizeof marker, "%s/%s", glob.tmpdir, glob.progfile);
        if (win32::access(marker, F_OK) == 0) win32::unlink(marker);
    }
    EndDialog(IDOK);
}
