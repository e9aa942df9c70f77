// crcod::crcodchart: the chart table, chart creation and clearing, the
// route of chart lines, option, colour and font texts.
#include "rcod/rcodchart.h"

#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <new>

#include "chart/chart.h"
#include "chart/view/tchtchart.h"
#include "textutil/strings.h"

namespace {

crcod::crcodchart::taptype g_tap = nullptr;
void* g_tapctx = nullptr;

char g_caxis[60] = "def";

constexpr char kTheChart[] = "TheChart";
constexpr int kFirstCellControl = 3023;
constexpr int kCellControls = 6;
constexpr COLORREF kWhite = 16777215;

// Bounded copy of n characters into dst (size bytes), terminated.
void copyn(char* dst, int size, const char* src, long long n) noexcept {
    if (size <= 0) return;
    if (n > size - 1) n = size - 1;
    if (n < 0) n = 0;
    std::memcpy(dst, src, static_cast<size_t>(n));
    dst[n] = 0;
}

// A text value at p, in a text that ends at end: returns the position
// after it.
[[gnu::always_inline]] inline const char* readtext(const char* p, const char* end, char* dst,
                                                   int size) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) {
        copyn(dst, size, p, 0);
        return p;
    }
    char close;
    switch (*p) {
    case '(': close = ')'; break;
    case '[': close = ']'; break;
    case '{': close = '}'; break;
    default: close = *p; break;
    }
    const char* v = p + 1;
    const void* found = std::memchr(v, close, static_cast<size_t>(end - v));
    const char* e = found ? static_cast<const char*>(found) : end;
    copyn(dst, size, v, e - v);
    return *e ? e + 1 : e;
}

// A text value at p: returns the position after it.
const char* readtext(const char* p, char* dst, int size) noexcept {
    return readtext(p, p + std::strlen(p), dst, size);
}

// The characters numstart stops at: signs, digits and the terminator.
constexpr auto kNumStops = [] {
    std::array<bool, 256> stop{};
    stop[0] = stop['-'] = stop['+'] = true;
    for (int c = '0'; c <= '9'; ++c) stop[c] = true;
    return stop;
}();

