// caggfindlg: the availability conversation of "Check Availability": the
// command uploaded, the polling behind the progress window with its Abort,
// the result record and the result sheets.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aggregate/aggchkavl.h"
#include "aggregate/aggfindlg.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/svc/svcaggregate.h"
#include "frame/clpd.h"
#include "mfc/base/afx.h"
#include "mfc/wnd/cursor.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "rcs/sectfile.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/wintime.h"

int caggfindlg::roundms = 60;
int caggfindlg::abortedms = 3000;

namespace {

constexpr char kcaption[] = "Check Availability";
constexpr char kfirstline[] = "Processing your query. Please Wait...";
constexpr char kchecking[] = "Checking query status, Please Wait...";
constexpr char kfailed[] = "Failed to process request!";
constexpr char kresult[] = "aggchkavbl.txt";
constexpr int klinetype = 5;  // the progress window's first line
constexpr int kstep = 8;      // its bar
constexpr int kabortbtn = 3;  // its Abort button

}  // namespace

// ---- the trigger ----

int caggfindlg::writecommand(const char* cmd, const char* path) {
    std::FILE* f = win32::fopen(path, "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fprintf(f, "%s\n", cmd) >= 0;
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) return 0;
    // Without its own command file the check would upload nothing and poll
    // an earlier check's tracking file: refused aloud instead.
    char msg[2 * cglob::kfolder];
    std::snprintf(msg, sizeof msg, "Cannot save file to [%s]\nDoes not have write access.", glob.tmpdir);
    AfxMessageBox(msg);
    return -1;
}

int caggfindlg::trigger(const char* text) {
    if (!checking) return cqdialog::trigger(text);
    if (!text) return -1;
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    char cmdpath[cglob::kfolder + 32];
    std::snprintf(cmdpath, sizeof cmdpath, "%s\\chkavlcmd.txt", glob.tmpdir);
    std::snprintf(trackpath, sizeof trackpath, "%s\\trkfinquery.txt", glob.tmpdir);
    // A failed upload must not leave an earlier check's tracking file to
    // poll.
    win32::unlink(trackpath);
    int rc = writecommand(text, cmdpath);
    if (rc == 0) rc = web->ufiletodfile(trackpath, cmdpath, "runchkavl", "");
    if (rc == 0) rc = pollavail(text, kcaption, nullptr);
    if (rc != 0) return rc;
    return fetchresult();
}

int caggfindlg::fetchresult() {
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    std::unique_ptr<aggchkavl::result> rec(new aggchkavl::result{});
    int rc;
    {
        CWaitCursor wait;
        rc = web->downloadfile(glob.tmpdir, "aggchkavbl", kresult, "");
        if (rc == 0) {
            char path[cglob::kfolder + 32];
            std::snprintf(path, sizeof path, "%s\\%s", glob.tmpdir, kresult);
            if (win32::access(path, F_OK) != 0) {
                MessageBox(
                    "Stage status could not be retrieved due to Network problems. Please close case and try "
                    "again later!",
                    "Network Error!", MB_OK | MB_ICONERROR);
            } else {
                aggchkavl::readresult(path, *rec);
            }
            if (rec->status[0]) {
                char msg[sizeof rec->errormsg];
                aggchkavl::linebreaks(msg, sizeof msg, rec->errormsg);
                if ((strieq(rec->status, "OK") || strieq(rec->status, "NOTOK")) && msg[0])
                    AfxMessageBox(msg, MB_OK);
            }
        }
    }
    if (rec->cmdwork[0]) showavail(rec->cmdwork);
    return rc;
}

// ---- the polling ----

