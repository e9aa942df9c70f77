// Mode ex: class-tagged expression tokens (operators, keywords, names,
// numbers, quoted texts, dates and times).
#include "textutil/shwords.h"
#include "textutil/words.h"

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "textutil/datetext.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace tu::words {
bool inset(const char* set, char c) noexcept;
int readescape(const char* t, int p, int en, const char* escls, bool keepunknown, char* out, int& n,
               int cap) noexcept;
const char* quoteentry(const char* qopcl, char c) noexcept;
}  // namespace tu::words

using namespace tu::words;

namespace {

inline bool namechar(char c) noexcept { return tu::isalnum(c) || c == '_'; }

// memcmp(a, b, n) == 0 for the short operator and keyword texts.
inline bool same(const char* a, const char* b, int n) noexcept {
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Digits at t[p..en): count, value (saturated).
int digits(const char* t, int p, int en, int* value) noexcept {
    long long v = 0;
    int k = 0;
    while (p + k < en && tu::isdigit(t[p + k])) {
        if (v <= INT_MAX) v = v * 10 + (t[p + k] - '0');
        ++k;
    }
    if (value) *value = v > INT_MAX ? INT_MAX : static_cast<int>(v);
    return k;
}

// a<sep>b<sep>c: the position behind c, or -1.
int triple(const char* t, int p, int en, char sep, int v[3]) noexcept {
    for (int i = 0; i < 3; ++i) {
        const int k = digits(t, p, en, &v[i]);
        if (!k) return -1;
        p += k;
        if (i < 2) {
            if (p >= en || t[p] != sep) return -1;
            ++p;
        }
    }
    return p;
}

int widen(int y) noexcept { return ymdcentury(y, 0); }

// Date and time forms of a token that begins with a digit. Returns the
// position behind it and writes the token text, or -1.
int datetoken(const char* t, int p, int en, char* out) noexcept {
    int v[3];
    auto date = [&](int y, int m, int d) { tu::snprintf_c(out, 32, "Y%04d%02d%02d", y, m, d); };
    const int dot = triple(t, p, en, '.', v);
    const int sl = triple(t, p, en, '/', v);
    if (dot >= 0) {
        triple(t, p, en, '.', v);
        if (ymdvalid3(v[0], v[1], v[2])) return date(v[0], v[1], v[2]), dot;
        if (ymdvalid3(v[2], v[1], v[0])) return date(v[2], v[1], v[0]), dot;
    }
    if (sl >= 0) {
        triple(t, p, en, '/', v);
        if (ymdvalid3(v[2], v[1], v[0])) return date(v[2], v[1], v[0]), sl;
        if (ymdvalid3(v[0], v[1], v[2])) return date(v[0], v[1], v[2]), sl;
    }
    {  // day, month name, year run together
        int q = p + digits(t, p, en, nullptr);
        int l = 0;
        while (q + l < en && tu::isalpha(t[q + l])) ++l;
        if (l > 0 && digits(t, q + l, en, nullptr) > 0) {
            const int runend = q + l + digits(t, q + l, en, nullptr);
            char tmp[64];
            if (runend - p < static_cast<int>(sizeof tmp)) {
                std::memcpy(tmp, t + p, static_cast<size_t>(runend - p));
                tmp[runend - p] = 0;
                int y = 0, m = 0, d = 0;
                const char* e = nullptr;
                if (datescan(&y, &m, &d, tmp, &e, "1,2D1,9M1,4Y") == 0 && e == tmp + (runend - p)) {
                    if (ymdvalid3(y, m, d)) return date(y, m, d), runend;
                    if (ymdvalid3(widen(y), m, d)) return date(widen(y), m, d), runend;
                }
            }
        }
    }
    if (dot >= 0) {
        triple(t, p, en, '.', v);
        if (v[1] > 0 && v[2] > 0 && ymdvalid3(widen(v[0]), v[1], v[2]))
            return date(widen(v[0]), v[1], v[2]), dot;
    }
    if (sl >= 0) {
        triple(t, p, en, '/', v);
        if (v[0] > 0 && v[1] > 0 && ymdvalid3(widen(v[2]), v[1], v[0]))
            return date(widen(v[2]), v[1], v[0]), sl;
    }
    {  // dd-Mon-yyyy: a day of two or more digits
        int d = 0, y = 0;
        const int kd = digits(t, p, en, &d);
        int q = p + kd;
        if (kd >= 2 && q < en && t[q] == '-') {
            ++q;
            int l = 0;
            while (q + l < en && tu::isalpha(t[q + l])) ++l;
            if (l >= 3 && q + l < en && t[q + l] == '-') {
                char name[64];
                if (l < static_cast<int>(sizeof name)) {
                    std::memcpy(name, t + q, static_cast<size_t>(l));
                    name[l] = 0;
                    const char* e = nullptr;
                    const int m = monthscan(name, &e);
                    const int ky = digits(t, q + l + 1, en, &y);
                    if (m > 0 && e == name + l && ky >= 1 && ky <= 4 && ymdvalid3(widen(y), m, d))
                        return date(widen(y), m, d), q + l + 1 + ky;
                }
            }
        }
    }
    {  // hh:mm:ss
        int h, mi, s;
        if (digits(t, p, en, &h) == 2 && p + 2 < en && t[p + 2] == ':' && digits(t, p + 3, en, &mi) == 2 &&
            p + 5 < en && t[p + 5] == ':' && digits(t, p + 6, en, &s) == 2 && h <= 24 && mi <= 59 &&
            s <= 59) {
            tu::snprintf_c(out, 32, "H%02d%02d%02d", h, mi, s);
            return p + 8;
        }
    }
    return -1;
}

// Number forms: the position behind the number and its class letter.
int numbertoken(const char* t, int p, int en, char* cls) noexcept {
    const int kd = digits(t, p, en, nullptr);
    int q = p + kd;
    if (q < en && t[q] == '.' && digits(t, q + 1, en, nullptr) > 0) {
        q += 1 + digits(t, q + 1, en, nullptr);
        if (q < en && (t[q] == 'e' || t[q] == 'E')) {
            ++q;
            while (q < en && (t[q] == '+' || t[q] == '-')) ++q;
            q += digits(t, q, en, nullptr);
        }
        *cls = '#';
        return q;
    }
    *cls = '%';
    if (kd == 1 && p + 1 < en && (t[p + 1] == 'x' || t[p + 1] == 'X') && p + 2 < en &&
        tu::isxdigit(t[p + 2])) {
        q = p + 2;
        while (q < en && tu::isxdigit(t[q])) ++q;
        bool u = false, l = false;
        for (int i = 0; i < 2 && q < en; ++i) {
            if (!u && (t[q] == 'u' || t[q] == 'U'))
                u = true, ++q;
            else if (!l && (t[q] == 'l' || t[q] == 'L'))
                l = true, ++q;
        }
        return q;
    }
    bool u = false;
    if (q < en && (t[q] == 'u' || t[q] == 'U')) u = true, ++q;
    if (q < en && (t[q] == 'L' || (!u && t[q] == 'l'))) ++q;
    return q;
}

}  // namespace

// The token readers below are steps of one hot loop (splitex): they are
// inlined into it, so that the token under construction stays in registers.

// The token being built in the work area (kWordWork characters and a
// little room for a class letter and number texts); `cut` records that
// characters were dropped.
struct tu::words::ExToken {
    char* work;
    int len = 0;
    bool cut = false;
    static constexpr int kCap = tu::kWordWork;
    void put(char c) noexcept {
        if (len < kCap)
            work[len++] = c;
        else
            cut = true;
    }
};

namespace {

// A name: letters, digits and underscores, class I.
[[gnu::always_inline]] inline void readname(const char* t, int& p, int en, ExToken& tok) noexcept {
    tok.work[tok.len++] = 'I';
    while (p < en && namechar(t[p])) tok.put(t[p++]);
}

// Any other character stands alone, class Z.
[[gnu::always_inline]] inline void readsymbol(const char* t, int& p, ExToken& tok) noexcept {
    tok.work[tok.len++] = 'Z';
    tok.work[tok.len++] = t[p++];
}

// A token that begins with a digit: a date or time, else a number.
[[gnu::always_inline]] inline void readnumeric(const char* t, int& p, int en, ExToken& tok) noexcept {
    char date[40];
    const int e = datetoken(t, p, en, date);
    if (e >= 0) {
        tok.len = static_cast<int>(std::strlen(date));
        std::memcpy(tok.work, date, static_cast<size_t>(tok.len));
        p = e;
        return;
    }
    char cls;
    const int e2 = numbertoken(t, p, en, &cls);
    tok.work[tok.len++] = cls;
    const int cap = ExToken::kCap;
    const int take = e2 - p < cap - 1 ? e2 - p : cap - 1;
    if (take < e2 - p) tok.cut = true;
    std::memcpy(tok.work + tok.len, t + p, static_cast<size_t>(take));
    tok.len += take;
    p = e2;
}

// A quoted text by its quote-table entry: class letter, then the content
// with its escapes read (when it holds one) between the entry's edges; the
// class % gives the content's bytes as a number.
[[gnu::always_inline]] inline void readquoted(const char* t, int& p, int en, const char* q, const char* escls,
                                              ExToken& tok) noexcept {
    const int cap = ExToken::kCap;
    const char close = q[2];
    const bool edges = q[3] == 'E';
    const char cls = q[6] == 'C' ? q[7] : '$';
    const char esc = escls ? escls[0] : 0;
    const int c0 = p + 1;
    int c1 = c0;
    bool hasesc = false;
    while (c1 < en && t[c1] != close) {
        if (esc && t[c1] == esc && c1 + 1 < en) hasesc = true, ++c1;
        ++c1;
    }
    p = c1 < en ? c1 + 1 : en;
    if (c1 > en) c1 = en;
    // Content: escapes interpreted when it holds one.
    static thread_local char content[tu::kWordWork];
    int cl = 0;
    for (int r = c0; r < c1;) {
        if (hasesc && esc && t[r] == esc && r + 1 < c1 + (c1 < en ? 1 : 0) && r + 1 < en) {
            int k = cl;
            r = readescape(t, r, en, escls, true, content, k, cap);
            if (k > cap) tok.cut = true, k = cap;
            cl = k;
        } else {
            if (cl < cap)
                content[cl++] = t[r];
            else
                tok.cut = true;
            ++r;
        }
    }
    char* const work = tok.work;
    int& len = tok.len;
    work[len++] = cls;
    if (cls == '%') {
        // Big-endian signed bytes, accumulated with a defined 32-bit wrap.
        std::uint32_t v = 0;
        for (int i = 0; i < cl; ++i)
            v = v * 256u +
                static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(content[i])));
        len += tu::snprintf_c(work + len, 16, "%d", static_cast<std::int32_t>(v));
        return;
    }
    if (edges && cap > 2) work[len++] = q[4];
    const int room = cap - len - (edges ? 1 : 0);
    const int take = cl < room ? cl : room;
    if (take < cl) tok.cut = true;
    std::memcpy(work + len, content, static_cast<size_t>(take));
    len += take;
    if (edges) work[len++] = q[5];
}

}  // namespace

