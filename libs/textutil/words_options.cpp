// The splitter's option texts: the head forms, the table of option words and
// the layout of the lists they name.
#include "textutil/words.h"

#include "textutil/ascii.h"
#include "textutil/shwords.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace tu::words {
void sdtext(const char* text, const char** start, int* len, const char** end) noexcept;
}

using tu::words::sdtext;

namespace {

constexpr int kListItems = 200;    // items of one list; more are dropped
constexpr int kLangTextMax = 199;  // characters of a white set, quote table or escape class

const char* skipblanks(const char* p) noexcept {
    while (tu::isblank(*p)) ++p;
    return p;
}

// A delimiter character: neither a name character nor a blank.
inline bool isdelimchar(char c) noexcept { return c && !tu::isalnum(c) && c != '_' && !tu::isblank(c); }

const char* skipdelims(const char* p) noexcept {
    while (isdelimchar(*p)) ++p;
    return p;
}

// An optionally signed decimal number; saturates at INT_MAX (its negative).
int readint(const char*& q) noexcept {
    long long v = 0;
    bool neg = false;
    if (*q == '+' || *q == '-') neg = *q++ == '-';
    while (tu::isdigit(*q)) {
        if (v <= INT_MAX) v = v * 10 + (*q - '0');
        ++q;
    }
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(neg ? -v : v);
}

}  // namespace

// ---- option words ----

// One option word: its name, what its argument is, and what it sets.
struct cwords::OptWord {
    enum Kind : unsigned char {
        kLanguage,  // lays out a built-in language
        kModeName,  // "mode NAME"
        kMode,      // the word names the mode
        kTable,     // a table of 4-byte entries (dimension: the number, else the word table's)
        kSpace,     // a text space (size: the number, else the word table's dimension)
        kTableDim,  // the dimension of a table (the number, else 0)
        kSpaceDim,  // the size of a space (the number, else 0)
        kNumber,    // a number (else 0)
        kDelims,    // the delimiter set, a self-delimited text
        kLangText,  // a language text (white set, quote table, escape class)
        kLangList,  // a language list (comments, operators, keywords)
    };
    const char* name;
    Kind kind;
    Tab cwords::*tab = nullptr;
    Space cwords::*space = nullptr;
    int cwords::*num = nullptr;
    const char* Lang::*text = nullptr;
    List Lang::*list = nullptr;
    const char* (*lang)() noexcept = nullptr;
    bool sorted = false;  // kLangList: longest items first
    int itemmax = 0;      // kLangList: characters of an item

    static constexpr OptWord language(const char* n, const char* (*l)() noexcept) noexcept {
        OptWord w{n, kLanguage};
        w.lang = l;
        return w;
    }
    static constexpr OptWord named(const char* n, Kind k) noexcept { return OptWord{n, k}; }
    static constexpr OptWord fortable(const char* n, Kind k, Tab cwords::*t) noexcept {
        OptWord w{n, k};
        w.tab = t;
        return w;
    }
    static constexpr OptWord forspace(const char* n, Kind k, Space cwords::*s) noexcept {
        OptWord w{n, k};
        w.space = s;
        return w;
    }
    static constexpr OptWord number(const char* n, int cwords::*v) noexcept {
        OptWord w{n, kNumber};
        w.num = v;
        return w;
    }
    static constexpr OptWord langtext(const char* n, const char* Lang::*t) noexcept {
        OptWord w{n, kLangText};
        w.text = t;
        return w;
    }
    static constexpr OptWord langlist(const char* n, List Lang::*l, bool sorted, int itemmax) noexcept {
        OptWord w{n, kLangList};
        w.list = l;
        w.sorted = sorted;
        w.itemmax = itemmax;
        return w;
    }
};

