// Cells, ranges and their formats.
#include <cmath>
#include <functional>

#include "office/xl.h"
#include "win32/log.h"

namespace office::xl {

namespace {

// Reads and changes cells, merges, row and column sizes, and cell formats. Rows and columns count
// from 1, while rows_ holds them from index 0 as rows of uneven length that grow only when a cell
// is written. A range or format object carries a sheet pointer and a rectangle; its setters check
// the argument first, then mostly pass through set_values, restyle or set_edge, which visit the
// cells one by one. A cell holds only an index into the workbook's styles, so a format change
// looks up a style, alters a copy and interns it. A null sheet makes the setters return false.
bool inside(int r, int c) { return r >= 1 && r <= kMaxRows && c >= 1 && c <= kMaxCols; }

// Applies fn to the style of every cell of the rectangle.
bool restyle(Worksheet* s, const Rect& r, const std::function<void(Style&)>& fn) {
    if (!s) return false;
    Workbook* book = s->Parent();
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col) {
            Cell* cell = s->cell_for_write(row, col);
            if (!cell) return false;
            // Works on a copy because other cells may hold the same style index; changing the
            // entry in place would reformat them too. The copy also stays valid if intern adds to
            // the styles.
            Style st = book->styles[cell->style];
            fn(st);
            cell->style = book->intern(st);
        }
    book->touched = true;
    return true;
}

bool set_values(Worksheet* s, const Rect& r, const Value& v, bool formula) {
    if (!s) return false;
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col) {
            Cell* cell = s->cell_for_write(row, col);
            if (!cell) return false;
            cell->value = v;
            cell->formula = formula;
        }
    s->Parent()->touched = true;
    return true;
}

// The stored underline of a kind the program passes; false for others.
bool underline_kind(int kind, int* out) {
    // Besides the named constants, 1 counts as a single underline and 0 as none, so a plain on/off
    // value passed as a number works. The stored form of none is 0, not xlNone.
    switch (kind) {
    case 1:
    case xlUnderlineSingle: *out = xlUnderlineSingle; return true;
    case xlUnderlineDouble:
    case xlUnderlineSingleAccounting:
    case xlUnderlineDoubleAccounting: *out = kind; return true;
    case 0:
    case xlNone: *out = 0; return true;
    default: return false;
    }
}

}  // namespace

// --- Worksheet cells ---------------------------------------------------

const Cell* Worksheet::cell(int row, int col) const {
    // Null means that no cell was ever stored there, which is normal for a blank part of the
    // sheet. Reading never grows the rows.
    if (row < 1 || row > last_row()) return nullptr;
    const auto& cells = rows_[row - 1];
    if (col < 1 || col > static_cast<int>(cells.size())) return nullptr;
    return &cells[col - 1];
}

// Grows just what is needed: writing row 5, column 3 of an empty sheet makes five rows, of which
// only the fifth has cells, three of them. Growing can move cells in memory, so use the pointer
// before the next call and don't keep it.
Cell* Worksheet::cell_for_write(int row, int col) {
    if (!inside(row, col)) return nullptr;
    if (row > last_row()) rows_.resize(row);
    auto& cells = rows_[row - 1];
    if (col > static_cast<int>(cells.size())) cells.resize(col);
    return &cells[col - 1];
}

// Rows differ in length, so the widest one decides; a sheet without rows gives 0.
int Worksheet::last_col() const {
    std::size_t n = 0;
    for (const auto& r : rows_) n = std::max(n, r.size());
    return static_cast<int>(n);
}

// A position off the sheet gives a range without a sheet, whose value is empty and whose setters
// return false, so a chained call needs no check in between.
Range Worksheet::Cells(int row, int col) {
    if (!inside(row, col)) {
        win32::logf("office: cell (%d, %d) is beyond the sheet", row, col);
        return xl::Range();
    }
    return xl::Range(this, Rect{row, col, row, col});
}

