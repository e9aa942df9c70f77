// The worksheet's word for the black box's drive (test builds only, with
// MX_TEST_HOOKS):
//   wscell ROW COL   the value of that cell of the worksheet in front, as
//                    the grid holds it ("TEXT"); fails when no worksheet
//                    is in front or the cell lies outside it
// and the condition
//   wscell ROW COL "TEXT"  that cell of the worksheet in front holds TEXT
// A test reads back with it what a user typed, or what a kept worksheet
// brought back, and waits with it for what it typed to be taken.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/blackbox.h"
#include "support/blackbox_drive.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"

namespace {

// The cell's value into text; "" or why not.
std::string cellvalue(const std::vector<std::string>& args, std::string* text) {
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
    *text =
        static_cast<const char*>(grid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)));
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
        mxtest::drive_add_condition("wscell", &holds);
    }
} const kregistrar;

}  // namespace
