#pragma once
// crawstructdlg (structured raw-material page): the "Structured Query" page
// of the product and raw-material data query for raw materials consumed:
// cprdstructdlg with the raw-material words (verbs
// "QueryOnRawMaterialDataClubbed" / "QueryOnRawMaterialDataNonClubbed",
// category 2, grids "-rawname" and "-rawcname", the one unit field
// Quantity in box 1360, "Raw material value|||c" when no expression is
// chosen, and no limit on the code list below the code table's).
#include "products/prdstructdlg.h"

class crawstructdlg : public cprdstructdlg {
public:
    static const cstructwords kwords;

    crawstructdlg() : cprdstructdlg(kwords) {}
};
