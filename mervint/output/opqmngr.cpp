// opqmngr and copmngr: the output managers and the notifier's timer.
#include "output/opqmngr.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/cglob.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/winmsg.h"
#include "link/net/credcopy.h"
#include "output/outlaunch.h"
#include "query/cqmngr.h"
#include "settings/cwini.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/ctimers.h"
#include "win32/files.h"
#include "win32/ini.h"
#include "win32/ui.h"

namespace {

// Starts the popup notifier from a timer slot that arms itself again after each run. init readies
// the queue managers and arms the slot for the first time; from then on a tick kills the slot,
// reads the settings, may start the notifier and arms the slot with the period just read. A
// changed frequency therefore counts from the next tick on, and the ticks go on while
// notifications are disabled. They end when the timer service is exiting.
constexpr char kstart[] = "On_Merovanix_Start_Up";
constexpr char kdisabled[] =
    "Merovanix Alerts has been disabled as frequency is found to be very high and is unable perform "
    "optimally.\nTo re-enable it, kindly increase the time interval to more than or equal to 30 seconds and "
    "checkmark the 'ShowPopupAlerts' option in your application settings.";

std::string setting(const char* section, const char* key) {
    char text[2000] = "";
    if (cwini* item = winifind(section, key)) item->totext(text);
    return text;
}

// The text as the settings file holds it (a number setting keeps only its
// value), else the setting's text.
std::string rawsetting(const char* section, const char* key) {
    // The default "\x01" tells a missing key from an empty value: an empty value in the file is
    // returned as it is, and only a missing key falls through to the setting's own text.
    if (glob.settingsini[0]) {
        char text[2000] = "";
        const char* none = "\x01";
        ::GetPrivateProfileStringA(section, key, none, text, sizeof text, glob.settingsini);
        if (!streq(text, none)) return text;
    }
    return setting(section, key);
}

// Reads leading digits only, so a missing or non-numeric setting counts as 0 and "45s" as 45.
// firstperiod is stricter and answers "45s" with the default period.
long long settingnum(const char* section, const char* key) {
    return std::strtoll(setting(section, key).c_str(), nullptr, 10);
}

ctimers& timers() { return glob.timers() ? *glob.timers() : gettimers(); }

void stamp(const char* what) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    dlog("%s %d%d%d : %d:%d:%d", what, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
         tm.tm_sec);
}

// 1 when the client's main window is in front: the foreground window or
// the top-level parent of the foreground window.
int clientinfront() {
    // Lets a dialog or other window that belongs to the main window count as the client too.
    // Without a main window or a foreground window the answer is 0.
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd()) return 0;
    HWND fg = ::GetForegroundWindow();
    if (!fg) return 0;
    if (fg == main->GetSafeHwnd()) return 1;
    CWnd* w = CWnd::FromHandle(fg);
    CWnd* top = w ? w->GetTopLevelParent() : nullptr;
    return top && top->GetSafeHwnd() == main->GetSafeHwnd() ? 1 : 0;
}

}  // namespace

int copmngr::init() noexcept {
    // Paths longer than the fields are cut to them.
    char path[cglob::kfolder + 20];
    std::snprintf(path, sizeof path, "%s/outq.txt", glob.workdir);
    strncpyz(outq.path, path);
    std::snprintf(path, sizeof path, "%s/repq.txt", glob.workdir);
    strncpyz(repq.path, path);
    outq.lastkey[0] = '\0';
    repq.lastkey[0] = '\0';
    return 0;
}

int copmngr::fini() noexcept { return 0; }

unsigned opqmngr::periodms(long long seconds) noexcept {
    if (seconds <= 0) return 0;
    // INT_MAX / 1000 is 2147483, so 2147484 seconds still pass this test and are cut after the
    // multiplication, while larger values return here before the product could overflow.
    if (seconds > INT_MAX / 1000 + 1) return INT_MAX;
    const long long ms = seconds * 1000;
    return static_cast<unsigned>(ms > INT_MAX ? INT_MAX : ms);
}