// The result is the smallest rectangle covering both, whichever corners are passed: B5 and D2 give
// rows 2 to 5 and columns 2 to 4. Both ranges must belong to this sheet, which also rules out
// ranges without one.
Range Worksheet::Range(const xl::Range& a, const xl::Range& b) {
    if (a.sheet() != this || b.sheet() != this) return xl::Range();
    const Rect& x = a.rect();
    const Rect& y = b.rect();
    return xl::Range(
        this, Rect{std::min(x.r1, y.r1), std::min(x.c1, y.c1), std::max(x.r2, y.r2), std::max(x.c2, y.c2)});
}

// --- Range -------------------------------------------------------------

office::Value Range::Value() const {
    // A range of several cells answers with its top left cell only.
    if (!sheet_) return {};
    const Cell* c = sheet_->cell(rect_.r1, rect_.c1);
    return c ? c->value : office::Value{};
}

bool Range::SetValue(const char* text) const {
    // Cleaning comes before the tests, so null and text that cleans down to nothing both clear the
    // cells.
    const std::string t = clean_text(text ? text : "");
    if (t.empty()) return set_values(sheet_, rect_, office::Value{}, false);
    // A lone "=" is stored as text; a formula needs at least one character after it. Digits passed
    // here stay text, since only the double overload stores a number.
    const bool formula = t[0] == '=' && t.size() > 1;
    return set_values(sheet_, rect_, office::Value::of_text(t), formula);
}

bool Range::SetValue(double d) const {
    if (!std::isfinite(d)) {
        win32::logf("office: a non-finite number is not a cell value");
        return false;
    }
    return set_values(sheet_, rect_, office::Value::of_number(d), false);
}

bool Range::Select() const {
    // The sheet has to become active first; if that fails, its active cell stays where it was.
    if (!sheet_ || !sheet_->Activate()) return false;
    sheet_->active_row = rect_.r1;
    sheet_->active_col = rect_.c1;
    return true;
}

bool Range::SetRowHeight(double points) const {
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // as well.
    if (!sheet_ || !(points >= 0 && points <= 409)) return false;
    for (int r = rect_.r1; r <= rect_.r2; ++r) sheet_->row_heights[r] = points;
    sheet_->Parent()->touched = true;
    return true;
}

bool Range::SetColumnWidth(double chars) const {
    if (!sheet_ || !(chars >= 0 && chars <= 255)) return false;
    for (int c = rect_.c1; c <= rect_.c2; ++c) sheet_->col_widths[c] = chars;
    sheet_->Parent()->touched = true;
    return true;
}

bool Range::SetHorizontalAlignment(int a) const {
    if (a != xlGeneral && a != xlLeft && a != xlCenter && a != xlRight) return false;
    return restyle(sheet_, rect_, [a](Style& s) { s.halign = a; });
}

bool Range::SetVerticalAlignment(int a) const {
    if (a != xlTop && a != xlCenter && a != xlBottom) return false;
    return restyle(sheet_, rect_, [a](Style& s) { s.valign = a; });
}

bool Range::SetWrapText(bool on) const {
    return restyle(sheet_, rect_, [on](Style& s) { s.wrap = on; });
}

bool Range::SetOrientation(int degrees) const {
    if (degrees < -90 || degrees > 90) return false;
    return restyle(sheet_, rect_, [degrees](Style& s) { s.orientation = degrees; });
}

bool Range::SetShrinkToFit(bool on) const {
    return restyle(sheet_, rect_, [on](Style& s) { s.shrink = on; });
}

bool Range::SetMergeCells(bool on) const {
    if (!sheet_) return false;
    auto& m = sheet_->merges;
    auto overlaps = [this](const Rect& x) {
        return !(x.r2 < rect_.r1 || x.r1 > rect_.r2 || x.c2 < rect_.c1 || x.c1 > rect_.c2);
    };
    // Drops each merge that touches the range, even partly, so the one added next cannot overlap a
    // remaining one: merging B2:C3 removes an existing C3:D4 whole. With on false this step alone
    // does the unmerging.
    m.erase(std::remove_if(m.begin(), m.end(), overlaps), m.end());
    // A single cell is not recorded, as there is nothing to merge.
    if (on && !(rect_.r1 == rect_.r2 && rect_.c1 == rect_.c2)) m.push_back(rect_);
    sheet_->Parent()->touched = true;
    return true;
}

