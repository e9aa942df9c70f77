// The Secret Service store (GNOME Keyring, KWallet's service, ...) through
// libsecret. Items carry one attribute, "key"; values are stored as bytes.
#include <libsecret/secret.h>

#include <cstring>

#include "secret/secret_store.h"
#include "win32/log.h"

namespace win32::secret_detail {
namespace {

// Built once, on first use. The zeroed rest of the struct ends the attribute list, which libsecret
// reads up to a null name. With SECRET_SCHEMA_NONE the schema name takes part in matching, so
// changing it would hide the items already stored.
const SecretSchema* schema() {
    static const SecretSchema s = [] {
        SecretSchema v;
        std::memset(&v, 0, sizeof v);
        v.name = "org.merovanix.Secret";
        v.flags = SECRET_SCHEMA_NONE;
        v.attributes[0].name = "key";
        v.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return v;
    }();
    return &s;
}

// Only the service's own message goes to the log, never a key or a value.
int failed(GError* err) {
    // Takes over err and frees it, so the message is logged first and callers must not use err
    // afterwards.
    logf("secret store: Secret Service: %s", err && err->message ? err->message : "error");
    if (err) g_error_free(err);
    return -1;
}

// libsecret wants attribute strings in UTF-8. Given a length, the check also refuses a zero byte,
// so c_str() passes the whole key on. A refused key gives -1, and secret_put then uses the file,
// where hex takes any bytes.
bool usable_key(const std::string& key) {
    return g_utf8_validate(key.data(), static_cast<gssize>(key.size()), nullptr);
}

}  // namespace

int service_put(const std::string& key, const std::string& value) noexcept {
    if (!usable_key(key)) return -1;
    // The length is passed along, so zero bytes inside the value survive.
    SecretValue* v =
        secret_value_new(value.data(), static_cast<gssize>(value.size()), "application/octet-stream");
    if (!v) return -1;
    std::string label = "Merovanix: " + key;
    GError* err = nullptr;
    gboolean ok = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v,
                                                    nullptr, &err, "key", key.c_str(), nullptr);
    // Released before the results are looked at, so both the error path and the normal one drop
    // our reference.
    secret_value_unref(v);
    if (err) return failed(err);
    return ok ? 1 : 0;
}

int service_get(const std::string& key, std::string* value) noexcept {
    if (!usable_key(key)) return -1;
    GError* err = nullptr;
    SecretValue* v = secret_password_lookup_binary_sync(schema(), nullptr, &err, "key", key.c_str(), nullptr);
    if (err) {
        if (v) secret_value_unref(v);
        return failed(err);
    }
    // No value and no error means the service answered but has no such item, which is 0 rather
    // than -1.
    if (!v) return 0;
    gsize n = 0;
    const gchar* bytes = secret_value_get(v, &n);
    // The bytes belong to v, so they are copied before the unref.
    value->assign(bytes ? bytes : "", bytes ? n : 0);
    secret_value_unref(v);
    return 1;
}

// A false result without an error means nothing matched. That gives 0, which secret_erase accepts.
int service_erase(const std::string& key) noexcept {
    if (!usable_key(key)) return -1;
    GError* err = nullptr;
    gboolean removed = secret_password_clear_sync(schema(), nullptr, &err, "key", key.c_str(), nullptr);
    if (err) return failed(err);
    return removed ? 1 : 0;
}

}  // namespace win32::secret_detail
