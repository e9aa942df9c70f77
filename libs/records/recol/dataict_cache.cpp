// The key order kept per index: built from the schema entries, checked
// against them before every use, rebuilt when they changed.
#include <cstring>
#include <new>
#include <type_traits>

#include "recol/dataict_cache.h"

namespace crecol {

using keyord::segsnap_t;

namespace {

// Whether two schema entries hold the same words (all their members are
// 32-bit words, without padding).
template <class T>
inline bool sameas(const T& a, const T& b) noexcept {
    // Padding could differ between equal entries and make an unchanged schema look changed, so a
    // type with padding must not compile here.
    static_assert(sizeof(T) % 4 == 0 && std::has_unique_object_representations_v<T>);
    const char* pa = reinterpret_cast<const char*>(&a);
    const char* pb = reinterpret_cast<const char*>(&b);
    // Eight bytes at a time, then the last four when the size is odd in
    // words.
    std::uint64_t diff = 0;
    // For a 20-byte entry the loop covers bytes 0 to 15 and leaves i at 16, where the four-byte
    // tail starts.
    std::size_t i = 0;
    for (; i + 8 <= sizeof(T); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, pa + i, 8);
        std::memcpy(&y, pb + i, 8);
        diff |= x ^ y;
    }
    if constexpr (sizeof(T) % 8 != 0) {
        std::uint32_t x, y;
        std::memcpy(&x, pa + i, 4);
        std::memcpy(&y, pb + i, 4);
        diff |= x ^ y;
    }
    return diff == 0;
}

// Adds 2 and 4 to *has for the entries it finds and leaves the other bits alone, so the caller
// must set *has first. A missing entry leaves its copy zeroed.
inline void takecol(const cschema& s, int colno, cschema::coldesc_t* col, cschema::typdesc_t* typ,
                    int* has) noexcept {
    const cschema::coldesc_t* c = s.colat(colno);
    const cschema::typdesc_t* t = c ? s.typat(c->ty) : nullptr;
    std::memset(col, 0, sizeof *col);
    std::memset(typ, 0, sizeof *typ);
    if (c) {
        *col = *c;
        *has |= 2;
    }
    if (t) {
        *typ = *t;
        *has |= 4;
    }
}

// An entry that appeared or vanished counts as a change. When the column is missing both times
// there is no type to compare, since takecol reaches the type only through the column.
inline bool samecol(const cschema& s, int colno, const cschema::coldesc_t& col, const cschema::typdesc_t& typ,
                    int has) noexcept {
    const cschema::coldesc_t* c = s.colat(colno);
    if ((c != nullptr) != ((has & 2) != 0)) return false;
    if (!c) return true;
    const cschema::typdesc_t* t = s.typat(c->ty);
    if ((t != nullptr) != ((has & 4) != 0)) return false;
    return sameas(*c, col) && (!t || sameas(*t, typ));
}

}  // namespace

bool cdataict::keycache_t::same(const cschema& s, int nd, int fastnow) const noexcept {
    const cschema::ndxdesc_t* nx = s.ndxat(nd);
    // The index entry comes first: once it is equal, frseg and toseg are the ones nraw was
    // computed from, so the loop below walks the same segment run.
    if (fast != fastnow || !nx || !sameas(*nx, ndx)) return false;
    for (int i = 0; i < nraw; ++i) {
        const segsnap_t& r = raw[i];
        const cschema::segdesc_t* g = s.segat(nx->frseg + i);
        if ((g != nullptr) != ((r.has & 1) != 0)) return false;
        if (g && (!sameas(*g, r.seg) || !samecol(s, g->colno, r.col, r.typ, r.has))) return false;
    }
    // A negative column number means there is no index column to compare; the number itself was
    // already compared as part of the index entry.
    return nx->colno < 0 || samecol(s, nx->colno, xcol, xtyp, xhas);
}

// Repeats the lookups of build() but keeps addresses instead of copies. It relies on nraw and is
// only right while the schema matches the copies, so it runs at the end of build() or after same()
// has answered true.
void cdataict::keycache_t::locate(const cschema& s, int nd) noexcept {
    const tabdesc_t* const t[4] = {&s.ndx, &s.seg, &s.col, &s.typ};
    for (int i = 0; i < 4; ++i) {
        where.base[i] = t[i]->base;
        where.max[i] = t[i]->max;
    }
    const cschema::ndxdesc_t* nx = s.ndxat(nd);
    where.ndx = nx;
    for (int i = 0; i < nraw; ++i) {
        const cschema::segdesc_t* g = nx ? s.segat(nx->frseg + i) : nullptr;
        const cschema::coldesc_t* c = g ? s.colat(g->colno) : nullptr;
        where.seg[i] = g;
        where.col[i] = c;
        where.typ[i] = c ? s.typat(c->ty) : nullptr;
    }
    const cschema::coldesc_t* c = nx && nx->colno >= 0 ? s.colat(nx->colno) : nullptr;
    where.xcol = c;
    where.xtyp = c ? s.typat(c->ty) : nullptr;
}