// --- Formats -----------------------------------------------------------

bool FontRef::SetName(const char* name) {
    const std::string n = clean_text(name ? name : "");
    if (n.empty() || n.size() > 31) return false;
    // The name can be captured by reference because restyle finishes calling the function before
    // it returns.
    return restyle(s_, r_, [&n](Style& s) { s.font_name = n; });
}

bool FontRef::SetSize(double points) {
    if (!(points >= 1 && points <= 409)) return false;
    return restyle(s_, r_, [points](Style& s) { s.font_size = points; });
}

bool FontRef::SetBold(bool on) {
    return restyle(s_, r_, [on](Style& s) { s.bold = on; });
}

bool FontRef::SetUnderline(int kind) {
    int k = 0;
    if (!underline_kind(kind, &k)) return false;
    return restyle(s_, r_, [k](Style& s) { s.underline = k; });
}

bool FontRef::SetColor(COLORREF c) {
    const std::int64_t rgb = rgb_of(c);
    return restyle(s_, r_, [rgb](Style& s) { s.font_color = rgb; });
}

bool InteriorRef::SetColor(COLORREF c) {
    const std::int64_t rgb = rgb_of(c);
    return restyle(s_, r_, [rgb](Style& s) { s.fill = rgb; });
}

// Sets one edge of the range's outline: the left edge on the first column,
// and so on, as the application's Borders(edge) of a range does.
static bool set_edge(Worksheet* s, const Rect& r, int edge, const std::function<void(Border&)>& fn) {
    if (edge < xlEdgeLeft || edge > xlEdgeRight) return false;
    // Narrows the rectangle to the one row or column that carries the edge: the bottom edge of
    // B2:D4 restyles B4:D4 only.
    Rect line = r;
    switch (edge) {
    case xlEdgeLeft: line.c2 = r.c1; break;
    case xlEdgeTop: line.r2 = r.r1; break;
    case xlEdgeBottom: line.r1 = r.r2; break;
    case xlEdgeRight: line.c1 = r.c2; break;
    }
    // The border slots run left, top, bottom, right from 0 to 3, the same order that edge_of uses
    // when styles are read from a file.
    const int i = edge - xlEdgeLeft;
    return restyle(s, line, [&](Style& st) { fn(st.border[i]); });
}

bool BordersRef::SetLineStyle(int style) {
    if (style != xlContinuous && style != xlNone) return false;
    return set_edge(s_, r_, edge_, [style](Border& b) { b.line_style = style; });
}

bool BordersRef::SetColor(COLORREF c) {
    const std::uint32_t rgb = rgb_of(c);
    return set_edge(s_, r_, edge_, [rgb](Border& b) { b.color = rgb; });
}

bool BordersRef::SetWeight(int w) {
    if (w != xlHairline && w != xlThin && w != xlMedium && w != xlThick) return false;
    return set_edge(s_, r_, edge_, [w](Border& b) { b.weight = w; });
}

bool ColumnsRef::AutoFit() {
    if (!s_) return false;
    const Workbook* book = s_->Parent();
    for (int c = r_.c1; c <= r_.c2; ++c) {
        double width = 0;
        // Stops at the last stored row, so a range covering whole columns does not walk through
        // empty rows.
        const int last = std::min(r_.r2, s_->last_row());
        for (int r = r_.r1; r <= last; ++r) {
            const Cell* cell = s_->cell(r, c);
            if (!cell || cell->value.empty()) continue;
            std::string text = cell->value.kind == office::Value::Text ? cell->value.text : std::string();
            if (cell->value.kind == office::Value::Number) {
                char buf[40];
                // Up to 15 significant digits without trailing zeros, so 0.1 is measured as "0.1"
                // and not as its longer binary expansion.
                std::snprintf(buf, sizeof buf, "%.15g", cell->value.number);
                text = buf;
            }
            width = std::max(width, text_width_chars(text, book->styles[cell->style].font_size));
        }
        // A column without content keeps its width. The cap of 255 is the limit SetColumnWidth
        // also applies.
        if (width > 0) s_->col_widths[c] = std::min(255.0, width);
    }
    return true;
}

}  // namespace office::xl
