// Word forms and show texts of the data-model kinds, and their sizes.
#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "mem/visprint.h"
#include "textutil/ascii.h"
#include "textutil/dates.h"
#include "textutil/strcase.h"
#include "values/cdm.h"
#include "values/textsink.h"

namespace ckv::cdm {

namespace {

using ckv::detail::tsink;

inline std::uintptr_t addr(const void* p) noexcept { return reinterpret_cast<std::uintptr_t>(p); }

// The two-character escapes of the control bytes 7 to 13, in byte order.
const char kCtrlEscapes[] = "\\a\\b\\t\\n\\v\\f\\r";

// The order sets how words look: a text with none of the first four characters gets % as escape, :
// for space, = for tab and _ for zero.
const char kWordCandidates[] =
    "%:=_|:~.!@#$%^&*_+-=;,?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A text payload made safe to read: a null text or a negative length is the
// empty text; a width of 0 or less counts as 1.
struct stview {
    // The view borrows the bytes of the text: p is their start, n the length in characters without
    // the terminator, and w the bytes per character.
    const unsigned char* p;
    std::int64_t n;
    int w;
    // The terminator is counted too, so 3 characters of width 2 make 8 bytes. The product is 64
    // bits wide because both factors can be large.
    std::int64_t bytes() const noexcept { return std::int64_t{w} * (n + 1); }
};
stview safest(const vst_t* t) noexcept {
    // Four zero bytes are the terminator of an empty text of the widest width that the next test
    // keeps, so reading bytes() of them stays inside the array.
    static const unsigned char kZero[4] = {0, 0, 0, 0};
    if (!t || !t->chars || t->length < 0) {
        const int w = t && t->width > 0 && t->width <= 4 ? t->width : 1;
        return {kZero, 0, w};
    }
    // From here on the text is read up to and including its terminator, so the caller's block must
    // hold length + 1 characters.
    return {static_cast<const unsigned char*>(t->chars), t->length, t->width > 0 ? t->width : 1};
}

// Escape, space, tab and zero substitutes of the text's word: the first four
// candidates that occur nowhere in its bytes. Substitutes stand right after
// the header's numbers, so a digit cannot serve as one; missing or digit
// choices fall back to control bytes, which a word never holds otherwise
// (every control byte of a text is written escaped).
void wordchars(char out[4], const stview& t) noexcept {
    bool seen[256] = {};
    const std::int64_t nb = t.bytes();
    // The loop covers the terminator as well as the characters, since stword writes those bytes
    // into the word too.
    for (std::int64_t i = 0; i < nb; ++i) seen[t.p[i]] = true;
    char exclude[257];
    int k = 0;
    // Byte 0 is left out because exclude is a C string and would end there. The 255 other values
    // and the closing zero fit its 257 bytes.
    for (int c = 1; c < 256; ++c)
        if (seen[c]) exclude[k++] = static_cast<char>(c);
    exclude[k] = '\0';
    char pick[8];
    strunusedn(pick, sizeof pick, exclude, kWordCandidates, 4);
    const int got = static_cast<int>(std::strlen(pick));
    // Fallbacks are handed out from 1 upwards, so two of them never coincide. With two usable
    // picks the tab and zero substitutes become bytes 1 and 2.
    char fallback = 1;
    for (int i = 0; i < 4; ++i) {
        // Only the escape may be a digit, because it stands before the first header number; after
        // a number the reader would take a digit as part of that number.
        const bool usable = i < got && !(i > 0 && tu::isdigit(pick[i]));
        out[i] = usable ? pick[i] : fallback++;
    }
}

void stword(tsink& s, const vst_t* v) noexcept {
    const stview t = safest(v);
    char c[4];
    wordchars(c, t);
    const char esc = c[0], spc = c[1], tab = c[2], zero = c[3];
    // The four-character text "ab c" gives the header "%5:4=1_" and then "ab:c_": five bytes with
    // the terminator, length 4, width 1. cst::fromword learns the substitutes from their places in
    // this header.
    s.printf("%c%" PRId64 "%c%" PRId64 "%c%d%c", esc, t.bytes(), spc, t.n, tab, t.w, zero);
    const std::int64_t nb = t.bytes();
    for (std::int64_t i = 0; i < nb && !s.cut(); ++i) {
        const unsigned char b = t.p[i];
        // This test comes before the others because a fallback escape is a control byte that may
        // itself occur in the text. It is doubled, and cst::fromword turns the pair back into one
        // byte.
        if (b == static_cast<unsigned char>(esc)) {
            s.put(esc);
            s.put(esc);
        } else if (b == ' ') {
            s.put(spc);
        } else if (b == '\t') {
            s.put(tab);
        } else if (b == 0) {
            s.put(zero);
        } else if (b >= 0x80 || !tu::isprint(b)) {
            // Other bytes become the escape and two hex digits, so byte 10 is written as %0A when
            // the escape is %.
            s.printf("%c%02X", esc, b);
        } else {
            s.put(static_cast<char>(b));
        }
    }
}

void stshow(tsink& s, const vst_t* v) noexcept {
    // The header shows length and width as they are stored, even when they are negative or zero;
    // only the bytes below are read through safest.
    const int n = v ? v->length : 0;
    const int w = v ? v->width : 1;
    s.printf("%d:%d:", n, w);
    if (!v || !v->chars) {
        s.put("null");
        return;
    }
    const stview t = safest(v);
    s.put('"');
    // The terminator is shown as well, so the text "ab" of width 1 appears as 2:1:"ab_".
    const std::int64_t nb = t.bytes();
    for (std::int64_t i = 0; i < nb && !s.cut(); ++i) {
        const unsigned char b = t.p[i];
        // Zero bytes show as an underscore, just as a real underscore does, so this text is for
        // reading and cannot be turned back. For bytes 7 to 13 the table is indexed by pairs: byte
        // 10 takes index 6, which is \n.
        if (b == 0)
            s.put('_');
        else if (b >= 7 && b <= 13)
            s.put(&kCtrlEscapes[2 * (b - 7)], 2);
        else if (b >= 32 && b <= 126)
            s.put(static_cast<char>(b));
        else
            s.printf("\\x%02X", b);
    }
    s.put('"');
}

// Both the word and the show text come from here; the flag only decides whether missing bytes are
// marked "null" or left out.
void mbtext(tsink& s, const vmb_t* v, bool show) noexcept {
    const int n = v ? v->length : 0;
    const int w = v ? v->width : 0;
    s.printf("%d:%d:", n, w);
    if (!v || !v->bytes) {
        if (show) s.put("null");
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    const auto* p = static_cast<const unsigned char*>(v->bytes);
    // A length or width of 0 or less gives no bytes, which also keeps the remainder by w below
    // from dividing by zero.
    const std::int64_t nb = n > 0 && w > 0 ? std::int64_t{n} * w : 0;
    for (std::int64_t i = 0; i < nb && !s.cut(); ++i) {
        // A dot stands between elements, not between bytes: two elements of width 2 read as
        // 2:2:0102.0AFF.
        if (i && i % w == 0) s.put('.');
        s.put(kHex[p[i] >> 4]);
        s.put(kHex[p[i] & 15]);
    }
}

// SR show options: p<n> precision, w<n> width; other characters skipped.
// The numbers stop at 1000 so that a show text stays far inside the work
// buffers that every caller passes.
void sroptions(const char* o, int* prec, int* width) noexcept {
    *prec = *width = 0;
    // Zero stands for an option that was not given, so srshow treats "p0" like no precision at
    // all.
    if (!o) return;
    while (*o) {
        const char c = *o++;
        if (c != 'p' && c != 'w') continue;
        int n = 0;
        while (tu::isdigit(*o)) {
            // Digits past the limit are still consumed, so that they are not taken for other
            // characters. For p12345 the number stops growing at 1234 and is then cut to 1000.
            if (n < 1000) n = n * 10 + (*o - '0');
            ++o;
        }
        if (n > 1000) n = 1000;
        (c == 'p' ? *prec : *width) = n;
    }
}

void srshow(tsink& s, double v, const char* opts) noexcept {
    // Width alone means 4 decimals, and with neither option visreal chooses the form.
    int prec, width;
    sroptions(opts, &prec, &width);
    if (prec > 0 && width > 0)
        s.printf("%*.*f", width, prec, v);
    else if (prec > 0)
        s.printf("%.*f", prec, v);
    else if (width > 0)
        s.printf("%*.4f", width, v);
    else {
        char buf[800];
        s.put(visreal(buf, &v, 8, 1, 0));
    }
}

// A 32-bit number in decimal as "%d" writes it, after a letter unless
// that is 0 (no printf: words run by the million through the expression
// language).
void putletternum(tsink& s, char letter, std::int32_t n) noexcept {
    // The digits are written from the back of the buffer, which has room for a letter, a sign and
    // the ten digits of a 32-bit number.
    char buf[16];
    char* p = buf + sizeof buf;
    // The magnitude is formed in unsigned arithmetic because the negation of INT32_MIN does not
    // fit 32 signed bits.
    std::uint32_t u = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0) *--p = '-';
    if (letter) *--p = letter;
    s.put(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

void srword(tsink& s, double v) noexcept {
    // Inside these bounds the value times 10000 stays below 2147480000 and fits 32 bits. NaN fails
    // both comparisons and takes the hex form, as do larger values.
    if (v > -214748 && v < 214748) {
        const std::int32_t i = conv::trunc32(v);
        if (v == i) {
            putletternum(s, 'I', i);
            return;
        }
        // L only when the product reads back as the same double, so that
        // the word keeps every bit of the value.
        const double x = v * 10000;
        const std::int32_t l = conv::trunc32(x);
        // 1.5 gives 15000, which divides back to 1.5, so its word is L15000. One third has no
        // whole product and goes on to the hex form.
        if (x == l && l / 10000.0 == v) {
            putletternum(s, 'L', l);
            return;
        }
    }
    static const char kHex[] = "0123456789ABCDEF";
    unsigned char b[8];
    // The bytes are written in memory order, as csr::fromword reads them, so the word depends on
    // the byte order of the machine. One third is 555555555555D53F on a little-endian one.
    std::memcpy(b, &v, 8);
    char out[16];
    for (int k = 0; k < 8; ++k) {
        out[2 * k] = kHex[b[k] >> 4];
        out[2 * k + 1] = kHex[b[k] & 15];
    }
    s.put(out, 16);
}

// A value's word; false for a kind without one.
bool word(tsink& s, int kind, const void* p) noexcept {
    // A null payload is allowed: each kind with a value then writes the word of a zero or empty
    // one.
    const payload_t* v = static_cast<const payload_t*>(p);
    switch (kind) {
    case KV_KNA: s.put("NAV"); break;
    case KV_KNU: s.put("NUL"); break;
    case KV_KER: s.put("ERR"); break;
    case KV_KSN: putletternum(s, 0, v ? v->sn : 0); break;
    case KV_KSR: srword(s, v ? v->sr : 0.0); break;
    // The hex digits have no prefix, and wordaddr reads them that way.
    case KV_KPD: s.printf("%" PRIXPTR, v ? addr(v->pd) : 0); break;
    case KV_KPC: s.printf("%" PRIXPTR, v ? reinterpret_cast<std::uintptr_t>(v->pc) : 0); break;
    case KV_KDA: putletternum(s, 0, v ? v->da : 0); break;
    case KV_KST: stword(s, v ? &v->st : nullptr); break;
    case KV_KMB: {
        static const vmb_t kNone{nullptr, 0, 0};
        mbtext(s, v ? &v->mb : &kNone, false);
        break;
    }
    case KV_KNN:
        s.printf("%lld:%" PRId32, v ? static_cast<long long>(v->nn.first) : 0LL, v ? v->nn.second : 0);
        break;
    case KV_KNP: s.printf("%" PRId32 ":%" PRIXPTR, v ? v->np.number : 0, v ? addr(v->np.pointer) : 0); break;
    default: return false;
    }
    return true;
}

}  // namespace

void showsink(tsink& s, int kind, const void* p, const char* opts) noexcept {
    // A null payload shows as a zero value of its kind, so the cases below can read v without a
    // test.
    static const payload_t kZero{};
    const payload_t* v = p ? static_cast<const payload_t*>(p) : &kZero;
    char buf[24];
    switch (kind) {
    case KV_KNA: s.put("nav"); break;
    case KV_KNU: s.put("nul"); break;
    case KV_KER: s.put("err"); break;
    case KV_KSN: s.printf("%" PRId32, v->sn); break;
    case KV_KSR: srshow(s, v->sr, opts); break;
    case KV_KPD: s.put(ptrhex(buf, v->pd)); break;
    case KV_KPC: s.put(vispd(buf, reinterpret_cast<const void*>(v->pc))); break;
    case KV_KDA: {
        int y, m, d;
        ymdsplit(&y, &m, &d, v->da);
        s.printf("%04d.%02d.%02d", y, m, d);
        break;
    }
    case KV_KST: stshow(s, &v->st); break;
    case KV_KMB: mbtext(s, &v->mb, true); break;
    case KV_KNN: s.printf("%lld:%" PRId32, static_cast<long long>(v->nn.first), v->nn.second); break;
    case KV_KNP: s.printf("%" PRId32 ":%" PRIXPTR, v->np.number, addr(v->np.pointer)); break;
    default: s.printf("%s.?", kindname(kind));
    }
}

int kindword(char* out, int size, int kind, const void* payload) noexcept {
    tsink s(out, size);
    // An unknown kind is refused before anything has been put into the sink, so the output is
    // emptied here by hand.
    if (!word(s, kind, payload)) {
        if (out && size > 0) out[0] = '\0';
        return -1;
    }
    return s.word();
}

char* kindshow(char* out, int size, int kind, const void* payload, const char* opts) noexcept {
    tsink s(out, size);
    showsink(s, kind, payload, opts);
    return s.text();
}

// Gives an upper bound for the buffer that a word needs, not its exact length; a caller can
// allocate this much and then write. Results too large are held at kUnbounded.
int wordsize(int kind, const void* p) noexcept {
    const payload_t* v = static_cast<const payload_t*>(p);
    switch (kind) {
    case KV_KST: {
        // Header of three numbers and four characters; 3 a byte at most.
        const stview t = safest(v ? &v->st : nullptr);
        // Three is the cost of an escape with two hex digits. The text "ab c" has 5 bytes with its
        // terminator and gets 55.
        const std::int64_t n = 40 + 3 * t.bytes();
        return n > ckv::detail::kUnbounded ? ckv::detail::kUnbounded : static_cast<int>(n);
    }
    case KV_KMB: {
        // Each element takes two digits a byte and one dot, so 2 elements of width 2 need 10. The
        // 32 added below cover the two numbers, the colons and the end.
        const std::int64_t n = v && v->mb.bytes && v->mb.length > 0 && v->mb.width > 0
                                   ? std::int64_t{v->mb.length} * (2 * std::int64_t{v->mb.width} + 1)
                                   : 0;
        return n + 32 > ckv::detail::kUnbounded ? ckv::detail::kUnbounded : static_cast<int>(n + 32);
    }
    // The longest of these is NN, at most 20 characters, a colon and 11 more, so 48 leaves room to
    // spare.
    default: return 48;
    }
}

int showsize(int kind, const void* p) noexcept {
    const payload_t* v = static_cast<const payload_t*>(p);
    switch (kind) {
    case KV_KSR: return 2048;  // options at most 1000 wide and 1000 decimals
    case KV_KST: {
        const stview t = safest(v ? &v->st : nullptr);
        // A byte shown as \x and two hex digits takes 4 characters, one more than in a word, hence
        // the larger factor.
        const std::int64_t n = 32 + 4 * t.bytes();
        return n > ckv::detail::kUnbounded ? ckv::detail::kUnbounded : static_cast<int>(n);
    }
    // The show text differs from the word only by "null" for missing bytes, which the 8 extra
    // bytes cover.
    case KV_KMB: return wordsize(kind, p) + 8;
    default: return 48;
    }
}

// ---- static formatters ----------------------------------------------------------

namespace {
// The empty option string gives SR its default form. The payload is a temporary of the caller and
// is only needed until kindshow returns.
char* fmtkind(char* buf, int size, int kind, const payload_t& v) noexcept {
    return kindshow(buf, size, kind, &v, "");
}
}  // namespace

char* cna::fmt(char* buf, int size) noexcept { return fmtkind(buf, size, KV_KNA, {}); }
char* cna::fmt(char* buf) noexcept { return fmt(buf, ckv::detail::kUnbounded); }
char* cnu::fmt(char* buf, int size) noexcept { return fmtkind(buf, size, KV_KNU, {}); }
char* cnu::fmt(char* buf) noexcept { return fmt(buf, ckv::detail::kUnbounded); }
char* cer::fmt(char* buf, int size) noexcept { return fmtkind(buf, size, KV_KER, {}); }
char* cer::fmt(char* buf) noexcept { return fmt(buf, ckv::detail::kUnbounded); }
char* csn::fmt(char* buf, int size, std::int32_t x) noexcept {
    // The member set here must be the one that showsink reads for this kind; the same pairing
    // holds in the formatters below.
    return fmtkind(buf, size, KV_KSN, payload_t{.sn = x});
}
char* csn::fmt(char* buf, std::int32_t x) noexcept { return fmt(buf, ckv::detail::kUnbounded, x); }
char* csr::fmt(char* buf, int size, double x) noexcept {
    return fmtkind(buf, size, KV_KSR, payload_t{.sr = x});
}
char* csr::fmt(char* buf, double x) noexcept { return fmt(buf, ckv::detail::kUnbounded, x); }
char* cpd::fmt(char* buf, int size, const void* p) noexcept {
    // The cast only fits the pointer to the field's type; formatting writes the address and does
    // not touch what it points to.
    return fmtkind(buf, size, KV_KPD, payload_t{.pd = const_cast<void*>(p)});
}
char* cpd::fmt(char* buf, const void* p) noexcept { return fmt(buf, ckv::detail::kUnbounded, p); }
char* cpc::fmt(char* buf, int size, vpc_t p) noexcept {
    return fmtkind(buf, size, KV_KPC, payload_t{.pc = p});
}
char* cpc::fmt(char* buf, vpc_t p) noexcept { return fmt(buf, ckv::detail::kUnbounded, p); }
char* cda::fmt(char* buf, int size, std::int32_t date) noexcept {
    return fmtkind(buf, size, KV_KDA, payload_t{.da = date});
}
char* cda::fmt(char* buf, std::int32_t date) noexcept { return fmt(buf, ckv::detail::kUnbounded, date); }
char* cst::fmt(char* buf, int size, const void* chars, int length, int width) noexcept {
    // The bytes are borrowed, not copied, and stshow reads length + 1 characters of them, so the
    // terminator must be there.
    return fmtkind(buf, size, KV_KST, payload_t{.st = vst_t{chars, length, width}});
}
char* cst::fmt(char* buf, const void* chars, int length, int width) noexcept {
    return fmt(buf, ckv::detail::kUnbounded, chars, length, width);
}
char* cst::fmt(char* buf, int size, const vst_t& t) noexcept {
    return fmt(buf, size, t.chars, t.length, t.width);
}
char* cst::fmt(char* buf, const vst_t& t) noexcept { return fmt(buf, ckv::detail::kUnbounded, t); }
char* cmb::fmt(char* buf, int size, const void* bytes, int length, int width) noexcept {
    return fmtkind(buf, size, KV_KMB, payload_t{.mb = vmb_t{bytes, length, width}});
}
char* cmb::fmt(char* buf, const void* bytes, int length, int width) noexcept {
    return fmt(buf, ckv::detail::kUnbounded, bytes, length, width);
}
char* cnn::fmt(char* buf, int size, std::int64_t first, std::int32_t second) noexcept {
    return fmtkind(buf, size, KV_KNN, payload_t{.nn = vnn_t{first, second, 0}});
}
char* cnn::fmt(char* buf, std::int64_t first, std::int32_t second) noexcept {
    return fmt(buf, ckv::detail::kUnbounded, first, second);
}
char* cnp::fmt(char* buf, int size, std::int32_t number, const void* pointer) noexcept {
    return fmtkind(buf, size, KV_KNP, payload_t{.np = vnp_t{number, const_cast<void*>(pointer)}});
}
char* cnp::fmt(char* buf, std::int32_t number, const void* pointer) noexcept {
    return fmt(buf, ckv::detail::kUnbounded, number, pointer);
}

}  // namespace ckv::cdm
