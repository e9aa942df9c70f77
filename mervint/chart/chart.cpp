// The chart object: construction and ownership of the control, the table
// of custom-axis records and its lookup, the font description reader, the
// series type words and the shared chart object.
#include "chart/chart.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "core/svc/svcviewer.h"
#include "textutil/dates.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The series type words, by type number.
constexpr const char* kTypeWords[] = {
    "Line",     "Bar",       "HorizBar",   "Area",    "Point",    "Pie",       "FastLine",  "Shape",
    "Gantt",    "Bubble",    "Arrow",      "Candle",  "Polar",    "Surface",   "Volume",    "ErrorBar",
    "Bezier",   "Contour",   "Error",      "Point3D", "Radar",    "Clock",     "WindRose",  "Bar3D",
    "ImageBar", "Donut",     "TriSurface", "Box",     "HorizBox", "Histogram", "ColorGrid", "BarJoin",
    "HighLow",  "Waterfall", "Smith",      "Pyramid", "Map",      "HorizLine",
};
static_assert(sizeof kTypeWords / sizeof kTypeWords[0] == 38);

// The study names in the order they are compared, with their study type
// (-1: a study not offered).
struct study {
    const char* name;
    int type;
};
constexpr study kStudies[] = {
    {"Simple Moving Average", 8},
    {"Simple Mov. Avg", 8},
    {"Weighted Moving Average", -1},
    {"Exponential Moving Average", 18},
    {"RSI", 12},
    {"MACD", 21},
    {"Index Relative", -1},
    {"Relative Performance", -1},
    {"Price Volume Comparison", -1},
    {"Bollinger Bands", 23},
    {"CCI", -1},
    {"Envelop", -1},
    {"Trendlines", 13},
    {"Volume Oscillator", -1},
    {"Volume Momentum", -1},
    {"Price Momentum", -1},
    {"Fast Stochastics", -1},
    {"Slow Stochastics", -1},
    {"Japanese Candle Sticks", -1},
};

}  // namespace

cchart::cchart(CTCHTChart* control) noexcept : ctrl(control) {}

cchart::cchart(DWORD style, RECT rect, CWnd* parent, UINT id, const char* text) {
    char name[kRecordSize];
    strncpyz(name, text ? text : "");
    auto* made = new CTCHTChart;
    if (made->Create("TChart", name, style, rect, parent, id, nullptr) != TRUE) {
        if (made->m_hWnd) made->DestroyWindow();
        delete made;
        return;
    }
    ctrl = made;
    owned_ = made;
}

cchart::~cchart() {
    if (!owned_) return;
    if (owned_->m_hWnd) owned_->DestroyWindow();
    delete owned_;
}

tchart::Chart* cchart::model() const noexcept { return ctrl ? &ctrl->chart() : nullptr; }

bool cchart::hasseries(const tchart::Chart& c, std::int32_t js) noexcept {
    return js >= 0 && js < c.seriesCount();
}

std::int32_t cchart::rgb8(std::int32_t r, std::int32_t g, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(RGB(r & 0xFF, g & 0xFF, b & 0xFF));
}

// ---- records ----------------------------------------------------------------

int cchart::addrecord(const char* name, long x, long y) noexcept {
    if (naxisrec_ >= kRecords) return -1;
    char rec[kRecordSize];
    const int n = std::snprintf(rec, sizeof rec, "%s|%ld|%ld", name ? name : "", x, y);
    if (n < 0 || n >= kRecordSize) return -1;  // a cut record would lose its numbers
    if (naxisrec_ < 0) naxisrec_ = 0;
    std::memcpy(axisrec_[naxisrec_], rec, static_cast<std::size_t>(n) + 1);
    ++naxisrec_;
    return 0;
}

const char* cchart::record(int i) const noexcept { return i >= 0 && i < kRecords ? axisrec_[i] : ""; }

void cchart::clearrecords() noexcept {
    std::memset(axisrec_, 0, sizeof axisrec_);
    naxisrec_ = -1;
}

