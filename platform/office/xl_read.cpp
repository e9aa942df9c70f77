// Reading back the .xlsx subset the writer makes: sheets and names, shared
// and inline strings, numbers, booleans, formulas (their text), fonts,
// fills, borders, alignment, merges, widths, heights, gridlines and the
// active sheet. Everything else in the package is ignored. Hostile files
// (package.h's limits, a DOCTYPE, deep nesting, cells beyond the sheet,
// string indexes out of range) answer null.
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "office/package.h"
#include "office/xl.h"
#include "office/xmlwalk.h"
#include "win32/log.h"

namespace office::xl {

namespace {

// Turns the XML parts of an .xlsx package into a new Workbook. Each part has a handler whose
// start, text and end are driven by xml_walk and which gathers its state in fields; a false answer
// from a handler refuses the part. read_xlsx first reads the workbook part, the relationships, the
// shared strings and the styles, because the cells of a sheet refer to strings and styles by
// index. The sheets follow in workbook order, each filled by its own SheetPart. A failure at any
// step gives up the whole workbook, so callers never see a half-read one.
bool to_int(const std::string& s, long lo, long hi, long* out) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool to_double(const std::string& s, double* out) {
    // Empty text is refused up front, since strtod would consume nothing and the end test would
    // pass it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return *end == 0;
}

// Expects eight hex digits and skips the first two, the alpha: "FF112233" gives 0x112233. Anything
// else gives -1, which lies outside the 24-bit colors and stands for no color; hence the signed
// 64-bit result.
std::int64_t argb(const XmlAttrs& a) {
    const std::string& v = a.get("rgb");
    if (v.size() != 8) return -1;
    char* end = nullptr;
    const unsigned long x = std::strtoul(v.c_str() + 2, &end, 16);
    return *end ? -1 : static_cast<std::int64_t>(x & 0xFFFFFF);
}

// The default covers an absent attribute only: a bare <b/> is bold because its caller passes true.
// A present value other than "1" or "true" counts as off.
bool on(const XmlAttrs& a, const char* name, bool dflt) {
    if (!a.has(name)) return dflt;
    const std::string& v = a.get(name);
    return v == "1" || v == "true";
}

// workbook.xml: the sheets in order and the active tab.
struct BookPart : XmlHandler {
    std::vector<std::pair<std::string, std::string>> sheets;  // name, relationship id
    long active = 0;
    bool start(const std::string& n, const XmlAttrs& a) override {
        if (n == "sheet") sheets.emplace_back(a.get("name"), a.get("id"));
        // An activeTab that is not a number from 0 to 65535 refuses the file. One that is merely
        // past the last sheet passes here and is handled in read_xlsx.
        if (n == "workbookView" && a.has("activeTab")) return to_int(a.get("activeTab"), 0, 65535, &active);
        return true;
    }
    void text(std::string_view) override {}
    bool end(const std::string&) override { return true; }
};

// A relationships part: id to target.
struct RelsPart : XmlHandler {
    std::map<std::string, std::string> targets;
    bool start(const std::string& n, const XmlAttrs& a) override {
        if (n == "Relationship") targets[a.get("Id")] = a.get("Target");
        return true;
    }
    void text(std::string_view) override {}
    bool end(const std::string&) override { return true; }
};

// sharedStrings.xml: each <si>'s texts joined (rich runs included,
// phonetic runs left out).
struct StringsPart : XmlHandler {
    std::vector<std::string> strings;
    bool in_t = false, in_rph = false;
    bool start(const std::string& n, const XmlAttrs&) override {
        // Adds an entry even if the item turns out to have no text, because cells refer to strings
        // by position and a skipped one would shift all that follow.
        if (n == "si") strings.emplace_back();
        if (n == "rPh") in_rph = true;
        // Requiring an open entry here is what lets text() use strings.back() without a check.
        if (n == "t") in_t = !in_rph && !strings.empty();
        return true;
    }
    void text(std::string_view t) override {
        if (in_t) strings.back().append(t);
    }
    bool end(const std::string& n) override {
        if (n == "t") in_t = false;
        if (n == "rPh") in_rph = false;
        return true;
    }
};

// styles.xml: fonts, fills, borders and the cell formats that combine them.
struct StylesPart : XmlHandler {
    std::vector<Style> fonts;  // font fields only
    std::vector<std::int64_t> fills;
    std::vector<std::array<Border, 4>> borders;
    std::vector<Style> xfs;
    // Tells which list the current element belongs to. The same element names occur in several
    // lists, so font, fill, border and xf elements count only inside the section that owns them.
    enum { None, Fonts, Fills, Borders, CellXfs } section = None;
    int edge = -1;
    bool in_pattern = false;

