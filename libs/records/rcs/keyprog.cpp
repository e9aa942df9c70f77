// The key program: compiling, the comparison, and the keyed sort.
#include "rcs/keyprog.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "fields/fvrec.h"
#include "rcs/keymove.h"
#include "rcs/memrecs.h"
#include "streams/gsortcore.h"
#include "streams/gsortkeys.h"
#include "textutil/ascii.h"
#include "textutil/numscan.h"
#include "values/kv.h"

namespace crcs {
namespace {

// Kind numbers of the weight letters (U, W and M name no kind of a cell).
int letterkind(char c) noexcept {
    switch (c) {
    case 'X': return KV_KNA;
    case '~': return KV_KNU;
    case 'E': return KV_KER;
    case 'N': return KV_KSN;
    case 'R': return KV_KSR;
    case 'A': return KV_KPD;
    case 'F': return KV_KPC;
    case 'D': return KV_KDA;
    case 'S': return KV_KST;
    case 'U': return KV_KMB;
    case 'W': return KV_KNN;
    case 'M': return KV_KNP;
    default: return 0;
    }
}

bool startsnumber(const char* p) noexcept {
    if (tu::isdigit(static_cast<unsigned char>(*p))) return true;
    return (*p == '-' || *p == '+') && tu::isdigit(static_cast<unsigned char>(p[1]));
}

}  // namespace

int keyprog::compile(const char* text) noexcept {
    nitems = 0;
    for (auto& w : weight) w = 0;
    if (!text) return 0;
    const char* p = text;
    auto add = [this](op code, std::int32_t n) {
        if (nitems < kMaxItems) items[nitems++] = {code, n};
    };
    auto number = [&p]() {
        char* cur = const_cast<char*>(p);
        const std::int32_t v = cursorint(&cur);
        p = cur;
        return v;
    };
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        if ((std::strncmp(p, "rdel", 4) == 0 || std::strncmp(p, "cdel", 4) == 0) &&
            !tu::isalpha(static_cast<unsigned char>(p[4]))) {
            const op code = *p == 'r' ? RDEL : CDEL;
            p += 4;
            add(code, number());
        } else if (*p == '+') {
            ++p;
            add(PLUS, 0);
        } else if (*p == '-') {
            ++p;
            add(MINUS, 0);
        } else if (*p == '?') {
            ++p;
            add(CMP, 0);
        } else if (*p == '*' && startsnumber(p + 1)) {
            ++p;
            const std::int32_t w = number();
            for (int k = 1; k <= 12; ++k) weight[k] = w;
        } else if (letterkind(*p) && startsnumber(p + 1)) {
            const int k = letterkind(*p);
            ++p;
            weight[k] = number();
        } else {
            break;
        }
    }
    return 0;
}

int keyprog::compare(void* data, cbase* table, csort* s, int r1, int c1, int r2, int c2) {
    const auto* prog = static_cast<const keyprog*>(data);
    int dir = 1;
    for (int i = 0; i < prog->nitems; ++i) {
        const item& it = prog->items[i];
        switch (it.code) {
        case RDEL: s->rdel = it.n; break;
        case CDEL: s->cdel = it.n; break;
        case PLUS: dir = 1; break;
        case MINUS: dir = -1; break;
        case CMP: {
            ckv::kv_t a, b;
            table->getcell(&a, r1 + s->rdel, c1 + s->cdel);
            table->getcell(&b, r2 + s->rdel, c2 + s->cdel);
            const long long w =
                (static_cast<long long>(prog->kindweight(a.kind)) - prog->kindweight(b.kind)) * dir;
            if (w) return w < 0 ? -1 : 1;
            const int k = chfvkv::kvcmp(&a, &b) * dir;
            if (k) return k;
            break;
        }
        }
    }
    return 0;
}

