// Cursor keyword tests.
#include "textutil/ascii.h"
#include "textutil/cursor.h"

namespace {

// Length of kw when the text begins with it, else -1.
int prefixlen(const char* text, const char* kw, bool ci) noexcept {
    int i = 0;
    for (; kw[i]; ++i) {
        char a = text[i], b = kw[i];
        if (a == '\0') return -1;
        if (ci ? tu::tolower(a) != tu::tolower(b) : a != b) return -1;
    }
    return i;
}

int keytest(char** cursor, const char** key, const char* kw, bool ci) noexcept {
    if (!cursor || !*cursor || !kw) return 0;
    // An empty keyword matches only at the end of the text.
    if (!*kw && **cursor) return 0;
    int n = prefixlen(*cursor, kw, ci);
    if (n < 0) return 0;
    *cursor += n;
    if (key) *key = kw;
    return 1;
}

}  // namespace

int scankey(char** cursor, const char** key, const char* kw) noexcept {
    return keytest(cursor, key, kw, false);
}

int scankeyci(char** cursor, const char** key, const char* kw) noexcept {
    return keytest(cursor, key, kw, true);
}

int tu::scankeyv(char** cursor, const char** key, const char* const* kws, int n, bool ci) noexcept {
    for (int i = 0; i < n && kws[i]; ++i)
        if (keytest(cursor, key, kws[i], ci)) return 1;
    return 0;
}
