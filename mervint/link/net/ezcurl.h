#pragma once
// cezcurl (easy curl): the HTTP and HTTPS client, a thin class
// around one libcurl easy handle.
//
// The object owns the easy handle, the multipart form and the list of extra
// header lines, and frees all three when it is destroyed (cleanup,
// clearform, clearheaders free them earlier). Settings of a request are
// copied into fixed fields of the object, cut like strncpyz when longer. A
// transfer (performtofile) is synchronous on the caller's thread; the
// response headers fill the header record `hinfo`, the body is appended to
// a file.
//
// Results: every operation answers 0 when libcurl took the call and -1
// otherwise, keeping libcurl's code in `curlrc` (the two log calls excepted:
// they never change it); seturl, setproxy,
// setproxyuserpwd, setformpost and clearformpost always answer 0. A call
// that needs the handle while there is none leaves `curlrc` at 43
// (CURLE_BAD_FUNCTION_ARGUMENT). Nothing is shown to the user; the
// downloader turns codes and texts into status lines.
//
// Every handle made here: no signals (CURLOPT_NOSIGNAL), HTTP/1.1 only (the
// header record knows only "HTTP/1.0" and "HTTP/1.1" status lines), http and
// https only, no proxy taken from the environment (a proxy is set or there is
// none), and redirects from an https address stay on https. No connection
// outlives its transfer, so no request is ever sent again over a kept
// connection that closed; what a handle keeps between transfers is the
// certificate store read from its CA file and its TLS sessions.
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>

// The header record: what the response headers of the last transfer said.
struct hinfo_t {
    int status = -99;        // last status code seen; -99 before any line; -10 first line without a blank
    char statustext[200]{};  // the status line after the code, with its leading blank (" OK")
    char contentype[200]{};  // the last "Content-Type:" value as it stands (leading blank kept)
    char authtype[200]{};    // every "Proxy-Authenticate:" value, trimmed, joined by "|"
};

// Reads one response header line into the record. The first line of a
// transfer (status -99) is taken as a status line whatever it says. Later
// lines: "HTTP/1.0" and "HTTP/1.1" start a new status line (a 407 there
// answers -1, which ends the transfer), "Content-Type:" and
// "Proxy-Authenticate:" are kept, all else is ignored. Only whole
// Proxy-Authenticate values are kept; one that does not fit is dropped. 0 or
// -1; a null record or line changes nothing (0).
int processheader(hinfo_t* h, const char* line) noexcept;

// Events of the body sink of a transfer: begin, every chunk, end.
enum : int { ezsink_begin = 0, ezsink_chunk = 1, ezsink_end = 2 };

class cezcurl {
public:
    cezcurl() noexcept;
    virtual ~cezcurl();
    cezcurl(const cezcurl&) = delete;
    cezcurl& operator=(const cezcurl&) = delete;

    // Widths of the text fields (terminator included).
    static constexpr int kUrl = 1025;        // 1,024 characters
    static constexpr int kProxy = 300;       // host name (up to 253) and port
    static constexpr int kProxyLogin = 256;  // user name, password, each
    static constexpr int kErr = CURL_ERROR_SIZE;
    static constexpr int kCapath = 200;

    int curlrc = 0;                 // libcurl's code of the last setting or transfer
    int formrc = 0;                 // libcurl's code of the last form-part addition
    CURL* curl = nullptr;           // null until init, null again after cleanup
    curl_mime* form = nullptr;      // the form under construction
    curl_slist* headers = nullptr;  // extra request header lines
    hinfo_t hinfo;
    char proxy[kProxy]{};  // "host:port"
    char proxyuser[kProxyLogin]{};
    char proxypass[kProxyLogin]{};
    char url[kUrl]{};
    char errtext[kErr]{};    // libcurl's message after a failed transfer, else ""
    char capath[kCapath]{};  // the CA bundle; "" leaves libcurl's system store
    int lowspeedtime = 60;   // seconds of the low-speed check

    // Makes the handle, or sets the one there back to libcurl's defaults
    // (keeping the certificate store read from the CA file and the TLS
    // sessions, so a later transfer to the same server resumes its
    // session), then the settings every handle has; empties url, error
    // text and capath. Every transfer opens a connection of its own and
    // closes it at its end. -1 when no handle could be made.
    int init() noexcept;
    // Ends a use of the handle: empties url, error text and capath and
    // keeps the handle for the next init; always 0.
    int release() noexcept;
    // Empties url, error text and capath, frees the handle; always 0.
    int cleanup() noexcept;

