// cas::cbase: appending, finding, putting, deleting and packing entries.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "streams/cas.h"
#include "streams/gsort.h"

namespace cas {

namespace {
constexpr int kRec = 28;
constexpr int kKeyBuf = 2000;
constexpr int kMergeTail = 64;  // appended entries merged without a full sort

struct findctx {
    const char* key;
    int klen;
    int probed;
};

// A search in a store of at least this many records asks ahead for what
// its next probe reads (see find); a smaller store stays in the cache, and
// there the asking costs more than it saves. Ranges of at most kNearEnd
// records lie on a few cache lines and are not asked for.
constexpr int kAskAhead = 8192;
constexpr int kNearEnd = 8;

// Asks for record i and its key to be brought into the cache (the key when
// the record places it inside the used key area).
inline void wantprobe(const asentry* arr, const char* keys, int keyused, int i) noexcept {
    __builtin_prefetch(&arr[i].kseek);
    const int at = arr[i].kseek;
    if (at >= 0 && at < keyused) __builtin_prefetch(keys + at);
}

// Big-endian loads: comparing them as numbers compares the bytes in order,
// unsigned, as memcmp does.
inline std::uint64_t load_be64(const char* p) noexcept {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}
inline std::uint32_t load_be32(const char* p) noexcept {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap32(v);
}
template <class T>
inline int order3(T x, T y) noexcept {
    return x < y ? -1 : x > y ? 1 : 0;
}

// The hash index is built after this many searches since the last change,
// plus one for every kIndexEvery entries: the build touches every entry
// once, and so costs about as much as that many searches.
constexpr int kIndexAfter = 16;
constexpr int kIndexEvery = 16;

inline std::uint64_t load64(const char* p) noexcept {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline std::uint64_t mixword(std::uint64_t h, std::uint64_t w) noexcept {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
// A key's hash, by words (the last word overlaps the one before it, as in
// cmpkey); its low bits place the key, bits 32 to 47 tag its slot.
inline std::uint64_t keyhash(const char* p, int len) noexcept {
    std::uint64_t h = 0xC2B2AE3D27D4EB4Full ^ static_cast<std::uint64_t>(len);
    if (len >= 8) {
        int i = 0;
        for (; i + 8 <= len; i += 8) h = mixword(h, load64(p + i));
        if (i < len) h = mixword(h, load64(p + len - 8));
    } else if (len > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, static_cast<std::size_t>(len));
        h = mixword(h, w);
    }
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}
inline std::uint32_t slottag(std::uint64_t h) noexcept {
    return static_cast<std::uint32_t>(h >> 16) & 0xFFFF0000u;
}
}  // namespace

// Sort callbacks over the entry indexes (user = the store; mode 0 key
// order, 1 key seek, 2 data seek). With `arr` set the records lie in memory
// and are compared and moved in place, and `keys` (when set) is the key
// area's address; otherwise every access goes through the i/o objects. Both
// give the sort the same answers, so the result is the same.
struct cassort {
    cbase* s;
    int mode;
    asentry* arr = nullptr;
    const char* keys = nullptr;