bool cdataict::keycache_t::samenow(const cschema& s, int nd, int fastnow) noexcept {
    if (fast != fastnow) return false;
    const tabdesc_t* const t[4] = {&s.ndx, &s.seg, &s.col, &s.typ};
    // (A cache belongs to one index number: the same headers lead to the
    // same index entry.)
    bool headers = where.ndx != nullptr;
    // Checked before a kept address is read: if a table was moved or resized, the addresses in
    // where may no longer point at its entries.
    for (int i = 0; i < 4; ++i) headers = headers && t[i]->base == where.base[i] && t[i]->max == where.max[i];
    if (headers) {
        // The lookups of same() find these entries again as long as the
        // ones that lead to them are unchanged; any change answers false.
        bool eq = sameas(*where.ndx, ndx);
        for (int i = 0; eq && i < nraw; ++i) {
            const segsnap_t& r = raw[i];
            // A null address stands for an entry that was absent when located, and there is
            // nothing to compare for it.
            eq = (!where.seg[i] || sameas(*where.seg[i], r.seg)) &&
                 (!where.col[i] || sameas(*where.col[i], r.col)) &&
                 (!where.typ[i] || sameas(*where.typ[i], r.typ));
        }
        return eq && (!where.xcol || sameas(*where.xcol, xcol)) && (!where.xtyp || sameas(*where.xtyp, xtyp));
    }
    // The headers differ, so the entries are looked up afresh. If only their place changed, the
    // order and the key copy stay valid, and noting the new addresses lets the next call compare
    // in place again.
    if (!same(s, nd, fastnow)) return false;
    locate(s, nd);
    return true;
}

// The index entry must exist and pass fits(), as keyorder() checks beforehand: it is dereferenced
// here without a test, and raw has room for only kMaxSegs segments.
void cdataict::keycache_t::build(const cschema& s, int nd, int fastnow) noexcept {
    const cschema::ndxdesc_t* nx = s.ndxat(nd);
    // The key copy was laid out by the old segment order, so it goes before that order is
    // replaced. Clearing keysbad and uses lets searches earn a new copy.
    dropkeys();
    keysbad = false;
    uses = 0;
    fast = fastnow;
    ndx = *nx;
    // With frseg 5 and toseg 8 this gives 3, for entries 5, 6 and 7; an empty or reversed run
    // gives 0.
    nraw = nx->toseg > nx->frseg ? nx->toseg - nx->frseg : 0;
    for (int i = 0; i < nraw; ++i) {
        segsnap_t& r = raw[i];
        const cschema::segdesc_t* g = s.segat(nx->frseg + i);
        // This assignment also clears the bits of an earlier build. A segment found with its
        // column and type ends at 1 + 2 + 4 = 7.
        r.has = g ? 1 : 0;
        std::memset(&r.seg, 0, sizeof r.seg);
        if (g) r.seg = *g;
        takecol(s, g ? g->colno : -1, &r.col, &r.typ, &r.has);
    }
    xhas = 0;
    takecol(s, nx->colno, &xcol, &xtyp, &xhas);
    order.load(s, nd, fastnow != 0);
    x.load(s, nd, fastnow != 0);
    locate(s, nd);
    intargs = order.allint;
    for (int i = 0; intargs && i < order.nseg; ++i) {
        const int a = order.seg[i].keyoff;
        // The four bytes must lie inside both the index's key size and the key buffer that
        // findkeyargs packs into.
        intargs = a >= 0 && a + 4 <= nx->elsize && a + 4 <= kMaxKey;
        // Segments sharing key bytes cannot be given as independent integers. Offsets 0 and 4
        // pass, since 0 + 4 <= 4; offsets 0 and 2 overlap and turn intargs off.
        for (int j = 0; intargs && j < i; ++j)
            intargs = a + 4 <= order.seg[j].keyoff || order.seg[j].keyoff + 4 <= a;
    }
}

// Null means no order can be kept, not that the search fails: findkey then loads a temporary
// order, and findkeyargs packs the key. The dictionary owns the returned cache.
cdataict::keycache_t* cdataict::keyorder(int nd) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !keycache_t::fits(x)) return nullptr;
    if (!cache_) {
        // The trailing parentheses null every pointer, which marks each index as not yet cached.
        cache_ = new (std::nothrow) keycache_t*[static_cast<std::size_t>(ndxcnt_)]();
        if (!cache_) return nullptr;
        cachecnt_ = ndxcnt_;
    }
    // The array keeps the length it was allocated with, so a higher index number gets no cache
    // until dropcache() has run.
    if (nd >= cachecnt_) return nullptr;
    keycache_t*& k = cache_[nd];
    if (!k) {
        k = new (std::nothrow) keycache_t;
        if (!k) return nullptr;
    }
    // Under a seal the schema stays as it was: checked once.
    if (seal_ && k->trusted == sealid_ && k->fast == fast_) return k;
    // Either way the cache matches the schema afterwards; only then may the next line record the
    // seal.
    if (!k->samenow(*schema, nd, fast_)) k->build(*schema, nd, fast_);
    k->trusted = seal_ ? sealid_ : 0;
    return k;
}

// Pointers handed out by keyorder() end here. With cache_ null again, the next keyorder()
// allocates an array for the index count of that time.
void cdataict::dropcache() noexcept {
    for (int i = 0; cache_ && i < cachecnt_; ++i) delete cache_[i];
    delete[] cache_;
    cache_ = nullptr;
    cachecnt_ = 0;
}

}  // namespace crecol
