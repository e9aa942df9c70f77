#pragma once
// The masters of "Select Company by Name" as the tests write them: three
// companies, their aliases of three identifier types and the types.
#include <string>

namespace cpytest {

inline const char kcompanies[] =
    "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
    "!!schema |co|co_code si|company_name string l60|*cobkgk1 co_code\n"
    "!!datasize 3\n!!specline |co_code|company_name\n"
    "!!dataline |10|ACME ALPHA\n!!dataline |20|ACME BETA\n!!dataline |35|ACME GAMMA\n";

// Company names equal to their "COMPANY" aliases; a long name and two
// ISIN codes.
inline const char kaliases[] =
    "!!schemasize nrec 1 ndx 2 ncol 4 nseg 3 nssp 300 ntyp 3\n"
    "!!schema |ali|alias_name string l60|alliases_cocode si|alliases_coid_type string l40|pos si|"
    "*allik3 alliases_coid_type alias_name|#allikey ^pos alias_name\n"
    "!!datasize 7\n!!specline |alias_name|alliases_cocode|alliases_coid_type|pos\n"
    "!!dataline |ACME ALPHA|10|COMPANY|0\n!!dataline |ACME BETA|20|COMPANY|1\n"
    "!!dataline |ACME GAMMA|35|COMPANY|2\n!!dataline |acme gamma holdings|35|Company names/alias|6\n"
    "!!dataline |INE001|10|ISIN|3\n!!dataline |INE002|20|ISIN|4\n!!dataline |INE120|35|ISIN|5\n";

// The types in index order: names, names/alias, ISIN codes; n extra
// types after them.
inline std::string types(int extra = 0) {
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 4 nseg 1 nssp 200 ntyp 3\n"
        "!!schema |mrali|seq si|co_id_type string l40|co_id string l40|co_id_isnum si|*mralitk2 seq\n"
        "!!datasize " +
        std::to_string(3 + extra) +
        "\n!!specline |seq|co_id_type|co_id|co_id_isnum\n"
        "!!dataline |1|COMPANY|Companies|0\n"
        "!!dataline |2|Company names/alias|Company names/alias|0\n"
        "!!dataline |3|ISIN|ISIN Codes|0\n";
    for (int i = 0; i < extra; ++i)
        s += "!!dataline |" + std::to_string(4 + i) + "|T" + std::to_string(i) + "|Type " +
             std::to_string(i) + "|0\n";
    return s;
}

inline const char kspec[] =
    "-commast{|masters~cobkgrd.dt} | -alliasmast{|masters~alliases.dt} | -mralimast{|masters~mralityp.dt}";

}  // namespace cpytest
