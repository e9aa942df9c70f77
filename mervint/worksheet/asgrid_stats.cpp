// casgrid's statistics blocks: the value check they share, the summary,
// quartile, percentile and skewness blocks, and the skewness itself.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/asgrid.h"

namespace {

// The percentile rows of the summary and of the percentile block: label
// and fraction.
constexpr struct {
    const char* label;
    const char* fraction;
} kpercentiles[] = {
    {"5th Percentile", "0.05"},   {"10th Percentile", "0.10"}, {"20th Percentile", "0.20"},
    {"30th Percentile", "0.30"},  {"40th Percentile", "0.40"}, {"50th Percentile", "0.50"},
    {"60th Percentile", "0.60"},  {"70th Percentile", "0.70"}, {"80th Percentile", "0.80"},
    {"90th Percentile", "0.90"},  {"95th Percentile", "0.95"}, {"99th Percentile", "0.99"},
    {"100th Percentile", "1.00"},
};
constexpr int kpercentilerows = static_cast<int>(std::size(kpercentiles));

// The summary's first two columns from row a + 1 on: label and formula
// ("%s" the ranges text); the Range and Skewness rows are written apart.
constexpr struct {
    const char* label;
    const char* formula;
} ksummary[] = {
    {"Min", "= MIN(%s)"},
    {"Max", "= MAX(%s)"},
    {"Range", nullptr},
    {"Mean", "= AVG(%s)"},
    {"Count", "= COUNT(%s)"},
    {"Sum", "= SUM(%s)"},
    {"variance", "= VAR(%s)"},
    {"Std Deviation", "= STD(%s)"},
    {"Skewness", nullptr},
    {"1st Quartile", "= QUARTILE(%s, 1)"},
    {"2nd Quartile", "= QUARTILE(%s, 2)"},
    {"3rd Quartile", "= QUARTILE(%s, 3)"},
};
constexpr int krange = 2, kskew = 8;  // rows of ksummary written apart

constexpr const char* knovalues = "Please Select Some Numeric Values";
constexpr const char* kmultiple = "Multiple Ranges Are Not Allowed";

// Says so, with a message, when the ranges text names more than one range:
// the blocks below take a single range only.
bool multipleranges(const char* ranges) {
    if (!casgrid::hascomma(ranges)) return false;
    AfxMessageBox(kmultiple);
    return true;
}

// The formula with every "%s" replaced by the ranges text (taken as it
// stands, never as a format).
std::string fill(const char* formula, const char* ranges) {
    std::string out = formula;
    const std::string s = ranges ? ranges : "";
    for (std::size_t at = out.find("%s"); at != std::string::npos; at = out.find("%s", at + s.size()))
        out.replace(at, 2, s);
    return out;
}

// The skewness cell's text: the value with four places, or the engine's
// division error when there is none.
std::string skewtext(std::vector<double>& values) {
    double skew = 0;
    if (casgrid::skewof(values, &skew) != 0) return "#DIV/0!";
    char buf[400];  // room for any double with four places
    const auto r = std::to_chars(buf, buf + sizeof buf, skew, std::chars_format::fixed, 4);
    if (r.ec != std::errc()) return "#NUM!";
    return std::string(buf, r.ptr);
}

}  // namespace

int casgrid::skewof(std::vector<double>& values, double* out) noexcept {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n < 3) return -1;
    double sum = 0;
    for (double x : values) sum += x;
    const double mean = sum / static_cast<double>(n);
    double m2 = 0;
    for (double x : values) m2 += (x - mean) * (x - mean);
    const double s = std::sqrt(m2 / static_cast<double>(n - 1));
    if (!(s > 0) || !std::isfinite(s)) return -1;
    double m3 = 0;
    for (double x : values) {
        const double z = (x - mean) / s;
        m3 += z * z * z;
    }
    const double dn = static_cast<double>(n);
    if (out) *out = dn / ((dn - 1) * (dn - 2)) * m3;
    return 0;
}

