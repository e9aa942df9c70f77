#pragma once
// The two stores behind win32::secret_put/get/erase.
#include <string>

namespace win32::secret_detail {

// Secret Service through libsecret. -1: the service cannot be reached;
// 0: not found / not done; 1: done.
int service_put(const std::string& key, const std::string& value) noexcept;
int service_get(const std::string& key, std::string* value) noexcept;
int service_erase(const std::string& key) noexcept;

// The private file. false on failure.
bool file_put(const std::string& key, const std::string& value) noexcept;
bool file_get(const std::string& key, std::string* value) noexcept;
bool file_erase(const std::string& key) noexcept;

}  // namespace win32::secret_detail
