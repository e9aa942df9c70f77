// The worksheet's word for the black box's drive (test builds only, with
// MX_TEST_HOOKS):
//   wscell ROW COL   the value of that cell of the worksheet in front, as
//                    the grid holds it ("TEXT"); fails when no worksheet
//                    is in front or the cell lies outside it
// A test reads back with it what a user typed, or what a kept worksheet
// brought back.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/blackbox.h"
#include "support/blackbox_drive.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"

namespace {

std::string wscell(const std::vector<std::string>& args, std::string* detail) {
    if (args.size() != 2) return "wscell needs a row and a column";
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
    const CString text = grid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    *detail = mxtest::black_box_quote(static_cast<const char*>(text));
    return "";
}

struct registrar {
    registrar() { mxtest::drive_add_verb("wscell", &wscell); }
} const kregistrar;

}  // namespace
