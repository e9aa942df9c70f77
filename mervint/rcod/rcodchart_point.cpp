// crcod::crcodchart: the point lines of the route ("xyadd s mark date v"),
// written and sent, or handed to the chart as the values they read back as
// while no one sees them.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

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

}  // namespace

bool crcod::crcodchart::readsback(double v, double* out) noexcept {
    // "%f" writes the integer n nearest to |v| * 10^6 (half to even) as a
    // decimal with six places, and strto_sd reads back n / 10^6 correctly
    // rounded: the one division of two exact doubles rounds the same. Below
    // 4e9, p = |v| * 10^6 is below 2^52 (its unit at most 1/2) and e, what
    // the product lost, is exact: the fraction of p beyond its integer part
    // f, less 1/2, is exact wherever it is near 0, so the sign of that plus
    // e tells exactly which side of f + 1/2 the exact product lies.
    const double a = std::fabs(v);
    if (!(a < 4e9)) return false;
    // A whole number is its own text's value (n is a * 10^6 exactly).
    if (a == static_cast<double>(static_cast<std::int64_t>(a))) {
        *out = v;
        return true;
    }
    const double p = a * 1e6;
    const double e = std::fma(a, 1e6, -p);
    const double f = std::floor(p);
    // An exact whole product (a price in quarters, say) is n itself, and n
    // / 10^6 is a again.
    if (e == 0 && p == f) {
        *out = v;
        return true;
    }
    const double side = ((p - f) - 0.5) + e;
    const bool odd = (static_cast<std::int64_t>(f) & 1) != 0;
    const double n = side > 0 || (side == 0 && odd) ? f + 1 : f;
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
