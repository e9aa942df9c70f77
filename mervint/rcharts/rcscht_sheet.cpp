// The stock chart's reading of the sheet: the block ranges, the rows of a
// company and of its events, and the columns of an indicator.
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "core/appobjects.h"
#include "kits/condsplit.h"
#include "rcharts/rcscht.h"
#include "rcharts/rcsheet.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

constexpr int kNames = 10;       // operand names of an expansion
constexpr int kNameSpace = 600;  // bytes of the names
constexpr int kIdentity = 2000;  // bytes of a block identity

// A whole decimal number (an optional sign and digits, nothing else).
bool wholenumber(const char* s, int* out) noexcept {
    if (!s || !*s) return false;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end || v < -2147483647L - 1 || v > 2147483647L) return false;
    *out = static_cast<int>(v);
    return true;
}

// "first~last", or one number above 0 for a one-row block. The block must
// lie inside the sheet with a row above it for its identity: a range that
// runs backwards or past the sheet is no block.
bool parserange(const char* text, int rows, int* first, int* last) noexcept {
    if (!text) return false;
    char a[crcscht::kRangeSize] = {}, b[crcscht::kRangeSize] = {};
    const char* tilde = std::strchr(text, '~');
    if (tilde) {
        const int n = static_cast<int>(tilde - text);
        strncpyz(a, text, n + 1 < crcscht::kRangeSize ? n + 1 : crcscht::kRangeSize);
        strncpyz(b, tilde + 1);
    } else {
        strncpyz(a, text);
    }
    int f = 0, l = 0;
    if (!wholenumber(a, &f)) return false;
    if (b[0]) {
        if (!wholenumber(b, &l)) return false;
    } else {
        if (f <= 0) return false;
        l = f;
    }
    if (f < 1 || l < f || l >= rows) return false;
    *first = f;
    *last = l;
    return true;
}

// The block identity "KIND|code" of the block starting at row first: its
// kind word and code, or false.
bool identity(cwrcs& w, int first, char (&kind)[kIdentity], int* code) noexcept {
    char text[kIdentity];
    if (rcsheet::text(w, first - 1, w.getfixedcols() - 1, text) != 0) return false;
    const char* bar = std::strchr(text, '|');
    if (!bar || std::strchr(bar + 1, '|')) return false;
    const int n = static_cast<int>(bar - text);
    strncpyz(kind, text, n + 1);
    return wholenumber(bar + 1, code);
}

// The words the expression language's splitter takes for operators or
// keywords rather than names, and the name "nul" it leaves out. The
// splitter matches them as written; a name that is one of them in any
// case goes to the splitter.
constexpr const char* kNotNames[] = {"iand",   "ior",    "xor",   "and",  "or",      "not",    "yes",
                                     "sizeof", "var",    "gvar",  "case", "default", "do",     "else",
                                     "elseif", "endif",  "for",   "if",   "then",    "repeat", "until",
                                     "loop",   "switch", "while", "nul"};

// One name of the language: a letter or underscore, then letters, digits
// and underscores, and none of the words above.
bool plainname(const char* s) noexcept {
    if (!s || !(tu::isalpha(s[0]) || s[0] == '_')) return false;
    for (const char* p = s; *p; ++p)
        if (!(tu::isalnum(*p) || *p == '_')) return false;
    for (const char* w : kNotNames)
        if (strieq(s, w)) return false;
    return true;
}

}  // namespace

int crcscht::operands(int* count, char* out, int size, const char* text) noexcept {
    if (!count || !plainname(text)) return mxkits::splitcond(count, out, size, text);
    // The splitter's one piece: the name itself.
    *count = 0;
    if (out && size > 0) out[0] = 0;
    const int len = static_cast<int>(std::strlen(text));
    if (!out || size < len + 2) return -1;
    std::memcpy(out, text, static_cast<std::size_t>(len) + 1);
    *count = 1;
    return 0;
}

int crcscht::readranges(cwrcs& w) {
    const int rows = w.nrows();
    const int fr = w.getfixedrows();
    std::string all;
    char cell[kText];
    // Only the text cells of the column can mark a block; they are told a
    // few rows at a time, so that the texts are read while their records
    // are still at hand.
    constexpr int kRows = 32;
    bool texts[kRows];
    for (int from = fr < 0 ? 0 : fr; from < rows; from += kRows) {
        const int last = rows - 1 - from < kRows - 1 ? rows - 1 : from + kRows - 1;
        rcsheet::maybetexts(w, from, last, 1, texts);
        for (int r = from; r <= last; ++r) {
            if (!texts[r - from] || rcsheet::text(w, r, 1, cell) != 0) continue;
            if (std::strcmp(cell, "DT START") == 0) {
                all += std::to_string(r) + "~";
            } else if (std::strcmp(cell, "DT END") == 0) {
                all += std::to_string(r);
                if (r != rows - 1) all += "|";
            }
        }
    }
    // The ranges are the pieces between the bars; the bar after the last
    // block ends it and adds none.
    int n = 0;
    std::size_t at = 0;
    char found[kRanges][kRangeSize] = {};
    while (at < all.size()) {
        std::size_t bar = all.find('|', at);
        if (bar == std::string::npos) bar = all.size();
        if (bar > at) {
            if (n >= kRanges) return -1;
            strncpyz(found[n++], all.substr(at, bar - at).c_str());
        }
        at = bar + 1;
    }
    if (n < 1 || n > kRanges - 1) return -1;
    std::memcpy(ranges_, found, sizeof ranges_);
    nranges_ = n;
    return 0;
}

