// Settings loading and saving, the per-user debug log, the connection
// probe and the wait for the server's worker.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "link/ui/cwaitdlg.h"
#include "link/net/downloader.h"
#include "link/net/ezcurl.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "settings/cwini.h"
#include "settings/deploy.h"
#include "shared/frameutil.h"
#include "settings/cwinitypes.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/locale.h"

namespace {

// The text of a setting (empty when the item is missing).
void gettext(char* out, int size, const char* section, const char* key) {
    // Cleared first because a missing item writes nothing; size must be at least 1.
    out[0] = '\0';
    if (cwini* item = winifind(section, key)) item->totext(out, size, nullptr);
}
template <std::size_t N>
void gettext(char (&out)[N], const char* section, const char* key) {
    gettext(out, static_cast<int>(N), section, key);
}

// The settings of the machine that the user's file never changes.
struct machinevalues {
    char profile1[2001] = {};
    char profile2[2001] = {};
    char setenvironment[200] = {};
    char verifypeer[20] = {};
    char directory[1025] = {};
    char timeout[21] = {};
    char contimeout[21] = {};
    // Not filled by take(): loadsettings sets it from the user folder before putback() writes it.
    char textdir[1025] = {};

    // Copies out of the settings registry, so it has to run before the user's file is read into
    // it.
    void take() {
        gettext(profile1, "Connections", "Profile1");
        gettext(profile2, "Connections", "Profile2");
        gettext(setenvironment, "Connections", "Set_Environment");
        gettext(verifypeer, "Connections", "Verify_Peer");
        gettext(directory, "ZANT_Masters", "Directory");
        gettext(timeout, "Connections", "Timeout(minutes)");
        gettext(contimeout, "Connections", "Con_Timeout(secs)");
    }
    void putback() const {
        // An empty text here means the machine had no value, so the one from the user's file
        // stays. The same holds for the directory and both timeouts.
        if (profile1[0]) winisettext("connections", "Profile1", profile1);
        if (profile2[0]) winisettext("connections", "Profile2", profile2);
        char env[20];
        // Written unconditionally as a plain number: an empty or non-numeric text becomes "0", and
        // "2x" becomes "2".
        std::snprintf(env, sizeof env, "%d", std::atoi(setenvironment));
        winisettext("Connections", "Set_Environment", env);
        // Has no test for empty, so an empty machine value also replaces the user's.
        winisettext("Connections", "Verify_Peer", verifypeer);
        if (directory[0]) winisettext("ZANT_Masters", "Directory", directory);
        if (timeout[0]) winisettext("Connections", "Timeout(minutes)", timeout);
        if (contimeout[0]) winisettext("Connections", "Con_Timeout(secs)", contimeout);
        winisettext("On_Merovanix_Start_Up", "Text_Dir", textdir);
    }
};

}  // namespace

// Derives Defdateval from DateFormat and writes the settings out. DateFormat itself is left alone,
// so "Regional Default" is resolved afresh on each call and follows a change of the system's short
// date format.
int setregionaldate() {
    char format[200];
    gettext(format, "Output_sheet", "DateFormat");
    if (strcasecmp(format, "Regional Default") == 0) {
        char local[41] = {};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, local, sizeof local);
        winisettext("Output_sheet", "Defdateval", local);
    } else {
        winisettext("Output_sheet", "Defdateval", format);
    }
    // Goes to whichever path settingsini holds at the moment, which loadsettings switches from the
    // machine's file to the user's.
    winiwrite(glob.settingsini);
    return 0;
}

void cwinappex::readsettings() { winiread(glob.settingsini, 1); }

