// Axis ticks: nice numbers, calendar steps or point labels, each spaced so
// that its labels do not collide.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/model/tcticks.h"

namespace tchart {

// Works in the decade of raw: p is the power of ten at or below it, and the first of 1, 2, 5 or 10
// times p that reaches raw wins. For 0.03, p is 0.01 and the answer 0.05. The 1e-9 slack keeps a
// raw that rounding left a hair above a nice number from jumping to the next one. Zero, negative
// and non-finite input gives 1, so callers can divide by the result.
double nice_step(double raw) noexcept {
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw * (1 - 1e-9)) return m * p;
    return 10 * p;
}

std::string format_value(double v, double step) {
    int decimals = 0;
    // A step of 0.05 gives -log10 of about 1.3 and so two decimals. The 1e-9 keeps an exact power
    // such as 0.01 from rounding up to a third decimal.
    if (step > 0 && step < 1) decimals = std::min(10, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    // A tick at zero may arrive as a tiny remainder of the step arithmetic; without this it could
    // print as "-0.0".
    if (std::fabs(v) < step * 1e-9) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A fixed-form value too long for the buffer fails the conversion instead of being cut short.
    if (r.ec != std::errc()) return "?";
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

// Picks the section for the sign, measures the first digit run, formats the number to suit it,
// then copies the picture out with the number in place of the run. With "#,##0.00", 1234.5 becomes
// "1,234.50".
std::string format_picture(double v, const std::string& picture) {
    if (!std::isfinite(v)) return "?";
    // Sections: positive;negative.
    std::string pic = picture;
    bool negative_part = false;
    std::size_t semi = std::string::npos;
    for (std::size_t i = 0; i < pic.size(); ++i) {
        if (pic[i] == '"' || pic[i] == '\'') {
            const std::size_t e = pic.find(pic[i], i + 1);
            // A quote that is never closed makes the rest literal, so a semicolon after it does
            // not split the picture.
            if (e == std::string::npos) break;
            i = e;
        } else if (pic[i] == ';') {
            semi = i;
            break;
        }
    }
    if (semi != std::string::npos) {
        // Zero takes the positive section. The negative section brings its own sign marks, so -5
        // under "0;(0)" reads "(5)" with no added minus.
        if (v < 0) {
            pic = pic.substr(semi + 1);
            negative_part = true;
        } else {
            pic = pic.substr(0, semi);
        }
    }
    // The digit run: the first stretch of '#', '0', ',' and '.' outside quotes.
    std::size_t first = std::string::npos, last = 0, point = std::string::npos;
    bool thousands = false, percent = false;
    int min_int = 0, min_dec = 0, max_dec = 0;
    auto digit_char = [](char c) { return c == '#' || c == '0' || c == ',' || c == '.'; };
    for (std::size_t i = 0; i < pic.size(); ++i) {
        const char c = pic[i];
        if (c == '"' || c == '\'') {
            const std::size_t e = pic.find(c, i + 1);
            if (e == std::string::npos) break;
            i = e;
            continue;
        }
        if (c == '%') percent = true;
        // Just the first run holds the number; digit characters further on are copied as text.
        if (first == std::string::npos && digit_char(c)) {
            first = i;
            std::size_t k = i;
            for (; k < pic.size() && digit_char(pic[k]); ++k) {
                const char d = pic[k];
                if (d == '.') {
                    // A second point ends the run, which keeps one decimal part per number.
                    if (point != std::string::npos) break;
                    point = k;
                } else if (d == ',') {
                    if (point == std::string::npos) thousands = true;
                } else if (point == std::string::npos) {
                    min_int += d == '0';
                } else {
                    ++max_dec;
                    min_dec += d == '0';
                }
            }
            // Scanning goes on after the run, so a percent sign that follows it is still seen.
            last = k - 1;
            i = last;
        }
    }
    // An unquoted percent sign scales the value as well as being printed: 0.25 under "0%" gives
    // "25%".
    if (percent) v *= 100;
    if (negative_part) v = -v;
    std::string digits;
    if (first == std::string::npos) {
        digits.clear();
    } else {
        char buf[512];
        // Halves round away from zero (as printed amounts do).
        const double scale = std::pow(10.0, max_dec);
        double a = std::fabs(v);
        // printf rounds the exact binary value, with exact ties going to even, so 0.125 at two
        // decimals would print 0.12; rounding here first gives 0.13. From 1e15 up the scaled value
        // has hardly any fraction bits left, so the step is skipped.
        if (a * scale < 1e15) a = std::round(a * scale) / scale;
        std::snprintf(buf, sizeof buf, "%.*f", max_dec, a);
        std::string s = buf;
        std::string ip = s, dp;
        const std::size_t dot = s.find('.');
        if (dot != std::string::npos) {
            ip = s.substr(0, dot);
            dp = s.substr(dot + 1);
        }
        while (static_cast<int>(dp.size()) > min_dec && !dp.empty() && dp.back() == '0') dp.pop_back();
        // Without a '0' before the point the lone integer zero is dropped: 0.5 under "#.##" gives
        // ".5".
        if (ip == "0" && min_int == 0) ip.clear();
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
        while (static_cast<int>(ip.size()) < min_int) ip.insert(0, "0");
        // Runs after the zero padding, so padded zeros are grouped too: 5 under "0,000" gives
        // "0,005". Working from the right keeps the positions still to come valid.
        if (thousands)
            for (int k = static_cast<int>(ip.size()) - 3; k > 0; k -= 3)
                ip.insert(static_cast<std::size_t>(k), ",");
        digits = ip;
        if (!dp.empty()) digits += "." + dp;
        // Zero under "#.##" has lost both its parts by now and still has to show something.
        if (digits.empty()) digits = "0";
        bool zero = true;
        for (char c : digits)
            if (c >= '1' && c <= '9') zero = false;
        // A value that rounds to zero gets no minus: -0.001 under "0.00" prints "0.00".
        if (v < 0 && !negative_part && !zero) digits.insert(0, "-");
#pragma GCC diagnostic pop
    }
    std::string out;
    // Second walk over the same section: the run is replaced by the digits, quotes are stripped
    // and their content copied, and an unclosed quote copies all that remains.
    for (std::size_t i = 0; i < pic.size(); ++i) {
        if (first != std::string::npos && i == first) {
            out += digits;
            i = last;
            continue;
        }
        const char c = pic[i];
        if (c == '"' || c == '\'') {
            const std::size_t e = pic.find(c, i + 1);
            out += pic.substr(i + 1, (e == std::string::npos ? pic.size() : e) - i - 1);
            if (e == std::string::npos) break;
            i = e;
            continue;
        }
        out += c;
    }
    return out;
}

namespace {

enum DateKind { time_kind, day_kind, month_kind, year_kind };
// Each entry sets either days or months and leaves the other 0; months == 0 is what marks a
// fixed-length step.
struct DateStep {
    double days;  // for time and day steps
    int months;   // for month and year steps
    DateKind kind;
};
constexpr double kMin = 1.0 / 1440;
// Must stay in ascending order: date_ticks takes the first step that fits, and the last entry is
// its fallback.
const DateStep kDateSteps[] = {
    {kMin, 0, time_kind},       {5 * kMin, 0, time_kind},   {15 * kMin, 0, time_kind},
    {30 * kMin, 0, time_kind},  {60 * kMin, 0, time_kind},  {120 * kMin, 0, time_kind},
    {180 * kMin, 0, time_kind}, {360 * kMin, 0, time_kind}, {720 * kMin, 0, time_kind},
    {1, 0, day_kind},           {2, 0, day_kind},           {7, 0, day_kind},
    {14, 0, day_kind},          {0, 1, month_kind},         {0, 2, month_kind},
    {0, 3, month_kind},         {0, 6, month_kind},         {0, 12, year_kind},
    {0, 24, year_kind},         {0, 60, year_kind},         {0, 120, year_kind},
    {0, 240, year_kind},        {0, 600, year_kind},        {0, 1200, year_kind},
};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two(int v) {
    char b[3] = {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10), 0};
    return b;
}

std::string date_text(double v, DateKind k) {
    int y, m, d, hh, mm;
    ole_to_date(v, &y, &m, &d, &hh, &mm);
    switch (k) {
    case time_kind: return two(hh) + ":" + two(mm);
    // The double modulo keeps the two-digit year in 0..99 even for a negative year, which two()
    // could not print.
    case day_kind: return two(d) + "/" + two(m) + "/" + two(((y % 100) + 100) % 100);
    case month_kind: return std::string(kMonths[(m - 1) % 12]) + " " + std::to_string(y);
    case year_kind: return std::to_string(y);
    }
    return {};
}

// The pixels a label of this sample needs along the axis.
int need(bool horizontal, const std::string& sample, const TickSpace& sp) {
    // Along a horizontal axis the text width counts; along a vertical one labels stack, so two
    // line heights do for whatever text.
    return horizontal ? text_metrics().width(sample, sp.font_px) + sp.gap * 2 : sp.line_h * 2;
}

}  // namespace

void numeric_ticks(AxisScale& s, bool horizontal, int length, const TickSpace& sp) {
    const double range = s.max - s.min;
    if (!(range > 0) || length <= 0) return;
    // A first guess at the number of labels. With a gap of 4, a horizontal axis of 480 pixels gets
    // 10, so a range of 95 starts from a step of 10.
    int count = std::max(1, length / std::max(1, horizontal ? sp.gap * 12 : sp.line_h * 2));
    double step = nice_step(range / count);
    for (int k = 0; k < 40; ++k) {
        const double px = step / range * length;
        const int w = std::max(need(horizontal, format_value(s.min, step), sp),
                               need(horizontal, format_value(s.max, step), sp));
        if (px >= w) break;
        // The factor 1.5 is enough to reach the next nice number each time: 1 to 2, 2 to 5, 5 to
        // 10.
        step = nice_step(step * 1.5);
    }
    if (s.increment > 0) {
        // The increment is the smallest step: a whole multiple of it.
        const double k = std::max(1.0, std::ceil(step / s.increment - 1e-9));
        step = s.increment * k;
        if (range / step > 2000) step = range / 2000;
    }
    // First multiple of step at or above the minimum; the slack keeps a minimum that is itself a
    // multiple. Ticks are then computed as first + k * step, since repeated adding would pile up
    // rounding error.
    const double first = std::ceil(s.min / step - 1e-9) * step;
    for (int k = 0; k < 2000; ++k) {
        const double v = first + k * step;
        if (v > s.max + step * 1e-9) break;
        s.ticks.push_back(
            Tick{v, 0, s.value_format.empty() ? format_value(v, step) : format_picture(v, s.value_format)});
    }
}

void date_ticks(AxisScale& s, bool horizontal, int length, const TickSpace& sp) {
    const double range = s.max - s.min;
    if (!(range > 0) || length <= 0) return;
    auto text = [&](double v, DateKind k) {
        return s.datetime_format.empty() ? date_text(v, k) : format_date(v, s.datetime_format);
    };
    if (s.increment > 0) {
        int months = 0;
        const double days = date_increment_days(s.increment, &months);
        const DateKind kind = months >= 12 ? year_kind
                              : months > 0 ? month_kind
                              : days >= 1  ? day_kind
                                           : time_kind;
        if (months == 0) {
            // Refuses a zero or negative increment, and one so fine that it would flood the axis
            // with ticks.
            if (!(days > 0) || range / days > 100000) return;
            const double first = std::ceil(s.min / days - 1e-9) * days;
            for (int k = 0; k < 100000; ++k) {
                const double v = first + k * days;
                if (v > s.max + 1e-9) break;
                s.ticks.push_back(Tick{v, 0, text(v, kind)});
            }
            return;
        }
        int y, m, d, hh, mm;
        ole_to_date(s.min, &y, &m, &d, &hh, &mm);
        // Months are counted as year * 12 + month - 1, so a step is a plain addition across year
        // ends. A minimum of 15 March 2024 gives 24290; 1 March lies before it, so ticks start at
        // 24291, which is April.
        long idx = static_cast<long>(y) * 12 + (m - 1);
        if (date_to_ole(y, m, 1) < s.min - 1e-9) ++idx;
        for (int k = 0; k < 100000; ++k, idx += months) {
            const double v = date_to_ole(static_cast<int>(idx / 12), static_cast<int>(idx % 12) + 1, 1);
            if (v > s.max + 1e-9) break;
            s.ticks.push_back(Tick{v, 0, text(v, kind)});
        }
        return;
    }
    const DateStep* pick = &kDateSteps[sizeof kDateSteps / sizeof kDateSteps[0] - 1];
    for (const DateStep& st : kDateSteps) {
        // Hours label ranges within a day; longer ranges step by days.
        if (st.kind == time_kind && range > 1) continue;
        // The average month length serves just to estimate the pixels per step; the ticks
        // themselves fall on real month starts.
        const double days = st.months ? st.months * 30.44 : st.days;
        if (days / range * length >= need(horizontal, date_text(s.min, st.kind), sp)) {
            pick = &st;
            break;
        }
    }
    if (pick->months == 0) {
        // Multiples are counted from day zero of the date scale, not from the minimum, so ticks
        // hold their dates when the range shifts and 7-day ticks share one weekday.
        const double first = std::ceil(s.min / pick->days - 1e-9) * pick->days;
        for (int k = 0; k < 2000; ++k) {
            const double v = first + k * pick->days;
            if (v > s.max + 1e-9) break;
            s.ticks.push_back(Tick{v, 0, text(v, pick->kind)});
        }
        return;
    }
    int y, m, d, hh, mm;
    ole_to_date(s.min, &y, &m, &d, &hh, &mm);
    long idx = static_cast<long>(y) * 12 + (m - 1);
    if (date_to_ole(y, m, 1) < s.min - 1e-9) ++idx;
    // Rounds up to a multiple of the step so that ticks land on round dates. In steps of 3,
    // February 2024 (24289) goes to 24291, April; a step of 120 months lands on years divisible by
    // ten.
    idx = (idx + pick->months - 1) / pick->months * pick->months;
    for (int k = 0; k < 2000; ++k, idx += pick->months) {
        const double v = date_to_ole(static_cast<int>(idx / 12), static_cast<int>(idx % 12) + 1, 1);
        if (v > s.max + 1e-9) break;
        s.ticks.push_back(Tick{v, 0, text(v, pick->kind)});
    }
}

// Greedy pass in list order, so the first tick is kept and each later one is measured against the
// last one kept, not against a dropped neighbour. Positions must be set beforehand.
void thin_ticks(AxisScale& s, bool horizontal, const TickSpace& sp) {
    std::vector<Tick> kept;
    int last_pos = 0, last_half = 0;
    for (Tick& t : s.ticks) {
        const int half = horizontal ? text_metrics().width(t.text, sp.font_px) / 2 : sp.line_h / 2;
        // Two labels 40 pixels wide with a gap of 4 need centres at least 44 apart. The absolute
        // distance lets positions run in either direction.
        if (!kept.empty() && std::abs(t.pos - last_pos) < last_half + half + sp.gap) continue;
        last_pos = t.pos;
        last_half = half;
        kept.push_back(std::move(t));
    }
    s.ticks.swap(kept);
}

}  // namespace tchart
