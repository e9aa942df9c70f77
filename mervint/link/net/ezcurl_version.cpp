// cezcurl::dumpversion: libcurl's version block in the debug log.
#include <cstring>

#include "link/net/ezcurl.h"
#include "textutil/dlog.h"

namespace {

// The names of the feature bits 0 to 19; higher bits are not named.
constexpr const char* kFeatures[] = {
    "CURL_VERSION_IPV6",      "CURL_VERSION_KERBEROS4",    "CURL_VERSION_SSL",
    "CURL_VERSION_LIBZ",      "CURL_VERSION_NTLM",         "CURL_VERSION_GSSNEGOTIATE",
    "CURL_VERSION_DEBUG",     "CURL_VERSION_ASYNCHDNS",    "CURL_VERSION_SPNEGO",
    "CURL_VERSION_LARGEFILE", "CURL_VERSION_IDN",          "CURL_VERSION_SSPI",
    "CURL_VERSION_CONV",      "CURL_VERSION_CURLDEBUG",    "CURL_VERSION_TLSAUTH_SRP",
    "CURL_VERSION_NTLM_WB",   "CURL_VERSION_HTTP2",        "CURL_VERSION_GSSAPI",
    "CURL_VERSION_KERBEROS5", "CURL_VERSION_UNIX_SOCKETS",
};

// Optional libraries left out of a libcurl build have null name fields, and a null for %s is
// undefined in printf-style formatting.
const char* text(const char* s) noexcept { return s ? s : "(null)"; }

}  // namespace

int cezcurl::dumpversion() noexcept {
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    if (!v) return 0;
    dlog("------------------------CURL INFORMATION---------------------------------");
    // version_num packs one byte each for major, minor and patch and is printed in decimal: 8.5.0
    // is 0x080500, logged as 525568.
    dlog("Version: %s [Num: %d] (%d)", text(v->version), static_cast<int>(v->version_num),
         static_cast<int>(v->age));
    dlog("Host: %s", text(v->host));
    char names[1024] = "";
    std::size_t used = 0;
    // The bound must equal the number of entries in kFeatures; a larger one reads past the table.
    for (int bit = 0; bit < 20; ++bit) {
        if (!(v->features & (1 << bit))) continue;
        const char* sep = used ? ", " : "";
        std::size_t add = std::strlen(sep) + std::strlen(kFeatures[bit]);
        // Using >= keeps a byte for the terminator, and a name that does not fit is left out whole
        // with its separator.
        if (used + add >= sizeof names) break;
        // names + used is the current terminator, so strcat need not walk the text from its start.
        std::strcat(names + used, sep);
        std::strcat(names + used, kFeatures[bit]);
        used += add;
    }
    // The number holds the whole mask, so bits from 20 up show there without a name.
    if (used) dlog("Feature: %d (%s)", v->features, names);
    dlog("SSL Version: %s", text(v->ssl_version));
    dlog("SSL Version Number: %ld", v->ssl_version_num);
    dlog("Library Version: %s", text(v->libz_version));
    // age tells how far the struct of the running libcurl reaches; a field newer than it must not
    // be read.
    if (v->age > 0) {
        dlog("ARES: %s", text(v->ares));
        dlog("ARES Number: %d", v->ares_num);
    }
    if (v->age > 1) dlog("LIB IDN: %s", text(v->libidn));
    if (v->age > 2) dlog("LIB SSH Version: %s", text(v->libssh_version));
    dlog("-------------------------------------------------------------------------");
    return 0;
}
