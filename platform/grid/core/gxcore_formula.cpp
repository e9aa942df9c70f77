// The grid's side of the formula engine: attaching one, values as if
// typed, results, the engine kept in step with the cells, and range texts.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "grid/core/gxcore.h"
#include "grid/core/gxinit.h"
#include "win32/log.h"

namespace {

// Connects the grid to an optional formula engine, which the maker function kept in g_maker
// creates. The maker must be set before EnableFormulaEngine, which fails without one. Text enters
// through SetExpressionRowCol; cells the engine holds as formulas then answer from it, and other
// cells answer from their stored values. eval_set and eval_feed push body cells into the engine,
// while eval_written carries formula texts it rewrote back into the cells. The range texts such as
// "A1:B3" need no engine.
gx::EvaluatorMaker g_maker = nullptr;

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Column letters A ... ZZZ of 1 ... 18278.
std::string colname(ROWCOL col) {
    // The letters have no zero digit, so col drops by one before each remainder. For 28, 27 % 26 =
    // 1 gives "B" and 27 / 26 = 1 is left, which puts "A" in front: "AB". Column 0 gives an empty
    // string.
    std::string s;
    while (col > 0) {
        --col;
        s.insert(s.begin(), static_cast<char>('A' + col % 26));
        col /= 26;
    }
    return s;
}

// One corner "$B$2" at p: its length, or 0.
int corner(const char* p, ROWCOL* row, ROWCOL* col) {
    const char* q = p;
    if (*q == '$') ++q;
    const char* l = q;
    // Clearing bit 0x20 folds lower case to upper, so "ab" gives 1 * 26 + 2 = 28. Three letters
    // are read at most; a fourth one fails the corner below.
    ROWCOL c = 0;
    while (letter(*q) && q - l < 3) c = c * 26 + static_cast<ROWCOL>((*q++ & ~0x20) - 'A' + 1);
    if (q == l || letter(*q)) return 0;
    if (*q == '$') ++q;
    const char* d = q;
    // Reading stops once r passes GX_MAXROWCOL, so a long run of digits does not keep growing r;
    // the range test below then refuses it.
    unsigned long long r = 0;
    while (digit(*q) && r <= GX_MAXROWCOL) r = r * 10 + static_cast<unsigned>(*q++ - '0');
    if (q == d || r < 1 || r > GX_MAXROWCOL) return 0;
    *row = static_cast<ROWCOL>(r);
    *col = c;
    return static_cast<int>(q - p);
}

}  // namespace

namespace gx {
void SetEvaluatorMaker(EvaluatorMaker maker) noexcept { g_maker = maker; }
EvaluatorMaker GetEvaluatorMaker() noexcept { return g_maker; }
}  // namespace gx

BOOL GXRangeToText(const CGXRange& range, CString& text) {
    text.Empty();
    if (!range.IsValid() || !range.IsCells() || range.top < 1 || range.left < 1) return FALSE;
    std::string s = colname(range.left) + std::to_string(range.top);
    // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    // A single cell is written as one corner, "B2", a larger range as two, "B2:C4".
    if (range.bottom != range.top || range.right != range.left)
        s += ":" + colname(range.right) + std::to_string(range.bottom);
#pragma GCC diagnostic pop
    text = CString(s.c_str());
    return TRUE;
}

BOOL GXTextToRange(LPCSTR text, CGXRange& range) {
    if (!text) return FALSE;
    ROWCOL r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    const int n = corner(text, &r1, &c1);
    if (n == 0) return FALSE;
    const char* p = text + n;
    if (*p == ':') {
        const int m = corner(p + 1, &r2, &c2);
        if (m == 0) return FALSE;
        p += 1 + m;
    } else {
        r2 = r1;
        c2 = c1;
    }
    // Anything left over fails, so "A1 " and "A1:B2:C3" are refused. The range is written only
    // after this test and keeps its old content on failure.
    if (*p) return FALSE;
    range.SetCells(r1, c1, r2, c2);
    return TRUE;
}

BOOL CGXGridCore::RangeToText(const CGXRange& range, CString& text) const {
    if (range.IsCells()) return GXRangeToText(range, text);
    CGXRange r = range.ExpandRange(rows_, cols_);  // from the headers on
    if (r.IsValid()) r.SetCells(std::max<ROWCOL>(r.top, 1), std::max<ROWCOL>(r.left, 1), r.bottom, r.right);
    return GXRangeToText(r, text);
}

BOOL CGXGridCore::EnableFormulaEngine() {
    if (eval_) return TRUE;
    if (!gx::worksheet_functions_enabled() || !gx::GetEvaluatorMaker()) {
        win32::logf("grid: no formula engine (%s)",
                    gx::GetEvaluatorMaker() ? "worksheet functions are off" : "none linked");
        return FALSE;
    }
    eval_ = gx::GetEvaluatorMaker()();
    if (!eval_) return FALSE;
    // eval_set returns early while there is no engine, so cells stored until now have to be handed
    // over here.
    eval_feed();
    changed(nullptr, GX_UPDATENOW);
    return TRUE;
}

