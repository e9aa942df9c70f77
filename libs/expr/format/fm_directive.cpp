// The directive parser of the formatting engine: flags, alignment, width,
// precision, grouping, length modifiers, the conversion or bracket form,
// the handler lookup and the literal write-back.
#include <cstring>

#include "expr/fm.h"
#include "textutil/ascii.h"

namespace fm {

namespace {

const char kLower[] = "zyxwvutsrqponmlkjihgfedcba9876543210123456789abcdefghijklmnopqrstuvwxyz";
const char kUpper[] = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr std::int64_t kClamp = 0x7fffffff;

std::int64_t clamp(std::int64_t v) noexcept { return v > kClamp ? kClamp : v; }

// Least power of ten above v, at least 10.
std::int64_t tenabove(std::int64_t v) noexcept {
    std::int64_t p = 10;
    while (p <= v && p < kClamp) p *= 10;
    return p;
}

int effective(int dig, int star, int val, int post, int pow) noexcept {
    const std::int64_t s = val < 0 ? 0 : val;
    if (!star) return dig < 0 ? -2 : dig;
    std::int64_t tail = post < 0 ? s : clamp(s * pow + post);
    if (dig < 0) return static_cast<int>(tail);
    return static_cast<int>(clamp(tail + clamp(static_cast<std::int64_t>(dig) * tenabove(tail))));
}

// Writes the directive back as it stands: its text, then (bracket form) the
// opening character, the bracket text and the closing character.
void literal(ctx_t* c, const unsigned* text, int n, int open, const unsigned* br, int nbr, int close) noexcept {
    for (int i = 0; i < n; ++i) putc(c, static_cast<int>(text[i]), 1);
    if (open) {
        putc(c, open, 1);
        for (int i = 0; i < nbr; ++i) putc(c, static_cast<int>(br[i]), 1);
        putc(c, close, 1);
    }
}

bool isnamechar(unsigned u) noexcept { return u < 128 && (tu::isalnum(static_cast<int>(u)) || u == '_'); }

// Copies a run of units into the pool as a one-byte text; null when it
// does not fit.
const char* pooltext(spec_t* s, const unsigned* units, int n) noexcept {
    if (s->poolused + n + 1 > kPool) return nullptr;
    char* at = s->pool + s->poolused;
    for (int i = 0; i < n; ++i) at[i] = static_cast<char>(units[i]);
    at[n] = '\0';
    s->poolused += n + 1;
    return at;
}

}  // namespace

void resetspec(spec_t* s) noexcept {
    std::memset(s, 0, sizeof *s);
    s->align = '?';
    s->wdig = s->wpost = s->pdig = s->ppost = -1;
    s->wpow = s->ppow = 1;
    s->width = s->prec = -2;
    s->groupnum = -1;
    s->base = 10;
    s->digits = kUpper + 35;
    s->prefix = "";
}

void sizes(spec_t* s) noexcept {
    s->width = effective(s->wdig, s->wstar, s->wval, s->wpost, s->wpow);
    s->prec = effective(s->pdig, s->pstar, s->pval, s->ppost, s->ppow);
}

int setconv(spec_t* s, int conv) noexcept {
    s->conv = conv;
    const int kinds = (s->hcount > 0) + (s->lcount > 0) + s->L + s->q + s->j + s->t + s->z;
    if (conv == 'p') {
        s->sizeclass = 2;
    } else if (kinds > 1) {
        s->category = 0;
        return -1;
    } else if (kinds == 0) {
        s->sizeclass = 2;
    } else if (s->hcount) {
        s->sizeclass = s->hcount >= 2 ? 0 : 1;
    } else if (s->lcount) {
        s->sizeclass = s->lcount >= 2 ? 4 : 3;
    } else if (s->L || s->q || s->j) {
        s->sizeclass = 4;
    } else {
        s->sizeclass = 2;
    }
    sizes(s);
    s->isunsigned = 0;
    s->base = 10;
    s->digits = kUpper + 35;
    const char* prefix = "";
    switch (conv) {
        case 'b': s->category = 'N'; s->base = 2; s->isunsigned = 1; prefix = "0b"; break;
        case 'c': s->category = 'C'; break;
        case 'd': s->category = 'N'; break;
        case 'e':
        case 'f':
        case 'g': s->category = 'R'; s->digits = kLower + 35; break;
        case 'o': s->category = 'N'; s->base = 8; s->isunsigned = 1; prefix = "0"; break;
        case 'p': s->category = 'N'; prefix = "0X"; break;
        case 's': s->category = 'S'; break;
        case 'u': s->category = 'N'; s->isunsigned = 1; break;
        case 'x': s->category = 'N'; s->base = 16; s->isunsigned = 1; s->digits = kLower + 35; prefix = "0x"; break;
        case 'X': s->category = 'N'; s->base = 16; s->isunsigned = 1; prefix = "0X"; break;
        default: s->category = 0;
    }
    s->prefix = s->alt ? prefix : "";
    s->prefixlen = static_cast<int>(std::strlen(s->prefix));
    return 0;
}

const handler_t* lookup(const spec_t* s) noexcept {
    const char* name = s->argc > 0 ? s->argv[0] : nullptr;
    if (!name) return nullptr;
    const int nargs = s->argc - 1;
    auto fits = [&](const handler_t* h) {
        if (!h || !h->fn) return false;
        if (h->min > h->max) return true;
        return s->argc >= h->min && nargs <= h->max;
    };
    const auto c0 = static_cast<unsigned char>(name[0]);
    if (c0 && !name[1] && c0 < 128 && nargs == 0) {
        const handler_t* h = &stdtable[c0];
        if (h->name && fits(h)) return h;
    }
    for (const group_t& g : groups)
        for (int i = 0; i < g.count; ++i)
            if (std::strcmp(g.first[i].name, name) == 0 && fits(&g.first[i])) return &g.first[i];
    return nullptr;
}

int directive(ctx_t* c) noexcept {
    spec_t* s = c->spec;
    resetspec(s);
    int (*reader)(void*, int) = (c->ops && c->ops->reader) ? c->ops->reader : readunit;
    // The directive's units as read, "%" first; kept wide so that 2- and
    // 4-byte sources are written back unchanged.
    unsigned text[kTextMax + 2];
    int n = 0;
    text[n++] = '%';
    enum { WIDTH, WPOST, PREC, PPOST, GROUP } cur = WIDTH;
    int colons = 0;
    int groupseen = 0;
    unsigned prev = '%';
    unsigned conv = 0;
    for (;;) {
        const int r = reader(c->srchandle, c->srcwidth);
        if (r == 0) {
            // The source ended inside the directive: written as it stands.
            literal(c, text, n, 0, nullptr, 0, 0);
            c->endflag = 1;
            return 0;
        }
        const auto u = static_cast<unsigned>(r);
        bool ok = true;
        bool isconv = false;
        switch (u) {
            case ' ': ok = !s->blank; s->blank = 1; break;
            case '#': ok = !s->alt; s->alt = 1; break;
            case '\'': ok = !s->apos; s->apos = 1; break;
            case '+': ok = !s->plus; s->plus = 1; break;
            case '-':
            case '<': ok = s->align == '?'; s->align = 'l'; break;
            case '>': ok = s->align == '?'; s->align = 'r'; break;
            case ':':
                if (colons == 0 && s->align == '?') s->align = 'c';
                else if (colons == 1 && s->align == 'c') s->align = 'C';
                else ok = false;
                ++colons;
                break;
            case '*':
                if (cur == WIDTH && !s->wstar) { s->wstar = 1; cur = WPOST; }
                else if (cur == PREC && !s->pstar) { s->pstar = 1; cur = PPOST; }
                else ok = false;
                break;
            case '.':
                if (groupseen) {
                    if (s->grouplen < static_cast<int>(sizeof s->group) - 1) s->group[s->grouplen++] = '.';
                    else ok = false;
                } else if (cur == WIDTH || cur == WPOST) {
                    cur = PREC;
                } else {
                    ok = false;
                }
                break;
            case ',':
                if (s->grouplen < static_cast<int>(sizeof s->group) - 1) s->group[s->grouplen++] = ',';
                else ok = false;
                groupseen = 1;
                cur = GROUP;
                break;
            case 'h': ok = s->hcount < 2; ++s->hcount; break;
            case 'l': ok = s->lcount < 2; ++s->lcount; break;
            case 'L': ok = !s->L; s->L = 1; break;
            case 'q': ok = !s->q; s->q = 1; break;
            case 'j': ok = !s->j; s->j = 1; break;
            case 't': ok = !s->t; s->t = 1; break;
            case 'z': ok = !s->z; s->z = 1; break;
            default:
                if (u >= '0' && u <= '9') {
                    const int d = static_cast<int>(u - '0');
                    auto add = [&](int& v) { v = static_cast<int>(clamp(static_cast<std::int64_t>(v < 0 ? 0 : v) * 10 + d)); };
                    switch (cur) {
                        case WIDTH:
                            if (d == 0 && !(prev >= '0' && prev <= '9')) s->zero = 1;
                            add(s->wdig);
                            break;
                        case WPOST:
                            add(s->wpost);
                            s->wpow = static_cast<int>(clamp(static_cast<std::int64_t>(s->wpow) * 10));
                            break;
                        case PREC: add(s->pdig); break;
                        case PPOST:
                            add(s->ppost);
                            s->ppow = static_cast<int>(clamp(static_cast<std::int64_t>(s->ppow) * 10));
                            break;
                        case GROUP:
                            if (d == 0) s->groupzero = 1;
                            s->groupnum = clamp((s->groupnum < 0 ? 0 : s->groupnum) * 10 + d);
                            break;
                    }
                } else {
                    isconv = true;
                }
        }
        if (isconv) {
            conv = u;
            break;
        }
        text[n++] = u;
        if (!ok || n > kTextMax) {
            // Breaks the grammar, or too long for the directive's area.
            literal(c, text, n, 0, nullptr, 0, 0);
            return 0;
        }
        prev = u;
    }
    // %% writes %.
    if (conv == '%' && n == 1) {
        putc(c, '%', 1);
        return 0;
    }

    // The name and its arguments.
    static constexpr char kBrackets[] = "{}[]()~~";
    const char* br = conv < 128 ? std::strchr(kBrackets, static_cast<int>(conv)) : nullptr;
    unsigned bt[kBracketMax + 1];
    int nb = 0;
    int open = 0, close = 0;
    if (br && conv && ((br - kBrackets) % 2) == 0) {
        open = static_cast<int>(conv);
        close = br[1];
        bool closed = false;
        for (;;) {
            const int r = reader(c->srchandle, c->srcwidth);
            if (r == 0) {
                c->endflag = 1;
                break;
            }
            if (r == close) {
                closed = true;
                break;
            }
            if (nb >= kBracketMax) {
                // Longer than the bracket area: the directive goes back as
                // it stands and the rest reads as plain text.
                bt[nb++] = static_cast<unsigned>(r);
                literal(c, text, n, 0, nullptr, 0, 0);
                putc(c, open, 1);
                for (int i = 0; i < nb; ++i) putc(c, static_cast<int>(bt[i]), 1);
                return 0;
            }
            bt[nb++] = static_cast<unsigned>(r);
        }
        int k = 0;
        while (k < nb && (bt[k] == ' ' || bt[k] == '\t')) ++k;
        if (!closed || k == nb) {
            literal(c, text, n, open, bt, nb, close);
            return 0;
        }
        int nameend = k;
        if (isnamechar(bt[k])) {
            while (nameend < nb && (isnamechar(bt[nameend]) || bt[nameend] == '.')) ++nameend;
        } else {
            nameend = k + 1;
        }
        const bool hassep = nameend < nb;
        const unsigned sep = hassep ? bt[nameend] : 0;
        s->open = open;
        s->close = close;
        s->sep = static_cast<int>(sep);
        bool fits = true;
        int from = k;
        for (int i = k; fits; ++i) {
            if (i == nb || (hassep && i >= nameend && bt[i] == sep)) {
                if (s->argc >= kMaxArgs) {
                    fits = false;
                    break;
                }
                const char* t = pooltext(s, bt + from, i - from);
                if (!t) fits = false;
                s->argv[s->argc++] = t;
                from = i + 1;
                if (i == nb) break;
            }
        }
        if (!fits) {
            literal(c, text, n, open, bt, nb, close);
            return 0;
        }
    } else {
        const char* t = pooltext(s, &conv, 1);
        s->argv[0] = t;
        s->argc = t ? 1 : 0;
    }
    for (int i = 0; i < n; ++i) s->text[i] = static_cast<char>(text[i]);
    s->text[n] = '\0';
    s->textlen = n;

    // Star values: the width's, then the precision's.
    const fetch_t* f = c->ops ? c->ops->fetch : nullptr;
    if (s->wstar) s->wval = (f && f->si) ? f->si(c->args) : 0;
    if (s->pstar) s->pval = (f && f->si) ? f->si(c->args) : 0;
    if (s->groupzero) s->groupnum = -1;  // a group size of 0 means no grouping
    if (s->grouplen > 3) {
        std::memmove(s->group, s->group + 1, static_cast<std::size_t>(s->grouplen));
        --s->grouplen;
    }
    sizes(s);
    if (s->argc == 1 && s->argv[0] && s->argv[0][0] && !s->argv[0][1] &&
        isnamechar(static_cast<unsigned char>(s->argv[0][0])))
        setconv(s, static_cast<unsigned char>(s->argv[0][0]));

    const handler_t* h = lookup(s);
    if (!h) {
        unsigned tail[1] = {conv};
        if (open) literal(c, text, n, open, bt, nb, close);
        else {
            literal(c, text, n, 0, nullptr, 0, 0);
            literal(c, tail, 1, 0, nullptr, 0, 0);
        }
        resetspec(s);
        return 0;
    }
    h->fn(c);
    // The record is reset again before the next directive.
    return 0;
}

}  // namespace fm
