// The schema entry parsers and the one-line form.
#include <cstring>
#include <memory>
#include <new>

#include "recol/schemaload.h"
#include "textutil/ascii.h"
#include "textutil/words.h"

namespace crecol {

namespace {

// Parses the text entries of a schema and defines what they describe in a cschema. Small scanners
// take a position and return the one after what they read, and parserec, parsecol and parsendx
// chain them into a record header, a column and an index. An index belongs to the last record
// defined, so a record's header must be parsed before its entries. parseline splits a single text
// into such entries, runs them through the same parsers and then computes the record's layout.
constexpr int kIdent = 200;     // identifiers keep 199 characters
constexpr int kBracket = 200;   // bracketed texts keep 199 characters
constexpr int kDefaults = 200;  // encoded defaults, terminator included
constexpr int kMaxSegs = 19;

const char* skipws(const char* p) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

bool identstart(char c) noexcept { return tu::isalpha(static_cast<unsigned char>(c)); }
bool identchar(char c) noexcept { return tu::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// An identifier at p (no blanks skipped) into out; the position after it,
// or null when there is none.
const char* ident(const char* p, char (&out)[kIdent]) noexcept {
    if (!identstart(*p)) return nullptr;
    int n = 0;
    while (identchar(*p)) {
        // A longer name is cut but still read to its end, so the scan resumes after it. Names that
        // agree in their first 199 characters become the same name.
        if (n < kIdent - 1) out[n++] = *p;
        ++p;
    }
    out[n] = '\0';
    return p;
}

// Direction prefix: 1 ascending (also when absent), 0 descending.
const char* direction(const char* p, int* asc) noexcept {
    *asc = 1;
    if (*p == '+' || *p == '>') return p + 1;
    if (*p == '-' || *p == '<') {
        *asc = 0;
        return p + 1;
    }
    return p;
}

// ":" and a decimal number right after it; def otherwise.
const char* elsuffix(const char* p, int* el, int def) noexcept {
    *el = def;
    // A ":" without a digit after it is left unread for the caller to deal with.
    if (p[0] != ':' || !tu::isdigit(static_cast<unsigned char>(p[1]))) return p;
    ++p;
    long long v = 0;
    while (tu::isdigit(static_cast<unsigned char>(*p))) {
        // Digits are still consumed once v has reached the limit, but no longer added, so v cannot
        // overflow: "9999999999" passes the limit at its tenth digit and is stored as 2147483647.
        if (v < 0x7FFFFFFF) v = v * 10 + (*p - '0');
        ++p;
    }
    *el = static_cast<int>(v > 0x7FFFFFFF ? 0x7FFFFFFF : v);
    return p;
}

// A bracketed text at p into out; the position after the close, or null
// when p holds no bracket or the close is missing.
const char* bracketed(const char* p, char (&out)[kBracket], int* len) noexcept {
    char close;
    switch (*p) {
    case '(': close = ')'; break;
    case '[': close = ']'; break;
    case '{': close = '}'; break;
    case '<': close = '>'; break;
    default: return nullptr;
    }
    // The first closing character ends the text and brackets do not nest: "(a(b)c)" yields "a(b"
    // and leaves "c)" unread.
    const char* e = std::strchr(p + 1, close);
    if (!e) return nullptr;
    int n = static_cast<int>(e - (p + 1));
    // Only the copy is cut; the position returned is still the one after the close.
    if (n > kBracket - 1) n = kBracket - 1;
    std::memcpy(out, p + 1, static_cast<std::size_t>(n));
    out[n] = '\0';
    *len = n;
    return e + 1;
}

// A number in C notation (decimal, 0x hexadecimal, leading 0 octal),
// saturated at the 32-bit limits.
int cnumber(const char* p) noexcept {
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        // The leading 0 is not skipped, since as an octal digit it adds nothing: "017" gives 15.
        base = 8;
    }
    long long v = 0;
    for (;; ++p) {
        int d;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (tu::isdigit(c))
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // Letters get values from 10 up, so this check ends a decimal number at a letter and an
        // octal one at 8 or 9.
        if (d >= base) break;
        // Growth stops above 0x80000000, which keeps v far inside 64 bits yet lets -2147483648
        // through exactly; the clamps below handle the rest.
        if (v <= 0x80000000LL) v = v * base + d;
    }
    if (neg) v = -v;
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    if (v < -0x7FFFFFFFLL - 1) v = -0x7FFFFFFFLL - 1;
    return static_cast<int>(v);
}

int lastrec(const cschema& s) noexcept { return s.nrec() - 1; }

}  // namespace

int parserec(cschema& s, const char* text, const char** cursor) noexcept {
    const char* p = skipws(text ? text : "");
    char name[kIdent], opt[kIdent];
    p = ident(p, name);
    if (!p) {
        if (cursor) *cursor = text;
        return -1;
    }
    // Options may come in any order, and unknown ones are ignored. A name starting with A or B and
    // at least one more character sets rl[0] or rl[1] from what follows: "B0x20" stores 32 in
    // rl[1].
    int pack = 0, vbig = 0, rl[2] = {0, 0};
    for (;;) {
        // p moves only once an option has been read, so the cursor ends right after the last one
        // and not after trailing blanks.
        const char* q = skipws(p);
        const char* e = ident(q, opt);
        if (!e) break;
        p = e;
        if (std::strcmp(opt, "packed") == 0)
            pack = 1;
        else if (std::strncmp(opt, "vbig", 4) == 0) {
            // The number is part of the option's name: "vbig12" gives 12 and a bare "vbig" gives
            // 0.
            long long v = 0;
            for (const char* d = opt + 4; tu::isdigit(static_cast<unsigned char>(*d)) && v < 0x7FFFFFFF; ++d)
                v = v * 10 + (*d - '0');
            vbig = static_cast<int>(v > 0x7FFFFFFF ? 0x7FFFFFFF : v);
        } else if ((opt[0] == 'A' || opt[0] == 'B') && opt[1])
            rl[opt[0] - 'A'] = cnumber(opt + 1);
    }
    if (cursor) *cursor = p;
    return s.defrec(name, pack, vbig, rl[0], rl[1]);
}

int parsecol(cschema& s, const char* text, const char** cursor) noexcept {
    const char* p = skipws(text ? text : "");
    // Set before anything is read, so a failure leaves the cursor at the start of the entry.
    if (cursor) *cursor = p;
    char name[kIdent], tyname[kIdent];
    p = ident(p, name);
    if (!p) return -1;
    int nel = 1;
    p = elsuffix(p, &nel, 1);
    p = ident(skipws(p), tyname);
    if (!p) return -1;
    // Starting values for modifiers that the text does not give.
    ctymod::cmawpm m(2, 0, 0, 0);
    char* e = nullptr;
    m.scanawpm(p, &e, 0);
    if (e) p = e;
    // Defaults: one item per element, at most nel of them; encoded as an
    // element letter and a blank (none) or a length character and the text.
    char defs[kDefaults];
    // used counts what is encoded, kept only what reaches the last real default. "(1) ~" encodes
    // A"1 and then "B ", so used is 5 but kept is 3 and the blank item falls away.
    int used = 0, kept = 0;
    for (int el = 0; el < nel; ++el) {
        p = skipws(p);
        char item[kBracket];
        int len = 0;
        const char* after = nullptr;
        if (*p == '~') {
            after = p + 1;
            // The strict comparison reserves the terminator's byte. An item that does not fit is
            // left out, but it is still read and still counts as its element.
            if (used + 2 < kDefaults) {
                defs[used++] = static_cast<char>('A' + el);
                defs[used++] = ' ';
            }
        } else if ((after = bracketed(p, item, &len)) != nullptr) {
            if (used + 2 + len < kDefaults) {
                defs[used++] = static_cast<char>('A' + el);
                // The room check limits len to 197, so the code is at most 230 and fits a byte; it
                // has to be read back as unsigned. An empty "()" is stored with length 0 and stays
                // distinct from "~".
                defs[used++] = static_cast<char>(len + 33);
                std::memcpy(defs + used, item, static_cast<std::size_t>(len));
                used += len;
                kept = used;  // trailing items without a default are dropped
            }
        } else {
            break;
        }
        p = after;
    }
    defs[kept] = '\0';
    if (cursor) *cursor = p;
    return s.defcol(name, tyname, m.geta(), m.getw(), m.getp(), m.getmask(), nel, kept ? defs : nullptr, 0,
                    0);
}

int parsendx(cschema& s, const char* text, const char** cursor) noexcept {
    const char* p = skipws(text ? text : "");
    if (cursor) *cursor = p;
    int uniq;
    if (*p == '*')
        uniq = 1;
    else if (*p == '#')
        uniq = 0;
    else
        return -1;
    // Column names below are looked up in this record, so an index with no record before it is
    // refused.
    const int r = lastrec(s);
    if (r < 0) return -1;
    int asc = 1;
    p = direction(skipws(p + 1), &asc);
    char name[kIdent], cname[kIdent];
    p = ident(p, name);
    if (!p) return -1;
    int xcol = -1, xel = -1;
    p = skipws(p);
    if (*p == '^') {
        p = ident(skipws(p + 1), cname);
        if (!p) return -1;
        p = elsuffix(p, &xel, 0);
        xcol = s.findcolr(cname, r);
        if (xcol < 0) xel = -1;  // an unknown index column: an index without one
    }
    // Segments are collected first and defined later, so an unknown column makes the entry fail
    // before the schema is touched.
    int segcol[kMaxSegs], segel[kMaxSegs], segasc[kMaxSegs], nseg = 0;
    for (;;) {
        // A direction sign with no name after it ends the list and stays unread, because p has not
        // moved.
        const char* q = skipws(p);
        int a = 1;
        const char* d = direction(q, &a);
        const char* e = ident(d, cname);
        if (!e) break;
        p = e;
        int el = 0;
        p = elsuffix(p, &el, 0);
        // Checked before the lookup, so an unknown column among the ignored segments is no error.
        if (nseg >= kMaxSegs) continue;  // segments past the 19th are ignored
        const int c = s.findcolr(cname, r);
        if (c < 0) return -1;
        segcol[nseg] = c;
        segel[nseg] = el;
        segasc[nseg] = a;
        ++nseg;
    }
    if (cursor) *cursor = p;
    if (nseg == 0) return -1;
    // Room for the index, all its segments and its name, or nothing.
    if (s.ndx.max >= s.ndx.dim || s.seg.dim - s.seg.max < nseg ||
        s.ssp.dim - s.ssp.max < static_cast<int>(std::strlen(name)) + 1)
        return -1;
    // defseg is not told which index it extends, so the index must be defined before its segments.
    if (s.defndx(name, xcol, xel, uniq, asc) != 0) return -1;
    for (int i = 0; i < nseg; ++i)
        if (s.defseg(segcol[i], segel[i], segasc[i]) != 0) return -1;
    return 0;
}

int parseline(cschema& s, const char* text, const char* option) noexcept {
    constexpr int kWords = 2000, kSpace = 40000;
    // Both areas are too large for the stack. The plain new would throw, which a noexcept function
    // turns into termination.
    std::unique_ptr<char*[]> table(new (std::nothrow) char*[kWords + 1]);
    std::unique_ptr<char[]> space(new (std::nothrow) char[kSpace]);
    if (!table || !space) return 0;
    alignas(8) char buf[4000];
    cwords w(buf, sizeof buf, option);
    w.setwordext(table.get(), kWords, space.get(), kSpace);
    int n = w.split(text ? text : "");
    // Keeps the loop inside the table when the text has more words than it can hold.
    if (n > kWords) n = kWords;
    if (n < 3 || !table[0] || !table[0][0]) return 0;
    // Stops when the header fails; otherwise the entries would be added with no new record to hold
    // them.
    if (parserec(s, table[0], nullptr) != 0) return 0;
    // Results are dropped on purpose of the loop: a bad entry is skipped and the next one tried.
    // An entry starting with a digit or "_" reaches parsecol, which refuses it.
    for (int i = 1; i < n; ++i) {
        const char* f = table[i];
        if (!f) continue;
        f = skipws(f);
        if (identchar(*f))
            parsecol(s, f, nullptr);
        else if (*f == '*' || *f == '#')
            parsendx(s, f, nullptr);
    }
    const int r = lastrec(s);
    if (r >= 0) s.layrecs(r, r + 1);
    return 0;
}

}  // namespace crecol