// The word whose name stands at p (not followed by a letter), or null.
const cwords::OptWord* cwords::findopt(const char* p, int* len) noexcept {
    using W = OptWord;
    static constexpr OptWord kWords[] = {
        W::language("langev", tu::langev_text),                // the expression language
        W::language("langc", tu::langc_text),                  // the C-like language
        W::named("mode", W::kModeName),                        // mode NAME (two letters select it)
        W::named("pd", W::kMode),                              // cut at a delimiter set
        W::named("ld", W::kMode),                              // the first ndel characters delimit
        W::named("sh", W::kMode),                              // shell words
        W::named("ex", W::kMode),                              // expression tokens
        W::fortable("word", W::kTable, &cwords::word_),        // words, into the word space
        W::forspace("wosp", W::kSpace, &cwords::wosp_),        // the word space
        W::fortable("wlen", W::kTable, &cwords::wlen_),        // word lengths
        W::fortable("from", W::kTable, &cwords::from_),        // where words start in the text
        W::fortable("upto", W::kTable, &cwords::upto_),        // where words end in the text
        W::fortable("bare", W::kTable, &cwords::bare_),        // 1 when a word is its raw text
        W::fortable("orig", W::kTable, &cwords::orig_),        // raw texts, into the raw space
        W::forspace("orsp", W::kSpace, &cwords::orsp_),        // the raw-text space
        W::fortable("dimword", W::kTableDim, &cwords::word_),  // entries of the word table
        W::forspace("dimwosp", W::kSpaceDim, &cwords::wosp_),  // size of the word space
        W::forspace("dimorsp", W::kSpaceDim, &cwords::orsp_),  // size of the raw-text space
        W::number("sfrom", &cwords::sfrom_),                   // span start
        W::number("supto", &cwords::supto_),                   // span end
        W::number("ndel", &cwords::ndel_),                     // delimiters of mode ld
        W::number("n", &cwords::n_),                           // word limit
        W::named("pdel", W::kDelims),                          // delimiter set of mode pd
        W::langtext("white", &Lang::white),                    // white-space set
        W::langtext("qopcl", &Lang::qopcl),                    // quote table
        W::langtext("escls", &Lang::escls),                    // escape class
        W::langlist("com", &Lang::com, false, 18),             // comment opener/closer pairs
        W::langlist("del", &Lang::del, true, 18),              // operators
        W::langlist("key", &Lang::key, true, 38),              // keywords
    };
    for (const OptWord& w : kWords) {
        const int n = static_cast<int>(std::strlen(w.name));
        if (std::strncmp(p, w.name, static_cast<size_t>(n)) == 0 && !tu::isalpha(p[n])) {
            *len = n;
            return &w;
        }
    }
    return nullptr;
}

void cwords::cleartables() noexcept {
    word_ = Tab{};
    count_ = 0;
    wosp_ = Space{};
    wlen_ = from_ = upto_ = bare_ = orig_ = Tab{};
    orsp_ = Space{};
    source_ = nullptr;
    sfrom_ = 0;
    supto_ = -1;
    next_ = 0;
    n_ = 0;
    wordext_ = nullptr;
    wospext_ = nullptr;
}

void cwords::setmode(const char* m) noexcept {
    modebuf_[0] = m[0];
    modebuf_[1] = m[1];
    mode_ = modebuf_;
}

// A delimiter set is copied whole or not at all; a splitter without a
// buffer refuses nothing.
bool cwords::putdelims(const char*& dst, const char* s, int len, bool pad) noexcept {
    const char* copy = copytext(s, len, pad);
    if (copy) dst = copy;
    return copy || !block_;
}

