// The engine as a grid's evaluator: installed as the grid core's maker
// while static objects are made (this library is linked whole).
#include <limits>

#include "grid/core/gxeval.h"
#include "grid/formula/gxformula.h"

namespace gxf {

namespace {

// Grid lines beyond the engine's number space are none of its business.
bool fits(ROWCOL v) noexcept { return v >= 1 && v <= static_cast<ROWCOL>(std::numeric_limits<int>::max()); }

// Holds one engine and translates grid coordinates to its int ones. Coordinates are tested with
// fits before they are cast, since a larger value would wrap to some other cell.
class GridEvaluator final : public gx::Evaluator {
public:
    void set(ROWCOL row, ROWCOL col, std::string_view text, bool astext) override {
        if (!fits(row) || !fits(col)) return;
        const int r = static_cast<int>(row), c = static_cast<int>(col);
        if (astext)
            e_.settext(r, c, std::string(text));
        else
            e_.settyped(r, c, std::string(text));
    }
    bool isformula(ROWCOL row, ROWCOL col) const override {
        return fits(row) && fits(col) && e_.isformula(static_cast<int>(row), static_cast<int>(col));
    }
    std::string entered(ROWCOL row, ROWCOL col) const override {
        return fits(row) && fits(col) ? e_.entered(static_cast<int>(row), static_cast<int>(col))
                                      : std::string();
    }
    std::string computed(ROWCOL row, ROWCOL col) override {
        return fits(row) && fits(col) ? e_.computed(static_cast<int>(row), static_cast<int>(col))
                                      : std::string();
    }
    bool number(ROWCOL row, ROWCOL col, double* value) override {
        if (!fits(row) || !fits(col)) return false;
        const Value v = e_.value(static_cast<int>(row), static_cast<int>(col));
        // An empty cell, a text and an error all answer false and leave *value untouched. The
        // caller may pass null to ask only whether there is a number.
        if (v.kind != Value::number) return false;
        if (value) *value = v.num;
        return true;
    }
    Cells insertlines(bool rows, ROWCOL at, ROWCOL count) override {
        // A position or count that does not fit changes nothing and reports no formulas.
        if (!fits(at) || !fits(count)) return {};
        const int a = static_cast<int>(at), n = static_cast<int>(count);
        return cells(rows ? e_.insertrows(a, n) : e_.insertcols(a, n));
    }
    Cells removelines(bool rows, ROWCOL first, ROWCOL last) override {
        if (!fits(first)) return {};
        const int a = static_cast<int>(first);
        // An end beyond the engine's range is cut to the last possible line, so removing
        // everything from a line onwards still works. A first line out of range means there is
        // nothing to remove.
        const int b = fits(last) ? static_cast<int>(last) : std::numeric_limits<int>::max();
        return cells(rows ? e_.removerows(a, b) : e_.removecols(a, b));
    }
    Cells permute(bool rows, ROWCOL first, const std::vector<ROWCOL>& order) override {
        if (!fits(first) || order.empty()) return {};
        std::vector<int> o;
        o.reserve(order.size());
        for (ROWCOL v : order) {
            // One line out of range gives up the whole permutation before the engine is touched,
            // so it is never half applied.
            if (!fits(v)) return {};
            o.push_back(static_cast<int>(v));
        }
        const int a = static_cast<int>(first), b = a + static_cast<int>(order.size()) - 1;
        return cells(rows ? e_.sortrows(a, b, o) : e_.sortcols(a, b, o));
    }
    Cells move(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, ROWCOL row, ROWCOL col) override {
        // The source corners and the target must all fit, or nothing is moved.
        for (ROWCOL v : {top, left, bottom, right, row, col})
            if (!fits(v)) return {};
        const Rect src{static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                       static_cast<int>(right)};
        // Changed formulas come first and the formulas in the target block are added after them,
        // so one cell can be listed twice.
        Cells out = cells(e_.move(src, static_cast<int>(row), static_cast<int>(col)));
        // The moved formulas themselves, whose texts may not have changed.
        for (ROWCOL r = row; r <= row + (bottom - top); ++r)
            for (ROWCOL c = col; c <= col + (right - left); ++c)
                if (isformula(r, c)) out.emplace_back(r, c);
        return out;
    }
    std::string shifted(std::string_view text, long long drow, long long dcol) const override {
        const long long lim = std::numeric_limits<int>::max();
        // An offset too large for an int leaves the text as it is, because the cast below would
        // turn it into a different shift.
        if (drow > lim || drow < -lim || dcol > lim || dcol < -lim) return std::string(text);
        return gxf::shifted(std::string(text), static_cast<int>(drow), static_cast<int>(dcol));
    }

private:
    Engine e_;

    // The changed formulas still standing (the overwritten cells of a
    // move are gone).
    Cells cells(const std::vector<Change>& changes) const {
        Cells out;
        // The test is made on the sheet after the change, so the engine must have finished its
        // work before the list is filtered.
        for (const Change& c : changes)
            if (e_.isformula(c.row, c.col)) out.emplace_back(c.row, c.col);
        return out;
    }
};

// A new evaluator comes with its own engine, so no cells are shared between evaluators.
std::unique_ptr<gx::Evaluator> make() { return std::make_unique<GridEvaluator>(); }

// The comma runs the registration and then yields true, which gives the call a variable to
// initialise and so makes it run during static initialisation.
const bool installed = (gx::SetEvaluatorMaker(&make), true);

}  // namespace

}  // namespace gxf
