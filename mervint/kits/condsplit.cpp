// The condition splitter: tokens, the refinement pass and the copies.
#include "kits/condsplit.h"

#include "textutil/strings.h"
#include "textutil/words.h"

#include <cstring>
#include <memory>
#include <new>

namespace mxkits {

namespace {

constexpr const char kTokenOptions[] =
    "mode ex langev word 20000 bare 20000 from 20000 upto 20000 wosp 200000";
constexpr const char kCommaList[] = "|:,|";
constexpr const char kLogicalList[] = ":~||~&&~&~|~and~or~not:";
constexpr const char kCompareList[] = ":~<~>~>=~<=~!=~==:";
constexpr const char* const kCondWords[] = {"and", "or", "not", "==", "<=>", "<=", ">=", "<",
                                            ">",   "!=", "&&",  "||", "!",   "&",  "|"};

// The splitter with its tables (its buffer is too large for a small
// stack). Laying out the tables costs far more than a split of a short
// condition, so each thread keeps one and reuses it: a split starts afresh
// (count and space reset, nothing read beyond the words it stores), so the
// answer does not depend on earlier splits. No caller nests two uses.
tcwords* maketokens() noexcept {
    static thread_local std::unique_ptr<tcwords> kept;
    if (!kept) kept.reset(new (std::nothrow) tcwords(kTokenOptions));
    return kept.get();
}

// Tokenizes text: the token count, or -1 when the splitter refused or a
// token did not find room in its tables.
int tokenize(tcwords& w, const char* text) noexcept {
    const int n = w.split(text ? text : "");
    if (n < 0 || n > w.dimword()) return -1;
    for (int k = 0; k < n; ++k)
        if (!w.word(k) || !w.word(k)[0] || w.from(k) < 0 || w.upto(k) < w.from(k)) return -1;
    return n;
}

// Token k is the operator c as written ("(", ")" or ",").
bool ispunct(const cwords& w, int k, char c) noexcept {
    const char* t = w.word(k);
    return w.bare(k) && t && t[0] == 'O' && t[1] == c;
}

bool isident(const cwords& w, int k) noexcept {
    const char* t = w.word(k);
    return t && t[0] == 'I';
}

// The words of a leading-delimiter list text "DS word S word ... D".
int listwords(const char* list, const char* (&words)[16], char (&space)[256]) noexcept {
    if (!list || !list[0] || !list[1]) return 0;
    const char enclose = list[0], sep = list[1];
    int n = 0, used = 0;
    const char* p = list + 2;
    while (n < 16) {
        const char* e = p;
        while (*e && *e != sep && *e != enclose) ++e;
        const int len = static_cast<int>(e - p);
        if (used + len + 1 > static_cast<int>(sizeof space)) break;
        std::memcpy(space + used, p, len);
        space[used + len] = 0;
        words[n++] = space + used;
        used += len + 1;
        if (*e != sep) break;
        p = e + 1;
    }
    return n;
}

// With the conditional test on: an operator beginning with "?" or ":"
// stands at k or after it within the segment.
bool conditionalfollows(const cwords& w, int k, int end) noexcept {
    for (int j = k; j < end; ++j) {
        const char* t = w.word(j);
        if (t[0] == 'O' && (t[1] == '?' || t[1] == ':')) return true;
    }
    return false;
}

bool listed(const char* tok, const char* const* words, int n) noexcept {
    for (int i = 0; i < n; ++i)
        if (std::strcmp(tok, words[i]) == 0) return true;
    return false;
}

// Copies the source text of each segment (kept by keep) into out, each
// ended by a NUL.
template <typename Keep>
int copypieces(int* count, char* out, int size, const char* text, const cwords& w,
               const std::vector<condseg>& segs, Keep keep) noexcept {
    int used = 0;
    for (const condseg& s : segs) {
        if (s.end <= s.start || !keep(s)) continue;
        const int from = w.from(s.start), upto = w.upto(s.end - 1);
        const int len = upto - from;
        if (!out || size - used < len + 2) return -1;
        std::memcpy(out + used, text + from, len);
        out[used + len] = 0;
        used += len + 1;
        ++*count;
    }
    return 0;
}

// Tokenizes text and runs the passes: comma, then (for conditions) the
// logical and the comparison operators.
int split(int* count, char* out, int size, const char* text, bool conditions) noexcept {
    if (!count) return -1;
    *count = 0;
    if (out && size > 0) out[0] = 0;
    if (!text || !text[0]) return 0;
    const auto w = maketokens();
    if (!w) return -1;
    const int n = tokenize(*w, text);
    if (n < 0) return -1;
    if (n == 0) return 0;
    std::vector<condseg> segs;
    segs.push_back({0, n});
    if (condpass(segs, *w, kCommaList, true, false) < 0) return -1;
    if (conditions && (condpass(segs, *w, kLogicalList, false, true) < 0 ||
                       condpass(segs, *w, kCompareList, false, true) < 0))
        return -1;
    if (!conditions) return copypieces(count, out, size, text, *w, segs, [](const condseg&) { return true; });
    return copypieces(count, out, size, text, *w, segs, [&](const condseg& s) {
        for (int k = s.start; k < s.end; ++k)
            if (isident(*w, k) && strieq(w->word(k) + 1, "nul") == 0) return true;
        return false;
    });
}

}  // namespace

int condpass(std::vector<condseg>& segs, const cwords& w, const char* list, bool comma, bool cond) noexcept {
    const char* words[16];
    char space[256];
    const int nwords = listwords(list, words, space);
    const bool single = nwords == 1 && std::strlen(words[0]) == 1;
    std::vector<condseg> pieces;
    int firstsplit = -1;
    const auto append = [&](int i, int from, int to) {
        if (firstsplit < 0) firstsplit = i;
        pieces.push_back({from, to});
    };
    for (int i = 0; i < static_cast<int>(segs.size()); ++i) {
        const condseg s = segs[i];
        int depth = 0, p = s.start;
        for (int k = s.start; k < s.end; ++k) {
            if (ispunct(w, k, '(')) {
                if (depth > 0 || !comma || (k > 0 && isident(w, k - 1))) ++depth;
            } else if (ispunct(w, k, ')')) {
                if (depth > 0) --depth;
            } else if (depth == 0) {
                const bool splits = single ? ispunct(w, k, words[0][0])
                                           : listed(w.word(k) + 1, words, nwords) &&
                                                 !(cond && conditionalfollows(w, k, s.end));
                if (splits && p < k) {
                    append(i, p, k);
                    p = k + 1;
                }
            }
        }
        if (firstsplit >= 0 && p < s.end) append(i, p, s.end);
    }
    if (firstsplit < 0) return 0;
    if (firstsplit + pieces.size() > static_cast<size_t>(kcondmaxsegs)) return -1;
    segs.resize(firstsplit);
    segs.insert(segs.end(), pieces.begin(), pieces.end());
    return 0;
}

int splitcond(int* count, char* out, int size, const char* text) noexcept {
    return split(count, out, size, text, true);
}

int splitclauses(int* count, char* out, int size, const char* text) noexcept {
    return split(count, out, size, text, false);
}

int stripparens(char* out, int size, const char* text) noexcept {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    const char* t = text ? text : "";
    const auto w = maketokens();
    const int n = w ? tokenize(*w, t) : -1;
    bool enclosed = n >= 2 && ispunct(*w, 0, '(') && ispunct(*w, n - 1, ')');
    for (int k = 0, depth = 0; enclosed && k < n - 1; ++k) {
        if (ispunct(*w, k, '('))
            ++depth;
        else if (ispunct(*w, k, ')') && --depth == 0)
            enclosed = false;
    }
    if (!enclosed) {
        strncpyz(out, t, size);
        return 0;
    }
    const int from = w->from(0) + 1, len = w->from(n - 1) - from;
    const int copy = len < size - 1 ? len : size - 1;
    std::memcpy(out, t + from, copy);
    out[copy] = 0;
    return 0;
}

int hascond(const char* text) noexcept {
    if (!text || std::strlen(text) > static_cast<size_t>(kcondmaxtext)) return 0;
    std::unique_ptr<char[]> inner(new (std::nothrow) char[kcondmaxtext + 1]);
    if (!inner) return 0;
    stripparens(inner.get(), kcondmaxtext + 1, text);
    const auto w = maketokens();
    const int n = w ? tokenize(*w, inner.get()) : -1;
    for (int k = 0; k < n; ++k) {
        const char* t = w->word(k);
        if (t[0] == 'O' && listed(t + 1, kCondWords, 15)) return 1;
    }
    return 0;
}

}  // namespace mxkits