// Head forms: "ld N", "N" (mode ld with N delimiters), "pd SET" and a text
// of nothing but delimiter characters (mode pd with that set).
bool cwords::readhead(const char*& p) noexcept {
    const char* q = p;
    if (q[0] == 'l' && q[1] == 'd') {
        q = skipblanks(q + 2);
        if (!tu::isdigit(*q)) return true;
        setmode("ld");
        ndel_ = readint(q);
        p = q;
        return true;
    }
    if (tu::isdigit(*q)) {
        setmode("ld");
        ndel_ = readint(q);
        p = skipblanks(q);
        return true;
    }
    if (q[0] == 'p' && q[1] == 'd') {
        q = skipblanks(q + 2);
        const char* r = skipdelims(q);
        if (r == q) return true;
        setmode("pd");
        p = r;
        return putdelims(pdel_, q, static_cast<int>(r - q), true);
    }
    const char* r = skipdelims(q);
    const char* t = skipblanks(r);
    if (r == q || *t) return true;
    setmode("pd");
    p = t;
    return putdelims(pdel_, q, static_cast<int>(r - q), true);
}

// "mode NAME": the first two letters select the mode; the whole name is
// kept when it fits.
void cwords::readmodename(const char*& p) noexcept {
    const char* q = p;
    while (*q && !tu::isblank(*q)) ++q;
    if (q > p) {
        modebuf_[0] = p[0];
        modebuf_[1] = q - p > 1 ? p[1] : 0;
        const char* copy = copytext(p, static_cast<int>(q - p), true);
        mode_ = copy ? copy : modebuf_;
    }
    p = q;
}

cwords::Tab cwords::newtab(int dim) noexcept {
    const int off = alloc(4LL * dim);
    if (off < 0) return Tab{};
    if (dim > 0) std::memset(block_ + off, 0xFF, 4LL * dim);
    return Tab{off, dim, dim};
}

cwords::Space cwords::newspace(int dim) noexcept {
    const int off = alloc(dim);
    if (off < 0) return Space{};
    if (dim > 0) block_[off] = 0;
    return Space{off, dim, 0, dim};
}

namespace {

// A dimension for a table or space of `cap` laid-out entries: at most
// those (a negative one asks for no limit: all of them); any for the
// caller's own (cap -1).
int fitdim(int cap, int dim) noexcept {
    if (cap < 0) return dim;
    return dim < 0 || dim > cap ? cap : dim;
}

}  // namespace

bool cwords::applyopt(const OptWord& w, const char*& p, bool hasnum, int num) noexcept {
    switch (w.kind) {
    case OptWord::kLanguage: return applylang(w.lang()) == 0 || !block_;
    case OptWord::kModeName: readmodename(p); return true;
    case OptWord::kMode: setmode(w.name); return true;
    case OptWord::kTable: this->*w.tab = newtab(hasnum ? num : word_.dim); return true;
    case OptWord::kSpace: this->*w.space = newspace(hasnum ? num : word_.dim); return true;
    case OptWord::kTableDim: (this->*w.tab).dim = fitdim((this->*w.tab).cap, hasnum ? num : 0); return true;
    case OptWord::kSpaceDim:
        (this->*w.space).dim = fitdim((this->*w.space).cap, hasnum ? num : 0);
        return true;
    case OptWord::kNumber: this->*w.num = hasnum ? num : 0; return true;
    case OptWord::kDelims:
    case OptWord::kLangText: {
        const char* s;
        int len;
        sdtext(p, &s, &len, &p);
        if (w.kind == OptWord::kDelims) return putdelims(pdel_, s, len, false);
        return putdelims(lang_.*w.text, s, std::min(len, kLangTextMax), false);
    }
    case OptWord::kLangList: return readlist(lang_.*w.list, p, &p, w.sorted, w.itemmax, 1999) >= 0 || !block_;
    }
    return true;
}

int cwords::setopt(const char* options, const char** stop) noexcept {
    cleartables();
    const char* p = skipblanks(options ? options : "");
    bool whole = readhead(p);
    for (;;) {
        p = skipblanks(p);
        int n = 0;
        const OptWord* w = findopt(p, &n);
        if (!w) break;
        p = skipblanks(p + n);
        bool hasnum = false;
        int num = 0;
        if (tu::isdigit(*p) || *p == '+' || *p == '-') {
            hasnum = true;
            num = readint(p);
            p = skipblanks(p);
        }
        whole &= applyopt(*w, p, hasnum, num);
    }
    if (stop) *stop = p;
    reindex();
    refused_ = !whole;
    return whole ? 0 : -1;
}

