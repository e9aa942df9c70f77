// crcod::crcodgrid::dispatch: the keyword table of the report grid. A row
// runs when both its keyword and its word count (keyword included) match;
// the first such row wins. Numbers read as atoi reads them (a word that is
// no number is 0), held to the 32-bit range.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "rcod/rcodgrid.h"
#include "textutil/ascii.h"

namespace {

using grid = crcod::crcodgrid;
using range_t = crcod::range_t;
using args = const char* const*;

long num(const char* text) noexcept {
    if (!text) return 0;
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<long>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}
int inum(const char* text) noexcept { return static_cast<int>(num(text)); }
const char* txt(const char* text) noexcept { return text ? text : ""; }
// Reads 1 to 9 digits at p into v, moving p behind them; false (v
// untouched) when there are none or more.
inline bool digits(const char*& p, long long& v) noexcept {
    unsigned x = static_cast<unsigned char>(p[0]) - static_cast<unsigned>('0');
    if (x > 9) return false;
    int n = 1;
    for (unsigned d; (d = static_cast<unsigned char>(p[n]) - static_cast<unsigned>('0')) < 10; ++n) {
        if (n == 9) return false;
        x = x * 10 + d;
    }
    p += n;
    v = x;
    return true;
}

int clamp32(long long v) noexcept {
    return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

// The common reference "R<row>C<column>r<rows>c<columns>" of plain digits
// at the start of p, resolved as the base resolves it (offsets and counts
// from the home): the character after it, or null for any other text.
const char* plainrefat(const grid& g, const char* p, range_t& out) noexcept {
    long long v[4];
    const char marks[4] = {'R', 'C', 'r', 'c'};
    for (int i = 0; i < 4; ++i)
        if (*p++ != marks[i] || !digits(p, v[i])) return nullptr;
    const long long top = v[0] + g.homerow(), left = v[1] + g.homecol();
    out.row = out.top = clamp32(top);
    out.column = out.left = clamp32(left);
    out.bottom = clamp32(top + v[2] - 1);
    out.right = clamp32(left + v[3] - 1);
    const long long rows = static_cast<long long>(out.bottom) - out.top + 1;
    const long long cols = static_cast<long long>(out.right) - out.left + 1;
    out.rows = rows < 0 ? 0 : clamp32(rows);
    out.columns = cols < 0 ? 0 : clamp32(cols);
    return p;
}

// The same for a whole word.
bool plainref(const grid& g, const char* p, range_t& out) noexcept {
    const char* end = plainrefat(g, p, out);
    return end && !*end;
}

range_t ref(grid& g, const char* text) {
    range_t r;
    if (!text || !plainref(g, text, r)) g.range(r, txt(text));
    return r;
}
int asint(long v) noexcept { return static_cast<int>(v); }

struct row {
    const char* keyword;
    int words;
    int (*run)(grid& g, args a);
};

// The table's rows by keyword length and first character, so that a line
// compares its keyword with a few rows only.
struct index {
    static constexpr int kLongest = 20;
    // Rows of each length, in table order.
    std::vector<const row*> bylength[kLongest + 1];
};

// Report code's grid keywords, in the order they are tried.
const row kRows[] = {
    {"setrowcount", 2, [](grid& g, args a) { return g.setrowcount(inum(a[1])); }},
    {"setcolcount", 2, [](grid& g, args a) { return g.setcolcount(inum(a[1])); }},
    {"setst", 3, [](grid& g, args a) { return g.setst(ref(g, a[1]), txt(a[2])); }},
    {"sethome", 3, [](grid& g, args a) { return g.sethome(inum(a[1]), inum(a[2])); }},
    {"setreadonly", 3, [](grid& g, args a) { return g.setreadonly(ref(g, a[1]), inum(a[2])); }},
    {"setenabled", 3, [](grid& g, args a) { return g.setenabled(ref(g, a[1]), inum(a[2])); }},
    {"setrods", 3, [](grid& g, args a) { return g.setrods(ref(g, a[1]), inum(a[2])); }},
    {"setwidth", 3, [](grid& g, args a) { return g.setwidth(ref(g, a[1]), inum(a[2])); }},
    {"setheight", 3, [](grid& g, args a) { return g.setheight(ref(g, a[1]), inum(a[2])); }},
    {"setheighttofit", 4,
     [](grid& g, args a) { return g.setheighttofit(ref(g, a[1]), inum(a[2]), inum(a[3])); }},
    {"setwidthtofit", 4,
     [](grid& g, args a) { return g.setwidthtofit(ref(g, a[1]), inum(a[2]), inum(a[3])); }},
    {"setbgcolor", 3, [](grid& g, args a) { return g.setbgcolor(ref(g, a[1]), txt(a[2])); }},
    {"setfgcolor", 3, [](grid& g, args a) { return g.setfgcolor(ref(g, a[1]), txt(a[2])); }},
    {"setsfont", 3, [](grid& g, args a) { return g.setsfont(ref(g, a[1]), txt(a[2])); }},
    {"sethalign", 3, [](grid& g, args a) { return g.sethalign(ref(g, a[1]), inum(a[2])); }},
    {"setvalign", 3, [](grid& g, args a) { return g.setvalign(ref(g, a[1]), inum(a[2])); }},
    {"settip", 3, [](grid& g, args a) { return g.settip(ref(g, a[1]), txt(a[2])); }},
    {"setcurrentcell", 2, [](grid& g, args a) { return g.setcurrentcell(ref(g, a[1])); }},
    {"mvcurrentcell", 3, [](grid& g, args a) { return g.mvcurrentcell(txt(a[1]), inum(a[2])); }},
    {"setborder", 3, [](grid& g, args a) { return g.setborder(ref(g, a[1]), txt(a[2])); }},
    {"setnast", 4, [](grid& g, args a) { return g.setnast(ref(g, a[1]), inum(a[2]), txt(a[3])); }},
    {"cpystyle", 4, [](grid& g, args a) { return g.cpystyle(ref(g, a[1]), num(a[2]), num(a[3])); }},
    {"cpystyle", 3, [](grid& g, args a) { return g.cpystyle(ref(g, a[1]), ref(g, a[2])); }},
    {"getlref", 3, [](grid& g, args a) { return asint(g.getlref(num(a[1]), num(a[2]))); }},
    {"setlref", 4, [](grid& g, args a) { return g.setlref(num(a[1]), num(a[2]), num(a[3])); }},
    {"getlref", 2, [](grid& g, args a) { return asint(g.getlref(ref(g, a[1]))); }},
    {"setlref", 3, [](grid& g, args a) { return g.setlref(ref(g, a[1]), num(a[2])); }},
    {"showrows", 2, [](grid& g, args a) { return g.showrows(ref(g, a[1])); }},
    {"showcols", 2, [](grid& g, args a) { return g.showcols(ref(g, a[1])); }},
    {"hiderows", 2, [](grid& g, args a) { return g.hiderows(ref(g, a[1])); }},
    {"hidecols", 2, [](grid& g, args a) { return g.hidecols(ref(g, a[1])); }},
    {"setwraptext", 2, [](grid& g, args a) { return g.setwraptext(ref(g, a[1])); }},
    {"setnowraptext", 2, [](grid& g, args a) { return g.setnowraptext(ref(g, a[1])); }},
    {"allowenter", 3, [](grid& g, args a) { return g.allowenter(ref(g, a[1]), inum(a[2])); }},
    {"setcelltype_dn", 3, [](grid& g, args a) { return g.setcelltype_dn(ref(g, a[1]), txt(a[2])); }},
    {"setcelltype_yn", 2, [](grid& g, args a) { return g.setcelltype_yn(ref(g, a[1])); }},
    {"setcelltype_fd", 2, [](grid& g, args a) { return g.setcelltype_fd(ref(g, a[1])); }},
    {"setcelltype_fb", 3, [](grid& g, args a) { return g.setcelltype_fb(ref(g, a[1]), txt(a[2])); }},
    {"setcelltype_fb", 2, [](grid& g, args a) { return g.setcelltype_fb(ref(g, a[1])); }},
    {"setcelltype_db", 3, [](grid& g, args a) { return g.setcelltype_db(ref(g, a[1]), txt(a[2])); }},
    {"setcelltype_db", 2, [](grid& g, args a) { return g.setcelltype_db(ref(g, a[1])); }},
    {"setcelltype_btn", 3, [](grid& g, args a) { return g.setcelltype_btn(ref(g, a[1]), txt(a[2])); }},
    {"setspan", 2, [](grid& g, args a) { return g.setspan(ref(g, a[1])); }},
    {"clrv", 3, [](grid& g, args a) { return g.clrv(ref(g, a[1]), num(a[2])); }},
    {"setrcnel", 2, [](grid& g, args a) { return g.setrcnel(ref(g, a[1])); }},
    {"setfreeze", 3, [](grid& g, args a) { return g.setfreeze(num(a[1]), num(a[2])); }},
    {"setfreeze", 2, [](grid& g, args a) { return g.setfreeze(ref(g, a[1])); }},
    {"freezerows", 2, [](grid& g, args a) { return g.freezerows(ref(g, a[1])); }},
    {"freezecols", 2, [](grid& g, args a) { return g.freezecols(ref(g, a[1])); }},
    {"unfreezeallrows", 1, [](grid& g, args) { return g.unfreezeallrows(); }},
    {"unfreezeallcols", 1, [](grid& g, args) { return g.unfreezeallcols(); }},
    {"getcrow", 1, [](grid& g, args) { return g.getcrow(); }},
    {"getccol", 1, [](grid& g, args) { return g.getccol(); }},
    {"setlockupdate", 2, [](grid& g, args a) { return g.setlockupdate(inum(a[1])); }},
    {"setlockro", 2, [](grid& g, args a) { return g.setlockro(inum(a[1])); }},
    {"settips", 2, [](grid& g, args a) { return g.settips(inum(a[1])); }},
    {"setundo", 2, [](grid& g, args a) { return g.setundo(inum(a[1])); }},
    {"setgridro", 2, [](grid& g, args a) { return g.setgridro(inum(a[1])); }},
    {"setgridlines", 2, [](grid& g, args a) { return g.setgridlines(txt(a[1])); }},
    {"setenter", 2, [](grid& g, args a) { return g.setenter(txt(a[1])); }},
    {"sortrows", 3, [](grid& g, args a) { return g.sortrows(ref(g, a[1]), inum(a[2])); }},
    {"sortcols", 3, [](grid& g, args a) { return g.sortcols(ref(g, a[1]), inum(a[2])); }},
    {"setrowbreakclear", 1, [](grid& g, args) { return g.setrowbreakclear(); }},
    {"setcolbreakclear", 1, [](grid& g, args) { return g.setcolbreakclear(); }},
    {"setrowbreak", 2, [](grid& g, args a) { return g.setrowbreak(inum(a[1])); }},
    {"setcolbreak", 2, [](grid& g, args a) { return g.setcolbreak(inum(a[1])); }},
    {"clear", 1, [](grid& g, args) { return g.clear(); }},
    {"setashyperlink", 4, [](grid& g, args a) { return g.setashyperlink(ref(g, a[1]), txt(a[3])); }},
    {"showgridlines", 2, [](grid& g, args a) { return g.showgridlines(inum(a[1])); }},
    {"showheaders", 3, [](grid& g, args a) { return g.showheaders(inum(a[1]), inum(a[2])); }},
    {"setedit", 2, [](grid& g, args a) { return g.setedit(inum(a[1])); }},
    {"setbandloop", 6,
     [](grid& g,
        args a) { return g.setbandloop(ref(g, a[1]), txt(a[2]), txt(a[3]), inum(a[4]), inum(a[5])); }},
    {"setprintmargin", 5,
     [](grid& g, args a) { return g.setprintmargin(inum(a[1]), inum(a[2]), inum(a[3]), inum(a[4])); }},
    {"setprintheader", 4, [](grid& g, args a) { return g.setprintheader(inum(a[1]), txt(a[2]), txt(a[3])); }},
    {"setprintfooter", 4, [](grid& g, args a) { return g.setprintfooter(inum(a[1]), txt(a[2]), txt(a[3])); }},
    {"setprintersetting", 2, [](grid& g, args a) { return g.setprintersetting(txt(a[1])); }},
    {"printpreview", 1, [](grid& g, args) { return g.printpreview(); }},
    {"print", 2, [](grid& g, args a) { return g.print(inum(a[1])); }},
    {"setcopypaste", 2, [](grid& g, args a) { return g.setcopypaste(inum(a[1])); }},
    {"makechart", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
    {"makechart1", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
    {"makechart2", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
    {"makechart3", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
    {"makechart4", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
    {"makechart5", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
    {"makechart6", 3, [](grid& g, args a) { return g.makechart(ref(g, a[1]), txt(a[2])); }},
};

}  // namespace

namespace {

const index& rowindex() {
    static const index ix = [] {
        index i;
        for (const row& r : kRows) {
            const std::size_t n = std::strlen(r.keyword);
            if (n <= static_cast<std::size_t>(index::kLongest)) i.bylength[n].push_back(&r);
        }
        return i;
    }();
    return ix;
}

}  // namespace

int crcod::crcodgrid::dispatch(int& result, int argc, const char* const* argv) {
    if (argc < 1 || !argv || !argv[0]) return -1;
    const char* k = argv[0];
    const std::size_t n = std::strlen(k);
    if (n <= static_cast<std::size_t>(index::kLongest))
        for (const row* r : rowindex().bylength[n]) {
            if (r->words != argc || r->keyword[0] != k[0] || std::memcmp(r->keyword, k, n) != 0) continue;
            result = r->run(*this, argv);
            return result;
        }
    if (argc >= 2 && argv[1] && chart_.findchartobj(argv[1])) return chart_.dispatch(result, argc, argv);
    return crcodbase::dispatch(result, argc, argv);
}

namespace {

// Lines the plain split takes: at most this long, in at most this many words.
constexpr int kPlainLine = 512;
constexpr int kPlainWords = 16;

// Character classes of the plain split: the end, white space, the two
// quotes, what the shell-like splitter treats specially, anything else.
enum : unsigned char { kEnd, kWhite, kQuote, kSpecial, kPlain };

struct classes {
    unsigned char of[256];
    constexpr classes() : of{} {
        for (int i = 1; i < 256; ++i) of[i] = kPlain;
        for (unsigned char c : {' ', '\t', '\r', '\n', '\f'}) of[c] = kWhite;
        of[static_cast<unsigned char>('\'')] = of[static_cast<unsigned char>('"')] = kQuote;
        of[static_cast<unsigned char>('\\')] = of[static_cast<unsigned char>('/')] = kSpecial;
    }
};
constexpr classes kClass;

unsigned char classof(char c) noexcept { return kClass.of[static_cast<unsigned char>(c)]; }

// Splits a line at runs of white space into words (copied into buf, each
// terminated); a word that begins with a single or double quote runs to the
// same quote, which must end the word, and loses its quotes. The word
// count, or -1 when the line holds anything else the shell-like splitter
// treats specially (a backslash, a slash, another quote), is too long or
// has too many words.
int plainsplit(const char* line, char (&buf)[kPlainLine + 1], const char* (&argv)[kPlainWords + 1]) noexcept {
    int n = 0, len = 0;
    const char* p = line;
    for (;;) {
        while (classof(*p) == kWhite) ++p;
        if (!*p) break;
        if (n == kPlainWords) return -1;
        argv[n++] = buf + len;
        if (classof(*p) == kQuote) {
            const char quote = *p++;
            for (; *p != quote; ++p) {
                const unsigned char k = classof(*p);
                if (k == kEnd || k == kQuote || k == kSpecial || len >= kPlainLine - 1) return -1;
                buf[len++] = *p;
            }
            ++p;
            if (classof(*p) > kWhite) return -1;
        } else {
            const char* from = p;
            while (classof(*p) == kPlain) ++p;
            const int size = static_cast<int>(p - from);
            if (classof(*p) > kWhite || len + size >= kPlainLine) return -1;
            std::memcpy(buf + len, from, static_cast<std::size_t>(size));
            len += size;
        }
        buf[len++] = 0;
    }
    argv[n] = nullptr;
    return n;
}

// The commonest line of a report, "setst" with a plain reference and one
// plain word to the end of the line (blanks between), read in place: the
// words and the row the split and the table would give. False for any
// other line.
bool plaincelltext(const grid& g, const char* line, range_t& r, std::string_view& text) noexcept {
    // Character by character: a shorter line ends the comparison at its end.
    if (line[0] != 's' || line[1] != 'e' || line[2] != 't' || line[3] != 's' || line[4] != 't' ||
        line[5] != ' ')
        return false;
    const char* p = line + 6;
    while (*p == ' ') ++p;
    p = plainrefat(g, p, r);
    if (!p || *p != ' ') return false;
    while (*p == ' ') ++p;
    if (classof(*p) != kPlain) return false;
    const char* from = p;
    while (classof(*p) == kPlain) ++p;
    text = std::string_view(from, static_cast<std::size_t>(p - from));
    return !*p && p - line < kPlainLine;
}

}  // namespace

int crcod::crcodgrid::exec(int& result, const char* line) {
    if (!line) return -1;
    range_t cell;
    std::string_view text;
    // Only a plain interpreter: a derived one may take its lines elsewhere
    // (its own dispatch or setst).
    if (typeid(*this) == typeid(crcodgrid) && plaincelltext(*this, line, cell, text))
        return result = setplaintext(cell, text);
    char buf[kPlainLine + 1];
    const char* argv[kPlainWords + 1];
    const int n = plainsplit(line, buf, argv);
    if (n < 0) return crcodbase::exec(result, line);
    if (n == 0) return -1;
    return dispatch(result, n, argv);
}