    static int edge_of(const std::string& n) {
        return n == "left" ? 0 : n == "top" ? 1 : n == "bottom" ? 2 : n == "right" ? 3 : -1;
    }
    static int weight_of(const std::string& s) {
        return s == "hair" ? xlHairline : s == "medium" ? xlMedium : s == "thick" ? xlThick : xlThin;
    }
    bool start(const std::string& n, const XmlAttrs& a) override {
        if (n == "fonts")
            section = Fonts;
        else if (n == "fills")
            section = Fills;
        else if (n == "borders")
            section = Borders;
        else if (n == "cellXfs")
            section = CellXfs;
        else if (n == "cellStyleXfs" || n == "dxfs" || n == "cellStyles")
            section = None;
        else if (section == Fonts)
            font(n, a);
        else if (section == Fills)
            fill(n, a);
        else if (section == Borders)
            border(n, a);
        else if (section == CellXfs)
            return xf(n, a);
        return true;
    }
    void font(const std::string& n, const XmlAttrs& a) {
        if (n == "font") {
            fonts.emplace_back();
            return;
        }
        if (fonts.empty()) return;
        Style& f = fonts.back();
        // Each font starts as a default Style and only the elements present change it, so a font
        // without a size or name keeps the defaults.
        if (n == "b") f.bold = on(a, "val", true);
        if (n == "sz") to_double(a.get("val"), &f.font_size);
        if (n == "name") f.font_name = a.get("val");
        if (n == "color") f.font_color = argb(a);
        if (n == "u") {
            const std::string& v = a.get("val");
            f.underline = v == "double"             ? xlUnderlineDouble
                          : v == "singleAccounting" ? xlUnderlineSingleAccounting
                          : v == "doubleAccounting" ? xlUnderlineDoubleAccounting
                          : v == "none"             ? 0
                                                    : xlUnderlineSingle;
        }
    }
    void fill(const std::string& n, const XmlAttrs& a) {
        // Starts at -1, no fill, and is added for every fill so that fillId keeps matching the
        // position.
        if (n == "fill") fills.push_back(-1);
        if (n == "patternFill") in_pattern = a.get("patternType") == "solid";
        // Only a solid pattern has its foreground color taken as the cell's fill; other patterns
        // stay at -1.
        if (n == "fgColor" && in_pattern && !fills.empty()) fills.back() = argb(a);
    }
    void border(const std::string& n, const XmlAttrs& a) {
        if (n == "border") {
            borders.emplace_back();
            return;
        }
        if (borders.empty()) return;
        if (const int e = edge_of(n); e >= 0) {
            // Remembers the open edge for the color element nested in it; end() resets it to -1. A
            // color inside another element, such as a diagonal, then finds no edge and is dropped.
            edge = e;
            if (a.has("style") && a.get("style") != "none") {
                borders.back()[e].line_style = xlContinuous;
                borders.back()[e].weight = weight_of(a.get("style"));
            }
            return;
        }
        // The border color is unsigned, so a color that argb cannot read becomes 0, black, instead
        // of -1.
        if (n == "color" && edge >= 0)
            borders.back()[edge].color = static_cast<std::uint32_t>(std::max<std::int64_t>(0, argb(a)));
    }
    bool xf(const std::string& n, const XmlAttrs& a) {
        if (n == "xf") {
            // The ids are checked against the tables read so far, so fonts, fills and borders have
            // to come before cellXfs in the part. An id given for an empty table fails, since its
            // upper limit is then -1.
            long font = 0, fillid = 0, bord = 0;
            if (a.has("fontId") && !to_int(a.get("fontId"), 0, static_cast<long>(fonts.size()) - 1, &font))
                return false;
            if (a.has("fillId") && !to_int(a.get("fillId"), 0, static_cast<long>(fills.size()) - 1, &fillid))
                return false;
            if (a.has("borderId") &&
                !to_int(a.get("borderId"), 0, static_cast<long>(borders.size()) - 1, &bord))
                return false;
            // A font entry is a whole Style with just the font fields set, so it serves as the
            // base onto which the fill and borders are laid.
            Style s = fonts.empty() ? Style{} : fonts[static_cast<std::size_t>(font)];
            if (!fills.empty()) s.fill = fills[static_cast<std::size_t>(fillid)];
            if (!borders.empty())
                for (int i = 0; i < 4; ++i) s.border[i] = borders[static_cast<std::size_t>(bord)][i];
            xfs.push_back(s);
        }
        // The alignment element is nested in its xf and therefore belongs to the entry added last.
        if (n == "alignment" && !xfs.empty()) {
            Style& s = xfs.back();
            const std::string& h = a.get("horizontal");
            s.halign = h == "left" ? xlLeft : h == "center" ? xlCenter : h == "right" ? xlRight : xlGeneral;
            const std::string& v = a.get("vertical");
            s.valign = v == "top" ? xlTop : v == "center" ? xlCenter : xlBottom;
            s.wrap = on(a, "wrapText", false);
            s.shrink = on(a, "shrinkToFit", false);
            long rot = 0;
            // The file counts upward angles as 0 to 90 and downward ones as 91 to 180: 45 stays
            // 45, while 135 becomes 90 - 135 = -45. This gives the -90 to 90 that SetOrientation
            // accepts. A value outside 0 to 180 leaves the orientation at its default.
            if (a.has("textRotation") && to_int(a.get("textRotation"), 0, 180, &rot))
                s.orientation = rot > 90 ? static_cast<int>(90 - rot) : static_cast<int>(rot);
        }
        return true;
    }
    void text(std::string_view) override {}
    bool end(const std::string& n) override {
        if (edge_of(n) >= 0) edge = -1;
        if (n == "patternFill") in_pattern = false;
        if (n == "fonts" || n == "fills" || n == "borders" || n == "cellXfs") section = None;
        return true;
    }
};

// A worksheet part into a sheet of the workbook.
struct SheetPart : XmlHandler {
    Worksheet* sheet;
    // The string and style tables are borrowed, not copied, and must outlive the handler.
    const std::vector<std::string>& strings;
    const std::vector<std::uint32_t>& styles;  // xf index to workbook style
    // The position of the current cell, counted from 1; it carries over from one cell to the next
    // for cells that do not name their own.
    int row = 0, col = 0;
    std::string type, value, formula, inline_text;
    std::uint32_t style = 0;
    bool in_v = false, in_f = false, in_t = false, in_c = false;