// ---- lists ----

namespace {

struct ListItems {
    struct It {
        const char* s;
        int len;
    };
    It items[kListItems];
    int count = 0;
    const char* stop = nullptr;  // behind the list text
};

// Items beyond the limits are cut (at most 200 items, itemmax characters
// each, textmax in all).
void scanlist(ListItems& li, const char* text, int itemmax, int textmax) noexcept {
    const size_t n = std::strlen(text);
    li.count = 0;
    li.stop = text + n;
    if (n >= 2 && text[0] != text[1]) {
        const char d = text[0], sep = text[1];
        const char* close = std::strchr(text + 2, d);
        const char* e = close ? close : text + n;
        li.stop = close ? close + 1 : text + n;
        if (e - (text + 2) > textmax) e = text + 2 + textmax;
        const char* q = text + 2;
        for (;;) {
            const char* r = q;
            while (r < e && *r != sep) ++r;
            if (li.count < kListItems)
                li.items[li.count++] = {q, static_cast<int>(std::min<long>(r - q, itemmax))};
            if (r >= e) break;
            q = r + 1;
        }
    } else if (n >= 2) {
        li.stop = text + 2;
    }
}

// A 4-byte offset array (null ended), then each item as a length byte
// (length + 1), the text and a terminator, padded to a multiple of 4.
long long layoutbytes(const ListItems& li, long long at) noexcept {
    long long bytes = 4LL * (li.count + 1);
    for (int i = 0; i < li.count; ++i) bytes += li.items[i].len + 2;
    return (at + bytes + 3) / 4 * 4 - at;
}

}  // namespace

long long cwords::listbytes(const char* text, int itemmax, int textmax, long long at) noexcept {
    ListItems li;
    scanlist(li, text, itemmax, textmax);
    return layoutbytes(li, at);
}

// The layout is padded with 0xDB; sorted lists order their offsets longest
// item first, then by text.
int cwords::readlist(List& l, const char* text, const char** end, bool sorted, int itemmax,
                     int textmax) noexcept {
    ListItems li;
    scanlist(li, text, itemmax, textmax);
    if (end) *end = li.stop;
    const int cnt = li.count;
    const long long bytes = layoutbytes(li, used_);
    const int off = alloc(bytes);
    if (off < 0) return -1;
    std::memset(block_ + off, 0xDB, static_cast<size_t>(bytes));
    int pos = off + 4 * (cnt + 1);
    for (int i = 0; i < cnt; ++i) {
        const std::uint32_t o = static_cast<std::uint32_t>(pos);
        std::memcpy(block_ + off + 4 * i, &o, 4);
        block_[pos] = static_cast<char>(li.items[i].len + 1);
        std::memcpy(block_ + pos + 1, li.items[i].s, static_cast<size_t>(li.items[i].len));
        block_[pos + 1 + li.items[i].len] = 0;
        pos += li.items[i].len + 2;
    }
    std::memset(block_ + off + 4 * cnt, 0, 4);
    l = List{off, cnt};
    if (sorted) {
        std::uint32_t* arr = reinterpret_cast<std::uint32_t*>(block_ + off);
        std::uint32_t tmp[kListItems];
        std::memcpy(tmp, arr, 4 * static_cast<size_t>(cnt));
        std::stable_sort(tmp, tmp + cnt, [this](std::uint32_t a, std::uint32_t b) {
            const int la = static_cast<unsigned char>(block_[a]) - 1;
            const int lb = static_cast<unsigned char>(block_[b]) - 1;
            if (la != lb) return la > lb;
            return std::strcmp(block_ + a + 1, block_ + b + 1) < 0;
        });
        std::memcpy(block_ + off, tmp, 4 * static_cast<size_t>(cnt));
    }
    return cnt;
}
