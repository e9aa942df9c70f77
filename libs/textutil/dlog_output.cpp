// Where debug-log lines go: standard output or error through stdio, or a file
// opened for one line at a time (dlograw and the writer of every line).
#include "textutil/dlog.h"
#include "textutil/dlog_state.h"
#include "win32/path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tu::dlogstate {

void emit(const char* bytes, std::size_t n) noexcept {
    const Settings& s = settings();
    const char* t = s.target;
    if (t[0] == '\0' || t[0] == '&') {
        std::FILE* f = (t[0] == '&' && t[1] == '2') ? stderr : stdout;
        std::fwrite(bytes, 1, n, f);
        return;
    }
    // The file is opened for this line only, so nothing stays open between
    // lines; 0600 because a trace can hold session details.
    int fd = open(win32::hostpath(t).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;  // the line is dropped
    while (n > 0) {
        ssize_t w = write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            break;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    close(fd);
}

}  // namespace tu::dlogstate

int dlograw(const char* text) noexcept {
    using namespace tu::dlogstate;
    char line[kWork];
    std::size_t n = text ? std::strlen(text) : 0;
    const char* end = settings().lineend;
    std::size_t e = std::strlen(end);
    // Cut a long text so that the line end always follows it.
    if (n > static_cast<std::size_t>(kWork) - 1 - e) n = static_cast<std::size_t>(kWork) - 1 - e;
    if (n) std::memcpy(line, text, n);
    std::memcpy(line + n, end, e);
    emit(line, n + e);
    return 0;
}
