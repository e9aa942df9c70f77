// The worksheet's word for the black box's drive (test builds only, with
// MX_TEST_HOOKS):
//   wscell ROW COL   the value of that cell of the worksheet in front, as
//                    the grid holds it ("TEXT"); fails when no worksheet
//                    is in front or the cell lies outside it
//   wsstyle ROW COL  the look of that cell as the grid composes it:
//                    "FACE" SIZE, the font's b i u (- when off), its
//                    angle in degrees, the text and fill colours
//                    (#RRGGBB, fill - when none), the sides that have a
//                    border (t l b r, - none), the number format and its
//                    places, the column's width and the row's height, the
//                    sheet's zoom and its size ROWSxCOLS
//   wspage           the print settings of the worksheet in front: its
//                    margins in points (top, left, bottom, right), frame,
//                    lines (horizontal, vertical), headers (row, column)
//                    and centring (across, down), each 1 or 0
// and the condition
//   wscell ROW COL "TEXT"  that cell of the worksheet in front holds TEXT
// A test reads back with it what a user typed, or what a kept worksheet
// brought back, and waits with it for what it typed to be taken.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/blackbox.h"
#include "support/blackbox_drive.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"

namespace {

// The worksheet in front and the cell the arguments name; "" or why not.
std::string cellof(const std::vector<std::string>& args, casgrid** out, ROWCOL* r, ROWCOL* c) {
    char* end = nullptr;
    const long row = std::strtol(args[0].c_str(), &end, 10);
    if (!end || *end || row < 0) return "bad row " + args[0];
    const long col = std::strtol(args[1].c_str(), &end, 10);
    if (!end || *end || col < 0) return "bad column " + args[1];
    casview* view = casview::get();
    casgrid* grid = view ? view->activegrid() : nullptr;
    if (!grid || !grid->m_hWnd) return "no worksheet in front";
    if (static_cast<ROWCOL>(row) > grid->GetRowCount() || static_cast<ROWCOL>(col) > grid->GetColCount())
        return "outside the sheet";
    *out = grid;
    *r = static_cast<ROWCOL>(row);
    *c = static_cast<ROWCOL>(col);
    return "";
}

// The cell's value into text; "" or why not.
std::string cellvalue(const std::vector<std::string>& args, std::string* text) {
    casgrid* grid = nullptr;
    ROWCOL row = 0, col = 0;
    const std::string why = cellof(args, &grid, &row, &col);
    if (why.empty()) *text = static_cast<const char*>(grid->GetValueRowCol(row, col));
    return why;
}

std::string hexcolour(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

std::string wsstyle(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 2) return "wsstyle needs a row and a column";
    casgrid* grid = nullptr;
    ROWCOL row = 0, col = 0;
    const std::string why = cellof(args, &grid, &row, &col);
    if (!why.empty()) return why;
    CGXStyle s;
    grid->ComposeStyleRowCol(row, col, &s);
    const CGXFont& f = s.GetFont();
    std::string sides;
    static const std::pair<GXBorderType, char> ksides[] = {
        {gxBorderTop, 't'}, {gxBorderLeft, 'l'}, {gxBorderBottom, 'b'}, {gxBorderRight, 'r'}};
    for (const auto& [side, letter] : ksides)
        if (s.GetIncludeBorders(side) && s.GetBorders(side).GetStyle() != PS_NULL) sides += letter;
    char text[200];
    std::snprintf(text, sizeof text,
                  " %g %s%s%s angle=%ld text=%s fill=%s border=%s format=%u places=%u width=%d height=%d "
                  "zoom=%d of %lux%lu",
                  f.GetSize(), f.GetBold() ? "b" : "-", f.GetItalic() ? "i" : "-",
                  f.GetUnderline() ? "u" : "-", static_cast<long>(f.GetOrientation() / 10),
                  hexcolour(s.GetTextColor()).c_str(),
                  s.GetIncludeInterior() ? hexcolour(s.GetInterior().GetColor()).c_str() : "-",
                  sides.empty() ? "-" : sides.c_str(), s.GetFormat(), s.GetPlaces(), grid->GetColWidth(col),
                  grid->GetRowHeight(row), grid->GetZoom(), static_cast<unsigned long>(grid->GetRowCount()),
                  static_cast<unsigned long>(grid->GetColCount()));
    *detail = mxtest::black_box_quote(static_cast<const char*>(f.GetFaceName())) + text;
    return "";
}

std::string wspage(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "wspage takes nothing";
    casview* view = casview::get();
    casgrid* grid = view ? view->activegrid() : nullptr;
    if (!grid || !grid->m_hWnd) return "no worksheet in front";
    const CGXProperties* p = grid->GetParam()->GetProperties();
    if (!p) return "the worksheet has no print properties";
    int top = 0, left = 0, bottom = 0, right = 0;
    p->GetMargins(top, left, bottom, right);
    char text[160];
    std::snprintf(text, sizeof text, "margins=%d,%d,%d,%d frame=%d lines=%d%d headers=%d%d centre=%d%d", top,
                  left, bottom, right, p->GetPrintFrame() ? 1 : 0, p->GetPrintHorzLines() ? 1 : 0,
                  p->GetPrintVertLines() ? 1 : 0, p->GetPrintRowHeaders() ? 1 : 0,
                  p->GetPrintColHeaders() ? 1 : 0, p->GetCenterHorizontal() ? 1 : 0,
                  p->GetCenterVertical() ? 1 : 0);
    *detail = text;
    return "";
}

std::string wscell(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 2) return "wscell needs a row and a column";
    std::string text;
    const std::string why = cellvalue(args, &text);
    if (why.empty()) *detail = mxtest::black_box_quote(text);
    return why;
}

bool holds(const std::vector<std::string>& args) {
    if (args.size() != 3) return false;
    std::string text;
    return cellvalue({args[0], args[1]}, &text).empty() && text == args[2];
}

struct registrar {
    registrar() {
        mxtest::drive_add_verb("wscell", &wscell);
        mxtest::drive_add_verb("wsstyle", &wsstyle);
        mxtest::drive_add_verb("wspage", &wspage);
        mxtest::drive_add_condition("wscell", &holds);
    }
} const kregistrar;

}  // namespace
