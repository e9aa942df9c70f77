#pragma once
// The industry and index masters of the index, merger, exposure and
// pre-defined sets dialogs, written small and in code.
#include <string>

namespace groupqfix {

// "indproj.dt" (index "indprk1" on "industry_gp_code", "industry_name",
// "has_co"): 01 Manufacturing (0101 Chemicals with 010101 Fertilisers and
// 010102 Paints, 0102 Textiles), 02 Broad Indices (0201 Sensex, 0202 Nifty
// 50, 0203 Old Index without companies), 03 Sectoral Indices (0301 Bank
// Index), 04 VORSA Indices (0401 VORSA 100, 0402 VORSA 200). Codes as
// written, unpadded; with padded, zero-padded to 16 digits as the set
// screen looks them up. Without desc the name column is called otherwise.
std::string indproj(bool desc = true, bool padded = false);
// "indproj.dt" of 01 Manufacturing (or another top code and name) with
// groups 01gg ("Group g") of up to 99 leaves 01ggll ("Leaf g.l"), as many
// as leaves asks for.
std::string bigindproj(int leaves, const char* top = "01", const char* name = "Manufacturing");
// "inx.fld" (scrambled): Exposure Amount in "Crore".
std::string inxlist();
// "mgtkaslm.dt" (index "mgtkasl1" on "mgtkas_lead_manager"): Alpha
// Capital, Beta Advisors and `more` further names "Manager nnn".
std::string mgtkaslm(int more = 0);
// "mnac.fld" (scrambled): Deal Value ("Crore"), Stake Acquired ("%"),
// Merger Ratio (no unit).
std::string mnaclist();
// "mnaq.dat": the expressions of the deals ATY and AM.
std::string mnaq();
// "cobkgrd.dt" (index "cobkgk1" on the numeric "cocode",
// "company_name"): 1234 ABC LTD, 5678 XYZ LTD.
std::string cobkgrd();
// "qoutput.dt" for these dialogs' titles and item names: an "OSC" type 1
// ("sheet.rcs") and a "TXT" type 2 ("text.txt") each.
std::string indqoutput();

}  // namespace groupqfix
