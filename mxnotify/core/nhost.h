#pragma once
// nhost (the notifier's host of the server link): everything from the
// command line (nargs) and the settings file named by i; no progress
// window, no message box, failure lines without the connection type, no
// settings file ever written.
//
// The worker address is "%s://%s/divuro/bin/sr.php" with w. Plain http is
// used only for a loopback worker (127.0.0.0/8, [::1], "localhost") that
// lies outside the maker's domain; every other worker is contacted over
// https, since the login id and user id the requests carry are the proof
// of the login.
#include <string>

#include "core/nargs.h"
#include "net/host.h"
#include "settings/deploy.h"

namespace notify {

// "https" or "http" for a worker host ("host" or "host:port").
const char* workerscheme(const char* worker, const char* makerdomain);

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
