// The concrete sinks and the global sinks.
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

// Implements the concrete sinks and defines the shared global ones. The standard output and error
// sinks take putc and wline from the base, so their output ends in writeall and a line takes two
// calls of write. credir passes calls on to its target or to lxlnull, and cback sends lines to its
// callback but drops bytes given to write or putc. The constexpr constructors let the globals be
// initialised at compile time.
clxl::cnull lxlnull;
clxl::cstdout lxlstdout;
clxl::cstderr lxlstderr;
clxl::cdlog lxldlog;

namespace clxl {

namespace {

// Writes all n bytes to a file handle; the bytes written or -1.
int writeall(int fd, const void* bytes, int n) noexcept {
    if (n <= 0) return n;
    if (!bytes) return -1;
    const char* p = static_cast<const char*>(bytes);
    int done = 0;
    while (done < n) {
        ssize_t w = ::write(fd, p + done, static_cast<std::size_t>(n - done));
        if (w < 0) return -1;
        // A partial write continues from done, but a zero result ends the loop with a short count,
        // since trying again might never finish.
        if (w == 0) break;
        done += static_cast<int>(w);
    }
    return done;
}

}  // namespace

// ---- cdlog
// Bytes handed to the debug-log sink become one line (up to a line feed):
// the base defaults would only bounce between write and putc here.
int cdlog::write(const void* bytes, int n) noexcept {
    if (n <= 0) return n;
    if (!bytes) return -1;
    char line[20000];
    const char* b = static_cast<const char*>(bytes);
    int k = 0;
    // One place is kept for the terminator. "ab\ncd" with n = 5 logs "ab" and returns 5: the text
    // behind the line feed is dropped but still counts as taken.
    while (k < n && k < static_cast<int>(sizeof line) - 1 && b[k] != '\n' && b[k] != '\0') {
        line[k] = b[k];
        ++k;
    }
    line[k] = '\0';
    dlog("%s", line);
    return n;
}

int cdlog::putc(int) noexcept { return -1; }

int cdlog::wline(const char* text, int) noexcept {
    dlog("%s", text ? text : "");
    return 0;
}

char* cdlog::tag(char* buf, int size) const noexcept { return strncpyz(buf, "lxl.dlog", size); }

// ---- cnull
int cnull::write(const void*, int n) noexcept { return n; }
// The mask keeps the result within 0 to 255, so a c of -1 gives 255 and cannot look like a
// failure.
int cnull::putc(int c) noexcept { return c & 0xFF; }
char* cnull::tag(char* buf, int size) const noexcept { return strncpyz(buf, "lxl.null", size); }

// ---- cstdout, cstderr
int cstdout::write(const void* bytes, int n) noexcept { return writeall(1, bytes, n); }
char* cstdout::tag(char* buf, int size) const noexcept {
    if (buf && size > 0) tu::snprintf_c(buf, static_cast<std::size_t>(size), "lxl.stdout(%d)", 1);
    return buf;
}
int cstderr::write(const void* bytes, int n) noexcept { return writeall(2, bytes, n); }
char* cstderr::tag(char* buf, int size) const noexcept {
    if (buf && size > 0) tu::snprintf_c(buf, static_cast<std::size_t>(size), "lxl.stderr(%d)", 2);
    return buf;
}

// ---- credir
cbase* credir::sink() const noexcept { return target_ ? target_ : &lxlnull; }
int credir::write(const void* bytes, int n) noexcept { return sink()->write(bytes, n); }
int credir::putc(int c) noexcept { return sink()->putc(c); }
// Forwarded whole, not through the base's two writes: with a cdlog target those would log the text
// and then an empty line.
int credir::wline(const char* text, int len) noexcept { return sink()->wline(text, len); }
char* credir::tag(char* buf, int size) const noexcept {
    if (!buf || size <= 0) return buf;
    char inner[kTagSize];
    if (target_)
        target_->tag(inner, static_cast<int>(sizeof inner));
    else
        strncpyz(inner, "null");
    tu::snprintf_c(buf, static_cast<std::size_t>(size), "^%s", inner);
    return buf;
}

// ---- cback
int cback::write(const void*, int n) noexcept { return n; }
int cback::putc(int c) noexcept { return c & 0xFF; }
// The callback gets no length, so the text must be terminated, and a len shorter than the text
// does not cut it.
int cback::wline(const char* text, int) noexcept { return oline_ ? oline_(odata_, text ? text : "") : 0; }
char* cback::tag(char* buf, int size) const noexcept {
    if (buf && size > 0)
        tu::snprintf_c(buf, static_cast<std::size_t>(size), "lxl.back{ oline %lX, odata %lX }",
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(oline_)),
                       static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(odata_)));
    return buf;
}

}  // namespace clxl
