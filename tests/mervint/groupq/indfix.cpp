// The industry and index masters.
#include "indfix.h"

#include <cstdio>
#include <vector>

#include "fixture.h"

namespace groupqfix {

// Builds the text of small master files for the dialog tests, with rows written as fields between
// bars and handed to a shared builder along with the key and the column layout. The functions only
// return strings; writing them to disk is left to the caller. In the index masters a code begins
// with its parent's code, and parents stand before their children.
std::string indproj(bool desc, bool padded) {
    std::vector<std::string> rows = {"01|Manufacturing|Y",    "0101|Chemicals|Y",  "010101|Fertilisers|Y",
                                     "010102|Paints|Y",       "0102|Textiles|Y",   "02|Broad Indices|Y",
                                     "0201|Sensex|Y",         "0202|Nifty 50|Y",   "0203|Old Index|N",
                                     "03|Sectoral Indices|Y", "0301|Bank Index|Y", "04|VORSA Indices|Y",
                                     "0401|VORSA 100|Y",      "0402|VORSA 200|Y"};
    // A padded code fills its column (16 characters and the two the
    // column keeps beyond its text).
    if (padded)
        for (std::string& r : rows) r.insert(r.find('|'), 16 - r.find('|'), '0');
    // Padded, 0201 has become 0201000000000000. The desc switch changes the name column's label
    // and leaves the rows alone.
    return master("indproj", "indprk1", "industry_gp_code",
                  {padded ? "industry_gp_code string l18" : "industry_gp_code string l20",
                   desc ? "industry_name string l60" : "ind_title string l60", "has_co string l2"},
                  rows);
}

// With leaves at 0 just the top row is written. Group numbers take two digits, so beyond 99
// groups, or 9801 leaves, the codes would grow longer.
std::string bigindproj(int leaves, const char* top, const char* name) {
    std::vector<std::string> rows = {std::string(top) + "|" + name + "|Y"};
    char line[80];
    // Both loops count the same remainder down: 2001 leaves fill 20 groups with 1980 and leave 21
    // for group 21.
    for (int g = 1, left = leaves; left > 0; ++g) {
        std::snprintf(line, sizeof line, "%s%02d|Group %d|Y", top, g, g);
        rows.emplace_back(line);
        for (int l = 1; l <= 99 && left > 0; ++l, --left) {
            std::snprintf(line, sizeof line, "%s%02d%02d|Leaf %d.%d|Y", top, g, l, g, l);
            rows.emplace_back(line);
        }
    }
    return master("indproj", "indprk1", "industry_gp_code",
                  {"industry_gp_code string l20", "industry_name string l60", "has_co string l2"}, rows);
}

std::string inxlist() { return cofix::maclist({{"0100000", "Exposure Amount", "Crore"}}); }

std::string mgtkaslm(int more) {
    std::vector<std::string> rows = {"Alpha Capital", "Beta Advisors"};
    char line[40];
    for (int i = 1; i <= more; ++i) {
        // Three digits keep the names in numeric order when sorted as text, up to 999.
        std::snprintf(line, sizeof line, "Manager %03d", i);
        rows.emplace_back(line);
    }
    return master("mgtkaslm", "mgtkasl1", "mgtkas_lead_manager", {"mgtkas_lead_manager string l60"}, rows);
}

std::string mnaclist() {
    return cofix::maclist({{"0100000", "Deal Value", "Crore"},
                           {"0200000", "Stake Acquired", "%"},
                           {"0300000", "Merger Ratio", ""}});
}

std::string mnaq() {
    return "-deal{ATY} -exprlist{Deal Value@Stake Acquired}\n-deal{AM} -exprlist{Merger Ratio}\n";
}

std::string cobkgrd() {
    return master("cobkgrd", "cobkgk1", "cocode", {"cocode si", "company_name string l60"},
                  {"1234|ABC LTD", "5678|XYZ LTD"});
}

std::string indqoutput() {
    std::vector<cofix::outtype> types;
    for (const char* t :
         {"Select Indices by Name", "Mergers & Acquisitions", "Select Companies in Pre-defined Sets",
          "Industry-wise Exposure of Banks", "Industry-wise Exposure"}) {
        // Both output types are added under the same title, so five titles give ten entries.
        types.push_back({t, 1, "OSC", "sheet.rcs", ""});
        types.push_back({t, 2, "TXT", "text.txt", ""});
    }
    return cofix::qoutput(types);
}

}  // namespace groupqfix
