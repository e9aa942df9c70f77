// The grid kit's borders, cell values, fonts, colours and alignments.
#include <cstring>
#include <string>

#include "gridargs.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"

namespace crepex::gridk {

namespace {

// Gives cells of the target grid their borders, values, fonts, colours and alignments. The usual
// path turns the first four arguments into a range with rangeat, builds a style holding one
// property and hands both to applystyle. Because the style names just that property, calls for
// different properties add up on the same cells. ranged carries this path for the functions with a
// fixed argument count, while border, setfontsize and setbcolor follow it themselves for the sake
// of extra choices. setvalue works on a single cell, writing first and formatting afterwards.
constexpr int kTextMax = 1999;  // a cell text or a face name

// Which sides a border function sets: the outline, or one or all sides of
// every cell.
enum class sides { outline, top, left, bottom, right, all };

int border(kv_t* r, const cv_t* a, sides which) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) < 4) return answer(r, -1), 0;
    const CGXRange rg = rangeat(g, a, 0);
    CGXPen pen;
    // The colour is taken from arguments 4 to 6 when at least seven are given; with fewer the pen
    // is black.
    pen.SetStyle(PS_SOLID).SetWidth(1).SetColor(nargs(a) >= 7 ? rgbat(a, 4) : RGB(0, 0, 0));
    auto side = [&](const CGXRange& range, GXBorderType t) {
        applystyle(g, range, CGXStyle().SetBorders(t, pen));
    };
    switch (which) {
    case sides::outline:
        // The outline is made of four strips, one cell wide. For rows 2 to 5 and columns 3 to 7
        // the left side goes to column 3 and the bottom side to row 5, so a corner cell gets two
        // sides and inner cells get none.
        side(CGXRange(rg.top, rg.left, rg.bottom, rg.left), gxBorderLeft);
        side(CGXRange(rg.bottom, rg.left, rg.bottom, rg.right), gxBorderBottom);
        side(CGXRange(rg.top, rg.right, rg.bottom, rg.right), gxBorderRight);
        side(CGXRange(rg.top, rg.left, rg.top, rg.right), gxBorderTop);
        break;
    case sides::top: side(rg, gxBorderTop); break;
    case sides::left: side(rg, gxBorderLeft); break;
    case sides::bottom: side(rg, gxBorderBottom); break;
    case sides::right: side(rg, gxBorderRight); break;
    // In contrast to the outline, this draws the lines between the cells of the range too.
    case sides::all: side(rg, gxBorderAll); break;
    }
    answer(r, 0);
    return 0;
}

// A style over the range of a[0 .. 3]; exactly `count` arguments.
template <class F>
int ranged(kv_t* r, const cv_t* a, int count, F style) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != count) return answer(r, -1), 0;
    // style is called after the argument count has been checked, so a lambda may read arguments 4
    // to 6 without checks of its own.
    applystyle(g, rangeat(g, a, 0), style());
    answer(r, 0);
    return 0;
}

CGXStyle fontstyle(const CGXFont& font) { return CGXStyle().SetFont(font); }

// A text argument cut to kTextMax characters; false for another kind.
bool textarg(const cv_t* a, int i, std::string* out) {
    // A value of another kind leaves *out as it was.
    const kv_t* v = at(a, i);
    if (!v || v->kind != KV_KST || !cev::kitargs::textcopy(v, out)) return false;
    if (out->size() > kTextMax) out->resize(kTextMax);
    return true;
}

// Writes the value into the cell by its kind; false for NU (nothing
// written).
bool writevalue(CGXGridCore* g, ROWCOL row, ROWCOL col, const kv_t* v) {
    const CGXRange cell(row, col);
    char buf[64];
    // The kinds are told apart even without a grid, so an error value or an unknown kind is still
    // logged; the writes themselves are guarded by g.
    switch (v->kind) {
    case KV_KNU: return false;
    case KV_KER:
        ::dlog("tvterror");
        if (g) g->SetValueRange(cell, "Error", gxOverride, 0, kUpdate);
        return true;
    case KV_KSN:
        if (g) g->SetValueRange(cell, static_cast<long>(v->payload.sn), gxOverride, 0, kUpdate);
        return true;
    case KV_KSR:
        if (g) {
            // The cell keeps up to 13 significant digits and the format shows two decimals:
            // 1234.56789 is stored in full and displayed as 1234.57. Value, type and format go in
            // as one style.
            tu::snprintf_c(buf, sizeof buf, "%.13g", v->payload.sr);
            applystyle(
                g, cell,
                CGXStyle().SetValue(buf).SetValueType(GX_VT_NUMERIC).SetFormat(GX_FMT_FIXED).SetPlaces(2));
        }
        return true;
    case KV_KDA:
        // A zero date is written as a blank so that no "0" appears in the cell.
        if (v->payload.da == 0)
            std::strcpy(buf, " ");
        else
            tu::snprintf_c(buf, sizeof buf, "%d", v->payload.da);
        if (g) g->SetValueRange(cell, buf, gxOverride, 0, kUpdate);
        return true;
    case KV_KST: {
        std::string text;
        const char* p;
        int n;
        // If the text cannot be read, text stays empty and the cell receives an empty value.
        if (cev::kitargs::text(v, &p, &n))
            text.assign(p, static_cast<std::size_t>(n < kTextMax ? n : kTextMax));
        if (g) g->SetValueRange(cell, text.c_str(), gxOverride, 0, kUpdate);
        return true;
    }
    default:
        ::dlog("EVKGRID tvt-UNKNOWN");
        // An unknown kind empties the cell and still counts as written, so setvalue goes on to
        // format it.
        if (g) g->SetValueRange(cell, "", gxOverride, 0, kUpdate);
        return true;
    }
}

}  // namespace

