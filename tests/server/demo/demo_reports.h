#pragma once
// demoreports: the reports of the demo's report tree, made from the demo
// database (demo_db.h). The viewer asks for a report with "ExecuteReport
// -report_code{file} -rep_shade{s} -isagg{0} -cocode{n} -currency{c} ...
// -noofyears{k}" (download type "genrep") and gets report code: a header
// row of periods, one row per indicator of the report and its values for
// the company. "Report Data Descriptions" asks with "-report_code{file}
// -report_shade{s} -cocode{n} ... -toplist" (type "genee") and gets the
// information file of the Expression Explorer: the report's indicators and,
// for a year, how the chosen one is computed.
//
// The table of reports (demo_reports.cpp) is the one place that says what
// each report holds: its tree place, the name the client sends, its shade,
// its periods and, per row, the rule: an expression over the indicators of
// the period (demo_cond.h), where "prior.name" is the value of the period
// before. The fixture program writes the tree and report list masters from
// the same table. A set of companies ("-isagg{1} -cocode{S01}"), a user's
// own set ("-isagg{1} -cocode{usersets/f1/a.psu}") or an index
// ("-cocode{5001}") gets the sums of its companies' figures. Nothing
// throws; a request the demo cannot answer (a report, shade, company, set
// or currency it does not have) gets its reason.
#include <functional>
#include <string>
#include <vector>

namespace demoreports {

// One row of a report: its title, its unit and its rule.
struct row {
    const char* title;
    const char* unit;  // "Rs. Crore" figures follow the currency asked for
    const char* rule;  // "pat / net_worth * 100"
};

struct report {
    const char* code;   // report tree code ("0101000"); "" for a format of another report
    const char* title;  // tree title
    const char* file;   // what the client sends as -report_code ("profitloss_quarterly")
    const char* type;   // tree row's type ("-tI -variant{Default~Quarterly}")
    const char* shade;  // its only shade ("SA", "DEF" for none)
    const char* unique;
    bool quarterly;  // periods are the quarters, else the years
    std::vector<row> rows;
};

// The reports of the demo's tree, in tree order.
const std::vector<report>& reports();

// The report the client names by file (case ignored), or null.
const report* find(const std::string& file);

// The value of row r of report rep for the companies at rows cos of the
// database's companies (one company; a set's or an index's companies, their
// figures summed, per-share figures NaN), in period k (its index in years
// or quarters), in Rs. Crore; NaN when it has none (a rule needing the
// period before the first).
double value(const report& rep, const row& r, const std::vector<std::size_t>& cos, std::size_t k);

// The periods (indexes into years or quarters) that a report shows for
// "-noofyears{n}" (n below 1: the default, the last five years or the last
// eight quarters).
std::vector<std::size_t> periods(const report& rep, long noofyears);

// An answer: the file's text, or why not.
struct answer {
    bool ok = false;
    std::string text;
    std::string error;
};

// The company codes of the user's set file path ("usersets/f1/a.psu");
// found false when the user has no such set. Null: the user has no sets.
using usersets = std::function<std::vector<int>(const std::string& path, bool* found)>;

// The report code file of an "ExecuteReport" guide; a set named by a path
// under "usersets/" is read through sets.
answer genrep(const std::string& guide, const usersets& sets = {});

// The Expression Explorer's information file of a "genee" guide; sets as
// for genrep.
answer genee(const std::string& guide, const usersets& sets = {});

// How many units of currency (its name in the demo's currency list, as the
// viewer sends it, or its code there, as the explorer does) make a crore
// of rupees: 1 for Rs. Crore (also "" and "01"), 10 for Rs. Million ("02");
// 0 for a currency the demo has no rate for.
double perCrore(const std::string& currency);

// The field number of a report's row n (from 0), as the explorer's
// indicator list carries it: the report's place in the table times 100,
// plus n + 1.
long fieldno(const report& rep, std::size_t n);

}  // namespace demoreports
