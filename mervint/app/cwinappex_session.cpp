// The message filter, the inactivity count and session expiry, the
// restart, the closing of the view units and the end of the session.
#include <strings.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/rtc.h"
#include "core/svc/svcoutput.h"
#include "link/net/user.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "textutil/dlog.h"
#include "link/ui/ctimers.h"
#include "win32/module.h"
#include "win32/process.h"
#include "mfc/wnd/winmsg.h"
#include "win32/handles.h"

CDialog* yearhelpdlg = nullptr;

namespace {

// Today as "%d %b %Y" and the time of day.
std::tm now(char* date, int size) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(date, static_cast<std::size_t>(size), "%d %b %Y", &tm);
    return tm;
}

// Whether the argument is switch w (judged as the parser judges it: the
// first character after an optional "/" or "-").
bool isloginswitch(const char* arg) {
    if (*arg == '/' || *arg == '-') ++arg;
    return *arg == 'w' || *arg == 'W';
}

// The output sheet kinds the session's end destroys.
constexpr const char* ksheetkinds[] = {"Company Sheet", "Index Sheet", "Aggregates Sheet",
                                       "Aggregate Indicator Sheet"};

struct unitlist {
    const char* list;
    crtc* registry;
    bool sheetsonly;
};

int closeunit(void* data, cvu::cv* unit, const char* kind) {
    const auto* l = static_cast<const unitlist*>(data);
    if (!kind) return 0;
    if (l->sheetsonly) {
        bool known = false;
        for (const char* k : ksheetkinds) known = known || strcasecmp(k, kind) == 0;
        if (!known) return 0;
    }
    if (crtc* entry = rtcfind(l->registry, kind)) entry->destroy(unit);
    return 0;
}

}  // namespace

BOOL cwinappex::PreTranslateMessage(MSG* msg) {
    if (countmessage(msg)) return FALSE;
    if (msg && GetKeyState(VK_MENU) < 0 && msg->wParam == VK_F10)
        if (cmfcribbonbar* bar = getribbon()) bar->SetFocus();
    return CWinAppEx::PreTranslateMessage(msg);
}

int cwinappex::countmessage(const MSG* msg) {
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd) {
        dlog("MAINFRAME NO LONGER EXISTS!");
    } else if (!glob.expired) {
        switch (msg ? msg->message : 0u) {
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL: inactivity = 0; break;
        default:
            // Inside a stretch and short of the threshold: a plain count.
            if (inactivity > 0 && inactivity < kexpirycount - 1)
                ++inactivity;
            else
                checkinactivity();
        }
    }
    // Expired is final: nothing is counted any more.
    return glob.expired ? 1 : 0;
}

void cwinappex::checkinactivity() {
    if (glob.expired) return;
    if (inactivity == 0) {
        char date[40];
        const std::tm tm = now(date, sizeof date);
        std::snprintf(glob.expirytext, sizeof glob.expirytext, "%s at %02d:%02d:%02d", date, tm.tm_hour,
                      tm.tm_min, tm.tm_sec);
    }
    if (++inactivity != kexpirycount) return;
    glob.expired = 1;
    (glob.timers() ? *glob.timers() : gettimers()).stopall();
    char date[40];
    const std::tm tm = now(date, sizeof date);
    char text[800];
    std::snprintf(text, sizeof text,
                  "Your Merovanix Session has Expired due to inactivity since\n[%s]\nuntil\n[%s at "
                  "%02d:%02d:%02d]\n\nKindly re-authenticate to continue using Merovanix.\nWould you like to "
                  "Restart Merovanix?",
                  glob.expirytext, date, tm.tm_hour, tm.tm_min, tm.tm_sec);
    dlog("Merovanix Session terminated at %s at %02d:%02d:%02d", date, tm.tm_hour, tm.tm_min, tm.tm_sec);
    char popups[20] = {};
    cwini* item = winifind("On_Merovanix_Start_Up", "ShowPopupAlerts");
    if (item) {
        item->totext(popups, sizeof popups, nullptr);
        winisettext(item, "0");
    }
    const int answer = AfxMessageBox(text, MB_YESNO | MB_ICONSTOP);
    if (item) winisettext(item, popups);
    setregionaldate();
    if (answer == IDYES) {
        restart();
        return;
    }
    closeunits();
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        m_pMainWnd->PostMessage(WM_CLOSE);
        m_pMainWnd->PostMessage(WM_QUIT);
    }
}

void cwinappex::restart() {
    if (!m_pMainWnd) return;
    setregionaldate();
    // The program itself with the original arguments one by one (never
    // the login switch, which may carry a password), in the working
    // folder, in a session of its own, not waited for; it waits on the
    // lock until this one has ended.
    std::vector<std::string> argv;
    argv.emplace_back(restartprogram[0] ? std::string(restartprogram) : win32::module_path());
    for (int i = 1; i < __argc; ++i)
        if (__argv[i] && !isloginswitch(__argv[i])) argv.emplace_back(__argv[i]);
    win32::spawn_options opt;
    opt.cwd = glob.workdir;
    opt.new_session = true;
    if (argv.front().empty()) {
        dlog("Restart failed: the program's path is not known");
    } else if (HANDLE h = win32::spawn(argv, opt)) {
        CloseHandle(h);
    } else {
        dlog("Restart failed: %s could not be started", argv.front().c_str());
    }
    closeunits();
    if (m_pMainWnd && m_pMainWnd->m_hWnd) {
        m_pMainWnd->PostMessage(WM_CLOSE);
        m_pMainWnd->PostMessage(WM_QUIT);
    }
}

void cwinappex::closeunits() {
    unitlist lists[] = {{"outdu", rtcout, true}, {"awsdu", rtcaws, false}, {"qddu", rtcqd, false}};
    for (unitlist& l : lists) svc::output().walkunits(l.list, &closeunit, &l);
}

void cwinappex::endsession() {
    if (!settingsloaded) return;
    delete yearhelpdlg;
    yearhelpdlg = nullptr;
    if (cuser* u = glob.user()) u->clear();
    svc::output().endalerts();
    glob.freeworkobj();
    glob.fini();
}
