// Source forms and word forms read by the kinds NA, NU, ER, SN, SR, PD and
// PC.
#include <cstdint>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/escapes.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/textpos.h"
#include "values/cdm.h"
#include "values/cdmscan.h"

namespace ckv::cdm {

namespace detail {

// A null text counts as empty, so the scanners can test p[0] at once. On failure most of them
// report this position, after the blanks, as the end.
const char* scanstart(const char* text) noexcept { return skipblanks(nullptr, text ? text : ""); }

void setend(char** end, const char* at) noexcept {
    if (end) *end = const_cast<char*>(at);
}

// Reads all hex digits that follow and returns UINTPTR_MAX when they exceed the pointer width.
// "0x" is skipped only before a hex digit; otherwise the 0 alone is read and the end stays at the
// x.
std::uintptr_t hexaddr(const char* p, const char** end) noexcept {
    // The C library's strtoul also takes a "0x" before the digits.
    if (p[0] == '0' && tu::tolower(p[1]) == 'x' && tu::isxdigit(p[2])) p += 2;
    std::uintptr_t v = 0;
    bool over = false;
    for (; tu::isxdigit(*p); ++p) {
        // The test comes before the shift, while the top four bits that the shift would drop can
        // still be seen. The loop goes on so that the end lies after the whole number.
        if (v > (UINTPTR_MAX >> 4)) over = true;
        v = (v << 4) | static_cast<std::uintptr_t>(digitval(*p));
    }
    if (end) *end = p;
    return over ? UINTPTR_MAX : v;
}

std::int32_t long32(const char* p, const char** end) noexcept {
    // strtol (radix 10) cut to the 32-bit range, without the C library's
    // locale machinery: white space, a sign, digits.
    const char* q = p;
    while (tu::isspace(*q)) ++q;
    const bool minus = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    // Without digits the end is the very start, before the white space and the sign, so a caller
    // can tell that nothing was read.
    if (!tu::isdigit(*q)) {
        if (end) *end = p;
        return 0;
    }
    std::int64_t v = 0;
    // Once past 2147483648 the value stops growing but the digits are still consumed. It is then
    // at most 21474836489, which fits 64 bits.
    for (; tu::isdigit(*q); ++q)
        if (v <= 2147483648LL) v = v * 10 + (*q - '0');
    if (end) *end = q;
    // The magnitude 2147483648 is valid only with a minus sign, so the two signs have different
    // limits; beyond them the result sticks at the nearest one.
    if (minus) return v >= 2147483648LL ? INT32_MIN : static_cast<std::int32_t>(-v);
    return v >= 2147483647LL ? INT32_MAX : static_cast<std::int32_t>(v);
}

}  // namespace detail

namespace {

using detail::scanstart;
using detail::setend;

// A keyword matches without regard to case when no letter or digit follows.
bool keyword(const char* p, const char* kw) noexcept {
    const int n = static_cast<int>(std::strlen(kw));
    // The byte at p[n] is read only after n characters have matched, so it cannot lie past the end
    // of the text. "nav" matches in "nav," but not in "navy".
    return stricmpn(p, kw, n) == 0 && !tu::isalnum(p[n]);
}

// The tight keyword is tried in both modes, the loose one only in relaxed mode. The end is set
// after the keyword, or at its expected place on failure.
int scankw(const char* text, char** end, int relax, const char* tight, const char* loose) noexcept {
    const char* p = scanstart(text);
    const char* kw = keyword(p, tight) ? tight : (relax && keyword(p, loose) ? loose : nullptr);
    setend(end, kw ? p + std::strlen(kw) : p);
    return kw ? 0 : -1;
}

}  // namespace

int cna::scan(void*, vst_t*, const char* t, char** e, int relax) noexcept {
    return scankw(t, e, relax, "nav", "na");
}
int cnu::scan(void*, vst_t*, const char* t, char** e, int relax) noexcept {
    return scankw(t, e, relax, "nul", "nu");
}
int cer::scan(void*, vst_t*, const char* t, char** e, int relax) noexcept {
    return scankw(t, e, relax, "error", "err");
}
// These kinds carry no value, so any word is accepted and the payload stays untouched.
int cna::fromword(void*, vst_t*, const char*) noexcept { return 0; }
int cnu::fromword(void*, vst_t*, const char*) noexcept { return 0; }
int cer::fromword(void*, vst_t*, const char*) noexcept { return 0; }

int csn::scan(void* payload, vst_t*, const char* text, char** end, int) noexcept {
    const char* p = scanstart(text);
    char* e = nullptr;
    std::int32_t v = 0;
    int radix = 0;
    if (p[0] == '0') {
        switch (tu::tolower(p[1])) {
        case 'b': radix = 2; break;
        case 'o': radix = 8; break;
        case 'd': radix = 10; break;
        case 'x': radix = 16; break;
        default: break;
        }
        // A prefix without a digit of its radix does not count: "0xg" is then read as the decimal
        // number 0, with the end at the x.
        if (radix && digitvalr(p[2], radix) < 0) radix = 0;
    }
    if (radix == 10) {
        strtor_sl(&v, p + 2, &e, 10);
    } else if (radix) {
        // These radixes are read unsigned so that they can give all 32 bits: 0xFFFFFFFF becomes
        // -1.
        std::uint32_t u = 0;
        strtor_ul(&u, p + 2, &e, radix);
        v = static_cast<std::int32_t>(u);
    } else if (tu::isdigit(p[0]) || ((p[0] == '+' || p[0] == '-') && tu::isdigit(p[1]))) {
        strtor_sl(&v, p, &e, 10);
    } else if (p[0] == '\'') {
        // A character constant of 0 to 4 characters, packed big-endian. Only
        // the first few decoded bytes matter: a longer text is refused anyway.
        char buf[8];
        // On entry count is the room in the buffer; afterwards it is the number of bytes written
        // with the terminator, hence the 1 taken off below.
        int count = sizeof buf;
        const char* q = p;
        strunescape(buf, &count, p, &q, "'");
        const int n = count - 1;
        // The length test comes first so that a lone opening quote is not taken for the closing
        // one. Two quotes with nothing between them are valid and give 0.
        if (q - p < 2 || q[-1] != '\'' || n < 0 || n > 4) {
            setend(end, p);
            return -1;
        }
        std::uint32_t u = 0;
        // The first character ends up highest: 'AB' gives 0x4142, which is 16706.
        for (int i = 0; i < n; ++i) u = (u << 8) | static_cast<unsigned char>(buf[i]);
        v = static_cast<std::int32_t>(u);
        e = const_cast<char*>(q);
    } else {
        setend(end, p);
        return -1;
    }
    // The payload is written only on success, so a refused text leaves the old value in place.
    if (payload) *static_cast<std::int32_t*>(payload) = v;
    setend(end, e);
    return 0;
}

int csn::fromword(void* payload, vst_t*, const char* word) noexcept {
    const std::int32_t v = strint(word ? word : "", nullptr, 10);
    if (payload) *static_cast<std::int32_t*>(payload) = v;
    return 0;
}

int csr::scan(void* payload, vst_t*, const char* text, char** end, int relax) noexcept {
    const char* p = scanstart(text);
    const char* q = p;
    // Each call counts one run of characters and moves q past it, so the calls below must stay in
    // the order of a number's parts.
    auto run = [&q](auto pred) {
        int n = 0;
        while (*q && pred(*q)) ++q, ++n;
        return n;
    };
    const int s = run([](char c) { return c == '+' || c == '-'; });
    const int i = run([](char c) { return tu::isdigit(c); });
    const int d = run([](char c) { return c == '.'; });
    const int f = run([](char c) { return tu::isdigit(c); });
    const int ex = run([](char c) { return c == 'e' || c == 'E'; });
    const int es = run([](char c) { return c == '+' || c == '-'; });
    const int x = run([](char c) { return tu::isdigit(c); });
    // A tight real needs a point or a complete exponent, which keeps it apart from an SN: "1.5",
    // ".5" and "2e3" pass, while "12" is taken only in relaxed mode.
    const bool tight = s <= 1 && i + f >= 1 && (d == 1 || (d == 0 && ex == 1 && es <= 1 && x >= 1));
    if (!tight && !(relax && s <= 1 && i >= 1)) {
        setend(end, p);
        return -1;
    }
    char* e = nullptr;
    // The runs only decided whether the text is accepted; the conversion starts again from p and
    // sets the end itself.
    const double v = strto_sd(p, &e);
    if (payload) *static_cast<double*>(payload) = v;
    setend(end, e);
    return 0;
}

int csr::fromword(void* payload, vst_t*, const char* word) noexcept {
    if (!word) word = "";
    double v;
    // The first letter selects the form that srword wrote: I3 gives 3 and L15000 gives 1.5.
    if (word[0] == 'I') {
        v = detail::long32(word + 1, nullptr);
    } else if (word[0] == 'L') {
        v = detail::long32(word + 1, nullptr) / 10000.0;
    } else {
        // Sixteen hex digits: the bytes in memory order. A pair that is not
        // two hex digits gives 0; a short word is not read past its end.
        unsigned char b[8] = {};
        const char* p = word;
        for (int k = 0; k < 8; ++k) {
            // The pointer does not move at the closing zero, so the missing digits of a short word
            // count as invalid and their bytes become 0.
            const int hi = *p ? digitvalr(*p++, 16) : -1;
            const int lo = *p ? digitvalr(*p++, 16) : -1;
            b[k] = hi >= 0 && lo >= 0 ? static_cast<unsigned char>(hi * 16 + lo) : 0;
        }
        std::memcpy(&v, b, 8);
    }
    if (payload) *static_cast<double*>(payload) = v;
    return 0;
}

namespace {

// PD and PC: a prefix (D:, 0x for PD; T: for PC), or in relaxed mode bare
// hex digits; the address takes up to the full pointer width and saturates.
int scanaddr(std::uintptr_t* out, const char* text, char** end, int relax, char letter, bool zerox) noexcept {
    const char* p = scanstart(text);
    // The prefix must be tested before bare digits: D is itself a hex digit, and relaxed mode
    // would otherwise read "D:1F" as D and stop at the colon.
    const char* q = nullptr;
    if (tu::tolower(p[0]) == letter && p[1] == ':' && tu::isxdigit(p[2]))
        q = p + 2;
    else if (zerox && p[0] == '0' && tu::tolower(p[1]) == 'x' && tu::isxdigit(p[2]))
        q = p + 2;
    else if (relax && tu::isxdigit(p[0]))
        q = p;
    if (!q) {
        setend(end, p);
        return -1;
    }
    // hexaddr skips a "0x" of its own accord, so relaxed mode takes "0x1F" for a PC too, though
    // its prefix is not tested above.
    const char* e = q;
    *out = detail::hexaddr(q, &e);
    setend(end, e);
    return 0;
}

std::uintptr_t wordaddr(const char* w) noexcept {
    // A null word, or one without hex digits, gives address 0.
    if (!w) return 0;
    while (tu::isspace(*w)) ++w;
    return detail::hexaddr(w, nullptr);
}

}  // namespace

int cpd::scan(void* payload, vst_t*, const char* text, char** end, int relax) noexcept {
    std::uintptr_t a = 0;
    // On failure scanaddr has already set the end, and the payload keeps its value.
    if (scanaddr(&a, text, end, relax, 'd', true) != 0) return -1;
    if (payload) *static_cast<vpd_t*>(payload) = reinterpret_cast<vpd_t>(a);
    return 0;
}
int cpd::fromword(void* payload, vst_t*, const char* word) noexcept {
    if (payload) *static_cast<vpd_t*>(payload) = reinterpret_cast<vpd_t>(wordaddr(word));
    return 0;
}
int cpc::scan(void* payload, vst_t*, const char* text, char** end, int relax) noexcept {
    std::uintptr_t a = 0;
    if (scanaddr(&a, text, end, relax, 't', false) != 0) return -1;
    if (payload) *static_cast<vpc_t*>(payload) = reinterpret_cast<vpc_t>(a);
    return 0;
}
int cpc::fromword(void* payload, vst_t*, const char* word) noexcept {
    if (payload) *static_cast<vpc_t*>(payload) = reinterpret_cast<vpc_t>(wordaddr(word));
    return 0;
}

}  // namespace ckv::cdm
