// The notifier's run: start, the hidden dialog, the check, the end.
#include "mxnotify/winapp.h"

#include <cstdio>

#include "core/ncheck.h"
#include "mxnotify/alertwnd.h"
#include "mxnotify/dialogex.h"
#include "settings/cwini.h"
#include "settings/deploy.h"
#include "shared/frameutil.h"
#include "textutil/dlog.h"
#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/mutex.h"

#ifndef MX_BUILDDT
// Carries one run from start to exit: InitInstance takes a named mutex, reads arguments and
// settings, then stays inside the modal dialog, whose tick comes back through runcheck to
// checkqueue. The arguments live in the shared notify::cmdargs(), so they must be parsed and
// finished before loadsettings or the dialog uses them. ExitInstance gives up the mutex handle at
// the very end.
#define MX_BUILDDT 0
#endif
#ifndef MX_BUILDTM
#define MX_BUILDTM "00:00"
#endif
#define MX_STR2(x) #x
// The extra level expands the argument before it is quoted: MX_STR(MX_BUILDDT) gives "0" by
// default, where MX_STR2 alone would give "MX_BUILDDT".
#define MX_STR(x) MX_STR2(x)

namespace {

// The hook is a plain function pointer with no context, so the application object is looked up
// here. If it is not a cwinapp, finish still ends the modal loop.
void runcheck(cdialogex* dlg) {
    if (auto* app = dynamic_cast<cwinapp*>(AfxGetApp()))
        app->checkqueue(dlg);
    else
        dlg->finish();
}

}  // namespace

const char* notify::buildstamp() { return "BUILD DATE: " MX_STR(MX_BUILDDT) " (" MX_BUILDTM ")"; }

void ccmdlineinfo::ParseParam(const char* param, BOOL, BOOL) { notify::parseword(notify::cmdargs(), param); }

cwinapp::cwinapp() : CWinApp("mxnotify") {
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

BOOL cwinapp::InitInstance() {
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), 0x0000FFFF};  // every standard class
    InitCommonControlsEx(&icc);
    // One run at a time: a second one ends here, with no log, file or window.
    HANDLE h = CreateMutexA(nullptr, TRUE, mutexname);
    if (!h) return FALSE;
    // CreateMutexA also returns a handle when the mutex exists, so only the last error tells the
    // cases apart. It must be read before another call can change it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return FALSE;
    }
    m_lock = h;
    CWinApp::InitInstance();
    m_shell = new CShellManager;
    SetRegistryKey("Local AppWizard-Generated Applications");

    notify::nargs& a = notify::cmdargs();
    ccmdlineinfo info;
    ParseCommandLine(info);
    notify::finishargs(a);
    dlog("%s", notify::buildstamp());
    loadsettings();

    if (notify::workfolder(a) == 0) {
        cdialogex dlg;
        dlg.check = &runcheck;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        // dlg is local to this block, so the pointer is cleared before the dialog is destroyed.
        m_pMainWnd = nullptr;
    } else {
        dlog("the run ends: no usable work folder");
    }
    delete m_shell;
    m_shell = nullptr;
    // FALSE makes the framework skip its own message loop; the work has already been done inside
    // DoModal.
    return FALSE;
}

int cwinapp::ExitInstance() {
    CWinApp::ExitInstance();
    if (m_lock) {
        CloseHandle(m_lock);
        m_lock = nullptr;
    }
    return 0;
}

int cwinapp::loadsettings() {
    const notify::nargs& a = notify::cmdargs();
    winiread(a.i.c_str(), 1);
    settings::readdeploy(deploy, a.i.c_str());
    // Proxy auto-config scripts are asked about the client's server.
    char address[settings::cdeploy::kurl];
    setmakeraddress(deploy.accesspoint(address, sizeof address));
    return 0;
}

int cwinapp::checkqueue(cdialogex* dlg) {
    const notify::nargs& a = notify::cmdargs();
    const notify::checkresult r = notify::checkqueue(a, deploy);
    // These are the same three tests writestatus uses to choose between its two branches.
    const bool work = r.queued > 0 || r.newoutputs > 0 || r.processing == 1;
    if (work && a.n != 0) {
        char text[200];
        notify::alerttext(text, sizeof text, r);
        // A shown alert leaves the dialog running, to be finished later. Without an alert, control
        // falls through to finish, as nothing else here would end the loop.
        if (notify::showalert(dlg, text, notify::displayms(a.d))) return r.rc;
        dlog("no desktop alert: the run ends");
    }
    dlg->finish();
    return r.rc;
}
