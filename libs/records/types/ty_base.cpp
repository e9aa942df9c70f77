// The type descriptor's own behaviour: construction and registration, the
// properties, the byte-wise element operations, hex text and the conversion
// groups that store nothing.
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/texthelp.h"
#include "types/ty.h"

namespace ctymod {

// Gives a type descriptor its default behaviour: it links itself into the registry when built and
// unlinks itself when destroyed, and it treats an element as a plain run of bytes. The element
// operations first ask memsize(m) how many bytes to handle, so with the size of 0 reported here
// they leave element memory alone. Formatting runs from formatawpm through format to print, while
// init and fini both end in clear. The conversion groups at the end touch neither their arguments
// nor the element and only return a fixed status.
char* tycodetext(char* buf, std::int32_t code) noexcept {
    const auto v = static_cast<std::uint32_t>(code);
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((v >> (8 * i)) & 0xFFu);
        if (!c) break;
        buf[n++] = c;
    }
    buf[n] = '\0';
    return buf;
}

// A null name is stored as an empty one. The name and its length are set before tylink runs, so
// the descriptor joins the list already filled in.
cty::cty(const char* name) noexcept : name_{}, namelen_(0), next_(nullptr) {
    namelen_ = static_cast<std::uint32_t>(strncpyl(name_, name ? name : ""));
    tylink(nullptr, this);
}

cty::~cty() {
    // Only a descriptor that is in the registry is taken out of it.
    cty** head = tyregistryhead();
    if (tyinlist(*head, this)) tyunlink(head, this);
}

char* cty::tyname(char* buf, int size) const noexcept { return strncpyz(buf, name_, size); }

// ---- properties -----------------------------------------------------------------

int cty::code() const noexcept { return 0; }
int cty::isredir() const noexcept { return 0; }
int cty::size() const noexcept { return 0; }
int cty::isty() const noexcept { return 1; }
int cty::isnumber() const noexcept { return 0; }
int cty::isrealno() const noexcept { return 0; }
int cty::issigned() const noexcept { return 0; }
int cty::isstring() const noexcept { return 0; }
int cty::isstruct() const noexcept { return 0; }
int cty::isbyaddr() const noexcept { return 0; }
int cty::isvarlen() const noexcept { return 0; }
// The type table uses this as an index into "lcr?", so 2 gives "r" and these three defaults
// together print as "r0.0".
int cty::defa() const noexcept { return 2; }
int cty::defw() const noexcept { return 0; }
int cty::defp() const noexcept { return 0; }

// ---- element operations ---------------------------------------------------------

int cty::clear(const cmod* m, void* e) const noexcept {
    const int n = memsize(m);
    // The size test also keeps a negative size from turning into a huge count in the cast. The
    // result is 0 even when nothing was cleared.
    if (n > 0 && e) std::memset(e, 0, static_cast<std::size_t>(n));
    return 0;
}

// Raw bytes have no next or previous value, so both return -1 and leave the element as it was.
int cty::incr(const cmod*, void*) const noexcept { return -1; }
int cty::decr(const cmod*, void*) const noexcept { return -1; }
int cty::memalign(const cmod*) const noexcept { return 4; }
int cty::memsize(const cmod*) const noexcept { return 0; }

int cty::copy(const cmod* m, void* dst, const void* src) const noexcept {
    const int n = memsize(m);
    // memmove allows the two elements to overlap, and copying an element onto itself is skipped.
    if (n > 0 && dst && src && dst != src) std::memmove(dst, src, static_cast<std::size_t>(n));
    return 0;
}

int cty::swap(const cmod* m, void* a, void* b) const noexcept {
    const int n = memsize(m);
    if (n > 0 && a != b) memswap(a, b, n);
    return 0;
}

int cty::rot3(const cmod* m, void* a, void* b, void* c) const noexcept {
    const int n = memsize(m);
    if (n > 0) memrot3(a, b, c, n);
    return 0;
}

int cty::compare(const cmod* m, const void* a, const void* b) const noexcept {
    return memcmp3(a, b, memsize(m));
}

