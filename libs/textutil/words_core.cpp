// The splitter object: option texts, table layout, adding words, access.
#include "textutil/words.h"

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/escapes.h"
#include "textutil/shwords.h"
#include "textutil/strings.h"

#include <string_view>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tu::words {
// Self-delimited text: content start and length, position behind it.
void sdtext(const char* text, const char** start, int* len, const char** end) noexcept {
    const size_t n = std::strlen(text);
    if (n < 2) {
        *start = text + n;
        *len = 0;
        *end = text + n;
        return;
    }
    const char d = text[0];
    const char* close = std::strchr(text + 1, d);
    *start = text + 1;
    if (close) {
        *len = static_cast<int>(close - text - 1);
        *end = close + 1;
    } else {
        *len = static_cast<int>(n - 1);
        *end = text + n;
    }
}
}  // namespace tu::words

using tu::words::sdtext;

namespace {
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline bool isdelimchar(char c) noexcept {
    return c && !tu::isalnum(c) && c != '_' && c != ' ' && c != '\t';
}
inline bool blank(char c) noexcept { return c == ' ' || c == '\t'; }
}  // namespace

cwords::cwords(void* buffer, int size, const char* options) noexcept
    : block_(static_cast<char*>(buffer)), size_(buffer ? size : 0) {
    setopt(options, nullptr);
}

int cwords::alloc(long long bytes) noexcept {
    // Tables are laid out only when they fit: an option text never writes
    // beyond the caller's buffer, and negative sizes lay out nothing.
    if (bytes < 0 || !block_ || used_ < 0 || bytes > static_cast<long long>(size_) - used_)
        return -1;
    const int off = used_;
    used_ += static_cast<int>(bytes);
    return off;
}

const char* cwords::copytext(const char* s, int len, bool pad) noexcept {
    long long need = static_cast<long long>(len) + 1;
    if (pad) need = (static_cast<long long>(used_) + need + 3) / 4 * 4 - used_;
    const int off = alloc(need);
    if (off < 0) return nullptr;
    std::memcpy(block_ + off, s, static_cast<size_t>(len));
    std::memset(block_ + off + len, 0, static_cast<size_t>(need - len));
    return block_ + off;
}

int cwords::intat(const Tab& t, int i, int none) const noexcept {
    if (t.off < 0 || i < 0 || i >= count_ || !room(t.dim, i)) return none;
    std::int32_t v;
    std::memcpy(&v, block_ + t.off + 4LL * i, 4);
    return v;
}


void cwords::setwordext(char** table, int dim, char* space, int spacedim) noexcept {
    wordext_ = table;
    wospext_ = space;
    word_ = Tab{table ? 0 : -1, dim};
    wosp_ = Space{space ? 0 : -1, spacedim, 0};
}

