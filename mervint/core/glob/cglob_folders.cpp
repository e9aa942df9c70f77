// The folder set-up: the masters root and the maker's folders, the
// temporary folder and the folder words before login; the user's folders
// after it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "core/glob/parts.h"
#include "core/svc/svcserver.h"
#include "mfc/base/afx.h"
#include "settings/cwinitypes.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/clock.h"
#include "win32/files.h"
#include "win32/folders.h"

namespace {

// The settings the set-up reads and rewrites.
cwinica* setting(const char* section, const char* key) {
    return dynamic_cast<cwinica*>(winifind(section, key));
}

void slashes(char* path) {
    for (char* p = path; *p; ++p)
        if (*p == '\\') *p = '/';
}

void makefolder(char* dst, int size, const char* parent, const char* name) {
    joinpath(dst, size, parent, name);
    CreateDirectoryA(dst, nullptr);
}

template <std::size_t N>
void makefolder(char (&dst)[N], const char* parent, const char* name) {
    makefolder(dst, static_cast<int>(N), parent, name);
}

bool isfolder(const char* path) {
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A login id names a folder under Users: nothing that could climb out of
// it or break the path.
bool foldername(const char* id) {
    if (!id || !*id || streq(id, ".") || streq(id, "..") || std::strlen(id) > 200) return false;
    for (const char* p = id; *p; ++p)
        if (*p == '/' || *p == '\\' || tu::iscntrl(static_cast<unsigned char>(*p))) return false;
    return true;
}

}  // namespace

// Write tests create a file that did not exist (O_EXCL; on a clash the next
// tick is tried), so a test never truncates and deletes a file it did not
// make.
bool cglob::writetest(const char* folder, const char* prefix) noexcept {
    auto tick = static_cast<std::int32_t>(win32::tickcount());
    for (int tries = 0; tries < 1000; ++tries) {
        char name[kfolder + 40];
        std::snprintf(name, sizeof name, "%s/%s%08" PRId32 ".tmp", folder, prefix, tick);
        int fd = win32::open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::close(fd);
            win32::unlink(name);
            return true;
        }
        if (errno != EEXIST) return false;
        tick = static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) + 1);
    }
    return false;
}

// No shell: the client's own folders are walked in process; a link or
// another file system is not followed, folders keep their bits.
void cglob::clearreadonly(const char* root) noexcept {
    if (!root || !*root || !isfolder(root)) return;
    int r = win32::clearreadonly(root);
    if (r == 2 || r == 5) {
        char text[kfolder + 200];
        std::snprintf(
            text, sizeof text,
            "Shell Execution Error Encountered: %d\nPlease remove readonly attribute of the folder, "
            "subfolder & files of '%s'",
            r, root);
        AfxMessageBox(text, MB_OK);
    }
}

int cglob::setzantpath() noexcept {
    dlogentr("glob.setzantpath");
    ::dlog("StartUpDir %s", startupdir);
    ::dlog("WorkingDir %s", workdir);
    cwinica* dir = setting("ZANT_Masters", "Directory");
    if (dir) strncpyz(mastersroot, dir->gettext());
    slashes(mastersroot);
    if (strieq(mastersroot, ".")) {
        strncpyz(mastersroot, workdir);
        if (dir) dir->fromtext(mastersroot);
    }
    ::dlog("ZANTMasters now [%s]", mastersroot);
    dlogquit("cglob.setzantpath(%d)", 0);
    return 0;
}

int cglob::setipaths() noexcept {
    dlogentr("cglob.setipaths");
    int result = 0;
    joinpath(helpdir, mastersroot, "help");
    ::dlog("HelpDir      = %s", helpdir);
    struct {
        char* field;
        const char* name;
    } makers[] = {{zantsetsdir, "zantsets"}, {cbatchdir, "cbatch"},   {dozivuvdir, "dozivuv"},
                  {zanttptdir, "zanttpt"},   {zantchtdir, "revezov"}, {zantrepsdir, "zantreps"},
                  {mastersdir, "masters"}};
    for (auto& m : makers) {
        if (result != 0) break;
        makefolder(m.field, kfolder, mastersroot, m.name);
        if (!writetest(m.field, "tfile")) {
            result = -1;
            char text[kfolder + 200];
            std::snprintf(text, sizeof text,
                          "The following directory is write protected:\n'%s'\n\nPlease ensure the specified "
                          "directory should have read and write permissions.\nMerovanix will now exit.",
                          m.field);
            AfxMessageBox(text, MB_OK);
        }
    }
    // Whatever the result, the maker's folders that exist lose their
    // read-only bits (not the root itself, which a setting names).
    for (auto& m : makers) clearreadonly(m.field);
    if (result == 0) {
        SetEnvironmentVariableA("DBPath", mastersdir);
        std::string config = win32::config_dir();
        joinpath(uproxylog, config.c_str(), "uproxy.log");
        joinpath(uproxy2log, config.c_str(), "uproxy2.log");
    }
    dlogquit("cglob.setipaths= %d", result);
    return result;
}

