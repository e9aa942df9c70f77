// Axis ticks: nice numbers, calendar steps or point labels, each spaced so
// that its labels do not collide.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "chart/model/tcticks.h"

namespace tchart {

double nice_step(double raw) noexcept {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw * (1 - 1e-9)) return m * p;
    return 10 * p;
}

std::string format_value(double v, double step) {
    int decimals = 0;
    if (step > 0 && step < 1) decimals = std::min(10, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    if (std::fabs(v) < step * 1e-9) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "?";
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

namespace {

enum DateKind { time_kind, day_kind, month_kind, year_kind };
struct DateStep {
    double days;  // for time and day steps
    int months;   // for month and year steps
    DateKind kind;
};
constexpr double kMin = 1.0 / 1440;
const DateStep kDateSteps[] = {
    {kMin, 0, time_kind},      {5 * kMin, 0, time_kind},  {15 * kMin, 0, time_kind}, {30 * kMin, 0, time_kind},
    {60 * kMin, 0, time_kind}, {120 * kMin, 0, time_kind}, {180 * kMin, 0, time_kind}, {360 * kMin, 0, time_kind},
    {720 * kMin, 0, time_kind}, {1, 0, day_kind},          {2, 0, day_kind},          {7, 0, day_kind},
    {14, 0, day_kind},          {0, 1, month_kind},        {0, 2, month_kind},        {0, 3, month_kind},
    {0, 6, month_kind},         {0, 12, year_kind},        {0, 24, year_kind},        {0, 60, year_kind},
    {0, 120, year_kind},        {0, 240, year_kind},       {0, 600, year_kind},       {0, 1200, year_kind},
};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two(int v) {
    char b[3] = {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10), 0};
    return b;
}

std::string date_text(double v, DateKind k) {
    int y, m, d, hh, mm;
    ole_to_date(v, &y, &m, &d, &hh, &mm);
    switch (k) {
    case time_kind: return two(hh) + ":" + two(mm);
    case day_kind: return two(d) + "/" + two(m) + "/" + two(((y % 100) + 100) % 100);
    case month_kind: return std::string(kMonths[(m - 1) % 12]) + " " + std::to_string(y);
    case year_kind: return std::to_string(y);
    }
    return {};
}

// The pixels a label of this sample needs along the axis.
int need(bool horizontal, const std::string& sample, const TickSpace& sp) {
    return horizontal ? text_metrics().width(sample, sp.font_px) + sp.gap * 2 : sp.line_h * 2;
}

}  // namespace

void numeric_ticks(AxisScale& s, bool horizontal, int length, const TickSpace& sp) {
    const double range = s.max - s.min;
    if (!(range > 0) || length <= 0) return;
    int count = std::max(1, length / std::max(1, horizontal ? sp.gap * 12 : sp.line_h * 2));
    double step = nice_step(range / count);
    for (int k = 0; k < 40; ++k) {
        const double px = step / range * length;
        const int w = std::max(need(horizontal, format_value(s.min, step), sp),
                               need(horizontal, format_value(s.max, step), sp));
        if (px >= w) break;
        step = nice_step(step * 1.5);
    }
    const double first = std::ceil(s.min / step - 1e-9) * step;
    for (int k = 0; k < 2000; ++k) {
        const double v = first + k * step;
        if (v > s.max + step * 1e-9) break;
        s.ticks.push_back(Tick{v, 0, format_value(v, step)});
    }
}

void date_ticks(AxisScale& s, bool horizontal, int length, const TickSpace& sp) {
    const double range = s.max - s.min;
    if (!(range > 0) || length <= 0) return;
    const DateStep* pick = &kDateSteps[sizeof kDateSteps / sizeof kDateSteps[0] - 1];
    for (const DateStep& st : kDateSteps) {
        // Hours label ranges within a day; longer ranges step by days.
        if (st.kind == time_kind && range > 1) continue;
        const double days = st.months ? st.months * 30.44 : st.days;
        if (days / range * length >= need(horizontal, date_text(s.min, st.kind), sp)) {
            pick = &st;
            break;
        }
    }
    if (pick->months == 0) {
        const double first = std::ceil(s.min / pick->days - 1e-9) * pick->days;
        for (int k = 0; k < 2000; ++k) {
            const double v = first + k * pick->days;
            if (v > s.max + 1e-9) break;
            s.ticks.push_back(Tick{v, 0, date_text(v, pick->kind)});
        }
        return;
    }
    int y, m, d, hh, mm;
    ole_to_date(s.min, &y, &m, &d, &hh, &mm);
    long idx = static_cast<long>(y) * 12 + (m - 1);
    if (date_to_ole(y, m, 1) < s.min - 1e-9) ++idx;
    idx = (idx + pick->months - 1) / pick->months * pick->months;
    for (int k = 0; k < 2000; ++k, idx += pick->months) {
        const double v = date_to_ole(static_cast<int>(idx / 12), static_cast<int>(idx % 12) + 1, 1);
        if (v > s.max + 1e-9) break;
        s.ticks.push_back(Tick{v, 0, date_text(v, pick->kind)});
    }
}

void thin_ticks(AxisScale& s, bool horizontal, const TickSpace& sp) {
    std::vector<Tick> kept;
    int last_pos = 0, last_half = 0;
    for (Tick& t : s.ticks) {
        const int half = horizontal ? text_metrics().width(t.text, sp.font_px) / 2 : sp.line_h / 2;
        if (!kept.empty() && std::abs(t.pos - last_pos) < last_half + half + sp.gap) continue;
        last_pos = t.pos;
        last_half = half;
        kept.push_back(std::move(t));
    }
    s.ticks.swap(kept);
}

}  // namespace tchart