namespace {

// One extracted key cell.
struct keycell {
    std::int32_t kind;
    std::int32_t weight;
    union {
        std::int32_t i;
        double d;
        std::uintptr_t p;
        std::size_t text;  // offset into the text arena
    };
};

struct keyed {
    int nkeys = 0;
    int dir[keyprog::kMaxItems];
    std::vector<keycell> cells;  // element-major: element e, key k at e * nkeys + k
    std::vector<char> arena;
    std::vector<int> perm;
};

template <class T>
int sign3(T a, T b) noexcept {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int cellcmp(const keyed& K, const keycell& a, const keycell& b) noexcept {
    if (a.weight != b.weight) return a.weight < b.weight ? -1 : 1;
    if (a.kind != b.kind) return 0;
    switch (a.kind) {
    case KV_KSN:
    case KV_KDA: return sign3(a.i, b.i);
    case KV_KSR: return sign3(a.d, b.d);
    case KV_KPD:
    case KV_KPC: return sign3(a.p, b.p);
    case KV_KST: {
        const int c = std::strcmp(K.arena.data() + a.text, K.arena.data() + b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: return 0;
    }
}

// The sort runs over an array of entries, each the element number with its
// key or what stands for it, through gsortcore: the same comparisons and
// exchanges as gsort over the elements, so the order (ties included) is the
// one the plain engine gives, without a call through a pointer per step.
template <class E, class Cmp>
struct entops {
    E* e;
    Cmp cmp;
    int compare(std::int64_t i, std::int64_t j) const noexcept { return cmp(e[i], e[j]); }
    void exchange(std::int64_t i, std::int64_t j) const noexcept { std::swap(e[i], e[j]); }
    void rotate(std::int64_t x, std::int64_t y, std::int64_t z) const noexcept {
        const E t = e[x];
        e[x] = e[y];
        e[y] = e[z];
        e[z] = t;
    }
    void reached(int) const noexcept {}
};

// Sorts the entries and leaves in perm the element at each position.
template <class E, class Cmp>
void sortentries(std::vector<E>& v, Cmp cmp, std::vector<int>& perm) {
    const entops<E, Cmp> ops{v.data(), cmp};
    gsortcore<entops<E, Cmp>>{ops}.sort(0, static_cast<std::int64_t>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) perm[i] = v[i].idx;
}

template <class T>
struct keyent {
    T key;
    std::int32_t idx;
};

// A text key: its first 8 bytes up to the zero byte, big-endian (compared
// as strcmp compares them), and the text for the rest.
struct textent {
    std::uint64_t head;
    const char* text;
    std::int32_t idx;
    std::int32_t ended;  // the text ends within the head
};

textent maketext(const char* t, std::int32_t idx) noexcept {
    textent e{0, t, idx, 0};
    int n = 0;
    while (n < 8 && t[n]) ++n;
    for (int i = 0; i < 8; ++i) e.head = (e.head << 8) | (i < n ? static_cast<unsigned char>(t[i]) : 0u);
    e.ended = n < 8;
    return e;
}

int textcmp(const textent& a, const textent& b) noexcept {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.ended) return 0;  // equal heads: both ended at the same byte
    const int c = std::strcmp(a.text + 8, b.text + 8);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The order of the elements: one key of a single kind gets entries that
// carry the key; anything else compares the extracted cells.
void order(keyed& K) {
    const std::size_t n = K.perm.size();
    const int d = K.dir[0];
    int kind = K.nkeys == 1 ? K.cells[0].kind : 0;
    for (std::size_t e = 1; e < n && kind; ++e)
        if (K.cells[e].kind != kind) kind = 0;
    switch (kind) {
    case KV_KSN:
    case KV_KDA: {
        // Descending: ~key orders the keys the other way round, with the
        // same ties.
        const std::int32_t flip = d < 0 ? -1 : 0;
        std::vector<keyent<std::int32_t>> v(n);
        for (std::size_t e = 0; e < n; ++e) v[e] = {K.cells[e].i ^ flip, static_cast<std::int32_t>(e)};
        gsortkeys<keyent<std::int32_t>>::sort(v.data(), 0, static_cast<std::int64_t>(n));
        for (std::size_t i = 0; i < n; ++i) K.perm[i] = v[i].idx;
        return;
    }
    case KV_KSR: {
        std::vector<keyent<double>> v(n);
        for (std::size_t e = 0; e < n; ++e) v[e] = {K.cells[e].d, static_cast<std::int32_t>(e)};
        sortentries(
            v, [d](const keyent<double>& a, const keyent<double>& b) { return sign3(a.key, b.key) * d; },
            K.perm);
        return;
    }
    case KV_KST: {
        std::vector<textent> v(n);
        const char* arena = K.arena.data();
        for (std::size_t e = 0; e < n; ++e)
            v[e] = maketext(arena + K.cells[e].text, static_cast<std::int32_t>(e));
        sortentries(
            v, [d](const textent& a, const textent& b) { return textcmp(a, b) * d; }, K.perm);
        return;
    }
    default: break;
    }
    std::vector<keyent<char>> v(n);
    for (std::size_t e = 0; e < n; ++e) v[e] = {0, static_cast<std::int32_t>(e)};
    const keyed* k = &K;
    sortentries(
        v,
        [k](const keyent<char>& a, const keyent<char>& b) {
            const keycell* x = &k->cells[static_cast<std::size_t>(a.idx) * k->nkeys];
            const keycell* y = &k->cells[static_cast<std::size_t>(b.idx) * k->nkeys];
            for (int i = 0; i < k->nkeys; ++i) {
                const int c = cellcmp(*k, x[i], y[i]);
                if (c) return c * k->dir[i];
            }
            return 0;
        },
        K.perm);
}

// Fills the key cells; false when a key cell's place depends on an earlier
// comparison (an offset not set before its "?") or a text is not 1-byte.
bool extract(keyed& K, csort& s, const keyprog& prog, int rdel[], int cdel[]) {
    const int n = s.count();
    K.cells.resize(static_cast<std::size_t>(n) * K.nkeys);
    K.perm.resize(static_cast<std::size_t>(n));
    K.arena.reserve(static_cast<std::size_t>(n) * 8);
    for (int e = 0; e < n; ++e) {
        K.perm[static_cast<std::size_t>(e)] = e;
        int r, c;
        place(s, e, &r, &c);
        for (int k = 0; k < K.nkeys; ++k) {
            ckv::kv_t v;
            s.table->getcell(&v, r + rdel[k], c + cdel[k]);
            keycell& kc = K.cells[static_cast<std::size_t>(e) * K.nkeys + k];
            kc.kind = v.kind;
            kc.weight = prog.kindweight(v.kind);
            kc.p = 0;
            switch (v.kind) {
            case KV_KSN: kc.i = v.payload.sn; break;
            case KV_KDA: kc.i = v.payload.da; break;
            case KV_KSR: kc.d = v.payload.sr; break;
            case KV_KPD: kc.p = reinterpret_cast<std::uintptr_t>(v.payload.pd); break;
            case KV_KPC: kc.p = reinterpret_cast<std::uintptr_t>(v.payload.pc); break;
            case KV_KST: {
                const auto* chars = static_cast<const char*>(v.payload.st.chars);
                const int len = chars && v.payload.st.length > 0 ? v.payload.st.length : 0;
                kc.text = K.arena.size();
                K.arena.insert(K.arena.end(), chars, chars + len);
                K.arena.push_back(0);
                break;
            }
            default: break;
            }
        }
    }
    return true;
}

// One key whose cells are all whole numbers of one kind (SN or DA, the kind
// of the first cell): the entries are filled straight from the cells, from
// the records themselves in a memory store. False when a cell of another
// kind (or one that cannot be read) turns up.
bool intkeys(csort& s, int rd, int cd, std::int32_t flip, std::vector<keyent<std::int32_t>>& v) {
    const int n = s.count();
    cbase* t = s.table;
    v.clear();
    v.reserve(static_cast<std::size_t>(n));
    const memrecs recs(t->fv);
    std::int32_t tag = 0;
    for (int e = 0; e < n; ++e) {
        int r, c;
        place(s, e, &r, &c);
        const std::int64_t at = static_cast<std::int64_t>(r + rd) * t->ncol + (c + cd);
        std::int32_t typ, key;
        if (recs.has(at)) {
            const chfvkv::rec_t rec = recs.get(at);
            typ = rec.typ;
            key = chfvkv::recword(&rec, 0);
        } else {
            ckv::kv_t kv;
            t->getcell(&kv, r + rd, c + cd);
            typ = kv.kind == KV_KSN ? 'N' : (kv.kind == KV_KDA ? 'D' : 0);
            key = kv.kind == KV_KSN ? kv.payload.sn : kv.payload.da;
        }
        if (e == 0) tag = typ;
        if (typ != tag || (tag != 'N' && tag != 'D')) return false;
        v.push_back({key ^ flip, e});
    }
    return true;
}

std::int64_t t_budget = std::int64_t{256} << 20;

// The same through exchanges, one cycle of the permutation at a time
// (each step one element exchange), for stores that cannot move records in
// bulk or blocks past the budget. False, with nothing moved, when memory
// runs short.
bool movecycles(csort& s, const std::vector<int>& perm) {
    const int n = static_cast<int>(perm.size());
    std::vector<char> done;
    try {
        done.assign(static_cast<std::size_t>(n), 0);
    } catch (...) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (done[static_cast<std::size_t>(i)]) continue;
        int cur = i;
        done[static_cast<std::size_t>(cur)] = 1;
        while (perm[static_cast<std::size_t>(cur)] != i) {
            const int next = perm[static_cast<std::size_t>(cur)];
            int r1, c1, r2, c2;
            s.position(cur, &r1, &c1);
            s.position(next, &r2, &c2);
            s.table->swapblock(r1, c1, r2, c2, s.res, s.ces);
            cur = next;
            done[static_cast<std::size_t>(cur)] = 1;
        }
    }
    return true;
}

// Moves the block into the order found (K->perm) and releases K; what
// keyedsort answers.
int finish(csort& s, keyprog& prog, keyed* K) noexcept {
    s.sbegin = 0;
    s.scount = s.count();
    s.ssize = 1;
    int moved = moveorder(s, K->perm, t_budget);
    if (moved == 0) moved = movecycles(s, K->perm) ? 1 : 0;
    delete K;
    if (moved < 0) return -1;
    return moved ? 0 : s.runwith(keyprog::compare, &prog);
}

}  // namespace

std::int64_t setsortbudget(std::int64_t bytes) noexcept {
    const std::int64_t was = t_budget;
    if (bytes >= 0) t_budget = bytes;
    return was;
}

int keyedsort(csort& s, keyprog& prog) noexcept {
    s.normalise();
    // The key cells are fixed when every "?" follows settings of both
    // offsets in the program; only then can they be read once per element.
    static thread_local int rdel[keyprog::kMaxItems], cdel[keyprog::kMaxItems];
    bool fixed = true, haverd = false, havecd = false;
    int nkeys = 0, dir = 1;
    int rd = 0, cd = 0;
    keyed* K = nullptr;
    try {
        K = new keyed;
        for (int i = 0; i < prog.nitems && fixed; ++i) {
            const auto& it = prog.items[i];
            switch (it.code) {
            case keyprog::RDEL:
                rd = it.n;
                haverd = true;
                break;
            case keyprog::CDEL:
                cd = it.n;
                havecd = true;
                break;
            case keyprog::PLUS: dir = 1; break;
            case keyprog::MINUS: dir = -1; break;
            case keyprog::CMP:
                if (!haverd || !havecd) fixed = false;
                rdel[nkeys] = rd;
                cdel[nkeys] = cd;
                K->dir[nkeys] = dir;
                ++nkeys;
                break;
            }
        }
        K->nkeys = nkeys;
        if (fixed && nkeys == 1 && s.table && s.count() > 1) {
            // Descending: ~key orders the keys the other way round, with the
            // same ties.
            std::vector<keyent<std::int32_t>> v;
            if (intkeys(s, rdel[0], cdel[0], K->dir[0] < 0 ? -1 : 0, v)) {
                // Keys that already rise strictly stay where they are: the
                // engine exchanges nothing then.
                std::size_t up = 1;
                while (up < v.size() && v[up - 1].key < v[up].key) ++up;
                if (up == v.size()) {
                    delete K;
                    s.sbegin = 0;
                    s.scount = s.count();
                    s.ssize = 1;
                    return 0;
                }
                gsortkeys<keyent<std::int32_t>>::sort(v.data(), 0, static_cast<std::int64_t>(v.size()));
                K->perm.reserve(v.size());
                for (const auto& e : v) K->perm.push_back(e.idx);
                v = {};
                return finish(s, prog, K);
            }
        }
        if (fixed && nkeys > 0 && s.table && s.count() > 1) {
            extract(*K, s, prog, rdel, cdel);
        } else {
            fixed = false;
        }
    } catch (...) {
        fixed = false;
    }
    if (!fixed) {
        delete K;
        return s.runwith(keyprog::compare, &prog);
    }
    try {
        order(*K);
    } catch (...) {
        delete K;
        return s.runwith(keyprog::compare, &prog);
    }
    return finish(s, prog, K);
}

}  // namespace crcs