// The temporary folder is private to the user (the server link trusts the
// certificate file it writes there) and proved writable.
int cglob::tmpsetup(const char* folder) noexcept {
    strncpyz(tmpdir, folder);
    return win32::ensure_private_dir(tmpdir) && writetest(tmpdir, "T") ? 0 : -1;
}

int cglob::mktmpdir(const char* folder) noexcept {
    dlogentr("cglob.mktmpdir(_dir[%s])", folder ? folder : "null");
    char want[kfolder];
    if (folder && *folder)
        strncpyz(want, folder);
    else
        joinpath(want, workdir, "tmp");
    int result = tmpsetup(want);
    if (result != 0) {
        // The system's private temporary folder, tested the same way.
        char sys[kfolder] = {};
        DWORD n = GetTempPathA(sizeof sys, sys);
        if (n > 0 && n < sizeof sys) {
            if (n > 1 && sys[n - 1] == '/') sys[n - 1] = '\0';
            result = tmpsetup(sys);
        }
        if (result != 0) AfxMessageBox("Disk Write protected !!!. Contact your System Administrator", MB_OK);
    }
    if (result == 0) {
        // A CA bundle left here by an earlier run that ended without
        // emptying the folder may name another server's authority: the
        // transfers write it anew before they use it.
        char bundle[kfolder];
        joinpath(bundle, tmpdir, "cacert.crt");
        win32::unlink(bundle);
        makefolder(dldir, tmpdir, "downloads");
        joinpath(bthstoutq, tmpdir, "bthstoutq.txt");
        joinpath(usersetslst, tmpdir, "usersets.lst");
        // The notifier is installed beside the client; nothing writes it.
        joinpath(notifierexe, startupdir, "mxnotify");
        clearreadonly(tmpdir);
        ::dlog("TmpDir= %s", tmpdir);
    } else {
        ::dlog("FAIL");
    }
    dlogquit("cglob.mktmpdir(%d)", result);
    return result;
}

int cglob::regfolderwords() noexcept {
    if (foldermap.count() > 0) return 0;
    const struct {
        const char* word;
        const char* folder;
    } words[] = {{"/dozivuv", dozivuvdir}, {"/zanttpt", zanttptdir},   {"/cbatch", cbatchdir},
                 {"/revezov", zantchtdir}, {"/zantreps", zantrepsdir}, {"/zantsets", zantsetsdir},
                 {"/masters", mastersdir}, {"/usermac", usermacdir}};
    for (const auto& w : words)
        if (foldermap.putst(w.word, w.folder) < 0) return -1;
    return 0;
}

int cglob::setuserpath() noexcept {
    const char* id = svc::server().loginid();
    if (!foldername(id)) return -1;
    makefolder(usersdir, workdir, "Users");
    makefolder(userdir, usersdir, id);
    makefolder(profiledir, userdir, "profile");
    char folder[kfolder];
    if (cwini* text = winifind("On_Merovanix_Start_Up", "Text_Dir")) {
        joinpath(folder, userdir, "userdocs");
        text->setdefaulttext(folder);
    }
    joinpath(folder, userdir, "tmp");
    mktmpdir(folder);
    joinpath(noqtaskfile, folder, "noqtask");
    clearreadonly(usersdir);
    return 0;
}

int cglob::setuserdirs() noexcept {
    makefolder(ubatchdir, userdir, "ubatch");
    makefolder(usermacdir, userdir, "usermac");
    makefolder(userchtdir, userdir, "usercht");
    makefolder(usertptdir, userdir, "usertpt");
    makefolder(userrepsdir, userdir, "userreps");
    makefolder(usersetsdir, userdir, "usersets");
    makefolder(usergrpdir, userdir, "usergrp");
    cwinica* text = setting("On_Merovanix_Start_Up", "Text_Dir");
    if (text) strncpyz(textdir, text->gettext());
    slashes(textdir);
    if (strieq(textdir, ".")) {
        joinpath(textdir, userdir, "userdocs");
        if (text) text->fromtext(textdir);
    }
    CreateDirectoryA(textdir, nullptr);
    // Stored before login while the user was unknown: now the user's.
    foldermap.putst("/usermac", usermacdir);
    return 0;
}
