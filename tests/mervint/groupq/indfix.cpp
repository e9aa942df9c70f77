// The industry and index masters.
#include "indfix.h"

#include <vector>

#include "fixture.h"

namespace groupqfix {

std::string indproj(bool desc) {
    return master("indproj", "indprk1", "industry_gp_code",
                  {"industry_gp_code string l20", desc ? "industry_name string l60" : "ind_title string l60",
                   "has_co string l2"},
                  {"01|Manufacturing|Y", "0101|Chemicals|Y", "010101|Fertilisers|Y", "010102|Paints|Y",
                   "0102|Textiles|Y", "02|Broad Indices|Y", "0201|Sensex|Y", "0202|Nifty 50|Y", "0203|Old Index|N",
                   "03|Sectoral Indices|Y", "0301|Bank Index|Y", "04|VORSA Indices|Y", "0401|VORSA 100|Y",
                   "0402|VORSA 200|Y"});
}

}  // namespace groupqfix
