// The base date checks, the variant without L and N words, and the
// validators.
#include <cstring>

#include "core/cglob.h"
#include "expr/kit.h"
#include "query/datecheck.h"

namespace {

// The date-word letters in the order their lows step by 6000, and the low
// of L in each of the four columns.
constexpr char kletters[] = "LATFQMWDN";
constexpr long long kstep = 6000;
constexpr long long kwidth = 3650;  // a range is low to low + 3650
enum column { plain, cola, colo, colc };
constexpr long long kbase[4] = {912312312, 812345318, 718273623, 1092837492};

bool inrange(long long v, int letter, column c) noexcept {
    const long long lo = kbase[c] + kstep * letter;
    return v >= lo && v <= lo + kwidth;
}

// The token's number: kinds 4 (SN) and 8 (DA), and a named integer
// constant of the name tree, which stands for its value.
bool number(const cev::tok_t* tok, long long* v) noexcept {
    if (!tok) return false;
    if (tok->kind == cev::TK_SN || tok->kind == cev::TK_DA) {
        *v = tok->sn;
        return true;
    }
    if (tok->kind == cev::TK_REF && tok->node && (tok->node->fl & cev::CBR_KSN)) {
        *v = cev::kitrec<cev::kitksn_t>(tok->node)->sn;
        return true;
    }
    return false;
}

// Step 1 of the base checks: the accepted values (query-on: the Query-on
// date's table, else the Output dates').
int acceptvalue(long long v, bool queryon) noexcept {
    for (int i = 0; i < 9; ++i) {
        if (inrange(v, i, plain)) return 1;
        if (queryon && (inrange(v, i, colo) || inrange(v, i, colc))) return 1;
        if (queryon && i < 2 && inrange(v, i, cola)) return 1;  // "LA", "AA"
    }
    if (v == 121212121 || v == 212121212 || v == 313131313) return 1;
    if (!queryon && v == 123123123) return 1;
    if (v >= 0 && v <= 1900) return 1;
    return cglob::isvalidperiod(v) ? 1 : 0;
}

}  // namespace

int yrvocabcheck(cev::tok_t* tok, const char* word, int code) noexcept {
    long long v = 0;
    if (number(tok, &v)) return acceptvalue(v, true);
    return vocablookup("YRVocab", 20000, tok, word, code);
}

int yovocabcheck(cev::tok_t* tok, const char* word, int code) noexcept {
    long long v = 0;
    if (number(tok, &v)) return acceptvalue(v, false);
    return vocablookup("YOVocab", 2000, tok, word, code);
}

int yrvocabcheck_noln(cev::tok_t* tok, const char* word, int code) noexcept {
    if (!word || !*word || *word == 'L' || *word == 'N') return 0;
    return yrvocabcheck(tok, word, code);
}

int datecheckrefuse(int r, cev::tok_t* tok, const char* word, const char* set) noexcept {
    if (r == 0 || !word || !*word || !set || !*set) return r;
    // Only numbers carry a code; another token's payload may be left over
    // from the token before it.
    long long c = -1;
    number(tok, &c);
    char w[200];
    std::strncpy(w, word, sizeof w - 1);
    w[sizeof w - 1] = 0;
    const char delim = set[0];
    const char* item = set + 1;
    for (int items = 0; items < 20 && *item; ++items) {
        const char* end = std::strchr(item, delim);
        const std::size_t n = end ? static_cast<std::size_t>(end - item) : std::strlen(item);
        if (n > 0 && std::strncmp(w, item, n) == 0) {
            if (n == 3 && std::strncmp(item, "ALL", 3) == 0) return 0;
            const char* at = n == 1 ? std::strchr(kletters, item[0]) : nullptr;
            if (at && *at) {
                const int letter = static_cast<int>(at - kletters);
                for (column col : {plain, cola, colo, colc})
                    if (inrange(c, letter, col)) return 0;
            }
        }
        if (!end) break;
        item = end + 1;
    }
    return r;
}

#define MX_DATECHECK_YR_DEF(letters, set, base)                                   \
    int yrcheck_##letters(cev::tok_t* tok, const char* word, int code) noexcept { \
        return datecheckrefuse(yrvocabcheck(tok, word, code), tok, word, set);    \
    }
#define MX_DATECHECK_YO_DEF_b(letters, set)                                       \
    int yocheck_##letters(cev::tok_t* tok, const char* word, int code) noexcept { \
        return datecheckrefuse(yovocabcheck(tok, word, code), tok, word, set);    \
    }
#define MX_DATECHECK_YO_DEF_r(letters, set)
#define MX_DATECHECK_YO_DEF(letters, set, base) MX_DATECHECK_YO_DEF_##base(letters, set)
MX_DATECHECKS(MX_DATECHECK_YR_DEF)
MX_DATECHECKS(MX_DATECHECK_YO_DEF)
