#pragma once
// clienthost (the client's host of the server link): where the downloader
// and the server protocol of link/net take their inputs in the client. The
// settings come from the settings registry ("Connections"), the folders
// from the global state, proxy credentials from the credential stores and
// the secret store (cproxyoptions), the access points from the access-point
// table, the probe sites, the article server and the extra CA file from the
// deployment values; the progress window is the client's clpd.
//
// A static object of this library installs the client host and the real
// server service (svcserver) when the program starts, so every transfer of
// the client and every server call of the core goes through here; the
// start-up calls installclient() once more, which also puts the session
// record, the protocol object and the timer service into the global state.
//
// The CA bundle "<temp>/cacert.crt" is written anew by ensurecafile: the
// built-in bundle (resource "CACERT"), then the certificates of the
// deployment's CAFile when that is a regular file of at most 1 MiB that
// holds PEM certificates (else it is skipped with a log line); the whole is
// written under a temporary name in the same folder with mode 0600 and
// renamed into place.
#include <memory>

#include "shared/frameutil.h"
#include "link/net/host.h"

class cuser;
class cwebtask;

class clienthost : public mx::link::basichost {
public:
    static constexpr long kmaxcafile = ::kmaxcafile;

    int tempdir(char* buf, int size) override;
    mx::link::connsettings settings() override;
    int storedprofile(const char* name, char* buf, int size) override;
    void updateprofile(const char* name, const char* stored) override;
    void proxylogin(const char* profile, char* user, int usize, char* password, int psize) override;
    int proxyforurl(char* buf, int size, const char* script) override;
    int ensurecafile(const char* path) override;
    void probesites(char* primary, int psize, char* fallback, int fsize) override;
    std::unique_ptr<mx::link::progress> makeprogress() override;
    bool maymessage() override;
    int loginpoint(char* product, int psize, char* address, int asize) override;
    int curpoint(char* product, int psize, char* address, int asize) override;
    void articleserver(char* buf, int size) override;
    int checkfile(const char* line, mx::link::md5entry* entry) override;
    char* mapmd5entry(char* dst, int size, const char* list) override;

    // The shared check of shared/frameutil.h.
    static int pemfile(const char* path) noexcept;
};

// The client's host, session record and protocol object (made on first
// use; the record and the protocol object are installed into the global
// state).
clienthost& getclienthost() noexcept;
cuser& getclientuser() noexcept;
cwebtask& getclientwebtask() noexcept;
// Installs the client host and the server service, and puts the session
// record, the protocol object and the timer service into the global state.
void installclient() noexcept;
