#pragma once
// The demo account's password for the stand-in program, and what the
// program's recording hides.
//
// The password comes from a file so that it never sits on a command line:
// a regular file (no symbolic link) owned by the effective user, with no
// permission bits for the group or others (0600 or 0400), whose first line
// (up to LF, a CR before it dropped) is the password: 1 to 128 bytes, no
// control characters, no blank at either end. Anything else is refused with a reason.
#include <string>

namespace standin {

// The placeholder of users.ini replaced by the demo password.
inline constexpr const char* kPasswordPlaceholder = "{password}";

// True with the password in *out; false with the reason in *error.
bool read_password_file(const std::string& path, std::string* out, std::string* error);

// The text a recording writes in place of a part named "password".
inline constexpr const char* kMaskedPassword = "*****";

}  // namespace standin