// The start of a number after an option name: the first sign or digit.
const char* numstart(const char* p) noexcept {
    while (!kNumStops[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// The value of a decimal digit, or 10 and above for any other character.
unsigned digitof(char c) noexcept { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// The first characters of names that never match: the terminator, blank
// and tab, as bits of the characters up to the blank.
constexpr std::uint64_t kNeverFirst =
    std::uint64_t{1} << 0 | std::uint64_t{1} << '\t' | std::uint64_t{1} << ' ';

// The options a reader picks by their second characters; the others are
// tried one by one.
constexpr int kBucketed = 32;

// "00" to "99", each two digits.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The powers of ten a double holds exactly.
constexpr double kExact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExact10 = 22;
constexpr std::uint64_t kExactInts = std::uint64_t{1} << 53;  // integers a double holds exactly up to
constexpr int kMaxDigits = 19;                                // digits an unsigned 64-bit number holds

// The 8 or 4 bytes at p, as they lie in memory.
std::uint64_t load8(const char* p) noexcept {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
std::uint32_t load4(const char* p) noexcept {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// True when the len bytes at a equal those at b (both len bytes long):
// compared 8 or 4 at a time, the last group lying over the one before.
[[gnu::always_inline]] inline bool samebytes(const char* a, const char* b, std::size_t len) noexcept {
    if (len >= 8) {
        for (std::size_t i = 0; i + 8 < len; i += 8)
            if (load8(a + i) != load8(b + i)) return false;
        return load8(a + len - 8) == load8(b + len - 8);
    }
    if (len >= 4) return load4(a) == load4(b) && load4(a + len - 4) == load4(b + len - 4);
    for (std::size_t i = 0; i < len; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// True when the current locale writes the decimal point as ".".
bool pointisdot() noexcept {
    const char* d = nl_langinfo(RADIXCHAR);
    return d && d[0] == '.' && !d[1];
}

// pointisdot(), asked once for the numbers of one text: *known is -1 until
// it was asked, then its answer.
bool pointisdot(int* known) noexcept {
    if (*known < 0) *known = pointisdot() ? 1 : 0;
    return *known != 0;
}

// crcodchart::readreal, with the decimal point's answer kept in *dotknown.
double realat(const char* text, char** end, int* dotknown) noexcept {
    // [sign] digits [. digits], followed by anything but an exponent or a
    // hexadecimal mark: the digits make an integer w and, with f of them
    // after the point, the value is w / 10^f. While w and 10^f are both
    // held exactly, that one division rounds as strtod rounds the decimal
    // number itself, in every rounding mode. Every other form is strtod's.
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Where the decimal point is another text (",", "\u066b" ...), strtod
    // also reads "1,5" or more: all of it is strtod's there.
    if (digitof(*p) < 10 && pointisdot(dotknown)) {
        const char* q = p;
        std::uint64_t w = 0;
        for (unsigned d; (d = digitof(*q)) < 10; ++q) w = w * 10 + d;
        const bool hexmark = q - p == 1 && *p == '0' && (*q == 'x' || *q == 'X');
        bool plain = !hexmark;
        long digits = q - p, decimals = 0;
        if (plain && *q == '.') {
            const char* f = ++q;
            for (unsigned d; (d = digitof(*q)) < 10; ++q) w = w * 10 + d;
            decimals = q - f;
            digits += decimals;
        }
        if (plain && *q != 'e' && *q != 'E' && digits <= kMaxDigits && w <= kExactInts &&
            decimals <= kMaxExact10) {
            // The sign goes on first, so that the division rounds the
            // signed value as strtod does.
            double v = negative ? -static_cast<double>(w) : static_cast<double>(w);
            if (decimals) v /= kExact10[decimals];
            if (end) *end = const_cast<char*>(q);
            return v;
        }
    }
    return std::strtod(text, end);
}

}  // namespace

double crcod::crcodchart::readreal(const char* text, char** end) noexcept {
    int dot = -1;
    return realat(text, end, &dot);
}

namespace {

// crcodchart::readint, to be worked into the option reader.
inline int intat(const char* text, char** end) noexcept {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (digitof(*p) >= 10) {
        // Blanks before the number, or no digits: strtoll's own reading.
        const long long v = std::strtoll(text, end, 10);
        return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    // Past 2^40 the value is out of range whatever digits follow; it stops
    // growing there.
    constexpr long long kFar = 1LL << 40;
    long long v = 0;
    for (unsigned d; (d = digitof(*p)) < 10; ++p)
        if (v < kFar) v = v * 10 + d;
    if (end) *end = const_cast<char*>(p);
    if (negative) v = -v;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

}  // namespace

int crcod::crcodchart::readint(const char* text, char** end) noexcept { return intat(text, end); }

char* crcod::crcodchart::fixedtext(char* at, char* end, double v) noexcept {
    // Below 10^8 the value in millionths, t = |v| * 10^6, is below 2^47
    // and off the exact product by less than 2^-6 (whatever the rounding
    // mode): when t lies within a quarter of an integer n, n is the exact
    // value's nearest number of millionths, the six decimals std::to_chars
    // (and printf) round to. Other values are std::to_chars's.
    const double a = std::fabs(v);
    if (a < 1e8) {
        const double t = a * 1e6;
        const auto n = static_cast<std::uint64_t>(t + 0.5);
        if (std::fabs(t - static_cast<double>(n)) < 0.25) {
            char* p = at;
            if (std::signbit(v)) {
                if (p == end) return nullptr;
                *p++ = '-';
            }
            const std::to_chars_result r = std::to_chars(p, end, n / 1000000);
            if (r.ec != std::errc() || end - r.ptr < 7) return nullptr;
            p = r.ptr;
            *p = '.';
            // The six decimals two at a time.
            auto f = static_cast<unsigned>(n % 1000000);
            for (int i = 5; i >= 1; i -= 2, f /= 100) std::memcpy(p + i, kPairs + 2 * (f % 100), 2);
            return p + 7;
        }
    }
    const std::to_chars_result r = std::to_chars(at, end, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

crcod::crcodchart::optionindex::optionindex(const option* opts, int count) noexcept {
    // A name that is empty or starts with a blank or a tab never matches
    // (blanks and tabs are stepped over before any name is tried) and is
    // in neither set.
    n = count;
    const int bucketed = count < kBucketed ? count : kBucketed;
    for (int k = 0; k < bucketed; ++k) {
        const char* name = opts[k].name;
        const auto c0 = static_cast<unsigned char>(name[0]);
        if (c0 <= ' ' && (kNeverFirst >> c0 & 1)) continue;
        const auto c1 = static_cast<unsigned char>(name[1]);
        const std::uint32_t bit = std::uint32_t{1} << k;
        if (c1)
            next[c1 & 31] |= bit;
        else
            any |= bit;
    }
}

unsigned crcod::crcodchart::readoptions(const char* text, const option* opts, int n) noexcept {
    if (!text || n <= 0) return 0;
    return readoptions(text, opts, optionindex(opts, n));
}

unsigned crcod::crcodchart::readoptions(const char* text, const option* opts,
                                        const optionindex& index) noexcept {
    unsigned seen = 0;
    const int n = index.n;
    if (!text || n <= 0) return seen;
    const char* const end = text + std::strlen(text);
    // A position no option may match is stepped over, as one whose
    // characters match no name.
    const auto candidates = [&index](const char* at) {
        return index.next[static_cast<unsigned char>(at[1]) & 31] | index.any;
    };
    // A name matches as a prefix of the rest of the text.
    const auto matches = [](const option& o, const char* at, std::size_t rest) {
        return o.name[0] == *at && o.len <= rest && samebytes(at, o.name, o.len);
    };
    int dot = -1;  // the decimal point's answer, asked at the first real
    const char* p = text;
    while (p < end) {
        // The options in their order (p[1] is at most the terminator).
        const auto rest = static_cast<std::size_t>(end - p);
        int k = n;
        for (std::uint32_t m = candidates(p); m; m &= m - 1) {
            const int i = std::countr_zero(m);
            if (matches(opts[i], p, rest)) {
                k = i;
                break;
            }
        }
        if (k == n && n > kBucketed && *p != ' ' && *p != '\t') {
            for (int i = kBucketed; i < n; ++i) {
                if (matches(opts[i], p, rest)) {
                    k = i;
                    break;
                }
            }
        }
        if (k == n) {
            ++p;
            continue;
        }
        const option& o = opts[k];
        p += o.len;
        if (k < 32) seen |= 1u << k;
        if (o.kind == 't') {
            p = readtext(p, end, static_cast<char*>(o.dst), o.size);
        } else {
            p = numstart(p);
            if (!*p) return seen;
            char* e = nullptr;
            if (o.kind == 'i') {
                const int v = intat(p, &e);
                if (e > p) *static_cast<int*>(o.dst) = v;
            } else {
                const double v = realat(p, &e, &dot);
                if (e > p) *static_cast<double*>(o.dst) = v;
            }
            // A lone sign reads nothing and keeps the value: step over it.
            p = e > p ? e : p + 1;
        }
    }
    return seen;
}

int crcod::crcodchart::colour(const char* text, bool minusdefault) noexcept {
    if (!text) return kDefaultColour;
    long long part[3];
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        char* e = nullptr;
        part[i] = std::strtoll(p, &e, 10);
        if (part[i] > INT_MAX) part[i] = INT_MAX;
        if (part[i] < INT_MIN) part[i] = INT_MIN;
        p = e;
        if (i < 2) {
            if (*p != ':') return kDefaultColour;
            ++p;
        }
    }
    if (minusdefault && (part[0] == -1 || part[1] == -1 || part[2] == -1)) return kDefaultColour;
    return static_cast<int>(part[0] % 256 + 256 * (part[1] % 256) + 65536 * (part[2] % 256));
}

char* crcod::crcodchart::fonttext(char* dst, int size, int points, bool italic, bool bold,
                                  const char* name) noexcept {
    if (!dst || size <= 0) return dst;
    char head[16];
    const int p = points < 0 ? 0 : points > 99 ? 99 : points;
    head[0] = p < 10 ? ' ' : static_cast<char>('0' + p / 10);
    head[1] = static_cast<char>('0' + p % 10);
    head[2] = italic ? 'i' : ' ';
    head[3] = bold ? 'b' : ' ';
    copyn(dst, size, head, 4);
    const int used = static_cast<int>(std::strlen(dst));
    if (name && used < size - 1) copyn(dst + used, size - used, name, std::strlen(name));
    return dst;
}

// ---- the route of chart lines ------------------------------------------------

void crcod::crcodchart::settap(taptype tap, void* ctx) noexcept {
    g_tap = tap;
    g_tapctx = ctx;
}

bool crcod::crcodchart::tapped() noexcept { return g_tap != nullptr; }

int crcod::crcodchart::send(cchart* chart, const char* line) {
    if (!chart || !line) return -1;
    if (g_tap) g_tap(g_tapctx, chart, line);
    return chart->runcmd(line);
}

int crcod::crcodchart::sendint(cchart* chart, const char* line) {
    if (!chart || !line) return -1;
    if (g_tap) g_tap(g_tapctx, chart, line);
    return chart->runcmdint(line);
}

// ---- the current custom-axis name --------------------------------------------

void crcodsetcaxis(const char* name) noexcept { strncpyz(g_caxis, name ? name : ""); }

const char* crcodcaxis() noexcept { return g_caxis; }

// ---- the table -----------------------------------------------------------------

crcod::crcodchart::crcodchart() noexcept = default;

crcod::crcodchart::~crcodchart() {
    // The charts this target made go with it (their windows too); the
    // caller's chart stays.
    for (entry& e : table_)
        if (e.owned) delete e.chart;
}

void crcod::crcodchart::setdefchart(cchart* chart) noexcept {
    // A chart this target made in entry 0 is not left behind unowned.
    if (table_[0].owned && table_[0].chart != chart) delete table_[0].chart;
    strncpyz(table_[0].name, kTheChart);
    table_[0].chart = chart;
    table_[0].owned = false;
}

int crcod::crcodchart::addchart(const char* options, DWORD style, RECT rect, CWnd* parent, UINT id,
                                const char* text) {
    if (!options || !*options) return -1;
    int result = 0;
    const char* p = options;
    static constexpr char kOpt[] = "-chartobj";
    static constexpr std::size_t kOptLen = sizeof kOpt - 1;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        if (std::strncmp(p, kOpt, kOptLen) != 0) {
            ++p;
            continue;
        }
        char name[kChartObjWidth + 1];
        p = readtext(p + kOptLen, name, sizeof name);
        if (!name[0] || count_ >= kCharts || table_[count_].chart) {
            result = -1;
            continue;
        }
        cchart* c = new (std::nothrow) cchart(style, rect, parent, id, text);
        if (!c || !c->ctrl) {
            // No window could be made: the entry stays empty.
            delete c;
            result = -1;
            continue;
        }
        entry& e = table_[count_];
        strncpyz(e.name, name);
        e.chart = c;
        e.owned = true;
        result = count_++;
    }
    return result;
}

cchart* crcod::crcodchart::findchart(const char* name) const noexcept {
    if (!name || !*name) return nullptr;
    for (const entry& e : table_)
        if (e.chart && std::strcmp(e.name, name) == 0) return e.chart;
    return nullptr;
}

cchart* crcod::crcodchart::findchartobj(const char* options) const noexcept {
    if (!options) return nullptr;
    char name[kChartObjWidth + 1] = {};
    cchart* found = nullptr;
    const char* p = options;
    static constexpr char kOpt[] = "-chartobj";
    static constexpr std::size_t kOptLen = sizeof kOpt - 1;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        if (std::strncmp(p, kOpt, kOptLen) != 0) {
            ++p;
            continue;
        }
        p = readtext(p + kOptLen, name, sizeof name);
        if (name[0]) {
            if (cchart* c = findchart(name)) found = c;
        }
    }
    return found;
}

cchart* crcod::crcodchart::chartat(int i) const noexcept {
    return i >= 0 && i < kCharts ? table_[i].chart : nullptr;
}

const char* crcod::crcodchart::nameat(int i) const noexcept {
    return i >= 0 && i < kCharts ? table_[i].name : nullptr;
}

int crcod::crcodchart::cellcontrolid(int i) noexcept {
    return i >= 0 && i < kCellControls ? kFirstCellControl + i : -1;
}

int crcod::crcodchart::clearone(int i) {
    cchart* c = table_[i].chart;
    if (!c) return -1;
    send(c, "clear");
    if (c->ctrl) c->ctrl->chart().panel().setColor(kWhite);
    send(c, "chart3Dview 0");
    if (c->ctrl) c->ctrl->chart().repaint();
    static const char* const kDefaults[] = {
        "lyautomax 0",       "lyautomin 0",  "legendpos bottom",
        "legfontsrscolor 1", "legsyblw 5",   "legendstyle seriesname",
        "legbgvisible 0",    "ptsperpage 0", "chtint_repaint",
        "chtzoom 0 4 Left",
    };
    for (const char* line : kDefaults) send(c, line);
    return 0;
}

int crcod::crcodchart::clearchart(int i) {
    if (i == -1) {
        int r = -1;
        for (int k = 0; k < kCharts; ++k)
            if (clearone(k) == 0) r = 0;
        return r;
    }
    if (i < 0 || i >= kCharts) return -1;
    return clearone(i);
}

void crcod::crcodchart::resetentry(int i) {
    entry& e = table_[i];
    e.name[0] = 0;
    // The chart object destroys the window it made with its wrapper.
    if (e.owned) delete e.chart;
    e.chart = nullptr;
    e.owned = false;
}

int crcod::crcodchart::deletechart(int i) {
    int r = -1;
    const int from = i == -1 ? 0 : i;
    const int to = i == -1 ? kCharts : i + 1;
    if (from < 0 || to > kCharts) return -1;
    for (int k = from; k < to; ++k) {
        if (!table_[k].chart) continue;
        clearone(k);
        resetentry(k);
        r = 0;
    }
    return r;
}

void crcod::crcodchart::reset() {
    deletechart(-1);
    count_ = 0;
    for (int k = 0; k < kCharts; ++k) resetentry(k);
}

int crcod::crcodchart::dispatch(int& result, int argc, const char* const* argv) {
    if (argc == 2 && argv && argv[0]) {
        if (handler h = keyword(argv[0])) {
            // An empty option text names no chart and no option.
            result = argv[1] && *argv[1] ? h(*this, argv[1]) : -1;
            return result;
        }
    }
    if (argc == 2 && argv && argv[0] && std::strcmp(argv[0], "clearchart") == 0) {
        const long long v = std::strtoll(argv[1] ? argv[1] : "", nullptr, 10);
        const int n = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
        result = clearchart(n);
        return result;
    }
    return crcodbase::dispatch(result, argc, argv);
}