    static int order(cassort* c, const asentry& a, const asentry& b) noexcept {
        if (c->mode == 1) return a.kseek < b.kseek ? -1 : a.kseek > b.kseek;
        if (c->mode == 2) return a.dseek < b.dseek ? -1 : a.dseek > b.dseek;
        return c->s->entrykeyorder(a, b, c->keys);
    }
    static int cmp(void* user, int a, int b, int) {
        cassort* c = static_cast<cassort*>(user);
        asentry ea{}, eb{};
        c->s->getentry(&ea, a);
        c->s->getentry(&eb, b);
        return order(c, ea, eb);
    }
    static int xch(void* user, int a, int b, int) {
        cassort* c = static_cast<cassort*>(user);
        return c->s->dir_->swap(a * kRec, b * kRec, kRec);
    }
    static int rot(void* user, int x, int y, int z, int) {
        cassort* c = static_cast<cassort*>(user);
        return c->s->dir_->rotate(x * kRec, y * kRec, z * kRec, kRec);
    }
    static int dcmp(void* user, int a, int b, int) {
        cassort* c = static_cast<cassort*>(user);
        return order(c, c->arr[a], c->arr[b]);
    }
    static int dxch(void* user, int a, int b, int) {
        asentry* v = static_cast<cassort*>(user)->arr;
        const asentry t = v[a];
        v[a] = v[b];
        v[b] = t;
        return 0;
    }
    static int drot(void* user, int x, int y, int z, int) {
        asentry* v = static_cast<cassort*>(user)->arr;
        const asentry t = v[x];
        v[x] = v[y];
        v[y] = v[z];
        v[z] = t;
        return 0;
    }
};

int cbase::cmpkey(const char* a, const char* b, int len) noexcept {
    // The sign of memcmp, by words: keys are short, and a call of memcmp
    // costs more than comparing them here. The last word of a key that is
    // not a multiple of the word size overlaps the one before it; the bytes
    // they share are equal by then.
    if (len >= 8) {
        int i = 0;
        for (; i + 8 <= len; i += 8) {
            const std::uint64_t x = load_be64(a + i), y = load_be64(b + i);
            if (x != y) return x < y ? -1 : 1;
        }
        return i == len ? 0 : order3(load_be64(a + len - 8), load_be64(b + len - 8));
    }
    if (len >= 4) {
        const int c = order3(load_be32(a), load_be32(b));
        return c ? c : order3(load_be32(a + len - 4), load_be32(b + len - 4));
    }
    for (int i = 0; i < len; ++i) {
        const int c = order3(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
        if (c) return c;
    }
    return 0;
}

cbase::~cbase() { releaseareas(); }

void cbase::releaseareas() noexcept {
    if (!created_) return;
    if (dir_) dir_->release();
    if (key_) key_->release();
    if (dat_) dat_->release();
    created_ = 0;
}

asentry* cbase::entries() noexcept {
    char* p = nullptr;
    if (dirused_ <= 0 || asioloc(dir_, &p, nullptr, 0, dirused_ * kRec) != 0 || !p) return nullptr;
    if (reinterpret_cast<std::uintptr_t>(p) % alignof(asentry)) return nullptr;
    return reinterpret_cast<asentry*>(p);
}

const char* cbase::keyaddr(const asentry& e, char* buf, int bufsize) noexcept {
    char* p = nullptr;
    if (putkey(&p, e.kused <= bufsize ? buf : nullptr, e.kseek, e.kused) != 0) return nullptr;
    return p;
}

const char* cbase::keybase() noexcept {
    // A medium that points into itself keeps its bytes in one piece, so the
    // address of the whole used area gives every key's address.
    char* p = nullptr;
    if (asioloc(key_, &p, nullptr, 0, keyused_) != 0) return nullptr;
    return p;
}

// Inline: the searches and sorts call it at every step.
inline const char* cbase::keyat(const asentry& e, const char* keys, char* buf) noexcept {
    if (keys && e.kseek >= 0 && e.kused >= 0 && e.kseek <= keyused_ - e.kused) return keys + e.kseek;
    return keyaddr(e, buf, kKeyBuf);
}

int cbase::comparekey(const asentry& e, const char* key, int klen) noexcept {
    int c = cmplen(klen, e.kused);
    if (c) return c;
    char buf[kKeyBuf];
    const char* k = keyaddr(e, buf, kKeyBuf);
    if (!k) return 1;
    return cmpkey(key, k, klen);
}

int cbase::entrykeyorder(const asentry& a, const asentry& b, const char* keys) noexcept {
    int c = cmplen(a.kused, b.kused);
    if (c) return c;
    char ba[kKeyBuf], bb[kKeyBuf];
    const char* ka = keyat(a, keys, ba);
    const char* kb = keyat(b, keys, bb);
    if (ka && kb) {
        c = cmpkey(ka, kb, a.kused);
        if (c) return c;
    }
    // Equal keys: the newer entry (larger ticket) first.
    return a.ticket > b.ticket ? -1 : a.ticket < b.ticket ? 1 : 0;
}

int cbase::mergetail(asentry* arr, const char* keys, int* placed) noexcept {
    // Sorted prefix and a few appended entries: sort the tail, then insert
    // its entries from the back, each after the last prefix entry that does
    // not sort after it (a binary search and one move), O(n) instead of a
    // full sort. placed receives the tail's final positions, ascending.
    const int n = dirused_, t = n - sorted_;
    cassort ctx{this, 0, arr, keys};
    asentry tail[kMergeTail];
    std::memcpy(tail, arr + sorted_, sizeof(asentry) * static_cast<std::size_t>(t));
    for (int i = 1; i < t; ++i) {
        asentry x = tail[i];
        int j = i - 1;
        while (j >= 0 && cassort::order(&ctx, x, tail[j]) < 0) {
            tail[j + 1] = tail[j];
            --j;
        }
        tail[j + 1] = x;
    }
    int end = sorted_;  // prefix entries [0, end) not yet moved
    for (int j = t - 1; j >= 0; --j) {
        int lo = 0, hi = end;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (cassort::order(&ctx, arr[mid], tail[j]) > 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        // Prefix entries [lo, end) sort after tail[j]: they move up by j + 1.
        if (end > lo)
            std::memmove(arr + lo + j + 1, arr + lo, sizeof(asentry) * static_cast<std::size_t>(end - lo));
        arr[lo + j] = tail[j];
        if (placed) placed[j] = lo + j;
        end = lo;
    }
    return t;
}

int cbase::sortby(int mode, int* placed, int* nplaced) noexcept {
    dropindex();
    if (nplaced) *nplaced = -1;
    int n = dirused_;
    if (n < 2) return 0;
    asentry* arr = entries();
    if (arr && mode == 0 && sorted_ > 0 && sorted_ < n && n - sorted_ <= kMergeTail) {
        const int t = mergetail(arr, keybase(), placed);
        if (nplaced) *nplaced = t;
        return 0;
    }
    if (arr) {
        cassort ctx{this, mode, arr, mode == 0 ? keybase() : nullptr};
        return gsort(&ctx, 0, n, 1, cassort::dcmp, cassort::dxch, cassort::drot);
    }
    cassort ctx{this, mode};
    return gsort(&ctx, 0, n, 1, cassort::cmp, cassort::xch, cassort::rot);
}

int cbase::sortkeys() noexcept { return sortby(0); }

int cbase::sortkeyseek() noexcept {
    sortby(1);
    dirty_ = 1;
    sorted_ = 0;
    return 0;
}

int cbase::sortdatseek() noexcept {
    sortby(2);
    dirty_ = 1;
    sorted_ = 0;
    return 0;
}

int cbase::pack() noexcept {
    if (!dirty_) return 0;
    int placed[kMergeTail];
    int nplaced = -1;
    sortby(0, placed, &nplaced);
    int n = dirused_, kept = 0;
    asentry* arr = entries();
    if (arr) {
        // Records in memory. An entry is dropped when its key equals the
        // previous entry's (an older entry of the same key) or when it has no
        // data (the newest is deleted: the key goes). After a merge only the
        // pairs next to a merged entry can hold equal keys, since the prefix
        // had no repeats; after a full sort every pair is compared.
        const char* keys = keybase();
        auto samekey = [&](int i) {
            const asentry& a = arr[i - 1];
            const asentry& b = arr[i];
            if (cmplen(a.kused, b.kused) != 0) return false;
            char ba[kKeyBuf], bb[kKeyBuf];
            const char* ka = keyat(a, keys, ba);
            const char* kb = keyat(b, keys, bb);
            return ka && kb && cmpkey(ka, kb, b.kused) == 0;
        };
        int check[2 * kMergeTail];
        int nc = 0;
        if (nplaced >= 0) {
            for (int j = 0; j < nplaced; ++j)
                for (int i : {placed[j], placed[j] + 1})
                    if (i > 0 && i < n && (nc == 0 || check[nc - 1] < i)) check[nc++] = i;
        }
        int at = 0;  // next index in check
        for (int i = 0; i < n; ++i) {
            bool same;
            if (nplaced < 0) {
                same = i > 0 && samekey(i);
            } else {
                same = at < nc && check[at] == i;
                if (same) {
                    ++at;
                    same = samekey(i);
                }
            }
            if (same || arr[i].dseek < 0) continue;
            if (kept != i) arr[kept] = arr[i];
            arr[kept].ticket = kept;
            ++kept;
        }
        dirused_ = kept;
        if (dir_) dir_->truncate(kept * kRec);
        ticket_ = kept;
        dirty_ = 0;
        sorted_ = kept;
        return 0;
    }
    asentry prev{}, cur{};
    bool haveprev = false;
    for (int i = 0; i < n; ++i) {
        if (getentry(&cur, i) != 0) break;
        bool same = haveprev && cmplen(prev.kused, cur.kused) == 0 && [&] {
            char ba[kKeyBuf], bb[kKeyBuf];
            const char* ka = keyaddr(prev, ba, kKeyBuf);
            const char* kb = keyaddr(cur, bb, kKeyBuf);
            return ka && kb && cmpkey(ka, kb, cur.kused) == 0;
        }();
        prev = cur;
        haveprev = true;
        if (same) continue;           // an older entry of the same key
        if (cur.dseek < 0) continue;  // the newest is deleted: drop the key
        if (kept != i) setentry(kept, &cur);
        ++kept;
    }
    dirused_ = kept;
    if (dir_) dir_->truncate(kept * kRec);
    for (int i = 0; i < kept; ++i) {
        if (getentry(&cur, i) == 0) {
            cur.ticket = i;
            setentry(i, &cur);
        }
    }
    ticket_ = kept;
    dirty_ = 0;
    sorted_ = kept;
    return 0;
}

int cbase::putentry(asentry** out, asentry* buf, int index) noexcept {
    if (index < 0) return -1;
    char* p = nullptr;
    if (asioloc(dir_, &p, buf, index * kRec, kRec) != 0 || !p) return -1;
    if (buf && p != reinterpret_cast<char*>(buf)) std::memcpy(buf, p, kRec);
    if (out) {
        bool aligned = reinterpret_cast<std::uintptr_t>(p) % alignof(asentry) == 0;
        *out = aligned ? reinterpret_cast<asentry*>(p) : buf;
    }
    return 0;
}

int cbase::getentry(asentry* e, int index) noexcept {
    if (!e || index < 0) return -1;
    return asioread(dir_, e, index * kRec, kRec);
}

int cbase::setentry(int index, const asentry* e) noexcept {
    if (!e || index < 0) return -1;
    return asiowrite(dir_, index * kRec, e, kRec);
}

int cbase::addentry(int* idx, const asentry* e) noexcept {
    if (setentry(dirused_, e) != 0) {
        if (idx) *idx = -1;
        return -1;
    }
    if (idx) *idx = dirused_;
    dropindex();
    return dirused_++;
}

int cbase::writeblock(cio* io, int* used, int pos, const void* bytes, int len, std::int32_t* seek,
                      std::int32_t* usedf, std::int32_t* size) noexcept {
    if (len < 0 || (!bytes && len > 0) || pos < 0) return -1;
    int pad = aspad(nullptr, len);
    long long end = static_cast<long long>(pos) + len + pad;
    if (end > 0x7FFFFFFF || !io || io->check(pos, static_cast<int>(end)) != 0) return -1;
    if (len > 0 && asiowrite(io, pos, bytes, len) != 0) return -1;
    if (pad && asiowrite(io, pos + len, "|||", pad) != 0) return -1;
    *seek = pos;
    *usedf = len;
    *size = len + pad;
    if (end > *used) *used = static_cast<int>(end);
    return 0;
}

int cbase::addkey(int pos, asentry* e, const void* bytes, int len) noexcept {
    if (!e) return -1;
    return writeblock(key_, &keyused_, pos, bytes, len, &e->kseek, &e->kused, &e->ksize);
}

int cbase::adddat(int pos, asentry* e, const void* bytes, int len) noexcept {
    if (!e) return -1;
    return writeblock(dat_, &datused_, pos, bytes, len, &e->dseek, &e->dused, &e->dsize);
}

int cbase::addkey(asentry* e, const void* bytes, int len) noexcept {
    int pos = keyused_;
    return addkey(pos, e, bytes, len) == 0 ? pos : -1;
}

int cbase::adddat(asentry* e, const void* bytes, int len) noexcept {
    int pos = datused_;
    return adddat(pos, e, bytes, len) == 0 ? pos : -1;
}

int cbase::clear() noexcept {
    if (!created_) {
        if (dir_) dir_->create();
        if (key_) key_->create();
        if (dat_) dat_->create();
        created_ = 1;
    }
    dirused_ = keyused_ = datused_ = 0;
    dropindex();
    if (dir_) dir_->truncate(0);
    if (key_) key_->truncate(0);
    if (dat_) dat_->truncate(0);
    ticket_ = 0;
    dirty_ = 0;
    sorted_ = 0;
    return 0;
}

int cbase::append(const void* key, int klen, const void* data, int dlen) noexcept {
    if (!key || klen < 0 || dlen < 0 || (!data && dlen > 0)) return -1;
    asentry e{};
    e.ticket = newticket();
    if (!created_) {
        if (dir_) dir_->create();
        if (key_) key_->create();
        if (dat_) dat_->create();
        created_ = 1;
    }
    if (adddat(&e, data, dlen) < 0 || addkey(&e, key, klen) < 0 || addentry(nullptr, &e) < 0) return -1;
    dirty_ = 1;
    return 0;
}

int cbase::appendnil(const void* key, int klen) noexcept {
    if (!key || klen < 0) return -1;
    asentry e{};
    e.ticket = newticket();
    if (!created_) {
        if (dir_) dir_->create();
        if (key_) key_->create();
        if (dat_) dat_->create();
        created_ = 1;
    }
    e.dseek = -1;
    if (addkey(&e, key, klen) < 0 || addentry(nullptr, &e) < 0) return -1;
    dirty_ = 1;
    return 0;
}

int cbase::appendst(const char* key, const char* value) noexcept {
    if (!key || !value) return -1;
    return append(key, static_cast<int>(std::strlen(key)) + 1, value,
                  static_cast<int>(std::strlen(value)) + 1);
}

namespace {
int findcmp(cbase* store, const void* context, int pos) {
    findctx* c = static_cast<findctx*>(const_cast<void*>(context));
    c->probed = pos;
    asentry e{};
    if (store->getentry(&e, pos) != 0) return -1;
    return store->cmplen(c->klen, e.kused) ? store->cmplen(c->klen, e.kused) : [&] {
        char* k = nullptr;
        char buf[kKeyBuf];
        if (store->putkey(&k, e.kused <= kKeyBuf ? buf : nullptr, e.kseek, e.kused) != 0 || !k) return 1;
        return store->cmpkey(c->key, k, c->klen);
    }();
}
}  // namespace

int cbase::find(int* idx, asentry** out, asentry* buf, const void* key, int klen) noexcept {
    if (dirty_) pack();
    findctx c{static_cast<const char*>(key), klen, -1};
    int r = -1;
    const asentry* arr = key && klen >= 0 ? entries() : nullptr;
    const char* keys = arr ? keybase() : nullptr;
    if (arr && keys && hix_) {
        if (!hixbuilt_ && ++hixfinds_ >= kIndexAfter + dirused_ / kIndexEvery) buildindex(arr, keys);
        if (hixbuilt_) r = indexfind(arr, keys, c.key, klen);
        if (r >= 0) c.probed = r;
    }
    if (r >= 0) {
        // Found by the index.
    } else if (arr && keys) {
        // Records and keys in memory: the same search as asbsearch with
        // findcmp, without copying each probed record out. In a large store
        // a probe past the first levels misses the cache for its record and
        // then for its key, one after the other; so each probe asks for the
        // records and keys of both possible next probes, which then arrive
        // while it compares its own key.
        const bool ahead = dirused_ >= kAskAhead;
        int lo = 0, hi = dirused_;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (ahead && hi - lo > kNearEnd) {
                wantprobe(arr, keys, keyused_, lo + (mid - lo) / 2);
                wantprobe(arr, keys, keyused_, mid + 1 + (hi - mid - 1) / 2);
            }
            c.probed = mid;
            const asentry& e = arr[mid];
            int cmp = cmplen(klen, e.kused);
            if (cmp == 0) {
                char kb[kKeyBuf];
                const char* k = keyat(e, keys, kb);
                cmp = k ? cmpkey(c.key, k, klen) : 1;
            }
            if (cmp < 0) {
                hi = mid;
            } else if (cmp > 0) {
                lo = mid + 1;
            } else {
                r = mid;
                break;
            }
        }
    } else if (key && klen >= 0) {
        asbsearch(&r, &c, this, 0, dirused_, 1, findcmp, -1);
    }
    // The last probed record stays in the caller's address and buffer.
    if (c.probed >= 0) putentry(out, buf, c.probed);
    if (idx) *idx = r;
    return r;
}

void cbase::buildindex(const asentry* arr, const char* keys) noexcept {
    // As many slots as the entries need (at least 1.5 slots an entry), so a
    // search meets an empty slot soon, and a small store in a large area
    // clears only a little of it.
    const int want = asindexslots(dirused_ > 0 ? dirused_ : 1);
    if (!hix_ || want <= 0 || want > hixcap_) return;
    hixused_ = want;
    const std::uint32_t mask = static_cast<std::uint32_t>(want - 1);
    std::memset(hix_, 0, sizeof(std::uint32_t) * static_cast<std::size_t>(want));
    for (int i = 0; i < dirused_; ++i) {
        const asentry& e = arr[i];
        // A key outside the used area is left out: the binary search finds it.
        if (e.kseek < 0 || e.kused < 0 || e.kseek > keyused_ - e.kused) continue;
        const std::uint64_t h = keyhash(keys + e.kseek, e.kused);
        std::uint32_t at = static_cast<std::uint32_t>(h) & mask;
        while (hix_[at]) at = (at + 1) & mask;
        hix_[at] = slottag(h) | static_cast<std::uint32_t>(i + 1);
    }
    hixbuilt_ = true;
}

int cbase::indexfind(const asentry* arr, const char* keys, const char* key, int klen) noexcept {
    const std::uint64_t h = keyhash(key, klen);
    const std::uint32_t mask = static_cast<std::uint32_t>(hixused_ - 1), tag = slottag(h);
    std::uint32_t at = static_cast<std::uint32_t>(h) & mask;
    for (int n = 0; n < hixused_; ++n, at = (at + 1) & mask) {
        const std::uint32_t slot = hix_[at];
        if (!slot) return -1;
        if ((slot & 0xFFFF0000u) != tag) continue;
        const int i = static_cast<int>(slot & 0xFFFFu) - 1;
        if (i >= dirused_) continue;
        const asentry& e = arr[i];
        if (e.kused == klen && e.kseek >= 0 && e.kseek <= keyused_ - klen &&
            std::memcmp(keys + e.kseek, key, static_cast<std::size_t>(klen)) == 0)
            return i;
    }
    return -1;
}

int cbase::findst(const char* key) noexcept {
    if (!key) return -1;
    return find(nullptr, nullptr, nullptr, key, static_cast<int>(std::strlen(key)) + 1);
}

int cbase::putonce(const void* key, int klen, const void* data, int dlen, int* flags) noexcept {
    asentry rec{};
    int i = find(nullptr, nullptr, &rec, key, klen);
    if (i < 0) {
        if (append(key, klen, data, dlen) == 0) {
            pack();
            return 0;
        }
        *flags |= 7;
        return -1;
    }
    // An entry without a data position (deleted) takes the append path,
    // whatever the length: there is nothing to rewrite in place.
    if (rec.dseek >= 0 && dlen <= rec.dsize) {
        rec.ticket = newticket();
        if (adddat(rec.dseek, &rec, data, dlen) != 0) return -1;
        return setentry(i, &rec);
    }
    if (adddat(&rec, data, dlen) < 0) {
        *flags |= 1;
        return -1;
    }
    return setentry(i, &rec);
}

int cbase::put(const void* key, int klen, const void* data, int dlen) noexcept {
    if (!key || klen < 0 || dlen < 0 || (!data && dlen > 0)) return -1;
    int flags = 0;
    if (putonce(key, klen, data, dlen, &flags) == 0) return 0;
    if (flags) compact(flags);
    flags = 0;
    return putonce(key, klen, data, dlen, &flags);
}

int cbase::putst(const char* key, const char* value) noexcept {
    if (!key || !value) return -1;
    return put(key, static_cast<int>(std::strlen(key)) + 1, value, static_cast<int>(std::strlen(value)) + 1);
}

int cbase::get(void* buf, int* outlen, int max, const void* key, int klen) noexcept {
    asentry rec{};
    if (find(nullptr, nullptr, &rec, key, klen) < 0 || rec.dseek < 0) return -1;
    int n = rec.dused;
    if (max >= 0 && n >= max) n = max;
    if (n > 0 && (!buf || getdat(buf, rec.dseek, n) != 0)) return -1;
    if (outlen) *outlen = n;
    return 0;
}

int cbase::get(void* buf, int* outlen, int max, const char* key) noexcept {
    if (!key) return -1;
    return get(buf, outlen, max, key, static_cast<int>(std::strlen(key)) + 1);
}

int cbase::getst(char* buf, const char* key) noexcept { return get(buf, nullptr, -1, key); }

int cbase::getst(const char* key, char* buf, int size) noexcept {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    int n = 0;
    if (get(buf, &n, size - 1, key) != 0) return -1;
    buf[n] = 0;
    return 0;
}

int cbase::del(const void* key, int klen) noexcept {
    asentry rec{};
    int i = find(nullptr, nullptr, &rec, key, klen);
    if (i < 0 || rec.dseek < 0) return -1;
    rec.ticket = newticket();
    rec.dseek = -1;
    rec.dused = rec.dsize = 0;
    return setentry(i, &rec);
}

int cbase::delst(const char* key) noexcept {
    if (!key) return -1;
    return del(key, static_cast<int>(std::strlen(key)) + 1);
}

int cbase::compactarea(bool keys) noexcept {
    sortby(keys ? 1 : 2);
    cio* io = keys ? key_ : dat_;
    int pos = 0;
    asentry e{};
    for (int i = 0; i < dirused_; ++i) {
        if (getentry(&e, i) != 0) return -1;
        std::int32_t& seek = keys ? e.kseek : e.dseek;
        std::int32_t size = keys ? e.ksize : e.dsize;
        if (!keys && seek < 0) continue;
        if (seek != pos && size > 0 && io->copy(pos, seek, size) != 0) return -1;
        seek = pos;
        setentry(i, &e);
        pos += size;
    }
    (keys ? keyused_ : datused_) = pos;
    if (io) io->truncate(pos);
    dirty_ = 1;
    sorted_ = 0;
    return 0;
}

int cbase::compactkeys() noexcept { return compactarea(true); }
int cbase::compactdats() noexcept { return compactarea(false); }

int cbase::compact(int flags) noexcept {
    if (flags & 2) compactkeys();
    if (flags & 1) compactdats();
    if ((flags & 7) && dirty_) pack();
    return 0;
}

int cbase::autocompact(int threshold, int scale) noexcept {
    int flags = 0;
    if (key_ && key_->measure(keyused_, scale) >= threshold) flags |= 2;
    if (dat_ && dat_->measure(datused_, scale) >= threshold) flags |= 1;
    if (dir_ && dir_->measure(dirused_ * kRec, scale) >= threshold) flags |= 4;
    return compact(flags);
}

void* cbase::walk(int first, int last, walkproc cb, void* user) noexcept {
    if (!cb) return user;
    if (dirty_) pack();
    void* ans = cb(user, this, 0, -1, nullptr, 0, nullptr, 0);
    if (ans != user) return ans;
    if (first < 0) first = 0;
    if (last < 0 || last > dirused_) last = dirused_;
    int visited = 0;
    for (int i = first; i < last; ++i) {
        asentry e{};
        if (getentry(&e, i) != 0) break;
        char* k = nullptr;
        char* d = nullptr;
        if (putkey(&k, nullptr, e.kseek, e.kused) != 0) k = nullptr;
        if (e.dseek < 0 || putdat(&d, nullptr, e.dseek, e.dused) != 0) d = nullptr;
        ans = cb(user, this, 1, i, k, k ? e.kused : 0, d, d ? e.dused : 0);
        ++visited;
        if (ans != user) return ans;
    }
    return cb(user, this, 2, visited, nullptr, 0, nullptr, 0);
}

}  // namespace cas
