// The directive parser of the formatting engine: flags, alignment, width,
// precision, grouping, length modifiers, the conversion or bracket form,
// the handler lookup and the literal write-back.
#include <cstddef>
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
    // The digits' part saturates at the clamp before it is multiplied out.
    const std::int64_t ten = tenabove(tail);
    const std::int64_t head = dig > 0 && ten > kClamp / dig ? kClamp : static_cast<std::int64_t>(dig) * ten;
    return static_cast<int>(clamp(tail + head));
}

// Writes the directive back as it stands: its text, then (bracket form) the
// opening character, the bracket text and the closing character.
void literal(ctx_t* c, const unsigned* text, int n, int open, const unsigned* br, int nbr,
             int close) noexcept {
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

// resetspec clears the record up to argv; what follows must be the areas
// it resets by their counts, and nothing else.
static_assert(offsetof(spec_t, argv) < offsetof(spec_t, text) &&
              offsetof(spec_t, text) < offsetof(spec_t, textlen) &&
              offsetof(spec_t, textlen) < offsetof(spec_t, pool) &&
              offsetof(spec_t, pool) < offsetof(spec_t, poolused) &&
              sizeof(spec_t) - offsetof(spec_t, poolused) <= alignof(spec_t));

void resetspec(spec_t* s) noexcept {
    // A run resets the record before every directive. Every field up to the
    // handler's names is cleared, a piece at a time (the compiler writes a
    // piece with a few wide stores, the whole with a string instruction
    // that is slow to start); the names, the text and the pool are filled
    // from their counts up (argc, textlen, poolused), so only their counts
    // and first entries are: the three areas are most of the record.
    constexpr std::size_t head = offsetof(spec_t, argv), piece = 64;
    auto* bytes = reinterpret_cast<unsigned char*>(s);
    for (std::size_t at = 0; at < head; at += piece)
        std::memset(bytes + at, 0, head - at < piece ? head - at : piece);
    s->argv[0] = nullptr;
    s->text[0] = '\0';
    s->textlen = 0;
    s->pool[0] = '\0';
    s->poolused = 0;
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
    case 'b':
        s->category = 'N';
        s->base = 2;
        s->isunsigned = 1;
        prefix = "0b";
        break;
    case 'c': s->category = 'C'; break;
    case 'd': s->category = 'N'; break;
    case 'e':
    case 'f':
    case 'g':
        s->category = 'R';
        s->digits = kLower + 35;
        break;
    case 'o':
        s->category = 'N';
        s->base = 8;
        s->isunsigned = 1;
        prefix = "0";
        break;
    case 'p':
        s->category = 'N';
        prefix = "0X";
        break;
    case 's': s->category = 'S'; break;
    case 'u':
        s->category = 'N';
        s->isunsigned = 1;
        break;
    case 'x':
        s->category = 'N';
        s->base = 16;
        s->isunsigned = 1;
        s->digits = kLower + 35;
        prefix = "0x";
        break;
    case 'X':
        s->category = 'N';
        s->base = 16;
        s->isunsigned = 1;
        prefix = "0X";
        break;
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

namespace {

// ---- the directive's text up to the conversion ---------------------------------

// Where the next digits of the directive go.
enum part_t { WIDTH, WPOST, PREC, PPOST, GROUP };

// The directive as read so far: its units, "%" first, kept wide so that 2-
// and 4-byte sources are written back unchanged.
struct reading_t {
    unsigned text[kTextMax + 2];
    int n = 0;
    part_t cur = WIDTH;
    int colons = 0;
    int groupseen = 0;
    unsigned prev = '%';
};

// What a character of the directive did: taken, broke the grammar, or is
// the conversion (none of the directive's characters).
enum took_t { TAKEN, BROKEN, CONVERSION };

took_t ok(bool taken) noexcept { return taken ? TAKEN : BROKEN; }

// Flags and length modifiers that may appear once.
struct onceflag_t {
    unsigned ch;
    int spec_t::*field;
};
constexpr onceflag_t kOnceFlags[] = {
    {' ', &spec_t::blank}, {'#', &spec_t::alt}, {'\'', &spec_t::apos},
    {'+', &spec_t::plus},  {'L', &spec_t::L},   {'q', &spec_t::q},
    {'j', &spec_t::j},     {'t', &spec_t::t},   {'z', &spec_t::z},
};

// A flag of kOnceFlags; null for any other character.
const onceflag_t* onceflag(unsigned u) noexcept {
    for (const onceflag_t& f : kOnceFlags)
        if (f.ch == u) return &f;
    return nullptr;
}

took_t takeonce(spec_t* s, const onceflag_t& f) noexcept {
    const bool first = !(s->*f.field);
    s->*f.field = 1;
    return ok(first);
}

// "h" and "l": at most twice each.
took_t takecount(int* count) noexcept { return ok((*count)++ < 2); }

// "-" or "<" left, ">" right: one alignment only.
took_t takealign(spec_t* s, unsigned u) noexcept {
    const bool first = s->align == '?';
    s->align = u == '>' ? 'r' : 'l';
    return ok(first);
}

// ":" centres, "::" centres the other way.
took_t takecolon(spec_t* s, reading_t& r) noexcept {
    bool taken = true;
    if (r.colons == 0 && s->align == '?')
        s->align = 'c';
    else if (r.colons == 1 && s->align == 'c')
        s->align = 'C';
    else
        taken = false;
    ++r.colons;
    return ok(taken);
}

// "*": the width's or the precision's star, once each.
took_t takestar(spec_t* s, reading_t& r) noexcept {
    if (r.cur == WIDTH && !s->wstar) {
        s->wstar = 1;
        r.cur = WPOST;
        return TAKEN;
    }
    if (r.cur == PREC && !s->pstar) {
        s->pstar = 1;
        r.cur = PPOST;
        return TAKEN;
    }
    return BROKEN;
}

// One grouping character, while the grouping text has room.
took_t takegroupchar(spec_t* s, char ch) noexcept {
    if (s->grouplen >= static_cast<int>(sizeof s->group) - 1) return BROKEN;
    s->group[s->grouplen++] = ch;
    return TAKEN;
}

// ".": a grouping character after ",", else the start of the precision.
took_t takedot(spec_t* s, reading_t& r) noexcept {
    if (r.groupseen) return takegroupchar(s, '.');
    if (r.cur != WIDTH && r.cur != WPOST) return BROKEN;
    r.cur = PREC;
    return TAKEN;
}

// ",": a grouping character; the digits that follow are the group size.
took_t takecomma(spec_t* s, reading_t& r) noexcept {
    const took_t t = takegroupchar(s, ',');
    r.groupseen = 1;
    r.cur = GROUP;
    return t;
}

// v * 10 + d, from 0 when v is unset, saturated.
void adddigit(int& v, int d) noexcept {
    v = static_cast<int>(clamp(static_cast<std::int64_t>(v < 0 ? 0 : v) * 10 + d));
}
void tentimes(int& pow) noexcept { pow = static_cast<int>(clamp(static_cast<std::int64_t>(pow) * 10)); }

// A digit of the part being read; a 0 that starts the width is the zero flag.
void takedigit(spec_t* s, const reading_t& r, int d) noexcept {
    switch (r.cur) {
    case WIDTH:
        if (d == 0 && !(r.prev >= '0' && r.prev <= '9')) s->zero = 1;
        adddigit(s->wdig, d);
        break;
    case WPOST:
        adddigit(s->wpost, d);
        tentimes(s->wpow);
        break;
    case PREC: adddigit(s->pdig, d); break;
    case PPOST:
        adddigit(s->ppost, d);
        tentimes(s->ppow);
        break;
    case GROUP:
        if (d == 0) s->groupzero = 1;
        s->groupnum = clamp((s->groupnum < 0 ? 0 : s->groupnum) * 10 + d);
        break;
    }
}

took_t takechar(spec_t* s, reading_t& r, unsigned u) noexcept {
    if (const onceflag_t* f = onceflag(u)) return takeonce(s, *f);
    switch (u) {
    case '-':
    case '<':
    case '>': return takealign(s, u);
    case ':': return takecolon(s, r);
    case '*': return takestar(s, r);
    case '.': return takedot(s, r);
    case ',': return takecomma(s, r);
    case 'h': return takecount(&s->hcount);
    case 'l': return takecount(&s->lcount);
    default: break;
    }
    if (u >= '0' && u <= '9') {
        takedigit(s, r, static_cast<int>(u - '0'));
        return TAKEN;
    }
    return CONVERSION;
}

// Reads up to the conversion character and answers it; 0 when the directive
// has been written back (the source ended inside it, it breaks the grammar,
// or it is too long for the directive's area).
unsigned readtoconversion(ctx_t* c, reading_t& r, int (*reader)(void*, int)) noexcept {
    r.text[r.n++] = '%';
    for (;;) {
        const int got = reader(c->srchandle, c->srcwidth);
        if (got == 0) {
            literal(c, r.text, r.n, 0, nullptr, 0, 0);
            c->endflag = 1;
            return 0;
        }
        const auto u = static_cast<unsigned>(got);
        const took_t t = takechar(c->spec, r, u);
        if (t == CONVERSION) return u;
        r.text[r.n++] = u;
        if (t == BROKEN || r.n > kTextMax) {
            literal(c, r.text, r.n, 0, nullptr, 0, 0);
            return 0;
        }
        r.prev = u;
    }
}

// ---- the name and its arguments ------------------------------------------------------

// A bracket form's text between its opening and closing characters.
struct bracket_t {
    int open = 0, close = 0;  // 0, 0 without a bracket form
    unsigned text[kBracketMax + 1];
    int n = 0;
};

// The closing character of a bracket form's opening one; 0 for any other.
int closerof(unsigned conv) noexcept {
    static constexpr char kBrackets[] = "{}[]()~~";
    const char* br = conv < 128 ? std::strchr(kBrackets, static_cast<int>(conv)) : nullptr;
    return br && conv && ((br - kBrackets) % 2) == 0 ? br[1] : 0;
}

// The directive written back with its bracket text.
void literalbracket(ctx_t* c, const reading_t& r, const bracket_t& b) noexcept {
    literal(c, r.text, r.n, b.open, b.text, b.n, b.close);
}

// Reads the bracket text up to the closing character: 1 closed, 0 when the
// source ended first, -1 when it is longer than the bracket area (the
// directive and the text read then go back as they stand, and the rest
// reads as plain text).
int readbracket(ctx_t* c, const reading_t& r, bracket_t& b, int (*reader)(void*, int)) noexcept {
    for (;;) {
        const int got = reader(c->srchandle, c->srcwidth);
        if (got == 0) {
            c->endflag = 1;
            return 0;
        }
        if (got == b.close) return 1;
        b.text[b.n++] = static_cast<unsigned>(got);
        if (b.n > kBracketMax) {
            literal(c, r.text, r.n, 0, nullptr, 0, 0);
            putc(c, b.open, 1);
            for (int i = 0; i < b.n; ++i) putc(c, static_cast<int>(b.text[i]), 1);
            return -1;
        }
    }
}

// End of the name that starts at k: a run of name characters and dots, or
// the one character there.
int nameend(const bracket_t& b, int k) noexcept {
    if (!isnamechar(b.text[k])) return k + 1;
    int e = k;
    while (e < b.n && (isnamechar(b.text[e]) || b.text[e] == '.')) ++e;
    return e;
}

// The name and the arguments into argv: the character after the name
// separates the parts. False when they do not fit the pool or argv.
bool splitparts(spec_t* s, const bracket_t& b, int k) noexcept {
    const int end = nameend(b, k);
    const bool hassep = end < b.n;
    const unsigned sep = hassep ? b.text[end] : 0;
    s->open = b.open;
    s->close = b.close;
    s->sep = static_cast<int>(sep);
    int from = k;
    for (int i = k;; ++i) {
        if (i == b.n || (hassep && i >= end && b.text[i] == sep)) {
            if (s->argc >= kMaxArgs) return false;
            const char* t = pooltext(s, b.text + from, i - from);
            s->argv[s->argc++] = t;
            if (!t) return false;
            from = i + 1;
            if (i == b.n) return true;
        }
    }
}

// The handler's name and arguments: the bracket form's parts, or the
// conversion character alone. False when the directive has been written
// back (unclosed, empty or too large a bracket form).
bool readname(ctx_t* c, const reading_t& r, unsigned conv, bracket_t& b, int (*reader)(void*, int)) noexcept {
    spec_t* s = c->spec;
    b.close = closerof(conv);
    if (!b.close) {
        const char* t = pooltext(s, &conv, 1);
        s->argv[0] = t;
        s->argc = t ? 1 : 0;
        return true;
    }
    b.open = static_cast<int>(conv);
    const int closed = readbracket(c, r, b, reader);
    if (closed < 0) return false;
    int k = 0;
    while (k < b.n && (b.text[k] == ' ' || b.text[k] == '\t')) ++k;
    if (!closed || k == b.n || !splitparts(s, b, k)) {
        literalbracket(c, r, b);
        return false;
    }
    return true;
}

// ---- completing the record ------------------------------------------------------------

// The text, the star values (the width's, then the precision's), the
// grouping and the sizes; a one-letter name sets the conversion.
void complete(ctx_t* c, const reading_t& r) noexcept {
    spec_t* s = c->spec;
    for (int i = 0; i < r.n; ++i) s->text[i] = static_cast<char>(r.text[i]);
    s->text[r.n] = '\0';
    s->textlen = r.n;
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
}

}  // namespace

int directive(ctx_t* c) noexcept {
    spec_t* s = c->spec;
    resetspec(s);
    int (*reader)(void*, int) = (c->ops && c->ops->reader) ? c->ops->reader : readunit;
    reading_t r;
    const unsigned conv = readtoconversion(c, r, reader);
    if (!conv) return 0;
    // %% writes %.
    if (conv == '%' && r.n == 1) {
        putc(c, '%', 1);
        return 0;
    }
    bracket_t b;
    if (!readname(c, r, conv, b, reader)) return 0;
    complete(c, r);
    const handler_t* h = lookup(s);
    if (!h) {
        // No handler takes it: written back as it stands.
        if (b.open) {
            literalbracket(c, r, b);
        } else {
            const unsigned tail[1] = {conv};
            literal(c, r.text, r.n, 0, nullptr, 0, 0);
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
