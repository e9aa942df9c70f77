#pragma once
// demorecords (the demo's dated records): the query families answered
// from tables of records of the demo database (demo_db.h) rather than
// from a company's statements: dividends, mergers, credit ratings, deals,
// changes in capital, board meetings, directors, bankers and auditors,
// index constituents, segments, plants and projects, and the registers:
// additions and updates, addresses, incorporation, subsidiaries, related
// parties, investments, the banks' exposures and approvals of external
// borrowing. Each family is a small description in a file of its own
// (README.md maps them): the verbs it answers, its columns, and the
// records the command's own options keep (a date, a kind, an agency, ...).
//
// The stand-in's answer (democompute::query) keeps the records of the
// companies the command chooses (codes, sets, "Companies in OS"), those
// whose numbers are inside the ranges of "-exprlist{name|from|to|unit@...}"
// and whose values meet the condition "-expr{...}", and writes one row a
// record: code, company name, the family's fixed columns, then the
// columns the command's list names (all of them when it names none).
// Nothing throws; a command whose options do not read gets the reason.
#include <functional>
#include <string>
#include <vector>

namespace demorecords {

// A value of a record: a number (NaN: not available) or a text. A number
// is written to the sheet as its shape says: a real, a day (yyyymmdd, the
// sheet's date, which the output sheet shows in the user's date format) or
// a whole number (a year, shown without decimals).
struct value {
    enum shape_t { real, date, whole };
    bool number = false;
    double d = 0;
    std::string s;
    shape_t shape = real;
};
value num(double d);
value text(const std::string& s);
// A day (yyyymmdd) as the sheets show it: a date.
value day(int ymd);
// A year (yyyy) as the sheets show it: a whole number.
value year(int yyyy);

// One row of the answer: the company of the record and its values, in the
// order of the family's columns.
struct record {
    int cocode = 0;
    std::vector<value> values;
};

// A column of a family: its name (what the field lists send back), its
// heading, and whether it always shows (fixed) or only when the command's
// list names it or names none.
struct column {
    const char* name;
    const char* heading;
    bool fixed;
};

struct family {
    std::vector<const char*> verbs;
    std::vector<column> columns;
    // The records the command's own options keep, or false with the
    // reason in error.
    std::function<bool(const std::string& command, std::vector<record>& out, std::string& error)> rows;
};

// Every family, and the one that answers verb (case ignored; null for
// none).
const std::vector<family>& families();
const family* find(const std::string& verb);

// ---- what the families read of a command ------------------------------------------

// The value of option name ("-agency") in command: true when present
// (at the start, after a blank or right after another option's "}").
bool option(const std::string& command, const char* name, std::string& out);
// The words of a list "a|b,c" (separated by bars or commas, blanks
// trimmed, empty ones dropped).
std::vector<std::string> words(const std::string& list);
// The fields of text between the separators sep, as they stand (empty
// ones kept): one field for a text without sep.
std::vector<std::string> fields(const std::string& text, char sep);
// Whether code falls under one of the picked level codes ("0101*" a
// subtree, "01020000" with its zero levels): true when none is picked.
bool picked(const std::string& code, const std::vector<std::string>& levels);
// Whether text is one of the words (case ignored): true when there are none.
bool oneof(const std::string& text, const std::vector<std::string>& list);
// Whether the demo's index x (its own code code) is picked by the codes:
// its level "03xx" of the index classification, its twin "04xx" of the
// VORSA family (the same indices), a level above either, or its own
// code; true when none is picked.
bool indexpicked(std::size_t x, int code, const std::vector<std::string>& codes);

// The days a date text of the query pages stands for, as ranges of
// yyyymmdd: "" "L" "LA" "ALL" "AP" every day; "T" the day of the
// database's last update; "Dn" the n days up to it (that day too), "Wn"
// the n weeks and "Mn" the n months up to it;
// "yyyy", "yyyymm", "yyyymmdd" that year, month or day; "a - b" from the
// first day of a to the last of b; several joined by commas. ok false
// (and error the reason) for a text that is none of these.
struct days {
    bool ok = true;
    std::string error;
    std::vector<std::pair<int, int>> spans;  // empty: every day
    bool has(int ymd) const;
};
days dates(const std::string& text);
// The query-on date of a command ("-refyear{...}").
days querydays(const std::string& command);

// The families, one a file.
family dividends();
family mergers();
family ratings();
family deals();
family capital();
family meetings();
family directors();
family associates();
family constituents();
family segments();
family plants();
family capex();
// The registers' families: additions and updates, addresses,
// incorporation, subsidiaries, related parties, investments, the
// banks' exposures, approvals of external borrowing.
family updations();
family addresses();
family incorporation();
family subsidiaries();
family relatedparties();
family investments();
family exposures();
family ecbs();
// The district master's code of district x (an index into the demo's
// districts): the state's place from 1 in the demo's list of states, then
// the district's place among that state's districts that hold a
// company's registered office, two digits each ("0102"); "" for a
// district without a registered office, which the master leaves out.
std::string districtcode(std::size_t x);
// The place in the demo's years of the last year end within when (the
// latest for every day), or -1 for none.
int yearwithin(const days& when);
// Ownership, holders, index changes, insider trades, debt prices,
// listings, main products, energy and the annual reports' texts.
family ownchanges();
family equityownership();
family equityholders();
family indexchanges();
family insidertrades();
family debtprices();
family listings();
family mainproducts();
family totalenergy();
family productenergy();
std::vector<family> texts();
// The equity owners the holders' dialog searches ("searcheqowners"):
// the holders whose name begins with text (holds it, for a pattern
// search; "*" ignored), case ignored, of the holder type asked ("ALL"
// every type), one "type|name|code" a line.
std::string eqowners(const std::string& text, const std::string& type, bool pattern);
// The holders' dialog's check ("validateeqowners") of the names it
// uploads, one a line (guide "-eqownertype[TYPE]", "ALL" every type), or
// of recalled "code,type" lines (guide "-isvalidatecode[1]"): the known
// owners in the order asked, one "type|name|code" a line; an unknown
// name or code is left out.
std::string checkeqowners(const std::string& upload, const std::string& guide);

}  // namespace demorecords
