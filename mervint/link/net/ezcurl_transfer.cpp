// cezcurl: the transfer, its header and body callbacks, the file sink, and
// the TLS log lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/net/ezcurl.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// What the header and write callbacks of one transfer share.
struct transfer {
    cezcurl::sinkfn sink;
    void* data;
    cezcurl* ez;
    long chunk;  // chunks delivered, from -1
};

constexpr int kHeaderLine = 2000;

std::size_t onheader(char* bytes, std::size_t size, std::size_t count, void* ctx) {
    auto* t = static_cast<transfer*>(ctx);
    const std::size_t n = size * count;
    // The line without its last byte (the line feed), at most 1,998
    // characters of it.
    char line[kHeaderLine];
    std::size_t len = n ? n - 1 : 0;
    if (len > kHeaderLine - 2) len = kHeaderLine - 2;
    std::memcpy(line, bytes, len);
    line[len] = '\0';
    if (processheader(&t->ez->hinfo, line) != 0) return n + 1;  // any other count ends the transfer (23)
    return n;
}

std::size_t onwrite(char* bytes, std::size_t size, std::size_t count, void* ctx) {
    auto* t = static_cast<transfer*>(ctx);
    const std::size_t n = size * count;
    ++t->chunk;
    int r = t->sink(ezsink_chunk, t->data, t->ez, bytes, n);
    return r >= 0 && static_cast<std::size_t>(r) == n ? n : 0;
}

// The body sink of performtofile: the file is opened once, at the first
// chunk, for appending (created 0600), and closed at the end.
struct filesink {
    const char* dest;
    bool mode_ok;
    int fd;
};

int writeall(int fd, const char* bytes, std::size_t n) noexcept {
    std::size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, bytes + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return -1;
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

int tofile(int event, void* data, cezcurl* ez, const char* bytes, std::size_t n) {
    auto* s = static_cast<filesink*>(data);
    switch (event) {
    case ezsink_begin: return s->mode_ok ? 0 : -1;
    case ezsink_chunk:
        if (!s->mode_ok) return -1;
        if (s->fd < 0) s->fd = win32::open(s->dest, O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (s->fd < 0 || writeall(s->fd, bytes, n) != 0) return -1;
        return static_cast<int>(n);
    default:
        if (s->fd >= 0) ::close(s->fd);
        s->fd = -1;
        if (!s->mode_ok) return -1;
        return ez->errtext[0] ? -1 : 0;
    }
}

// FNV-1a of the file's bytes; 0 when it cannot be read.
std::uint64_t filehash(const char* path) noexcept {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::uint64_t h = 14695981039346656037ULL;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ULL;
    }
    ::close(fd);
    return h;
}

}  // namespace

cezcurl::castamp cezcurl::stampof(const char* path) noexcept {
    castamp st{};
    struct stat sb;
    if (::stat(path, &sb) == 0)
        st = {static_cast<std::uint64_t>(sb.st_dev), static_cast<std::uint64_t>(sb.st_ino),
              static_cast<std::uint64_t>(sb.st_size), static_cast<std::int64_t>(sb.st_mtim.tv_sec),
              static_cast<std::int64_t>(sb.st_mtim.tv_nsec)};
    return st;
}

bool cezcurl::renewhandle() noexcept {
    CURL* fresh = curl_easy_duphandle(curl);
    if (!fresh) return false;
    curl_easy_cleanup(curl);
    curl = fresh;
    castore_ = caseen{};
    return true;
}

// An empty capath leaves libcurl's system store: an empty CAINFO would make
// every verified transfer fail. A given file is the whole trust list (no
// directory of the system's beside it), which also lets libcurl keep the
// store it read from the file for the handle's later transfers.
void cezcurl::setcafile() noexcept {
    if (!capath[0]) return;
    // The asked file, hashed again only when it was written since.
    const castamp asked = stampof(capath);
    if (!streq(capath, caasked_.path) || asked != caasked_.stamp) {
        strncpyz(caasked_.path, capath);
        caasked_.stamp = asked;
        caasked_.hash = filehash(capath);
    }
    if (streq(capath, castore_.path)) {
        // Written anew (the temporary folder is emptied at the login): the
        // same certificates keep the store, others need a new one.
        if (caasked_.hash != castore_.hash) {
            // The copy has every setting but none of the cached state: no
            // store, no TLS sessions. Without a copy this transfer reads
            // the file past the cache, and the next one tries again.
            if (!renewhandle()) {
                curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, 0L);
                curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
                curl_easy_setopt(curl, CURLOPT_CAINFO, capath);
                curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
                return;
            }
            dlog("ezcurl CA file changed: a new handle");
        }
        castore_ = caasked_;
    } else if (!castore_.path[0] || caasked_.hash != castore_.hash ||
               stampof(castore_.path) != castore_.stamp) {
        // Another file, other certificates or the old file changed: libcurl
        // reads the asked one (its cache goes by the name).
        castore_ = caasked_;
    }
    curl_easy_setopt(curl, CURLOPT_CAINFO, castore_.path);
    curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
}

int cezcurl::perform(sinkfn sink, void* data) noexcept {
    errtext[0] = '\0';
    hinfo = hinfo_t{};
    if (needhandle() != 0) {
        strncpyz(errtext, "no transfer handle");
        return -1;
    }
    setcafile();
    dlog("ezcurl capath= %s", capath);
    transfer t{sink, data, this, -1};
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onheader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onwrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_CERTINFO, 1L);
    sink(ezsink_begin, data, this, nullptr, 0);
    curlrc = curl_easy_perform(curl);
    int r = sink(ezsink_end, data, this, nullptr, 0);
    // The callbacks' context ends here.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
    // libcurl keeps a connection past its transfer only in the middle of an
    // NTLM handshake; the handle is then made anew, so that no later
    // transfer goes over it.
    curl_socket_t kept = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &kept) == CURLE_OK && kept != CURL_SOCKET_BAD &&
        renewhandle())
        dlog("ezcurl connection kept: a new handle");
    return r;
}

int cezcurl::performtofile(const char* dest, const char* mode) noexcept {
    filesink s{dest ? dest : "", mode && (streq(mode, "binary") || streq(mode, "b")), -1};
    return perform(&tofile, &s);
}

// The log calls read the handle only: curlrc keeps the transfer's code, on
// which the downloader decides (write error, time-out, abort).
int cezcurl::logsslverify() noexcept {
    if (!curl) return -1;
    long result = 0;
    if (curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &result) != CURLE_OK) return -1;
    dlog("SSL Verified Status: %ld", result);
    return 0;
}

int cezcurl::logcertinfo() noexcept {
    if (!curl) return -1;
    curl_certinfo* ci = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CERTINFO, &ci) != CURLE_OK || !ci) return -1;
    dlog("Number of Certificates: %d", ci->num_of_certs);
    for (int i = 0; i < ci->num_of_certs; ++i)
        for (curl_slist* l = ci->certinfo[i]; l; l = l->next) dlog("%s", l->data);
    return 0;
}
