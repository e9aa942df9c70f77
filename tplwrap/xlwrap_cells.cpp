// The spreadsheet wrapper: cells, their formats, ranges and paste.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "mfc/base/textcodec.h"
#include "office/xl.h"
#include "tplwrap/xlwrap.h"

using office::Value;
using office::xl::Range;
using office::xl::Worksheet;

namespace {

constexpr int kEdgeLeft = 7, kEdgeTop = 8, kEdgeBottom = 9, kEdgeRight = 10;
constexpr int kLineContinuous = 1;
constexpr int kWeightMedium = -4138;
constexpr int kAlignGeneral = 1, kAlignTop = -4160;
constexpr double kPixelsPerPoint = 1.33, kMaxPoints = 409;
constexpr double kPixelsPerChar = 7.5, kMaxChars = 255;

int answer(bool ok) { return ok ? 0 : -1; }

// pixels / per, within 0..most (anything at or below 0, NaN too, is 0).
double scaled(double pixels, double per, double most) {
    const double v = pixels / per;
    return v > most ? most : v > 0 ? v : 0;
}

// The leading number of a text (blanks and a '+' before it allowed), as
// typing a number reads it; false when the text does not start with one.
template <class T>
bool leading_number(const std::string& text, T* out) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p < end && *p == '+' && p + 1 < end && *(p + 1) != '-') ++p;
    T v{};
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return false;
    }
    *out = v;
    return true;
}

bool whole_int32(double d) {
    return d == std::trunc(d) && d >= std::numeric_limits<std::int32_t>::min() &&
           d <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

Range cxlwrap::cell(int row, int col) const {
    if (!isvalidcell(row, col)) return Range();
    Worksheet* s = activesheet();
    return s ? s->Cells(row, col) : Range();
}

Range cxlwrap::range(int r1, int c1, int r2, int c2) const {
    if (!isvalidcell(r1, c1) || !isvalidcell(r2, c2)) return Range();
    Worksheet* s = activesheet();
    return s ? s->Range(s->Cells(r1, c1), s->Cells(r2, c2)) : Range();
}

// --- Values ------------------------------------------------------------

int cxlwrap::settext(int row, int col, const char* text) {
    if (!attached) return -1;
    const Range c = cell(row, col);
    return answer(c.valid() && c.SetValue(text));
}

int cxlwrap::setint(int row, int col, std::int32_t value) {
    if (!attached) return -1;
    const Range c = cell(row, col);
    return answer(c.valid() && c.SetValue(static_cast<double>(value)));
}

int cxlwrap::setdouble(int row, int col, double value) {
    if (!attached) return -1;
    const Range c = cell(row, col);
    return answer(c.valid() && c.SetValue(value));
}

int cxlwrap::gettext(int row, int col, char* text, std::size_t size) {
    if (!text || size == 0) return -1;
    text[0] = '\0';
    if (!attached) return -1;
    const Range c = cell(row, col);
    if (!c.valid()) return -1;
    const Value v = c.Value();
    if (v.kind == Value::Number) {
        if (whole_int32(v.number))
            std::snprintf(text, size, "%ld", static_cast<long>(v.number));
        else
            std::snprintf(text, size, "%.2lf", v.number);
        return 0;
    }
    if (v.kind != Value::Text) return -1;
    const std::size_t n = mx::utf8_cut(v.text.data(), v.text.size(), size - 1);
    std::memcpy(text, v.text.data(), n);
    text[n] = '\0';
    return 0;
}

int cxlwrap::getint(int row, int col, std::int32_t* value) {
    if (!value) return -1;
    *value = -1;
    if (!attached) return -1;
    const Range c = cell(row, col);
    if (!c.valid()) return -1;
    const Value v = c.Value();
    if (v.kind == Value::Number) {
        const double t = std::trunc(v.number);
        if (!whole_int32(t)) return -1;
        *value = static_cast<std::int32_t>(t);
        return 0;
    }
    std::int32_t n = 0;
    if (v.kind != Value::Text || !leading_number(v.text, &n)) return -1;
    *value = n;
    return 0;
}

int cxlwrap::getdouble(int row, int col, double* value) {
    if (!value) return -1;
    *value = 0;
    if (!attached) return -1;
    const Range c = cell(row, col);
    if (!c.valid()) return -1;
    const Value v = c.Value();
    if (v.kind == Value::Number) {
        *value = v.number;
        return 0;
    }
    double d = 0;
    if (v.kind != Value::Text || !leading_number(v.text, &d)) return -1;
    *value = d;
    return 0;
}

// --- Formats -----------------------------------------------------------

int cxlwrap::selectcell(int row, int col) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Select());
}

