// Literal recognisers: numbers, dates, months, number pairs, strings and
// operators, and the token value operations.
#include <cstdint>
#include <cstring>

#include "expr/ccg.h"
#include "expr/shorttext.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/datetext.h"
#include "textutil/escapes.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/typescan.h"

namespace cev {

namespace {

// Turns one word of source text, with a class character from the caller, into a typed token.
// classify picks the recogniser for the class; most recognisers first set code and kind through
// settoken, then fill the matching value field, and end in checklit, which reports a non-zero
// status and passes it back. The token is therefore usually typed even when the text is refused,
// and callers must look at the return value. Operators are found through an index by first
// character that is built from the operator table at compile time. copykonst and catstr work on
// finished tokens and rely on the kind, stcount and stwidth set here.
struct opent {
    const char* text;
    int code;
};

// Searched from the last entry to the first; an entry without a code
// counts as not found.
constexpr opent kOpTable[] = {
    {"#", T_KEY_VAR},    {"$#", T_PARC},      {"$", T_UOP_PARJ},    {"~", T_UOP_INV},     {"!!", T_UOP_YES},
    {"!", T_UOP_NOT},    {"yes", T_UOP_YES},  {"not", T_UOP_NOT},   {"..", T_TOP_DOTDOT}, {"++", T_UOP_INC},
    {"--", T_UOP_DEC},   {"=", T_BOP_ASGN},   {"+=", T_BOP_AADD},   {"-=", T_BOP_ASUB},   {"**=", T_BOP_APWR},
    {"*=", T_BOP_AMUL},  {"/=", T_BOP_ADIV},  {"%%%=", T_BOP_APCE}, {"%%=", T_BOP_APGE},  {"%=", T_BOP_AMOD},
    {"&=", T_BOP_AAND},  {"|=", T_BOP_AIOR},  {"^=", T_BOP_AXOR},   {"<<=", T_BOP_ASHL},  {">>=", T_BOP_ASHR},
    {"<=>", T_BOP_CMP},  {"<", T_BOP_CLT},    {"<=", T_BOP_CLE},    {"==", T_BOP_CEQ},    {">=", T_BOP_CGE},
    {">", T_BOP_CGT},    {"!=", T_BOP_CNE},   {"&", T_BOP_AND},     {"|", T_BOP_IOR},     {"^", T_BOP_XOR},
    {"<<", T_BOP_SHL},   {">>", T_BOP_SHR},   {"iand", T_BOP_AND},  {"ior", T_BOP_IOR},   {"xor", T_BOP_XOR},
    {"??", T_QOP_QMARK}, {"::", T_QOP_COLON}, {"?", T_TOP_QMARK},   {":", T_TOP_COLON},   {"(", T_OP_ROUND},
    {")", T_CL_ROUND},   {"[", T_OP_ARRAY},   {"]", T_CL_ARRAY},    {"{", T_OP_CURLY},    {"}", T_CL_CURLY},
    {"&&", T_BOP_CAT},   {"||", T_BOP_COE},   {"and", T_BOP_CAT},   {"or", T_BOP_COE},    {";", T_SEMI},
    {",", T_BOP_COMMA},  {"+", T_BOP_ADD},    {"-", T_BOP_SUB},     {"*", T_BOP_MUL},     {"/", T_BOP_DIV},
    {"%", T_BOP_MOD},    {"%%", T_BOP_PGE},   {"%%%", T_BOP_PCE},   {"**", T_BOP_PWR},    {"#$", 0},
};

// Positions and counts of this table are stored as bytes in opfirst_t, and the casts there would
// wrap silently, so the table must stay at or below 255 entries.
constexpr int kOpEntries = static_cast<int>(sizeof kOpTable / sizeof kOpTable[0]);

// The entries of each first character, from the last to the first, so
// that an operator is compared only with those that can be it.
struct opfirst_t {
    // For a first character c, its candidates are ops[from[c]] up to, but not including,
    // ops[from[c] + n[c]]; each value in ops is an index into kOpTable.
    std::uint8_t from[128] = {};
    std::uint8_t n[128] = {};
    std::uint8_t ops[kOpEntries] = {};
};

// Goes through the whole table once for each of the 128 characters and appends the matches, so the
// groups lie one after another in ops. An operator starting with a byte of 128 or more would match
// no c and never be listed.
constexpr opfirst_t buildopfirst() {
    opfirst_t g;
    int k = 0;
    for (int c = 0; c < 128; ++c) {
        g.from[c] = static_cast<std::uint8_t>(k);
        // Counting down keeps the rule that a later entry wins over an earlier one with the same
        // text. For '!' the group becomes 31, 5, 4, that is "!=", "!", "!!".
        for (int i = kOpEntries - 1; i >= 0; --i)
            if (static_cast<unsigned char>(kOpTable[i].text[0]) == c)
                g.ops[k++] = static_cast<std::uint8_t>(i);
        g.n[c] = static_cast<std::uint8_t>(k - g.from[c]);
    }
    return g;
}
constexpr opfirst_t kOpFirst = buildopfirst();

void keeptext(tok_t* v, const char* text) noexcept { shortcopy(v->text, text ? text : ""); }

// Character i of a string value.
std::uint32_t stchar(const tok_t* v, int i) noexcept {
    // The characters lie in a plain byte array, so the wide ones are read with memcpy, which needs
    // no alignment.
    const unsigned char* p = v->st + static_cast<std::ptrdiff_t>(i) * v->stwidth;
    switch (v->stwidth) {
    case 2: {
        std::uint16_t c;
        std::memcpy(&c, p, 2);
        return c;
    }
    case 4: {
        std::uint32_t c;
        std::memcpy(&c, p, 4);
        return c;
    }
    default: return *p;
    }
}

// Stores c at character position i, not byte position i, and cuts it to the width: a value above
// 0xFFFF loses its high bits at width 2. The caller checks that the position lies inside the
// buffer.
void putchar_w(unsigned char* base, int width, int i, std::uint32_t c) noexcept {
    unsigned char* p = base + static_cast<std::ptrdiff_t>(i) * width;
    switch (width) {
    case 2: {
        const auto x = static_cast<std::uint16_t>(c);
        std::memcpy(p, &x, 2);
        break;
    }
    case 4: std::memcpy(p, &c, 4); break;
    default: *p = static_cast<unsigned char>(c); break;
    }
}

}  // namespace

// Changes only code and kind. Value fields keep what an earlier use left there, so each caller has
// to write the ones its kind needs.
int ccg::settoken(tok_t* v, int code, int kind) noexcept {
    if (!v) return -1;
    v->token = code;
    v->kind = kind;
    return 0;
}

// Copies code and kind and then only the fields that the kind uses; other fields of the target
// keep their old contents. A new kind with a value is still copied correctly through the default
// case, at the cost of copying the whole token.
int ccg::copykonst(tok_t* t, const tok_t* s) noexcept {
    if (!t || !s || t == s) return 0;
    t->token = s->token;
    t->kind = s->kind;
    switch (s->kind) {
    case TK_NA:
    case TK_NU:
    case TK_ER:
    case TK_NONE:
    case TK_LAST: break;
    case TK_SN:
    case TK_DA: t->sn = s->sn; break;
    case TK_PD: t->pd = s->pd; break;
    case TK_PC: t->pc = s->pc; break;
    case TK_SR: t->sr = s->sr; break;
    case TK_ST:
        t->stcount = s->stcount;
        t->stwidth = s->stwidth;
        // The terminator is copied with the characters: 3 characters of width 2 take (3 + 1) * 2 =
        // 8 bytes. The size is capped at the string area whatever the count says.
        std::memcpy(t->st, s->st,
                    static_cast<std::size_t>((s->stcount + 1) * s->stwidth) <= sizeof t->st
                        ? static_cast<std::size_t>((s->stcount + 1) * s->stwidth)
                        : sizeof t->st);
        break;
    case TK_MB:
        t->stcount = s->stcount;
        t->stwidth = s->stwidth;
        // Unlike TK_ST, the whole area is copied here, without deriving a length from stcount and
        // stwidth.
        std::memcpy(t->st, s->st, sizeof t->st);
        break;
    case TK_NN:
        t->nn1 = s->nn1;
        t->nn2 = s->nn2;
        break;
    case TK_ID:
    case TK_OP:
    case TK_KW: std::memcpy(t->text, s->text, sizeof t->text); break;
    // Kinds not listed above, such as TK_REF with its node or column, are copied as a whole.
    default: *t = *s; break;
    }
    return 0;
}

// Joins two string values at the wider of their widths, so no character of either is cut. Text
// beyond the room is dropped without an error.
int ccg::catstr(tok_t* t, const tok_t* a, const tok_t* b) noexcept {
    if (!t || !a || !b) return -1;
    const int w = a->stwidth > b->stwidth ? a->stwidth : b->stwidth;
    // Leaves space for the terminator: with a 400-byte area, width 4 gives 399 / 4 = 99
    // characters, and the terminator fills bytes 396 to 399.
    const int room = (kTokSt - 1) / w;
    // The result is built aside because t may be the same token as a or b, whose characters are
    // still being read.
    unsigned char out[kTokSt] = {};
    int n = 0;
    for (int i = 0; i < a->stcount && n < room; ++i) putchar_w(out, w, n++, stchar(a, i));
    for (int i = 0; i < b->stcount && n < room; ++i) putchar_w(out, w, n++, stchar(b, i));
    putchar_w(out, w, n, 0);
    std::memcpy(t->st, out, sizeof out);
    t->stcount = n;
    t->stwidth = w;
    return settoken(t, T_KONST_ST, TK_ST);
}

int ccg::checklit(tok_t*, const char* text, int, std::intptr_t, int status, const char* sname,
                  const char* lname) noexcept {
    // Status 0 passes silently. The message quotes at most 200 bytes of the text and adds "..."
    // when there was more.
    if (status != 0) {
        if (!text) text = "";
        cgprintf(this, "On closer look, [%.200s%s] is not a good [%s][%s], rc[%d].", text,
                 std::strlen(text) > 200 ? "..." : "", lname, sname, status);
    }
    return status;
}

// NA, null and error tokens have no value besides their kind, so this recogniser and the next two
// pass status 0 without looking at the text.
int ccg::litna(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_NA, TK_NA);
    return checklit(v, text, cls, extra, 0, "na", "nav");
}
int ccg::litnu(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_NU, TK_NU);
    return checklit(v, text, cls, extra, 0, "nu", "null");
}
int ccg::liter(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_ER, TK_ER);
    return checklit(v, text, cls, extra, 0, "er", "err");
}