int crcscht::companyrows(cwrcs& w, int i, rows* out) {
    if (i < 0 || i >= nranges_ || i >= kCodes || !out) return -1;
    rows r;
    if (!parserange(ranges_[i], w.nrows(), &r.first, &r.last)) return -1;
    const int code = codes_[i];
    if (bkstk1_ >= 0 && mcobkstk.find(bkstk1_, code) == 0)
        r.isindex = 0;
    else if (indbkey_ >= 0 && mindbkgrd.find(indbkey_, code) == 0)
        r.isindex = 1;
    else
        return -1;
    char kind[kIdentity];
    int got = 0;
    if (!identity(w, r.first, kind, &got) || got != code) return -1;
    if (r.isindex ? !strieq(kind, "INDEX") : std::strcmp(kind, "STK") != 0) return -1;
    *out = r;
    return 0;
}

int crcscht::eventrows(cwrcs& w, int i, rows* out) {
    if (i < 0 || i >= kCodes || !out) return -1;
    for (int k = 0; k < nranges_; ++k) {
        rows r;
        if (!parserange(ranges_[k], w.nrows(), &r.first, &r.last)) continue;
        char kind[kIdentity];
        int got = 0;
        if (!identity(w, r.first, kind, &got)) continue;
        if (std::strcmp(kind, "EVENT") == 0 && got == codes_[i]) {
            *out = r;
            return 0;
        }
    }
    return -1;
}

void crcscht::readheadrows(cwrcs& w) {
    head_ = std::make_unique<headrows>();
    headrows& h = *head_;
    h.sheet = &w;
    h.fr = w.getfixedrows();
    h.fc = w.getfixedcols();
    h.ncols = w.ncols();
    const int n = h.fc >= 0 && h.fc < h.ncols ? h.ncols - h.fc : 0;
    h.hascode.assign(static_cast<std::size_t>(n), false);
    h.hasname.assign(static_cast<std::size_t>(n), false);
    h.code.assign(static_cast<std::size_t>(n), 0);
    h.name.assign(static_cast<std::size_t>(n), std::string());
    char name[kText];
    for (int k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(k);
        int got = 0;
        h.hascode[at] = rcsheet::integer(w, h.fr - 7, h.fc + k, &got) == 0;
        h.code[at] = got;
        // Only a column with a code is asked for its name.
        if (h.hascode[at] && rcsheet::text(w, h.fr - 2, h.fc + k, name) == 0) {
            h.hasname[at] = true;
            h.name[at] = name;
        }
    }
}

int crcscht::columncode(cwrcs& w, int c, int* out) {
    const headrows* h = head_.get();
    if (h && h->sheet == &w && h->fr == w.getfixedrows() && h->fc == w.getfixedcols() &&
        h->ncols == w.ncols() && c >= h->fc && c < h->ncols) {
        const std::size_t at = static_cast<std::size_t>(c - h->fc);
        if (!h->hascode[at]) return -1;
        *out = h->code[at];
        return 0;
    }
    return rcsheet::integer(w, w.getfixedrows() - 7, c, out);
}

int crcscht::indicatorcols(cwrcs& w, int i, const char* indicator, int isindex, int cols[4]) {
    for (int k = 0; k < 4; ++k) cols[k] = -1;
    if (i < 0 || i >= kCodes) return -1;
    char expanded[kExpansion];
    if (expandexpr(expanded, sizeof expanded, indicator, isindex) != 0) return -1;
    char space[kNameSpace] = {};
    int count = 0;
    operands(&count, space, sizeof space, expanded);
    char names[kNames][kText] = {};
    int n = 0;
    for (const char* p = space; n < count && n < kNames && p < space + sizeof space; p += std::strlen(p) + 1)
        strncpyz(names[n++], p);
    const int fr = w.getfixedrows();
    const int code = codes_[i];
    char name[kText];
    // The head rows as read once for the draw, when it runs on this sheet.
    const headrows* h = head_.get();
    const bool kept =
        h && h->sheet == &w && h->fr == fr && h->fc == w.getfixedcols() && h->ncols == w.ncols();
    for (int c = w.getfixedcols(); c >= 0 && c < w.ncols(); ++c) {
        const char* has = name;
        if (kept) {
            const std::size_t at = static_cast<std::size_t>(c - h->fc);
            if (!h->hascode[at] || h->code[at] != code || !h->hasname[at]) continue;
            has = h->name[at].c_str();
        } else {
            int got = 0;
            if (rcsheet::integer(w, fr - 7, c, &got) != 0 || got != code) continue;
            if (rcsheet::text(w, fr - 2, c, name) != 0) continue;
        }
        for (int k = 0; k < 4 && k < n; ++k)
            if (cols[k] < 0 && std::strcmp(has, names[k]) == 0) cols[k] = c;
    }
    return isindex ? 1 : 0;
}