int cwords::setopt(const char* options, const char** stop) noexcept {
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
    const char* p = options ? options : "";
    while (blank(*p)) ++p;
    // Head forms.
    auto setmode = [this](const char* m) {
        modebuf_[0] = m[0];
        modebuf_[1] = m[1];
        mode_ = modebuf_;
    };
    auto readint = [](const char*& q) {
        long long v = 0;
        bool neg = false;
        if (*q == '+' || *q == '-') neg = *q++ == '-';
        while (tu::isdigit(*q)) {
            if (v <= INT_MAX) v = v * 10 + (*q - '0');
            ++q;
        }
        if (v > INT_MAX) v = INT_MAX;
        return static_cast<int>(neg ? -v : v);
    };
    {
        const char* q = p;
        if (q[0] == 'l' && q[1] == 'd') {
            q += 2;
            while (blank(*q)) ++q;
            if (tu::isdigit(*q)) {
                setmode("ld");
                ndel_ = readint(q);
                p = q;
            }
        } else if (tu::isdigit(*q)) {
            setmode("ld");
            ndel_ = readint(q);
            while (blank(*q)) ++q;
            p = q;
        } else if (q[0] == 'p' && q[1] == 'd') {
            q += 2;
            while (blank(*q)) ++q;
            const char* r = q;
            while (isdelimchar(*r)) ++r;
            if (r > q) {
                setmode("pd");
                pdel_ = copytext(q, static_cast<int>(r - q), true);
                p = r;
            }
        } else if (isdelimchar(*q)) {
            const char* r = q;
            while (isdelimchar(*r)) ++r;
            const char* t = r;
            while (blank(*t)) ++t;
            if (!*t) {
                setmode("pd");
                pdel_ = copytext(q, static_cast<int>(r - q), true);
                p = t;
            }
        }
    }
    static const char* const kKeys[] = {
        "langev", "langc", "mode", "pd", "ld", "sh", "ex", "word", "wosp", "wlen", "from",
        "upto", "bare", "orig", "orsp", "dimword", "dimwosp", "dimorsp", "sfrom", "supto",
        "ndel", "n", "pdel", "white", "qopcl", "escls", "com", "del", "key"};
    for (;;) {
        while (blank(*p)) ++p;
        const char* kw = nullptr;
        for (const char* k : kKeys) {
            const size_t n = std::strlen(k);
            if (std::strncmp(p, k, n) == 0 && !tu::isalpha(p[n])) {
                kw = k;
                p += n;
                break;
            }
        }
        if (!kw) break;
        while (blank(*p)) ++p;
        bool hasnum = false;
        int num = 0;
        if (tu::isdigit(*p) || *p == '+' || *p == '-') {
            hasnum = true;
            num = readint(p);
            while (blank(*p)) ++p;
        }
        auto inttab = [&](Tab& t) {
            const int dim = hasnum ? num : word_.dim;
            const int off = alloc(4LL * dim);
            t = off < 0 ? Tab{} : Tab{off, dim};
            if (t.off >= 0 && dim > 0) std::memset(block_ + off, 0xFF, 4LL * dim);
        };
        auto space = [&](Space& s) {
            const int dim = hasnum ? num : word_.dim;
            const int off = alloc(dim);
            s = off < 0 ? Space{} : Space{off, dim, 0};
            if (s.off >= 0 && dim > 0) block_[off] = 0;
        };
        const std::string_view k = kw;
        if (k == "langev" || k == "langc") {
            applylang(k == "langc" ? tu::langc_text() : tu::langev_text());
        } else if (k == "mode") {
            const char* q = p;
            while (*q && !blank(*q)) ++q;
            if (q > p) {
                modebuf_[0] = p[0];
                modebuf_[1] = q - p > 1 ? p[1] : 0;
                const char* copy = copytext(p, static_cast<int>(q - p), true);
                mode_ = copy ? copy : modebuf_;
            }
            p = q;
        } else if (k == "pd" || k == "ld" || k == "sh" || k == "ex") {
            setmode(kw);
        } else if (k == "word") {
            inttab(word_);
        } else if (k == "wosp") {
            space(wosp_);
        } else if (k == "wlen") {
            inttab(wlen_);
        } else if (k == "from") {
            inttab(from_);
        } else if (k == "upto") {
            inttab(upto_);
        } else if (k == "bare") {
            inttab(bare_);
        } else if (k == "orig") {
            inttab(orig_);
        } else if (k == "orsp") {
            space(orsp_);
        } else if (k == "dimword") {
            word_.dim = hasnum ? num : 0;
        } else if (k == "dimwosp") {
            wosp_.dim = hasnum ? num : 0;
        } else if (k == "dimorsp") {
            orsp_.dim = hasnum ? num : 0;
        } else if (k == "sfrom") {
            sfrom_ = hasnum ? num : 0;
        } else if (k == "supto") {
            supto_ = hasnum ? num : 0;
        } else if (k == "n") {
            n_ = hasnum ? num : 0;
        } else if (k == "ndel") {
            ndel_ = hasnum ? num : 0;
        } else if (k == "pdel" || k == "white" || k == "qopcl" || k == "escls") {
            const char* s;
            int len;
            sdtext(p, &s, &len, &p);
            if (k != "pdel" && len > 199) len = 199;  // language texts hold at most 199
            const char* copy = copytext(s, len, false);
            if (k == "pdel") pdel_ = copy;
            else if (k == "white") lang_.white = copy;
            else if (k == "qopcl") lang_.qopcl = copy;
            else lang_.escls = copy;
        } else {  // com, del, key
            List& l = k == "com" ? lang_.com : k == "del" ? lang_.del : lang_.key;
            readlist(l, p, &p, k != "com", k == "key" ? 38 : 18, 1999);
        }
    }
    if (stop) *stop = p;
    reindex();
    return 0;
}