BOOL CGXGridCore::SetExpressionRowCol(ROWCOL row, ROWCOL col, LPCSTR text, UINT flags) {
    const char* t = text ? text : "";
    // A leading apostrophe is cut off before storing. The engine is set after the store and with
    // true, where eval_set passes false, so this call has the last word on how it takes a text
    // such as "=A1".
    if (t[0] == '\'') {
        if (!SetValueRange(CGXRange(row, col), t + 1, gxOverride, 0, flags)) return FALSE;
        if (eval_) eval_->set(row, col, t + 1, true);
        return TRUE;
    }
    double v = 0;
    // v serves only as a test: the cell keeps the characters as typed, under the numeric type.
    if (t[0] != '=' && GXParseNumber(t, &v))
        return set_value_range(CGXRange(row, col), t, GX_VT_NUMERIC, gxOverride, flags);
    return SetValueRange(CGXRange(row, col), t, gxOverride, 0, flags);
}

CString CGXGridCore::GetComputedValueRowCol(ROWCOL row, ROWCOL col) const {
    if (eval_ && eval_->isformula(row, col)) return CString(eval_->computed(row, col).c_str());
    return GetValueRowCol(row, col);
}

BOOL CGXGridCore::GetComputedNumber(ROWCOL row, ROWCOL col, double* value) const {
    double v = 0;
    if (eval_ && eval_->isformula(row, col)) {
        // A formula without a numeric result fails here instead of falling back to its stored "="
        // text.
        if (!eval_->number(row, col, &v)) return FALSE;
    } else if (!GXParseNumber(GetValueRowCol(row, col).GetString(), &v)) {
        return FALSE;
    }
    if (value) *value = v;
    return TRUE;
}

BOOL CGXGridCore::GetStoredNumber(ROWCOL row, ROWCOL col, std::string_view value, double* out) const {
    double v = 0;
    // The engine is asked only for values that begin with "=". If it does not hold the cell as a
    // formula, the parse below fails on the "=".
    if (eval_ && !value.empty() && value.front() == '=') {
        if (eval_->isformula(row, col)) {
            if (!eval_->number(row, col, &v)) return FALSE;
            if (out) *out = v;
            return TRUE;
        }
    }
    // GXParseNumber's rule over the view: blanks and tabs around, one
    // leading "+", a finite number and nothing else.
    std::size_t a = 0, b = value.size();
    while (a < b && (value[a] == ' ' || value[a] == '\t')) ++a;
    while (b > a && (value[b - 1] == ' ' || value[b - 1] == '\t')) --b;
    // std::from_chars takes a minus sign but no plus, so one plus is skipped here; a lone "+" then
    // leaves nothing and fails.
    if (a < b && value[a] == '+') ++a;
    if (a == b) return FALSE;
    const auto r = std::from_chars(value.data() + a, value.data() + b, v);
    // The pointer test refuses trailing characters as in "12x". from_chars also reads "inf" and
    // "nan", which isfinite turns away.
    if (r.ec != std::errc() || r.ptr != value.data() + b || !std::isfinite(v)) return FALSE;
    if (out) *out = v;
    return TRUE;
}

void CGXGridCore::eval_set(ROWCOL row, ROWCOL col, const gx::stored_cell* c) {
    if (!eval_ || eval_quiet_ || row == 0 || col == 0) return;
    // A missing cell or one without a value goes in as empty text, which replaces what the engine
    // was given before.
    eval_->set(row, col, c && c->has_value() ? c->value() : std::string_view(), false);
}

// The engine rewrote these formulas' texts: the cells take them, quietly.
void CGXGridCore::eval_written(const gx::Evaluator::Cells& cells) {
    if (!eval_) return;
    for (const auto& [r, c] : cells) {
        if (r > rows_ || c > cols_) continue;
        const std::string text = eval_->entered(r, c);
        gx::stored_cell& cell = row_of(r)->get(c);
        // The text goes straight into the stored cell, not through SetValueRange, since the engine
        // already has it.
        cell.set_value(text, GX_VT_STRING);
        used_note(r, c, cell);
    }
}

// The engine takes every body cell's value.
void CGXGridCore::eval_feed() {
    for (const auto& [r, row] : cells_) {
        if (r == 0) continue;
        for (const auto& c : row.cells)
            if (c.col() != 0 && c.has_value()) eval_->set(r, c.col(), c.value(), false);
    }
}

// After an undo swapped the cells back: a fresh engine that follows them.
void CGXGridCore::eval_resync() {
    if (!eval_) return;
    // If the maker returns null here, the grid goes on without an engine.
    eval_ = gx::GetEvaluatorMaker()();
    if (eval_) eval_feed();
}

void CGXGridCore::eval_shift(CGXStyle& style, ROWCOL from_row, ROWCOL from_col, ROWCOL to_row,
                             ROWCOL to_col) const {
    if (!eval_ || !style.GetIncludeValue()) return;
    const CString v = style.GetValue();
    if (v.GetLength() == 0 || v.GetString()[0] != '=') return;
    // Both are widened before the subtraction so that a move up or left gives a negative offset:
    // row 5 to row 2 is -3.
    const std::string t = eval_->shifted(v.GetString(), static_cast<long long>(to_row) - from_row,
                                         static_cast<long long>(to_col) - from_col);
    style.SetValue(CString(t.c_str()));
}
