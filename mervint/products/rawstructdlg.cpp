// rawstructdlg: the raw-material words of the structured page.
#include "products/rawstructdlg.h"

namespace {

constexpr cunitfield kunits[] = {{"RQTY", "Quantity", 1360}};

}  // namespace

const cstructwords crawstructdlg::kwords = {
    "QueryOnRawMaterialDataClubbed",
    "QueryOnRawMaterialDataNonClubbed",
    2,
    "-rawname",
    "-rawcname",
    kunits,
    1,
    "Raw Material",
    " for the specified Raw Material codes",
    0,
    "Raw material value|||c",
};