// Operators, then keywords: longest first; an item ending in a name
// character must not run on into a longer name. Only the items whose text
// begins with this character are tried (the index keeps them in list
// order).
[[gnu::always_inline]] inline bool cwords::exlisted(const char* t, int& p, int en,
                                                    ExToken& tok) const noexcept {
    const unsigned char c0 = static_cast<unsigned char>(t[p]);
    for (int li = 0; li < 2; ++li) {
        const List& l = li == 0 ? lang_.del : lang_.key;
        for (int k = ix_.head[li][c0]; k != kIxEnd; k = ix_.next[li][k]) {
            int il = 0;
            const char* it = item(l, k, &il);
            if (!it || il < 2) continue;
            const int tl = il - 1;
            if (p + tl > en || !same(t + p, it + 1, tl)) continue;
            if (namechar(it[il - 1]) && p + tl < en && namechar(t[p + tl])) continue;
            std::memcpy(tok.work, it, static_cast<size_t>(il));
            tok.len = il;
            p += tl;
            return true;
        }
    }
    return false;
}

int cwords::splitex(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    if (refused_) return -1;
    int st, en;
    n = start(text, sfrom, supto, n, &st, &en);
    if (!text) return finish(next);
    const char* t = text;
    static thread_local char work[tu::kWordWork + 64];
    int p = st;
    skipwhite(p, en);
    int prev = -1;
    while (count_ < n && p < en && p != prev) {
        prev = p;
        const int t0 = p;
        ExToken tok{work};
        const char c = t[p];
        if (exlisted(t, p, en, tok)) {
        } else if (tu::isalpha(c) || c == '_') {
            readname(t, p, en, tok);
        } else if (tu::isdigit(c)) {
            readnumeric(t, p, en, tok);
        } else if (const char* q = (ixcls(c) & kIxQuote) ? quoteentry(lang_.qopcl, c) : nullptr) {
            readquoted(t, p, en, q, lang_.escls, tok);
        } else {
            readsymbol(t, p, tok);
        }
        const int rawlen = p - t0;
        const int bare = !tok.cut && tok.len - 1 == rawlen &&
                         std::memcmp(work + 1, t + t0, static_cast<size_t>(rawlen)) == 0;
        add(work, tok.len, t0, p, bare, t + t0, rawlen);
        skipwhite(p, en);
    }
    return finish(next);
}
