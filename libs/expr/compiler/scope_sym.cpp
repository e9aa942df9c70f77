// Symbol entries: name copy, comparison, assembly lines and texts.
#include <charconv>
#include <cstring>

#include "expr/scope.h"
#include "expr/shorttext.h"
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
    t.put(op, 4);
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
    return n && shorteq(name, n);
}

namespace {
// valtext's and vis's texts, appended to t. Neither is ever cut: a name
// holds at most 119 characters and the value text at most a few dozen.
void putval(textbuf& t, const sym_t& s) noexcept {
    char hex[24];
    switch (s.scope) {
    case 'c': t.printf("%d:%s", s.val1, ptrhex(hex, s.addr)); break;
    case 'g':
    case 'x':
        putint(t, s.val1);
        t.putc(':');
        putint(t, s.val2);
        break;
    case 'l':
        putint(t, s.val1);
        t.putc(':');
        putint(t, s.val2);
        t.putc(':');
        putint(t, s.val3);
        break;
    case 'p': putint(t, s.val1); break;
    default: {
        t.printf("?%02X:", static_cast<unsigned char>(s.scope));
        const std::int32_t v[3] = {s.val1, s.val2, s.val3};
        const auto* b = reinterpret_cast<const unsigned char*>(v);
        for (int i = 0; i < 12; ++i) t.printf("%02X", b[i]);
        break;
    }
    }
}

void putvis(textbuf& t, const sym_t& s) noexcept {
    const int n = static_cast<int>(std::strlen(s.name));
    t.put(s.name, n);
    if (s.len != n) {
        t.putc(':');
        putint(t, s.len);
    }
    t.putc(':');
    t.putc(s.scope >= 32 && s.scope < 127 ? s.scope : '?');
    t.putc(':');
    putval(t, s);
}

// The line of a global, local, parameter or external name ("$g" and its
// letter, "r" or "v", then as putvis writes), put together without the
// bounds of a textbuf: it holds at most 200 characters. Its length, or -1
// for a name not terminated in its field, which the bounded writer takes.
int plainasmline(char* buf, const sym_t& s, int ref) noexcept {
    const void* end = std::memchr(s.name, '\0', sizeof s.name);
    if (!end) return -1;
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(end) - s.name);
    auto digits = [](char* p, std::int32_t v) { return std::to_chars(p, p + 16, v).ptr; };
    char* p = buf;
    *p++ = '$';
    *p++ = 'g';
    *p++ = s.scope;
    *p++ = ref ? 'r' : 'v';
    *p++ = ' ';
    p = digits(p, s.val1);
    std::memcpy(p, " ; ", 3);
    p += 3;
    std::memcpy(p, s.name, n);
    p += n;
    if (s.len != static_cast<std::int32_t>(n)) {
        *p++ = ':';
        p = digits(p, s.len);
    }
    *p++ = ':';
    *p++ = s.scope;
    *p++ = ':';
    p = digits(p, s.val1);
    if (s.scope != 'p') {
        *p++ = ':';
        p = digits(p, s.val2);
    }
    if (s.scope == 'l') {
        *p++ = ':';
        p = digits(p, s.val3);
    }
    *p = '\0';
    return static_cast<int>(p - buf);
}

// The line into buf (400 bytes); its length.
int asmline(char* buf, const sym_t& s, int ref) noexcept {
    if (s.scope == 'g' || s.scope == 'l' || s.scope == 'p' || s.scope == 'x') {
        const int n = plainasmline(buf, s, ref);
        if (n >= 0) return n;
    }
    textbuf t(buf, 400);
    char hex[24];
    switch (s.scope) {
    case 'c': t.printf("%s %d %s", ref ? "$gcr" : "$gcv", s.val1, ptrhex(hex, s.addr)); break;
    case 'g': putop(t, ref ? "$ggr" : "$ggv", s.val1); break;
    case 'l': putop(t, ref ? "$glr" : "$glv", s.val1); break;
    case 'p': putop(t, ref ? "$gpr" : "$gpv", s.val1); break;
    case 'x': putop(t, ref ? "$gxr" : "$gxv", s.val1); break;
    default: t.put(ref ? "$g_r" : "$g_v", 4); break;
    }
    t.put(" ; ", 3);
    putvis(t, s);
    return t.length();
}
}  // namespace

char* sym_t::refasm(char* buf) const noexcept {
    asmline(buf, *this, 1);
    return buf;
}
char* sym_t::valasm(char* buf) const noexcept {
    asmline(buf, *this, 0);
    return buf;
}
void sym_t::asmpair(char* ref, char* val) const noexcept {
    const int n = asmline(ref, *this, 1);
    // The two lines differ only in the mnemonic's last letter, "r" or "v".
    std::memcpy(val, ref, static_cast<std::size_t>(n) + 1);
    val[3] = 'v';
}

char* sym_t::valtext(char* buf) const noexcept {
    textbuf t(buf, 100);
    putval(t, *this);
    return buf;
}

char* sym_t::vis(char* buf) const noexcept {
    textbuf t(buf, 260);
    putvis(t, *this);
    return buf;
}

}  // namespace cev
