// crcod::crcodchart: the point lines of the route ("xyadd s mark date v"),
// written and sent, or handed to the chart as the values they read back as
// while no one sees them.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "chart/chart.h"
#include "rcod/rcodchart.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"

namespace {

// The arguments of one point line.
struct pointline {
    int s;
    char mark;
    int date;
    double v;
    bool withd;
};

// Writes the line into buf (size bytes, terminated): numbers through
// to_chars, which gives the digits printf gives ("%d"; "%f": fixed with six
// decimals) in any locale; printf itself in the C locale for a value not
// finite or past 1e30 in size, where to_chars is not asked for all digits.
void writeline(const void* ctx, char* buf, int size) {
    const pointline& l = *static_cast<const pointline*>(ctx);
    if (size < 1) return;
    if (!std::isfinite(l.v) || l.v > 1e30 || l.v < -1e30) {
        tu::CLocaleScope c;
        std::snprintf(buf, static_cast<std::size_t>(size),
                      l.withd ? "xyadd %d %c %d %fd" : "xyadd %d %c %d %f", l.s, l.mark, l.date, l.v);
        return;
    }
    char* p = buf;
    char* const end = buf + size - 1;
    auto text = [&](const char* t) {
        while (*t && p < end) *p++ = *t++;
    };
    auto ch = [&](char c) {
        if (p < end) *p++ = c;
    };
    text("xyadd ");
    p = std::to_chars(p, end, l.s).ptr;
    ch(' ');
    ch(l.mark);
    ch(' ');
    p = std::to_chars(p, end, l.date).ptr;
    ch(' ');
    if (const auto r = std::to_chars(p, end, l.v, std::chars_format::fixed, 6); r.ec == std::errc())
        p = r.ptr;
    if (l.withd) ch('d');
    *p = 0;
}

// The line of a point handed over without it, for a log line: the caller's
// text (shorter than a log line's buffer, so written whole).
void linetext(const void* ctx, char* buf, int size) {
    if (size < 1) return;
    const char* line = static_cast<const char*>(ctx);
    std::size_t n = std::strlen(line);
    if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
    std::memcpy(buf, line, n);
    buf[n] = 0;
}

// The characters of a log line's text that runxyadd writes (its buffer of
// 256 bytes, terminated).
constexpr std::size_t kLogLine = 255;

}  // namespace

bool crcod::crcodchart::readsback(double v, double* out) noexcept {
    // "%f" writes the integer n nearest to |v| * 10^6 (half to even) as a
    // decimal with six places, and strto_sd reads back n / 10^6 correctly
    // rounded: the one division of two exact doubles rounds the same. Below
    // 4e9, p = |v| * 10^6 is below 2^52, so its unit u is at most 1/2, and
    // the exact product lies within u / 2 of p. The fraction r of p beyond
    // its integer part f is exact and a multiple of u, as 1/2 is: where r is
    // not 1/2 it is at least u away, and the exact product lies on the same
    // side of f + 1/2 as p (a whole p is n itself). Only at r = 1/2 does
    // what the product lost, e, decide (a tie where it is 0).
    const double a = std::fabs(v);
    if (!(a < 4e9)) return false;
    const double p = a * 1e6;
    const double f = std::floor(p);
    // A significand of at most 33 bits (the low 20 of the stored 52 zero)
    // times 10^6 (15625 * 2^6) needs at most 47: the product is exact. A
    // whole one is n itself, and n / 10^6 is |v| exactly: v reads back as
    // itself, without the division (whole volumes, prices in quarters).
    if ((std::bit_cast<std::uint64_t>(a) & 0xFFFFF) == 0 && p == f) {
        *out = v;
        return true;
    }
    const double r = p - f;
    double n = r > 0.5 ? f + 1 : f;
    if (r == 0.5) [[unlikely]] {
        const double e = std::fma(a, 1e6, -p);
        const bool odd = (static_cast<std::int64_t>(f) & 1) != 0;
        if (e > 0 || (e == 0 && odd)) n = f + 1;
    }
    // The sign is written even for a value that rounds to 0 ("-0.000000").
    *out = std::copysign(n / 1e6, v);
    return true;
}

int crcod::crcodchart::sendxyadd(cchart* chart, int s, char mark, int date, double v, bool withd) {
    if (!chart) return -1;
    const pointline l{s, mark, date, v, withd};
    double y = 0;
    if (!tapped() && chartsink() == &lxlnull && (mark == '*' || mark == '~') && readsback(v, &y)) {
        // The words of the line scan to these: "%d" is read back exactly,
        // as the integer and as a real, the mark is the text of one
        // character, and the label and colour words are missing.
        chartargs::xyadd_args a;
        a.js = s;
        a.snull.s[0] = mark;
        a.snull.s[1] = 0;
        a.sx = date;
        a.sy = y;
        return chart->runxyadd(a, writeline, &l);
    }
    // Room for every digit printf writes of the largest double.
    char line[512];
    writeline(&l, line, sizeof line);
    return send(chart, line);
}

int crcod::crcodchart::sendxyadd(cchart* chart, const char* line, int s, double x, bool xwhole, double y,
                                 const char* label, int colour) {
    if (!chart || !line) return -1;
    if (!tapped() && chartsink() == &lxlnull && label) {
        chartargs::xyadd_args a;
        // A whole x in the int range is written with "%d" and read back as
        // itself; a y (and another x) as readsback works it out.
        a.sx = x;
        const bool values = (xwhole || readsback(x, &a.sx)) && readsback(y, &a.sy);
        // Inside the line's double quotes only the closing quote and the
        // escape character are read as anything but themselves.
        const std::size_t n = std::strcspn(label, "\"\\");
        if (values && !label[n] && n < sizeof a.label.s && std::strlen(line) <= kLogLine) {
            // "%d" is read back exactly, the mark is the text of one
            // character and the label the text between the quotes.
            a.js = s;
            a.snull.s[0] = '*';
            a.snull.s[1] = 0;
            std::memcpy(a.label.s, label, n + 1);
            a.color = colour;
            return chart->runxyadd(a, linetext, line);
        }
    }
    return send(chart, line);
}