int cwinappex::loadsettings(int user) {
    // Set before any step can fail; endsession and savesta do nothing without it.
    settingsloaded = 1;
    // The framework's profile name stays as it set it: the settings files
    // hold only the settings registry.
    if (!user) {
        readsettings();
        char deploy[kpath];
        std::snprintf(deploy, sizeof deploy, "%s", glob.settingsini);
        glob.readdeploy(deploy);
        // Proxy auto-config scripts are asked about this deployment's server.
        char address[settings::cdeploy::kurl];
        // Needs readdeploy to have run, since the access point comes from glob.deploy.
        setmakeraddress(glob.deploy.accesspoint(address, sizeof address));
        // The downloader was made before the settings were read.
        getdownloader()->readstored();
        // The steps run left to right and the first failure skips the rest, including the date
        // format below.
        if (glob.setzantpath() != 0 || glob.setipaths() != 0 || glob.mktmpdir(nullptr) != 0 ||
            glob.regfolderwords() != 0)
            return -1;
        setregionaldate();
        return 0;
    }
    // The order matters from here on: take the machine's values, switch the path, read the user's
    // file, put the values back.
    machinevalues keep;
    keep.take();
    char textdir[2 * kpath];
    std::snprintf(textdir, sizeof textdir, "%s/userdocs", glob.userdir);
    strncpyz(keep.textdir, textdir);
    winisettext("On_Merovanix_Start_Up", "Text_Dir", keep.textdir);
    setregionaldate();
    char ini[2 * kpath];
    std::snprintf(ini, sizeof ini, "%s/user_settings.ini", glob.profiledir);
    // From here reads and writes go to the user's file.
    strncpyz(glob.settingsini, ini);
    // The download's result is not checked: readsettings takes whatever then lies at that path, as
    // it does without a web task.
    if (cwebtask* web = glob.webtask()) {
        char srvname[kpath];
        std::snprintf(srvname, sizeof srvname, "profile/%s", "user_settings.ini");
        web->downlfileas(glob.settingsini, "profile", srvname, nullptr, nullptr);
    }
    readsettings();
    keep.putback();
    // Repeated because the user's file may bring another DateFormat; it also saves the values just
    // put back.
    setregionaldate();
    return 0;
}

int cwinappex::buildymd() noexcept { return std::atoi(cwebtask::builddt()); }

void cwinappex::builddate(char* out, int size) {
    const int ymd = buildymd();
    std::tm t{};
    // The number is split by decimal places: one ending in 0315 gives day 15 and month 3 - 1 = 2,
    // as tm_mon counts from 0 and tm_year from 1900.
    t.tm_mday = ymd % 100;
    t.tm_mon = ymd / 100 % 100 - 1;
    t.tm_year = ymd / 10000 - 1900;
    std::strftime(out, static_cast<std::size_t>(size), "%d %b %Y", &t);
}

void cwinappex::logbuild() {
    char date[40];
    builddate(date, sizeof date);
    dlog("%s [Application Build Date: %s (%s)]", apptitle, date, kbuildtime);
}

void cwinappex::openuserlog() {
    if (cmdinfo.debugmode) {
        char path[2 * kpath];
        std::snprintf(path, sizeof path, "%s/merovanix_user_log.txt", glob.userdir);
        // Append mode creates a missing file and keeps an existing one's text; the handle only
        // tests for write access and is closed at once.
        std::FILE* f = win32::fopen(path, "a");
        if (!f) {
            char text[2 * kpath + 300];
            std::snprintf(
                text, sizeof text,
                "Unable to create log file at :\n%s.\nPlease ensure write permissions on this file and try "
                "again\nOR\nRemove /d option to disable debug mode.",
                path);
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        } else {
            std::fclose(f);
        }
        // Reached after a failed test too, so the message box does not stop the start-up.
        dlogctl("+w%s", path);
        dlog("%s", path);
        const cuser* u = glob.user();
        dlog("User ID: %s", u ? u->getloginid() : "");
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char date[40];
        std::strftime(date, sizeof date, "%d %b %Y", &tm);
        dlog("Created on %s at: %02d:%02d:%02d", date, tm.tm_hour, tm.tm_min, tm.tm_sec);
        dlog("%s", ostext);
        dlog("Startup Directory: %s", glob.startupdir);
        dlog("Working Directory: %s", glob.workdir);
        dlog("User Directory: %s", glob.userdir);
    }
    // Logged with or without debug mode.
    logbuild();
}

// Turns the downloader's 0 for success into 1; a missing downloader counts as no connection.
int cwinappex::checkconnection() {
    cdownloader* dl = getdownloader();
    if (!dl) return 0;
    dl->init();
    cezcurl::dumpversion();
    const int rc = dl->checkconnection(nullptr, nullptr);
    // Pairs with init() and runs whatever the check returned.
    dl->fini();
    return rc == 0 ? 1 : 0;
}

int cwinappex::waitworker() {
    cwaitdlg dlg("workerready", m_pMainWnd);
    // Blocks until the dialog ends; any result but IDOK, a cancel included, gives -1.
    return dlg.DoModal() == IDOK ? 0 : -1;
}
