// Replacement of searched texts, built in one pass.
#include "textutil/replace.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct Pair {
    const char* repl;
    const char* find;
    std::size_t rlen;
    std::size_t flen;
};

// Collects the usable pairs: at most 200; a pair whose searched text is null
// or empty is skipped (it would match everywhere without moving on); the
// lists end at the first null replacement or searched entry or at the
// shorter count.
int collect(Pair* pairs, tu::textlist repl, tu::textlist searched) noexcept {
    if (!repl.list || !searched.list) return 0;
    int n = 0;
    for (std::size_t i = 0; i < repl.count && i < searched.count && i < tu::kMaxReplacePairs; ++i) {
        const char* r = repl.list[i];
        const char* f = searched.list[i];
        if (!r || !f) break;
        if (!*f) continue;
        pairs[n++] = {r, f, std::strlen(r), std::strlen(f)};
    }
    return n;
}

bool overlaps(const char* a, std::size_t alen, const char* b, std::size_t blen) noexcept {
    auto x = reinterpret_cast<std::uintptr_t>(a);
    auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y + blen && y < x + alen;
}

// Appends n bytes to the output, keeping at most cap bytes.
struct CheckedOut {
    char* dst;
    std::size_t cap;  // size-1
    std::size_t len = 0;
    void add(const char* p, std::size_t n) noexcept {
        if (len < cap) {
            std::size_t k = n < cap - len ? n : cap - len;
            std::memcpy(dst + len, p, k);
        }
        len += n;
    }
};

// The same when the whole result is known to fit: no checks per write.
struct FreeOut {
    char* dst;
    std::size_t cap;
    std::size_t len = 0;
    void add(const char* p, std::size_t n) noexcept {
        if (n == 1)
            dst[len] = *p;
        else
            std::memcpy(dst + len, p, n);
        len += n;
    }
};