int cxlwrap::setrowheight(int row, int col, double pixels) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.SetRowHeight(scaled(pixels, kPixelsPerPoint, kMaxPoints)));
}

int cxlwrap::setcolwidth(int row, int col, double pixels) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.SetColumnWidth(scaled(pixels, kPixelsPerChar, kMaxChars)));
}

int cxlwrap::setbgcolor(int row, int col, COLORREF colour) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Interior().SetColor(colour));
}

int cxlwrap::setfontcolor(int row, int col, COLORREF colour) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Font().SetColor(colour));
}

int cxlwrap::setfontname(int row, int col, const char* name) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Font().SetName(name));
}

int cxlwrap::setfontsize(int row, int col, double points) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Font().SetSize(points));
}

int cxlwrap::setbold(int row, int col, std::int32_t bold) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Font().SetBold(bold != 0));
}

int cxlwrap::setunderline(int row, int col, std::int32_t underline) {
    const Range c = cell(row, col);
    return answer(c.valid() && c.Font().SetUnderline(underline));
}

int cxlwrap::setstyle(int row, int col, const cxlstyles& st) {
    const Range c = cell(row, col);
    if (!c.valid()) return -1;
    bool ok = true;
    if (st.isbgcolor) ok &= c.Interior().SetColor(static_cast<COLORREF>(st.bgcolor));
    if (st.isfontcolor) ok &= c.Font().SetColor(static_cast<COLORREF>(st.fontcolor));
    if (st.isfontname) ok &= c.Font().SetName(st.fontname);
    if (st.isfontsize) ok &= c.Font().SetSize(st.fontsize);
    if (st.isbold) ok &= c.Font().SetBold(st.bold != 0);
    if (st.isunderline) ok &= c.Font().SetUnderline(st.underline);
    return answer(ok);
}

// --- Ranges ------------------------------------------------------------

int cxlwrap::setborder(int r1, int c1, int r2, int c2, COLORREF colour, int edge) {
    const Range r = range(r1, c1, r2, c2);
    if (!r.valid()) return -1;
    auto b = r.Borders(edge);
    return answer(b.SetLineStyle(kLineContinuous) && b.SetColor(colour) && b.SetWeight(kWeightMedium));
}

int cxlwrap::settopborder(int r1, int c1, int r2, int c2, COLORREF colour) {
    return setborder(r1, c1, r2, c2, colour, kEdgeTop);
}

int cxlwrap::setleftborder(int r1, int c1, int r2, int c2, COLORREF colour) {
    return setborder(r1, c1, r2, c2, colour, kEdgeLeft);
}

int cxlwrap::setbottomborder(int r1, int c1, int r2, int c2, COLORREF colour) {
    return setborder(r1, c1, r2, c2, colour, kEdgeBottom);
}

int cxlwrap::setrightborder(int r1, int c1, int r2, int c2, COLORREF colour) {
    return setborder(r1, c1, r2, c2, colour, kEdgeRight);
}

int cxlwrap::setboxborder(int r1, int c1, int r2, int c2, COLORREF colour) {
    const int top = settopborder(r1, c1, r2, c2, colour);
    const int left = setleftborder(r1, c1, r2, c2, colour);
    const int bottom = setbottomborder(r1, c1, r2, c2, colour);
    const int right = setrightborder(r1, c1, r2, c2, colour);
    return top | left | bottom | right;
}

int cxlwrap::mergecells(int r1, int c1, int r2, int c2) {
    const Range r = range(r1, c1, r2, c2);
    return answer(r.valid() && r.SetHorizontalAlignment(kAlignGeneral) && r.SetVerticalAlignment(kAlignTop) &&
                  r.SetWrapText(true) && r.SetOrientation(0) && r.SetShrinkToFit(false) &&
                  r.SetMergeCells(true));
}

int cxlwrap::autofit(int r1, int c1, int r2, int c2) {
    if (r1 < 1) r1 = 1;
    if (c1 < 1) c1 = 1;
    if (r2 > kMaxRow) r2 = kMaxRow;
    if (c2 > kMaxCol) c2 = kMaxCol;
    const Range r = range(r1, c1, r2, c2);
    return answer(r.valid() && r.Columns().AutoFit());
}

// --- Clipboard ---------------------------------------------------------

int cxlwrap::paste() {
    if (!attached) return -1;
    Worksheet* s = app->ActiveSheet();
    if (!s || !s->Paste()) return -1;
    return answer(app->ActiveCell().Select());
}