namespace {

// The status reply's section: 1 read (status and errmsg set), 0 when the
// reply does not open or holds no section.
int readstatus(const char* path, char (&status)[20], char (&errmsg)[2000]) {
    csectfile reply(path, "DATA0", "DATA2");
    if (reply.open() != 0) return 0;
    int rc = 0;
    if (reply.first() == 0) {
        char s[20] = "", e[2000] = "";
        reply.getvalue(s, sizeof s, "status", "", 0);
        reply.getvalue(e, sizeof e, "errmsg", "", 0);
        strtrimlr(status, s);
        strtrimlr(errmsg, e);
        rc = 1;
    }
    reply.close();
    return rc;
}

void hide(CWnd& w, int id) {
    if (CWnd* c = w.GetDlgItem(id)) c->ShowWindow(SW_HIDE);
}

// The progress window made ready: caption, no bar or percentage, both
// animations running, Stop hidden (renamed "Close"), Abort shown.
void setup(clpd& lpd, const char* caption, const char* line) {
    lpd.ShowWindow(SW_SHOW);
    lpd.setmsg(caption ? caption : "", clpd::kcaptiontype);
    hide(lpd, clpd::kbar);
    hide(lpd, clpd::kpercent);
    lpd.showanim(1);
    lpd.startanim(7);
    if (CWnd* stop = lpd.GetDlgItem(IDCANCEL)) {
        stop->SetWindowText("Close");
        stop->ShowWindow(SW_HIDE);
    }
    if (CWnd* abort = lpd.GetDlgItem(kabortbtn)) abort->ShowWindow(SW_SHOW);
    lpd.setmsg(line, klinetype);
}

// One polling run's state.
struct pollstate {
    int rc = 0;
    int counter = 1;
    int goon = 1;
    int pollfailed = 0;  // once set it stays set
    int accepted = 0;    // an abort request was accepted
    int refused = 0;     // abort requests refused
    char status[20] = "";
    char errmsg[2000] = "";
};

// The status asked with the tracking file: the reply's section decides
// whether the loop goes on; a failure stays in view.
void askstatus(clpd& lpd, pollstate& st, cwebtask* web, const char* statuspath, const char* trackpath,
               const char* line) {
    lpd.Invalidate();
    lpd.UpdateWindow();
    lpd.setmsg(kchecking, klinetype);
    lpd.stepit(kstep, 0);
    st.rc = web ? web->ufiletodfile(statuspath, trackpath, "chkavlqtstatus", "") : -1;
    if (st.rc == 0) {
        if (readstatus(statuspath, st.status, st.errmsg))
            st.goon = strieq(st.status, "RUNNING") && !st.errmsg[0];
        lpd.setmsg(line, klinetype);
        win32::unlink(statuspath);
    } else {
        lpd.setmsg(kfailed, klinetype);
        st.pollfailed = 1;
    }
}

// Abort pressed: the server is asked to abort until it accepts (then the
// status is asked in the very next round); the fourth refusal ends the
// loop.
void askabort(clpd& lpd, pollstate& st, cwebtask* web, const char* cmdname) {
    char aborting[300];
    std::snprintf(aborting, sizeof aborting, "ABORTING '%s'...", cmdname);
    lpd.setmsg(aborting, klinetype);
    lpd.stepit(kstep, 0);
    if (!st.accepted)
        st.rc = web && web->setclientdata("avabrt", nullptr) == 0 ? -3 : -4;
    else if (st.rc == -1)
        st.rc = -4;
    if (st.rc == -3) {
        st.accepted = 1;
        st.counter = 0;
    } else if (st.refused >= 3) {
        st.goon = 0;
        st.rc = -5;
        AfxMessageBox("Failed to abort Query!!");
    } else if (st.rc == -4) {
        ++st.refused;
    }
}

// The message window of an accepted abort, kept for ms milliseconds: 1
// shown, 0 when it cannot be made.
int abortedmessage(int ms) {
    cmsgdlg msg(nullptr);
    if (!msg.Create(cmsgdlg::IDD, nullptr)) return 0;
    msg.ShowWindow(SW_SHOW);
    msg.setmsg("Check Availability Query Aborted Successfully!");
    msg.UpdateWindow();
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
    msg.DestroyWindow();
    return 1;
}

}  // namespace

int caggfindlg::pollavail(const char* cmd, const char* caption, const char* first) {
    (void)cmd;  // the abort line names the dialog's command name
    pollrounds = 0;
    cwebtask* web = glob.webtask();
    clpd lpd(nullptr);
    if (!lpd.create()) return 0;
    const char* line = first ? first : kfirstline;
    CWnd* locked = lpd.owner && lpd.owner->GetSafeHwnd() ? lpd.owner : nullptr;
    if (locked) locked->SetRedraw(FALSE);
    setup(lpd, caption, line);
    char statuspath[cglob::kfolder + 32];
    std::snprintf(statuspath, sizeof statuspath, "%s\\pcpyavloutq.txt", glob.tmpdir);
    pollstate st;
    while (st.goon) {
        ++pollrounds;
        if (st.counter == 100) st.counter = 1;
        lpd.stepit(kstep, 0);
        if (st.counter == 1) askstatus(lpd, st, web, statuspath, trackpath, line);
        if (roundms > 0) Sleep(static_cast<DWORD>(roundms));
        lpd.stepit(kstep, 0);
        if (st.pollfailed && st.counter == 99) st.goon = 0;
        if (lpd.stop == 1) askabort(lpd, st, web, cmdname);
        ++st.counter;
    }
    if (locked) {
        locked->SetRedraw(TRUE);
        locked->Invalidate();
    }
    lpd.DestroyWindow();
    if (st.accepted && st.rc != -5 && abortedmessage(abortedms)) st.rc = -1;
    if (st.errmsg[0]) AfxMessageBox(st.errmsg);
    return st.rc;
}

// ---- the result sheets ----

int caggfindlg::showavail(const char* work) {
    int rc = 0;
    cwebtask* web = glob.webtask();
    for (const std::vector<std::string>& items : aggchkavl::datasheets(work)) {
        const std::vector<std::string> names = aggchkavl::sheetnames(items);
        if (names.empty()) continue;
        // The names become local paths of the temporary folder (the sheet
        // deletes its pair later): only plain file names pass.
        bool plain = true;
        for (const std::string& n : names) plain = plain && mx::link::plainname(n.c_str());
        if (!plain) {
            dlog("caggfindlg::showavail: a sheet name is not a plain file name; nothing shown");
            continue;
        }
        rc = web ? web->getrcs(aggchkavl::joined(names).c_str(), "rcs") : -1;
        if (rc != 0 || items.size() < 3) continue;
        const std::string display = "rcs," + items[2];
        char title[2000] = "";
        if (IsDlgButtonChecked(kindavail))
            GetDlgItemText(kindavail, title, sizeof title);
        else if (IsDlgButtonChecked(kstmtavail))
            GetDlgItemText(kstmtavail, title, sizeof title);
        svcaggregate& s = svc::aggregate();
        if (!sheetmade) {
            sheet = s.newdisplay(this);
            sheetmade = sheet ? 1 : 0;
        }
        if (!sheet) continue;
        s.clearconstrcs(sheet);
        if (items.size() >= 6) s.setconstrcs(sheet, items[5].c_str());
        s.loadrcs(sheet, display.c_str());
        s.settitle(sheet, title);
        s.showdisplay(sheet);
    }
    return rc;
}
