// Keyword tables: ptrcount, sorttexts, keyfind.
#include <cstdlib>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/texthelp.h"

int ptrcount(const void* const* arr) noexcept {
    if (!arr) return 0;
    int n = 0;
    while (arr[n]) ++n;
    return n;
}

namespace {
int cmp_texts(const void* a, const void* b) {
    return std::strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}
}  // namespace

int sorttexts(const char** texts, int count) noexcept {
    if (!texts) return 0;
    if (count < 0) count = ptrcount(reinterpret_cast<const void* const*>(texts));
    if (count > 1) std::qsort(texts, static_cast<std::size_t>(count), sizeof *texts, cmp_texts);
    return count;
}

// The entries are sorted by bytes. An entry whose identifier is exactly the
// name is followed by a blank, a tab or the terminator, which sort before
// every identifier character, so a longer identifier with the same start
// always lies behind it.
int keyfind(const char** value, const char* const* table, int count, const char* name, int namelen) noexcept {
    if (value) *value = nullptr;
    if (!table || !name) return -1;
    if (count < 0) count = ptrcount(reinterpret_cast<const void* const*>(table));
    std::size_t n = namelen < 0 ? std::strlen(name) : static_cast<std::size_t>(namelen);
    if (n == 0) return -1;
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        const char* e = table[mid];
        int c = std::strncmp(name, e, n);
        if (c == 0) {
            unsigned char after = static_cast<unsigned char>(e[n]);
            if (!(tu::isalnum(after) || after == '_')) {
                const char* v = e + n;
                while (*v == ' ' || *v == '\t') ++v;
                if (value) *value = v;
                return mid;
            }
            c = -1;  // the entry's identifier is longer: it sorts behind the name
        }
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}
