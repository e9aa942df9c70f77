#pragma once
// nhost (the notifier's host of the server link): everything from the
// command line (nargs) and the settings file named by i; no progress
// window, no message box, failure lines without the connection type, no
// settings file ever written.
//
// The worker address is "%s://%s/divuro/bin/sr.php" with w, in the scheme
// the client speaks to the same server: its access point's (AccessPoint of
// the settings file i, which the client reads too). That is https, checked
// against the client's CA file ("<t>/cacert.crt") as the client checks it,
// unless the access point itself is plain http, which the settings allow
// for a loopback host only; plain http then goes to a loopback worker only.
// The worker's name alone never makes a transfer plain http.
#include <string>

#include "core/nargs.h"
#include "link/net/host.h"
#include "settings/deploy.h"

namespace notify {

// "https", or "http" when d's access point is http and the worker host
// ("host", "host:port" or "[v6]:port") is a loopback host.
const char* workerscheme(const char* worker, const settings::cdeploy& d);

class nhost : public mx::link::basichost {
public:
    nhost(const nargs& a, const settings::cdeploy& d) : a_(a), d_(d) {}

    int tempdir(char* buf, int size) override;
    mx::link::connsettings settings() override;
    // "Profile1" and "Profile2" of section "Connections" of the settings.
    int storedprofile(const char* name, char* buf, int size) override;
    void firstprofile(char* buf, int size) override;
    // The credential of p, for the profiles that use one.
    void proxylogin(const char* profile, char* user, int usize, char* password, int psize) override;
    // The proxy an auto-configuration script names, as the client asks it.
    int proxyforurl(char* buf, int size, const char* script) override;
    // "<t>/cacert.crt": an existing one owned by the user and not writable
    // by others is used; else it is written from the built-in bundle plus
    // the deployment's CA file.
    int ensurecafile(const char* path) override;
    void probesites(char* primary, int psize, char* fallback, int fsize) override;
    bool conntypeinerror() override { return false; }
    void workerscheme(const char* workerhost, char* buf, int size) override;

private:
    const nargs& a_;
    const settings::cdeploy& d_;
};

}  // namespace notify
