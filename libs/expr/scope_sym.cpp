// Symbol entries: name copy, comparison, assembly lines and texts.
#include <cstring>

#include "expr/scope.h"
#include "expr/textbuf.h"
#include "textutil/dates.h"
#include "textutil/strings.h"

namespace cev {

namespace {
// Fills, compares and prints single symbol entries. The two assembly lines share one builder,
// which appends the entry's description as a trailing comment, and that description in turn embeds
// the value text. Each text is built in a buffer whose fixed size the caller must provide.
int isletter(char c) noexcept {
    return c == 'c' || c == 'g' || c == 'l' || c == 'x' || c == 'p';
}
}  // namespace

void sym_t::clear(char letter) noexcept {
    std::memset(name, 0, sizeof name);
    len = 0;
    scope = letter;
    val1 = val2 = val3 = 0;
    addr = nullptr;
}

// The scope letter is checked only here, so one assigned afterwards stays as it is.
void sym_t::setname(const char* n) noexcept {
    len = strncpyl(name, n, static_cast<int>(sizeof name));
    if (!isletter(scope)) scope = '?';
}

// Only the name counts: entries of different scopes with the same name are equal.
int sym_t::cmp(const sym_t& o) const noexcept {
    const int r = std::strcmp(name, o.name);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int sym_t::named(const char* n) const noexcept {
    // A name longer than 119 characters was cut on entry and no longer
    // matches its full form.
    return n && std::strcmp(name, n) == 0;
}

namespace {
// A local "i" with values 3, 1 and 2 gives "$glv 3 ; i:l:3:1:2" when ref is 0.
char* asmline(char* buf, const sym_t& s, int ref) noexcept {
    textbuf t(buf, 400);
    char hex[24];
    switch (s.scope) {
    case 'c':
        t.printf("%s %d %s", ref ? "$gcr" : "$gcv", s.val1, ptrhex(hex, s.addr));
        break;
    case 'g': t.printf("%s %d", ref ? "$ggr" : "$ggv", s.val1); break;
    case 'l': t.printf("%s %d", ref ? "$glr" : "$glv", s.val1); break;
    case 'p': t.printf("%s %d", ref ? "$gpr" : "$gpv", s.val1); break;
    case 'x': t.printf("%s %d", ref ? "$gxr" : "$gxv", s.val1); break;
    default: t.put(ref ? "$g_r" : "$g_v"); break;
    }
    char v[260];
    t.printf(" ; %s", s.vis(v));
    return buf;
}
}  // namespace

char* sym_t::refasm(char* buf) const noexcept { return asmline(buf, *this, 1); }
char* sym_t::valasm(char* buf) const noexcept { return asmline(buf, *this, 0); }

char* sym_t::valtext(char* buf) const noexcept {
    textbuf t(buf, 100);
    char hex[24];
    switch (scope) {
    case 'c': t.printf("%d:%s", val1, ptrhex(hex, addr)); break;
    case 'g':
    case 'x': t.printf("%d:%d", val1, val2); break;
    case 'l': t.printf("%d:%d:%d", val1, val2, val3); break;
    case 'p': t.printf("%d", val1); break;
    default: {
        // The cast stops a negative char from being sign-extended into eight hex digits.
        t.printf("?%02X:", static_cast<unsigned char>(scope));
        const std::int32_t v[3] = {val1, val2, val3};
        // Dumps the values in memory order, so val1 = 1 reads 01000000 on a little-endian machine.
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
    // The stored length appears only when it disagrees with the name.
    if (static_cast<std::size_t>(len) != std::strlen(name)) t.printf(":%d", len);
    // An unprintable scope shows as '?', but valtext still gives its code: scope 7 yields
    // ":?:?07:" and the 12 value bytes.
    const char sc = scope >= 32 && scope < 127 ? scope : '?';
    char v[100];
    t.printf(":%c:%s", sc, valtext(v));
    return buf;
}

}  // namespace cev