// "45" gives 45000, "45s" the default 40000, and a blank or null text 0.
unsigned opqmngr::firstperiod(const char* text) noexcept {
    char t[200] = "";
    strtrimlr(t, text ? text : "", " \t");
    for (const char* c = t; *c; ++c)
        if (!tu::isdigit(static_cast<unsigned char>(*c))) return kdefault;
    // Digits only: a number too long for 64 bits is capped like any other.
    long long s = 0;
    // Stops once s has passed INT_MAX. By then s is at most about ten times that, which fits 64
    // bits, and periodms caps it.
    for (const char* c = t; *c && s <= INT_MAX; ++c) s = s * 10 + (*c - '0');
    return periodms(s);
}

// The slot is armed last, so no tick is set up when a manager fails, and started_ stays 0.
int opqmngr::init() noexcept {
    const unsigned first = firstperiod(rawsetting(kstart, "PopupAlertsFrequencySecs").c_str());
    if (getqmngr().init() != 0) return -1;
    if (const int rc = getcopmngr().init(); rc != 0) return rc;
    const int rc = timers().arm(nullptr, ktimer, first, &opqmngr::cbtm, this, 2);
    if (rc == 0) started_ = 1;
    return rc;
}

int opqmngr::fini() noexcept {
    getqmngr().reset();
    getcopmngr().fini();
    return 0;
}

int opqmngr::cbtm(void* manager, int id, int count, std::int64_t) {
    auto* m = static_cast<opqmngr*>(manager);
    return m ? m->run(id, count) : -1;
}

int opqmngr::run(int id, int count) {
    dlog("opqmngr.cbtm(id[%d] count[%ld])", id, static_cast<long>(count));
    ctimers& t = timers();
    // The slot stays dead until the arming at the end, so the time spent in this run, an open
    // message box included, is not part of the next period.
    t.kill(id);
    if (t.exiting()) return -1;
    stamp("BEFORE");
    const long long show = settingnum(kstart, "ShowPopupAlerts");
    const long long disabled = settingnum(kstart, "DisableAllNotifications");
    const long long frequency = settingnum(kstart, "PopupAlertsFrequencySecs");
    char noqtask[2 * cglob::kfolder];
    if (glob.noqtaskfile[0])
        strncpyz(noqtask, glob.noqtaskfile);
    else
        std::snprintf(noqtask, sizeof noqtask, "%s/noqtask", glob.tmpdir);
    // access fails when the marker file is absent, and only then does the run go on.
    if (disabled == 0 && win32::access(noqtask, F_OK) != 0) {
        // n is 1 only with popups switched on and the client not in front. With n at 0 the
        // notifier is still started, just with other items.
        int n = show != 0 ? 1 : 0;
        if (n == 1 && clientinfront()) n = 0;
        // A missing frequency reads as 0 and lands here as well. A later tick that reads the
        // stored "1" skips the whole block, so the message does not come back.
        if (frequency < kminfrequency) {
            dlog("%s", kdisabled);
            ::MessageBoxA(nullptr, kdisabled, "MEROVANIX ALERTS DISABLED!", MB_OK | MB_ICONERROR);
            winisettext(kstart, "DisableAllNotifications", "1");
            winisettext(kstart, "ShowPopupAlerts", "0");
        } else {
            outlaunch::start(glob.notifierexe, outlaunch::clientitems(n), mx::link::credcopy());
        }
    }
    stamp("AFTER ");
    // 45 seconds arm 45000 ms; 0 or a negative number falls back to kdefault, so the slot is not
    // armed with a zero period.
    unsigned period = periodms(frequency);
    if (period == 0) period = kdefault;
    const int rc = t.arm(nullptr, ktimer, period, &opqmngr::cbtm, this, 2);
    dlog("opqmngr.cbtm()");
    return rc;
}

// Built on the first call and the same object from then on; init arms the timer with its address,
// which therefore has to stay valid.
opqmngr& getopqmngr() noexcept {
    static opqmngr m;
    return m;
}

copmngr& getcopmngr() noexcept {
    static copmngr m;
    return m;
}