void cwords::reindex() noexcept {
    std::memset(&ix_, 0, sizeof ix_.cls);
    std::memset(ix_.head, kIxEnd, sizeof ix_.head);
    std::memset(ix_.next, kIxEnd, sizeof ix_.next);
    // White space and quote openers: what inset() and quoteentry() accept.
    if (lang_.white)
        for (const char* w = lang_.white; *w; ++w) ix_.cls[static_cast<unsigned char>(*w)] |= kIxWhite;
    if (lang_.qopcl) {
        const size_t len = std::strlen(lang_.qopcl);
        for (size_t i = 0; i + 2 < len; i += 8)
            if (lang_.qopcl[i] == 'Q' && lang_.qopcl[i + 1])
                ix_.cls[static_cast<unsigned char>(lang_.qopcl[i + 1])] |= kIxQuote;
    }
    // Comment openers (the even items) by their first character.
    for (int k = 0; k < lang_.com.count; k += 2) {
        int ol = 0;
        const char* op = item(lang_.com, k, &ol);
        if (op && ol > 0) ix_.cls[static_cast<unsigned char>(op[0])] |= kIxComment;
    }
    // Operator and keyword chains: items of at least one text character
    // (after the class letter), kept in list order.
    const List* lists[2] = {&lang_.del, &lang_.key};
    for (int li = 0; li < 2; ++li) {
        unsigned char tail[256];
        std::memset(tail, kIxEnd, sizeof tail);
        const int n = lists[li]->count < 200 ? lists[li]->count : 200;
        for (int k = 0; k < n; ++k) {
            int il = 0;
            const char* it = item(*lists[li], k, &il);
            if (!it || il < 2) continue;
            const unsigned char c = static_cast<unsigned char>(it[1]);
            if (tail[c] == kIxEnd) ix_.head[li][c] = static_cast<unsigned char>(k);
            else ix_.next[li][tail[c]] = static_cast<unsigned char>(k);
            tail[c] = static_cast<unsigned char>(k);
        }
    }
}

const char* cwords::item(const List& l, int k, int* len) const noexcept {
    if (l.off < 0 || k < 0 || k >= l.count) return nullptr;
    std::uint32_t off;
    std::memcpy(&off, block_ + l.off + 4LL * k, 4);
    const unsigned char* it = reinterpret_cast<const unsigned char*>(block_ + off);
    if (len) *len = it[0] - 1;
    return reinterpret_cast<const char*>(it + 1);
}

