// The kit "evk-string": character codes, case, substrings, searches,
// spans, trimming, comparisons, common prefixes, packing and grouping.
#include <cstring>
#include <string>

#include "expr/kits/kitargs.h"
#include "expr/kits.h"
#include "textutil/ascii.h"
#include "textutil/format.h"
#include "textutil/natnum.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"
#include "textutil/texthelp.h"

namespace cev {

namespace {

using ckv::cv_t;
using ckv::kv_t;
using namespace kitargs;

// Provides the text functions of the language, all working on single bytes. Many copy their
// arguments into std::string first, because the C helpers need terminated text, while the sub type
// views an argument in place where lengths are enough. Related functions share one worker with a
// selector, such as recase, search, span and trim, and the named wrappers only choose the variant.
// Arguments of the wrong kind are reported through the value in r, as an empty text, a number such
// as 0, -1 or -2, or "?". The table gString finally binds the functions to their names.
int ord(kv_t* r, cv_t* a, cv_t*, cex*) {
    const char* p;
    int n;
    r->setsn_si(text(at(a, 0), &p, &n) && n > 0 ? static_cast<signed char>(p[0]) : 0);
    return 0;
}

int chr(kv_t* r, cv_t* a, cv_t*, cex*) {
    int v = 0;
    if (!integer(at(a, 0), &v)) v = 0;
    // Only the low 8 bits count: 321 gives 65, the letter A. The mask also undoes the signed
    // result of ord, since -23 becomes 233, the byte that ord reported as -23.
    const char c = static_cast<char>(v & 0xff);
    settext(r, &c, 1);
    return 0;
}

int slen(kv_t* r, cv_t* a, cv_t*, cex*) {
    const char* p;
    int n;
    // The length is the one text() reports, not a search for a terminator.
    r->setsn_si(text(at(a, 0), &p, &n) ? n : 0);
    return 0;
}

// Case copies: 0 upper, 1 lower, 2 proper by class, 3 lower with the first
// character upper.
int recase(kv_t* r, cv_t* a, int how) {
    std::string s;
    if (!textcopy(at(a, 0), &s)) {
        settext(r, "", 0);
        return 0;
    }
    // One byte more than the text leaves room for the terminator the helpers write; size includes
    // it.
    std::string out(s.size() + 1, '\0');
    const int size = static_cast<int>(out.size());
    switch (how) {
    case 0: strcpyup(out.data(), s.c_str()); break;
    case 1: strlower(out.data(), size, s.c_str()); break;
    case 2: {
        int cls = 7;
        // The default is set again after a failed read, so the class does not depend on what sn
        // leaves behind.
        if (!sn(at(a, 1), &cls)) cls = 7;
        strproper(out.data(), size, s.c_str(), cls);
        break;
    }
    default:
        strlower(out.data(), size, s.c_str());
        // For an empty text out[0] is the terminator and is left alone. The cast to unsigned char
        // keeps bytes above 127 from becoming negative.
        if (!s.empty()) out[0] = static_cast<char>(tu::toupper(static_cast<unsigned char>(out[0])));
    }
    // Characters after an embedded zero byte are kept as they were.
    settext(r, out.c_str(), static_cast<int>(std::strlen(out.c_str())));
    return 0;
}
int supper(kv_t* r, cv_t* a, cv_t*, cex*) { return recase(r, a, 0); }
int slower(kv_t* r, cv_t* a, cv_t*, cex*) { return recase(r, a, 1); }
int sproper(kv_t* r, cv_t* a, cv_t*, cex*) { return recase(r, a, 2); }
int sproppper(kv_t* r, cv_t* a, cv_t*, cex*) { return recase(r, a, 3); }

// Substrings; L is 0 for a non-text.
struct sub {
    // Points into the argument's own storage, so a sub may be used only while the argument lives,
    // and always together with len.
    const char* p = "";
    int len = 0;
    explicit sub(const kv_t* v) noexcept {
        if (!text(v, &p, &len)) {
            // Both fields are reset because text() was given their addresses and may have changed
            // them.
            p = "";
            len = 0;
        }
    }
};

int slhs(kv_t* r, cv_t* a, cv_t*, cex*) {
    sub s(at(a, 0));
    int n = 0;
    // An unreadable count leaves n at 0 and so gives the empty text. Counts are clipped at both
    // ends: for "abc", 5 gives "abc" and -1 gives "".
    sn(at(a, 1), &n);
    settext(r, s.p, n < 0 ? 0 : n < s.len ? n : s.len);
    return 0;
}

int srhs(kv_t* r, cv_t* a, cv_t*, cex*) {
    sub s(at(a, 0));
    int n = 0;
    sn(at(a, 1), &n);
    // Widened before subtracting, because a very negative n would overflow an int. For "abc" and 5
    // the start is -2, so the result is empty, where slhs would return the whole text.
    const long p = static_cast<long>(s.len) - n;
    // A count above the length gives the empty text.
    if (p < 0 || n < 0)
        settext(r, "", 0);
    else
        settext(r, s.p + p, n);
    return 0;
}

int smid(kv_t* r, cv_t* a, cv_t*, cex*) {
    sub s(at(a, 0));
    int p = 0, n = s.len;
    sn(at(a, 1), &p);
    // A missing or unreadable count means the rest of the text.
    if (a->count < 3 || !sn(at(a, 2), &n)) n = s.len;
    if (n < 0) n = 0;
    // A start equal to the length is allowed and gives the empty text.
    if (p < 0 || p > s.len) {
        settext(r, "", 0);
        return 0;
    }
    // Comparing n with the remaining length avoids the sum p + n, which could overflow. For
    // "abcdef" from 2 with count 10, 4 characters remain and the result is "cdef".
    settext(r, s.p + p, n < s.len - p ? n : s.len - p);
    return 0;
}

// Position of t (a text, or an SN standing for a character) in s from p;
// -1 when absent, for bad kinds, or for a start outside the text.
int search(kv_t* r, cv_t* a, bool ci) {
    std::string s, t;
    int ch = 0;
    // The kind of this argument picks the search: a text is looked for as a whole, and a number as
    // one character.
    const bool istext = textcopy(at(a, 1), &t);
    if (!textcopy(at(a, 0), &s) || (!istext && !sn(at(a, 1), &ch))) {
        r->setsn_si(-1);
        return 0;
    }
    int p = 0;
    if (a->count >= 3 && !sn(at(a, 2), &p)) p = 0;
    const long L = static_cast<long>(s.size());
    const long need = istext ? static_cast<long>(t.size()) : 1;
    // Rejects a start from which the target cannot fit, which also keeps base + p inside the text.
    // For "abc", "cd" and start 2, 2 + 2 is above 3, so the answer is -1 without a search.
    if (p < 0 || p + need > L) {
        r->setsn_si(-1);
        return 0;
    }
    const char* base = s.c_str();
    const char* hit;
    if (istext) {
        hit = ci ? stristr(base + p, t.c_str()) : std::strstr(base + p, t.c_str());
    } else {
        const int c = ch & 0xff;
        if (c == 0)
            hit = nullptr;  // the terminator is no character of the text
        else
            hit = ci ? strchrci(base + p, c) : std::strchr(base + p, c);
    }
    // The position counts from the start of the text, not from p: "b" in "abcabc" from 2 gives 4.
    r->setsn_si(hit ? static_cast<int>(hit - base) : -1);
    return 0;
}
int schr(kv_t* r, cv_t* a, cv_t*, cex*) { return search(r, a, false); }
int sichr(kv_t* r, cv_t* a, cv_t*, cex*) { return search(r, a, true); }

int smtol(kv_t* r, cv_t* a, cv_t*, cex*) {
    sub s(at(a, 0));
    int p = 0, n = s.len;
    if (!sn(at(a, 1), &p)) p = 0;
    // The start is clamped first because the limit for n depends on it. With length 4, start 2 and
    // count 10, n becomes 2.
    p = p < 0 ? 0 : p > s.len ? s.len : p;
    if (!sn(at(a, 2), &n)) n = s.len;
    n = n < 0 ? 0 : n > s.len - p ? s.len - p : n;
    r->setsn_si(n == 0 ? 0 : mtol(s.p + p, n));
    return 0;
}

int smtolft(kv_t* r, cv_t* a, cv_t*, cex*) {
    sub s(at(a, 0));
    // The third argument is an end position here, not a count: start 1 and end 3 cover two
    // characters, where smtol with 1 and 3 covers up to three.
    int p = 0, q = s.len;
    if (!sn(at(a, 1), &p)) p = 0;
    p = p < 0 ? 0 : p > s.len ? s.len : p;
    if (!sn(at(a, 2), &q)) q = s.len;
    if (q > s.len) q = s.len;
    // An end at or before the start gives 0. This also covers a negative end, which is why q has
    // no lower clamp.
    r->setsn_si(q <= p ? 0 : mtol(s.p + p, q - p));
    return 0;
}

// Spans: 0 strspn, 1 strrspn, 2 strcspn, 3 strrcspn.
int span(kv_t* r, cv_t* a, int how) {
    std::string s, t;
    if (!textcopy(at(a, 0), &s) || !textcopy(at(a, 1), &t)) {
        r->setsn_si(-1);
        return 0;
    }
    int p = 0;
    if (!sn(at(a, 2), &p)) p = 0;
    // A start outside the text gives -1 and reads nothing.
    if (p < 0 || p > static_cast<long>(s.size())) {
        r->setsn_si(-1);
        return 0;
    }
    const char* b = s.c_str() + p;
    int v;
    switch (how) {
    // The helper sees only the part from p on, so the count starts there: "xxab" with set "ab"
    // from 2 gives 2. This differs from search, whose positions include the start.
    case 0: v = static_cast<int>(std::strspn(b, t.c_str())); break;
    case 1: v = strlastnotin(b, t.c_str()); break;
    case 2: v = static_cast<int>(std::strcspn(b, t.c_str())); break;
    default: v = strlastin(b, t.c_str());
    }
    r->setsn_si(v);
    return 0;
}
int sspn(kv_t* r, cv_t* a, cv_t*, cex*) { return span(r, a, 0); }
int srspn(kv_t* r, cv_t* a, cv_t*, cex*) { return span(r, a, 1); }
int scspn(kv_t* r, cv_t* a, cv_t*, cex*) { return span(r, a, 2); }
int srcspn(kv_t* r, cv_t* a, cv_t*, cex*) { return span(r, a, 3); }

int trim(kv_t* r, cv_t* a, int how) {
    std::string s, t;
    if (!textcopy(at(a, 0), &s)) {
        settext(r, "", 0);
        return 0;
    }
    // Blank and tab are the default only when the argument is missing or not a text; an empty text
    // is kept as an empty set.
    if (!textcopy(at(a, 1), &t)) t = " \t";
    std::string out(s.size() + 1, '\0');
    if (how == 0)
        strtriml(out.data(), s.c_str(), t.c_str());
    else if (how == 1)
        strtrimr(out.data(), s.c_str(), t.c_str());
    else
        strtrimlr(out.data(), s.c_str(), t.c_str());
    // The buffer is as long as the input, so the length of the result has to be measured.
    settext(r, out.c_str(), static_cast<int>(std::strlen(out.c_str())));
    return 0;
}
int striml(kv_t* r, cv_t* a, cv_t*, cex*) { return trim(r, a, 0); }
int strimr(kv_t* r, cv_t* a, cv_t*, cex*) { return trim(r, a, 1); }
int strimlr(kv_t* r, cv_t* a, cv_t*, cex*) { return trim(r, a, 2); }

int sign(int v) noexcept { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Case-insensitive comparison over ASCII letters.
int icmp(const char* x, const char* y) noexcept {
    for (;; ++x, ++y) {
        // Bytes are compared as unsigned values, so those above 127 sort after ASCII. Letters fold
        // to lower case, which puts "_" (95) before "B" (compared as 98).
        const int cx = tu::tolower(static_cast<unsigned char>(*x));
        const int cy = tu::tolower(static_cast<unsigned char>(*y));
        // The difference is tested before the end, so a shorter text sorts first: "ab" against
        // "abc" compares 0 with "c" and gives -1.
        if (cx != cy) return cx < cy ? -1 : 1;
        if (!cx) return 0;
    }
}

// Three-way comparison: 0 ignoring case, 1 counted, 2 counted ignoring
// case; *ok false for arguments of the wrong kinds.
int compare(cv_t* a, int how, bool* ok) {
    std::string s, t;
    int n = 0;
    *ok = textcopy(at(a, 0), &s) && textcopy(at(a, 1), &t) && (how == 0 || sn(at(a, 2), &n));
    if (!*ok) return 0;
    if (how == 0) return icmp(s.c_str(), t.c_str());
    // The helpers' results are reduced to -1, 0 or 1. cmp3 depends on this, because it uses -2 for
    // arguments of the wrong kind.
    return sign(how == 1 ? strcmpn(s.c_str(), t.c_str(), n) : stricmpn(s.c_str(), t.c_str(), n));
}

template <int How>
int cmp3(kv_t* r, cv_t* a, cv_t*, cex*) {
    bool ok;
    const int v = compare(a, How, &ok);
    r->setsn_si(ok ? v : -2);
    return 0;
}

// Relations: 0 lt, 1 le, 2 eq, 3 ge, 4 gt, 5 ne.
template <int How, int Rel>
int rel(kv_t* r, cv_t* a, cv_t*, cex*) {
    bool ok;
    const int v = compare(a, How, &ok);
    int out;
    // Arguments of the wrong kind count as unequal: only "ne" holds, while "lt" and "ge" both give
    // 0.
    if (!ok)
        out = Rel == 5 ? 1 : 0;
    else {
        switch (Rel) {
        case 0: out = v < 0; break;
        case 1: out = v <= 0; break;
        case 2: out = v == 0; break;
        case 3: out = v >= 0; break;
        case 4: out = v > 0; break;
        default: out = v != 0;
        }
    }
    r->setsn_si(out);
    return 0;
}

int common(kv_t* r, cv_t* a, bool ci) {
    std::string s, t;
    // -1 keeps wrong kinds apart from 0, the result for texts with no common start.
    if (!textcopy(at(a, 0), &s) || !textcopy(at(a, 1), &t)) {
        r->setsn_si(-1);
        return 0;
    }
    r->setsn_si(ci ? strcommonci(s.c_str(), t.c_str()) : strcommon(s.c_str(), t.c_str()));
    return 0;
}
int scmplen(kv_t* r, cv_t* a, cv_t*, cex*) { return common(r, a, false); }
int sicmplen(kv_t* r, cv_t* a, cv_t*, cex*) { return common(r, a, true); }

int pack(kv_t* r, cv_t* a, bool keep) {
    std::string s, t;
    if (!textcopy(at(a, 0), &s) || !textcopy(at(a, 1), &t)) {
        settext(r, "", 0);
        return 0;
    }
    // The packed text must fit in the length of s plus a terminator.
    std::string out(s.size() + 1, '\0');
    if (keep)
        strpackkeep(out.data(), s.c_str(), t.c_str());
    else
        strpackdrop(out.data(), s.c_str(), t.c_str());
    settext(r, out.c_str(), static_cast<int>(std::strlen(out.c_str())));
    return 0;
}
int spackkeep(kv_t* r, cv_t* a, cv_t*, cex*) { return pack(r, a, true); }
int spackdrop(kv_t* r, cv_t* a, cv_t*, cex*) { return pack(r, a, false); }

// A grouping text figcomma can use: sizes 0-3 (at most 32), at
// least one above 0.
bool usablespec(const std::string& g) noexcept {
    if (g.empty()) return false;
    const char sep = g[0];
    // The first character is the separator, and the sizes run up to its next occurrence or the
    // end. In ",33,x" the second comma is at 3, so the sizes are the 2 characters "33".
    const std::size_t end = g.find(sep, 1);
    const std::string sizes = g.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    // A lone separator, or two in a row, leaves no sizes and is refused.
    if (sizes.empty() || sizes.size() > 32) return false;
    bool any = false;
    for (char c : sizes) {
        if (c < '0' || c > '3') return false;
        // A zero is accepted but does not count as a size, so "00" alone is refused.
        if (c != '0') any = true;
    }
    return any;
}

int sfigcomma(kv_t* r, cv_t* a, cv_t*, cex*) {
    int x;
    std::string g;
    // A number and a usable grouping text, else "?".
    if (!integer(at(a, 0), &x) || !textcopy(at(a, 1), &g) || !usablespec(g)) {
        r->setst("?");
        return 0;
    }
    char out[400];
    figcomma(out, static_cast<int>(sizeof out), x, g.c_str());
    r->setst(out);
    return 0;
}

constexpr std::int32_t kVrf = sizeof(kitvrf_t);
#define MX_VRF(fn, name, spec)                             \
    {                                                      \
        fn, spec, 0, 0, { name, CBR_VRF | CBR_USED, kVrf } \
    }
// Each use makes three rows for one relation: ignoring case, counted, and counted ignoring case.
// The inner parentheses keep the comma in rel<0, R> from splitting the macro arguments.
#define MX_REL(R, a, b, c) \
    MX_VRF((rel<0, R>), a, "vv"), MX_VRF((rel<1, R>), b, "vvv"), MX_VRF((rel<2, R>), c, "vvv")

// Several names share one function. "strchr" and "strstr" are both schr, since search looks at the
// kind of its second argument.
constinit kitvrf_t gString[] = {
    MX_VRF(ord, "ord", "v"),
    MX_VRF(chr, "chr", "v"),
    MX_VRF(slen, "strlen", "v"),
    MX_VRF(supper, "strupper", "v"),
    MX_VRF(slower, "strlower", "v"),
    MX_VRF(sproper, "strproper", "v.v"),
    MX_VRF(sproppper, "strproppper", "v"),
    MX_VRF(slhs, "strlhs", "vv"),
    MX_VRF(slhs, "strleft", "vv"),
    MX_VRF(smid, "strmid", "vv.v"),
    MX_VRF(smid, "substr", "vv.v"),
    MX_VRF(srhs, "strrhs", "vv"),
    MX_VRF(srhs, "strright", "vv"),
    MX_VRF(schr, "strchr", "vv.v"),
    MX_VRF(sichr, "strichr", "vv.v"),
    MX_VRF(schr, "strstr", "vv.v"),
    MX_VRF(sichr, "stristr", "vv.v"),
    MX_VRF(smtol, "mtol", "v.vv"),
    MX_VRF(smtolft, "mtolft", "v.vv"),
    MX_VRF(sspn, "strspn", "vv.v"),
    MX_VRF(srspn, "strrspn", "vv.v"),
    MX_VRF(scspn, "strcspn", "vv.v"),
    MX_VRF(srcspn, "strrcspn", "vv.v"),
    MX_VRF(striml, "strtriml", "v.v"),
    MX_VRF(strimr, "strtrimr", "v.v"),
    MX_VRF(strimlr, "strtrimlr", "v.v"),
    MX_VRF(cmp3<0>, "stricmp", "vv"),
    MX_VRF(cmp3<1>, "strkcmp", "vvv"),
    MX_VRF(cmp3<2>, "strkicmp", "vvv"),
    MX_REL(0, "strilt", "strklt", "strkilt"),
    MX_REL(1, "strile", "strkle", "strkile"),
    MX_REL(2, "strieq", "strkeq", "strkieq"),
    MX_REL(3, "strige", "strkge", "strkige"),
    MX_REL(4, "strigt", "strkgt", "strkigt"),
    MX_REL(5, "strine", "strkne", "strkine"),
    MX_VRF(scmplen, "strcmplen", "vv"),
    MX_VRF(sicmplen, "stricmplen", "vv"),
    MX_VRF(spackkeep, "strpackkeep", "vv"),
    MX_VRF(spackdrop, "strpackdrop", "vv"),
    MX_VRF(sfigcomma, "figcomma", "vv"),
    {nullptr, "", 0, 0, {nullptr, CBR_VRF, kVrf}},
};
#undef MX_REL
#undef MX_VRF

constexpr int kStringCount = static_cast<int>(sizeof gString / sizeof gString[0]) - 1;
// Each MX_REL line adds three to this count.
static_assert(kStringCount == 52);

}  // namespace

// Leads straight to the function list, without the directory levels the math and stdio kits have
// in between.
constinit kitdir_t kittopstring = {
    {"dir-evkstring", CBR_DIR | CBR_USED, sizeof(kitdir_t)}, &gString[0].h, kStringCount + 1, kStringCount};

}  // namespace cev
