// crcod::crcodchart: the chart table, chart creation and clearing, the
// route of chart lines, option, colour and font texts.
#include "rcod/rcodchart.h"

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

// A text value at p: returns the position after it.
const char* readtext(const char* p, char* dst, int size) noexcept {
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
    const char* e = std::strchr(v, close);
    if (!e) e = v + std::strlen(v);
    copyn(dst, size, v, e - v);
    return *e ? e + 1 : e;
}

// The start of a number after an option name: the first sign or digit.
const char* numstart(const char* p) noexcept {
    while (*p && *p != '-' && *p != '+' && !(*p >= '0' && *p <= '9')) ++p;
    return p;
}

// The value of a decimal digit, or 10 and above for any other character.
unsigned digitof(char c) noexcept { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// The powers of ten a double holds exactly.
constexpr double kExact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExact10 = 22;
constexpr std::uint64_t kExactInts = std::uint64_t{1} << 53;  // integers a double holds exactly up to
constexpr int kMaxDigits = 19;                                // digits an unsigned 64-bit number holds

// True when the current locale writes the decimal point as ".".
bool pointisdot() noexcept {
    const char* d = nl_langinfo(RADIXCHAR);
    return d && d[0] == '.' && !d[1];
}

}  // namespace

double crcod::crcodchart::readreal(const char* text, char** end) noexcept {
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
    if (digitof(*p) < 10 && pointisdot()) {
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

int crcod::crcodchart::readint(const char* text, char** end) noexcept {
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
            std::uint64_t f = n % 1000000;
            for (int i = 6; i >= 1; --i, f /= 10) p[i] = static_cast<char>('0' + f % 10);
            return p + 7;
        }
    }
    const std::to_chars_result r = std::to_chars(at, end, v, std::chars_format::fixed, 6);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

unsigned crcod::crcodchart::readoptions(const char* text, const option* opts, int n) noexcept {
    unsigned seen = 0;
    if (!text) return seen;
    // The first characters of the names: a position starting with none of
    // them is stepped over without trying each name.
    std::uint64_t first[4] = {};
    for (int k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(opts[k].name[0]);
        first[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return seen;
        if (const auto c = static_cast<unsigned char>(*p); !(first[c >> 6] >> (c & 63) & 1)) {
            ++p;
            continue;
        }
        int k = 0;
        size_t len = 0;
        for (; k < n; ++k) {
            // A prefix comparison; an empty name never matches (*p is not
            // the terminator).
            const char* name = opts[k].name;
            if (name[0] != p[0]) continue;
            size_t i = 1;
            while (name[i] && name[i] == p[i]) ++i;
            if (!name[i]) {
                len = i;
                break;
            }
        }
        if (k == n) {
            ++p;
            continue;
        }
        p += len;
        if (k < 32) seen |= 1u << k;
        const option& o = opts[k];
        if (o.kind == 't') {
            p = readtext(p, static_cast<char*>(o.dst), o.size);
        } else {
            p = numstart(p);
            if (!*p) return seen;
            char* e = nullptr;
            if (o.kind == 'i') {
                const int v = readint(p, &e);
                if (e > p) *static_cast<int*>(o.dst) = v;
            } else {
                const double v = readreal(p, &e);
                if (e > p) *static_cast<double*>(o.dst) = v;
            }
            // A lone sign reads nothing and keeps the value: step over it.
            p = e > p ? e : p + 1;
        }
    }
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

int crcod::crcodchart::addchart(const char* options, DWORD style, RECT rect, CWnd* parent,
                                UINT id, const char* text) {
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
        "lyautomax 0",      "lyautomin 0",       "legendpos bottom", "legfontsrscolor 1",
        "legsyblw 5",       "legendstyle seriesname", "legbgvisible 0", "ptsperpage 0",
        "chtint_repaint",   "chtzoom 0 4 Left",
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