// A list "DS item S item ... D" laid out as a 4-byte offset array (null
// ended), then each item as a length byte (length + 1), the text and a
// terminator, padded with 0xDB to a multiple of 4. Items beyond the limits
// are cut (at most 200 items, itemmax characters each, textmax in all).
int cwords::readlist(List& l, const char* text, const char** end, bool sorted, int itemmax,
                     int textmax) noexcept {
    const size_t n = std::strlen(text);
    l = List{};
    const char* stop = text + n;
    struct It { const char* s; int len; };
    It items[200];
    int cnt = 0;
    if (n >= 2 && text[0] != text[1]) {
        const char d = text[0], sep = text[1];
        const char* close = std::strchr(text + 2, d);
        const char* e = close ? close : text + n;
        stop = close ? close + 1 : text + n;
        if (e - (text + 2) > textmax) e = text + 2 + textmax;
        const char* q = text + 2;
        for (;;) {
            const char* r = q;
            while (r < e && *r != sep) ++r;
            if (cnt < 200) items[cnt++] = It{q, static_cast<int>(std::min<long>(r - q, itemmax))};
            if (r >= e) break;
            q = r + 1;
        }
    } else if (n >= 2) {
        stop = text + 2;
    }
    if (end) *end = stop;
    long long bytes = 4LL * (cnt + 1);
    for (int i = 0; i < cnt; ++i) bytes += items[i].len + 2;
    bytes = (used_ + bytes + 3) / 4 * 4 - used_;
    const int off = alloc(bytes);
    if (off < 0) return -1;
    std::memset(block_ + off, 0xDB, static_cast<size_t>(bytes));
    int pos = off + 4 * (cnt + 1);
    for (int i = 0; i < cnt; ++i) {
        const std::uint32_t o = static_cast<std::uint32_t>(pos);
        std::memcpy(block_ + off + 4 * i, &o, 4);
        block_[pos] = static_cast<char>(items[i].len + 1);
        std::memcpy(block_ + pos + 1, items[i].s, static_cast<size_t>(items[i].len));
        block_[pos + 1 + items[i].len] = 0;
        pos += items[i].len + 2;
    }
    std::memset(block_ + off + 4 * cnt, 0, 4);
    l = List{off, cnt};
    if (sorted) {
        std::uint32_t* arr = reinterpret_cast<std::uint32_t*>(block_ + off);
        std::uint32_t tmp[200];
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

void cwords::add(const char* text, int len, int from, int upto, int bare, const char* raw,
                 int rawlen) noexcept {
    const int k = count_;
    char* wsp = wospext_ ? wospext_ : (wosp_.off >= 0 ? block_ + wosp_.off : nullptr);
    if (word_.off >= 0 && room(word_.dim, k)) {
        char* stored = nullptr;
        if (wsp && (wosp_.dim < 0 || static_cast<long long>(wosp_.used) + len + 1 <= wosp_.dim)) {
            stored = wsp + wosp_.used;
            std::memcpy(stored, text, static_cast<size_t>(len));
            stored[len] = 0;
            wosp_.used += len + 1;
        }
        if (wordext_)
            wordext_[k] = stored;
        else
            putint(word_, k, stored ? static_cast<int>(stored - wsp) : -1);
    }
    if (wlen_.off >= 0 && room(wlen_.dim, k)) putint(wlen_, k, len);
    if (from_.off >= 0 && room(from_.dim, k)) putint(from_, k, from);
    if (upto_.off >= 0 && room(upto_.dim, k)) putint(upto_, k, upto);
    if (bare_.off >= 0 && room(bare_.dim, k)) putint(bare_, k, bare);
    if (orig_.off >= 0 && room(orig_.dim, k)) {
        int v = -1;
        if (orsp_.off >= 0 && (orsp_.dim < 0 || static_cast<long long>(orsp_.used) + rawlen + 1 <= orsp_.dim)) {
            char* o = block_ + orsp_.off + orsp_.used;
            std::memcpy(o, raw, static_cast<size_t>(rawlen));
            o[rawlen] = 0;
            v = orsp_.used;
            orsp_.used += rawlen + 1;
        }
        putint(orig_, k, v);
    }
    ++count_;
    const int e = count_;
    if (word_.off >= 0 && room(word_.dim, e)) {
        if (wordext_) wordext_[e] = nullptr;
        else putint(word_, e, -1);
    }
    if (wlen_.off >= 0 && room(wlen_.dim, e)) putint(wlen_, e, -1);
    if (from_.off >= 0 && room(from_.dim, e)) putint(from_, e, -1);
    if (upto_.off >= 0 && room(upto_.dim, e)) putint(upto_, e, -1);
    if (bare_.off >= 0 && room(bare_.dim, e)) putint(bare_, e, 0);
    if (orig_.off >= 0 && room(orig_.dim, e)) putint(orig_, e, -1);
    if (wsp && (wosp_.dim < 0 || wosp_.used < wosp_.dim)) wsp[wosp_.used] = 0;
    if (orsp_.off >= 0 && (orsp_.dim < 0 || orsp_.used < orsp_.dim)) block_[orsp_.off + orsp_.used] = 0;
}

const char* cwords::word(int i) const noexcept {
    if (i < 0 || i >= count_) return nullptr;
    if (word_.off >= 0) {
        if (!room(word_.dim, i)) return nullptr;
        if (wordext_) return wordext_[i];
        std::int32_t v;
        std::memcpy(&v, block_ + word_.off + 4LL * i, 4);
        if (v < 0) return nullptr;
        const char* wsp = wospext_ ? wospext_ : block_ + wosp_.off;
        return wosp_.off >= 0 || wospext_ ? wsp + v : nullptr;
    }
    if (!source_) return nullptr;
    const int f = from(i), u = upto(i), l = wlen(i);
    if (wlen_.off >= 0 && f >= 0 && l >= 0) return source_ + f;
    if (wlen_.off >= 0 && u >= 0 && l >= 0) return source_ + u - l;
    if (upto_.off >= 0 && f >= 0) return source_ + f;
    return nullptr;
}

const char* cwords::orig(int i) const noexcept {
    const int v = intat(orig_, i, -1);
    return v < 0 || orsp_.off < 0 ? nullptr : block_ + orsp_.off + v;
}

const char* cwords::getword(char* dst, int size, int i, const char* def) const noexcept {
    const char* w = nullptr;
    int len = -1;
    if (i >= 0 && i < count_) {
        w = word(i);
        if (w && word_.off < 0) {
            len = wlen(i);
            if (len < 0 && from(i) >= 0 && upto(i) >= 0) len = upto(i) - from(i);
        }
    } else {
        w = def;
    }
    if (!w) return nullptr;
    if (len < 0) len = static_cast<int>(std::strlen(w));
    if (!dst) return w;
    if (size > 0 && len > size - 1) len = size - 1;
    std::memmove(dst, w, static_cast<size_t>(len));
    dst[len] = 0;
    return dst;
}

int cwords::start(const char* text, int sfrom, int supto, int n, int* st, int* en) noexcept {
    source_ = text;
    sfrom_ = sfrom;
    supto_ = supto;
    n_ = n;
    count_ = 0;
    wosp_.used = 0;
    orsp_.used = 0;
    int s = sfrom >= 1 ? sfrom : 0;
    // Only as much of the text is measured as the span can reach.
    const size_t reach = supto >= 0 ? static_cast<size_t>(supto > s ? supto : s) : SIZE_MAX;
    const int len = text ? static_cast<int>(strnlen(text, reach)) : 0;
    if (s > len) s = len;
    int e = (supto < 0 || supto > len) ? len : supto;
    if (e < s) e = s;
    *st = s;
    *en = e;
    next_ = e;
    // First end marks, so that an empty result reads as such.
    if (word_.off >= 0 && room(word_.dim, 0)) {
        if (wordext_) wordext_[0] = nullptr;
        else putint(word_, 0, -1);
    }
    return n <= 0 ? e - s + 1 : n;
}

int cwords::finish(int* next) noexcept {
    if (next) *next = next_;
    return count_;
}

void cwords::pdsplit(const char* set, int setlen, int st, int en, int n) noexcept {
    bool isdel[256];
    if (setlen > 1) {
        std::memset(isdel, 0, sizeof isdel);
        for (int i = 0; i < setlen; ++i) isdel[static_cast<unsigned char>(set[i])] = true;
    }
    const char* t = source_ ? source_ : "";
    int cut = st, emitted = 0;
    const bool simple = !wordext_ && !wospext_ && word_.off >= 0 && wosp_.off >= 0 &&
                        wlen_.off < 0 && from_.off < 0 && upto_.off < 0 && bare_.off < 0 &&
                        orig_.off < 0;
    char* const wsp = wosp_.off >= 0 ? block_ + wosp_.off : nullptr;
    // One delimiter, and room in both the table and the space for every word:
    // the words laid end to end are the span with its delimiters turned into
    // terminators, so the span is copied once and cut in place.
    if (simple && source_ && setlen == 1 && count_ == 0 && pdfast(set[0], st, en, n)) return;
    for (;;) {
        int q = en;
        if (emitted < n - 1) {
            if (setlen == 1) {
                const void* hit = std::memchr(t + cut, set[0], static_cast<size_t>(en - cut));
                if (hit) q = static_cast<int>(static_cast<const char*>(hit) - t);
            } else {
                q = cut;
                while (q < en && !isdel[static_cast<unsigned char>(t[q])]) ++q;
            }
        }
        if (simple && count_ < word_.dim &&
            static_cast<long long>(wosp_.used) + (q - cut) + 1 <= wosp_.dim) {
            // Only a word table and word space in the buffer: store directly.
            char* w = wsp + wosp_.used;
            std::memcpy(w, t + cut, static_cast<size_t>(q - cut));
            w[q - cut] = 0;
            const std::int32_t off = wosp_.used;
            std::memcpy(block_ + word_.off + 4LL * count_, &off, 4);
            wosp_.used += q - cut + 1;
            ++count_;
        } else {
            add(t + cut, q - cut, cut, q, 1, t + cut, q - cut);
        }
        ++emitted;
        if (q >= en) break;
        cut = q + 1;
    }
    if (simple) {
        // End marks, as add() leaves them.
        if (room(word_.dim, count_)) {
            const std::int32_t none = -1;
            std::memcpy(block_ + word_.off + 4LL * count_, &none, 4);
        }
        if (wosp_.used < wosp_.dim) wsp[wosp_.used] = 0;
    }
}

bool cwords::pdfast(char del, int st, int en, int n) noexcept {
    // Where the words end: the first n-1 delimiters of the span.
    constexpr int kMaxCuts = 64;
    int cuts[kMaxCuts];
    int nc = 0;
    const int len = en - st;
    const char* const src = source_ + st;
    const int want = n - 1;  // cuts allowed
    int i = 0;
#if defined(__SSE2__)
    const __m128i dv = _mm_set1_epi8(del);
    for (; nc < want && i + 16 <= len; i += 16) {
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), dv)));
        while (bits && nc < want) {
            if (nc == kMaxCuts) return false;
            cuts[nc++] = i + __builtin_ctz(bits);
            bits &= bits - 1;
        }
    }