// Short texts compare faster inline than through a library call.
inline bool same(const char* a, const char* b, std::size_t n) noexcept {
    if (n > 8) return std::memcmp(a, b, n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// One pair (the common case): jump from one occurrence of its first byte
// to the next.
template <class Out>
std::size_t scan1(Out& out, const char* src, std::size_t slen, const Pair& pr) noexcept {
    const char* p = src;
    const char* end = src + slen;
    const char f0 = pr.find[0];
    for (;;) {
        auto q = static_cast<const char*>(std::memchr(p, f0, static_cast<std::size_t>(end - p)));
        if (!q) break;
        if (static_cast<std::size_t>(end - q) >= pr.flen && same(q + 1, pr.find + 1, pr.flen - 1)) {
            if (q > p) out.add(p, static_cast<std::size_t>(q - p));
            out.add(pr.repl, pr.rlen);
            p = q + pr.flen;
        } else {
            out.add(p, static_cast<std::size_t>(q + 1 - p));
            p = q + 1;
        }
    }
    if (end > p) out.add(p, static_cast<std::size_t>(end - p));
    return out.len;
}

template <class Out>
std::size_t scan(Out& out, const char* src, std::size_t slen, const Pair* pairs, int npairs) noexcept {
    if (npairs == 1) return scan1(out, src, slen, pairs[0]);
    bool first[256] = {};
    int distinct = 0;
    unsigned char only = 0;
    for (int i = 0; i < npairs; ++i) {
        auto c = static_cast<unsigned char>(pairs[i].find[0]);
        if (!first[c]) ++distinct, only = c;
        first[c] = true;
    }
    const char* p = src;
    const char* end = src + slen;
    while (p < end) {
        // Copy the stretch up to the next byte that can start a searched text.
        const char* q;
        if (distinct == 1) {
            q = static_cast<const char*>(std::memchr(p, only, static_cast<std::size_t>(end - p)));
            if (!q) q = end;
        } else {
            q = p;
            while (q < end && !first[static_cast<unsigned char>(*q)]) ++q;
        }
        if (q > p) out.add(p, static_cast<std::size_t>(q - p));
        if (q == end) break;
        p = q;
        std::size_t rest = static_cast<std::size_t>(end - p);
        int hit = -1;
        for (int i = 0; i < npairs; ++i) {
            if (pairs[i].flen <= rest && same(p, pairs[i].find, pairs[i].flen)) {
                hit = i;
                break;
            }
        }
        if (hit >= 0) {
            out.add(pairs[hit].repl, pairs[hit].rlen);
            p += pairs[hit].flen;
        } else {
            out.add(p, 1);
            ++p;
        }
    }
    return out.len;
}

// Builds the result in one pass (the text is never moved around in the
// destination) and returns its full length.
int run(char* dst, int size, const char* src, std::size_t slen, const Pair* pairs, int npairs) noexcept {
    std::size_t cap = static_cast<std::size_t>(size - 1);
    bool grows = false;
    for (int i = 0; i < npairs; ++i) grows = grows || pairs[i].rlen > pairs[i].flen;
    std::size_t len;
    if (!grows && slen <= cap) {
        // No pair lengthens the text and the source fits: neither does the result.
        FreeOut out{dst, cap};
        len = scan(out, src, slen, pairs, npairs);
    } else {
        CheckedOut out{dst, cap};
        len = scan(out, src, slen, pairs, npairs);
    }
    dst[len < cap ? len : cap] = '\0';
    return len > INT32_MAX ? INT32_MAX : static_cast<int>(len);
}

}  // namespace

int tu::replace(char* dst, int size, const char* src, textlist repl, textlist searched) noexcept {
    if (!src) src = "";
    std::size_t slen = std::strlen(src);
    Pair pairs[kMaxReplacePairs];
    int npairs = collect(pairs, repl, searched);
    if (!dst || size <= 0) {
        // Nothing is written; the length is still measured.
        char none[1];
        return run(none, 1, src, slen, pairs, npairs);
    }
    if (!overlaps(dst, static_cast<std::size_t>(size), src, slen + 1))
        return run(dst, size, src, slen, pairs, npairs);
    // The destination shares memory with the source (typically dst == src):
    // the result is built from a copy of the source, so a replacement that
    // grows the text never overwrites characters still to be read.
    char small[4096];
    std::unique_ptr<char[]> big;
    char* copy = small;
    if (slen >= sizeof small) {
        big.reset(new (std::nothrow) char[slen + 1]);
        if (!big) {
            dst[0] = '\0';
            return -1;
        }
        copy = big.get();
    }
    std::memcpy(copy, src, slen + 1);
    return run(dst, size, copy, slen, pairs, npairs);
}

char* strreplace(char* dst, int size, const char* src, const char* const* repl,
                 const char* const* searched) noexcept {
    tu::replace(dst, size, src, tu::textlist{repl}, tu::textlist{searched});
    return dst;
}

char* strreplace(char* dst, int size, const char* src, tu::replace_with repl,
                 tu::search_for searched) noexcept {
    tu::replace(dst, size, src, repl, searched);
    return dst;
}

char* strreplacev(char* dst, int size, const char* src, ...) noexcept {
    const char* repl[tu::kMaxReplacePairs + 1];
    const char* find[tu::kMaxReplacePairs + 1];
    int n = 0;
    va_list ap;
    va_start(ap, src);
    for (;;) {
        const char* r = va_arg(ap, const char*);
        if (!r) break;
        const char* f = va_arg(ap, const char*);
        if (!f) break;
        // Pairs beyond the limit are read (to find the end) but ignored.
        if (n < tu::kMaxReplacePairs) {
            repl[n] = r;
            find[n] = f;
            ++n;
        }
    }
    va_end(ap);
    repl[n] = find[n] = nullptr;
    tu::replace(dst, size, src, tu::textlist{repl}, tu::textlist{find});
    return dst;
}

// ------------------------------------------------------------------ strtr

namespace {

char* translate(char* dst, int size, const char* src, const char* to, const char* from) noexcept {
    if (!dst || size <= 0) return dst;
    if (!src) src = "";
    unsigned char map[256];
    for (int i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
    if (to && from) {
        // A later repeat of a from-character overrides an earlier one.
        for (std::size_t i = 0; to[i] && from[i]; ++i)
            map[static_cast<unsigned char>(from[i])] = static_cast<unsigned char>(to[i]);
    }
    int i = 0;
    for (; i < size - 1 && src[i]; ++i) dst[i] = static_cast<char>(map[static_cast<unsigned char>(src[i])]);
    dst[i] = '\0';
    return dst;
}

}  // namespace

char* strtr(char* dst, int size, const char* src, const char* to, const char* from) noexcept {
    return translate(dst, size, src, to, from);
}

char* strtr(char* dst, int size, const char* src, tu::map_to to, tu::map_from from) noexcept {
    return translate(dst, size, src, to.set, from.set);
}

char* strtr(char* text, tu::map_to to, tu::map_from from) noexcept {
    if (!text) return text;
    std::size_t len = std::strlen(text);
    return translate(text, static_cast<int>(len + 1 > INT32_MAX ? INT32_MAX : len + 1), text, to.set,
                     from.set);
}