// With class '=' the value is already in extra and the text is not read; with any other class the
// text is scanned and extra is handed on to the scanner.
int ccg::litint(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_SN, TK_SN);
    if (cls == '=') {
        v->sn = static_cast<std::int32_t>(extra);
        return checklit(v, text, cls, extra, 0, "sn", "integer");
    }
    std::int32_t x = 0;
    char* end = nullptr;
    const int rc = scancval(&x, 0, 4, nullptr, nullptr, text, &end, nullptr, nullptr, 1, 0, 0,
                            static_cast<int>(extra), kQuoteOk, "'");
    v->sn = x;
    // The scan must succeed, use at least one character and reach the end of the text; one that
    // stops at the x of "12x" gives -1.
    const int status = rc == 0 && end && end != text && *end == '\0' ? 0 : -1;
    return checklit(v, text, cls, extra, status, "sn", "integer");
}

int ccg::litreal(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_SR, TK_SR);
    char* end = nullptr;
    v->sr = tu::strtod_c(text, &end);
    const int status = end && end != text && *end == '\0' ? 0 : -1;
    return checklit(v, text, cls, extra, status, "sr", "real number");
}

// The patterns are tried in order and the first that uses up the whole text wins, so their order
// decides how a text that fits several is read.
int ccg::litdate(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    static const char* const pats[] = {
        "Y.M.D vYMD", "D.M.Y vYMD",   "Y.M.D K vYMD", "D.M.Y K vYMD",   "D/M/Y vYMD",
        "Y/M/D vYMD", "D/M/Y K vYMD", "Y/M/D K vYMD", "Dx-Mx-Y K vYMD", "DMY K vYMD",
    };
    settoken(v, T_KONST_DA, TK_DA);
    v->sn = 0;
    for (const char* p : pats) {
        // Reset for each pattern, so that parts read by a failed attempt cannot leak into the
        // next.
        int y = 0, m = 0, d = 0;
        const char* end = nullptr;
        if (datescan(&y, &m, &d, text, &end, p) == 0 && end && *end == '\0') {
            // Packed as decimal digits, so that dates compare in calendar order as integers: 15
            // March 2024 becomes 20240315. A refused text leaves 0.
            v->sn = y * 10000 + m * 100 + d;
            return checklit(v, text, cls, extra, 0, "da", "date");
        }
    }
    return checklit(v, text, cls, extra, -1, "da", "date");
}