#endif
    for (; nc < want && i < len; ++i)
        if (src[i] == del) {
            if (nc == kMaxCuts) return false;
            cuts[nc++] = i;
        }
    // Every word must fit as the general loop would store it directly.
    if (nc + 1 > word_.dim || static_cast<long long>(wosp_.used) + len + 1 > wosp_.dim)
        return false;
    char* const w = block_ + wosp_.off + wosp_.used;
    std::memcpy(w, src, static_cast<size_t>(len));
    w[len] = 0;
    char* const tab = block_ + word_.off;
    int from = 0;
    for (int k = 0; k <= nc; ++k) {
        const std::int32_t off = wosp_.used + from;
        std::memcpy(tab + 4LL * k, &off, 4);
        if (k < nc) {
            w[cuts[k]] = 0;
            from = cuts[k] + 1;
        }
    }
    count_ = nc + 1;
    wosp_.used += len + 1;
    // End marks, as add() leaves them.
    if (room(word_.dim, count_)) {
        const std::int32_t none = -1;
        std::memcpy(tab + 4LL * count_, &none, 4);
    }
    if (wosp_.used < wosp_.dim) block_[wosp_.off + wosp_.used] = 0;
    return true;
}

int cwords::splitpd(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    int st, en;
    n = start(text, sfrom, supto, n, &st, &en);
    const char* set = pdel_ && *pdel_ ? pdel_ : "|";
    pdsplit(set, static_cast<int>(std::strlen(set)), st, en, n);
    return finish(next);
}

int cwords::splitld(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    int st, en;
    n = start(text, sfrom, supto, n, &st, &en);
    const int nd = ndel_ < 1 ? 1 : ndel_ > 199 ? 199 : ndel_;
    if (en - st >= nd) pdsplit(text + st, nd, st + nd, en, n);
    return finish(next);
}

int cwords::split(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    const char* m = mode_;
    if (m[0] == 'p' && m[1] == 'd') return splitpd(text, sfrom, supto, next, n);
    if (m[0] == 'l' && m[1] == 'd') return splitld(text, sfrom, supto, next, n);
    if (m[0] == 's' && m[1] == 'h') return splitsh(text, sfrom, supto, next, n);
    if (m[0] == 'e' && m[1] == 'x') return splitex(text, sfrom, supto, next, n);
    int st, en;
    start(text, sfrom, supto, n, &st, &en);
    return finish(next);
}