    int seturl(const char* text) noexcept;
    // "host:port"; "" (or null) connects directly.
    int setproxy(const char* text) noexcept;
    // "user:password", split at the first ":".
    int setproxyuserpwd(const char* text) noexcept;
    // User name and password kept apart, so either may hold ":".
    int setproxyuserpwd(const char* user, const char* password) noexcept;
    // "NTLM", "BASIC", "DIGEST" (any method the proxy offers), "Negotiate",
    // "kerberos" (both Negotiate with NTLM) or "ANY", case ignored; sets the
    // stored credentials again first. Another name changes nothing. Always 0.
    int setauthtype(const char* name) noexcept;
    // Peer verification on (nonzero) or off; host verification 2 only when
    // the peer setting was taken and the flag is nonzero, else 0.
    int setpeerverify(long flag) noexcept;
    int setconntimeout(long seconds) noexcept;
    int settimeout(long seconds) noexcept;
    // The low-speed limit: below nbytes per second for `lowspeedtime`
    // seconds ends the transfer (28); 0 switches the check off.
    int setminbytesdwnld(long nbytes) noexcept;
    int seterrbuf() noexcept;
    // libcurl's transfer-info callback (CURLOPT_XFERINFOFUNCTION), set only
    // when progress reports could be switched on.
    int setprogressfn(curl_xferinfo_callback fn) noexcept;
    int setprogressdata(void* data) noexcept;

    // Appends a request header line; always 0.
    int addheader(const char* line) noexcept;
    int clearheaders() noexcept;
    // A form part with a value, or with a file's contents (the file name
    // sent is the path's last component); 0, or -1 with formrc set.
    int addformvar(const char* name, const char* value) noexcept;
    int addformfile(const char* name, const char* path) noexcept;
    int clearform() noexcept;
    // The form built so far becomes the request's body (a POST); without a
    // form, or after clearformpost, the request is a GET.
    int setformpost() noexcept;
    int clearformpost() noexcept;

    // Runs the transfer, appending the body to the file at dest (created
    // 0600; the caller deletes an old one first). The mode word must be
    // "binary" or "b"; any other word fails the transfer at its first
    // chunk. 0 when libcurl wrote no error text (whatever the HTTP status),
    // else -1.
    int performtofile(const char* dest, const char* mode) noexcept;

    // Transfer with a sink of one's own: called with ezsink_begin (result
    // unused), ezsink_chunk for every chunk (the count written, else -1, which
    // ends the transfer with 23) and ezsink_end (the result of the transfer).
    using sinkfn = int (*)(int event, void* data, cezcurl* ez, const char* bytes, std::size_t n);
    int perform(sinkfn sink, void* data) noexcept;

    // The debug log gets "SSL Verified Status: %ld" / the certificate chain
    // of the last transfer. 0, or -1 (nothing logged) without a handle or
    // when libcurl has no answer. Both leave curlrc as the transfer left it.
    int logsslverify() noexcept;
    int logcertinfo() noexcept;
    // libcurl's version block to the debug log; 0.
    static int dumpversion() noexcept;

private:
    // What identifies a CA file's contents: device, inode, size and the
    // time of its last change; all 0 for no file.
    struct castamp {
        std::uint64_t dev = 0, ino = 0, size = 0;
        std::int64_t sec = 0, nsec = 0;
        bool operator==(const castamp&) const = default;
    };
    // A CA file as last seen: its name, stamp and a hash of its contents.
    struct caseen {
        char path[kCapath]{};
        castamp stamp{};
        std::uint64_t hash = 0;
    };
    int setcode(CURLcode rc) noexcept;
    int needhandle() noexcept;
    int setlogin() noexcept;
    // Sets the CA file of the next transfer. libcurl keeps the store it
    // read from a file by the file's name. When the file of that name now
    // holds other certificates, the transfer gets a handle of its own (a
    // copy of the settings), so no store read from the old contents is
    // used; when capath names another file with the very certificates the
    // store was read from, and that file is unchanged, libcurl is given the
    // old name and keeps its store.
    void setcafile() noexcept;
    // Puts a copy of the handle in its place: every setting, none of the
    // cached state (CA store, TLS sessions, connections). false, with the
    // handle unchanged, when no copy could be made.
    bool renewhandle() noexcept;
    static castamp stampof(const char* path) noexcept;
    caseen castore_{};  // the file libcurl was given last
    caseen caasked_{};  // the capath of the last transfer
};
