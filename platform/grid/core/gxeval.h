#pragma once
// The evaluator a formula-enabled grid hands its values to: told of every
// value write and of every structure change, asked for the results of
// formula cells. The engine (plat_grid_formula) installs its maker while
// static objects are made; GXEnableWorksheetFunctions switches it on for
// the process and CGXGridCore::EnableFormulaEngine attaches one to a grid.
// Without a maker a grid has no engine and every value stays as written.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/core/gxdefs.h"

namespace gx {

class Evaluator {
public:
    virtual ~Evaluator() = default;
    // A value written to a body cell as the grid stores it ("" clears):
    // "=..." a formula, a decimal number a number, else a text; astext
    // makes it a text whatever it holds.
    virtual void set(ROWCOL row, ROWCOL col, std::string_view text, bool astext) = 0;
    virtual bool isformula(ROWCOL row, ROWCOL col) const = 0;
    // The formula's text now (an adjustment may have rewritten it).
    virtual std::string entered(ROWCOL row, ROWCOL col) const = 0;
    // The result: a number as its shortest text, a text, or an error text.
    virtual std::string computed(ROWCOL row, ROWCOL col) = 0;
    // True with the value when the result is a number.
    virtual bool number(ROWCOL row, ROWCOL col, double* value) = 0;
    // Structure changes, after the grid made them to its cells; each
    // answers the cells whose formula texts were rewritten.
    using Cells = std::vector<std::pair<ROWCOL, ROWCOL>>;
    virtual Cells insertlines(bool rows, ROWCOL at, ROWCOL count) = 0;
    virtual Cells removelines(bool rows, ROWCOL first, ROWCOL last) = 0;
    // Line first + k received the old line order[k].
    virtual Cells permute(bool rows, ROWCOL first, const std::vector<ROWCOL>& order) = 0;
    // The block src moved to (row, col): references to it follow, those
    // to the cells it overwrote become "#REF!".
    virtual Cells move(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, ROWCOL row, ROWCOL col) = 0;
    // A formula text copied by an offset (relative parts shift).
    virtual std::string shifted(std::string_view text, long long drow, long long dcol) const = 0;
};

using EvaluatorMaker = std::unique_ptr<Evaluator> (*)();
// Installs the engine's maker (plat_grid_formula does, once).
void SetEvaluatorMaker(EvaluatorMaker maker) noexcept;
// The maker, or null when no engine is linked.
EvaluatorMaker GetEvaluatorMaker() noexcept;

}  // namespace gx
