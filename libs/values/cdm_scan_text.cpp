// Source forms and word forms read by the kinds DA, ST, MB, NN and NP.
#include <cstdint>
#include <cstring>
#include <utility>

#include "textutil/ascii.h"
#include "textutil/dates.h"
#include "textutil/datetext.h"
#include "textutil/escapes.h"
#include "textutil/numscan.h"
#include "values/cdm.h"
#include "values/cdmscan.h"

namespace ckv::cdm {

namespace {

using detail::scanstart;
using detail::setend;

// Counts the leading characters that satisfy pred. The test for the closing zero is needed because
// the negated predicates below would accept it and run past the end of the text.
template <class P>
int span(const char* p, P pred) noexcept {
    int n = 0;
    while (p[n] && pred(p[n])) ++n;
    return n;
}
inline int digits(const char* p) noexcept {
    return span(p, [](char c) { return tu::isdigit(c); });
}
inline int letters(const char* p) noexcept {
    return span(p, [](char c) { return tu::isalpha(c); });
}
inline int nondigits(const char* p) noexcept {
    return span(p, [](char c) { return !tu::isdigit(c); });
}
inline int hexdigits(const char* p) noexcept {
    return span(p, [](char c) { return tu::isxdigit(c); });
}
inline int nonhex(const char* p) noexcept {
    return span(p, [](char c) { return !tu::isxdigit(c); });
}

// digits, one separator, digits, one separator, digits.
bool threeparts(const char* p, char sep) noexcept {
    // Each count is used as the offset of the next part: for "3/4/2024" a and b are 1, so the last
    // part begins at offset 4.
    const int a = digits(p);
    if (!a || p[a] != sep || p[a + 1] == sep) return false;
    const int b = digits(p + a + 1);
    if (!b || p[a + 1 + b] != sep || p[a + 2 + b] == sep) return false;
    return digits(p + a + b + 2) > 0;
}

int trydate(std::int32_t* out, const char* p, const char** e, const char* pattern) noexcept {
    int y = 0, m = 0, d = 0;
    // The result is written only after a successful scan, so a failed pattern leaves the value for
    // the next attempt alone.
    if (datescan(&y, &m, &d, p, e, pattern) != 0) return -1;
    *out = ymdmake(y, m, d);
    return 0;
}

}  // namespace

int cda::scan(void* payload, vst_t*, const char* text, char** end, int relax) noexcept {
    const char* p = scanstart(text);
    const char* e = p;
    std::int32_t v = 0;
    // The forms are tried in turn until one succeeds. Each is preceded by a cheap look at the
    // shape of the text, so that datescan runs only on likely candidates.
    int rc = -1;
    if (threeparts(p, '/')) rc = trydate(&v, p, &e, "1,2D/1,2M/1,4Y K vYMD");
    if (rc != 0) {
        // This form has letters directly between two numbers, as in 9Mar2024.
        const int a = digits(p);
        const int b = a ? letters(p + a) : 0;
        if (b && digits(p + a + b)) rc = trydate(&v, p, &e, "1,2D1,9M1,4Y K vYMD");
    }
    if (rc != 0 && threeparts(p, '.')) rc = trydate(&v, p, &e, "1,4Y.1,2M.1,2D K vYMD");
    if (rc != 0 && relax) {
        // Undelimited digits are taken only in relaxed mode and only in a run of exactly 8 or 6,
        // because the run's length decides where the year ends.
        const int a = digits(p);
        if (a == 8)
            rc = trydate(&v, p, &e, "4Y2M2D vYMD");
        else if (a == 6)
            rc = trydate(&v, p, &e, "2Y2M2D K vYMD");
    }
    if (rc != 0) {
        // A failed attempt may have moved e, so the start is reported instead.
        setend(end, p);
        return -1;
    }
    if (payload) *static_cast<std::int32_t*>(payload) = v;
    setend(end, e);
    return 0;
}

int cda::fromword(void* payload, vst_t*, const char* word) noexcept {
    // The number is stored as it stands, without a check that it is a valid date; a word without
    // digits gives 0.
    const std::int32_t v = detail::long32(word ? word : "", nullptr);
    if (payload) *static_cast<std::int32_t*>(payload) = v;
    return 0;
}

// ---- ST ------------------------------------------------------------------------

int cst::scan(void* payload, vst_t* store, const char* text, char** end, int) noexcept {
    const char* p = scanstart(text);
    // A store without room for a terminator cannot hold any text.
    if (*p != '"' || !store || !store->chars || store->length < 1) {
        // A refused text reports its very start, before the blanks that scanstart skipped.
        setend(end, text);
        return -1;
    }
    char* buf = static_cast<char*>(const_cast<void*>(store->chars));
    // On entry count is the capacity of the store, and afterwards the bytes used with the
    // terminator.
    int count = store->length;
    const char* e = p;
    strunescape(buf, &count, p, &e, "\"");
    // The source must hold both quotes and at least one character for each decoded one: "ab" has 4
    // characters and a count of 3. This also keeps a lone opening quote from passing as the
    // closing one.
    if (count < 1 || e - p < count + 1 || e[-1] != '"') {
        setend(end, text);
        return -1;
    }
    // The payload points into the store and is valid only as long as its block. Its length leaves
    // the terminator out, while the store's length counts it: 2 and 3 for "ab".
    if (payload) *static_cast<vst_t*>(payload) = vst_t{buf, count - 1, 1};
    // From here the length is the used size and no longer the capacity, so a caller that scans
    // into the same store again has to restore it first.
    store->length = count;
    store->width = 1;
    setend(end, e);
    return 0;
}

int cst::fromword(void* payload, vst_t* store, const char* word) noexcept {
    // A missing payload is replaced by a local one, so that the code below can write its result
    // without tests.
    vst_t local{};
    vst_t* out = payload ? static_cast<vst_t*>(payload) : &local;
    static const char kZero[4] = {0, 0, 0, 0};
    if (!store || !store->chars || store->length < 1) {
        *out = vst_t{kZero, 0, 1};
        return -1;
    }
    const char* w = word ? word : "";
    // Header: escape, byte count, space, length, tab, width, zero.
    const char esc = *w;
    // An empty word leaves q on the closing zero, so the numbers read as 0 and the result is an
    // empty text.
    const char* q = *w ? w + 1 : w;
    // Reads one header number and the character after it, which is the next substitute. The calls
    // must follow the header's order: "%5:4=1_" gives 5 and :, 4 and =, 1 and _.
    auto number = [&q]() {
        const std::int32_t n = detail::long32(q, &q);
        const char c = *q;
        if (*q) ++q;
        return std::pair<std::int32_t, char>(n, c);
    };
    const auto [bytes, spc] = number();
    const auto [length, tab] = number();
    const auto [width, zero] = number();
    char* buf = static_cast<char*>(const_cast<void*>(store->chars));
    const std::int64_t cap = store->length;
    // Only whole characters and their terminator are kept: a word whose
    // bytes do not fit the store is cut to what fits.
    const int wd = width >= 1 ? width : 1;
    std::int64_t keep = length < 0 ? 0 : length;
    // One character of the capacity is kept for the terminator: 10 bytes at width 2 hold 4
    // characters. If not even one fits, keep becomes -1 and the text is empty.
    if ((keep + 1) * wd > cap) keep = cap / wd - 1;
    if (keep < 0) {
        *out = vst_t{kZero, 0, 1};
        store->length = 1;
        store->width = 1;
        return 0;
    }
    const std::int64_t room = (keep + 1) * wd;
    const std::int64_t todo = bytes < 0 ? 0 : bytes;
    std::int64_t i = 0;
    // The word's byte count limits the loop, but a word that ends early stops it too.
    for (; i < todo && *q; ++i) {
        unsigned char b;
        // The doubled escape is tested before the hex form, matching the order in stword. An
        // escape that starts neither is kept as an ordinary character.
        if (*q == esc && q[1] == esc) {
            b = static_cast<unsigned char>(esc);
            q += 2;
        } else if (*q == esc && tu::isxdigit(q[1]) && tu::isxdigit(q[2])) {
            b = static_cast<unsigned char>(digitval(q[1]) * 16 + digitval(q[2]));
            q += 3;
        } else {
            const char c = *q++;
            b = c == spc ? ' ' : c == tab ? '\t' : c == zero ? 0 : static_cast<unsigned char>(c);
        }
        // Bytes beyond the room are still decoded but dropped, so a long word cannot write past
        // the store.
        if (i < room) buf[i] = static_cast<char>(b);
    }
    // A word with fewer bytes than its length promises is filled up with zeros, so no old store
    // bytes show through.
    if (i < room) std::memset(buf + i, 0, static_cast<std::size_t>(room - i));
    // The last character is cleared whatever the word held there, since a cut text has an ordinary
    // character in that place.
    std::memset(buf + keep * wd, 0, static_cast<std::size_t>(wd));  // the terminator
    *out = vst_t{buf, static_cast<std::int32_t>(keep), wd};
    // As in cst::scan, the store's length counts the terminator and the payload's does not.
    store->length = static_cast<std::int32_t>(keep + 1);
    store->width = wd;
    return 0;
}

// ---- MB ------------------------------------------------------------------------

int cmb::scan(void* payload, vst_t* store, const char* text, char** end, int) noexcept {
    const char* p = scanstart(text);
    auto fail = [&]() {
        setend(end, text);
        return -1;
    };
    const int a = digits(p);
    // Exactly one character that is not a digit must stand between count and width, as in
    // 2:2:0102.0AFF.
    if (!a || nondigits(p + a) != 1) return fail();
    const char* wp = p + a + 1;
    const int b = digits(wp);
    if (!b) return fail();
    char* ce = nullptr;
    char* we = nullptr;
    const std::int32_t count = strint(p, &ce, 10);
    const std::int32_t width = strint(wp, &we, 10);
    // A number too long for 32 bits is no count.
    if (ce != p + a || we != wp + b || count < 0 || width < 0) return fail();
    // The product of two 32-bit numbers needs 64 bits, and the fit test below relies on it being
    // exact.
    const std::int64_t total = std::int64_t{count} * width;
    const char* q = wp + b;
    // Without bytes the two numbers are the whole form: "0:0" is accepted and the end lies after
    // the second one.
    if (total) {
        if (nonhex(q) != 1 || !hexdigits(q + 1)) return fail();
        ++q;
        // The bytes must fit the store: the text's count is outside input.
        if (!store || !store->chars || total > store->length) return fail();
        auto* buf = static_cast<unsigned char*>(const_cast<void*>(store->chars));
        for (std::int64_t i = 0; i < total; ++i) {
            // A missing digit refuses the whole text, but the bytes stored before it remain in the
            // store.
            if (!tu::isxdigit(q[0]) || !tu::isxdigit(q[1])) return fail();
            buf[i] = static_cast<unsigned char>(digitval(q[0]) * 16 + digitval(q[1]));
            q += 2;
            // One separator may follow any byte, not just a whole element. After the last byte
            // none is skipped, so the end stays right behind the final digit.
            if (i + 1 < total && *q && !tu::isxdigit(*q)) ++q;
        }
    }
    if (payload) *static_cast<vmb_t*>(payload) = vmb_t{store ? store->chars : nullptr, count, width};
    setend(end, q);
    return 0;
}

int cmb::fromword(void* payload, vst_t* store, const char* word) noexcept {
    vmb_t local{};
    vmb_t* out = payload ? static_cast<vmb_t*>(payload) : &local;
    if (!store || !store->chars) {
        *out = vmb_t{nullptr, 0, 1};
        return -1;
    }
    const char* q = word ? word : "";
    // Reads a number and skips one separator, unless the next character is a hex digit and so
    // already belongs to the bytes.
    auto number = [&q]() {
        const std::int32_t n = detail::long32(q, &q);
        if (*q && !tu::isxdigit(*q)) ++q;
        return n;
    };
    std::int32_t count = number();
    const std::int32_t width = number();
    // A negative number in the header makes the value empty instead of refusing the word.
    if (count < 0 || width < 0) count = 0;
    // Cut to the whole elements that fit the store.
    const std::int64_t cap = store->length < 0 ? 0 : store->length;
    // With 5 bytes of room and a width of 2, a count of 3 is cut to 2. The width must be tested
    // first because it is the divisor.
    if (width > 0 && std::int64_t{count} * width > cap) count = static_cast<std::int32_t>(cap / width);
    const std::int64_t total = std::int64_t{count} * (width < 0 ? 0 : width);
    auto* buf = static_cast<unsigned char*>(const_cast<void*>(store->chars));
    for (std::int64_t i = 0; i < total; ++i) {
        if (*q && !tu::isxdigit(*q)) ++q;
        if (tu::isxdigit(q[0]) && tu::isxdigit(q[1])) {
            buf[i] = static_cast<unsigned char>(digitval(q[0]) * 16 + digitval(q[1]));
            q += 2;
        } else {
            buf[i] = 0;  // a missing pair; the reading goes on
            // Moving on by one character lets later pairs be found again: in "0G12" the first byte
            // becomes 0, the G is skipped as a separator and the next byte is 0x12.
            if (*q) ++q;
        }
    }
    *out = vmb_t{buf, count, width};
    store->length = count;
    store->width = width;
    return 0;
}

// ---- NN and NP ------------------------------------------------------------------

namespace {

struct pairscan {
    // The three pointers refer to the caller's text; nothing is copied, so they are valid only
    // while it is.
    const char* first;   // the first number (sign included)
    const char* second;  // the part after the separator, or null
    const char* end;     // after what was accepted
};

// A first number, a separator and a second part of `digitsof` characters
// (NN: optional sign and decimal digits; NP: hex digits). Tight mode wants
// exactly one colon, relaxed mode exactly one character that is not a
// decimal digit; relaxed mode also takes the first number alone at the end
// of the text.
bool scanpair(pairscan* out, const char* p, int relax, bool hex) noexcept {
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    const int a = digits(q);
    if (!a) return false;
    q += a;
    out->first = p;
    const int sep = relax ? nondigits(q) : span(q, [](char c) { return c == ':'; });
    if (sep == 1) {
        const char* s = q + 1;
        const char* t = s;
        int n;
        if (hex) {
            n = hexdigits(t);
        } else {
            // Only t moves past the sign; s keeps it, because the caller converts the part again
            // from there with long32.
            if (*t == '+' || *t == '-') ++t;
            n = digits(t);
        }
        if (n) {
            out->second = s;
            out->end = t + n;
            return true;
        }
    }
    // The first number alone counts only when nothing at all follows it; the null second part
    // tells the caller to use 0 or a null pointer.
    if (relax && *q == '\0') {
        out->second = nullptr;
        out->end = q;
        return true;
    }
    return false;
}

}  // namespace

int cnn::scan(void* payload, vst_t*, const char* text, char** end, int relax) noexcept {
    const char* p = scanstart(text);
    vnn_t local{};
    vnn_t* v = payload ? static_cast<vnn_t*>(payload) : &local;
    pairscan ps{};
    if (!scanpair(&ps, p, relax, false)) {
        // Unlike the DA and ST scanners, a failed scan here clears the payload, so the old value
        // is lost.
        v->first = 0;
        v->second = 0;
        setend(end, p);
        return -1;
    }
    v->first = detail::long32(ps.first, nullptr);
    v->second = ps.second ? detail::long32(ps.second, nullptr) : 0;
    setend(end, ps.end);
    return 0;
}

int cnn::fromword(void* payload, vst_t*, const char* word) noexcept {
    const char* q = word ? word : "";
    vnn_t local{};
    vnn_t* v = payload ? static_cast<vnn_t*>(payload) : &local;
    v->first = detail::long32(q, &q);
    // One separator is skipped whatever it is, then long32 takes the sign itself: "12:-3" gives 12
    // and -3. A missing second part gives 0.
    if (*q && !tu::isdigit(*q)) ++q;
    v->second = detail::long32(q, nullptr);
    return 0;
}

int cnp::scan(void* payload, vst_t*, const char* text, char** end, int relax) noexcept {
    const char* p = scanstart(text);
    vnp_t local{};
    vnp_t* v = payload ? static_cast<vnp_t*>(payload) : &local;
    pairscan ps{};
    if (!scanpair(&ps, p, relax, true)) {
        // As with NN, failure leaves a zero number and a null pointer in the payload.
        v->number = 0;
        v->pointer = nullptr;
        setend(end, p);
        return -1;
    }
    v->number = detail::long32(ps.first, nullptr);
    v->pointer = ps.second ? reinterpret_cast<void*>(detail::hexaddr(ps.second, nullptr)) : nullptr;
    setend(end, ps.end);
    return 0;
}

int cnp::fromword(void* payload, vst_t*, const char* word) noexcept {
    const char* q = word ? word : "";
    vnp_t local{};
    vnp_t* v = payload ? static_cast<vnp_t*>(payload) : &local;
    v->number = detail::long32(q, &q);
    // The separator is skipped unless it is a decimal digit, then white space: "7:1F" gives number
    // 7 and address 0x1F. With no hex digits the pointer is null.
    if (*q && !tu::isdigit(*q)) ++q;
    while (tu::isspace(*q)) ++q;
    v->pointer = reinterpret_cast<void*>(detail::hexaddr(q, nullptr));
    return 0;
}

}  // namespace ckv::cdm
