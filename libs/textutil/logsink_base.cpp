// The sink base: the default write/putc/wline and the printf front-ends.
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace clxl {

namespace {

constexpr int kWork = 20000;

// The base write and putc call each other. When a sink overrides neither,
// the round trip would never end: each default notes the sink it works for,
// and the other default, called back for the same sink, gives -1.
thread_local const cbase* tl_in_write = nullptr;
thread_local const cbase* tl_in_putc = nullptr;

struct Mark {
    const cbase*& slot;
    const cbase* old;
    Mark(const cbase*& s, const cbase* self) noexcept : slot(s), old(s) { slot = self; }
    ~Mark() { slot = old; }
};

}  // namespace

int cbase::write(const void* bytes, int n) noexcept {
    if (n <= 0) return n;
    if (tl_in_putc == this) return -1;  // called back by the default putc
    if (!bytes) return -1;
    Mark m(tl_in_write, this);
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < n; ++i)
        if (putc(b[i]) == -1) return -1;
    return n;
}

int cbase::putc(int c) noexcept {
    if (tl_in_write == this) return -1;  // called back by the default write
    Mark m(tl_in_putc, this);
    unsigned char b = static_cast<unsigned char>(c);
    return write(&b, 1) == 1 ? b : -1;
}

int cbase::wline(const char* text, int len) noexcept {
    if (!text) text = "";
    if (len < 0) len = static_cast<int>(std::strlen(text));
    int a = write(text, len);
    int b = write("\n", 1);
    if (a == -1 || b == -1) return -1;
    return a + b;
}

char* cbase::tag(char* buf, int size) const noexcept { return strncpyz(buf, "lxl.base", size); }

int cbase::vprintf(const char* fmt, va_list ap) noexcept {
    char buf[kWork];
    buf[0] = '\0';
    int n = fmt ? tu::vsnprintf_c(buf, sizeof buf, fmt, ap) : 0;
    // A longer text is cut to the buffer: 19999 characters.
    if (n < 0) n = 0, buf[0] = '\0';
    if (n > kWork - 1) n = kWork - 1;
    return wline(buf, n);
}

int cbase::printf(const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vprintf(fmt, ap);
    va_end(ap);
    return r;
}

int cbase::printfu(const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vprintf(fmt, ap);
    va_end(ap);
    int n = r < 0 ? 0 : (r > kWork - 1 ? kWork - 1 : r);
    char line[kWork];
    std::memset(line, '-', static_cast<std::size_t>(n));
    line[n] = '\0';
    wline(line, n);
    return r;
}

}  // namespace clxl
