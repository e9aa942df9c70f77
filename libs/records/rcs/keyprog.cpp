// The key program: compiling, the comparison, and the keyed sort.
#include "rcs/keyprog.h"

#include <cstring>
#include <new>
#include <vector>

#include "fields/fvrec.h"
#include "streams/gsort.h"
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

int permcompare(void* user, int a, int b, int) {
    const auto& K = *static_cast<const keyed*>(user);
    const keycell* x = &K.cells[static_cast<std::size_t>(K.perm[a]) * K.nkeys];
    const keycell* y = &K.cells[static_cast<std::size_t>(K.perm[b]) * K.nkeys];
    for (int k = 0; k < K.nkeys; ++k) {
        const int c = cellcmp(K, x[k], y[k]);
        if (c) return c * K.dir[k];
    }
    return 0;
}

int permexchange(void* user, int a, int b, int) {
    auto& K = *static_cast<keyed*>(user);
    std::swap(K.perm[a], K.perm[b]);
    return 0;
}

int permrotate(void* user, int a, int b, int c, int) {
    auto& K = *static_cast<keyed*>(user);
    const int t = K.perm[a];
    K.perm[a] = K.perm[b];
    K.perm[b] = K.perm[c];
    K.perm[c] = t;
    return 0;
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
        s.position(e, &r, &c);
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

}  // namespace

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
                case keyprog::RDEL: rd = it.n; haverd = true; break;
                case keyprog::CDEL: cd = it.n; havecd = true; break;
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
    const int n = s.count();
    s.sbegin = 0;
    s.scount = n;
    s.ssize = 1;
    gsort(K, 0, n, 1, permcompare, permexchange, permrotate);
    // Put the block in the sorted order: position p takes old element
    // perm[p], one cycle at a time (each step one element exchange).
    std::vector<char> done;
    try {
        done.assign(static_cast<std::size_t>(n), 0);
    } catch (...) {
        delete K;
        return s.runwith(keyprog::compare, &prog);
    }
    for (int i = 0; i < n; ++i) {
        if (done[static_cast<std::size_t>(i)]) continue;
        int cur = i;
        done[static_cast<std::size_t>(cur)] = 1;
        while (K->perm[static_cast<std::size_t>(cur)] != i) {
            const int next = K->perm[static_cast<std::size_t>(cur)];
            int r1, c1, r2, c2;
            s.position(cur, &r1, &c1);
            s.position(next, &r2, &c2);
            s.table->swapblock(r1, c1, r2, c2, s.res, s.ces);
            cur = next;
            done[static_cast<std::size_t>(cur)] = 1;
        }
    }
    delete K;
    return 0;
}

}  // namespace crcs
