#pragma once
// cdeploy (deployment values): the server addresses of one installation,
// read once from the [Server] section of the machine settings file
// ("local_settings.ini") by readdeploy. The client builds no real address
// in: the built-in values are placeholders under the reserved ".invalid"
// domain, so a client without a [Server] section contacts nothing.
//
// Keys: AccessPoint (scheme, host and optional port of the live access
// point; its worker address adds "/divuro/bin/sr.php"), ProbeSites
// ("host[:port]" of the primary and the fallback probe, comma-separated),
// ArticleServer and HomePage (addresses), CAFile (a PEM file of extra
// certificate authorities trusted besides the built-in bundle),
// MakerDomain (the maker's own domain; "" names none). The notifier speaks
// to the worker in AccessPoint's scheme, as the client does, whatever the
// worker's domain.
//
// Addresses must be https (http only to a loopback host: 127.0.0.0/8 or
// [::1]); hosts are letters, digits, "." and "-", or a bracketed IPv6
// address. A value that fails is refused: the built-in value stays and the
// debug log gets a line. Nothing here can switch certificate checks off.
namespace settings {

struct cdeploy {
    static constexpr int khost = 256;
    static constexpr int kurl = 1024;
    static constexpr int kprobes = 2;
    static constexpr const char* kworkerpath = "/divuro/bin/sr.php";

    char apscheme[8] = "https";
    char aphost[khost] = "ap.merovanix.invalid";
    int apport = 0;  // 0: the scheme's own
    char probes[kprobes][khost + 8] = {"probe1.merovanix.invalid", "probe2.merovanix.invalid"};
    char articleserver[kurl] = "https://articles.merovanix.invalid";
    char homepage[kurl] = "https://www.merovanix.invalid";
    char cafile[kurl] = "";
    char makerdomain[khost] = "";

    // "scheme://host[:port]/divuro/bin/sr.php" into dst (cut to size);
    // answers dst.
    char* workerurl(char* dst, int size) const noexcept;
    // "scheme://host[:port]/", the access point's own address (what a
    // proxy auto-config script is asked about) into dst (cut to size);
    // answers dst.
    char* accesspoint(char* dst, int size) const noexcept;
};

// Reads the [Server] section of path into out, value by value; a missing
// key keeps out's value. Answers the number of refused values (0: all
// were taken or absent); a null path or record gives -1.
int readdeploy(cdeploy& out, const char* path) noexcept;

// 1 when host is a host name (letters, digits, ".", "-"; not empty, no
// leading "-" or ".") or a bracketed IPv6 address; else 0.
int deployhost(const char* host) noexcept;
// 1 for a loopback host: 127.0.0.0/8 in dotted form or [::1].
int loopbackhost(const char* host) noexcept;
// Splits "scheme://host[:port][/path]" checking each part: 0, or -1 for
// an address that is not https (http only to loopback), has a bad host or
// port, user information ("@") or blanks and control characters. Any out
// pointer may be null.
int parseaddress(const char* url, char* scheme, int ssize, char* host, int hsize, int* port,
                 const char** path) noexcept;
// Copies url into dst; "http://" to a host that is not loopback becomes
// "https://" on the same host and path. 0, or -1 (dst "") for an address
// that parseaddress refuses after the upgrade.
int secureaddress(char* dst, int size, const char* url) noexcept;

}  // namespace settings
