// Line callbacks (cbpair) and their writers.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/logsink.h"
#include "win32/files.h"

namespace {

// Delivers a line of text, with a line feed added, to a callback or a destination. cbprintf
// formats and passes the result to cbcall, which uses the pair's callback or, without one, lets
// cbtarget interpret the data pointer. The stream and path writers end in putline, where a null
// text becomes an empty line, while cbfd writes to a raw handle itself. The cbgive functions hand
// a ready callback and its data to a registration function.
int putline(std::FILE* f, const char* text) noexcept {
    int n = std::fprintf(f, "%s\n", text ? text : "");
    return n < 0 ? -1 : n;
}

int appendline(const char* path, const char* text) noexcept {
    std::FILE* f = win32::fopen(path, "a");
    if (!f) return 0;  // a file that cannot be opened is skipped silently
    int n = putline(f, text);
    // Buffered text may reach the file only at fclose, so a failure there turns the count into -1.
    if (std::fclose(f) != 0) n = -1;
    return n;
}

}  // namespace

int cbprintf(const cbpair* pair, const char* fmt, ...) noexcept {
    if (!pair) return 0;
    char buf[20000];
    va_list ap;
    va_start(ap, fmt);
    buf[0] = '\0';
    int n = fmt ? tu::vsnprintf_c(buf, sizeof buf, fmt, ap) : 0;  // cut to 19999
    va_end(ap);
    if (n < 0) buf[0] = '\0';
    return cbcall(pair, buf);
}

int cbcall(const cbpair* pair, const char* text) noexcept {
    if (!pair) return 0;
    if (pair->proc) return pair->proc(pair->data, text);
    return cbtarget(pair->data, text);
}

int cbtarget(void* target, const char* text) noexcept {
    if (!target) return 0;
    // Compared by address first, because the steps below read the target as a character string,
    // which a FILE is not.
    if (target == stdout || target == stderr) return putline(static_cast<std::FILE*>(target), text);
    const char* t = static_cast<const char*>(target);
    if (!std::strcmp(t, "&1") || !std::strcmp(t, "stdout") || !std::strcmp(t, "printf"))
        return putline(stdout, text);
    if (!std::strcmp(t, "&2") || !std::strcmp(t, "stderr") || !std::strcmp(t, "errorf"))
        return putline(stderr, text);
    if (*t == '>' || *t == '+') {
        while (*t == '>' || *t == '+') ++t;
        // ">>log.txt" and "+log.txt" both arrive here as "log.txt"; whatever the markers, the file
        // is appended to.
        return appendline(t, text);
    }
    return 0;
}

int cbnull(void*, const char*) noexcept { return 0; }

int cbfd(void* data, const char* text) noexcept {
    if (!data) return -1;
    int fd = *static_cast<int*>(data);
    if (fd < 0) return -1;
    if (!text) text = "";
    std::size_t len = std::strlen(text);
    std::size_t total = 0;
    for (const char* part : {text, "\n"}) {
        std::size_t n = part == text ? len : 1, done = 0;
        while (done < n) {
            // write may accept fewer bytes than asked, so the rest is sent from part + done; "abc"
            // ends with a total of 4.
            ssize_t w = ::write(fd, part + done, n - done);
            if (w <= 0) return -1;
            done += static_cast<std::size_t>(w);
        }
        total += n;
    }
    return static_cast<int>(total);
}

int cbfile(void* data, const char* text) noexcept {
    if (!data) return -1;
    return putline(static_cast<std::FILE*>(data), text);
}

int cbfputs(void* data, const char* text) noexcept {
    if (data) putline(static_cast<std::FILE*>(data), text);
    return 0;
}

int cbpath(void* data, const char* text) noexcept {
    if (data) appendline(static_cast<const char*>(data), text);
    return 0;
}

int cbgivenull(cbgive give) noexcept { return give ? give(cbnull, nullptr) : -1; }
int cbgivestdout(cbgive give) noexcept { return give ? give(cbfputs, stdout) : -1; }
int cbgivestderr(cbgive give) noexcept { return give ? give(cbfputs, stderr) : -1; }
