// Type modules: the interface's defaults, the text form and its scanners,
// and the two concrete modules.
#include "types/tymod.h"

#include <cstring>

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace ctymod {

namespace {

// Parses, stores and prints the four layout values a, w, p and mask. The base class does the text
// work but keeps no values: scanawpm collects them in locals through the part scanners and hands
// them to virtual setters, and awpmtext asks the virtual getters. The two derived modules supply
// the storage, one as plain ints, the other as bit fields that cut a, w and p to 4, 24 and 4 bits.
const char* skipbt(const char* s) noexcept {
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

void putend(char** end, const char* pos) noexcept {
    if (end) *end = const_cast<char*>(pos);
}

// Sign-extends the low `bits` bits of v.
int sext(std::uint32_t v, int bits) noexcept {
    const std::uint32_t m = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    v &= m;
    const std::uint32_t sign = 1u << (bits - 1);
    // Flipping the sign bit and then subtracting it extends it upward: for 4 bits, 0xE becomes 6
    // and 6 - 8 = -2, while 5 becomes 13 and 13 - 8 = 5.
    return static_cast<int>(static_cast<std::int32_t>((v ^ sign) - sign));
}

int scanint(int* out, const char* text, char** end, int def) noexcept {
    const char* s = skipbt(text ? text : "");
    int v = def;
    const char* e = s;
    if (tu::isdigit(static_cast<unsigned char>(*s)) || *s == '-' || *s == '+') {
        char* pe = nullptr;
        v = strint(s, &pe, 10);
        e = pe ? pe : s;
    }
    if (out) *out = v;
    putend(end, e);
    return 0;
}

}  // namespace

// ---- cmod: holds nothing ------------------------------------------------------

int cmod::reset() noexcept {
    // Going through the virtual setters lets a derived class clear its own storage. Alignment ends
    // as 0 (left), not the 2 an empty text gives.
    seta(0);
    setw(0);
    setp(0);
    setmask(0);
    return 0;
}

int cmod::seta(int) noexcept { return 0; }
int cmod::geta() const noexcept { return 2; }
int cmod::setw(int) noexcept { return 0; }
int cmod::getw() const noexcept { return 0; }
int cmod::setp(int) noexcept { return 0; }
int cmod::getp() const noexcept { return 0; }
int cmod::setmask(int) noexcept { return 0; }
int cmod::getmask() const noexcept { return 0; }

int cmod::scana(int* out, const char* text, char** end, int, int def) noexcept {
    const char* s = skipbt(text ? text : "");
    int v = def;
    switch (*s) {
    case 'l':
    case 'L':
        v = 0;
        ++s;
        break;
    case 'c':
    case 'C':
        v = 1;
        ++s;
        break;
    case 'r':
    case 'R':
        v = 2;
        ++s;
        break;
    case '*': ++s; break;
    default: break;
    }
    if (out) *out = v;
    putend(end, s);
    return 0;
}

int cmod::scanw(int* out, const char* text, char** end, int, int def) noexcept {
    return scanint(out, text, end, def);
}

int cmod::scanp(int* out, const char* text, char** end, int, int def) noexcept {
    return scanint(out, text, end, def);
}

int cmod::scanmask(int* out, const char* text, char** end, int, int) noexcept {
    const char* s = skipbt(text ? text : "");
    std::uint32_t mask = 0;
    while (tu::isalpha(static_cast<unsigned char>(*s))) {
        // Folding to upper case keeps the shift within 0 to 25; k and K both set bit 10.
        mask |= 1u << (tu::toupper(static_cast<unsigned char>(*s)) - 'A');
        ++s;
    }
    if (out) *out = static_cast<int>(mask);
    putend(end, s);
    return 0;
}

cmod* cmod::setawpm(int a, int w, int p, int mask) noexcept {
    seta(a);
    setw(w);
    setp(p);
    setmask(mask);
    return this;
}

int cmod::getawpm(int* pa, int* pw, int* pp, int* pmask) const noexcept {
    if (pa) *pa = geta();
    if (pw) *pw = getw();
    if (pp) *pp = getp();
    if (pmask) *pmask = getmask();
    return 0;
}

int cmod::parse(const char* text, char** end) noexcept { return scanawpm(text, end, 0); }
int cmod::parsex(const char* text, char** end) noexcept { return scanawpm(text, end, 1); }

int cmod::scanawpm(const char* text, char** end, int flag) noexcept {
    const char* s = text ? text : "";
    char* e = nullptr;
    int a = 2, w = 0, p = 0, mask = 0;
    // Each scanner's end is the next one's start. In "r10.2:K", a takes 2, w takes 10 and stops at
    // the dot, p takes 2 and stops at the colon, and K gives mask 1 << 10 = 1024.
    scana(&a, s, &e, flag, 2);
    s = e;
    scanw(&w, s, &e, flag, 0);
    s = e;
    // "." and ":" count only right after the preceding part.
    if (*s == '.') ++s;
    scanp(&p, s, &e, flag, 0);
    s = e;
    if (*s == ':') {
        ++s;
        scanmask(&mask, s, &e, flag, 0);
        s = e;
    }
    // The module changes only once the whole form is read, and parts missing from the text replace
    // old values with their defaults.
    reset();
    seta(a);
    setw(w);
    setp(p);
    setmask(mask);
    putend(end, s);
    return 0;
}

char* cmod::awpmtext(char* buf, int size) const noexcept {
    if (!buf || size <= 0) return buf;
    // The longest form needs 52 bytes: a letter, two 11-character ints, a dot, a colon, 26 letters
    // and the terminator. Cutting to the caller's size happens only in the final copy.
    char t[kAwpmTextSize];
    int n = 0;
    const int a = geta(), w = getw(), p = getp();
    const std::uint32_t mask = static_cast<std::uint32_t>(getmask());
    t[n++] = "lcr?"[a & 3];
    if (w != 0 || p != 0) {
        n += tu::snprintf_c(t + n, sizeof t - n, "%d", w);
        if (p != 0) n += tu::snprintf_c(t + n, sizeof t - n, ".%d", p);
    }
    // Bits above 25 have no letter, so a mask holding only those prints no colon.
    if (mask & 0x3FFFFFFu) {
        t[n++] = ':';
        for (int i = 0; i < 26; ++i)
            if (mask & (1u << i)) t[n++] = static_cast<char>('A' + i);
    }
    t[n] = '\0';
    return strncpyz(buf, t, size);
}

// ---- cmawpm -----------------------------------------------------------------

cmawpm::cmawpm(const char* text) noexcept { parsex(text, nullptr); }

int cmawpm::seta(int a) noexcept {
    a_ = a;
    return 0;
}
int cmawpm::geta() const noexcept { return a_; }
int cmawpm::setw(int w) noexcept {
    w_ = w;
    return 0;
}
int cmawpm::getw() const noexcept { return w_; }
int cmawpm::setp(int p) noexcept {
    p_ = p;
    return 0;
}
int cmawpm::getp() const noexcept { return p_; }
int cmawpm::setmask(int mask) noexcept {
    mask_ = mask;
    return 0;
}
int cmawpm::getmask() const noexcept { return mask_; }

// ---- cmawpackm ----------------------------------------------------------------

cmawpackm::cmawpackm(int a, int w, int p, int mask) noexcept : awp_(awppack(a, w, p)), mask_(mask) {}
// The members are already initialised when the body runs, so the virtual setters called by parsex
// reach this class's packed fields.
cmawpackm::cmawpackm(const char* text) noexcept { parsex(text, nullptr); }

int cmawpackm::seta(int a) noexcept {
    awp_ = (awp_ & ~0xFu) | (static_cast<std::uint32_t>(a) & 0xFu);
    return 0;
}
int cmawpackm::geta() const noexcept { return sext(awp_, 4); }
int cmawpackm::setw(int w) noexcept {
    awp_ = (awp_ & ~(0xFFFFFFu << 4)) | ((static_cast<std::uint32_t>(w) & 0xFFFFFFu) << 4);
    return 0;
}
// The shift brings w down to bit 0, and sext masks off the p bits left above it. Widths outside
// -8388608 to 8388607 do not read back as set.
int cmawpackm::getw() const noexcept { return sext(awp_ >> 4, 24); }
int cmawpackm::setp(int p) noexcept {
    awp_ = (awp_ & 0x0FFFFFFFu) | ((static_cast<std::uint32_t>(p) & 0xFu) << 28);
    return 0;
}
int cmawpackm::getp() const noexcept { return sext(awp_ >> 28, 4); }
int cmawpackm::setmask(int mask) noexcept {
    mask_ = mask;
    return 0;
}
int cmawpackm::getmask() const noexcept { return mask_; }

// ---- comparison helpers ------------------------------------------------------

int strcmp3(const char* a, const char* b) noexcept {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    // Testing *x alone is enough, since equal bytes end together. "ab" against "abc" stops at 0
    // against 'c' and gives -1.
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

int memcmp3(const void* a, const void* b, int n) noexcept {
    // Without this, a negative n would turn into a huge size_t.
    if (n <= 0) return 0;
    return sign3(std::memcmp(a, b, static_cast<std::size_t>(n)));
}

}  // namespace ctymod
