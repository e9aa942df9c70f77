#pragma once
// democompute: the stand-in's answers to query commands, computed from the
// demo database (demo_db.h). A query command ("QueryOnFinanceStatements
// -l{o} -ol{} -exprlist{sales|100||Rs. Crore} -refyear{202503} ...")
// becomes a result sheet pair: one row per company (or index, or
// industry for aggregates) that passes the ranges the command gives, one
// column per indicator and period the command names (a default set when
// it names none); store row 0 and column 0 hold codes, row 1 the headings,
// column 1 the names (fixed rows 2, fixed columns 2, one header row and
// column, as the output grid loads them).
//
// Sheet commands change a stored sheet: "MakeOntopSheet -rcsname{x}" picks
// the sheet the following "SortRows", "SortCols", "DeleteCols" and
// "DeleteRows" lines work on (a tab's title and the current sheet are the
// queue's, kept by the stand-in's brain). Nothing throws; failures come
// back as an error text for the queue's NOTOK row.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace democompute {

struct answer {
    bool ok = false;
    std::string error;   // why not (ok false)
    std::string kind;    // sheet kind for the work line ("Company Sheet", ...)
    std::string title;   // what the sheet shows
    bool sheet = false;  // a sheet pair was written
};

// What a query reads beside its command.
struct context {
    // The company codes of the user's set file path, for "-usersets{...}"
    // ("usersets/f1/a.psu"); found false when the user has no such set.
    // Null: the user has no sets.
    std::function<std::vector<int>(const std::string& path, bool* found)> userset;
    std::vector<std::string> front;  // company codes of the sheet in front, for "-l{a}"
};

// Answers one query command: writes base.f and base.v when it is a query
// the demo can answer.
answer query(const std::string& command, const std::string& base, const context& ctx = {});

// The availability check of the aggregate dialogs
// ("QueryOnFinanceDataAvailability", "QueryOnInterimDataAvailability"):
// writes base, the number of the chosen companies of each group of the
// aggregates with a value of each indicator and year asked (the
// statements' sales, profit and total assets when it names none), and
// constituents, those companies with the values. ok, or the error.
answer availability(const std::string& command, const std::string& base, const std::string& constituents,
                    const context& ctx = {});

// Carries out a sheet command on the sheet pair base (the sheet that
// "MakeOntopSheet" named): ok, or the error.
answer sheetcmd(const std::string& command, const std::string& base);

// "ClearSheet -rcsname{x}": the result sheet x (in folder dir; a ".f" or
// ".v" ending ignored) loses every row and column but its fixed ones, as
// the client's grid empties itself. ok, or the error.
answer clearsheet(const std::string& command, const std::string& dir);

// Carries out "UserExprCmd -op{add|delete|clearall} ... -type{T}" on the
// server's copy of the user's expressions of kind T: the scrambled ".uma"
// file in folder dir that the page downloads as "usermac/<file>" ("finu.uma"
// for "fin", "aggfinu.uma" for "finagg", T + "u.uma" otherwise). An add
// replaces a record of the same name (case ignored); a delete of a name
// the copy lacks changes nothing. ok, or the error.
answer userexprcmd(const std::string& command, const std::string& dir);

// The file of the user's expressions of kind type ("" for a type that
// cannot name a file).
std::string umafile(const std::string& type);

// The company codes of the result sheet pair base: column 0 of the rows
// below its fixed ones, as texts ("101"); empty when there is no sheet.
std::vector<std::string> sheetcodes(const std::string& base);

// An indicator of the statements as the company queries read it: an annual
// one, a derived annual name of finc.exp (operating_margin, net_margin,
// return_on_net_worth, debt_equity) or an interim one.
struct statementind {
    std::string name, desc, unit;
    bool quarterly = false;  // its periods are the quarters, else the years
};

// The indicator of name or description (case ignored), as the annual and
// interim queries resolve a row: false when the demo has none.
bool findstatementind(const std::string& name, statementind* out);

// The value of ind for the company at row c of the companies in period k
// (an index into years, or quarters when quarterly), in Rs. Crore for money:
// the figure the annual or interim query gives that cell; NaN when it has
// none (a margin of no sales).
double statementvalue(const statementind& ind, std::size_t c, std::size_t k);

// The verb of a command (its first word).
std::string verb(const std::string& command);

// The companies of a set of the demo's set master (indproj.dt): "01" all,
// "01ii" industry ii, "02" and "02gg" business groups, "03" and "03xx"
// index constituents (codes padded with zero levels), "S01" the steel set.
// found false (and no companies) for a code the demo does not have.
std::vector<int> setcompanies(const std::string& code, bool* found);

}  // namespace democompute