int setborder(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return border(r, a, sides::outline); }
int settborder(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return border(r, a, sides::top); }
int setlborder(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return border(r, a, sides::left); }
int setbborder(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return border(r, a, sides::bottom); }
int setrborder(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return border(r, a, sides::right); }
int setaborder(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return border(r, a, sides::all); }

int setvalue(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    const int n = nargs(a);
    // A flag of 0 leaves the cell's present attribute alone; these arguments can switch bold,
    // italic and underline on but not off.
    const int bold = num0(a, 3), italic = num0(a, 4), underline = num0(a, 5);
    // The colour needs all nine arguments, and -1 as its first part means that the text colour is
    // not changed.
    const bool colour = n >= 9 && num0(a, 6) != -1;
    if (n < 3) return answer(r, -1), 0;
    CGXGridCore* g = targetgrid();
    const auto row = static_cast<ROWCOL>(num0(a, 0)), col = static_cast<ROWCOL>(num0(a, 1));
    // writevalue runs before g is tested so that its log messages appear without a grid too. A NU
    // value ends the call here with -1, before any formatting.
    if (!writevalue(g, row, col, at(a, 2)) || !g) return answer(r, -1), 0;
    const CGXRange cell(row, col);
    if (bold) applystyle(g, cell, fontstyle(CGXFont().SetBold(TRUE)));
    if (italic) applystyle(g, cell, fontstyle(CGXFont().SetItalic(TRUE)));
    if (underline) applystyle(g, cell, fontstyle(CGXFont().SetUnderline(TRUE)));
    if (colour) applystyle(g, cell, CGXStyle().SetTextColor(rgbat(a, 6)));
    answer(r, 0);
    return 0;
}

// The seven arguments are the range and the three parts of the colour.
int settcolor(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 7, [&] { return CGXStyle().SetTextColor(rgbat(a, 4)); });
}

int setfont(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::string face;
    textarg(a, 4, &face);
    // The lambda refers to the local face, which works because ranged calls it before returning.
    return ranged(r, a, 5, [&] { return fontstyle(CGXFont().SetFaceName(face.c_str())); });
}

int setfontsize(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 5) return answer(r, -1), 0;
    double size = 0;
    cev::kitargs::real(at(a, 4), &size);
    // Four times -1 selects the whole table. With any other number among them rangeat decides: 1,
    // 1, -1, -1 runs from the first cell to the last row and column.
    const bool whole = num0(a, 0) == -1 && num0(a, 1) == -1 && num0(a, 2) == -1 && num0(a, 3) == -1;
    applystyle(g, whole ? CGXRange().SetTable() : rangeat(g, a, 0), fontstyle(CGXFont().SetSize(size)));
    answer(r, 0);
    return 0;
}

// Sets the face for the whole table, so the one argument is the face name and no range is read.
int settablefont(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 1) return answer(r, -1), 0;
    std::string face;
    textarg(a, 0, &face);
    applystyle(g, CGXRange().SetTable(), fontstyle(CGXFont().SetFaceName(face.c_str())));
    answer(r, 0);
    return 0;
}

int setbcolor(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 7) return answer(r, -1), 0;
    const CGXRange rg = rangeat(g, a, 0);
    // A range reaching past the grid is refused, where the other range functions here make no such
    // test. The range is normalised, so its bottom and right ends are enough to check.
    if (rg.bottom > g->GetRowCount() || rg.right > g->GetColCount()) return answer(r, -1), 0;
    applystyle(g, rg, CGXStyle().SetInterior(rgbat(a, 4)));
    answer(r, 0);
    return 0;
}

// Bold can be switched on but not off here; setitalic and setunderline work alike.
int setbold(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return fontstyle(CGXFont().SetBold(TRUE)); });
}
int setitalic(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return fontstyle(CGXFont().SetItalic(TRUE)); });
}
int setunderline(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return fontstyle(CGXFont().SetUnderline(TRUE)); });
}
// The text-drawing alignment values: right 2, centre 1; bottom 8, centre
// 4, top 0.
int sethright(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return CGXStyle().SetHorizontalAlignment(DT_RIGHT); });
}
int sethcenter(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return CGXStyle().SetHorizontalAlignment(DT_CENTER); });
}
// The vertical alignment is a property of its own, so this and the next two combine with sethright
// or sethcenter in either order, while among themselves the last call wins.
int setvbottom(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return CGXStyle().SetVerticalAlignment(DT_BOTTOM); });
}
int setvcenter(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return CGXStyle().SetVerticalAlignment(DT_VCENTER); });
}
int setvtop(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    return ranged(r, a, 4, [] { return CGXStyle().SetVerticalAlignment(DT_TOP); });
}

}  // namespace crepex::gridk
