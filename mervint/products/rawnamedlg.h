#pragma once
// crawnamedlg (raw-material name page): the "Query On Name" page of the
// product and raw-material data query for raw-material names: cprdnamedlg
// with the raw-material words (verb "QueryOnRawMaterialNames", category 2,
// the raw-material masters "-rawmast", "-rawnmcdmast", "-rawname", the one
// unit field Quantity in box 1360, query message 6 for an empty
// selection and no limit check on the number of names).
#include "products/prdnamedlg.h"

class crawnamedlg : public cprdnamedlg {
public:
    static const cnamewords kwords;

    crawnamedlg() : cprdnamedlg(kwords) {}
    const char* getclassname() override { return "rawnamedlg"; }
};
