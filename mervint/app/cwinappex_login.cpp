// The login and its post-login steps: access point, worker, agreement and
// update notice.
#include <cstring>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/capndlg.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/cpdfviewdlg.h"
#include "core/svc/svcmainwnd.h"
#include "mfc/wnd/cursor.h"
#include "link/net/scanfile.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

// The main window's caption, kept as the frame's own title too: the frame
// recomposes its caption from that title when a child opens or changes.
void setmaincaption(CWnd* main, const char* caption) {
    if (!main || !main->m_hWnd) return;
    main->SetWindowText(caption);
    if (auto* frame = dynamic_cast<CFrameWnd*>(main)) frame->SetTitle(caption);
}

}  // namespace

namespace {

constexpr char kpostlogin[] =
    "CRITICAL ERROR:\nFailed to initialize postlogin environment.\nPlease contact ZANT";
constexpr char kcommfail[] = "CRITICAL ERROR:\nFailed to communicate to server.\nPlease contact ZANT";

}  // namespace

int cwinappex::login() {
    if (svc::mainwnd().logindialog(m_pMainWnd) != IDOK) return 0;
    cuser* user = glob.user();
    cwebtask* web = glob.webtask();
    if (!user || !web) return 0;
    // The login reply's message, shown once the whole login succeeded: a
    // user whose worker step fails sees only the failure.
    const std::string welcome = user->getmessage();
    if (glob.setuserpath() != 0) {
        AfxMessageBox(kpostlogin, MB_OK | MB_ICONSTOP);
        return 0;
    }
    openuserlog();
    cmsgdlg msg;
    const bool shown = msg.Create(cmsgdlg::IDD) != FALSE;
    char addprd[2001];
    char status[21];
    strncpyz(addprd, user->getaddprd());
    strncpyz(status, user->getstatus());
    if (!addprd[0] || !cscanfile::statusok(status)) {
        if (shown) msg.DestroyWindow();
        AfxMessageBox(kpostlogin, MB_OK | MB_ICONSTOP);
        return 0;
    }
    char caption[kname * 3];
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        std::snprintf(caption, sizeof caption, "%s <Username: %s>", apptitle, user->getloginid());
        setmaincaption(m_pMainWnd, caption);
    }
    capndlg apn(addprd, m_pMainWnd);
    const int route = apn.init();
    if (shown) {
        msg.ShowWindow(SW_SHOW);
        msg.setmsg("Authorizing user to access resources...");
    }
    int result = 0;
    bool commfail = false;
    // The welcome and the update notice, shown once the message window is
    // gone.
    std::vector<std::string> notices;
    {
        CWaitCursor wait;
        if (route == -1) {
            commfail = true;
        } else if (route == 0) {
            if (web->getworker("lgwr") != 1) {
                commfail = true;
            } else {
                result = 1;
                if (user->getagreeflag() == 0) {
                    char url[2001];
                    strncpyz(url, user->getagreeurl());
                    result = 0;
                    if (url[0]) {
                        cpdfviewdlg viewer(m_pMainWnd);
                        viewer.setcaption("Merovanix Agreement");
                        viewer.setbuttontext("I Accept");
                        viewer.seturl(url);
                        if (viewer.DoModal() == IDOK)
                            result = web->setclientdata(nullptr, "acc_agreement") == 0;
                    }
                }
                if (result) {
                    user->setupdmsg(user->getmessage());
                    const bool update =
                        strcasecmp(user->getmsgtype(), "Major Update") == 0 && user->getupdmsg()[0];
                    if (!welcome.empty() && !(update && welcome == user->getupdmsg()))
                        notices.push_back(welcome);
                    if (update) notices.emplace_back(user->getupdmsg());
                    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
                        char title[kname] = {};
                        apn.getcurtitle(title, sizeof title);
                        std::snprintf(caption, sizeof caption, "%s %s<Username: %s>", apptitle, title,
                                      user->getloginid());
                        setmaincaption(m_pMainWnd, caption);
                        CDocTemplate* q = querytemplate();
                        POSITION pos = q ? q->GetFirstDocPosition() : nullptr;
                        if (CDocument* doc = pos ? q->GetNextDoc(pos) : nullptr)
                            doc->SetTitle("The Query View");
                    }
                }
            }
        }
    }
    if (shown) msg.ShowWindow(SW_HIDE);
    for (const std::string& text : notices) svc::notice(text.c_str());
    // An error reply the server link showed already is not shown twice
    // ("multiple login": the box is enough).
    if (commfail && web->errorreply != 2) {
        if (user->getmessage()[0])
            svc::notice(user->getmessage());
        else
            AfxMessageBox(kcommfail, MB_OK | MB_ICONSTOP);
    }
    if (apn.m_hWnd) apn.DestroyWindow();
    if (shown) msg.DestroyWindow();
    return result;
}
