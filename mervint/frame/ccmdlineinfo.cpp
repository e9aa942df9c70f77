// CCmdLineInfo: the command-line switches.
#include "frame/ccmdlineinfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/cglob.h"
#include "shared/cwcw.h"
#include "textutil/ascii.h"
#include "textutil/dates.h"
#include "textutil/datetext.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/ui.h"

namespace {

// A decimal reading: blanks, a sign, digits; 0 when no digit follows;
// saturated at the 32-bit limits.
long long decimal(const char* p) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    long long v = 0;
    // Further digits are read but no longer counted once v reaches ten billion, so v stays below a
    // hundred billion and cannot overflow.
    for (; tu::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (v < 10000000000LL) v = v * 10 + (*p - '0');
    // The negative limit is one larger: 99999999999 gives 2147483647, -99999999999 gives
    // -2147483648.
    if (v > 2147483647LL) v = neg ? 2147483648LL : 2147483647LL;
    return neg ? -v : v;
}

// Whether a log file can be written at path, without harming one that
// exists: an existing file is opened for appending; a new one is created
// and removed again.
bool writable(const char* path) {
    if (win32::access(path, F_OK) == 0) {
        const int fd = win32::open(path, O_WRONLY | O_APPEND);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    // O_EXCL fails if a file has appeared since the access test, so the unlink below is reached
    // only when this call created the file.
    const int fd = win32::open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    win32::unlink(path);
    return true;
}

}  // namespace

CCmdLineInfo::CCmdLineInfo() noexcept = default;

void CCmdLineInfo::record(const char* text) noexcept {
    const std::size_t used = std::strlen(cmdtext_);
    // The room passed includes the terminator: with 2000 characters used, 1 is left and nothing
    // more is added.
    strncpyz(cmdtext_ + used, text, static_cast<int>(sizeof cmdtext_ - used));
}

void CCmdLineInfo::debuglog(const char* value) {
    char path[1024];
    if (*value) {
        strncpyz(path, value);
    } else {
        // The folder takes at most 899 characters and the added name 24, so the result always fits
        // path.
        char cwd[900] = {};
        GetCurrentDirectoryA(sizeof cwd, cwd);
        std::snprintf(path, sizeof path, "%s\\merovanix_local_log.txt", cwd);
    }
    // A failed probe only warns; the log is still switched on and debugmode still set below.
    if (!writable(path)) {
        char text[1400];
        std::snprintf(
            text, sizeof text,
            "Unable to create log file at :\n%s.\nPlease ensure write permissions on this file and try "
            "again\nOR\nRemove /d option to disable debug mode.",
            path);
        MessageBoxA(nullptr, text, nullptr, MB_OK);
    }
    dlogctl("+w%s", path);
    dlog("%s", path);
    const std::time_t now = std::time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    char day[40] = {};
    // struct tm counts years from 1900 and months from 0.
    dtfmt(day, sizeof day, "%d %b %Y", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0, 0, 0);
    dlog("Created on %s at: %02d:%02d:%02d", day, t.tm_hour, t.tm_min, t.tm_sec);
    debugmode = 1;
}

void CCmdLineInfo::versionfile(const char* path) {
    if (!*path) {
        char text[64];
        std::snprintf(text, sizeof text, "Version is: %s", cwcw::kclient);
        MessageBoxA(nullptr, text, nullptr, MB_OK);
        return;
    }
    // Read and write, not truncated: the name goes over the file's start.
    const int fd = win32::open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return;
    const std::size_t n = std::strlen(cwcw::kclient);
    // Only the first n bytes are replaced, without terminator or line end, so a longer file keeps
    // its tail.
    if (::pwrite(fd, cwcw::kclient, n, 0) < 0) { /* skipped silently */
    }
    ::close(fd);
}

void CCmdLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    if (!param) param = "";
    const char letter = static_cast<char>(tu::tolower(static_cast<unsigned char>(param[0])));
    // For "x:5" the letter is x, value is ":5" and separated is "5". An empty argument leaves both
    // pointers on the terminator, so nothing past the end is read.
    const char* value = param[0] ? param + 1 : param;
    // v and x take their value after one separator character of any kind.
    const char* separated = value[0] ? value + 1 : value;
    char shown[kfield + 16];
    strncpyz(shown, param);
    if (letter == 'w') {
        // The password is dropped: neither kept, logged nor recorded.
        char name[kfield];
        // "ann:pw" gives the name "ann"; without a colon the whole value is the name. It is cut to
        // 199 characters to leave room for the terminator.
        std::size_t n = std::strcspn(value, ":");
        if (n > kfield - 1) n = kfield - 1;
        std::memcpy(name, value, n);
        name[n] = 0;
        strncpyz(username, name);
        autologin = 1;
        std::snprintf(shown, sizeof shown, "w%s:****", name);
        record(" /w");
        record(name);
    } else {
        record(" /");
        record(param);
    }
    switch (letter) {
    case 'b': {
        const char kind = static_cast<char>(tu::tolower(static_cast<unsigned char>(value[0])));
        const int k = kind == 'u' ? 0 : kind == 'c' ? 1 : kind == 'p' ? 2 : -1;
        // An unknown kind leaves bkind and btext as they were.
        if (k >= 0) {
            bkind = k;
            strncpyz(btext, value + 1);
        }
        break;
    }
    case 'c': settingsdlg = 1; break;
    case 'd': debuglog(value); break;
    case 'e': eflag = 1; break;
    case 'g': startupdlg = 1; break;
    case 'i':
        strncpyz(glob.settingsini, value);
        dlog("Command line: ini file: %s", glob.settingsini);
        break;
    case 'l': {
        char spec[1100];
        if (*value)
            std::snprintf(spec, sizeof spec, "+w%s", value);
        else
            strncpyz(spec, "+wmerv32log.txt");
        dlogctl(spec);
        dlog("%s", spec);
        dlog("cmdline d: %s", value);
        break;
    }
    case 'm': notplcheck = 1; break;
    // Accepted without effect; the case keeps it from the base handling.
    case 'o': break;
    case 'r':
        if (*value) {
            const long long row = decimal(value);
            // Without a value envno keeps its setting; a row outside 0 to 3, such as 7, becomes 0.
            glob.envno = row < 0 || row > 3 ? 0 : static_cast<int>(row);
        }
        break;
    case 's': nosplash = 1; break;
    case 'u': uflag = 1; break;
    case 'v': versionfile(separated); break;
    // Already handled above. The case must stay, or the default branch would hand the password to
    // the base class.
    case 'w': break;
    case 'x':
        if (*separated) {
            // A negative rate would make no sense as a lower limit: 0.
            const long long rate = decimal(separated);
            // decimal() stops at the 32-bit limits, so the cast loses nothing.
            glob.minrate = rate < 0 ? 0 : static_cast<int>(rate);
        }
        break;
    case 'y': glob.certlog = 1; break;
    case 'z': zflag = 1; break;
    default: CCommandLineInfo::ParseParam(param, flag, last); break;
    }
    // Logs shown, not param, because shown has the password masked.
    dlog("CCmdLineInfo.ParseParam(param %s, flag %s,last %s)", shown, flag ? "T" : "F", last ? "T" : "F");
}
