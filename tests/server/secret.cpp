/*
 * Reads a password from the first line of a file, after checking the file's kind, owner and
 * permissions. The checks look at the descriptor that is read, not at the path, so replacing the
 * file in between cannot make them apply to another one.
 */
#include "server/secret.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

bool read_password_file(const std::string& path, std::string* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = path + ": " + why;
        return false;
    };
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; O_NOFOLLOW makes a
    // symbolic link fail with ELOOP.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno == ELOOP ? "is a symbolic link" : "cannot be opened");
    struct stat st {};
    std::string text;
    bool stat_ok = ::fstat(fd, &st) == 0;
    if (stat_ok && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
        char buf[256];
        ssize_t n;
        // Stopping above 200 bytes bounds the read and still leaves enough to notice a first line
        // over 128.
        while (text.size() <= 200 && (n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!stat_ok) return fail("cannot be examined");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    if (st.st_uid != ::geteuid()) return fail("is not owned by this user");
    if (st.st_mode & 077) return fail("must not be accessible to the group or others (use mode 0600)");
    std::string pw = text.substr(0, text.find('\n'));
    if (!pw.empty() && pw.back() == '\r') pw.pop_back();
    if (pw.empty()) return fail("holds no password on its first line");
    if (pw.size() > 128) return fail("holds a password longer than 128 bytes");
    for (unsigned char c : pw)
        if (c < 0x20 || c == 0x7f) return fail("holds a control character in the password");
    if (pw.front() == ' ' || pw.back() == ' ') return fail("holds a password with blanks at either end");
    *out = pw;
    return true;
}

}  // namespace standin
