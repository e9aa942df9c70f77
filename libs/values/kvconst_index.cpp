// The prebuilt index of the named-constant tree: every prefix of every name
// (exact, and folded to upper case for the case-blind mode) with the first
// node, in walk order, whose whole name it is. A search steps through the
// text's prefixes, as long as some name begins with them, and so gives the
// walk's answers (the same node, the same end, the same longest-prefix end
// on failure) without visiting the 5,300 nodes.
//
// A search that does not ask for the end needs only the prefixes that end
// before a character that is not a letter, digit or "_" (or at the text's
// end): a node is found only there. A name of word characters alone can
// only be the text's leading word, looked up once in a table of whole
// names; the few names with other characters (such as "nk.lroot") are
// looked for, through the prefixes, only when the text's leading word and
// the character after it could begin one of them.
//
// The tables are static (nothing is allocated) and built once, on first use.
#include <climits>
#include <cstdint>
#include <cstring>

#include "textutil/ascii.h"
#include "values/kvconst.h"

namespace ckv {

namespace {

constexpr int kMaxNodes = 8192;
constexpr int kTableBits = 16;
constexpr std::uint32_t kTableSize = 1u << kTableBits;
constexpr std::uint32_t kMask = kTableSize - 1;

struct entry {
    const char* key;  // a name that starts with this prefix (null: free)
    std::uint32_t hash;
    std::int32_t len;  // the prefix's length
    std::int32_t ord;  // first node whose whole name this is, or -1
};

inline std::uint32_t step(std::uint32_t h, unsigned char c) noexcept { return (h ^ c) * 16777619u; }
constexpr std::uint32_t kBasis = 2166136261u;
inline unsigned char fold(unsigned char c) noexcept {
    return c < 128 ? static_cast<unsigned char>(tu::toupper(c)) : c;
}
inline bool wordchar(char c) noexcept { return tu::isalnum(c) || c == '_'; }

// The same bytes in a and b, eight at a time (both hold len bytes).
inline bool samebytes(const char* a, const char* b, int len) noexcept {
    for (; len >= 8; a += 8, b += 8, len -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    for (int i = 0; i < len; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool same(const char* key, const char* text, int len, bool ci) noexcept {
    if (!ci) return samebytes(key, text, len);
    for (int i = 0; i < len; ++i)
        if (fold(static_cast<unsigned char>(key[i])) != fold(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// A whole name's hash: eight bytes at a time, the last few one by one.
inline std::uint32_t wholehash(const unsigned char* s, int len) noexcept {
    constexpr std::uint64_t kMul = 0xff51afd7ed558ccdull;
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(len);
    int i = 0;
    for (; len - i >= 8; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 32;
    }
    if (i < len) {
        std::uint64_t w = 0;
        for (int k = 0; i + k < len; ++k) w |= static_cast<std::uint64_t>(s[i + k]) << (8 * k);
        h = (h ^ w) * kMul;
        h ^= h >> 32;
    }
    return static_cast<std::uint32_t>(h);
}

// Whole names (exact or folded) with the first node, in walk order, of
// each; a slot holds the node's order, its name is the node's. Small slots
// keep the table in the cache.
class wholetable {
public:
    static constexpr std::uint32_t kSize = 1u << 14;
    static constexpr std::uint32_t kMask = kSize - 1;

    // The first node's order of the name, or -1.
    int find(const nk_t* const* nodes, std::uint32_t h, const char* text, int len, bool ci) const noexcept {
        for (std::uint32_t i = h & kMask;; i = (i + 1) & kMask) {
            const slot& e = e_[i];
            if (e.ord1 == 0) return -1;
            if (e.hash == h && e.len == len && same(nodes[e.ord1 - 1]->id, text, len, ci)) return e.ord1 - 1;
        }
    }
    // Adds the name unless it is there; false when the table is full.
    bool add(const nk_t* const* nodes, std::uint32_t h, int len, int ord, bool ci) noexcept {
        const char* key = nodes[ord]->id;
        for (std::uint32_t i = h & kMask;; i = (i + 1) & kMask) {
            slot& e = e_[i];
            if (e.ord1 == 0) {
                if (used_ + 1 > kSize / 2) return false;
                ++used_;
                e = {h, static_cast<std::uint16_t>(len), static_cast<std::uint16_t>(ord + 1)};
                return true;
            }
            if (e.hash == h && e.len == len && same(nodes[e.ord1 - 1]->id, key, len, ci)) return true;
        }
    }

private:
    struct slot {
        std::uint32_t hash;
        std::uint16_t len;
        std::uint16_t ord1;  // the node's order + 1; 0: free
    };
    slot e_[kSize] = {};
    std::uint32_t used_ = 0;
};

class table {
public:
    entry* find(std::uint32_t h, const char* text, int len, bool ci) noexcept {
        for (std::uint32_t i = h & kMask;; i = (i + 1) & kMask) {
            entry& e = e_[i];
            if (!e.key) return nullptr;
            if (e.hash == h && e.len == len && same(e.key, text, len, ci)) return &e;
        }
    }
    // The entry for the prefix, made when new; null when the table is full.
    entry* add(std::uint32_t h, const char* key, int len, bool ci) noexcept {
        for (std::uint32_t i = h & kMask;; i = (i + 1) & kMask) {
            entry& e = e_[i];
            if (!e.key) {
                if (used_ + 1 > kTableSize / 4 * 3) return nullptr;
                ++used_;
                e = {key, h, len, -1};
                return &e;
            }
            if (e.hash == h && e.len == len && same(e.key, key, len, ci)) return &e;
        }
    }

private:
    entry e_[kTableSize];
    std::uint32_t used_ = 0;
};

struct index {
    table exact;
    table folded;
    const nk_t* nodes[kMaxNodes];
    int count = 0;
    int maxlen = 0;  // the longest name
    bool ok = true;
    // Whole names, and what begins the names with other characters than
    // letters, digits and "_": the length of their leading word and the
    // (folded) character after it.
    static constexpr int kMaxWhole = 256;
    static constexpr int kMaxLeads = 16;
    wholetable wexact, wfolded;
    struct lead {
        int len;
        unsigned char next;
    };
    lead leads[kMaxLeads];
    int nleads = 0;
    bool whole = true;  // the whole-name tables answer
    // wordchar of every byte, one load per character of a search.
    bool wordtab[256];

    void addwhole(const nk_t* n, int ord) noexcept {
        const auto* id = reinterpret_cast<const unsigned char*>(n->id);
        const int len = n->il;
        int w = 0;
        while (w < len && wordchar(n->id[w])) ++w;
        if (w < len) {  // a name with other characters
            const unsigned char next = fold(id[w]);
            int i = 0;
            while (i < nleads && !(leads[i].len == w && leads[i].next == next)) ++i;
            if (i == nleads) {
                if (nleads == kMaxLeads)
                    whole = false;
                else
                    leads[nleads++] = {w, next};
            }
            return;
        }
        unsigned char folded[kMaxWhole];
        if (len > kMaxWhole) {
            whole = false;
            return;
        }
        for (int i = 0; i < len; ++i) folded[i] = fold(id[i]);
        if (!wexact.add(nodes, wholehash(id, len), len, ord, false) ||
            !wfolded.add(nodes, wholehash(folded, len), len, ord, true))
            whole = false;
    }

    bool addname(const nk_t* n, int ord) noexcept {
        std::uint32_t he = kBasis, hf = kBasis;
        for (int l = 1; l <= n->il; ++l) {
            const unsigned char c = static_cast<unsigned char>(n->id[l - 1]);
            he = step(he, c);
            hf = step(hf, fold(c));
            entry* e = exact.add(he, n->id, l, false);
            entry* f = folded.add(hf, n->id, l, true);
            if (!e || !f) return false;
            if (l == n->il) {
                if (e->ord < 0) e->ord = ord;
                if (f->ord < 0) f->ord = ord;
            }
        }
        return true;
    }

    static int collect(void* u, const nk_t* n, int, int phase, int v) noexcept {
        if (phase != 1) return v;
        index& ix = *static_cast<index*>(u);
        if (!n->id) return v;  // never compared by the walk
        // The prefix rule holds only where il is the name's length; any
        // other node leaves the search to the walk.
        if (n->il < 1 || std::strlen(n->id) != static_cast<std::size_t>(n->il) || ix.count == kMaxNodes) {
            ix.ok = false;
            return 1;
        }
        const int ord = ix.count;
        ix.nodes[ix.count++] = n;
        if (n->il > ix.maxlen) ix.maxlen = n->il;
        ix.addwhole(n, ord);
        if (!ix.addname(n, ord)) {
            ix.ok = false;
            return 1;
        }
        return v;
    }

    index() noexcept {
        for (int c = 0; c < 256; ++c) wordtab[c] = wordchar(static_cast<char>(c));
        nkwalk(nkroot, 1, 0, -1, collect, this, 0);
    }

    // The node alone: the leading word as a whole name, unless a name
    // with other characters may begin the text.
    const nk_t* wordsearch(const char* text, bool ci) const noexcept {
        if (!whole) return boundarysearch(text, ci);
        const auto* s = reinterpret_cast<const unsigned char*>(text);
        int w = 0;
        while (w <= maxlen && wordtab[s[w]]) ++w;
        if (w > maxlen) return nullptr;  // longer than any name
        const unsigned char next = fold(s[w]);
        for (int i = 0; i < nleads; ++i)
            if (leads[i].len == w && leads[i].next == next) return boundarysearch(text, ci);
        if (w == 0) return nullptr;
        int ord;
        if (ci) {
            unsigned char folded[kMaxWhole];
            for (int i = 0; i < w; ++i) folded[i] = fold(s[i]);
            ord = wfolded.find(nodes, wholehash(folded, w), text, w, true);
        } else {
            ord = wexact.find(nodes, wholehash(s, w), text, w, false);
        }
        return ord >= 0 ? nodes[ord] : nullptr;
    }

    // The node alone: only the prefixes a word boundary follows.
    const nk_t* boundarysearch(const char* text, bool ci) const noexcept {
        const table& t = ci ? folded : exact;
        std::uint32_t h = kBasis;
        int best = INT_MAX;
        for (int l = 1; l <= maxlen && text[l - 1]; ++l) {
            const unsigned char c = static_cast<unsigned char>(text[l - 1]);
            h = step(h, ci ? fold(c) : c);
            if (wordchar(text[l])) continue;
            const entry* e = const_cast<table&>(t).find(h, text, l, ci);
            if (!e) break;  // no name begins with this prefix, nor with a longer one
            if (e->ord >= 0 && e->ord < best) best = e->ord;
        }
        return best != INT_MAX ? nodes[best] : nullptr;
    }

    int search(const nk_t** found, const char* text, const char** end, int mode) const noexcept {
        const bool ci = mode != 0;
        if (!end) {
            const nk_t* n = wordsearch(text, ci);
            if (found) *found = n;
            return n ? 1 : 0;
        }
        const table& t = ci ? folded : exact;
        std::uint32_t h = kBasis;
        int best = INT_MAX, bestlen = 0, prefix = 0;
        for (int l = 1; text[l - 1]; ++l) {
            const unsigned char c = static_cast<unsigned char>(text[l - 1]);
            h = step(h, ci ? fold(c) : c);
            const entry* e = const_cast<table&>(t).find(h, text, l, ci);
            if (!e) break;  // no name begins with this prefix
            if (e->ord < 0) continue;
            if (!wordchar(text[l])) {
                if (e->ord < best) {
                    best = e->ord;
                    bestlen = l;
                }
            } else {
                prefix = l;
            }
        }
        const int r = best != INT_MAX;
        if (found) *found = r ? nodes[best] : nullptr;
        if (end) *end = text + (r ? bestlen : prefix);
        return r;
    }
};

const index& theindex() noexcept {
    static index ix;
    return ix;
}

}  // namespace

int nkconstindexed() noexcept { return theindex().ok ? 1 : 0; }

int nkconstfind(const nk_t** found, const nk_t* root, const char* text, const char** end, int mode) noexcept {
    if (root != nkroot || !text) return nkfindwalk(found, root, text, end, mode);
    const index& ix = theindex();
    if (!ix.ok) return nkfindwalk(found, root, text, end, mode);
    return ix.search(found, text, end, mode);
}

}  // namespace ckv
