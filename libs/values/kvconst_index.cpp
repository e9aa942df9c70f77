// The prebuilt index of the named-constant tree: every prefix of every name
// (exact, and folded to upper case for the case-blind mode) with the first
// node, in walk order, whose whole name it is. A search steps through the
// text's prefixes, as long as some name begins with them, and so gives the
// walk's answers (the same node, the same end, the same longest-prefix end
// on failure) without visiting the 5,300 nodes.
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
    const char* key;   // a name that starts with this prefix (null: free)
    std::uint32_t hash;
    std::int32_t len;  // the prefix's length
    std::int32_t ord;  // first node whose whole name this is, or -1
};

inline std::uint32_t step(std::uint32_t h, unsigned char c) noexcept {
    return (h ^ c) * 16777619u;
}
constexpr std::uint32_t kBasis = 2166136261u;
inline unsigned char fold(unsigned char c) noexcept {
    return c < 128 ? static_cast<unsigned char>(tu::toupper(c)) : c;
}
inline bool wordchar(char c) noexcept { return tu::isalnum(c) || c == '_'; }

bool same(const char* key, const char* text, int len, bool ci) noexcept {
    if (!ci) return std::memcmp(key, text, static_cast<std::size_t>(len)) == 0;
    for (int i = 0; i < len; ++i)
        if (fold(static_cast<unsigned char>(key[i])) != fold(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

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
    bool ok = true;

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
        if (n->il < 1 || std::strlen(n->id) != static_cast<std::size_t>(n->il) ||
            ix.count == kMaxNodes) {
            ix.ok = false;
            return 1;
        }
        const int ord = ix.count;
        ix.nodes[ix.count++] = n;
        if (!ix.addname(n, ord)) {
            ix.ok = false;
            return 1;
        }
        return v;
    }

    index() noexcept { nkwalk(nkroot, 1, 0, -1, collect, this, 0); }

    int search(const nk_t** found, const char* text, const char** end, int mode) const noexcept {
        const bool ci = mode != 0;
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

int nkconstfind(const nk_t** found, const nk_t* root, const char* text, const char** end,
                int mode) noexcept {
    if (root != nkroot || !text) return nkfindwalk(found, root, text, end, mode);
    const index& ix = theindex();
    if (!ix.ok) return nkfindwalk(found, root, text, end, mode);
    return ix.search(found, text, end, mode);
}

}  // namespace ckv