int cchart::getpropxy(const char* name, const char* direction, int* out) const noexcept {
    char key[kRecordSize];
    strncpyz(key, name ? name : "");
    const char* dir = direction ? direction : "";
    for (int i = 0; i < kRecords && axisrec_[i][0]; ++i) {
        char* words[20];
        char space[kRecordSize + 24];
        int count = 0, used = 0;
        splitpd(words, &count, 20, space, &used, static_cast<int>(sizeof space), axisrec_[i], "|");
        if (count != 3 || !out || !words[0] || !strieq(words[0], key)) continue;
        if (strieq(dir, "X")) {
            *out = std::atoi(words[1] ? words[1] : "");
            return 0;
        }
        if (strieq(dir, "Y")) {
            *out = std::atoi(words[2] ? words[2] : "");
            return 0;
        }
    }
    return -1;
}

// ---- readers ------------------------------------------------------------------

int cchart::parsefont(const char* desc, int* italic, int* bold, int* size, char (&face)[kFontSize]) noexcept {
    char buf[kFontSize] = {};
    strncpyz(buf, desc ? desc : "");
    const char two[3] = {buf[0], buf[1], 0};
    if (size) *size = std::atoi(two);
    if (italic) *italic = buf[2] == 'i' || buf[2] == 'I';
    if (bold) *bold = buf[3] == 'b' || buf[3] == 'B';
    strncpyz(face, buf + 4);
    return 0;
}

int cchart::seriestype(const char* word) noexcept {
    if (!word) return -1;
    for (int i = 0; i < static_cast<int>(sizeof kTypeWords / sizeof kTypeWords[0]); ++i)
        if (strieq(word, kTypeWords[i])) return i;
    return -1;
}

int cchart::studykind(const char* name) noexcept {
    if (!name) return -1;
    for (const study& s : kStudies)
        if (strieq(name, s.name)) return s.type;
    return -1;
}

// Runs once per point added: the day is checked and counted here, without
// the calls of trunc and ymdvalid (the same days pass: 1753-01-01 to
// 2740-12-31, Gregorian leap years).
int cchart::oledate(double v, double* out) noexcept {
    // The whole part lies strictly between -2^31 and 2^31 exactly when the
    // value does (NaN fails both); the cast then truncates like trunc.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return -1;
    const int ymd = static_cast<int>(v);
    double day = 0;
    if (ymd != 0) {
        if (ymd < 17530101 || ymd > 27401231) return -1;
        static constexpr unsigned char len[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const unsigned u = static_cast<unsigned>(ymd);
        const unsigned y = u / 10000, md = u % 10000, m = md / 100, d = md % 100;
        if (m - 1 >= 12u || d - 1 >= len[m]) return -1;
        if (m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return -1;
        // ymddaynum's own count from 0000-03-01 (its form for these years),
        // on the parts already split.
        const unsigned j = m < 3;
        const unsigned y0 = y - j, m0 = j ? m + 12 : m, c = y0 / 100;
        const unsigned dn = 1461 * y0 / 4 - c + c / 4 + (979 * m0 - 2919) / 32 + d - 640211u;
        static const int zero = ymddaynum(18991230);
        day = static_cast<int>(dn) - zero;
    }
    if (out) *out = day;
    return 0;
}

int cchart::daymemo::count(double v, double* out) noexcept {
    double day = 0;
    if (oledate(v, &day) != 0) return -1;
    if (out) *out = day;
    // Any other day oledate takes keeps its month (0 is no day of one).
    const int ymd = static_cast<int>(v);
    if (ymd != 0) {
        static constexpr unsigned char len[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        month_ = ymd / 100;
        first_ = static_cast<int>(day) - (d - 1);
        len_ = len[m] + (m == 2 && leap ? 1u : 0u);
    }
    return 0;
}

cchart& sharedchart() noexcept {
    static cchart shared(nullptr);
    return shared;
}

namespace {
// The start-up makes the shared object through the viewer service.
const bool chartmakerset = (
    svcviewer::chartmaker = [] { return static_cast<void*>(&sharedchart()); }, true);
}  // namespace
