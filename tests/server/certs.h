#pragma once
// The test CA and the server certificates of the TLS listeners, made in
// process at start-up and written as PEM into the run folder.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <utility>

namespace standin {

struct KeyCert {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    KeyCert() = default;
    KeyCert(const KeyCert&) = delete;
    KeyCert& operator=(const KeyCert&) = delete;
    KeyCert(KeyCert&& o) noexcept : key(o.key), cert(o.cert) {
        o.key = nullptr;
        o.cert = nullptr;
    }
    KeyCert& operator=(KeyCert&& o) noexcept {
        std::swap(key, o.key);
        std::swap(cert, o.cert);
        return *this;
    }
    ~KeyCert();
    explicit operator bool() const { return key && cert; }
};

struct CertSet {
    KeyCert ca;         // the test CA, written as ca.pem
    KeyCert good;       // IP:127.0.0.1, DNS:localhost, from the CA
    KeyCert wronghost;  // DNS:wrong.invalid only, from the CA
    KeyCert untrusted;  // self-signed for 127.0.0.1
    KeyCert expired;    // from the CA, expired the day before
};

// Makes every certificate and writes ca.pem and <name>.pem (certificate and
// key) into run_dir. Returns false with a reason in err.
bool make_certs(const std::string& run_dir, CertSet& out, std::string& err);

}  // namespace standin
