// The investment, insider trading and equity holder dialogs' masters.
#include "entfix.h"

#include <vector>

namespace groupqfix {

// Builds the text of the tables that entroad::putentmasters puts in place before a dialog opens.
// The single-index tables go through master, while investees writes its own header lines and the
// output table comes from cofix::qoutput.
std::string entqoutput() {
    std::vector<cofix::outtype> types;
    for (const char* t : kenttitles) {
        types.push_back({t, 1, "OSC", "sheet.rcs", ""});
        types.push_back({t, 2, "TXT", "text.txt", ""});
    }
    // putentmasters puts this table at the path putmasters has just used for its own, so the
    // titles of the first three dialogs have to be listed here too.
    for (const char* t : ktitles) types.push_back({t, 1, "OSC", "sheet.rcs", ""});
    return cofix::qoutput(types);
}

std::string sectypes() {
    return master("mrsectype", "mrseck1", "sectype_code",
                  {"sectype_code string l24", "sectype_name string l60"},
                  {"01000000000000000000|Equity", "01010000000000000000|Equity Shares",
                   "01020000000000000000|Preference Shares", "02000000000000000000|Debt"});
}

// Written out in full because master makes one index and this table has two. ndxpos counts in ncol
// but is not in the specline, so a row gives two fields.
std::string investees(const std::vector<std::string>& rows) {
    std::string s =
        "!!schemasize nrec 1 ndx 2 ncol 3 nseg 2 nssp 400 ntyp 3\n"
        "!!schema |mricinv|mr_invest_entity_name string l60|mr_invest_entity_cocode si|ndxpos si|"
        "*mricink1 mr_invest_entity_cocode|#mricink2 ^ndxpos mr_invest_entity_name\n"
        "!!datasize " +
        std::to_string(rows.size()) + "\n!!specline |mr_invest_entity_name|mr_invest_entity_cocode\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

std::string investees() { return investees({"ABC LTD|1234", "ABD CORP|2345", "XYZ LTD|5678"}); }

std::string keypersons() {
    return master("bmst", "bmstkey", "key_person_name_mst", {"key_person_name_mst string l60"},
                  {"RAJ KUMAR", "RAJESH SHAH"});
}

std::string holdertypes() {
    return master("hpmst", "hpmstk2", "mst_holder_type", {"mst_holder_type string l40"}, {"Promoter", "FII"});
}

}  // namespace groupqfix
