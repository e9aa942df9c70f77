// The debug log's settings and its control text (dlogctl), the reset hook and
// the stack-use probe.
#include "textutil/dlog.h"
#include "textutil/clocale.h"
#include "textutil/dlog_state.h"
#include "win32/path.h"

#include <cstring>
#include <unistd.h>

namespace tu::dlogstate {

constinit Settings g_settings;

char* pool() noexcept {
    static char p[kPool];
    return p;
}

void note_stack(std::uintptr_t at) noexcept {
    Settings& s = settings();
    if (s.stacklo == 0 || at < s.stacklo) s.stacklo = at;
    if (s.stackhi == 0 || at > s.stackhi) s.stackhi = at;
}

}  // namespace tu::dlogstate

using namespace tu::dlogstate;

namespace {

bool in(char c, const char* set) noexcept { return c && std::strchr(set, c); }

// Reads one argument at p into out (at most kArgMax characters; a longer
// argument is cut there). A bracketed argument runs to the first closer of
// its kind; otherwise it runs to a stop character, which is consumed, or to
// the end. Returns the position behind what was read.
const char* readarg(const char* p, const char* stops, char* out) noexcept {
    const char* from = p;
    const char* to = nullptr;
    const char* next = nullptr;
    char closer = *p == '(' ? ')' : *p == '[' ? ']' : *p == '{' ? '}' : '\0';
    if (closer) {
        if (const char* c = std::strchr(p + 1, closer)) {
            from = p + 1;
            to = c;
            next = c + 1;
        }
    }
    if (!to) {
        to = p;
        while (*to && !in(*to, stops)) ++to;
        next = *to ? to + 1 : to;
    }
    std::size_t n = static_cast<std::size_t>(to - from);
    if (n > static_cast<std::size_t>(kArgMax)) n = kArgMax;
    std::memcpy(out, from, n);
    out[n] = '\0';
    return next;
}

void trim(char* t) noexcept {
    std::size_t n = std::strlen(t);
    while (n > 0 && (t[n - 1] == ' ' || t[n - 1] == '\t')) t[--n] = '\0';
    std::size_t lead = std::strspn(t, " \t");
    if (lead) std::memmove(t, t + lead, n - lead + 1);
}

}  // namespace

int dlogctl(const char* ctl) noexcept {
    int here = 0;
    note_stack(reinterpret_cast<std::uintptr_t>(&here));
    if (!ctl || !*ctl) return 0;
    Settings& s = settings();
    char arg[kArgMax + 1];
    for (const char* p = ctl; *p;) {
        char c = *p++;
        switch (c) {
        case '+': s.on = 1; break;
        case '-': s.on = 0; break;
        case '&':
            std::strcpy(s.target, "&1");
            if (*p >= '0' && *p <= '9') {
                s.target[1] = *p++;
                if (s.target[1] == '1') std::setvbuf(stdout, nullptr, _IONBF, 0);
                if (s.target[1] == '2') std::setvbuf(stderr, nullptr, _IONBF, 0);
            }
            break;
        case 'a':
        case 'A':
            p = readarg(p, "*?<>|", arg);
            std::strcpy(s.target, arg);
            break;
        case 'w':
        case 'W':
            p = readarg(p, "*?<>|", arg);
            std::strcpy(s.target, arg);
            // Start the log empty: delete the file that later lines will be
            // appended to, that is the path without its surrounding blanks.
            trim(arg);
            if (arg[0] && arg[0] != '&') unlink(win32::hostpath(arg).c_str());
            break;
        case 't':
            p = readarg(p, " ", arg);
            std::strcpy(s.tmpl, arg);
            break;
        case 'r': std::strcpy(s.lineend, "\r\n"); break;
        case 'n': std::strcpy(s.lineend, "\n"); break;
        default: break;
        }
    }
    trim(s.target);
    return 0;
}

int dlogctlf(const char* fmt, ...) noexcept {
    char buf[kWork];
    va_list ap;
    va_start(ap, fmt);
    int n = fmt ? tu::vsnprintf_c(buf, sizeof buf, fmt, ap) : -1;
    va_end(ap);
    if (n < 0) return 0;
    return dlogctl(buf);
}

int dlogstack(char* buf) noexcept {
    int here = 0;
    auto at = reinterpret_cast<std::uintptr_t>(&here);
    note_stack(at);
    if (!buf) return 0;
    const Settings& s = settings();
    int n = tu::snprintf_c(buf, 40, "%8ld%8ld", static_cast<long>(s.stackhi - s.stacklo),
                           static_cast<long>(at - s.stacklo));
    return n < 0 ? 0 : (n < 40 ? n : 39);
}

namespace tu {

void dlog_reset() noexcept {
    dlogstate::settings() = dlogstate::Settings{};
    std::memset(dlogstate::pool(), 0, dlogstate::kPool);
}

int dlog_on() noexcept { return dlogstate::settings().on; }

int dlog_depth() noexcept { return dlogstate::settings().depth; }

}  // namespace tu
