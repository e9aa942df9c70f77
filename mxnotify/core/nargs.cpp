// The notifier's command line, its credential intake and its debug log.
#include "core/nargs.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "link/net/credcopy.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/mutex.h"
#include "win32/path.h"
#include "win32/ui.h"

namespace notify {

namespace {

// Turns the program's "key=value" words into the nargs values, opens the debug log on request and
// resolves the proxy credential. parseword stores one word at a time and keeps p as given.
// finishargs must follow the last word: it repairs the time limits and hands p to readcredential,
// which reads a descriptor, a file or the text itself. The scrambled result goes into cred, and p
// is wiped. A failed credential source changes only the answer and leaves cred empty; the other
// values stand.
constexpr int kcredmax = 199;  // characters once unscrambled
constexpr int kfdmax = 400;    // bytes read from descriptor 3
constexpr int kfdwaitms = 2000;
constexpr size_t kcontrolmax = 199;  // a path in the debug log's control text

// The leading decimal integer of a value (blanks and a sign allowed, as
// the C library reads it); 0 when there is none.
long leadinglong(const char* v) {
    char* end = nullptr;
    errno = 0;
    const long x = std::strtol(v, &end, 10);
    // Only a value without digits gives 0. Trailing text is ignored, so "300abc" gives 300, and an
    // overflowing number comes back as the largest or smallest long.
    if (end == v || errno == ERANGE) return end == v ? 0 : x;
    return x;
}

bool settext(std::string& dst, const std::string& value, size_t max, char key) {
    // A value of exactly max characters is accepted: with a limit of 19, 19 pass and 20 are
    // refused.
    if (value.size() > max) {
        dlog("argument %c refused: %zu characters, at most %zu", key, value.size(), max);
        return false;
    }
    dst = value;
    return true;
}

// o: the log is "mvqtalklog.txt" in the folder; the file is made and
// removed to test it first.
void openlog(nargs& a, const std::string& folder) {
    // The added name is 15 characters, so a folder of up to 184 characters stays within
    // kcontrolmax. It also keeps path from being empty, which the path[0] test below relies on.
    const std::string path = folder + "/mvqtalklog.txt";
    // The log's control text keeps at most 199 characters of a path, ends it
    // at "*?<>|", reads a leading bracket or "&" as its own and trims
    // blanks: such a path would name another file, so no log is opened.
    const bool fits = path.size() <= kcontrolmax && path.find_first_of("*?<>|") == std::string::npos &&
                      std::string("([{& \t").find(path[0]) == std::string::npos;
    bool ok = false;
    if (fits) {
        if (std::FILE* f = win32::fopen(path.c_str(), "w")) {
            std::fclose(f);
            ok = win32::unlink(path.c_str()) == 0;
        }
    }
    if (!ok) {
        char msg[4200];
        std::snprintf(
            msg, sizeof msg,
            "Unable to create log file at :\n%s.\nPlease ensure write permissions on this file and try "
            "again\nOR\nRemove /o option to disable debug mode.",
            path.c_str());
        MessageBoxA(nullptr, msg, "mxnotify", MB_OK | MB_ICONEXCLAMATION);
    }
    if (!fits) return;
    char ctl[2100];
    std::snprintf(ctl, sizeof ctl, "+w%s", path.c_str());
    dlogctl(ctl);
    a.logpath = path;
    dlog("%s", ctl);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char date[40];
    // tm_year counts from 1900, so 124 prints as 2024.
    std::snprintf(date, sizeof date, "%d %s %d", tm.tm_mday, months[tm.tm_mon % 12], tm.tm_year + 1900);
    dlog("Created on %s at: %02d:%02d:%02d", date, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Reads descriptor 3 to its end (at most kfdmax bytes, at most kfdwaitms
// in all), then closes it.
int readfd3(std::string& out) {
    out.clear();
    // One deadline covers the whole read, so a writer sending a byte at a time cannot stretch the
    // wait. The steady clock ignores changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kfdwaitms);
    char buf[kfdmax];
    // Stays -1 on a timeout, a poll error or too much data; only reaching the end of the input
    // sets 0.
    int rc = -1;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{3, POLLIN, 0};
        const int pr = ::poll(&pfd, 1, static_cast<int>(left.count()));
        // A signal only restarts the loop, where the remaining time is computed afresh.
        if (pr < 0 && errno == EINTR) continue;
        if (pr <= 0) break;
        const ssize_t n = ::read(3, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // read answers 0 once the writing end is closed. A writer that sends its text but
            // keeps the pipe open therefore runs into the deadline and fails.
            rc = n == 0 ? 0 : -1;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
        // Checked after each append, because the limit holds for the sum of the reads: 400 bytes
        // in all pass, 401 fail and are dropped.
        if (out.size() > static_cast<size_t>(kfdmax)) {
            out.clear();
            break;
        }
    }
    ::close(3);
    return rc;
}

// A private file of the runtime folder, read and deleted.
int readfile(const std::string& path, const std::string& dir, std::string& out) {
    // The folder part is compared as text. With dir "/run/a", the path "/run/a/x" passes, while
    // "/run/a/b/x" and "/run/a/b/../x" do not.
    const std::string host = win32::hostpath(path.c_str());
    const size_t slash = host.rfind('/');
    if (dir.empty() || slash == std::string::npos || host.substr(0, slash) != win32::hostpath(dir.c_str()))
        return -1;
    // O_NOFOLLOW makes the open fail when the last name is a link. The tests below use fstat on
    // the open descriptor, so they describe the very file that is read, even if the name is
    // replaced meanwhile.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct ::stat st {};
    int rc = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 0777) == 0600 && st.st_size <= kfdmax) {
        char buf[kfdmax + 1];
        // Asks for one byte more than allowed, so a file that grew after fstat shows up as 401
        // bytes and is refused instead of cut.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n >= 0 && n <= kfdmax) {
            out.assign(buf, static_cast<size_t>(n));
            rc = 0;
        }
    }
    ::close(fd);
    // Only a file that was read is deleted; a refused one stays in place.
    if (rc == 0) ::unlink(host.c_str());
    return rc;
}

}  // namespace

nargs& cmdargs() noexcept {
    // Built at the first call, so its use does not depend on the order in which static objects are
    // initialised.
    static nargs a;
    return a;
}

std::string credentialdir() {
    std::string d = win32::runtime_dir();
    return d.empty() ? win32::lock_dir() : d;
}

int parseword(nargs& a, const char* word) {
    if (!word || !word[0]) return 0;
    const char key = static_cast<char>(tu::tolower(word[0]));
    // "t=/x" gives "/x". A lone "t" gives an empty value, which clears the key and still counts as
    // set; the test of word[1] keeps word + 2 from passing the terminator.
    std::string value = word[1] ? word + 2 : "";
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    switch (key) {
    case 't': return settext(a.t, value, nargs::kpathmax, key);
    case 'l': return settext(a.l, value, nargs::kpathmax, key);
    case 'u': return settext(a.u, value, nargs::kpathmax, key);
    case 'w': return settext(a.w, value, nargs::kpathmax, key);
    case 'c': return settext(a.c, value, nargs::kpathmax, key);
    case 'i': return settext(a.i, value, nargs::kpathmax, key);
    case 'd': return settext(a.d, value, nargs::knamemax, key);
    case 'f': return settext(a.f, value, nargs::knamemax, key);
    case 'q': return settext(a.q, value, nargs::knamemax, key);
    // Numeric keys answer 1 even without a number. The stored 0 is then replaced by finishargs for
    // g and h, but stays for m, n and v.
    case 'g': a.g = leadinglong(value.c_str()); return 1;
    case 'h': a.h = leadinglong(value.c_str()); return 1;
    case 'm': a.m = leadinglong(value.c_str()); return 1;
    case 'n': a.n = static_cast<int>(leadinglong(value.c_str())); return 1;
    case 'v': a.v = static_cast<int>(leadinglong(value.c_str())); return 1;
    // Has no length limit here; readcredential applies one after unscrambling.
    case 'p': a.p = value; return 1;
    case 'o':
        // 15 is the length of "/mvqtalklog.txt", so the limit covers the full path: a folder of
        // 1984 characters passes this test, 1985 do not.
        if (value.size() + 15 > static_cast<size_t>(nargs::kpathmax)) {
            dlog("argument o refused: too long");
            return 0;
        }
        openlog(a, value);
        return 1;
    default: return 0;
    }
}

int readcredential(const std::string& p, const std::string& runtimedir, std::string& out) {
    out.clear();
    if (p.empty() || p == "_") return 0;
    std::string text;
    if (p == "@fd:3") {
        if (readfd3(text) != 0) return -1;
    } else if (p.rfind("@file:", 0) == 0) {
        if (readfile(p.substr(6), runtimedir, text) != 0) return -1;
    } else {
        // Anything that is not one of the two forms above is taken as scrambled text, even if it
        // starts with "@".
        text = p;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Kept to 199 characters once unscrambled, and stored scrambled again.
    char plain[kcredmax + 1];
    mx::link::credunscramble(plain, sizeof plain, text.c_str());
    char scrambled[kcredmax + 1];
    mx::link::credscramble(scrambled, sizeof scrambled, plain);
    std::memset(plain, 0, sizeof plain);
    out = scrambled;
    return 0;
}

int finishargs(nargs& a) {
    if (a.g <= 0) a.g = 300;
    if (a.h <= 0) a.h = 30;
    const int rc = readcredential(a.p, credentialdir(), a.cred);
    if (rc != 0)
        dlog("proxy credential not taken from %s", a.p.rfind("@", 0) == 0 ? a.p.c_str() : "the command line");
    // clear alone would only reset the length and leave the characters in the buffer, so they are
    // overwritten first. This has to follow the log line, which still reads p.
    std::fill(a.p.begin(), a.p.end(), '\0');
    a.p.clear();
    return rc;
}

}  // namespace notify
