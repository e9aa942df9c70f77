/*
 * Builds one throwaway P-256 certificate authority and four server certificates, three of them
 * each made to fail a client's check in its own way. make_certs makes the authority first, since
 * make_one signs the others with its key and copies its name as their issuer. Everything is built
 * in memory before write_pem stores it, so a failure while building writes no file. The keys and
 * certificates stay owned by the caller's CertSet.
 */
#include "server/certs.h"

#include "server/proxy.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace standin {

KeyCert::~KeyCert() {
    if (cert) X509_free(cert);
    if (key) EVP_PKEY_free(key);
}

namespace {

// The context carries both certificates because "hash" is computed from the subject's public key
// and "keyid" is copied from the issuer's subject key identifier. So the public key must be set
// before this runs. X509_add_ext stores a copy, hence the free on either result.
bool add_ext(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    int ok = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    return ok == 1;
}

// Makes a key and a certificate signed by issuer (self-signed when issuer is
// null). Validity runs from not_before to not_after, in seconds from now.
KeyCert make_one(const char* cn, const char* san, bool is_ca, const KeyCert* issuer, long serial,
                 long not_before, long not_after) {
    KeyCert kc;
    kc.key = EVP_EC_gen("P-256");
    if (!kc.key) return kc;
    X509* c = X509_new();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), not_before);
    X509_gmtime_adj(X509_getm_notAfter(c), not_after);
    X509_set_pubkey(c, kc.key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Merovanix test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    // Without an issuer the certificate names itself as issuer and is signed with its own key.
    X509* icert = issuer ? issuer->cert : c;
    EVP_PKEY* ikey = issuer ? issuer->key : kc.key;
    X509_set_issuer_name(c, X509_get_subject_name(icert));
    bool ok = true;
    if (is_ca) {
        ok = ok && add_ext(c, icert, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && add_ext(c, icert, NID_key_usage, "critical,keyCertSign,cRLSign");
        ok = ok && add_ext(c, icert, NID_subject_key_identifier, "hash");
    } else {
        ok = ok && add_ext(c, icert, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && add_ext(c, icert, NID_key_usage, "critical,digitalSignature");
        ok = ok && add_ext(c, icert, NID_ext_key_usage, "serverAuth");
        ok = ok && add_ext(c, icert, NID_subject_alt_name, san);
        ok = ok && add_ext(c, icert, NID_subject_key_identifier, "hash");
        if (issuer) ok = ok && add_ext(c, icert, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers every field and extension set above. On
    // failure kc keeps its key but has no certificate, so it tests false.
    if (!ok || X509_sign(c, ikey, EVP_sha256()) == 0) {
        X509_free(c);
        return kc;
    }
    kc.cert = c;
    return kc;
}

bool write_pem(const std::string& path, const KeyCert& kc, bool with_key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = PEM_write_X509(f, kc.cert) == 1;
    if (with_key) ok = ok && PEM_write_PrivateKey(f, kc.key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose stands first so that the file is closed even when a write failed; its result also
    // catches data that could not be flushed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool make_certs(const std::string& run_dir, CertSet& out, std::string& err) {
    const long day = 24L * 3600L;
    out.ca = make_one("Merovanix test CA", nullptr, true, nullptr, 1, -day, 30 * day);
    // This check must precede the calls below, as make_one reads the issuer's certificate without
    // testing it for null.
    if (!out.ca) {
        err = "cannot make the test CA";
        return false;
    }
    const std::string good_names = std::string("IP:127.0.0.1,DNS:localhost,DNS:") + kProxiedHost;
    out.good = make_one("127.0.0.1", good_names.c_str(), false, &out.ca, 2, -day, 30 * day);
    out.wronghost = make_one("wrong.invalid", "DNS:wrong.invalid", false, &out.ca, 3, -day, 30 * day);
    // With no issuer passed it signs itself: names and dates hold, and only the chain to the test
    // CA is absent.
    out.untrusted = make_one("127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, nullptr, 4, -day, 30 * day);
    // The window runs from 30 days ago to 86400 seconds ago, so only the dates fail.
    out.expired = make_one("127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, &out.ca, 5, -30 * day, -day);
    if (!out.good || !out.wronghost || !out.untrusted || !out.expired) {
        err = "cannot make the server certificates";
        return false;
    }
    // The authority's file leaves out its private key. The chain stops at the first failed write,
    // leaving earlier files in place.
    bool ok = write_pem(run_dir + "/ca.pem", out.ca, false) &&
              write_pem(run_dir + "/https.pem", out.good, true) &&
              write_pem(run_dir + "/https_wronghost.pem", out.wronghost, true) &&
              write_pem(run_dir + "/https_untrusted.pem", out.untrusted, true) &&
              write_pem(run_dir + "/https_expired.pem", out.expired, true);
    if (!ok) err = "cannot write the certificates into " + run_dir;
    return ok;
}

}  // namespace standin