// Gives an ordinary integer token, not a date: March 2024 becomes 2024 * 100 + 3 = 202403.
int ccg::litmonth(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_SN, TK_SN);
    int y = 0, m = 0, d = 0;
    const char* end = nullptr;
    if (datescan(&y, &m, &d, text, &end, "MY K vYM") == 0 && end && *end == '\0') {
        v->sn = y * 100 + m;
        return checklit(v, text, cls, extra, 0, "sn", "MonYYYY");
    }
    v->sn = 0;
    return checklit(v, text, cls, extra, -1, "sn", "MonYYYY");
}

int ccg::litpair(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_NN, TK_NN);
    std::int64_t a = 0;
    std::int32_t b = 0;
    char* end = nullptr;
    readnum(&a, 8, text, &end, 0);
    // One character after the first number is skipped as the separator, whatever it is. When
    // nothing follows the first number, the second stays 0.
    if (end && *end) readnum(&b, 4, end + 1, nullptr, 0);
    v->nn1 = a;
    v->nn2 = b;
    return checklit(v, text, cls, extra, 0, "nn", "number pair");
}

// Decodes the quoted text, then applies the suffix after the closing quote: repeat or shorten by
// multiplier over divisor, choose the character width, and optionally keep the tail. With "abcd",
// m3d2 gives "abcdab", d2 gives "ab" and d2r gives "cd".
int ccg::litstr(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    settoken(v, T_KONST_ST, TK_ST);
    char dec[kTokSt];
    int size = kTokSt;
    const char* end = nullptr;
    strunescape(dec, &size, text, &end, "\"");
    // The size counts the terminator, so e is the number of decoded bytes.
    const int e = size > 0 ? size - 1 : 0;
    // The suffix: digit runs set the number selected last (the multiplier
    // at first); m and d select, s/u/w/l/L set the width, r the tail.
    std::int64_t num[2] = {1, 1};
    int sel = 0, width = 1, tail = 0, big = 0;
    for (const char* p = end ? end : ""; *p;) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            std::int64_t n = 0;
            while (*p >= '0' && *p <= '9') {
                // Runs are kept from overflowing; such a number is refused below.
                if (n < 100000000)
                    n = n * 10 + (*p - '0');
                else
                    big = 1;
                ++p;
            }
            num[sel] = n;
            // The inner loop has already moved p past the digits; falling through would skip the
            // character after them.
            continue;
        }
        switch (c) {
        case 'm':
        case 'M': sel = 0; break;
        case 'd':
        case 'D': sel = 1; break;
        case 's':
        case 'S': width = 1; break;
        case 'u':
        case 'U': width = 2; break;
        case 'w':
        case 'W': width = 4; break;
        case 'l':
        // Steps the width through 1, 2, 4 and back to 1, so from the default one l gives 2 and two
        // give 4.
        case 'L': width = width == 1 ? 2 : width == 2 ? 4 : 1; break;
        case 'r':
        case 'R': tail = 1; break;
        default: break;
        }
        ++p;
    }
    // Clearing first means that a refused string leaves an empty value, not remains of an earlier
    // one.
    std::memset(v->st, 0, sizeof v->st);
    v->stwidth = width;
    v->stcount = 0;
    // An empty text stays empty with any suffix.
    if (e == 0) return checklit(v, text, cls, extra, 0, "st", "string");
    // A zero divisor or a value that would not fit the 400-byte string is
    // refused instead of dividing by zero or writing past the value.
    if (num[1] == 0 || big) return checklit(v, text, cls, extra, -1, "st", "string");
    // Multiplied before dividing, so that m3d2 on 2 bytes gives 3 and not 2. At most 9 digits are
    // kept per number, so the product fits in 64 bits.
    const std::int64_t f = static_cast<std::int64_t>(e) * num[0] / num[1];
    // For a tail, f % e bytes are skipped at the front and the rest is kept once, without
    // repeating. When f is a multiple of e, the whole text stays.
    const std::int64_t count = tail ? e - f % e : f;
    // The terminator counts too: at width 4, 99 characters need exactly 400 bytes and pass, while
    // 100 are refused.
    if ((count + 1) * width > kTokSt) return checklit(v, text, cls, extra, -1, "st", "string");
    const int n = static_cast<int>(count);
    if (tail) {
        const int skip = static_cast<int>(f % e);
        for (int i = 0; i < n; ++i) putchar_w(v->st, width, i, static_cast<unsigned char>(dec[skip + i]));
    } else {
        // The index wraps round at e, which produces the repetition. The unsigned cast keeps bytes
        // from 128 up from being sign-extended into wide characters.
        for (int i = 0; i < n; ++i) putchar_w(v->st, width, i, static_cast<unsigned char>(dec[i % e]));
    }
    putchar_w(v->st, width, n, 0);
    v->stcount = n;
    return checklit(v, text, cls, extra, 0, "st", "string");
}

