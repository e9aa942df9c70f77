// cproxyoptions: proxy credentials and profile passwords in the secret store.
#include "core/cproxyoptions.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/cglob.h"
#include "secret/secret.h"
#include "settings/cwinitypes.h"
#include "streams/ckdf.h"
#include "textutil/ascii.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/folders.h"

namespace {

// Keeps the proxy user name and password of two profiles, and hands out the connection profiles'
// passwords. The user name lies in a small text file for each profile; passwords lie in the secret
// store under a prefix and the profile's name. Reading a proxy password tries the store first and
// falls back to one still held in the file, while saving writes the file anew without it. A static
// object also registers the storing routine with the settings code.
bool second(const char* profile) noexcept { return strieq(profile, "PROFILE2"); }

// "<prefix>PROFILE1" or "<prefix>PROFILE2".
std::string secretname(const char* prefix, const char* profile) {
    // Whatever does not match PROFILE2 counts as PROFILE1, so a null profile in getprofilepass
    // reads "upass/PROFILE1".
    return std::string(prefix) + (second(profile) ? "PROFILE2" : "PROFILE1");
}

void copyout(char* dst, int size, const std::string& text) {
    if (dst && size > 0) strncpyz(dst, text.c_str(), size);
}

// Profile texts hand their passwords to the secret store.
int keeppass(const char* name, const char* value) {
    if (!name) return -1;
    try {
        // An empty password erases the entry instead of storing an empty text.
        if (!value || !*value) return win32::secret_erase(name) ? 0 : -1;
        return win32::secret_put(name, value) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

struct installkeeper {
    installkeeper() { winisetpasskeeper(keeppass); }
} const keeperinstalled;

}  // namespace

cproxyoptions::cproxyoptions(const char* profile, CWnd*) { strncpyz(profile_, profile); }

void cproxyoptions::getproxyinfo(char* user, int usize, char* pass, int psize, const char* profile) {
    if (!profile || !*profile) return;
    const char* path = second(profile) ? glob.uproxy2log : glob.uproxylog;
    char name[ktext] = {}, old[ktext] = {};
    std::unique_ptr<tkdf<50>> k(new (std::nothrow) tkdf<50>());
    // The file is optional: without it both buffers keep their zeroed start and the stored
    // password is still returned.
    if (k && path[0] && win32::access(path, 0) == 0 && k->setpath(path) == 0) {
        k->extv(name, static_cast<int>(sizeof name), "uusername", "");
        k->extv(old, static_cast<int>(sizeof old), "upassword", "");
    }
    std::string secret;
    try {
        if (!win32::secret_get(secretname("proxy/", profile), &secret)) secret = old;
    } catch (...) {
        secret.clear();
    }
    copyout(user, usize, name);
    copyout(pass, psize, secret.substr(0, ktext - 1));
    std::memset(old, 0, sizeof old);
}

int cproxyoptions::saveproxyinfo(const char* profile, const char* user, const char* pass) {
    const char* path = second(profile) ? glob.uproxy2log : glob.uproxylog;
    if (!path[0]) return -1;
    char dir[cglob::kfolder], file[cglob::kfolder];
    pathsplit(dir, file, path);
    if (dir[0] && !win32::ensure_private_dir(dir)) return -1;
    int rc = 0;
    tkdf<10> k;
    // The old file goes before the new one is created, so an earlier "upassword" entry is not
    // carried over.
    if (k.setpath(path) != 0 || k.unlinkfile() != 0 || k.create() != 0) return -1;
    if (k.addv("savecheck", pass && *pass ? "check" : "uncheck") != 0) rc = -1;
    if (k.addv("uusername", user ? user : "") != 0) rc = -1;
    // A failed step above does not skip this one; rc remembers the failure.
    if (keeppass(secretname("proxy/", profile).c_str(), pass) != 0) rc = -1;
    return rc;
}

int getprofilepass(const char* profile, char* out, int size) {
    // Emptied first, so a failed lookup leaves no stale text with the caller.
    if (out && size > 0) out[0] = 0;
    std::string value;
    try {
        if (!win32::secret_get(secretname("upass/", profile ? profile : ""), &value)) return -1;
    } catch (...) {
        return -1;
    }
    copyout(out, size, value);
    return 0;
}