// Reads two hex digits per byte, high digit first, and stops at the first incomplete pair. With a
// size of 2, "1A2" stores 1A, then 00 for the missing byte, and leaves end at the "2". Blanks are
// not skipped, and the result is 0 however much was read.
int cty::scan(const cmod* m, void* e, const char* text, char** end) const noexcept {
    const int n = memsize(m);
    const char* s = text ? text : "";
    auto* out = static_cast<unsigned char*>(e);
    int i = 0;
    for (; i < n; ++i) {
        const int hi = tu::isxdigit(static_cast<unsigned char>(s[0])) ? digitval(s[0]) : -1;
        // The second character is looked at only when the first is a digit, so a text ending after
        // one digit is not read past its terminator.
        const int lo = hi >= 0 && tu::isxdigit(static_cast<unsigned char>(s[1])) ? digitval(s[1]) : -1;
        if (lo < 0) break;
        out[i] = static_cast<unsigned char>(16 * hi + lo);
        s += 2;
    }
    if (i < n) std::memset(out + i, 0, static_cast<std::size_t>(n - i));
    // For a null text the caller gets null back, not a pointer into the local empty literal.
    if (end) *end = const_cast<char*>(text ? s : text);
    return 0;
}

int cty::print(const cmod* m, char* text, int size, const void* e) const noexcept {
    if (!text || size <= 0) return 0;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const int n = memsize(m);
    const auto* in = static_cast<const unsigned char*>(e);
    int k = 0;
    // Only whole bytes are written, with room kept for the terminator: a size of 5 holds two
    // bytes, a size of 4 only one. The return value is the number of characters written.
    for (int i = 0; i < n && k + 2 < size; ++i) {
        text[k++] = kHex[in[i] >> 4];
        text[k++] = kHex[in[i] & 0xF];
    }
    text[k] = '\0';
    return k;
}

int cty::format(const cmod* m, char* text, int size, const void* e) const noexcept {
    print(m, text, size, e);
    return 0;
}

// The temporary modifier lives only for this call, so a format override must not keep its address.
int cty::formatawpm(char* text, int size, int a, int w, int p, int mask, const void* e) const noexcept {
    const cmawpm md(a, w, p, mask);
    return format(&md, text, size, e);
}

int cty::init(const cmod* m, void* e) const noexcept { return clear(m, e); }
int cty::fini(const cmod* m, void* e) const noexcept { return clear(m, e); }

// ---- conversion groups: nothing stored -------------------------------------------

// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_TY_BASE_DEFINE(tag, T)                                                 \
    int cty::mset##tag(const cmod*, void*, T) const noexcept { return 0; }        \
    int cty::mget##tag(const cmod*, T*, const void*) const noexcept { return 0; } \
    int cty::set##tag(void*, T) const noexcept { return 0; }                      \
    int cty::get##tag(T*, const void*) const noexcept { return 0; }
// The get members return 0 without writing the output value, so a caller that needs a defined
// value has to set it beforehand.
MX_TY_NUMGROUPS(MX_TY_BASE_DEFINE)
#undef MX_TY_BASE_DEFINE

int cty::msetstr(const cmod*, void*, const char*) const noexcept { return 0; }
// The text buffer is not even terminated here.
int cty::mgetstr(const cmod*, char*, int, const void*) const noexcept { return 0; }
int cty::setstr(void*, const char*) const noexcept { return 0; }
int cty::getstr(char*, int, const void*) const noexcept { return 0; }

// Unlike the number and string groups, the key-value group answers -1.
int cty::msetkv(const cmod*, void*, const ckv::kv_t*) const noexcept { return -1; }
int cty::mgetkv(const cmod*, ckv::kv_t*, const void*) const noexcept { return -1; }
int cty::setkv(void*, const ckv::kv_t*) const noexcept { return -1; }
int cty::getkv(ckv::kv_t*, const void*) const noexcept { return -1; }

int cty::ct(const cmod*) const noexcept { return -1; }
int cty::spare(const cmod*) const noexcept { return 0; }

}  // namespace ctymod
