/*
 * Routes each secret to one of two stores, the desktop's service or the private file, and picks
 * the store anew on each call from a process-wide setting and the environment. A write goes to the
 * service first and falls back to the file, and a successful service write removes the file's
 * copy. A read takes the same path, so a secret is found wherever an earlier write left it. An
 * empty key is refused before either store is touched.
 */
#include "secret/secret.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "secret/secret_store.h"
#include "win32/folders.h"
#include "win32/log.h"

namespace win32 {
namespace {

std::atomic<secret_backend> g_backend{secret_backend::automatic};

// Nothing is connected here. A set address is taken at its word; without one the usual socket is
// looked for, so XDG_RUNTIME_DIR=/run/user/1000 leads to a check of /run/user/1000/bus.
bool session_bus_present() {
    const char* addr = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (addr && *addr) return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (!run || !*run) return false;
    std::string bus = std::string(run) + "/bus";
    struct stat st;
    return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The environment variable counts only under automatic; a backend set in code wins over it.
bool use_service() {
    switch (g_backend.load()) {
    case secret_backend::file: return false;
    case secret_backend::service: return true;
    case secret_backend::automatic: break;
    }
    const char* force = std::getenv("MEROVANIX_SECRET_STORE");
    if (force && std::strcmp(force, "file") == 0) return false;
    return session_bus_present();
}

}  // namespace

void set_secret_backend(secret_backend b) noexcept { g_backend.store(b); }

std::string secret_file_path() { return config_dir() + "/secrets"; }

bool secret_put(const std::string& key, const std::string& value) noexcept {
    if (key.empty()) return false;
    if (use_service()) {
        if (secret_detail::service_put(key, value) == 1) {
            // One copy only: a value the file kept before goes.
            secret_detail::file_erase(key);
            return true;
        }
        logf("secret store: the Secret Service did not take the secret; using the private file");
    }
    return secret_detail::file_put(key, value);
}

bool secret_get(const std::string& key, std::string* value) noexcept {
    if (!value) return false;
    // Cleared before the key check, so every false return leaves an empty value, since neither
    // store writes to it unless it finds the key.
    value->clear();
    if (key.empty()) return false;
    if (use_service() && secret_detail::service_get(key, value) == 1) return true;
    // A secret the file took while the service was away is still found.
    return secret_detail::file_get(key, value);
}

bool secret_erase(const std::string& key) noexcept {
    if (key.empty()) return false;
    bool ok = true;
    // Only a negative result is a failure: 0 means the service held nothing under the key. The
    // file is still tried after a failure here.
    if (use_service() && secret_detail::service_erase(key) < 0) ok = false;
    if (!secret_detail::file_erase(key)) ok = false;
    return ok;
}

}  // namespace win32
