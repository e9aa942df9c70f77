#pragma once
// The industry and index masters of the index, merger and exposure
// dialogs, written small and in code.
#include <string>

namespace groupqfix {

// "indproj.dt" (index "indprk1" on "industry_gp_code", "industry_name",
// "has_co"): 01 Manufacturing (0101 Chemicals with 010101 Fertilisers and
// 010102 Paints, 0102 Textiles), 02 Broad Indices (0201 Sensex, 0202 Nifty
// 50, 0203 Old Index without companies), 03 Sectoral Indices (0301 Bank
// Index), 04 VORSA Indices (0401 VORSA 100, 0402 VORSA 200). Codes as
// written, unpadded. Without desc the name column is called otherwise.
std::string indproj(bool desc = true);

}  // namespace groupqfix
