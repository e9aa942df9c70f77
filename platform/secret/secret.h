#pragma once
// The user's secrets (proxy passwords): kept by the desktop's Secret Service
// when a session bus is present, else in a private file ("secrets", 0600) in
// the private configuration folder (0700). A secret is never logged, never
// written to a settings file and never passed on a command line.
#include <string>

namespace win32 {

// Stores value under key, replacing what was there. False when no store
// takes it. Keys and values may hold any bytes.
bool secret_put(const std::string& key, const std::string& value) noexcept;
// The value stored under key into *value; false (and *value cleared) when
// there is none or the store cannot be read.
bool secret_get(const std::string& key, std::string* value) noexcept;
// Removes key from every store; true when nothing under key remains.
bool secret_erase(const std::string& key) noexcept;

// Which store the calls use. automatic: the Secret Service when a session
// bus is present, else the file. The environment variable
// MEROVANIX_SECRET_STORE=file forces the file as well.
enum class secret_backend { automatic, file, service };
// Also the reset for tests (automatic).
void set_secret_backend(secret_backend b) noexcept;
// The file of the file store: <configuration folder>/secrets.
std::string secret_file_path();

}  // namespace win32