int casgrid::numericvalues(const char* ranges, std::vector<double>& out) const {
    out.clear();
    std::string_view rest = ranges ? ranges : "";
    while (true) {
        const std::size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        CGXRange range;
        if (GXTextToRange(std::string(part).c_str(), range))
            ForEachStoredValue(range, [&](ROWCOL row, ROWCOL col, std::string_view value) {
                double v = 0;
                if (GetStoredNumber(row, col, value, &v)) out.push_back(v);
            });
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return static_cast<int>(out.size());
}

int casgrid::valuecheck(const char* ranges, std::vector<double>& out) {
    if (numericvalues(ranges, out) > 0) return 0;
    AfxMessageBox(knovalues);
    return -1;
}

void casgrid::growto(ROWCOL rows, ROWCOL addrows, ROWCOL cols, ROWCOL addcols) {
    // Raising the counts moves no cell, so the ranges in the block's
    // formulas still name the data they were taken from.
    if (GetRowCount() < rows) SetRowCount(GetRowCount() + addrows);
    if (GetColCount() < cols) SetColCount(GetColCount() + addcols);
}

int casgrid::statsummary(ROWCOL a, ROWCOL b, const char* s) {
    std::vector<double> values;
    if (valuecheck(s, values) != 0) return -1;
    if (multipleranges(s)) return 0;
    growto(a + 13, 13, b + 3, 3);
    SetExpressionRowCol(a, b, "Statistics Summary");
    for (int i = 0; i < static_cast<int>(std::size(ksummary)); ++i) {
        const ROWCOL row = a + 1 + static_cast<ROWCOL>(i);
        SetExpressionRowCol(row, b, ksummary[i].label);
        std::string value;
        if (i == krange) {
            CString max, min;
            GXRangeToText(CGXRange(a + 2, b + 1), max);
            GXRangeToText(CGXRange(a + 1, b + 1), min);
            value = std::string("=") + max.GetString() + "-" + min.GetString();
        } else if (i == kskew) {
            value = skewtext(values);
        } else {
            value = fill(ksummary[i].formula, s);
        }
        SetExpressionRowCol(row, b + 1, value.c_str());
    }
    percentilecolumn(a + 1, b + 2, s);
    return 0;
}

void casgrid::percentilecolumn(ROWCOL a, ROWCOL b, const char* s) {
    for (int i = 0; i < kpercentilerows; ++i) {
        const ROWCOL row = a + static_cast<ROWCOL>(i);
        SetExpressionRowCol(row, b, kpercentiles[i].label);
        const std::string f =
            fill((std::string("= PERCENTILE(%s, ") + kpercentiles[i].fraction + ")").c_str(), s);
        SetExpressionRowCol(row, b + 1, f.c_str());
    }
}

int casgrid::percentiles(ROWCOL a, ROWCOL b, const char* s) {
    std::vector<double> values;
    if (valuecheck(s, values) != 0) return -1;
    if (multipleranges(s)) return 0;
    growto(a + 12, 12, b + 1, 1);
    percentilecolumn(a, b, s);
    return 0;
}

int casgrid::quartiles(ROWCOL a, ROWCOL b, const char* s) {
    std::vector<double> values;
    if (valuecheck(s, values) != 0) return -1;
    if (multipleranges(s)) return 0;
    growto(a + 2, 2, b + 1, 1);
    static constexpr const char* klabels[] = {"1st Quartile", "2nd Quartile", "3rd Quartile"};
    for (int k = 0; k < 3; ++k) {
        const ROWCOL row = a + static_cast<ROWCOL>(k);
        SetExpressionRowCol(row, b, klabels[k]);
        const std::string f = fill(("= QUARTILE(%s, " + std::to_string(k + 1) + ")").c_str(), s);
        SetExpressionRowCol(row, b + 1, f.c_str());
    }
    return 0;
}

int casgrid::skewness(ROWCOL a, ROWCOL b, const char* s) {
    std::vector<double> values;
    if (valuecheck(s, values) != 0) return -1;
    if (GetColCount() < b + 1) SetColCount(GetColCount() + 1);
    SetExpressionRowCol(a, b, "skewness");
    SetExpressionRowCol(a, b + 1, skewtext(values).c_str());
    return 0;
}
