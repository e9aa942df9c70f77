// Pairwise token replacement.
#include <cstring>

#include "shared/frameutil.h"
#include "textutil/strings.h"

namespace {

// One pair over the work text: src (length n) into out, every occurrence
// of from replaced by to; the scan goes on after the inserted text, so an
// inserted text is never scanned again. The result is cut at
// kreplacetext-1 characters. Answers its length.
int replaceone(char* out, const char* src, int n, const char* from, const char* to) noexcept {
    const int lim = kreplacetext - 1;
    const int nf = static_cast<int>(std::strlen(from));
    const int nt = static_cast<int>(std::strlen(to));
    int len = 0;
    auto put = [&](const char* s, int k) {
        if (k > lim - len) k = lim - len;
        if (k > 0) std::memcpy(out + len, s, static_cast<std::size_t>(k));
        len += k > 0 ? k : 0;
    };
    const char* p = src;
    const char* end = src + n;
    while (p < end) {
        const char* hit = std::strstr(p, from);
        if (!hit) {
            put(p, static_cast<int>(end - p));
            break;
        }
        put(p, static_cast<int>(hit - p));
        put(to, nt);
        p = hit + nf;
    }
    out[len] = 0;
    return len;
}

}  // namespace

char* replacetokenlist(char* dst, int size, const char* src, const char* const* pairs, int n) noexcept {
    static thread_local char work[2][kreplacetext];
    int cur = 0;
    strncpyz(work[cur], src, kreplacetext);
    int len = static_cast<int>(std::strlen(work[cur]));
    for (int i = 0; i < n; ++i) {
        const char* from = pairs[2 * i];
        const char* to = pairs[2 * i + 1];
        if (!from || !to) break;
        // An empty from text would match at every place for ever: skipped.
        if (!*from) continue;
        if (!std::strstr(work[cur], from)) continue;
        len = replaceone(work[1 - cur], work[cur], len, from, to);
        cur = 1 - cur;
    }
    if (work[cur][0] && dst && size > 0) strncpyz(dst, work[cur], size);
    return dst;
}

char* vreplacetokens(char* dst, int size, const char* src, std::va_list pairs) noexcept {
    constexpr int kmax = 64;
    const char* list[2 * kmax];
    int n = 0;
    while (n < kmax) {
        const char* from = va_arg(pairs, const char*);
        if (!from) break;
        const char* to = va_arg(pairs, const char*);
        if (!to) break;
        list[2 * n] = from;
        list[2 * n + 1] = to;
        ++n;
    }
    return replacetokenlist(dst, size, src, list, n);
}

char* replacetokens(char* dst, int size, const char* src, ...) noexcept {
    std::va_list ap;
    va_start(ap, src);
    vreplacetokens(dst, size, src, ap);
    va_end(ap);
    return dst;
}
