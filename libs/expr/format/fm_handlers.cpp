// Handlers of the formatting engine: the one-letter conversions (integers,
// characters, reals, texts) and the fields they write.
#include <charconv>
#include <cmath>
#include <cstring>

#include "expr/fm.h"
#include "textutil/clocale.h"

namespace fm {

namespace {

constexpr int kDigitArea = 200;

const fetch_t* fetchof(ctx_t* c) noexcept { return c->ops ? c->ops->fetch : nullptr; }

// Blanks before and after for `pad` blanks by the alignment; `oddafter` is
// where a centred field puts its odd blank under ":".
void split(char align, std::int64_t pad, bool oddafter_colon, std::int64_t* before,
           std::int64_t* after) noexcept {
    if (pad < 0) pad = 0;
    switch (align) {
    case 'l': *before = 0; break;
    case 'c': *before = oddafter_colon ? pad / 2 : pad - pad / 2; break;
    case 'C': *before = oddafter_colon ? pad - pad / 2 : pad / 2; break;
    default: *before = pad;
    }
    *after = pad - *before;
}

// Digits of a value (least significant first) through the mirrored
// alphabet, so a negative value needs no negation.
int sdigits(char* out, std::int64_t v, int base, const char* digits) noexcept {
    int n = 0;
    do {
        out[n++] = digits[static_cast<int>(v % base)];
        v /= base;
    } while (v != 0 && n < 70);
    return n;
}
int udigits(char* out, std::uint64_t v, int base, const char* digits) noexcept {
    int n = 0;
    do {
        out[n++] = digits[static_cast<int>(v % static_cast<unsigned>(base))];
        v /= static_cast<unsigned>(base);
    } while (v != 0 && n < 70);
    return n;
}

// Inserts the grouping separators into reversed digits; the new count.
int group(const spec_t* s, const char* raw, int n, char* out) noexcept {
    if (s->grouplen <= 0 || s->groupnum <= 0) {
        std::memcpy(out, raw, static_cast<std::size_t>(n));
        return n;
    }
    char gs[24];
    int ng = 0;
    for (std::int64_t g = s->groupnum; g > 0 && ng < 20; g /= 10) gs[ng++] = static_cast<char>(g % 10);
    int m = 0, gi = 0, inrun = 0;
    for (int i = 0; i < n && m < kDigitArea - 2; ++i) {
        const int size = gs[gi < ng ? gi : ng - 1];
        if (inrun == size && size > 0) {
            const int sepi = s->grouplen - 1 - gi;
            out[m++] = s->group[sepi >= 0 ? sepi : 0];
            ++gi;
            inrun = 0;
        }
        out[m++] = raw[i];
        ++inrun;
    }
    return m;
}

// Writes a number field: blanks, prefix, sign, zeros, digits, blanks.
// `rev` holds the digits least significant first; for a character, ch is
// written instead.
void numfield(ctx_t* c, const char* rev, int n, bool negative, bool ischar, int ch) noexcept {
    const spec_t* s = c->spec;
    const char* sign = negative ? "-" : (s->plus && s->category != 'C') ? "+" : "";
    const int signlen = static_cast<int>(std::strlen(sign));
    const int ndig = ischar ? 1 : n;
    std::int64_t body = s->prefixlen + signlen + ndig;
    std::int64_t zeros = 0;
    if (s->zero) {
        const int target = s->prec >= 0 ? s->prec : s->width;
        if (target > body) zeros = target - body;
    }
    body += zeros;
    std::int64_t before = 0, after = 0;
    if (s->width > body) split(s->align, s->width - body, true, &before, &after);
    putc(c, ' ', before);
    puts(c, s->prefix, s->prefixlen, 1);
    puts(c, sign, signlen, 1);
    putc(c, '0', zeros);
    if (ischar) {
        putc(c, ch, 1);
    } else {
        char fwd[kDigitArea];
        for (int i = 0; i < n; ++i) fwd[i] = rev[n - 1 - i];
        puts(c, fwd, n, 1);
    }
    putc(c, ' ', after);
}

void integer(ctx_t* c) noexcept {
    spec_t* s = c->spec;
    const fetch_t* f = fetchof(c);
    if (!f) return;
    char raw[80];
    int n = 0;
    bool neg = false;
    if (s->isunsigned) {
        std::uint64_t v = 0;
        switch (s->sizeclass) {
        case 0: v = f->uc ? f->uc(c->args) : 0; break;
        case 1: v = f->us ? f->us(c->args) : 0; break;
        case 2: v = f->ui ? f->ui(c->args) : 0; break;
        case 3: v = f->ul ? f->ul(c->args) : 0; break;
        default: v = f->uL ? f->uL(c->args) : 0;
        }
        n = udigits(raw, v, s->base, s->digits);
    } else {
        std::int64_t v = 0;
        switch (s->sizeclass) {
        case 0: v = f->sc ? f->sc(c->args) : 0; break;
        case 1: v = f->ss ? f->ss(c->args) : 0; break;
        case 2: v = f->si ? f->si(c->args) : 0; break;
        case 3: v = f->sl ? f->sl(c->args) : 0; break;
        default: v = f->sL ? f->sL(c->args) : 0;
        }
        neg = v < 0;
        n = sdigits(raw, v, s->base, s->digits);
    }
    char grouped[kDigitArea];
    n = group(s, raw, n, grouped);
    numfield(c, grouped, n, neg, false, 0);
}

void character(ctx_t* c) noexcept {
    const spec_t* s = c->spec;
    const fetch_t* f = fetchof(c);
    if (!f) return;
    int ch;
    switch (s->sizeclass) {
    case 2: ch = f->sc ? f->sc(c->args) : 0; break;
    case 3: ch = f->ss ? f->ss(c->args) : 0; break;
    case 4: ch = f->si ? f->si(c->args) : 0; break;
    default: return;  // no fetch for this size: nothing
    }
    numfield(c, nullptr, 0, false, true, ch);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void real(ctx_t* c) noexcept {
    const spec_t* s = c->spec;
    const fetch_t* f = fetchof(c);
    if (!f || s->sizeclass < 2) return;
    // The common "%.2lf": fixed, no width and no flag that shows without
    // one. to_chars writes the digits printf writes (the exact value
    // rounded to the precision), in any locale, without the C library's
    // parsing of a format.
    if (s->conv == 'f' && s->sizeclass <= 3 && s->width < 0 && !s->alt && !s->plus && s->prec <= 100) {
        const double v = s->sizeclass == 2 ? static_cast<double>(f->sf ? f->sf(c->args) : 0.0f)
                                           : (f->sd ? f->sd(c->args) : 0.0);
        const int prec = s->prec >= 0 ? s->prec : 6;
        char out[2000];
        int len = -1;
        if (std::isfinite(v) && std::fabs(v) < 1e17) {
            const auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, prec);
            if (r.ec == std::errc()) len = static_cast<int>(r.ptr - out);
        }
        if (len < 0) len = tu::snprintf_c(out, sizeof out, "%.*f", prec, v);
        if (len < 0) return;
        if (len >= static_cast<int>(sizeof out)) len = static_cast<int>(sizeof out) - 1;
        puts(c, out, len, 1);
        return;
    }
    char fmt[64];
    int k = 0;
    fmt[k++] = '%';
    if (s->alt) fmt[k++] = '#';
    if (s->align == 'l') fmt[k++] = '-';
    if (s->plus) fmt[k++] = '+';
    if (s->zero) fmt[k++] = '0';
    auto decimal = [&](int v) {
        char d[12];
        int n = 0;
        do {
            d[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (n > 0) fmt[k++] = d[--n];
    };
    // Widths and precisions beyond these print the same first characters
    // (all that the 2000-byte area keeps: a long double has at most about
    // 16,500 exact digits and 4,933 before the point), without the C
    // library working through a billion digits first.
    constexpr int kWidthMax = 32000, kPrecMax = 20000;
    if (s->width >= 0) decimal(s->width < kWidthMax ? s->width : kWidthMax);
    if (s->prec >= 0) {
        fmt[k++] = '.';
        decimal(s->prec < kPrecMax ? s->prec : kPrecMax);
    }
    if (s->sizeclass == 4)
        fmt[k++] = 'L';
    else
        fmt[k++] = 'l';
    fmt[k++] = static_cast<char>(s->conv);
    fmt[k] = '\0';
    char out[2000];
    int len;
    if (s->sizeclass == 4) {
        const long double v = f->sq ? f->sq(c->args) : 0;
        len = tu::snprintf_c(out, sizeof out, fmt, v);
    } else {
        // Without "l" the value is fetched as a float.
        const double v = s->sizeclass == 2 ? static_cast<double>(f->sf ? f->sf(c->args) : 0.0f)
                                           : (f->sd ? f->sd(c->args) : 0.0);
        len = tu::snprintf_c(out, sizeof out, fmt, v);
    }
    if (len < 0) return;
    if (len >= static_cast<int>(sizeof out)) len = static_cast<int>(sizeof out) - 1;
    puts(c, out, len, 1);
}
#pragma GCC diagnostic pop

void text(ctx_t* c) noexcept {
    const spec_t* s = c->spec;
    const fetch_t* f = fetchof(c);
    if (!f || s->sizeclass < 2) return;
    const int w = s->sizeclass == 2 ? 1 : s->sizeclass == 3 ? 2 : 4;
    if (f->pdtextn) {
        // Up to the zero unit, the precision or the end of the text's memory.
        int units = 0;
        const auto* p = static_cast<const unsigned char*>(f->pdtextn(c->args, w, &units));
        std::int64_t stop = s->prec >= 0 && s->prec < units ? s->prec : units;
        std::int64_t len = 0;
        for (; p && len < stop; ++len) {
            bool zero = true;
            for (int b = 0; b < w; ++b)
                if (p[len * w + b]) zero = false;
            if (zero) break;
        }
        field(c, 's', p, static_cast<int>(len), w);
        return;
    }
    const void* p = f->pdtext ? f->pdtext(c->args) : (f->pd ? f->pd(c->args) : nullptr);
    field(c, 's', p, -1, w);
}

}  // namespace

int field(ctx_t* c, int, const void* txt, int length, int width) noexcept {
    const spec_t* s = c->spec;
    if (width != 1 && width != 2 && width != 4) return 0;
    std::int64_t len = 0;
    if (txt && length >= 0) {
        len = length;
    } else if (txt) {
        const auto* p = static_cast<const unsigned char*>(txt);
        // Counted up to the zero unit, or up to the precision when that
        // comes first (so a cut text is not read past what is shown).
        const std::int64_t stop = s->prec >= 0 ? s->prec : INT64_MAX;
        while (len < stop) {
            bool zero = true;
            for (int b = 0; b < width; ++b)
                if (p[len * width + b]) zero = false;
            if (zero) break;
            ++len;
        }
    }
    if (s->prec >= 0 && s->prec < len) len = s->prec;
    std::int64_t before = 0, after = 0;
    if (s->width > len) split(s->align, s->width - len, false, &before, &after);
    putc(c, ' ', before);
    if (txt) puts(c, txt, static_cast<int>(len), width);
    putc(c, ' ', after);
    return 0;
}

int std(ctx_t* c) noexcept {
    spec_t* s = c->spec;
    if (setconv(s, s->conv ? s->conv : static_cast<unsigned char>(s->argv[0][0])) != 0) return 0;
    switch (s->category) {
    case 'N': integer(c); break;
    case 'C': character(c); break;
    case 'R': real(c); break;
    case 'S': text(c); break;
    default: break;
    }
    return 0;
}

}  // namespace fm