    SheetPart(Worksheet* s, const std::vector<std::string>& str, const std::vector<std::uint32_t>& sty)
        : sheet(s), strings(str), styles(sty) {}

    bool start(const std::string& n, const XmlAttrs& a) override {
        if (n == "sheetView")
            sheet->gridlines = on(a, "showGridLines", true);
        else if (n == "col")
            return column(a);
        else if (n == "row")
            return row_start(a);
        else if (n == "c")
            return cell_start(a);
        else if (n == "v") {
            // Values, formulas and texts count only inside a cell; elements of the same name
            // elsewhere in the part are ignored.
            in_v = in_c;
            value.clear();
        } else if (n == "f") {
            in_f = in_c;
            formula.clear();
        } else if (n == "t")
            in_t = in_c;
        else if (n == "mergeCell")
            return merge(a.get("ref"));
        else if (n == "selection" && a.has("activeCell")) {
            int r, c;
            if (parse_cell_name(a.get("activeCell"), &r, &c)) {
                sheet->active_row = r;
                sheet->active_col = c;
            }
        }
        return true;
    }
    bool column(const XmlAttrs& a) {
        long lo, hi;
        double w;
        // The upper limit is tested against the lower one just read, so a reversed span refuses
        // the sheet.
        if (!to_int(a.get("min"), 1, kMaxCols, &lo) || !to_int(a.get("max"), lo, kMaxCols, &hi)) return false;
        if (!on(a, "customWidth", false) || !to_double(a.get("width"), &w)) return true;
        // The file stores the width with the cell padding; the program set
        // the characters without it (libxlsxwriter adds 5 pixels' worth).
        const double chars = w <= 1.7143 ? w / 1.7143 : w - 0.7109375;
        // One element may span all columns of the sheet, so at most 256 of them get an entry in
        // the width map.
        for (long c = lo; c <= hi && c - lo < 256; ++c)
            sheet->col_widths[static_cast<int>(c)] = std::round(chars * 100) / 100;
        return true;
    }
    bool row_start(const XmlAttrs& a) {
        long r;
        if (!to_int(a.get("r"), 1, kMaxRows, &r)) return false;
        row = static_cast<int>(r);
        // Back to 0, so that a first cell without a reference lands in column 1.
        col = 0;
        double h;
        if (on(a, "customHeight", false) && to_double(a.get("ht"), &h)) sheet->row_heights[row] = h;
        return true;
    }
    bool cell_start(const XmlAttrs& a) {
        in_c = true;
        if (a.has("r")) {
            if (!parse_cell_name(a.get("r"), &row, &col)) return false;
        } else if (++col > kMaxCols || row < 1) {
            return false;
        }
        type = a.get("t");
        // The buffers are shared by all cells; without clearing them, a cell with no value would
        // take over the previous one's.
        value.clear();
        formula.clear();
        inline_text.clear();
        long s = 0;
        if (a.has("s") && !to_int(a.get("s"), 0, static_cast<long>(styles.size()) - 1, &s)) return false;
        style = styles.empty() ? 0 : styles[static_cast<std::size_t>(s)];
        return true;
    }
    bool cell_end() {
        in_c = false;
        Cell* c = sheet->cell_for_write(row, col);
        if (!c) return false;
        c->style = style;
        // A formula wins over the stored result beside it, which is dropped. It is kept as text
        // with "=" in front and the flag set, the same form SetValue produces. An empty formula
        // element falls through to the stored value.
        if (!formula.empty()) {
            c->value = Value::of_text("=" + formula);
            c->formula = true;
        } else if (type == "s") {
            long i;
            // For this type the value is a position in the shared strings, not the text itself; an
            // empty or out-of-range one refuses the sheet.
            if (!to_int(value, 0, static_cast<long>(strings.size()) - 1, &i)) return false;
            c->value = Value::of_text(strings[static_cast<std::size_t>(i)]);
        } else if (type == "inlineStr" || type == "str") {
            c->value = Value::of_text(type == "str" ? value : inline_text);
        } else if (type == "b") {
            c->value = Value::of_bool(value == "1");
        } else if (!value.empty()) {
            double d;
            if (!to_double(value, &d)) return false;
            c->value = Value::of_number(d);
        }
        return true;
    }
    bool merge(const std::string& ref) {
        const std::size_t colon = ref.find(':');
        Rect r;
        // Needs two corners with the first one at the top left: "B2:D4" gives rows 2 to 4 and
        // columns 2 to 4, while "D4:B2" or a single cell is refused.
        if (colon == std::string::npos ||
            !parse_cell_name(std::string_view(ref).substr(0, colon), &r.r1, &r.c1) ||
            !parse_cell_name(std::string_view(ref).substr(colon + 1), &r.r2, &r.c2) || r.r2 < r.r1 ||
            r.c2 < r.c1)
            return false;
        sheet->merges.push_back(r);
        return true;
    }
    void text(std::string_view t) override {
        // Appends, so text arriving in several pieces is joined before the end of the cell
        // interprets it.
        if (in_v)
            value.append(t);
        else if (in_f)
            formula.append(t);
        else if (in_t)
            inline_text.append(t);
    }
    bool end(const std::string& n) override {
        if (n == "v")
            in_v = false;
        else if (n == "f")
            in_f = false;
        else if (n == "t")
            in_t = false;
        else if (n == "c")
            return cell_end();
        return true;
    }
};

// "worksheets/sheet1.xml" relative to xl/, or an absolute "/xl/..." target.
std::string member_of(const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

}  // namespace

std::unique_ptr<Workbook> read_xlsx(Application* app, const std::string& path) {
    auto pkg = Package::open(path);
    if (!pkg) return nullptr;
    std::string xml;
    BookPart book;
    RelsPart rels;
    if (!pkg->read("xl/workbook.xml", &xml) || !xml_walk(xml, book) || book.sheets.empty()) return nullptr;
    if (!pkg->read("xl/_rels/workbook.xml.rels", &xml) || !xml_walk(xml, rels)) return nullptr;
    StringsPart strings;
    // The shared strings and the styles are optional, but a part that exists has to be readable.
    if (pkg->has("xl/sharedStrings.xml") &&
        (!pkg->read("xl/sharedStrings.xml", &xml) || !xml_walk(xml, strings)))
        return nullptr;
    StylesPart styles;
    if (pkg->has("xl/styles.xml") && (!pkg->read("xl/styles.xml", &xml) || !xml_walk(xml, styles)))
        return nullptr;

    auto wb = std::make_unique<Workbook>(app);
    std::vector<std::uint32_t> style_ids;
    // Cell formats are numbered by the file, styles by the workbook, so this table translates
    // between them. Format 0, the file's default, maps to the workbook's style 0 without being
    // interned.
    for (std::size_t i = 0; i < styles.xfs.size(); ++i)
        style_ids.push_back(i == 0 ? 0 : wb->intern(styles.xfs[i]));
    for (auto& [name, rid] : book.sheets) {
        auto t = rels.targets.find(rid);
        // The workbook names a sheet's part only through a relationship id; one without a target,
        // or whose part cannot be read, refuses the file.
        if (t == rels.targets.end() || !pkg->read(member_of(t->second).c_str(), &xml)) return nullptr;
        wb->sheets.push_back(std::make_unique<Worksheet>(wb.get(), name));
        SheetPart part(wb->sheets.back().get(), strings.strings, style_ids);
        if (!xml_walk(xml, part)) {
            win32::logf("office: %s: the sheet \"%s\" cannot be read", path.c_str(), name.c_str());
            return nullptr;
        }
    }
    // An active tab past the last sheet falls back to the first.
    wb->active = book.active < static_cast<long>(wb->sheets.size()) ? static_cast<int>(book.active) : 0;
    // New sheets are numbered after those read: three sheets make the next number 4.
    wb->next_sheet_number = static_cast<int>(wb->sheets.size()) + 1;
    return wb;
}

}  // namespace office::xl
