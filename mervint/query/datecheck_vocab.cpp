// The date-vocabulary lookup and vocabfind.
#include <cstring>

#include "core/cglob.h"
#include "query/datecheck.h"
#include "streams/cfh.h"
#include "streams/cini.h"
#include "streams/oflags.h"
#include "textutil/strings.h"
#include "textutil/words.h"

using datecheck::kwords;
using datecheck::kwordsize;

namespace {

// The word table and the body: static storage, reused by every call (the
// checks run on the UI thread inside a compile, one at a time).
char table[kwords][kwordsize];
constexpr int kbody = 20000;
char body[kbody];
char space[kbody];

bool trimmed(char c) noexcept { return c == '\r' || c == '\n' || c == '\t' || c == ' '; }

}  // namespace

// An empty word is never found, because an empty entry ends the walk before it is compared.
int vocabfind(cev::tok_t*, const char* word, const char (*words)[kwordsize], int) noexcept {
    if (!word || !words) return 0;
    for (int i = 0; i < kwords && words[i][0]; ++i)
        if (words[i][0] == word[0] && std::strcmp(words[i], word) == 0) return 1;
    return 0;
}

int vocablookup(const char* section, int bodysize, cev::tok_t* tok, const char* word, int code) noexcept {
    // The static buffers hold kbody bytes, so a larger request is cut to that.
    if (bodysize > kbody) bodysize = kbody;
    using namespace cab::of;
    cab::cfh fh;
    if (!glob.vocabpath[0] || fh.open(glob.vocabpath, RDONLY | BINARY) != 0) return 0;
    body[0] = 0;
    const int found = inisection(body, bodysize, &fh, section, 0, "\n");
    fh.close();
    if (found != 0) return 0;
    // Trimming must come before the split, which takes the first character as delimiter:
    // "\n|AB|CD\n" becomes "|AB|CD", split at "|" and not at the line feed.
    char* start = body;
    while (*start && trimmed(*start)) ++start;
    int len = static_cast<int>(std::strlen(start));
    while (len > 0 && trimmed(start[len - 1])) --len;
    start[len] = 0;
    if (!*start) return 0;
    char* words[kwords];
    int count = 0;
    splitld(words, &count, kwords, space, nullptr, kbody, start, 1);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t wl = std::strlen(words[i]);
        // A word needs its terminating zero too, so 1999 characters is the longest that fits. n
        // stays put for a skipped word, leaving no gap at which vocabfind would stop early.
        if (wl >= static_cast<std::size_t>(kwordsize)) continue;  // cannot be stored
        std::memcpy(table[n], words[i], wl + 1);
        ++n;
    }
    // The table still holds the previous call's words. After 10 words then 3, emptying entry 3
    // keeps the old entries 3 to 9 from matching; a full table needs no end mark, as the walk
    // stops at kwords.
    if (n < kwords) table[n][0] = 0;
    return vocabfind(tok, word, table, code);
}