// Compares the text only with the entries sharing its first character. An empty text or a first
// byte of 128 or more has no candidates and is refused at once. On refusal the token is left
// unset, so after classify its kind is still TK_NONE.
int ccg::litop(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    const auto first = static_cast<unsigned char>(text[0]);
    const int from = first < 128 ? kOpFirst.from[first] : 0;
    const int to = first < 128 ? from + kOpFirst.n[first] : 0;
    for (int k = from; k < to; ++k) {
        const opent& e = kOpTable[kOpFirst.ops[k]];
        if (shorteq(e.text, text) && e.code != 0) {
            settoken(v, e.code, TK_OP);
            keeptext(v, text);
            return 0;
        }
    }
    return checklit(v, text, cls, extra, -1, "op", "operator");
}

// Accepts any text, null included, and leaves the token alone; through classify the kind stays
// TK_NONE, which tells the caller that no value was produced.
int ccg::litpragma(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    if (!text) text = "";
    const char* b = text;
    const char* e = text + std::strlen(text);
    if (e - b >= 4 && std::strncmp(b, "{#", 2) == 0 && std::strncmp(e - 2, "#}", 2) == 0) {
        b += 2;
        e -= 2;
    }
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\r' || *b == '\n')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) --e;
    // The base compiler does nothing with the pragma's text.
    return checklit(v, text, cls, extra, 0, "##", "##");
}

int ccg::classify(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
    v->kind = TK_NONE;
    switch (cls) {
    case '!': return litpragma(v, text, cls, extra);
    case '#': return litreal(v, text, cls, extra);
    case '$': return litstr(v, text, cls, extra);
    case '%':
    case '=': return litint(v, text, cls, extra);
    case '*': return litop(v, text, cls, extra);
    case ':': return litpair(v, text, cls, extra);
    case 'd': return litdate(v, text, cls, extra);
    case 'i': return litident(v, text, cls, extra);
    case 'm': return litmonth(v, text, cls, extra);
    // An unknown class is not an error: it returns 0 without a message, and only the kind TK_NONE
    // shows it.
    default: return 0;
    }
}

}  // namespace cev
