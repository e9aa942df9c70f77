// keymove: moving a sort block's elements into a found order.
#include "rcs/keymove.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fields/fwbuf.h"
#include "streams/oflags.h"
#include "win32/files.h"
#include "win32/folders.h"

namespace crcs {
namespace {

// An uninitialised work buffer.
struct scratch {
    unsigned char* p = nullptr;
    explicit scratch(std::size_t n) noexcept : p(static_cast<unsigned char*>(std::malloc(n ? n : 1))) {}
    ~scratch() { std::free(p); }
    scratch(const scratch&) = delete;
    scratch& operator=(const scratch&) = delete;
};

// Copies n bytes between places that do not overlap; the short lengths of
// single elements as two overlapping pieces of fixed size.
inline void copybytes(unsigned char* to, const unsigned char* from, std::size_t n) noexcept {
    if (n < 16) {
        std::memcpy(to, from, n);
    } else if (n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n <= 64) {
        std::memcpy(to, from, 32);
        std::memcpy(to + n - 32, from + n - 32, 32);
    } else if (n <= 128) {
        std::memcpy(to, from, 64);
        std::memcpy(to + n - 64, from + n - 64, 64);
    } else {
        std::memcpy(to, from, n);
    }
}

// The block's elements as record ranges: element e is res segments of ces
// records (es bytes each), segment i starting at record first(e, i).
struct shape {
    csort* s;
    int n;
    std::size_t segbytes, elbytes;

    shape(csort& so, int count, int es) noexcept
        : s(&so),
          n(count),
          segbytes(static_cast<std::size_t>(so.ces) * static_cast<std::size_t>(es)),
          elbytes(segbytes * static_cast<std::size_t>(so.res)) {}

    std::int64_t first(int e, int i) const noexcept {
        int r, c;
        place(*s, e, &r, &c);
        return static_cast<std::int64_t>(r + i) * s->table->ncol + c;
    }
    // The records the block spans: [*lo, *hi).
    void span(std::int64_t* lo, std::int64_t* hi) const noexcept {
        if (s->cnel == 1 || s->rnel == 1) {
            // One element per row or column: their records come in order.
            *lo = first(0, 0);
            *hi = first(n - 1, s->res - 1) + s->ces;
            return;
        }
        *lo = INT64_MAX;
        *hi = INT64_MIN;
        for (int e = 0; e < n; ++e) {
            *lo = std::min(*lo, first(e, 0));
            *hi = std::max(*hi, first(e, s->res - 1) + s->ces);
        }
    }
};

// Puts the elements in order over records that lie at base + (record -
// lo) x es, walking the cycles of perm (marked on the way, ~ of each entry).
// The cycles are cut at the leaders, the positions that are multiples of
// kStep: every leader's element is kept aside first, after which the
// pieces between leaders are independent, and kWalkers of them are walked
// side by side, so that the reads of the permutation and of the elements
// overlap instead of waiting for one another. Cycles without a leader (all
// short) are walked one by one afterwards.
struct walker {
    static constexpr int kStep = 64;
    static constexpr int kWalkers = 16;
    const shape& sh;
    std::vector<int>& perm;
    unsigned char* base;
    std::int64_t lo;
    std::size_t es;

    unsigned char* at(int e, int i) const noexcept {
        return base + static_cast<std::size_t>(sh.first(e, i) - lo) * es;
    }
    void load(unsigned char* to, int e) const noexcept {
        for (int i = 0; i < sh.s->res; ++i)
            copybytes(to + static_cast<std::size_t>(i) * sh.segbytes, at(e, i), sh.segbytes);
    }
    void store(int e, const unsigned char* from) const noexcept {
        for (int i = 0; i < sh.s->res; ++i)
            copybytes(at(e, i), from + static_cast<std::size_t>(i) * sh.segbytes, sh.segbytes);
    }
    void move(int to, int from) const noexcept {
        for (int i = 0; i < sh.s->res; ++i) copybytes(at(to, i), at(from, i), sh.segbytes);
    }
    void ask(int e) const noexcept {
        const unsigned char* p = at(e, 0);
        const std::size_t reach = std::min<std::size_t>(sh.segbytes, 256);
        for (std::size_t b = 0; b < reach; b += 64) __builtin_prefetch(p + b);
        __builtin_prefetch(p + reach - 1);
        __builtin_prefetch(&perm[static_cast<std::size_t>(e)]);
    }
    static bool leader(int e) noexcept { return e % kStep == 0; }
    int take(int e) const noexcept {
        const int next = perm[static_cast<std::size_t>(e)];
        perm[static_cast<std::size_t>(e)] = ~next;
        return next;
    }

