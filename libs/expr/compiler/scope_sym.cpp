// Symbol entries: name copy, comparison, assembly lines and texts.
#include <charconv>
#include <cstring>

#include "expr/scope.h"
#include "expr/textbuf.h"
#include "textutil/dates.h"
#include "textutil/strings.h"

namespace cev {

namespace {
int isletter(char c) noexcept { return c == 'c' || c == 'g' || c == 'l' || c == 'x' || c == 'p'; }
// The digits "%d" gives. These texts are made for every name of every
// compile, so they are put together without printf.
void putint(textbuf& t, std::int32_t v) noexcept {
    char d[16];
    const auto r = std::to_chars(d, d + sizeof d, v);
    t.put(d, static_cast<int>(r.ptr - d));
}
// "%s %d".
void putop(textbuf& t, const char* op, std::int32_t v) noexcept {
    t.put(op);
    t.putc(' ');
    putint(t, v);
}
}  // namespace

void sym_t::clear(char letter) noexcept {
    std::memset(name, 0, sizeof name);
    len = 0;
    scope = letter;
    val1 = val2 = val3 = 0;
    addr = nullptr;
}

void sym_t::setname(const char* n) noexcept {
    len = strncpyl(name, n, static_cast<int>(sizeof name));
    if (!isletter(scope)) scope = '?';
}

int sym_t::cmp(const sym_t& o) const noexcept {
    const int r = std::strcmp(name, o.name);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int sym_t::named(const char* n) const noexcept {
    // A name longer than 119 characters was cut on entry and no longer
    // matches its full form.
    return n && name[0] == n[0] && std::strcmp(name, n) == 0;
}

namespace {
char* asmline(char* buf, const sym_t& s, int ref) noexcept {
    textbuf t(buf, 400);
    char hex[24];
    switch (s.scope) {
    case 'c': t.printf("%s %d %s", ref ? "$gcr" : "$gcv", s.val1, ptrhex(hex, s.addr)); break;
    case 'g': putop(t, ref ? "$ggr" : "$ggv", s.val1); break;
    case 'l': putop(t, ref ? "$glr" : "$glv", s.val1); break;
    case 'p': putop(t, ref ? "$gpr" : "$gpv", s.val1); break;
    case 'x': putop(t, ref ? "$gxr" : "$gxv", s.val1); break;
    default: t.put(ref ? "$g_r" : "$g_v"); break;
    }
    char v[260];
    t.put(" ; ");
    t.put(s.vis(v));
    return buf;
}
}  // namespace

char* sym_t::refasm(char* buf) const noexcept { return asmline(buf, *this, 1); }
char* sym_t::valasm(char* buf) const noexcept { return asmline(buf, *this, 0); }
void sym_t::asmpair(char* ref, char* val) const noexcept {
    asmline(ref, *this, 1);
    // The two lines differ only in the mnemonic's last letter, "r" or "v".
    std::memcpy(val, ref, std::strlen(ref) + 1);
    val[3] = 'v';
}

char* sym_t::valtext(char* buf) const noexcept {
    textbuf t(buf, 100);
    char hex[24];
    switch (scope) {
    case 'c': t.printf("%d:%s", val1, ptrhex(hex, addr)); break;
    case 'g':
    case 'x':
        putint(t, val1);
        t.putc(':');
        putint(t, val2);
        break;
    case 'l':
        putint(t, val1);
        t.putc(':');
        putint(t, val2);
        t.putc(':');
        putint(t, val3);
        break;
    case 'p': putint(t, val1); break;
    default: {
        t.printf("?%02X:", static_cast<unsigned char>(scope));
        const std::int32_t v[3] = {val1, val2, val3};
        const auto* b = reinterpret_cast<const unsigned char*>(v);
        for (int i = 0; i < 12; ++i) t.printf("%02X", b[i]);
        break;
    }
    }
    return buf;
}

char* sym_t::vis(char* buf) const noexcept {
    textbuf t(buf, 260);
    t.put(name);
    if (static_cast<std::size_t>(len) != std::strlen(name)) {
        t.putc(':');
        putint(t, len);
    }
    const char sc = scope >= 32 && scope < 127 ? scope : '?';
    char v[100];
    t.putc(':');
    t.putc(sc);
    t.putc(':');
    t.put(valtext(v));
    return buf;
}

}  // namespace cev
