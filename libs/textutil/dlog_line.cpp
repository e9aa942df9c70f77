// Laying out a debug-log line by the line template: time stamps, indentation,
// mark and message (dlogentr, dlog, dlogquit, dlogput), and the clock
// functions nowusec and usecsince.
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/dlog_state.h"
#include "win32/clock.h"

#include <cstring>

using namespace tu::dlogstate;

int nowusec(int* sec, int* usec) noexcept {
    std::int64_t now = win32::monotonic_usec();
    if (sec) *sec = static_cast<int>(now / 1000000);
    if (usec) *usec = static_cast<int>(now % 1000000);
    return 0;
}

std::int64_t usecsince(int* sec, int* usec) noexcept {
    int fs = 0, fu = 0;
    if (!sec) sec = &fs;
    if (!usec) usec = &fu;
    int ns = 0, nu = 0;
    nowusec(&ns, &nu);
    if (*sec <= 0 && *usec <= 0) {
        *sec = ns;
        *usec = nu;
    }
    std::int64_t d = (static_cast<std::int64_t>(ns) - *sec) * 1000000 + (nu - *usec);
    *sec = ns;
    *usec = nu;
    return d;
}

namespace {

// A bounded line under construction.
struct Line {
    char* buf;
    int len = 0;
    int cap;  // bytes usable for text (the terminator has its own)
    void put(const char* s, int n) noexcept {
        if (n > cap - len) n = cap - len;
        if (n <= 0) return;
        std::memcpy(buf + len, s, static_cast<std::size_t>(n));
        len += n;
    }
    void put(const char* s) noexcept { put(s, static_cast<int>(std::strlen(s))); }
    void blanks(int n) noexcept {
        while (n-- > 0 && len < cap) buf[len++] = ' ';
    }
};

// The time since the shared mark, in 64 bits so that a long pause between
// two stamps does not wrap. The first field ever written sets the mark and
// shows no time.
std::int64_t take_delta() noexcept {
    Settings& s = settings();
    std::int64_t now = win32::monotonic_usec();
    std::int64_t d = s.markset ? now - s.mark : 0;
    s.mark = now;
    s.markset = true;
    return d;
}

void stamp(Line& line, char letter, int d) noexcept {
    const int w = d - 1 > 2 ? d - 1 : 2;
    const int w2 = d - 5 > 1 ? d - 5 : 1;
    const std::int64_t t = take_delta();
    const long long ms = t / 1000, sec = t / 1000000;
    char f[64];
    int n;
    auto zero = [&] { return tu::snprintf_c(f, sizeof f, "Z%*s", w, "."); };
    auto secs = [&] { return tu::snprintf_c(f, sizeof f, "S%*lld.%03lld", w2, sec, ms % 1000); };
    switch (letter) {
    case 'u':
        if (t == 0)
            n = zero();
        else if (t < 1000)
            n = tu::snprintf_c(f, sizeof f, "U%*lld", w, static_cast<long long>(t));
        else if (t < 1000000)
            n = tu::snprintf_c(f, sizeof f, "M%*lld.%03lld", w2, ms, static_cast<long long>(t % 1000));
        else
            n = secs();
        break;
    case 'm':
        if (t < 1000)
            n = zero();
        else if (t < 1000000)
            n = tu::snprintf_c(f, sizeof f, "M%*lld", w, ms);
        else
            n = secs();
        break;
    case 'U':
        n = t == 0 ? zero() : tu::snprintf_c(f, sizeof f, "U%*lld", w, static_cast<long long>(t));
        break;
    default:  // 'M'
        n = t == 0 ? zero() : tu::snprintf_c(f, sizeof f, "M%*lld", w, ms);
        break;
    }
    if (n > 0) line.put(f, n < static_cast<int>(sizeof f) ? n : static_cast<int>(sizeof f) - 1);
}

bool digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Lays out one line into out (kWork bytes, terminated) and returns its
// length. Fields other than the message are placed first; the message goes
// into its places afterwards, cut so that the whole line fits, so an
// over-long message never costs the line end.
__attribute__((format(printf, 3, 0))) int layout(char* out, int mark, const char* fmt, va_list ap) noexcept {
    Settings& s = settings();
    const char* t = s.tmpl[0] ? s.tmpl : "m_il_oN";
    Line line{out, 0, kWork - 1};
    int holes[kArgMax + 1];
    int nholes = 0;
    for (const char* p = t; *p;) {
        char c = *p++;
        switch (c) {
        case 'u':
        case 'U':
        case 'M':
        case 'm': {
            int d = 7;
            if (digit(*p)) d = *p++ - '0';
            stamp(line, c, d);
            break;
        }
        case 'i': {
            int a = 4, b = 0;
            if (digit(*p)) {
                a = *p++ - '0';
                if (digit(*p)) b = *p++ - '0';
            }
            if (s.depth >= 0 && s.depth < 20) line.blanks(s.depth * a - b);
            break;
        }
        case 'l': {
            char m = static_cast<char>(mark);
            line.put(&m, 1);
            break;
        }
        case 'o': holes[nholes++] = line.len; break;
        case 'N': line.put(s.lineend); break;
        case '_': line.put(" ", 1); break;
        case 'C': line.blanks(13); break;
        case 'L': line.blanks(10); break;
        default: line.put(&c, 1); break;
        }
    }
    int len = line.len;
    if (nholes > 0) {
        char msg[kWork];
        int m = fmt ? tu::vsnprintf_c(msg, sizeof msg, fmt, ap) : 0;
        if (m < 0) m = 0;
        if (m > kWork - 1) m = kWork - 1;
        int room = (kWork - 1 - len) / nholes;
        if (m > room) m = room;
        // Open the holes from the back, moving the text behind each one.
        for (int h = nholes - 1; h >= 0; --h) {
            int from = holes[h];
            int tail = (h + 1 < nholes ? holes[h + 1] : len) - from;
            std::memmove(out + from + (h + 1) * m, out + from, static_cast<std::size_t>(tail));
            std::memcpy(out + from + h * m, msg, static_cast<std::size_t>(m));
        }
        len += nholes * m;
    }
    out[len] = '\0';
    return len;
}

}  // namespace

int dlogput(int mark, const char* fmt, va_list ap) noexcept {
    if (!settings().on) return 0;
    char line[kWork];
    int n = layout(line, mark, fmt, ap);
    emit(line, static_cast<std::size_t>(n));
    return 0;
}

int dlogentr(const char* fmt, ...) noexcept {
    Settings& s = settings();
    ++s.depth;
    if (!s.on) return 0;
    va_list ap;
    va_start(ap, fmt);
    dlogput('>', fmt, ap);
    va_end(ap);
    return 0;
}

int dlog(const char* fmt, ...) noexcept {
    if (!settings().on) return 0;
    va_list ap;
    va_start(ap, fmt);
    dlogput(':', fmt, ap);
    va_end(ap);
    return 0;
}

int dlogquit(const char* fmt, ...) noexcept {
    Settings& s = settings();
    if (s.on) {
        va_list ap;
        va_start(ap, fmt);
        dlogput('<', fmt, ap);
        va_end(ap);
    }
    --s.depth;
    return 0;
}
