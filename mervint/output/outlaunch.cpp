// outlaunch: the notifier's argument vector and its start.
#include "output/outlaunch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "link/net/downloader.h"
#include "link/net/user.h"
#include "settings/cwini.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/clock.h"
#include "win32/files.h"
#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/folders.h"
#include "win32/mutex.h"
#include "win32/process.h"

namespace outlaunch {

namespace {

std::string setting(const char* section, const char* key) {
    // The buffer starts empty, so a key that winifind does not know reads as "".
    char text[2000] = "";
    if (cwini* item = winifind(section, key)) item->totext(text);
    return text;
}

// atol answers 0 for a missing or non-numeric setting, so clientitems cannot tell "not set" from
// 0.
long settingnum(const char* section, const char* key) { return std::atol(setting(section, key).c_str()); }

// Writes the whole text to a descriptor: true when every byte went.
bool writeall(int fd, const char* text, std::size_t len) {
    // A write may take only part of the text, so pointer and count move on together: 10 bytes with
    // 4 taken leave 6 for the next round. An empty text succeeds without a write.
    while (len > 0) {
        const ssize_t n = ::write(fd, text, len);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, since repeating it might never end.
        if (n <= 0) return false;
        text += n;
        len -= static_cast<std::size_t>(n);
    }
    return true;
}

// The credential in a private file of the folder the notifier accepts:
// its path, or "" when it cannot be written.
std::string credentialfile(const char* credential) {
    std::string dir = win32::runtime_dir();
    if (dir.empty()) dir = win32::lock_dir();
    if (dir.empty() || !win32::ensure_private_dir(dir)) return {};
    // The counter is part of the name, so two attempts within one tick still differ. Only a name
    // already taken leads to another try; any other open error gives up at once.
    for (int tries = 0; tries < 20; ++tries) {
        char path[1200];
        std::snprintf(path, sizeof path, "%s/mxnotify-%ld-%u-%d.cred", dir.c_str(),
                      static_cast<long>(::getpid()), static_cast<unsigned>(win32::tickcount()), tries);
        // O_EXCL with O_NOFOLLOW makes sure that the file is a new one and no link placed under
        // that name, and 0600 keeps it to this user from the moment it exists.
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        const bool ok = writeall(fd, credential, std::strlen(credential)) && ::close(fd) == 0;
        if (ok) return path;
        ::unlink(path);
        return {};
    }
    return {};
}

}  // namespace

// Elements with an empty value are still sent, as "l=" for instance; only o= is left out. No
// quoting is done here, because each element reaches the notifier as a separate argument.
std::vector<std::string> argv(const std::string& program, const items& it, const std::string& pvalue) {
    std::vector<std::string> a;
    a.push_back(program);
    a.push_back("t=" + it.t);
    a.push_back("l=" + it.l);
    a.push_back("u=" + it.u);
    a.push_back("w=" + it.w);
    a.push_back("c=" + it.c);
    a.push_back("d=" + it.d);
    a.push_back("i=" + it.i);
    a.push_back("n=" + std::to_string(it.n));
    a.push_back("f=" + it.f);
    a.push_back("q=" + it.q);
    a.push_back("m=" + std::to_string(it.m));
    a.push_back("g=" + std::to_string(it.g));
    a.push_back("h=" + std::to_string(it.h));
    a.push_back("v=" + std::to_string(it.v));
    a.push_back("p=" + pvalue);
    if (!it.o.empty()) a.push_back("o=" + it.o);
    return a;
}

items clientitems(int n) {
    items it;
    it.t = glob.tmpdir;
    if (cuser* u = glob.user()) {
        it.l = u->getloginid();
        it.u = u->getuid();
        it.w = u->getworker();
    }
    const cdownloader* dl = cwinappex::getdownloader();
    // Without a downloader, or with an empty profile name, the notifier is given "Profile1".
    it.c = dl && dl->curprof[0] ? dl->curprof : "Profile1";
    it.d = setting("On_Merovanix_Start_Up", "PopupAlertsDisplayTimeSecs");
    if (it.d.size() > 19) it.d.resize(19);
    it.i = std::string(glob.workdir) + "/local_settings.ini";
    it.n = n;
    it.f = glob.progfile;
    it.q = glob.pendstat;
    it.m = glob.minrate;
    // The setting is in minutes and the item in seconds: 5 becomes 300, and a missing setting
    // becomes 0.
    it.g = settingnum("Connections", "Timeout(minutes)") * 60;
    it.h = settingnum("Connections", "Con_Timeout(secs)");
    // Any nonzero number is passed on as 1.
    it.v = settingnum("Connections", "Verify_Peer") != 0 ? 1 : 0;
    if (glob.dlogon) it.o = glob.userdir;
    return it;
}

int start(const std::string& program, const items& it, const char* credential) {
    if (program.empty() || win32::access(program.c_str(), X_OK) != 0) {
        dlog("The notifier [%s] is not installed; no alerts this time.", program.c_str());
        return -1;
    }
    win32::spawn_options opt;
    // The value for an empty credential, with the quotes as part of the text. The branches below
    // replace it when there is a credential.
    std::string pvalue = "\"_\"";
    // The -1 marks "no pipe", which the close after the spawn tests.
    int pipefd[2] = {-1, -1};
    if (credential && *credential) {
        if (::pipe2(pipefd, O_CLOEXEC) == 0) {
            // A credential fits the pipe's buffer: the write never waits.
            const bool ok = writeall(pipefd[1], credential, std::strlen(credential));
            ::close(pipefd[1]);
            if (!ok) {
                ::close(pipefd[0]);
                dlog("The notifier's credential could not be handed over.");
                return -1;
            }
            // The child gets the read end as its descriptor 3, the number that pvalue names. The
            // write end is already closed, so the reader meets the end of the data right after the
            // credential.
            opt.fds.emplace_back(3, pipefd[0]);
            pvalue = "@fd:3";
        } else {
            const std::string file = credentialfile(credential);
            if (file.empty()) {
                dlog("The notifier's credential could not be handed over.");
                return -1;
            }
            pvalue = "@file:" + file;
        }
    }
    HANDLE h = win32::spawn(argv(program, it, pvalue), opt);
    // The child has its own descriptor by now, so the parent's read end is released whether the
    // start worked or not.
    if (pipefd[0] >= 0) ::close(pipefd[0]);
    if (!h) {
        dlog("The notifier [%s] did not start (%lu).", program.c_str(),
             static_cast<unsigned long>(::GetLastError()));
        // A notifier that never ran cannot delete the credential file, so it is removed here. The
        // 6 skips the prefix "@file:".
        if (pvalue.rfind("@file:", 0) == 0) ::unlink(pvalue.c_str() + 6);
        return -1;
    }
    ::CloseHandle(h);
    return 0;
}

}  // namespace outlaunch