    // kept: one element per leader.
    void run(unsigned char* kept, unsigned char* tmp) noexcept {
        const int n = sh.n;
        const int leaders = (n + kStep - 1) / kStep;
        for (int j = 0; j < leaders; ++j) {
            const int a = j * kStep;
            if (perm[static_cast<std::size_t>(a)] != a)
                load(kept + static_cast<std::size_t>(j) * sh.elbytes, a);
        }
        struct state {
            int cur, next;
        } w[kWalkers];
        int live = 0, nextleader = 0;
        // Starts a walker at the next leader that moves; false when none is left.
        auto start = [&](state& st) {
            while (nextleader < leaders) {
                const int a = nextleader++ * kStep;
                const int next = take(a);
                if (next == a) continue;
                st = {a, next};
                if (!leader(next)) ask(next);
                return true;
            }
            return false;
        };
        while (live < kWalkers && start(w[live])) ++live;
        while (live > 0) {
            for (int k = 0; k < live;) {
                state& st = w[k];
                if (leader(st.next)) {
                    // The piece ends: its last place takes the kept element.
                    store(st.cur, kept + static_cast<std::size_t>(st.next / kStep) * sh.elbytes);
                    if (!start(st)) {
                        st = w[--live];
                        continue;
                    }
                } else {
                    move(st.cur, st.next);
                    st.cur = st.next;
                    st.next = take(st.cur);
                    if (!leader(st.next)) ask(st.next);
                }
                ++k;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (perm[static_cast<std::size_t>(i)] < 0 || perm[static_cast<std::size_t>(i)] == i) continue;
            load(tmp, i);
            int cur = i;
            for (;;) {
                const int next = take(cur);
                if (next == i) break;
                move(cur, next);
                cur = next;
            }
            store(cur, tmp);
        }
    }
};

// Room for the walk: one element per leader and one more.
std::int64_t walkbytes(const shape& sh) noexcept {
    return ((static_cast<std::int64_t>(sh.n) + walker::kStep - 1) / walker::kStep + 1) *
           static_cast<std::int64_t>(sh.elbytes);
}

bool inplace(const shape& sh, std::vector<int>& perm, std::int64_t budget, chfv::cbase* fv, int es) {
    unsigned char* base = fv->recblock();
    const std::int64_t need = walkbytes(sh);
    if (!base || need > budget) return false;
    std::int64_t lo, hi;
    sh.span(&lo, &hi);
    if (lo < 0 || hi > fv->fnel()) return false;
    scratch kept(static_cast<std::size_t>(need));
    if (!kept.p) return false;
    walker{sh, perm, base, 0, static_cast<std::size_t>(es)}.run(kept.p + sh.elbytes, kept.p);
    return true;
}

bool throughmemory(const shape& sh, std::vector<int>& perm, std::int64_t budget, chfv::cbase* fv, int es) {
    std::int64_t lo, hi;
    sh.span(&lo, &hi);
    const std::int64_t bytes = (hi - lo) * es;
    const std::int64_t need = walkbytes(sh);
    if (lo < 0 || bytes + need > budget || hi - lo > INT32_MAX) return false;
    scratch buf(static_cast<std::size_t>(bytes)), kept(static_cast<std::size_t>(need));
    if (!buf.p || !kept.p) return false;
    const int count = static_cast<int>(hi - lo);
    if (fv->getrecs(buf.p, static_cast<int>(lo), count) != 0) return false;
    walker{sh, perm, buf.p, lo, static_cast<std::size_t>(es)}.run(kept.p + sh.elbytes, kept.p);
    // The records outside the block go back as they were read.
    fv->putrecs(static_cast<int>(lo), count, buf.p);
    return true;
}

// A scratch file of the temporary folder, unlinked at once; -1 when none
// can be had.
int scratchfile() noexcept {
    char dir[MAX_PATH], path[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof dir, dir);
    if (n == 0 || n >= sizeof dir || GetTempFileNameA(dir, "srt", 0, path) == 0) return -1;
    const int fd = hostopen(path, cab::of::RDWR | cab::of::BINARY | cab::of::TEMPORARY, 0600);
    if (fd < 0) DeleteFileA(path);
    return fd;
}

// Reads n bytes at off, again after an interruption; false when fewer come.
bool preadall(int fd, unsigned char* dst, std::size_t n, std::int64_t off) noexcept {
    while (n > 0) {
        const ssize_t k = ::pread(fd, dst, n, off);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        dst += k;
        n -= static_cast<std::size_t>(k);
        off += k;
    }
    return true;
}

bool pwriteall(int fd, const unsigned char* src, std::size_t n, std::int64_t off) noexcept {
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    while (n > 0) {
        const int k = static_cast<int>(std::min(n, kPiece));
        if (cfv::pwriteall(fd, src, k, off, nullptr) != 0) return false;
        src += k;
        n -= static_cast<std::size_t>(k);
        off += k;
    }
    return true;
}

struct fdcloser {
    int fd;
    ~fdcloser() {
        if (fd >= 0) ::close(fd);
    }
};

// The runs: elements [r x per, (r + 1) x per) form run r. 1 moved, 0 not
// (nothing moved), -1 when a run could not be read back once the block
// was being rewritten.
int inruns(const shape& sh, const std::vector<int>& perm, std::int64_t budget, chfv::cbase* fv) {
    const std::int64_t el = static_cast<std::int64_t>(sh.elbytes);
    if (el <= 0 || budget < el) return 0;
    const std::int64_t per = std::min<std::int64_t>(budget / el, sh.n);
    const std::int64_t runs = (sh.n + per - 1) / per;
    // The second pass holds at least one element of every run.
    if (runs > budget / el) return 0;
    const int res = sh.s->res, ces = sh.s->ces;
    // Each element's place inside its run: the run's elements in the order
    // of their destinations.
    std::vector<int> slot(static_cast<std::size_t>(sh.n));
    std::vector<std::int64_t> filled(static_cast<std::size_t>(runs), 0);
    for (int p = 0; p < sh.n; ++p) {
        const int e = perm[static_cast<std::size_t>(p)];
        slot[static_cast<std::size_t>(e)] = static_cast<int>(filled[static_cast<std::size_t>(e / per)]++);
    }
    fdcloser f{scratchfile()};
    if (f.fd < 0) return 0;
    {
        scratch run(static_cast<std::size_t>(per * el));
        if (!run.p) return 0;
        for (std::int64_t r = 0; r < runs; ++r) {
            const int from = static_cast<int>(r * per),
                      to = static_cast<int>(std::min<std::int64_t>(sh.n, (r + 1) * per));
            for (int e = from; e < to; ++e) {
                unsigned char* at =
                    run.p + static_cast<std::size_t>(slot[static_cast<std::size_t>(e)]) * sh.elbytes;
                for (int i = 0; i < res; ++i)
                    if (fv->getrecs(at + static_cast<std::size_t>(i) * sh.segbytes,
                                    static_cast<int>(sh.first(e, i)), ces) != 0)
                        return 0;
            }
            if (!pwriteall(f.fd, run.p, static_cast<std::size_t>(to - from) * sh.elbytes, r * per * el))
                return 0;
        }
    }
    // Every run read back in pieces, all side by side within the budget.
    const std::int64_t piece = std::max<std::int64_t>(1, budget / el / runs);
    scratch bufs(static_cast<std::size_t>(runs * piece * el));
    if (!bufs.p) return 0;
    // Per run: elements taken so far, and the next one and the count held.
    std::vector<std::int64_t> taken(static_cast<std::size_t>(runs), 0), next(taken), held(taken);
    for (int p = 0; p < sh.n; ++p) {
        const std::size_t r = static_cast<std::size_t>(perm[static_cast<std::size_t>(p)] / per);
        unsigned char* buf = bufs.p + r * static_cast<std::size_t>(piece * el);
        if (held[r] == 0) {
            const std::int64_t k = std::min(piece, filled[r] - taken[r]);
            const std::int64_t off = (static_cast<std::int64_t>(r) * per + taken[r]) * el;
            if (!preadall(f.fd, buf, static_cast<std::size_t>(k * el), off)) return -1;
            next[r] = 0;
            held[r] = k;
        }
        const unsigned char* from = buf + static_cast<std::size_t>(next[r]++) * sh.elbytes;
        --held[r];
        ++taken[r];
        for (int i = 0; i < res; ++i)
            fv->putrecs(static_cast<int>(sh.first(p, i)), ces,
                        from + static_cast<std::size_t>(i) * sh.segbytes);
    }
    return 1;
}

}  // namespace

int moveorder(csort& s, std::vector<int>& perm, std::int64_t budget) noexcept {
    chfv::cbase* fv = s.table ? s.table->fv : nullptr;
    const int es = fv ? fv->fes() : 0;
    if (es <= 0 || s.res <= 0 || s.ces <= 0 || perm.empty()) return 0;
    const shape sh(s, static_cast<int>(perm.size()), es);
    try {
        if (inplace(sh, perm, budget, fv, es) || throughmemory(sh, perm, budget, fv, es)) return 1;
        return inruns(sh, perm, budget, fv);
    } catch (...) {
        return 0;
    }
}

}  // namespace crcs
