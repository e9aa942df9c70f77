#pragma once
// The masters of the investment, insider trading and equity holder
// dialogs, written small and in code, and entroad<D>: road<D> with them
// on the stand-in and an output master that names these dialogs.
#include <string>
#include <vector>

#include "fixture.h"
#include "query/qgrid/cmacgrid.h"

namespace groupqfix {

// The titles of the three dialogs.
inline const char* const kenttitles[] = {"Schedule of Investments", "Insider Trading Transactions",
                                         "Equity Holding of Promoters & Major Investors"};

// "qoutput.dt" for kenttitles: an "OSC" type 1 ("sheet.rcs") and a "TXT"
// type 2 ("text.txt") each.
std::string entqoutput();
// "mrsectype.dt" (index "mrseck1"): 01 Equity (0101 Equity Shares, 0102
// Preference Shares), 02 Debt; codes padded to 20 digits.
std::string sectypes();
// "mricinv.dt": index "mricink1" by code, "mricink2" by name; rows are
// "name|code" ("ABC LTD|1234").
std::string investees(const std::vector<std::string>& rows);
std::string investees();  // ABC LTD 1234, ABD CORP 2345, XYZ LTD 5678
// "bmst.dt" (index "bmstkey"): RAJ KUMAR, RAJESH SHAH.
std::string keypersons();
// "hpmst.dt" (index "hpmstk2"): Promoter, FII.
std::string holdertypes();

template <class D>
class entroad : public road<D> {
protected:
    // Every master of the group dialogs and of these three; the list
    // files "invst.fld", "itt.fld" and "hld.fld".
    void putentmasters() {
        this->putmasters();
        this->put("masters/masters/qoutput.dt", entqoutput());
        this->put("masters/masters/mrsectype.dt", sectypes());
        this->put("masters/masters/mricinv.dt", investees());
        this->put("masters/masters/bmst.dt", keypersons());
        this->put("masters/masters/hpmst.dt", holdertypes());
        this->putfld("masters/dozivuv/invst.fld", cofix::maclist({{"0100000", "Investment Value", "Crore"}}));
        this->putfld("masters/dozivuv/itt.fld", cofix::maclist({{"0100000", "Deal Qty", "Shares"}}));
        this->putfld("masters/dozivuv/hld.fld", cofix::maclist({{"0100000", "Holding Pct", "%"}}));
    }
    // A click on the check box of the grid's row.
    template <class G>
    static void tick(G& g, ROWCOL row) {
        ASSERT_TRUE(cofix::clickcell(g, row, cmacgrid::kcheck));
        ASSERT_EQ(g.GetValueRowCol(row, cmacgrid::kcheck), "1");
    }
};

}  // namespace groupqfix
